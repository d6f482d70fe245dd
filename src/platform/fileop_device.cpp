// FILE_ devices: start and stop of the layer, the device threads that carry
// out the queued operations in key order, and the atomic sections that hold
// a device back to urgent work.
#include "platform/fileop_internal.h"

#include "platform/report.h"

#include <new>

// The one state of the layer. Its device and operation tables exist only between FILE_init and
// FILE_shutdown.
FileSystem FILE_system;

namespace {

// Raw storage for the archive list head, whose lock is made in place.
alignas(LockedList) unsigned char archivelist[sizeof(LockedList)];

// The cast from node to operation relies on link being the first member of FileOp.
int matchid(QueueLink* node, void* id)
{
    return reinterpret_cast<FileOp*>(node)->id == *static_cast<uint32_t*>(id) ? 1 : 0;
}

// Tells the waiters of a device that something changed.
void announce(FileDevice* device)
{
    {
        // Taking the lock for a moment makes sure that a waiter which has just tested its
        // condition is already asleep, and so cannot miss the notification.
        std::lock_guard<std::mutex> hold(device->waitlock);
    }
    device->opdone.notify_all();
}

void setrunning(FileDevice* device, uint8_t running)
{
    {
        // stopdevice and FILE_startdevice test this flag in their waits, so it changes under the
        // same lock.
        std::lock_guard<std::mutex> hold(device->waitlock);
        device->running = running;
    }
    device->opdone.notify_all();
}

// Takes the next operation the level allows; null when there is none.
FileOp* FILE_nextop(FileDevice* device, bool* skip)
{
    LQ_lock(&device->pending);
    FileOp* op = reinterpret_cast<FileOp*>(LQ_popfront(&device->pending));
    // The queue is sorted, so if its front is not urgent enough, nothing behind it is either. At
    // level 50 an operation of priority 100 goes back, and the thread sees no work.
    if (op != nullptr && op->priority > device->level) {
        LQ_insertsorted(&device->pending, &op->link);
        op = nullptr;
    }
    // Set under the lock that covered the removal, so a search holding that lock finds the
    // operation either pending or running, with no gap between.
    device->current = op;
    *skip = op != nullptr && (op->flags & FILEOP_CANCELLED);
    LQ_unlock(&device->pending);
    return op;
}

uint32_t FILE_devicethread(void*)
{
    // FILE_startdevice waits for the running flag before it lets another start change this number,
    // so it must be read before the flag is set.
    FileDevice* device = &FILE_system.devices[FILE_system.startingdevice];
    setrunning(device, 1);
    while (!FILE_system.stop) {
        bool skip = false;
        FileOp* op = FILE_nextop(device, &skip);
        if (op == nullptr) {
            EVT_wait(device->work);
            continue;
        }
        // A cancelled operation is not carried out, but it still passes through the done queue and
        // its routine is still told.
        if (!skip) FILE_execute(op);

        LQ_lock(&device->pending);
        // The done queue shares the pending queue's lock, so the move and the clearing of current
        // appear to others as one step.
        LQ_pushfront(&device->done, &op->link);
        device->current = nullptr;
        FileCompletion routine = nullptr;
        if ((op->flags & FILEOP_ROUTINE) && !(op->flags & FILEOP_CALLED)) {
            // Marked under the lock, so the routine is not called a second time.
            op->flags |= FILEOP_CALLED;
            routine = op->routine;
        }
        // Copied while the lock is held: once it is released, another thread may collect the
        // operation and its record may be used again.
        uint32_t id = op->id;
        int32_t status = (op->flags & FILEOP_CANCELLED) ? FILE_CANCELLEDSTATUS : op->status;
        void* user = op->user;
        device->calling = routine != nullptr ? id : 0;
        LQ_unlock(&device->pending);

        // Called without the queue lock, so a slow routine does not keep others from queueing.
        // Until it returns, calling holds the id of its operation.
        if (routine != nullptr) {
            routine(id, status, user);
            LQ_lock(&device->pending);
            device->calling = 0;
            LQ_unlock(&device->pending);
        }
        announce(device);
    }
    setrunning(device, 0);
    return 0;
}

// Gives back the name copies of operations left in a queue at shutdown.
void dropqueue(LockedQueue* queue)
{
    // The records do not go back to the pool, because the whole table is freed right after the
    // devices. Clearing the flags keeps a name from being freed twice.
    while (QueueLink* node = LQ_popfront(queue)) {
        FileOp* op = reinterpret_cast<FileOp*>(node);
        if (op->flags & FILEOP_OWNNAME) PAGE_free(op->pointer);
        op->flags = 0;
    }
}

// The stop flag must be set before this call, otherwise the woken thread would just go back to
// waiting.
void stopdevice(FileDevice* device)
{
    EVT_set(device->work);
    {
        std::unique_lock<std::mutex> hold(device->waitlock);
        device->opdone.wait(hold, [device] { return device->running == 0; });
    }
    // After clearing its running flag the thread still notifies opdone, so the device may be torn
    // down only when the thread itself has ended.
    HOST_threadwait(device->thread.handle, HOST_INFINITE);
    HOST_threadclose(device->thread.handle);
    device->thread.handle = nullptr;
}

void destroyqueues(FileDevice* device)
{
    if (device->current != nullptr && (device->current->flags & FILEOP_OWNNAME)) PAGE_free(device->current->pointer);
    device->current = nullptr;
    dropqueue(&device->pending);
    dropqueue(&device->done);
    EVT_close(device->work);
    // The done queue borrows the pending queue's lock and therefore goes first.
    LQ_destroy(&device->done);
    LQ_destroy(&device->pending);
    CS_give(device->lock);
    device->ready = false;
}

} // namespace

