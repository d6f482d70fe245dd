// Pixel conversion between any two described images: plain row copies,
// palette lookup tables, index maps between palettes, and the general
// per-pixel path through 8-bit channels.
#include "graphics/image.h"

#include "platform/bytes.h"
#include "platform/heap.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace {

// A source index beyond its palette shows as opaque black.
constexpr uint32_t CVT_OUTSIDE = 0xFF000000;
// Index maps up to this size stay on the stack, which covers every 8-bit index; only a longer
// source palette needs the heap.
constexpr uint32_t CVT_FIXEDMAP = 256;

// Other depths must be refused before any pixel is touched, because cvt_read and cvt_write treat
// every depth without a case of its own as 32 bits.
bool cvt_depthok(uint32_t bits)
{
    return bits == 4 || bits == 8 || bits == 15 || bits == 16 || bits == 24 || bits == 32;
}

// Reads pixel x as a raw value, low byte first. In 4-bit rows the even pixel is the high nibble:
// byte 0xA3 holds 0xA, then 0x3.
uint32_t cvt_read(const uint8_t* row, uint32_t x, uint32_t bits)
{
    switch (bits) {
    case 4:
        return (x & 1) ? row[x >> 1] & 0x0F : row[x >> 1] >> 4;
    case 8:
        return row[x];
    case 15:
    case 16:
        return row[2 * x] | static_cast<uint32_t>(row[2 * x + 1]) << 8;
    case 24: {
        const uint8_t* p = row + 3 * static_cast<size_t>(x);
        return p[0] | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16;
    }
    default: {
        const uint8_t* p = row + 4 * static_cast<size_t>(x);
        return BYTES_le32(p);
    }
    }
}

// The counterpart of cvt_read, with the same layout; bits of value above the pixel's depth are
// dropped.
void cvt_write(uint8_t* row, uint32_t x, uint32_t bits, uint32_t value)
{
    uint32_t bytes = 0;
    uint8_t* p = row;
    switch (bits) {
    case 4: {
        uint8_t& byte = row[x >> 1];
        // Two pixels share the byte, so the neighbour's nibble is kept: writing 5 at an even x
        // turns 0xA3 into 0x53.
        byte = (x & 1) ? static_cast<uint8_t>((byte & 0xF0) | (value & 0x0F))
                       : static_cast<uint8_t>((byte & 0x0F) | (value & 0x0F) << 4);
        return;
    }
    case 8:
        bytes = 1, p = row + x;
        break;
    case 15:
    case 16:
        bytes = 2, p = row + 2 * static_cast<size_t>(x);
        break;
    case 24:
        bytes = 3, p = row + 3 * static_cast<size_t>(x);
        break;
    default:
        bytes = 4, p = row + 4 * static_cast<size_t>(x);
        break;
    }
    // Writing byte by byte works at any alignment and gives the same layout on any machine.
    for (uint32_t i = 0; i < bytes; ++i)
        p[i] = static_cast<uint8_t>(value >> (8 * i));
}

// Index of the highest set bit. The mask must not be 0, for which __builtin_clz is undefined; both
// callers test that first.
int cvt_top(uint32_t mask)
{
    return 31 - __builtin_clz(mask);
}

// A channel as an 8-bit value: its bits at the top of the byte, the low bits 0.
uint32_t cvt_get8(uint32_t pixel, uint32_t mask)
{
    if (!mask) return 0;
    int top = cvt_top(mask);
    pixel &= mask;
    // For mask 0x7C00 the top bit is 14, so a full channel gives 0x7C00 >> 7 = 0xF8. Mask 0x001F
    // has top bit 4 and shifts left by 3, also giving 0xF8.
    return top >= 7 ? pixel >> (top - 7) : pixel << (7 - top);
}

// An 8-bit value into a channel: only its top bits survive.
uint32_t cvt_put8(uint32_t value, uint32_t mask)
{
    if (!mask) return 0;
    int top = cvt_top(mask);
    // The final mask removes bits the shift leaves below the channel: 0xFF into 0x03E0 is 0xFF <<
    // 2 = 0x3FC, cut to 0x3E0.
    return (top >= 7 ? value << (top - 7) : value >> (7 - top)) & mask;
}

// What the pixel functions need to know about one IMG_convert call. The palette pointers are
// borrowed, and stay null with a count of 0 for a format without a palette. A null map tells
// cvt_value that no index map was built.
struct Conversion {
    const PixelFormat* sf;
    const PixelFormat* df;
    const uint32_t* spal = nullptr;
    uint32_t scount = 0;
    const uint32_t* dpal = nullptr;
    uint32_t dcount = 0;
    const uint32_t* map = nullptr; // index map, source index -> destination index
    uint32_t mapcount = 0;

