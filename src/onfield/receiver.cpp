// Receivers and defenders going for a ball in the air (12) and the catch
// attempt with its reach window (40).
#include "game/state.h"
#include "onfield/asgnhelpers.h"
#include "onfield/assign.h"
#include "onfield/ball.h"
#include "onfield/coll.h"
#include "onfield/defence.h"
#include "onfield/move.h"
#include "onfield/offence.h"
#include "onfield/play.h"
#include "onfield/steer.h"
#include "platform/framestate.h"
#include "scene/anim.h"

#include <cstdlib>

namespace {

// One yard of field position, with 20 fraction bits. Paces are 16.16 fractions of top speed, so
// FULLPACE is 1.0.
constexpr int32_t YARD = 0x100000;
constexpr int32_t FULLPACE = 0x10000;
constexpr uint8_t OP_STAND = 13, OP_BLOCK = 17, OP_BURST = 58, OP_CAUGHT = 6;
// The catching player's cylinder reaches higher and wider.
constexpr CollisionShape CATCHSHAPE = {0, 0, -26, 42, 10};
constexpr int16_t LOOKFOREVER = 0x7FFF;

using asgn::arg;
using asgn::rnd;
using asgn::s;
using offence::flag;
using offence::suspended;
using offence::ticks;

bool onoffence(const ActorRecord* actor)
{
    return (actor->flags & ACTF_OFFENCE) != 0;
}

int32_t quick(FieldVector v)
{
    return PHYS_octdistance(v.x, v.y);
}

// The time (16.16 game ticks) the actor needs to run the vector at his top pace.
int32_t reachtime(const ActorRecord* actor, FieldVector v)
{
    // At speed 100 the pace is 126197 a tick, so 10 yards take about 83 ticks. A pace of zero or
    // less counts as never arriving, and long times are capped to fit 32 bits.
    const int64_t pace = static_cast<int64_t>(actor->speed) * 128 + 113397;
    if (pace <= 0) return 0x7FFFFFFF;
    const int64_t t = static_cast<int64_t>(quick(v)) * 65536 / pace;
    return t > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int32_t>(t);
}

// Defenders reckon with four fifths of the running time, 83 ticks becoming about 66, so they judge
// more balls reachable. The 64-bit product matters because reachtime can return the largest int32.
int32_t scaled(int32_t t)
{
    return static_cast<int32_t>(static_cast<int64_t>(t) * 4 / 5);
}

// A y offset grown by the lateness, kept within the field's reach.
int32_t latey(int32_t y, int64_t add)
{
    // The sum stays in 64 bits until it is clamped, since a capped running time times 16 would not
    // fit 32.
    const int64_t v = y + add;
    constexpr int64_t FAR = int64_t{200} * YARD;
    return static_cast<int32_t>(v > FAR ? FAR : (v < -FAR ? -FAR : v));
}

// The spot 4 yards from the landing spot toward the ball.
FieldVector nearpoint(DisplayObject* ball)
{
    FieldVector toward = {};
    PHYS_anglevector(PHYS_vectorangle({ball->x - ONF_play.landing.x, ball->y - ONF_play.landing.y}), &toward, 4 * YARD);
    return {ONF_play.landing.x + toward.x, ONF_play.landing.y + toward.y};
}

// True when both the landing spot and the actor are short of the line; defenders then drop the y
// part of their goal and move only sideways.
bool behindline(const ActorRecord* actor)
{
    return ONF_play.landing.y < GAME_play.line && actor->figure->y < GAME_play.line;
}

bool headtracking(const ActorRecord* actor)
{
    return actor->lookat.chain != nullptr;
}

// ---- opcode 12, going for the ball: W0 wait, W1 pace, W2 facing heading, W3
// decision timer, W4 heading (-1 none) ------------------------------------------------

uint16_t gostart(ActorRecord* actor)
{
    // A suspended actor keeps his scratch words as they are.
    if (suspended(actor)) return 0;
    // No burst or catch attempt starts until these 15 ticks have run down. The zero decision timer
    // makes the first update decide at once, and heading -1 holds the steering until then.
    s(actor, 0) = 15;
    s(actor, 1) = FULLPACE;
    s(actor, 2) = 0;
    s(actor, 3) = 0;
    s(actor, 4) = -1;
    return 0;
}

// The defender's goal by variant; the dive wish into *dive.
void defendergoal(ActorRecord* actor, DisplayObject* ball, FieldVector* goal, bool* dive)
{
    DisplayObject* figure = actor->figure;
    const int32_t flight = BALL_state.flightleft;
    // Flight time is brought to 16.16 to compare with the running time; the 0x4000 added to it
    // below allows a quarter tick of lateness.
    const int32_t f = flight * 65536;
    int32_t e = scaled(reachtime(actor, *goal));
    switch (arg(actor, 0)) {
    case 0:
    case 1: {
        // When he would be late, or in variant 1, the defender tries to cut the ball off 4 yards
        // before the landing spot, provided it lands more than 3 yards past the line.
        if ((e >= f + 0x4000 || arg(actor, 0) == 1) && ONF_play.landing.y - GAME_play.line > 3 * YARD) {
            const FieldVector p = nearpoint(ball);
            const FieldVector top = {p.x - figure->x, p.y - figure->y};
            const int32_t ep = scaled(reachtime(actor, top));
            const int64_t t = flight;
            const int64_t height = ball->z + BODY_vz(ball) * t - 1664 * t * t;
            // The earlier spot is taken only if he gets there in time and the ball's computed
            // height at the end of its flight is under 3 yards.
            if (ep < f + 0x4000 && flight > 8 && height < 3 * YARD) {
                *goal = top;
                e = ep;
            }
        }
        // Variant 1 turns into 0 here, so its unconditional try for the earlier spot happens at
        // one decision only.
        actor->queue[0].args[0] = 0;
        if (e < f + 0x4000) {
            if (behindline(actor)) goal->y = 0;
            const int32_t length = quick(*goal);
            *dive = f < e && length > 5 * YARD / 2 && length < 10 * YARD && BALL_state.ticksfree <= 9;
        } else {
            // Too late for the spot, he runs deeper by a yard for each tick of estimated running
            // time: 20 ticks move the goal 20 yards toward +y.
            goal->y = latey(goal->y, int64_t{16} * e);
            if (behindline(actor)) goal->y = 0;
            *dive = rnd(100) < 5;
        }
        break;
    }
    case 2:
        // Variant 2 goes two yards deeper per tick of running time and brings the sideways
        // distance one yard in.
        goal->y = latey(goal->y, (int64_t{e} * 0x200000) >> 16);
        goal->x += goal->x > 0 ? -YARD : YARD;
        break;
    case 3: {
        const FieldVector p = nearpoint(ball);
        *goal = {p.x - figure->x, p.y - figure->y};
        break;
    }
    default: {
        FieldVector back = {};
        // The other variants aim one yard back from the landing spot along the ball's path.
        PHYS_anglevector((PHYS_vectorangle({BODY_vx(ball), BODY_vy(ball)}) + 2048) & 0xFFF, &back, YARD);
        goal->x += back.x;
        goal->y += back.y;
        *dive = rnd(100) < 15 && quick(*goal) > 5 * YARD;
        break;
    }
    }
}

// One decision; 1 when the step ends (the entry may have been handed on).
int32_t godecide(ActorRecord* actor, DisplayObject* ball)
{
    DisplayObject* figure = actor->figure;
    if (!ONF_play.landingset) {
        // The later test wins: a dead ball without a carrier leads to idle even for an offence
        // player on a punt.
        uint8_t next = OP_STAND;
        if (ONF_play.ballstate == BALL_PUNTED && onoffence(actor)) next = OP_BLOCK;
        if (ONF_play.carrier == nullptr && ONF_play.ballstate == BALL_DEAD) next = ASGN_IDLE;
        return ASGN_frontbecomes(actor, next);
    }
    FieldVector goal = {ONF_play.landing.x - figure->x, ONF_play.landing.y - figure->y};
    if (!onoffence(actor)) {
        bool dive = false;
        defendergoal(actor, ball, &goal, &dive);
        // The wish to dive is granted only after the starting wait and with more than 24 ticks of
        // flight left. Returning 2 ends this update without steering, as the burst is now in
        // front.
        if (dive && s(actor, 0) == 0 && BALL_state.flightleft > 24) {
            ACT_move(actor, ACT_getfacing(actor), 0);
            AssignmentEntry burst = {OP_BURST, {static_cast<uint8_t>(PHYS_vectorangle(goal) / 16), 0, 0}};
            ASGN_pushfront(actor, &burst);
            return 2;
        }
    }
    const int32_t length = quick(goal);
    // Within half a yard of the goal he gets no heading, so gosteer is skipped and he is not
    // driven back and forth over the spot.
    if (length < YARD / 2) {
        s(actor, 4) = -1;
        return 0;
    }
    s(actor, 1) = FULLPACE;
    const int32_t left = BALL_state.flightleft;
    // Close to the goal with time in hand he slows down to arrive with the ball. With 2 yards to
    // go, 28 ticks left and speed 100, need is 22528 against a rate of 121589, a pace of about
    // 0.19. Requiring 16 ticks keeps the divisor at 4 or more.
    if (length < 5 * YARD / 2 && left >= 16) {
        const int32_t need = (length >> 4) / (left - 12) * 3 / 4 + 0x4000;
        const int32_t rate = actor->speed * 128 + 108789;
        if (rate >= need) s(actor, 1) = static_cast<int32_t>(static_cast<int64_t>(need) * 65536 / rate);
    }
    s(actor, 4) = PHYS_vectorangle(goal);
    // The facing matters only at reduced pace, where a defender watches the ball while an offence
    // player faces the way he runs.
    s(actor, 2) = onoffence(actor) ? s(actor, 4) : PHYS_vectorangle({ball->x - figure->x, ball->y - figure->y});
    return 0;
}

void lookatball(ActorRecord* actor, DisplayObject* ball)
{
    if (BODY_vz(ball) < 0 && ball->z > YARD) {
        if (headtracking(actor)) return;
        const int32_t chance = onoffence(actor) ? actor->awareness / 8 + 10 : actor->awareness / 16 + 4;
        // One roll per elapsed tick keeps the odds the same at any frame rate. Awareness 200 gives
        // an offence player 35 in 200 each tick and a defender 16.
        for (int32_t t = 0; t < ticks(); ++t) {
            if (rnd(200) < chance) {
                ANIM_lookatfor(&actor->lookat, actor->figure, ball, LOOKFOREVER);
                return;
            }
        }
        return;
    }
    if (headtracking(actor)) ANIM_lookatdetach(&actor->lookat, actor->figure);
}

// Must not be called with heading -1, which would pass for a leftward or rightward course. The
// bent heading is local, so word 4 keeps the wanted one.
void gosteer(ActorRecord* actor)
{
    DisplayObject* figure = actor->figure;
    int32_t heading = s(actor, 4);
    // Past 23.5 yards and still heading outward, he loses half his sideways speed and runs along
    // the line instead: 1500 becomes 2047 and 600 becomes 0.
    if (heading < 2047 && figure->x > 47 * YARD / 2) {
        BODY_vx(figure) /= 2;
        heading = heading > 1022 ? 2047 : 0;
    } else if (heading >= 2047 && figure->x < -47 * YARD / 2) {
        BODY_vx(figure) /= 2;
        heading = heading > 3070 ? 0 : 2047;
    }
    // Beyond 58.5 yards a heading toward +y is turned sideways to the side it already leans to.
    if (figure->y > 117 * YARD / 2 && ((heading + 1023) & 4095) < 2047) {
        BODY_vy(figure) /= 2;
        heading = heading < 2047 ? 1023 : 3071;
    }
    if (s(actor, 1) == FULLPACE)
        ACT_move(actor, heading, 0);
    else
        ACT_moveface(actor, heading, s(actor, 2), s(actor, 1));
}

// The catch moment near the end of the flight.
void catchmoment(ActorRecord* actor, DisplayObject* ball)
{
    DisplayObject* figure = actor->figure;
    const bool offence = onoffence(actor);
    // Offence players may try from 22 ticks before the ball comes down, defenders from 16; variant
    // 2 never tries here.
    if (arg(actor, 0) == 2 || BALL_state.flightleft > (offence ? 22 : 16)) return;
    const bool tipped = flag(PLAY_TIPPED);
    if (tipped && ball->z <= 13 * YARD / 8) return;
    FieldVector goal = {ONF_play.landing.x - figure->x, ONF_play.landing.y - figure->y};
    if (!offence) {
        FieldVector toward = {};
        PHYS_anglevector(PHYS_vectorangle({ball->x - ONF_play.landing.x, ball->y - ONF_play.landing.y}), &toward, YARD);
        goal.x += toward.x;
        goal.y += toward.y;
        if (behindline(actor)) goal.y = 0;
    }
    // Shifting to 16.16 yards first lets the squares fit 64 bits, so distances compare without a
    // root: 36 * SQYARD means 6 yards.
    const int64_t gx = goal.x >> 4, gy = goal.y >> 4;
    const int64_t q = gx * gx + gy * gy; // square yards in 32.32
    constexpr int64_t SQYARD = int64_t{1} << 32;
    if (offence) {
        if (q > 36 * SQYARD) {
            s(actor, 4) = PHYS_vectorangle(goal);
            return;
        }
        // In the last 8 ticks an offence player within 6 yards tries the catch without the path
        // tests below, unless the ball was tipped.
        if (BALL_state.flightleft < 8 && s(actor, 0) == 0 && !tipped) {
            ASGN_pushcatch(actor, 1);
            return;
        }
    }
    if (q >= 25 * SQYARD) return;
    const FieldVector fromball = {figure->x - ball->x, figure->y - ball->y};
    // How far the player stands off the ball's line of flight, seen from the ball: 0 means
    // directly in its path, and 341 is about 30 degrees.
    const int32_t a =
        std::abs(ANGLE_fold(PHYS_vectorangle({BODY_vx(ball), BODY_vy(ball)}), PHYS_vectorangle(fromball)));
    const bool inline_ = a < 341 || quick(fromball) < 3 * YARD / 2;
    // He must be nearer to the ball than the landing spot is, so that it reaches him before it
    // comes down.
    const bool nearer = quick(fromball) < PHYS_octdistance(ONF_play.landing.x - ball->x, ONF_play.landing.y - ball->y);
    if (inline_ && nearer && s(actor, 0) == 0 && figure->y < ONF_play.landing.y) {
        if (!offence) {
            if (a <= 226) {
                ASGN_pushcatch(actor, 1);
            } else if (ball->z < 5 * YARD / 2) {
                ASGN_pushcatch(actor, 0);
                return;
            }
        } else if (a < 398) {
            ASGN_pushcatch(actor, 1);
            return;
        }
    }
    s(actor, 4) = PHYS_vectorangle(goal);
}

uint16_t goupdate(ActorRecord* actor)
{
    if (ASGN_postplayhandover(actor)) return 1;
    // The wait runs down even when there is no ball.
    s(actor, 0) = s(actor, 0) > ticks() ? s(actor, 0) - ticks() : 0;
    DisplayObject* ball = ONF_play.ball;
    if (ball == nullptr) return 0;
    s(actor, 3) -= ticks();
    if (s(actor, 3) < 0) {
        // Awareness 95 gives 10 ticks between decisions, halved to 5 for offence players and for
        // defenders when PLAY_HUMANDEFENCE is not set.
        int32_t reload = (255 - actor->awareness) >> 4;
        if (onoffence(actor) || !flag(PLAY_HUMANDEFENCE)) reload /= 2;
        s(actor, 3) = reload;
        const int32_t step = godecide(actor, ball);
        if (step == 1) return 1;
        if (step == 2) return 0;
    }
    lookatball(actor, ball);
    if (s(actor, 4) != -1) gosteer(actor);
    // Runs after the steering, so a heading it sets takes effect at the next update unless a new
    // decision replaces it.
    catchmoment(actor, ball);
    return 0;
}

// ---- opcode 40, the catch attempt: W0 style timer, W1 catch heading -----------------

uint16_t catchstart(ActorRecord* actor)
{
    DisplayObject* figure = actor->figure;
    const uint8_t kind = arg(actor, 0), style = arg(actor, 1);
    // Kinds 0 and 3 get the tall reach window and the wider shape, kind 1 a lower top with the
    // normal shape. Other kinds keep the window they had.
    if (kind == 0 || kind == 3) {
        actor->reachtop = 42;
        actor->reachbottom = 1;
        COLL_setshape(figure, &CATCHSHAPE);
    } else if (kind == 1) {
        actor->reachtop = 26;
        actor->reachbottom = 1;
    }
    BODY_set(figure, BODY_ANIMLOCK);
    DisplayObject* ball = ONF_play.ball;
    // Style 1 stops the player and turns him to the ball. It does not set BODY_CLIPBUSY here, and
    // catchupdate ends the attempt as soon as it finds that flag clear.
    if (style == 1) {
        actor->flags |= ACTF_SEQUENCE;
        BODY_vx(figure) = 0;
        BODY_vy(figure) = 0;
        if (ball != nullptr) ACT_setfacing(actor, PHYS_vectorangle({ball->x - figure->x, ball->y - figure->y}));
    } else {
        BODY_set(figure, BODY_CLIPBUSY);
        s(actor, 0) = 0;
        if (style == 0) {
            // Must come after the kind's window, whose bottom of 1 it overrides.
            actor->reachbottom = 0;
            actor->flags |= ACTF_SEQUENCE;
        }
    }
    s(actor, 1) = ACT_getfacing(actor);
    if (!headtracking(actor) && ball != nullptr) ANIM_lookatfor(&actor->lookat, figure, ball, LOOKFOREVER);
    return 0;
}

uint16_t catchend(ActorRecord* actor)
{
    DisplayObject* figure = actor->figure;
    // Style 0 passes to the next opcode with the reach window, shape, sequence flag and animation
    // lock still in force; the other styles restore them below.
    if (arg(actor, 1) == 0) {
        ANIM_lookatdetach(&actor->lookat, figure);
        return ASGN_frontbecomes(actor, OP_CAUGHT);
    }
    actor->reachtop = 37;
    actor->reachbottom = 8;
    COLL_setshape(figure, &COLL_PLAYERSHAPE);
    actor->flags &= ~ACTF_SEQUENCE;
    BODY_clear(figure, BODY_ANIMLOCK);
    ANIM_lookatdetach(&actor->lookat, figure);
    return 1;
}

uint16_t catchupdate(ActorRecord* actor)
{
    DisplayObject* figure = actor->figure;
    const uint8_t style = arg(actor, 1);
    if (style == 2) {
        s(actor, 0) += ticks();
        // Style 2 is bounded by its own timer: after more than 45 ticks the clip flag is cleared
        // and the attempt ends.
        if (s(actor, 0) > 45) {
            BODY_clear(figure, BODY_CLIPBUSY);
            return catchend(actor);
        }
    }
    if (!BODY_has(figure, BODY_CLIPBUSY)) return catchend(actor);
    DisplayObject* ball = ONF_play.ball;
    // A rising ball ends styles 1 and 2 early, since it is no longer coming down to the player.
    if ((style == 1 || style == 2) && !suspended(actor) && ball != nullptr && BODY_vz(ball) > 0) return catchend(actor);
    // Style 2 keeps moving along the heading taken at the start, at 0.6 of full pace.
    if (style == 2) ACT_moveface(actor, s(actor, 1), s(actor, 1), 39321);
    return 0;
}

} // namespace

// Writes *out only when it returns true, for opcodes 12 and 40.
bool ASGN_receiverrows(uint32_t opcode, AssignmentHandlers* out)
{
    switch (opcode) {
    case 12:
        *out = {gostart, goupdate, nullptr, ASGN_yes, gostart};
        return true;
    case 40:
        *out = {catchstart, catchupdate, nullptr, ASGN_no, ASGN_no};
        return true;
    default:
        return false;
    }
}
