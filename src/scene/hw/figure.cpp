// Sprite figures: create and destroy, the figure setters, choosing a frame,
// decoding it into a texture (or into the decoded-frame cache), the frame
// history and the frames of delayed copies.
#include "scene/hw/figint.h"

#include "graphics/display.h"
#include "graphics/object.h"
#include "graphics/objtypes.h"
#include "platform/heap.h"
#include "platform/report.h"

#include <cstring>

// Keeps the state and textures of sprite figures. FIG_create either copies a template's instance
// or sets up a fresh one. FIG_selectframe leads from a frame word to a texture: it unpacks a
// packed frame into the figure's buffer and calls FIG_uploadframe, which fills a texture of the
// figure's own or one of its cache. A caching figure also records its frame words with their ticks
// in a ring, from which FIG_delayedframe picks an older frame for a delayed copy. Copies own no
// texture, cache or buffer and read their template, so it must outlive them.
const uint32_t FIG_instancebytes = sizeof(FigureInstance);

namespace {

// The frame record of a frame word with its size in pixels; false when the
// set has none.
bool FIG_frameof(const FigureInstance* figure, uint32_t word, SpriteFrame* frame, uint16_t* width)
{
    if (!SPR_frame(figure->script.set, word & FIG_FRAMEMASK, frame)) return false;
    *width = static_cast<uint16_t>(frame->widthunit * ((frame->flags & SPRF_FOURBIT) ? 4 : 2));
    return true;
}

// A width unit is two bytes at either depth: ten units make 20 bytes, which hold 40 pixels at four
// bits or 20 at eight.
uint32_t FIG_rowbytes(const SpriteFrame& frame)
{
    return 2u * frame.widthunit;
}

PixelFormat FIG_sourceformat(const FigureInstance* figure, const SpriteFrame& frame)
{
    PixelFormat format = {};
    format.bits = (frame.flags & SPRF_FOURBIT) ? 4 : 8;
    format.kind = PF_PALETTISED | PF_COLOURKEY;
    format.palette = FIG_palette(figure->palette);
    return format;
}

// The bytes the frame is uploaded from: the decode buffer for a packed frame,
// else the frame's own pixels; null when they are not all there.
const uint8_t* FIG_source(const FigureInstance* figure, const SpriteFrame& frame)
{
    const uint32_t bytes = FIG_rowbytes(frame) * frame.height;
    // The buffer holds whatever FIG_selectframe unpacked last, so the upload of a packed frame
    // must follow its unpacking.
    if (frame.flags & SPRF_PACKED) return bytes <= figure->buffersize ? figure->buffer : nullptr;
    return frame.pixels && bytes <= frame.pixelbytes ? frame.pixels : nullptr;
}

// Uploads a frame into a cache texture of another size: the frame's rows
// into a cleared image of the texture's size.
void FIG_uploadclipped(Texture* texture, const uint8_t* source, const SpriteFrame& frame, const PixelFormat& format)
{
    // Four-bit rows round up to a whole byte: width 33 takes 17 bytes.
    const uint32_t rowbytes = format.bits == 4 ? (texture->width + 1u) / 2 : texture->width;
    const uint32_t bytes = rowbytes * texture->height;
    auto* image = static_cast<uint8_t*>(MEM_alloc(0, bytes ? bytes : 1));
    if (!image) return;
    // Clearing leaves zeros wherever the frame is smaller than the texture, so nothing of the
    // frame held there before shows around the new one.
    std::memset(image, 0, bytes);
    // Both directions are cut to the smaller of frame and texture, which keeps the copy inside
    // both images.
    const uint32_t copy = FIG_rowbytes(frame) < rowbytes ? FIG_rowbytes(frame) : rowbytes;
    const uint32_t rows = frame.height < texture->height ? frame.height : texture->height;
    for (uint32_t row = 0; row < rows; row++)
        std::memcpy(image + row * rowbytes, source + row * FIG_rowbytes(frame), copy);
    TEX_upload(texture, image, static_cast<int32_t>(rowbytes), &format);
    MEM_free(0, image);
}

Texture* FIG_cached(const FigureInstance* figure, uint32_t word)
{
    // The whole word is compared, not just the bits of FIG_FRAMEMASK, so a mirrored and an
    // unmirrored use of one frame are separate entries.
    for (uint32_t n = 0; n < figure->cachecount; n++)
        if (figure->cache[n].texture && figure->cache[n].frameword == word) return figure->cache[n].texture;
    return nullptr;
}

} // namespace

