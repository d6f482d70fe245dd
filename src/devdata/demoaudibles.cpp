// The demo set's prims of the audible set-up, the custom playbook editor and
// the play editor's slot screen: panels with their text slots and mouse
// items at the screens' places.
#include "devdata/demoset.h"
#include "frontend/feprims.h"

namespace devdata {

namespace {

// These colours are private to this file. The front end's prims hold their own PANEL and PANELDARK
// with the same values as PANEL and DARK, so a change of shade here has to be repeated there to
// keep the screens alike.
const PrimColour PANEL = {24, 40, 96};
const PrimColour DARK = {8, 12, 40};
const PrimColour WHITE = {255, 255, 255};
const PrimColour YELLOW = {255, 220, 64};
const PrimColour RED = {220, 40, 40};
const PrimColour PURPLE = {170, 60, 200};

// Packs the rectangle into the item's first eight rest bytes as four 16-bit values, low byte
// first, in the order x, y, w, h. An x of 520 (0x0208) becomes 0x08, 0x02. Bits above the
// sixteenth are dropped.
void setitem(PrimItem& item, int32_t x, int32_t y, int32_t w, int32_t h)
{
    const int32_t v[4] = {x, y, w, h};
    for (uint32_t i = 0; i < 4; i++) {
        item.rest[2 * i] = static_cast<uint8_t>(v[i]);
        item.rest[2 * i + 1] = static_cast<uint8_t>(v[i] >> 8);
    }
}

// A mouse item's key and rectangle. It holds a width and height, while the streams' rect calls
// take the right and bottom edges: FLIP is drawn from 520 to 586 but its area is 66 wide.
struct Area {
    uint16_t key;
    int32_t x, y, w, h;
};

// Builds the prim from the keys first, then fills in the rectangles by index, so it relies on
// block_prim giving one item per key in the order of the list.
PrimDesc areas(const PrimStream& stream, const std::vector<Area>& list)
{
    std::vector<uint16_t> keys;
    for (const Area& a : list)
        keys.push_back(a.key);
    PrimDesc prim = block_prim(stream, keys);
    for (size_t i = 0; i < list.size(); i++)
        setitem(prim.items[i], list[i].x, list[i].y, list[i].w, list[i].h);
    return prim;
}

int16_t column(int32_t c)
{
    return static_cast<int16_t>(FE_AUDROWX + FE_AUDROWSTEP * c);
}

// Drawn from (0, 0) instead of at a column, so its place must come from whoever shows it. The
// cursors of both screens share it and differ only in their first colour.
PrimDesc box(const PrimColour& colour)
{
    PrimStream stream;
    stream.rect(7, {colour, DARK}, 0, 0, FE_AUDBOXWIDTH, FE_AUDBOXHEIGHT);
    return bare_prim(stream);
}

} // namespace

// A panel of the playbook editor, 180 x 100: its heading (key 10) and its
// label and count lines (key 2) select, its status line (key 11) and the
// strip between its arrows (key 3) back up.
PrimDesc demo_pbedspotprim()
{
    // The stream is empty, so these spots draw nothing. Three bands 24, 48 and 28 high fill the
    // panel's 100 lines over a width of 160; the right-hand strip covers only y 20 to 80, leaving
    // its ends to the arrows.
    return areas(PrimStream(), {{10, 0, 0, 160, 24}, {2, 0, 24, 160, 48}, {11, 0, 72, 160, 28}, {3, 160, 20, 20, 60}});
}

// Each FE_PRIM number is divided by 4 to give its key in the map, and an entry already at that key
// is replaced.
void demo_audibleprims(std::map<uint32_t, PrimDesc>& prims)
{
    PrimStream name;
    name.rect(5, {PANEL}, FE_AUDROWX, FE_AUDNAMEY, FE_AUDROWX + 404, FE_AUDNAMEY + 30)
        .slottext(false, 1, FE_AUDROWX + 202, FE_AUDNAMEY + 22, 1, PRIMTEXT_CENTRE);
    // The two items halve the 404-wide bar at 202, the same x its text is centred on.
    prims[FE_PRIM_AUDNAME / 4] =
        areas(name, {{1, FE_AUDROWX, FE_AUDNAMEY, 202, 30}, {2, FE_AUDROWX + 202, FE_AUDNAMEY, 202, 30}});
    PrimStream buttons, available;
    std::vector<Area> buttonareas, availableareas;
    for (uint8_t c = 0; c < 3; c++) {
        const int16_t x = static_cast<int16_t>(column(c) + FE_AUDBOXWIDTH / 2);
        // Slots 1 to 3 are the texts under the boxes and 4 to 6 those just above them.
        buttons.slottext(false, 1, x, FE_AUDBUTTONY + FE_AUDBOXHEIGHT + 14, static_cast<uint8_t>(1 + c),
                         PRIMTEXT_CENTRE);
        buttons.slottext(false, 1, x, FE_AUDBUTTONY - 4, static_cast<uint8_t>(4 + c), PRIMTEXT_CENTRE);
        available.slottext(false, 1, x, FE_AUDAVAILABLEY + FE_AUDBOXHEIGHT + 14, static_cast<uint8_t>(1 + c),
                           PRIMTEXT_CENTRE);
        // Both rows use keys 1 to 3. They don't clash because each row becomes a prim of its own.
        buttonareas.push_back(
            {static_cast<uint16_t>(1 + c), column(c), FE_AUDBUTTONY, FE_AUDBOXWIDTH, FE_AUDBOXHEIGHT});
        availableareas.push_back(
            {static_cast<uint16_t>(1 + c), column(c), FE_AUDAVAILABLEY, FE_AUDBOXWIDTH, FE_AUDBOXHEIGHT});
    }
    prims[FE_PRIM_AUDBUTTONS / 4] = areas(buttons, buttonareas);
    prims[FE_PRIM_AUDAVAILABLE / 4] = areas(available, availableareas);
    PrimStream list;
    list.rect(7, {WHITE, DARK}, FE_AUDROWX, 200, FE_AUDROWX + 404, 343);
    prims[FE_PRIM_AUDLISTBOX / 4] = bare_prim(list);
    prims[FE_PRIM_AUDCURSOR / 4] = box(WHITE);
    prims[FE_PRIM_AUDCURSORHELD / 4] = box(YELLOW);
    PrimStream marker;
    // Spans the origin evenly, so the marker is placed by its centre.
    marker.rect(5, {WHITE}, -2, -2, 2, 2);
    prims[FE_PRIM_AUDMARKER / 4] = bare_prim(marker);
    PrimStream flip;
    flip.rect(5, {PANEL}, 520, 100, 586, 130).text(1, 553, 121, "FLIP", PRIMTEXT_CENTRE);
    prims[FE_PRIM_AUDFLIP / 4] = areas(flip, {{1, 520, 100, 66, 30}});

    // The editor: three panels side by side, each with its hot spots (the
    // alternate prim DEMO_ALTPBEDSPOTS) and its list's arrows, the two play
    // rows below.
    PrimStream panels;
    for (uint8_t p = 0; p < 3; p++) {
        // Panels start at 40, 230 and 420; at 180 wide they leave gaps of 10.
        const int16_t left = static_cast<int16_t>(40 + 190 * p);
        panels.rect(5, {PANEL}, left, 60, left + 180, 160);
        // Four consecutive slots per panel: the third panel (p = 2) takes 9 to 12.
        for (uint8_t line = 0; line < 4; line++)
            panels.slottext(false, 1, left + 90, static_cast<int16_t>(80 + 22 * line),
                            static_cast<uint8_t>(1 + 4 * p + line), PRIMTEXT_CENTRE);
    }
    for (uint8_t p = 0; p < 3; p++) {
        const int16_t left = static_cast<int16_t>(40 + 190 * p);
        // The hot spots sit at the panel's own corner, so their coordinates count from it.
        // Measured that way the arrows stand at y 5 and 85, either side of the strip that starts
        // at 20 and ends at 80.
        panels.subprim(DEMO_ALTPBEDSPOTS, p, left, 60)
            .subprim(CONTROL_ARROWPRIM, static_cast<uint8_t>(FE_PBEDUPARROWS + p), left + 165, 65)
            .subprim(CONTROL_ARROWPRIM, static_cast<uint8_t>(FE_PBEDDOWNARROWS + p), left + 165, 145);
    }
    prims[FE_PRIM_PBEDPANELS / 4] = bare_prim(panels);
    PrimStream rows;
    std::vector<Area> rowareas;
    for (uint8_t c = 0; c < 3; c++) {
        const int16_t x = static_cast<int16_t>(FE_PBEDROWX + FE_PBEDROWSTEP * c);
        const int16_t mid = static_cast<int16_t>(x + FE_AUDBOXWIDTH / 2);
        rows.slottext(false, 1, mid, FE_PBEDSTOCKY + FE_AUDBOXHEIGHT + 14, static_cast<uint8_t>(1 + c),
                      PRIMTEXT_CENTRE);
        rows.slottext(false, 1, mid, FE_PBEDCUSTOMY + FE_AUDBOXHEIGHT + 14, static_cast<uint8_t>(4 + c),
                      PRIMTEXT_CENTRE);
        rows.slottext(false, 1, static_cast<int16_t>(60 + 200 * c), 470, static_cast<uint8_t>(7 + c));
        // The keys go in as 1, 4, 2, 5, 3, 6. That order is harmless, since each area carries its
        // key and rectangle together.
        rowareas.push_back({static_cast<uint16_t>(1 + c), x, FE_PBEDSTOCKY, FE_AUDBOXWIDTH, FE_AUDBOXHEIGHT});
        rowareas.push_back({static_cast<uint16_t>(4 + c), x, FE_PBEDCUSTOMY, FE_AUDBOXWIDTH, FE_AUDBOXHEIGHT});
    }
    prims[FE_PRIM_PBEDROWS / 4] = areas(rows, rowareas);
    prims[FE_PRIM_PBEDCURSOR / 4] = box(WHITE);
    prims[FE_PRIM_PBEDCURSORRED / 4] = box(RED);
}

void demo_slotprims(std::map<uint32_t, PrimDesc>& prims)
{
    // A board under each place, the arrows above and below the bar.
    PrimStream grid;
    std::vector<Area> places;
    // The lower edge of the second row of places; the down arrow is set CONTROL_ARROWSIZE above
    // it.
    const int16_t top = FE_SLOTPLACEY,
                  bottom = static_cast<int16_t>(FE_SLOTPLACEY + FE_SLOTROWSTEP + FE_SLOTPLACEHEIGHT);
    grid.subprim(CONTROL_ARROWPRIM, FE_SLOTARROWUP, FE_SLOTBARX, top)
        .subprim(CONTROL_ARROWPRIM, FE_SLOTARROWDOWN, FE_SLOTBARX, static_cast<int16_t>(bottom - CONTROL_ARROWSIZE))
        .subprim(CONTROL_ARROWPRIM, FE_SLOTBARTHUMB, FE_SLOTBARX, static_cast<int16_t>(top + 14))
        .subprim(DEMO_ALTVTRACK, FE_SLOTBARTRACK, FE_SLOTBARX, static_cast<int16_t>(top + 14));
    // Places run row by row, three to a row: k = 4 is the middle of the second row and has key 5.
    for (int16_t k = 0; k < 6; k++) {
        const int16_t x = static_cast<int16_t>(FE_SLOTPLACEX + FE_SLOTPLACESTEP * (k % 3));
        const int16_t y = static_cast<int16_t>(FE_SLOTPLACEY + FE_SLOTROWSTEP * (k / 3));
        grid.rect(5, {DARK}, x, y, static_cast<int16_t>(x + FE_SLOTPLACEWIDTH),
                  static_cast<int16_t>(y + FE_SLOTPLACEHEIGHT));
        places.push_back({static_cast<uint16_t>(1 + k), x, y, FE_SLOTPLACEWIDTH, FE_SLOTPLACEHEIGHT});
    }
    prims[FE_PRIM_SLOTGRID / 4] = areas(grid, places);
    // The marquee: a frame of four edges, the place's diagram seen inside.
    const PrimColour marquee[3] = {WHITE, RED, PURPLE};
    // The edges lie outside the place, whose corner is the origin. The top and bottom bars reach 3
    // past both sides and so fill the corners, while the side bars run only from 0 to h and don't
    // overlap them.
    const int16_t w = FE_SLOTPLACEWIDTH, h = FE_SLOTPLACEHEIGHT, edge = 3;
    for (int32_t c = 0; c < 3; c++) {
        PrimStream frame;
        frame.rect(5, {marquee[c]}, -edge, -edge, static_cast<int16_t>(w + edge), 0)
            .rect(5, {marquee[c]}, -edge, h, static_cast<int16_t>(w + edge), static_cast<int16_t>(h + edge))
            .rect(5, {marquee[c]}, -edge, 0, 0, h)
            .rect(5, {marquee[c]}, w, 0, static_cast<int16_t>(w + edge), h);
        // The colour's position in the array picks the prim: 0 white, 1 red, 2 purple. Reordering
        // either array changes which marquee gets which colour.
        prims[FE_PRIM_SLOTMARQUEE[c] / 4] = bare_prim(frame);
    }
}

} // namespace devdata
