// Voice allocation, handles, the end of a voice and of its group, and the
// public voice operations (stop, release, pan, volume, bend, placement).
#include <algorithm>
#include <iterator>

#include "platform/bytes.h"
#include "sound/driver.h"
#include "sound/engine.h"

// One segment in the layout SND_voicesegment reads: a little-endian duration of -1, which holds
// without end, then the level 127.
const uint8_t SND_holdenvelope[SND_SEGMENTBYTES] = {0xFF, 0xFF, 0xFF, 0xFF, 127, 0, 0, 0};

namespace {

// Lies outside the voice slots, so the range check in stopvoice passes over unused links.
constexpr uint8_t kNoSlot = 255;
// Steps of 32 keep the low five bits of the serial clear: four for the slot, and bit 4, which must
// be 0 in a valid handle.
constexpr int32_t kSerialStep = 32;

// A chosen voice starts from a clean record: nothing of its last sound (its
// curve tables may belong to a bank that is gone) survives the allocation.
void resetvoice(SoundVoice& v)
{
    v = SoundVoice{};
    std::fill(std::begin(v.linked), std::end(v.linked), kNoSlot);
    // Fade and envelope levels carry 16 fraction bits, so that small steps per tick add up.
    v.fadeLevel = 127 << 16;
    v.fadeTarget = 127 << 16;
    v.envLevel = 127 << 16;
    v.envTicks = 0x7FFFFFFF;
    v.envelope = SND_holdenvelope;
    v.segments = 1;
    // No release segment: SND_voicerelease then stops the voice at once.
    v.release = -1;
    v.volume = 127;
    v.effective = 127;
    v.pan = 64;
    v.panCurved = 64;
    v.basePan = 64;
    v.bank = 255; // from no bank until a patch layer says so
    v.bend = 64;
    v.panWidth = 1;
    // 4096 is a factor of 1 with 12 fraction bits.
    v.requestPitch = 4096;
    v.rateFactor = 4096;
}

// Stops a voice, or its whole group.
void stopvoice(int32_t slot)
{
    SoundVoice& v = SND_voices[slot];
    if (v.state == SND_VOICEFREE) return;
    if (v.group == 0) {
        SND_chanstop(slot);
        // The further voices of a linked allocation go with it.
        for (uint8_t linked : v.linked)
            if (linked < SND_VOICES && SND_voices[linked].state != SND_VOICEFREE) SND_chanstop(linked);
        return;
    }
    uint8_t group = v.group;
    for (int32_t s = 0; s < SND_VOICES; ++s)
        if (SND_voices[s].group == group && SND_voices[s].state != SND_VOICEFREE) SND_chanstop(s);
}

// The handle stays in the record, but SND_voiceresolve refuses it by the state. The time stamp is
// what lets SND_voicealloc find the voice idle longest.
void markfree(int32_t slot)
{
    SND_voices[slot].state = SND_VOICEFREE;
    SND_voices[slot].changeTime = SND_engine.tickCounter;
}

// The voice or each voice of its group, for the operations that act on a whole sound.
template <typename F>
void foreachofsound(int32_t slot, F f)
{
    // An ended leader is not free and is still passed to f, so an operation meant for sounding
    // voices must check the state itself.
    uint8_t group = SND_voices[slot].group;
    if (group == 0) {
        f(slot);
        return;
    }
    for (int32_t s = 0; s < SND_VOICES; ++s)
        if (SND_voices[s].group == group && SND_voices[s].state != SND_VOICEFREE && SND_voices[s].handle >= 0) f(s);
}

// The public wrappers: engine check, lock, handle.
template <typename F>
int32_t withvoice(VoiceHandle handle, int32_t notStarted, F f)
{
    // The code for a stopped engine is a parameter because the public calls do not all return the
    // same one. f runs under the lock and only with a slot whose handle is current.
    if (!SND_isstarted()) return notStarted;
    SND_lock();
    int32_t slot = SND_voiceresolve(handle);
    int32_t result = slot < 0 ? slot : f(slot);
    SND_unlock();
    return result;
}

} // namespace

// A handle is a serial plus a slot: serial 96 and slot 3 make 99. When the slot is allocated again
// its record gets a new serial, for example 131, and the old 99 no longer matches. An ended leader
// still resolves, so its handle keeps reaching the group.
int32_t SND_voiceresolve(VoiceHandle handle)
{
    if (handle < 0 || (handle & 16)) return SND_BADHANDLE;
    int32_t slot = handle & 15;
    const SoundVoice& v = SND_voices[slot];
    if (v.state == SND_VOICEFREE || v.handle != handle) return SND_BADHANDLE;
    return slot;
}

