// The application state the two threads share, the mode record, the window's
// activation and the pause handshake of the game thread while the program is
// inactive.
#include "platform/app.h"

#include "host/thread.h"
#include "platform/appint.h"
#include "platform/build.h"
#include "platform/mode.h"

std::atomic<int32_t> AppState{APP_STARTING};
std::atomic<AppPauseRoutine> APP_pausehook{nullptr};
std::atomic<HostWindow*> APP_window{nullptr};
std::atomic<int> APP_exitcode{0};
std::atomic<bool> APP_gameleaving{false};
std::atomic<uint32_t> APP_gamethreadnum{0};
ModeRecord GAME_moderecord;
constinit AppHolds APP_holds = {};

namespace {

// Set while the window thread holds the pause lock; only the window thread
// touches it.
bool pauseheld = false;

// The thread held at its suspend gate by APP_waitactive, null when none.
std::atomic<HostThread*> waitingthread{nullptr};

// Lets the thread held by APP_waitactive go on.
void APP_releasewaiting()
{
    if (HostThread* thread = waitingthread.exchange(nullptr)) HOST_threadunsuspend(thread);
}

// Lives as long as the program: the game thread may still be on its way out
// of the lock when WinMain returns.
HostLock& pauselock()
{
    static HostLock& lock = *new HostLock;
    return lock;
}

} // namespace

void APP_activate(int32_t active)
{
    if (!active) {
        if (BUILD_variant.pauselock && !pauseheld) {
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
        APP_releasewaiting();
    }
}

void APP_waitactive()
{
    HostThread* self = HOST_currentthread();
    HOST_threadsuspend(self);
    waitingthread = self;
    // An activation that came before the thread was known has released
    // nothing: the thread then takes its own suspension back.
    if (AppState != APP_INACTIVE && waitingthread.exchange(nullptr) == self) HOST_threadunsuspend(self);
    HOST_suspendgate();
}

void APP_releasepause()
{
    APP_releasewaiting();
    if (pauseheld) {
        HOST_lockleave(&pauselock());
        pauseheld = false;
    }
}

void APP_resetpause()
{
    pauseheld = false;
}

int APP_requestquit()
{
    int32_t running = APP_RUNNING;
    return AppState.compare_exchange_strong(running, APP_QUITREQUESTED) ? 1 : 0;
}

void APP_pausecheck()
{
    if (AppState != APP_INACTIVE) return;
    APP_hold(APP_holds.displaysuspend);
    if (AppPauseRoutine hook = APP_pausehook) hook(0);
    APP_hold(APP_holds.loadsuspend); // restores the texture pages, then holds the loading thread
    // Blocks while the window thread holds the lock, that is until reactivation.
    HOST_lockenter(&pauselock());
    HOST_lockleave(&pauselock());
    if (AppPauseRoutine hook = APP_pausehook) hook(1);
    APP_hold(APP_holds.displayresume);
    APP_hold(APP_holds.restorepages);
    APP_hold(APP_holds.loadresume); // restores the pages once more and lets the loading thread go on
}

uint32_t APP_gamethreadid()
{
    return APP_gamethreadnum;
}

bool APP_pauselockfree()
{
    if (!HOST_locktry(&pauselock())) return false;
    HOST_lockleave(&pauselock());
    return true;
}
