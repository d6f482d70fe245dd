// Glyph-set fixtures built from rows of text.
#include "devdata/glyph_writer.h"
#include "devdata/putle.h"

#include <algorithm>

namespace devdata {

namespace {

// Turns rows of text into glyph bytes and gathers glyphs into sets. make_glyph writes one header
// with its pixels, in the byte or bit form, through pixelof for byte glyphs. make_glyph_set grows
// the offset table and the glyph bodies separately and joins them at the end, and make_label_font
// feeds it generated solid blocks.
uint8_t pixelof(char c)
{
    if (c >= '0' && c <= '9') return static_cast<uint8_t>(c - '0');
    if (c >= 'a' && c <= 'f') return static_cast<uint8_t>(c - 'a' + 10);
    if (c == '#') return 15;
    return 0;
}

} // namespace

std::vector<uint8_t> make_glyph(const GlyphDesc& glyph, GlyphKind kind)
{
    size_t width = 0;
    for (const std::string& row : glyph.rows)
        width = std::max(width, row.size());
    std::vector<uint8_t> out = {static_cast<uint8_t>(glyph.xoffset), static_cast<uint8_t>(glyph.yoffset),
                                static_cast<uint8_t>(width), static_cast<uint8_t>(glyph.rows.size())};
    for (const std::string& row : glyph.rows) {
        if (kind == GlyphKind::bytes) {
            for (size_t x = 0; x < width; ++x)
                out.push_back(x < row.size() ? pixelof(row[x]) : 0);
            continue;
        }
        // Each row starts on a fresh byte, so a width of 10 takes two bytes and pixel 9 is bit
        // 0x40 of the second.
        std::vector<uint8_t> bits((width + 7) / 8, 0);
        for (size_t x = 0; x < row.size(); ++x)
            if (row[x] != '.') bits[x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
        out.insert(out.end(), bits.begin(), bits.end());
    }
    return out;
}

std::vector<uint8_t> make_glyph_set(const std::vector<GlyphDesc>& glyphs, GlyphKind kind)
{
    std::vector<uint8_t> out;
    put_le16(out, static_cast<uint32_t>(glyphs.size()));
    std::vector<uint8_t> body;
    for (const GlyphDesc& glyph : glyphs) {
        // The offset is taken before the glyph is appended, so the first is 0 and each counts from
        // the end of the table.
        put_le16(out, static_cast<uint32_t>(body.size()));
        std::vector<uint8_t> bytes = make_glyph(glyph, kind);
        body.insert(body.end(), bytes.begin(), bytes.end());
    }
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

std::vector<uint8_t> make_label_font(uint32_t first, uint32_t height, uint32_t (*widthof)(uint32_t code))
{
    constexpr uint32_t CODES = 38; // A-Z, 0-9, '-', the fallback
    const char* hex = "0123456789abcdef";
    // The blank glyphs have no rows, so each is just a header of four zero bytes that keeps the
    // later codes in their places.
    std::vector<GlyphDesc> glyphs(first);
    for (uint32_t code = 0; code < CODES; ++code) {
        GlyphDesc glyph;
        glyph.yoffset = static_cast<int8_t>(-static_cast<int32_t>(height));
        // The + 1 keeps the value off 0, which would look blank: code 0 gives '1', code 14 'f',
        // and code 15 starts again at '1'.
        glyph.rows.assign(height, std::string(widthof(code), hex[code % 15 + 1]));
        glyphs.push_back(glyph);
    }
    return make_glyph_set(glyphs, GlyphKind::bytes);
}

} // namespace devdata
