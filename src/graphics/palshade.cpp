// The colour tables of the 8-bit display palette: shade levels toward black
// and white, luminance classes, the contrast ramp, the half-blend table, the
// dither pairs and the display pixel of every entry.
#include "graphics/image.h"
#include "graphics/palette.h"
#include "platform/heap.h"

#include <algorithm>

// Turns a 256-entry palette into lookup tables, so that drawing code need not search for colours
// itself. PAL8_buildtables drives the work in a fixed order: shades and ramps first, then
// luminance and contrast, then the optional averages, and last the tables derived from those.
// Dither pairs need both the ideal shades and the averages, which live in a temporary array for
// the length of one build. The results are global arrays overwritten in place, so readers must not
// run during a build.
uint8_t PAL_shadeindex[PAL_LEVELS][256];
uint8_t PAL_shadecolour[PAL_LEVELS][256][4];
uint8_t PAL_shaderamp[PAL_LEVELS][256];
uint8_t PAL_lumclass[256];
uint8_t PAL_contrast[16][PAL_LEVELS];
uint8_t PAL_shadebyindex[256][PAL_LEVELS];
uint8_t PAL_shadepairs[PAL_LEVELS][256][3];
uint8_t PAL_halfblend[256][256];
int PAL_blendvalid = 0;
uint16_t PAL_pixels[256];

namespace {

constexpr uint32_t SHADE_LEVEL = 16; // the level that shows a colour as it is
// Eight candidates leave 36 pairs to test for each shade, in place of all 32896.
constexpr int PAIR_CANDIDATES = 8;

Rgb8 shade_rgb(const PaletteEntry8& entry)
{
    return Rgb8{entry.red, entry.green, entry.blue};
}

// Red goes in the low byte, the reverse of the 0xAARRGGBB order of stored palettes; these words
// must not be mixed with palette entries.
uint32_t shade_packed(Rgb8 colour)
{
    return colour.red | static_cast<uint32_t>(colour.green) << 8 | static_cast<uint32_t>(colour.blue) << 16;
}

// The sums are formed as int, so they cannot overflow a byte; an odd sum loses its half.
Rgb8 shade_average(Rgb8 a, Rgb8 b)
{
    return Rgb8{static_cast<uint8_t>((a.red + b.red) >> 1), static_cast<uint8_t>((a.green + b.green) >> 1),
                static_cast<uint8_t>((a.blue + b.blue) >> 1)};
}

// Position of the pair a <= b among the 32896 pairs of 256 colours.
uint32_t shade_pair(uint32_t a, uint32_t b)
{
    // Rows shrink by one as a grows: (0, 255) is 255, (1, 1) is 256 and (255, 255) is 32895, the
    // last slot. With a > b the result would name another pair's slot.
    return a * (511 - a) / 2 + b;
}

// The contrast rows pivot on level 16: row 0 is 16 for every light, while row 15 runs from 0 up to
// 32, which is cut to 31. In that last row 31 * j reaches 465 exactly, so the unsigned subtraction
// never wraps.
void shade_luminance(const PaletteEntry8* palette)
{
    // (0.3 red + 0.59 green + 0.11 blue) / 16 in whole numbers, so that a
    // grey of 16 lands in class 1 and not in 0 through rounding.
    for (uint32_t c = 0; c < 256; ++c)
        PAL_lumclass[c] =
            static_cast<uint8_t>((30 * palette[c].red + 59 * palette[c].green + 11 * palette[c].blue) / 1600);
    // 16 - 16 j / 15 + (32 j / 15) (k / 31) over the common denominator 465.
    for (uint32_t j = 0; j < 16; ++j)
        for (uint32_t k = 0; k < PAL_LEVELS; ++k)
            PAL_contrast[j][k] = static_cast<uint8_t>(std::min<uint32_t>(31, 16 * (465 - 31 * j + 2 * j * k) / 465));
}

// Visits each unordered pair once and mirrors the index into both halves. The exact averages are
// kept as well, because the pair search compares colours and not the nearest indices.
void shade_blendtable(const PaletteEntry8* palette, Rgb8* averages)
{
    for (uint32_t a = 0; a < 256; ++a) {
        for (uint32_t b = a; b < 256; ++b) {
            Rgb8 average = shade_average(shade_rgb(palette[a]), shade_rgb(palette[b]));
            averages[shade_pair(a, b)] = average;
            uint8_t index = static_cast<uint8_t>(PAL_nearest(average, palette));
            PAL_halfblend[a][b] = index;
            PAL_halfblend[b][a] = index;
        }
    }
}

// The pair of entries whose half-blend comes closest to ideal, if it beats
// the shade index alone.
void shade_findpair(const PaletteEntry8* palette, const Rgb8* averages, uint32_t ideal, uint8_t* pair)
{
    uint32_t nearest[PAIR_CANDIDATES];
    uint32_t distance[PAIR_CANDIDATES];
    int found = 0;
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t d = PAL8_rgbdistance(shade_packed(shade_rgb(palette[i])), ideal);
        // Insertion into a list sorted by distance. The strict test puts an equal distance after
        // the earlier entry, so lower indices come first on ties.
        int at = found;
        while (at > 0 && d < distance[at - 1])
            --at;
        if (at >= PAIR_CANDIDATES) continue;
        // While the list is filling, the shift opens a new slot at its end; once full, it pushes
        // out the farthest candidate.
        int last = std::min(found, PAIR_CANDIDATES - 1);
        for (int k = last; k > at; --k) {
            nearest[k] = nearest[k - 1];
            distance[k] = distance[k - 1];
        }
        nearest[at] = i;
        distance[at] = d;
        found = std::min(found + 1, PAIR_CANDIDATES);
    }
    // The starting value is the error of the single shade index, so a pair is taken only when it
    // is strictly closer. Otherwise pair keeps what the caller put there.
    uint32_t best = PAL8_rgbdistance(shade_packed(shade_rgb(palette[pair[0]])), ideal);
    for (int i = 0; i < PAIR_CANDIDATES; ++i) {
        // Starting at i includes an entry paired with itself and skips mirrored pairs.
        for (int j = i; j < PAIR_CANDIDATES; ++j) {
            // Candidates are ordered by distance, so their indices must be sorted before
            // shade_pair can use them.
            uint32_t a = std::min(nearest[i], nearest[j]), b = std::max(nearest[i], nearest[j]);
            uint32_t d = PAL8_rgbdistance(shade_packed(averages[shade_pair(a, b)]), ideal);
            if (d < best) {
                best = d;
                pair[1] = static_cast<uint8_t>(nearest[i]);
                pair[2] = static_cast<uint8_t>(nearest[j]);
                if (d == 0) return;
            }
        }
    }
}

} // namespace

