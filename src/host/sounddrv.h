// The sound-driver library "hvxsnd.dll" as a built-in module: version word,
// callback registration, output start and stop, and the buffer entry points,
// which refuse (there are no driver-resident buffers, so every voice is mixed
// in software).  The driver pulls mixed blocks through the mix callback and
// gives the engine its tick at HOST_SNDDRV_TICKRATE.
//
// Pacing: by a thread of its own in real time; under the virtual clock from
// the serve entry point (the serve thread runs on the virtual multimedia
// timer, so nothing sleeps and the clock is not moved), or by a seeded game's
// own time while it steps it; or by hand (tests).
// Output (PIGSKIN_AUDIO): unset plays the sound on the sound device when the
// program has a window and discards it otherwise; "null" discards it; "sdl"
// plays it on the sound device; "wav:FILE" writes everything mixed to FILE
// as 16-bit PCM WAV (and plays it too with a window).
#pragma once

#include <cstdint>

constexpr int32_t HOST_SNDDRV_VERSION = 0x120000;
// Engine ticks per second: every tick-counted duration of the sound engine
// (envelopes, fades, vibrato and tremolo steps, music timing) is in these.
constexpr int32_t HOST_SNDDRV_TICKRATE = 100;
// The capability word: all four sample formats, all five output rates and
// software placement; no driver 3D (0x20000).
constexpr int32_t HOST_SNDDRV_CAPS = 0x3E0F;

// The callbacks handed over by "_iSNDdirectsetfunctions@32", in its order.
using HostSndMix = void (*)(void* buffer, int32_t frames);
using HostSndVoiceEnded = void (*)(int32_t channel);
using HostSndTick = int32_t (*)(intptr_t argument);
using HostSndText = int (*)(const char* format, ...);
using HostSndDirection = void (*)(int32_t azimuth, int32_t elevation, float* out);
using HostSndDecode = int32_t (*)(const uint8_t* source, int32_t kind, int32_t channels, int32_t first, int32_t last,
                                  int32_t frames, int16_t* destination, int32_t flag, int32_t unused);

// The exports, by the shapes the engine calls them with.
using HostSndVersion = int32_t (*)();
using HostSndSetFunctions = void (*)(HostSndMix mix, HostSndVoiceEnded ended, void* none1, void* none2,
                                     HostSndTick tick, HostSndText text, HostSndDirection direction,
                                     HostSndDecode decode);
using HostSndCaps = int32_t (*)(void* window);
using HostSndStart = int32_t (*)(uint32_t format, void* window);
using HostSndCall = int32_t (*)(); // stop, mixlatency, serve, recordstop
using HostSndFxInit = int32_t (*)(int32_t type, int32_t depth, int32_t width);
using HostSndRecordStart = int32_t (*)(int32_t a, int32_t b, int32_t c, int32_t d);
using HostSndRecordPacket = int32_t (*)(void* buffer);
using HostSndCreate3dBuf = void* (*)(int32_t channels, int32_t format, int32_t rate, int32_t count, int32_t loopStart,
                                     int32_t loopEnd, const void* data);
using HostSndRemoveBuf = void (*)(void* buffer);
using HostSndPlay3d = int32_t (*)(void* buffer, int32_t channel, int32_t loop, int32_t rate, int32_t volume,
                                  int32_t send, int32_t x, int32_t z);
using HostSndPos3d = void (*)(int32_t channel, int32_t x, int32_t z);
using HostSndChannelValue = void (*)(int32_t channel, int32_t value); // vol, fxlevel, rate
using HostSndStopBuf = int32_t (*)(int32_t channel);

// Registers "hvxsnd" in the module table unless a module of that name is
// registered already (a test's stand-in stays in place).
void HOST_sounddrvinstall();
// Registers it again, replacing whatever has that name.
void HOST_sounddrvregister();

// ---- controls and inspection (tests) -------------------------------------------

enum HostSndPacing : int32_t {
    HOST_SNDDRV_AUTO = 0, // thread in real time, serve under the virtual clock
    HOST_SNDDRV_MANUAL = 1,
    HOST_SNDDRV_THREAD = 2,
    HOST_SNDDRV_SERVE = 3,
};
// Takes effect at the next start.
void HOST_sounddrvsetpacing(HostSndPacing pacing);
// Overrides PIGSKIN_AUDIO from the next start on; null goes back to it.
void HOST_sounddrvsetoutput(const char* desc);
// The caps answer from now on (HOST_SNDDRV_CAPS restores it).
void HOST_sounddrvsetcaps(int32_t caps);

// A game's own time.  A seeded game under the virtual clock steps its time
// by a fixed step a frame and leaves the host clock alone; with serve pacing
// the output follows that time instead: each call produces the frames of ms
// more milliseconds of it at once, on the calling thread (which holds the
// engine's lock, as the serve call's caller does), and the serve entry point
// makes nothing until HOST_sounddrvhostclock hands the pacing back to the
// host clock from its present time.  Nothing happens under other pacings.
void HOST_sounddrvgametime(uint32_t ms);
void HOST_sounddrvhostclock();

// Manual pacing: produces frames now on the calling thread (mix in pieces up
// to each tick, then the tick).  The frames produced; 0 while stopped.
uint32_t HOST_sounddrvpump(uint32_t frames);
// Produces frames until that many ticks have been given.
void HOST_sounddrvpumpticks(uint32_t ticks);

struct HostSoundDrvInfo {
    bool started;
    uint32_t format;      // the format word of the last start
    int32_t rate;         // Hz
    int32_t frameBytes;   // bytes of one output frame
    uint64_t frames;      // produced (and written) since the last start
    uint64_t ticks;       // given since the last start
    uint32_t starts;      // successful starts, ever
    uint32_t stops;       // stops of a started output, ever
    uint32_t startThread; // thread id of the last start and stop call
    uint32_t stopThread;
    bool device;         // the sound device plays the output
    uint64_t underruns;  // the device found its queue short (it played silence)
    uint64_t dropped;    // frames that found the device's queue full
    uint64_t played;     // frames queued for the device
    uint64_t skipped;    // frames of time a long jump of the clock left unmade (serve pacing)
    uint64_t gameFrames; // frames made by a game's own time
};
HostSoundDrvInfo HOST_sounddrvinfo();
