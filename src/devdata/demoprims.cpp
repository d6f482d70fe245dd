// The demo set's menu prims: the help box, the screen title, the message
// boxes with their backdrops and buttons, and the box cursor.
#include "devdata/demoset.h"

namespace devdata {

namespace {

const PrimColour PANEL = {24, 40, 96};
const PrimColour PANELDARK = {8, 12, 40};
const PrimColour EDGE = {200, 200, 220};

// A box of three centred lines and n centred labels, each label with its
// mouse sub-prim (alternate prim 1, references 21..); wide for long lines.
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
        stream.slottext(false, 1, 320, static_cast<int16_t>(y + 4), static_cast<uint8_t>(4 + i), PRIMTEXT_CENTRE);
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

    // The screen title, top left.
    PrimStream title;
    title.slottext(false, 1, 24, 16, 1).rect(5, {{0, 0, 0}}, 16, 10, 400, 44);
    prims[128 / 4] = bare_prim(title);

    // Boxes by button count, short and long lines (1 button has one box).
    const uint32_t boxes[4][2] = {{800, 768}, {776, 776}, {792, 760}, {784, 752}};
    for (uint32_t n = 0; n < 4; n++) {
        prims[boxes[n][0] / 4] = demo_boxprim(n, false);
        prims[boxes[n][1] / 4] = demo_boxprim(n, n != 1);
    }
    // Their backdrops darken the screen behind.
    for (uint32_t backdrop = 816; backdrop <= 872; backdrop += 8) {
        PrimStream shade;
        shade.rect(5, {{0, 0, 0}}, 0, 0, 640, 480);
        prims[backdrop / 4] = bare_prim(shade);
    }
    // The cursor: a marker left of the chosen button.
    PrimStream cursor;
    cursor.rect(7, {{255, 220, 64}, {200, 120, 0}}, -14, 6, -4, 16);
    prims[880 / 4] = bare_prim(cursor);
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
