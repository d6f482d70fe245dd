// pigskinsw's field art in the demo set, in game-palette indices: the five
// grass tile sets and the yard-number digits, skies, rain and snow of the
// in-game archive, and each team's end-zone tile sets.  All generated, in
// the colours of the other program's art taken to the game colour table.
#include "devdata/demoset.h"
#include "devdata/pixelfont.h"
#include "devdata/putle.h"
#include "devdata/tileset_writer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>

namespace devdata {

namespace {

// Game colour table indices: near-white, the sky blues, the turf ramps.
constexpr uint8_t WHITE = 30, LINEWHITE = 31;
constexpr uint8_t SKYBLUE = 96, DARKGREY = 23;
constexpr uint8_t TURF[4] = {102, 109, 120, 123};

// This program's picture entry: 4 bytes, width, height, then the texels.
std::vector<uint8_t> image8(uint16_t width, uint16_t height, const std::vector<uint8_t>& texels)
{
    std::vector<uint8_t> out(4, 0);
    put_le16(out, width);
    put_le16(out, height);
    out.insert(out.end(), texels.begin(), texels.end());
    return out;
}

// Two 64 x 64 tiles of mown stripes in two shades of a ramp, on a map of
// 8 x 16 cells whose columns alternate them.
void grass(std::vector<ArchiveMember>& holding, int32_t first, uint8_t dark, uint8_t light)
{
    std::vector<uint8_t> texels;
    for (int32_t tile = 0; tile < 2; ++tile)
        for (int32_t v = 0; v < 64; ++v)
            for (int32_t u = 0; u < 64; ++u)
                texels.push_back(((u / 8 + v / 8 + tile) % 5 == 0) ? light : (tile ? light : dark));
    std::vector<uint16_t> cells;
    for (int32_t r = 0; r < 16; ++r)
        for (int32_t c = 0; c < 8; ++c)
            cells.push_back(static_cast<uint16_t>(c % 2));
    holding[static_cast<size_t>(first)] = stored_member(make_tileimages8(2, 64, 64, texels));
    holding[static_cast<size_t>(first) + 1] = stored_member(make_tilemap(8, 16, cells));
}

// The yard-number digits 0 to 5 on their sides, 64 x 44 each, in two
// columns of three; texel 0 is transparent.
std::vector<uint8_t> digits()
{
    constexpr int32_t SCALE = 6;
    std::vector<uint8_t> texels(128 * 132, 0);
    for (int32_t digit = 0; digit < 6; ++digit) {
        const uint8_t* glyph = pixelfont_rows(static_cast<char>('0' + digit));
        const int32_t u0 = digit < 3 ? 0 : 64, v0 = 44 * (digit % 3);
        // The glyph's rows run along u, its columns along v.
        for (int32_t row = 0; row < PIXELFONT_HEIGHT * SCALE; ++row)
            for (int32_t col = 0; col < PIXELFONT_WIDTH * SCALE; ++col)
                if ((glyph[row / SCALE] >> (4 - col / SCALE)) & 1)
                    texels[static_cast<size_t>(v0 + 7 + col) * 128 + static_cast<size_t>(u0 + 11 + row)] = WHITE;
    }
    std::vector<uint8_t> out(4, 0);
    put_le16(out, 128);
    put_le16(out, 132);
    put_le16(out, 8);
    out.insert(out.end(), texels.begin(), texels.end());
    return out;
}

// A 256 x 128 sky of soft cloud bands: the sky's tiles (four by four, or
// more on wider displays) end at the field's far edge, and tiles this large
// fill the screen's width and reach its top whatever the game camera's
// pitch.
std::vector<uint8_t> sky(uint8_t base, uint8_t cloud, uint32_t seed)
{
    constexpr int32_t WIDTH = 256, HEIGHT = 128;
    std::vector<uint8_t> texels;
    for (int32_t y = 0; y < HEIGHT; ++y)
        for (int32_t x = 0; x < WIDTH; ++x) {
            const double v = std::sin((x + int32_t(seed)) * 0.196) + std::cos((y * 2 + x) * 0.098 + seed);
            texels.push_back(v > 0.8 ? cloud : base);
        }
    return image8(WIDTH, HEIGHT, texels);
}

// 64 x 32: eight 16 x 16 cells, four across: rain splashes, or snowflakes
// that fill their cells (a far flake samples a cell's corners).
std::vector<uint8_t> precipitation(bool snow)
{
    std::vector<uint8_t> texels(64 * 32, 0);
    for (int32_t cell = 0; cell < 8; ++cell)
        for (int32_t y = 0; y < 16; ++y)
            for (int32_t x = 0; x < 16; ++x) {
                const double d = std::hypot(x - 7.5, y - 7.5);
                uint8_t& texel = texels[size_t((cell / 4) * 16 + y) * 64 + size_t((cell % 4) * 16 + x)];
                if (snow)
                    texel = d < 3.0 + cell % 3 * 0.5 ? WHITE : LINEWHITE;
                else if (std::abs(d - (1.0 + cell)) < 0.8)
                    texel = LINEWHITE;
            }
    return image8(64, 32, texels);
}

// The colour of the table's rule nearest to an end zone's ground: among the
// dark greys and both colour cubes.
uint8_t groundcolour(const std::array<uint32_t, 3>& rgb)
{
    uint8_t best = 0;
    int64_t bestdistance = INT64_MAX;
    const auto consider = [&](int32_t index, int32_t r, int32_t g, int32_t b) {
        const int64_t dr = r - int32_t(rgb[0]), dg = g - int32_t(rgb[1]), db = b - int32_t(rgb[2]);
        const int64_t distance = dr * dr + dg * dg + db * db;
        if (distance < bestdistance) bestdistance = distance, best = uint8_t(index);
    };
    for (int32_t k = 0; k < 7; ++k)
        consider(DARKGREY + k, 16 + 12 * k, 16 + 12 * k, 18 + 12 * k);
    for (int32_t i = 0; i < 64; ++i)
        consider(32 + i, (i >> 4) * 85, ((i >> 2) & 3) * 85, (i & 3) * 85);
    for (int32_t i = 0; i < 96; ++i)
        consider(131 + i, (i / 16) * 51, ((i / 4) % 4) * 85, (i % 4) * 85);
    return best;
}

// An end zone on a map of 15 x 3 cells (256 x 256 in the grid, the other
// program's two 1920 x 768 cells): the other program's picture in game
// colours (ground, letters, border) cut into 45 tiles of 16 x 16 texels,
// map row 0 its bottom strip, each tile's rows bottom up: this program's
// grids run their rows toward the field's middle and take a tile's last row
// at a cell's first vertex row.
void endzone(std::vector<ArchiveMember>& igt, int32_t first, uint32_t team, const std::array<uint8_t, 4>& colours)
{
    constexpr int32_t COLUMNS = 15, ROWS = 3, TILE = 16;
    const std::vector<uint8_t> image = demo_endzonepicture(team);
    std::vector<uint8_t> texels;
    std::vector<uint16_t> cells;
    for (int32_t row = 0; row < ROWS; ++row)
        for (int32_t column = 0; column < COLUMNS; ++column) {
            cells.push_back(static_cast<uint16_t>(row * COLUMNS + column));
            for (int32_t v = TILE - 1; v >= 0; --v)
                for (int32_t u = 0; u < TILE; ++u) {
                    const int32_t x = (column * TILE + u) * DEMO_ENDZONEWIDTH / (COLUMNS * TILE);
                    const int32_t y = ((ROWS - 1 - row) * TILE + v) * DEMO_ENDZONEHEIGHT / (ROWS * TILE);
                    texels.push_back(colours[image[size_t(y) * DEMO_ENDZONEWIDTH + size_t(x)] & 3]);
                }
        }
    igt[static_cast<size_t>(first)] = stored_member(make_tileimages8(COLUMNS * ROWS, TILE, TILE, texels));
    igt[static_cast<size_t>(first) + 1] = stored_member(make_tilemap(COLUMNS, ROWS, cells));
}

} // namespace

uint8_t demo_swcolour(uint32_t red, uint32_t green, uint32_t blue)
{
    const auto level = [](uint32_t c) { return std::min<uint32_t>((c + 42) / 85, 3); };
    return static_cast<uint8_t>(32 + level(red) * 16 + level(green) * 4 + level(blue));
}

void demo_holdingswfield(std::vector<ArchiveMember>& holding)
{
    // Turf, grass, grass in rain, grass in snow and turf in snow, each in
    // the ramp of the flat colour the game fills the field with around it.
    const uint8_t sets[5][2] = {{TURF[2], TURF[2] + 2},
                                {TURF[1], TURF[1] + 4},
                                {TURF[0], TURF[0] + 3},
                                {WHITE, LINEWHITE},
                                {LINEWHITE, TURF[3] + 6}};
    for (int32_t k = 0; k < 5; ++k)
        grass(holding, DEMO_SWGRASS + 3 * k, sets[k][0], sets[k][1]);
    holding[DEMO_SWDIGITS] = stored_member(digits());
    const uint8_t skies[5][2] = {{SKYBLUE, WHITE},
                                 {DARKGREY + 3, DARKGREY + 5},
                                 {SKYBLUE + 2, WHITE},
                                 {DARKGREY + 5, LINEWHITE},
                                 {DARKGREY, DARKGREY + 2}};
    for (int32_t s = 0; s < 5; ++s)
        holding[static_cast<size_t>(DEMO_SWSKIES + s)] = stored_member(sky(skies[s][0], skies[s][1], uint32_t(s)));
    holding[DEMO_SWRAIN] = stored_member(precipitation(false));
    holding[DEMO_SWSNOW] = stored_member(precipitation(true));
}

void demo_swfieldmembers(std::vector<ArchiveMember>& igt)
{
    for (uint32_t t = 0; t < DEMO_TEAMS; ++t) {
        const uint8_t colour = groundcolour(demo_endzonecolour(t));
        endzone(igt, static_cast<int32_t>(DEMO_SWENDZONES + 3 * t), t, {colour, colour, WHITE, DARKGREY});
        endzone(igt, static_cast<int32_t>(DEMO_SWENDZONESNOW + 3 * t), t, {WHITE, WHITE, colour, DARKGREY});
    }
}

} // namespace devdata
