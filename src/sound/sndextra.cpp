// Output and channel operations that no part of the game calls yet: a pause
// of the driver with its flag, a reverb change by type, a channel's position,
// remaining time and rate by cents, and silence in a channel's format.
#include <algorithm>
#include <cstring>

#include "platform/app.h"
#include "sound/adpcm.h"
#include "sound/driver.h"
#include "sound/mixer.h"

namespace {

bool g_paused = false;

bool validslot(int32_t slot)
{
    return slot >= 0 && slot < SND_VOICES;
}

} // namespace

void SND_driverpause()
{
    SND_lock();
    if (SND_driver.stop) SND_driver.stop();
    g_paused = true;
    SND_unlock();
}

void SND_driverresume()
{
    SND_lock();
    if (SND_driver.start) SND_driver.start(SND_output.format, APP_window.load());
    g_paused = false;
    SND_unlock();
}

bool SND_driverpaused()
{
    SND_lock();
    bool paused = g_paused;
    SND_unlock();
    return paused;
}

int32_t SND_chanposition(int32_t slot)
{
    if (!validslot(slot)) return SND_BADHANDLE;
    if (SND_channels[slot].kind > SND_KIND_UNPLACED) return SND_BADKIND;
    return MIX_position(slot);
}

int32_t SND_chanremaining(int32_t slot)
{
    int32_t position = SND_chanposition(slot);
    if (position < 0) return position;
    const SoundChannel& c = SND_channels[slot];
    if (c.rate < 100) return SND_FAILED; // a rate this low has no hundredths to tell
    int64_t left = std::max(c.count - position, 0);
    return static_cast<int32_t>(left * 100 / c.rate);
}

int32_t SND_chanratecents(int32_t slot, int32_t cents)
{
    if (!validslot(slot)) return SND_BADHANDLE;
    const SoundChannel& c = SND_channels[slot];
    switch (c.kind) {
    case SND_KIND_SOFT:
    case SND_KIND_PLACED:
        if (SND_output.rate == 0) return SND_FAILED;
        MIX_rate(slot, std::min(SND_stepfor(c.rate, SND_output.rate, cents), KERN_MAXSTEP));
        return 0;
    case SND_KIND_DRIVER:
        if (SND_driver.rate)
            SND_driver.rate(slot, static_cast<int32_t>(static_cast<int64_t>(c.rate) * SND_centsfixed(cents) >> 16));
        return 0;
    default:
        return SND_BADKIND;
    }
}

int32_t SND_chansilence(int32_t slot, uint8_t* destination, int32_t samples)
{
    if (!validslot(slot) || !destination || samples < 0) return SND_BADHANDLE;
    const SoundChannel& c = SND_channels[slot];
    size_t bytes;
    if (c.compression == 7) {
        // A header of history, then a whole block of silence for every 28 samples begun.
        size_t blocks = (static_cast<size_t>(samples) + ADPCM_BLOCKFRAMES - 1) / ADPCM_BLOCKFRAMES;
        bytes = ADPCM_HEADERBYTES + blocks * (c.channels == 2 ? ADPCM_STEREOBLOCK : ADPCM_MONOBLOCK);
    } else {
        bytes = static_cast<size_t>(samples) * (c.bits == 8 ? 1 : 2) * std::max<size_t>(c.channels, 1);
    }
    std::memset(destination, 0, bytes);
    return static_cast<int32_t>(bytes);
}
