// Palettes: reference-counted 8-8-8-8 palettes behind small integer handles,
// the colour-record helpers, and the 8-bit display palette with the colour
// tables that 8-bit software drawing reads.
#pragma once

#include <cstdint>

// Index of a palette in the palette table; -1 = no palette.
using PaletteHandle = int32_t;

// A caller's description of palette entries in any entry format.  Entries are
// (bits + 7) / 8 bytes apart, little-endian.
struct PaletteDesc {
    uint32_t redmask;
    uint32_t greenmask;
    uint32_t bluemask;
    uint32_t alphamask;
    uint32_t count;
    uint32_t bits;
    void* entries; // null = no entry data
};

// The masks every palette is stored with: 32-bit entries 0xAARRGGBB, that is
// the bytes blue, green, red, alpha.
constexpr uint32_t PAL_REDMASK = 0x00FF0000;
constexpr uint32_t PAL_GREENMASK = 0x0000FF00;
constexpr uint32_t PAL_BLUEMASK = 0x000000FF;
constexpr uint32_t PAL_ALPHAMASK = 0xFF000000;
constexpr uint32_t PAL_TABLESTEP = 1024;

// ---- handles ---------------------------------------------------------------------

void PAL_init();
// Frees the table; palettes still referenced are not freed.
void PAL_shutdown();
// -1 for a null description or when memory or a table slot is missing.
PaletteHandle PAL_create(const PaletteDesc* desc);
// A palette of count zero entries.
PaletteHandle PAL_new(uint32_t count);
inline PaletteHandle PAL_createempty(uint32_t count)
{
    return PAL_new(count);
}
PaletteHandle PAL_addref(PaletteHandle palette);
// 1, or 0 for an unknown handle; the last reference frees the palette.
int PAL_release(PaletteHandle palette);
// The palette's own description (8-8-8-8 entries the caller may read and
// write), or null.
PaletteDesc* PAL_get(PaletteHandle palette);
// The entries of desc as a new heap-0 array of desc->count 8-8-8-8 words
// (alpha 255 without an alpha mask), or null.
uint32_t* PAL_expand(const PaletteDesc* desc);

// Edits.  Ranges are cut to the entries that exist; each edit but the copy
// tells the texture pages that the palette changed.  1 done, 0 refused.
int PAL_setentries(PaletteHandle palette, uint32_t first, uint32_t count, const PaletteDesc* desc);
// Red, green and blue become trunc(min(value * factor, 255)); alpha stays.
int PAL_scale(PaletteHandle palette, uint32_t first, uint32_t count, float factor);
// Every channel of every destination entry becomes trunc((1 - t) a + t b).
int PAL_blend(PaletteHandle destination, PaletteHandle a, PaletteHandle b, float t);
int PAL_copyentries(PaletteHandle source, PaletteHandle destination, uint32_t sourcefirst, uint32_t destinationfirst,
                    uint32_t count);
// Every entry but the key whose colour equals the key's gets blue + 1
// (wrapping), so that only the key shows the transparent colour.
int PAL_uniquekey(PaletteHandle palette, uint32_t key);
inline int PAL_uniqueentry(PaletteHandle palette, uint32_t entry)
{
    return PAL_uniquekey(palette, entry);
}

// ---- colour records --------------------------------------------------------------

constexpr uint32_t PAL_SPACE_RGB = 0;
constexpr uint32_t PAL_SPACE_HLS = 1;

// Three values of 0.0-1.0: red, green, blue, or hue (a fraction of a turn),
// lightness, saturation.
struct ColourRecord {
    uint32_t space;
    float value[3];
};

