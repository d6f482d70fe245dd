// Reading archive entries: the checked synchronous reads with their reopen,
// retry and RETRY/CANCEL rule, the expansion of packed entries piece by
// piece, and the background reads with their completion and read notices.
#include "platform/archive_internal.h"

#include "host/clock.h"
#include "host/log.h"
#include "host/settings.h"
#include "platform/disc.h"
#include "platform/fileop.h"
#include "platform/heap.h"
#include "platform/lz.h"
#include "platform/report.h"
#include "platform/thrd.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// The one-shot notice that the next background read takes.
int32_t ARC_noticekind = ARC_NOTIFYNONE;
int32_t* ARC_noticecounter = nullptr;

// Why the last attempt failed when the file itself is at fault (the bytes
// asked for lie past its end, packed data that do not expand): empty for a
// read that simply did not deliver.
thread_local char ARC_fault[128];

// Whether count bytes at position lie inside the file (else the fault).
bool ARC_inside(const ArchiveSlot* slot, uint64_t position, uint32_t count)
{
    int64_t filesize = std::max<int64_t>(slot->filesize, 0);
    if (position + count <= static_cast<uint64_t>(filesize)) return true;
    std::snprintf(ARC_fault, sizeof ARC_fault, "%u bytes at offset %llu run past the end of the file (%lld bytes)",
                  count, static_cast<unsigned long long>(position), static_cast<long long>(filesize));
    return false;
}

// Reads exactly count bytes at position, which must lie inside the file.
bool ARC_tryread(ArchiveSlot* slot, uint64_t position, void* buffer, uint32_t count)
{
    if (!ARC_inside(slot, position, count)) return false;
    if (count == 0) return true;
    int32_t got =
        FILE_readsync(slot->file, static_cast<int32_t>(position), buffer, static_cast<int32_t>(count), ARC_PRIORITY);
    return got == static_cast<int32_t>(count);
}

void ARC_reopen(ArchiveSlot* slot)
{
    ARC_spinreads(); // background reads use the handle until they are done
    FILE_closesync(slot->file, ARC_PRIORITY);
    slot->file = ARC_openfile(slot->name, ARC_READONLY);
    slot->filesize = FILE_sizesync(slot->file, ARC_PRIORITY);
}

// A file that is there but fails its checks is no disc to ask for.
[[noreturn]] void ARC_damagedslot(const ArchiveSlot* slot, int32_t entry)
{
    char part[32] = "its directory";
    if (entry >= 0) std::snprintf(part, sizeof part, "entry %d", entry);
    ARC_damaged(slot->name, part, ARC_fault);
}

// A read that fails is tried once more on the file opened again (a disc may
// have been changed); when it still fails the user is asked, and asked again
// after every RETRY that fails, until it works or the user cancels.  A file
// at fault itself ends the program with its own message.  A quiet slot gives
// up at once: false.  entry is -1 for the directory.
template <typename Attempt>
bool ARC_persist(ArchiveSlot* slot, int32_t entry, Attempt attempt)
{
    ARC_fault[0] = 0;
    if (attempt()) return true;
    if (slot->quiet) {
        APP_report("ARC_read - %s COULD NOT BE READ\n", slot->name);
        return false;
    }
    for (;;) {
        ARC_reopen(slot);
        ARC_fault[0] = 0;
        if (attempt()) return true;
        if (ARC_fault[0]) ARC_damagedslot(slot, entry);
        if (DISC_errorbox(HOST_DRIVE_CDROM, DISC_READFAILED) != DISC_RETRY) DISC_endprogram("");
    }
}

