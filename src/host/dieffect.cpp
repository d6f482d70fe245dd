// Force-feedback effect objects of the DirectInput stand-in, the devices'
// limits of effects held, and the recorder.
#include "host/dieffect.h"

#include "host/clock.h"
#include "host/dinput_internal.h"
#include "host/iforce.h"
#include "host/log.h"

#include <algorithm>
#include <cstdio>
#include <mutex>

// Keeps every live force-feedback effect in one process-wide table under one mutex, together with
// a log of what was done to them. Creation checks the parameters, claims a place on the device and
// enters the effect in the table; later calls mostly change two independent flags, whether the
// device holds the effect and whether it was started, and append a record. Whether an effect still
// plays is not stored but worked out from its start time, duration and iterations when asked. The
// last release removes it from the table and then gives back its device reference.
struct HostDIEffect {
    uint32_t refs = 1;
    int index = -1; // the device in the machine's list
    uint32_t generation = 0;
    HostDIDevice* device = nullptr; // a counted reference, given back with the effect
    std::string deviceid;
    std::string name;
    HostGuid type{};
    HostDIEffectParams params{};
    int32_t direction = 0; // the copy params.direction points at
    // Set while the effect takes up one of its device's places; stopping leaves it set, unloading
    // clears it.
    bool downloaded = false;
    // Stays set after the duration has run out, so it does not by itself mean that the effect
    // plays.
    bool started = false;
    uint32_t startms = 0;
    uint32_t iterations = 1;
};

namespace {

constexpr size_t RECORDS = 8192; // kept at most

struct Effects {
    std::mutex lock;
    std::vector<HostDIEffect*> live;
    std::vector<HostFFRecord> records;
};

// The table is allocated once and never destroyed, so calls made during static destruction at exit
// still find it intact.
Effects& effects()
{
    static Effects& e = *new Effects;
    return e;
}

struct TypeName {
    const HostGuid* type;
    const char* name;
};

// Creation accepts exactly the types listed here, as an empty name from the lookup means
// unsupported.
const TypeName TYPES[] = {
    {&HOST_GUID_ConstantForce, "constant"}, {&HOST_GUID_RampForce, "ramp"},
    {&HOST_GUID_Square, "square"},          {&HOST_GUID_Sine, "sine"},
    {&HOST_GUID_Triangle, "triangle"},      {&HOST_GUID_Spring, "spring"},
    {&HOST_GUID_Damper, "damper"},          {&HOST_GUID_Inertia, "inertia"},
};

bool validparams(const HostDIEffectParams* params)
{
    if (!params) return false;
    if (params->gain > uint32_t(HOST_DI_FFNOMINALMAX)) return false;
    // Only the first direction is checked and used. It must lie in 0..35999, and a null array is
    // accepted only with a count of 0.
    if (params->directions > 0 &&
        (!params->direction || params->direction[0] < 0 || params->direction[0] >= int32_t(HOST_DI_FULLTURN)))
        return false;
    return true;
}

void takeparams(HostDIEffect* effect, const HostDIEffectParams* params)
{
    effect->params = *params;
    // A device pushes no harder than its nominal most.
    effect->params.magnitude = std::clamp(params->magnitude, -HOST_DI_FFNOMINALMAX, HOST_DI_FFNOMINALMAX);
    effect->direction = params->directions > 0 ? params->direction[0] : 0;
    // The copied pointer still refers to the caller's array, which may be gone after the call, so
    // it is turned to the effect's own field. That makes the struct point into itself: a plain
    // copy of an effect would refer to the original's direction.
    effect->params.direction = &effect->direction;
}

// Whether the effect still plays at the host clock's time now.
bool playing(const HostDIEffect* effect, uint32_t now)
{
    if (!effect->started || !effect->downloaded) return false;
    uint32_t duration = effect->params.duration;
    if (duration == HOST_DI_INFINITE || effect->iterations == HOST_DI_INFINITE) return true;
    // Microseconds are rounded up to whole milliseconds: 1500 us played 3 times is 4500 us, which
    // gives 5 ms. The product is taken in 64 bits because two 32-bit factors can overflow 32. A
    // zero duration gives 0, so such an effect never plays.
    uint64_t total = (uint64_t{duration} * effect->iterations + 999) / 1000;
    // The subtraction is done in 32 bits before widening, so it stays right when the millisecond
    // clock wraps. With a total of 5, the effect plays at 4 ms elapsed and has ended at 5.
    return uint64_t{now - effect->startms} < total;
}

// Effects the effect's device holds now (the lock is held).
uint32_t held(const Effects& e, const HostDIEffect* effect)
{
    // Index and generation must both match for two effects to count as being on the same device.
    return static_cast<uint32_t>(std::count_if(e.live.begin(), e.live.end(), [effect](const HostDIEffect* other) {
        return other->downloaded && other->index == effect->index && other->generation == effect->generation;
    }));
}

// Records an action (the lock is held) and prints it when logging is on.
void record(Effects& e, HostFFAction action, const HostDIEffect* effect)
{
    HostFFRecord r{action,
                   effect->deviceid,
                   effect->name,
                   HOST_fftypename(effect->type),
                   effect->params.magnitude,
                   effect->params.directions > 0 ? effect->direction : -1,
                   HOST_tickcount()};
    // The text is made before the record is moved into the list; a line too long for the buffer is
    // cut short.
    char line[160];
    std::snprintf(line, sizeof line, "FF %s at %u\n", HOST_fftext(r).c_str(), r.time);
    // Nobody may take the records in a long run: the oldest half goes.
    if (e.records.size() >= RECORDS) e.records.erase(e.records.begin(), e.records.begin() + RECORDS / 2);
    e.records.push_back(std::move(r));
    HOST_log(line);
}

// Takes the effect onto its device unless it is there; false when full.
bool download(Effects& e, HostDIEffect* effect)
{
    if (effect->downloaded) return true;
    // The effect itself is not counted here, as it is not downloaded yet. With 2 places and 2
    // effects held the call fails and changes nothing.
    if (held(e, effect) >= effect->device->desc.ffslots) return false;
    effect->downloaded = true;
    return true;
}

} // namespace

