// Binding the sound-driver library: its version, the callbacks it is given,
// its entry points, the capability query and the output format word.
#include <cstdarg>
#include <cstdio>

#include "host/module.h"
#include "platform/app.h"
#include "platform/report.h"
#include "scene/fixmath.h"
#include "sound/driver.h"
#include "sound/mixer.h"

// SND_driver holds the library's entry points for the rest of the sound code, and a null module
// means that nothing is loaded. SND_driverload fills it, and SND_drivercaps loads on demand, so
// SND_resolveformat can be called first; it reduces the driver's capabilities and the caller's
// request to one word with a format, a rate and perhaps the 3D bit. The last two functions are
// callbacks that the driver is given at load time.
SoundDriverTable SND_driver;

namespace {

template <typename F>
void lookup(HostModule* module, const char* name, F* slot)
{
    *slot = reinterpret_cast<F>(HOST_getprocaddress(module, name));
}

} // namespace

int32_t SND_driverload()
{
    if (SND_driver.module) return 0;
    HOST_sounddrvinstall();
    HostModule* module = HOST_loadlibrary("hvxsnd.dll");
    if (!module) return SND_FAILED;
    HostSndVersion version;
    lookup(module, "_iSNDdllversion@0", &version);
    if (!version) {
        // Each failure path frees the library and leaves SND_driver untouched, so a later call
        // tries the load again.
        HOST_freelibrary(module);
        return SND_FAILED;
    }
    if (version() != HOST_SNDDRV_VERSION) {
        HOST_freelibrary(module);
        return SND_BADVERSION;
    }
    HostSndSetFunctions setfunctions;
    lookup(module, "_iSNDdirectsetfunctions@32", &setfunctions);
    if (!setfunctions) {
        HOST_freelibrary(module);
        return SND_FAILED;
    }
    // The callbacks are handed over before the table is published, so they are in place before
    // anything can start the driver through SND_driver.
    setfunctions(MIX_render, SND_voiceended, nullptr, nullptr, SND_drivertick, SND_drivertext, SND_direction,
                 SND_decode);

    // Filled locally and copied under the lock, so a reader that holds the lock sees the old table
    // or the complete new one. These entries are not checked here; users test them for null.
    SoundDriverTable t{};
    t.module = module;
    lookup(module, "_iSNDdirectcaps@4", &t.caps);
    lookup(module, "_iSNDdirectstart@8", &t.start);
    lookup(module, "_iSNDdirectstop@0", &t.stop);
    lookup(module, "_iSNDdirectmixlatency@0", &t.mixlatency);
    lookup(module, "_iSNDdirectfxinit@12", &t.fxinit);
    lookup(module, "_iSNDdirectrecordstart@16", &t.recordstart);
    lookup(module, "_iSNDdirectrecordpacket@4", &t.recordpacket);
    lookup(module, "_iSNDdirectrecordstop@0", &t.recordstop);
    lookup(module, "_iSNDdirectserve@0", &t.serve);
    lookup(module, "_iSNDdirectcreate3dbuf@28", &t.create3dbuf);
    lookup(module, "_iSNDdirectremovebuf@4", &t.removebuf);
    lookup(module, "_iSNDdirectplay3d@32", &t.play3d);
    lookup(module, "_iSNDdirectpos3d@12", &t.pos3d);
    lookup(module, "_iSNDdirectvol@8", &t.vol);
    lookup(module, "_iSNDdirectfxlevel@8", &t.fxlevel);
    lookup(module, "_iSNDdirectrate@8", &t.rate);
    lookup(module, "_iSNDdirectstopbuf@4", &t.stopbuf);
    SND_lock();
    SND_driver = t;
    SND_unlock();
    return 0;
}

void SND_driverunload()
{
    SND_lock();
    // The table is emptied before the library is freed, so code that takes the lock afterwards
    // finds no pointers into it. A second call finds a null module and frees nothing.
    HostModule* module = SND_driver.module;
    SND_driver = SoundDriverTable{};
    SND_unlock();
    if (module) HOST_freelibrary(module);
}

