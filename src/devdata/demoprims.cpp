// The demo set's menu prims: the help box, the screen title and subtitle,
// the message boxes with their backdrops and buttons, and the box cursor.
#include "devdata/demoset.h"

namespace devdata {

namespace {

const PrimColour PANEL = {24, 40, 96};
const PrimColour PANELDARK = {8, 12, 40};
const PrimColour EDGE = {200, 200, 220};

// A box of three centred lines and n centred labels, each label in its
// button (alternate prim 1, references 21..; a text hangs above its position,
// so a label's position is near its button's foot); wide for long lines.
PrimDesc demo_boxprim(uint32_t labels, bool wide)
{
    int16_t left = wide ? 60 : 140;
    int16_t right = wide ? 580 : 500;
    int16_t bottom = static_cast<int16_t>(labels ? 262 + 28 * labels : 260);
    PrimStream stream;
    for (uint8_t i = 0; i < 3; i++)
        stream.slottext(false, 1, 320, static_cast<int16_t>(172 + 24 * i), static_cast<uint8_t>(1 + i),
                        PRIMTEXT_CENTRE);
    for (uint8_t i = 0; i < labels; i++) {
        int16_t y = static_cast<int16_t>(252 + 28 * i);
        stream.slottext(false, 1, 320, static_cast<int16_t>(y + DEMO_BUTTONLABEL), static_cast<uint8_t>(4 + i),
                        PRIMTEXT_CENTRE);
        stream.subprim(1, static_cast<uint8_t>(21 + i), 250, y);
    }
    stream.rect(6, {PANEL, PANELDARK}, left, 150, right, bottom)
        .rect(0, {EDGE}, static_cast<int16_t>(left - 3), 147, static_cast<int16_t>(right + 3),
              static_cast<int16_t>(bottom + 3));
    return bare_prim(stream);
}

} // namespace

void demo_menuprims(std::map<uint32_t, PrimDesc>& prims)
{
    // The help box: eleven lines over a dark panel.
    PrimStream help;
    for (uint8_t i = 0; i < 11; i++)
        help.slottext(false, 3, 84, static_cast<int16_t>(80 + 28 * i), static_cast<uint8_t>(1 + i));
    help.rect(5, {{0, 24, 0}}, 70, 64, 570, 396).rect(0, {{120, 200, 120}}, 66, 60, 574, 400);
    prims[8 / 4] = bare_prim(help);

    // The screen title, top left, in text style 2: the large font, which
    // draws the week menu's large digits.
    PrimStream title;
    title.slottext(false, 2, 24, 35, 1).rect(5, {{0, 0, 0}}, 16, 10, 400, 44);
    prims[128 / 4] = bare_prim(title);
    // The subtitle (the formation screen's formation) in a bar of its own
    // under the title's, in text style 1.
    PrimStream subtitle;
    subtitle.slottext(false, 1, 24, 62, 1).rect(5, {{0, 0, 0}}, 16, 48, 400, 68);
    prims[132 / 4] = bare_prim(subtitle);

    // Boxes by button count, short and long lines (1 button has one box).
    const uint32_t boxes[4][2] = {{800, 768}, {776, 776}, {792, 760}, {784, 752}};
    for (uint32_t n = 0; n < 4; n++) {
        prims[boxes[n][0] / 4] = demo_boxprim(n, false);
        prims[boxes[n][1] / 4] = demo_boxprim(n, n != 1);
    }
    // The panels' one-button box with short lines.
    prims[808 / 4] = demo_boxprim(1, false);
    // Their backdrops darken the screen behind.
    for (uint32_t backdrop = 816; backdrop <= 872; backdrop += 8) {
        PrimStream shade;
        shade.rect(5, {{0, 0, 0}}, 0, 0, 640, 480);
        prims[backdrop / 4] = bare_prim(shade);
    }
    // The cursor: a marker left of the chosen button's label.
    PrimStream cursor;
    cursor.rect(7, {{255, 220, 64}, {200, 120, 0}}, -14, -10, -4, 0);
    prims[880 / 4] = bare_prim(cursor);
    demo_fieldpopupprims(prims);
    demo_popupprims(prims);
}

PrimDesc demo_buttonprim()
{
    // The highlight area of a box button, with the mouse item over it.
    PrimStream stream;
    stream.rect(5, {{80, 100, 180}}, 0, 0, 140, 24);
    PrimDesc prim = block_prim(stream, {1});
    prim.items[0].rest[4] = 140; // width
    prim.items[0].rest[6] = 24;  // height
    return prim;
}

} // namespace devdata

