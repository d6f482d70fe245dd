// Man-to-man coverage (opcode 25): the start with its jam decision, the
// re-plan that reads the play, the help score, the under, jump and flat
// sub-steps, and the trailing heading on the covered receiver.
#include "game/state.h"
#include "onfield/asgnhelpers.h"
#include "onfield/assign.h"
#include "onfield/defence.h"
#include "onfield/move.h"
#include "onfield/play.h"
#include "onfield/steer.h"
#include "platform/framestate.h"
#include "platform/rand.h"

namespace {

// Runs one defender's man coverage as a small state machine kept in his scratch words.
// ASGN_manstart resolves the role argument to a player, may end early on a jam, and otherwise
// resets the words. ASGN_manupdate then counts down to the next re-plan and moves him along the
// stored heading. manreplan does the deciding: it replaces the assignment, looks for a receiver to
// help on, holds an early sub-step, or lets STEER_manheading aim. Sub-steps and steering only
// store a heading and speed, which ASGN_manupdate carries out.
constexpr int32_t YARD = 0x100000;
constexpr int32_t FULL = 0x10000, JOG = 39321, WALK = 26214;
constexpr uint8_t OP_GOFORBALL = 12, OP_BLOCK = 17, OP_PURSUE = 18, OP_MAN = 25, OP_DEEPZONE = 43;

// Words used here: 0 ticks since the start, 1 set while a sub-step may run, 2 the sub-step number,
// 3 the heading (negative: stand), 4 the covered player's reference, 5 ticks to the next re-plan,
// 6 the speed. ASGN_manhelpscore reads word 4 of other defenders, so its place must not change.
int32_t& W(ActorRecord* actor, int i)
{
    return actor->scratch[i];
}

using asgn::arg;
using asgn::rnd;

int32_t absolute(int32_t v)
{
    return v < 0 ? -v : v;
}

// Headings run 4096 to a turn, with 0 toward larger y, so 512 means 45 degrees apart whichever way
// round.
int32_t turn(int32_t a, int32_t b)
{
    return absolute(ANGLE_fold(a, b));
}

uint16_t replaceby(ActorRecord* actor, uint8_t opcode, uint8_t a1 = 0)
{
    AssignmentEntry entry = {opcode, {a1, 0, 0}};
    ASGN_replace(actor, &entry);
    return 1;
}

ActorRecord* roleplayer(int32_t role)
{
    // Roles count from 1 while roleslots counts from 0. Role 0, a slot above 10 or an offence
    // outside 0 and 1 gives null, which callers take as no receiver.
    if (role < 1 || role > 5) return nullptr;
    uint8_t slot = ONF_play.analysis.roleslots[role - 1];
    if (slot > 10 || GAME_play.offence < 0 || GAME_play.offence > 1) return nullptr;
    return ACT_lookup(GAME_play.offence, slot);
}

ActorRecord* covered(ActorRecord* actor)
{
    return W(actor, 4) == ACT_NOREF ? nullptr : ACT_fromref(W(actor, 4));
}

bool haszonecommand(const ActorRecord* actor)
{
    // The whole queue is searched, so a zone command still waiting its turn counts too.
    for (const AssignmentEntry& entry : actor->queue)
        if (entry.opcode == OP_DEEPZONE) return true;
    return false;
}

// ---- sub-steps: each sets W3 and W6 and answers 1 when it takes over ------------------------

uint16_t take(ActorRecord* actor, int32_t heading, int32_t speed)
{
    W(actor, 3) = heading;
    W(actor, 6) = speed;
    return 1;
}

} // namespace

