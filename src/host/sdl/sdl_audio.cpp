// The sound device: a short queue of mixed blocks between the sound driver,
// which fills it, and SDL's audio thread, which empties it into the device.
#include "host/sdl/sdl_internal.h"
#include "host/sounddrv_internal.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

namespace {

constexpr int32_t kQueueDivisor = 8;   // the queue holds 1/8 s
constexpr int32_t kTargetDivisor = 20; // paced output keeps 1/20 s queued
constexpr uint16_t kDeviceFrames = 512;
constexpr auto kDrainLimit = std::chrono::milliseconds(250);

// The queue is a circular buffer: used bytes starting at head, wrapping at the end of ring. The
// lock guards it because the driver writes while SDL's audio thread reads. An id of 0 means no
// device is open.
struct Device {
    std::mutex lock;
    SDL_AudioDeviceID id = 0;
    std::vector<uint8_t> ring;
    size_t head = 0; // next byte to play
    size_t used = 0;
    int32_t frameBytes = 4;
    int32_t rate = 0;
    uint8_t silence = 0;
    SndDeviceCounts counts;
};

Device& device()
{
    static Device& d = *new Device; // the audio thread may outlive static destruction
    return d;
}

void SDLCALL audio_callback(void*, Uint8* stream, int len)
{
    Device& d = device();
    std::lock_guard hold(d.lock);
    size_t want = static_cast<size_t>(len);
    size_t take = std::min(want, d.used);
    // The queued bytes may wrap, so they are copied in two parts. In a ring of 10 with head 8 and
    // 5 to take, 2 come from the end and 3 from the start, leaving head at 3.
    size_t first = std::min(take, d.ring.size() - d.head);
    std::memcpy(stream, d.ring.data() + d.head, first);
    std::memcpy(stream + first, d.ring.data(), take - first);
    d.head = (d.head + take) % d.ring.size();
    d.used -= take;
    // SDL expects the whole stream filled, so a shortage is padded with silence. It counts as one
    // underrun per callback, however many bytes were missing.
    if (take < want) {
        std::memset(stream + take, d.silence, want - take);
        d.counts.underruns++;
    }
}

} // namespace

bool SNDDRV_deviceopen(int32_t rate, int32_t channels, bool eightbit, std::string* error)
{
    // A device still open is drained and closed first, so reopening can wait up to kDrainLimit.
    SNDDRV_deviceclose();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        *error = SDL_GetError();
        return false;
    }
    Device& d = device();
    SDL_AudioSpec want{};
    want.freq = rate;
    want.format = eightbit ? AUDIO_U8 : AUDIO_S16LSB;
    want.channels = static_cast<Uint8>(channels);
    want.samples = kDeviceFrames;
    want.callback = audio_callback;
    {
        std::lock_guard hold(d.lock);
        d.frameBytes = channels * (eightbit ? 1 : 2);
        d.rate = rate;
        d.silence = eightbit ? 0x80 : 0;
        // Dividing before multiplying keeps the ring a whole number of frames: 22050 Hz in 16-bit
        // stereo gives 2756 frames of 4 bytes, 11024 in all.
        d.ring.assign(static_cast<size_t>(rate / kQueueDivisor) * static_cast<size_t>(d.frameBytes), 0);
        d.head = 0;
        d.used = 0;
        d.counts = SndDeviceCounts{};
    }
    // SDL converts to whatever the device takes.
    SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
    if (id == 0) {
        *error = SDL_GetError();
        SDLWIN_quit(SDL_INIT_AUDIO);
        return false;
    }
    d.id = id;
    // SDL opens devices paused; the callback starts here, with the ring already sized.
    SDL_PauseAudioDevice(id, 0);
    return true;
}

void SNDDRV_devicewrite(const uint8_t* data, int32_t frames)
{
    Device& d = device();
    std::lock_guard hold(d.lock);
    if (d.id == 0 || frames <= 0) return;
    size_t bytes = static_cast<size_t>(frames) * static_cast<size_t>(d.frameBytes);
    size_t room = d.ring.size() - d.used;
    // A block is queued whole or dropped whole, never cut.
    if (bytes > room) {
        d.counts.dropped += static_cast<uint64_t>(frames);
        return;
    }
    size_t tail = (d.head + d.used) % d.ring.size();
    size_t first = std::min(bytes, d.ring.size() - tail);
    std::memcpy(d.ring.data() + tail, data, first);
    std::memcpy(d.ring.data(), data + first, bytes - first);
    d.used += bytes;
    // Counts frames when queued, not when heard.
    d.counts.played += static_cast<uint64_t>(frames);
}

int32_t SNDDRV_devicespace()
{
    Device& d = device();
    std::lock_guard hold(d.lock);
    if (d.id == 0) return 0;
    int32_t queued = static_cast<int32_t>(d.used / static_cast<size_t>(d.frameBytes));
    // At 22050 Hz the target is 1102 frames: with 400 queued the answer is 702, and with more than
    // 1102 queued it is 0 although the ring has room.
    return std::max(0, d.rate / kTargetDivisor - queued);
}

void SNDDRV_deviceclose()
{
    Device& d = device();
    SDL_AudioDeviceID id;
    {
        std::lock_guard hold(d.lock);
        id = d.id;
    }
    if (id == 0) return;
    // What was mixed is still heard, unless the device has stopped taking it.
    auto until = std::chrono::steady_clock::now() + kDrainLimit;
    for (;;) {
        {
            // The lock is held only for each look, so that the callback can go on emptying the
            // ring between them.
            std::lock_guard hold(d.lock);
            if (d.used == 0) break;
        }
        if (std::chrono::steady_clock::now() >= until) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // Called without the lock, because closing waits for the audio thread, which may itself be
    // waiting for the lock in the callback.
    SDL_CloseAudioDevice(id);
    SDLWIN_quit(SDL_INIT_AUDIO);
    std::lock_guard hold(d.lock);
    d.id = 0;
    d.used = 0;
}

SndDeviceCounts SNDDRV_devicecounts()
{
    Device& d = device();
    std::lock_guard hold(d.lock);
    return d.counts;
}
