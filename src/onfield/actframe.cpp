// The per-frame update of one player: his assignment step, the flight step,
// collisions, the animation he shows when no assignment animates him, and
// the counters that run by the frame's ticks.
#include "game/penalty.h"
#include "game/state.h"
#include "game/team.h"
#include "onfield/actor.h"
#include "onfield/assign.h"
#include "onfield/carry.h"
#include "onfield/coll.h"
#include "onfield/play.h"
#include "platform/framestate.h"
#include "plays/records.h"

namespace {

// Runs one player's frame as the callback of his figure. ACT_frame puts a default key into the
// shared animation request, lets the assignment step replace it, integrates the motion and then
// hands over to moving or standing, which turn the request into a running clip. The request is
// global and belongs to whichever actor is being updated, so the order of request, assignment,
// integration and clip must stay. Counters run by the frame's ticks, not by one per call.
constexpr int32_t RUNSPEED = 146037;         // distance per tick of the run cycles, x 256
constexpr int32_t POCKET = 0x500000;         // 5 yards either side of the snap spot
constexpr int32_t NEARSIDE = -60 * 0x100000; // the carrier's ready pose only in front of it

bool balllive()
{
    return (GAME_play.flags & PLAY_BALLLIVE) != 0;
}

bool playover()
{
    return GAME_play.whistledelay != 0 || GAME_play.postplaytimer != 0;
}

bool onoffence(const ActorRecord* actor)
{
    return (actor->flags & ACTF_OFFENCE) != 0;
}

// Whether the offence's play lists at least one pass receiver.
bool offencehasreceiver()
{
    int16_t side = GAME_play.offence;
    if (side < 0 || side > 1) return false;
    for (uint32_t place = 0; place < 5; ++place)
        if ((PLAY_receiver(GAME_teams[side].currentplay, place) & 0xF0) != 0) return true;
    return false;
}

// The first step after the snap while he has hardly been free.
void requestfirststep(ActorRecord* actor)
{
    if (actor->freeticks < 10 && balllive()) {
        // ACT_requestanim refills the shared context, so params[0] has to be written after it.
        // This request also replaces whatever the assignment asked for.
        ACT_requestanim(actor, ANIMKEY_FIRSTSTEP);
        ACT_animcontext.params[0] = offencehasreceiver() && onoffence(actor) ? 1 : 0;
    }
}

void startrequest(ActorRecord* actor)
{
    // A key that is already current is left alone; restarting it on each moving frame would hold
    // the clip at its beginning.
    if (ACT_requestedkey != actor->currentanim) {
        AnimContext copy = ACT_animcontext;
        ACT_startanim(actor, ACT_requestedkey, &copy);
    }
}

void crossings(ActorRecord* actor)
{
    DisplayObject* figure = actor->figure;
    int32_t line = GAME_play.line;
    bool offence = onoffence(actor);
    bool beyond = offence ? figure->y < line : figure->y > line;
    bool behind = offence ? figure->y > line : figure->y < line;
    // For the offence, y above the line stores his x once, on the first frame he is found there,
    // and y below the line clears it; the defence is mirrored. Standing exactly on the line
    // changes nothing.
    if (actor->crossingx != ACT_NOCROSSING && beyond)
        actor->crossingx = ACT_NOCROSSING;
    else if (actor->crossingx == ACT_NOCROSSING && behind)
        actor->crossingx = figure->x;
    if (offence && (actor->flags2 & ACTF2_LEFTPOCKET) == 0 && balllive()) {
        int32_t dx = figure->x - GAME_play.ballspotx;
        bool inpocket = figure->y < line && dx <= POCKET && dx >= -POCKET;
        // Sticky: once set it stays, even if he steps back in, until ACT_resetforplay clears it. A
        // dx of exactly 0x500000 still counts as inside.
        if (!inpocket) actor->flags2 |= ACTF2_LEFTPOCKET;
    }
}

void moving(ActorRecord* actor, int32_t ticks)
{
    DisplayObject* figure = actor->figure;
    if (BODY_has(figure, BODY_INCOLLISIONLIST)) COLL_test(figure);
    if (!BODY_has(figure, BODY_ANIMLOCK)) {
        requestfirststep(actor);
        startrequest(actor);
        // standing() waits while this bit is set, so clearing it lets the run clip give way as
        // soon as he stops.
        BODY_clear(figure, BODY_CLIPBUSY);
    }
    int32_t key = actor->currentanim;
    if (key == ANIMKEY_RUN || key == 52 || key == 56) {
        int32_t d = PHYS_vectorlength({actor->framestartx - figure->x, actor->framestarty - figure->y});
        // Dropping 8 bits here makes the quotient below come out in 1/256 steps, and the shift by
        // 8 then makes 0x10000 the normal pace. With 2 ticks pertick is 1140; a move of 0x40000
        // gives 229, so the speed is 0xE500, about 0.89. The result is held between 0x8000 and
        // 0x11999.
        int32_t pertick = static_cast<int32_t>((static_cast<int64_t>(ticks) * RUNSPEED) >> 8);
        if (pertick != 0) d = static_cast<int32_t>(static_cast<uint32_t>(d / pertick) << 8);
        if (d < 0x8000) d = 0x8000;
        if (d > 0x11999) d = 0x11999;
        ANIM_setspeed(figure, d);
    }
    crossings(actor);
}

void standing(ActorRecord* actor)
{
    DisplayObject* figure = actor->figure;
    if (BODY_has(figure, BODY_INCOLLISIONLIST)) COLL_test(figure);
    if (figure->z != 0) return;
    if (BODY_has(figure, BODY_CLIPBUSY)) {
        // A busy clip is normally left to finish; the first step is cut short once the ball is
        // dead.
        if (!balllive() && actor->currentanim == ANIMKEY_FIRSTSTEP) ACT_startanim(actor, ANIMKEY_STAND, nullptr);
        return;
    }
    switch (actor->currentanim) {
    case 0:
    case 1:
    case 7:
    case 25:
    case 31:
    case 40:
    case 45:
    case 46:
        return;
    case 36:
    case 39:
        // Key 45 is among the holding keys above, so the next standing frame leaves it in place.
        ACT_startanim(actor, 45, nullptr);
        return;
    default:
        break;
    }
    if (actor != ONF_play.carrier) {
        uint8_t front = actor->queue[0].opcode;
        int32_t key = ANIMKEY_STAND;
        if (!onoffence(actor) && front == 30) key = ANIMKEY_DEFREADY;
        if (balllive() && (front == 25 || front == 43 || front == 44 || front == 45)) key = ANIMKEY_DEFREADY;
        ACT_requestanim(actor, key);
        requestfirststep(actor);
        // DEFREADY already showing is kept, while STAND is started again each time its clip is no
        // longer busy.
        if (ACT_requestedkey != actor->currentanim || ACT_requestedkey == ANIMKEY_STAND) {
            AnimContext copy = ACT_animcontext;
            ACT_startanim(actor, ACT_requestedkey, &copy);
        }
        return;
    }
    bool stance = ACT_requestedkey == ANIMKEY_PASSSTANCE || ACT_requestedkey == 37;
    // The request still holds what ACT_frame or the assignment left there. When the ready pose
    // itself has run out, the test fails and he drops to STAND.
    if (stance && actor->currentanim != ANIMKEY_CARRIERREADY && balllive() && figure->y > NEARSIDE) {
        ACT_requestanim(actor, ANIMKEY_CARRIERREADY);
        ACT_animcontext.params[0] = actor->hand == 0 ? 1 : 0;
    } else {
        ACT_requestanim(actor, ANIMKEY_STAND);
    }
    AnimContext copy = ACT_animcontext;
    ACT_startanim(actor, ACT_requestedkey, &copy);
}

} // namespace

