// The host clock: real milliseconds from a steady clock, or virtual time that
// only sleeps and timed-out waits move.
#include "host/clock.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <string_view>
#include <thread>

namespace {

using SteadyClock = std::chrono::steady_clock;

// A real-time spin's sleep: well under the clock's millisecond.
constexpr int SPIN_SLEEP_US = 500;

bool clock_envisvirtual()
{
    const char* value = std::getenv("PIGSKIN_CLOCK");
    if (!value) return false;
    std::string_view text(value);
    constexpr std::string_view wanted = "virtual";
    return std::equal(text.begin(), text.end(), wanted.begin(), wanted.end(),
                      [](char a, char b) { return (a | 0x20) == b; });
}

struct ClockState {
    explicit ClockState(bool is_virtual) : is_virtual(is_virtual) {}

    std::atomic<bool> is_virtual;
    std::atomic<uint64_t> virtual_ms{0}; // kept wide so the performance counter never wraps
    const SteadyClock::time_point base = SteadyClock::now();

    // The moves count and its waiters (HOST_clockwaitmoves).  A mover reads
    // the waiters after it has stepped the count, and a waiter looks at the
    // count after it has counted itself in, so one of them sees the other.
    std::atomic<uint32_t> moves{0};
    std::atomic<uint32_t> waiters{0};
    std::mutex movelock;
    std::condition_variable moved;
};

ClockState& clock_state()
{
    static ClockState state(clock_envisvirtual());
    return state;
}

uint64_t clock_realmicros()
{
    auto elapsed = SteadyClock::now() - clock_state().base;
    return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::microseconds>(elapsed).count());
}

// Steps the moves count on and wakes whoever waits for it.
void clock_moved(ClockState& clock)
{
    clock.moves.fetch_add(1);
    if (clock.waiters.load() == 0) return;
    {
        std::lock_guard lock(clock.movelock);
    }
    clock.moved.notify_all();
}

// Moves the virtual clock on by ms.
void clock_advance(ClockState& clock, uint32_t ms)
{
    clock.virtual_ms += ms;
    clock_moved(clock);
}

} // namespace

uint32_t HOST_tickcount()
{
    ClockState& clock = clock_state();
    if (clock.is_virtual) return static_cast<uint32_t>(clock.virtual_ms.load());
    return static_cast<uint32_t>(clock_realmicros() / 1000);
}

void HOST_sleep(uint32_t ms)
{
    ClockState& clock = clock_state();
    if (ms == 0 || clock.is_virtual) {
        if (clock.is_virtual && ms != 0) clock_advance(clock, ms);
        std::this_thread::yield();
        return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

void HOST_yield()
{
    std::this_thread::yield();
}

uint64_t HOST_perfcount()
{
    ClockState& clock = clock_state();
    if (clock.is_virtual) return clock.virtual_ms.load() * 1000;
    return clock_realmicros();
}

uint64_t HOST_perffrequency()
{
    return 1000000;
}

bool HOST_clockisvirtual()
{
    return clock_state().is_virtual;
}

void HOST_clocksetvirtual(bool on, uint32_t start_ms)
{
    ClockState& clock = clock_state();
    if (on) clock.virtual_ms = start_ms;
    clock.is_virtual = on;
    clock_moved(clock);
}

void HOST_clockadvance(uint32_t ms)
{
    ClockState& clock = clock_state();
    if (clock.is_virtual) clock_advance(clock, ms);
}

void HOST_clockspin()
{
    ClockState& clock = clock_state();
    if (clock.is_virtual) {
        clock_advance(clock, 1);
        std::this_thread::yield();
        return;
    }
    // In real time a bare yield returns at once when no other thread wants
    // the core, and a frame wait built on it spins a whole core for 16 ms:
    // a short sleep keeps the wait's precision within the clock's millisecond.
    std::this_thread::sleep_for(std::chrono::microseconds(SPIN_SLEEP_US));
}

uint32_t HOST_waitslice(uint32_t ms)
{
    return clock_state().is_virtual ? std::min(ms, HOST_VIRTUAL_GRACE_MS) : ms;
}

void HOST_waitexpired(uint32_t ms)
{
    HOST_clockadvance(ms);
}

uint32_t HOST_clockmoves()
{
    return clock_state().moves.load();
}

void HOST_clockwaitmoves(uint32_t seen, uint32_t ms)
{
    ClockState& clock = clock_state();
    clock.waiters.fetch_add(1);
    {
        std::unique_lock lock(clock.movelock);
        clock.moved.wait_for(lock, std::chrono::milliseconds(ms),
                             [&clock, seen] { return clock.moves.load() != seen; });
    }
    clock.waiters.fetch_sub(1);
}

void HOST_clocknudge()
{
    clock_moved(clock_state());
}
