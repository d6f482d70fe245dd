// The demo set's prims of the play editor on the field: its panel (584) with
// the player's number, name and position (own strings 1-3) and the
// variant's number, the assignment and the variant's name (5, 6, 7); the
// marquee (576), a bar the editor moves to the assignment's or the
// variant's line; and the practice play's title (608: the formation and the
// play's name, own strings 1 and 2).  The panel's mouse items: 1 and 2 the
// arrows beside the assignment, 3 and 4 those beside the variant, 5 and 6 the
// two lines themselves, 7 and 8 the previous and next player.
#include "devdata/demoset.h"

namespace devdata {

namespace {

struct PanelItem {
    uint16_t key;
    int32_t x, y, w, h;
};
constexpr PanelItem PANELITEMS[] = {{1, 22, 356, 16, 20},  {2, 282, 356, 16, 20}, {3, 22, 380, 16, 20},
                                    {4, 282, 380, 16, 20}, {5, 40, 356, 240, 20}, {6, 40, 380, 240, 20},
                                    {7, 24, 412, 100, 22}, {8, 196, 412, 100, 22}};

void setitem(PrimItem& item, const PanelItem& at)
{
    const int32_t v[4] = {at.x, at.y, at.w, at.h};
    for (uint32_t i = 0; i < 4; i++) {
        item.rest[2 * i] = static_cast<uint8_t>(v[i]);
        item.rest[2 * i + 1] = static_cast<uint8_t>(v[i] >> 8);
    }
}

} // namespace

void demo_editorprims(std::map<uint32_t, PrimDesc>& prims)
{
    PrimStream panel;
    panel.rect(0, {{20, 40, 80}}, 20, 320, 300, 440)
        .slottext(false, 1, 30, 328, 1)
        .slottext(false, 1, 70, 328, 2)
        .slottext(false, 1, 250, 328, 3)
        .slottext(false, 1, 30, 364, 6)
        .slottext(false, 1, 30, 387, 5)
        .slottext(false, 1, 60, 387, 7)
        .text(1, 26, 364, "<")
        .text(1, 286, 364, ">")
        .text(1, 26, 387, "<")
        .text(1, 286, 387, ">")
        .text(1, 28, 416, "< PLAYER")
        .text(1, 292, 416, "PLAYER >", PRIMTEXT_RIGHT);
    std::vector<uint16_t> keys;
    for (const PanelItem& item : PANELITEMS)
        keys.push_back(item.key);
    PrimDesc desc = block_prim(panel, keys);
    for (size_t i = 0; i < keys.size(); i++)
        setitem(desc.items[i], PANELITEMS[i]);
    prims[DEMO_EDITORPANELPRIM / 4] = desc;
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
