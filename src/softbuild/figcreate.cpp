// pigskinsw's sprite figures: create and destroy, choosing a frame, decoding
// it into the figure's one texture, and the setters the game code calls.
#include "graphics/display.h"
#include "graphics/image.h"
#include "graphics/object.h"
#include "graphics/objtypes.h"
#include "platform/heap.h"
#include "platform/report.h"
#include "raster/setup.h"
#include "scene/figure.h"
#include "softbuild/figure.h"
#include "softbuild/texstore.h"

#include <cstring>

// Looks after a figure's instance from creation to release and turns its current frame into a
// texture. FIG_selectframe is the centre: it notes the frame word, decodes packed pixels into the
// figure's buffer and lets FIG_maketexture replace the texture. The setters do no decoding; they
// store a value and, where the picture depends on it, raise SWFIG_DECODE or clear decoded so that
// a later selection does the work. A figure made from a template borrows the template's buffer and
// texture, and SWFIG_COPY keeps it from decoding into or freeing them.
const uint32_t FIG_instancebytes = sizeof(SoftFigureInstance);

namespace {

SoftFigureInstance* FIG_soft(DisplayObject* object)
{
    return static_cast<SoftFigureInstance*>(object->instance);
}

// Bytes in a decoded row at either depth: a width unit is four pixels in a 4-bit frame and two in
// an 8-bit one.
uint32_t FIG_rowbytes(const SpriteFrame& frame)
{
    return 2u * frame.widthunit;
}

// The frame record of the current frame; false when the set has none.
bool FIG_currentframe(const SoftFigureInstance* figure, SpriteFrame* frame)
{
    return SPR_frame(figure->frames, figure->frameword & FIG_FRAMEMASK, frame);
}

// A packed frame into the decode buffer: the nibbles as they come for a
// 4-bit frame, else each nibble v widened to the byte v x 17.  False when
// the frame does not fit the buffer.
bool FIG_unpack(SoftFigureInstance* figure, const SpriteFrame& frame)
{
    const uint32_t bytes = FIG_rowbytes(frame) * frame.height;
    if (!frame.pixels || !figure->buffer || bytes > figure->buffersize) return false;
    // Cleared first, so that any part the packed data does not reach holds zeros and not the
    // previous frame.
    std::memset(figure->buffer, 0, bytes);
    if (frame.flags & SPRF_FOURBIT) {
        FIG_unpacknibbles(figure->buffer, bytes, frame.pixels, frame.pixelbytes);
        return true;
    }
    // Two pixels a decoded byte, widened from the back so that the widened
    // bytes never overwrite nibbles not yet read.
    const uint32_t half = (bytes + 1) / 2;
    FIG_unpacknibbles(figure->buffer, half, frame.pixels, frame.pixelbytes);
    for (uint32_t n = bytes; n-- > 0;) {
        // Even positions take the high nibble, odd ones the low. Packed bytes AB CD become 170,
        // 187, 204, 221: positions 3 and 2 read byte 1 before position 1 overwrites it.
        const uint8_t byte = figure->buffer[n / 2];
        const uint8_t nibble = (n & 1) ? byte & 0x0F : byte >> 4;
        figure->buffer[n] = static_cast<uint8_t>(nibble * 17);
    }
    return true;
}

// Sets the frame record's game-index flag in the loaded set, whose pixels
// were converted in place.
void FIG_markconverted(const SpriteSet* set, uint32_t n)
{
    // The set is shared, so the mark is seen by every figure that uses it. FIG_maketexture relies
    // on it not to convert the same pixels twice, which would read game indices as palette
    // indices.
    if (!set || n >= set->framecount) return;
    const_cast<uint8_t*>(set->data)[set->frames + n * SPR_FRAMEBYTES + 6] |= SWFRAME_GAMEINDEX;
}

} // namespace

