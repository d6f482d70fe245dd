// Text fit of a screen: the rectangle of ink each text of its prims covers,
// measured in the font the prm layer draws it in, and the boxes the prims
// draw; the faults are a text over another text, and a text past a box
// beneath it (partly on it and partly off it) or on none.  Either from the
// prims of the sets the prm layer has loaded, each text slot at the widest
// value the program gives it, or from the prm objects a screen has up, with
// the texts and places they have.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace support {

// Right and bottom lie outside the rectangle.
struct FitRect {
    int32_t left = 0, top = 0, right = 0, bottom = 0;
};

// The viewport's priority first (a viewport of a higher one is drawn over
// one of a lower, whatever their depths), then depth as the ordering tables
// sort it: the smaller is drawn over the larger.
struct FitText {
    std::string where; // the prim and slot it was drawn from
    std::string text;
    FitRect ink;
    int32_t depth = 0;
    int32_t gap = 0; // the clear pixels wanted between it and a text beside it: two spaces of its font
    int32_t view = 0;
};

// Of two boxes of one viewport and depth, the one of the larger order is
// drawn over the other: an object's earlier shapes over its later ones, a
// later object's over an earlier one's.
struct FitBox {
    std::string where;
    FitRect rect;
    int32_t depth = 0;
    int32_t order = 0;
    int32_t view = 0;
};

struct FitScreen {
    std::vector<FitText> texts;
    std::vector<FitBox> boxes;
    int32_t objects = 0; // the prims and objects taken so far
};

// The values a prim's text slots are given, by slot number from 1: the
// widest of each slot's values in its font is the one measured.  A slot
// with no values is left out.
struct FitSlots {
    std::map<int32_t, std::vector<std::string>> own, global;
};

// One line a fault, in the order found: every pair of texts whose ink
// overlaps or runs into the other's (closer than the gap either wants), every text whose ink is partly inside a box
// beneath it and partly outside it (or that covers a box beneath it), and every text that meets no box beneath it.  A
// text wholly under a box drawn over it is hidden and counts for nothing; a box drawn over part of a text covers that
// part; a box beneath the topmost box a text lies wholly on is hidden there.
std::vector<std::string> textfit_faults(const FitScreen& screen);

// The ink of a text drawn in the font slot as a prm text command places it:
// its bottom at y, x its left, its middle or its right (align: the command's
// centre and right bits).  An empty rectangle for a text with no ink.
FitRect textfit_ink(int32_t font, const std::string& text, int32_t x, int32_t y, uint8_t align);

// The texts and boxes of a prim of the loaded sets (a main-set reference)
// drawn by an object at (x, y): its rectangles, its sub-prims' rectangles
// at their offsets, and the texts of both at the object's place, each text
// style in fonts[style].  The prm layer's own walk of the stream: a stream
// it would refuse adds nothing, and the result says so (false).
bool textfit_addprim(FitScreen& screen, uint16_t prim, int32_t x, int32_t y, const int32_t fonts[4],
                     const FitSlots& slots);

// The texts and boxes of the visible prm objects on the prm stack, as the
// last frame drew them: each object's rectangles and its visible sub-prims'
// at their places, and its text pictures where they stand, in their fonts.
void textfit_addstack(FitScreen& screen);

// A box the prims do not draw, beneath everything they draw (a backdrop
// picture behind a whole layout).
void textfit_addbox(FitScreen& screen, const std::string& where, FitRect rect);

} // namespace support
