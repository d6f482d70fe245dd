// Pursuit of the ball carrier (opcode 18): the course that meets him, cut at
// the side line and the goal line, the target without a carrier, and the
// update with its dives, bursts, batted passes and kick blocks.
#include "game/state.h"
#include "onfield/asgnhelpers.h"
#include "onfield/assign.h"
#include "onfield/carry.h"
#include "onfield/defence.h"
#include "onfield/move.h"
#include "onfield/play.h"
#include "onfield/steer.h"
#include "platform/framestate.h"
#include "platform/rand.h"
#include "scene/fixmath.h"

namespace {

// Field values carry 20 fraction bits, so a yard is 0x100000, while truelength gives 16.16 yards
// measured in UNIT; mixing the two is off by a factor of 16. Angles run 4096 to the circle, 0
// toward +y and 1023 toward +x.
constexpr int32_t YARD = 0x100000;
constexpr int32_t UNIT = 0x10000; // a yard of the course's vectors (field values / 16)
constexpr int16_t BALL_FIELDGOAL = 7;
constexpr uint8_t OP_DIVE = 5, OP_THROW = 14, OP_BLOCK = 17, OP_SLIDE = 23, OP_SPIN = 53, OP_BURST = 58;

// Pursuit keeps in these words: 0 the carrier's heading from the last decision, 1 and 2 the point
// aimed at, 3 nonzero for the facing jog, 4 the heading to run, 5 the decision timer, 6 the ticks
// until a dive is allowed.
int32_t& W(ActorRecord* actor, int i)
{
    return actor->scratch[i];
}

using asgn::rnd;

// The angle between two headings whichever way round is shorter, 0 to 2048: turn(100, 0) is 100
// and turn(0, 100) is 99.
int32_t turn(int32_t a, int32_t b)
{
    int32_t d = (a - b) & 0xFFF;
    return d > 2048 ? 4095 - d : d;
}

// True length (16.16 yards) of a field vector.
int32_t truelength(int32_t x, int32_t y)
{
    return PHYS_vectorlength({x, y}) >> 4;
}

int32_t angleto(const ActorRecord* actor, int32_t x, int32_t y)
{
    return PHYS_vectorangle({x - actor->figure->x, y - actor->figure->y});
}

bool within(int32_t angle, int32_t of, int32_t limit)
{
    return turn(angle, of) <= limit;
}

// Callers that pass an angle divide it by 16 to fit the byte argument, so 4095 becomes 255 and the
// low four bits are lost.
void pushfront(ActorRecord* actor, uint8_t opcode, uint8_t a1 = 0)
{
    AssignmentEntry entry = {opcode, {a1, 0, 0}};
    ASGN_pushfront(actor, &entry);
}

// A zero divisor gives back the dividend instead of trapping. Both results are cut to 32 bits, so
// callers must keep the quotient in range.
int32_t divide(int64_t a, int64_t b)
{
    return b == 0 ? static_cast<int32_t>(a) : static_cast<int32_t>(a / b);
}

// The turn of the course off the straight line to the target: a the true
// distance, p the pursuer's speed number, q the target's speed, n its
// heading, m the angle from the target to the pursuer.
int32_t courseturn(int32_t a, int32_t p, int32_t q, int32_t n, int32_t m)
{
    int32_t sa = (n - m) & 0xFFF;
    // A target moving in the rear half circle is mirrored to the front half, which keeps the sine
    // and makes the cosine positive: 1500 becomes 547.
    if (((sa + 1023) & 0xFFF) > 2047) sa = (2047 - sa) & 0xFFF;
    int64_t sum = static_cast<int64_t>(p) + q;
    // The distance is shared out by speed: with a of 8 yards and p three times q, r is 6 yards and
    // u is 2. The target's share times the tangent of sa gives the sideways leg v.
    int32_t r = divide(static_cast<int64_t>(a) * p, sum);
    int32_t u = divide(static_cast<int64_t>(a) * q, sum);
    int32_t sine = FIX_sin(sa) >> 8, cosine = FIX_cos(sa) >> 8;
    if (cosine == 0) cosine = 256;
    int32_t v = divide(static_cast<int64_t>(u) * sine, cosine);
    return FIX_atan2(r, v);
}

// The meeting point cut at the side line and the goal line.
void cutcourse(ActorRecord* actor, ActorRecord* carrier, int32_t a, int32_t k)
{
    DisplayObject* c = carrier->figure;
    int32_t vx = BODY_vx(c), vy = BODY_vy(c);
    int32_t mx = W(actor, 1), my = W(actor, 2);
    bool cut = false;
    // The side line cut needs a carrier more than 4 yards off who is really moving sideways; the
    // limits of 256 on vx and k also keep the two divisions below away from zero.
    if (a > 4 * UNIT && (mx > 25 * YARD || mx < -25 * YARD) && (vx >= 256 || vx <= -256) && k >= 256) {
        int32_t edge = mx > 0 ? 25 * YARD : -25 * YARD;
        // t is when the carrier's present course reaches the side line, and yc is his y at that
        // moment.
        int32_t t = divide(static_cast<int64_t>(edge - c->x) << 16, vx);
        int32_t yc = c->y + FX_mul(vy, t, 16);
        int32_t r = divide(static_cast<int64_t>(t) << 16, k);
        int32_t yp = actor->figure->y + FX_mul(my - actor->figure->y, r, 16);
        mx = edge;
        my = yp + (yc - yp) / 2;
        cut = true;
    }
    if (my > 50 * YARD) {
        bool short50 = actor->figure->y < 50 * YARD;
        // A pursuer short of the goal line keeps the point when it lies no more than 255 above the
        // carrier's y, which also spares the next division a tiny divisor.
        if (!(short50 && my - c->y <= 255)) {
            // The point slides back along the carrier's line to y 50: from (0, 40) toward (10, 60)
            // it becomes (5, 50). A pursuer already past the goal line keeps x and only has y
            // pulled back.
            if (short50 && my != c->y)
                mx = c->x + divide(static_cast<int64_t>(mx - c->x) * (50 * YARD - c->y), my - c->y);
            my = 50 * YARD;
            cut = true;
        }
    }
    W(actor, 1) = mx;
    W(actor, 2) = my;
    if (cut) W(actor, 4) = angleto(actor, mx, my);
}

} // namespace