// Fills the instance either from a template or from the creation record. The template must outlive
// its copies, because they go on reading it at each draw.
void FIG_create(DisplayObject* object, const void* parameters)
{
    const auto* record = static_cast<const FigureCreate*>(parameters);
    SoftFigureInstance* figure = FIG_soft(object);
    FIG_livecount++;
    if (record->templateobject) {
        DisplayObject* source = record->templateobject;
        object->value = source->value;
        object->x = record->x;
        object->y = record->y;
        object->z = record->z;
        *figure = *FIG_soft(source);
        figure->flags |= SWFIG_COPY;
        figure->templateobject = source;
        // The record copied from the template is the template's own callback; keeping it would
        // make FIG_destroy remove that one.
        figure->record = nullptr;
    } else {
        *figure = {};
        figure->script.set = record->set;
        figure->frames = record->set;
        figure->widthscale = figure->heightscale = 256;
        figure->palette = record->palette;
        figure->script.heading = static_cast<uint16_t>(record->heading);
        object->value = record->animation;
        object->x = figure->x = record->x;
        object->y = figure->y = record->y;
        object->z = figure->z = record->z;
        figure->red = figure->green = figure->blue = figure->alpha = 255;
        if (record->set) {
            // Multiplied in 64 bits so that a large set cannot wrap round to a small size. With no
            // bytes, too many bytes or a failed allocation the size stays 0 and FIG_unpack refuses
            // packed frames.
            const uint64_t bytes = uint64_t{record->set->buffersize} * (RAST_targetdepth / 8u);
            figure->buffer =
                bytes && bytes <= 0x7FFFFFFF ? static_cast<uint8_t*>(MEM_alloc(0, uint32_t(bytes))) : nullptr;
            figure->buffersize = figure->buffer ? static_cast<uint32_t>(bytes) : 0;
        }
        // The buffer has to exist by now, since the frame selected below may be packed.
        // object->value is read after the script has run, as the script works on the same object.
        SPR_setanimation(object, record->selector);
        SPR_runscript(object, 1);
        uint16_t word = 0;
        const uint32_t index = static_cast<uint32_t>(object->value) * 8 + static_cast<uint16_t>(record->heading);
        if (SPR_frameword(figure->frames, index, &word)) FIG_selectframe(object, word);
    }
    // Upright figures alone get a depth callback; for the others record stays null and FIG_draw
    // does nothing.
    if (object->type == SPR_UPRIGHT) figure->record = SW_adddepthcallback(FIG_drawcallback, object, 0);
}

void FIG_destroy(DisplayObject* object)
{
    SoftFigureInstance* figure = FIG_soft(object);
    FIG_livecount--;
    // Buffer and texture belong to the template when this is a copy. The depth callback is each
    // figure's own and is removed for both, since it holds a pointer to the object.
    if (!(figure->flags & SWFIG_COPY)) {
        if (figure->texture) TEX_free(figure->texture);
        if (figure->buffer) MEM_free(0, figure->buffer);
    }
    figure->texture = nullptr;
    figure->buffer = nullptr;
    if (figure->record) SW_removedepthcallback(figure->record);
    figure->record = nullptr;
}

int32_t FIG_update(DisplayObject*)
{
    return 0;
}

void FIG_selectframe(DisplayObject* object, uint16_t word)
{
    SoftFigureInstance* figure = FIG_soft(object);
    // A copy has no buffer or texture of its own to refill.
    if (figure->templateobject) return;
    // A colour or palette asked for the frame: it is uploaded again even
    // when its pixels are the ones decoded last.
    const bool forced = (figure->flags & SWFIG_DECODE) != 0;
    figure->flags &= static_cast<uint16_t>(~SWFIG_DECODE);
    figure->frameword = word;
    SpriteFrame frame;
    if (!FIG_currentframe(figure, &frame)) return;
    // Compares the address of the packed pixels, not their content. A word that differs in its
    // mirror bit alone finds the same pixels and keeps the texture.
    if (frame.pixels == figure->decoded && !forced) return;
    // Noted before decoding, so a frame that does not fit is reported once and not at each
    // selection; the earlier texture stays in place.
    figure->decoded = frame.pixels;
    if ((frame.flags & SPRF_PACKED) && !FIG_unpack(figure, frame)) {
        APP_report("FIG_selectframe - FRAME %u DOES NOT FIT\n", word & FIG_FRAMEMASK);
        return;
    }
    FIG_framehook(object, &frame, figure->buffer);
    FIG_maketexture(figure);
}

