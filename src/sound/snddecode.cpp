// The driver's decode callback: sample data of a driver-resident buffer to
// 16-bit stereo frames.
#include <algorithm>
#include <cmath>
#include <vector>

#include "sound/adpcm.h"
#include "sound/convert.h"
#include "sound/driver.h"

namespace {

// One call converts a whole run of frames: the source is decoded to floats in a scratch buffer
// under the engine lock, mono is spread to two channels, and the chosen range is rounded into the
// destination. The kind selects 16-bit, 8-bit or ADPCM input.
constexpr size_t kScratchSlack = 20000; // bytes beyond 8 a frame, for whole ADPCM blocks

int16_t tosample(float v)
{
    float r = std::nearbyint(v);
    // Only NaN differs from itself; it would pass through the clamp, and its cast to an integer is
    // undefined.
    if (!(r == r)) return 0;
    return static_cast<int16_t>(std::clamp(r, -32768.0f, 32767.0f));
}

} // namespace

int32_t SND_decode(const uint8_t* source, int32_t kind, int32_t channels, int32_t first, int32_t last, int32_t frames,
                   int16_t* destination, int32_t flag, int32_t)
{
    if (!source || frames <= 0 || (channels != 1 && channels != 2)) return SND_BADHANDLE;
    // Eight bytes are two floats, one stereo frame: 1000 frames give 28000 bytes, or 7000 floats.
    std::vector<float> scratch((static_cast<size_t>(frames) * 8 + kScratchSlack) / sizeof(float));
    int32_t samples = frames * channels;
    // The conversion tables are shared with the mixer, which builds them under the same lock.
    SND_lock();
    switch (kind) {
    case 0:
        KERN_s16tofloat(samples, source, scratch.data());
        break;
    case 2:
        KERN_builds8table();
        KERN_s8tofloat(samples, source, scratch.data());
        break;
    case 3: {
        KERN_buildadpcmtables(1);
        AdpcmDecodeState state{};
        state.framesLeft = frames;
        state.source = source;
        state.destination = scratch.data();
        if (channels == 1)
            KERN_adpcmdecodemonofloat(&state);
        else
            KERN_adpcmdecodestereofloat(&state);
        break;
    }
    default:
        SND_unlock();
        return SND_BADKIND;
    }
    SND_unlock();
    if (channels == 1) {
        // Runs backwards because it expands in place: frame 3 writes entries 6 and 7 while entries
        // 0 to 2 are still unread.
        for (int32_t i = frames - 1; i >= 0; --i)
            scratch[2 * static_cast<size_t>(i)] = scratch[2 * static_cast<size_t>(i) + 1] = scratch[i];
    }
    if (flag || !destination) return 0;
    int32_t from = 0, to = frames - 1;
    // The range includes both ends, so 10 to 19 writes ten frames, from the destination's start.
    // With last below 1 the full run is written.
    if (last >= 1) {
        from = std::clamp(first, 0, frames - 1);
        to = std::clamp(last, from, frames - 1);
    }
    for (int32_t i = from; i <= to; ++i)
        for (int32_t c = 0; c < 2; ++c)
            destination[2 * (i - from) + c] = tosample(scratch[2 * static_cast<size_t>(i) + c]);
    return 0;
}
