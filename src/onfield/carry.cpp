// The ball carrier's end-of-frame checks (down by contact, the credited
// catch or recovery, the wait in his own end zone), his forward-progress
// record, and the whole-team orders: converge, pursue, the late-hit windows.
#include "onfield/carry.h"

#include "game/penalty.h"
#include "game/rules.h"
#include "game/state.h"
#include "game/team.h"
#include "onfield/actor.h"
#include "onfield/assign.h"
#include "onfield/ball.h"
#include "onfield/figure.h"
#include "onfield/penaltykind.h"
#include "onfield/play.h"
#include "onfield/playlog.h"
#include "onfield/user.h"
#include "platform/framestate.h"
#include "sound/fx.h"

// Decides when a ball carrier's play is over and where he is credited with having got to.
// CARRY_frame looks first for a knock-down, then counts down the pending possession credit, then
// runs the end-zone wait; the first and last can end the play and open the late-hit windows. The
// progress functions share this record: contact code marks it, CARRY_trackprogress advances it on
// live frames, and a backward heading resets it. The team orders at the end work through the
// actors' assignment queues.
CarryProgress CARRY_progress = {nullptr, CARRY_NOPROGRESS, CARRY_NOPROGRESS, 0, 0, -1};

namespace {

constexpr int32_t YARD = 0x100000;
constexpr int32_t OWNGOAL = -50 * YARD;
constexpr int32_t STOPANIM = 32;
constexpr int16_t HOLDRESTART = 60;
constexpr int16_t STOPAT = 25;
constexpr int16_t DOWNED = 1000;

bool balllive()
{
    return (GAME_play.flags & PLAY_BALLLIVE) != 0;
}

bool playover()
{
    return GAME_play.whistledelay != 0 || GAME_play.postplaytimer != 0;
}

void logat(uint8_t code, ActorRecord* actor, int32_t x, int32_t y)
{
    PLOG_staging.code = code;
    // 255 stands for no team when there is no actor.
    PLOG_staging.team = actor != nullptr ? GAME_teams[actor->team & 1].info[0] : 255;
    PLOG_staging.actor = actor;
    // The log keeps whole units, 16 to the yard, so the own goal line at -50 yards is stored as
    // -800.
    PLOG_staging.x = static_cast<int16_t>(x >> 16);
    PLOG_staging.y = static_cast<int16_t>(y >> 16);
    PLOG_add();
}

// A pending catch or recovery is credited now.
void creditpending()
{
    // The delay is cleared even if CARRY_logpossession finds nothing to log, so one possession
    // isn't credited twice.
    if (BALL_state.resultdelay <= 0) return;
    CARRY_logpossession();
    BALL_state.resultdelay = 0;
}

// The contact that put him down ends the play.
void downed(ActorRecord* carrier, bool keepcolliding)
{
    // The possession is credited before the tackle is logged and the play ended, because
    // CARRY_logpossession does nothing once the ball is no longer live.
    creditpending();
    // With no opponent on record the play goes on, but the ended-play flag is still cleared below.
    if (carrier->opponent != nullptr) {
        RULE_logtackle(carrier->opponent);
        if (!keepcolliding) BODY_clear(carrier->figure, BODY_COLLIDES);
        RULE_endplay(40, 210);
        ACT_latehitwindow();
    }
    carrier->flags2 &= ~ACTF2_ENDEDPLAY;
}

void downbycontact(ActorRecord* carrier)
{
    DisplayObject* figure = carrier->figure;
    bool down = BODY_has(figure, BODY_DOWN) || carrier->reachbottom == 0;
    if (figure->z != 0 || !down || !balllive() || GAME_play.whistledelay != 0) return;
    // Low to the ground isn't enough here: he must also have been hit. downed clears
    // ACTF2_ENDEDPLAY, so the next test can't end the same play a second time.
    if (carrier->reachbottom == 0 && carrier->impact != 0) downed(carrier, false);
    if ((carrier->flags2 & ACTF2_ENDEDPLAY) != 0) downed(carrier, carrier->queue[0].opcode == 53);
}

void countresult(ActorRecord* carrier, int32_t ticks)
{
    if (BALL_state.resultdelay <= 0) return;
    BALL_state.resultdelay = static_cast<int16_t>(BALL_state.resultdelay - ticks);
    if (BALL_state.resultdelay > 0) return;
    // A delay that has run out is held at 1 and not 0, so it stays pending while he is in the air,
    // on opcode 5 or the play is over. With 2 ticks a frame, 3 goes to 1, then to -1 and back to
    // 1, and is tried again each frame until the credit can be given.
    BALL_state.resultdelay = 1;
    if (playover() || carrier->figure->z != 0 || carrier->queue[0].opcode == 5) return;
    if (balllive()) CARRY_logpossession();
    BALL_state.resultdelay = 0;
}

// A catcher in his own end zone who neither runs out nor touches his
// controller stops, then downs the ball.
void postcatch(ActorRecord* carrier, int32_t ticks)
{
    int16_t& timer = BALL_state.postcatch;
    // A negative timer means the wait is off, and input can't switch it on again. While it is on,
    // any input from the user puts it back to 60 ticks.
    if ((carrier->flags & ACTF_HUMANSUSPENDED) != 0 && timer >= 0 && USER_anyinput(carrier) != 0) timer = HOLDRESTART;
    if (timer < 0) return;
    DisplayObject* figure = carrier->figure;
    // Under 25 ticks he is brought to a stop. If the figure is locked to an animation, the
    // velocity is still zeroed and the stop animation waits for the lock to go.
    if (timer < STOPAT && carrier->currentanim != STOPANIM) {
        BODY_vx(figure) = BODY_vy(figure) = 0;
        if (!BODY_has(figure, BODY_ANIMLOCK)) {
            BODY_clear(figure, BODY_MARKERS);
            ACT_startanim(carrier, STOPANIM, nullptr);
        }
    }
    timer = static_cast<int16_t>(timer - ticks);
    if (timer >= 0) {
        // Out of the end zone the wait is switched off by -1.
        if (figure->y >= OWNGOAL) timer = -1;
        return;
    }
    timer = 0;
    if (figure->y >= OWNGOAL) return;
    logat(BALL_state.previousstate == BALL_KICKOFF ? PLOG_KICKOFFENDZONE : PLOG_BALLDOWNED, carrier, figure->x,
          figure->y);
    RULE_endplay(10, 210);
    // The large value keeps the downing from being repeated on the following frames.
    timer = DOWNED;
    carrier->flags |= ACTF_SEQUENCE;
    ACT_latehitwindow();
}

void spotnow(const ActorRecord* carrier)
{
    CARRY_progress.spotanim = carrier->currentanim;
    CARRY_progress.spotfacing = ACT_getfacing(carrier);
}

// Gives every actor of the list (or of one side) the entry: over the front
// when he may be interrupted, else as his next one.
void order(ActorRecord* actor, const AssignmentEntry& entry, bool skiprepeat)
{
    // The animation lock counts as busy here, whereas window goes by the sequence flag alone. With
    // skiprepeat, an order already waiting as the next entry isn't queued again, so repeated calls
    // to ACT_converge don't pile up.
    bool busy = (actor->flags & ACTF_SEQUENCE) != 0 || BODY_has(actor->figure, BODY_ANIMLOCK);
    if (!busy)
        ASGN_replace(actor, &entry);
    else if (!skiprepeat || actor->queue[1].opcode != entry.opcode)
        ASGN_insertnext(actor, &entry);
}

void window(int32_t side, int32_t kind)
{
    for (int32_t slot = 0; slot < 11; ++slot) {
        ActorRecord* actor = ACT_lookup(side, slot);
        if (actor == nullptr) continue;
        bool busy = (actor->flags & ACTF_SEQUENCE) != 0;
        // An actor in the middle of a sequence gets the entry next with 25 in its second operand;
        // a free one gets it at once with 40.
        AssignmentEntry entry = {38, {static_cast<uint8_t>(kind), static_cast<uint8_t>(busy ? 25 : 40), 0}};
        if (busy)
            ASGN_insertnext(actor, &entry);
        else
            ASGN_replace(actor, &entry);
    }
}

} // namespace