// Expands a packed entry from the file, one piece at a time through the work
// buffer, into destination; the output position reached, or LZ_ERROR.
int32_t ARC_expandfile(ArchiveSlot* slot, const uint8_t* direntry, uint8_t* destination, uint8_t* work)
{
    uint64_t position = ARC_field(direntry, ARC_ENTRY_OFFSET);
    uint32_t packed = ARC_field(direntry, ARC_ENTRY_PACKED) & ARC_PACKEDMASK;
    auto size = static_cast<int32_t>(ARC_field(direntry, ARC_ENTRY_SIZE));
    int32_t output = 0;
    while (packed > 0) {
        uint32_t piece = std::min(packed, ARC_WORKBYTES);
        if (!ARC_tryread(slot, position, work, piece)) return LZ_ERROR;
        position += piece;
        output = LZ_decodebits(destination, work, output, LZ_WINDOW, static_cast<int>(piece * 8), size);
        if (output < 0) return LZ_ERROR;
        packed -= piece;
    }
    slot->position = static_cast<int32_t>(position);
    return output;
}

// Expands a packed entry into destination, which holds its whole size.
bool ARC_readpacked(ArchiveSlot* slot, const uint8_t* direntry, uint8_t* destination)
{
    auto* work = static_cast<uint8_t*>(MEM_alloc(0, ARC_WORKBYTES));
    if (!work) return false;
    auto size = static_cast<int32_t>(ARC_field(direntry, ARC_ENTRY_SIZE));
    // Packed data that stop short of the size they claim are as unreadable
    // as a short read.
    int32_t entry = static_cast<int32_t>((direntry - slot->directory) / ARC_ENTRYBYTES);
    bool read = ARC_persist(slot, entry, [&] {
        int32_t output = ARC_expandfile(slot, direntry, destination, work);
        if (output != size && !ARC_fault[0])
            std::snprintf(ARC_fault, sizeof ARC_fault, "its packed data expand to %d bytes, not %d",
                          std::max(output, 0), size);
        return output == size;
    });
    MEM_free(0, work);
    return read;
}

void ARC_applynotice(int32_t kind, int32_t* counter)
{
    if (!counter) return;
    if (kind == ARC_NOTIFYADD) std::atomic_ref<int32_t>(*counter).fetch_add(1);
    if (kind == ARC_NOTIFYCLEAR) std::atomic_ref<int32_t>(*counter).store(0);
}

// Ends a background read: the entry's flags, the read slot, the counter.
void ARC_finishread(ArchiveSlot* slot, ArchiveReadSlot* read, int32_t entry)
{
    ARC_applynotice(read->notifykind, read->notify);
    ARC_flagsof(slot, entry).fetch_and(uint8_t(~ARC_READING), std::memory_order_release);
    read->entry.store(ARC_NOSLOTENTRY, std::memory_order_release);
}

// On the FILE_ device thread (or at once when the read had already ended).
void ARC_readdone(uint32_t id, int32_t status, void* user)
{
    auto* read = static_cast<ArchiveReadSlot*>(user);
    int32_t moved = FILE_completeop(id);
    ArchiveSlot* slot = &ARC_slots[read->handle];
    int32_t entry = read->entry.load(std::memory_order_acquire);
    const uint8_t* direntry = ARC_direntry(slot, entry);
    uint8_t* destination = slot->loaded[entry];
    uint32_t size = ARC_field(direntry, ARC_ENTRY_SIZE);

    bool whole = status == FILE_DONE && moved == read->count;
    if (ARC_ispacked(direntry)) {
        if (whole) whole = ARC_expandmemory(direntry, read->buffer, destination) == static_cast<int32_t>(size);
        MEM_free(0, read->buffer);
    }
    if (!whole) {
        // Nobody waits here to be asked: the entry is given as zeros rather
        // than as whatever its memory held.
        APP_report("ARC_readdone - ENTRY %d OF %s COULD NOT BE READ\n", entry, slot->name);
        std::memset(destination, 0, size);
    }
    slot->position += std::max(moved, 0);
    ARC_finishread(slot, read, entry);
    ARC_pending.fetch_sub(1, std::memory_order_release);
}

