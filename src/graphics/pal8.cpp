// The 8-bit display palette: its entries, the system palette it gives back,
// and the colour helpers its tables are built with.
#include "graphics/displaykind.h"
#include "graphics/palette.h"
#include "graphics/win2d.h"

// Holds the 256 display entries and a plain copy of their colours. PAL8_setentries writes both
// arrays, may pass the range to the 2D display, then rebuilds the colour tables from PAL8_entries.
// That build calls back into the search, interpolation and distance helpers here, which keep no
// state of their own.
PaletteEntry8 PAL8_entries[256];
Rgb8 PAL8_triples[256];

namespace {

constexpr uint8_t PAL8_EXPLICIT = 2; // the entry names a system palette index

uint8_t pal8_lerpchannel(uint8_t a, uint8_t b, uint32_t n, uint32_t m)
{
    // Bit 15 of the 16.16 result is the half that rounds up: 100 toward 255 by 1/32 is 104.84,
    // which gives 105.
    int64_t fixed = (static_cast<int64_t>(a) << 16) + ((static_cast<int64_t>(b) - a) * n * 65536) / m;
    int64_t value = (fixed >> 16) + ((fixed & 0x8000) ? 1 : 0);
    return static_cast<uint8_t>(value < 0 ? 0 : value > 255 ? 255 : value);
}

} // namespace

void PAL8_setentries(uint32_t first, uint32_t count, const Rgb8* triples, int send)
{
    // A range that does not fit is refused whole, not cut: first 250 with count 7 fails, as only 6
    // entries remain. Testing first beforehand keeps 256 - first from wrapping.
    if (triples && first <= 256 && count <= 256 - first) {
        for (uint32_t i = 0; i < count; ++i) {
            PaletteEntry8& entry = PAL8_entries[first + i];
            entry.red = triples[i].red;
            entry.green = triples[i].green;
            entry.blue = triples[i].blue;
            PAL8_triples[first + i] = triples[i];
        }
        if (send && count && DISP_kind == DISP_KIND_2D) winSetPaletteEntries(first, count, &PAL8_entries[first]);
    }
    PAL8_buildtables(PAL8_entries, 0);
}

void PAL8_restoresystem()
{
    // With the explicit flag the low word of the entry is an index, so red carries i and green
    // stays 0.
    for (uint32_t i = 0; i < 256; ++i)
        PAL8_entries[i] = PaletteEntry8{static_cast<uint8_t>(i), 0, 0, PAL8_EXPLICIT};
    if (DISP_kind == DISP_KIND_2D) winSetPaletteEntries(0, 256, PAL8_entries);
}

uint32_t PAL_nearest(Rgb8 colour, const PaletteEntry8* palette)
{
    uint32_t best = 255;
    uint32_t bestdistance = 0xFFFFFFFF;
    for (int i = 255; i >= 0; --i) {
        int dr = 2 * (palette[i].red - colour.red);
        int dg = 4 * (palette[i].green - colour.green);
        int db = palette[i].blue - colour.blue;
        uint32_t distance = static_cast<uint32_t>(dr * dr + dg * dg + db * db);
        // The strict comparison on a downward scan is what lets the higher index win ties.
        if (distance < bestdistance) {
            bestdistance = distance;
            best = static_cast<uint32_t>(i);
            if (distance == 0) break; // no lower index can beat it
        }
    }
    return best;
}

Rgb8 PAL8_lerp(Rgb8 a, Rgb8 b, uint32_t n, uint32_t m)
{
    if (m == 0) return a;
    return Rgb8{pal8_lerpchannel(a.red, b.red, n, m), pal8_lerpchannel(a.green, b.green, n, m),
                pal8_lerpchannel(a.blue, b.blue, n, m)};
}

uint32_t PAL8_rgbdistance(uint32_t x, uint32_t y)
{
    uint32_t sum = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        int d = static_cast<int>((x >> shift) & 0xFF) - static_cast<int>((y >> shift) & 0xFF);
        sum += static_cast<uint32_t>(d * d);
    }
    return sum;
}
