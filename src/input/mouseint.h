// What the files of the mouse pointer share: the module state.
#pragma once

#include "input/ctrl.h"
#include "input/mouse.h"
#include "platform/archive.h"

#include <cstdint>

struct DisplayLayer;
struct Viewport;

struct MouseState {
    PointerContext* top = nullptr; // the current context
    PointerContext defaults = {};  // copied when a screen pushes a fresh context
    DisplayObject* shapes[MOUSE_SHAPES] = {};
    HotSpot* spots = nullptr;
    HotSpot pressed = {}; // the spot at which the last button-1 dispatch stopped, or all zero
    int32_t device = -1;  // the mouse's device index
    int32_t slot = -1;    // its controller slot
    bool loaded = false;  // the cursor shapes exist
    bool running = false; // between MOUSE_init and MOUSE_shutdown
    Viewport* view = nullptr;
    DisplayLayer* layer = nullptr; // the cursor view's layer: the shapes and drag images
    ArchiveHandle archive = ARC_NONE;
};

extern MouseState MOUSE_state;

// Calls every spot's leave routine and frees them (the system cursor stays).
void MOUSE_dropspots();
// The per-tick routine of a mode, for the on-push routine of mode 12.
ControllerButtons MOUSE_modetick(PointerContext* context);
// The on-push routine of the context's mode.
void MOUSE_modepush(PointerContext* context);
// Places the context's cursor shape at the pointer and shows it, hiding the
// other shapes.
void MOUSE_showcursor(const PointerContext* context);
