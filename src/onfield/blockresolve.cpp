// Line play's resolution: every frame of a live ball each engaged pair is a
// contest of ratings with random rolls that damps the rusher, pushes or
// turns the pair, lets the rusher slide off or the blocker shadow him, and
// now and then knocks one of them down; a second blocker makes it a double team.
#include "game/state.h"
#include "onfield/actor.h"
#include "onfield/coll.h"
#include "onfield/line.h"
#include "onfield/lineshared.h"
#include "onfield/play.h"

using namespace line;

namespace {

// The first two opcodes earn the rusher a bonus in pass plays; the last ends an engagement early
// in runtimer.
constexpr uint8_t OP_PURSUE = 18, OP_RUSH = 22, OP_RELEASED = 52;
constexpr int32_t PUSH_PERTICK = 37449; // 0.5714 (16.16) a tick
constexpr int32_t ONE = 0x10000;
// 65536 / 6 rounded down: the share of speed a rusher keeps per step when the blocker's margin is
// largest.
constexpr int32_t SIXTH = 10922;

void shift(ActorRecord* actor, FieldVector d)
{
    actor->figure->x += d.x;
    actor->figure->y += d.y;
}

void damp(ActorRecord* rusher, int32_t factor)
{
    DisplayObject* f = rusher->figure;
    // The factor is the share of speed kept, in 16.16. Under hold it becomes zero, so the rusher
    // stops whatever the contest said.
    if (BLOCK_state.hold != 0) factor = 0;
    BODY_vx(f) = FX_mul(BODY_vx(f), factor, 16);
    BODY_vy(f) = FX_mul(BODY_vy(f), factor, 16);
}

// The rusher's push heading, taken from his facing when he has none.
int32_t pushheading(ActorRecord* rusher)
{
    // The facing is stored, not just returned, so later pushes and turns keep the same heading
    // while the rusher himself is being turned.
    if (rusher->deferredheading == -1) rusher->deferredheading = static_cast<int16_t>(ACT_getfacing(rusher));
    return rusher->deferredheading;
}

// The engagement's timer runs down; at its end (or when the rusher has been
// released) the pair comes apart, the frame's contest still going on.
void runtimer(ActorRecord* blocker, ActorRecord* rusher)
{
    blocker->engaged = static_cast<int16_t>(blocker->engaged - ticks());
    if (blocker->engaged > 0 && front(rusher) != OP_RELEASED) return;
    // The blocker's own link to the rusher is left in place; with engaged at zero BLOCK_frame
    // passes him by from the next frame on.
    blocker->engaged = 0;
    // The rusher gets his ordinary shape back only when no other blocker holds him, the same rule
    // as in BLOCK_release.
    if (--rusher->blockersonhim <= 0) {
        rusher->blockersonhim = 0;
        COLL_setshape(rusher->figure, &COLL_PLAYERSHAPE);
    }
    rusher->blocktarget = nullptr;
}

// The victim goes down by the other: his words 40 and the fall pending, the
// other's 10; the links point at each other.
void knock(ActorRecord* victim, ActorRecord* by)
{
    victim->impact = 40;
    victim->knockdownpending = 1;
    victim->knockedby = by;
    by->impact = 10;
    by->knockedby = victim;
}

// A wear roll of a blocking rating above 10; the rating drops by the frame's ticks.
void wear(uint8_t* rating, int32_t percent)
{
    // Ratings of 10 or less no longer wear. The floor at zero below keeps the unsigned byte from
    // wrapping round when a long frame takes more than is left.
    if (*rating <= 10 || rnd(100) >= percent) return;
    *rating = static_cast<uint8_t>(*rating > ticks() ? *rating - ticks() : 0);
}

// The pair turns about its midpoint by the step toward the rusher's push heading.
void rotate(ActorRecord* blocker, ActorRecord* rusher, int32_t step)
{
    FieldVector r = between(at(blocker), at(rusher));
    FieldVector half = {r.x / 2, r.y / 2};
    FieldVector mid = {blocker->figure->x + half.x, blocker->figure->y + half.y};
    // The true half length: the quick octagonal one would push the pair
    // apart by up to an eighth at every turn.
    int32_t radius = PHYS_vectorlength(half);
    int32_t angle = PHYS_vectorangle(r);
    int32_t wanted = ANGLE_fold(pushheading(rusher), angle);
    // Limits the turn to the step without overshooting: with a step of 6, a wanted 4 turns 4 and a
    // wanted -20 turns -6.
    angle += wanted > 0 ? (wanted < step ? wanted : step) : (-wanted < step ? wanted : -step);
    FieldVector out;
    PHYS_anglevector(ANGLE_wrap(angle), &out, radius);
    // Both are placed at the same distance from the midpoint on opposite sides, so the pair turns
    // without changing its gap.
    rusher->figure->x = mid.x + out.x;
    rusher->figure->y = mid.y + out.y;
    blocker->figure->x = mid.x - out.x;
    blocker->figure->y = mid.y - out.y;
}

// The blocker moves by the rate (16.16) of his offset to the point at the
// distance from the rusher along the heading.
void shadow(ActorRecord* blocker, const ActorRecord* rusher, int32_t heading, int32_t dist, int32_t rate)
{
    FieldVector out;
    PHYS_anglevector(heading, &out, dist);
    FieldVector d = {rusher->figure->x + out.x - blocker->figure->x, rusher->figure->y + out.y - blocker->figure->y};
    shift(blocker, {FX_mul(d.x, rate, 16), FX_mul(d.y, rate, 16)});
}

// Only the blocker turns; the rusher's heading is untouched. The desired heading is set along with
// the facing so that the two agree.
void faceeach(ActorRecord* blocker, const ActorRecord* rusher)
{
    int32_t a = anglefrom(blocker, rusher);
    ACT_setfacing(blocker, a);
    blocker->desiredheading = static_cast<int16_t>(a);
}

// The offence's side skill: 0 and 2 change the rusher's values.
int32_t sideskill()
{
    return GAME_sideskill(GAME_play.offence);
}

// Adjusts the blocker's values u, o and v and the rusher's t, a and w after the rolls are in.
// BLOCK_resolve later halves all but v and w, so a bonus of 80 on o counts 40 there.
void bonuses(BlockContest& c, const ActorRecord* b, const ActorRecord* r)
{
    if (passplay()) {
        c.w += 30;
        c.o += 30;
        if (front(r) == OP_RUSH || front(r) == OP_PURSUE) c.t += 20;
    } else {
        if (!mirrored()) {
            int32_t natural = naturalposition(b);
            if (natural >= ROLE_LT && natural <= ROLE_RT) {
                c.u += 60;
                c.v += 10;
            }
            if (!pastline()) {
                // Holes 0, 1, 8 and up give the blocker a further 80 on the value that lets him
                // shadow the rusher.
                if (BLOCK_state.hole < 2 || BLOCK_state.hole > 7) c.o += 80;
                c.o += 30;
                c.v += 60;
            }
            if (kickplay()) c.u += 40;
            if (handoffplay() && !pastline()) {
                // Holes lie 1.75 yards apart with number 4 at the ball spot, so hole 6 is 3.5
                // yards to one side. Blockers within 1.5 yards of it get the extra push.
                int32_t hole = GAME_play.ballspotx + (BLOCK_state.hole - 4) * (7 * YARD / 4);
                if (absolute(hole - b->figure->x) < 3 * YARD / 2) {
                    c.o += 40;
                    c.v += 30;
                    c.u += 80;
                }
            }
        }
        if (!flag(PLAY_HUMANOFFENCE)) {
            if (mirrored()) {
                c.o += 30;
            } else {
                c.o += 80;
                c.u += 40;
                c.v += 60;
            }
        }
    }
    // The run guess from BLOCK_setup counts only in the first 15 ticks after the snap: a read
    // helps the blocker, a play without a handoff costs him, and no guess gives him a small gain.
    if (BLOCK_state.snapticks < 15) {
        if (BLOCK_state.runguess == RUNGUESS_READ) {
            c.u += 50;
            c.o += 100;
        } else if (BLOCK_state.runguess == RUNGUESS_NOHANDOFF) {
            c.u -= 40;
            c.o -= 20;
        } else {
            c.o += 30;
        }
    }
    int32_t skill = sideskill();
    if (skill == 0) {
        c.t -= 50;
        c.a -= 75;
        c.w -= 50;
    } else if (skill == 2) {
        c.t += 50;
        c.a += 50;
        c.w += 40;
    }
    if (ACT_human(r)) {
        c.t += 40;
        c.a += 65;
        c.w += 50;
    }
}

} // namespace

