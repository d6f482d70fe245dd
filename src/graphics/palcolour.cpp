// Colour records: palette entries read and written as three floats in RGB or
// HLS, and the recolouring helpers built on them.
#include "graphics/palette.h"

#include "graphics/texpage.h"

#include <algorithm>
#include <cmath>

namespace {

// Converts palette entries to float colour records, changes them there and packs them back into
// the same 32-bit words. The range functions share one path: col_entries finds the palette and
// cuts the range, col_fromentry unpacks, and col_toentry converts to RGB if needed and puts the
// old alpha back. Functions that write entries finish by telling the texture pages, since they
// write straight into the palette's own storage.
float col_hue(float m1, float m2, float hue)
{
    hue = std::fmod(hue, 1.0f); // hues wrap round the turn
    // fmod keeps the sign of its argument, so the blue channel's hue - 1/3 can still be negative
    // here; -0.25 becomes 0.75.
    if (hue < 0.0f) hue += 1.0f;
    if (hue < 1.0f / 6.0f) return m1 + (m2 - m1) * hue * 6.0f;
    if (hue < 0.5f) return m2;
    if (hue < 2.0f / 3.0f) return m1 + (m2 - m1) * (2.0f / 3.0f - hue) * 6.0f;
    return m1;
}

uint32_t col_byte(float value)
{
    if (!(value > 0.0f)) return 0; // negative and NaN
    if (value >= 1.0f) return 255;
    // The fraction is dropped, so 0.5 gives 127.
    return static_cast<uint32_t>(value * 255.0f);
}

// Works on a copy, which leaves the caller's record in its own colour space.
ColourRecord col_asrgb(const ColourRecord& colour)
{
    ColourRecord rgb = colour;
    if (rgb.space == PAL_SPACE_HLS) PAL_hlstorgb(&rgb);
    return rgb;
}

// On return count holds the number of entries that may be touched: first 10 and count 20 in a
// palette of 16 leave 6. A start past the end gives count 0 with a valid pointer, so callers loop
// zero times and still report success; null means there is no palette or no entry data.
uint32_t* col_entries(PaletteHandle palette, uint32_t first, uint32_t* count)
{
    PaletteDesc* desc = PAL_get(palette);
    if (!desc || !desc->entries) return nullptr;
    *count = first >= desc->count ? 0 : std::min(*count, desc->count - first);
    return static_cast<uint32_t*>(desc->entries) + (first >= desc->count ? 0 : first);
}

ColourRecord col_fromentry(uint32_t entry)
{
    return ColourRecord{PAL_SPACE_RGB,
                        {static_cast<float>((entry >> 16) & 0xFF) / 255.0f,
                         static_cast<float>((entry >> 8) & 0xFF) / 255.0f, static_cast<float>(entry & 0xFF) / 255.0f}};
}

// The old entry is passed in only for its alpha byte, which a colour record cannot hold.
uint32_t col_toentry(uint32_t entry, const ColourRecord& colour)
{
    ColourRecord rgb = col_asrgb(colour);
    return (entry & 0xFF000000) | col_byte(rgb.value[0]) << 16 | col_byte(rgb.value[1]) << 8 | col_byte(rgb.value[2]);
}

} // namespace

void PAL_hlstorgb(ColourRecord* colour)
{
    // A record already in RGB is left alone, so calling this twice does no harm.
    if (!colour || colour->space != PAL_SPACE_HLS) return;
    float hue = colour->value[0], light = colour->value[1], saturation = colour->value[2];
    colour->space = PAL_SPACE_RGB;
    // Without saturation the hue has no meaning and all channels equal the lightness.
    if (saturation <= 0.0f) {
        colour->value[0] = colour->value[1] = colour->value[2] = light;
        return;
    }
    // m2 is the highest channel and m1 the lowest, lying evenly about the lightness: lightness
    // 0.75 and saturation 0.5 give 0.875 and 0.625.
    float m2 = light <= 0.5f ? light * (1.0f + saturation) : light + saturation - light * saturation;
    float m1 = 2.0f * light - m2;
    // Red, green and blue read the same curve a third of a turn apart. Hue 0 at lightness 0.5 and
    // full saturation gives pure red.
    colour->value[0] = col_hue(m1, m2, hue + 1.0f / 3.0f);
    colour->value[1] = col_hue(m1, m2, hue);
    colour->value[2] = col_hue(m1, m2, hue - 1.0f / 3.0f);
}

