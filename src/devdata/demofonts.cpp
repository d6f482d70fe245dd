// The demo set's fonts and mouse pointers: the pixel font at four sizes in
// "fonts01.dat" (the second, the screen titles' font, with large digits), and
// four pointers in "mouse1.dat".
#include "devdata/archive_writer.h"
#include "devdata/canvas.h"
#include "devdata/demoset.h"
#include "devdata/font_writer.h"
#include "devdata/pixelfont.h"
#include "frontend/week.h"

namespace devdata {

namespace {

// The menu font's marks: the help texts write the arrows as '[' (up), ']'
// (down), '\\' (left) and '^' (right), and the button marks as a _ ` b c d
// (L and R stay letters).
struct Mark {
    char c;
    uint8_t rows[PIXELFONT_HEIGHT];
};
const Mark MARKS[] = {
    {'[', {0x04, 0x0E, 0x15, 0x04, 0x04, 0x04, 0x04}},  {']', {0x04, 0x04, 0x04, 0x04, 0x15, 0x0E, 0x04}},
    {'\\', {0x00, 0x04, 0x08, 0x1F, 0x08, 0x04, 0x00}}, {'^', {0x00, 0x04, 0x02, 0x1F, 0x02, 0x04, 0x00}},
    {'a', {0x0E, 0x11, 0x15, 0x1D, 0x15, 0x11, 0x0E}},  {'_', {0x0E, 0x11, 0x1B, 0x15, 0x1B, 0x11, 0x0E}},
    {'`', {0x0E, 0x11, 0x17, 0x15, 0x1D, 0x11, 0x0E}},  {'b', {0x0E, 0x11, 0x1D, 0x15, 0x17, 0x11, 0x0E}},
    {'c', {0x0E, 0x1F, 0x1F, 0x1F, 0x1F, 0x1F, 0x0E}},  {'d', {0x0E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}},
};

const uint8_t* demo_rows(char c, bool titledigits)
{
    for (int32_t d = 0; titledigits && d < 10; d++)
        if (FE_TITLEDIGITS[d] == c) return pixelfont_rows(static_cast<char>('0' + d));
    for (const Mark& mark : MARKS)
        if (mark.c == c) return mark.rows;
    return pixelfont_rows(c);
}

// Whether the glyph's row (of the font's scaled height) is blank, and else
// the pixel font's row it shows: the screen titles' font draws lower-case
// letters as capitals five sevenths high, standing on the baseline ("MAINmenu").
const uint8_t* glyphrow(char c, bool title, int32_t scale, int32_t row, const uint8_t* rows)
{
    if (!title || c < 'a' || c > 'z') return rows + row / scale;
    const int32_t height = PIXELFONT_HEIGHT * scale, small = height * 5 / 7;
    if (row < height - small) return nullptr;
    return rows + (row - (height - small)) * PIXELFONT_HEIGHT / small;
}

// The pixel font with every font pixel scale x scale, glyph pixels in value
// 15; the screen titles' font has its large digits in place of the marks
// and signs at their codes, and small capitals for its lower-case letters.
std::vector<uint8_t> demo_font(int32_t scale, uint16_t colour, bool titledigits = false)
{
    FontSpec font;
    font.lineheight = uint16_t((PIXELFONT_HEIGHT + 1) * scale);
    font.cellwidth = uint16_t(PIXELFONT_ADVANCE * scale);
    for (int32_t c = 32; c < 128; c++)
        font.widths[c - 32] = int16_t(c == ' ' ? 4 * scale : c == 127 ? 0 : PIXELFONT_ADVANCE * scale);
    // Value 0 is transparent; 1..15 a ramp up to the colour of the colour
    // set: 0 the font's own, 1 highlighted (a cursor row, a chosen button),
    // 2 a choice, 3 dimmed (a disabled row).  A set without colours would
    // draw its text black.
    const uint16_t sets[4] = {colour, rgb(255, 255, 255), rgb(150, 220, 255), rgb(120, 120, 130)};
    for (int32_t set = 0; set < 4; set++)
        for (int32_t v = 1; v < 16; v++)
            font.colours[16 * set + v] = blend(rgb(0, 0, 0), sets[set], v, 15);
    for (int32_t c = 33; c <= 126; c++) {
        const bool letter = titledigits && c >= 'a' && c <= 'z';
        const uint8_t* rows = letter ? pixelfont_rows(char(c)) : demo_rows(char(c), titledigits);
        std::vector<std::string> lines;
        for (int32_t row = 0; row < PIXELFONT_HEIGHT * scale; row++) {
            const uint8_t* bits = glyphrow(char(c), titledigits, scale, row, rows);
            std::string line;
            for (int32_t column = 0; column < PIXELFONT_WIDTH * scale; column++)
                line += bits && (*bits & (0x10 >> (column / scale))) ? '#' : '.';
            lines.push_back(line);
        }
        font.glyphs[char(c)] = lines;
    }
    return make_font(font);
}

// A pointer of 16 x 16 pixels: an arrow with its tip at the top left.
Canvas demo_pointer(uint16_t body, uint16_t edge)
{
    Canvas canvas(16, 16);
    for (int32_t row = 0; row < 12; row++)
        canvas.fill(0, row, row / 2 + 1, 1, body);
    canvas.line(0, 0, 0, 11, edge);
    canvas.line(0, 0, 6, 11, edge);
    canvas.line(3, 8, 7, 15, body);
    canvas.line(4, 8, 8, 15, edge);
    return canvas;
}

} // namespace

std::vector<uint8_t> demo_fonts()
{
    return make_archive(
               {stored_member(demo_font(1, rgb(255, 255, 255))), stored_member(demo_font(2, rgb(255, 255, 255), true)),
                stored_member(demo_font(3, rgb(255, 220, 64))), stored_member(demo_font(1, rgb(255, 220, 64)))})
        .bytes;
}

std::vector<uint8_t> demo_mouse()
{
    const uint16_t bodies[4] = {rgb(255, 255, 255), rgb(255, 220, 64), rgb(120, 200, 255), rgb(255, 96, 96)};
    std::vector<ArchiveMember> members;
    for (uint16_t body : bodies)
        members.push_back(stored_member(picture_entry(demo_pointer(body, rgb(0, 0, 0)).picture())));
    return make_archive(members).bytes;
}

} // namespace devdata
