// Opening FLC data and decoding one frame: the header, the frame's chunks
// checked against the data window, and the streaming markers.
#include "graphics/flic.h"
#include "platform/bytes.h"
#include "platform/heap.h"

#include <cstring>

namespace {

// The animation cannot go on: it stays on what it shows.
uint32_t FLIC_stop(FlicPlayer* player)
{
    // A frame of -1 marks the animation as ended, and clearing both load flags withdraws any
    // request for another entry. Pixels and palette keep what was decoded so far.
    player->frame = -1;
    player->flags &= static_cast<uint8_t>(~(FLIC_LOADNEXT | FLIC_LOADLAST));
    return 0;
}

// Takes the chunk's data without its 6-byte header. The changed flag is set before decoding, so a
// chunk that fails halfway still reports the pixels or colours it has already written. An unknown
// type counts as success, which lets the caller step over it by its size.
bool FLIC_decodechunk(FlicPlayer* player, uint32_t type, const uint8_t* data, uint32_t size)
{
    uint32_t width = player->stream->width, height = player->stream->height;
    uint8_t* pixels = player->pixels;
    switch (type) {
    case FLIC_COLOUR256:
    case FLIC_COLOUR64:
        player->flags |= FLIC_PALETTECHANGED;
        // The two palette types differ here only in what a packet count of 0 stands for: 256 or 64
        // colours.
        return FLIC_colours(player->palette, data, size, type == FLIC_COLOUR256 ? 256 : 64);
    case FLIC_DELTAFLC:
        player->flags |= FLIC_PIXELSCHANGED;
        return FLIC_deltaflc(pixels, width, height, data, size);
    case FLIC_DELTAFLI:
        player->flags |= FLIC_PIXELSCHANGED;
        return FLIC_deltafli(pixels, width, height, data, size);
    case FLIC_BLACK:
        player->flags |= FLIC_PIXELSCHANGED;
        FLIC_black(pixels, width, height);
        return true;
    case FLIC_BYTERUN:
        player->flags |= FLIC_PIXELSCHANGED;
        return FLIC_byterun(pixels, width, height, data, size);
    case FLIC_COPY:
        player->flags |= FLIC_PIXELSCHANGED;
        return FLIC_copy(pixels, width, height, data, size);
    default:
        return true;
    }
}

} // namespace

uint32_t FLIC_decodeframe(FlicPlayer* player)
{
    FlicStream* stream = player->stream;
    if (!stream || !stream->window || !player->pixels || !player->palette) return FLIC_stop(player);
    FlicWindow* window = stream->window;
    uint32_t offset = stream->offset;
    // The offset is compared first because the unsigned subtraction after it would wrap for an
    // offset past the window's end.
    if (!window->data || offset > window->size || window->size - offset < FLIC_FRAMEBYTES) return FLIC_stop(player);
    const uint8_t* frame = window->data + offset;
    uint32_t size = BYTES_le32(frame + FLIC_FRAMESIZE);
    if (size < FLIC_FRAMEBYTES || size > window->size - offset) return FLIC_stop(player);

    uint32_t chunks = BYTES_le16(frame + FLIC_FRAMECHUNKS);
    uint32_t at = FLIC_FRAMEBYTES;
    for (uint32_t i = 0; i < chunks; ++i) {
        // The subtraction cannot wrap: at starts at 16, which size is known to reach, and grows by
        // no more than what is left. With size 40, a 24-byte chunk brings at to 40, and a further
        // chunk fails here with 0 bytes left.
        if (size - at < FLIC_CHUNKBYTES) return FLIC_stop(player);
        uint32_t chunksize = BYTES_le32(frame + at);
        uint32_t type = BYTES_le16(frame + at + 4);
        if (chunksize < FLIC_CHUNKBYTES || chunksize > size - at) return FLIC_stop(player);
        if (!FLIC_decodechunk(player, type, frame + at + FLIC_CHUNKBYTES, chunksize - FLIC_CHUNKBYTES))
            return FLIC_stop(player);
        at += chunksize;
    }

    uint32_t marker = 0;
    if (std::memcmp(frame + FLIC_FRAMEMARKER, "LOADNEXT", FLIC_MARKERBYTES) == 0) marker = FLIC_LOADNEXT;
    if (std::memcmp(frame + FLIC_FRAMEMARKER, "LOADLAST", FLIC_MARKERBYTES) == 0) marker = FLIC_LOADLAST;
    // Both load flags are replaced together, so a frame without a marker clears the one left by
    // the frame before.
    player->flags = static_cast<uint8_t>((player->flags & ~(FLIC_LOADNEXT | FLIC_LOADLAST)) | marker);
    stream->lastsize = size;
    // Only the end of the frame is recorded; stream->offset still points at the frame just
    // decoded.
    window->position = offset + size;
    return marker;
}

uint32_t FLIC_open(const uint8_t* data, uint32_t size, FlicPlayer* player)
{
    if (!player->stream) {
        player->stream = static_cast<FlicStream*>(MEM_alloc(0, sizeof(FlicStream)));
        if (!player->stream) return FLIC_stop(player);
        std::memset(player->stream, 0, sizeof(FlicStream));
        // Entry 0 would look like a held entry after the memset, so the empty buffers need -1.
        player->stream->bufferentry[0] = player->stream->bufferentry[1] = -1;
    }
    FlicStream* stream = player->stream;
    if (!stream->window) {
        stream->window = static_cast<FlicWindow*>(MEM_alloc(0, sizeof(FlicWindow)));
        if (!stream->window) return FLIC_stop(player);
    }
    *stream->window = FlicWindow{data, size, 0};
    if (!data || size < FLIC_HEADERBYTES) return FLIC_stop(player);

    player->framecount = static_cast<uint16_t>(BYTES_le16(data + FLIC_FRAMES));
    stream->width = static_cast<uint16_t>(BYTES_le16(data + FLIC_WIDTH));
    stream->height = static_cast<uint16_t>(BYTES_le16(data + FLIC_HEIGHT));
    stream->frame1 = BYTES_le32(data + FLIC_FRAME1);
    stream->frame2 = BYTES_le32(data + FLIC_FRAME2);
    stream->offset = stream->frame1;
    stream->lastsize = 0;
    // Widened to unsigned first: 65535 x 65535 still fits in 32 bits, but would overflow a signed
    // int.
    uint32_t bytes = uint32_t{stream->width} * stream->height;
    if (bytes == 0) return FLIC_stop(player);

    MEM_free(0, player->pixels);
    MEM_free(0, player->palette);
    player->pixels = static_cast<uint8_t*>(MEM_alloc(0, bytes));
    player->palette = static_cast<uint8_t*>(MEM_alloc(0, FLIC_PALETTEBYTES));
    if (!player->pixels || !player->palette) return FLIC_stop(player);
    // Delta chunks write only parts of the picture, so the rest must start from known values.
    std::memset(player->pixels, 0, bytes);
    std::memset(player->palette, 0, FLIC_PALETTEBYTES);

    // Set before decoding, since a failed first frame puts -1 here.
    player->frame = 0;
    FLIC_decodeframe(player);
    return player->flags;
}

void FLIC_freeplayer(FlicPlayer* player)
{
    if (!player) return;
    MEM_free(0, player->pixels);
    MEM_free(0, player->palette);
    // The window goes before the stream record that holds its pointer. The data it points at is
    // not freed here.
    if (player->stream) MEM_free(0, player->stream->window);
    MEM_free(0, player->stream);
    MEM_free(0, player);
}
