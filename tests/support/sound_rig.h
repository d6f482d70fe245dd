// A test rig for the sound engine: a window thread that serves the driver
// message, the driver paced by hand, sample images laid out as in a bank, and
// a voice start that does what a patch layer does.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host/thread.h"
#include "sound/driver.h"

struct HostWindow;

namespace support {

// The window thread of the program, reduced to the driver message.
class SoundWindow {
public:
    SoundWindow();
    ~SoundWindow();
    SoundWindow(const SoundWindow&) = delete;
    SoundWindow& operator=(const SoundWindow&) = delete;

    uint32_t threadId() const { return thread_id_; }
    HostWindow* window() const { return window_; }

private:
    static uint32_t run(void* self);
    HostThread* thread_ = nullptr;
    HostEvent* ready_ = nullptr;
    HostWindow* window_ = nullptr;
    uint32_t thread_id_ = 0;
};

// One sample in a bank image: its header tag list at offset 0, its data after.
struct SoundSample {
    std::vector<uint8_t> bank;
};

struct SoundSampleSpec {
    int32_t bits = 16;
    int32_t channels = 1;
    int32_t rate = 22050;
    int32_t loopStart = -1;
    int32_t loopEnd = -1;
    int32_t quality = 50;
    int32_t placement = 0;
    int32_t compression = 0;
};

// A bank image with one sample header and the given 16-bit (or 8-bit) frames.
SoundSample sound_sample(const SoundSampleSpec& desc, const std::vector<int16_t>& samples);
// frames of a sine of freq Hz at rate, amplitude amp (16-bit mono).
std::vector<int16_t> sound_sine(int32_t frames, double freq, int32_t rate, double amp);
// frames of a constant value.
std::vector<int16_t> sound_constant(int32_t frames, int16_t value);

struct SoundPlay {
    int32_t priority = 0;
    int32_t mask = -1;
    int32_t cents = 0;
    int32_t volume = 127;
    int32_t pan = 64;
    int32_t send = 0;
    int32_t playMode = 1;
    int32_t placed = 0;
    int32_t angle = 0;
};

// Allocates a voice and starts its channel from the sample (under the engine
// lock); the handle or the error.
VoiceHandle sound_play(const SoundSample& sample, const SoundPlay& play = SoundPlay{});

// The engine started through the window thread with the driver paced by
// hand (or as given); stopped again at the end.  output: "null" or "wav:FILE".
class SoundRig {
public:
    explicit SoundRig(int32_t format = 0x808, const char* output = "null", HostSndPacing pacing = HOST_SNDDRV_MANUAL);
    ~SoundRig();
    SoundRig(const SoundRig&) = delete;
    SoundRig& operator=(const SoundRig&) = delete;

    int32_t startResult() const { return start_; }
    const SoundWindow& window() const { return window_; }
    // Stops the engine now (the destructor then has nothing to do).
    int32_t stop();

private:
    SoundWindow window_;
    int32_t start_ = 0;
    bool stopped_ = false;
};

} // namespace support
