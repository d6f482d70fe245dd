// The mouse pointer's contexts: a stack of them, one per screen or game phase
// that uses the mouse in its own way, each with a pointer mode that turns the
// mouse into a controller mask; the cursor shapes it draws.
#pragma once

#include <cstdint>

struct DisplayObject;
struct DragItem;
struct PrmInstance;

using PointerDragRoutine = int32_t (*)(int32_t reference, int32_t key, DragItem* item);

// Pointer modes.
constexpr uint8_t MOUSE_MODENONE = 0;   // no pointer
constexpr uint8_t MOUSE_MODESCREEN = 1; // front-end screens, pause menu
constexpr uint8_t MOUSE_MODETEAMSELECT = 2;
constexpr uint8_t MOUSE_MODECOINTOSS = 3;
constexpr uint8_t MOUSE_MODEPLAYCALL = 4; // play-calling screen
constexpr uint8_t MOUSE_MODESTEER = 5;
constexpr uint8_t MOUSE_MODEPLAY = 6; // on-field play (also the loading screen's own context)
constexpr uint8_t MOUSE_MODEIDLE = 7;
constexpr uint8_t MOUSE_MODEKICK = 8;    // kick meter
constexpr uint8_t MOUSE_MODEOVERLAY = 9; // on-field message overlays
constexpr uint8_t MOUSE_MODEPOPUP = 10;  // popup menus
constexpr uint8_t MOUSE_MODESTICK = 11;  // mouse steering of the in-game helpers
constexpr uint8_t MOUSE_MODEEDITOR = 12; // on-field play editor
constexpr uint8_t MOUSE_MODEREPLAY = 13; // instant replay
constexpr uint8_t MOUSE_MODES = 14;
constexpr int32_t MOUSE_ANYCONTEXT = 15;

// Context flags.
constexpr uint16_t MOUSE_SHOWN = 0x04;    // the cursor is shown
constexpr uint16_t MOUSE_READ = 0x08;     // the mouse is read
constexpr uint16_t MOUSE_WAKE = 0x10;     // show the cursor and start reading when the mouse is used
constexpr uint16_t MOUSE_OWNPRIMS = 0x20; // hot spots come from the context's own prim set

// Event bits, rebuilt every tick.
constexpr uint8_t MOUSE_B1DOWN = 0x01;
constexpr uint8_t MOUSE_B2DOWN = 0x02;
constexpr uint8_t MOUSE_B1CHANGED = 0x04;
constexpr uint8_t MOUSE_B2CHANGED = 0x08;
constexpr uint8_t MOUSE_EDGELEFT = 0x10;
constexpr uint8_t MOUSE_EDGERIGHT = 0x20;
constexpr uint8_t MOUSE_EDGETOP = 0x40;
constexpr uint8_t MOUSE_EDGEBOTTOM = 0x80;
constexpr uint8_t MOUSE_B1PRESSED = MOUSE_B1DOWN | MOUSE_B1CHANGED;
constexpr uint8_t MOUSE_B2PRESSED = MOUSE_B2DOWN | MOUSE_B2CHANGED;

constexpr uint32_t MOUSE_SHAPES = 4;
constexpr int32_t MOUSE_SHAPEDRAG = 3;
constexpr int32_t MOUSE_HOTX = 6; // the cursor shape's hot point, from its top left
constexpr int32_t MOUSE_HOTY = 6;
constexpr int32_t MOUSE_DEADZONE = 10; // pixels around the reference that steer nowhere
constexpr int32_t MOUSE_STEERBOX = 30; // the steering box's clip, -30..30 on both axes

// An in-memory record on the heap; the current context is the top of the stack.
struct PointerContext {
    PointerContext* link; // the context below
    uint8_t mode;         // MOUSE_MODE*
    int16_t movex, movey; // the mouse movement of this tick
    int16_t x, y;         // the pointer (a virtual position in the steering modes)
    int16_t refx, refy;   // the centre the steering modes measure from
    int16_t clipleft, cliptop, clipright, clipbottom;
    int16_t speedx, speedy;  // in 1/256
    DisplayObject* cursor;   // the current cursor shape
    PointerDragRoutine drag; // called every tick while a drag runs
    DragItem* dragitem;      // the item being dragged
    PrmInstance* primset;    // the own prim set of MOUSE_OWNPRIMS
    int32_t tick;            // until this game tick a press of button 1 is a second press
    uint16_t flags;          // MOUSE_SHOWN, ...
    uint8_t events;          // MOUSE_B1DOWN, ...: sticky across the stack
    uint8_t moved;           // bit 0: the pointer moved this tick; sticky
};

// Starts the pointer (shutting a running one down first): the mouse device,
// the cursor's view, the cursor shapes of "mouse1.dat", the default context
// and a context in mode 0.
void MOUSE_init();
// Removes the system cursor, drops every hot spot, destroys the cursor shapes
// and view, and pops every context.
void MOUSE_shutdown();
// Pushes a copy of the current context (copy != 0) or of the default one, in
// the mode given.
void MOUSE_pushcontext(int32_t copy, int32_t mode);
// Pops the current context when its mode is the one given (15: any).
void MOUSE_popcontext(int32_t mode);
// The current context, or null.
PointerContext* MOUSE_context();
// The mode (0-13) of the current context, -1 when there is none.
int32_t MOUSE_contextmode();
// x | y << 16 of the current context's pointer.
int32_t MOUSE_getpos();
// Shape 0..3 (0 normal, 3 while dragging) becomes the current context's
// cursor, placed at the pointer; the others are hidden.
void MOUSE_setshape(int32_t shape);
// 1 in the mouse-steering mode (11).
int32_t MOUSE_issteermode();
// The cursor shapes (null before they are loaded), for inspection.
DisplayObject* MOUSE_shape(int32_t shape);
