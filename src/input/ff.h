// Force-feedback effects: the background feel and the jolts of each
// controller's device, made from the named effects of the effect project
// and kept on the device's effect list until they end.
#pragma once

#include "host/dinput.h"
#include "platform/llist.h"

#include <cstdint>

struct HostDIEffect;
struct HostDIEffectParams;
struct HostIFEffectStruct;

// One part of an effect: its type, its parameters (in the project's
// description) and the device's effect object, null until first started.
struct ForceEffectPart {
    HostGuid type;
    HostDIEffectParams* params;
    HostDIEffect* effect;
};

// One instance of a named project effect on one device; it starts with the
// links of its device's effect list.
struct ForceEffect {
    ListNode links;
    int32_t key;    // FF_KEY*
    int32_t device; // its index in the device table
    int32_t state;  // FF_SELFRELEASE
    int32_t partcount;
    ForceEffectPart* parts;
    HostIFEffectStruct** descriptions; // the library's, given back at the release
};

// Effect keys: the hits and steps, the moves and the background effects.
constexpr int32_t FF_KEYHIT = 1;
constexpr int32_t FF_KEYJUMP = 2;
constexpr int32_t FF_KEYSPIN1 = 5;
constexpr int32_t FF_KEYSPIN2 = 6;
constexpr int32_t FF_KEYBURST = 7;
constexpr int32_t FF_KEYCENTERING = 8;
constexpr int32_t FF_KEYDAMPERLR = 9;
constexpr int32_t FF_KEYDAMPERFB = 10;
constexpr int32_t FF_KEYINERTIA = 11;
constexpr int32_t FF_KEYINSTABILITY = 12;

// State bit: the effect releases itself once none of its parts plays.
constexpr int32_t FF_SELFRELEASE = 1;

constexpr int32_t FF_LEVELS = 5;
// Each device's level before its first request, so that the first applies.
constexpr int32_t FF_NOLEVEL = 7;
// The devices' current background levels.
extern int32_t FF_levels[16];

// Stops and releases an effect and takes it out of its device's list.
void FF_releaseeffect(ForceEffect* effect);

// The controller's background level 0..4.
void FF_setlevel(int32_t slot, int32_t level);
// The move effect of an assignment (type 1 wham, 3 smack, 2 and 7 moves, 4 spin).
void FF_play(int32_t slot, float angle, float magnitude, int32_t type);
// 1 when the controller slot has a force-feedback device, else 0.
int32_t FF_hasdevice(int32_t slot);
// The "Step" effect in a direction (radians) with a magnitude; result 0.
int32_t FF_step(int32_t slot, float angle, float magnitude);

// An angle in radians as an effect direction: hundredths of a degree, 0 the
// angle pi/2, turning the other way.
int32_t FF_direction(float angle);
// One background effect (key 8..12) at a coefficient; 0 releases it.
void FF_setcondition(int32_t slot, float coefficient, int32_t key);
// A move effect (keys 2, 5, 6, 7) at an angle, released when it ends.
void FF_move(int32_t slot, float angle, float magnitude, int32_t key);
// The hits: a random one of "Smack1".."Smack3" or "Wham1".."Wham4".
void FF_smack(int32_t slot, float angle, float magnitude);
void FF_wham(int32_t slot, float angle, float magnitude);

// The entries nothing calls: the burst, jump and spin alone, the background
// effects one by one, all of a device's effects, and the next of a key.
void FF_burst(int32_t slot, float angle, float magnitude);
void FF_jump(int32_t slot, float angle, float magnitude);
void FF_spin(int32_t slot, float angle, float magnitude);
void FF_centering(int32_t slot, float coefficient);
void FF_damperlr(int32_t slot, float coefficient);
void FF_damperfb(int32_t slot, float coefficient);
void FF_inertia(int32_t slot, float coefficient);
void FF_instability(int32_t slot, float coefficient);
void FF_releaseall(int32_t device);
ForceEffect* FF_findnext(const ForceEffect* effect);

// The lower level, by device index.
ForceEffect* FF_createeffect(int32_t device, const char* name);
void FF_starteffect(ForceEffect* effect, int32_t state);
void FF_updateeffect(ForceEffect* effect);
ForceEffectPart* FF_findpart(ForceEffect* effect, const HostGuid& type);
ForceEffect* FF_findeffect(int32_t device, int32_t key);
