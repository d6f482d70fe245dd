// The desktop's mouse while the program reads it as its pointer: held in
// SDL's relative mode (hidden, kept in the window, its motion still reported
// past the window's edge) while the window has the focus, and given back on
// focus loss, on Alt+Tab, on a message box and when the window closes, as
// DirectInput's exclusive mouse does on the system.
#include "host/dinput.h"
#include "host/log.h"
#include "host/sdl/sdl_internal.h"
#include "host/video.h"
#include "host/window.h"

#include <atomic>
#include <cstdio>

namespace {

struct Capture {
    bool held = false;      // relative mode asked of SDL
    bool active = true;     // the window has the focus
    bool givenback = false; // Alt+Tab or a box: free until a click in the window or the focus comes back
    const char* givenwhy = "";
    uint32_t boxes = 0; // HOST_msgboxshown() when last looked at
};

Capture g_capture; // the window thread's own
std::atomic<bool> g_held{false};

void mouse_set(bool hold, const char* why)
{
    if (hold == g_capture.held) return;
    g_capture.held = hold;
    g_held = hold;
    // SDL may refuse (a desktop without relative motion); its own report
    // says what the desktop does.
    SDL_SetRelativeMouseMode(hold ? SDL_TRUE : SDL_FALSE);
    char line[160];
    std::snprintf(line, sizeof line, "window: the mouse is %s (%s); SDL reports relative mode %s\n",
                  hold ? "held" : "free", why, SDL_GetRelativeMouseMode() ? "on" : "off");
    HOST_log(line);
}

} // namespace

void SDLWIN_mousereset()
{
    g_capture = Capture{};
    g_capture.boxes = HOST_msgboxshown();
    g_held = false;
}

void SDLWIN_mouseupdate()
{
    Capture& c = g_capture;
    if (uint32_t boxes = HOST_msgboxshown(); boxes != c.boxes) {
        c.boxes = boxes;
        SDLWIN_mousegiveback("a message box");
    }
    if (!c.active) {
        mouse_set(false, "the focus is lost");
    } else if (c.givenback) {
        mouse_set(false, c.givenwhy);
    } else if (!HOST_dimouseheld()) {
        mouse_set(false, "the program does not read it");
    } else {
        mouse_set(true, "the program reads it");
    }
}

void SDLWIN_mousefocus(bool active)
{
    g_capture.active = active;
    if (active) g_capture.givenback = false;
    SDLWIN_mouseupdate();
}

void SDLWIN_mousegiveback(const char* why)
{
    g_capture.givenback = true;
    g_capture.givenwhy = why;
    mouse_set(false, why);
}

bool SDLWIN_mouseclick()
{
    const bool takenback = g_capture.givenback;
    g_capture.givenback = false;
    return takenback;
}

void SDLWIN_mouseclose()
{
    mouse_set(false, "the window closes");
}

bool HOST_videomouseheld()
{
    return g_held;
}
