// FILE_ operations: building, queueing and requesting them, and observing,
// waiting for, re-prioritising, cancelling and completing them.
#include "platform/fileop_internal.h"

#include "host/clock.h"
#include "host/handover.h"
#include "platform/heap.h"
#include "platform/report.h"
#include "platform/tick.h"

#include <cstring>

namespace {

// The longest real time a wait under the virtual clock hands over to the
// device thread before it lets game time move on.
constexpr uint32_t HANDOVER_MS = 2000;

// Queues an operation built by a request; 0 when none could be allocated.
uint32_t queue(FileOp* op)
{
    return op != nullptr ? FILE_queueop(op) : 0;
}

// The name picks the device through its drive number. It is copied, so the caller's string need
// not outlive the request.
FileOp* named(uint32_t type, const char* name, uint32_t priority, void* user)
{
    FileOp* op = FILE_allocateop(type, priority, user, drivenumber(name));
    if (op != nullptr) FILE_copyname(op, name);
    return op;
}

// The device comes from the handle's drive, so requests on one handle meet in one device's queue.
FileOp* onhandle(uint32_t type, FileHandle handle, uint32_t priority, void* user)
{
    FileOp* op = FILE_allocateop(type, priority, user, rawdrive(handle));
    if (op != nullptr) op->handle = handle;
    return op;
}

// The buffer is not copied and must stay valid until the operation is done. The const_cast lets
// reads and writes share the pointer field; a write only hands it to rawwrite.
FileOp* transfer(uint32_t type, FileHandle handle, int32_t position, const void* buffer, int32_t count,
                 uint32_t priority, void* user)
{
    FileOp* op = onhandle(type, handle, priority, user);
    if (op != nullptr) {
        op->value = position;
        op->count = count;
        op->pointer = const_cast<void*>(buffer);
    }
    return op;
}

// Runs f with the operation of id and where it is, under its device's lock.
template <typename F>
auto withop(uint32_t id, F f)
{
    FileDevice* device = FILE_deviceof(id);
    FileWhere where = FileWhere::none;
    // f is called even for an unknown device, with a null operation and FileWhere::none, so each f
    // must test one of them before using op or device.
    if (device == nullptr) return f(static_cast<FileOp*>(nullptr), where, device);
    LQ_lock(&device->pending);
    FileOp* op = FILE_findop(device, id, &where);
    auto result = f(op, where, device);
    LQ_unlock(&device->pending);
    return result;
}

} // namespace

// Returns an operation that is in no queue yet. The caller fills in the fields its type needs and
// then passes it to FILE_queueop; once queued, the device thread may read them at any moment.
FileOp* FILE_allocateop(uint32_t type, uint32_t priority, void* user, uint32_t device_number)
{
    FileSystem& fs = FILE_system;
    if (!fs.started || device_number >= FILE_DEVICES) return nullptr;
    FileOp* op = reinterpret_cast<FileOp*>(LQ_popfront(&fs.pool));
    if (op == nullptr) {
        APP_report("FILE_allocateop - NO FREE OPS LEFT TO ALLOCATE.\n");
        return nullptr;
    }
    FileDevice* device = &fs.devices[device_number];
    // Device threads start on first use. The flag is read again afterwards, because the start can
    // fail.
    if (!device->running) FILE_startdevice(device_number);
    if (!device->running) {
        // No thread would ever carry it out.
        LQ_pushfront(&fs.pool, &op->link);
        return nullptr;
    }
    op->status = 0;
    op->error = 0;
    op->handle = 0;
    op->routine = nullptr;
    op->value = 0;
    op->count = 0;
    op->pointer = nullptr;
    // Clears the low four flag bits left by the previous use and keeps the upper four.
    op->flags &= 0xF0;
    op->type = type;
    op->priority = static_cast<uint8_t>(priority);
    op->user = user;
    LQ_lock(&device->pending);
    // The low five bits hold the device and the serial sits above them: device 3 with serial 7
    // gives 3 | 224 = 227. FILE_queueop gets the device back by masking, so FILE_DEVICES must be a
    // power of two no greater than 32.
    op->id = device_number | device->serial << 5;
    device->serial = (device->serial + 1) & 0xFFFFFF;
    // The serial wraps after 24 bits and skips 0, since serial 0 on device 0 would make id 0,
    // which callers take as failure.
    if (device->serial == 0) device->serial = 1;
    LQ_unlock(&device->pending);
    return op;
}

uint32_t FILE_queueop(FileOp* op)
{
    FileSystem& fs = FILE_system;
    if (fs.devices == nullptr) {
        APP_report("FILE_queueop - ATTEMPT TO QUEUE FILEOP ON NON-EXISTANT DEVICE.\n");
        return 0;
    }
    FileDevice* device = &fs.devices[op->id & (FILE_DEVICES - 1)];
    // Read before the insert: once queued, the operation may be carried out, completed and
    // returned to the pool with its id cleared before this function returns.
    uint32_t id = op->id;
    LQ_insertsorted(&device->pending, &op->link);
    // Set after the insert, so the woken thread finds the operation in the queue.
    EVT_set(device->work);
    return id;
}

