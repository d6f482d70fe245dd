// The data-archive manager's slots: opening archives, sub-archives and
// pointer tables, closing them, finding them by name, and the directory
// accessors the other files use.
#include "platform/archive_internal.h"

#include "platform/bytes.h"
#include "platform/fileop.h"
#include "platform/heap.h"
#include "platform/report.h"
#include "platform/thrd.h"

#include <cstring>

ArchiveSlot ARC_slots[ARC_SLOTS];
ArchiveReadSlot ARC_readslots[ARC_READSLOTS];
std::atomic<int32_t> ARC_pending{0};
void (*ARC_inithook)() = nullptr;

namespace {

bool ARC_started = false;

// Handle bits that name the slot's kind rather than the slot.
constexpr ArchiveHandle ARC_SLOTMASK = 0x3FFF;

void ARC_resetslot(ArchiveSlot& slot)
{
    slot.kind = ARC_FREE;
    slot.directory = nullptr;
    slot.loaded = nullptr;
    slot.flags = nullptr;
    slot.file = 0;
    slot.count = 0;
    slot.name = nullptr;
    slot.position = 0;
    slot.readop = 0;
    slot.directorybytes = 0;
    slot.filesize = 0;
    slot.parent = ARC_NONE;
    slot.parententry = -1;
    slot.quiet = false;
    slot.heaplife = 0;
}

// Whether the heap the slot's directory and entries came from still stands.
// A program that ends without closing its archives (a fatal end) leaves them
// open past it: their memory went with that heap, and the next start's
// ARC_init must close them without touching it.
bool ARC_heapstands(const ArchiveSlot& slot)
{
    return slot.heaplife == MEM_generation() && MEM_islive();
}

// The lowest free slot, taken for kind; ARC_SLOTS when every slot is open.
uint32_t ARC_takeslot(ArchiveKind kind, const char* name)
{
    for (uint32_t i = 0; i < ARC_SLOTS; i++)
        if (ARC_slots[i].kind == ARC_FREE) {
            ARC_resetslot(ARC_slots[i]);
            ARC_slots[i].kind = kind;
            ARC_slots[i].heaplife = MEM_generation();
            return i;
        }
    APP_report("ARC_open - NO FREE ARCHIVE SLOT FOR %s\n", name ? name : "A SUB-ARCHIVE");
    return ARC_SLOTS;
}

// Opens the slot's file and learns its size.
void ARC_openslotfile(ArchiveSlot& slot)
{
    slot.file = ARC_openfile(slot.name, ARC_READONLY);
    slot.filesize = FILE_sizesync(slot.file, ARC_PRIORITY);
}

// Sub-archives live in memory of the slot they were opened from: they go
// before it does.
void ARC_closesubsof(uint32_t index)
{
    for (uint32_t i = 0; i < ARC_SLOTS; i++)
        if (ARC_slots[i].kind == ARC_INSUB && ARC_slots[i].parent == index) ARC_close(ArchiveHandle(i | ARC_SUB));
}

void ARC_closeplain(uint32_t index)
{
    ArchiveSlot& slot = ARC_slots[index];
    ARC_closesubsof(index);
    FILE_closesync(slot.file, ARC_PRIORITY);
    if (ARC_heapstands(slot)) {
        for (uint32_t e = slot.count; e-- > 0;)
            if ((slot.flags[e] & ARC_CALLERMEMORY) == 0) MEM_free(0, slot.loaded[e]);
        MEM_free(0, slot.directory);
        MEM_free(0, slot.loaded);
        MEM_free(0, slot.flags);
    }
    ARC_resetslot(slot);
}

void ARC_closesub(uint32_t index)
{
    ArchiveSlot& slot = ARC_slots[index];
    ARC_closesubsof(index);
    ArchiveHandle parent = slot.parent;
    int32_t entry = slot.parententry;
    ARC_resetslot(slot);
    ArchiveSlot* enclosing = ARC_slotof(parent);
    // The enclosing entry's flags lie in its heap too.
    if (enclosing && enclosing->kind == ARC_PLAIN && ARC_heapstands(*enclosing) && ARC_direntry(enclosing, entry)) {
        ARC_flagsof(enclosing, entry).fetch_and(uint8_t(~ARC_OPENSUB));
        ARC_release(parent, entry);
    }
}

} // namespace

// ---- accessors ---------------------------------------------------------------------