// The low five bits of an id are the device and the rest is the serial: id 67 is serial 2 on
// device 3.
FileDevice* FILE_deviceof(uint32_t id)
{
    if (!FILE_system.started || id == 0) return nullptr;
    FileDevice* device = &FILE_system.devices[id & (FILE_DEVICES - 1)];
    return device->ready ? device : nullptr;
}

// The result stays true only while the caller holds the pending queue's lock, since the device
// thread moves operations between these places under it.
FileOp* FILE_findop(FileDevice* device, uint32_t id, FileWhere* where)
{
    *where = FileWhere::none;
    if (id == 0) return nullptr;
    if (device->current != nullptr && device->current->id == id) {
        *where = FileWhere::running;
        return device->current;
    }
    if (QueueLink* node = LQ_find(&device->pending, matchid, &id)) {
        *where = FileWhere::pending;
        return reinterpret_cast<FileOp*>(node);
    }
    if (QueueLink* node = LQ_find(&device->done, matchid, &id)) {
        *where = FileWhere::done;
        return reinterpret_cast<FileOp*>(node);
    }
    return nullptr;
}

int FILE_init(uint32_t handles, uint32_t ops)
{
    FileSystem& fs = FILE_system;
    // A second call succeeds without looking at its arguments, so the first call's table size
    // stays.
    if (fs.started) return 1;
    if (ops == 0) ops = FILE_DEFAULT_OPS;
    fs.devicebytes = FILE_DEVICES * sizeof(FileDevice);
    fs.devices = static_cast<FileDevice*>(PAGE_alloc(&fs.devicebytes));
    fs.opbytes = ops * sizeof(FileOp);
    fs.ops = static_cast<FileOp*>(PAGE_alloc(&fs.opbytes));
    if (fs.devices == nullptr || fs.ops == nullptr) {
        PAGE_free(fs.devices);
        PAGE_free(fs.ops);
        return 0;
    }
    rawinit(handles);
    LQ_init(&fs.pool, nullptr, 0);
    fs.archives = LIST_initlocked(reinterpret_cast<LockedList*>(archivelist));
    for (uint32_t i = 0; i < FILE_DEVICES; i++) {
        // The pages are raw memory, and the mutex and condition variable inside need real
        // construction; FILE_shutdown runs the matching destructors.
        FileDevice* device = new (&fs.devices[i]) FileDevice;
        device->running = 0;
        device->thread = {};
        device->current = nullptr;
        device->ready = false;
    }
    fs.opcount = ops;
    for (uint32_t i = 0; i < ops; i++) {
        fs.ops[i] = FileOp{};
        LQ_pushback(&fs.pool, &fs.ops[i].link);
    }
    fs.archiveidlock = CS_take();
    fs.nextarchive = -1;
    fs.stop = false;
    // Set last, because the other calls take it as the sign that the tables are there.
    fs.started = true;
    return 1;
}

void FILE_shutdown()
{
    FileSystem& fs = FILE_system;
    if (!fs.started) return;
    FILE_dropallarchives();
    // Each thread finishes the operation in hand and then leaves its loop; what is still pending
    // is dropped without being carried out.
    fs.stop = true;
    for (uint32_t i = 0; i < FILE_DEVICES; i++) {
        FileDevice* device = &fs.devices[i];
        // By its thread, not its running word: a thread that saw the stop
        // may already have cleared that word and still be on its way out.
        if (device->thread.handle) stopdevice(device);
        // A device whose thread failed to start has queues all the same, so this is tested apart
        // from the thread.
        if (device->ready) destroyqueues(device);
        device->~FileDevice();
    }
    PAGE_free(fs.devices);
    PAGE_free(fs.ops);
    fs.devices = nullptr;
    fs.ops = nullptr;
    fs.opcount = 0;
    LQ_destroy(&fs.pool);
    HOST_lockdelete(&fs.archives->lock);
    fs.archives = nullptr;
    CS_give(fs.archiveidlock);
    fs.archiveidlock = nullptr;
    fs.started = false;
    fs.stop = false;
}