void CARRY_frame(ActorRecord* carrier)
{
    if (carrier == nullptr) return;
    int32_t ticks = VIEW_frameticks;
    ONF_play.heldticks += ticks;
    if (GAME_play.postplaytimer != 0) {
        // In the last 15 ticks after the play the ball is made dead: set at half the height of the
        // carrier's lowest reach, with its spin and velocity zeroed.
        if (GAME_play.postplaytimer < 15 && ONF_play.carrier != nullptr) {
            DisplayObject* ball = ONF_play.ball;
            if (ball != nullptr) ball->z = (carrier->reachbottom / 2) << 16;
            BALL_loose(BALL_DEAD);
            for (int16_t& step : BALL_state.spin)
                step = 0;
            BALL_state.spinmode = 0;
            if (ball != nullptr) BODY_vx(ball) = BODY_vy(ball) = BODY_vz(ball) = 0;
        }
    } else {
        downbycontact(carrier);
    }
    countresult(carrier, ticks);
    // The live test is made afresh here because downbycontact may just have ended the play.
    if (balllive() && ONF_play.carrier != nullptr) postcatch(carrier, ticks);
}

void CARRY_logpossession()
{
    if (!balllive()) return;
    uint8_t code = 0;
    // How the ball was travelling before it was carried picks the log entry. A state not listed
    // logs nothing.
    switch (BALL_state.carriedstate) {
    case BALL_PITCHED:
        code = PLOG_HANDOFFRECEIVED;
        break;
    case BALL_PASSED:
        code = PLOG_PASSCAUGHT;
        break;
    case BALL_KICKOFF:
        code = PLOG_KICKOFFRECEIVED;
        break;
    case BALL_PUNTED:
        code = PLOG_PUNTRECEIVED;
        break;
    case BALL_LOOSE:
        code = PLOG_LOOSETAKEN;
        break;
    case BALL_SNAPPED:
        code = PLOG_SNAPLAUNCHED;
        break;
    default:
        return;
    }
    DisplayObject* ball = ONF_play.ball;
    logat(code, ONF_play.carrier, ball != nullptr ? ball->x : 0, ball != nullptr ? ball->y : 0);
    if (code == PLOG_PASSCAUGHT && GAME_state.kind != GAMEKIND_PRACTICE)
        SND_trackmarker(GAME_play.offence == 1 ? 9 : 1);
}