void FIG_takeframe(FigureInstance* figure, uint32_t word)
{
    SpriteFrame frame;
    uint16_t width = 0;
    if (!FIG_frameof(figure, word, &frame, &width)) return;
    figure->xoffset = frame.xoffset;
    figure->yoffset = frame.yoffset;
    figure->width = width;
    figure->height = frame.height;
}

void FIG_pushhistory(FigureInstance* figure)
{
    // The mask wraps the index only if FIG_HISTORYLENGTH is a power of two.
    figure->newest = (figure->newest + 1) & (FIG_HISTORYLENGTH - 1);
    figure->history[figure->newest] = {figure->frameword, DISP_gameticks};
}

void FIG_create(DisplayObject* object, const void* parameters)
{
    const auto* record = static_cast<const FigureCreate*>(parameters);
    FigureInstance* figure = FIG_instance(object);
    FIG_livecount++;
    if (record->templateobject) {
        DisplayObject* source = record->templateobject;
        object->value = source->value;
        object->x = record->x;
        object->y = record->y;
        object->z = record->z;
        *figure = *FIG_instance(source);
        figure->flags |= FIG_COPY;
        // The FIG_CACHE bit just copied from the template tells that it keeps a history to pick
        // from, so it must be tested before it is cleared below.
        if (figure->flags & FIG_CACHE) figure->flags |= FIG_DELAYED;
        figure->templateobject = source;
        figure->size = record->size;
        // The cache stays the template's; the copy reaches it through templateobject.
        figure->cache = nullptr;
        figure->cachecount = 0;
        figure->flags &= static_cast<uint8_t>(~(FIG_HISTORY | FIG_CACHE));
    } else {
        *figure = {};
        figure->script.set = record->set;
        figure->cachewidth = record->cachewidth;
        figure->cacheheight = record->cacheheight;
        figure->size = record->size;
        figure->palette = record->palette;
        figure->script.heading = static_cast<uint16_t>(record->heading);
        object->value = record->animation;
        object->x = figure->x = record->x;
        object->y = figure->y = record->y;
        object->z = figure->z = record->z;
        // 256 is a scale of one, as the draw code shifts the scales down by eight bits.
        figure->widthscale = figure->heightscale = 256;
        figure->c0 = figure->c1 = figure->c2 = figure->alpha = 255;
        if (record->flags & FIGC_TEX16) figure->flags2 |= FIG_TEX16;
        if (record->set) {
            // Computed in 64 bits so that the limit is tested before narrowing. Without a buffer
            // buffersize stays 0, and FIG_selectframe then refuses packed frames.
            uint64_t bytes = uint64_t{record->set->buffersize} * DISP_settings.depth;
            figure->buffer =
                bytes && bytes <= 0x7FFFFFFF ? static_cast<uint8_t*>(MEM_alloc(0, uint32_t(bytes))) : nullptr;
            figure->buffersize = figure->buffer ? static_cast<uint32_t>(bytes) : 0;
        }
        SPR_setanimation(object, record->selector);
        SPR_runscript(object, 1);
        uint16_t word = 0;
        const uint32_t index = static_cast<uint32_t>(object->value) * 8 + static_cast<uint16_t>(record->heading);
        if (!SPR_frameword(figure->script.set, index, &word)) APP_report("FIG_create - NO FRAME %u\n", index);
        figure->frameword = word;
        if (record->cachecount) {
            // All history slots are filled with the first frame, so a delayed copy finds a valid
            // word however far back it looks.
            figure->flags |= FIG_HISTORY | FIG_CACHE;
            for (FigureHistoryEntry& entry : figure->history)
                entry = {word, DISP_gameticks};
            figure->cache = static_cast<FigureCacheEntry*>(MEM_alloc(0, record->cachecount * sizeof(FigureCacheEntry)));
            // If the allocation fails, cachecount stays 0 and the loops over the cache do nothing.
            if (figure->cache) {
                figure->cachecount = record->cachecount;
                for (uint32_t n = 0; n < figure->cachecount; n++)
                    figure->cache[n] = {0, 0, nullptr};
            }
        }
        FIG_selectframe(object, word);
        if (figure->flags & FIG_HISTORY) FIG_pushhistory(figure);
    }
    // The serial tells flat figures apart in depth when FIG_flatcallback draws with
    // RENDER_serialdepth.
    if (object->type == SPR_FLAT) figure->serial = FIG_flatcount++;
}

