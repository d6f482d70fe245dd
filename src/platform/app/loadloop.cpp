// The loading thread: it redraws the screen when the progress changes or the
// caption blinks, and it is held at its suspend gate while the program is
// paused or a system message box is up; the progress steps and the screen's
// state as the tests read it.
#include "host/clock.h"
#include "host/handover.h"
#include "platform/app/loadint.h"
#include "platform/crash.h"

#include <mutex>

LoadScreen LOAD_screen;

namespace {

// The longest real time a step waits for the thread under the virtual clock.
constexpr uint32_t SETTLE_MS = 2000;
// Under the virtual clock an idle turn waits until something moves: the
// clock, the progress, a suspend or a message.  The bound only keeps the
// thread looking should a change come without a nudge.
constexpr uint32_t IDLEWAIT_MS = 50;
// How long a suspend waits for the thread to reach its gate.  The thread gets
// there within a frame; the bound only keeps a caller that holds something
// the thread waits for from waiting for ever.
constexpr uint32_t GATEWAIT_MS = 2000;

// Suspend and resume come from the game thread and from the disc threads.
std::mutex& LOAD_controllock()
{
    static std::mutex lock;
    return lock;
}

void LOAD_waitforgate(HostThread* thread)
{
    auto there = [](void* held) {
        auto* t = static_cast<HostThread*>(held);
        return HOST_threadatgate(t) || HOST_threadended(t, nullptr);
    };
    HOST_yielduntil(there, thread, GATEWAIT_MS);
}

// An idle turn: Sleep(0).  Under the virtual clock nothing the next turn
// looks at changes unless another thread moves it, so the turn sleeps until
// one of them does (seen: the clock's moves count at the turn's start): the
// same turns as a yield, without the spin between them.
void LOAD_idle(uint32_t seen)
{
    const LoadScreen& s = LOAD_screen;
    bool still = HOST_clockisvirtual() && static_cast<int32_t>(s.idleturns - s.settleturns) >= 0 &&
                 static_cast<uint8_t>(s.progress) == s.drawn && HOST_tickcount() == s.lasttick && !HOST_threadpending();
    if (still)
        HOST_clockwaitmoves(seen, IDLEWAIT_MS);
    else
        HOST_yield();
}

} // namespace

void LOAD_blinktime()
{
    LoadScreen& s = LOAD_screen;
    uint32_t now = HOST_tickcount();
    uint32_t elapsed = now - s.lasttick;
    uint32_t counter = static_cast<uint8_t>(s.blinkcounter) + elapsed / LOAD_UNITMS;
    uint32_t remainder = s.blinkremainder + elapsed % LOAD_UNITMS;
    if (remainder >= LOAD_UNITMS) {
        // The excess over one unit is dropped.
        remainder = 0;
        counter++;
    }
    s.blinkcounter = static_cast<int8_t>(static_cast<uint8_t>(counter));
    s.blinkremainder = static_cast<uint8_t>(remainder);
    // The tick last: a watcher that sees it sees the counter counted up to it.
    s.lasttick = now;
}

uint32_t LOAD_thread(void*)
{
    LoadScreen& s = LOAD_screen;
    CRASH_enterthread();
    EVT_set(s.handshake);
    for (;;) {
        uint32_t seen = HOST_clockmoves();
        // The only place the thread may be held: it holds no lock here.
        HOST_suspendgate();
        if (static_cast<uint8_t>(s.progress) != s.drawn) {
            s.drawing = true;
            s.drawn = static_cast<uint8_t>(s.progress);
            LOAD_draw();
            s.drawing = false;
        } else if (s.blinkcounter > LOAD_BLINKUNITS) {
            // The new state first: a watcher that sees the counter back at 0
            // sees the switch as well.
            s.blink = s.blink ^ 1;
            s.blinkcounter = 0;
            LOAD_draw();
        } else {
            s.idleturns++;
            LOAD_idle(seen);
        }
        LOAD_blinktime();
        HostThreadMsg message;
        if (HOST_threadpeek(&message)) break;
    }
    EVT_set(s.handshake);
    return 0;
}

void LOAD_suspendthread(int32_t flag)
{
    LoadScreen& s = LOAD_screen;
    std::lock_guard guard(LOAD_controllock());
    if (!s.thread) return;
    if (flag) {
        if (!s.suspended) return;
        s.suspended = false;
        HOST_threadunsuspend(s.thread);
        return;
    }
    if (s.suspended) return;
    s.suspended = true;
    HOST_threadsuspend(s.thread);
    LOAD_waitforgate(s.thread);
}

void LOAD_step()
{
    LoadScreen& s = LOAD_screen;
    s.progress += LOAD_STEP;
    // Under the virtual clock the thread's draws move game time, so the step
    // waits until the thread has drawn it and has nothing left to draw: two
    // idle turns, the second begun after the step.  How many draws a load
    // makes then does not depend on how the two threads happen to run.
    if (!HOST_clockisvirtual() || !s.thread || s.suspended) return;
    struct Turns {
        const LoadScreen* screen;
        uint32_t until;
    } turns = {&s, s.idleturns + 2};
    // The thread does not wait between those turns; the nudge wakes it to the
    // new progress.
    s.settleturns = turns.until;
    HOST_clocknudge();
    auto settled = [](void* arg) {
        auto* t = static_cast<Turns*>(arg);
        return static_cast<int32_t>(t->screen->idleturns - t->until) >= 0;
    };
    HOST_yielduntil(settled, &turns, SETTLE_MS);
}

void (*LOAD_stephook)(const char* step) = nullptr;

void LOAD_setblinkcounter(int8_t counter, uint32_t now)
{
    LoadScreen& s = LOAD_screen;
    s.blinkcounter = counter;
    s.blinkremainder = 0;
    s.lasttick = now;
}

LoadStatus LOAD_status()
{
    const LoadScreen& s = LOAD_screen;
    LoadStatus status = {};
    status.running = s.thread != nullptr;
    status.suspended = s.suspended;
    status.ingame = s.ingame;
    status.progress = s.progress;
    status.drawnprogress = s.drawn;
    status.blinkcounter = s.blinkcounter;
    status.blinkremainder = s.blinkremainder;
    status.blink = s.blink;
    status.lasttick = s.lasttick;
    status.draws = s.draws;
    status.drawing = s.drawing;
    status.barright = s.barright;
    for (const Texture* tile : s.tiles)
        if (tile) status.tiles++;
    return status;
}
