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

// A text hangs above its position (its bottom is there), 7 rows of the
// field font; a window's title stands this far below the window's top, in
// the window's middle.
constexpr int16_t TITLEDOWN = 16;

// The screen draws its markers at fixed places: the cursor box (404 x 143)
// over a family window's list and the three highlight boxes (128 x 91, 138
// apart) over a play window's diagrams, 5 pixels lower on the offence's
// windows than on the defence's.  The windows stand centred on them: the
// boxes keep the same margin to either side.
constexpr int16_t MARKLEFT = 172, MARKSTEP = 138, BOXWIDTH = 128, BOXHEIGHT = 91;
constexpr int16_t CURSORWIDTH = 404, CURSORHEIGHT = 143;
constexpr int16_t PANELRIGHT = 620;
constexpr int16_t PANELMIDDLE = MARKLEFT + (2 * MARKSTEP + BOXWIDTH) / 2;
constexpr int16_t PANELLEFT = 2 * PANELMIDDLE - PANELRIGHT;
int16_t cursortop(int16_t top, bool offence)
{
    return static_cast<int16_t>(top + (offence ? 26 : 21));
}
int16_t boxtop(int16_t top, bool offence)
{
    return static_cast<int16_t>(top + (offence ? 43 : 38));
}

// The window's two arrow buttons as its sub-prims 0 and 1, first so that
// they draw over the rest: the reference is the arrow's code (0 up, 1
// down), the button prim's item (key 1) its hot spot; between them the
// scroll bar, track and thumb of the alternate set (sub-prims 30, 31).
// They stand along the window's bottom edge at its left, below the play
// names' and the button labels' rows and the miniature formation.
constexpr int16_t BARLEFT = PANELLEFT + 8, BARUP = 14;
void arrows(PrimStream& s, int16_t bottom)
{
    const int16_t y = static_cast<int16_t>(bottom - BARUP);
    s.subprim(CONTROL_ARROWPRIM, 0, BARLEFT, y)
        .subprim(CONTROL_ARROWPRIM, 1, static_cast<int16_t>(BARLEFT + 2 * CONTROL_ARROWSIZE + 2 + DEMO_TRACKLENGTH), y);
}
void scrollbar(PrimStream& s, int16_t bottom)
{
    const int16_t x = static_cast<int16_t>(BARLEFT + CONTROL_ARROWSIZE + 6), y = static_cast<int16_t>(bottom - BARUP);
    s.subprim(CONTROL_ARROWPRIM, 31, x, y).subprim(DEMO_ALTTRACK, 30, x, y);
}

// Nine play names, the three of a column under its diagram's box, slot
// base + 3 x column + row; the first row clear of the box and its
// highlight, the button labels below the third.
constexpr int16_t NAMEGAP = 13, NAMESTEP = 12, BUTTONGAP = 14;
void names(PrimStream& s, uint8_t base, int16_t first)
{
    for (uint8_t column = 0; column < 3; ++column)
        for (uint8_t row = 0; row < 3; ++row)
            s.slottext(false, 1, static_cast<int16_t>(MARKLEFT + MARKSTEP * column + BOXWIDTH / 2),
                       static_cast<int16_t>(first + NAMESTEP * row), static_cast<uint8_t>(base + 3 * column + row),
                       PRIMTEXT_CENTRE);
}

