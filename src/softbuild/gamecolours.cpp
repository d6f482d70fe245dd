// The fixed game colour table of the 8-bit game display.  Entries 0 to 22
// are the interface's black, grey ramp and paper colour; the rest follow one
// rule, built at compile time:
//   23-29   dark greys (the shadows' and the crowd's),
//   30, 31  near-whites (the field lines; a flat field colour of 30 or 31
//           turns the ground fill to 123 when field detail is off),
//   32-95   a cube of 4 x 4 x 4 levels (0, 85, 170, 255), red slowest,
//   96-101  six sky blues,
//   102-108, 109-119, 120-122, 123-130  four green ramps of the turf, dark to
//           light (123 the ground fill of a field without detail),
//   131-226 a cube of 6 reds x 4 greens x 4 blues for the art,
//   227-255 figure tones: skin from dark to light, then hair and shoe browns.
#include "softbuild/texstore.h"

namespace {

constexpr uint8_t GREYS[22] = {0,   244, 235, 226, 217, 207, 198, 189, 180, 171, 162,
                               152, 143, 134, 125, 113, 95,  77,  60,  42,  24,  6};

struct Table {
    uint8_t rgb[256][3];
};

constexpr void put(Table& t, int i, int r, int g, int b)
{
    t.rgb[i][0] = static_cast<uint8_t>(r);
    t.rgb[i][1] = static_cast<uint8_t>(g);
    t.rgb[i][2] = static_cast<uint8_t>(b);
}

// A ramp of count greens from (r0, g0, b0) to (r1, g1, b1).
constexpr void ramp(Table& t, int first, int count, int r0, int g0, int b0, int r1, int g1, int b1)
{
    for (int k = 0; k < count; k++) {
        int d = count > 1 ? count - 1 : 1;
        put(t, first + k, r0 + (r1 - r0) * k / d, g0 + (g1 - g0) * k / d, b0 + (b1 - b0) * k / d);
    }
}

constexpr Table build()
{
    Table t = {};
    for (int i = 0; i < 22; i++)
        put(t, i, GREYS[i], GREYS[i], GREYS[i]);
    put(t, 22, 205, 200, 186);
    for (int i = 23; i < 30; i++)
        put(t, i, 16 + (i - 23) * 12, 16 + (i - 23) * 12, 18 + (i - 23) * 12);
    put(t, 30, 250, 250, 245);
    put(t, 31, 238, 238, 230);
    for (int i = 0; i < 64; i++)
        put(t, 32 + i, (i >> 4) * 85, ((i >> 2) & 3) * 85, (i & 3) * 85);
    ramp(t, 96, 6, 60, 110, 190, 170, 205, 250);
    ramp(t, 102, 7, 20, 60, 16, 70, 140, 50);
    ramp(t, 109, 11, 30, 80, 24, 110, 175, 80);
    ramp(t, 120, 3, 40, 100, 30, 60, 130, 45);
    ramp(t, 123, 8, 48, 112, 36, 96, 160, 72);
    for (int i = 0; i < 96; i++)
        put(t, 131 + i, (i / 16) * 51, ((i / 4) % 4) * 85, (i % 4) * 85);
    ramp(t, 227, 16, 70, 40, 25, 250, 205, 170);
    ramp(t, 243, 13, 30, 20, 10, 150, 110, 70);
    return t;
}

constexpr Table GAMECOLOURS = build();

} // namespace

const uint8_t* SW_gamecolours()
{
    return &GAMECOLOURS.rgb[0][0];
}
