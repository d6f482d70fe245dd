// The demo set's prims of the on-field command popup: its frame of nine
// entry rows (string slots 21-29 with a hot spot each) and the highlight bar,
// which the file screens use as their highlight too.
#include "devdata/demoset.h"

namespace devdata {

namespace {

constexpr uint32_t FRAMEPRIM = 640;
constexpr uint32_t HIGHLIGHTPRIM = 648;
constexpr uint8_t ENTRIES = 9;
constexpr int16_t ROWSTEP = 16;
constexpr int16_t BARWIDTH = 168;
constexpr int16_t BARHEIGHT = 14;

} // namespace

void demo_popupprims(std::map<uint32_t, PrimDesc>& prims)
{
    ControlLayout frame;
    frame.firstslot = 21;
    frame.rows = ENTRIES;
    frame.left = 12;
    frame.top = 12;
    frame.rowstep = ROWSTEP;
    frame.width = CONTROL_ROWWIDTH;
    frame.rowspots = true;
    prims[FRAMEPRIM / 4] = demo_controlprim(frame);

    // A bar over one entry, with the item the popup lifts to sit on its row.
    PrimStream bar;
    bar.rect(6, {{200, 160, 40}, {120, 80, 10}}, -4, -2, BARWIDTH - 4, BARHEIGHT - 2);
    PrimDesc highlight = block_prim(bar, {1});
    highlight.items[0].rest[4] = static_cast<uint8_t>(BARWIDTH);
    highlight.items[0].rest[6] = static_cast<uint8_t>(BARHEIGHT);
    prims[HIGHLIGHTPRIM / 4] = highlight;
}

} // namespace devdata
