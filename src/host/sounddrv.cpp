// The sound-driver stand-in "hvxsnd": its exports, output start and stop,
// and the pacing that pulls mixed blocks and gives the engine its ticks.
#include "host/sounddrv.h"

#include "host/clock.h"
#include "host/log.h"
#include "host/module.h"
#include "host/sounddrv_internal.h"
#include "host/thread.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>

namespace {

constexpr int32_t kChunkFrames = 1024; // frames mixed per callback at most
constexpr int32_t kLeadDivisor = 50;   // the thread keeps 1/50 s ahead of real time
constexpr int32_t kCatchUpDivisor = 4; // at most 1/4 s is produced in one pass; older time is dropped
constexpr int32_t kThreadPeriodMs = 5; // the thread's wake-up period
constexpr int32_t kServeCatchUpSeconds = 1;

struct Driver {
    std::mutex lock; // never held while a callback runs
    HostSndMix mix = nullptr;
    HostSndTick tick = nullptr;
    bool registered = false; // callbacks handed over
    bool started = false;
    uint32_t generation = 0; // moves at every start and stop; a pass of an older one ends
    uint32_t format = 0;
    int32_t formatCode = 8;
    int32_t rate = 0;
    int32_t channels = 2;
    int32_t frameBytes = 4;
    uint64_t frames = 0; // written since the start
    uint64_t ticks = 0;
    int32_t untilTick = 0;
    uint32_t startMs = 0;
    // Serve pacing: frames are due by the host clock from clockMs on, counted
    // from clockBase; what a long jump of the clock skips is left unmade.
    uint64_t clockBase = 0;
    uint32_t clockMs = 0;
    uint64_t skipped = 0;
    // A game's own time: while it is followed the serve entry point makes
    // nothing; gameMs of it have been made from gameBase on.
    bool following = false;
    uint64_t gameBase = 0;
    uint64_t gameMs = 0;
    uint64_t gameFrames = 0;                  // made by a game's time since the start
    HostSndPacing pacing = HOST_SNDDRV_AUTO;  // as set by tests
    HostSndPacing running = HOST_SNDDRV_AUTO; // as resolved at the last start
    bool outputOverride = false;
    std::string outputSpec;
    bool wav = false;
    bool device = false; // the sound device takes the output too
    bool warned = false;
    int32_t caps = HOST_SNDDRV_CAPS;
    uint32_t starts = 0;
    uint32_t stops = 0;
    uint32_t startThread = 0;
    uint32_t stopThread = 0;
    // The second producer's output.
    bool sideWav = false;
    bool sideDevice = false;
    int32_t sideChannels = 2;
};

// Never destroyed: a pacing thread that is still finishing its pass when the
// program ends must find the record.
Driver& drv()
{
    static Driver* d = new Driver;
    return *d;
}

// Frames from tick k - 1 to tick k: tick k falls on frame floor(k * rate / tickrate).
int32_t tickinterval(const Driver& d)
{
    uint64_t k = d.ticks + 1;
    uint64_t r = static_cast<uint64_t>(d.rate);
    return static_cast<int32_t>(k * r / HOST_SNDDRV_TICKRATE - (k - 1) * r / HOST_SNDDRV_TICKRATE);
}

// Produces up to frames frames of the output generation gen: mixes in pieces
// that end at tick boundaries and gives the tick there.  The callbacks run
// without the driver lock; output that a stop overtook is dropped.
uint32_t produce(uint32_t frames, uint32_t gen)
{
    alignas(16) uint8_t buffer[kChunkFrames * 4];
    uint32_t done = 0;
    while (done < frames) {
        HostSndMix mix;
        HostSndTick tick;
        int32_t n, silence, frameBytes;
        {
            Driver& d = drv();
            std::lock_guard hold(d.lock);
            if (!d.started || d.generation != gen) break;
            mix = d.mix;
            tick = d.tick;
            n = std::min({static_cast<int32_t>(frames - done), d.untilTick, kChunkFrames});
            silence = d.formatCode <= 2 ? 0x80 : 0;
            frameBytes = d.frameBytes;
        }
        if (n > 0) {
            // What the mixer leaves alone is silence.
            std::memset(buffer, silence, static_cast<size_t>(n) * static_cast<size_t>(frameBytes));
            mix(buffer, n);
            Driver& d = drv();
            std::lock_guard hold(d.lock);
            if (!d.started || d.generation != gen) break;
            if (d.wav) SNDDRV_wavwrite(buffer, n, d.formatCode);
            if (d.device) SNDDRV_devicewrite(buffer, n);
            d.frames += static_cast<uint64_t>(n);
            d.untilTick -= n;
            done += static_cast<uint32_t>(n);
        }
        bool due;
        {
            Driver& d = drv();
            std::lock_guard hold(d.lock);
            due = d.untilTick <= 0;
        }
        if (!due) continue;
        if (tick) tick(0);
        Driver& d = drv();
        std::lock_guard hold(d.lock);
        if (!d.started || d.generation != gen) break;
        d.ticks++;
        d.untilTick = tickinterval(d);
    }
    return done;
}

// Real-time pacing: keeps a little ahead of the time since the start, or,
// with the sound device, keeps its queue topped up (the device's clock then
// paces the engine, so the two never drift apart).
void threadmain(uint32_t gen)
{
    auto begin = std::chrono::steady_clock::now();
    uint64_t made = 0;
    for (;;) {
        int32_t rate;
        bool device;
        {
            Driver& d = drv();
            std::lock_guard hold(d.lock);
            if (!d.started || d.generation != gen) return;
            rate = d.rate;
            device = d.device;
        }
        if (device) {
            if (int32_t space = SNDDRV_devicespace(); space > 0) produce(static_cast<uint32_t>(space), gen);
            std::this_thread::sleep_for(std::chrono::milliseconds(kThreadPeriodMs));
            continue;
        }
        auto elapsed = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - begin);
        uint64_t due = static_cast<uint64_t>(elapsed.count()) * static_cast<uint64_t>(rate) / 1000000 +
                       static_cast<uint64_t>(rate / kLeadDivisor);
        uint64_t most = static_cast<uint64_t>(rate / kCatchUpDivisor);
        if (due > made + most) made = due - most; // a stall: the time it lost is not made up
        if (due > made) made += produce(static_cast<uint32_t>(due - made), gen);
        std::this_thread::sleep_for(std::chrono::milliseconds(kThreadPeriodMs));
    }
}