int32_t SND_voicealloc(int32_t mask, int32_t count, int32_t priority, VoiceHandle* out)
{
    int32_t chosen[SND_VOICES];
    int32_t voices = std::min<int32_t>(SND_engine.voiceCount, SND_VOICES);
    if (count < 1) return SND_BADHANDLE;
    if (count > voices) return SND_NOVOICE;
    // Filled with -1 because the search in taken covers entries not chosen yet, which must not
    // match a slot.
    std::fill(chosen, chosen + SND_VOICES, -1);
    SND_engine.serial += kSerialStep;
    // Handles must not be negative, as negative results are error codes; the serial therefore
    // starts over at 0 when its top bit would be set.
    if (static_cast<int32_t>(SND_engine.serial) < 0) SND_engine.serial = 0;
    auto taken = [&](int32_t slot) { return std::find(chosen, chosen + count, slot) != chosen + count; };
    auto masked = [&](int32_t slot) { return (static_cast<uint32_t>(mask) >> slot) & 1; };

    // Free voices first, the one idle longest.
    int32_t found = 0;
    while (found < count) {
        int32_t best = -1;
        for (int32_t s = 0; s < voices; ++s) {
            if (!masked(s) || taken(s) || SND_voices[s].state != SND_VOICEFREE) continue;
            if (best < 0 || SND_voices[s].changeTime < SND_voices[best].changeTime) best = s;
        }
        if (best < 0) break;
        chosen[found++] = best;
    }
    // Then the lowest priority up to the limit, the oldest among equals.
    while (found < count) {
        int32_t best = -1;
        // Voices above the limit are never taken. One exactly at the limit can be, through the
        // best < 0 test. The caller's own priority is not compared here, only stored for later
        // allocations.
        int32_t bestPriority = SND_PRIORITYLIMIT;
        for (int32_t s = 0; s < voices; ++s) {
            if (!masked(s) || taken(s)) continue;
            const SoundVoice& v = SND_voices[s];
            if (v.priority < bestPriority ||
                (v.priority == bestPriority && (best < 0 || v.changeTime < SND_voices[best].changeTime))) {
                best = s;
                bestPriority = v.priority;
            }
        }
        if (best < 0) break;
        chosen[found++] = best;
    }
    // Up to here no voice has been touched, so failing leaves all sounds playing.
    if (found < count) return SND_NOVOICE;

    for (int32_t i = 0; i < count; ++i) {
        int32_t s = chosen[i];
        if (SND_voices[s].state != SND_VOICEFREE) {
            // Taking one voice of a group ends the whole group, so no sound goes on with a part
            // missing.
            int32_t victim = s;
            uint8_t group = SND_voices[s].group;
            if (group != 0) {
                for (int32_t g = 0; g < SND_VOICES; ++g)
                    if (SND_voices[g].group == group && SND_voices[g].leader && SND_voices[g].state != SND_VOICEFREE)
                        victim = g;
            }
            stopvoice(victim);
            if (SND_voices[s].state != SND_VOICEFREE) {
                // A voice that would not stop (a driver buffer) is left alone.
                for (int32_t j = 0; j < i; ++j)
                    markfree(chosen[j]);
                return SND_NOVOICE;
            }
        }
        resetvoice(SND_voices[s]);
        SND_voices[s].state = SND_VOICEPLAYING;
        SND_voices[s].changeTime = SND_engine.tickCounter;
        SND_voices[s].priority = static_cast<uint8_t>(priority);
    }
    // Only the first voice gets the handle. The others are marked -1, which keeps them out of the
    // tick and the group operations; the first voice's links let stopvoice reach them.
    VoiceHandle handle = static_cast<int32_t>(SND_engine.serial) | chosen[0];
    SND_voices[chosen[0]].handle = handle;
    for (int32_t i = 1; i < count; ++i) {
        SND_voices[chosen[i]].handle = -1;
        if (i - 1 < 4) SND_voices[chosen[0]].linked[i - 1] = static_cast<uint8_t>(chosen[i]);
    }
    if (out) *out = handle;
    return chosen[0];
}

void SND_voiceended(int32_t slot)
{
    if (slot < 0 || slot >= SND_VOICES) return;
    SND_lock();
    SoundVoice& v = SND_voices[slot];
    if (v.state == SND_VOICEFREE) {
        SND_unlock();
        return;
    }
    if (v.group == 0) {
        markfree(slot);
        SND_unlock();
        return;
    }
    // The count includes the ending voice, which is not marked yet, and an ended leader.
    int32_t alive = 0;
    int32_t leader = -1;
    for (int32_t s = 0; s < SND_VOICES; ++s) {
        const SoundVoice& o = SND_voices[s];
        if (o.group != v.group || o.state == SND_VOICEFREE || o.handle < 0) continue;
        alive++;
        if (o.leader) leader = s;
    }
    // In a group of three whose leader ends first, alive is 3 and the leader is kept as ended, so
    // its handle stays valid. The second voice to end still counts 3 and is just freed. The last
    // counts 2, itself and the leader, and both are freed.
    if (v.leader && alive > 1) {
        v.state = SND_VOICEENDED;
        v.changeTime = SND_engine.tickCounter;
    } else if (alive == 2 && leader >= 0 && leader != slot && SND_voices[leader].state == SND_VOICEENDED) {
        markfree(leader);
        markfree(slot);
    } else {
        markfree(slot);
    }
    SND_unlock();
}

int32_t SND_voicestop(VoiceHandle handle)
{
    return withvoice(handle, SND_NOTSTARTED, [](int32_t slot) {
        stopvoice(slot);
        return 0;
    });
}

