// Text with fonts: glyph lookup, pen advance, kerning of character pairs,
// the width and height of texts, and rendering a text into 4-bit pixels.
#include "graphics/font.h"

#include "graphics/display.h"
#include "platform/heap.h"

#include <algorithm>
#include <cstring>

namespace {

// Measures, kerns and draws text from the loaded font slots. Measuring and drawing both step
// through the text with FONT_advance less FONT_pairkern, so a rendered text fits the width
// computed for it. FONT_kern and FONT_render read the sheet through FONT_pixel, limited to the
// columns FONT_glyphcolumns allows. The slot lookup here yields null for a number out of range or
// a slot not in use, which callers turn into 0, -1 or null.
const FontSlot* FONT_used(int32_t slot)
{
    if (slot < 0 || slot >= FONT_SLOTS || !(FONT_slots[slot].flags & FONT_INUSE)) return nullptr;
    return &FONT_slots[slot];
}

bool FONT_isdigit(int32_t c)
{
    return c >= '0' && c <= '9';
}

// A character's width, or the space's for a character the table lacks.
int32_t FONT_width(const FontSlot& font, int32_t c)
{
    if (c < FONT_FIRSTCHAR || c >= FONT_FIRSTCHAR + FONT_WIDTHS) c = ' ';
    return font.widths[c - FONT_FIRSTCHAR];
}

// The sheet is one wide bitmap with all glyphs side by side. With 94 glyphs of 8 pixels, column 2,
// x 3, row 1 is pixel 752 + 16 + 3 = 771: byte 385, high nibble as 771 is odd. Callers keep x and
// row inside the cell.
int32_t FONT_pixel(const FontSlot& font, int32_t column, int32_t x, int32_t row)
{
    uint32_t rowpixels = uint32_t(font.header[0]) * font.header[3];
    uint32_t index = row * rowpixels + uint32_t(column) * font.header[3] + uint32_t(x);
    uint8_t pair = font.sheet[index / 2];
    return (index & 1) ? pair >> 4 : pair & 0x0F;
}

// Pixels of a glyph's rows that come from its own sheet column.
int32_t FONT_glyphcolumns(const FontSlot& font, int32_t c)
{
    // A width beyond the cell would read into the next glyph.
    return std::clamp<int32_t>(FONT_width(font, c), 0, font.header[3]);
}

// The kerning between two characters as the pen sees them: the digit rule
// and the switch applied.
int32_t FONT_pairkern(int32_t slot, int32_t previous, int32_t current)
{
    if (!FONT_kerning || FONT_isdigit(previous) || FONT_isdigit(current)) return 0;
    return FONT_kern(previous - FONT_FIRSTCHAR, current - FONT_FIRSTCHAR, slot);
}

} // namespace

int32_t FONT_glyph(int32_t slot, int32_t c)
{
    const FontSlot* font = FONT_used(slot);
    if (!font || c < FONT_FIRSTGLYPH || c > FONT_LASTGLYPH || c - FONT_FIRSTGLYPH >= font->header[0]) return -1;
    return c - FONT_FIRSTGLYPH;
}

int32_t FONT_advance(int32_t slot, int32_t c)
{
    const FontSlot* font = FONT_used(slot);
    if (!font) return 0;
    // Spacing 1 gives each character its own width; any other value moves the pen by the space's
    // width.
    return font->header[1] == 1 ? FONT_width(*font, c) : FONT_width(*font, ' ');
}

int32_t FONT_lineheight(int32_t slot)
{
    const FontSlot* font = FONT_used(slot);
    return font ? font->header[2] : 0;
}

int32_t FONT_kern(int32_t previous, int32_t current, int32_t slot)
{
    const FontSlot* font = FONT_used(slot);
    // Characters count from 32 here, so this turns away the space (0) and the start of a line
    // (-32).
    if (!font || previous < 1 || current < 1) return 0;
    int32_t left = FONT_glyph(slot, previous + FONT_FIRSTCHAR);
    int32_t right = FONT_glyph(slot, current + FONT_FIRSTCHAR);
    if (left < 0 || right < 0) return 0;
    // Pixel values up to 6 count as empty unless the slot asks for strict kerning.
    int32_t empty = (font->flags & FONT_STRICTKERN) ? 0 : 6;
    int32_t leftwidth = FONT_glyphcolumns(*font, previous + FONT_FIRSTCHAR);
    int32_t rightwidth = FONT_glyphcolumns(*font, current + FONT_FIRSTCHAR);
    int32_t best = 2 * font->header[3];
    for (int32_t row = 0; row < font->header[2]; ++row) {
        int32_t gap = 0;
        for (int32_t x = leftwidth - 1; x >= 0 && FONT_pixel(*font, left, x, row) <= empty; --x)
            ++gap;
        for (int32_t x = 0; x < rightwidth && FONT_pixel(*font, right, x, row) <= empty; ++x)
            ++gap;
        best = std::min(best, gap);
    }
    // The tightest row decides, less one pixel kept between the glyphs: row gaps of 5, 3 and 4
    // give 2. Touching glyphs give -1, which moves them apart.
    return best - 1;
}

