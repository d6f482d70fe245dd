// Force-feedback effects by controller slot: the background levels, the move
// effects of the assignments, the hits and the step.
#include "input/ff.h"

#include "host/dieffect.h"
#include "host/iforce.h"
#include "input/ctrl.h"
#include "input/device.h"
#include "platform/rand.h"

#include <cmath>
#include <cstdio>
#include <numbers>

// Turns requests by controller slot into effects on the slot's device, and quietly ends when the
// slot has no force feedback. Background conditions are found again by key and retuned in place,
// while moves, hits and steps make a new effect each time, marked for release once it has
// finished. Either way the parameters are written before FF_starteffect, because the device
// objects are made from them there. FF_levels remembers the last level by device index, not by
// slot.
int32_t FF_levels[16] = {FF_NOLEVEL, FF_NOLEVEL, FF_NOLEVEL, FF_NOLEVEL, FF_NOLEVEL, FF_NOLEVEL,
                         FF_NOLEVEL, FF_NOLEVEL, FF_NOLEVEL, FF_NOLEVEL, FF_NOLEVEL, FF_NOLEVEL,
                         FF_NOLEVEL, FF_NOLEVEL, FF_NOLEVEL, FF_NOLEVEL};

namespace {

constexpr float PI = std::numbers::pi_v<float>;
constexpr float MAGNITUDESCALE = 10000.0f;

// The named effects of the project by key, with the type of the part a
// request tunes.
struct NamedEffect {
    int32_t key;
    const char* name;
    const HostGuid* type;
};

const NamedEffect BACKGROUND[] = {
    {FF_KEYCENTERING, "Centering", &HOST_GUID_Spring},      {FF_KEYDAMPERLR, "Damper LR", &HOST_GUID_Damper},
    {FF_KEYDAMPERFB, "Damper FB", &HOST_GUID_Damper},       {FF_KEYINERTIA, "Inertia", &HOST_GUID_Inertia},
    {FF_KEYINSTABILITY, "Instability", &HOST_GUID_Inertia},
};

const NamedEffect MOVES[] = {
    {FF_KEYBURST, "Burst", &HOST_GUID_ConstantForce},
    {FF_KEYJUMP, "Jump", &HOST_GUID_Sine},
    {FF_KEYSPIN1, "Spin1", &HOST_GUID_Sine},
    {FF_KEYSPIN2, "Spin2", &HOST_GUID_Sine},
};

// The coefficients of the background effects by level, in key order 8..12.
const float LEVELS[FF_LEVELS][5] = {
    {0, 0, 0, 0, 0}, {0, 0.5f, 1.0f, 0, 0}, {0, 0.5f, 1.0f, 0, 0}, {0, 0, 0, 0, 0.3f}, {0, 0, 0, 0.5f, 0.7f},
};

// The second part of each smack.
const HostGuid* const SMACKWAVES[3] = {&HOST_GUID_Square, &HOST_GUID_Triangle, &HOST_GUID_Sine};

const NamedEffect* named(const NamedEffect* table, size_t count, int32_t key)
{
    for (size_t i = 0; i < count; i++)
        if (table[i].key == key) return &table[i];
    return nullptr;
}

// The slot's device when it has force feedback, else -1.
int32_t ffdevice(int32_t slot)
{
    if (!FF_hasdevice(slot)) return -1;
    return CTRL_slots[slot].device;
}

int32_t magnitudeof(float magnitude)
{
    // The fraction is cut toward zero: 0.5 becomes 5000, and a positive magnitude below 0.0001
    // becomes 0.
    return static_cast<int32_t>(std::trunc(magnitude * MAGNITUDESCALE));
}

void aim(ForceEffectPart* part, int32_t magnitude, int32_t direction)
{
    part->params->magnitude = magnitude;
    if (part->params->directions > 0 && part->params->direction) part->params->direction[0] = direction;
}

// A hit or step of two parts (second may be null): both get the magnitude
// and the direction, and the effect plays once; without both it goes.
void playhit(int32_t device, const char* name, const HostGuid* second, float angle, float magnitude)
{
    ForceEffect* effect = FF_createeffect(device, name);
    if (!effect) return;
    ForceEffectPart* a = FF_findpart(effect, HOST_GUID_ConstantForce);
    // Without a second type b is a itself, so the check below passes on one part and the second
    // aim writes the same values again.
    ForceEffectPart* b = second ? FF_findpart(effect, *second) : a;
    if (!a || !b) {
        FF_releaseeffect(effect);
        return;
    }
    int32_t direction = FF_direction(angle);
    aim(a, magnitudeof(magnitude), direction);
    aim(b, magnitudeof(magnitude), direction);
    effect->key = FF_KEYHIT;
    FF_starteffect(effect, FF_SELFRELEASE);
}

} // namespace