BlockContest BLOCK_contest(ActorRecord* b, ActorRecord* r)
{
    const bool passblocking = passplay() || kickplay();
    // A pointer is kept because wear lowers the rating in the player's record. The value is copied
    // first, so this frame's contest still uses the rating from before the wear.
    uint8_t* rating = passblocking ? &b->passblocking : &b->runblocking;
    const int32_t blk = *rating;
    wear(rating, passblocking ? 10 : 20);
    // Three contests share the record: u against t decides the push, o against a whether the
    // blocker can shadow or is turned, and v against w who may be knocked down.
    BlockContest c;
    c.u = (b->weight + blk) / 3 + rnd(200);
    c.t = (r->tackling + r->weight) / 3 + rnd(200);
    c.o = (b->agility / 2 + blk + b->awareness) / 4 + rnd(300);
    c.a = (r->tackling + r->agility / 2 + r->awareness) / 4 + rnd(300);
    c.v = (b->weight + blk + b->agility / 2 + b->awareness) / 3 + rnd(200);
    c.w = (r->tackling + r->weight + r->agility / 2 + r->awareness) / 3 + rnd(200);
    bonuses(c, b, r);
    return c;
}

// The margin must not be negative, since the second divisor reaches zero at -50. A margin of 0
// leaves the speed whole and gives no push.
void BLOCK_pushfactors(int32_t e, int32_t ticks, int32_t* damping, int32_t* push)
{
    int32_t g = ONE, h = SIXTH;
    if (e < 300) {
        g = (e << 16) / 300;
        // A margin of 100 keeps 50 / 150, a third of the speed, and gives a third of the full
        // push. Over 3 ticks the third becomes about 1/81, while the push is three times as large.
        h = (50 << 16) / (e + 50);
    }
    // Squared once for every tick beyond the first: 3 ticks give the 4th power.
    for (int32_t i = 1; i < ticks; ++i)
        h = FX_mul(h, h, 16);
    *damping = h;
    *push = g * ticks;
}

