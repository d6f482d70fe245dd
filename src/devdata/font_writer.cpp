// Font entry writer for the tests and the demo set.
#include "devdata/font_writer.h"

#include "devdata/putle.h"

namespace devdata {

namespace {

// Lays a font entry out as one byte image: header words, width table, colour table and a packed
// glyph sheet. make_font pads to fixed offsets between the parts, draws the glyph text into a
// sheet of one byte per pixel, then folds pixel pairs into bytes. font_pixel turns each text
// character into its 4-bit value.
uint8_t font_pixel(char c)
{
    if (c == '#') return 15;
    if (c >= '0' && c <= '9') return uint8_t(c - '0');
    if (c >= 'a' && c <= 'f') return uint8_t(c - 'a' + 10);
    return 0;
}

} // namespace

std::vector<uint8_t> make_font(const FontSpec& desc)
{
    std::vector<uint8_t> out;
    put_le16(out, 0);
    put_le16(out, desc.glyphcount);
    put_le16(out, desc.spacing);
    put_le16(out, desc.lineheight);
    put_le16(out, desc.cellwidth);
    put_le16(out, 0);
    for (int16_t width : desc.widths)
        put_le16(out, uint16_t(width));
    out.resize(212, 0);
    put_le32(out, desc.sheetoffset);
    out.resize(224, 0);
    for (uint16_t colour : desc.colours)
        put_le16(out, colour);

    uint32_t rowpixels = uint32_t(desc.glyphcount) * desc.cellwidth;
    std::vector<uint8_t> pixels(size_t(rowpixels) * desc.lineheight, 0);
    for (const auto& [c, rows] : desc.glyphs) {
        // The sheet holds the glyphs side by side from '!' (33), so 'A' (65) starts at column 32
        // times cellwidth.
        uint32_t column = uint32_t(uint8_t(c)) - 33;
        for (uint32_t row = 0; row < rows.size() && row < desc.lineheight; ++row)
            for (uint32_t x = 0; x < rows[row].size() && x < desc.cellwidth; ++x)
                pixels[row * rowpixels + column * desc.cellwidth + x] = font_pixel(rows[row][x]);
    }
    out.resize(224 + size_t(desc.sheetoffset), 0);
    for (size_t i = 0; i < pixels.size(); i += 2) {
        // Pixels 15 and 3 pack into 0x3F; an odd last pixel gets a zero high nibble.
        uint8_t high = i + 1 < pixels.size() ? pixels[i + 1] : 0;
        out.push_back(uint8_t(pixels[i] | (high << 4)));
    }
    return out;
}

} // namespace devdata