void FIG_destroy(DisplayObject* object)
{
    FigureInstance* figure = FIG_instance(object);
    FIG_livecount--;
    // The texture and buffer pointers of a copy came from its template, so freeing them here would
    // pull them from under it.
    if (figure->flags & FIG_COPY) return;
    // With a cache, figure->texture is merely one of the cache's textures; it goes with them and
    // must not be freed a second time.
    if (figure->flags & FIG_CACHE) {
        for (uint32_t n = 0; n < figure->cachecount; n++)
            if (figure->cache[n].texture) TEX_free(figure->cache[n].texture);
        if (figure->cache) MEM_free(0, figure->cache);
        figure->cache = nullptr;
        figure->cachecount = 0;
    } else if (figure->texture) {
        TEX_free(figure->texture);
    }
    figure->texture = nullptr;
    if (figure->buffer) MEM_free(0, figure->buffer);
    figure->buffer = nullptr;
}

int32_t FIG_update(DisplayObject*)
{
    return 0;
}

void FIG_selectframe(DisplayObject* object, uint16_t word)
{
    FigureInstance* figure = FIG_instance(object);
    if (figure->flags & FIG_CACHE) {
        // A hit only points the figure at the cached texture; offsets and size still have to be
        // taken from the frame, as they may differ between entries.
        if (Texture* texture = FIG_cached(figure, word)) {
            figure->texture = texture;
            figure->frameword = word;
            FIG_takeframe(figure, word);
            return;
        }
    } else if (figure->texture && figure->frameword == (word & FIG_FRAMEMASK)) {
        figure->frameword = word;
        return;
    }
    // A copy must stop here: going on would unpack into the template's buffer and free the
    // template's texture.
    if (figure->flags & FIG_COPY) return;
    // Stored before the upload because FIG_uploadframe takes its frame from figure->frameword.
    figure->frameword = word;
    SpriteFrame frame;
    uint16_t width = 0;
    if (!FIG_frameof(figure, word, &frame, &width)) {
        APP_report("FIG_selectframe - NO FRAME %u\n", word & FIG_FRAMEMASK);
        return;
    }
    if (frame.flags & SPRF_PACKED) {
        const uint32_t bytes = FIG_rowbytes(frame) * frame.height;
        if (!frame.pixels || !figure->buffer || bytes > figure->buffersize) {
            APP_report("FIG_selectframe - FRAME %u DOES NOT FIT\n", word & FIG_FRAMEMASK);
            return;
        }
        std::memset(figure->buffer, 0, bytes);
        FIG_unpacknibbles(figure->buffer, figure->buffersize, frame.pixels, frame.pixelbytes);
    }
    // The hook runs between unpacking and upload, the point at which a change to the buffer would
    // still reach the texture.
    FIG_framehook(object, &frame, figure->buffer);
    FIG_uploadframe(figure);
}