uint16_t ASGN_manunder(ActorRecord* actor)
{
    ActorRecord* r = covered(actor);
    if (r == nullptr) return 0;
    DisplayObject* me = actor->figure;
    DisplayObject* rf = r->figure;
    // The receiver must be at least 2.5 yards short of the defender. Once he is closer or past,
    // the answer 0 sends manreplan on to full coverage.
    if (rf->y > me->y - 5 * YARD / 2) return 0;
    int32_t facing = ACT_getfacing(r);
    int32_t s, heading;
    if (rf->x < me->x - 2 * YARD) {
        s = 2, heading = 3328;
    } else if (rf->x > me->x + 2 * YARD) {
        s = 0, heading = 767;
    } else {
        s = 1;
        // With the receiver within 2 yards sideways and running within about 15 degrees of
        // straight downfield, the defender gives ground up to a 6 yard gap and stands beyond it.
        // Otherwise he slides to the side the receiver faces.
        if (turn(facing, 0) <= 170)
            heading = rf->y >= me->y - 6 * YARD ? 0 : -1;
        else
            heading = facing < 2048 ? 767 : 3328;
    }
    int32_t t = W(actor, 0);
    bool taken;
    // Within 8 yards of the line the step is timed: 60 ticks for a receiver in front, 30 for one
    // off to a side and facing further that way, and 60 ticks of standing still for the rest.
    if (me->y < GAME_play.line + 8 * YARD) {
        if (s == 1) {
            taken = t <= 60;
        } else if ((s == 0 && facing < 2048) || (s == 2 && facing > 2048)) {
            taken = t <= 30;
        } else {
            heading = -1;
            taken = t <= 60;
        }
    } else {
        // Deeper, a receiver in front who runs within 45 degrees of downfield holds the step
        // without a time limit.
        taken = (turn(facing, 0) <= 512 && s == 1) || t <= 30;
    }
    return taken ? take(actor, heading, WALK) : 0;
}

uint16_t ASGN_manjump(ActorRecord* actor)
{
    ActorRecord* r = covered(actor);
    if (r == nullptr) return 0;
    int32_t ahead = ANGLE_fold(ACT_getfacing(r), 0);
    int32_t dx = r->figure->x - actor->figure->x, dy = actor->figure->y - r->figure->y;
    if (ahead >= -511 && ahead <= 512 && absolute(dx) <= 3 * YARD && dy >= 2 * YARD && dy <= 7 * YARD)
        return take(actor, 0, JOG);
    return 0;
}

uint16_t ASGN_manflat(ActorRecord* actor)
{
    ActorRecord* r = covered(actor);
    if (r == nullptr) return 0;
    int32_t dx = r->figure->x - actor->figure->x;
    if (absolute(dx) <= 4 * YARD && r->figure->y < actor->figure->y - 3 * YARD && W(actor, 0) <= 60)
        return take(actor, dx < 0 ? 3840 : 255, WALK);
    return 0;
}

int32_t ASGN_manhelpscore(int32_t slot, ActorRecord* defender)
{
    if (slot < 0 || slot > 10 || GAME_play.offence < 0 || GAME_play.offence > 1) return -1;
    ActorRecord* p = ACT_lookup(GAME_play.offence, slot);
    if (p == nullptr) return -1;
    int32_t ref = ACT_ref(p), covering = 0;
    for (int32_t i = 0; i < 11; ++i) {
        ActorRecord* d = ACT_lookup(GAME_play.defence, i);
        // Word 4 is compared only under the man opcode, the one for which this code stores a
        // reference there.
        if (d == nullptr || d->queue[0].opcode != OP_MAN || d->scratch[4] != ref) continue;
        ++covering;
        if (PHYS_octdistance(d->figure->x - p->figure->x, d->figure->y - p->figure->y) <= 2 * YARD) return -1;
    }
    if (covering >= 2 || turn(ACT_getfacing(p), 0) > 512) return -1;
    // Nearer receivers score higher: the shift drops the fraction of a yard, so 12.5 yards counts
    // as 12 and scores 188.
    return 200 - (PHYS_octdistance(p->figure->x - defender->figure->x, p->figure->y - defender->figure->y) >> 20);
}

