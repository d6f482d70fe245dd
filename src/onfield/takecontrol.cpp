// Giving a player to a human controller and back, the automatic switch to a
// new ball carrier, and the controller rumble of a human's player.
#include "onfield/user.h"

#include "game/state.h"
#include "onfield/actor.h"
#include "onfield/camera.h"

namespace {

// Pairs actors with controllers and records each pairing twice: in the actor's controller byte, 64
// plus the controller number or 0 for the computer, and in ACT_controlled. take writes both after
// giving back the player it displaces, while giveback changes only the actor and leaves the table
// entry to its caller.
constexpr uint8_t HUMAN = 64;
constexpr int32_t CONTROLLERS = 8;
constexpr uint8_t LISTEND = 0xFF;

// The computer takes the actor back and resumes the assignment the human suspended.
void giveback(ActorRecord* actor)
{
    actor->controller = 0;
    if ((actor->flags & ACTF_HUMANSUSPENDED) == 0) return;
    // The bit is cleared before the handler runs, so resume sees the computer in charge.
    actor->flags &= ~ACTF_HUMANSUSPENDED;
    if (actor->handlers.resume != nullptr) actor->handlers.resume(actor);
}

void take(ActorRecord* actor, int32_t controller)
{
    ActorRecord* before = ACT_controlled[controller];
    // Giving back comes first because the same actor may be retaken; done later, it would wipe his
    // new controller byte.
    if (before != nullptr) giveback(before);
    actor->lookat.word = 0;
    actor->controller = static_cast<uint8_t>(HUMAN + controller);
    actor->feedbackcooldown = 0;
    actor->holdticks = 0;
    actor->flags &= ~ACTF_HUMANSUSPENDED;
    ACT_controlled[controller] = actor;
}

} // namespace

int32_t USER_takecontrol(ActorRecord* actor, int32_t controller)
{
    if (actor == nullptr || controller < 0 || controller >= CONTROLLERS) return 0;
    if (USER_canswitch() == 0) return 0;
    take(actor, controller);
    return controller;
}

void USER_releasecontrol(ActorRecord* actor)
{
    if (actor != nullptr) giveback(actor);
}

void USER_autoswitch(ActorRecord* actor)
{
    if (actor == nullptr) return;
    bool follows = CAM_followsplayer() != 0;
    if (follows && CAM_followedplayer() != 0 && (GAME_play.flags & (PLAY_TURNOVER | PLAY_AUTOSWITCH)) == 0) return;
    if ((GAME_play.flags & PLAY_HUMANOFFENCE) == 0 || (actor->flags & ACTF_OFFENCE) == 0 || ACT_human(actor)) return;
    const uint8_t* list = USER_activelist();
    for (int32_t i = 0; i < CONTROLLERS && list[i] != LISTEND; ++i) {
        int32_t slot = list[i];
        if (slot >= CONTROLLERS || USER_controllerteam(slot) != GAME_play.offence) continue;
        // A refused switch still moves the camera to the new carrier and ends the search.
        if (USER_canswitch() != 0) {
            USER_releasecontrol(ACT_controlled[slot]);
            take(actor, slot);
        }
        if (follows) CAM_settarget(actor->figure);
        return;
    }
}

void (*USER_vibration)(int32_t slot, int32_t strength, int32_t time) = nullptr;

void USER_rumble(ActorRecord* actor, int32_t strength, int32_t time)
{
    // The mask strips the human mark: 67 is controller 3.
    if (actor != nullptr && ACT_human(actor) && USER_vibration != nullptr)
        USER_vibration(actor->controller & 0x3F, strength, time);
}
