// The demo set's popup prims: the popup menus' frame and highlight, the
// text-entry panel (box, entry line, texts), the one-button box with short
// lines, a slider, and the alternate prims their sub-prims draw.
#include "devdata/demoset.h"
#include "devdata/pixelfont.h"
#include "frontend/feprims.h"

namespace devdata {

namespace {

const PrimColour POPUPBAND = {30, 50, 110};
const PrimColour POPUPEDGE = {210, 210, 230};
const PrimColour ENTRYBOX = {20, 30, 70};

// An alternate prim that draws the stream and has one item of this size,
// top below its origin.
PrimDesc itemprim(const PrimStream& stream, int16_t width, int16_t height, int16_t top = 0)
{
    PrimDesc prim = block_prim(stream, {1});
    prim.items[0].rest[2] = static_cast<uint8_t>(top);
    prim.items[0].rest[3] = static_cast<uint8_t>(top >> 8);
    prim.items[0].rest[4] = static_cast<uint8_t>(width);
    prim.items[0].rest[5] = static_cast<uint8_t>(width >> 8);
    prim.items[0].rest[6] = static_cast<uint8_t>(height);
    prim.items[0].rest[7] = static_cast<uint8_t>(height >> 8);
    return prim;
}

// The frame's alternate prims: an entry's band, the top edge, the bottom
// edge and a mark on it.
struct FrameParts {
    uint8_t row, edge, bottom, mark;
};

// A popup frame around its origin: entry texts in own slots from 1 at textx,
// their bands (sub-prims from 21) at bandx from `rise` above each, the top
// edge (sub-prim 0) above the first, the bottom edge (1) and its two marks
// (9, 13) below the last band.
PrimDesc framewith(uint8_t entries, int16_t textx, int16_t bandx, int16_t rise, int16_t width, FrameParts parts)
{
    PrimStream stream;
    for (uint8_t i = 0; i < entries; i++)
        stream.slottext(false, 1, textx, static_cast<int16_t>(DEMO_POPUPROW * i + DEMO_POPUPRISE),
                        static_cast<uint8_t>(1 + i));
    for (uint8_t i = 0; i < entries; i++)
        stream.subprim(parts.row, static_cast<uint8_t>(21 + i), bandx, static_cast<int16_t>(DEMO_POPUPROW * i + rise));
    int16_t bottom = static_cast<int16_t>(DEMO_POPUPROW * entries + rise);
    stream.subprim(parts.edge, 0, 0, static_cast<int16_t>(rise - 18))
        .subprim(parts.bottom, 1, 0, bottom)
        .subprim(parts.mark, 9, 4, bottom)
        .subprim(parts.mark, 13, static_cast<int16_t>(width - 16), bottom);
    return bare_prim(stream);
}

// The flat popup frame.  The popups that use it place their entries over
// their owners' rows by the rows' text positions, which are their texts' top
// left corners, and put the owner's cursor bar on the chosen entry as on a
// row: its entry bands (sub-prims 21-25) stand at their texts' top left
// corners, a text's height above the texts' positions, and reach across the
// bar's width.
static_assert(DEMO_TEXTHEIGHT == PIXELFONT_HEIGHT + 1, "a text of the menus' font is a line of the pixel font");
constexpr int16_t SOLIDTEXTX = 6;
constexpr int16_t SOLIDRISE = DEMO_POPUPRISE - DEMO_TEXTHEIGHT;   // the bands' top above a text's top
constexpr int16_t SOLIDWIDTH = SOLIDTEXTX + CONTROL_ROWWIDTH + 2; // the bar, 2 to spare either side

// The text-entry panel's texts: three lines, the entry text (slot 4) over its
// area (sub-prims 21 and 22), up to three buttons (slots 5-7).
PrimDesc entrytexts()
{
    PrimStream stream;
    for (uint8_t i = 0; i < 3; i++)
        stream.slottext(false, 1, 320, static_cast<int16_t>(176 + 24 * i), static_cast<uint8_t>(1 + i),
                        PRIMTEXT_CENTRE);
    stream.slottext(false, 1, DEMO_ENTRYX, DEMO_ENTRYY, 4);
    stream.subprim(DEMO_ALTENTRYAREA, 21, DEMO_ENTRYX, DEMO_ENTRYY)
        .subprim(DEMO_ALTENTRYAREA, 22, DEMO_ENTRYX, static_cast<int16_t>(DEMO_ENTRYY + 2));
    for (uint8_t i = 0; i < 3; i++) {
        int16_t y = static_cast<int16_t>(300 + 26 * i);
        stream.slottext(false, 1, 320, static_cast<int16_t>(y + DEMO_BUTTONLABEL), static_cast<uint8_t>(5 + i),
                        PRIMTEXT_CENTRE);
        stream.subprim(1, static_cast<uint8_t>(31 + i), 250, y);
    }
    return bare_prim(stream);
}

} // namespace

PrimDesc demo_popupframe(uint8_t entries)
{
    return framewith(entries, 6, 0, DEMO_POPUPRISE, DEMO_POPUPWIDTH,
                     {DEMO_ALTPOPUPROW, DEMO_ALTPOPUPEDGE, DEMO_ALTPOPUPBOTTOM, DEMO_ALTPOPUPMARK});
}

PrimDesc demo_solidpopupframe()
{
    return framewith(DEMO_POPUPENTRIES, SOLIDTEXTX, SOLIDTEXTX, SOLIDRISE, SOLIDWIDTH,
                     {DEMO_ALTSOLIDPOPUPROW, DEMO_ALTSOLIDPOPUPEDGE, DEMO_ALTSOLIDPOPUPBOTTOM, DEMO_ALTSOLIDPOPUPMARK});
}

void demo_popupprims(std::map<uint32_t, PrimDesc>& prims)
{
    prims[DEMO_POPUPFRAME / 4] = demo_popupframe(DEMO_POPUPENTRIES);
    PrimStream highlight;
    highlight.rect(5, {{90, 140, 230}}, -2, -DEMO_POPUPRISE, DEMO_POPUPWIDTH - 2, DEMO_POPUPROW - DEMO_POPUPRISE);
    prims[DEMO_POPUPHIGHLIGHT / 4] = bare_prim(highlight);

    // The text-entry panel: its box, the entry line that marks the
    // character under the cursor, and its texts.
    PrimStream box;
    box.rect(6, {{24, 40, 96}, {8, 12, 40}}, 150, 150, 490, 390).rect(0, {{200, 200, 220}}, 147, 147, 493, 393);
    prims[1616 / 4] = bare_prim(box);
    PrimStream line;
    line.rect(5, {{255, 220, 64}}, 0, static_cast<int16_t>(DEMO_ENTRYY + 12), 8,
              static_cast<int16_t>(DEMO_ENTRYY + 14));
    prims[1624 / 4] = bare_prim(line);
    prims[1896 / 4] = entrytexts();

    // A slider: a long track (sub-prim 8) and its thumb (9).
    PrimStream slider;
    slider.text(1, 220, 236, "VOLUME")
        .subprim(DEMO_ALTTRACK, 8, DEMO_SLIDERX, DEMO_SLIDERY)
        .subprim(CONTROL_ARROWPRIM, 9, DEMO_SLIDERX, DEMO_SLIDERY);
    prims[DEMO_SLIDER / 4] = bare_prim(slider);
}

namespace {

constexpr int16_t MARKWIDTH = 12;

// One part of a popup frame in its edge colour: a band the width across,
// from top to bottom of an entry's row, raised as the frame's bands are;
// shape 5 see-through, 0 flat.
PrimDesc framepart(uint8_t shape, int16_t width, int16_t top, int16_t bottom, int16_t rise)
{
    PrimStream part;
    part.rect(shape, {POPUPEDGE}, 0, static_cast<int16_t>(top - rise), width, static_cast<int16_t>(bottom - rise));
    return bare_prim(part);
}

} // namespace

void demo_popupaltprims(std::map<uint32_t, PrimDesc>& prims)
{
    // The frame's parts stand where the popups place them (the top edge 18
    // above the first entry's position, the bottom ones a row below the last
    // entry's), moved up as the bands are.
    constexpr int16_t RISE = DEMO_POPUPRISE;
    PrimStream band;
    band.rect(5, {POPUPBAND}, 0, -RISE, DEMO_POPUPWIDTH, DEMO_POPUPROW - RISE);
    prims[altindex(DEMO_ALTPOPUPROW)] = itemprim(band, DEMO_POPUPWIDTH, DEMO_POPUPROW, -RISE);
    prims[altindex(DEMO_ALTPOPUPEDGE)] = framepart(5, DEMO_POPUPWIDTH, 14, 18, RISE);
    prims[altindex(DEMO_ALTPOPUPBOTTOM)] = framepart(5, DEMO_POPUPWIDTH, 0, 4, RISE);
    prims[altindex(DEMO_ALTPOPUPMARK)] = framepart(5, MARKWIDTH, 6, 12, RISE);
    // The flat frame's parts, as these but flat and across the cursor bar's
    // width: the band from the text's left (its origin) less the frame's
    // margin.
    PrimStream solidband;
    solidband.rect(0, {POPUPBAND}, -SOLIDTEXTX, -SOLIDRISE, SOLIDWIDTH - SOLIDTEXTX, DEMO_POPUPROW - SOLIDRISE);
    PrimDesc solidrow = itemprim(solidband, SOLIDWIDTH, DEMO_POPUPROW, -SOLIDRISE);
    solidrow.items[0].rest[0] = static_cast<uint8_t>(-SOLIDTEXTX);
    solidrow.items[0].rest[1] = 0xFF;
    prims[altindex(DEMO_ALTSOLIDPOPUPROW)] = solidrow;
    prims[altindex(DEMO_ALTSOLIDPOPUPEDGE)] = framepart(0, SOLIDWIDTH, 14, 18, SOLIDRISE);
    prims[altindex(DEMO_ALTSOLIDPOPUPBOTTOM)] = framepart(0, SOLIDWIDTH, 0, 4, SOLIDRISE);
    prims[altindex(DEMO_ALTSOLIDPOPUPMARK)] = framepart(0, MARKWIDTH, 6, 12, SOLIDRISE);
    PrimStream area;
    area.rect(5, {ENTRYBOX}, -4, -2, 200, 16);
    prims[altindex(DEMO_ALTENTRYAREA)] = itemprim(area, 200, 16);
    PrimStream track;
    track.rect(5, {{90, 90, 110}}, 0, 3, DEMO_TRACKLENGTH, 7);
    prims[altindex(DEMO_ALTTRACK)] = itemprim(track, DEMO_TRACKLENGTH, CONTROL_ARROWSIZE);
    PrimStream vertical;
    vertical.rect(5, {{90, 90, 110}}, 3, 0, 7, FE_SLOTBARLENGTH);
    prims[altindex(DEMO_ALTVTRACK)] = itemprim(vertical, CONTROL_ARROWSIZE, FE_SLOTBARLENGTH);
}

} // namespace devdata
