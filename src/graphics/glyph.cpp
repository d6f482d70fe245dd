// Glyph sets: reading glyphs with their bounds checked, measuring texts and
// drawing byte and bit glyphs into 4-bit buffers.
#include "graphics/glyph.h"

#include "platform/bytes.h"

// Added to each nonzero pixel of a byte glyph; bit glyphs write it plus one. GLYPH_plot masks
// every sum to four bits, so the colour need not be limited here, but large sums wrap.
uint8_t GLYPH_textcolour = 0;

namespace {

constexpr uint32_t GLYPH_COUNTBYTES = 2;
constexpr uint32_t GLYPH_OFFSETBYTES = 2;

// Writes a 4-bit value at (x, y) of a buffer whose rows are pitch bytes.
void GLYPH_plot(uint8_t* buffer, int32_t pitch, int32_t x, int32_t y, uint32_t value)
{
    // Checks no bounds, so both drawing routines must have established that the pixel lies in the
    // buffer. With a pitch of 4, pixel (5, 2) is in byte 2 * 4 + 2 = 10, and being odd it takes
    // the low nibble.
    uint8_t& byte = buffer[y * pitch + (x >> 1)];
    // Keeps a sum from spilling into the neighbouring pixel: pixel 12 with text colour 6 gives 18,
    // which is stored as 2.
    value &= 0x0F;
    byte = (x & 1) ? static_cast<uint8_t>((byte & 0xF0) | value) : static_cast<uint8_t>((byte & 0x0F) | value << 4);
}

int32_t GLYPH_pitch(int32_t width)
{
    // Rounds up so that the last pixel of an odd row has a byte: width 5 takes 3 bytes.
    return (width + 1) / 2;
}

// A byte glyph going right (step 1) or left (step -1) from (x + x offset).
int32_t GLYPH_drawbytes(int32_t x, int32_t y, int32_t width, int32_t height, uint8_t* buffer, const GlyphSet* set,
                        int32_t index, int32_t step)
{
    Glyph glyph;
    if (!buffer || !GLYPH_get(set, index, &glyph)) return 0;
    // A glyph whose pixels run past its block is not drawn, yet its height is still returned, as
    // it is for one that falls outside the buffer. Only a null buffer or an unreadable glyph gives
    // 0.
    if (glyph.available < GLYPH_bytepixels(&glyph)) return glyph.height;
    const int32_t first = x + glyph.xoffset;
    // The column farthest from the start. For width 8 and first 10 it is 17 going right and 3
    // going left; left and right below sort the two, so one bounds test serves both directions.
    const int32_t last = first + step * (glyph.width - 1);
    const int32_t left = step > 0 ? first : last;
    const int32_t right = step > 0 ? last : first;
    const int32_t top = y + glyph.yoffset;
    const int32_t bottom = top + glyph.height - 1;
    // Must come before the bounds test, since a zero width or height makes last or bottom fall
    // before the start.
    if (glyph.width == 0 || glyph.height == 0) return glyph.height;
    // All or nothing: once this passes, every pixel of the loop is inside and GLYPH_plot needs no
    // test of its own.
    if (left < 0 || right >= width || top < 0 || bottom >= height) return glyph.height;
    const int32_t pitch = GLYPH_pitch(width);
    const uint8_t* pixel = glyph.pixels;
    for (int32_t row = 0; row < glyph.height; ++row) {
        for (int32_t column = 0; column < glyph.width; ++column, ++pixel) {
            // Zero pixels are transparent and leave the buffer as it was.
            if (*pixel) GLYPH_plot(buffer, pitch, first + step * column, top + row, *pixel + GLYPH_textcolour);
        }
    }
    return glyph.height;
}

// A bit glyph going right or left, clipped per pixel; the bottom four rows
// of the buffer are never drawn.
void GLYPH_drawbits(int32_t x, int32_t y, int32_t width, int32_t height, uint8_t* buffer, const Glyph* glyph,
                    int32_t step)
{
    if (!buffer || !glyph || !glyph->pixels || glyph->available < GLYPH_bitpixels(glyph)) return;
    const int32_t pitch = GLYPH_pitch(width);
    // Each row starts on a fresh byte: width 10 takes 2 bytes and leaves the last 6 bits unused.
    const int32_t rowbytes = (glyph->width + 7) / 8;
    const int32_t first = x + glyph->xoffset;
    const int32_t top = y + glyph->yoffset;
    for (int32_t row = 0; row < glyph->height; ++row) {
        const int32_t py = top + row;
        // With height 200 the last row drawn is 195. Skipping a row cannot upset the reading,
        // because the bits pointer is worked out from the row number each time.
        if (py < 0 || py >= height - 4) continue;
        const uint8_t* bits = glyph->pixels + row * rowbytes;
        for (int32_t column = 0; column < glyph->width; ++column) {
            const int32_t px = first + step * column;
            if (px < 0 || px >= width) continue;
            // The leftmost column is the top bit. Column 10 is in byte 1 under the mask 0x80 >> 2
            // = 0x20. Clear bits leave the buffer untouched.
            if (bits[column >> 3] & (0x80 >> (column & 7))) GLYPH_plot(buffer, pitch, px, py, GLYPH_textcolour + 1u);
        }
    }
}

} // namespace