    bool skeyed() const { return (sf->kind & PF_COLOURKEY) != 0; }
    bool dkeyed() const { return (df->kind & PF_COLOURKEY) != 0; }
    bool spalettised() const { return (sf->kind & PF_PALETTISED) != 0; }
    bool dpalettised() const { return (df->kind & PF_PALETTISED) != 0; }
};

// Squared distance with weights 1 for alpha and blue, 2 for red and 4 for green. The largest sum
// is 8 * 255 * 255 = 520200, so it fits an int and stays below the starting value in cvt_nearest.
uint32_t cvt_distance(uint32_t a, uint32_t b)
{
    int da = static_cast<int>(a >> 24) - static_cast<int>(b >> 24);
    int dr = static_cast<int>((a >> 16) & 0xFF) - static_cast<int>((b >> 16) & 0xFF);
    int dg = static_cast<int>((a >> 8) & 0xFF) - static_cast<int>((b >> 8) & 0xFF);
    int db = static_cast<int>(a & 0xFF) - static_cast<int>(b & 0xFF);
    return static_cast<uint32_t>(da * da + db * db + 2 * dr * dr + 4 * dg * dg);
}

// The nearest of count entries; the entry at `clear` (if any) is taken with
// alpha 0, so that visible colours do not land on the transparent entry.
uint32_t cvt_nearest(uint32_t colour, const uint32_t* entries, uint32_t count, uint32_t clear)
{
    uint32_t best = 0;
    uint32_t bestdistance = 0xFFFFFFFF;
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t entry = i == clear ? entries[i] & 0x00FFFFFF : entries[i];
        uint32_t d = cvt_distance(colour, entry);
        if (d < bestdistance) {
            bestdistance = d;
            best = i;
            // The comparison is strict, so nothing later could replace an exact match.
            if (d == 0) break;
        }
    }
    return best;
}

// The colour of a raw source pixel as 0xAARRGGBB.
uint32_t cvt_colour(const Conversion& cv, uint32_t raw)
{
    // The key is compared with the raw value before any palette lookup, so another index holding
    // the same colour stays visible.
    bool keyed = cv.skeyed() && raw == cv.sf->colourkey;
    if (cv.spalettised()) {
        uint32_t colour = raw < cv.scount ? cv.spal[raw] : CVT_OUTSIDE;
        return keyed ? colour & 0x00FFFFFF : colour;
    }
    const PixelFormat* f = cv.sf;
    // A keyed pixel is transparent whatever its own alpha bits say; a format without an alpha
    // channel is otherwise opaque.
    uint32_t alpha = keyed ? 0 : f->alphamask ? cvt_get8(raw, f->alphamask) : 255;
    return alpha << 24 | cvt_get8(raw, f->redmask) << 16 | cvt_get8(raw, f->greenmask) << 8 |
           cvt_get8(raw, f->bluemask);
}

// The destination index a source palette index maps to.
uint32_t cvt_mapentry(const Conversion& cv, uint32_t index)
{
    // The source's key goes straight to the destination's key without a colour search. Entries
    // that are transparent by their alpha follow two lines below.
    if (cv.skeyed() && cv.dkeyed() && index == cv.sf->colourkey) return cv.df->colourkey;
    uint32_t colour = cvt_colour(cv, index);
    if (cv.dkeyed() && (colour >> 24) == 0) return cv.df->colourkey;
    uint32_t first = 0, count = cv.dcount;
    // Limits the search to the destination's window, clamped to the palette: offset 240 and count
    // 32 in a palette of 256 leave 16 entries.
    if (cv.df->kind & PF_OFFSET) {
        first = std::min(cv.df->offset, cv.dcount);
        count = std::min(cv.df->count, cv.dcount - first);
    }
    // The key's position counted from the start of the window, as cvt_nearest sees it. 0xFFFFFFFF
    // matches no entry and stands for no key, or one before the window.
    uint32_t clear = cv.dkeyed() && cv.df->colourkey >= first ? cv.df->colourkey - first : 0xFFFFFFFF;
    // The search returns a position within the window, so first is added to get the palette index.
    return first + cvt_nearest(colour, cv.dpal + first, count, clear);
}