// Needs a carrier. Leaves the heading, the meeting point and the carrier's heading in the scratch
// words and returns k, a 16.16 factor held to 0..30 that roleadjust also reads.
int32_t STEER_pursuitcourse(ActorRecord* actor, ActorRecord* carrier)
{
    DisplayObject* c = carrier->figure;
    FieldVector rel = {(actor->figure->x - c->x) >> 4, (actor->figure->y - c->y) >> 4};
    int32_t a = truelength(actor->figure->x - c->x, actor->figure->y - c->y);
    int32_t carrierangle = PHYS_vectorangle({BODY_vx(c), BODY_vy(c)});
    uint8_t role = actor->slot < 11 ? ONF_play.analysis.defenceroles[actor->slot] : 0;
    int32_t s = actor->speed + 44;
    // These changes affect only the speed assumed for the course, not the pace he runs at. A
    // higher s leads the carrier less and heads more directly at him, as when he runs back toward
    // -y.
    if (role == 7)
        s -= 100;
    else if (carrierangle > 1536 && carrierangle < 2560)
        s += 1500;
    if (a < 4 * UNIT && within(carrierangle, 0, 682) && within(ACT_getfacing(actor), 0, 682)) s += 200;
    int32_t p = (s * 128 + 108789) >> 4;
    int32_t q = truelength(BODY_vx(c), BODY_vy(c));
    int32_t n = carrierangle;
    // Carries the carrier's turning on by four more steps: from 4090 to 4 is a turn of 10, so n
    // becomes 44, and the mask handles the wrap. Zero or less in word 0 means there is no earlier
    // heading.
    if (W(actor, 0) > 0) n = (5 * n - 4 * W(actor, 0)) & 0xFFF;
    int32_t m = PHYS_vectorangle(rel);
    W(actor, 4) = (((m - 2047) & 0xFFF) - courseturn(a, p, q, n, m)) & 0xFFF;
    FieldVector o;
    PHYS_anglevector(W(actor, 4), &o, p);
    int32_t k = 0;
    bool any = false;
    for (auto [rc, oc] : {std::pair{rel.x, o.x}, std::pair{rel.y, o.y}}) {
        int32_t div = rc - oc;
        // An axis whose difference is under 256 is left out, as its ratio would explode. If both
        // are left out k stays 0 and the meeting point is the carrier himself.
        if (div < 256 && div > -256) continue;
        int32_t ratio = divide(static_cast<int64_t>(rc) << 16, div);
        if (!any || ratio > k) k = ratio;
        any = true;
    }
    k = k < 0 ? 0 : k > 30 * 0x10000 ? 30 * 0x10000 : k;
    // The shift of 12 on a 16.16 factor makes a k of 1.0 worth sixteen times the velocity.
    W(actor, 1) = c->x + FX_mul(BODY_vx(c), k, 12);
    W(actor, 2) = c->y + FX_mul(BODY_vy(c), k, 12);
    W(actor, 0) = n;
    cutcourse(actor, carrier, a, k);
    return k;
}