const char* HOST_fftypename(const HostGuid& type)
{
    for (const TypeName& t : TYPES)
        if (HOST_guidequal(type, *t.type)) return t.name;
    return "";
}

std::string HOST_fftext(const HostFFRecord& record)
{
    // Indexed by the action's value, so the order must follow HostFFAction.
    static const char* const ACTIONS[] = {"create", "start", "update", "stop", "unload", "release"};
    char text[160];
    std::snprintf(text, sizeof text, "%s %s %s %s %d %d", ACTIONS[record.action], record.device.c_str(),
                  record.name.empty() ? "?" : record.name.c_str(), record.type.c_str(), record.magnitude,
                  record.direction);
    return text;
}

HostResult HOST_didevcreateeffect(HostDIDevice* device, const HostGuid& type, const HostDIEffectParams* params,
                                  HostDIEffect** out, void* outer)
{
    if (!out) return HOST_DIERR_INVALIDPARAM;
    *out = nullptr;
    if (!device) return HOST_DIERR_INVALIDPARAM;
    if (outer) return HOST_DIERR_NOAGGREGATION;
    if (!device->desc.forcefeedback || !*HOST_fftypename(type)) return HOST_DIERR_UNSUPPORTED;
    if (!validparams(params)) return HOST_DIERR_INVALIDPARAM;
    auto* effect = new HostDIEffect;
    effect->index = device->index;
    effect->generation = device->generation;
    effect->device = device;
    device->refs++;
    effect->deviceid = device->desc.id;
    // The lookup gets the caller's own parameter block, not the effect's copy. A null result
    // becomes an empty name, as a string cannot be built from null.
    const char* name = HOST_ifnameof(params);
    effect->name = name ? name : "";
    effect->type = type;
    takeparams(effect, params);
    Effects& e = effects();
    std::lock_guard<std::mutex> hold(e.lock);
    if (!download(e, effect)) {
        // Undoes the reference taken above; the effect never entered the table, so nothing else
        // refers to it.
        device->refs--;
        delete effect;
        return HOST_DIERR_DEVICEFULL;
    }
    e.live.push_back(effect);
    record(e, HOST_FF_CREATE, effect);
    *out = effect;
    return HOST_DI_OK;
}

HostResult HOST_dieffstart(HostDIEffect* effect, uint32_t iterations, uint32_t flags)
{
    if (!effect || iterations == 0) return HOST_DIERR_INVALIDPARAM;
    if (!effect->device->acquired) return HOST_DIERR_NOTEXCLUSIVEACQUIRED;
    Effects& e = effects();
    std::lock_guard<std::mutex> hold(e.lock);
    // The flag test binds before the conditional. Without a download allowed, the effect must
    // already be on the device; otherwise a place is claimed if needed. Failure returns before any
    // other effect is stopped.
    if (flags & HOST_DIES_NODOWNLOAD ? !effect->downloaded : !download(e, effect))
        return flags & HOST_DIES_NODOWNLOAD ? HOST_DIERR_NOTDOWNLOADED : HOST_DIERR_DEVICEFULL;
    if (flags & HOST_DIES_SOLO) {
        // The others lose only their started flag: they keep their places on the device, and no
        // stop is recorded for them.
        for (HostDIEffect* other : e.live)
            if (other != effect && other->index == effect->index && other->generation == effect->generation)
                other->started = false;
    }
    effect->started = true;
    effect->startms = HOST_tickcount();
    effect->iterations = iterations;
    record(e, HOST_FF_START, effect);
    return HOST_DI_OK;
}