uint32_t GLYPH_count(const GlyphSet* set)
{
    if (!set || !set->bytes || set->size < GLYPH_COUNTBYTES) return 0;
    const uint32_t count = BYTES_le16(set->bytes);
    // The whole offset table must fit: 3 glyphs need 2 + 3 * 2 = 8 bytes. The count is at most
    // 65535, so the sum cannot overflow 32 bits.
    if (GLYPH_COUNTBYTES + count * GLYPH_OFFSETBYTES > set->size) return 0;
    return count;
}

bool GLYPH_get(const GlyphSet* set, int32_t index, Glyph* out)
{
    const uint32_t count = GLYPH_count(set);
    // The sign is tested before the cast, which would turn -1 into a huge number. A null or short
    // set has count 0 and ends here too, so the reads below need no further null test.
    if (index < 0 || static_cast<uint32_t>(index) >= count) return false;
    const uint32_t table = GLYPH_COUNTBYTES + count * GLYPH_OFFSETBYTES;
    // Offsets count from the end of the table. In a set of 3 glyphs, entry 1 is read at byte 4; if
    // it holds 20, the glyph starts at 8 + 20 = 28.
    const uint32_t offset = BYTES_le16(set->bytes + GLYPH_COUNTBYTES + index * GLYPH_OFFSETBYTES);
    // Keeps the size passed on from wrapping below zero. An offset exactly at the end passes, but
    // GLYPH_read then refuses the zero bytes that are left.
    if (table + offset > set->size) return false;
    return GLYPH_read(set->bytes + table + offset, set->size - table - offset, out);
}

bool GLYPH_read(const uint8_t* bytes, uint32_t size, Glyph* out)
{
    if (!bytes || !out || size < GLYPH_HEADERBYTES) return false;
    out->xoffset = static_cast<int8_t>(bytes[GLYPH_XOFFSET]);
    out->yoffset = static_cast<int8_t>(bytes[GLYPH_YOFFSET]);
    out->width = bytes[GLYPH_WIDTH];
    out->height = bytes[GLYPH_HEIGHT];
    // Points into the caller's block without copying, so the block must outlive the Glyph. Only
    // the header has been checked here; whether the pixels fit depends on the glyph kind, and the
    // drawing routines test that against available.
    out->pixels = bytes + GLYPH_HEADERBYTES;
    out->available = size - GLYPH_HEADERBYTES;
    return true;
}

uint32_t GLYPH_bytepixels(const Glyph* glyph)
{
    return static_cast<uint32_t>(glyph->width) * glyph->height;
}

uint32_t GLYPH_bitpixels(const Glyph* glyph)
{
    return static_cast<uint32_t>((glyph->width + 7) / 8) * glyph->height;
}

int32_t GLYPH_index(char c)
{
    // Only capitals have letters: 'C' gives 2 and '7' gives 26 + 7 = 33, while lower case falls
    // through to GLYPH_OTHER.
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= '0' && c <= '9') return GLYPH_DIGITS + (c - '0');
    if (c == '-') return GLYPH_DASH;
    if (c == ' ' || c == '\'') return GLYPH_GAP;
    return GLYPH_OTHER;
}

int32_t prmGlyphTextWidth(const char* text, const GlyphSet* set, int32_t extraspace, int32_t glyphoffset)
{
    int32_t width = 0;
    // A null text measures 0, like an empty one.
    for (const char* c = text; c && *c; ++c) {
        const int32_t index = GLYPH_index(*c);
        Glyph glyph;
        // Tested before glyphoffset is added, since -1 plus an offset could be the index of a real
        // glyph.
        if (index == GLYPH_GAP)
            width += extraspace + GLYPH_GAPADVANCE;
        else if (GLYPH_get(set, index + glyphoffset, &glyph))
            width += glyph.width;
    }
    return width;
}

int32_t prmDrawByteGlyph(int32_t x, int32_t y, int32_t width, int32_t height, uint8_t* buffer, const GlyphSet* set,
                         int32_t glyph)
{
    return GLYPH_drawbytes(x, y, width, height, buffer, set, glyph, 1);
}

int32_t PRM_drawbyteglyphmirrored(int32_t x, int32_t y, int32_t width, int32_t height, uint8_t* buffer,
                                  const GlyphSet* set, int32_t glyph)
{
    return GLYPH_drawbytes(x, y, width, height, buffer, set, glyph, -1);
}

void prmDrawGlyph(int32_t x, int32_t y, int32_t width, int32_t height, uint8_t* buffer, const Glyph* glyph)
{
    GLYPH_drawbits(x, y, width, height, buffer, glyph, 1);
}

void prmDrawGlyphMirrored(int32_t x, int32_t y, int32_t width, int32_t height, uint8_t* buffer, const Glyph* glyph)
{
    GLYPH_drawbits(x, y, width, height, buffer, glyph, -1);
}
