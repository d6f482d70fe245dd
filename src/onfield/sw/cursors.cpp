// pigskinsw's controller cursors: figures made once per colour slot in the
// slot's palette and never recoloured.  The k-th active controller takes
// colour slot k, its cursors and its edge pointer, whose arrows take the
// slot's palette; the carrier cursor is the chosen slot's own carrier figure,
// shown alone; a new shape restarts the figure and the icon it comes from.
#include "graphics/object.h"
#include "graphics/sprite.h"
#include "onfield/markers.h"
#include "onfield/usercontrol.h"
#include "scene/edge.h"
#include "scene/figure.h"

#include <cstring>

namespace {

// A pointer's arrows take the palette of its colour slot's cursors, the
// default slot's while no controller has the slot.
void pointercolour(uint32_t pointer, uint32_t slot)
{
    const UserMarkers& m = USER_markers;
    if (m.pointers[pointer] == nullptr) return;
    const uint8_t* c = USER_CURSORCOLOURS[slot];
    EDGE_setcolour(m.pointers[pointer], EDGE_NOIMAGE, {c[0], c[1], c[2], FIG_palette(m.palettes[1 + slot])});
}

} // namespace

void USER_cursorcolours()
{
    UserMarkers& m = USER_markers;
    for (uint32_t i = 0; i < USER_CARRIERCURSOR; ++i) {
        m.controllers[i] = USER_NOLABEL;
        OBJ_hide(m.cursors[i]);
        pointercolour(i, USER_CARRIERCURSOR);
    }
    for (uint32_t i = 0; i < USER_CARRIERCURSOR && USER_listslot(i) != USER_NONE; ++i) {
        m.controllers[i] = USER_listslot(i);
        std::memcpy(m.colours[i], USER_CURSORCOLOURS[i], 3);
        OBJ_show(m.cursors[i]);
        pointercolour(i, i);
    }
}

void USER_cursorcolour(int32_t index)
{
    UserMarkers& m = USER_markers;
    if (index < 0 || index > static_cast<int32_t>(USER_CARRIERCURSOR)) index = USER_CARRIERCURSOR;
    for (DisplayObject* carrier : m.slotcarriers)
        OBJ_hide(carrier);
    DisplayObject* chosen = OBJ_show(m.slotcarriers[index]);
    if (m.cursors[USER_CARRIERCURSOR] != chosen) {
        m.cursors[USER_CARRIERCURSOR] = chosen;
        m.cursorshape[USER_CARRIERCURSOR] = 0; // its shape is set anew
    }
    const uint8_t* c =
        index == static_cast<int32_t>(USER_CARRIERCURSOR) ? USER_CURSORCOLOURS[USER_CARRIERCURSOR] : m.colours[index];
    std::memcpy(m.colours[USER_CARRIERCURSOR], c, 3);
    m.carriercolour = static_cast<uint8_t>(index);
}

void USER_setplayercursor(int32_t cursor, int32_t controller)
{
    if (cursor < 0 || cursor >= static_cast<int32_t>(USER_CURSORS)) return;
    UserMarkers& m = USER_markers;
    DisplayObject* object = m.cursors[cursor];
    if (object == nullptr) return;
    const uint16_t shape = USER_cursorshape(cursor, controller);
    if (m.cursorshape[cursor] == shape) return;
    m.cursorshape[cursor] = shape;
    SPR_setanimation(object, shape);
    FIG_restartanimation(object);
    // The icon of the shape (the arrow's, or the plain marker's) starts again.
    DisplayObject* icon = m.arrows[shape == USER_ANIMARROW ? 0 : 1];
    if (icon != nullptr) FIG_restartanimation(icon);
}
