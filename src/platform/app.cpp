// The program entry, the window thread with its window procedure, the
// application state and the pause handshake with the game thread.
#include "platform/app.h"

#include "graphics/display.h"
#include "graphics/render.h"
#include "graphics/texpage.h"
#include "host/thread.h"
#include "platform/appint.h"
#include "platform/crash.h"
#include "platform/gamemain.h"
#include "platform/loading.h"
#include "sound/engine.h"

std::atomic<int32_t> AppState{APP_STARTING};
std::atomic<AppPauseRoutine> APP_pausehook{nullptr};
std::atomic<HostWindow*> APP_window{nullptr};
std::atomic<int> APP_exitcode{0};
std::atomic<bool> APP_gameleaving{false};

namespace {

const char* const CLASS_NAME = "KorvakPC";

// How long the window thread waits at the end for a game thread that did not
// say it is leaving: 2500 waits of 2 ms.
constexpr uint32_t STUCK_WAITS = 2500;

void* instance = nullptr; // the program's instance handle; the host has no use for it
HostThread* gamethread = nullptr;
std::atomic<uint32_t> gamethreadid{0};
// Set while the window thread holds the pause lock; only the window thread
// touches it.
bool pauseheld = false;
// WM_DESTROY is served once: it can come from game main, a fatal error and
// the window's own destruction.
bool destroyed = false;

// Lives as long as the program: the game thread may still be on its way out
// of the lock when WinMain returns.
HostLock& pauselock()
{
    static HostLock& lock = *new HostLock;
    return lock;
}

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
    gamethreadid = 0;
}

} // namespace

int WinMain(void* program, void*, const char*, int show)
{
    // The Glide library is not loaded: this build never selects that back end.
    AppState = APP_STARTING;
    APP_pausehook = nullptr;
    APP_window = nullptr;
    APP_exitcode = 0;
    APP_gameleaving = false;
    gamethread = nullptr;
    gamethreadid = 0;
    pauseheld = false;
    destroyed = false;
    instance = program;

    if (!APP_start(show)) APP_fatal("Application could not be started.\n");

    HostMsg msg{};
    for (;;) {
        if (!HOST_peekmessage(&msg)) {
            HOST_yield();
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
    if (pauseheld) {
        HOST_lockleave(&pauselock());
        pauseheld = false;
    }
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
    gamethreadid = HOST_threadid(thread);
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
    case HOST_WM_USER + 3:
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

void APP_activate(int32_t active)
{
    if (!active) {
        if (!pauseheld) {
            HOST_lockenter(&pauselock());
            pauseheld = true;
        }
        AppState = APP_INACTIVE;
    } else {
        if (pauseheld) {
            HOST_lockleave(&pauselock());
            pauseheld = false;
        }
        AppState = APP_RUNNING;
    }
}

int APP_requestquit()
{
    int32_t running = APP_RUNNING;
    return AppState.compare_exchange_strong(running, APP_QUITREQUESTED) ? 1 : 0;
}

void APP_pausecheck()
{
    if (AppState != APP_INACTIVE) return;
    RENDER_suspend();
    if (AppPauseRoutine hook = APP_pausehook) hook(0);
    LOAD_suspend(); // restores the texture pages, then holds the loading thread
    // Blocks while the window thread holds the lock, that is until reactivation.
    HOST_lockenter(&pauselock());
    HOST_lockleave(&pauselock());
    if (AppPauseRoutine hook = APP_pausehook) hook(1);
    RENDER_resume();
    TEX_restorepages();
    LOAD_resume(); // restores the pages once more and lets the loading thread go on
}

uint32_t APP_gamethreadid()
{
    return gamethreadid;
}

bool APP_pauselockfree()
{
    if (!HOST_locktry(&pauselock())) return false;
    HOST_lockleave(&pauselock());
    return true;
}