// Works from frameword and, for a packed frame, from the filled buffer, so both must be current
// before the call.
void FIG_maketexture(SoftFigureInstance* figure)
{
    SpriteFrame frame;
    if (!FIG_currentframe(figure, &frame)) return;
    figure->xoffset = frame.xoffset;
    figure->yoffset = frame.yoffset;
    const bool packed = (frame.flags & SPRF_PACKED) != 0;
    const uint32_t rowbytes = FIG_rowbytes(frame);
    const uint8_t* source = packed ? figure->buffer : frame.pixels;
    // An unpacked frame must hold all its rows: width unit 16 and height 40 need 32 * 40 = 1280
    // bytes. If it is short, the texture is still made but nothing is uploaded.
    if (!packed && (!frame.pixels || uint64_t{rowbytes} * frame.height > frame.pixelbytes)) source = nullptr;

    PixelFormat format = {};
    format.kind = PF_PALETTISED;
    format.palette = FIG_palette(figure->palette);
    uint32_t width = rowbytes;
    if (frame.flags & SPRF_FOURBIT) {
        // Two pixels a byte: width unit 8 gives rows of 16 bytes and a texture 32 pixels wide.
        width = 4u * frame.widthunit;
        format.bits = 4;
    } else if (frame.flags & SWFRAME_GAMEINDEX) {
        format = page_format8;
    } else if (packed || !(figure->flags & SWFIG_CONVERT)) {
        format.bits = 8;
    } else if (source) {
        // Converted once in place into game-palette indices; the frame is
        // marked so that later figures upload it as it stands.
        format.bits = 8;
        ImageDesc from = {rowbytes, frame.height, static_cast<int32_t>(rowbytes), &format,
                          const_cast<uint8_t*>(source)};
        // Source and target are the same memory, which works because both use one byte a pixel and
        // the same stride. format describes the source here, so it may change only after the
        // conversion.
        ImageDesc to = {rowbytes, frame.height, static_cast<int32_t>(rowbytes), &page_format8,
                        const_cast<uint8_t*>(source)};
        IMG_convert(&from, &to);
        FIG_markconverted(figure->frames, figure->frameword & FIG_FRAMEMASK);
        format = page_format8;
    }
    figure->width = static_cast<uint16_t>(width);
    figure->height = frame.height;
    if (figure->texture) TEX_free(figure->texture);
    // A frame with no width or height leaves a null texture, which the draw callbacks skip.
    figure->texture = width && frame.height ? TEX_create(width, frame.height, 0, &format) : nullptr;
    if (figure->texture && source) TEX_upload(figure->texture, source, static_cast<int32_t>(rowbytes), &format);
}

void FIG_framehook(DisplayObject*, const SpriteFrame*, uint8_t*) {}

void FIG_newplay(uint8_t) {}

uint32_t FIG_passthrough(uint32_t value)
{
    return value;
}

void FIG_restartanimation(DisplayObject* object)
{
    SoftFigureInstance* figure = FIG_soft(object);
    uint16_t word = 0;
    if (!SPR_frameword(figure->frames, static_cast<uint32_t>(object->value) * 8, &word)) return;
    // Forgetting the decoded pixels makes the selection below build the texture again even if the
    // first frame is already showing.
    figure->decoded = nullptr;
    FIG_selectframe(object, word);
}

void FIG_setwidthscale(DisplayObject* object, int32_t delta)
{
    FIG_soft(object)->widthscale = FIG_scalefromdelta(delta);
}

void FIG_setheightscale(DisplayObject* object, int32_t delta)
{
    FIG_soft(object)->heightscale = FIG_scalefromdelta(delta);
}

void FIG_setcolour(DisplayObject* object, uint8_t c0, uint8_t c1, uint8_t c2)
{
    SoftFigureInstance* figure = FIG_soft(object);
    figure->red = c0;
    figure->green = c1;
    figure->blue = c2;
    // The stored colour changes nothing by itself; the flag makes the next FIG_viewframe select
    // the frame again.
    figure->flags |= SWFIG_DECODE;
}

void FIG_setalpha(DisplayObject* object, uint8_t alpha)
{
    FIG_soft(object)->alpha = alpha;
}

void FIG_setpalette(DisplayObject* object, uint8_t slot)
{
    SoftFigureInstance* figure = FIG_soft(object);
    if (figure->palette != slot) {
        figure->palette = slot;
        // A copy raises no flag, as it has no texture to rebuild with the new palette.
        if (!(figure->flags & SWFIG_COPY)) figure->flags |= SWFIG_DECODE;
    }
    figure->decoded = nullptr;
}

void FIG_setflags(DisplayObject* object, uint16_t bits)
{
    // Bits are added to those already set; none can be cleared through this call.
    FIG_soft(object)->flags |= bits;
}

void FIG_setshadowstyle(DisplayObject* object)
{
    FIG_soft(object)->flags |= SWFIG_SHADOW;
}

// This program's figures keep no frame history: a delayed copy shows its
// template's current frame.
void FIG_setdelay(DisplayObject*, uint32_t) {}

uint16_t FIG_getflags(const DisplayObject* object)
{
    return static_cast<const SoftFigureInstance*>(object->instance)->flags;
}

const SpriteSet* FIG_spriteset(int32_t number)
{
    return SPR_loadset(number);
}

int32_t FIG_getheading(const DisplayObject* object)
{
    return static_cast<const SoftFigureInstance*>(object->instance)->script.heading & 0xFFF;
}

void FIG_setheading(DisplayObject* object, int32_t angle)
{
    // A full turn is 4096 steps, so -1024 is stored as 3072.
    FIG_soft(object)->script.heading = static_cast<uint16_t>(angle & 0xFFF);
}
