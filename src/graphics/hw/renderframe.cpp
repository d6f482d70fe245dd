// The end of a frame: the pending batches are drawn, the frame is shown, and
// the frame times are kept for the frame-rate figure.
#include "graphics/display.h"
#include "graphics/renderint.h"
#include "graphics/texpage.h"
#include "host/clock.h"
#include "host/log.h"

#include <cstdio>

uint32_t RENDER_printfps = 1;

namespace {

constexpr uint32_t FPS_EVERY = 30; // frames between two frame-rate lines

uint32_t frametimes[RENDER_FRAMERING];
uint32_t frameindex = 0;
uint32_t fpscountdown = FPS_EVERY;

} // namespace

void RENDER_resetframetimes()
{
    uint32_t now = HOST_tickcount();
    for (uint32_t& stamp : frametimes)
        stamp = now;
    frameindex = 0;
    fpscountdown = FPS_EVERY;
}

void RENDER_endframe()
{
    RenderDevice& device = RENDER_device;
    CS_enter(device.lock);
    RENDER_flushall();
    if (DISP_settings.present && device.ops) device.ops->present();

    frametimes[frameindex] = HOST_tickcount();
    frameindex = (frameindex + 1) % RENDER_FRAMERING;
    if (RENDER_printfps && --fpscountdown == 0) {
        fpscountdown = FPS_EVERY;
        char line[32];
        std::snprintf(line, sizeof line, "fps: %.1f\n", static_cast<double>(RENDER_fps(10)));
        HOST_log(line);
    }

    // A new mode gave the pages new surfaces to fill.
    if (device.refresh) {
        TEX_restorepages();
        device.refresh = 0;
    }
    CS_leave(device.lock);
}

float RENDER_fps(uint32_t n)
{
    if (n < 1 || n > RENDER_FRAMERING) return 0.0f;
    CS_enter(RENDER_device.lock);
    uint32_t last = (frameindex + RENDER_FRAMERING - 1) % RENDER_FRAMERING;
    uint32_t first = (last + RENDER_FRAMERING - n) % RENDER_FRAMERING;
    auto interval = static_cast<int32_t>(frametimes[last] - frametimes[first]);
    CS_leave(RENDER_device.lock);
    if (interval <= 0) return 1000.0f;
    return static_cast<float>(n) * 1000.0f / static_cast<float>(interval);
}
