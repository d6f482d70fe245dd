// Writes font entries for the tests and the demo set: the header words, the width table, a
// colour table and a 4-bit glyph sheet (left pixel of a pair in the low
// nibble), with glyphs drawn from rows of '#' and '.' text.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace devdata {

struct FontSpec {
    uint16_t glyphcount = 94; // glyphs for characters 33..126
    uint16_t spacing = 1;     // 1 proportional
    uint16_t lineheight = 4;
    uint16_t cellwidth = 8;
    int16_t widths[96] = {}; // characters 32..127
    uint16_t colours[256] = {};
    uint32_t sheetoffset = 512; // counted from offset 224: right after the colours
    // Glyph pixels by character: lineheight strings; '#' is pixel value 15,
    // '.' is 0, a digit or a..f its hex value.
    std::map<char, std::vector<std::string>> glyphs;
};

std::vector<uint8_t> make_font(const FontSpec& desc);

} // namespace devdata