// Takes a free read slot for the entry, waiting while all 16 are busy.
ArchiveReadSlot* ARC_takereadslot(int32_t entry)
{
    for (;;) {
        for (ArchiveReadSlot& read : ARC_readslots) {
            int32_t expected = ARC_NOSLOTENTRY;
            if (read.entry.compare_exchange_strong(expected, entry, std::memory_order_acq_rel)) return &read;
        }
        THRD_sleep(0);
    }
}

} // namespace

void ARC_damaged(const char* name, const char* part, const char* fault)
{
    static char text[320];
    std::snprintf(text, sizeof text, "Data archive \"%s\" is damaged: %s: %s", name ? name : "?", part, fault);
    HOST_notice((std::string(text) + "\n").c_str());
    DISC_endprogram(text);
}

namespace {

// "entry 17", or "entry 3 of entry 40" inside a sub-archive; the name of the
// archive file that holds it.
const char* ARC_entryname(ArchiveHandle handle, int32_t entry, char* part, size_t size)
{
    const ArchiveSlot* slot = ARC_slotof(handle);
    if (slot != nullptr && slot->kind == ARC_INSUB) {
        std::snprintf(part, size, "entry %d of entry %d", entry, slot->parententry);
        slot = &ARC_slots[slot->parent];
    } else {
        std::snprintf(part, size, "entry %d", entry);
    }
    return slot != nullptr ? slot->name : nullptr;
}

// The reader's own words for what it refused: its last report, without the
// line's end.
std::string ARC_readerfault(const char* fault)
{
    std::string text = fault != nullptr ? fault : APP_lastreport();
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    return text.empty() ? "its reader refused it" : text;
}

bool ARC_refusalends = false;

} // namespace

void ARC_endonrefusal(bool on)
{
    ARC_refusalends = on;
}

void ARC_refused(ArchiveHandle handle, int32_t entry, const char* fault)
{
    if (!ARC_refusalends) return;
    char part[48];
    const char* name = ARC_entryname(handle, entry, part, sizeof part);
    ARC_damaged(name, part, ARC_readerfault(fault).c_str());
}

namespace {

void ARC_note(const char* name, const char* part, const char* fallback)
{
    std::string fault = ARC_readerfault(nullptr);
    char text[400];
    std::snprintf(text, sizeof text, "Data archive \"%s\" is damaged: %s: %s; %s\n", name ? name : "?", part,
                  fault.c_str(), fallback);
    HOST_notice(text);
}

} // namespace

void ARC_refusednote(ArchiveHandle handle, int32_t entry, const char* fallback)
{
    if (!ARC_refusalends) return;
    char part[48];
    const char* name = ARC_entryname(handle, entry, part, sizeof part);
    ARC_note(name, part, fallback);
}

void ARC_refusedfile(const char* name, const char* fallback)
{
    if (ARC_refusalends) ARC_note(name, "the file", fallback);
}

void ARC_readdirectory(ArchiveSlot* slot)
{
    ARC_persist(slot, -1, [&] { return ARC_tryread(slot, 0, slot->directory, slot->directorybytes); });
}

bool ARC_readentry(ArchiveSlot* slot, int32_t entry, uint8_t* destination, uint32_t count)
{
    const uint8_t* direntry = ARC_direntry(slot, entry);
    if (!direntry || !destination) return false;
    uint32_t size = ARC_field(direntry, ARC_ENTRY_SIZE);
    if (!ARC_ispacked(direntry)) {
        uint64_t offset = ARC_field(direntry, ARC_ENTRY_OFFSET);
        if (!ARC_persist(slot, entry, [&] { return ARC_tryread(slot, offset, destination, count); })) return false;
        slot->position = static_cast<int32_t>(offset + count);
        return true;
    }
    if (size > ARC_PACKEDMASK) return false;
    if (count >= size) return ARC_readpacked(slot, direntry, destination);
    // Fewer bytes than the entry expands to: expand it whole, then keep the head.
    auto* whole = static_cast<uint8_t*>(MEM_alloc(0, size));
    if (!whole) return false;
    bool read = ARC_readpacked(slot, direntry, whole);
    if (read) std::memcpy(destination, whole, count);
    MEM_free(0, whole);
    return read;
}

