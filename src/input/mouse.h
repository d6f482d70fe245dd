// The mouse pointer as a controller and over the 2D screens: the mouse slot,
// the per-tick update, the steering stick, the hot spots made from the items
// of prm objects, and drag and drop.
#pragma once

#include "input/pointer.h"

#include <cstdint>

struct ButtonLayout;
struct PrimOverride;

// The controller slot of the mouse, -1 when none is registered.
void MOUSE_setcontrollerslot(int32_t slot);
int32_t MOUSE_getcontrollerslot();
// Once per tick from the controller polls: reads the mouse, moves the
// pointer, writes the mouse slot's mask through the mode and draws the cursor.
void MOUSE_update();
// The pointer's offset from its dead zone as a stick, -255..255 on each axis
// (0 unless the mouse slot's mask has the mouse-stick bit).
void MOUSE_stickpos(int32_t* x, int32_t* y);

// What the pointer's modes ask of the game floors above them, set by the files
// that answer.  A hook left null answers as if no game, play editor or menu ran:
// 0, no layout (the stiff-arm directions steer nothing), and nothing opens or closes.
struct MouseModeHooks {
    int32_t (*balldead)();                             // 1 while the ball is dead between plays
    int32_t (*handsoff)();                             // the hands-off option
    const ButtonLayout* (*buttonlayout)(int32_t slot); // the slot's on-field button layout
    int32_t (*editing)();                              // 1 while the play editor creates a play
    void (*editormenu)();                              // opens the play editor's on-field menu
    void (*controllerpopup)(int32_t slot);             // opens the slot's on-field command popup
    void (*closepopup)();                              // closes the open popup menu
};
extern MouseModeHooks MOUSE_modehooks;

// ---- hot spots ------------------------------------------------------------------------

// A screen item under the pointer; in one list by ascending sort key.
struct HotSpot {
    HotSpot* next;
    PrimOverride* record; // the item's pointer record
    int16_t prim;         // the prm object's index on the prm stack
    int16_t group;        // the item group (sub-prim) index, -1 for the object
    int16_t reference;    // the item group's reference byte, sign-extended
    int16_t item;         // the item's index in its group
    uint16_t key;         // the first word of the item's rectangle record
    int32_t sortkey;      // the prim's depth << 16 minus the group
};

// Per frame from the screens that use hot spots: drops the spots the pointer
// left, makes spots for the items it entered and dispatches the presses; 2
// when a press was handled and not remembered, 1 when nothing took it.
int32_t MOUSE_updatehotspots();
// Removes the system cursor, calls every spot's leave routine and frees them.
void MOUSE_clearhotspots();
// The prm object at stack index prim now sits at newindex (-1: it is gone,
// its spots are dropped).  The result is not used.
int32_t MOUSE_rekeyhotspots(int32_t prim, int32_t newindex);
// The spots in list order, for inspection.
const HotSpot* MOUSE_firsthotspot();

// ---- drag and drop ----------------------------------------------------------------------

// The routines a drag item's creator gives.
struct DragRoutines {
    PointerDragRoutine begin;
    PointerDragRoutine move;
    PointerDragRoutine drop;
};

constexpr uint16_t MOUSE_DRAGGING = 0x01;

// An in-memory record on the heap, zero-filled at creation.
struct DragItem {
    PointerDragRoutine begin, move, drop;
    PrimOverride* source; // the record it was grabbed from
    PrimOverride* target; // the record of the drop target
    DisplayObject* image; // the drag image
    int16_t grabx, graby; // the pointer's offset from the group grabbed
    void* owner;          // set by the creator
    int16_t prim;         // the source's prm stack index
    uint16_t flags;       // MOUSE_DRAGGING
};

DragItem* MOUSE_newdragitem(const DragRoutines* routines, uint16_t flags);
// Frees the item (and its drag image); null is ignored.
void MOUSE_freedragitem(DragItem* item);
// Starts the drag: image, grab offset and the drag cursor; 0.
int32_t MOUSE_begindrag(int32_t reference, int32_t key, DragItem* item);
// The usual move routine: 0 while button 1 is down, else the drop (1).
int32_t MOUSE_dragmove(int32_t reference, int32_t key, DragItem* item);
// From drop routines: drops on the first target spot and ends the drag; 0.
int32_t MOUSE_enddrag(int32_t reference, int32_t key, DragItem* item);
// The first spot that is a drop target of the item, or null.
const HotSpot* MOUSE_finddroptarget(const DragItem* item);
