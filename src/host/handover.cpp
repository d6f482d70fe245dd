// Bounded hand-overs between threads, timed by the machine's steady clock.
#include "host/handover.h"

#include <chrono>
#include <thread>

bool HOST_yielduntil(bool (*done)(void*), void* arg, uint32_t ms)
{
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!done(arg)) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::yield();
    }
    return true;
}
