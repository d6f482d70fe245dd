// Entries of open archives: getting, pinning and releasing them, reading them
// into the caller's memory, their state and flags, and pointer fix-ups.
#include "platform/archive_internal.h"

#include "platform/bytes.h"
#include "platform/heap.h"
#include "platform/report.h"

#include <algorithm>
#include <cstring>

namespace {

// The plain slot and entry a handle and number name, or null.
ArchiveSlot* ARC_plainentry(ArchiveHandle handle, int32_t entry)
{
    ArchiveSlot* slot = ARC_slotof(handle);
    // Sub-archive and table slots give null here, so releasing, pinning and reading into caller
    // memory do nothing on them.
    if (!slot || slot->kind != ARC_PLAIN || !ARC_direntry(slot, entry)) return nullptr;
    return slot;
}

// An entry of a sub-archive: its bytes inside the enclosing entry, when they
// lie inside it.
uint8_t* ARC_subentry(ArchiveSlot* slot, int32_t entry)
{
    const uint8_t* direntry = ARC_direntry(slot, entry);
    if (!direntry) return nullptr;
    uint64_t offset = ARC_field(direntry, ARC_ENTRY_OFFSET);
    uint64_t size = ARC_field(direntry, ARC_ENTRY_SIZE);
    // The sum is taken in 64 bits so that it cannot wrap: offset 0xFFFFFFF0 with size 0x20 gives
    // 0x100000010 and is refused, where 32 bits would give 0x10 and pass.
    if (offset + size > slot->directorybytes) {
        APP_report("ARC_getentry - SUB-ARCHIVE ENTRY %d LIES OUTSIDE ITS ARCHIVE\n", entry);
        return nullptr;
    }
    return slot->directory + offset;
}

// The entry's memory: the loaded pointer, or a new heap block for it.
uint8_t* ARC_entrymemory(ArchiveSlot* slot, int32_t entry, bool* fresh)
{
    *fresh = false;
    // A pointer already recorded is handed back even while its background read is pending; fresh
    // stays false, so the caller starts no second read.
    if (slot->loaded[entry]) return slot->loaded[entry];
    // A pin set while the entry was out of memory does not carry over to the new block; ARC_get
    // sets it again when asked to.
    ARC_flagsof(slot, entry).fetch_and(uint8_t(~ARC_PINNED));
    uint32_t size = ARC_field(ARC_direntry(slot, entry), ARC_ENTRY_SIZE);
    // Sizes above 0x7FFFFFFF never reach the heap. An empty entry still takes one byte, so that
    // its pointer is not null, which would mean "not loaded".
    auto* memory = size <= ARC_PACKEDMASK ? static_cast<uint8_t*>(MEM_alloc(0, std::max(size, 1u))) : nullptr;
    if (!memory) {
        APP_report("ARC_getentry - NO MEMORY FOR ENTRY %d OF %s (%u BYTES)\n", entry, slot->name, size);
        return nullptr;
    }
    // Recorded before any read, because ARC_startread takes its destination from this pointer.
    slot->loaded[entry] = memory;
    *fresh = true;
    return memory;
}

// The common path of the four getters. Sub-archive and table entries return at once, without
// regard to pin or background; a plain entry gets memory and is read only when that memory is new.
uint8_t* ARC_get(ArchiveHandle handle, int32_t entry, bool pin, bool background)
{
    ArchiveSlot* slot = ARC_slotof(handle);
    if (!slot) return nullptr;
    if (slot->kind == ARC_INSUB) return ARC_subentry(slot, entry);
    if (slot->kind == ARC_INTABLE)
        return entry >= 0 && static_cast<uint32_t>(entry) < slot->count ? slot->loaded[entry] : nullptr;
    if (!ARC_direntry(slot, entry)) return nullptr;

    bool fresh = false;
    uint8_t* memory = ARC_entrymemory(slot, entry, &fresh);
    if (!memory) return nullptr;
    if (fresh && background) {
        // No failure comes back from here: an entry that cannot be read is filled with zeros and
        // its pointer is still returned.
        ARC_startread(slot, entry);
    } else if (fresh) {
        if (!ARC_readentry(slot, entry, memory, ARC_field(ARC_direntry(slot, entry), ARC_ENTRY_SIZE))) {
            MEM_free(0, memory);
            // Cleared so that the next request tries the read again instead of finding a freed
            // block.
            slot->loaded[entry] = nullptr;
            return nullptr;
        }
    } else if (!background) {
        // A synchronous caller gets the bytes, not a read still on its way.
        ARC_waitentry(slot, entry);
    }
    // An atomic update, since the device thread may be clearing ARC_READING in the same byte.
    if (pin) ARC_flagsof(slot, entry).fetch_or(ARC_PINNED);
    return memory;
}

// Makes the caller's memory the entry's pointer, giving up what it had.
ArchiveSlot* ARC_intocaller(ArchiveHandle handle, int32_t entry, void* destination)
{
    ArchiveSlot* slot = ARC_plainentry(handle, entry);
    if (!slot || !destination) return nullptr;
    // Pointers handed out earlier for this entry end here. Memory that is already the entry's own
    // is kept, so a caller can read into the same buffer again.
    if (slot->loaded[entry] && slot->loaded[entry] != destination) ARC_release(handle, entry);
    // With the same buffer kept, a background read may still be writing into it; it must end
    // before the next one starts.
    ARC_waitentry(slot, entry);
    slot->loaded[entry] = static_cast<uint8_t*>(destination);
    return slot;
}

} // namespace

