// The sound engine: its start and stop, the engine lock, the 16 voices with
// their allocation, envelopes, fades, vibrato and tremolo, the tick and its
// tick functions, and the start-up probe that game main runs.
#pragma once

#include <cstdint>

#include "host/sounddrv.h"

// Results of the sound operations: 0 or a handle, or one of these.
enum : int32_t {
    SND_FAILED = -1,       // driver or entry missing, queue refused, rate too low
    SND_BADKIND = -7,      // not supported by the voice's channel kind
    SND_BADHANDLE = -8,    // bad handle, index or argument
    SND_NOVOICE = -9,      // no free voice, stream or sequence slot
    SND_NOTSTARTED = -10,  // engine not started
    SND_BADVERSION = -11,  // the driver library has the wrong version
    SND_FULL = -13,        // list or queue full
    SND_NOTSTARTED2 = -14, // engine not started (format change, master volume, voice release)
    SND_BADFORMAT = -15,   // sample format not supported
    SND_BADSTATE = -16,    // not allowed in the current state
    SND_BANKBUSY = -18,    // bank in use
};

constexpr int32_t SND_VOICES = 16;
constexpr int32_t SND_TICKRATE = HOST_SNDDRV_TICKRATE; // engine ticks per second
constexpr int32_t SND_PRIORITYLIMIT = 102;             // voices above this priority are never stolen

// slot (bits 0-3, bit 4 clear) | serial (a multiple of 32); negative = an error.
using VoiceHandle = int32_t;

// A tick function or a shutdown hook; tick functions and the argument-less
// hooks are called with 0.
using SoundHook = int32_t (*)(int32_t argument);
// The routine the driver's tick calls (SND_tick unless replaced).
using SoundTickRoutine = int32_t (*)(intptr_t argument);

// The fixed hook slots; slots 0..5 hold the tick functions.
enum : int32_t {
    SND_HOOKTICKS = 6,     // tick function slots
    SND_HOOK_BANKS = 6,    // unload every sample bank (called with -1)
    SND_HOOK_SEQUENCE = 7, // stop the sequence player
    SND_HOOK_8 = 8,
    SND_HOOK_STREAMS = 9, // stop all streams
    SND_HOOK_10 = 10,     // its result replaces the stop argument
    SND_HOOK_TRACK = 11,  // close the music track
    SND_HOOKSLOTS = 12,
};

struct SoundEngine {
    uint8_t initialised;
    uint8_t master;     // 0..127
    uint8_t voiceCount; // 16 unless set before the start
    int8_t nesting;     // lock nesting
    uint32_t tickCounter;
    SoundTickRoutine tickRoutine;
    SoundHook hooks[SND_HOOKSLOTS];
    uint8_t tickCount; // tick functions in hooks[0..]
    uint32_t serial;   // allocation serial
    uint8_t group;     // the last group number handed out
};
extern SoundEngine SND_engine;
// The seed of the engine's own draws (a patch's pan, detune, pitch and level
// spreads), kept under the engine lock.  Whether a layer gets a voice, and so
// draws at all, follows what the mix thread has ended: those draws must never
// move the game's seed.  SND_start takes the game's seed as it stands.
extern uint32_t SND_randomseed;

// Voice states.
enum : uint8_t {
    SND_VOICEFREE = 0,
    SND_VOICEPLAYING = 1,
    SND_VOICEENDED = 2, // ended, waiting for the rest of its group
};

// One envelope segment is 8 bytes in the bank's byte order (little-endian): a
// 32-bit duration in ticks (negative = hold for ever) and a 32-bit level 0..127.
constexpr int32_t SND_SEGMENTBYTES = 8;
// The envelope of a voice without one: hold for ever at 127.
extern const uint8_t SND_holdenvelope[SND_SEGMENTBYTES];

struct SoundVoice {
    VoiceHandle handle; // -1 in the further voices of a linked allocation
    uint8_t linked[4];  // slots allocated together with this one, 255 = none
    uint16_t sample;    // sample index in its bank
    uint8_t bank;       // bank slot
    uint8_t state;
    uint8_t priority;
    uint8_t panCurved; // pan after the pan curve, 0..127
    uint32_t changeTime;
    int32_t fadeStep, fadeTarget, fadeLevel; // 16.16
    int32_t envStep, envLevel, envTicks;     // level and step 16.16
    uint8_t volume;                          // 0..127
    uint8_t effective;                       // the volume computation's result
    uint8_t pan;                             // 0..127, 64 centre
    uint8_t bend;                            // pitch-bend position, 64 centre
    uint8_t segments;                        // envelope segment count
    uint8_t segment;                         // current segment
    int8_t release;                          // release segment; negative: stop at release
    uint8_t panWidth;                        // 1: pan as given, else the distance from centre times this
    uint8_t leader;
    uint8_t group; // 0: none
    uint8_t tremoloLength, vibratoLength, tremoloPos, vibratoPos;
    const uint8_t* envelope;    // segments records (SND_SEGMENTBYTES each)
    const uint8_t* volumeCurve; // 128 bytes by effective volume, or null
    const uint8_t* panCurve;    // 128 bytes by pan, or null
    const uint8_t* keyCurve;    // 128 bytes by bend position, or null
    const uint8_t* tremolo;     // signed bytes by tremolo position, or null
    const uint8_t* vibrato;     // bytes (64 centre) by vibrato position, or null
    int16_t vibratoDepth;       // cents per 64 steps
    int16_t bendRange;          // cents per 64 steps
    int16_t cents;              // cents offset
    uint16_t pitchFactor;       // 4096 = 1.0; 0 = compute again
    uint16_t requestPitch;      // 4096 = 1.0
    uint16_t rateFactor;        // final, 4096 = 1.0
    uint8_t basePan;            // the layer's pan base, 64 centre
    uint8_t reverbSend;         // the layer's reverb send
    uint8_t reverbLevel;        // the request's reverb level
};
extern SoundVoice SND_voices[SND_VOICES];

