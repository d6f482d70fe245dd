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