void PAL_rgbtohls(ColourRecord* colour)
{
    if (!colour || colour->space != PAL_SPACE_RGB) return;
    float red = colour->value[0], green = colour->value[1], blue = colour->value[2];
    float high = std::max({red, green, blue});
    float low = std::min({red, green, blue});
    float light = (high + low) / 2.0f;
    float hue = 0.0f, saturation = 0.0f;
    float range = high - low;
    // A grey has no range to divide by; it keeps hue 0 and saturation 0.
    if (range > 0.0f) {
        saturation = light <= 0.5f ? range / (high + low) : range / (2.0f - high - low);
        if (red == high)
            hue = (green - blue) / range;
        else if (green == high)
            hue = 2.0f + (blue - red) / range;
        else
            hue = 4.0f + (red - green) / range;
        // The hue so far counts sixths of a turn from red. Red 1, green 0, blue 0.5 gives -0.5,
        // which becomes -0.083 and then wraps to 0.917.
        hue /= 6.0f;
        if (hue < 0.0f) hue += 1.0f;
    }
    *colour = ColourRecord{PAL_SPACE_HLS, {hue, light, saturation}};
}

float PAL_luminance(const ColourRecord* colour)
{
    if (!colour) return 0.0f;
    ColourRecord rgb = col_asrgb(*colour);
    return 0.3f * rgb.value[0] + 0.59f * rgb.value[1] + 0.11f * rgb.value[2];
}

int PAL_setfloatentries(PaletteHandle palette, uint32_t first, uint32_t count, const ColourRecord* colours)
{
    uint32_t* entries = col_entries(palette, first, &count);
    if (!entries || !colours) return 0;
    for (uint32_t i = 0; i < count; ++i)
        entries[i] = col_toentry(entries[i], colours[i]);
    TEX_palettechanged(palette);
    return 1;
}

int PAL_getfloatentries(PaletteHandle palette, uint32_t first, uint32_t count, ColourRecord* colours)
{
    uint32_t* entries = col_entries(palette, first, &count);
    if (!entries || !colours) return 0;
    for (uint32_t i = 0; i < count; ++i)
        colours[i] = col_fromentry(entries[i]);
    return 1;
}

int PAL_recolour(PaletteHandle palette, uint32_t first, uint32_t count, const ColourRecord* colour)
{
    uint32_t* entries = col_entries(palette, first, &count);
    if (!entries || !colour) return 0;
    ColourRecord tint = *colour;
    // The tint is converted once, in a local copy, because the loop needs its hue and saturation
    // for each entry.
    if (tint.space == PAL_SPACE_RGB) PAL_rgbtohls(&tint);
    for (uint32_t i = 0; i < count; ++i) {
        ColourRecord own = col_fromentry(entries[i]);
        // Luminance takes the place of lightness, so a black entry stays black under any tint.
        ColourRecord out = {PAL_SPACE_HLS, {tint.value[0], PAL_luminance(&own), tint.value[2]}};
        entries[i] = col_toentry(entries[i], out);
    }
    TEX_palettechanged(palette);
    return 1;
}

int PAL_sethue(PaletteHandle palette, uint32_t first, uint32_t count, float hue)
{
    uint32_t* entries = col_entries(palette, first, &count);
    if (!entries) return 0;
    for (uint32_t i = 0; i < count; ++i) {
        ColourRecord own = col_fromentry(entries[i]);
        PAL_rgbtohls(&own);
        // Greys have saturation 0, so the new hue does not show and they stay grey.
        own.value[0] = hue;
        entries[i] = col_toentry(entries[i], own);
    }
    TEX_palettechanged(palette);
    return 1;
}
