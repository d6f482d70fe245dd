// The desktop's events: focus and close become the window's activation and
// close messages, keys go to the first keyboard of the input machine and to
// the window as key messages, the mouse to the first mouse (Alt+Tab and a
// click also move the mouse's capture, sdl_mouse.cpp); and the test
// hooks that push such events through SDL's own queue.
#include "host/inputmachine.h"
#include "host/keymsg.h"
#include "host/sdl/sdl_internal.h"
#include "host/video.h"
#include "host/window.h"

namespace {

// The program is active until the desktop says otherwise, so that only
// changes reach the window procedure.
bool g_active = true;

// A notch of the wheel, as the system counts it.
constexpr int32_t kWheelNotch = 120;

// The mouse button whose click took the mouse back (after Alt+Tab or a
// box), or 0: that click is the user's reach for the window, so neither its
// press nor its release goes to the game, where it would choose whatever the
// pointer stood on.
uint8_t g_takebackbutton = 0;

void events_activate(bool active)
{
    if (active == g_active) return;
    g_active = active;
    if (!active) HOST_keymessagereset();
    SDLWIN_mousefocus(active);
    HOST_injectactivate(active);
}

void events_window(const SDL_WindowEvent& event)
{
    switch (event.event) {
    case SDL_WINDOWEVENT_FOCUS_GAINED:
    case SDL_WINDOWEVENT_RESTORED:
        events_activate(true);
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
    case SDL_WINDOWEVENT_MINIMIZED:
        events_activate(false);
        break;
    case SDL_WINDOWEVENT_CLOSE:
        HOST_injectclose();
        break;
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        SDLWIN_redraw();
        break;
    default:
        break;
    }
}

void events_key(const SDL_KeyboardEvent& event)
{
    bool down = event.type == SDL_KEYDOWN;
    if (event.repeat) return; // a held key stays down; the game counts its own repeats
    if (event.keysym.scancode == SDL_SCANCODE_RETURN && (event.keysym.mod & KMOD_ALT)) {
        // Alt+Enter belongs to the window, not to the game.
        if (down) SDLWIN_togglefullscreen();
        return;
    }
    // Alt+Tab that reaches the window (no desktop took it) still means the
    // user wants the mouse back.
    if (down && event.keysym.scancode == SDL_SCANCODE_TAB && (event.keysym.mod & KMOD_ALT))
        SDLWIN_mousegiveback("Alt+Tab");
    uint32_t code = SDLWIN_keycode(event.keysym.scancode);
    if (code == 0) return;
    HOST_inputkey(SDLWIN_firstdevice(HOST_DIDEVTYPE_KEYBOARD), code, down);
    HOST_keymessage(code, down);
}

// SDL's left, middle, right, back and forward buttons as DirectInput numbers them.
int events_mousebutton(uint8_t button)
{
    switch (button) {
    case SDL_BUTTON_LEFT:
        return 0;
    case SDL_BUTTON_RIGHT:
        return 1;
    case SDL_BUTTON_MIDDLE:
        return 2;
    case SDL_BUTTON_X1:
        return 3;
    default:
        return -1;
    }
}

} // namespace

void SDLWIN_eventsreset()
{
    g_active = true;
    HOST_keymessagereset();
}

int SDLWIN_firstdevice(uint8_t type)
{
    std::vector<HostInputDeviceSpec> devices = HOST_inputdevices();
    for (size_t i = 0; i < devices.size(); ++i)
        if (devices[i].type == type) return static_cast<int>(i);
    return -1;
}

void SDLWIN_event(const SDL_Event& event)
{
    if (SDLWIN_padevent(event)) return;
    switch (event.type) {
    case SDL_QUIT:
        HOST_injectclose();
        break;
    case SDL_WINDOWEVENT:
        events_window(event.window);
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        events_key(event.key);
        break;
    case SDL_MOUSEMOTION:
        HOST_inputmove(SDLWIN_firstdevice(HOST_DIDEVTYPE_MOUSE), event.motion.xrel, event.motion.yrel, 0);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        if (event.type == SDL_MOUSEBUTTONDOWN && SDLWIN_mouseclick()) {
            g_takebackbutton = event.button.button;
            break;
        }
        if (event.type == SDL_MOUSEBUTTONUP && event.button.button == g_takebackbutton) {
            g_takebackbutton = 0;
            break;
        }
        if (int button = events_mousebutton(event.button.button); button >= 0)
            HOST_inputbutton(SDLWIN_firstdevice(HOST_DIDEVTYPE_MOUSE), static_cast<uint32_t>(button),
                             event.type == SDL_MOUSEBUTTONDOWN);
        break;
    case SDL_MOUSEWHEEL: {
        int32_t notches = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y : event.wheel.y;
        HOST_inputmove(SDLWIN_firstdevice(HOST_DIDEVTYPE_MOUSE), 0, 0, notches * kWheelNotch);
        break;
    }
    default:
        break;
    }
}

bool HOST_videopushkey(int scancode, bool down, bool alt)
{
    if (!HOST_videorunning() || scancode <= SDL_SCANCODE_UNKNOWN || scancode >= SDL_NUM_SCANCODES) return false;
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.scancode = static_cast<SDL_Scancode>(scancode);
    event.key.keysym.sym = SDL_GetKeyFromScancode(event.key.keysym.scancode);
    event.key.keysym.mod = alt ? KMOD_LALT : KMOD_NONE;
    return SDL_PushEvent(&event) == 1;
}

bool HOST_videopushfocus(bool gained)
{
    if (!HOST_videorunning()) return false;
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = gained ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST;
    return SDL_PushEvent(&event) == 1;
}

bool HOST_videopushclose()
{
    if (!HOST_videorunning()) return false;
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = SDL_WINDOWEVENT_CLOSE;
    return SDL_PushEvent(&event) == 1;
}

bool HOST_videopushclick()
{
    if (!HOST_videorunning()) return false;
    bool pushed = true;
    for (bool down : {true, false}) {
        SDL_Event event{};
        event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        event.button.button = SDL_BUTTON_LEFT;
        event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        event.button.clicks = 1;
        pushed = SDL_PushEvent(&event) == 1 && pushed;
    }
    return pushed;
}