// The same course for a blocker's target, without the turning forecast or the cuts. The heading
// goes to word 5, which pursuit uses as its timer, and stays unchanged when there is no target.
void STEER_interceptheading(ActorRecord* actor)
{
    ActorRecord* target = actor->blocktarget;
    if (target == nullptr) return;
    DisplayObject* t = target->figure;
    int32_t dx = actor->figure->x - t->x, dy = actor->figure->y - t->y;
    int32_t a = truelength(dx, dy);
    int64_t p = 8 * actor->speed + 6799;
    // The two raises multiply: a kickoff adds a sixteenth to the assumed speed and a pass play a
    // quarter, each making the lead smaller.
    if ((GAME_play.flags & PLAY_KICKPLAY) != 0 && GAME_play.down == -1) p = p * 17 / 16;
    if ((GAME_play.flags & PLAY_PASSPLAY) != 0) p = p * 5 / 4;
    int32_t m = PHYS_vectorangle({dx >> 4, dy >> 4});
    int32_t n = PHYS_vectorangle({BODY_vx(t), BODY_vy(t)});
    int32_t result = courseturn(a, static_cast<int32_t>(p), truelength(BODY_vx(t), BODY_vy(t)), n, m);
    W(actor, 5) = (m - result - 2047) & 0xFFF;
}

int32_t STEER_pursuittarget(ActorRecord* actor)
{
    DisplayObject* ball = ONF_play.ball;
    int32_t tx = ball != nullptr ? ball->x : GAME_play.ballspotx;
    int32_t ty = ball != nullptr ? ball->y : GAME_play.line;
    if (ONF_play.landingset) tx = ONF_play.landing.x, ty = ONF_play.landing.y;
    int16_t state = ONF_play.ballstate;
    // While this holds, the flight of the ball is ignored: the old aim point is kept and creeps a
    // fifth of a yard toward +y at each decision.
    bool hold = state == BALL_PASSED || state == BALL_FIELDGOAL ||
                (state == BALL_PUNTED && actor->figure->y < GAME_play.line - 6 * YARD &&
                 (GAME_play.flags & PLAY_CROSSEDLINE) == 0);
    if (hold) tx = W(actor, 1), ty = W(actor, 2) + YARD / 5;
    W(actor, 1) = tx;
    W(actor, 2) = ty;
    W(actor, 4) = angleto(actor, tx, ty);
    // Clears the remembered heading, so the next course on a carrier does not forecast a turn from
    // stale data.
    W(actor, 0) = -1;
    int32_t a = truelength(tx - actor->figure->x, ty - actor->figure->y);
    int32_t per = (actor->speed * 128 + 113397) >> 12;
    // Running time in 16.16, not clamped: at speed 100 per is 30, so 10 yards give 21845 * 256,
    // about 85.
    return divide(a, per) * 256;
}

// On true the queue has been replaced by opcode 59, so the caller must return at once and leave
// its scratch words alone.
bool ASGN_postplayhandover(ActorRecord* actor)
{
    if (GAME_play.postplaytimer == 0 || GAME_play.whistledelay >= 20) return false;
    if (GAME_state.period == 5 && GAME_play.down == -1) return false;
    ASGN_clear(actor);
    AssignmentEntry entry = {59, {0, 0, 0}};
    ASGN_replace(actor, &entry);
    return true;
}

