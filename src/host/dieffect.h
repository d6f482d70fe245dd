// Force-feedback effects of the DirectInput stand-in: effect objects made on
// a device with force feedback, started, stopped, updated, unloaded and
// released in DirectInput 5's call shapes, the device's limit of effects
// held at once ("device full"), effects that end after their duration on the
// host clock, and a recorder of everything that was done with them.
#pragma once

#include "host/dinput.h"

#include <cstdint>
#include <string>
#include <vector>

struct HostDIEffect; // an effect object: a counted reference

constexpr HostResult HOST_DI_DOWNLOADSKIPPED = 3; // parameters taken, the device holds no copy
constexpr HostResult HOST_DIERR_NOTDOWNLOADED = HOST_result(0x80040203u);
constexpr HostResult HOST_DIERR_NOTEXCLUSIVEACQUIRED = HOST_result(0x80040205u);

constexpr uint32_t HOST_DI_INFINITE = 0xFFFFFFFFu; // a duration or an iteration count without end
constexpr int32_t HOST_DI_FFNOMINALMAX = 10000;    // the largest magnitude, coefficient and gain
constexpr uint32_t HOST_DI_DEGREES = 100;          // directions are hundredths of a degree
constexpr uint32_t HOST_DI_FULLTURN = 360 * 100;

// An effect's parameters, in the order the effect calls read them: the
// magnitude first, then the direction array.
struct HostDIEffectParams {
    int32_t magnitude;   // the force, the wave's amplitude, or a condition's coefficient (+-10000)
    uint32_t directions; // entries of the direction array (1: a polar direction)
    int32_t* direction;  // hundredths of a degree, 0..35999
    uint32_t duration;   // microseconds, or HOST_DI_INFINITE
    uint32_t period;     // microseconds (periodic types)
    uint32_t gain;       // 0..10000
};

// SetParameters flags.
constexpr uint32_t HOST_DIEP_ALLPARAMS = 0x1FF;
constexpr uint32_t HOST_DIEP_START = 0x20000000;
constexpr uint32_t HOST_DIEP_NORESTART = 0x40000000;
constexpr uint32_t HOST_DIEP_NODOWNLOAD = 0x80000000;
// Start flags.
constexpr uint32_t HOST_DIES_SOLO = 0x1;
constexpr uint32_t HOST_DIES_NODOWNLOAD = 0x80000000;
// GetEffectStatus bits.
constexpr uint32_t HOST_DIEGES_PLAYING = 0x1;

// CreateEffect: an effect of the type with the parameters, downloaded to the
// device.  HOST_DIERR_UNSUPPORTED without force feedback or for an unknown
// type, HOST_DIERR_INVALIDPARAM for a direction or gain out of range (a
// magnitude beyond +-10000 is cut to it),
// HOST_DIERR_DEVICEFULL when the device holds as many effects as it can
// (nothing is made then).  outer must be null.
HostResult HOST_didevcreateeffect(HostDIDevice* device, const HostGuid& type, const HostDIEffectParams* params,
                                  HostDIEffect** out, void* outer);
// Start: plays the effect iterations times its duration from now (download
// first when it was unloaded, which may find the device full); SOLO stops
// the device's other effects.  The device must be acquired.
HostResult HOST_dieffstart(HostDIEffect* effect, uint32_t iterations, uint32_t flags);
HostResult HOST_dieffstop(HostDIEffect* effect);
// Bit 0 while the effect plays: started, not stopped or unloaded, and its
// duration (times its iterations) not run out on the host clock.
HostResult HOST_dieffgetstatus(HostDIEffect* effect, uint32_t* status);
// Stops the effect and frees its place on the device.
HostResult HOST_dieffunload(HostDIEffect* effect);
// Takes the parameters the flags name; a playing effect goes on playing
// (HOST_DIEP_NORESTART), HOST_DIEP_START starts it.
HostResult HOST_dieffsetparameters(HostDIEffect* effect, const HostDIEffectParams* params, uint32_t flags);
// The last release stops and unloads it.
uint32_t HOST_dxrelease(HostDIEffect* effect);

// ---- the recorder (tests; printed with PIGSKIN_LOG=1) ----------------------------------------

enum HostFFAction : uint8_t {
    HOST_FF_CREATE,
    HOST_FF_START,
    HOST_FF_UPDATE,
    HOST_FF_STOP,
    HOST_FF_UNLOAD,
    HOST_FF_RELEASE,
};

struct HostFFRecord {
    HostFFAction action;
    std::string device; // the machine's id of the device ("pad1")
    std::string name;   // the project effect it was made from, "" when unknown
    std::string type;   // "constant", "ramp", "square", "sine", "triangle", "spring", "damper", "inertia"
    int32_t magnitude;
    int32_t direction; // hundredths of a degree, -1 without a direction
    uint32_t time;     // host clock, ms
};

// "create pad1 Smack1 square 7000 9000"; the time is left out.
std::string HOST_fftext(const HostFFRecord& record);
// The records since the last take (the recorder always runs).
std::vector<HostFFRecord> HOST_fftaken();
// Effect objects not released yet, and of them those a device holds.
uint32_t HOST_ffliveeffects();
uint32_t HOST_ffdownloaded();
// The type's name, or "" for a type that is no effect.
const char* HOST_fftypename(const HostGuid& type);
