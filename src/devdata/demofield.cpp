// The field's demo art: end zones of block letters in each team's colour,
// the midfield emblem, the field-mark sheets, the sky, rain and snow
// pictures and the edge-pointer arrows.  All generated.
#include "devdata/demoset.h"
#include "devdata/pixelfont.h"
#include "devdata/putle.h"
#include "devdata/tileset_writer.h"

#include <array>
#include <cmath>
#include <string>

namespace devdata {

namespace {

uint16_t rgb15(uint32_t r, uint32_t g, uint32_t b)
{
    return uint16_t(0x8000 | (r >> 3) << 10 | (g >> 3) << 5 | (b >> 3));
}

// A picture with a 10-byte header {0, 0, 0, 0, width, height, depth word}
// and, for 8 bits, its 256-word palette after the pixels.
std::vector<uint8_t> picture8(uint16_t width, uint16_t height, const std::vector<uint8_t>& pixels,
                              const std::vector<uint16_t>& colours)
{
    std::vector<uint8_t> out(4, 0);
    put_le16(out, width);
    put_le16(out, height);
    put_le16(out, 8);
    out.insert(out.end(), pixels.begin(), pixels.end());
    const std::vector<uint8_t> palette = make_tilepalette(colours);
    out.insert(out.end(), palette.begin(), palette.end());
    return out;
}

// An end zone of one cell row of two cells: the picture cut into two
// 128 x 64 tiles (tile images first, then the map and the palette).
void blockletters(std::vector<ArchiveMember>& members, int32_t first, uint32_t team)
{
    const std::vector<uint8_t> image = demo_endzonepicture(team);
    std::vector<uint8_t> pixels;
    for (int32_t tile = 0; tile < 2; ++tile)
        for (int32_t y = 0; y < DEMO_ENDZONEHEIGHT; ++y)
            for (int32_t x = 0; x < DEMO_ENDZONEWIDTH / 2; ++x)
                pixels.push_back(image[size_t(y) * DEMO_ENDZONEWIDTH + size_t(tile * DEMO_ENDZONEWIDTH / 2 + x)]);
    const std::array<uint32_t, 3> ground = demo_endzonecolour(team);
    members[size_t(first)] = stored_member(make_tileimages8(2, DEMO_ENDZONEWIDTH / 2, DEMO_ENDZONEHEIGHT, pixels));
    members[size_t(first) + 1] = stored_member(make_tilemap(2, 1, {0, 1}));
    members[size_t(first) + 2] =
        stored_member(make_tilepalette({0, rgb15(ground[0], ground[1], ground[2]), 0xFFFF, rgb15(20, 20, 20)}));
}

// The midfield emblem, one cell: a ring and a star-like cross on a clear
// ground, 64 x 64.
void emblem(std::vector<ArchiveMember>& members, int32_t first)
{
    const int32_t size = 64;
    std::vector<uint8_t> pixels;
    for (int32_t r = 0; r < size; ++r)
        for (int32_t c = 0; c < size; ++c) {
            const double d = std::hypot(c - 31.5, r - 31.5);
            pixels.push_back(d > 22.0 && d < 30.0                                          ? 1
                             : (std::abs(c - r) < 3 || std::abs(c + r - 63) < 3) && d < 20 ? 2
                                                                                           : 0);
        }
    members[size_t(first)] = stored_member(make_tileimages8(1, size, size, pixels));
    members[size_t(first) + 1] = stored_member(make_tilemap(1, 1, {0}));
    members[size_t(first) + 2] = stored_member(make_tilepalette({0, rgb15(240, 240, 240), rgb15(200, 30, 30)}));
}

// A 32 x 16 sheet of 4 x 2 blotches of 8 x 8 in two shades.
std::vector<uint8_t> marksheet(uint16_t dark, uint16_t light)
{
    std::vector<uint8_t> pixels(32 * 16, 0);
    for (int32_t y = 0; y < 16; ++y)
        for (int32_t x = 0; x < 32; ++x) {
            const int32_t variant = (y / 8) * 4 + x / 8;
            const double d = std::hypot(x % 8 - 3.5, (y % 8 - 3.5) * (1.0 + 0.15 * variant));
            pixels[size_t(y) * 32 + size_t(x)] = uint8_t(d < 2.0 ? 1 : d < 3.6 ? 2 : 0);
        }
    return picture8(32, 16, pixels, {0, dark, light});
}

// A 64 x 64 cloud picture: soft bands of two colours.
std::vector<uint8_t> sky(uint16_t base, uint16_t cloud, uint32_t seed)
{
    std::vector<uint8_t> pixels;
    for (int32_t y = 0; y < 64; ++y)
        for (int32_t x = 0; x < 64; ++x) {
            const double v = std::sin((x + int32_t(seed)) * 0.196) + std::cos((y * 2 + x) * 0.098 + seed);
            pixels.push_back(uint8_t(v > 0.8 ? 2 : 1));
        }
    return picture8(64, 64, pixels, {0, base, cloud});
}

// 64 x 32: eight 16 x 16 cells, four across: rain splashes or snowflakes.
std::vector<uint8_t> precipitation(bool snow)
{
    std::vector<uint8_t> pixels(64 * 32, 0);
    for (int32_t cell = 0; cell < 8; ++cell)
        for (int32_t y = 0; y < 16; ++y)
            for (int32_t x = 0; x < 16; ++x) {
                const double d = std::hypot(x - 7.5, y - 7.5);
                const bool on = snow ? d < 3.0 + cell % 3 * 0.5 : std::abs(d - (1.0 + cell)) < 0.8;
                if (on) pixels[size_t((cell / 4) * 16 + y) * 64 + size_t((cell % 4) * 16 + x)] = 1;
            }
    return picture8(64, 32, pixels, {0, snow ? uint16_t(0xFFFF) : rgb15(200, 210, 230)});
}

} // namespace

std::array<uint32_t, 3> demo_endzonecolour(uint32_t team)
{
    return {40 + (team * 53) % 180, 30 + (team * 97) % 160, 50 + (team * 31) % 170};
}

std::vector<uint8_t> demo_endzonepicture(uint32_t team)
{
    constexpr int32_t WIDTH = DEMO_ENDZONEWIDTH, HEIGHT = DEMO_ENDZONEHEIGHT, SCALE = 4;
    const std::string word = "TEAM " + std::to_string(team + 1);
    std::vector<uint8_t> image(size_t(WIDTH) * HEIGHT, 1);
    for (int32_t x = 0; x < WIDTH; ++x)
        for (int32_t y : {0, 1, 2, HEIGHT - 3, HEIGHT - 2, HEIGHT - 1})
            image[size_t(y) * WIDTH + size_t(x)] = 3;
    const int32_t width = (int32_t(word.size()) * PIXELFONT_ADVANCE - 1) * SCALE;
    const int32_t left = (WIDTH - width) / 2, top = (HEIGHT - PIXELFONT_HEIGHT * SCALE) / 2;
    for (size_t i = 0; i < word.size(); ++i) {
        const uint8_t* glyph = pixelfont_rows(word[i]);
        for (int32_t r = 0; r < PIXELFONT_HEIGHT * SCALE; ++r)
            for (int32_t c = 0; c < PIXELFONT_WIDTH * SCALE; ++c) {
                const int32_t x = left + int32_t(i) * PIXELFONT_ADVANCE * SCALE + c, y = top + r;
                if ((glyph[r / SCALE] >> (4 - c / SCALE)) & 1 && x >= 0 && x < WIDTH && y >= 0 && y < HEIGHT)
                    image[size_t(y) * WIDTH + size_t(x)] = 2;
            }
    }
    return image;
}

void demo_fieldmembers(std::vector<ArchiveMember>& igt)
{
    for (uint32_t t = 0; t < DEMO_TEAMS; ++t)
        blockletters(igt, int32_t(DEMO_ENDZONE + 3 * t), t);
    emblem(igt, DEMO_MIDFIELD);
}

void demo_holdingfield(std::vector<ArchiveMember>& holding)
{
    const uint16_t sheets[8][2] = {
        {rgb15(90, 60, 30), rgb15(130, 100, 60)},     {rgb15(70, 90, 40), rgb15(110, 120, 70)},
        {rgb15(70, 45, 25), rgb15(100, 70, 45)},      {rgb15(60, 40, 20), rgb15(90, 80, 60)},
        {rgb15(200, 200, 210), rgb15(230, 230, 240)}, {rgb15(150, 140, 130), rgb15(200, 200, 205)},
        {rgb15(190, 195, 205), rgb15(225, 230, 240)}, {rgb15(140, 140, 150), rgb15(190, 190, 200)},
    };
    for (int32_t k = 0; k < 8; ++k)
        holding[size_t(DEMO_MARKIMAGES + k)] = stored_member(marksheet(sheets[k][0], sheets[k][1]));
    const uint16_t skies[6][2] = {
        {rgb15(90, 140, 220), rgb15(240, 240, 250)},  {rgb15(90, 95, 110), rgb15(150, 150, 160)},
        {rgb15(120, 160, 220), rgb15(220, 225, 235)}, {rgb15(170, 175, 190), rgb15(235, 235, 240)},
        {rgb15(10, 15, 40), rgb15(40, 45, 70)},       {rgb15(20, 20, 30), rgb15(60, 60, 75)},
    };
    for (int32_t s = 0; s < 6; ++s)
        holding[size_t(DEMO_SKIES + s)] = stored_member(sky(skies[s][0], skies[s][1], uint32_t(s)));
    holding[DEMO_RAIN] = stored_member(precipitation(false));
    holding[DEMO_SNOW] = stored_member(precipitation(true));
}

namespace {

// Whether the pixel (x, y) of a 32 x 32 cell is on the arrow pointing at
// the angle.
bool onarrow(double angle, int32_t x, int32_t y)
{
    // Into the arrow's own frame: along points to its tip.
    const double dx = x - 15.5, dy = y - 15.5;
    const double along = dx * std::cos(angle) + dy * std::sin(angle);
    const double across = -dx * std::sin(angle) + dy * std::cos(angle);
    const bool head = along > 2 && along < 14 && std::abs(across) < (14 - along);
    const bool shaft = along > -12 && along <= 2 && std::abs(across) < 4;
    return head || shaft;
}

constexpr double ARROWANGLES[5] = {-M_PI / 2, -M_PI / 4, 0.0, M_PI / 4, M_PI / 2};

} // namespace

std::vector<uint8_t> demo_pointerimage()
{
    // 64 x 96: five 32 x 32 arrow cells pointing up, up-right, right, down-right and down.
    std::vector<uint8_t> pixels(64 * 96, 0);
    const int32_t at[5][2] = {{0, 0}, {32, 0}, {0, 32}, {32, 32}, {0, 64}};
    for (int32_t cell = 0; cell < 5; ++cell)
        for (int32_t y = 0; y < 32; ++y)
            for (int32_t x = 0; x < 32; ++x)
                if (onarrow(ARROWANGLES[cell], x, y))
                    pixels[size_t(at[cell][1] + y) * 64 + size_t(at[cell][0] + x)] = 1;
    return picture8(64, 96, pixels, {0, 0xFFFF});
}

std::vector<uint8_t> demo_swpointerimage(uint32_t direction)
{
    std::vector<uint8_t> out(4, 0);
    put_le16(out, 32);
    put_le16(out, 32);
    put_le16(out, 8);
    for (int32_t y = 0; y < 32; ++y)
        for (int32_t x = 0; x < 32; ++x)
            out.push_back(onarrow(ARROWANGLES[direction % 5], x, y) ? 15 : 0);
    return out;
}

} // namespace devdata
