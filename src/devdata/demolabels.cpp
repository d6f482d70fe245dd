// The on-field labels and markers of the demo set in "holding.dat": the two
// label glyph sets drawn from the pixel font, the labels' palette and the
// markers' ten palettes in the cursor colours.
#include "devdata/canvas.h"
#include "devdata/demoset.h"
#include "devdata/glyph_writer.h"
#include "devdata/pixelfont.h"
#include "devdata/putle.h"

#include <algorithm>
#include <vector>

namespace devdata {

namespace {

// 15-bit colour, red in the high bits (the figure palettes' layout).
uint16_t rgb15(uint32_t r, uint32_t g, uint32_t b)
{
    return static_cast<uint16_t>((r >> 3) << 10 | (g >> 3) << 5 | (b >> 3));
}

// 15-bit colour, red in the low bits (the labels' layout).
uint16_t bgr15(uint32_t r, uint32_t g, uint32_t b)
{
    return static_cast<uint16_t>((b >> 3) << 10 | (g >> 3) << 5 | (r >> 3));
}

// A label's texture is drawn without its bottom row, so the glyphs stand in
// the six rows above the baseline: the pixel font's rows without its sixth,
// which only hooks and tails reach.
constexpr int32_t LABELROWS = 6;
constexpr int32_t LABELDROPPEDROW = 5;

// A glyph set's characters A-Z, 0-9, '-' and, for every other character,
// '.' (the names' initials) from the pixel font, in colour 1, standing on the
// labels' baseline; first blank glyphs before them.
std::vector<uint8_t> labelfont(uint32_t first)
{
    const char* characters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-.";
    std::vector<GlyphDesc> glyphs(first);
    for (const char* c = characters; *c; ++c) {
        GlyphDesc glyph;
        glyph.yoffset = -LABELROWS;
        const uint8_t* rows = pixelfont_rows(*c);
        for (int32_t y = 0; y < PIXELFONT_HEIGHT; ++y) {
            if (y == LABELDROPPEDROW) continue;
            std::string row;
            for (int32_t x = 0; x < PIXELFONT_ADVANCE; ++x)
                row += (x < PIXELFONT_WIDTH && (rows[y] >> (PIXELFONT_WIDTH - 1 - x) & 1)) ? '1' : '.';
            glyph.rows.push_back(row);
        }
        glyphs.push_back(glyph);
    }
    return make_glyph_set(glyphs, GlyphKind::bytes);
}

void putpalette(std::vector<uint8_t>& out, const uint16_t colours[16])
{
    for (uint32_t c = 0; c < 16; ++c)
        put_le16(out, colours[c]);
}

} // namespace

std::vector<uint8_t> demo_labelfont(bool fonta)
{
    // Font A keeps nine other symbols in front of the letters.
    return labelfont(fonta ? 9 : 0);
}

std::vector<uint8_t> demo_labelpalette()
{
    const uint16_t colours[16] = {0, bgr15(255, 255, 255), bgr15(255, 255, 0), bgr15(0, 0, 0)};
    std::vector<uint8_t> out;
    putpalette(out, colours);
    // The play-calling diagrams' colours: the offence's at byte 32, the
    // defence's at 64 (the layout draws the board under colour 0).
    for (const uint16_t players : {rgb(255, 255, 255), rgb(200, 220, 255)}) {
        uint16_t diagram[16] = {};
        const std::vector<uint16_t> colours = demo_diagramcolours(players);
        std::copy(colours.begin(), colours.end(), diagram);
        putpalette(out, diagram);
    }
    return out;
}

std::vector<uint16_t> demo_diagramcolours(uint16_t players)
{
    return {0, players, rgb(255, 220, 0), rgb(255, 120, 40), rgb(60, 220, 60), rgb(0, 0, 0)};
}

std::vector<uint8_t> demo_markerpalettes()
{
    // The cursor colours by list position, then the carrier's grey; palette
    // 0 serves the icons and the landing marker.
    static const uint8_t tints[9][3] = {{240, 10, 10}, {47, 59, 195}, {21, 177, 0},   {239, 239, 26}, {161, 0, 255},
                                        {102, 21, 5},  {255, 83, 0},  {156, 130, 42}, {143, 143, 143}};
    std::vector<uint8_t> out;
    const uint16_t icons[16] = {0, rgb15(255, 255, 255), rgb15(255, 220, 0), rgb15(0, 0, 0), rgb15(200, 30, 30)};
    putpalette(out, icons);
    for (const auto& tint : tints) {
        uint16_t colours[16] = {0};
        for (uint32_t c = 1; c < 16; ++c)
            colours[c] = rgb15(tint[0] * c / 15, tint[1] * c / 15, tint[2] * c / 15);
        putpalette(out, colours);
    }
    return out;
}

void demo_holdinglabels(std::vector<ArchiveMember>& holding)
{
    holding[DEMO_LABELFONT] = stored_member(demo_labelfont(true));
    holding[DEMO_LABELFONTDATA] = stored_member(demo_labelfont(false));
    holding[DEMO_LABELPALETTE] = stored_member(demo_labelpalette());
    holding[DEMO_MARKERPALETTES] = stored_member(demo_markerpalettes());
    holding[DEMO_SWCURSORS] = stored_member(demo_markerpalettes());
}

} // namespace devdata
