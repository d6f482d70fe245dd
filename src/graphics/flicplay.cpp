// Animated pictures: setting the player up from the picture's data, the
// frame step with its loop and end, streaming long animations through two
// buffers, and freeing it all again.
#include "graphics/flic.h"
#include "platform/bytes.h"
#include "platform/framestate.h"
#include "platform/heap.h"

#include <cstring>

namespace {

// Reads an entry into a streaming buffer now; false (buffer left empty) when
// the entry is missing or would not fit.
bool FLIC_fill(FlicStream* stream, uint8_t* buffer, int32_t which, int32_t entry)
{
    uint32_t size = ARC_entrysize(stream->archive, entry);
    if (size == 0 || size > stream->capacity || !ARC_readinto(stream->archive, entry, buffer)) return false;
    stream->bufferentry[which] = entry;
    stream->buffersize[which] = size;
    return true;
}

// Gives a streaming buffer's entry back to the archive, which would otherwise
// keep pointing at the buffer; waits for a read into it to finish.
void FLIC_giveback(FlicStream* stream, int32_t which)
{
    if (stream->bufferentry[which] >= 0) ARC_release(stream->archive, stream->bufferentry[which]);
    stream->bufferentry[which] = -1;
    stream->buffersize[which] = 0;
}

// Two buffers sized from the first entry, filled with it and the entry after
// it; the data to open, or null.
const uint8_t* FLIC_openstream(PictureInstance* instance, FlicStream* stream, int32_t entry, uint32_t* size)
{
    uint64_t capacity = ((uint64_t{ARC_entrysize(stream->archive, entry)} + 3) & ~uint64_t{3}) + FLIC_STREAMSLACK;
    if (capacity > UINT32_MAX) return nullptr;
    stream->capacity = static_cast<uint32_t>(capacity);
    for (uint8_t*& buffer : instance->flicbuffers)
        buffer = static_cast<uint8_t*>(MEM_alloc(0, stream->capacity));
    if (!instance->flicbuffers[0] || !instance->flicbuffers[1]) return nullptr;
    if (!FLIC_fill(stream, instance->flicbuffers[0], 0, entry)) return nullptr;
    FLIC_fill(stream, instance->flicbuffers[1], 1, entry + 1);
    *size = stream->buffersize[0];
    return instance->flicbuffers[0];
}

// Moves on to the entry in the other buffer after a frame that ended its
// entry.  After "LOADNEXT" the buffer that finished reads the entry after
// that in the background; after "LOADLAST" it is freed.  False when the
// other buffer holds nothing to play.
bool FLIC_switchentry(PictureInstance* instance, FlicPlayer* player, bool last)
{
    FlicStream* stream = player->stream;
    ARC_waitreads(0);
    uint32_t finished = instance->flicframe & 1, next = finished ^ 1;
    if (!instance->flicbuffers[next] || stream->buffersize[next] == 0) return false;
    FLIC_giveback(stream, static_cast<int32_t>(finished));
    if (last) {
        MEM_free(0, instance->flicbuffers[finished]);
        instance->flicbuffers[finished] = nullptr;
    } else {
        uint32_t size = ARC_entrysize(stream->archive, stream->nextentry);
        if (size != 0 && size <= stream->capacity &&
            ARC_readasync(stream->archive, stream->nextentry, instance->flicbuffers[finished])) {
            stream->bufferentry[finished] = stream->nextentry;
            stream->buffersize[finished] = size;
        }
        ++stream->nextentry;
    }
    instance->flicframe = static_cast<uint16_t>(next);
    *stream->window = FlicWindow{instance->flicbuffers[next], stream->buffersize[next], 0};
    stream->offset = 0;
    player->flags &= static_cast<uint8_t>(~(FLIC_PIXELSCHANGED | FLIC_PALETTECHANGED));
    FLIC_decodeframe(player);
    if (player->frame != -1) ++player->frame;
    return true;
}

// A streamed animation that has left its first entry has nothing to loop
// back to: the frame-2 offset is in a buffer that holds another entry.
bool FLIC_canloop(const PictureInstance* instance, const FlicStream* stream)
{
    if (!(instance->flags & PIC_STREAMED)) return true;
    return stream->bufferentry[instance->flicframe & 1] == instance->entry;
}

// The next frame of the entry playing; false at the end of an animation
// that does not loop.
bool FLIC_nextframe(PictureInstance* instance, FlicPlayer* player)
{
    FlicStream* stream = player->stream;
    player->flags &= static_cast<uint8_t>(~(FLIC_PIXELSCHANGED | FLIC_PALETTECHANGED));
    int32_t next = player->frame + 1;
    if (next < player->framecount && next <= INT16_MAX) {
        stream->offset += stream->lastsize;
        player->frame = static_cast<int16_t>(next);
    } else if ((player->flags & FLIC_LOOP) && FLIC_canloop(instance, stream)) {
        stream->offset = stream->frame2;
        player->frame = 1;
    } else {
        player->frame = 1;
        return false;
    }
    FLIC_decodeframe(player);
    return true;
}

} // namespace