int32_t ARC_expandmemory(const uint8_t* direntry, const uint8_t* packed, uint8_t* destination)
{
    uint32_t left = ARC_field(direntry, ARC_ENTRY_PACKED) & ARC_PACKEDMASK;
    auto size = static_cast<int32_t>(ARC_field(direntry, ARC_ENTRY_SIZE));
    int32_t output = 0;
    for (; left > 0; packed += ARC_WORKBYTES) {
        uint32_t piece = std::min(left, ARC_WORKBYTES);
        output = LZ_decodebits(destination, packed, output, LZ_WINDOW, static_cast<int>(piece * 8), size);
        if (output < 0) return LZ_ERROR;
        left -= piece;
    }
    return output;
}

void ARC_startread(ArchiveSlot* slot, int32_t entry)
{
    const uint8_t* direntry = ARC_direntry(slot, entry);
    uint64_t offset = ARC_field(direntry, ARC_ENTRY_OFFSET);
    uint32_t bytes = ARC_storedbytes(direntry);
    bool packed = ARC_ispacked(direntry);
    // The read must lie inside the file: checked here, where the user can be
    // asked, not on the device thread.
    if (!ARC_persist(slot, entry, [&] { return ARC_inside(slot, offset, bytes); })) {
        std::memset(slot->loaded[entry], 0, ARC_field(direntry, ARC_ENTRY_SIZE));
        return;
    }

    ArchiveReadSlot* read = ARC_takereadslot(entry);
    read->handle = static_cast<ArchiveHandle>(slot - ARC_slots);
    read->notifykind = ARC_noticekind;
    read->notify = ARC_noticecounter;
    ARC_setreadnotify(ARC_NOTIFYNONE, nullptr);
    read->count = static_cast<int32_t>(bytes);
    read->buffer = packed ? static_cast<uint8_t*>(MEM_alloc(0, std::max(bytes, 1u))) : slot->loaded[entry];
    ARC_flagsof(slot, entry).fetch_or(ARC_READING);

    uint32_t id = 0;
    if (read->buffer) {
        slot->position = static_cast<int32_t>(offset);
        ARC_pending.fetch_add(1, std::memory_order_acq_rel);
        id = FILE_read(slot->file, static_cast<int32_t>(offset), read->buffer, read->count, ARC_BGPRIORITY, read);
    }
    if (id == 0) {
        // No memory for the packed bytes, or no FILE_ operation free: the
        // entry is read now instead.
        if (read->buffer) ARC_pending.fetch_sub(1, std::memory_order_acq_rel);
        if (packed) MEM_free(0, read->buffer);
        if (!ARC_readentry(slot, entry, slot->loaded[entry], ARC_field(direntry, ARC_ENTRY_SIZE)))
            std::memset(slot->loaded[entry], 0, ARC_field(direntry, ARC_ENTRY_SIZE));
        ARC_finishread(slot, read, entry);
        return;
    }
    slot->readop = id;
    FILE_callbackop(id, ARC_readdone);
    // A seeded game under the virtual clock has each background read done
    // before its caller goes on: what the game does once a read has ended (the
    // kick meter's gusts, a portrait in a panel) then falls on the same frame
    // every run, whatever the device thread's speed.
    if (HOST_clockisvirtual() && HOST_settings().has_seed) ARC_waitentry(slot, entry);
}

void ARC_setreadnotify(int32_t kind, int32_t* counter)
{
    ARC_noticekind = kind;
    ARC_noticecounter = counter;
}

int32_t ARC_waitreads(int32_t flag)
{
    if (flag != 0) return ARC_pending.load(std::memory_order_acquire);
    ARC_spinreads();
    return 0;
}