uint32_t ARC_entrysize(ArchiveHandle handle, int32_t entry)
{
    const uint8_t* direntry = ARC_direntry(ARC_slotof(handle), entry);
    return direntry ? ARC_field(direntry, ARC_ENTRY_SIZE) : 0;
}

uint8_t* ARC_getentry(ArchiveHandle handle, int32_t entry)
{
    return ARC_get(handle, entry, false, false);
}

uint8_t* ARC_pinentry(ArchiveHandle handle, int32_t entry)
{
    return ARC_get(handle, entry, true, false);
}

uint8_t* ARC_getentryasync(ArchiveHandle handle, int32_t entry)
{
    return ARC_get(handle, entry, false, true);
}

uint8_t* ARC_pinentryasync(ArchiveHandle handle, int32_t entry)
{
    return ARC_get(handle, entry, true, true);
}

void ARC_release(ArchiveHandle handle, int32_t entry)
{
    ArchiveSlot* slot = ARC_plainentry(handle, entry);
    if (!slot || !slot->loaded[entry]) return;
    if (ARC_flagsof(slot, entry).load() & ARC_OPENSUB) {
        auto index = static_cast<uint32_t>(slot - ARC_slots);
        for (uint32_t i = 0; i < ARC_SLOTS; i++)
            if (ARC_slots[i].kind == ARC_INSUB && ARC_slots[i].parent == index && ARC_slots[i].parententry == entry) {
                // Its close clears the flag and releases the entry again.
                ARC_close(ArchiveHandle(i | ARC_SUB));
                return;
            }
    }
    // The device thread writes through the entry's pointer until the read ends, so the memory
    // cannot be given up sooner.
    ARC_waitentry(slot, entry);
    if ((slot->flags[entry] & ARC_CALLERMEMORY) == 0) MEM_free(0, slot->loaded[entry]);
    slot->loaded[entry] = nullptr;
    ARC_flagsof(slot, entry).store(0);
}

bool ARC_readinto(ArchiveHandle handle, int32_t entry, void* destination)
{
    return ARC_readintosize(handle, entry, destination, ARC_entrysize(handle, entry));
}

bool ARC_readintosize(ArchiveHandle handle, int32_t entry, void* destination, uint32_t count)
{
    ArchiveSlot* slot = ARC_intocaller(handle, entry, destination);
    if (!slot) return false;
    if (!ARC_readentry(slot, entry, static_cast<uint8_t*>(destination), count)) {
        // The entry lets go of the destination, so a later get does not hand out bytes that never
        // arrived.
        slot->loaded[entry] = nullptr;
        return false;
    }
    // The memory stays the caller's whatever the count: the manager never
    // frees what it did not allocate.
    ARC_flagsof(slot, entry).fetch_or(ARC_PINNED | ARC_CALLERMEMORY);
    return true;
}

