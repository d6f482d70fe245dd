// The shared steering geometry: the delayed reaction after a fake, the
// defence orders and reaction codes, receiver extremes, the blocker ahead,
// side tests, the zone queries and the occupancy map around the ball carrier.
#include "game/state.h"
#include "onfield/assign.h"
#include "onfield/coll.h"
#include "onfield/move.h"
#include "onfield/play.h"
#include "onfield/steer.h"
#include "platform/framestate.h"
#include "platform/rand.h"

#include <utility>

namespace {

// Answers the defence's and the carrier's geometric questions from the live positions, leaving
// many results in global tables for other code to read. STEER_plan counts ticks and re-sorts the
// defence orders, which are therefore slightly old between rebuilds. STEER_receiversinzone must
// run before STEER_zonereceiverbyy, STEER_zonereceiverbyx and STEER_isinzone, because these read
// the flags of its last query, whoever asked. A reaction lives in the actor's scratch word 7:
// STEER_reactiontrigger packs it and STEER_reaction counts it down. STEER_crowdmap rebuilds its
// sums and mask on each call.
constexpr int32_t YARD = 0x100000;
constexpr int32_t ORDER_TICKS = 10;
constexpr uint8_t PURSUE = 18;
constexpr uint8_t JUKE = 57;
constexpr uint8_t DEEPZONE = 43;
constexpr int32_t FIELD_HALFWIDTH = 25 * YARD;

int32_t& W(ActorRecord* actor, int i)
{
    return actor->scratch[i];
}

// Answers null for a side other than 0 or 1 and for a slot outside 0..10, so callers can pass role
// slots straight in and test just the result.
ActorRecord* offenceplayer(int32_t slot)
{
    int16_t side = GAME_play.offence;
    if (side < 0 || side > 1 || slot < 0 || slot > 10) return nullptr;
    return ACT_lookup(side, slot);
}

ActorRecord* defenceplayer(int32_t slot)
{
    int16_t side = GAME_play.defence;
    if (side < 0 || side > 1 || slot < 0 || slot > 10) return nullptr;
    return ACT_lookup(side, slot);
}

// Before there is a ball object, the spot of the snap stands in for it.
int32_t ballx()
{
    return ONF_play.ball != nullptr ? ONF_play.ball->x : GAME_play.ballspotx;
}

int32_t bally()
{
    return ONF_play.ball != nullptr ? ONF_play.ball->y : GAME_play.line;
}

// Neighbour-swap passes until nothing moves; `before` answers whether a
// goes ahead of b.
template <typename Before>
void sortslots(uint8_t* order, Before before)
{
    // Starting from slot order makes the result independent of the previous sort, and equal keys
    // stay in slot order. The comparison must be strict: one that held for equal keys would swap
    // them back and forth without end.
    for (uint8_t i = 0; i < 11; ++i)
        order[i] = i;
    for (bool swapped = true; swapped;) {
        swapped = false;
        for (uint32_t i = 0; i + 1 < 11; ++i)
            if (before(order[i + 1], order[i])) {
                std::swap(order[i], order[i + 1]);
                swapped = true;
            }
    }
}

// Whole-yard offset (from a 1/16-yard difference) clamped to the map: 100
// outside the bounds.
int32_t mapcell(int32_t d, int32_t high)
{
    // The low edge is fixed at 7 yards; the high edge is the caller's. The shift rounds down, so
    // 15 becomes 0 and -1 becomes -1. The 100 pushes the distance past the cut-off of 10 in
    // STEER_crowdmap.
    return d >= high || d < -112 ? 100 : d >> 4;
}

// Zero at the start, so the first call of STEER_plan sorts at once.
int32_t orderticks = 0;

} // namespace

uint8_t STEER_defenceorder[3][11];
uint8_t STEER_reactions[11];
uint8_t STEER_inzone[5];
int16_t STEER_crowdsums[8];
uint8_t STEER_crowdblocked;
int16_t STEER_sidecounters[2];

