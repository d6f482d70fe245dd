// Raw files: the handle table, the drive locks, and opening, moving bytes,
// seeking and closing through the system or a memory view.
#include "platform/rawfile.h"

#include "host/hostfs.h"
#include "platform/thrd.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <new>

namespace {

// One open file or memory window. The used byte hands the record over: rawtakeslot sets it under
// the table lock, and rawclose drops it as its last change to the record. The other fields belong
// to whoever holds the drive's lock once the handle has been given out.
struct HandleRecord {
    std::atomic<uint8_t> used;
    uint8_t drive;
    std::atomic<uint8_t> reading; // cleared by rawstopread from any thread
    HostFile* system;             // null for a memory window
    uint32_t flags;
    // The most bytes that one system call or one copy moves; rawread checks for a stop between
    // pieces.
    uint32_t piece;
    HostMapping* mapping; // null for a memory window and a file without a view
    uint8_t* view;
    // For a file without a view this mirrors the system's own file pointer, and syncpointer brings
    // the two together again.
    int32_t position;
    int32_t size;
};

constexpr uint32_t DRIVE_LOCKS = 32;

HandleRecord* raw_table = nullptr;
uint32_t raw_count = 0;
// Indexed by drive number. Slot 0 serves names on no drive, such as archive names and network
// paths.
CriticalSection* raw_drivelocks[DRIVE_LOCKS] = {};

CriticalSection* tablelock()
{
    // Taken once and kept for the program's life, so that first opens on two
    // threads cannot make two tables.
    static CriticalSection* lock = CS_take();
    return lock;
}

// Leaves the used byte alone, since the callers set it themselves once the other fields are clean.
void clearrecord(HandleRecord& r)
{
    r.drive = 0;
    r.reading = 0;
    r.system = nullptr;
    r.flags = 0;
    r.piece = 0;
    r.mapping = nullptr;
    r.view = nullptr;
    r.position = 0;
    r.size = 0;
}

// Creates the table; the table lock is held.
bool createtable(uint32_t count)
{
    if (count == 0) count = RAW_DEFAULT_HANDLES;
    uint32_t bytes = count * sizeof(HandleRecord);
    void* block = PAGE_alloc(&bytes);
    if (block == nullptr) return false;
    raw_table = static_cast<HandleRecord*>(block);
    for (uint32_t i = 0; i < count; i++) {
        // The pages are raw memory, so each record is constructed in place before its atomics are
        // touched.
        new (&raw_table[i]) HandleRecord;
        raw_table[i].used = 0;
        clearrecord(raw_table[i]);
    }
    raw_count = count;
    return true;
}

// Turns a handle back into its record: -1 is index 0, -3 is index 2. The 0 that a failed open
// leaves in *out is refused, as are indexes past the table and records that have been closed.
HandleRecord* record(FileHandle handle)
{
    if (handle >= 0 || raw_table == nullptr) return nullptr;
    uint32_t index = ~static_cast<uint32_t>(handle);
    if (index >= raw_count || raw_table[index].used == 0) return nullptr;
    return &raw_table[index];
}

CriticalSection* drivelock(uint32_t drive)
{
    return raw_drivelocks[drive < DRIVE_LOCKS ? drive : 0];
}

// Creates the drive's lock when it has none.
void makedrivelock(uint32_t drive)
{
    // Test and creation share the table lock, so two threads opening files on one drive get the
    // same lock. It then lives until rawshutdown.
    CS_enter(tablelock());
    if (raw_drivelocks[drive] == nullptr) raw_drivelocks[drive] = CS_take();
    CS_leave(tablelock());
}

// Clears the thread's last error before a system call, so that a code read afterwards stems from
// that call. The read and write loops need this to tell a pending transfer from a failed one.
void resetsystemerror()
{
    THRD_setlasterror(HOST_ERROR_SUCCESS);
}

// Moves the system's file pointer to the record's position.
void syncpointer(HandleRecord& r)
{
    int64_t at = r.position;
    resetsystemerror();
    // The record takes the place where the system really landed; when the seek fails it keeps its
    // old position.
    if (HOST_fileseek(r.system, r.position, HOST_FILE_BEGIN, &at)) r.position = static_cast<int32_t>(at);
}

uint32_t sectorsize(uint32_t drive)
{
    // Drive 3 gives '@' + 3 = 'C' and so the root "C:\". Drive 0 has no letter and gets the
    // fallback size, as does a drive that does not answer.
    char root[4] = {static_cast<char>('@' + drive), ':', '\\', 0};
    uint32_t sector = 0;
    resetsystemerror();
    if (drive == 0 || !HOST_fsdiskfree(root, nullptr, &sector, nullptr, nullptr) || sector == 0)
        return RAW_FALLBACK_SECTOR;
    return sector;
}

} // namespace