int32_t SND_drivercaps()
{
    int32_t loaded = SND_driverload();
    if (loaded < 0) return loaded;
    SND_lock();
    if (!SND_engine.tickRoutine) SND_engine.tickRoutine = SND_tick;
    // The pointer is copied under the lock but called after its release, so the driver is not
    // entered with the lock held by this function.
    HostSndCaps caps = SND_driver.caps;
    SND_unlock();
    if (!caps) return SND_FAILED;
    int32_t word = caps(APP_window.load());
    // Zero and negative answers pass unchanged, since SND_resolveformat and the engine start read
    // them as failure.
    return word > 0 ? static_cast<int32_t>(static_cast<uint32_t>(word) + SND_SOFTPLACE) : word;
}

int32_t SND_rateofword(uint32_t word)
{
    static const struct {
        uint32_t bit;
        int32_t hz;
    } kRates[] = {{SND_RATE_22050, 22050},
                  {SND_RATE_16000, 16000},
                  {SND_RATE_32000, 32000},
                  {SND_RATE_44100, 44100},
                  {SND_RATE_11025, 11025}};
    // The table's order decides when several rate bits are set: a word with 44100 and 22050 gives
    // 22050.
    for (const auto& r : kRates)
        if (word & r.bit) return r.hz;
    return 0;
}

uint32_t SND_resolveformat(int32_t request, int32_t)
{
    int32_t answer = SND_drivercaps();
    if (answer <= 0) return 0;
    uint32_t caps = static_cast<uint32_t>(answer);
    // A request of -1 accepts whatever the driver offers.
    uint32_t want = request == -1 ? caps : static_cast<uint32_t>(request);
    uint32_t both = want & caps;

    uint32_t format = 0;
    // Stereo comes before sample width: if 8-bit stereo and 16-bit mono are both shared, 8-bit
    // stereo is taken.
    for (uint32_t f : {SND_FMT_16STEREO, SND_FMT_8STEREO, SND_FMT_16MONO, SND_FMT_8MONO}) {
        if (both & f) {
            format = f;
            break;
        }
    }
    uint32_t rate = 0;
    if (both & SND_RATE_22050) {
        rate = SND_RATE_22050;
    } else {
        for (uint32_t r : {SND_RATE_32000, SND_RATE_16000, SND_RATE_44100, SND_RATE_11025}) {
            if (both & r) {
                rate = r;
                break;
            }
        }
    }
    // Without a shared format or rate there is nothing the driver could play.
    if (format == 0 || rate == 0) return 0;
    uint32_t word = format | rate;
    // The 3D bit needs an explicit request; -1 does not bring it in even when the driver has it.
    if (request != -1 && (both & SND_DRIVER3D)) word |= SND_DRIVER3D;
    return word;
}

int SND_drivertext(const char* format, ...)
{
    char text[APP_REPORT_BYTES];
    va_list args;
    va_start(args, format);
    if (format)
        std::vsnprintf(text, sizeof text, format, args);
    else
        text[0] = '\0';
    va_end(args);
    return DBG_print(text);
}

void SND_direction(int32_t azimuth, int32_t elevation, float* out)
{
    // A 16-bit turn becomes 4096 steps: 16384 gives 1024, and -16384 wraps to 3072.
    int32_t a = (azimuth & 0xFFFF) >> 4;
    // Elevation counts down from a full turn: 0 gives 4096 and 16384 gives 3072. That reverses the
    // sign of the sine, which out[1] turns back.
    int32_t e = (1024 - elevation / 64) * 4;
    int32_t sinA, cosA, sinE, cosE;
    FIX_sincos(a, &sinA, &cosA);
    FIX_sincos(e, &sinE, &cosE);
    out[0] = static_cast<float>(static_cast<int64_t>(cosE) * sinA >> 16);
    out[1] = static_cast<float>(-sinE);
    out[2] = static_cast<float>(static_cast<int64_t>(cosE) * cosA >> 16);
}