HostResult HOST_dieffstop(HostDIEffect* effect)
{
    if (!effect) return HOST_DIERR_INVALIDPARAM;
    Effects& e = effects();
    std::lock_guard<std::mutex> hold(e.lock);
    effect->started = false;
    record(e, HOST_FF_STOP, effect);
    return HOST_DI_OK;
}

HostResult HOST_dieffgetstatus(HostDIEffect* effect, uint32_t* status)
{
    if (!effect || !status) return HOST_DIERR_INVALIDPARAM;
    Effects& e = effects();
    std::lock_guard<std::mutex> hold(e.lock);
    *status = playing(effect, HOST_tickcount()) ? HOST_DIEGES_PLAYING : 0;
    return HOST_DI_OK;
}

HostResult HOST_dieffunload(HostDIEffect* effect)
{
    if (!effect) return HOST_DIERR_INVALIDPARAM;
    Effects& e = effects();
    std::lock_guard<std::mutex> hold(e.lock);
    effect->started = false;
    effect->downloaded = false;
    record(e, HOST_FF_UNLOAD, effect);
    return HOST_DI_OK;
}

// The start time is left alone, so a new duration counts from the original start: an effect
// started at 1000 ms and cut to 300 ms at 1200 ends at 1300.
HostResult HOST_dieffsetparameters(HostDIEffect* effect, const HostDIEffectParams* params, uint32_t flags)
{
    if (!effect || !validparams(params)) return HOST_DIERR_INVALIDPARAM;
    Effects& e = effects();
    std::lock_guard<std::mutex> hold(e.lock);
    // A playing effect takes the new parameters where it is: no restart.
    takeparams(effect, params);
    record(e, HOST_FF_UPDATE, effect);
    // A place is sought only when the effect has none and the flags allow it. If that fails, the
    // new parameters stay taken but a requested start is not carried out.
    bool downloaded = effect->downloaded || (!(flags & HOST_DIEP_NODOWNLOAD) && download(e, effect));
    if (!downloaded) return HOST_DI_DOWNLOADSKIPPED;
    if (flags & HOST_DIEP_START) {
        effect->started = true;
        effect->startms = HOST_tickcount();
        effect->iterations = 1;
        record(e, HOST_FF_START, effect);
    }
    return HOST_DI_OK;
}

uint32_t HOST_dxrelease(HostDIEffect* effect)
{
    if (!effect) return 0;
    HostDIDevice* device = nullptr;
    {
        Effects& e = effects();
        std::lock_guard<std::mutex> hold(e.lock);
        if (--effect->refs > 0) return effect->refs;
        // Recorded before deletion because the record reads the effect. Leaving the table is what
        // frees its place, since places are counted over live effects.
        record(e, HOST_FF_RELEASE, effect);
        std::erase(e.live, effect);
        device = effect->device;
        delete effect;
    }
    // Called after the block has ended, so the device is released without holding the effects
    // lock; the pointer was saved because the effect is already deleted.
    HOST_dxrelease(device);
    return 0;
}

std::vector<HostFFRecord> HOST_fftaken()
{
    Effects& e = effects();
    std::lock_guard<std::mutex> hold(e.lock);
    std::vector<HostFFRecord> taken;
    // The swap hands over the whole log and leaves an empty one in a single step under the lock,
    // so no record is lost or returned twice.
    taken.swap(e.records);
    return taken;
}

uint32_t HOST_ffliveeffects()
{
    Effects& e = effects();
    std::lock_guard<std::mutex> hold(e.lock);
    return static_cast<uint32_t>(e.live.size());
}

uint32_t HOST_ffdownloaded()
{
    Effects& e = effects();
    std::lock_guard<std::mutex> hold(e.lock);
    // Counts over all devices together, unlike the per-device count used for the limit.
    return static_cast<uint32_t>(
        std::count_if(e.live.begin(), e.live.end(), [](const HostDIEffect* effect) { return effect->downloaded; }));
}