int rawinit(uint32_t count)
{
    // Done before the table lock is taken, because rawshutdown closes every open handle and takes
    // that lock itself.
    if (raw_table != nullptr) rawshutdown();
    CS_enter(tablelock());
    bool made = createtable(count);
    CS_leave(tablelock());
    return made ? 1 : 0;
}

int rawtableready()
{
    return raw_table != nullptr ? 1 : 0;
}

uint32_t rawtakeslot()
{
    CS_enter(tablelock());
    if (raw_table == nullptr && !createtable(RAW_DEFAULT_HANDLES)) {
        // Without a table raw_count is 0, so the returned 0 equals the record count and callers
        // see it as "no free record".
        CS_leave(tablelock());
        return 0;
    }
    uint32_t index = 0;
    // Search and claim happen under one hold of the table lock, so two threads never claim the
    // same record. A full table leaves index at raw_count.
    while (index < raw_count && raw_table[index].used != 0)
        index++;
    if (index < raw_count) {
        clearrecord(raw_table[index]);
        raw_table[index].used = 1;
    }
    CS_leave(tablelock());
    return index;
}

// No other thread may still be using a handle here, as both the table and the drive locks go away.
// A later rawopen builds the table and the locks it needs anew.
void rawshutdown()
{
    if (raw_table == nullptr) return;
    // Files are closed while the table and drive locks still exist, since rawclose needs both.
    for (uint32_t i = 0; i < raw_count; i++)
        if (raw_table[i].used != 0) rawclose(~static_cast<FileHandle>(i));
    CS_enter(tablelock());
    PAGE_free(raw_table);
    raw_table = nullptr;
    raw_count = 0;
    for (CriticalSection*& lock : raw_drivelocks) {
        CS_give(lock);
        lock = nullptr;
    }
    CS_leave(tablelock());
}

