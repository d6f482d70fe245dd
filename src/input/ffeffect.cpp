// Force-feedback effects on a device: made from the project's descriptions,
// started (reaping finished ones and making room on a full device), updated,
// found and released.
#include "host/dieffect.h"
#include "host/iforce.h"
#include "input/device.h"
#include "input/ff.h"
#include "platform/heap.h"

#include <cstring>

namespace {

// Builds effects from the project's descriptions and runs them on a device, with one locked list
// per device for the live ones. FF_createeffect makes only the parts and their parameters; the
// device objects come when FF_starteffect reaches createpart, which reaps finished effects and
// makes room on a full device. Callers set the key and the parameters between the two.
// FF_releaseeffect undoes all of it, called directly or through reap and FF_releaseall. Results of
// the device calls pass through CTRL_lastresult.
LockedList* effectlist(int32_t device)
{
    return &CTRL_devices[device].effects;
}

ForceEffect* effectof(ListNode* node)
{
    return reinterpret_cast<ForceEffect*>(node);
}

// A part without a device object, or one whose status cannot be read, counts as not playing. The
// query overwrites CTRL_lastresult.
bool partplaying(const ForceEffectPart& part)
{
    uint32_t status = 0;
    if (!part.effect) return false;
    CTRL_lastresult = HOST_dieffgetstatus(part.effect, &status);
    return !HOST_failed(CTRL_lastresult) && (status & HOST_DIEGES_PLAYING);
}

bool anyplaying(const ForceEffect* effect)
{
    for (int32_t i = 0; i < effect->partcount; i++)
        if (partplaying(effect->parts[i])) return true;
    return false;
}

bool holdsinterfaces(const ForceEffect* effect)
{
    for (int32_t i = 0; i < effect->partcount; i++)
        if (effect->parts[i].effect) return true;
    return false;
}

// Finished effects that release themselves go: every part stopped.
void reap(int32_t device)
{
    LockedList* list = effectlist(device);
    LIST_lock(list);
    ListNode* tail = LIST_tail(list);
    for (ListNode* node = LIST_first(list); node != tail;) {
        // The release frees the node, so next has to be read before it. FF_releaseeffect also
        // unlinks through LIST_removelocked while this lock is held, a nesting the lock has to
        // bear.
        ListNode* next = node->next;
        ForceEffect* effect = effectof(node);
        if ((effect->state & FF_SELFRELEASE) && !anyplaying(effect)) FF_releaseeffect(effect);
        node = next;
    }
    LIST_unlock(list);
}

// The device is full: the first time every part that does not play is
// unloaded; after that the first listed effect that holds interfaces gives
// them all up.  False when nothing was left to free.
bool makeroom(int32_t device, bool first)
{
    LockedList* list = effectlist(device);
    LIST_lock(list);
    ListNode* tail = LIST_tail(list);
    bool freed = false;
    if (first) {
        for (ListNode* node = LIST_first(list); node != tail; node = node->next) {
            ForceEffect* effect = effectof(node);
            for (int32_t i = 0; i < effect->partcount; i++) {
                ForceEffectPart& part = effect->parts[i];
                if (part.effect && !partplaying(part)) CTRL_lastresult = HOST_dieffunload(part.effect);
            }
        }
        freed = true;
    } else {
        for (ListNode* node = LIST_first(list); node != tail && !freed; node = node->next) {
            ForceEffect* effect = effectof(node);
            if (!holdsinterfaces(effect)) continue;
            for (int32_t i = 0; i < effect->partcount; i++) {
                ForceEffectPart& part = effect->parts[i];
                if (!part.effect) continue;
                CTRL_lastresult = HOST_dieffunload(part.effect);
                HOST_dxrelease(part.effect);
                part.effect = nullptr;
            }
            // The stripped effect stays listed with its parts and parameters, so FF_starteffect
            // can make its objects anew; a self-releasing one goes at the next reap.
            LIST_remove(node);
            LIST_addhead(list, node);
            freed = true;
        }
    }
    LIST_unlock(list);
    return freed;
}

// Makes the part's effect object on the device and starts it; a full device
// that cannot be given room leaves the part without one.
void createpart(int32_t device, ForceEffectPart& part)
{
    HostDIDevice* dev = CTRL_devices[device].device;
    reap(device);
    CTRL_lastresult = HOST_didevcreateeffect(dev, part.type, part.params, &part.effect, nullptr);
    // Each pass after the first strips one more effect, so the loop ends at the latest when no
    // listed effect holds interfaces. makeroom then leaves CTRL_lastresult at
    // HOST_DIERR_DEVICEFULL, and the failure branch below clears the part.
    for (bool first = true; CTRL_lastresult == HOST_DIERR_DEVICEFULL; first = false) {
        if (!makeroom(device, first)) break;
        CTRL_lastresult = HOST_didevcreateeffect(dev, part.type, part.params, &part.effect, nullptr);
    }
    if (HOST_failed(CTRL_lastresult)) {
        part.effect = nullptr;
        return;
    }
    CTRL_lastresult = HOST_dieffstart(part.effect, 1, 0);
}

} // namespace