void FIG_uploadframe(FigureInstance* figure)
{
    SpriteFrame frame;
    uint16_t width = 0;
    if (!FIG_frameof(figure, figure->frameword, &frame, &width)) return;
    FIG_takeframe(figure, figure->frameword);
    const uint8_t* source = FIG_source(figure, frame);
    if (!source) {
        APP_report("FIG_uploadframe - FRAME %u HAS NO PIXELS\n", figure->frameword & FIG_FRAMEMASK);
        return;
    }
    PixelFormat format = FIG_sourceformat(figure, frame);
    if (figure->flags & FIG_CACHE) {
        FigureCacheEntry* entry = nullptr;
        // An entry without a texture is used first; its texture is created once and then refilled
        // for later frames.
        for (uint32_t n = 0; n < figure->cachecount && !entry; n++)
            if (!figure->cache[n].texture) entry = &figure->cache[n];
        if (entry) {
            entry->texture = TEX_create(figure->cachewidth, figure->cacheheight, TEX_OWNPOW2, &format);
        } else {
            // All in use: the one uploaded longest ago (the first of equal stamps).
            for (uint32_t n = 0; n < figure->cachecount; n++)
                if (!entry || figure->cache[n].stamp < entry->stamp) entry = &figure->cache[n];
        }
        // No entry is found only when the cache has none at all.
        if (!entry) return;
        // The stamp is set on upload and not renewed by a hit in FIG_selectframe. In a full cache
        // with stamps 40, 25 and 25 the second entry is replaced next.
        entry->stamp = DISP_gameticks;
        entry->frameword = figure->frameword;
        figure->texture = entry->texture;
        // Cache textures share one size whatever the frame's, hence the clipped upload.
        if (figure->texture) FIG_uploadclipped(figure->texture, source, frame, format);
        return;
    }
    if (figure->texture) TEX_free(figure->texture);
    figure->texture = nullptr;
    // The texture made below uses the present palette, so the mark for decoding again is done
    // with.
    figure->flags &= static_cast<uint8_t>(~FIG_CHANGED);
    // An empty frame leaves the figure without a texture, and the draw callbacks then skip it.
    if (!width || !frame.height) return;
    // Four-bit frames, and all frames of a FIG_TEX16 figure, get a 1555 texture; the others keep
    // the source format. The upload is still told the format of the source pixels.
    const PixelFormat* texformat =
        ((frame.flags & SPRF_FOURBIT) || (figure->flags2 & FIG_TEX16)) ? &TEX_format1555 : &format;
    figure->texture = TEX_create(width, frame.height, TEX_OWNPOW2, texformat);
    if (figure->texture) TEX_upload(figure->texture, source, static_cast<int32_t>(FIG_rowbytes(frame)), &format);
}

void FIG_delayedframe(DisplayObject* object)
{
    FigureInstance* figure = FIG_instance(object);
    if (!figure->templateobject) return;
    const FigureInstance* source = FIG_instance(figure->templateobject);
    const uint32_t wanted = DISP_gameticks - figure->delay;
    // Walks back from the newest entry to the first that is no younger than the wanted tick. At
    // tick 100 with delay 30 the wanted tick is 70, so stamps 95, 80 and 60 lead to the one of 60.
    // If none is old enough, the walk ends at the oldest slot.
    uint32_t at = source->newest & (FIG_HISTORYLENGTH - 1);
    for (uint32_t step = 1; step < FIG_HISTORYLENGTH && wanted < source->history[at].stamp; step++)
        at = (at - 1) & (FIG_HISTORYLENGTH - 1);
    // The newest entry is always cached; older ones may have left the cache.
    Texture* texture = FIG_cached(source, source->history[at].frameword);
    // When the wanted frame has left the cache, the next younger ones are tried, ending at the
    // newest.
    while (!texture && at != source->newest) {
        at = (at + 1) & (FIG_HISTORYLENGTH - 1);
        texture = FIG_cached(source, source->history[at].frameword);
    }
    // Without any cached frame the copy keeps the texture and size it had.
    if (!texture) return;
    figure->texture = texture;
    figure->frameword = source->history[at].frameword;
    FIG_takeframe(figure, figure->frameword);
}