int32_t rateofword(uint32_t word)
{
    static const struct {
        uint32_t bit;
        int32_t hz;
    } kRates[] = {{0x800, 22050}, {0x400, 16000}, {0x1000, 32000}, {0x2000, 44100}, {0x200, 11025}};
    for (const auto& r : kRates)
        if (word & r.bit) return r.hz;
    return 0;
}

// Where the output goes, as the report lines name it.
const char* sinkname(const Driver& d)
{
    if (d.wav && d.device) return "wav+device";
    if (d.wav) return "wav";
    if (d.device) return "device";
    return "null";
}

// The report lines of a start, a stop and a refused start (PIGSKIN_LOG=1).
// The stop line gives what was produced against the host clock's times of
// the start and the stop, which under either clock is what a recording of
// that stretch should last.
void reportstart(const Driver& d)
{
    char line[96];
    std::snprintf(line, sizeof line, "SOUND %d Hz %d %s\n", d.rate, d.channels, sinkname(d));
    HOST_log(line);
}

void reportstop(const Driver& d)
{
    char line[256];
    int n =
        std::snprintf(line, sizeof line, "SOUND %d Hz %d %s stopped: %llu frames from %u ms to %u ms", d.rate,
                      d.channels, sinkname(d), static_cast<unsigned long long>(d.frames), d.startMs, HOST_tickcount());
    // Frames made by a game's own time and time skipped unmade are what
    // keeps the recording from lasting the host clock's span.
    if (d.gameFrames)
        n += std::snprintf(line + n, sizeof line - static_cast<size_t>(n), ", %llu of them by a game's own time",
                           static_cast<unsigned long long>(d.gameFrames));
    if (d.skipped)
        n += std::snprintf(line + n, sizeof line - static_cast<size_t>(n), ", %llu frames of time skipped",
                           static_cast<unsigned long long>(d.skipped));
    std::snprintf(line + n, sizeof line - static_cast<size_t>(n), "\n");
    HOST_log(line);
}

