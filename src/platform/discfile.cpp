// The disc file system's open-file table: opening on a root, in a list or
// anywhere, reads, writes, seeks, closes and deletes under the retry rule.
#include "platform/disc_internal.h"

#include "platform/heap.h"

#include <algorithm>
#include <cstring>

namespace {

// The sign is tested before the cast, which would turn -1 into a huge index.
bool DISC_listvalid(int32_t list)
{
    const DiscState& s = DISC_state;
    return s.lists && list >= 0 && static_cast<uint32_t>(list) < s.listcount && s.lists[list].inuse;
}

bool DISC_boxon()
{
    return DISC_boxswitch != 0;
}

// The drive type the box names for a failure on an open file.
uint32_t DISC_filetype(int32_t file)
{
    return DISC_filevalid(file) ? DISC_roottype(DISC_state.files[file].root) : 0;
}

// One try on one root, with the box out of the question.
int32_t DISC_openattempt(int32_t root, const char* name, uint32_t access, uint32_t disposition)
{
    DiscState& s = DISC_state;
    char* path = DISC_rootpath(root, name);
    // DISC_openonroot has already ruled out a null name, so a missing path means either a bad root
    // or no memory for the joined copy.
    if (!path) return DISC_rootvalid(root) ? DISC_NOMEMORY : DISC_OPENFAILED;
    HostFile* handle = HOST_fileopen(path, access, 0, disposition, HOST_FILE_FLAG_RANDOM_ACCESS);
    if (!handle) {
        MEM_free(0, path);
        return DISC_OPENFAILED;
    }
    int64_t size = 0;
    HOST_filesize(handle, &size);
    // The lock covers both the search for a slot and its filling, so two threads opening at once
    // cannot take the same one.
    CS_enter(s.oplock);
    for (uint32_t i = 0; i < s.filecount; i++) {
        DiscFile& f = s.files[i];
        if (f.inuse) continue;
        // From here the record owns the path copy, and DISC_freerecord gives it back.
        f.path = path;
        f.handle = handle;
        f.root = static_cast<uint8_t>(root);
        // Sizes and positions are signed 32-bit values, so a file of 3000000000 bytes is recorded
        // as 2147483647.
        f.size = size > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int32_t>(size);
        f.position = 0;
        f.access = access;
        f.disposition = disposition;
        f.inuse = 1;
        CS_leave(s.oplock);
        return static_cast<int32_t>(i);
    }
    CS_leave(s.oplock);
    // The table is full: neither the handle nor the path has found an owner, so both are given
    // back here.
    HOST_fileclose(handle);
    MEM_free(0, path);
    return DISC_OPENFAILED;
}

// Tries the roots in slot order and takes the first that opens the name. A slot holding
// DISC_NOROOT ends the list, so the used slots must stay together at the front. The reason for a
// single failure is dropped: even a shortage of memory ends as DISC_OPENFAILED.
int32_t DISC_listattempt(int32_t list, const char* name, uint32_t access, uint32_t disposition)
{
    const DiscList& l = DISC_state.lists[list];
    for (uint32_t i = 0; i < l.slots && l.roots[i] != DISC_NOROOT; i++) {
        int32_t file = DISC_openonroot(l.roots[i], name, access, disposition);
        if (file >= 0) return file;
    }
    return DISC_OPENFAILED;
}

// The type of the first root of a list: the drive the box asks about.
uint32_t DISC_listtype(int32_t list)
{
    const DiscList& l = DISC_state.lists[list];
    return l.slots > 0 && l.roots[0] != DISC_NOROOT ? DISC_roottype(l.roots[0]) : 0;
}

void DISC_freerecord(DiscFile& f)
{
    MEM_free(0, f.path);
    // The lock belongs to the slot, not to the open file, and opening does not set one, so it has
    // to survive the reset for the next file in this slot.
    CriticalSection* lock = f.lock;
    f = DiscFile{};
    f.root = DISC_NOROOT;
    f.lock = lock;
}

} // namespace

