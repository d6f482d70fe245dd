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
    PrimStream frame;
    for (uint8_t i = 0; i < ENTRIES; i++)
        frame.slottext(false, 1, 6, static_cast<int16_t>(DEMO_POPUPROW * i + DEMO_POPUPRISE),
                       static_cast<uint8_t>(1 + i));
    for (uint8_t i = 0; i < ENTRIES; i++)
        frame.subprim(DEMO_ALTPOPUPROW, static_cast<uint8_t>(21 + i), 0,
                      static_cast<int16_t>(DEMO_POPUPROW * i + DEMO_POPUPRISE));
    int16_t bottom = static_cast<int16_t>(DEMO_POPUPROW * ENTRIES + DEMO_POPUPRISE);
    frame.subprim(DEMO_ALTPOPUPEDGE, 0, 0, static_cast<int16_t>(DEMO_POPUPRISE - 18))
        .subprim(DEMO_ALTPOPUPBOTTOM, 1, 0, bottom)
        .subprim(DEMO_ALTPOPUPMARK, 9, 4, bottom)
        .subprim(DEMO_ALTPOPUPMARK, 13, DEMO_POPUPWIDTH - 16, bottom);
    prims[FRAMEPRIM / 4] = bare_prim(frame);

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
