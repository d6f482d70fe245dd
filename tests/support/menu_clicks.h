// The menus' clicks as heard by a test: the effect layer started on the demo
// sound archive with the driver paced by hand, so every click stays a live
// voice of its sound's patch until the test looks.
#pragma once

#include "support/sound_rig.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <set>

namespace support {

// The effect layer started on the demo sound archive (written into the
// program folder: archives started there, heap 0 up) with null output and the
// driver paced by hand, one effect set loaded; stopped at the end.
class DemoSound {
public:
    DemoSound(const std::filesystem::path& programfolder, uint32_t placement, int32_t outputmode, int32_t set);
    ~DemoSound();
    DemoSound(const DemoSound&) = delete;
    DemoSound& operator=(const DemoSound&) = delete;

private:
    std::unique_ptr<SoundWindow> window;
};

class MenuClicks {
public:
    // Writes "snddata.dat" into the program folder (archives started there,
    // heap 0 up) and starts the front end's sounds.
    explicit MenuClicks(const std::filesystem::path& programfolder);

    // The cursor-move and select clicks, and the help beeps, since the last
    // look (each).
    int32_t moves() { return take(35); }
    int32_t selects() { return take(36); }
    // The help overlay's beep as it opens and closes.
    int32_t beeps() { return take(39); }

private:
    int32_t take(int32_t sound);
    DemoSound sound;
    std::set<int32_t> known; // voice handles counted already
};

} // namespace support
