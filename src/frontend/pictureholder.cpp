// Picture holders: an archive entry read in the background and shown, once
// it has landed, as a picture in one of the screen's object slots.
#include "frontend/toolkit.h"
#include "platform/heap.h"
#include "platform/report.h"

namespace {

// Loads a picture from an archive without waiting for it. MENU_picturecreate or MENU_pictureset
// requests an entry, and repeated MENU_pictureset calls with the same entry put the picture into
// the screen's slot once the data is in memory. Slot n is element n + 1 of the screen's picture
// table; a negative slot or one past its end gives null, and no picture is placed.
DisplayObject** slotof(const PictureHolder* holder)
{
    PrmPictureTable* slots = SCREEN_objects();
    uint32_t entry = static_cast<uint32_t>(holder->slot) + 1;
    if (!slots || holder->slot < 0 || entry >= slots->count) return nullptr;
    return &slots->pictures[entry];
}

// The slot's picture goes to the parking layer and the slot is emptied.
void parkpicture(PictureHolder* holder)
{
    DisplayObject** slot = slotof(holder);
    if (!slot || !*slot) return;
    if (OBJ_rootlayer)
        OBJ_link(OBJ_rootlayer, *slot);
    else
        OBJ_destroyunlinked(*slot);
    *slot = nullptr;
}

// A negative entry means no picture: it is noted but nothing is requested. requested stays 0 on
// failure too, so release gives back just what was obtained.
void request(PictureHolder* holder, int32_t entry)
{
    holder->entry = entry;
    holder->loaded = 0;
    holder->requested = 0;
    if (entry < 0) return;
    if (!ARC_getentryasync(holder->archive, entry)) {
        APP_report("MENU_pictureset - NO ENTRY %d\n", static_cast<int>(entry));
        return;
    }
    holder->requested = 1;
}

void release(PictureHolder* holder)
{
    if (holder->requested) ARC_release(holder->archive, holder->entry);
    holder->requested = 0;
}

} // namespace

PictureHolder* MENU_picturecreate(ArchiveHandle archive, int32_t entry, int32_t slot)
{
    auto* holder = static_cast<PictureHolder*>(MEM_allocorfail(0, sizeof(PictureHolder), "MENU_picturecreate"));
    *holder = {};
    holder->entry = -1;
    holder->archive = archive;
    holder->slot = slot;
    // With an entry of 0 or less the holder starts idle at -1, ready for a later MENU_pictureset.
    if (entry > 0) {
        request(holder, entry);
        if (!holder->requested) {
            MEM_free(0, holder);
            return nullptr;
        }
    }
    return holder;
}

// Meant to be called repeatedly: it returns 1 once, on the call that creates the picture, and 0
// while loading, afterwards or on failure.
int32_t MENU_pictureset(PictureHolder* holder, int32_t entry)
{
    if (!holder) return 0;
    if (entry != holder->entry) {
        parkpicture(holder);
        release(holder);
        request(holder, entry);
        return 0;
    }
    if (holder->loaded || !holder->requested) return 0;
    if (!(ARC_entrystate(holder->archive, entry) & ARC_INMEMORY)) return 0;
    DisplayObject** slot = slotof(holder);
    holder->create = {};
    holder->create.flags = PIC_FROMMEMORY;
    holder->create.data = ARC_getentry(holder->archive, entry);
    holder->create.datasize = ARC_entrysize(holder->archive, entry);
    // Set before the checks below, so a failed picture is not tried again until the entry changes.
    holder->loaded = 1;
    if (!holder->create.data) return 0;
    DisplayObject* picture = OBJ_createunlinked(PIC_TYPE, &holder->create);
    if (!picture) return 0;
    PIC_show(picture);
    if (slot) {
        // Whatever occupies the slot by now is parked, not overwritten.
        if (*slot) parkpicture(holder);
        *slot = picture;
    } else {
        OBJ_destroyunlinked(picture);
    }
    return 1;
}

void MENU_picturefree(PictureHolder* holder)
{
    if (!holder) return;
    release(holder);
    DisplayObject** slot = slotof(holder);
    if (slot && *slot) {
        // Here the picture is destroyed outright, while a change of entry parks it.
        OBJ_destroyunlinked(*slot);
        *slot = nullptr;
    }
    MEM_free(0, holder);
}
