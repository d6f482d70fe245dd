// The engine record, the engine lock, engine start and stop, the tick
// function list, the shutdown hooks and the master volume.
#include <atomic>

#include "host/thread.h"
#include "platform/report.h"
#include "sound/driver.h"
#include "sound/engine.h"

SoundEngine SND_engine;
uint32_t SND_randomseed = 0;
SoundVoice SND_voices[SND_VOICES];

namespace {

// The lock lives for the whole program: the driver's threads may still be on
// their way into it when the engine stops.
HostLock& enginelock()
{
    static HostLock* lock = [] {
        auto* l = new HostLock;
        HOST_lockinit(l);
        return l;
    }();
    return *lock;
}

// The started flag is read by every public operation before it takes the lock.
std::atomic<bool> g_started{false};

void callhook(int32_t slot, int32_t argument, int32_t* result)
{
    SoundHook hook = SND_engine.hooks[slot];
    if (!hook) return;
    int32_t r = hook(argument);
    if (result) *result = r;
}

} // namespace

bool SND_isstarted()
{
    return g_started.load(std::memory_order_acquire);
}

void SND_lock()
{
    HOST_lockenter(&enginelock());
    SND_engine.nesting++;
}

void SND_unlock()
{
    SND_engine.nesting--;
    HOST_lockleave(&enginelock());
}

void SND_unlockall()
{
    while (SND_engine.nesting > 0)
        SND_unlock();
}

int32_t SND_enginestart(int32_t formatRequest, int32_t placementRequest)
{
    if (SND_isstarted()) return 0;
    SND_lock();
    if (SND_engine.voiceCount == 0 || SND_engine.voiceCount > SND_VOICES) SND_engine.voiceCount = SND_VOICES;
    if (!SND_engine.tickRoutine) SND_engine.tickRoutine = SND_tick;
    SND_engine.tickCounter = 0;
    SND_engine.master = 127;
    // Change times count from the new tick counter.
    for (SoundVoice& v : SND_voices)
        if (v.state == SND_VOICEFREE) v.changeTime = 0;
    SND_unlock();

    // The lock is not held from here on: the window thread's part of the
    // start must not wait for a thread that waits for us.
    uint32_t word = SND_resolveformat(formatRequest, placementRequest);
    if (word == 0) {
        int32_t caps = SND_drivercaps();
        if (!SND_driver.module)
            APP_report("SOUND start failed: the sound driver cannot be loaded (%d)\n", caps);
        else if (caps <= 0)
            APP_report("SOUND start failed: the driver reports no sound device (%d)\n", caps);
        else
            APP_report("SOUND start failed: the driver offers no format and rate of 0x%X\n", formatRequest);
    }
    int32_t result = word == 0 ? SND_BADHANDLE : SND_outputstart(word);
    if (result < 0) {
        // With no word there was no output to stop; a failed start is taken back.
        if (word != 0) SND_outputstop();
        return result;
    }
    g_started.store(true, std::memory_order_release);
    SND_engine.initialised = 1;
    return 0;
}

int32_t SND_enginestop(int32_t argument)
{
    if (!SND_isstarted()) return SND_NOTSTARTED;
    callhook(SND_HOOK_10, argument, &argument);
    callhook(SND_HOOK_TRACK, argument, nullptr);
    callhook(SND_HOOK_8, 0, nullptr);
    callhook(SND_HOOK_STREAMS, 0, nullptr);
    callhook(SND_HOOK_SEQUENCE, 0, nullptr);
    SND_stopall();
    callhook(SND_HOOK_BANKS, -1, nullptr);
    int32_t result = SND_outputstop();
    g_started.store(false, std::memory_order_release);
    SND_lock();
    SND_engine.initialised = 0;
    SND_unlock();
    return result;
}

void SND_addtick(SoundHook routine)
{
    SND_lock();
    // The list ends where the fixed hooks begin.
    if (routine && SND_engine.tickCount < SND_HOOKTICKS) SND_engine.hooks[SND_engine.tickCount++] = routine;
    SND_unlock();
}

void SND_removetick(SoundHook routine)
{
    SND_lock();
    for (int32_t i = 0; i < SND_engine.tickCount; ++i) {
        if (SND_engine.hooks[i] != routine) continue;
        for (int32_t j = i + 1; j < SND_engine.tickCount; ++j)
            SND_engine.hooks[j - 1] = SND_engine.hooks[j];
        SND_engine.hooks[--SND_engine.tickCount] = nullptr;
        break;
    }
    SND_unlock();
}

int32_t SND_setmaster(int32_t volume)
{
    if (!SND_isstarted()) return SND_NOTSTARTED2;
    if (volume < 0 || volume > 127) return SND_BADHANDLE;
    SND_lock();
    SND_engine.master = static_cast<uint8_t>(volume);
    for (int32_t slot = 0; slot < SND_VOICES; ++slot)
        if (SND_voices[slot].state == SND_VOICEPLAYING) SND_voicevolumecalc(slot);
    SND_unlock();
    return 0;
}