// Takes no lock, so the answer holds only as long as no other thread closes the file.
bool DISC_filevalid(int32_t file)
{
    const DiscState& s = DISC_state;
    return s.files && file >= 0 && static_cast<uint32_t>(file) < s.filecount && s.files[file].inuse;
}

int32_t DISC_openonroot(int32_t root, const char* name, uint32_t access, uint32_t disposition)
{
    if (!DISC_state.files || !name) return DISC_OPENFAILED;
    return DISC_retry(DISC_boxon(), DISC_roottype(root),
                      [&] { return DISC_openattempt(root, name, access, disposition); });
}

int32_t DISC_openinlist(int32_t list, const char* name, uint32_t access, uint32_t disposition)
{
    if (!DISC_listvalid(list) || !name) return DISC_OPENFAILED;
    return DISC_retry(DISC_boxon(), DISC_listtype(list),
                      [&] { return DISC_listattempt(list, name, access, disposition); });
}

// Goes through the lists in use by number, and the first that yields the file wins. The search for
// the first such list serves the drive type of the box; with no list in use the call fails before
// anyone is asked.
int32_t DISC_open(const char* name, uint32_t access, uint32_t disposition)
{
    const DiscState& s = DISC_state;
    if (!s.lists || !name) return DISC_OPENFAILED;
    int32_t first = -1;
    for (uint32_t i = 0; i < s.listcount && first < 0; i++)
        if (s.lists[i].inuse) first = static_cast<int32_t>(i);
    if (first < 0) return DISC_OPENFAILED;
    return DISC_retry(DISC_boxon(), DISC_listtype(first), [&] {
        for (uint32_t i = 0; i < s.listcount; i++) {
            if (!s.lists[i].inuse) continue;
            int32_t file = DISC_openinlist(static_cast<int32_t>(i), name, access, disposition);
            if (file >= 0) return file;
        }
        return DISC_OPENFAILED;
    });
}

int32_t DISC_close(int32_t file)
{
    if (!DISC_filevalid(file)) return DISC_CLOSEFAILED;
    // Queued operations still use the handle, so they must be finished before it goes.
    DISC_waitfile(file);
    DiscFile& f = DISC_state.files[file];
    int32_t result =
        DISC_retry(DISC_boxon(), DISC_filetype(file), [&] { return HOST_fileclose(f.handle) ? 0 : DISC_CLOSEFAILED; });
    // After a failed close the record stays in use and the file number remains valid.
    if (result == 0) DISC_freerecord(f);
    return result;
}

// Unlike DISC_close this neither asks nor waits, and it frees each record whatever the host
// answers, so queued operations have to be finished beforehand.
void DISC_closeall()
{
    DiscState& s = DISC_state;
    for (uint32_t i = 0; i < s.filecount; i++)
        if (s.files[i].inuse) {
            HOST_fileclose(s.files[i].handle);
            DISC_freerecord(s.files[i]);
        }
}

// Moves only the recorded position; the next read or write places the host file. Mode 0 counts
// from the start, 1 from the current position and 2 backwards from the end: with a size of 1000,
// an amount of 100 gives 900. A position past the end is accepted.
int32_t DISC_seek(int32_t file, int32_t amount, uint32_t mode)
{
    if (!DISC_filevalid(file)) return DISC_SEEKFAILED;
    DISC_waitfile(file);
    DiscFile& f = DISC_state.files[file];
    // Worked out in 64 bits, so a sum past 0x7FFFFFFF is caught by the range test instead of
    // wrapping.
    int64_t position = mode == 0 ? amount : mode == 1 ? int64_t{f.position} + amount : int64_t{f.size} - amount;
    if (mode > 2 || position < 0 || position > 0x7FFFFFFF) return DISC_SEEKFAILED;
    f.position = static_cast<int32_t>(position);
    return f.position;
}

