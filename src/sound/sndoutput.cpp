// Output control: the driver started and stopped on the window thread while
// the game thread waits for the done flag, the serve call, the pause hook,
// the output's pacing by a game's own time and the change of the output
// format.
#include <atomic>

#include "graphics/display.h"
#include "host/clock.h"
#include "host/sounddrv.h"
#include "host/window.h"
#include "platform/app.h"
#include "platform/report.h"
#include "platform/tick.h"
#include "sound/driver.h"
#include "sound/mixer.h"

SoundOutput SND_output;

namespace {

std::atomic<bool> g_done{false};

// Takes the serve routine and the pause hook away (ours only: the hook slot
// is the application's).
void unregister()
{
    TICK_setservice(nullptr);
    AppPauseRoutine ours = SND_pausehook;
    APP_pausehook.compare_exchange_strong(ours, nullptr);
    SND_lock();
    SND_output.serveRegistered = 0;
    SND_output.hookInstalled = 0;
    SND_unlock();
}

void stopdriver()
{
    SND_lock();
    if (SND_driver.stop) SND_driver.stop();
    SND_unlock();
}

// Posts the driver message and waits for the window thread's done flag.
// False when the message could not be posted, or the window went before it
// was served: then nobody will set the flag.
bool ask(intptr_t lparam)
{
    HostWindow* window = APP_window.load();
    g_done.store(false);
    if (!window || !HOST_windowpost(window, APP_WM_SOUNDDRIVER, 0, lparam)) return false;
    while (!g_done.load()) {
        if (HOST_mainwindow() != window) return g_done.load();
        HOST_sleep(0);
    }
    return true;
}

void startreverb()
{
    if (!SND_reverbactive(SND_reverb.type)) return;
    MIX_reverbdelays(SND_output.rate);
    MIX_reverbinstall(true);
}

} // namespace

int32_t SND_outputstart(uint32_t word)
{
    SND_lock();
    SND_output.requested = word;
    SND_output.startResult = SND_FAILED;
    SND_unlock();
    int32_t loaded = SND_driverload();
    if (loaded < 0) {
        APP_report(loaded == SND_BADVERSION ? "SOUND start failed: the sound driver has the wrong version\n"
                                            : "SOUND start failed: the sound driver cannot be loaded\n");
        return loaded;
    }
    // Without a window thread to start it the driver stays stopped.
    if (!ask(0)) {
        APP_report("SOUND start failed: no window thread took the start\n");
        return SND_FAILED;
    }
    SND_lock();
    int32_t result = SND_output.startResult;
    SND_unlock();
    return result;
}

int32_t SND_outputstop()
{
    if (!ask(1)) {
        // The window thread cannot do it: stop here, without waiting.
        unregister();
        stopdriver();
    }
    SND_driverunload();
    return 0;
}

intptr_t SND_driverstartstop(uint32_t, uintptr_t, intptr_t lparam)
{
    if (lparam != 0) {
        unregister();
        stopdriver();
        g_done.store(true);
        return 0;
    }
    SND_lock();
    int32_t result;
    HostSndCaps caps = SND_driver.caps;
    int32_t answer = caps ? caps(APP_window.load()) : SND_FAILED;
    int32_t rate = SND_rateofword(SND_output.requested);
    if (answer <= 0) {
        // No device: a caps answer of 0 must not read as a successful start.
        result = answer < 0 ? answer : SND_FAILED;
        APP_report("SOUND start failed: the driver reports no sound device (%d)\n", answer);
    } else if (rate == 0) {
        result = SND_BADHANDLE;
        APP_report("SOUND start failed: no output rate in the format word 0x%X\n", SND_output.requested);
    } else {
        SND_output.format = SND_output.requested;
        SND_output.rate = static_cast<uint16_t>(rate);
        MIX_setup(SND_output.format, SND_voiceended);
        startreverb();
        result = SND_driver.start ? SND_driver.start(SND_output.format, APP_window.load()) : SND_FAILED;
        if (result >= 0) result = 0;
        if (result < 0) APP_report("SOUND start failed: the driver refused to start (%d)\n", result);
    }
    SND_output.startResult = result;
    SND_unlock();
    if (result == 0) {
        // Registered without the engine lock: the serve thread runs the
        // routine at once, and it takes that lock.
        TICK_setservice(SND_serve);
        APP_pausehook = SND_pausehook;
        SND_lock();
        SND_output.serveRegistered = 1;
        SND_output.hookInstalled = 1;
        SND_output.firstStart = 1;
        SND_unlock();
    }
    g_done.store(true);
    return 0;
}

void SND_serve(uintptr_t)
{
    SND_lock();
    if (SND_driver.serve) SND_driver.serve();
    SND_unlock();
}

void SND_gametime(uint32_t ms)
{
    // Only the game thread calls this, so the flag needs no lock: the frames
    // that go by the clock cost nothing unless a game's time was followed.
    static bool following = false;
    if (ms == 0 && !following) return;
    following = ms != 0;
    SND_lock();
    if (SND_output.serveRegistered) {
        if (ms != 0)
            HOST_sounddrvgametime(ms);
        else
            HOST_sounddrvhostclock();
    }
    SND_unlock();
}

namespace {

// A seeded game's frames step its time without the host clock: the sound
// goes by the same steps, so that it lasts as long as the game and is the
// seed's alone.
[[maybe_unused]] const bool gametimehookset = [] {
    DISP_hooks.gametime = SND_gametime;
    return true;
}();

} // namespace

void SND_pausehook(int32_t flag)
{
    SND_lock();
    if (flag) {
        if (SND_driver.start) SND_driver.start(SND_output.format, APP_window.load());
    } else {
        if (SND_driver.stop) SND_driver.stop();
    }
    SND_unlock();
}

int32_t SND_setformat(int32_t request, int32_t capsRequest)
{
    if (!SND_isstarted()) return SND_NOTSTARTED2;
    uint32_t word = SND_resolveformat(request, capsRequest);
    int32_t rate = SND_rateofword(word);
    if (word == 0 || rate == 0) return SND_BADHANDLE;
    SND_lock();
    if (SND_driver.stop) SND_driver.stop();
    SND_output.requested = word;
    SND_output.format = word;
    SND_output.rate = static_cast<uint16_t>(rate);
    MIX_setformat(word);
    // The delay lines are measured in samples of the old rate.
    if (MIX_reverbinstalled()) MIX_reverbdelays(rate);
    for (int32_t slot = 0; slot < SND_VOICES; ++slot)
        if (SND_voices[slot].state == SND_VOICEPLAYING) SND_chanrate(slot, SND_voices[slot].rateFactor);
    if (SND_driver.start) SND_driver.start(word, APP_window.load());
    SND_unlock();
    return 0;
}
