// pigskinsw's display palette and the colour index table that turns a 12-bit
// colour into the nearest palette index.
#include "softbuild/palette.h"

#include "graphics/win2d.h"
#include "softbuild/display.h"
#include "softbuild/fill.h"

void PAL_buildcolourindex(const PaletteEntry8* palette)
{
    // The search is by the graphics core's weighting; it runs once per
    // palette change, never per frame.
    for (uint32_t i = 0; i < 4096; i++) {
        Rgb8 colour = {static_cast<uint8_t>((i >> 8 & 15) << 4), static_cast<uint8_t>(i & 0xF0),
                       static_cast<uint8_t>((i & 15) << 4)};
        SW_colourindex[i] = static_cast<uint8_t>(PAL_nearest(colour, palette));
    }
}

void PAL_setdisplay(uint32_t first, uint32_t count, const Rgb8* colours, int32_t updatedisplay)
{
    // The graphics core stores the entries and triples and rebuilds the shade
    // and span tables (without the blend table), also when the range is
    // refused.  The entries go to the 2D display's palette from here: the
    // core sends only for a display kind this program never sets, and
    // without them every 8-bit frame would show in the palette the mode
    // switch copied (all black before the first game).
    PAL8_setentries(first, count, colours, 0);
    const bool inrange = colours && first <= 256 && count <= 256 - first;
    if (inrange && count && updatedisplay != 0 && SW_display.device == 0)
        winSetPaletteEntries(first, count, &PAL8_entries[first]);
    PAL_buildcolourindex(PAL8_entries);
}