// The block also becomes the entry's pointer through ARC_readinto, marked as caller memory, so
// ARC_release forgets it without freeing it. A copy the entry held before is released.
uint8_t* ARC_loadowned(ArchiveHandle handle, int32_t entry)
{
    if (!ARC_plainentry(handle, entry)) return nullptr;
    uint32_t size = ARC_entrysize(handle, entry);
    auto* memory = size <= ARC_PACKEDMASK ? static_cast<uint8_t*>(MEM_alloc(0, std::max(size, 1u))) : nullptr;
    if (!memory) return nullptr;
    if (!ARC_readinto(handle, entry, memory)) {
        MEM_free(0, memory);
        return nullptr;
    }
    return memory;
}

// True means the request was accepted, not that the bytes are good: a read that fails leaves
// zeros. The destination must stay valid until the read is done.
bool ARC_readasync(ArchiveHandle handle, int32_t entry, void* destination)
{
    ArchiveSlot* slot = ARC_intocaller(handle, entry, destination);
    if (!slot) return false;
    ARC_flagsof(slot, entry).fetch_or(ARC_PINNED | ARC_CALLERMEMORY);
    ARC_startread(slot, entry);
    return true;
}

uint32_t ARC_entrystate(ArchiveHandle handle, int32_t entry)
{
    ArchiveSlot* slot = ARC_slotof(handle);
    if (!slot || !ARC_direntry(slot, entry)) return 0;
    // The enclosing entry is held in memory while the sub-archive is open, so there is no read to
    // wait for.
    if (slot->kind == ARC_INSUB) return ARC_INMEMORY;
    // Pairs with the release in ARC_finishread: a thread that sees ARC_READING cleared also sees
    // the bytes the read wrote.
    uint8_t flags = ARC_flagsof(slot, entry).load(std::memory_order_acquire);
    // The pointer is set before the read ends, so ARC_INMEMORY is withheld until then: a pinned
    // entry shows 0xC1 while pending and 0x80000080 afterwards.
    if (flags & ARC_READING) return flags;
    return flags | (slot->loaded[entry] ? ARC_INMEMORY : 0);
}

void ARC_pinflag(ArchiveHandle handle, int32_t entry)
{
    if (ArchiveSlot* slot = ARC_plainentry(handle, entry)) ARC_flagsof(slot, entry).fetch_or(ARC_PINNED);
}

void ARC_unpinflag(ArchiveHandle handle, int32_t entry)
{
    if (ArchiveSlot* slot = ARC_plainentry(handle, entry)) ARC_flagsof(slot, entry).fetch_and(uint8_t(~ARC_PINNED));
}

void ARC_setentryptr(ArchiveHandle handle, int32_t entry, uint8_t* pointer)
{
    ArchiveSlot* slot = ARC_slotof(handle);
    // The old pointer is not freed and the flags stay as they are. In a plain slot ARC_release
    // will pass the new pointer to MEM_free for heap 0 unless ARC_CALLERMEMORY is set.
    if (slot && slot->kind != ARC_INSUB && slot->loaded && entry >= 0 && static_cast<uint32_t>(entry) < slot->count)
        slot->loaded[entry] = pointer;
}

void ARC_fixpointers(uint8_t* records, uint32_t base, uint32_t stride, uint32_t count, uint32_t offset)
{
    for (uint32_t i = 0; i < count; i++) {
        uint8_t* field = records + offset + static_cast<size_t>(i) * stride;
        // With base 0x1000 a field holding 0x20 becomes 0x1020; stride 12 and offset 4 touch bytes
        // 4, 16, 28 and so on. A second call on the same records would add the base again.
        BYTES_putle32(field, BYTES_le32(field) + base);
    }
}
