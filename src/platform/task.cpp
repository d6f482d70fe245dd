// The per-frame task list over a pool of task records; game thread only.
#include "platform/task.h"

#include "platform/app.h"
#include "platform/crash.h"
#include "platform/framestate.h"
#include "platform/heap.h"
#include "platform/report.h"

uint16_t VIEW_frameticks = 1;

namespace {

constexpr uint32_t MAX_RUNS = 30;
constexpr uint16_t MAY_REPEAT = 0xFFFF;

Pool* taskpool = nullptr;
Task* head = nullptr;
uint16_t continueflag = 0;
// The task TASK_run goes on with; a removal of it moves it on, so a routine
// that removes the task after its own cannot send the run into a freed record.
Task* runnext = nullptr;

void cleanup(CleanupRecord*)
{
    TASK_shutdown();
}

// The record before task in the list, or null when task is not in it.
Task* predecessor(const Task* task)
{
    for (Task* at = head; at && at->next; at = at->next)
        if (at->next == task) return at;
    return nullptr;
}

void unlink(Task* before, Task* task)
{
    before->next = task->next;
    if (runnext == task) runnext = task->next;
    MEM_poolgive(taskpool, task);
}

} // namespace

void TASK_init(uint32_t count)
{
    if (taskpool) TASK_shutdown();
    taskpool = MEM_poolcreate(0, count, sizeof(Task));
    head = taskpool ? static_cast<Task*>(MEM_pooltake(taskpool)) : nullptr;
    if (!head) {
        APP_report("TASK_init - ALLOC FAILED\n");
        APP_fatal("Out of memory: the task list could not be created.\n");
        CRASH_halt();
    }
    *head = {};
    CLEAN_add(CLEAN_TASK, cleanup);
}

void TASK_shutdown()
{
    CLEAN_remove(CLEAN_TASK);
    if (!taskpool) return;
    TASK_removeall();
    MEM_pooldestroy(taskpool);
    taskpool = nullptr;
    head = nullptr;
}

Task* TASK_add(TaskRoutine routine, uint16_t priority, int16_t delay)
{
    Task* at = head;
    if (!at) return nullptr;
    while (at->next && at->priority < priority)
        at = at->next;
    Task* task = static_cast<Task*>(MEM_pooltake(taskpool));
    if (!task) {
        APP_report("TASK_add - LIST FULL\n");
        APP_fatal("Too many tasks: the task list is full.\n");
        CRASH_halt();
    }
    *task = {};
    task->delay = task->reload = delay;
    task->priority = priority;
    task->routine = routine;
    task->next = at->next;
    at->next = task;
    return task;
}

// A record that is not in the list is left alone rather than given to the pool
// a second time.
int TASK_remove(Task* task)
{
    continueflag = 0;
    Task* before = task ? predecessor(task) : nullptr;
    if (before) unlink(before, task);
    return 0;
}

void TASK_removebyroutine(TaskRoutine routine)
{
    continueflag = 0;
    for (Task* at = head; at && at->next; at = at->next) {
        if (at->next->routine == routine) {
            unlink(at, at->next);
            return;
        }
    }
}

void TASK_removeall()
{
    if (!head || !head->next) return;
    while (head->next)
        unlink(head, head->next);
    continueflag = 0;
}

Task* TASK_findbyroutine(TaskRoutine routine)
{
    for (Task* at = head ? head->next : nullptr; at; at = at->next)
        if (at->routine == routine) return at;
    return nullptr;
}

uintptr_t TASK_getword(const Task* task, uint32_t index)
{
    return task && index < 3 ? task->words[index] : 0;
}

void TASK_setword(TaskRoutine routine, uintptr_t value, uint32_t index)
{
    Task* task = TASK_findbyroutine(routine);
    if (task && index < 3) task->words[index] = value;
}

uintptr_t TASK_findword(TaskRoutine routine, uint32_t index)
{
    return TASK_getword(TASK_findbyroutine(routine), index);
}

Task* TASK_setroutine(Task* task, TaskRoutine routine)
{
    task->routine = routine;
    return task;
}

void* TASK_tick()
{
    uint32_t ticks = VIEW_frameticks;
    for (Task* task = head ? head->next : nullptr; task; task = task->next) {
        for (uint32_t i = 0; i < ticks; i++) {
            if (task->delay != 0)
                task->delay--;
            else if (task->pending < INT16_MAX) // a list not run for long must not wrap
                task->pending++;
        }
    }
    return nullptr;
}

void TASK_run(uint32_t)
{
    for (Task* task = head ? head->next : nullptr; task; task = runnext) {
        continueflag = MAY_REPEAT;
        runnext = task->next;
        uint32_t runs = task->pending > 0 ? static_cast<uint32_t>(task->pending) : 0;
        if (runs > MAX_RUNS) runs = MAX_RUNS;
        if (runs > 0) {
            task->delay = task->reload;
            for (uint32_t i = 0; i < runs && continueflag == MAY_REPEAT; i++)
                task->routine(task);
        }
        // The routine may have removed its own record, which is then back in
        // the pool: only a task still listed is touched.
        if (continueflag == MAY_REPEAT || predecessor(task)) task->pending = 0;
    }
    runnext = nullptr;
}

uint32_t TASK_count()
{
    uint32_t count = 0;
    for (Task* at = head ? head->next : nullptr; at; at = at->next)
        count++;
    return count;
}