void PIC_makeanimation(DisplayObject* picture, PictureInstance* instance, const PictureCreate* create)
{
    instance->shown = 0;
    instance->flicbuffers[0] = instance->flicbuffers[1] = nullptr;
    instance->flicframe = 0;
    instance->flags |= PIC_SELFMARKED;
    instance->bits = 8;
    instance->width = instance->height = 1;
    instance->x = create->x;
    instance->y = create->y;
    instance->depth = create->depth;
    instance->entry = create->picture;
    picture->motion[0] = picture->motion[1] = 1;

    if (instance->flags & PIC_SHAREDCOLOURS) {
        instance->colours = create->colourholder ? *create->colourholder : nullptr;
    } else {
        instance->colours = static_cast<uint16_t*>(MEM_alloc(0, FLIC_COLOURTABLEBYTES));
        if (instance->colours) std::memset(instance->colours, 0, FLIC_COLOURTABLEBYTES);
    }

    auto* player = static_cast<FlicPlayer*>(MEM_alloc(0, sizeof(FlicPlayer)));
    instance->player = player;
    if (!player) return;
    std::memset(player, 0, sizeof(FlicPlayer));
    player->stream = static_cast<FlicStream*>(MEM_alloc(0, sizeof(FlicStream)));
    if (!player->stream) {
        player->frame = -1;
        return;
    }
    FlicStream* stream = player->stream;
    std::memset(stream, 0, sizeof(FlicStream));
    stream->bufferentry[0] = stream->bufferentry[1] = -1;
    stream->archive = PIC_getarchive();

    const uint8_t* data = nullptr;
    uint32_t size = 0;
    if (instance->flags & PIC_FROMMEMORY) {
        data = create->data;
        size = create->datasize;
        if (data && size == 0) size = BYTES_le32(data);
        stream->nextentry = create->picture + 1;
    } else if (instance->flags & PIC_STREAMED) {
        data = FLIC_openstream(instance, stream, create->picture, &size);
        stream->nextentry = create->picture + 2;
    } else {
        data = ARC_getentry(stream->archive, create->picture);
        if (data) size = ARC_entrysize(stream->archive, create->picture);
        stream->nextentry = create->picture + 1;
    }
    FLIC_open(data, size, player);

    instance->cutwidth = stream->width;
    instance->cutheight = stream->height;
    instance->rowlength = static_cast<int16_t>(stream->width);
    // Frame 1 is shown until the first step, rather than an empty picture.
    if (player->flags & FLIC_PIXELSCHANGED) FLIC_maketextures(player, instance);
}

uint32_t FLIC_advance(DisplayObject* picture)
{
    PictureInstance* instance = PIC_instance(picture);
    FlicPlayer* player = instance ? instance->player : nullptr;
    if (!player || !player->stream) return FLIC_ENDED;
    bool going = true;
    if (player->flags & (FLIC_LOADNEXT | FLIC_LOADLAST)) {
        going = FLIC_switchentry(instance, player, (player->flags & FLIC_LOADNEXT) == 0);
    } else if (player->frame != -1) {
        going = FLIC_nextframe(instance, player);
    } else {
        player->flags &= static_cast<uint8_t>(~(FLIC_PIXELSCHANGED | FLIC_PALETTECHANGED));
    }
    if (player->flags & FLIC_PIXELSCHANGED) FLIC_maketextures(player, instance);
    if (!going || player->frame == -1) {
        player->frame = -1;
        player->flags &= static_cast<uint8_t>(~(FLIC_LOADNEXT | FLIC_LOADLAST));
        return player->flags | FLIC_ENDED;
    }
    return player->flags;
}

void FLIC_release(PictureInstance* instance)
{
    FlicPlayer* player = instance->player;
    if (instance->flags & PIC_STREAMED) {
        for (int32_t which = 0; which < 2; ++which) {
            if (player && player->stream) FLIC_giveback(player->stream, which);
            MEM_free(0, instance->flicbuffers[which]);
            instance->flicbuffers[which] = nullptr;
        }
    }
    FLIC_freeplayer(player);
    instance->player = nullptr;
}

// The animation timer counts in units of 60 a game tick: one step each time
// the remaining time is used up, or one a frame without a period.
void PIC_animate(DisplayObject* object)
{
    constexpr int32_t PIC_TICKTIME = 60;
    int32_t& remaining = object->motion[0];
    int32_t period = object->motion[1];
    remaining -= PIC_TICKTIME * int32_t(VIEW_frameticks);
    if (period <= 0) {
        if (remaining <= 0) {
            remaining = 0;
            FLIC_advance(object);
        }
        return;
    }
    while (remaining <= 0) {
        remaining += period;
        FLIC_advance(object);
    }
}
