// FILE_ operations at work: what a device thread does for each type, the
// result each type gives at completion, and opening names on disk or in the
// registered BIG archives.
#include "platform/fileop_internal.h"

#include "host/hostfs.h"
#include "platform/big.h"
#include "platform/heap.h"
#include "platform/report.h"

#include <cstring>
#include <string>

namespace {

constexpr uint32_t EXISTS_FLAGS = RAW_READ | RAW_SHAREREAD;
// RAW_MAP is needed because registerbig accepts an archive only when rawview gives it a view, and
// entries are later looked up in that view.
constexpr uint32_t BIG_FLAGS = RAW_READ | RAW_SHAREREAD | RAW_MAP;

// The list hands out the address of the link itself, so the cast holds only while link is the
// first member of BigArchiveRecord.
BigArchiveRecord* archiveof(ListNode* node)
{
    return reinterpret_cast<BigArchiveRecord*>(node);
}

// Must run before another call can change the thread's last error. An error of 0 is replaced, so
// an operation that failed here does not look as if it had no error.
void fail(FileOp* op)
{
    op->status = FILE_FAILED;
    op->error = THRD_lasterror();
    if (op->error == 0) op->error = HOST_ERROR_INVALID_HANDLE;
}

// Reads or writes count bytes at the operation's position.
void transfer(FileOp* op)
{
    // The operation carries its own position in value, so it does not depend on where the last
    // transfer left the handle. After a failed seek count must become 0, because FILE_result
    // returns count and would otherwise report the requested bytes as moved.
    if (!rawseek(op->handle, op->value)) {
        op->count = 0;
        fail(op);
        return;
    }
    // Success is judged by the last error alone, so an old one must not linger. A short transfer
    // is no failure: if rawread returns 1000 for a request of 4096 and leaves no error, the
    // operation ends as FILE_DONE with count 1000.
    THRD_setlasterror(0);
    if (op->type == FILE_READ)
        op->count = rawread(op->handle, op->pointer, op->count);
    else
        op->count = rawwrite(op->handle, op->pointer, op->count);
    op->error = THRD_lasterror();
    op->status = op->error == 0 ? FILE_DONE : FILE_FAILED;
}

// Only fills in the record. FILE_result links it into the archive list at completion, so lookups
// do not see the archive before then.
void registerbig(FileOp* op)
{
    BigArchiveRecord* record = static_cast<BigArchiveRecord*>(op->pointer);
    FileHandle handle = FILE_openpath(record->name, BIG_FLAGS, 1);
    int32_t size = 0;
    if (handle != 0 && rawview(handle) != nullptr && rawinfo(handle, nullptr, nullptr, &size)) {
        record->handle = handle;
        record->view = rawview(handle);
        record->size = size;
        op->status = FILE_DONE;
        return;
    }
    // Without a view (an empty file among others) there is no directory
    // to look entries up in.
    if (handle != 0) {
        // The error is set after rawclose so that fail picks up this one and not something the
        // close left behind.
        rawclose(handle);
        THRD_setlasterror(HOST_ERROR_FILE_INVALID);
    }
    fail(op);
}

// Unlinks the record but leaves its handle and view open until FILE_result closes them.
// FILE_openpath walks the list under the same lock, so no lookup can be inside the record when it
// is taken off.
void unregisterbig(FileOp* op)
{
    BigArchiveRecord* record = static_cast<BigArchiveRecord*>(op->pointer);
    LockedList* list = FILE_system.archives;
    LIST_lock(list);
    LIST_remove(&record->link);
    LIST_unlock(list);
    op->status = FILE_DONE;
}

// The record must be off the list by now, or never have been on it. A handle of 0 means that
// registering failed or never ran.
void closerecord(BigArchiveRecord* record)
{
    if (record->handle != 0) rawclose(record->handle);
    MEM_free(0, record);
}

} // namespace

// FILE_MODE_READ wins over creating and truncating: READ with CREATE gives just RAW_READ and
// RAW_SHAREREAD. Without READ the file is opened for both reading and writing, and not shared.
uint32_t FILE_modeflags(uint32_t mode)
{
    uint32_t flags;
    if (mode & FILE_MODE_READ) {
        flags = RAW_READ | RAW_SHAREREAD;
    } else {
        flags = RAW_READ | RAW_WRITE;
        if (mode & FILE_MODE_CREATE) flags |= RAW_CREATE;
        if (mode & FILE_MODE_TRUNCATE) flags |= RAW_TRUNCATE;
    }
    if (mode & FILE_MODE_MAP) flags |= RAW_MAP;
    if (mode & FILE_MODE_NOBUFFER) flags |= RAW_NOBUFFER;
    if (mode & FILE_MODE_SEQUENTIAL) flags |= RAW_SEQUENTIAL;
    return flags;
}