void STEER_manheading(ActorRecord* actor)
{
    ActorRecord* r = covered(actor);
    if (r == nullptr) return;
    DisplayObject* me = actor->figure;
    DisplayObject* rf = r->figure;
    FieldVector rel = {rf->x - me->x, rf->y - me->y};
    int32_t t = ASGN_timetoreach(actor, rel) + FULL / 4;
    int32_t rfacing = ACT_getfacing(r), facing = ACT_getfacing(actor);
    int32_t d = 0;
    bool matched = true;
    // When his motion is within 30 degrees of the receiver's facing he counts as matched and d
    // stays 0; otherwise the angle still to turn lengthens the lead.
    if (turn(PHYS_vectorangle({BODY_vx(me), BODY_vy(me)}), rfacing) >= 342) {
        d = turn(facing, rfacing);
        matched = false;
    }
    // The lead along the receiver's run: a factor of (d/64 + t*8 + 12)/16 of
    // his motion over the time to reach him.
    int64_t lead = static_cast<int64_t>((d >> 6) + (t >> 13) + 12) * t;
    // The shift by 20 is 16 for the fixed-point time and 4 for the division by 16. With t at 1.0
    // and d at 0 the factor is (0 + 8 + 12) / 16 = 1.25; d at 512 adds 8 and makes it 1.75. The
    // 64-bit lead keeps the product from overflowing.
    rel.x += static_cast<int32_t>((BODY_vx(rf) * lead) >> 20);
    rel.y += static_cast<int32_t>((BODY_vy(rf) * lead) >> 20);
    bool downfield = turn(rfacing, 0) <= 682;
    bool behind1 = rf->y < me->y - YARD;
    if (!matched) {
        rel.y += 3 * YARD / 2;
    } else if ((arg(actor, 1) & 2) == 0) {
        // Bit 2 of the second argument picks the cushion. Clear, he stays deeper than the
        // receiver, halving the way back to one over a yard short: -4 yards becomes -2. Set, he
        // trails a downfield run by a quarter yard.
        if (downfield)
            rel.y = behind1 ? rel.y / 2 : rel.y + YARD / 2;
        else
            rel.y += behind1 ? YARD : YARD / 2;
    } else if (downfield) {
        if (rf->y > me->y || turn(facing, 0) <= 682) rel.y -= YARD / 4;
    } else {
        rel.y = rf->y <= me->y - 2 * YARD ? (rel.y + 3 * YARD / 4) / 2 : rel.y + 3 * YARD / 4;
    }
    int32_t bx = ONF_play.ball != nullptr ? ONF_play.ball->x : GAME_play.ballspotx;
    // With bit 1 clear the shift points toward the ball: a receiver at smaller x gives side 1 and
    // a positive shift. With the bit set it points away from the ball.
    int32_t side = (arg(actor, 1) & 1) ^ (rf->x < bx ? 1 : 0);
    int32_t shift = matched ? YARD : YARD / 4;
    rel.x += side == 1 ? shift : -shift;
    // A defender already 2 yards behind the line goes no further back, only sideways or downfield.
    if (me->y <= GAME_play.line - 2 * YARD && rel.y < 0) rel.y = 0;
    W(actor, 3) = PHYS_vectorangle(rel);
}