void STEER_plan()
{
    orderticks -= VIEW_frameticks;
    if (orderticks > 0) return;
    // Set anew, not added to, so an overshoot is dropped: with 3-tick frames the count runs 7, 4,
    // 1, -2 and the sort comes on every fourth call.
    orderticks = ORDER_TICKS;
    STEER_sortdefence();
}

void STEER_resetplan()
{
    orderticks = 0;
}

int32_t STEER_reactioncodes()
{
    for (int32_t slot = 0; slot < 11; ++slot) {
        ActorRecord* d = defenceplayer(slot);
        // An empty slot gets code 0, so no code of an earlier call is left behind.
        STEER_reactions[slot] = static_cast<uint8_t>(d != nullptr ? ASGN_reaction(d) : 0);
    }
    // A kick's reads hardly change: they are looked at less often.
    return (GAME_play.flags & PLAY_KICKPLAY) != 0 ? 1 : 0;
}

// ---- the delayed reaction ----------------------------------------------------------------

void STEER_reaction(ActorRecord* actor)
{
    // The low half holds the ticks left, the high half the target kind, both read back as signed
    // 16-bit values.
    int32_t record = W(actor, 7);
    int32_t left = static_cast<int16_t>(record & 0xFFFF) - VIEW_frameticks;
    int32_t kind = static_cast<int16_t>(static_cast<uint32_t>(record) >> 16);
    auto end = [&] {
        W(actor, 7) = 0;
        actor->flags2 &= ~ACTF2_REACTION;
    };
    // A count of exactly 0 still gets its movement; the record ends on the call that goes below
    // it.
    if (left < 0) return end();
    // The fallback for REACT_KEEPFACING and for a target slot with nobody in it: he runs on the
    // way he faces.
    int32_t heading = ACT_getfacing(actor);
    DisplayObject* figure = actor->figure;
    if (kind >= 0 && kind <= 10) {
        if (ActorRecord* target = offenceplayer(kind); target != nullptr)
            heading = PHYS_vectorangle({target->figure->x - figure->x, target->figure->y - figure->y});
    } else if (kind == REACT_AHEADOFCARRIER) {
        ActorRecord* carrier = ONF_play.carrier;
        // This kind only makes sense while the carrier is still in his juke and the defender still
        // in pursuit; once either has moved on, the reaction is dropped.
        if (carrier == nullptr || carrier->queue[0].opcode != JUKE || actor->queue[0].opcode != PURSUE) return end();
        FieldVector ahead;
        // Aims 2.5 yards ahead of the carrier along the heading in the juke's scratch word 1, so
        // the defender follows the fake.
        PHYS_anglevector(W(carrier, 1) & 0xFFF, &ahead, 5 * YARD / 2);
        heading =
            PHYS_vectorangle({carrier->figure->x + ahead.x - figure->x, carrier->figure->y + ahead.y - figure->y});
    }
    ACT_move(actor, heading, 0);
    // Masking the ticks keeps them out of the kind's half of the word.
    W(actor, 7) = static_cast<int32_t>((static_cast<uint32_t>(kind) << 16) | (static_cast<uint32_t>(left) & 0xFFFF));
}

void STEER_reactiontrigger(ActorRecord* actor, ActorRecord* opponent)
{
    int32_t r = static_cast<int32_t>(RAND_range(255));
    // The higher the awareness, the more rolls leave him unmoved by the fake, and the shorter the
    // delay when he does fall for it.
    if (r < actor->awareness) return;
    // Awareness 100 and a roll of 190 give 90 / 6 + 10 = 25 ticks; 10 is the least.
    int32_t ticks = (r - actor->awareness) / 6 + 10;
    W(actor, 7) =
        static_cast<int32_t>((static_cast<uint32_t>(opponent->queue[0].args[1]) << 16) | static_cast<uint32_t>(ticks));
    actor->flags2 |= ACTF2_REACTION;
}

// ---- orders, extremes and side tests -------------------------------------------------------

