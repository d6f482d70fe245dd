// Queued reads and writes of the open files: the operation table, one worker
// thread per path root that carries them out, and the wait for all of them.
#include "platform/disc_internal.h"

#include "platform/crash.h"
#include "platform/heap.h"

#include <cstring>

namespace {

constexpr uint32_t DISC_THREADSTACK = 8192;
constexpr int32_t DISC_THREADLEVEL = 2; // highest

// Carries out the root's queued operations, oldest slot first, until none is
// left; then the root counts as served by no thread.  The check for work and
// the clearing of the running flag happen under the table lock, so an
// operation queued meanwhile is never left behind.
void DISC_serveroot(uint32_t root)
{
    DiscState& s = DISC_state;
    for (;;) {
        CS_enter(s.oplock);
        DiscOp* op = nullptr;
        for (uint32_t i = 0; i < s.opcount && !op; i++) {
            DiscOp& candidate = s.ops[i];
            if (candidate.kind != DISC_OPFREE && candidate.progress == DISC_QUEUED &&
                s.files[candidate.file].root == root)
                op = &candidate;
        }
        if (!op) {
            s.rootthreads[root] = 0;
            CS_leave(s.oplock);
            return;
        }
        op->progress = DISC_RUNNING;
        CS_leave(s.oplock);

        int32_t result = DISC_retry(op->box != 0, DISC_roottype(static_cast<int32_t>(root)), [op] {
            return op->kind == DISC_OPREAD ? DISC_readnow(op->file, op->buffer, op->count)
                                           : DISC_writenow(op->file, op->buffer, op->count);
        });
        CS_enter(s.oplock);
        op->progress = DISC_DONE;
        CS_leave(s.oplock);
        if (op->routine) op->routine(op->count, result < 0 ? result : 0, op->data);

        // The record is free again whatever the outcome: the routine has had
        // the result, and a failed record kept would only fill the table.
        CS_enter(s.oplock);
        MEM_free(0, op->data);
        *op = DiscOp{};
        op->file = -1;
        op->box = 1;
        op->progress = DISC_DONE;
        CS_leave(s.oplock);
    }
}

uint32_t DISC_rootthread(void* root)
{
    CRASH_enterthread();
    DISC_serveroot(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(root)));
    return 0;
}

int32_t DISC_queue(uint32_t kind, int32_t file, void* buffer, int32_t count, DiscCompletion routine, const void* data,
                   uint32_t length)
{
    DiscState& s = DISC_state;
    if (!DISC_filevalid(file) || !s.ops || count < 0) return kind == DISC_OPREAD ? DISC_READFAILED : DISC_WRITEFAILED;
    void* copy = nullptr;
    if (data && length > 0) {
        copy = MEM_alloc(0, length);
        if (!copy) return DISC_NOMEMORY;
        std::memcpy(copy, data, length);
    }

    uint32_t root = s.files[file].root;
    bool start = false;
    CS_enter(s.oplock);
    DiscOp* op = nullptr;
    for (uint32_t i = 0; i < s.opcount && !op; i++)
        if (s.ops[i].kind == DISC_OPFREE) op = &s.ops[i];
    if (op) {
        *op = DiscOp{kind, routine, copy, file, buffer, count, DISC_boxswitch.load(), DISC_QUEUED};
        start = !s.rootthreads[root];
        if (start) s.rootthreads[root] = 1;
    }
    CS_leave(s.oplock);
    if (!op) {
        MEM_free(0, copy);
        return DISC_NOMEMORY;
    }
    if (!start) return 0;

    CS_enter(s.threadlock);
    ThreadRecord thread = {};
    int started = THRD_startwith(DISC_rootthread, reinterpret_cast<void*>(uintptr_t{root}), DISC_THREADSTACK,
                                 DISC_THREADLEVEL, 0, &thread);
    CS_leave(s.threadlock);
    if (started)
        HOST_threadclose(thread.handle);
    else
        DISC_serveroot(root); // no thread: the caller carries the work out now
    return 0;
}

} // namespace

int32_t DISC_readasync(int32_t file, void* buffer, int32_t count, DiscCompletion routine, const void* data,
                       uint32_t length)
{
    return DISC_queue(DISC_OPREAD, file, buffer, count, routine, data, length);
}

int32_t DISC_writeasync(int32_t file, const void* buffer, int32_t count, DiscCompletion routine, const void* data,
                        uint32_t length)
{
    return DISC_queue(DISC_OPWRITE, file, const_cast<void*>(buffer), count, routine, data, length);
}

int32_t DISC_waitall(uint32_t mode)
{
    DiscState& s = DISC_state;
    if (!s.ops) return 0;
    for (;;) {
        int32_t unfinished = 0;
        CS_enter(s.oplock);
        for (uint32_t i = 0; i < s.opcount; i++)
            if (s.ops[i].kind != DISC_OPFREE) unfinished++;
        CS_leave(s.oplock);
        if (mode == 1) return unfinished;
        if (unfinished == 0) return 0;
        THRD_sleep(0);
    }
}

void DISC_waitfile(int32_t file)
{
    DiscState& s = DISC_state;
    if (!s.ops) return;
    for (;;) {
        bool busy = false;
        CS_enter(s.oplock);
        for (uint32_t i = 0; i < s.opcount && !busy; i++)
            busy = s.ops[i].kind != DISC_OPFREE && s.ops[i].file == file;
        CS_leave(s.oplock);
        if (!busy) return;
        THRD_sleep(0);
    }
}
