// The demo set's prims of the on-field command popup: its frame, laid out as
// the popups' frame with eight entries (the defence's list is the longest):
// entry texts in own slots 1-8 over entry bands (sub-prims 21-28), the top
// edge (sub-prim 0) above, the bottom edge (1) and its marks (9, 13) below;
// and its highlight, a bar with the item the popup lifts onto its row, which
// the file screens use as their highlight too.
#include "devdata/demoset.h"

namespace devdata {

namespace {

constexpr uint32_t FRAMEPRIM = 640;
constexpr uint32_t HIGHLIGHTPRIM = 648;
constexpr uint8_t ENTRIES = 8;

} // namespace

void demo_fieldpopupprims(std::map<uint32_t, PrimDesc>& prims)
{
    prims[FRAMEPRIM / 4] = demo_popupframe(ENTRIES);

    PrimStream bar;
    bar.rect(5, {{200, 160, 40}}, -2, -DEMO_POPUPRISE, DEMO_POPUPWIDTH - 2, DEMO_POPUPROW - DEMO_POPUPRISE);
    PrimDesc highlight = block_prim(bar, {1});
    highlight.items[0].rest[2] = static_cast<uint8_t>(-DEMO_POPUPRISE);
    highlight.items[0].rest[3] = 0xFF;
    highlight.items[0].rest[4] = static_cast<uint8_t>(DEMO_POPUPWIDTH);
    highlight.items[0].rest[6] = static_cast<uint8_t>(DEMO_POPUPROW);
    prims[HIGHLIGHTPRIM / 4] = highlight;
}

} // namespace devdata