uint16_t ASGN_manstart(ActorRecord* actor)
{
    if (ASGN_postplayhandover(actor)) return 1;
    if ((actor->flags & ACTF_HUMANSUSPENDED) != 0) return 0;
    int32_t role = arg(actor, 0);
    ActorRecord* r = roleplayer(role);
    W(actor, 4) = r != nullptr ? ACT_ref(r) : ACT_NOREF;
    if (role != 0 && r != nullptr) {
        int32_t bx = ONF_play.ball != nullptr ? ONF_play.ball->x : GAME_play.ballspotx;
        uint8_t pos = actor->role;
        int32_t pushed = 0;
        if (pos >= ROLE_LOLB && pos <= ROLE_ROLB && r->role == ROLE_TE) {
            int32_t side = ((r->figure->x < bx ? 1 : 0) ^ (arg(actor, 1) & 1)) ^ 1;
            pushed = ASGN_jamchance(actor, r->slot, 100, side);
        } else if ((pos == ROLE_LCB || pos == ROLE_RCB) && r->role == ROLE_WR) {
            int32_t zones = 0;
            for (int32_t i = 0; i < 11; ++i)
                if (ActorRecord* d = ACT_lookup(GAME_play.defence, i); d != nullptr && haszonecommand(d)) ++zones;
            // Exactly two defenders with a deep-zone command in their queues raise the
            // cornerback's jam value from 60 to 80.
            pushed = ASGN_jamchance(actor, r->slot, zones == 2 ? 80 : 60, 1);
        }
        // A jam ends the start here, with only word 4 written by this function.
        if (pushed != 0) return 0;
    }
    if (role == 0) W(actor, 4) = ACT_NOREF;
    W(actor, 1) = 1;
    // No heading yet, so he stands. Word 5 at zero makes the first update with ticks to count run
    // manreplan, which picks one.
    W(actor, 3) = -1;
    W(actor, 6) = 0;
    W(actor, 5) = 0;
    W(actor, 0) = 0;
    W(actor, 2) = arg(actor, 2);
    return 0;
}

namespace {

// The re-plan of man coverage; 1 when the entry was replaced.
bool manreplan(ActorRecord* actor)
{
    int32_t aw = actor->awareness;
    // More awareness means quicker re-plans: 160 gives 5 ^ 7 = 2 ticks plus a roll on 10 ^ 15 = 5,
    // while 0 gives 7 plus a roll on 15.
    W(actor, 5) = ((aw >> 5) ^ 7) + rnd((aw >> 4) ^ 15);
    DisplayObject* me = actor->figure;
    if (ONF_play.ballstate == BALL_PUNTED && (actor->flags & ACTF_OFFENCE) != 0 && ONF_play.carrier != actor)
        return replaceby(actor, OP_BLOCK);
    ActorRecord* r = covered(actor);
    int32_t read = ASGN_reaction(actor);
    // A pass in the air is read as 5 by a free safety or anyone without a receiver, whatever
    // ASGN_reaction answered.
    if ((r == nullptr || actor->role == ROLE_FS) && ONF_play.ballstate == BALL_PASSED) read = 5;
    if (read == 5) {
        // The receiver being the target settles it without a roll. Otherwise awareness 160 needs a
        // roll of 9 or less, tried again at each re-plan.
        if ((r != nullptr && ONF_play.target == r) || rnd(140) <= aw / 32 + 4) {
            bool deepest = STEER_defenceorder[ORDER_BYY][0] == actor->slot;
            uint8_t how = deepest ? (rnd(100) < 30 ? 2 : 0) : (rnd(100) < 30 ? 1 : 4);
            return replaceby(actor, OP_GOFORBALL, how);
        }
    } else if (read == 4 || read == 6 || read == 7) {
        if (rnd(64) <= 10 || (GAME_play.flags & PLAY_CROSSEDLINE) != 0) return replaceby(actor, OP_PURSUE);
    }
    ActorRecord* slot1 = GAME_play.offence >= 0 && GAME_play.offence <= 1 ? ACT_lookup(GAME_play.offence, 1) : nullptr;
    if (r == nullptr) {
        int32_t bx = GAME_play.ballspotx;
        // With nobody to cover he drifts to a point 4 yards off the ball spot on his own side of
        // the field and 20 yards past the line. Once beyond it he still aims 2 yards deeper, until
        // 58 yards, where he only moves sideways.
        FieldVector aim = {bx + (me->x > 0 ? 4 : -4) * YARD, GAME_play.line + 20 * YARD};
        int32_t dy = aim.y - me->y;
        if (dy < 0) dy = 2 * YARD;
        if (me->y > 58 * YARD) dy = 0;
        W(actor, 3) = PHYS_vectorangle({aim.x - me->x, dy});
        W(actor, 6) = slot1 != nullptr && me->y - 5 * YARD < slot1->figure->y ? FULL : JOG;
        W(actor, 1) = 1;
        // Help is sought only once the offence's slot 1 is over 7 yards past the line. The choice
        // goes into word 4, so the next re-plan covers that player; on a tie the earlier role in
        // the list wins.
        if (slot1 != nullptr && slot1->figure->y > GAME_play.line + 7 * YARD) {
            int32_t best = -1;
            for (int32_t role : {1, 2, 5}) {
                ActorRecord* p = roleplayer(role);
                if (p == nullptr) continue;
                int32_t score = ASGN_manhelpscore(p->slot, actor);
                if (score > best) {
                    best = score;
                    W(actor, 4) = ACT_ref(p);
                }
            }
        }
        return false;
    }
    int32_t role = arg(actor, 0);
    if (W(actor, 0) <= 45 && (GAME_play.flags & PLAY_PASSPLAY) != 0 && (role == 3 || role == 4)) {
        uint8_t op = r->queue[0].opcode;
        if (op == 16 || op == 17 || op == 27) {
            if (actor->role == ROLE_LOLB || actor->role == ROLE_ROLB) return replaceby(actor, OP_PURSUE);
            if (actor->role == ROLE_FS || actor->role == ROLE_SS) {
                // Word 1 at 1 and the reference cleared make him a free helper. Sub-step 5 runs
                // nothing, so a receiver picked up later goes straight to full coverage.
                W(actor, 1) = 1;
                W(actor, 2) = 5;
                W(actor, 4) = ACT_NOREF;
                return false;
            }
        }
    }
    if (W(actor, 1) == 1) {
        static constexpr uint16_t (*STEPS[6])(ActorRecord*) = {ASGN_manunder, ASGN_manunder, ASGN_manunder,
                                                               ASGN_manjump,  ASGN_manflat,  nullptr};
        uint32_t index = static_cast<uint32_t>(W(actor, 2));
        // The unsigned index turns a negative number into a large one, so it fails the bound like
        // 5 and above and the null entry is not called.
        uint16_t result = index < 5 ? STEPS[index](actor) : 0;
        W(actor, 1) = result;
        // The finished sub-step forces a re-plan on the next update, which takes the full-speed
        // branch.
        if (result == 0) W(actor, 5) = 0;
    } else {
        W(actor, 6) = FULL;
        STEER_manheading(actor);
    }
    return false;
}

} // namespace