int rawopen(const char* name, uint32_t flags, uint32_t piece, FileHandle* out)
{
    if (out != nullptr) *out = 0;
    uint32_t index = rawtakeslot();
    if (index >= raw_count || out == nullptr || name == nullptr) {
        // The slot was claimed before the arguments were checked, so a bad argument has to give it
        // back.
        if (index < raw_count) raw_table[index].used = 0;
        return 0;
    }
    HandleRecord& r = raw_table[index];
    r.flags = flags;
    r.drive = static_cast<uint8_t>(drivenumber(name));
    // Must come before drivelock is used, as the first file on a drive finds no lock there yet.
    makedrivelock(r.drive);
    CS_enter(drivelock(r.drive));

    uint32_t sector = sectorsize(r.drive);
    uint32_t access = ((flags & RAW_READ) ? HOST_GENERIC_READ : 0) | ((flags & RAW_WRITE) ? HOST_GENERIC_WRITE : 0);
    uint32_t share =
        ((flags & RAW_SHAREREAD) ? HOST_SHARE_READ : 0) | ((flags & RAW_SHAREWRITE) ? HOST_SHARE_WRITE : 0);
    // With neither RAW_CREATE nor RAW_TRUNCATE the file must already exist and keeps its contents.
    uint32_t disposition = HOST_OPEN_EXISTING;
    if ((flags & RAW_CREATE) && (flags & RAW_TRUNCATE))
        disposition = HOST_CREATE_ALWAYS;
    else if (flags & RAW_CREATE)
        disposition = HOST_CREATE_NEW;
    else if (flags & RAW_TRUNCATE)
        disposition = HOST_TRUNCATE_EXISTING;
    uint32_t attributes = HOST_FILE_ATTRIBUTE_NORMAL;
    if (flags & RAW_NOBUFFER) attributes |= HOST_FILE_FLAG_NO_BUFFERING;
    if (flags & RAW_SEQUENTIAL) attributes |= HOST_FILE_FLAG_SEQUENTIAL_SCAN;
    if (flags & RAW_WRITETHROUGH) attributes |= HOST_FILE_FLAG_WRITE_THROUGH;

    resetsystemerror();
    r.system = HOST_fileopen(name, access, share, disposition, attributes);
    if (r.system == nullptr) {
        // The lock is remembered before the record is released: once used is 0 another thread may
        // claim the record and change its drive, and the wrong lock would be left.
        CriticalSection* lock = drivelock(r.drive);
        r.used = 0;
        CS_leave(lock);
        return 0;
    }
    // With 2048-byte sectors a request of 5000 becomes 3 sectors, 6144 bytes. The minimum of one
    // sector matters when the sum wraps: 0xFFFFFFFF would otherwise give a piece of 0 and loops
    // that move nothing.
    r.piece = piece > 0 ? std::max<uint32_t>(1, (piece + sector - 1) / sector) * sector : RAW_DEFAULT_PIECE;
    int64_t size = 0;
    resetsystemerror();
    HOST_filesize(r.system, &size);
    // Positions are signed 32-bit, so of a larger file only the first INT32_MAX bytes can be
    // reached.
    r.size = static_cast<int32_t>(std::clamp<int64_t>(size, 0, INT32_MAX));

    if (flags & RAW_MAP) {
        bool writable = (flags & RAW_WRITE) != 0;
        resetsystemerror();
        r.mapping = HOST_mapcreate(r.system, writable);
        if (r.mapping != nullptr) r.view = static_cast<uint8_t*>(HOST_mapview(r.mapping, writable));
        // A file that cannot be mapped is still opened and goes through system calls. The other
        // routines choose by whether view is null; clearing RAW_MAP makes rawinfo report what
        // really happened.
        if (r.view == nullptr) {
            if (r.mapping != nullptr) HOST_mapclose(r.mapping);
            r.mapping = nullptr;
            r.flags &= ~RAW_MAP;
        }
    }
    *out = ~static_cast<FileHandle>(index);
    CS_leave(drivelock(r.drive));
    return 1;
}

// The block stays the caller's and must outlive the handle, for nothing is copied and rawclose
// does not release it. The drive only selects the lock that reads are made under, and the piece is
// taken as given, without rounding to sectors.
int rawopenmemory(const void* base, int32_t size, uint32_t drive, uint32_t piece, FileHandle* out)
{
    if (out != nullptr) *out = 0;
    if (out == nullptr || (base == nullptr && size != 0) || size < 0 || drive >= DRIVE_LOCKS) return 0;
    uint32_t index = rawtakeslot();
    if (index >= raw_count) return 0;
    makedrivelock(drive);
    HandleRecord& r = raw_table[index];
    r.system = nullptr;
    r.flags = RAW_MAP;
    r.drive = static_cast<uint8_t>(drive);
    r.mapping = nullptr;
    r.position = 0;
    r.piece = piece != 0 ? piece : RAW_DEFAULT_PIECE;
    // Windows are only ever read: writes need RAW_WRITE, which they lack.
    r.view = static_cast<uint8_t*>(const_cast<void*>(base));
    r.size = size;
    *out = ~static_cast<FileHandle>(index);
    return 1;
}