int32_t FF_hasdevice(int32_t slot)
{
    if (slot < 0 || slot >= static_cast<int32_t>(CTRL_SLOTS) || slot >= CTRL_slotcount) return 0;
    return CTRL_hasforcefeedback(CTRL_slots[slot].device);
}

// Turns radians into hundredths of a degree, the unit of DirectInput directions, counting the
// opposite way and offset by a quarter turn. An angle of 0 gives 9000, PI / 2 gives -9000 + 9000 =
// 0, and PI gives -18000 + 9000 = -9000, which the last line lifts to 27000.
int32_t FF_direction(float angle)
{
    float turned = -(angle / (2.0f * PI)) * 36000.0f;
    // An angle beyond any turn the game makes reads as none.
    if (!std::isfinite(turned) || std::fabs(turned) > 1.0e9f) turned = 0.0f;
    // The bound above keeps the cast and the added 9000 inside int32_t. The remainder takes the
    // sign of its left side, so a negative one needs one more turn.
    int32_t direction = (static_cast<int32_t>(std::trunc(turned)) + 9000) % 36000;
    return direction < 0 ? direction + 36000 : direction;
}

void FF_setlevel(int32_t slot, int32_t level)
{
    int32_t device = ffdevice(slot);
    // Asking again for the stored level does nothing, so a condition set on its own in between
    // stays until a different level comes.
    if (device < 0 || level < 0 || level >= FF_LEVELS || FF_levels[device] == level) return;
    FF_levels[device] = level;
    // The keys must stay consecutive from FF_KEYCENTERING in the column order of LEVELS. The zeros
    // matter too: going from level 1 to 3 releases both dampers and starts Instability at 0.3.
    for (int32_t i = 0; i < 5; i++)
        FF_setcondition(slot, LEVELS[level][i], FF_KEYCENTERING + i);
}

void FF_setcondition(int32_t slot, float coefficient, int32_t key)
{
    int32_t device = ffdevice(slot);
    const NamedEffect* entry = named(BACKGROUND, std::size(BACKGROUND), key);
    if (device < 0 || !entry) return;
    ForceEffect* effect = FF_findeffect(device, key);
    if (coefficient == 0.0f) {
        if (effect) FF_releaseeffect(effect);
        return;
    }
    bool made = false;
    if (!effect) {
        effect = FF_createeffect(device, entry->name);
        if (!effect) return;
        effect->key = key;
        made = true;
    }
    ForceEffectPart* part = FF_findpart(effect, *entry->type);
    if (!part) {
        if (made) FF_releaseeffect(effect);
        return;
    }
    int32_t magnitude = magnitudeof(coefficient);
    bool changed = part->params->magnitude != magnitude;
    part->params->magnitude = magnitude;
    // A new effect has no device objects yet and takes the magnitude when the start creates them,
    // so only an existing one needs the update.
    if (!made && changed) FF_updateeffect(effect);
    // State 0 leaves out FF_SELFRELEASE, so reaping does not take a background effect. The start
    // also revives one that has stopped, even when its magnitude is unchanged.
    FF_starteffect(effect, 0);
}

