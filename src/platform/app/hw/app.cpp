// The program entry and the window thread with its window procedure.
#include "platform/app/winmain.h"

#include "graphics/display.h"
#include "graphics/glide.h"
#include "host/thread.h"
#include "platform/app.h"
#include "platform/app/discgamebox.h"
#include "platform/app/gamemain.h"
#include "platform/appint.h"
#include "platform/crash.h"
#include "platform/disc.h"
#include "sound/engine.h"

namespace {

const char* const CLASS_NAME = "KorvakPC";

// How long the window thread waits at the end for a game thread that did not
// say it is leaving: 2500 waits of 2 ms.
constexpr uint32_t STUCK_WAITS = 2500;
// The window thread's longest wait for its next message.
constexpr uint32_t PUMPWAIT_MS = 50;

void* instance = nullptr; // the program's instance handle; the host has no use for it
HostThread* gamethread = nullptr;
// WM_DESTROY is served once: it can come from game main, a fatal error and
// the window's own destruction.
bool destroyed = false;

uint32_t APP_gamethread(void*)
{
    CRASH_enterthread();
    GAME_main();
    return 1;
}

// A full-screen pop-up window the size of the screen; the host keeps no
// window classes, so the class name only names the window.
HostWindow* APP_createwindow()
{
    int width = 0;
    int height = 0;
    HOST_screensize(&width, &height);
    return HOST_windowcreate(CLASS_NAME, CLASS_NAME, width, height, APP_wndproc);
}

// Waits for the game thread, so that nothing of the game runs on while the
// program exits.  One that did not end the program itself was told to quit; it
// is given up after a while in case it is stuck.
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

} // namespace

int WinMain(void* program, void*, const char*, int show)
{
    // Whether the Glide library loads changes nothing: display start selects
    // Direct3D either way.
    GLIDE_load();
    AppState = APP_STARTING;
    APP_pausehook = nullptr;
    APP_window = nullptr;
    APP_exitcode = 0;
    APP_gameleaving = false;
    gamethread = nullptr;
    APP_gamethreadnum = 0;
    APP_resetpause();
    destroyed = false;
    instance = program;
    DISC_gameboxhook = DISC_gamebox;

    if (!APP_start(show)) APP_fatal("Application could not be started.\n");

    HostMsg msg{};
    for (;;) {
        if (!HOST_peekmessage(&msg)) {
            // An empty queue: wait for the next message a little, instead
            // of yielding at once, so that an idle program takes no core.
            HOST_waitmessage(PUMPWAIT_MS);
            continue;
        }
        if (msg.window == nullptr && msg.message == HOST_WM_QUIT) break;
        HOST_dispatchmessage(&msg);
    }

    // The window goes first (its WM_DESTROY was served already), so a late
    // send to it fails at once instead of waiting for this thread.  Whatever
    // ended the program, the game stops too (an error box or a late close end
    // it while the game runs), and it must not stay held at the pause lock.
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

    // Created held, so the game thread is known as such before it runs.
    HostThread* thread = HOST_threadcreate(APP_gamethread, nullptr, 0, true);
    if (!thread) return 0;
    gamethread = thread;
    APP_gamethreadnum = HOST_threadid(thread);
    HOST_threadsetpriority(HOST_currentthread(), HOST_PRIORITY_LOWEST);
    HOST_threadsetpriority(thread, HOST_PRIORITY_NORMAL);
    HOST_threadresume(thread);
    return 1;
}

intptr_t APP_wndproc(HostWindow* window, uint32_t message, uintptr_t wparam, intptr_t lparam)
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
        APP_activate(static_cast<int32_t>(wparam & 0xFFFF));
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