int32_t rawread(FileHandle handle, void* destination, int32_t count)
{
    HandleRecord* r = record(handle);
    if (r == nullptr || (destination == nullptr && count > 0)) return 0;
    // Held for the whole read, so files on the same drive take turns and the position cannot move
    // between pieces.
    CS_enter(drivelock(r->drive));
    if (r->position > r->size) {
        r->position = r->size;
        if (r->view == nullptr) syncpointer(*r);
    }
    // At position 900 of a 1000-byte file a request for 300 becomes 100; a negative count becomes
    // 0 and skips the loop.
    count = std::clamp(count, 0, r->size - r->position);
    int32_t total = 0;
    uint8_t* to = static_cast<uint8_t*>(destination);
    r->reading = 1;
    // rawstopread clears the flag from another thread; the piece under way is finished, and the
    // bytes moved so far are returned.
    while (count > 0 && r->reading == 1) {
        uint32_t piece = std::min<uint32_t>(r->piece, static_cast<uint32_t>(count));
        uint32_t got = 0;
        bool ok = true;
        if (r->view != nullptr) {
            std::memcpy(to, r->view + r->position, piece);
            THRD_sleep(0);
            got = piece;
        } else {
            resetsystemerror();
            ok = HOST_fileread(r->system, to, piece, &got);
        }
        if (ok) {
            r->position = std::min(r->position + static_cast<int32_t>(got), r->size);
            total += static_cast<int32_t>(got);
            to += got;
            // A short piece means the system has no more to give, so the loop ends with what has
            // arrived.
            if (got < piece) break;
            count -= static_cast<int32_t>(got);
        } else if (THRD_lasterror() == HOST_ERROR_IO_PENDING) {
            THRD_sleep(1);
        } else {
            // Any other error makes the result 0 even when earlier pieces arrived; the position
            // keeps the advance of those pieces.
            total = 0;
            break;
        }
    }
    r->reading = 0;
    CS_leave(drivelock(r->drive));
    return total;
}

int32_t rawwrite(FileHandle handle, const void* source, int32_t count)
{
    HandleRecord* r = record(handle);
    if (r == nullptr || (source == nullptr && count > 0)) return 0;
    // This also turns away memory windows, whose only flag is RAW_MAP.
    if (!(r->flags & RAW_WRITE)) {
        THRD_setlasterror(HOST_ERROR_ACCESS_DENIED);
        return 0;
    }
    CS_enter(drivelock(r->drive));
    if (r->position > r->size) {
        r->position = r->size;
        if (r->view == nullptr) syncpointer(*r);
    }
    count = std::max(count, 0);
    // A view cannot grow, so writing stops at its end. Without one the file may grow, but only
    // while the position still fits 32 bits: at 2147483000 at most 647 more bytes are accepted.
    if (r->view != nullptr)
        count = std::min(count, r->size - r->position);
    else
        count = static_cast<int32_t>(std::min<int64_t>(count, INT32_MAX - static_cast<int64_t>(r->position)));
    int32_t total = 0;
    const uint8_t* from = static_cast<const uint8_t*>(source);
    while (count > 0) {
        uint32_t piece = std::min<uint32_t>(r->piece, static_cast<uint32_t>(count));
        uint32_t put = 0;
        bool ok = true;
        if (r->view != nullptr) {
            std::memcpy(r->view + r->position, from, piece);
            THRD_sleep(0);
            put = piece;
        } else {
            resetsystemerror();
            ok = HOST_filewrite(r->system, from, piece, &put);
        }
        if (ok) {
            r->position += static_cast<int32_t>(put);
            // Writing past the old end moves the end along; overwriting inside the file leaves the
            // size as it was.
            r->size = std::max(r->size, r->position);
            total += static_cast<int32_t>(put);
            from += put;
            if (put < piece) break;
            count -= static_cast<int32_t>(put);
        } else if (THRD_lasterror() == HOST_ERROR_IO_PENDING) {
            THRD_sleep(1);
        } else {
            total = 0;
            break;
        }
    }
    CS_leave(drivelock(r->drive));
    return total;
}

int rawseek(FileHandle handle, int32_t position)
{
    HandleRecord* r = record(handle);
    if (r == nullptr) return 0;
    CS_enter(drivelock(r->drive));
    // Seeking cannot extend a file: 250 in a 100-byte file lands on 100, and a negative position
    // on 0.
    r->position = std::clamp(position, 0, r->size);
    if (r->view == nullptr) syncpointer(*r);
    CS_leave(drivelock(r->drive));
    return 1;
}