// Takes a plain name or "archive|entry", split at the first bar: "a.big|x.txt" looks for x.txt in
// the archive registered as a.big. A name with a bar is not tried on disk, so with search 0 it
// gives 0.
FileHandle FILE_openpath(const char* name, uint32_t rawflags, int search)
{
    if (name == nullptr) return 0;
    FileHandle handle = 0;
    std::string archive;
    const char* entry = name;
    if (const char* bar = std::strchr(name, '|')) {
        archive.assign(name, bar);
        entry = bar + 1;
    } else {
        // The disk comes first, so a loose file hides an archive entry of the same name.
        rawopen(name, rawflags, 0, &handle);
    }
    if (handle != 0 || !search || FILE_system.archives == nullptr) return handle;

    LockedList* list = FILE_system.archives;
    // The lock is held until the entry is open, which keeps unregisterbig from unlinking a record
    // whose view is still being read. FILE_result adds archives at the head, so the one completed
    // last is searched first.
    LIST_lock(list);
    for (ListNode* node = LIST_first(list); node != LIST_tail(list); node = node->next) {
        BigArchiveRecord* record = archiveof(node);
        // The archive name must match the registered name exactly. With nothing before the bar, as
        // in "|x.txt", the disk is skipped and the archives are searched in turn.
        if (!archive.empty() && archive != record->name) continue;
        uint32_t offset = 0, size = 0;
        if (bigfind(record->view, static_cast<uint32_t>(record->size), entry, 0, &offset, &size) == nullptr) {
            if (!archive.empty()) break;
            continue;
        }
        rawopenmemory(record->view + offset, static_cast<int32_t>(size), record->drive, 0, &handle);
        break;
    }
    LIST_unlock(list);
    return handle;
}

// What pointer means depends on the type: a name, a transfer buffer or a BigArchiveRecord. Handles
// are closed and records freed later, in FILE_result.
void FILE_execute(FileOp* op)
{
    THRD_setlasterror(0);
    op->error = 0;
    switch (op->type) {
    case FILE_OPEN:
        // Archives are searched only for read-only opens, so a file opened for writing always
        // comes from the disk.
        op->handle = FILE_openpath(static_cast<const char*>(op->pointer), FILE_modeflags(op->value),
                                   (op->value & FILE_MODE_READ) ? 1 : 0);
        if (op->handle == 0)
            fail(op);
        else
            op->status = FILE_DONE;
        break;
    // The handle is not closed until FILE_result runs, so a queued close has no effect on it
    // before completion. A marker has no work at all; being reached is its purpose.
    case FILE_CLOSE:
    case FILE_MARKER:
        op->status = FILE_DONE;
        break;
    case FILE_READ:
    case FILE_WRITE:
        transfer(op);
        break;
    case FILE_SIZE:
        if (rawinfo(op->handle, nullptr, nullptr, &op->value)) {
            op->status = FILE_DONE;
        } else {
            // FILE_result returns value whatever the status, so a failed query must leave 0 there.
            op->value = 0;
            fail(op);
        }
        break;
    case FILE_TRUNCATE:
        if (rawtruncate(op->handle, op->count))
            op->status = FILE_DONE;
        else
            fail(op);
        break;
    case FILE_EXISTS: {
        // Existence is tested by opening, archives included. A missing file is still a successful
        // operation, with value 0.
        FileHandle handle = FILE_openpath(static_cast<const char*>(op->pointer), EXISTS_FLAGS, 1);
        if (handle != 0) rawclose(handle);
        op->value = handle != 0 ? 1 : 0;
        op->status = FILE_DONE;
        break;
    }
    case FILE_DELETE:
        if (rawdelete(static_cast<const char*>(op->pointer)))
            op->status = FILE_DONE;
        else
            fail(op);
        break;
    case FILE_REGISTERBIG:
        registerbig(op);
        break;
    case FILE_UNREGISTERBIG:
        unregisterbig(op);
        break;
    default:
        APP_report("FILE_devicethread - UNKNOWN TYPE OF OPERATION %d.\n", static_cast<int>(op->type));
        op->status = 0;
        break;
    }
}

