// pigskinsw's program entry and window thread: the window procedure runs the
// display's mode switches, and activation stops and starts the sound and the
// loading thread; there is no pause lock and no 3D device.
#include "platform/app/winmain.h"

#include "host/thread.h"
#include "platform/app.h"
#include "platform/app/discgamebox.h"
#include "platform/app/loading.h"
#include "platform/app/sw/swmain.h"
#include "platform/appint.h"
#include "platform/crash.h"
#include "platform/disc.h"
#include "softbuild/display.h"
#include "sound/engine.h"

namespace {

const char* const CLASS_NAME = "KorvakPC";

// How long the window thread waits at the end for a game thread that did not
// say it is leaving: 2500 waits of 2 ms.
constexpr uint32_t STUCK_WAITS = 2500;
// The window thread's longest wait for its next message.
constexpr uint32_t PUMPWAIT_MS = 50;
// The high word of WM_ACTIVATE's wParam: the window is minimized.
constexpr uintptr_t MINIMIZED = 0xFFFF0000u;

HostThread* gamethread = nullptr;
// WM_DESTROY is served once: it can come from game main, a fatal error and
// the window's own destruction.
bool destroyed = false;

uint32_t APP_gamethread(void*)
{
    CRASH_enterthread();
    APP_gamemain();
    return 1;
}

HostWindow* APP_createwindow()
{
    int width = 0;
    int height = 0;
    HOST_screensize(&width, &height);
    return HOST_windowcreate(CLASS_NAME, CLASS_NAME, width, height, APP_windowproc);
}

void APP_endgamethread()
{
    if (!gamethread) return;
    if (!APP_gameleaving) {
        for (uint32_t i = 0; i < STUCK_WAITS && !HOST_threadwait(gamethread, 2); i++) {}
    } else {
        HOST_threadwait(gamethread, HOST_INFINITE);
    }
    HOST_threadclose(gamethread);
    gamethread = nullptr;
    APP_gamethreadnum = 0;
}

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
    AppState = APP_STARTING;
    APP_pausehook = nullptr;
    APP_window = nullptr;
    APP_exitcode = 0;
    APP_gameleaving = false;
    gamethread = nullptr;
    APP_gamethreadnum = 0;
    APP_resetpause();
    destroyed = false;
    DISC_gameboxhook = DISC_gamebox;

    if (!APP_start(show)) APP_fatal("Application could not be started.\n");

    HostMsg msg{};
    for (;;) {
        if (!HOST_peekmessage(&msg)) {
            HOST_waitmessage(PUMPWAIT_MS);
            continue;
        }
        if (msg.window == nullptr && msg.message == HOST_WM_QUIT) break;
        HOST_dispatchmessage(&msg);
    }

    if (HostWindow* window = APP_window.exchange(nullptr)) HOST_windowdestroy(window);
    AppState = APP_QUIT;
    APP_releasepause();
    APP_endgamethread();
    return static_cast<int>(static_cast<intptr_t>(msg.wparam));
}

int APP_start(int show)
{
    CLEAN_init();
    HostWindow* window = APP_createwindow();
    if (!window) return 0;
    APP_window = window;
    HOST_windowshow(window, show != 0);
    HOST_showcursor(false);

    HostThread* thread = HOST_threadcreate(APP_gamethread, nullptr, 0, true);
    if (!thread) return 0;
    gamethread = thread;
    APP_gamethreadnum = HOST_threadid(thread);
    HOST_threadsetpriority(HOST_currentthread(), HOST_PRIORITY_LOWEST);
    HOST_threadsetpriority(thread, HOST_PRIORITY_NORMAL);
    HOST_threadresume(thread);
    return 1;
}

intptr_t APP_windowproc(HostWindow* window, uint32_t message, uintptr_t wparam, intptr_t lparam)
{
    if (message >= HOST_WM_MOUSEFIRST && message <= HOST_WM_MOUSELAST) return 0;
    switch (message) {
    case HOST_WM_CREATE:
        return 0;
    case HOST_WM_DESTROY:
        if (!destroyed) {
            destroyed = true;
            CLEAN_shutdown();
            HOST_postquitmessage(APP_exitcode);
        }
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
        if (AppState == APP_QUIT)
            HOST_windowdestroy(window);
        else
            APP_requestquit();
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
