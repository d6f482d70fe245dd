// The tournament screens' demo prims: the entries' list in its 8-row and
// 16-row forms, the bracket of each form (every slot's two names, two scores
// and two helmets at its place), the selected game's frame and its marker.
#include "devdata/demoset.h"
#include "devdata/prim_writer.h"
#include "frontend/feprims.h"

namespace devdata {

namespace {

const PrimColour GOLD = {255, 200, 40};
const PrimColour WHITE = {240, 240, 240};

uint8_t pictureindex(uint32_t slot)
{
    return static_cast<uint8_t>(slot + 1);
}

PrimDesc listprim(uint8_t rows, int16_t top, int16_t rowstep)
{
    ControlLayout layout;
    layout.firstslot = 1;
    layout.rows = rows;
    layout.columns = FE_TOURLISTCOLUMNS;
    layout.left = 60;
    layout.top = top;
    layout.rowstep = rowstep;
    layout.columnstep = 60;
    layout.width = 200;
    layout.listarrows = true;
    return demo_controlprim(layout);
}

// A box of a bracket slot: helmets side by side, the names under them with
// the scores after them.
PrimDesc treeprim(int32_t count)
{
    PrimStream stream;
    uint32_t slots = count == 16 ? 15 : 7;
    for (uint32_t s = 0; s < slots; s++) {
        int16_t x = FE_tourplacex(count, s), y = FE_tourplacey(count, s);
        for (uint32_t side = 0; side < 2; side++) {
            uint32_t first = 1 + FE_TOURSLOTTEXTS * s;
            stream.picture(static_cast<int16_t>(x + 2 + 34 * side), y, pictureindex(FE_TOURHELMETSLOT + 2 * s + side));
            stream.slottext(false, 1, static_cast<int16_t>(x + 2), static_cast<int16_t>(y + 52 + 14 * side),
                            static_cast<uint8_t>(first + side));
            stream.slottext(false, 1, static_cast<int16_t>(x + 66), static_cast<int16_t>(y + 52 + 14 * side),
                            static_cast<uint8_t>(first + 2 + side));
        }
    }
    return bare_prim(stream);
}

} // namespace

void demo_tourprims(std::map<uint32_t, PrimDesc>& prims)
{
    prims[FE_PRIM_TOURLIST8 / 4] = listprim(8, 170, 20);
    prims[FE_PRIM_TOURLIST16 / 4] = listprim(16, 130, 18);
    prims[FE_PRIM_TOURLISTBAR / 4] = demo_cursorbarprim(1, -1);
    prims[FE_PRIM_TOURMENUBAR / 4] = demo_cursorbarprim(1, -1);
    prims[FE_PRIM_TOURTREE8 / 4] = treeprim(8);
    prims[FE_PRIM_TOURTREE16 / 4] = treeprim(16);
    PrimStream left, right, marker;
    left.rect(5, {GOLD}, -4, -4, 0, 84);
    right.rect(5, {GOLD}, 90, -4, 94, 84);
    marker.rect(5, {WHITE}, 30, -8, 60, -4);
    prims[FE_PRIM_TOURFRAMELEFT / 4] = bare_prim(left);
    prims[FE_PRIM_TOURFRAMERIGHT / 4] = bare_prim(right);
    prims[FE_PRIM_TOURMARKER / 4] = bare_prim(marker);
}

} // namespace devdata