void STEER_sortdefence()
{
    auto x = [](uint8_t slot) {
        ActorRecord* a = defenceplayer(slot);
        // An empty slot sorts as if it stood at 0 here and in the y order, but comes last by
        // distance.
        return a != nullptr ? a->figure->x : 0;
    };
    auto y = [](uint8_t slot) {
        ActorRecord* a = defenceplayer(slot);
        return a != nullptr ? a->figure->y : 0;
    };
    int32_t bx = ballx(), by = bally();
    auto distance = [&](uint8_t slot) {
        ActorRecord* a = defenceplayer(slot);
        return a != nullptr ? PHYS_octdistance(a->figure->x - bx, a->figure->y - by) : 0x7FFFFFFF;
    };
    sortslots(STEER_defenceorder[ORDER_BYX], [&](uint8_t a, uint8_t b) { return x(a) > x(b); });
    sortslots(STEER_defenceorder[ORDER_BYY], [&](uint8_t a, uint8_t b) { return y(a) > y(b); });
    sortslots(STEER_defenceorder[ORDER_BYDISTANCE], [&](uint8_t a, uint8_t b) { return distance(a) < distance(b); });
}

int32_t STEER_receiverextremeleft()
{
    // With nobody in slots 1 to 5 the answer is the sideline's offset from the ball spot.
    int32_t least = FIELD_HALFWIDTH;
    for (int32_t slot = 1; slot <= 5; ++slot)
        if (ActorRecord* a = offenceplayer(slot); a != nullptr && a->figure->x < least) least = a->figure->x;
    return least - GAME_play.ballspotx;
}

int32_t STEER_receiverextremeright()
{
    int32_t most = -FIELD_HALFWIDTH;
    for (int32_t slot = 1; slot <= 5; ++slot)
        if (ActorRecord* a = offenceplayer(slot); a != nullptr && a->figure->x > most) most = a->figure->x;
    return most - GAME_play.ballspotx;
}

// Slot order decides, not distance: the first defender found with a smaller y and at most a yard
// to either side is the answer.
int32_t STEER_blockerahead(const ActorRecord* actor)
{
    for (int32_t slot = 0; slot < 11; ++slot) {
        ActorRecord* d = defenceplayer(slot);
        if (d == nullptr || d == actor) continue;
        int32_t dx = d->figure->x - actor->figure->x;
        if (d->figure->y < actor->figure->y && dx >= -YARD && dx <= YARD) return slot;
    }
    return 11;
}

int32_t STEER_sameside(const ActorRecord* actor, const ActorRecord* other)
{
    int32_t spot = GAME_play.ballspotx;
    // A player exactly on the spot's x belongs to neither side, so two such players do not count
    // as being on the same one.
    bool a = actor->figure->x < spot, b = other->figure->x < spot;
    bool ar = actor->figure->x > spot, br = other->figure->x > spot;
    return (a && b) || (ar && br) ? 1 : 0;
}

int32_t STEER_facingtoward(const ActorRecord* actor, const ActorRecord* other)
{
    int32_t to = PHYS_vectorangle({other->figure->x - actor->figure->x, other->figure->y - actor->figure->y});
    int32_t turn = ANGLE_fold(to, ACT_getfacing(actor));
    return (turn < 0 ? -turn : turn) < 1023 ? 1 : 0;
}

// ---- zone queries ------------------------------------------------------------------------

void STEER_zonecentre(const ActorRecord* actor, int32_t zone, FieldVector* out)
{
    // Line plus 7.5 yards is the middle of the depth that STEER_receiversinzone searches for this
    // zone, from 3 yards behind the line to 18 beyond.
    if (zone == ZONE_DEEPMIDDLE) {
        *out = {actor->scratch[1], GAME_play.line + 15 * YARD / 2};
        return;
    }
    // For an unknown zone the centre is where the actor stands.
    if (zone < 0 || zone >= static_cast<int32_t>(COVERAGE_ZONES)) {
        *out = {actor->figure->x, actor->figure->y};
        return;
    }
    const CoverageZone& z = ONF_play.analysis.zones[zone];
    *out = {z.xmin + (z.xmax - z.xmin) / 2, z.ymin + (z.ymax - z.ymin) / 2};
}

