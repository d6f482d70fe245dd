// Inside the window back end: what its files share.  Only this folder
// includes SDL's headers.
#pragma once

#include <SDL.h>

#include <cstdint>

// Takes one desktop event: keys, mouse, focus, close and the window's own
// events (sdl_events.cpp).
void SDLWIN_event(const SDL_Event& event);
// A new window starts active.
void SDLWIN_eventsreset();
// The window needs drawing again (exposed, resized).
void SDLWIN_redraw();
void SDLWIN_togglefullscreen();

// The mouse's capture (sdl_mouse.cpp), all on the window thread: reset when
// the window opens; update after each round of events holds the mouse in
// relative mode while the window has the focus, the program reads the mouse
// and nothing gave it back; focus follows the window's focus (a gain ends a
// give-back); give back frees it (Alt+Tab, a box) until the next click in the
// window (click: true when that click took the mouse back) or focus gain;
// close frees it for good.
void SDLWIN_mousereset();
void SDLWIN_mouseupdate();
void SDLWIN_mousefocus(bool active);
void SDLWIN_mousegiveback(const char* why);
bool SDLWIN_mouseclick();
void SDLWIN_mouseclose();

// Controllers and joysticks (sdl_pads.cpp): an event of theirs is taken and
// true returned; close lets every one go.
bool SDLWIN_padevent(const SDL_Event& event);
void SDLWIN_padsclose();

// The DirectInput key code of a scancode; 0 when it has none (sdl_keys.cpp).
uint32_t SDLWIN_keycode(SDL_Scancode scancode);

// Lets go of SDL subsystems; the last one out lets go of SDL itself (its
// desktop-bus connection included), so nothing of it outlives its use.
void SDLWIN_quit(uint32_t subsystems);

// The first device of a DirectInput type in the input machine, or -1.
int SDLWIN_firstdevice(uint8_t type);
