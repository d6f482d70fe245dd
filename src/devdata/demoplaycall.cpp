// The demo set's play-calling screen in the in-game prim set: the two header
// strips, each side's family and play windows and the two ready panels, with
// the window picture table's text slots at their places.
//
// Our own numbers in these layouts: the slots are the screen's (1, 2 scores;
// 8 countdown digit; 11-16 period, clocks, down, distance, ball spot; 49-57
// and 74-82 play names; 58, 59 titles; 83-88 button labels; 5-7 prompts), and
// every layout is drawn where its window stands once slid in.  The pictures
// are the screen picture table's entries: 38-43 the timeout markers, 44 and
// 45 the arrow, 46 the flip indicator, 60-62 and 84-86 the diagrams, 63-73
// and 88-98 the marks, 101-111 and 112-122 the labels; and the pictures of
// "ig.dat" the screen makes them from.  Each family and play window carries
// its arrow buttons as sub-prims 0 (up) and 1 (down) and its scroll bar as
// sub-prims 30 (track) and 31 (thumb).
#include "devdata/archive_writer.h"
#include "devdata/canvas.h"
#include "devdata/demoset.h"
#include "devdata/picture_writer.h"

namespace devdata {

namespace {

// A 16-colour picture of w x h whose pixel (x, y) is the palette index
// shape(x, y) returns.
template <typename Shape>
PictureData sixteen(uint16_t w, uint16_t h, const std::vector<uint16_t>& palette, Shape shape)
{
    PictureData picture;
    picture.width = w;
    picture.height = h;
    picture.bits = 4;
    picture.pixels.assign(size_t(w) * h / 2, 0);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            const uint32_t index = uint32_t(y) * w + uint32_t(x);
            picture.pixels[index / 2] |= uint8_t((shape(x, y) & 15) << (index % 2 == 0 ? 4 : 0));
        }
    picture.palette = palette;
    picture.palette.resize(16, 0);
    return picture;
}

// A word in the pixel font on a small 16-colour panel: 1 the frame and the
// text, 2 the panel.
PictureData wordpanel(uint16_t w, uint16_t h, const std::string& word, uint16_t colour)
{
    Canvas canvas(w, h);
    canvas.fill(0, 0, w, h, 2);
    canvas.frame(0, 0, w, h, 1);
    canvas.centred(w / 2, (h - 7) / 2, word, 1, 1);
    return sixteen(w, h, {0, rgb(255, 255, 255), colour},
                   [&canvas](int32_t x, int32_t y) { return canvas.pixels[size_t(y) * canvas.width + x]; });
}

// The window's two arrow buttons as its sub-prims 0 and 1, first so that
// they draw over the rest: the reference is the arrow's code (0 up, 1
// down), the button prim's item (key 1) its hot spot.  They stand at the
// ends of the scroll bar, in the window's bottom left corner, clear of
// the screen's cursor and highlight boxes.
void arrows(PrimStream& s, int16_t top)
{
    s.subprim(CONTROL_ARROWPRIM, 0, 30, static_cast<int16_t>(top + 186))
        .subprim(CONTROL_ARROWPRIM, 1, 152, static_cast<int16_t>(top + 186));
}

// The scroll bar between the arrows: track and thumb of the alternate set
// (sub-prims 30, 31).
void scrollbar(PrimStream& s, int16_t top)
{
    s.subprim(CONTROL_ARROWPRIM, 31, 46, static_cast<int16_t>(top + 186))
        .subprim(DEMO_ALTTRACK, 30, 46, static_cast<int16_t>(top + 186));
}

// The screen draws its markers at fixed places: the cursor box (404 x 143)
// over a family window's list and the three highlight boxes (128 x 91, 138
// apart) over a play window's diagrams, 5 pixels lower on the offence's
// windows than on the defence's.
constexpr int16_t MARKLEFT = 172, MARKSTEP = 138, BOXWIDTH = 128, BOXHEIGHT = 91;
constexpr int16_t CURSORWIDTH = 404, CURSORHEIGHT = 143;
int16_t cursortop(int16_t top, bool offence)
{
    return static_cast<int16_t>(top + (offence ? 26 : 21));
}
int16_t boxtop(int16_t top, bool offence)
{
    return static_cast<int16_t>(top + (offence ? 43 : 38));
}

// Nine play names, the three of a column under its diagram's box, slot
// base + 3 x column + row.
void names(PrimStream& s, uint8_t base, int16_t first)
{
    for (uint8_t column = 0; column < 3; ++column)
        for (uint8_t row = 0; row < 3; ++row)
            s.slottext(false, 1, static_cast<int16_t>(MARKLEFT + MARKSTEP * column + BOXWIDTH / 2),
                       static_cast<int16_t>(first + 14 * row), static_cast<uint8_t>(base + 3 * column + row),
                       PRIMTEXT_CENTRE);
}

PrimDesc playwindow(PrimColour colour, int16_t top, bool offence, uint8_t title, uint8_t names0, uint8_t labels,
                    uint8_t diagrams, bool flip)
{
    PrimStream s;
    // Shapes of one prim draw the earlier ones on top.  The arrows, then the
    // page bar.
    arrows(s, top);
    scrollbar(s, top);
    // The three diagrams, each on its board under its highlight box.
    const PrimColour board{static_cast<uint8_t>(colour.red / 2), static_cast<uint8_t>(colour.green / 2),
                           static_cast<uint8_t>(colour.blue / 2)};
    const int16_t boxes = boxtop(top, offence);
    for (uint8_t column = 0; column < 3; ++column) {
        const int16_t left = static_cast<int16_t>(MARKLEFT + MARKSTEP * column);
        s.rect(0, {board}, left, boxes, static_cast<int16_t>(left + BOXWIDTH), static_cast<int16_t>(boxes + BOXHEIGHT));
        s.picture(left, static_cast<int16_t>(boxes + 5), static_cast<uint8_t>(diagrams + column));
    }
    s.rect(0, {colour}, 20, top, 620, static_cast<int16_t>(top + 200));
    s.slottext(false, 1, 320, static_cast<int16_t>(top + 6), title, PRIMTEXT_CENTRE);
    const int16_t firstname = static_cast<int16_t>(boxes + BOXHEIGHT + 9);
    names(s, names0, firstname);
    const int16_t buttons = static_cast<int16_t>(firstname + 46);
    for (uint8_t b = 0; b < 3; ++b)
        s.slottext(false, 1, static_cast<int16_t>(MARKLEFT + MARKSTEP * b + BOXWIDTH / 2), buttons,
                   static_cast<uint8_t>(labels + b), PRIMTEXT_CENTRE);
    // The offence's flip indicator in the corner.
    if (flip) s.picture(564, static_cast<int16_t>(top + 4), 46);
    // Hot spots: keys 1-9 the nine plays (column by column, rows 0-2: the
    // middle row the diagram, the others their names), 15-17 the three play
    // buttons, 14 back (the title).
    PrimDesc prim = bare_prim(s);
    for (int16_t column = 0; column < 3; ++column)
        for (int16_t row = 0; row < 3; ++row)
            add_item(prim, static_cast<uint16_t>(1 + 3 * column + row),
                     static_cast<int16_t>(MARKLEFT + MARKSTEP * column),
                     static_cast<int16_t>(row == 1 ? boxes : firstname - 10 + 14 * row), BOXWIDTH,
                     static_cast<int16_t>(row == 1 ? BOXHEIGHT : 14));
    for (int16_t b = 0; b < 3; ++b)
        add_item(prim, static_cast<uint16_t>(15 + b), static_cast<int16_t>(MARKLEFT + MARKSTEP * b + 14),
                 static_cast<int16_t>(buttons - 4), 100, 16);
    add_item(prim, 14, 220, top, 200, 20);
    return prim;
}

// The miniature formation: each slot's mark and label, placed by the
// screen from an origin in the window (the family windows place their
// pictures from the pictures' own positions).  The screen sets a mark 22 or
// 20 pixels left of the origin plus 3.4 a diagram pixel, and the offence's
// 114 rows above it plus 7 a depth row, the defence's 55 above plus 6 (but
// no higher than 10 below the window's top).  The origin (MARKSX across,
// marksdown below the window's top) puts the diagrams' 120 pixels across
// the cursor box's middle and the line of scrimmage (row 7) just inside its
// top, so that the formation stands in the box.
constexpr int16_t MARKSX = 176, OFFENCEMARKSDOWN = 97, DEFENCEMARKSDOWN = 40;

PrimDesc familywindow(PrimColour colour, int16_t top, bool offence, uint8_t title, bool prompts, uint8_t marks,
                      uint8_t labels, int16_t marksdown)
{
    PrimStream s;
    // The arrows and the family bar first, to stand over the window.
    arrows(s, top);
    scrollbar(s, top);
    s.rect(0, {colour}, 20, top, 620, static_cast<int16_t>(top + 200));
    s.slottext(false, 1, 320, static_cast<int16_t>(top + 6), title, PRIMTEXT_CENTRE);
    for (uint8_t slot = 0; slot < 11; ++slot)
        s.picture(MARKSX, static_cast<int16_t>(top + marksdown), static_cast<uint8_t>(marks + slot))
            .picture(MARKSX, static_cast<int16_t>(top + marksdown), static_cast<uint8_t>(labels + slot));
    if (prompts)
        for (uint8_t line = 0; line < 3; ++line)
            s.slottext(false, 1, 320, static_cast<int16_t>(top + 60 + 16 * line), static_cast<uint8_t>(5 + line),
                       PRIMTEXT_CENTRE);
    // Hot spots: 12 select (the list, under the cursor box), 18 back (the
    // title).
    PrimDesc prim = bare_prim(s);
    add_item(prim, 12, MARKLEFT, cursortop(top, offence), CURSORWIDTH, CURSORHEIGHT);
    add_item(prim, 18, 220, top, 200, 20);
    return prim;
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
    // The line-of-scrimmage arrow (44 ahead of the middle, else 45).
    a.picture(284, 12, 44).picture(284, 12, 45);
    prims[DEMO_PCALLHEADERA / 4] = bare_prim(a);
    add_item(prims[DEMO_PCALLHEADERA / 4], 11, 270, 8, 40, 24); // the flip
    // 352 header B: both scores in the large digits.
    PrimStream b;
    b.rect(0, {{20, 20, 20}}, 330, 8, 620, 32).slottext(false, 1, 400, 14, 1).slottext(false, 1, 540, 14, 2);
    // The timeout markers beside each score, the defence's then the offence's.
    for (int16_t i = 0; i < 3; ++i)
        b.picture(static_cast<int16_t>(430 + 10 * i), 14, static_cast<uint8_t>(38 + i))
            .picture(static_cast<int16_t>(570 + 10 * i), 14, static_cast<uint8_t>(41 + i));
    prims[DEMO_PCALLHEADERB / 4] = bare_prim(b);
    // The timeouts: the defence's (10) and the offence's (13) markers.
    add_item(prims[DEMO_PCALLHEADERB / 4], 10, 426, 10, 34, 20);
    add_item(prims[DEMO_PCALLHEADERB / 4], 13, 566, 10, 34, 20);
    prims[DEMO_PCALLDEFFAMILY / 4] = familywindow(defence, 40, false, 58, false, 88, 112, DEFENCEMARKSDOWN);
    prims[DEMO_PCALLOFFFAMILY / 4] = familywindow(offence, 260, true, 59, false, 63, 101, OFFENCEMARKSDOWN);
    prims[DEMO_PCALLDEFPLAY / 4] = playwindow(defence, 40, false, 58, 49, 83, 60, false);
    prims[DEMO_PCALLOFFPLAY / 4] = playwindow(offence, 260, true, 59, 74, 86, 84, true);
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
    prims[480 / 4] = familywindow(offence, 260, true, 59, false, 63, 101, OFFENCEMARKSDOWN);
    prims[496 / 4] = familywindow(defence, 40, false, 58, true, 88, 112, DEFENCEMARKSDOWN);
    // pigskinsw's side windows: the same windows under its numbers.
    prims[424 / 4] = prims[DEMO_PCALLDEFFAMILY / 4];
    prims[416 / 4] = prims[DEMO_PCALLOFFFAMILY / 4];
    prims[376 / 4] = prims[DEMO_PCALLDEFPLAY / 4];
    prims[384 / 4] = prims[DEMO_PCALLOFFPLAY / 4];
    prims[504 / 4] = prims[496 / 4];
    prims[512 / 4] = prims[480 / 4];
}

} // namespace devdata