int32_t STEER_zoneside(int32_t zone)
{
    if (zone < 0 || zone >= static_cast<int32_t>(COVERAGE_ZONES)) return 0;
    const CoverageZone& z = ONF_play.analysis.zones[zone];
    // The outer edge must equal the sideline exactly. A zone that reaches both sidelines counts as
    // left.
    if (z.xmin == -FIELD_HALFWIDTH) return -1;
    if (z.xmax == FIELD_HALFWIDTH) return 1;
    return 0;
}

// Starts from 7 yards either side of the centre in scratch word 1, then lets neighbours in the
// deep zone narrow it. The bounds are only ever pulled inward.
void STEER_deepmiddlebounds(const ActorRecord* actor, int32_t* xmin, int32_t* xmax)
{
    int32_t centre = actor->scratch[1];
    *xmin = centre - 7 * YARD;
    *xmax = centre + 7 * YARD;
    int16_t side = GAME_play.defence;
    if (side < 0 || side > 1) return;
    // The nearest deep-zone neighbours on either side by x.
    for (int32_t slot = 0; slot < 11; ++slot) {
        ActorRecord* d = ACT_lookup(side, slot);
        if (d == nullptr || d == actor || d->queue[0].opcode != DEEPZONE) continue;
        int32_t x = d->figure->x, own = actor->figure->x;
        if (x < own && own - x < 7 * YARD) {
            // Halfway to the neighbour plus a yard, so adjoining zones overlap: with himself at 0
            // and the neighbour at -4 yards, the edge is -3 and not -7.
            int32_t mid = x + (own - x) / 2 - YARD;
            if (mid > *xmin) *xmin = mid;
        } else if (x >= own && x - own < 7 * YARD) {
            int32_t mid = own + (x - own) / 2 + YARD;
            if (mid < *xmax) *xmax = mid;
        }
    }
}

int32_t STEER_receiversinzone(const ActorRecord* actor, int32_t zone)
{
    int32_t xmin, xmax, ymin, ymax;
    if (zone == ZONE_DEEPMIDDLE) {
        STEER_deepmiddlebounds(actor, &xmin, &xmax);
        ymin = GAME_play.line - 3 * YARD;
        ymax = GAME_play.line + 18 * YARD;
    } else if (zone >= 0 && zone < static_cast<int32_t>(COVERAGE_ZONES)) {
        const CoverageZone& z = ONF_play.analysis.zones[zone];
        xmin = z.xmin, xmax = z.xmax, ymin = z.ymin, ymax = z.ymax;
    } else {
        // The flags are not touched on this path and still describe the previous query.
        return 0;
    }
    int32_t count = 0;
    for (uint32_t i = 0; i < 5; ++i) {
        STEER_inzone[i] = 0;
        // The flags are indexed by receiver role, not by formation slot; roleslots translates
        // between the two.
        ActorRecord* r = offenceplayer(ONF_play.analysis.roleslots[i]);
        if (r == nullptr) continue;
        int32_t x = r->figure->x, y = r->figure->y;
        if (x > xmin && x < xmax && y > ymin && y < ymax) {
            STEER_inzone[i] = 1;
            ++count;
        }
    }
    return count;
}

namespace {

// The flagged receivers in order by the key, up to five.
template <typename Before>
uint32_t flagged(ActorRecord* out[5], Before before)
{
    // Insertion sort over at most five entries; equal keys stay in role order.
    uint32_t n = 0;
    for (uint32_t i = 0; i < 5; ++i)
        if (STEER_inzone[i] != 0)
            if (ActorRecord* r = offenceplayer(ONF_play.analysis.roleslots[i]); r != nullptr) out[n++] = r;
    for (uint32_t i = 1; i < n; ++i)
        for (uint32_t j = i; j > 0 && before(out[j], out[j - 1]); --j)
            std::swap(out[j], out[j - 1]);
    return n;
}

} // namespace

// Number 0 is the receiver with the largest y, the farthest downfield; a number beyond the flagged
// ones answers null.
ActorRecord* STEER_zonereceiverbyy(int32_t n)
{
    ActorRecord* list[5];
    uint32_t count = flagged(list, [](ActorRecord* a, ActorRecord* b) { return a->figure->y > b->figure->y; });
    return n >= 0 && static_cast<uint32_t>(n) < count ? list[n] : nullptr;
}