void FILE_copyname(FileOp* op, const char* name)
{
    if (name == nullptr) name = "";
    uint32_t bytes = static_cast<uint32_t>(std::strlen(name) + 1);
    char* copy = static_cast<char*>(PAGE_alloc(&bytes));
    if (copy == nullptr) return; // the operation then works on no name and fails
    std::memcpy(copy, name, std::strlen(name) + 1);
    op->pointer = copy;
    // Tells FILE_completeop to free pointer. Transfer buffers and archive records go without the
    // flag, as they are not page copies.
    op->flags |= FILEOP_OWNNAME;
}

uint32_t FILE_open(const char* name, uint32_t mode, uint32_t priority, void* user)
{
    FileOp* op = named(FILE_OPEN, name, priority, user);
    if (op != nullptr) op->value = static_cast<int32_t>(mode);
    return queue(op);
}

uint32_t FILE_exists(const char* name, uint32_t priority, void* user)
{
    return queue(named(FILE_EXISTS, name, priority, user));
}

uint32_t FILE_delete(const char* name, uint32_t priority, void* user)
{
    return queue(named(FILE_DELETE, name, priority, user));
}

uint32_t FILE_close(FileHandle handle, uint32_t priority, void* user)
{
    return queue(onhandle(FILE_CLOSE, handle, priority, user));
}

uint32_t FILE_size(FileHandle handle, uint32_t priority, void* user)
{
    return queue(onhandle(FILE_SIZE, handle, priority, user));
}

uint32_t FILE_truncate(FileHandle handle, int32_t position, uint32_t priority, void* user)
{
    // The new length travels in count, which is where FILE_execute looks for it, not in value as
    // the position of a transfer does.
    FileOp* op = onhandle(FILE_TRUNCATE, handle, priority, user);
    if (op != nullptr) op->count = position;
    return queue(op);
}

uint32_t FILE_read(FileHandle handle, int32_t position, void* buffer, int32_t count, uint32_t priority, void* user)
{
    return queue(transfer(FILE_READ, handle, position, buffer, count, priority, user));
}

uint32_t FILE_write(FileHandle handle, int32_t position, const void* buffer, int32_t count, uint32_t priority,
                    void* user)
{
    return queue(transfer(FILE_WRITE, handle, position, buffer, count, priority, user));
}

// Does no work on the device. It becomes done when the thread reaches it in the queue, which is
// sorted by priority.
uint32_t FILE_marker(uint32_t device, uint32_t priority, void* user)
{
    if (device >= FILE_DEVICES) return 0;
    return queue(FILE_allocateop(FILE_MARKER, priority, user, device));
}

// A cancelled operation still counts as pending until it reaches the done queue, and then reports
// the cancelled status even if its work succeeded. Once FILE_completeop has taken it, the id is
// unknown.
int32_t FILE_status(uint32_t id)
{
    return withop(id, [](FileOp* op, FileWhere where, FileDevice*) -> int32_t {
        if (op == nullptr) return FILE_UNKNOWN;
        if (where != FileWhere::done) return FILE_PENDING;
        return (op->flags & FILEOP_CANCELLED) ? FILE_CANCELLEDSTATUS : op->status;
    });
}

// Also 0 for an operation that is unknown or not done yet, so 0 alone does not prove success.
uint32_t FILE_error(uint32_t id)
{
    return withop(id, [](FileOp* op, FileWhere where, FileDevice*) -> uint32_t {
        return where == FileWhere::done ? op->error : 0;
    });
}

void* FILE_userdata(uint32_t id)
{
    return withop(id, [](FileOp* op, FileWhere, FileDevice*) -> void* { return op != nullptr ? op->user : nullptr; });
}

// The 0 for an unknown id is also the number of the first device.
uint32_t FILE_opdevice(uint32_t id)
{
    return withop(id, [id](FileOp* op, FileWhere, FileDevice*) -> uint32_t {
        return op != nullptr ? id & (FILE_DEVICES - 1) : 0;
    });
}

int32_t FILE_settledstatus(uint32_t id)
{
    return withop(id, [id](FileOp* op, FileWhere where, FileDevice* device) -> int32_t {
        if (op == nullptr) return FILE_UNKNOWN;
        if (where != FileWhere::done) return FILE_PENDING;
        // The device's own thread gets the real status. Otherwise a completion routine that waited
        // for its own operation would wait for itself to return.
        if (device->calling == id && !THRD_iscurrent(&device->thread)) return FILE_PENDING;
        return (op->flags & FILEOP_CANCELLED) ? FILE_CANCELLEDSTATUS : op->status;
    });
}

