// pigskin3d's controller cursors: one set of figures tinted by list position,
// the carrier cursor tinted like the cursor of the controller carrying the
// ball, and each cursor's shape set on its figure.
#include "graphics/sprite.h"
#include "input/mouse.h"
#include "onfield/markers.h"
#include "onfield/usercontrol.h"
#include "scene/edge.h"
#include "scene/figure.h"

#include <cstring>

namespace {

// Accepts a null object, so callers can tint cursor slots that have no figure.
void colour(DisplayObject* object, const uint8_t c[3])
{
    if (object != nullptr) FIG_setcolour(object, c[0], c[1], c[2]);
}

} // namespace

// Walks the controller list until USER_NONE, so colours follow list position and not controller
// number. The copy kept in m.colours is what USER_cursorcolour later gives the carrier cursor, so
// this has to run first.
void USER_cursorcolours()
{
    UserMarkers& m = USER_markers;
    for (uint32_t i = 0; USER_listslot(i) != USER_NONE; ++i) {
        const uint8_t* c = USER_CURSORCOLOURS[i];
        std::memcpy(m.colours[i], c, 3);
        colour(m.cursors[i], c);
        if (m.pointers[i] != nullptr) EDGE_setcolour(m.pointers[i], EDGE_NOIMAGE, {c[0], c[1], c[2], -1});
        // Only the list entry that holds the mouse's controller goes on to tint the arrows.
        if (static_cast<int32_t>(USER_listslot(i)) != MOUSE_getcontrollerslot()) continue;
        for (DisplayObject* arrow : m.arrows) {
            if (arrow == nullptr) continue;
            FIG_setpalette(arrow, m.palettes[1]);
            colour(arrow, c);
        }
    }
}

void USER_cursorcolour(int32_t index)
{
    UserMarkers& m = USER_markers;
    // An index out of range, such as -1, falls back to the carrier cursor's own table colour. The
    // corrected index is what carriercolour records.
    if (index < 0 || index > static_cast<int32_t>(USER_CARRIERCURSOR)) index = USER_CARRIERCURSOR;
    const uint8_t* c =
        index == static_cast<int32_t>(USER_CARRIERCURSOR) ? USER_CURSORCOLOURS[USER_CARRIERCURSOR] : m.colours[index];
    std::memcpy(m.colours[USER_CARRIERCURSOR], c, 3);
    colour(m.cursors[USER_CARRIERCURSOR], c);
    m.carriercolour = static_cast<uint8_t>(index);
}

void USER_setplayercursor(int32_t cursor, int32_t controller)
{
    if (cursor < 0 || cursor >= static_cast<int32_t>(USER_CURSORS)) return;
    DisplayObject* object = USER_markers.cursors[cursor];
    if (object == nullptr) return;
    const uint16_t shape = USER_cursorshape(cursor, controller);
    // An unchanged shape is not set again. The null test comes before the shape is recorded, so a
    // cursor without a figure is not marked as done.
    if (USER_markers.cursorshape[cursor] == shape) return;
    USER_markers.cursorshape[cursor] = shape;
    SPR_setanimation(object, shape);
}