void PAL_buildshades(const PaletteEntry8* palette)
{
    const Rgb8 white = {255, 255, 255};
    const Rgb8 black = {0, 0, 0};
    for (int c = 255; c >= 0; --c) {
        Rgb8 colour = shade_rgb(palette[c]);
        uint8_t value = static_cast<uint8_t>(c);
        for (int level = PAL_LEVELS - 1; level >= 0; --level) {
            Rgb8 ideal = colour;
            // These values stand for level 16: each entry keeps its own index with no search, even
            // when another entry has the same colour.
            uint8_t ramp = value;
            uint8_t index = value;
            if (level > static_cast<int>(SHADE_LEVEL)) {
                uint32_t step = static_cast<uint32_t>(level) - SHADE_LEVEL;
                // The top level, 31, goes 15/32 of the way to white, so 200 becomes 226.
                ideal = PAL8_lerp(colour, white, step, 32);
                // The index value rides in the red channel to get exactly the same rounding as the
                // colours.
                ramp = PAL8_lerp(Rgb8{value, 0, 0}, white, step, 32).red;
                index = static_cast<uint8_t>(PAL_nearest(ideal, palette));
            } else if (level < static_cast<int>(SHADE_LEVEL)) {
                uint32_t step = SHADE_LEVEL - static_cast<uint32_t>(level);
                // Level 0 goes 16/32 of the way, so the darkest shade is half the colour and not
                // black: 200 becomes 100.
                ideal = PAL8_lerp(colour, black, step, 32);
                ramp = PAL8_lerp(Rgb8{value, 0, 0}, black, step, 32).red;
                index = static_cast<uint8_t>(PAL_nearest(ideal, palette));
            }
            PAL_shadeindex[level][c] = index;
            uint8_t* out = PAL_shadecolour[level][c];
            out[0] = ideal.red;
            out[1] = ideal.green;
            out[2] = ideal.blue;
            out[3] = 0;
            PAL_shaderamp[level][c] = ramp;
        }
    }
}

void PAL8_buildtables(const PaletteEntry8* palette, int blend)
{
    // This has to come first: the loop below reads the shade indices and ideal colours it writes.
    PAL_buildshades(palette);
    shade_luminance(palette);

    Rgb8* averages = nullptr;
    if (blend) {
        averages = static_cast<Rgb8*>(MEM_alloc(0, PAL_PAIRCOLOURS * sizeof(Rgb8)));
        // If the allocation fails the build still completes, with the half-blend table marked
        // unusable and the dither entries left plain.
        PAL_blendvalid = averages != nullptr;
        if (averages) shade_blendtable(palette, averages);
    }

    for (uint32_t level = 0; level < PAL_LEVELS; ++level) {
        for (uint32_t c = 0; c < 256; ++c) {
            uint8_t index = PAL_shadeindex[level][c];
            PAL_shadebyindex[c][level] = index;
            uint8_t* pair = PAL_shadepairs[level][c];
            // All three start as the same index, so a dithered span shows a flat colour unless a
            // better pair is found.
            pair[0] = pair[1] = pair[2] = index;
            const uint8_t* ideal = PAL_shadecolour[level][c];
            Rgb8 shown = shade_rgb(palette[index]);
            // An exact match cannot be improved, so the costly pair search is skipped.
            if (!averages || (shown.red == ideal[0] && shown.green == ideal[1] && shown.blue == ideal[2])) continue;
            shade_findpair(palette, averages, shade_packed(Rgb8{ideal[0], ideal[1], ideal[2]}), pair);
        }
    }
    MEM_free(0, averages);

    for (uint32_t c = 0; c < 256; ++c)
        PAL_pixels[c] = IMG_fromrgb(shade_packed(shade_rgb(palette[c])));
}
