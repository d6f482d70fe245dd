// The loading thread: it redraws the screen when the progress changes or the
// caption blinks, and it is held at its suspend gate while the program is
// paused or a system message box is up.
#include "graphics/display.h"
#include "graphics/texpage.h"
#include "host/clock.h"
#include "host/handover.h"
#include "platform/app.h"
#include "platform/app/loadint.h"
#include "platform/crash.h"
#include "scene/frame.h"

#include <mutex>

namespace {

// How long a suspend waits for the thread to reach its gate.  The thread gets
// there within a frame; the bound only keeps a caller that holds something
// the thread waits for from waiting for ever.
constexpr uint32_t GATEWAIT_MS = 2000;

// The services hold the loading screen through these while the program
// pauses or a system box is up.
[[maybe_unused]] const bool holdsset = [] {
    APP_holds.loadsuspend = LOAD_suspend;
    APP_holds.loadresume = LOAD_resume;
    return true;
}();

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

// The bar's right edge for the progress: the fraction is taken in 16.16
// fixed point, truncated.
int32_t LOAD_barright(uint16_t progress)
{
    const LoadScreen& s = LOAD_screen;
    auto fraction = static_cast<int32_t>(progress * 0.01 * 65536.0);
    return s.barleft + s.barwidth * fraction;
}

} // namespace

void LOAD_draw()
{
    LoadScreen& s = LOAD_screen;
    if (!s.caption) return;
    VIEW_current = &VIEW_root;
    VIEW_frameparity ^= 1;
    DISP_present();
    LOAD_setuproot();
    RENDER_drawpacket(&s.captionpacket.head);

    int32_t right = LOAD_barright(s.progress);
    s.bar.points[1].x = right;
    s.bar.points[2].x = right;
    RENDER_drawpacket(&s.bar.head);
    s.barright = right;

    if (s.blink == 0) {
        if (s.blinka) RENDER_drawpacket(&s.blinkapacket.head);
    } else {
        if (s.blinkb) RENDER_drawpacket(&s.blinkbpacket.head);
    }
    DISP_present();
    DISP_waitframe();
    s.draws++;
}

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
            HOST_yield();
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

void (*LOAD_stephook)(const char* step) = nullptr;

void LOAD_suspend()
{
    if (LOAD_stephook) LOAD_stephook("LOAD_suspend");
    // The thread is held before the pages change under its draws.
    LOAD_suspendthread(0);
    TEX_restorepages();
}

void LOAD_resume()
{
    if (LOAD_stephook) LOAD_stephook("LOAD_resume");
    TEX_restorepages();
    LOAD_suspendthread(1);
}