ArchiveSlot* ARC_slotof(ArchiveHandle handle)
{
    uint32_t index = handle & ARC_SLOTMASK;
    if (index >= ARC_SLOTS || ARC_slots[index].kind == ARC_FREE) return nullptr;
    return &ARC_slots[index];
}

const uint8_t* ARC_direntry(const ArchiveSlot* slot, int32_t entry)
{
    if (!slot || !slot->directory || entry < 0 || static_cast<uint32_t>(entry) >= slot->count) return nullptr;
    return slot->directory + static_cast<size_t>(entry) * ARC_ENTRYBYTES;
}

uint32_t ARC_field(const uint8_t* direntry, uint32_t field)
{
    return BYTES_le32(direntry + field);
}

bool ARC_ispacked(const uint8_t* direntry)
{
    uint32_t packed = ARC_field(direntry, ARC_ENTRY_PACKED);
    return packed != 0 && (packed & ARC_PACKEDMASK) != ARC_field(direntry, ARC_ENTRY_SIZE);
}

uint32_t ARC_storedbytes(const uint8_t* direntry)
{
    return ARC_ispacked(direntry) ? ARC_field(direntry, ARC_ENTRY_PACKED) & ARC_PACKEDMASK
                                  : ARC_field(direntry, ARC_ENTRY_SIZE);
}

std::atomic_ref<uint8_t> ARC_flagsof(ArchiveSlot* slot, int32_t entry)
{
    return std::atomic_ref<uint8_t>(slot->flags[entry]);
}

void ARC_spinreads()
{
    while (ARC_pending.load(std::memory_order_acquire) > 0)
        THRD_sleep(0);
}

void ARC_waitentry(ArchiveSlot* slot, int32_t entry)
{
    if (slot->kind != ARC_PLAIN) return;
    while (ARC_flagsof(slot, entry).load(std::memory_order_acquire) & ARC_READING)
        THRD_sleep(0);
}

// ---- start, open and close ------------------------------------------------------------

void ARC_init(uint32_t)
{
    // The request count sized a pool of request records that no operation
    // takes from; nothing is kept for it.
    if (!ARC_started) {
        for (ArchiveSlot& slot : ARC_slots)
            ARC_resetslot(slot);
        ARC_started = true;
    } else {
        for (uint32_t i = 0; i < ARC_SLOTS; i++)
            if (ARC_slots[i].kind != ARC_FREE) ARC_close(ArchiveHandle(i));
    }
    ARC_spinreads();
    for (ArchiveReadSlot& read : ARC_readslots) {
        read.notify = nullptr;
        read.notifykind = ARC_NOTIFYNONE;
        read.handle = ARC_NONE;
        read.buffer = nullptr;
        read.count = 0;
        read.entry = ARC_NOSLOTENTRY;
    }
    ARC_pending = 0;
    ARC_setreadnotify(ARC_NOTIFYNONE, nullptr);
    if (ARC_inithook) ARC_inithook();
}

ArchiveHandle ARC_open(const char* name, uint32_t directorybytes)
{
    if (!name) return ARC_NONE;
    ARC_spinreads();
    uint32_t index = ARC_takeslot(ARC_PLAIN, name);
    if (index == ARC_SLOTS) return ARC_NONE;
    ArchiveSlot& slot = ARC_slots[index];
    uint32_t count = directorybytes / ARC_ENTRYBYTES;
    if (directorybytes <= ARC_PACKEDMASK) {
        // One byte more, so that an empty directory is a block all the same.
        slot.directory = static_cast<uint8_t*>(MEM_alloc(0, directorybytes + 1));
        slot.loaded = static_cast<uint8_t**>(MEM_alloc(0, count * static_cast<uint32_t>(sizeof(uint8_t*)) + 1));
        slot.flags = static_cast<uint8_t*>(MEM_alloc(0, count + 1));
    }
    if (!slot.directory || !slot.loaded || !slot.flags) {
        APP_report("ARC_open - NO MEMORY FOR THE DIRECTORY OF %s\n", name);
        MEM_free(0, slot.directory);
        MEM_free(0, slot.loaded);
        MEM_free(0, slot.flags);
        ARC_resetslot(slot);
        return ARC_NONE;
    }
    slot.name = name;
    slot.directorybytes = directorybytes;
    ARC_openslotfile(slot);
    ARC_readdirectory(&slot);
    slot.position = static_cast<int32_t>(directorybytes);
    slot.count = count;
    std::memset(slot.loaded, 0, count * sizeof(uint8_t*));
    std::memset(slot.flags, 0, count);
    return ArchiveHandle(index);
}