namespace devdata {

namespace {

PrimDesc areaprim(const PrimStream& stream, int16_t width, int16_t height)
{
    PrimDesc prim = block_prim(stream, {1});
    prim.items[0].rest[4] = static_cast<uint8_t>(width);
    prim.items[0].rest[5] = static_cast<uint8_t>(width >> 8);
    prim.items[0].rest[6] = static_cast<uint8_t>(height);
    prim.items[0].rest[7] = static_cast<uint8_t>(height >> 8);
    return prim;
}

} // namespace

PrimDesc demo_controlprim(const ControlLayout& layout)
{
    PrimStream stream;
    for (uint8_t c = 0; c < layout.columns; c++)
        for (uint8_t r = 0; r < layout.rows; r++)
            stream.slottext(false, 1, static_cast<int16_t>(layout.left + layout.columnstep * c),
                            static_cast<int16_t>(layout.top + layout.rowstep * r),
                            static_cast<uint8_t>(layout.firstslot + c * layout.rows + r));
    int16_t right = static_cast<int16_t>(layout.left + layout.columnstep * (layout.columns - 1) + layout.width);
    int16_t bottom = static_cast<int16_t>(layout.top + layout.rowstep * layout.rows);
    auto arrow = [&](int32_t reference, int16_t x, int16_t y) {
        stream.subprim(CONTROL_ARROWPRIM, static_cast<uint8_t>(reference), x, y);
    };
    for (uint8_t r = 0; r < layout.rows; r++) {
        int16_t y = static_cast<int16_t>(layout.top + layout.rowstep * r);
        if (layout.rowspots)
            stream.subprim(CONTROL_ROWPRIM, static_cast<uint8_t>(layout.firstslot + r), layout.left,
                           static_cast<int16_t>(y - layout.spotrise));
        if (layout.rowarrows) {
            arrow(r + 41, static_cast<int16_t>(layout.left - 14), y);
            arrow(r + 61, right, y);
        }
        if (layout.sliders) {
            arrow(r + 81, static_cast<int16_t>(right + 14), y);
            arrow(r + 101, static_cast<int16_t>(right + 14), y);
        }
    }
    if (layout.listarrows) {
        // Up and down beside the rows, left and right under them.
        arrow(0, static_cast<int16_t>(right + 4), static_cast<int16_t>(layout.top - 2));
        arrow(1, static_cast<int16_t>(right + 4), static_cast<int16_t>(bottom - 10));
        arrow(2, layout.left, static_cast<int16_t>(bottom + 4));
        arrow(3, static_cast<int16_t>(right - 10), static_cast<int16_t>(bottom + 4));
    }
    if (layout.listbars) {
        arrow(8, static_cast<int16_t>(right + 16), layout.top); // vertical track and thumb
        arrow(9, static_cast<int16_t>(right + 16), layout.top);
        arrow(10, static_cast<int16_t>(layout.left + 14), static_cast<int16_t>(bottom + 4)); // horizontal
        arrow(11, static_cast<int16_t>(layout.left + 14), static_cast<int16_t>(bottom + 4));
    }
    stream.rect(5, {{16, 24, 48}}, static_cast<int16_t>(layout.left - 4),
                static_cast<int16_t>(layout.top - 4 - layout.spotrise), static_cast<int16_t>(right + 4),
                static_cast<int16_t>(bottom + 2 - layout.spotrise));
    if (!layout.rowsitem) return bare_prim(stream);
    PrimDesc prim = areaprim(stream, layout.width, static_cast<int16_t>(layout.rowstep * layout.rows));
    prim.items[0].rest[0] = static_cast<uint8_t>(layout.left);
    prim.items[0].rest[1] = static_cast<uint8_t>(layout.left >> 8);
    prim.items[0].rest[2] = static_cast<uint8_t>(layout.top);
    prim.items[0].rest[3] = static_cast<uint8_t>(layout.top >> 8);
    return prim;
}

void demo_controlaltprims(std::map<uint32_t, PrimDesc>& prims)
{
    // A row's area draws nothing; an arrow is a small light square.
    prims[altindex(CONTROL_ROWPRIM)] = areaprim(PrimStream(), CONTROL_ROWWIDTH, 16);
    PrimStream arrow;
    arrow.rect(5, {{220, 220, 120}}, 0, 0, CONTROL_ARROWSIZE, CONTROL_ARROWSIZE);
    prims[altindex(CONTROL_ARROWPRIM)] = areaprim(arrow, CONTROL_ARROWSIZE, CONTROL_ARROWSIZE);
    prims[altindex(DEMO_ALTQUITSPOT)] = areaprim(PrimStream(), DEMO_QUITSPOTWIDTH, DEMO_QUITHEIGHT);
    PrimStream light;
    light.rect(5, {{240, 60, 200}}, 0, 0, DEMO_QUITSPOTWIDTH, DEMO_QUITHEIGHT);
    prims[altindex(DEMO_ALTQUITLIGHT)] = bare_prim(light);
    PrimStream mark;
    mark.rect(0, {{DEMO_PENALTYMARKRED, DEMO_PENALTYMARKGREEN, DEMO_PENALTYMARKBLUE}}, 0, 0, 8, 8);
    prims[altindex(DEMO_ALTPENALTYMARK)] = bare_prim(mark);
    prims[altindex(DEMO_ALTPBEDSPOTS)] = demo_pbedspotprim();
    demo_popupaltprims(prims);
}

PrimDesc demo_cursorbarprim(uint32_t look, int16_t top, int16_t left, int16_t right)
{
    const PrimColour looks[3] = {{200, 160, 40}, {60, 160, 200}, {120, 120, 120}};
    PrimStream stream;
    stream.rect(5, {looks[(look - 1) % 3]}, left, top, right, static_cast<int16_t>(top + 16));
    return bare_prim(stream);
}

} // namespace devdata