namespace {

// Role adjustments of the heading by the defender's role byte.
void roleadjust(ActorRecord* actor, ActorRecord* carrier, int32_t k)
{
    uint8_t role = actor->slot < 11 ? ONF_play.analysis.defenceroles[actor->slot] : 0;
    int32_t h = W(actor, 4);
    if (role == 6) {
        bool near = carrier != nullptr && ((carrier->figure->y - actor->figure->y <= 3 * YARD &&
                                            carrier->figure->y - actor->figure->y >= -3 * YARD) ||
                                           PHYS_octdistance(carrier->figure->x - actor->figure->x,
                                                            carrier->figure->y - actor->figure->y) <= 8 * YARD);
        // A role 6 defender far from the carrier, before the line is crossed, has his heading
        // turned halfway to 2047: 1547 becomes 1797. Without a carrier he counts as far.
        if ((GAME_play.flags & PLAY_CROSSEDLINE) == 0 && !near && (((h + 1023) & 0x800) != 0) && h < 2047)
            W(actor, 4) = 2047 - (2047 - h) / 2;
    } else if (role == 8 && GAME_play.down != -1) {
        // Defenders are spread into lanes 3 yards apart by their place in the x order: place 0
        // runs at base + 15 yards, place 5 at base, place 10 at base - 15. A lane beyond 24 yards
        // leaves the heading alone.
        int32_t place = 11;
        for (int32_t i = 0; i < 11; ++i)
            if (STEER_defenceorder[ORDER_BYX][i] == actor->slot) place = i;
        int32_t base = ONF_play.landingset        ? ONF_play.landing.x
                       : ONF_play.ball != nullptr ? ONF_play.ball->x
                                                  : GAME_play.ballspotx;
        int32_t x = base + (15 - 3 * place) * YARD;
        if (x <= 24 * YARD && x >= -24 * YARD)
            W(actor, 4) = PHYS_vectorangle({x - actor->figure->x, ((h - 1) & 0xFFF) > 3582 ? 15 * YARD : -15 * YARD});
    } else if (role == 8) {
        // On a kickoff, while k is above 11.25, the heading snaps to straight along the field: 300
        // becomes 0 and 1500 becomes 2047.
        if (k > 45 * 0x10000 / 4) W(actor, 4) = ((h + 512) & 0xFFF) > 1023 ? 2047 : 0;
    } else if (role == 9) {
        W(actor, 3) = 1;
    }
}

// The dive at the carrier, the burst and the batted pass; 1 when finished.
bool closein(ActorRecord* actor, ActorRecord* carrier)
{
    DisplayObject* me = actor->figure;
    DisplayObject* c = carrier->figure;
    int32_t dx = me->x - c->x, dy = me->y - c->y;
    bool behind = me->y < c->y;
    bool square = (dx < 0 ? -dx : dx) < (dy < 0 ? -dy : dy) / 2;
    if (W(actor, 6) == 0 && carrier->queue[0].opcode != OP_SPIN) {
        // Unless the carrier runs nearly straight at the pursuer, within 342, the gap is measured
        // with half his velocity added to his position.
        FieldVector v = {dx, dy};
        if (turn(PHYS_vectorangle(v), PHYS_vectorangle({BODY_vx(c), BODY_vy(c)})) >= 342)
            v = {v.x - BODY_vx(c) / 2, v.y - BODY_vy(c) / 2};
        int32_t h = PHYS_octdistance(v.x, v.y);
        bool close = h < 2 * YARD;
        if (!close && h < 3 * YARD) {
            // Between 2 and 3 yards the dive is considered 30 times in 100, or 51 when a second
            // roll is allowed from squarely behind.
            close = rnd(100) < 30;
            if (!close && behind && square) close = rnd(100) < 30;
        }
        if (close) {
            int32_t f = behind && square ? 10 : behind ? 16 : 20;
            // Two chances in f: 20 percent squarely behind the carrier, 12.5 behind him at an
            // angle, 10 from the front.
            if (rnd(f) < 2) {
                W(actor, 4) = angleto(actor, c->x, c->y);
                pushfront(actor, OP_DIVE, static_cast<uint8_t>(W(actor, 4) / 16));
                return true;
            }
        }
    }
    int32_t tomeet = truelength(W(actor, 1) - me->x, W(actor, 2) - me->y);
    // Unlike the dive and the slide, the burst does not end the step; the checks below still run.
    if (tomeet > 4 * UNIT && tomeet < 10 * UNIT && within(W(actor, 4), 0, 568) && behind)
        pushfront(actor, OP_BURST, static_cast<uint8_t>(W(actor, 4) / 16));
    uint8_t targetslot = carrier->queue[0].args[0];
    if (PHYS_octdistance(dx, dy) < 8 * YARD && (GAME_play.flags & PLAY_PASSPLAY) != 0 &&
        carrier->queue[0].opcode == OP_THROW && c->y < me->y && targetslot < 11) {
        ActorRecord* receiver = ACT_lookup(carrier->team, targetslot);
        if (receiver != nullptr) {
            FieldVector lead;
            PHYS_anglevector(ACT_getfacing(receiver), &lead, 6 * YARD);
            int32_t aimangle =
                PHYS_vectorangle({receiver->figure->x + lead.x - c->x, receiver->figure->y + lead.y - c->y});
            // The pursuer must stand within 170 of the line from the passer to a point 6 yards
            // ahead of the receiver. The roll comes last, so it is drawn only when the rest holds:
            // awareness 255 gives 7 in 30, below 32 none.
            if (turn(PHYS_vectorangle({me->x - c->x, me->y - c->y}), aimangle) < 170 && W(carrier, 2) > 11 &&
                rnd(30) < actor->awareness / 32) {
                pushfront(actor, OP_SLIDE);
                return true;
            }
        }
    }
    return false;
}

} // namespace

