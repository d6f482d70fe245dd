// Reverb settings: the group's type, level, depth and width, the driver's
// own reverb, the software reverb stage, and each voice's reverb send.
#include "sound/driver.h"
#include "sound/mixer.h"

SoundReverb SND_reverb;
// Holds the driver's last answer to the reverb settings; -1 also stands for a driver without
// fxinit.
int32_t SND_reverbresult = -1;

namespace {

int32_t sendof(const SoundVoice& v)
{
    // 16129 is 127 * 127, so three factors of 0 to 127 give a send of 0 to 127: 127, 64 and 127
    // make 64.
    return v.reverbLevel * v.reverbSend * SND_reverb.level / 16129;
}

// Applies the group's settings and sends every playing voice's reverb again.
void applyreverb()
{
    SND_reverbresult = SND_driver.fxinit ? SND_driver.fxinit(SND_reverb.type, SND_reverb.depth, SND_reverb.width) : -1;
    if (SND_reverb.type != 0) {
        // The delays are set for the current output rate before the stage goes in, so it does not
        // start with those of another rate.
        MIX_reverbdelays(SND_output.rate);
        MIX_reverbinstall(true);
    } else {
        // Type 0 turns the software reverb off.
        MIX_reverbinstall(false);
    }
    for (int32_t slot = 0; slot < SND_VOICES; ++slot)
        if (SND_voices[slot].state == SND_VOICEPLAYING) SND_chanreverb(slot, sendof(SND_voices[slot]));
}

} // namespace

// Asked when the output starts: for the listed types the software reverb is installed along with
// the driver, for others the start leaves it alone.
bool SND_reverbactive(int32_t type)
{
    switch (type) {
    case 10:
    case 20:
    case 30:
    case 40:
    case 50:
    case 100:
    case 110:
    case 120:
        return true;
    default:
        return false;
    }
}

int32_t SND_reverbset(int32_t group, int32_t level, int32_t type, int32_t depth, int32_t width)
{
    if (!SND_isstarted()) return SND_NOTSTARTED;
    if (group != 0) return SND_BADHANDLE;
    SND_lock();
    // The record's order is type, level, depth, width, unlike the parameters, where level comes
    // first.
    SND_reverb = SoundReverb{type, level, depth, width};
    applyreverb();
    SND_unlock();
    return 0;
}

int32_t SND_reverblevel(int32_t group, int32_t level)
{
    if (!SND_isstarted()) return SND_NOTSTARTED;
    if (group != 0) return SND_BADHANDLE;
    SND_lock();
    // The level is a factor of each voice's send, so the playing voices must be sent again;
    // applyreverb also repeats the driver and delay setup.
    SND_reverb.level = level;
    applyreverb();
    SND_unlock();
    return 0;
}

int32_t SND_voicereverb(VoiceHandle handle, int32_t group, int32_t level)
{
    if (!SND_isstarted()) return SND_NOTSTARTED;
    if (group != 0) return SND_BADHANDLE;
    SND_lock();
    int32_t slot = SND_voiceresolve(handle);
    if (slot >= 0) {
        uint8_t g = SND_voices[slot].group;
        for (int32_t s = 0; s < SND_VOICES; ++s) {
            SoundVoice& v = SND_voices[s];
            // Group 0 means no group, so without the g != 0 test one ungrouped voice would change
            // every other ungrouped one. Further voices of a linked allocation have handle -1 and
            // are passed over.
            bool mine = s == slot || (g != 0 && v.group == g && v.state != SND_VOICEFREE && v.handle >= 0);
            if (!mine) continue;
            v.reverbLevel = static_cast<uint8_t>(level < 0 ? 0 : level > 127 ? 127 : level);
            SND_chanreverb(s, sendof(v));
        }
    }
    SND_unlock();
    return slot < 0 ? slot : 0;
}