int32_t BLOCK_knockdownroll(int32_t n)
{
    // The cast makes a negative n a large range: -10 becomes 65526, which leaves the fall very
    // unlikely.
    return RAND_range(static_cast<uint16_t>(n)) < 4 ? 1 : 0;
}

void BLOCK_frame()
{
    if (!balllive()) return;
    for (int32_t slot = 0; slot < 11; ++slot) {
        ActorRecord* b = ACT_lookup(GAME_play.offence, slot);
        if (b != nullptr && b->blocktarget != nullptr && b->engaged != 0) BLOCK_resolve(b);
    }
}

void BLOCK_resolve(ActorRecord* b)
{
    ActorRecord* r = b->blocktarget;
    if (r == nullptr) return;
    if (ActorRecord* second = r->blockpartner) {
        // A second blocker with no target of his own joins in; one who has a target is unpaired
        // and the rusher is fought by this blocker alone.
        if (second->blocktarget == nullptr) {
            BLOCK_resolvedouble(b);
            // Resetting his free ticks keeps the matching from sending the helper to a new threat
            // right away.
            second->freeticks = 0;
            // The pairing lasts one frame, so the double team must be paired again before each
            // frame it is to count in.
            BLOCK_unpairdouble(r);
            return;
        }
        BLOCK_unpairdouble(r);
    }
    runtimer(b, r);
    BlockContest c = BLOCK_contest(b, r);

    const int32_t n = ticks();
    c.u /= 2;
    c.o /= 2;
    c.t /= 2;
    c.a /= 2;
    // Positive means the blocker wins. Halved values of 120 and 90 over 2 ticks give 60, so longer
    // frames reach the thresholds below sooner.
    const int32_t d = (c.u - c.t) * n;
    const int32_t k = (c.o - c.a) * n;
    const int32_t f = absolute(anglefrom(r, b) - ACT_getfacing(r)) & 0xFFF;
    // The margin is taken without the ticks, because BLOCK_pushfactors applies them itself.
    const int32_t e = absolute(c.u - c.t);
    int32_t h = 0, g = 0;
    BLOCK_pushfactors(e, n, &h, &g);

    // A rusher who wins clearly keeps three quarters of his speed whatever the factor says.
    damp(r, d <= -50 ? 3 * ONE / 4 : h);

    if (upright(b) && upright(r)) {
        int32_t l = n * PUSH_PERTICK;
        int32_t heading = 0;
        if (d < 0) {
            // A winning rusher drives at a third of the base rate along his push heading. A
            // winning blocker drives at three quarters, with half as much again outside pass
            // plays.
            l /= 3;
            heading = pushheading(r);
        } else {
            l -= l / 4;
            if (!passplay()) g += g / 2;
            heading = f;
        }
        if (!passplay()) {
            FieldVector push;
            PHYS_anglevector(heading, &push, FX_mul(l, g, 16));
            // Both move by the same vector, so the push does not change the gap between them.
            shift(b, push);
            shift(r, push);
        }
        // A larger margin for the rusher shrinks the range and makes the fall likelier, while the
        // blocker's awareness, agility and extra weight widen it. A sum below zero wraps to a
        // large range.
        if (c.w > c.v) {
            uint32_t limit =
                static_cast<uint16_t>(c.v - c.w + b->awareness + b->agility / 2 + b->weight - r->weight + rnd(100));
            if (RAND_range(limit) < 4) knock(b, r);
        } else if (c.v > c.w) {
            uint32_t limit =
                static_cast<uint16_t>(r->agility / 2 + r->weight + r->awareness + c.w + rnd(100) - c.v - b->weight);
            if (RAND_range(limit) < 4) knock(r, b);
        }
    }

    int32_t k2 = k + (passplay() ? 0 : 30) + (kickplay() && hasdown() ? 30 : 0);
    FieldVector target = {ONF_play.ball != nullptr ? ONF_play.ball->x : GAME_play.ballspotx,
                          ONF_play.ball != nullptr ? ONF_play.ball->y : GAME_play.line};
    // On a handoff still behind the line the blocker guards the hole, not the ball: a point 6
    // yards behind him, at the ball spot for hole 4 and 1.75 yards further for each hole.
    if (handoffplay() && !pastline())
        target = {GAME_play.ballspotx + BLOCK_state.hole * (7 * YARD / 4) - 7 * YARD, b->figure->y - 6 * YARD};
    const int32_t toward = PHYS_vectorangle(between(at(r), target));
    const int32_t off = absolute(static_cast<int16_t>(toward - f - 2047));
    // Shadowing needs a positive result, no marked loss in the push and an angle within about 100
    // degrees. Otherwise a losing blocker is turned by 2 a tick, and one at exactly zero or barred
    // by the other tests stays where he is.
    if (k2 <= 0 || d < -24 || off > 1136) {
        if (k2 < 0) rotate(b, r, 2 * n);
    } else {
        // At 200 the divisor is 200 >> 3 = 25, about 4 percent of the way per tick; just below 300
        // it is 12, which matches the fixed 5461. The divisor therefore stays clear of zero.
        int32_t rate = k2 >= 300 ? 5461 : ONE / ((400 - k2) >> 3);
        rate *= n;
        if (!passplay()) rate += rate / 4;
        // The aim point keeps the present gap but lies on the line from the rusher to the target,
        // so the blocker slides in between.
        shadow(b, r, toward, distance(r, b), rate);
    }
    // Done last, since the moves above change the direction from blocker to rusher.
    faceeach(b, r);
}