uint16_t ASGN_pursueupdate(ActorRecord* actor)
{
    if (GAME_state.kind == GAMEKIND_PRACTICE && GAME_state.practicedefenceoff != 0) return 1;
    if ((actor->flags & ACTF_HUMANSUSPENDED) != 0) return 0;
    if (ASGN_postplayhandover(actor)) return 1;
    W(actor, 6) = W(actor, 6) > VIEW_frameticks ? W(actor, 6) - VIEW_frameticks : 0;
    if (TACKLE_applyknockdown(actor) != 0) return 0;
    if ((actor->flags2 & ACTF2_REACTION) != 0) {
        STEER_reaction(actor);
        return 0;
    }
    DisplayObject* me = actor->figure;
    DisplayObject* ball = ONF_play.ball;
    int16_t state = ONF_play.ballstate;
    if (W(actor, 5) - VIEW_frameticks < 0) {
        // Higher awareness decides more often: 255 reloads 0 ticks, 128 reloads 1 and 0 reloads 3.
        W(actor, 5) = (actor->awareness >> 6) ^ 3;
        W(actor, 3) = 0;
        // A player of the offence pursues only during a punt that has not yet turned over;
        // otherwise he goes to blocking.
        if ((actor->flags & ACTF_OFFENCE) != 0 && (state != BALL_PUNTED || (GAME_play.flags & PLAY_TURNOVER) != 0)) {
            AssignmentEntry entry = {OP_BLOCK, {0, 0, 0}};
            ASGN_replace(actor, &entry);
            return 1;
        }
        ActorRecord* carrier = ONF_play.carrier;
        int32_t k;
        if (carrier != nullptr) {
            ASGN_leapchance(actor, PHYS_octdistance(carrier->figure->x - me->x, carrier->figure->y - me->y));
            k = STEER_pursuitcourse(actor, carrier);
        } else {
            k = STEER_pursuittarget(actor);
        }
        // Must follow the course, because it bends the heading just written to word 4.
        roleadjust(actor, carrier, k);
        if (carrier != nullptr && GAME_play.whistledelay == 0 && closein(actor, carrier)) return 1;
        if (state == BALL_FIELDGOAL && ball != nullptr) {
            // A field goal rusher is finished once the ball is past him, more than 6 yards short
            // of him, or he is over 10 yards beyond the line.
            if (ball->y > me->y || ball->y < me->y - 6 * YARD || me->y > GAME_play.line + 10 * YARD) return 1;
            int32_t side = me->x - GAME_play.ballspotx;
            if (PHYS_octdistance(W(actor, 1) - me->x, W(actor, 2) - me->y) > 3 * YARD && side <= 3 * YARD &&
                side >= -3 * YARD && rnd(10) == 0) {
                pushfront(actor, OP_SLIDE);
                return 1;
            }
        }
        if ((GAME_play.flags & PLAY_KICKPLAY) != 0 && ball != nullptr &&
            PHYS_octdistance(W(actor, 1) - me->x, W(actor, 2) - me->y) <= 4 * YARD &&
            ((ONF_play.kicker != nullptr && ONF_play.kicker == carrier) || (ball->z < 2 * YARD && BODY_vz(ball) > 0)) &&
            rnd(2) == 0) {
            int32_t aimy = ball->y + (ball->x >= me->x ? 2 * YARD : 0);
            pushfront(actor, OP_DIVE, static_cast<uint8_t>(angleto(actor, ball->x, aimy) / 16));
            return 1;
        }
    } else {
        W(actor, 5) -= VIEW_frameticks;
    }
    // Checked on every update, as each decision resets word 3.
    if (state == BALL_PUNTED && ONF_play.landingset && ONF_play.returner != nullptr &&
        PHYS_octdistance(ONF_play.landing.x - me->x, ONF_play.landing.y - me->y) <= 10 * YARD)
        W(actor, 3) = 1;
    if (W(actor, 4) < 0) return 0;
    if (W(actor, 3) == 0)
        ACT_move(actor, W(actor, 4), 0);
    else
        ACT_moveface(actor, W(actor, 4), W(actor, 4), MOVE_JOG);
    return 0;
}