void FIG_framehook(DisplayObject*, const SpriteFrame*, uint8_t*) {}

void FIG_newplay(uint8_t) {}

uint32_t FIG_passthrough(uint32_t value)
{
    return value;
}

void FIG_setwidthscale(DisplayObject* object, int32_t delta)
{
    FIG_instance(object)->widthscale = FIG_scalefromdelta(delta);
}

void FIG_setheightscale(DisplayObject* object, int32_t delta)
{
    FIG_instance(object)->heightscale = FIG_scalefromdelta(delta);
}

void FIG_setcolour(DisplayObject* object, uint8_t c0, uint8_t c1, uint8_t c2)
{
    FigureInstance* figure = FIG_instance(object);
    figure->c0 = c0;
    figure->c1 = c1;
    figure->c2 = c2;
    // Makes FIG_redecode rebuild the texture at the next draw, even for an unchanged colour,
    // unless the figure is a copy or caching.
    figure->flags |= FIG_CHANGED;
}

void FIG_setalpha(DisplayObject* object, uint8_t alpha)
{
    // Needs no FIG_CHANGED: alpha is not part of the texture, and FIG_flatcallback reads it for
    // every quad.
    FIG_instance(object)->alpha = alpha;
}

void FIG_setpalette(DisplayObject* object, uint8_t slot)
{
    FigureInstance* figure = FIG_instance(object);
    // Setting the slot already in use must not cause another decode.
    if (figure->palette == slot) return;
    figure->palette = slot;
    figure->flags |= FIG_CHANGED;
}

void FIG_setflags(DisplayObject* object, uint16_t bits)
{
    FigureInstance* figure = FIG_instance(object);
    // Bits are only added, so this cannot clear a flag. The low byte goes to flags and the high
    // byte to flags2: 0x0102 sets bit 1 of flags and bit 0 of flags2.
    figure->flags |= static_cast<uint8_t>(bits);
    figure->flags2 |= static_cast<uint8_t>(bits >> 8);
}

uint16_t FIG_getflags(const DisplayObject* object)
{
    // Returns flags alone; bits set through the high byte of FIG_setflags do not come back.
    return static_cast<const FigureInstance*>(object->instance)->flags;
}

void FIG_setdelay(DisplayObject* object, uint32_t ticks)
{
    FIG_instance(object)->delay = ticks;
}

void FIG_restartanimation(DisplayObject* object)
{
    FigureInstance* figure = FIG_instance(object);
    uint16_t word = 0;
    // Looks up direction 0 of the current animation, index 24 for animation 3. Without such a
    // frame the figure stays as it is.
    if (!SPR_frameword(figure->script.set, static_cast<uint32_t>(object->value) * 8, &word)) return;
    figure->frameword = word;
    FIG_selectframe(object, word);
}

const SpriteSet* FIG_spriteset(int32_t number)
{
    return SPR_loadset(number);
}

int32_t FIG_getheading(const DisplayObject* object)
{
    // Masked on reading too, because FIG_create stores the record's heading without reducing it to
    // a turn.
    return FIG_instance(const_cast<DisplayObject*>(object))->script.heading & 0xFFF;
}

void FIG_setheading(DisplayObject* object, int32_t angle)
{
    // A full turn is 4096 steps, so the mask wraps: 5000 becomes 904 and -1 becomes 4095.
    FIG_instance(object)->script.heading = static_cast<uint16_t>(angle & 0xFFF);
}
