// The per-channel operations: volume, pan, placement, rate, reverb send and
// stop, each going to the software mixer or to the driver's buffer by the
// channel's kind.
#include <algorithm>

#include "sound/driver.h"
#include "sound/mixer.h"

// Each operation checks the slot, then branches on the kind in SND_channels: a driver channel goes
// through an entry of SND_driver, a software channel ends in a MIX_ call. Kinds above
// SND_KIND_DRIVER get zero levels from the volume, pan and placement calls, and SND_BADKIND from
// rate, reverb and stop. The record's panFromVoice flag ties the calls together: SND_chanpan sets
// it, SND_chanplace clears it, and SND_chanvolume reads it to choose the direction for new levels.
SoundChannel SND_channels[SND_VOICES];

namespace {

bool validslot(int32_t slot)
{
    return slot >= 0 && slot < SND_VOICES;
}

// The levels of a software channel for a volume, by its kind and where its pan comes from.
void softlevels(int32_t slot, int32_t volume, int32_t angle, int32_t* left, int32_t* right)
{
    SoundChannel& c = SND_channels[slot];
    // SND_panplace is handed the levels kept in the record, and its results are stored back, so
    // the next call for this channel starts from them.
    if (c.kind == SND_KIND_PLACED) {
        int32_t l = c.left, r = c.right;
        SND_panplace(angle, volume, &l, &r);
        c.left = static_cast<int8_t>(l);
        c.right = static_cast<int8_t>(r);
        *left = l;
        *right = r;
    } else if (c.panFromVoice) {
        SND_panlinear(SND_voices[slot].panCurved, volume, left, right);
    } else {
        SND_panangle(angle, volume, left, right);
    }
}

// Centre pan 64 gives angle 0, pan 96 gives 8192 and pan 0 gives -16384, which a uint16_t angle
// field holds as 49152.
int32_t panangleof(int32_t pan)
{
    return (pan - 64) * 256;
}

} // namespace

int32_t SND_chanvolume(int32_t slot, int32_t volume)
{
    if (!validslot(slot)) return SND_BADHANDLE;
    SoundChannel& c = SND_channels[slot];
    if (c.kind == SND_KIND_DRIVER) {
        // An entry the driver library does not offer is skipped, and the call still returns 0.
        if (SND_driver.vol) SND_driver.vol(slot, volume);
        return 0;
    }
    if (c.kind > SND_KIND_DRIVER) {
        MIX_levels(slot, 0, 0);
        return 0;
    }
    // A placed channel keeps its angle when only its volume changes.
    int32_t angle = c.panFromVoice ? panangleof(SND_voices[slot].panCurved) : c.angle;
    int32_t left, right;
    softlevels(slot, volume, angle, &left, &right);
    MIX_levels(slot, left, right);
    return 0;
}

int32_t SND_chanpan(int32_t slot, int32_t pan)
{
    if (!validslot(slot)) return SND_BADHANDLE;
    SoundChannel& c = SND_channels[slot];
    // Set before the kind is tested, so it holds for driver channels too. The pan argument itself
    // is not stored here: a later volume change reads the voice's panCurved.
    c.panFromVoice = 1;
    if (c.kind == SND_KIND_DRIVER) {
        if (SND_driver.pos3d) SND_driver.pos3d(slot, panangleof(pan), 0);
        return 0;
    }
    if (c.kind > SND_KIND_DRIVER) {
        MIX_levels(slot, 0, 0);
        return 0;
    }
    int32_t left, right;
    if (c.kind == SND_KIND_PLACED)
        softlevels(slot, SND_voices[slot].effective, panangleof(pan), &left, &right);
    else
        SND_panlinear(pan, SND_voices[slot].effective, &left, &right);
    MIX_levels(slot, left, right);
    return 0;
}

int32_t SND_chanplace(int32_t slot, int32_t angle, int32_t second)
{
    if (!validslot(slot)) return SND_BADHANDLE;
    SoundChannel& c = SND_channels[slot];
    c.angle = static_cast<uint16_t>(angle);
    c.panFromVoice = 0;
    if (c.kind == SND_KIND_DRIVER) {
        if (SND_driver.pos3d) SND_driver.pos3d(slot, angle, second);
        return 0;
    }
    if (c.kind > SND_KIND_DRIVER) {
        MIX_levels(slot, 0, 0);
        return 0;
    }
    int32_t left, right;
    softlevels(slot, SND_voices[slot].effective, angle, &left, &right);
    MIX_levels(slot, left, right);
    return 0;
}

int32_t SND_chanrate(int32_t slot, int32_t factor)
{
    if (!validslot(slot)) return SND_BADHANDLE;
    SoundChannel& c = SND_channels[slot];
    if (c.kind > SND_KIND_DRIVER) return SND_BADKIND;
    if (c.kind == SND_KIND_DRIVER) {
        // Factor 4096 leaves the rate as it is; 8192 on a 22050 Hz sample asks for 44100. The
        // product is formed in 64 bits because it can exceed 32.
        if (SND_driver.rate) SND_driver.rate(slot, static_cast<int32_t>(static_cast<int64_t>(factor) * c.rate / 4096));
        return 0;
    }
    if (SND_output.rate == 0) return SND_FAILED;
    // The step is 65536 when source and output rates match at factor 4096; 22050 Hz into 44100
    // gives 32768. Clamping comes before the narrowing cast, so a huge factor cannot wrap.
    int64_t step = static_cast<int64_t>(factor) * c.rate * 16 / SND_output.rate;
    MIX_rate(slot, static_cast<int32_t>(std::clamp<int64_t>(step, 0, KERN_MAXSTEP)));
    return 0;
}

int32_t SND_chanreverb(int32_t slot, int32_t send)
{
    if (!validslot(slot)) return SND_BADHANDLE;
    SoundChannel& c = SND_channels[slot];
    if (c.kind > SND_KIND_DRIVER) return SND_BADKIND;
    if (c.kind == SND_KIND_DRIVER) {
        if (SND_driver.fxlevel) SND_driver.fxlevel(slot, send);
        return 0;
    }
    MIX_reverbsend(slot, send);
    return 0;
}

int32_t SND_chanstop(int32_t slot)
{
    if (!validslot(slot)) return SND_BADHANDLE;
    SoundChannel& c = SND_channels[slot];
    if (c.kind > SND_KIND_DRIVER) return SND_BADKIND;
    if (c.kind == SND_KIND_DRIVER) {
        // The voice is ended here only when the driver answers 0.
        if (SND_driver.stopbuf && SND_driver.stopbuf(slot) == 0) SND_voiceended(slot);
        return 0;
    }
    if (MIX_active(slot))
        MIX_stop(slot);
    else
        SND_voiceended(slot); // nothing plays on the channel: the voice ends here
    return 0;
}