void FF_move(int32_t slot, float angle, float magnitude, int32_t key)
{
    int32_t device = ffdevice(slot);
    const NamedEffect* entry = named(MOVES, std::size(MOVES), key);
    if (device < 0 || !entry) return;
    ForceEffect* effect = FF_createeffect(device, entry->name);
    if (!effect) return;
    ForceEffectPart* part = FF_findpart(effect, *entry->type);
    if (!part) {
        FF_releaseeffect(effect);
        return;
    }
    aim(part, magnitudeof(magnitude), FF_direction(angle));
    effect->key = key;
    FF_starteffect(effect, FF_SELFRELEASE);
}

void FF_play(int32_t slot, float angle, float magnitude, int32_t type)
{
    switch (type) {
    case 1:
        FF_wham(slot, angle, magnitude);
        break;
    case 3:
        FF_smack(slot, angle, magnitude);
        break;
    case FF_KEYJUMP:
    case FF_KEYBURST:
        // Moves are turned by half a turn against the angle given, unlike hits. The type is passed
        // on as the key, so these two case values have to remain keys of MOVES.
        FF_move(slot, angle + PI, magnitude, type);
        break;
    case 4:
        FF_move(slot, angle + PI, magnitude, FF_KEYSPIN1);
        // The second spin lies a quarter turn from the first: for angle 0 the two directions are
        // 27000 and 0.
        FF_move(slot, angle + PI - PI / 2, magnitude, FF_KEYSPIN2);
        break;
    default:
        break;
    }
}

// The draw comes only once the device is known to push back, so a machine
// without force feedback keeps the game's order of draws.
void FF_smack(int32_t slot, float angle, float magnitude)
{
    int32_t device = ffdevice(slot);
    if (device < 0) return;
    uint32_t n = RAND_range(3);
    char name[8];
    // The draw picks both the name and the wave: 2 gives "Smack3" with a Sine second part. It has
    // to stay below 3, the size of SMACKWAVES.
    std::snprintf(name, sizeof name, "Smack%u", n + 1);
    playhit(device, name, SMACKWAVES[n], angle, magnitude);
}

void FF_wham(int32_t slot, float angle, float magnitude)
{
    int32_t device = ffdevice(slot);
    if (device < 0) return;
    uint32_t n = RAND_range(4);
    char name[8];
    std::snprintf(name, sizeof name, "Wham%u", n + 1);
    playhit(device, name, &HOST_GUID_Sine, angle, magnitude);
}

int32_t FF_step(int32_t slot, float angle, float magnitude)
{
    int32_t device = ffdevice(slot);
    if (device >= 0) playhit(device, "Step", nullptr, angle, magnitude);
    return 0;
}

// ---- the entries nothing calls -----------------------------------------------------------

void FF_burst(int32_t slot, float angle, float magnitude)
{
    FF_move(slot, angle, magnitude, FF_KEYBURST);
}

void FF_jump(int32_t slot, float angle, float magnitude)
{
    FF_move(slot, angle, magnitude, FF_KEYJUMP);
}

void FF_spin(int32_t slot, float angle, float magnitude)
{
    // The same pair as type 4 of FF_play, without the half turn added there.
    FF_move(slot, angle, magnitude, FF_KEYSPIN1);
    FF_move(slot, angle - PI / 2, magnitude, FF_KEYSPIN2);
}

void FF_centering(int32_t slot, float coefficient)
{
    FF_setcondition(slot, coefficient, FF_KEYCENTERING);
}

void FF_damperlr(int32_t slot, float coefficient)
{
    FF_setcondition(slot, coefficient, FF_KEYDAMPERLR);
}

void FF_damperfb(int32_t slot, float coefficient)
{
    FF_setcondition(slot, coefficient, FF_KEYDAMPERFB);
}

void FF_inertia(int32_t slot, float coefficient)
{
    FF_setcondition(slot, coefficient, FF_KEYINERTIA);
}

void FF_instability(int32_t slot, float coefficient)
{
    FF_setcondition(slot, coefficient, FF_KEYINSTABILITY);
}
