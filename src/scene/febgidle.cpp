// The backdrop's idle tasks: now and then the main menu's animation hands the
// screen over to one of three alternative animations, which hands it back
// when it has played.
#include "scene/febg.h"

#include "graphics/display.h"
#include "graphics/flic.h"
#include "graphics/picture.h"
#include "platform/rand.h"
#include "platform/task.h"
#include "scene/hooks.h"

namespace {

// The main menu's animated picture, null when the front end shows none.
DisplayObject* FEBG_mainanim()
{
    return SCENE_hooks.menuanim ? SCENE_hooks.menuanim() : nullptr;
}

bool FEBG_alternativesready()
{
    for (DisplayObject* animation : FEBG_state.alternatives)
        if (!animation) return false;
    return true;
}

// The animation's frame and frame count; -1 and 0 without a player.
int32_t FEBG_frame(DisplayObject* animation)
{
    const FlicPlayer* player = PIC_instance(animation)->player;
    return player ? player->frame : -1;
}

int32_t FEBG_framecount(DisplayObject* animation)
{
    const FlicPlayer* player = PIC_instance(animation)->player;
    return player ? player->framecount : 0;
}

// Replaces the running idle task by another.
Task* FEBG_switchtask(Task* task, TaskRoutine routine, int16_t delay)
{
    TASK_remove(task);
    return TASK_add(routine, FEBG_TASKPRIORITY, delay);
}

} // namespace

void FEBG_startidle()
{
    if (TASK_findbyroutine(FEBG_idlecheck) || TASK_findbyroutine(FEBG_handover) || TASK_findbyroutine(FEBG_return))
        return;
    TASK_add(FEBG_idlecheck, FEBG_TASKPRIORITY, FEBG_IDLEDELAY);
}

void FEBG_idlecheck(Task* task)
{
    DisplayObject* main = FEBG_mainanim();
    if (!FEBG_alternativesready() || !main) {
        TASK_remove(task);
        return;
    }
    // An odd tick makes the moment of the hand-over vary.
    if (FEBG_state.idleswitch && PIC_instance(main)->shown && (main->flags & OBJ_VISIBLE) && (DISP_gameticks & 1))
        FEBG_switchtask(task, FEBG_handover, FEBG_HANDOVERDELAY);
}

void FEBG_handover(Task* task)
{
    DisplayObject* main = FEBG_mainanim();
    if (!FEBG_alternativesready() || !FEBG_state.idleswitch || !main) {
        TASK_remove(task);
        return;
    }
    if (FEBG_frame(main) != FEBG_framecount(main) - 1) return;
    uint32_t k = RAND_range(FEBG_ALTERNATIVES);
    Task* back = FEBG_switchtask(task, FEBG_return, FEBG_RETURNDELAY);
    if (back) back->words[0] = k;
    DisplayObject* animation = FEBG_state.alternatives[k];
    PIC_show(animation);
    PIC_startanimation(animation, FEBG_ANIMPERIOD);
    PIC_setplayflags(animation, 1);
    PIC_hide(main);
}

void FEBG_return(Task* task)
{
    uintptr_t k = TASK_getword(task, 0);
    DisplayObject* animation = k < FEBG_ALTERNATIVES ? FEBG_state.alternatives[k] : nullptr;
    if (!animation) {
        TASK_remove(task);
        return;
    }
    // With the switch off the alternative stands still, hidden, until it is on again.
    PIC_instance(animation)->shown = FEBG_state.idleswitch;
    if (FEBG_frame(animation) != FEBG_framecount(animation) - 2) return;
    if (DisplayObject* main = FEBG_mainanim()) {
        PIC_show(main);
        PIC_setplayflags(main, 1);
        PIC_startanimation(main, FEBG_ANIMPERIOD);
    }
    FLIC_advance(animation);
    PIC_hide(animation);
    FEBG_switchtask(task, FEBG_idlecheck, FEBG_IDLEDELAY);
}
