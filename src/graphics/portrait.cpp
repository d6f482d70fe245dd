// Portrait slots: background reads of the portrait archive's entries into fixed
// buffers, turned into pictures in the screen's object slots by a task per slot.
#include "graphics/portrait.h"

#include "platform/build.h"
#include "platform/heap.h"
#include "platform/mode.h"
#include "platform/task.h"

PortraitState PIC_portraits = {0, ARC_NONE, 0, 0, {}};
constinit PicScreenHooks PIC_screenhooks = {};

namespace {

constexpr uint16_t PORTRAIT_TASKPRIORITY = 4;

// Object slots of the portraits' own, for screens run without a screen manager.
DisplayObject* ownslots[PIC_PORTRAITOBJECTSLOT + PIC_PORTRAITSLOTS] = {};
PrmPictureTable owntable = {PIC_PORTRAITOBJECTSLOT + PIC_PORTRAITSLOTS, ownslots};

DisplayObject** PIC_portraitobject(uint32_t slot)
{
    return &PIC_portraittable()->pictures[PIC_PORTRAITOBJECTSLOT + slot];
}

// Takes the slot's picture off the screen; it goes at the end of the frame.
void PIC_dropportrait(uint32_t slot)
{
    DisplayObject** object = PIC_portraitobject(slot);
    if (!*object) return;
    if (OBJ_rootlayer)
        OBJ_link(OBJ_rootlayer, *object);
    else
        OBJ_destroyunlinked(*object);
    *object = nullptr;
}

// Reads the wanted entry into the slot's buffer.  The buffer is the entry's
// memory as far as the archive knows, so the entry read before is given back
// first (an idle slot holds no entry).  An entry that does not fit the buffer
// is refused: its read would run past it.
void PIC_startportrait(uint32_t slot)
{
    PortraitSlot& s = PIC_portraits.slots[slot];
    if (s.loaded >= 0 && s.status != PIC_PORTRAITIDLE) ARC_release(PIC_portraits.archive, s.loaded);
    s.loaded = s.wanted;
    uint32_t size = ARC_entrysize(PIC_portraits.archive, s.loaded);
    if (s.loaded >= 0 && size > 0 && size <= PIC_PORTRAITBYTES &&
        ARC_readasync(PIC_portraits.archive, s.loaded, s.buffer)) {
        s.status = PIC_PORTRAITREADING;
        return;
    }
    // No portrait for this entry: the one on show would belong to someone else.
    PIC_dropportrait(slot);
    s.status = PIC_PORTRAITIDLE;
}

void PIC_showportrait(uint32_t slot)
{
    PortraitSlot& s = PIC_portraits.slots[slot];
    PIC_dropportrait(slot);
    ModeRoutine mode = GAME_moderecord.mode;
    PictureCreate create;
    create.data = s.buffer;
    create.datasize = ARC_entrysize(PIC_portraits.archive, s.loaded);
    create.depth = PIC_PORTRAITDEPTH;
    bool ingame = PIC_screenhooks.ingame && PIC_screenhooks.ingame(mode);
    create.flags = ingame ? PIC_PORTRAITGAMEFLAGS : PIC_PORTRAITFLAGS;
    DisplayObject* picture = OBJ_createunlinked(PIC_TYPE, &create);
    if (picture) PIC_show(picture);
    *PIC_portraitobject(slot) = picture;
    s.status = PIC_PORTRAITSHOWN;
}

} // namespace

PrmPictureTable* PIC_portraittable()
{
    PrmPictureTable* table = PIC_screenhooks.screentable ? PIC_screenhooks.screentable() : nullptr;
    if (table && table->pictures && table->count > PIC_PORTRAITOBJECTSLOT + PIC_PORTRAITSLOTS - 1) return table;
    return &owntable;
}

void PIC_openportraits(uint32_t count)
{
    if (PIC_portraits.count) PIC_closeportraits();
    if (count > PIC_PORTRAITSLOTS) count = PIC_PORTRAITSLOTS;
    PIC_portraits.count = count;
    // By its text: whoever opened it passed a name of their own.
    PIC_portraits.archive = ARC_findbyname(BUILD_variant.portraitarchive);
    PIC_portraits.openedhere = 0;
    if (PIC_portraits.archive == ARC_NONE) {
        PIC_portraits.archive = ARC_open(BUILD_variant.portraitarchive, PIC_PORTRAITDIRECTORY);
        PIC_portraits.openedhere = PIC_portraits.archive != ARC_NONE;
    }
    PIC_portraits.active = 1;
    for (uint32_t slot = 0; slot < count; slot++) {
        PortraitSlot& s = PIC_portraits.slots[slot];
        s.buffer = static_cast<uint8_t*>(MEM_alloc(0, PIC_PORTRAITBYTES));
        s.spare = 0;
        s.status = PIC_PORTRAITIDLE;
        s.loaded = -1;
        s.wanted = -1;
        s.task = TASK_add(PIC_portraittask, PORTRAIT_TASKPRIORITY, 0);
        if (s.task) s.task->words[0] = slot;
    }
}

void PIC_loadportraitslot(int32_t entry, uint32_t slot)
{
    if (slot >= PIC_portraits.count || !PIC_portraits.slots[slot].buffer) return;
    PortraitSlot& s = PIC_portraits.slots[slot];
    auto wanted = static_cast<int16_t>(entry);
    if (s.status == PIC_PORTRAITREADING) {
        s.wanted = wanted;
        return;
    }
    if (wanted == s.loaded) return;
    s.wanted = wanted;
    PIC_startportrait(slot);
}

void PIC_portraittask(Task* task)
{
    auto slot = static_cast<uint32_t>(TASK_getword(task, 0));
    if (slot >= PIC_portraits.count) return;
    PortraitSlot& s = PIC_portraits.slots[slot];
    if (s.status != PIC_PORTRAITREADING) return;
    if (ARC_waitreads(1) != 0) return;
    s.status = PIC_PORTRAITREAD;
    if (s.wanted == s.loaded)
        PIC_showportrait(slot);
    else
        PIC_startportrait(slot); // the screen asked for another portrait meanwhile
}

void PIC_closeportraits()
{
    // A read still running writes into a buffer about to be freed: it must end first.
    if (PIC_portraits.openedhere)
        ARC_close(PIC_portraits.archive);
    else
        ARC_waitreads(0);
    PIC_portraits.active = 0;
    for (uint32_t slot = 0; slot < PIC_portraits.count; slot++) {
        PortraitSlot& s = PIC_portraits.slots[slot];
        PIC_dropportrait(slot);
        // An archive that stays open must not keep the buffer as the entry's memory.
        if (!PIC_portraits.openedhere && s.loaded >= 0 && s.status != PIC_PORTRAITIDLE)
            ARC_release(PIC_portraits.archive, s.loaded);
        if (s.buffer) MEM_free(0, s.buffer);
        if (s.task) TASK_remove(s.task);
        s = PortraitSlot{nullptr, nullptr, -1, -1, PIC_PORTRAITIDLE, 0};
    }
    PIC_portraits.archive = ARC_NONE;
    PIC_portraits.openedhere = 0;
    PIC_portraits.count = 0;
}