// Has side effects, such as closing handles and linking or freeing records, so it must run once
// per operation. FILE_completeop ensures this by first taking the operation off the done queue.
int32_t FILE_result(FileOp* op)
{
    bool cancelled = (op->flags & FILEOP_CANCELLED) != 0;
    switch (op->type) {
    case FILE_OPEN:
        // The caller of a cancelled open gets 0 and so could not close the handle itself.
        if (cancelled && op->handle != 0) {
            rawclose(op->handle);
            return 0;
        }
        return op->handle;
    case FILE_CLOSE:
        return rawclose(op->handle);
    case FILE_READ:
    case FILE_WRITE:
        return op->count;
    case FILE_SIZE:
    case FILE_EXISTS:
        return op->value;
    case FILE_TRUNCATE:
    case FILE_DELETE:
        return op->status == FILE_DONE ? 1 : 0;
    case FILE_REGISTERBIG: {
        BigArchiveRecord* record = static_cast<BigArchiveRecord*>(op->pointer);
        // Both tests are needed: a cancel that arrives while the registration runs can leave
        // status at FILE_DONE.
        if (op->status == FILE_DONE && !cancelled) {
            LIST_addheadlocked(FILE_system.archives, &record->link);
            return record->id;
        }
        closerecord(record);
        return 0;
    }
    case FILE_UNREGISTERBIG: {
        BigArchiveRecord* record = static_cast<BigArchiveRecord*>(op->pointer);
        if (record == nullptr) return 0;
        if (op->status != FILE_DONE) {
            // Cancelled before it ran: the archive stays registered.
            LIST_lock(FILE_system.archives);
            record->leaving = 0;
            LIST_unlock(FILE_system.archives);
            return 0;
        }
        closerecord(record);
        return 1;
    }
    default:
        return 0;
    }
}

uint32_t FILE_registerbig(const char* name, uint32_t priority, void* user)
{
    FileSystem& fs = FILE_system;
    if (!fs.started || name == nullptr || std::strlen(name) >= FILE_NAME_CHARS) return 0;
    auto* record = static_cast<BigArchiveRecord*>(MEM_alloc(0, sizeof(BigArchiveRecord)));
    if (record == nullptr) return 0;
    // Zeroing sets handle to 0, so closerecord can also deal with a record whose operation never
    // ran.
    std::memset(record, 0, sizeof(*record));
    CS_enter(fs.archiveidlock);
    // Ids count downwards: with the counter at 10, two registrations get 10 and 9. An id is used
    // up even if no operation can be allocated afterwards.
    record->id = fs.nextarchive--;
    CS_leave(fs.archiveidlock);
    record->drive = drivenumber(name);
    std::strcpy(record->name, name);
    FileOp* op = FILE_allocateop(FILE_REGISTERBIG, priority, user, record->drive);
    if (op == nullptr) {
        MEM_free(0, record);
        return 0;
    }
    op->pointer = record;
    return FILE_queueop(op);
}

uint32_t FILE_unregisterbig(int32_t archive, uint32_t priority, void* user)
{
    FileSystem& fs = FILE_system;
    if (!fs.started) return 0;
    BigArchiveRecord* found = nullptr;
    LIST_lock(fs.archives);
    for (ListNode* node = LIST_first(fs.archives); node != LIST_tail(fs.archives); node = node->next)
        if (archiveof(node)->id == archive && !archiveof(node)->leaving) {
            found = archiveof(node);
            break;
        }
    // Marked under the list lock, so a second request for the same archive finds nothing and one
    // record never gets two unregister operations. Lookups still use the archive until the
    // operation runs.
    if (found != nullptr) found->leaving = 1;
    LIST_unlock(fs.archives);
    if (found == nullptr) return 0;
    FileOp* op = FILE_allocateop(FILE_UNREGISTERBIG, priority, user, rawdrive(found->handle));
    if (op == nullptr) {
        // No operation will take the archive off, so the mark is withdrawn and it can be
        // unregistered again later.
        LIST_lock(fs.archives);
        found->leaving = 0;
        LIST_unlock(fs.archives);
        return 0;
    }
    op->pointer = found;
    return FILE_queueop(op);
}

void FILE_dropallarchives()
{
    LockedList* list = FILE_system.archives;
    LIST_lock(list);
    // Starts from the head each time, since closerecord frees the node and its next pointer with
    // it.
    while (LIST_first(list) != LIST_tail(list)) {
        ListNode* node = LIST_first(list);
        LIST_remove(node);
        closerecord(archiveof(node));
    }
    LIST_unlock(list);
}