// Counts inward from a sideline: for a zone on the left sideline 0 is the leftmost flagged
// receiver, for the others the rightmost.
ActorRecord* STEER_zonereceiverbyx(int32_t zone, int32_t n)
{
    ActorRecord* list[5];
    uint32_t count = flagged(list, [](ActorRecord* a, ActorRecord* b) { return a->figure->x < b->figure->x; });
    if (n < 0 || static_cast<uint32_t>(n) >= count) return nullptr;
    return STEER_zoneside(zone) < 0 ? list[n] : list[count - 1 - static_cast<uint32_t>(n)];
}

int32_t STEER_isinzone(const ActorRecord* actor)
{
    for (uint32_t i = 0; i < 5; ++i)
        if (STEER_inzone[i] != 0 && offenceplayer(ONF_play.analysis.roleslots[i]) == actor) return 1;
    return 0;
}

// ---- the occupancy map -------------------------------------------------------------------

void STEER_crowdmap(ActorRecord* carrier)
{
    // Cleared before the null test, so a call without a carrier leaves an empty map, not the last
    // one's.
    for (int16_t& sum : STEER_crowdsums)
        sum = 0;
    STEER_crowdblocked = 0;
    if (carrier == nullptr) return;
    --STEER_sidecounters[carrier->figure->x < 0 ? 0 : 1];
    for (int32_t team = 0; team < 2; ++team)
        for (int32_t slot = 0; slot < 11; ++slot) {
            ActorRecord* p = ACT_lookup(team, slot);
            if (p == nullptr) continue;
            // Brings positions down to sixteenths of a yard, the unit mapcell expects.
            int32_t dx = (p->figure->x >> 16) - (carrier->figure->x >> 16);
            int32_t dy = (p->figure->y >> 16) - (carrier->figure->y >> 16);
            int32_t n = PHYS_octdistance(mapcell(dx, 128), mapcell(dy, 176));
            int32_t direction = PHYS_vectoroctant({dx << 16, dy << 16});
            if (p == carrier) {
                // Turns distance into a weight where smaller crowds more and 10 or more is
                // ignored. An opponent level or behind counts four times as far, so 2 yards is 8
                // and 3 yards drops out. A teammate counts only within 2 yards, at 7 to 9.
                n = 11;
            } else if (p->team != carrier->team) {
                if (dy <= 0)
                    n *= 4;
                else if (n > 4 && p->freeticks <= 7)
                    n += 2;
            } else {
                n = n < 3 ? n + 7 : 11;
            }
            if (n >= 10) continue;
            const CollisionRecord* record = static_cast<const CollisionRecord*>(p->figure->collisionrecord);
            int32_t left = (direction + 7) & 7, right = (direction + 1) & 7;
            // A player on the ground (the wide lying shapes) close by blocks the
            // way, which the carrier hurdles; everyone else crowds the sums that
            // his lane choice and his moves read.
            if (record == nullptr || record->shape1.radius <= 8) {
                // An opponent 3 yards ahead takes 7 off his own direction and 4 off each
                // neighbouring one; from a weight of 7 up nothing spills over.
                STEER_crowdsums[direction] = static_cast<int16_t>(STEER_crowdsums[direction] + n - 10);
                n -= 7;
                if (n < 0) {
                    STEER_crowdsums[left] = static_cast<int16_t>(STEER_crowdsums[left] + n);
                    STEER_crowdsums[right] = static_cast<int16_t>(STEER_crowdsums[right] + n);
                }
            } else if (static_cast<uint16_t>(n) < 3 || static_cast<uint16_t>(n) > 32777) {
                // Closes the player's octant and both beside it: direction 0 sets bits 7, 0 and 1.
                // Teammates weigh at least 7 and so never get here.
                STEER_crowdblocked |= static_cast<uint8_t>((1u << direction) | (1u << left) | (1u << right));
            }
        }
}