PrimDesc playwindow(PrimColour colour, int16_t top, int16_t bottom, bool offence, uint8_t title, uint8_t names0,
                    uint8_t labels, uint8_t diagrams, bool flip)
{
    PrimStream s;
    // Shapes of one prim draw the earlier ones on top.  The arrows, then the
    // page bar.
    arrows(s, bottom);
    scrollbar(s, bottom);
    // The three diagrams, each on its board under its highlight box.
    const PrimColour board{static_cast<uint8_t>(colour.red / 2), static_cast<uint8_t>(colour.green / 2),
                           static_cast<uint8_t>(colour.blue / 2)};
    const int16_t boxes = boxtop(top, offence);
    for (uint8_t column = 0; column < 3; ++column) {
        const int16_t left = static_cast<int16_t>(MARKLEFT + MARKSTEP * column);
        s.rect(0, {board}, left, boxes, static_cast<int16_t>(left + BOXWIDTH), static_cast<int16_t>(boxes + BOXHEIGHT));
        s.picture(left, static_cast<int16_t>(boxes + 5), static_cast<uint8_t>(diagrams + column));
    }
    s.rect(0, {colour}, PANELLEFT, top, PANELRIGHT, bottom);
    s.slottext(false, 1, PANELMIDDLE, static_cast<int16_t>(top + TITLEDOWN), title, PRIMTEXT_CENTRE);
    const int16_t firstname = static_cast<int16_t>(boxes + BOXHEIGHT + NAMEGAP);
    names(s, names0, firstname);
    const int16_t buttons = static_cast<int16_t>(firstname + 2 * NAMESTEP + BUTTONGAP);
    for (uint8_t b = 0; b < 3; ++b)
        s.slottext(false, 1, static_cast<int16_t>(MARKLEFT + MARKSTEP * b + BOXWIDTH / 2), buttons,
                   static_cast<uint8_t>(labels + b), PRIMTEXT_CENTRE);
    // The offence's flip indicator in the corner.
    if (flip) s.picture(564, static_cast<int16_t>(top + 4), 46);
    // Hot spots: keys 1-9 the nine plays (column by column, rows 0-2: the
    // middle row the diagram, the others their names), 15-17 the three play
    // buttons, 14 back (the title).  A name's spot stands round its text,
    // which hangs above its position.
    PrimDesc prim = bare_prim(s);
    for (int16_t column = 0; column < 3; ++column)
        for (int16_t row = 0; row < 3; ++row)
            add_item(prim, static_cast<uint16_t>(1 + 3 * column + row),
                     static_cast<int16_t>(MARKLEFT + MARKSTEP * column),
                     static_cast<int16_t>(row == 1 ? boxes : firstname - 10 + NAMESTEP * row), BOXWIDTH,
                     static_cast<int16_t>(row == 1 ? BOXHEIGHT : NAMESTEP));
    for (int16_t b = 0; b < 3; ++b)
        add_item(prim, static_cast<uint16_t>(15 + b), static_cast<int16_t>(MARKLEFT + MARKSTEP * b + 14),
                 static_cast<int16_t>(buttons - 10), 100, 12);
    add_item(prim, 14, PANELMIDDLE - 100, top, 200, 20);
    return prim;
}

// The miniature formation: each slot's mark and label, placed by the
// screen from an origin in the window (the family windows place their
// pictures from the pictures' own positions).  The screen sets a mark 22 or
// 20 pixels left of the origin plus 3.4 a diagram pixel, and the offence's
// 114 rows above it plus 7 a depth row, the defence's 55 above plus 6 (but
// no higher than 10 below the window's place, 40: the defence's front stands
// on one row there); at a kick 22 left plus 3.5 and 8 above plus 3.7 for
// both.  The origin MARKSX puts the diagrams' 120 pixels across the cursor
// box's middle; the origin's height (marksy) keeps every mark and label
// (two lines, 22 rows below the mark's place) below the title and above
// the bar: the offence's line of scrimmage (row 6) at a scrimmage down and
// its kick returner (row 28) at a kick, the defence's front row and its
// kicking team's line (row 8) at a kick.
constexpr int16_t MARKSX = 176, OFFENCEMARKSY = 356, DEFENCEMARKSY = 38;

PrimDesc familywindow(PrimColour colour, int16_t top, int16_t bottom, bool offence, uint8_t title, bool prompts,
                      uint8_t marks, uint8_t labels, int16_t marksy)
{
    PrimStream s;
    // The arrows and the family bar first, to stand over the window.
    arrows(s, bottom);
    scrollbar(s, bottom);
    s.rect(0, {colour}, PANELLEFT, top, PANELRIGHT, bottom);
    s.slottext(false, 1, PANELMIDDLE, static_cast<int16_t>(top + TITLEDOWN), title, PRIMTEXT_CENTRE);
    for (uint8_t slot = 0; slot < 11; ++slot)
        s.picture(MARKSX, marksy, static_cast<uint8_t>(marks + slot))
            .picture(MARKSX, marksy, static_cast<uint8_t>(labels + slot));
    // The play editor's prompts under the formation, above the bar.
    if (prompts)
        for (uint8_t line = 0; line < 3; ++line)
            s.slottext(false, 1, PANELMIDDLE, static_cast<int16_t>(bottom - 50 + NAMESTEP * line),
                       static_cast<uint8_t>(5 + line), PRIMTEXT_CENTRE);
    // Hot spots: 12 select (the list, under the cursor box), 18 back (the
    // title).
    PrimDesc prim = bare_prim(s);
    add_item(prim, 12, MARKLEFT, cursortop(top, offence), CURSORWIDTH, CURSORHEIGHT);
    add_item(prim, 18, PANELMIDDLE - 100, top, 200, 20);
    return prim;
}

} // namespace

