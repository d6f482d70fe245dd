// The loading screen's blink under the virtual clock: the loading thread is
// stepped one blink unit at a time and the units after which its picture
// switched are listed.  The thread's draws must not move the clock (frames
// in fixed steps).
#pragma once

#include "host/clock.h"
#include "platform/app/loading.h"

#include <chrono>
#include <cstdint>
#include <thread>
#include <vector>

namespace support {

// The units 1..units at whose end the blink had switched; stops early (the
// list so far) when the thread does not take a step within ten seconds.
inline std::vector<uint32_t> blinkswitches(uint32_t units)
{
    std::vector<uint32_t> switches;
    uint8_t blink = LOAD_status().blink;
    for (uint32_t unit = 1; unit <= units; unit++) {
        HOST_clockadvance(LOAD_UNITMS);
        const uint32_t now = HOST_tickcount();
        const auto start = std::chrono::steady_clock::now();
        for (;;) {
            const LoadStatus status = LOAD_status();
            if (status.lasttick == now && status.blinkcounter <= LOAD_BLINKUNITS) break;
            if (std::chrono::steady_clock::now() - start > std::chrono::seconds(10)) return switches;
            std::this_thread::yield();
        }
        if (LOAD_status().blink != blink) {
            blink = LOAD_status().blink;
            switches.push_back(unit);
        }
    }
    return switches;
}

} // namespace support
