// The demo set's play-calling screen in the in-game prim set: the two header
// strips, each side's family and play windows and the two ready panels, with
// the window picture table's text slots at their places.
//
// Our own numbers in these layouts: the slots are the screen's (1, 2 scores;
// 8 countdown digit; 11-16 period, clocks, down, distance, ball spot; 49-57
// and 74-82 play names; 58, 59 titles; 83-88 button labels; 5-7 prompts), and
// every layout is drawn where its window stands once slid in.
#include "devdata/demoset.h"

namespace devdata {

namespace {

// Nine play names in three rows of three columns, slot base + 3 x column + row.
void names(PrimStream& s, uint8_t base, int16_t top)
{
    for (uint8_t column = 0; column < 3; ++column)
        for (uint8_t row = 0; row < 3; ++row)
            s.slottext(false, 1, static_cast<int16_t>(120 + 160 * column), static_cast<int16_t>(top + 16 * row),
                       static_cast<uint8_t>(base + 3 * column + row), PRIMTEXT_CENTRE);
}

PrimDesc playwindow(PrimColour colour, int16_t top, uint8_t title, uint8_t names0, uint8_t labels)
{
    PrimStream s;
    s.rect(0, {colour}, 20, top, 620, static_cast<int16_t>(top + 200));
    s.slottext(false, 1, 320, static_cast<int16_t>(top + 6), title, PRIMTEXT_CENTRE);
    names(s, names0, static_cast<int16_t>(top + 120));
    for (uint8_t b = 0; b < 3; ++b)
        s.slottext(false, 1, static_cast<int16_t>(120 + 160 * b), static_cast<int16_t>(top + 176),
                   static_cast<uint8_t>(labels + b), PRIMTEXT_CENTRE);
    return bare_prim(s);
}

PrimDesc familywindow(PrimColour colour, int16_t top, uint8_t title, bool prompts)
{
    PrimStream s;
    s.rect(0, {colour}, 20, top, 620, static_cast<int16_t>(top + 200));
    s.slottext(false, 1, 320, static_cast<int16_t>(top + 6), title, PRIMTEXT_CENTRE);
    if (prompts)
        for (uint8_t line = 0; line < 3; ++line)
            s.slottext(false, 1, 320, static_cast<int16_t>(top + 60 + 16 * line), static_cast<uint8_t>(5 + line),
                       PRIMTEXT_CENTRE);
    return bare_prim(s);
}

} // namespace

void demo_playcallprims(std::map<uint32_t, PrimDesc>& prims)
{
    const PrimColour defence{30, 30, 90}, offence{90, 30, 30};
    // 392 header A: down, distance, ball spot, period, game clock, play clock.
    PrimStream a;
    a.rect(0, {{20, 20, 20}}, 20, 8, 320, 32);
    const uint8_t aslots[6] = {14, 15, 16, 11, 12, 13};
    for (int16_t i = 0; i < 6; ++i)
        a.slottext(false, 1, static_cast<int16_t>(40 + 48 * i), 14, aslots[i], PRIMTEXT_CENTRE);
    prims[DEMO_PCALLHEADERA / 4] = bare_prim(a);
    // 352 header B: both scores in the large digits.
    PrimStream b;
    b.rect(0, {{20, 20, 20}}, 330, 8, 620, 32).slottext(false, 1, 400, 14, 1).slottext(false, 1, 540, 14, 2);
    prims[DEMO_PCALLHEADERB / 4] = bare_prim(b);
    prims[DEMO_PCALLDEFFAMILY / 4] = familywindow(defence, 40, 58, false);
    prims[DEMO_PCALLOFFFAMILY / 4] = familywindow(offence, 260, 59, false);
    prims[DEMO_PCALLDEFPLAY / 4] = playwindow(defence, 40, 58, 49, 83);
    prims[DEMO_PCALLOFFPLAY / 4] = playwindow(offence, 260, 59, 74, 86);
    PrimStream ready;
    ready.rect(0, {{20, 60, 20}}, 220, 300, 420, 340).text(1, 320, 306, "OFFENCE READY", PRIMTEXT_CENTRE);
    ready.slottext(false, 1, 320, 322, 8, PRIMTEXT_CENTRE);
    prims[DEMO_PCALLOFFREADY / 4] = bare_prim(ready);
    PrimStream dready;
    dready.rect(0, {{20, 60, 20}}, 220, 100, 420, 140).text(1, 320, 112, "DEFENCE READY", PRIMTEXT_CENTRE);
    prims[DEMO_PCALLDEFREADY / 4] = bare_prim(dready);
    // The practice layouts: a header strip and the editor's windows with the prompts.
    PrimStream practice;
    practice.rect(0, {{20, 20, 20}}, 20, 8, 620, 32);
    prims[472 / 4] = bare_prim(practice);
    prims[488 / 4] = bare_prim(practice);
    prims[480 / 4] = familywindow(offence, 260, 59, false);
    prims[496 / 4] = familywindow(defence, 40, 58, true);
}

} // namespace devdata