// Shared by DISC_read and the queue's worker. It must not call DISC_waitfile: the worker's own
// operation still stands in the table, and the wait would never end.
int32_t DISC_readnow(int32_t file, void* buffer, int32_t count)
{
    if (!DISC_filevalid(file) || count < 0 || (!buffer && count > 0)) return DISC_READFAILED;
    DiscFile& f = DISC_state.files[file];
    CS_enter(f.lock);
    int32_t result = count;
    uint32_t got = 0;
    // The host file is placed anew on each try and the position moves only after a full read, so a
    // retry starts at the same byte. A read that reaches past the end fails as a whole.
    if (!HOST_fileseek(f.handle, f.position, HOST_FILE_BEGIN, nullptr))
        result = DISC_SEEKFAILED;
    else if (!HOST_fileread(f.handle, buffer, static_cast<uint32_t>(count), &got) || got != uint32_t(count))
        result = DISC_READFAILED;
    else
        f.position += count;
    CS_leave(f.lock);
    return result;
}

int32_t DISC_writenow(int32_t file, const void* buffer, int32_t count)
{
    if (!DISC_filevalid(file) || count < 0 || (!buffer && count > 0)) return DISC_WRITEFAILED;
    DiscFile& f = DISC_state.files[file];
    CS_enter(f.lock);
    int32_t result = count;
    uint32_t put = 0;
    if (int64_t{f.position} + count > 0x7FFFFFFF || !HOST_fileseek(f.handle, f.position, HOST_FILE_BEGIN, nullptr))
        result = DISC_SEEKFAILED;
    else if (!HOST_filewrite(f.handle, buffer, static_cast<uint32_t>(count), &put) || put != uint32_t(count))
        result = DISC_WRITEFAILED;
    else {
        f.position += count;
        // Only a write past the old end lengthens the file: with a size of 100, 20 bytes at
        // position 90 give 110, while 20 bytes at position 10 leave 100.
        f.size = std::max(f.size, f.position);
    }
    CS_leave(f.lock);
    return result;
}

int32_t DISC_read(int32_t file, void* buffer, int32_t count)
{
    if (!DISC_filevalid(file)) return DISC_READFAILED;
    // Queued operations move the same position, so they go first. A completion routine must not
    // read its own file this way, as its operation is freed only after it returns.
    DISC_waitfile(file);
    return DISC_retry(DISC_boxon(), DISC_filetype(file), [&] { return DISC_readnow(file, buffer, count); });
}

int32_t DISC_write(int32_t file, const void* buffer, int32_t count)
{
    if (!DISC_filevalid(file)) return DISC_WRITEFAILED;
    DISC_waitfile(file);
    return DISC_retry(DISC_boxon(), DISC_filetype(file), [&] { return DISC_writenow(file, buffer, count); });
}

int32_t DISC_delete(const char* path)
{
    if (!path) return DISC_DELETEFAILED;
    // The path is used as given; its root is looked up just for the drive type the box needs.
    return DISC_retry(DISC_boxon(), DISC_roottype(DISC_rootof(path)), [&] {
        // A read-only file would refuse the deletion, so the attributes are reset on each try.
        HOST_filesetattributes(path, HOST_FILE_ATTRIBUTE_NORMAL);
        return HOST_filedelete(path) ? 0 : DISC_DELETEFAILED;
    });
}

HostFile* DISC_filehandle(int32_t file)
{
    return DISC_filevalid(file) ? DISC_state.files[file].handle : nullptr;
}

const char* DISC_filepath(int32_t file)
{
    return DISC_filevalid(file) ? DISC_state.files[file].path : nullptr;
}

// Gives 0 for an invalid number as well as for an empty file; DISC_filevalid tells the two apart.
int32_t DISC_filesize(int32_t file)
{
    return DISC_filevalid(file) ? DISC_state.files[file].size : 0;
}

int32_t DISC_fileposition(int32_t file)
{
    return DISC_filevalid(file) ? DISC_state.files[file].position : 0;
}