void demo_playcallprims(std::map<uint32_t, PrimDesc>& prims)
{
    const PrimColour defence{30, 30, 90}, offence{90, 30, 30};
    // The strips: header A's figures, each under its label, and the arrow at
    // its right end; header B's two scores in the large digits (the title
    // font's, style 2), each beside the side's name and before its timeout
    // markers.  The labels are white; the figures keep the slots' colour.
    constexpr int16_t STRIPTOP = 4, STRIPBOTTOM = 36, LABELY = 15, FIGUREY = 30, SCOREY = 32;
    constexpr int32_t LABELCOLOURS = 1;
    // 392 header A: down, distance, ball spot, period, game clock, play clock.
    PrimStream a;
    a.rect(0, {{20, 20, 20}}, 20, STRIPTOP, 320, STRIPBOTTOM);
    const uint8_t aslots[6] = {14, 15, 16, 11, 12, 13};
    const char* alabels[6] = {"DOWN", "TO GO", "BALL ON", "QTR", "CLOCK", "PLAY"};
    for (int16_t i = 0; i < 6; ++i) {
        const int16_t x = static_cast<int16_t>(44 + 44 * i);
        a.text(1, x, LABELY, alabels[i], PRIMTEXT_CENTRE, LABELCOLOURS);
        a.slottext(false, 1, x, FIGUREY, aslots[i], PRIMTEXT_CENTRE);
    }
    // The line-of-scrimmage arrow (44 ahead of the middle, else 45).
    a.picture(284, 12, 44).picture(284, 12, 45);
    prims[DEMO_PCALLHEADERA / 4] = bare_prim(a);
    add_item(prims[DEMO_PCALLHEADERA / 4], 11, 270, 8, 40, 24); // the flip
    // 352 header B: both scores, the defence's (the upper windows') first.
    PrimStream b;
    b.rect(0, {{20, 20, 20}}, 330, STRIPTOP, 620, STRIPBOTTOM);
    const char* sides[2] = {"DEFENCE", "OFFENCE"};
    for (int16_t side = 0; side < 2; ++side) {
        const int16_t left = static_cast<int16_t>(330 + 145 * side);
        b.text(1, static_cast<int16_t>(left + 8), 24, sides[side], PRIMTEXT_LEFT, LABELCOLOURS)
            .slottext(false, 2, static_cast<int16_t>(left + 88), SCOREY, static_cast<uint8_t>(1 + side),
                      PRIMTEXT_CENTRE);
        // The timeout markers behind the score.
        for (int16_t i = 0; i < 3; ++i)
            b.picture(static_cast<int16_t>(left + 112 + 10 * i), 14, static_cast<uint8_t>(38 + 3 * side + i));
    }
    prims[DEMO_PCALLHEADERB / 4] = bare_prim(b);
    // The timeouts: the defence's (10) and the offence's (13) markers.
    add_item(prims[DEMO_PCALLHEADERB / 4], 10, 438, 8, 34, 24);
    add_item(prims[DEMO_PCALLHEADERB / 4], 13, 583, 8, 34, 24);
    // The windows: the defence's above, the offence's below, reaching
    // further down for the kick return's deep men.
    constexpr int16_t DEFTOP = 40, DEFBOTTOM = 240, OFFTOP = 260, OFFBOTTOM = 474;
    prims[DEMO_PCALLDEFFAMILY / 4] = familywindow(defence, DEFTOP, DEFBOTTOM, false, 58, false, 88, 112, DEFENCEMARKSY);
    prims[DEMO_PCALLOFFFAMILY / 4] = familywindow(offence, OFFTOP, OFFBOTTOM, true, 59, false, 63, 101, OFFENCEMARKSY);
    prims[DEMO_PCALLDEFPLAY / 4] = playwindow(defence, DEFTOP, DEFBOTTOM, false, 58, 49, 83, 60, false);
    prims[DEMO_PCALLOFFPLAY / 4] = playwindow(offence, OFFTOP, OFFBOTTOM, true, 59, 74, 86, 84, true);
    // The ready panels in the windows' middle, each text inside its panel.
    PrimStream ready;
    ready.rect(0, {{20, 60, 20}}, PANELMIDDLE - 100, 300, PANELMIDDLE + 100, 340)
        .text(1, PANELMIDDLE, 316, "OFFENCE READY", PRIMTEXT_CENTRE);
    ready.slottext(false, 1, PANELMIDDLE, 332, 8, PRIMTEXT_CENTRE);
    prims[DEMO_PCALLOFFREADY / 4] = bare_prim(ready);
    PrimStream dready;
    dready.rect(0, {{20, 60, 20}}, PANELMIDDLE - 100, 100, PANELMIDDLE + 100, 140)
        .text(1, PANELMIDDLE, 124, "DEFENCE READY", PRIMTEXT_CENTRE);
    prims[DEMO_PCALLDEFREADY / 4] = bare_prim(dready);
    // The practice layouts: a header strip and the editor's windows with the prompts.
    PrimStream practice;
    practice.rect(0, {{20, 20, 20}}, 20, STRIPTOP, 620, STRIPBOTTOM);
    prims[472 / 4] = bare_prim(practice);
    prims[488 / 4] = bare_prim(practice);
    prims[480 / 4] = familywindow(offence, OFFTOP, OFFBOTTOM, true, 59, false, 63, 101, OFFENCEMARKSY);
    prims[496 / 4] = familywindow(defence, DEFTOP, DEFBOTTOM, false, 58, true, 88, 112, DEFENCEMARKSY);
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
