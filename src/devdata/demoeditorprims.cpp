// The demo set's prims of the play editor on the field: its panel (584) with
// the player's number, name and position (own strings 1-3) and the
// variant's number, the assignment and the variant's name (5, 6, 7); the
// marquee (576), a bar the editor moves to the assignment's or the
// variant's line; and the practice play's title (608: the formation and the
// play's name, own strings 1 and 2).
#include "devdata/demoset.h"

namespace devdata {

void demo_editorprims(std::map<uint32_t, PrimDesc>& prims)
{
    PrimStream panel;
    panel.rect(0, {{20, 40, 80}}, 20, 320, 300, 440)
        .slottext(false, 1, 30, 328, 1)
        .slottext(false, 1, 70, 328, 2)
        .slottext(false, 1, 250, 328, 3)
        .slottext(false, 1, 30, 364, 6)
        .slottext(false, 1, 30, 387, 5)
        .slottext(false, 1, 60, 387, 7);
    prims[DEMO_EDITORPANELPRIM / 4] = bare_prim(panel);
    PrimStream marquee;
    marquee.rect(0, {{200, 160, 40}}, 24, 0, 296, 2);
    prims[DEMO_EDITORMARQUEEPRIM / 4] = bare_prim(marquee);
    PrimStream title;
    title.rect(0, {{20, 20, 20}}, 220, 16, 420, 52)
        .slottext(false, 1, 320, 20, 1, PRIMTEXT_CENTRE)
        .slottext(false, 1, 320, 36, 2, PRIMTEXT_CENTRE);
    prims[DEMO_EDITORTITLEPRIM / 4] = bare_prim(title);
}

} // namespace devdata