void ACT_frame(DisplayObject* figure)
{
    ActorRecord* actor = ACT_offigure(figure);
    if (actor == nullptr) return;
    int32_t ticks = VIEW_frameticks;
    ACT_updating = actor;
    ACT_requestanim(actor, ANIMKEY_RUN);
    if (actor == ONF_play.carrier && !playover()) {
        bool kick = (GAME_play.flags & PLAY_KICKPLAY) != 0;
        bool pass = (GAME_play.flags & PLAY_PASSPLAY) != 0;
        if ((GAME_play.flags & PLAY_RECEIVERICONS) != 0 || (actor->role == ROLE_QB && pass && !kick)) {
            ACT_requestanim(actor, ANIMKEY_PASSSTANCE);
            ACT_animcontext.params[0] = actor->hand == 0 ? 1 : 0;
        }
    }
    bool horizontal = BODY_vx(figure) != 0 || BODY_vy(figure) != 0;
    if ((actor->flags & ACTF_TURNING) != 0) {
        // Asking for the clip he already shows keeps startrequest from swapping it while he turns
        // on the move.
        if (horizontal && actor->currentanim != 41)
            ACT_requestanim(actor, actor->currentanim);
        else
            actor->flags &= ~ACTF_TURNING;
    }
    // Taken before the assignment and the integration, so moving() measures the whole frame's
    // travel.
    actor->framestartx = figure->x;
    actor->framestarty = figure->y;
    PEN_framechecks(actor);

    bool offence = onoffence(actor);
    bool free = offence ? actor->engaged == 0 : actor->blockersonhim == 0;
    if (free && actor->freeticks < 0x7000)
        actor->freeticks = static_cast<int16_t>(actor->freeticks + ticks > 0x7000 ? 0x7000 : actor->freeticks + ticks);
    if (!offence)
        actor->tacklecooldown = static_cast<uint8_t>(actor->tacklecooldown > ticks ? actor->tacklecooldown - ticks : 0);
    // Falling below zero rearms the counter and drops the hit flag: 1 with 2 ticks gives -1, then
    // 25.
    actor->feedbackcooldown = static_cast<int8_t>(actor->feedbackcooldown - ticks);
    if (actor->feedbackcooldown < 0) {
        actor->feedbackcooldown = 25;
        actor->flags2 &= ~ACTF2_FELTHIT;
    }

    bool benched = GAME_state.kind == GAMEKIND_PRACTICE && !offence && ACT_sidehidden[1] != 0;
    if (!benched) ASGN_frame(actor);
    // Cleared after the assignment step, which can therefore still read the previous frame's
    // value.
    actor->impactthisframe = 0;
    BODY_bonus(figure) = 0;
    PHYS_integrate(figure, ticks);

    // The velocity is read again because the assignment and the integration may both have changed
    // it since `horizontal` was taken.
    if (BODY_vx(figure) != 0 || BODY_vy(figure) != 0)
        moving(actor, ticks);
    else
        standing(actor);

    ANIM_lookatupdate(&actor->lookat, actor->figure);
    BODY_set(figure, BODY_FRICTION);
    // Fades by 2 per tick within 0 to 80: 90 with 2 ticks gives 86, stored as 80.
    int32_t impact = actor->impact - 2 * ticks;
    actor->impact = static_cast<int16_t>(impact < 0 ? 0 : impact > 80 ? 80 : impact);
    actor->holdticks = static_cast<uint8_t>(actor->holdticks > ticks ? actor->holdticks - ticks : 0);
    // Tested afresh, since the carrier may have changed during the steps above.
    if (actor == ONF_play.carrier) {
        if (ONF_play.ball != nullptr) COLL_resort(ONF_play.ball);
        CARRY_frame(actor);
    }
    ACT_updating = nullptr;
}
