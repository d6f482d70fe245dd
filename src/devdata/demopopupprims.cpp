// The demo set's prims of the on-field command popup: its frame, with the
// entry texts in own string slots 1-8 over entry bands (sub-prims 21-28), the
// top edge (sub-prim 0) and the bottom edge (1) with its marks (9, 13); and
// the highlight bar, which the file screens use as their highlight too.
#include "devdata/demoset.h"

namespace devdata {

namespace {

constexpr uint32_t FRAMEPRIM = 640;
constexpr uint32_t HIGHLIGHTPRIM = 648;
constexpr uint8_t ENTRIES = 8; // the longest list, the defence's
constexpr int16_t ROWSTEP = 16;
constexpr int16_t BARWIDTH = 120;

} // namespace

void demo_fieldpopupprims(std::map<uint32_t, PrimDesc>& prims)
{
    PrimStream frame;
    for (uint8_t i = 0; i < ENTRIES; i++)
        frame.slottext(false, 1, 6, static_cast<int16_t>(ROWSTEP * i + 2), static_cast<uint8_t>(1 + i));
    for (uint8_t i = 0; i < ENTRIES; i++)
        frame.subprim(CONTROL_ROWPRIM, static_cast<uint8_t>(21 + i), 0, static_cast<int16_t>(ROWSTEP * i));
    int16_t bottom = static_cast<int16_t>(ROWSTEP * ENTRIES);
    frame.subprim(CONTROL_ARROWPRIM, 0, 0, -18)
        .subprim(CONTROL_ARROWPRIM, 1, 0, bottom)
        .subprim(CONTROL_ARROWPRIM, 9, 4, bottom)
        .subprim(CONTROL_ARROWPRIM, 13, 104, bottom);
    frame.rect(6, {{24, 40, 96}, {8, 12, 40}}, -6, -20, BARWIDTH + 6, static_cast<int16_t>(bottom + 14));
    prims[FRAMEPRIM / 4] = bare_prim(frame);

    // A bar over one entry, with the item the popup lifts onto its row.
    PrimStream bar;
    bar.rect(5, {{200, 160, 40}}, -2, 0, BARWIDTH - 2, ROWSTEP);
    PrimDesc highlight = block_prim(bar, {1});
    highlight.items[0].rest[4] = static_cast<uint8_t>(BARWIDTH);
    highlight.items[0].rest[6] = static_cast<uint8_t>(ROWSTEP);
    prims[HIGHLIGHTPRIM / 4] = highlight;
}

} // namespace devdata