int32_t FONT_textwidth(int32_t slot, const char* text)
{
    const FontSlot* font = FONT_used(slot);
    if (!font || !text) return 0;
    int32_t widest = 0;
    int32_t sum = 0;
    int32_t previous = 0;
    // Read as unsigned, so bytes above 127 stay positive.
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) {
        int32_t c = *p;
        if (c == '\n') {
            widest = std::max(widest, sum);
            sum = 0;
            previous = 0;
            continue;
        }
        sum += FONT_advance(slot, c) - FONT_pairkern(slot, previous, c);
        previous = c;
    }
    return std::max(widest, sum);
}

int32_t FONT_textheight(int32_t slot, const char* text)
{
    int32_t lines = 1;
    for (const char* p = text; p && *p; ++p)
        lines += *p == '\n';
    return FONT_lineheight(slot) * lines;
}

uint32_t FONT_renderbytes(int32_t slot, const char* text)
{
    if (!text || !*text) text = " ";
    // Rounded up to a multiple of 8 so that rows fill whole bytes: 13 pixels become 16, and 10
    // rows take 80 bytes.
    uint32_t width = (uint32_t(std::max(FONT_textwidth(slot, text), 0)) + 7) & ~7u;
    return width * uint32_t(FONT_textheight(slot, text)) / 2;
}

uint8_t* FONT_render(int32_t slot, int32_t x0, int32_t y0, const char* text, uint32_t flags, uint8_t* buffer)
{
    const FontSlot* font = FONT_used(slot);
    if (!font) return nullptr;
    if (!text || !*text) text = " ";
    // Must match FONT_renderbytes, which sizes the caller's buffer.
    int32_t width = (std::max(FONT_textwidth(slot, text), 0) + 7) & ~7;
    int32_t height = FONT_textheight(slot, text);
    uint32_t bytes = uint32_t(width) * uint32_t(height) / 2;
    if (flags & FONT_ALLOCATE) buffer = static_cast<uint8_t*>(MEM_alloc(0, std::max(bytes, 1u)));
    if (!buffer) return nullptr;
    // Pixels are ORed in below, so the buffer has to start at zero.
    std::memset(buffer, 0, bytes);

    int32_t lineheight = font->header[2];
    int32_t limit = std::min<int32_t>(width, DISP_width());
    int32_t x = 0;
    int32_t top = 0;
    int32_t previous = 0;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) {
        int32_t c = *p;
        if (c == '\n') {
            x = 0;
            top += lineheight;
            previous = 0;
            continue;
        }
        // Tested after the newline case, so a line cut off at the limit still lets the next one
        // start.
        if (x >= limit) continue;
        x -= FONT_pairkern(slot, previous, c);
        previous = c;
        int32_t column = FONT_glyph(slot, c);
        if (column >= 0) {
            int32_t columns = FONT_glyphcolumns(*font, c);
            for (int32_t row = 0; row < lineheight; ++row) {
                uint8_t* out = buffer + uint32_t(top + row) * uint32_t(width) / 2;
                for (int32_t i = 0; i < columns; ++i) {
                    int32_t at = x + i;
                    if (at < 0 || at >= width) continue;
                    int32_t pixel = FONT_pixel(*font, column, i, row);
                    // The left pixel takes the high nibble, the reverse of the sheet. ORing keeps
                    // a kerned neighbour's pixels in the same byte.
                    out[at / 2] |= uint8_t((at & 1) ? pixel : pixel << 4);
                }
            }
        }
        // A character without a glyph draws nothing but still moves the pen.
        x += FONT_advance(slot, c);
    }

    // Each bound is kept separately: texts at x 10, width 16 and x 100, width 24 leave x 10, width
    // 24.
    FONT_bounds.x = std::min(FONT_bounds.x, x0);
    FONT_bounds.y = std::min(FONT_bounds.y, y0);
    FONT_bounds.width = std::max(FONT_bounds.width, width);
    FONT_bounds.height = std::max(FONT_bounds.height, height);
    return buffer;
}