void FILE_startdevice(uint32_t device_number)
{
    FileSystem& fs = FILE_system;
    if (!fs.started || device_number >= FILE_DEVICES) return;
    FileDevice* device = &fs.devices[device_number];
    // The pool's lock doubles as the lock for starting, so two callers cannot start the same
    // device twice or overwrite startingdevice.
    LQ_lock(&fs.pool);
    if (device->running) {
        LQ_unlock(&fs.pool);
        return;
    }
    // Stays ready after a failed thread start, so a later attempt keeps the queues and whatever
    // they hold.
    if (!device->ready) {
        device->current = nullptr;
        LQ_init(&device->pending, FILE_opkey, 0);
        LQ_initshared(&device->done, nullptr, 0, &device->pending);
        device->work = EVT_create();
        device->lock = CS_take();
        // Serial 0 on device 0 would make id 0, which stands for no operation.
        device->serial = 1;
        // 255 is the least urgent priority, so at this level nothing is held back.
        device->level = 255;
        device->calling = 0;
        device->ready = true;
    }
    fs.startingdevice = device_number;
    if (!THRD_start(FILE_devicethread, 0, 1, 0, &device->thread)) {
        APP_report("FILE_startdevice - FAILED TO START THREAD FOR FILE SYSTEM DEVICE.\n");
    } else {
        std::unique_lock<std::mutex> hold(device->waitlock);
        device->opdone.wait(hold, [device] { return device->running != 0; });
    }
    LQ_unlock(&fs.pool);
}

// Priority fills the top byte and the serial the lower 24 bits: priority 2 with serial 5 gives
// 0x02000005. Smaller keys come first, so equal priorities run in order of their serials.
uint32_t FILE_opkey(const QueueLink* node, uintptr_t)
{
    const FileOp* op = reinterpret_cast<const FileOp*>(node);
    return static_cast<uint32_t>(op->priority) << 24 | ((op->id >> 5) & 0xFFFFFF);
}

// Runs the routine on the caller's thread while the device takes only operations at least as
// urgent as the given priority. An operation already running is neither stopped nor waited for.
// The 0 of a refused call looks the same as a routine's own 0.
int32_t FILE_atomic(FileAtomicRoutine routine, uint32_t device_number, uint32_t priority, void* user)
{
    FileSystem& fs = FILE_system;
    if (!fs.started) {
        APP_report("FILE_atomic - FILE SYSTEM NOT INITIALIZED, CALL FILE_init().\n");
        return 0;
    }
    if (device_number >= FILE_DEVICES) {
        APP_report("FILE_atomic - CALLED WITH ILLEGAL FILE DEVICE (%d).\n", static_cast<int>(device_number));
        return 0;
    }
    FileDevice* device = &fs.devices[device_number];
    FILE_startdevice(device_number);
    if (!device->running || routine == nullptr) return 0;
    CS_enter(device->lock);
    LQ_lock(&device->pending);
    uint32_t saved = device->level;
    // A section may only tighten the level: inside one of priority 10, a call at 5 is allowed and
    // one at 20 is refused.
    bool allowed = priority <= saved;
    if (allowed) device->level = priority;
    LQ_unlock(&device->pending);
    if (!allowed) {
        CS_leave(device->lock);
        APP_report("FILE_atomic - CALLED AT PRIORITY (%d) LOWER THAN CURRENT DEVICE PRIORITY (%d).\n",
                   static_cast<int>(priority), static_cast<int>(saved));
        return 0;
    }
    int32_t result = routine(priority, user);
    LQ_lock(&device->pending);
    device->level = saved;
    LQ_unlock(&device->pending);
    CS_leave(device->lock);
    // The thread may have gone to sleep with held-back work in its queue, so it must be woken to
    // look again at the restored level.
    EVT_set(device->work);
    return result;
}

void FILE_setdeviceserial(uint32_t device_number, uint32_t serial)
{
    if (!FILE_system.started || device_number >= FILE_DEVICES) return;
    FileDevice* device = &FILE_system.devices[device_number];
    if (!device->ready) return;
    LQ_lock(&device->pending);
    // Keeps the 24 bits that the sort key can hold and steps over 0, so 0x1000000 becomes 1.
    device->serial = serial & 0xFFFFFF;
    if (device->serial == 0) device->serial = 1;
    LQ_unlock(&device->pending);
}