// Turns one raw source pixel into one raw destination pixel. Transparency is settled first: with a
// destination key, a colour of alpha 0 becomes that key before the map, the unchanged index or the
// channel masks are considered.
uint32_t cvt_value(const Conversion& cv, uint32_t raw)
{
    uint32_t colour = cvt_colour(cv, raw);
    const PixelFormat* f = cv.df;
    if (cv.dkeyed() && (colour >> 24) == 0) return f->colourkey;
    if (cv.dpalettised()) {
        // The map holds every value a source of up to 8 bits can have, so only deeper indices can
        // fall outside it and are worked out singly.
        if (cv.map) return raw < cv.mapcount ? cv.map[raw] : cvt_mapentry(cv, raw);
        if (cv.sf->kind & PF_PASSINDEX) return raw;
        // Sources without a palette have no map, so each of their pixels searches the whole
        // destination palette.
        return cvt_nearest(colour, cv.dpal, cv.dcount, 0xFFFFFFFF);
    }
    return cvt_put8(colour >> 24, f->alphamask) | cvt_put8((colour >> 16) & 0xFF, f->redmask) |
           cvt_put8((colour >> 8) & 0xFF, f->greenmask) | cvt_put8(colour & 0xFF, f->bluemask);
}

// The rectangle both images share. Rows are reached from row 0 with a signed pitch, so a negative
// pitch walks upwards through memory.
struct Area {
    const uint8_t* source;
    int32_t sourcepitch;
    uint8_t* destination;
    int32_t destinationpitch;
    uint32_t width;
    uint32_t height;

    const uint8_t* sourcerow(uint32_t y) const { return source + static_cast<ptrdiff_t>(y) * sourcepitch; }
    uint8_t* destinationrow(uint32_t y) const { return destination + static_cast<ptrdiff_t>(y) * destinationpitch; }
};

void cvt_copy(const Area& area, uint32_t bits)
{
    // Rounds up to whole bytes: five 4-bit pixels take (20 + 7) / 8 = 3. The odd row then drops to
    // 2 copied bytes and one nibble written singly.
    size_t bytes = (static_cast<size_t>(area.width) * IMG_storagebits(bits) + 7) / 8;
    // An odd 4-bit row ends in half a byte; its other nibble is not ours.
    bool half = bits == 4 && (area.width & 1);
    if (half) --bytes;
    for (uint32_t y = 0; y < area.height; ++y) {
        std::memcpy(area.destinationrow(y), area.sourcerow(y), bytes);
        if (half) cvt_write(area.destinationrow(y), area.width - 1, 4, cvt_read(area.sourcerow(y), area.width - 1, 4));
    }
}

// The general path, which decodes and encodes every pixel. cvt_table16 builds its table with it
// too, so both give the same pixels.
void cvt_pixels(const Conversion& cv, const Area& area)
{
    for (uint32_t y = 0; y < area.height; ++y) {
        const uint8_t* in = area.sourcerow(y);
        uint8_t* out = area.destinationrow(y);
        for (uint32_t x = 0; x < area.width; ++x)
            cvt_write(out, x, cv.df->bits, cvt_value(cv, cvt_read(in, x, cv.sf->bits)));
    }
}

// An 8-bit palettised source into 16-bit pixels: the palette is converted
// once, through the same path, and every pixel is looked up.
void cvt_table16(const Conversion& cv, const Area& area)
{
    uint8_t indices[256];
    uint8_t table[512];
    for (uint32_t i = 0; i < 256; ++i)
        indices[i] = static_cast<uint8_t>(i);
    // Treats the 256 indices as an image of one row, so both pitches can be 0; each index fills
    // two bytes of the table.
    cvt_pixels(cv, Area{indices, 0, table, 0, 256, 1});
    for (uint32_t y = 0; y < area.height; ++y) {
        const uint8_t* in = area.sourcerow(y);
        uint8_t* out = area.destinationrow(y);
        for (uint32_t x = 0; x < area.width; ++x) {
            out[2 * x] = table[2 * in[x]];
            out[2 * x + 1] = table[2 * in[x] + 1];
        }
    }
}

// A format without a palette succeeds and leaves the outputs alone. An unknown handle fails the
// conversion, while a known palette without entries counts as empty, so each source index then
// reads as CVT_OUTSIDE.
bool cvt_palette(const PixelFormat* format, const uint32_t** entries, uint32_t* count)
{
    if (!(format->kind & PF_PALETTISED)) return true;
    const PaletteDesc* desc = PAL_get(format->palette);
    if (!desc) return false;
    *entries = static_cast<const uint32_t*>(desc->entries);
    *count = desc->entries ? desc->count : 0;
    return true;
}

bool cvt_usable(const ImageDesc* image)
{
    return image && image->format && image->pixels && cvt_depthok(image->format->bits);
}

} // namespace