// A waiter is released once the operation is done and its completion routine
// has returned, so it sees everything the routine did.
int32_t FILE_wait(uint32_t id)
{
    FileDevice* device = FILE_deviceof(id);
    if (device == nullptr || !device->running) return FILE_UNKNOWN;
    if (THRD_iscurrent(nullptr)) {
        // The game thread keeps the tick-driven work going while it waits.
        // Under the virtual clock the device thread's work takes no game
        // time: the wait first hands over to it, so the time it costs does
        // not depend on how fast the machine does the work.
        struct Waited {
            uint32_t id;
            FileDevice* device;
        } waited = {id, device};
        // Also true once the thread has stopped, or the handover would last its full HANDOVER_MS
        // for an operation that can no longer settle.
        auto settled = [](void* arg) {
            auto* w = static_cast<Waited*>(arg);
            return FILE_settledstatus(w->id) != FILE_PENDING || !w->device->running;
        };
        for (;;) {
            int32_t status = FILE_settledstatus(id);
            // The status is looked at before running, so an operation that settled just before its
            // thread ended still reports how it went.
            if (status != FILE_PENDING || !device->running) return status != FILE_PENDING ? status : FILE_UNKNOWN;
            TASK_runsystemtasks(0);
            // A successful handover goes straight back to the test. With a real clock, or when the
            // handover gives up, the loop sleeps instead of spinning.
            if (HOST_clockisvirtual() && HOST_yielduntil(settled, &waited, HANDOVER_MS)) continue;
            THRD_sleep(1);
        }
    }
    std::unique_lock<std::mutex> hold(device->waitlock);
    for (;;) {
        int32_t status = FILE_settledstatus(id);
        if (status != FILE_PENDING) return status;
        if (!device->running) return FILE_UNKNOWN;
        // The announcement is shared by all operations of the device, so waking up says nothing
        // about this one and the loop tests again.
        device->opdone.wait(hold);
    }
}

// For an operation not yet done, the routine is only stored with it. For a done one, it is called
// here, on the caller's thread, before this function returns.
void FILE_callbackop(uint32_t id, FileCompletion routine)
{
    struct Call {
        bool now;
        int32_t status;
        void* user;
    };
    Call call = withop(id, [routine](FileOp* op, FileWhere where, FileDevice*) -> Call {
        if (op == nullptr) {
            APP_report("FILE_callbackop - UNKNOWN FILEOP.\n");
            return {false, 0, nullptr};
        }
        if (where != FileWhere::done) {
            op->routine = routine;
            op->flags |= FILEOP_ROUTINE;
            return {false, 0, nullptr};
        }
        op->routine = routine;
        op->flags |= FILEOP_ROUTINE | FILEOP_CALLED;
        return {routine != nullptr, op->status, op->user};
    });
    // Called after the lock is released, because routines may call FILE_completeop, which takes
    // the same lock. Status and user were copied under the lock, so the operation is not touched
    // again here.
    if (call.now) routine(id, call.status, call.user);
}

int32_t FILE_completeop(uint32_t id)
{
    FileDevice* device = FILE_deviceof(id);
    FileOp* op = nullptr;
    if (device != nullptr) {
        LQ_lock(&device->pending);
        FileWhere where = FileWhere::none;
        op = FILE_findop(device, id, &where);
        // Finding and removing happen under one lock, so of two callers with the same id only one
        // gets the operation. Pending and running ones are left alone.
        if (where == FileWhere::done)
            LQ_remove(&device->done, &op->link);
        else
            op = nullptr;
        LQ_unlock(&device->pending);
    }
    if (op == nullptr) {
        APP_report("FILE_completeop - OPERATION NOT FOUND IN COMPLETED LIST.\n");
        return 0;
    }
    // The operation is now out of the queues, so this runs without the device lock. It must come
    // before pointer is cleared, since archive operations find their record through it.
    int32_t result = FILE_result(op);
    if (op->flags & FILEOP_OWNNAME) PAGE_free(op->pointer);
    op->flags &= static_cast<uint8_t>(~FILEOP_OWNNAME);
    op->pointer = nullptr;
    // Cleared before the push, because another thread may take the operation from the pool at
    // once.
    op->id = 0;
    LQ_pushback(&FILE_system.pool, &op->link);
    return result;
}

// Works only while the operation is pending; otherwise returns 0. Just the low eight bits of the
// priority are kept, so 256 becomes 0.
uint32_t FILE_setoppriority(uint32_t id, uint32_t priority)
{
    return withop(id, [id, priority](FileOp* op, FileWhere where, FileDevice* device) -> uint32_t {
        if (where != FileWhere::pending) return 0;
        // The queue is sorted, so the operation is taken out and inserted anew; changing the
        // priority in place would leave it in the wrong position.
        LQ_remove(&device->pending, &op->link);
        op->priority = static_cast<uint8_t>(priority);
        LQ_insertsorted(&device->pending, &op->link);
        return id;
    });
}

void FILE_cancel(uint32_t id)
{
    withop(id, [](FileOp* op, FileWhere where, FileDevice*) -> int {
        if (where != FileWhere::pending && where != FileWhere::running) return 0;
        if (op->type == FILE_DELETE) {
            APP_report("FILE_cancel - MAY NOT CANCEL DELETE OPERATION.\n");
            return 0;
        }
        // Only marks the operation, which stays in its queue and must still be completed.
        // FILE_result then sees the mark and closes a handle or drops a record that nobody will
        // receive.
        op->flags |= FILEOP_CANCELLED;
        // Only a read that is already running is asked to stop early; other running types carry on
        // to their end.
        if (where == FileWhere::running && op->type == FILE_READ) rawstopread(op->handle);
        return 0;
    });
}
