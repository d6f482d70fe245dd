// The per-frame task list: routines the game thread runs at a steady rate in
// game ticks, by priority, whatever the frame rate.
#pragma once

#include <cstdint>

struct Task;
using TaskRoutine = void (*)(Task* task);

struct Task {
    int16_t delay;     // game ticks still to wait before the task is due again
    uint16_t priority; // list position, see TASK_add
    TaskRoutine routine;
    uintptr_t words[3]; // the owner's; word 0 often holds the routine's data pointer
    int16_t pending;    // ticks that came due since the task last ran
    int16_t reload;     // the delay given at TASK_add
    Task* next;
};

// Records including the list head, so count - 1 tasks fit.
void TASK_init(uint32_t count);
void TASK_shutdown();

// Goes after the first record (the head included) whose priority is at least
// its own, or at the end.  A full list ends the program with a clear message.
Task* TASK_add(TaskRoutine routine, uint16_t priority, int16_t delay);
int TASK_remove(Task* task);
void TASK_removebyroutine(TaskRoutine routine);
void TASK_removeall();
Task* TASK_findbyroutine(TaskRoutine routine);
uintptr_t TASK_getword(const Task* task, uint32_t index);
void TASK_setword(TaskRoutine routine, uintptr_t value, uint32_t index);
uintptr_t TASK_findword(TaskRoutine routine, uint32_t index);
Task* TASK_setroutine(Task* task, TaskRoutine routine);

// Counts the current frame's game ticks (VIEW_frameticks) into every task.
void* TASK_tick();
// Runs each due task once per pending tick, at most 30 times; the argument is
// not used.
void TASK_run(uint32_t unused = 0);

// Tasks in the list (tests).
uint32_t TASK_count();