void ARC_setquiet(ArchiveHandle handle)
{
    ArchiveSlot* slot = ARC_slotof(handle);
    if (slot && slot->kind == ARC_PLAIN) slot->quiet = true;
}

ArchiveHandle ARC_opensub(ArchiveHandle handle, int32_t entry)
{
    ArchiveSlot* parent = ARC_slotof(handle);
    if (!parent || parent->kind == ARC_INTABLE || !ARC_direntry(parent, entry)) return ARC_NONE;
    uint32_t parentindex = handle & ARC_SLOTMASK;
    if (parent->kind == ARC_PLAIN && (parent->flags[entry] & ARC_OPENSUB)) {
        for (uint32_t i = 0; i < ARC_SLOTS; i++)
            if (ARC_slots[i].kind == ARC_INSUB && ARC_slots[i].parent == parentindex &&
                ARC_slots[i].parententry == entry)
                return ArchiveHandle(i | ARC_SUB);
    }
    uint8_t* bytes = ARC_pinentry(handle, entry);
    if (!bytes) return ARC_NONE;
    uint32_t size = ARC_entrysize(handle, entry);
    uint32_t index = ARC_takeslot(ARC_INSUB, nullptr);
    if (index == ARC_SLOTS) return ARC_NONE;

    // The first entry's data follow the directory, so its offset gives the
    // directory's length; a length beyond the entry is cut to what it holds.
    uint32_t count = size >= 4 ? ARC_field(bytes, ARC_ENTRY_OFFSET) / ARC_ENTRYBYTES : 0;
    if (count > size / ARC_ENTRYBYTES) {
        APP_report("ARC_opensub - DIRECTORY OF ENTRY %d RUNS PAST THE ENTRY\n", entry);
        count = size / ARC_ENTRYBYTES;
    }
    ArchiveSlot& slot = ARC_slots[index];
    slot.directory = bytes;
    slot.file = parent->file;
    slot.count = count;
    slot.directorybytes = size;
    slot.parent = ArchiveHandle(parentindex);
    slot.parententry = entry;
    if (parent->kind == ARC_PLAIN) ARC_flagsof(parent, entry).fetch_or(ARC_OPENSUB);
    return ArchiveHandle(index | ARC_SUB);
}

ArchiveHandle ARC_opentable(const char* name, uint8_t** pointers, uint32_t count)
{
    if (!name) return ARC_NONE;
    ARC_spinreads();
    uint32_t index = ARC_takeslot(ARC_INTABLE, name);
    if (index == ARC_SLOTS) return ARC_NONE;
    ArchiveSlot& slot = ARC_slots[index];
    slot.name = name;
    slot.loaded = pointers;
    slot.count = pointers ? count : 0;
    ARC_openslotfile(slot);
    return ArchiveHandle(index | ARC_TABLE);
}

ArchiveHandle ARC_close(ArchiveHandle handle)
{
    ARC_spinreads();
    uint32_t index = handle & ARC_SLOTMASK;
    if (index >= ARC_SLOTS) return ArchiveHandle(index);
    ArchiveSlot& slot = ARC_slots[index];
    switch (slot.kind) {
    case ARC_PLAIN:
        ARC_closeplain(index);
        break;
    case ARC_INSUB:
        ARC_closesub(index);
        break;
    case ARC_INTABLE:
        ARC_closesubsof(index);
        FILE_closesync(slot.file, ARC_PRIORITY);
        ARC_resetslot(slot);
        break;
    case ARC_FREE:
        break;
    }
    return ArchiveHandle(index);
}

ArchiveHandle ARC_findbyptr(const char* name)
{
    for (uint32_t i = ARC_SLOTS; i-- > 0;)
        if (ARC_slots[i].kind != ARC_FREE && ARC_slots[i].name && ARC_slots[i].name == name) return ArchiveHandle(i);
    return ARC_NONE;
}

ArchiveHandle ARC_findbyname(const char* name)
{
    if (!name) return ARC_NONE;
    for (uint32_t i = ARC_SLOTS; i-- > 0;)
        if (ARC_slots[i].kind != ARC_FREE && ARC_slots[i].name && std::strcmp(ARC_slots[i].name, name) == 0)
            return ArchiveHandle(i);
    return ARC_NONE;
}