void reportskip(uint64_t frames)
{
    char line[96];
    std::snprintf(line, sizeof line, "SOUND skipped %llu frames at %u ms\n", static_cast<unsigned long long>(frames),
                  HOST_tickcount());
    HOST_log(line);
}

void reportrefused(const char* why, uint32_t format)
{
    char line[160];
    std::snprintf(line, sizeof line, "SOUND start failed: %s (format word 0x%X)\n", why, format);
    HOST_log(line);
}

// ---- the exports ---------------------------------------------------------------

int32_t drv_version()
{
    return HOST_SNDDRV_VERSION;
}

void drv_setfunctions(HostSndMix mix, HostSndVoiceEnded, void*, void*, HostSndTick tick, HostSndText, HostSndDirection,
                      HostSndDecode)
{
    // Voice-ended, direction and decode serve driver-resident buffers, and
    // there are none; debug text has nothing to report.
    Driver& d = drv();
    std::lock_guard hold(d.lock);
    d.mix = mix;
    d.tick = tick;
    d.registered = mix != nullptr;
}

int32_t drv_caps(void*)
{
    Driver& d = drv();
    std::lock_guard hold(d.lock);
    return d.caps;
}

int32_t drv_stop()
{
    Driver& d = drv();
    std::lock_guard hold(d.lock);
    d.stopThread = HOST_currentthreadid();
    if (!d.started) return 0;
    d.started = false;
    d.generation++;
    reportstop(d);
    if (d.wav) SNDDRV_wavfinish();
    if (d.device) SNDDRV_deviceclose();
    d.device = false;
    d.stops++;
    return 0;
}

int32_t drv_start(uint32_t format, void*)
{
    drv_stop(); // a start while running restarts
    Driver& d = drv();
    std::lock_guard hold(d.lock);
    d.startThread = HOST_currentthreadid();
    int32_t rate = rateofword(format);
    if (!d.registered || rate == 0) {
        reportrefused(!d.registered ? "the driver was given no mix routine" : "no output rate", format);
        return -1;
    }
    static const struct {
        uint32_t flag;
        int32_t channels, bytes;
    } kFormats[] = {{8, 2, 4}, {2, 2, 2}, {4, 1, 2}, {1, 1, 1}};
    d.formatCode = 8;
    d.channels = 2;
    d.frameBytes = 4;
    for (const auto& f : kFormats) {
        if (format & f.flag) {
            d.formatCode = static_cast<int32_t>(f.flag);
            d.channels = f.channels;
            d.frameBytes = f.bytes;
            break;
        }
    }
    d.format = format;
    d.rate = rate;
    d.frames = 0;
    d.ticks = 0;
    d.untilTick = tickinterval(d);
    d.startMs = HOST_tickcount();
    d.clockBase = 0;
    d.clockMs = d.startMs;
    d.skipped = 0;
    d.following = false;
    d.gameFrames = 0;

    SndOutputSpec desc;
    std::string error;
    const char* text = d.outputOverride ? d.outputSpec.c_str() : std::getenv("PIGSKIN_AUDIO");
    if (!SNDDRV_parseoutput(text, &desc, &error) && !d.warned) {
        std::fprintf(stderr, "%s\n", error.c_str());
        d.warned = true;
    }
    d.wav = desc.wav && SNDDRV_wavopen(desc.path, rate, d.channels);
    if (desc.wav && !d.wav && !d.warned) {
        std::fprintf(stderr, "PIGSKIN_AUDIO: cannot write \"%s\"; no sound is written\n", desc.path.c_str());
        d.warned = true;
    }
    if (!desc.wav) SNDDRV_wavclose();
    std::string why;
    d.device = desc.device && SNDDRV_deviceopen(rate, d.channels, d.formatCode <= 2, &why);
    if (desc.device && !d.device && !d.warned) {
        std::fprintf(stderr, "PIGSKIN_AUDIO: no sound device (%s); the sound is not heard\n", why.c_str());
        d.warned = true;
    }

    d.running = d.pacing;
    if (d.running == HOST_SNDDRV_AUTO) d.running = HOST_clockisvirtual() ? HOST_SNDDRV_SERVE : HOST_SNDDRV_THREAD;
    d.started = true;
    d.generation++;
    d.starts++;
    reportstart(d);
    if (d.running == HOST_SNDDRV_THREAD) std::thread(threadmain, d.generation).detach();
    return 0;
}

