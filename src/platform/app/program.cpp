// The window thread both programs run: the program state reset, a full-screen
// window the size of the screen, the game thread started held (so that it is
// known as such before it runs), the message pump, and at the end the wait
// for the game thread.
#include "platform/app/program.h"

#include "host/thread.h"
#include "platform/app.h"
#include "platform/app/discgamebox.h"
#include "platform/app/winmain.h"
#include "platform/appint.h"
#include "platform/crash.h"
#include "platform/disc.h"

namespace {

const char* const CLASS_NAME = "KorvakPC";

// How long the window thread waits at the end for a game thread that did not
// say it is leaving: 2500 waits of 2 ms.
constexpr uint32_t STUCK_WAITS = 2500;
// The window thread's longest wait for its next message.
constexpr uint32_t PUMPWAIT_MS = 50;

const AppProgram* running = nullptr;
HostThread* gamethread = nullptr;
bool destroyed = false;

uint32_t APP_gamethread(void*)
{
    CRASH_enterthread();
    running->gamemain();
    return 1;
}

// The host keeps no window classes, so the class name only names the window.
HostWindow* APP_createwindow()
{
    int width = 0;
    int height = 0;
    HOST_screensize(&width, &height);
    return HOST_windowcreate(CLASS_NAME, CLASS_NAME, width, height, running->windowproc);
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

int APP_runprogram(const AppProgram* program, int show)
{
    running = program;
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
    if (!running) return 0;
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

void APP_windowdestroyed()
{
    if (destroyed) return;
    destroyed = true;
    CLEAN_shutdown();
    HOST_postquitmessage(APP_exitcode);
}

void APP_windowclose(HostWindow* window)
{
    if (AppState == APP_QUIT)
        HOST_windowdestroy(window);
    else
        APP_requestquit();
}
