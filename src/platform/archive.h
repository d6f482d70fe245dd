// Data archives: the *.dat files whose entries the game loads by number.  A
// file begins with its directory of 12-byte entries (offset, size when
// expanded, packed size); entries are loaded on demand, stored or packed,
// synchronously or in the background, and an entry may hold a whole archive
// opened in memory as a sub-archive.  Archives are found in the program
// folder, its "rosters\" folder, then on the title disc; an archive that
// cannot be found or read is put to the user with RETRY/CANCEL.
#pragma once

#include "platform/rawfile.h"

#include <cstdint>

// Slot 0..15 of an open archive; bit 0x8000 marks a sub-archive; 0xFFFF none.
using ArchiveHandle = uint16_t;

constexpr uint32_t ARC_SLOTS = 16;
constexpr uint32_t ARC_READSLOTS = 16;
constexpr uint32_t ARC_ENTRYBYTES = 12;
constexpr ArchiveHandle ARC_NONE = 0xFFFF;
constexpr ArchiveHandle ARC_SUB = 0x8000;   // a sub-archive opened by ARC_opensub
constexpr ArchiveHandle ARC_TABLE = 0x4000; // for ARC_close: a slot opened by ARC_opentable

// Entry flags.
constexpr uint8_t ARC_READING = 0x41; // a background read is pending (0x01 and 0x40)
constexpr uint8_t ARC_PINNED = 0x80;
constexpr uint8_t ARC_CALLERMEMORY = 0x20; // never freed by the manager
constexpr uint8_t ARC_OPENSUB = 0x10;      // the entry is open as a sub-archive

// ARC_entrystate of an entry in memory with no read pending.
constexpr uint32_t ARC_INMEMORY = 0x80000000u;

// Read notices (ARC_setreadnotify).
constexpr int32_t ARC_NOTIFYNONE = 0;
constexpr int32_t ARC_NOTIFYADD = 2;   // adds 1 to the int
constexpr int32_t ARC_NOTIFYCLEAR = 3; // sets the int to 0

// Closes every open archive and frees every read slot (game start passes 32
// requests, which nothing takes), then calls the hook: the background music
// forgets its stream there.
void ARC_init(uint32_t requests);
extern void (*ARC_inithook)();

// Opens the archive and reads its directory of directorybytes bytes (entries:
// directorybytes / 12).  The name is not copied: it must stay valid while the
// archive is open.  ARC_NONE when all 16 slots are open or without memory.
ArchiveHandle ARC_open(const char* name, uint32_t directorybytes);
// From now on a read of the archive that fails is not put to the user: the
// entry cannot be had (null, reported) instead.  For files the caller can do
// without, such as a damaged roster file.
void ARC_setquiet(ArchiveHandle handle);
// An entry whose bytes its reader refused (damaged data).  In a program the
// program ends there, with a line naming the archive, the entry and the fault
// (the reader's last report unless one is given) and the fatal box saying
// the same; in a test of the reader alone (ARC_endonrefusal off, as it
// starts) nothing is said and the reader goes on as it does without it.
void ARC_refused(ArchiveHandle handle, int32_t entry, const char* fault = nullptr);
// A reader that does without the entry: one line saying so, ending with what
// it does instead (in a program), and the game goes on.
void ARC_refusednote(ArchiveHandle handle, int32_t entry, const char* fallback);
// The same for a whole archive file a reader did without.
void ARC_refusedfile(const char* name, const char* fallback);
// The programs set it at their start.
void ARC_endonrefusal(bool on);
// Opens an entry whose bytes hold an archive (entry 0's offset gives the
// directory's length); the entry stays pinned until the sub-archive closes.
// slot | ARC_SUB, or ARC_NONE.
ArchiveHandle ARC_opensub(ArchiveHandle handle, int32_t entry);
// Opens the file with the caller's array as the entries' pointers.
// slot | ARC_TABLE, or ARC_NONE.
ArchiveHandle ARC_opentable(const char* name, uint8_t** pointers, uint32_t count);
// Closes a slot of any kind after the background reads are done; the slot number.
ArchiveHandle ARC_close(ArchiveHandle handle);

// The slot whose recorded name is that very pointer, or that text exactly;
// ARC_NONE when there is none.
ArchiveHandle ARC_findbyptr(const char* name);
ArchiveHandle ARC_findbyname(const char* name);

// The entry's size when expanded; 0 for a bad handle or entry.
uint32_t ARC_entrysize(ArchiveHandle handle, int32_t entry);

// The entry's bytes, loaded (and expanded) into heap 0 on first use and kept
// until released.  In a sub-archive, a pointer into the enclosing entry.
// Null for a bad handle or entry number, an entry that lies outside its
// archive, or when out of memory.
uint8_t* ARC_getentry(ArchiveHandle handle, int32_t entry);
// As ARC_getentry, and marks the entry pinned.
uint8_t* ARC_pinentry(ArchiveHandle handle, int32_t entry);
// As ARC_getentry, but an entry not in memory is read in the background: the
// bytes are valid once ARC_entrystate shows no read pending.
uint8_t* ARC_getentryasync(ArchiveHandle handle, int32_t entry);
uint8_t* ARC_pinentryasync(ArchiveHandle handle, int32_t entry);
// Frees the entry's memory (unless it is the caller's) and clears its flags;
// an entry open as a sub-archive closes that sub-archive first.
void ARC_release(ArchiveHandle handle, int32_t entry);

// Reads the entry (expanded) into the caller's memory, which becomes the
// entry's pointer (pinned, caller memory).  false when the entry cannot be had.
bool ARC_readinto(ArchiveHandle handle, int32_t entry, void* destination);
// The same with a caller-given byte count (pinned only).
bool ARC_readintosize(ArchiveHandle handle, int32_t entry, void* destination, uint32_t count);
// Reads the entry into a new heap-0 block that the caller frees.
uint8_t* ARC_loadowned(ArchiveHandle handle, int32_t entry);
// Starts a background read into the caller's memory (pinned, caller memory).
bool ARC_readasync(ArchiveHandle handle, int32_t entry, void* destination);

// The next background read started adds 1 to *counter (ARC_NOTIFYADD) or sets
// it to 0 (ARC_NOTIFYCLEAR) when it completes.
void ARC_setreadnotify(int32_t kind, int32_t* counter);
// The flag byte while a read is pending; else the flag byte, with
// ARC_INMEMORY when the entry is in memory.
uint32_t ARC_entrystate(ArchiveHandle handle, int32_t entry);
// flag != 0: the number of background reads pending; flag 0: waits until
// none is pending and returns 0.
int32_t ARC_waitreads(int32_t flag);

void ARC_pinflag(ArchiveHandle handle, int32_t entry);
void ARC_unpinflag(ArchiveHandle handle, int32_t entry);
void ARC_setentryptr(ArchiveHandle handle, int32_t entry, uint8_t* pointer);

// Adds base to the little-endian 32-bit field at offset + i * stride of the
// records, for count records: offsets inside a loaded entry made absolute.
void ARC_fixpointers(uint8_t* records, uint32_t base, uint32_t stride, uint32_t count, uint32_t offset);

// The first path under which the name is found (program folder, "rosters\",
// then the title disc's data folders), into path (ARC_PATHCHARS); 1, or 0.
constexpr uint32_t ARC_PATHCHARS = 261;
int ARC_findpath(const char* name, char* path);
// Finds and opens the archive file, asking RETRY/CANCEL until it opens
// (CANCEL ends the program).  Mode 1 opens it read-only.
FileHandle ARC_openfile(const char* name, uint32_t mode);
