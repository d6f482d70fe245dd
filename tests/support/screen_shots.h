// Frames of the front end's screens taken during a whole-program run: a task
// on the game thread watches the running screen, and once a screen with the
// title has run for a number of frames in a row (while the shot's condition
// holds), it keeps the frame last presented.  The test compares the frames
// with its golden images once the run is over.
#pragma once

#include "frontend/screen.h"
#include "host/framesink.h"
#include "platform/task.h"
#include "support/golden.h"
#include "support/state_walk.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace support {

struct ScreenShot {
    ScreenShot(const char* shown, uint32_t frames, std::function<bool()> when = nullptr)
        : title(shown), settled(frames), ready(std::move(when))
    {
    }
    const char* title;           // the screen's "SCREEN" line
    uint32_t settled;            // frames on the screen before the frame is kept
    std::function<bool()> ready; // the screen's own state to wait for; null: none
    HostFrame frame = {};        // number 0 until taken
    uint32_t seen = 0;           // frames in a row on the screen, ready
};

inline std::vector<ScreenShot>* screenshots = nullptr;

inline void screenshottask(Task*)
{
    if (screenshots == nullptr) return;
    for (ScreenShot& shot : *screenshots) {
        if (shot.frame.number != 0) continue;
        bool on = walk_onscreen(shot.title) && (!shot.ready || shot.ready());
        shot.seen = on ? shot.seen + 1 : 0;
        if (shot.seen == shot.settled) HOST_framelast(&shot.frame);
    }
}

// Watches for the shots from the next frame on (on the game thread: from a
// launcher or a prepare routine); the shots must outlive the run.
inline void screenshotswatch(std::vector<ScreenShot>* shots)
{
    screenshots = shots;
    TASK_removebyroutine(screenshottask);
    TASK_add(screenshottask, 1, 0);
}

// Compares a kept 640 x 480 frame with its golden image, every fourth point
// of every fourth row; a shot never taken fails.  PIGSKIN_KEEPFRAMES=folder
// keeps the whole frame there too, for review.
inline void expectshot(const std::filesystem::path& folder, const ScreenShot& shot, const std::string& golden)
{
    ASSERT_NE(shot.frame.number, 0u) << golden << ": " << shot.title << " was not shown long enough";
    if (const char* keep = std::getenv("PIGSKIN_KEEPFRAMES"))
        HOST_framewriteppm(shot.frame, (std::filesystem::path(keep) / (golden + ".ppm")).string());
    std::vector<uint32_t> rgb;
    rgb.reserve(size_t{shot.frame.width} * shot.frame.height);
    for (uint32_t y = 0; y < shot.frame.height; y++)
        for (uint32_t x = 0; x < shot.frame.width; x++)
            rgb.push_back(HOST_framergb(shot.frame, x, y));
    expectgoldensampled(folder, golden, rgb, shot.frame.width, shot.frame.height);
}

} // namespace support