void CARRY_clearprogress()
{
    CARRY_progress = {nullptr, CARRY_NOPROGRESS, CARRY_NOPROGRESS, 0, 0, -1};
}

void CARRY_trackprogress()
{
    if (!balllive() || playover()) return;
    ActorRecord* carrier = ONF_play.carrier;
    CarryProgress& p = CARRY_progress;
    if (carrier == nullptr) {
        if (p.tracked != nullptr) CARRY_clearprogress();
        return;
    }
    int32_t bally = BALL_gety();
    // A new carrier starts from the ball's present y, so he doesn't inherit the progress of the
    // man before him.
    if (carrier != p.tracked) {
        p = {carrier, bally, bally, 0, 0, -1};
        return;
    }
    if (p.hold != -1) p.hold = static_cast<int16_t>(p.hold + VIEW_frameticks);
    p.currenty = bally;
    // Untouched, he is credited with the ball's y even when it falls, so ground he gives up freely
    // is lost. In contact the credit can rise but not drop.
    if (carrier->impact == 0 && (carrier->flags2 & ACTF2_ENDEDPLAY) == 0) {
        p.progressy = bally;
        if (p.hold == -1) {
            spotnow(carrier);
        } else if (p.hold >= 6) {
            p.hold = -1;
            spotnow(carrier);
        }
    } else if (bally > p.progressy) {
        p.progressy = bally;
        p.hold = -1;
        spotnow(carrier);
    }
}

void CARRY_markprogress(ActorRecord* carrier)
{
    // A further hit while he is already driven back behind his best spot restarts the count and
    // keeps the spot recorded earlier.
    if (BALL_gety() < CARRY_progress.progressy && CARRY_progress.hold != -1) {
        CARRY_progress.hold = 0;
        return;
    }
    spotnow(carrier);
    CARRY_progress.hold = 0;
}

void CARRY_resetprogress()
{
    CARRY_progress.progressy = CARRY_progress.currenty;
    CARRY_progress.hold = -1;
    if (ONF_play.carrier != nullptr) spotnow(ONF_play.carrier);
}

int32_t CARRY_checkbackward(int32_t heading)
{
    FieldVector v = {};
    PHYS_anglevector(heading & 0xFFF, &v, 0x10000);
    // Straight across the field isn't backward: 1024 gives 2048 and 3072 wraps to 0, neither above
    // 2048. Heading 2048 gives 3072 and resets the record.
    if (((heading + 1024) & 0xFFF) > 2048) CARRY_resetprogress();
    return v.y;
}

void ACT_converge()
{
    static constexpr AssignmentEntry CONVERGE = {13, {0, 0, 0}};
    for (ActorRecord* actor = ACT_listhead; actor != nullptr; actor = actor->next)
        order(actor, CONVERGE, true);
}

void ACT_allpursue()
{
    static constexpr AssignmentEntry PURSUE = {18, {0, 0, 0}};
    for (int32_t slot = 0; slot < ACT_count / 2; ++slot)
        if (ActorRecord* actor = ACT_lookup(GAME_play.defence, slot)) order(actor, PURSUE, false);
}

void ACT_latehitwindow()
{
    if (GAME_play.result != 0 || BALL_gety() <= OWNGOAL || GAME_play.down == -1) return;
    // After a turnover the sides change places, since the ball is then with the team listed as the
    // defence.
    int32_t side = (GAME_play.flags & PLAY_TURNOVER) != 0 ? GAME_play.defence : GAME_play.offence;
    if (PEN_getlevel(PENKIND_LATEHIT) != 0) window(side, PENKIND_LATEHIT);
    if (PEN_getlevel(PENKIND_PERSONALFOUL) != 0) window(1 - side, PENKIND_PERSONALFOUL);
}