// Goes by slot, not by handle, so linked voices with handle -1 are stopped too.
void SND_stopall()
{
    SND_lock();
    for (int32_t slot = 0; slot < SND_VOICES; ++slot)
        if (SND_voices[slot].state != SND_VOICEFREE) SND_chanstop(slot);
    SND_unlock();
}

// Enters segment n, running through segments of no length until one takes time. Going past the
// last segment stops the voice, so callers must look at its state afterwards.
void SND_voicesegment(int32_t slot, int32_t n)
{
    SoundVoice& v = SND_voices[slot];
    for (;; ++n) {
        if (n < 0 || n >= v.segments || !v.envelope) {
            SND_chanstop(slot);
            return;
        }
        v.segment = static_cast<uint8_t>(n);
        const uint8_t* seg = v.envelope + static_cast<size_t>(n) * SND_SEGMENTBYTES;
        auto duration = static_cast<int32_t>(BYTES_le32(seg));
        auto level = static_cast<int32_t>(BYTES_le32(seg + 4));
        level = std::clamp(level, 0, 127);
        if (duration != 0) {
            // An endless segment stays at the level the voice already has: the difference divided
            // by 0x7FFFFFFF ticks gives a step of 0.
            v.envTicks = duration < 0 ? 0x7FFFFFFF : duration;
            // From level 0 to 64 in 100 ticks the step is 4194304 / 100 = 41943. Starting from the
            // current envLevel avoids a jump when a segment is entered early.
            v.envStep = static_cast<int32_t>((static_cast<int64_t>(level) * 65536 - v.envLevel) / v.envTicks);
            return;
        }
        // A segment of no length reaches its level at once; the next one starts with it.
        v.envLevel = level << 16;
        v.envStep = 0;
    }
}

int32_t SND_voicerelease(VoiceHandle handle)
{
    return withvoice(handle, SND_NOTSTARTED2, [](int32_t slot) {
        foreachofsound(slot, [](int32_t s) {
            SoundVoice& v = SND_voices[s];
            if (v.state != SND_VOICEPLAYING) return;
            if (v.release < 0)
                SND_chanstop(s);
            else if (v.release > v.segment)
                SND_voicesegment(s, v.release);
        });
        return 0;
    });
}

void SND_voiceapplypan(int32_t slot)
{
    SoundVoice& v = SND_voices[slot];
    // The width stretches the distance from the centre 64, then basePan shifts the result: pan 80
    // with width 2 gives 96, and a basePan of 32 brings it to 64.
    int32_t widened = v.panWidth == 1 ? v.pan : 64 + (v.pan - 64) * v.panWidth;
    int32_t p = std::clamp(widened + v.basePan - 64, 0, 127);
    int32_t curved = v.panCurve ? static_cast<int8_t>(v.panCurve[p]) : p;
    v.panCurved = static_cast<uint8_t>(std::clamp(curved, 0, 127));
    SND_chanpan(slot, v.panCurved);
}

int32_t SND_voicepan(VoiceHandle handle, int32_t pan)
{
    return withvoice(handle, SND_NOTSTARTED, [pan](int32_t slot) {
        foreachofsound(slot, [pan](int32_t s) {
            // The plain pan is stored, not the curved one, so width, base and curve are applied
            // afresh each time and do not pile up.
            SND_voices[s].pan = static_cast<uint8_t>(std::clamp(pan, 0, 127));
            SND_voiceapplypan(s);
        });
        return 0;
    });
}

int32_t SND_voicevolume(VoiceHandle handle, int32_t volume)
{
    return withvoice(handle, SND_NOTSTARTED, [volume](int32_t slot) {
        SoundVoice& v = SND_voices[slot];
        // The volume is set as the fade level, which replaces a running fade and leaves v.volume
        // as a separate factor. Only the handle's own voice changes, not its group.
        v.fadeLevel = std::clamp(volume, 0, 127) << 16;
        v.fadeStep = 0;
        SND_voicevolumecalc(slot);
        return 0;
    });
}

int32_t SND_voicebend(VoiceHandle handle, int32_t bend)
{
    return withvoice(handle, SND_NOTSTARTED, [bend](int32_t slot) {
        SND_voices[slot].bend = static_cast<uint8_t>(std::clamp(bend, 0, 127));
        SND_voices[slot].pitchFactor = 0; // the next tick computes it
        return 0;
    });
}

int32_t SND_voiceplace(VoiceHandle handle, int32_t angle, int32_t second)
{
    second = std::clamp(second, -16384, 16383);
    return withvoice(handle, SND_NOTSTARTED, [angle, second](int32_t slot) {
        foreachofsound(slot, [angle, second](int32_t s) { SND_chanplace(s, angle, second); });
        return 0;
    });
}

int32_t SND_voicealive(VoiceHandle handle)
{
    if (!SND_isstarted()) return SND_NOTSTARTED;
    SND_lock();
    // The answer is 1 once the handle no longer resolves and 0 while it does. An ended leader
    // still gives 0 as long as its group plays.
    int32_t result = SND_voiceresolve(handle) < 0 ? 1 : 0;
    SND_unlock();
    return result;
}