// Tries the cheapest way first: row copy, 16-bit table, index map, then pixel by pixel. Every
// refusal comes before the first write to the destination, and a new one must too.
int IMG_convert(const ImageDesc* source, const ImageDesc* destination)
{
    if (!cvt_usable(source) || !cvt_usable(destination)) return 0;
    Conversion cv;
    cv.sf = source->format;
    cv.df = destination->format;
    if (!cvt_palette(cv.sf, &cv.spal, &cv.scount) || !cvt_palette(cv.df, &cv.dpal, &cv.dcount)) return 0;

    Area area = {static_cast<const uint8_t*>(source->pixels), source->pitch,
                 static_cast<uint8_t*>(destination->pixels),  destination->pitch,
                 std::min(source->width, destination->width), std::min(source->height, destination->height)};
    // An empty area counts as done, but only once formats and palettes have passed their checks.
    if (area.width == 0 || area.height == 0) return 1;

    uint32_t skind = cv.sf->kind, dkind = cv.df->kind;
    // Equal layouts alone do not allow a copy: indices must refer to the same palette, and masked
    // pixels must agree on the key, or transparent pixels would change meaning.
    if (IMG_formatsequal(cv.sf, cv.df)) {
        bool palettes = (skind & PF_PALETTISED) && (dkind & PF_PALETTISED) && cv.sf->palette == cv.df->palette;
        bool keys = (skind & PF_MASKED) && (dkind & PF_MASKED) && (skind & PF_COLOURKEY) == (dkind & PF_COLOURKEY) &&
                    (!(skind & PF_COLOURKEY) || cv.sf->colourkey == cv.df->colourkey);
        bool plain = !(skind & (PF_PALETTISED | PF_MASKED)) && !(dkind & (PF_PALETTISED | PF_MASKED));
        if (palettes || keys || plain) {
            cvt_copy(area, cv.sf->bits);
            return 1;
        }
    }

    // Building the table costs 256 conversions, so it pays only above 256 pixels; a 16 by 16 image
    // still goes pixel by pixel. The 64-bit product cannot overflow.
    if ((skind & PF_PALETTISED) && cv.sf->bits == 8 && (dkind & PF_MASKED) && !(dkind & PF_PALETTISED) &&
        IMG_storagebits(cv.df->bits) == 16 && static_cast<uint64_t>(area.width) * area.height > 256) {
        cvt_table16(cv, area);
        return 1;
    }

    uint32_t fixedmap[CVT_FIXEDMAP];
    uint32_t* heapmap = nullptr;
    if ((skind & PF_PALETTISED) && (dkind & PF_PALETTISED) && !(skind & PF_PASSINDEX)) {
        // Every value a pixel of up to 8 bits can hold gets an entry, so
        // indices beyond a short palette need no search either.
        uint32_t count = cv.sf->bits <= 8 ? std::max(cv.scount, 1u << cv.sf->bits) : cv.scount;
        uint32_t* map = fixedmap;
        if (count > CVT_FIXEDMAP) {
            heapmap = static_cast<uint32_t*>(MEM_alloc(0, count * 4));
            if (!heapmap) return 0;
            map = heapmap;
        }
        for (uint32_t i = 0; i < count; ++i)
            map[i] = cvt_mapentry(cv, i);
        cv.map = map;
        cv.mapcount = count;
    }
    cvt_pixels(cv, area);
    MEM_free(0, heapmap);
    return 1;
}

// Wraps the row in two images of height 1, so the pitch is only ever multiplied by row 0 and can
// be 0. The const_cast just fits ImageDesc; the source is only read.
int IMG_convertrow(const void* source, const PixelFormat* sourceformat, void* destination,
                   const PixelFormat* destinationformat, uint32_t count)
{
    ImageDesc in = {count, 1, 0, sourceformat, const_cast<void*>(source)};
    ImageDesc out = {count, 1, 0, destinationformat, destination};
    return IMG_convert(&in, &out);
}

// Parsed formats are masked, without key or palette. A name can parse and still be refused by
// IMG_convert: "r4 g4 b4" adds up to 12 bits.
int IMG_convertnamed(const void* source, const char* sourcename, void* destination, const char* destinationname,
                     uint32_t count)
{
    PixelFormat in, out;
    if (!IMG_parseformat(&in, sourcename) || !IMG_parseformat(&out, destinationname)) return 0;
    return IMG_convertrow(source, &in, destination, &out, count);
}

uint32_t IMG_nearestcolour(uint32_t colour, const uint32_t* entries, uint32_t count)
{
    if (!entries) return 0;
    // No index equals 0xFFFFFFFF, so every entry is compared with its own alpha.
    return cvt_nearest(colour, entries, count, 0xFFFFFFFF);
}
