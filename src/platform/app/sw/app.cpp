// pigskinsw's program entry and window procedure: the window procedure runs the
// display's mode switches, and activation stops and starts the sound and the
// loading thread; there is no pause lock and no 3D device.
#include "platform/app/winmain.h"

#include "platform/app.h"
#include "platform/app/loading.h"
#include "platform/app/program.h"
#include "platform/app/sw/swmain.h"
#include "platform/appint.h"
#include "softbuild/display.h"
#include "sound/engine.h"

namespace {

// The high word of WM_ACTIVATE's wParam: the window is minimized.
constexpr uintptr_t MINIMIZED = 0xFFFF0000u;

const AppProgram PROGRAM = {APP_windowproc, APP_gamemain};

// The sound engine's pause hook and the loading thread follow activation.
void APP_follow(bool active)
{
    if (AppPauseRoutine hook = APP_pausehook) hook(active ? 1 : 0);
    if (active)
        LOAD_resume();
    else
        LOAD_suspend();
}

} // namespace

int WinMain(void*, void*, const char*, int show)
{
    return APP_runprogram(&PROGRAM, show);
}

intptr_t APP_windowproc(HostWindow* window, uint32_t message, uintptr_t wparam, intptr_t lparam)
{
    if (message >= HOST_WM_MOUSEFIRST && message <= HOST_WM_MOUSELAST) return 0;
    switch (message) {
    case HOST_WM_CREATE:
        return 0;
    case HOST_WM_DESTROY:
        APP_windowdestroyed();
        return 0;
    case HOST_WM_ACTIVATE:
        if (wparam & MINIMIZED) {
            if (AppPauseRoutine hook = APP_pausehook) hook(0);
            LOAD_suspend();
        } else {
            APP_activate(static_cast<int32_t>(wparam & 0xFFFF));
            APP_follow(true);
        }
        return 0;
    case HOST_WM_ACTIVATEAPP:
        APP_activate(wparam != 0 ? 1 : 0);
        APP_follow(wparam != 0);
        return 0;
    case HOST_WM_CLOSE:
        APP_windowclose(window);
        return 0;
    case APP_WM_ERRORBOX:
        APP_errorbox(window, reinterpret_cast<const char*>(wparam));
        return 0;
    case HOST_WM_KEYDOWN:
    case HOST_WM_QUERYNEWPALETTE:
    case APP_WM_LOCALHOST:
        return 0;
    case HOST_WM_SETCURSOR:
        return 1;
    case HOST_WM_PALETTECHANGED:
        if (wparam == reinterpret_cast<uintptr_t>(window))
            return HOST_defwindowproc(window, HOST_WM_PALETTECHANGED, wparam, 0);
        return 0;
    case APP_WM_SOUNDDRIVER:
        return SND_driverstartstop(message, wparam, lparam);
    case SW_WM_SETMODE:
        winSetDisplayMode(SW_display.width, SW_display.height, SW_display.depth);
        SW_display.switched = 1;
        return 0;
    default:
        return HOST_defwindowproc(window, message, wparam, lparam);
    }
}