void PAL_hlstorgb(ColourRecord* colour);
void PAL_rgbtohls(ColourRecord* colour);
// 0.3 red + 0.59 green + 0.11 blue of a colour in either space.
float PAL_luminance(const ColourRecord* colour);
// Sets count entries from colour records (values cut to 0.0-1.0, times 255,
// truncated); alpha stays.  The records are not changed.
int PAL_setfloatentries(PaletteHandle palette, uint32_t first, uint32_t count, const ColourRecord* colours);
// Reads count entries as RGB colour records.
int PAL_getfloatentries(PaletteHandle palette, uint32_t first, uint32_t count, ColourRecord* colours);
// Recolours entries: each takes the hue and saturation of colour and keeps
// its own luminance as lightness.
int PAL_recolour(PaletteHandle palette, uint32_t first, uint32_t count, const ColourRecord* colour);
// Moves entries to one hue, keeping their lightness and saturation.
int PAL_sethue(PaletteHandle palette, uint32_t first, uint32_t count, float hue);

// ---- the 8-bit display palette and its colour tables ------------------------------------

// One entry in the layout of the system's palette entry.
struct PaletteEntry8 {
    uint8_t red;
    uint8_t green;
    uint8_t blue;
    uint8_t flags;
};

struct Rgb8 {
    uint8_t red;
    uint8_t green;
    uint8_t blue;
};

constexpr uint32_t PAL_LEVELS = 32;         // shade levels; 16 is the colour itself
constexpr uint32_t PAL_PAIRCOLOURS = 32896; // pairs a <= b of 256 colours

extern PaletteEntry8 PAL8_entries[256];
extern Rgb8 PAL8_triples[256];
// The palette index nearest to colour c at shade level L.
extern uint8_t PAL_shadeindex[PAL_LEVELS][256];
// The ideal shaded colour {red, green, blue, 0}.
extern uint8_t PAL_shadecolour[PAL_LEVELS][256][4];
// The value c carried through the same ramp as the colours: the channel
// scale table of the 16-bit modulating spans.
extern uint8_t PAL_shaderamp[PAL_LEVELS][256];
// (0.3 red + 0.59 green + 0.11 blue) / 16 of every entry.
extern uint8_t PAL_lumclass[256];
// [contrast][light]: the shade level for a light at a contrast (the curve
// rows of the modulating spans).
extern uint8_t PAL_contrast[16][PAL_LEVELS];
// [c][L] = PAL_shadeindex[L][c]: an index shaded to each level.
extern uint8_t PAL_shadebyindex[256][PAL_LEVELS];
// {shade index, dither index, dither index} of each level and colour: the
// dithered shade tables of the 8-bit spans.
extern uint8_t PAL_shadepairs[PAL_LEVELS][256][3];
// [a][b] = [b][a]: the index nearest to the average of colours a and b (the
// colour-average table); valid once a build with the blend table succeeded
// (PAL_blendvalid).
extern uint8_t PAL_halfblend[256][256];
extern int PAL_blendvalid;
// The display pixel of every entry of the palette the tables were last built
// from; 16-bit spans turn indices into pixels through it.
extern uint16_t PAL_pixels[256];

// Stores count triples from first on (nothing when first + count > 256), sends
// them to the 2D display when asked and it is the display, and rebuilds the
// tables (without the blend table) in every case.
void PAL8_setentries(uint32_t first, uint32_t count, const Rgb8* triples, int send);
// Every entry becomes the system's explicit entry of its own index.
void PAL8_restoresystem();
// Scans 255 down to 0 by (2 dR)^2 + (4 dG)^2 + dB^2; on ties the higher index wins.
uint32_t PAL_nearest(Rgb8 colour, const PaletteEntry8* palette);
// a + (b - a) n / m per channel in 16.16, rounded up from one half.
Rgb8 PAL8_lerp(Rgb8 a, Rgb8 b, uint32_t n, uint32_t m);
// Sum of the squared differences of the three low bytes.
uint32_t PAL8_rgbdistance(uint32_t x, uint32_t y);
// The shade index, colour and ramp tables of a 256-entry palette.
void PAL_buildshades(const PaletteEntry8* palette);
// All 8-bit tables; the blend table and the dither pairs only with blend set.
void PAL8_buildtables(const PaletteEntry8* palette, int blend);
inline void PAL_buildtables(const PaletteEntry8* palette, int blend)
{
    PAL8_buildtables(palette, blend);
}
