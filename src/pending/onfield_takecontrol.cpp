// Placeholder until the carrier's control hand-over is built: the controller
// moves to the actor as the hand-over will move it (the previous player
// released, the table entry set), without the refusal and the resume step.
#include "onfield/actor.h"
#include "onfield/usercontrol.h"

int32_t USER_takecontrol(ActorRecord* actor, int32_t controller)
{
    if (controller < 0 || controller >= static_cast<int32_t>(USER_CONTROLLERS)) return 0;
    if (!USER_canswitch()) return 0;
    if (ActorRecord* old = ACT_controlled[controller]) USER_releasecontrol(old);
    actor->controller = static_cast<uint8_t>(64 + controller);
    actor->feedbackcooldown = 0;
    actor->holdticks = 0;
    actor->flags &= ~ACTF_HUMANSUSPENDED;
    ACT_controlled[controller] = actor;
    return controller;
}

void USER_releasecontrol(ActorRecord* actor)
{
    if (actor == nullptr) return;
    actor->controller = 0;
    actor->flags &= ~ACTF_HUMANSUSPENDED;
}