uint16_t ASGN_manupdate(ActorRecord* actor)
{
    if ((actor->flags & ACTF_HUMANSUSPENDED) != 0) return 0;
    if (ASGN_postplayhandover(actor)) return 1;
    // While a reaction plays, both the tick count and the re-plan countdown stand still.
    if ((actor->flags2 & ACTF2_REACTION) != 0) {
        STEER_reaction(actor);
        return 0;
    }
    W(actor, 0) += VIEW_frameticks;
    if (W(actor, 5) - VIEW_frameticks < 0) {
        if (manreplan(actor)) return 1;
    } else {
        W(actor, 5) -= VIEW_frameticks;
    }
    if (W(actor, 3) < 0) return 0;
    // Sub-step and jogging speeds keep a fixed facing of 2047, about half a turn from heading 0,
    // so he can give ground without turning round.
    if (W(actor, 6) < FULL) {
        ACT_moveface(actor, W(actor, 3), 2047, W(actor, 6));
        return 0;
    }
    DisplayObject* me = actor->figure;
    // Turns sharper than 40 degrees cost speed on each update. Agility 100 gives 2048 + 800 = 2848
    // of 65536, about 4.3 percent, and the loss grows with agility.
    if (turn(ACT_getfacing(actor), W(actor, 3)) > 455) {
        int32_t loss = 2048 + 8 * actor->agility;
        BODY_vx(me) -= FX_mul(BODY_vx(me), loss, 16);
        BODY_vy(me) -= FX_mul(BODY_vy(me), loss, 16);
    }
    ACT_move(actor, W(actor, 3), 0);
    return 0;
}
