// The engine tick: the tick functions, then every playing voice's vibrato,
// tremolo, fade and envelope.
#include "sound/driver.h"
#include "sound/engine.h"

namespace {

// Advances a table position, wrapping at the table's length.
void advance(uint8_t& position, uint8_t length)
{
    position = static_cast<uint8_t>(position + 1 >= length ? 0 : position + 1);
}

void tickvoice(int32_t slot)
{
    SoundVoice& v = SND_voices[slot];
    bool volumeChanged = false;
    if (v.vibrato) {
        advance(v.vibratoPos, v.vibratoLength);
        v.pitchFactor = 0;
    }
    if (v.pitchFactor == 0) SND_voicepitchcalc(slot);
    if (v.tremolo) {
        advance(v.tremoloPos, v.tremoloLength);
        volumeChanged = true;
    }
    if (v.fadeStep != 0) {
        v.fadeLevel += v.fadeStep;
        if ((v.fadeStep > 0 && v.fadeLevel >= v.fadeTarget) || (v.fadeStep < 0 && v.fadeLevel <= v.fadeTarget)) {
            v.fadeLevel = v.fadeTarget;
            v.fadeStep = 0;
        }
        if (v.fadeLevel < 0) {
            SND_chanstop(slot);
            return;
        }
        volumeChanged = true;
    }
    if (v.envStep != 0) {
        v.envLevel += v.envStep;
        volumeChanged = true;
    }
    // A segment of n ticks takes n steps and ends on its level.
    if (--v.envTicks <= 0) {
        SND_voicesegment(slot, v.segment + 1);
        if (v.state != SND_VOICEPLAYING) return;
        volumeChanged = true;
    }
    if (volumeChanged) SND_voicevolumecalc(slot);
}

} // namespace

int32_t SND_tick(intptr_t)
{
    SND_lock();
    SND_engine.tickCounter++;
    // A tick function may remove itself: the list of this tick is a copy.
    SoundHook list[SND_HOOKTICKS];
    int32_t count = SND_engine.tickCount;
    for (int32_t i = 0; i < count; ++i)
        list[i] = SND_engine.hooks[i];
    for (int32_t i = 0; i < count; ++i)
        if (list[i]) list[i](0);
    for (int32_t slot = 0; slot < SND_VOICES; ++slot) {
        const SoundVoice& v = SND_voices[slot];
        if (v.state == SND_VOICEPLAYING && v.handle >= 0) tickvoice(slot);
    }
    SND_unlock();
    return 0;
}

int32_t SND_drivertick(intptr_t argument)
{
    SND_lock();
    SoundTickRoutine routine = SND_engine.tickRoutine;
    int32_t result = routine ? routine(argument) : 0;
    SND_unlock();
    return result;
}
