// What the data-archive manager's files share: the slots, the read slots, the
// directory accessors and the checked reads.
#pragma once

#include "platform/archive.h"

#include <atomic>
#include <cstdint>

// Fields of a 12-byte directory entry (little-endian u32 each).
constexpr uint32_t ARC_ENTRY_OFFSET = 0; // from the start of the file (of the enclosing entry)
constexpr uint32_t ARC_ENTRY_SIZE = 4;   // bytes when expanded
constexpr uint32_t ARC_ENTRY_PACKED = 8; // 0: stored; else bits 0-30 the packed bytes
constexpr uint32_t ARC_PACKEDFLAG = 0x80000000u;
constexpr uint32_t ARC_PACKEDMASK = 0x7FFFFFFFu;

constexpr uint32_t ARC_PRIORITY = 100;   // synchronous reads, opens and closes
constexpr uint32_t ARC_BGPRIORITY = 80;  // background reads
constexpr uint32_t ARC_WORKBYTES = 4096; // one packed piece
constexpr int32_t ARC_NOSLOTENTRY = -1;  // a free read slot
constexpr uint32_t ARC_READONLY = 1;     // ARC_openfile mode

enum ArchiveKind : uint8_t {
    ARC_FREE = 0,
    ARC_PLAIN = 1, // ARC_open
    ARC_INSUB = 2, // ARC_opensub: the directory lies in the enclosing entry
    ARC_INTABLE = 3,
};

struct ArchiveSlot {
    ArchiveKind kind;
    uint8_t* directory; // plain: heap 0; sub-archive: the enclosing entry's bytes
    uint8_t** loaded;   // plain: heap 0; table: the caller's array
    uint8_t* flags;     // plain: heap 0, one byte per entry
    FileHandle file;
    uint32_t count; // entries
    const char* name;
    std::atomic<int32_t> position; // where the next read of the file starts
    uint32_t readop;               // the last background read
    uint32_t directorybytes;       // bytes the directory memory holds
    int64_t filesize;              // of the archive file (plain, table)
    ArchiveHandle parent;          // sub-archive: the enclosing archive and entry
    int32_t parententry;
    bool quiet; // ARC_setquiet: a failed read is not put to the user
    // The life of heap 0 (MEM_generation) the slot's memory was taken from.
    uint32_t heaplife;
};

struct ArchiveReadSlot {
    int32_t* notify; // the read notice taken at the start
    int32_t notifykind;
    ArchiveHandle handle;
    std::atomic<int32_t> entry; // ARC_NOSLOTENTRY when free
    uint8_t* buffer;            // the packed bytes, or the entry's own memory
    int32_t count;              // bytes asked of the file
};

extern ArchiveSlot ARC_slots[ARC_SLOTS];
extern ArchiveReadSlot ARC_readslots[ARC_READSLOTS];
extern std::atomic<int32_t> ARC_pending;

// The open slot a handle names (bit 15 ignored), or null.
ArchiveSlot* ARC_slotof(ArchiveHandle handle);
// The slot's directory entry, or null for an entry number out of range.
const uint8_t* ARC_direntry(const ArchiveSlot* slot, int32_t entry);
uint32_t ARC_field(const uint8_t* direntry, uint32_t field);
// Whether the entry is read through the LZ decoder: a packed size that is set
// and differs from the size (one rule for every read).
bool ARC_ispacked(const uint8_t* direntry);
// The bytes the entry takes in its file: the packed size, or the size.
uint32_t ARC_storedbytes(const uint8_t* direntry);
std::atomic_ref<uint8_t> ARC_flagsof(ArchiveSlot* slot, int32_t entry);

// Spins until no background read is pending.
void ARC_spinreads();
// Spins until the entry has no background read pending.
void ARC_waitentry(ArchiveSlot* slot, int32_t entry);

// Reads the directory of a plain slot (directorybytes bytes from position 0)
// under the same rule as an entry: a reopened file, then RETRY/CANCEL.
void ARC_readdirectory(ArchiveSlot* slot);
// Ends the program over a file that is there but fails its checks: a line
// naming it, the part and the fault, and the fatal box saying the same.
[[noreturn]] void ARC_damaged(const char* name, const char* part, const char* fault);
// Reads the entry synchronously into destination (count bytes; for a packed
// entry the expanded bytes, count at most its size).  A read that fails is
// tried again on a reopened file, then put to the user with RETRY/CANCEL;
// it returns only with the bytes in place, or false when the entry cannot
// be read at all (no memory, or a failed read of a quiet slot).
bool ARC_readentry(ArchiveSlot* slot, int32_t entry, uint8_t* destination, uint32_t count);
// Starts the background read of the entry into its loaded pointer.
void ARC_startread(ArchiveSlot* slot, int32_t entry);
// Expands a packed entry whose packed bytes are in memory; the output
// position reached, or LZ_ERROR.
int32_t ARC_expandmemory(const uint8_t* direntry, const uint8_t* packed, uint8_t* destination);
