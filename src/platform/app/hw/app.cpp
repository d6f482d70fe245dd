// pigskin3d's program entry and window procedure.
#include "platform/app/winmain.h"

#include "graphics/display.h"
#include "graphics/glide.h"
#include "platform/app.h"
#include "platform/app/gamemain.h"
#include "platform/app/program.h"
#include "platform/appint.h"
#include "sound/engine.h"

namespace {

void* instance = nullptr; // the program's instance handle; the host has no use for it

const AppProgram PROGRAM = {APP_wndproc, GAME_main};

} // namespace

int WinMain(void* program, void*, const char*, int show)
{
    // Whether the Glide library loads changes nothing: display start selects
    // Direct3D either way.
    GLIDE_load();
    instance = program;
    return APP_runprogram(&PROGRAM, show);
}

intptr_t APP_wndproc(HostWindow* window, uint32_t message, uintptr_t wparam, intptr_t lparam)
{
    if (message >= HOST_WM_MOUSEFIRST && message <= HOST_WM_MOUSELAST) return 0;
    switch (message) {
    case HOST_WM_CREATE:
        return 0;
    case HOST_WM_DESTROY:
        APP_windowdestroyed();
        return 0;
    case HOST_WM_ACTIVATE:
        APP_activate(static_cast<int32_t>(wparam & 0xFFFF));
        return 0;
    case HOST_WM_CLOSE:
        APP_windowclose(window);
        return 0;
    case APP_WM_ERRORBOX:
        APP_errorbox(window, reinterpret_cast<const char*>(wparam));
        return 0;
    case HOST_WM_ACTIVATEAPP:
    case HOST_WM_KEYDOWN:
    case HOST_WM_QUERYNEWPALETTE:
    case HOST_WM_USER + 2:
        return 0;
    case GLIDE_WM_SETMODE:
        // The Glide window belongs to this thread: set mode waits for it here.
        if (lparam) GLIDE_servewindow(reinterpret_cast<GlideModeRecord*>(lparam), window);
        return 0;
    case APP_WM_LOCALHOST:
        // Named events of a network layer that this program does not have.
        return 0;
    case HOST_WM_SETCURSOR:
        return 1; // no cursor over the window
    case HOST_WM_SYSKEYDOWN:
        if (wparam == 'C') {
            DISP_snapshotkey();
            return 0;
        }
        return HOST_defwindowproc(window, message, wparam, lparam);
    case HOST_WM_PALETTECHANGED:
        if (wparam == reinterpret_cast<uintptr_t>(window))
            return HOST_defwindowproc(window, HOST_WM_PALETTECHANGED, wparam, 0);
        return 0;
    case APP_WM_SOUNDDRIVER:
        return SND_driverstartstop(message, wparam, lparam);
    default:
        return HOST_defwindowproc(window, message, wparam, lparam);
    }
}
