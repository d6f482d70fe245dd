// The headless system cursor: no cursor exists, calls are counted.
#include "host/cursor.h"

#include <atomic>

namespace {
std::atomic<uint32_t> cursorcalls{0};
}

HostCursor* HOST_setcursor(HostCursor*)
{
    cursorcalls.fetch_add(1, std::memory_order_relaxed);
    return nullptr;
}

uint32_t HOST_cursorcalls()
{
    return cursorcalls.load(std::memory_order_relaxed);
}

void HOST_cursorreset()
{
    cursorcalls.store(0, std::memory_order_relaxed);
}