int32_t rawtell(FileHandle handle)
{
    HandleRecord* r = record(handle);
    if (r == nullptr) return 0;
    CS_enter(drivelock(r->drive));
    if (r->view == nullptr) {
        int64_t at = 0;
        resetsystemerror();
        // A move of 0 from the current place only asks where the system's pointer is; the record
        // is then set to the answer. With a view there is no such pointer in use and the record
        // alone counts.
        bool ok = HOST_fileseek(r->system, 0, HOST_FILE_CURRENT, &at);
        r->position = ok ? static_cast<int32_t>(std::clamp<int64_t>(at, 0, r->size)) : 0;
    }
    int32_t position = r->position;
    CS_leave(drivelock(r->drive));
    return position;
}

// Null result pointers are skipped. The piece is the size after rounding, not the one requested.
int rawinfo(FileHandle handle, uint32_t* flags, uint32_t* piece, int32_t* size)
{
    HandleRecord* r = record(handle);
    if (r == nullptr) return 0;
    CS_enter(drivelock(r->drive));
    if (flags != nullptr) *flags = r->flags;
    if (piece != nullptr) *piece = r->piece;
    if (size != nullptr) *size = r->size;
    CS_leave(drivelock(r->drive));
    return 1;
}

int rawtruncate(FileHandle handle, int32_t position)
{
    HandleRecord* r = record(handle);
    if (r == nullptr) return 0;
    if (r->view != nullptr) return 0;
    CS_enter(drivelock(r->drive));
    // The file is cut (or extended) at the given position, which a caller
    // asking to truncate to a size expects; the record follows the new end.
    int64_t at = 0;
    resetsystemerror();
    bool ok = HOST_fileseek(r->system, std::max(position, 0), HOST_FILE_BEGIN, &at) && HOST_filesetend(r->system);
    if (ok) {
        r->position = static_cast<int32_t>(at);
        r->size = r->position;
    } else {
        // The seek may have worked although setting the end failed, so the pointer is put back to
        // the record's unchanged position.
        syncpointer(*r);
    }
    CS_leave(drivelock(r->drive));
    return ok ? 1 : 0;
}

int rawclose(FileHandle handle)
{
    HandleRecord* r = record(handle);
    if (r == nullptr) return 0;
    // clearrecord resets the drive to 0, so the lock entered here must be remembered to leave the
    // same one.
    CriticalSection* lock = drivelock(r->drive);
    CS_enter(lock);
    // Only a mapped file has a mapping; a window's memory is left to its owner. The view goes
    // before its mapping, and both before the file.
    if (r->mapping != nullptr) {
        HOST_mapunview(r->view);
        HOST_mapclose(r->mapping);
    }
    if (r->system != nullptr) {
        resetsystemerror();
        HOST_fileclose(r->system);
    }
    clearrecord(*r);
    // Last, because rawtakeslot may claim the record as soon as this is 0.
    r->used = 0;
    CS_leave(lock);
    return 1;
}

// Takes no drive lock: the reader holds it until its read is over, so waiting for it would defeat
// the stop. The exchange from 1 to 0 succeeds for one caller per read; with no read running the
// result is 0.
int rawstopread(FileHandle handle)
{
    HandleRecord* r = record(handle);
    if (r == nullptr) return 0;
    uint8_t running = 1;
    return r->reading.compare_exchange_strong(running, 0) ? 1 : 0;
}

uint32_t rawdrive(FileHandle handle)
{
    HandleRecord* r = record(handle);
    return r != nullptr ? r->drive : 0;
}

// Null for a bad handle and for a file served by system calls. The view of a mapped file ends with
// rawclose.
uint8_t* rawview(FileHandle handle)
{
    HandleRecord* r = record(handle);
    return r != nullptr ? r->view : nullptr;
}

// Locks the whole drive, so other files on it wait too. Call rawunlock before rawclose: it finds
// the lock through the record, and a closed handle would return 0 with the lock still held.
int rawlock(FileHandle handle)
{
    HandleRecord* r = record(handle);
    if (r == nullptr) return 0;
    CS_enter(drivelock(r->drive));
    return 1;
}

int rawunlock(FileHandle handle)
{
    HandleRecord* r = record(handle);
    if (r == nullptr) return 0;
    CS_leave(drivelock(r->drive));
    return 1;
}

int rawdelete(const char* name)
{
    if (name == nullptr) return 0;
    resetsystemerror();
    return HOST_filedelete(name) ? 1 : 0;
}