namespace devdata {

void demo_playcallpictures(std::vector<ArchiveMember>& ig)
{
    // 8: the diagram picture, its pixels painted over; the play-calling
    // screen sets its colours, the play editor's slots keep these (the
    // offence's); 64, 65: the flip indicator; 67: the arrow, pointing
    // right; 69, 70: the defence's and the offence's position marks, a dot
    // in the top rows over the label's two lines (colour 1 is the labels').
    ig[DEMO_PCALLDIAGRAM] = stored_member(
        picture_entry(sixteen(128, 80, demo_diagramcolours(rgb(255, 255, 255)), [](int32_t, int32_t) { return 0; })));
    ig[DEMO_PCALLUNFLIPPED] = stored_member(picture_entry(wordpanel(48, 16, "FLIP", rgb(30, 90, 30))));
    ig[DEMO_PCALLFLIPPED] = stored_member(picture_entry(wordpanel(48, 16, "PILF", rgb(150, 120, 20))));
    ig[DEMO_PCALLARROW] = stored_member(picture_entry(sixteen(32, 16, {0, rgb(255, 220, 0)}, [](int32_t x, int32_t y) {
        const int32_t d = y < 8 ? 7 - y : y - 8;
        return (x < 20 && d < 2) || (x >= 20 && x < 32 - 2 * d) ? 1 : 0;
    })));
    const uint16_t tints[2] = {rgb(90, 140, 255), rgb(255, 90, 90)};
    for (int32_t side = 0; side < 2; ++side)
        ig[side == 0 ? DEMO_PCALLDEFMARK : DEMO_PCALLOFFMARK] =
            stored_member(picture_entry(sixteen(32, 32, {0, rgb(255, 255, 255), tints[side]}, [](int32_t x, int32_t y) {
                const int32_t dx = x - 16, dy = y - 3;
                return dx * dx + dy * dy <= 6 ? 2 : 0;
            })));
}

} // namespace devdata