void BLOCK_resolvedouble(ActorRecord* b1)
{
    ActorRecord* r = b1->blocktarget;
    if (r == nullptr || r->blockpartner == nullptr) return;
    ActorRecord* b2 = r->blockpartner;
    // Only the first blocker's engagement runs down; the helper has no timer of his own in this
    // contest.
    runtimer(b1, r);
    const int32_t n = ticks();
    const int32_t aw4 = b1->awareness + b2->awareness, wg4 = b1->weight + b2->weight;
    const int32_t ag4 = b1->agility + b2->agility, pb4 = b1->passblocking + b2->passblocking;
    // Only the first blocker's rating wears, in 90 frames of 100, while the test looks at the two
    // ratings together.
    if (pb4 > 10 && rnd(100) < 90)
        b1->passblocking = static_cast<uint8_t>(b1->passblocking > n ? b1->passblocking - n : 0);
    // Three quarters of the sum makes a pair worth one and a half men: two ratings of 80 count as
    // 120.
    const int32_t aw = 3 * aw4 / 4, wg = 3 * wg4 / 4, ag = 3 * ag4 / 4, pb = 3 * pb4 / 4;

    int32_t e = pb + wg / 2 + rnd(200);
    int32_t g = r->tackling + r->weight / 2 + rnd(200);
    rnd(200);
    rnd(200);
    int32_t a = pb + wg / 2 + ag + aw + rnd(200);
    int32_t h = r->tackling + r->weight / 2 + r->agility + r->awareness + rnd(200);
    if (passplay()) {
        h += 30;
        g += front(r) == OP_RUSH || front(r) == OP_PURSUE ? 40 : 20;
    } else {
        int32_t natural = naturalposition(b1);
        if (natural >= ROLE_LT && natural <= ROLE_RT) {
            a += 10;
            e += 20;
        }
        e += kickplay() ? 40 : -20;
    }
    int32_t skill = sideskill();
    if (skill == 0) {
        g -= 50;
        h -= 50;
    } else if (skill == 2) {
        g += 80;
        h += 50;
    }
    if (ACT_human(r)) {
        g += 50;
        h += 50;
    }

    const int32_t k = (e / 2 - g / 2) * n;
    const int32_t f = static_cast<int16_t>(absolute(anglefrom(r, b1) - ACT_getfacing(r)));
    const int32_t size = absolute(k);
    // Each step up in margin slows the rusher more and pushes harder: two thirds of the speed with
    // half the push at first, then a half with two thirds, a quarter with the whole, and a sixth
    // with double.
    int32_t damping = 43690, push = 0x8000;
    if (size >= 150) {
        damping = SIXTH;
        push = 2 * ONE;
    } else if (size >= 80) {
        damping = ONE / 4;
        push = ONE;
    } else if (size >= 40) {
        damping = ONE / 2;
        push = 43690;
    }
    // From -50 down the rusher has beaten both men and keeps his full speed.
    if (k > -50) damp(r, damping);

    if (upright(b1) && upright(r)) {
        FieldVector move;
        PHYS_anglevector(k < 0 ? pushheading(r) : ANGLE_wrap(f), &move, FX_mul(PUSH_PERTICK, push, 16));
        // The push moves the first blocker and the rusher; the helper changes place only through
        // the shadowing below.
        shift(b1, move);
        shift(r, move);
        if (a < h) {
            int32_t limit = a + aw + ag + wg + rnd(100) - h - r->weight;
            // The two blockers roll separately against the same limit, so either, both or neither
            // can fall.
            if (BLOCK_knockdownroll(limit)) knock(b1, r);
            if (BLOCK_knockdownroll(limit)) knock(b2, r);
        } else if (h < a) {
            int32_t limit = h + r->awareness + r->agility + r->weight + rnd(100) - a - wg;
            if (RAND_range(static_cast<uint32_t>(limit)) < 5) knock(r, b1);
        }
    }

    const int32_t k2 = k + (kickplay() && hasdown() ? 115 : 15);
    FieldVector ball = {ONF_play.ball != nullptr ? ONF_play.ball->x : GAME_play.ballspotx,
                        ONF_play.ball != nullptr ? ONF_play.ball->y : GAME_play.line};
    const int32_t toward = PHYS_vectorangle(between(at(r), ball));
    if (k2 <= 0 || k < -24 || absolute(static_cast<int16_t>(toward - (f + 2047))) >= 1024) {
        // The step grows with the loss, from 8 just below zero to 17 beyond -100. At zero or above
        // it is 0 and the pair keeps its direction.
        int32_t step = k2 < -100 ? 17 : k2 < -70 ? 14 : k2 < -40 ? 11 : k2 < 0 ? 8 : 0;
        rotate(b1, r, step);
    } else {
        // Shares of the offset per tick in 16.16: 1310 is about 2 percent, 2730 a twenty-fourth
        // and 4096 a sixteenth.
        int32_t rate = k2 < 40 ? 1310 : k2 < 70 ? 1820 : k2 < 100 ? 2730 : 4096;
        rate *= n;
        FieldVector rb = between(at(r), at(b1));
        // Measured once before either man moves, so both blockers aim for the same point.
        int32_t reach = PHYS_octdistance(rb.x, rb.y);
        shadow(b1, r, toward, reach, rate);
        shadow(b2, r, toward, reach, rate);
    }
    faceeach(b1, r);
    faceeach(b2, r);
}