int32_t drv_serve()
{
    uint32_t gen, want;
    uint64_t skip = 0;
    {
        Driver& d = drv();
        std::lock_guard hold(d.lock);
        if (!d.started || d.running != HOST_SNDDRV_SERVE || d.following) return 0;
        uint64_t due =
            d.clockBase + static_cast<uint64_t>(HOST_tickcount() - d.clockMs) * static_cast<uint64_t>(d.rate) / 1000;
        uint64_t at = d.frames + d.skipped;
        if (due <= at) return 0;
        uint64_t most = static_cast<uint64_t>(d.rate) * kServeCatchUpSeconds;
        if (due - at > most) skip = due - most - at; // a long jump of the clock: the rest goes unmade
        d.skipped += skip;
        gen = d.generation;
        want = static_cast<uint32_t>(due - d.frames - d.skipped);
    }
    // Said where it happens: a recording is that much shorter than the host
    // clock's span from here on.
    if (skip) reportskip(skip);
    produce(want, gen);
    return 0;
}

int32_t drv_mixlatency()
{
    return kChunkFrames;
}

int32_t drv_fxinit(int32_t, int32_t, int32_t)
{
    return -1; // no reverb of its own
}

int32_t drv_recordstart(int32_t, int32_t, int32_t, int32_t)
{
    return -1;
}

int32_t drv_recordpacket(void*)
{
    return -1;
}

int32_t drv_recordstop()
{
    return -1;
}

// The 3D-buffer entry points refuse: without a buffer of the driver's own
// every voice takes the software mixer.
void* drv_create3dbuf(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, const void*)
{
    return nullptr;
}

void drv_removebuf(void*) {}

int32_t drv_play3d(void*, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t)
{
    return -1;
}

void drv_pos3d(int32_t, int32_t, int32_t) {}

void drv_channelvalue(int32_t, int32_t) {}

int32_t drv_stopbuf(int32_t)
{
    return -1;
}

template <typename F>
void* address(F f)
{
    return reinterpret_cast<void*>(f);
}

const HostModuleExport kExports[] = {
    {"_iSNDdllversion@0", address(drv_version)},
    {"_iSNDdirectsetfunctions@32", address(drv_setfunctions)},
    {"_iSNDdirectcaps@4", address(drv_caps)},
    {"_iSNDdirectstart@8", address(drv_start)},
    {"_iSNDdirectstop@0", address(drv_stop)},
    {"_iSNDdirectmixlatency@0", address(drv_mixlatency)},
    {"_iSNDdirectfxinit@12", address(drv_fxinit)},
    {"_iSNDdirectrecordstart@16", address(drv_recordstart)},
    {"_iSNDdirectrecordpacket@4", address(drv_recordpacket)},
    {"_iSNDdirectrecordstop@0", address(drv_recordstop)},
    {"_iSNDdirectserve@0", address(drv_serve)},
    {"_iSNDdirectcreate3dbuf@28", address(drv_create3dbuf)},
    {"_iSNDdirectremovebuf@4", address(drv_removebuf)},
    {"_iSNDdirectplay3d@32", address(drv_play3d)},
    {"_iSNDdirectpos3d@12", address(drv_pos3d)},
    {"_iSNDdirectvol@8", address(drv_channelvalue)},
    {"_iSNDdirectfxlevel@8", address(drv_channelvalue)},
    {"_iSNDdirectrate@8", address(drv_channelvalue)},
    {"_iSNDdirectstopbuf@4", address(drv_stopbuf)},
    {nullptr, nullptr},
};

} // namespace

void HOST_sounddrvinstall()
{
    if (!HOST_loadlibrary("hvxsnd")) HOST_registermodule("hvxsnd", kExports);
}

void HOST_sounddrvregister()
{
    HOST_registermodule("hvxsnd", kExports);
}

void HOST_sounddrvsetpacing(HostSndPacing pacing)
{
    Driver& d = drv();
    std::lock_guard hold(d.lock);
    d.pacing = pacing;
}

