// The system tasks: periodic routines on the tick counter that the game thread
// (and waits for files and streams) run whenever they poll them.
#include "platform/report.h"
#include "platform/tick.h"

#include <atomic>
#include <mutex>

namespace {

struct SystemTask {
    SystemTaskRoutine routine;
    uint32_t period;
    uint32_t nextdue; // tick of counter B
    bool busy;        // the routine runs now
    uint32_t serial;  // changes whenever the slot is given anew
};

// Guards the table; routines run outside it, so they may add and remove.
std::mutex tablelock;
SystemTask table[TASK_SYSTEMSLOTS];
std::atomic<uint32_t> lastrun{0};

} // namespace

// The slot is chosen and filled under one lock, so two callers can never get
// the same slot.
int64_t addsystemtask(SystemTaskRoutine routine, uint32_t period, uint32_t firstdelay)
{
    if (!routine) return TASK_SYSTEMFULL;
    std::unique_lock guard(tablelock);
    SystemTask* chosen = nullptr;
    for (SystemTask& slot : table)
        if (slot.routine == routine) chosen = &slot;
    for (uint32_t i = 0; !chosen && i < TASK_SYSTEMSLOTS; i++)
        if (!table[i].routine) chosen = &table[i];
    if (!chosen) {
        guard.unlock();
        APP_report("addsystemtask - LIST FULL\n");
        return TASK_SYSTEMFULL;
    }
    uint32_t due = TICK_systemcount() + firstdelay;
    if (chosen->routine != routine) {
        chosen->busy = false;
        chosen->serial++;
    }
    chosen->routine = routine;
    chosen->period = period;
    chosen->nextdue = due;
    return due;
}

void TASK_removesystemtask(SystemTaskRoutine routine)
{
    std::lock_guard guard(tablelock);
    for (SystemTask& slot : table) {
        if (slot.routine == routine) {
            slot.routine = nullptr;
            slot.serial++;
            return;
        }
    }
}

uint32_t TASK_runsystemtasks(uintptr_t argument)
{
    uint32_t now = TICK_systemcount();
    if (lastrun.exchange(now) == now) return 0;
    uint32_t result = 0;
    for (SystemTask& slot : table) {
        SystemTaskRoutine routine;
        uint32_t late, serial;
        {
            std::lock_guard guard(tablelock);
            if (!slot.routine || slot.busy || static_cast<int32_t>(slot.nextdue - now) > 0) continue;
            slot.busy = true;
            routine = slot.routine;
            late = now - slot.nextdue;
            serial = slot.serial;
        }
        uint32_t r = routine(argument, late);
        {
            // A slot removed or given anew meanwhile belongs to someone else.
            std::lock_guard guard(tablelock);
            if (slot.serial == serial) {
                slot.nextdue = slot.period + TICK_systemcount();
                slot.busy = false;
            }
        }
        result |= r;
    }
    return result;
}
