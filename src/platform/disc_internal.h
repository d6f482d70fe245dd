// What the disc file system's files share: the folder texts, the root, list,
// open-file and operation tables, and the retry rule.
#pragma once

#include "platform/disc.h"
#include "platform/thrd.h"

#include <atomic>
#include <cstdint>

struct DiscRoot {
    char* path; // heap copy
    uint32_t inuse;
};

struct DiscList {
    uint32_t inuse;
    uint32_t slots;
    uint8_t* roots; // root indexes in slot order, DISC_NOROOT for an empty slot
};

struct DiscFile {
    char* path;       // heap copy
    HostFile* handle; // null when free
    uint8_t root;     // DISC_NOROOT when free
    int32_t size;
    int32_t position;
    uint32_t access;
    uint32_t disposition;
    uint32_t inuse;
    CriticalSection* lock; // held for a read or write
};

// Operation kinds and progress.
enum : uint32_t { DISC_OPFREE = 0, DISC_OPREAD = 1, DISC_OPWRITE = 2 };
enum : uint32_t { DISC_QUEUED = 0, DISC_RUNNING = 1, DISC_DONE = 2 };

struct DiscOp {
    uint32_t kind;
    DiscCompletion routine;
    void* data; // heap copy of the caller's data, or null
    int32_t file;
    void* buffer;
    int32_t count;
    uint8_t box; // 1: failures show the box
    uint32_t progress;
};

struct DiscState {
    char programfolder[DISC_FOLDERCHARS + 1];
    char folderforfile[DISC_FOLDERCHARS + 1]; // the copy FILE_programfolder hands out
    char programdrive[DISC_FOLDERCHARS + 1];
    char programpath[DISC_FOLDERCHARS + 1];
    char discroot[DISC_FOLDERCHARS + 1];

    uint32_t rootcount;
    DiscRoot* roots;
    uint8_t* rootthreads; // running flags, one per root
    uint32_t listcount;
    DiscList* lists;
    uint32_t filecount;
    DiscFile* files;
    uint32_t opcount;
    DiscOp* ops;

    CriticalSection* oplock;     // the operation table
    CriticalSection* threadlock; // starting root threads
};

extern DiscState DISC_state;
extern std::atomic<uint8_t> DISC_boxswitch;
extern std::atomic<uint8_t> DISC_boxup;

// A heap-0 copy of a text, null without memory.
char* DISC_heapcopy(const char* text);
// Whether a root index names a root in use.
bool DISC_rootvalid(int32_t root);
bool DISC_filevalid(int32_t file);

// The retry rule: runs attempt () with the box switch off; when it fails (a
// negative code) and box is set, asks RETRY or CANCEL for the drive type and
// the code; RETRY tries again, CANCEL ends the program.  Without box the
// failure code is returned.
template <typename Attempt>
int32_t DISC_retry(bool box, uint32_t drivetype, Attempt attempt)
{
    for (;;) {
        uint8_t kept = DISC_boxswitch.exchange(0);
        int32_t result = attempt();
        DISC_boxswitch = kept;
        if (result >= 0 || !box) return result;
        if (DISC_errorbox(drivetype, result) != DISC_RETRY) DISC_endprogram("");
    }
}

// Open-file operations without the wait for queued operations: the root
// threads use them for the operation they carry out.
int32_t DISC_readnow(int32_t file, void* buffer, int32_t count);
int32_t DISC_writenow(int32_t file, const void* buffer, int32_t count);
// Waits (yielding) until the file has no queued or running operation.
void DISC_waitfile(int32_t file);
// Closes every open file record (shutdown).
void DISC_closeall();