void HOST_sounddrvsetoutput(const char* desc)
{
    Driver& d = drv();
    std::lock_guard hold(d.lock);
    d.outputOverride = desc != nullptr;
    d.outputSpec = desc ? desc : "";
    d.warned = false;
}

void HOST_sounddrvsetcaps(int32_t caps)
{
    Driver& d = drv();
    std::lock_guard hold(d.lock);
    d.caps = caps;
}

uint32_t HOST_sounddrvpump(uint32_t frames)
{
    uint32_t gen;
    {
        Driver& d = drv();
        std::lock_guard hold(d.lock);
        if (!d.started) return 0;
        gen = d.generation;
    }
    return produce(frames, gen);
}

void HOST_sounddrvgametime(uint32_t ms)
{
    uint32_t gen, want;
    {
        Driver& d = drv();
        std::lock_guard hold(d.lock);
        if (!d.started || d.running != HOST_SNDDRV_SERVE) return;
        if (!d.following) {
            d.following = true;
            d.gameBase = d.frames;
            d.gameMs = 0;
        }
        d.gameMs += ms;
        // Counted from where the following began, so that no rounding adds up.
        uint64_t due = d.gameBase + d.gameMs * static_cast<uint64_t>(d.rate) / 1000;
        if (due <= d.frames) return;
        gen = d.generation;
        want = static_cast<uint32_t>(due - d.frames);
    }
    uint32_t made = produce(want, gen);
    Driver& d = drv();
    std::lock_guard hold(d.lock);
    if (d.generation == gen) d.gameFrames += made;
}

void HOST_sounddrvhostclock()
{
    Driver& d = drv();
    std::lock_guard hold(d.lock);
    if (!d.following) return;
    d.following = false;
    d.clockBase = d.frames + d.skipped;
    d.clockMs = HOST_tickcount();
}

void HOST_sounddrvpumpticks(uint32_t ticks)
{
    // A pump never ends on a boundary without giving its tick, so the frames
    // to the next tick are always at least one.
    for (uint32_t i = 0; i < ticks; ++i) {
        uint32_t frames;
        {
            Driver& d = drv();
            std::lock_guard hold(d.lock);
            if (!d.started) return;
            frames = static_cast<uint32_t>(std::max(d.untilTick, 1));
        }
        if (HOST_sounddrvpump(frames) < frames) return;
    }
}

bool SNDDRV_sideopen(int32_t rate, int32_t channels)
{
    Driver& d = drv();
    std::lock_guard hold(d.lock);
    if (d.started || rate <= 0 || (channels != 1 && channels != 2)) return false;
    SndOutputSpec desc;
    std::string error;
    const char* text = d.outputOverride ? d.outputSpec.c_str() : std::getenv("PIGSKIN_AUDIO");
    if (!SNDDRV_parseoutput(text, &desc, &error)) return false;
    d.sideChannels = channels;
    d.sideWav = desc.wav && SNDDRV_wavopen(desc.path, rate, channels);
    std::string why;
    d.sideDevice = desc.device && SNDDRV_deviceopen(rate, channels, false, &why);
    return d.sideWav || d.sideDevice;
}

void SNDDRV_sidewrite(const uint8_t* data, int32_t frames)
{
    Driver& d = drv();
    std::lock_guard hold(d.lock);
    if (d.started) return; // the driver has taken the output over
    if (d.sideWav) SNDDRV_wavwrite(data, frames, d.sideChannels == 2 ? 8 : 4);
    if (d.sideDevice) SNDDRV_devicewrite(data, frames);
}

void SNDDRV_sideclose()
{
    Driver& d = drv();
    std::lock_guard hold(d.lock);
    if (d.sideWav && !d.started) SNDDRV_wavfinish();
    if (d.sideDevice && !d.started) SNDDRV_deviceclose();
    d.sideWav = d.sideDevice = false;
}

HostSoundDrvInfo HOST_sounddrvinfo()
{
    Driver& d = drv();
    std::lock_guard hold(d.lock);
    SndDeviceCounts device = SNDDRV_devicecounts();
    return HostSoundDrvInfo{d.started,      d.format,      d.rate,        d.frameBytes, d.frames, d.ticks,
                            d.starts,       d.stops,       d.startThread, d.stopThread, d.device, device.underruns,
                            device.dropped, device.played, d.skipped,     d.gameFrames};
}