ForceEffect* FF_createeffect(int32_t device, const char* name)
{
    int32_t count = 0;
    HostIFEffectStruct** descriptions = IFCreateEffectStructs(CTRL_ffproject(), name, &count);
    if (!descriptions || count <= 0) {
        if (descriptions) IFReleaseEffectStructs(CTRL_ffproject(), descriptions);
        return nullptr;
    }
    auto* effect = static_cast<ForceEffect*>(MEM_alloc(0, sizeof(ForceEffect)));
    auto* parts = static_cast<ForceEffectPart*>(MEM_alloc(0, static_cast<uint32_t>(count) * sizeof(ForceEffectPart)));
    if (!effect || !parts) {
        MEM_free(0, parts);
        MEM_free(0, effect);
        IFReleaseEffectStructs(CTRL_ffproject(), descriptions);
        return nullptr;
    }
    std::memset(effect, 0, sizeof *effect);
    // The parts borrow their parameters from the descriptions, which therefore must live until the
    // effect is released.
    for (int32_t i = 0; i < count; i++)
        parts[i] = ForceEffectPart{descriptions[i]->type, descriptions[i]->params, nullptr};
    effect->device = device;
    effect->partcount = count;
    effect->parts = parts;
    effect->descriptions = descriptions;
    // Listed before it has started, the effect survives a reap because its zeroed state lacks
    // FF_SELFRELEASE.
    LIST_addheadlocked(effectlist(device), &effect->links);
    return effect;
}

void FF_starteffect(ForceEffect* effect, int32_t state)
{
    LockedList* list = effectlist(effect->device);
    // The effect is off the list during the start: createpart reaps that list, and a
    // self-releasing effect whose parts do not play yet would be freed while this loop still uses
    // it. makeroom could likewise strip the parts it has just been given.
    LIST_removelocked(list, &effect->links);
    effect->state |= state;
    for (int32_t i = 0; i < effect->partcount; i++) {
        ForceEffectPart& part = effect->parts[i];
        if (!part.effect) {
            createpart(effect->device, part);
        } else if (!partplaying(part)) {
            CTRL_lastresult = HOST_dieffstart(part.effect, 1, 0);
        }
    }
    // It goes back at the head, so FF_findeffect meets the latest started effect of a key first,
    // and makeroom strips from that end too.
    LIST_addheadlocked(list, &effect->links);
}

void FF_updateeffect(ForceEffect* effect)
{
    for (int32_t i = 0; i < effect->partcount; i++) {
        const ForceEffectPart& part = effect->parts[i];
        // A part without a device object needs no update, since createpart hands it the current
        // parameters later.
        if (part.effect)
            CTRL_lastresult =
                HOST_dieffsetparameters(part.effect, part.params, HOST_DIEP_ALLPARAMS | HOST_DIEP_NORESTART);
    }
}

void FF_releaseeffect(ForceEffect* effect)
{
    for (int32_t i = 0; i < effect->partcount; i++) {
        ForceEffectPart& part = effect->parts[i];
        if (!part.effect) continue;
        CTRL_lastresult = HOST_dieffstop(part.effect);
        HOST_dxrelease(part.effect);
        part.effect = nullptr;
    }
    IFReleaseEffectStructs(CTRL_ffproject(), effect->descriptions);
    // The unlinking has to come before the memory is freed, because the links lie inside the
    // effect.
    LIST_removelocked(effectlist(effect->device), &effect->links);
    MEM_free(0, effect->parts);
    MEM_free(0, effect);
}

ForceEffectPart* FF_findpart(ForceEffect* effect, const HostGuid& type)
{
    for (int32_t i = 0; i < effect->partcount; i++)
        if (HOST_guidequal(effect->parts[i].type, type)) return &effect->parts[i];
    return nullptr;
}

ForceEffect* FF_findeffect(int32_t device, int32_t key)
{
    LockedList* list = effectlist(device);
    LIST_lock(list);
    ForceEffect* found = nullptr;
    ListNode* tail = LIST_tail(list);
    for (ListNode* node = LIST_first(list); node != tail && !found; node = node->next)
        if (effectof(node)->key == key) found = effectof(node);
    LIST_unlock(list);
    return found;
}

// Searches on from the given effect toward the tail, so FF_findeffect followed by repeated calls
// visits the effects of one key in turn. The given effect must still be listed, and a start in
// between moves it to the head.
ForceEffect* FF_findnext(const ForceEffect* effect)
{
    LockedList* list = effectlist(effect->device);
    LIST_lock(list);
    ForceEffect* found = nullptr;
    ListNode* tail = LIST_tail(list);
    for (ListNode* node = effect->links.next; node && node != tail && !found; node = node->next)
        if (effectof(node)->key == effect->key) found = effectof(node);
    LIST_unlock(list);
    return found;
}

// Releases each listed effect whatever its state, background conditions and playing ones included.
void FF_releaseall(int32_t device)
{
    if (device < 0 || device >= static_cast<int32_t>(CTRL_DEVICES)) return;
    LockedList* list = effectlist(device);
    if (!LIST_first(list)) return; // input never started: no list yet
    LIST_lock(list);
    ListNode* tail = LIST_tail(list);
    for (ListNode* node = LIST_first(list); node != tail;) {
        ListNode* next = node->next;
        FF_releaseeffect(effectof(node));
        node = next;
    }
    LIST_unlock(list);
}