// ---- engine ------------------------------------------------------------------------

// 0, or the driver start's error (the engine then stays stopped).
int32_t SND_enginestart(int32_t formatRequest, int32_t placementRequest);
// The driver's stop result, or -10.
int32_t SND_enginestop(int32_t argument);
bool SND_isstarted();

void SND_lock();
void SND_unlock();
void SND_unlockall();

// Tick functions, called in order at every tick before the voices are updated.
void SND_addtick(SoundHook routine);
void SND_removetick(SoundHook routine);

int32_t SND_setmaster(int32_t volume);

// ---- voices --------------------------------------------------------------------------

// With the lock held: allocates count voices of mask at priority; the handle
// of the first.  First slot, or -9 with nothing disturbed.
int32_t SND_voicealloc(int32_t mask, int32_t count, int32_t priority, VoiceHandle* out);
// The slot of a valid handle, or -8.
int32_t SND_voiceresolve(VoiceHandle handle);
// The channel reports that the voice's sound has ended.
void SND_voiceended(int32_t slot);
int32_t SND_voicestop(VoiceHandle handle);
void SND_stopall();
int32_t SND_voicerelease(VoiceHandle handle);
int32_t SND_voicepan(VoiceHandle handle, int32_t pan);
int32_t SND_voicevolume(VoiceHandle handle, int32_t volume);
int32_t SND_voicebend(VoiceHandle handle, int32_t bend);
int32_t SND_voiceplace(VoiceHandle handle, int32_t angle, int32_t second);
// 1 when the handle no longer resolves, 0 while it plays, -10.
int32_t SND_voicealive(VoiceHandle handle);

// The voice's pan after width, base and curve, sent to its channel.
void SND_voiceapplypan(int32_t slot);
// Enters envelope segment n: ticks and step toward its level (past the last: stops the voice).
void SND_voicesegment(int32_t slot, int32_t n);

// ---- tick, pitch and volume -------------------------------------------------------

int32_t SND_tick(intptr_t argument);
// Pitch factor and final rate factor from cents, bend and vibrato; sent to the channel.
void SND_voicepitchcalc(int32_t slot);
// The effective volume from fade, volume, envelope, master and tremolo; sent with the pan.
void SND_voicevolumecalc(int32_t slot);
// The fractional part of 2^(k/256) in 1/256 units.
extern const uint8_t SND_fractiontable[256];
// The pitch factor (4096 = 1.0) of a cents value.
int32_t SND_centsfactor(int32_t cents);
// 2^(cents/1200) as 16.16, from the 13-entry power table (|cents| up to 8191).
int32_t SND_centsfixed(int32_t cents);
// 16.16 step: rate / output rate * 2^(cents/1200).
int32_t SND_stepfor(int32_t rate, int32_t outputRate, int32_t cents);

// ---- start-up probe ----------------------------------------------------------------

// What the start-up probe finds; the effects layer starts the engine by it.
struct SoundState {
    uint8_t devicePresent; // the driver reports 16-bit stereo
    uint32_t defaultRate;  // rate word chosen by the processor class
    uint32_t formatBits;   // 8 = 16-bit stereo
    uint32_t placement;    // 0x20000 driver 3D, 0x10000 software placement
    // Set by the game's effect layer (sound/fx.h).
    uint8_t outputMode; // 0..3
    uint8_t started;    // SND_start ran and SND_shutdown has not
    uint8_t fxVolume;   // 0..127, 0 silences every effect
    int32_t rateWord;   // 0 none, a rate bit, or SND_DEFAULTRATE
    uint16_t archive;   // the sound archive's handle
};
// The rate word that stands for the probe's default rate.
constexpr int32_t SND_DEFAULTRATE = -2;
extern SoundState SND_state;

// Chooses the default output rate from the processor, checks that the driver
// has a device and, with MMX, starts and stops the engine once; the
// capability word.
int32_t SND_probe();
// The window procedure's handler of the driver message: lParam 0 starts the
// driver, 1 stops it; sets the done flag the requesting thread waits on.
intptr_t SND_driverstartstop(uint32_t message, uintptr_t wparam, intptr_t lparam);
// Installed in APP_pausehook while the driver runs: 0 stops it, 1 starts it again.
void SND_pausehook(int32_t flag);
