// Zone coverage: the deep zones (opcode 43), the spot zone about an anchor
// (44), the flat zone tied to a receiver (45) and the curl zone (46). Each
// re-plans now and then (reads the ball, may go for it or pursue) and steers
// toward an aim inside its zone set by the receivers found there.
#include "game/state.h"
#include "onfield/asgnhelpers.h"
#include "onfield/assign.h"
#include "onfield/defence.h"
#include "onfield/lineup.h"
#include "onfield/move.h"
#include "onfield/play.h"
#include "onfield/steer.h"
#include "platform/framestate.h"

namespace {

// Steers zone defenders. A start handler clears the entry's working values, then the update
// handler runs per frame: the shared opening may end the frame early, a countdown decides when to
// think again, and a re-plan either replaces the assignment with going for the ball or pursuing,
// or lets the STEER function choose a new aim. Between re-plans zonemove keeps following the
// stored aim. The values live in the actor through s(): 0 counts ticks, 3 is the heading, 4 the
// speed, 5 the countdown, while 1, 2 and 6 depend on the zone.
constexpr int32_t YARD = 0x100000;
// 52428 is 0.8 of 65536.
constexpr int32_t FULL = MOVE_RUN, FAST = 52428, JOG = MOVE_JOG, WALK = MOVE_WALK;
// The curl zone's speed beyond 3 yards: the word -1 read as an unsigned fraction.
constexpr int32_t CURL_FAR = 0xFFFF;
constexpr uint8_t OP_GOFORBALL = 12, OP_PURSUE = 18, OP_ROUTE = 27, OP_DEEPZONE = 43;
constexpr int32_t ANALYSIS_LATE = 150; // ticks after the snap when the deep zones come up

using asgn::arg;
using asgn::rnd;
using asgn::s;

int32_t absolute(int32_t v)
{
    return v < 0 ? -v : v;
}

// The return value is the handlers' "entry replaced" result, so callers can pass it straight back.
uint16_t replaceby(ActorRecord* actor, uint8_t opcode, uint8_t a1 = 0)
{
    AssignmentEntry entry = {opcode, {a1, 0, 0}};
    ASGN_replace(actor, &entry);
    return 1;
}

ActorRecord* roleplayer(int32_t role)
{
    // Roles count from 1, the table from 0. An unassigned role or an offence outside 0 and 1 gives
    // null, which callers must handle.
    if (role < 1 || role > 5) return nullptr;
    uint8_t slot = ONF_play.analysis.roleslots[role - 1];
    int16_t side = GAME_play.offence;
    if (slot > 10 || side < 0 || side > 1) return nullptr;
    return ACT_lookup(side, slot);
}

DisplayObject* fig(const ActorRecord* actor)
{
    return actor->figure;
}

// Runs mainly downfield: more along y than across, and not slowly.
bool downfield(ActorRecord* r)
{
    int32_t vx = BODY_vx(r->figure), vy = BODY_vy(r->figure);
    return absolute(vx) < vy && vy > 0x8000;
}

bool late()
{
    return ONF_play.analysis.snapticks >= ANALYSIS_LATE;
}

bool descending()
{
    return ONF_play.ball != nullptr && BODY_vz(ONF_play.ball) < 0;
}

// The point along the player's facing.
FieldVector ahead(ActorRecord* r, int32_t length)
{
    FieldVector v;
    PHYS_anglevector(ACT_getfacing(r), &v, length);
    return {fig(r)->x + v.x, fig(r)->y + v.y};
}

void aim(ActorRecord* actor, FieldVector offset, int32_t speed)
{
    // The length of the offset is lost here. It shapes the heading alone, so how far he gets
    // depends on the speed and the next re-plan.
    s(actor, 3) = PHYS_vectorangle(offset);
    s(actor, 4) = speed;
}

void zonemove(ActorRecord* actor)
{
    int32_t heading = s(actor, 3), speed = s(actor, 4);
    // The start handlers store -1, so he stands until the first aim is set.
    if (heading < 0) return;
    // At full speed he turns and runs along the heading; slower, he faces 2047, about half a turn
    // from downfield, and so keeps his eyes on the play while dropping back.
    ACT_moveface(actor, heading, speed == FULL ? heading : 2047, speed);
}

// The shared opening of a zone's frame: 1 when the handler stops here (with
// the result in *result).
bool opening(ActorRecord* actor, uint16_t* result)
{
    *result = 0;
    // The order matters: a player under human input is left untouched, then the end of the play,
    // then a running reaction. The tick count advances just when none of these apply.
    if ((actor->flags & ACTF_HUMANSUSPENDED) != 0) return true;
    if (ASGN_postplayhandover(actor)) {
        *result = 1;
        return true;
    }
    if ((actor->flags2 & ACTF2_REACTION) != 0) {
        STEER_reaction(actor);
        return true;
    }
    s(actor, 0) += VIEW_frameticks;
    return false;
}

// The re-plan countdown: true when it runs out now.
bool replandue(ActorRecord* actor)
{
    // On true the counter is not lowered, so the caller has to reload it. With 7 left and 2 ticks
    // a frame, the fourth call is the one that is due.
    if (s(actor, 5) - VIEW_frameticks < 0) return true;
    s(actor, 5) -= VIEW_frameticks;
    return false;
}

// Reads 4, 6 and 7 of the zones 44-46: pursue now and then, or once the ball is past the line.
bool reacttoread(ActorRecord* actor, int32_t read, int32_t range)
{
    if (read != 4 && read != 6 && read != 7) return false;
    // The draw is made once per re-plan, and a smaller range makes pursuit likelier. Once
    // PLAY_CROSSEDLINE is set, pursuit is certain.
    if (rnd(range) <= 10 || (GAME_play.flags & PLAY_CROSSEDLINE) != 0) return replaceby(actor, OP_PURSUE) != 0;
    return false;
}

int32_t zonecount()
{
    int32_t count = 0;
    for (int32_t slot = 0; slot < 11; ++slot) {
        ActorRecord* d =
            GAME_play.defence >= 0 && GAME_play.defence <= 1 ? ACT_lookup(GAME_play.defence, slot) : nullptr;
        if (d == nullptr) continue;
        // The whole queue is searched, so a deep zone still waiting behind another entry counts;
        // the break keeps a defender from counting twice.
        for (const AssignmentEntry& entry : d->queue)
            if (entry.opcode == OP_DEEPZONE) {
                ++count;
                break;
            }
    }
    return count;
}

// The deep case of the deep and spot zones.
bool deepdefender(const ActorRecord* actor, int32_t beyond, int32_t line)
{
    return fig(actor)->y > beyond && GAME_play.line > line;
}

// One yard toward the inside of a watched receiver w (offset y dy).
int32_t inside(const ActorRecord* actor, ActorRecord* w, int32_t dy)
{
    int32_t bx = ONF_play.ball != nullptr ? ONF_play.ball->x : GAME_play.ballspotx;
    // With the receiver no more than 5 yards short of him, the yard goes to the defender's side;
    // further short, to the ball's side. A receiver at x 10 with the defender at 6 gives -1 yard,
    // so x 9.
    bool left = dy >= -5 * YARD ? fig(w)->x > fig(actor)->x : bx < fig(w)->x;
    return left ? -YARD : YARD;
}

int32_t capy(const ActorRecord* actor, int32_t offsety, int32_t most)
{
    // The limit is on the resulting position: at y 48 with an offset of 10 and a limit of 54, the
    // offset becomes 6.
    return fig(actor)->y + offsety > most ? most - fig(actor)->y : offsety;
}

} // namespace

// ---- opcode 43, the deep zone -----------------------------------------------------------

void STEER_deepzone(ActorRecord* actor)
{
    DisplayObject* me = fig(actor);
    int32_t zone = arg(actor, 1);
    // This call also prepares the receiver lists that STEER_zonereceiverbyy reads below, so it has
    // to come first.
    int32_t n = STEER_receiversinzone(actor, zone);
    FieldVector centre;
    STEER_zonecentre(actor, zone, &centre);
    int32_t c = centre.x, line = GAME_play.line;
    bool deep = deepdefender(actor, 50 * YARD, 35 * YARD);
    FieldVector offset;
    int32_t speed;
    if (n == 0) {
        offset.x = c - me->x;
        if (deep) {
            offset.y = 58 * YARD - me->y, speed = JOG;
        } else if (late()) {
            offset.y = line + 15 * YARD - me->y, speed = WALK;
        } else {
            offset.y = line + 20 * YARD - me->y, speed = JOG;
        }
        aim(actor, offset, speed);
        return;
    }
    ActorRecord* r = STEER_zonereceiverbyy(0);
    if (r == nullptr) return;
    DisplayObject* rf = fig(r);
    // The further he is to the side, the deeper he stays: 6 yards across gives 3 + 4, so 7 yards
    // beyond the receiver.
    int32_t spread = absolute(rf->x - me->x) / 2 + 4 * YARD;
    if (n == 1) {
        int32_t bx = ONF_play.ball != nullptr ? ONF_play.ball->x : GAME_play.ballspotx;
        offset.x = c - me->x;
        if (absolute(bx - me->x) <= 25 * YARD) {
            int32_t side = STEER_zoneside(zone);
            bool rleft = rf->x < me->x;
            // The aim is 2 yards to one side of where the receiver is heading. With no side of its
            // own, the zone takes the defender's side. Otherwise its side holds, unless the
            // receiver is out past him that way and he has less than 5 yards of depth on him; then
            // it flips, so he need not cross behind the receiver.
            if (side == 0) {
                side = rleft ? 1 : -1;
            } else if (((side == -1 && rleft) || (side == 1 && !rleft)) && me->y - rf->y < 5 * YARD) {
                side = -side;
            }
            offset.x = ahead(r, 4 * YARD).x + 2 * side * YARD - me->x;
        }
        if (deep) {
            offset.y = 58 * YARD - me->y, speed = JOG;
        } else {
            int32_t g = rf->y - me->y;
            offset.y = g + spread;
            // The gap sets the pace: a receiver 2 yards short of him means full speed, 5 yards
            // short a jog, and 8 yards short early in the play a walk.
            speed = g >= -3 * YARD ? FULL : JOG;
            if (g < -7 * YARD && (!late() || downfield(r))) speed = WALK;
        }
        aim(actor, offset, speed);
        return;
    }
    int32_t sum = 0, count = 0;
    // With several receivers he takes the middle of their x positions. The list ends with null,
    // and count is at least 1 because r was found.
    for (ActorRecord* q = STEER_zonereceiverbyy(0); q != nullptr; q = STEER_zonereceiverbyy(count)) {
        sum += fig(q)->x;
        ++count;
    }
    offset.x = sum / count - me->x;
    if (deep) {
        offset.y = 58 * YARD - me->y, speed = JOG;
    } else {
        offset.y = rf->y + spread - me->y;
        if (offset.y > YARD)
            speed = FULL;
        else if (offset.y <= -2 * YARD || !downfield(r))
            speed = WALK;
        else
            speed = JOG;
    }
    aim(actor, offset, speed);
}

uint16_t ASGN_deepzonestart(ActorRecord* actor)
{
    s(actor, 4) = s(actor, 5) = s(actor, 0) = 0;
    // No heading yet; the zero countdown makes the first frame that advances time re-plan at once.
    s(actor, 3) = -1;
    // The deep middle (zone 14) is laid about where he stands.
    s(actor, 1) = fig(actor)->x;
    return 0;
}

uint16_t ASGN_deepzoneupdate(ActorRecord* actor)
{
    uint16_t result;
    if (opening(actor, &result)) return result;
    // Here the move comes before the re-plan, so a new aim takes effect on the next frame; the
    // other zones plan first.
    zonemove(actor);
    if (!replandue(actor)) return 0;
    int32_t aw = actor->awareness;
    // Awareness shortens the wait: 255 gives 0 ticks, 128 gives 7 and 0 gives 15.
    s(actor, 5) = (255 - aw) >> 4;
    DisplayObject* me = fig(actor);
    bool short_ = ONF_play.landingset && me->y < ONF_play.landing.y;
    int32_t read = ASGN_reaction(actor);
    // A pass coming down beyond him overrides his read, and short_ then also skips the draw below,
    // so he goes for the ball at once.
    if (ONF_play.ballstate == BALL_PASSED && short_) read = 5;
    if (read == 5) {
        bool go = ((aw >> 5) | 8) >= rnd(12);
        if (go || short_) {
            int32_t bx = ONF_play.ball != nullptr ? ONF_play.ball->x : GAME_play.ballspotx;
            // True when the ball and its landing point are on opposite sides of him, so that the
            // pass crosses his x.
            bool apart = ONF_play.landingset && ((ONF_play.landing.x < me->x) != (bx < me->x));
            return replaceby(actor, OP_GOFORBALL, apart && rnd(100) < 50 ? 2 : 4);
        }
    } else if (reacttoread(actor, read, 64)) {
        return 1;
    }
    STEER_deepzone(actor);
    return 0;
}

// ---- opcode 44, the spot zone ---------------------------------------------------------------

void STEER_spotzone(ActorRecord* actor)
{
    DisplayObject* me = fig(actor);
    int32_t line = GAME_play.line;
    int32_t n = STEER_receiversinzone(actor, ZONE_DEEPMIDDLE);
    bool deep = deepdefender(actor, 45 * YARD, 40 * YARD);
    ActorRecord* w = roleplayer(arg(actor, 0));
    // He latches onto the receiver when exactly two defenders have a deep zone and the receiver
    // runs downfield inside the zone. The reference is kept, so later re-plans follow him in the
    // other branch.
    if (s(actor, 2) == ACT_NOREF && w != nullptr && !deep && zonecount() == 2 && STEER_isinzone(w) != 0 && downfield(w))
        s(actor, 2) = ACT_ref(w);
    FieldVector offset = {0, 0};
    int32_t speed = WALK;
    if (s(actor, 2) == ACT_NOREF) {
        int32_t ahead0 = w != nullptr ? absolute(ANGLE_fold(ACT_getfacing(w), 0)) : 0;
        // The receiver is still behind the line and turned more than 567 of 4096, about 50
        // degrees, from straight downfield, or his current entry is OP_ROUTE; hold x and take a
        // depth of 10 yards.
        if (w != nullptr && ((fig(w)->y < line && ahead0 > 567) || w->queue[0].opcode == OP_ROUTE)) {
            offset = {0, line + 10 * YARD - me->y};
        } else if (w != nullptr && STEER_isinzone(w) != 0) {
            int32_t y = s(actor, 6), wy = fig(w)->y - 2 * YARD;
            // He stays at his starting depth until the receiver is 2 yards past it, then gives
            // ground up to 15 yards beyond the line. With the line at 0 and a start at 8, a
            // receiver at 9 leaves him at 8, one at 12 draws him to 10, and one at 20 to 15.
            if (wy >= y) y = deep ? (wy < 54 * YARD ? wy : 54 * YARD) : (line + 15 * YARD < wy ? line + 15 * YARD : wy);
            offset.y = y - me->y;
            offset.x = fig(w)->x - me->x + inside(actor, w, offset.y);
            speed = offset.y < -3 * YARD ? WALK : offset.y > YARD ? FAST : JOG;
        } else if (n > 0) {
            ActorRecord* l = STEER_zonereceiverbyy(0);
            int32_t px = ahead(l, 5 * YARD).x;
            if (fig(l)->y < me->y) {
                offset = {s(actor, 1) - me->x, line + 10 * YARD - me->y};
            } else {
                // He shades two thirds of the way from his anchor to the receiver's path: anchor 0
                // and path 9 give x 6.
                offset = {s(actor, 1) + (px - s(actor, 1)) * 2 / 3 - me->x, fig(l)->y - me->y - 2 * YARD};
                speed = JOG;
            }
        } else {
            offset = {s(actor, 1) - me->x, line + 10 * YARD - me->y};
        }
        offset.y = capy(actor, offset.y, 54 * YARD);
    } else {
        ActorRecord* t = ACT_fromref(s(actor, 2));
        if (t != nullptr && downfield(t) && !deep) {
            int32_t dy = fig(t)->y - me->y;
            offset.x = fig(t)->x - me->x + inside(actor, t, dy);
            // The closer the receiver gets, the faster he runs, and from a quarter yard short on
            // he is at full speed. The y offsets are chosen for the heading: 4 yards instead of 1
            // makes him run more upfield than across.
            if (dy < -6 * YARD)
                speed = WALK, offset.y = YARD;
            else if (dy < -4 * YARD)
                speed = JOG, offset.y = YARD;
            else if (dy < -YARD / 4)
                speed = FAST, offset.y = YARD;
            else if (dy < YARD / 2)
                speed = FULL, offset.y = 4 * YARD;
            else
                speed = FULL, offset.y = dy - YARD;
        } else {
            offset = {0, YARD};
            // Dropping the reference lets the next re-plan judge the receivers afresh.
            s(actor, 2) = ACT_NOREF;
        }
    }
    aim(actor, offset, speed);
}

uint16_t ASGN_spotzonestart(ActorRecord* actor)
{
    if ((actor->flags & ACTF_HUMANSUSPENDED) != 0) return 0;
    s(actor, 3) = -1;
    s(actor, 4) = s(actor, 5) = s(actor, 0) = 0;
    s(actor, 2) = ACT_NOREF;
    FieldVector anchor;
    // The argument is a direction in steps of 32, so 32 gives 1024, a quarter turn. Just the x
    // part of the 5 yards is kept; the depth is his own.
    PHYS_anglevector((arg(actor, 1) * 32) & 0xFFF, &anchor, 5 * YARD);
    s(actor, 1) = fig(actor)->x + anchor.x;
    s(actor, 6) = fig(actor)->y;
    return 0;
}

uint16_t ASGN_spotzoneupdate(ActorRecord* actor)
{
    uint16_t result;
    if (opening(actor, &result)) return result;
    if (replandue(actor)) {
        int32_t aw = actor->awareness;
        // For awareness 0 to 255 this counts down from 7 to 0: 128 gives 4 ^ 7, so 3 ticks.
        s(actor, 5) = (aw >> 5) ^ 7;
        int32_t read = ASGN_reaction(actor);
        if (read == 5) {
            ActorRecord* q = ONF_play.target;
            bool go = true;
            if (q != nullptr) {
                int32_t dx = absolute(fig(q)->x - fig(actor)->x), dy = absolute(fig(q)->y - fig(actor)->y);
                // If the target is more than 8 yards across or 6 along, he waits until the ball is
                // falling; closer in, awareness decides through the draw. Without a target he
                // goes.
                go = dx > 8 * YARD || dy > 6 * YARD ? descending() : ((aw >> 5) | 8) >= rnd(18);
            }
            if (go) return replaceby(actor, OP_GOFORBALL, rnd(100) < 50 ? 1 : 0);
        } else if (reacttoread(actor, read, 36)) {
            return 1;
        }
        STEER_spotzone(actor);
    }
    zonemove(actor);
    return 0;
}

// ---- opcodes 45 and 46, the flat and curl zones -------------------------------------------------

namespace {

// The re-plan of the flat and curl zones: 1 when the entry was replaced.
bool shallowreplan(ActorRecord* actor)
{
    int32_t aw = actor->awareness;
    s(actor, 5) = (aw >> 5) ^ 7;
    int32_t read = ASGN_reaction(actor);
    // Once the ball is thrown the read no longer matters, and the decision below is about going
    // for it.
    if (ONF_play.ballstate == BALL_PASSED) read = 5;
    if (read != 5) return reacttoread(actor, read, 36);
    ActorRecord* q = ONF_play.target;
    int32_t chance = (aw >> 5) | 8;
    bool go = q == nullptr;
    if (!go) {
        // When the ball comes down within 8 yards of the spot's x, he must be within 12 yards of
        // the target across the field, and then a falling ball is enough. Elsewhere the draw alone
        // decides, with far better odds.
        bool nearspot = ONF_play.landingset && absolute(ONF_play.landing.x - GAME_play.ballspotx) <= 8 * YARD;
        bool within = absolute(fig(q)->x - fig(actor)->x) <= 12 * YARD;
        if (nearspot)
            go = within && (chance >= rnd(100) || descending());
        else
            go = chance >= rnd(16);
    }
    if (!go) return false;
    replaceby(actor, OP_GOFORBALL, rnd(100) < 70 ? 1 : 0);
    return true;
}

uint16_t shallowupdate(ActorRecord* actor, void (*steer)(ActorRecord*))
{
    uint16_t result;
    if (opening(actor, &result)) return result;
    if (replandue(actor)) {
        // A replaced entry must end the frame here, since steering would write into working values
        // that now belong to another assignment.
        if (shallowreplan(actor)) return 1;
        steer(actor);
    }
    zonemove(actor);
    return 0;
}

} // namespace

void STEER_flatzone(ActorRecord* actor)
{
    DisplayObject* me = fig(actor);
    int32_t zone = arg(actor, 1), line = GAME_play.line;
    int32_t side = STEER_zoneside(zone);
    // The count is not needed; the call prepares the list that STEER_zonereceiverbyx reads.
    STEER_receiversinzone(actor, zone);
    ActorRecord* p = roleplayer(arg(actor, 0));
    FieldVector offset;
    int32_t speed;
    if (p == nullptr || fig(p)->y >= line + YARD || p->queue[0].opcode == OP_ROUTE) {
        ActorRecord* q = STEER_zonereceiverbyx(zone, 0);
        if (q != nullptr && q == p) {
            // He covers his own man a yard to the zone's side, no deeper than 8 yards past the
            // line, and the next check keeps him from stepping back toward it.
            int32_t y = fig(p)->y < line + 8 * YARD ? fig(p)->y : line + 8 * YARD;
            offset = {fig(p)->x + side * YARD - me->x, y - me->y};
            if (offset.y < 0) offset.y = 0;
            speed = FAST;
        } else if (q != nullptr) {
            int32_t dx = fig(q)->x - me->x, dy = fig(q)->y - me->y;
            offset = {dx, dy};
            speed = FAST;
            // 1 is the opening approach set at the start. Once it turns 0 it stays so for this
            // entry, and he plays a yard to the side of the receiver.
            if (s(actor, 2) != 1) {
                offset.x -= side * YARD;
            } else if (fig(q)->y < me->y) {
                offset.y = dy + YARD / 4;
                int32_t h = absolute(dx), l = h + dy + YARD / 4;
                // l is the divisor, so near zero the ratio is taken as 0. The 64-bit step is
                // needed because yard values shifted by 16 exceed 32 bits. At equal speeds the
                // limit is 127 * 128 = 16256, about a quarter.
                int32_t m = absolute(l) < YARD / 8
                                ? 0
                                : static_cast<int32_t>((static_cast<int64_t>(dy - h + YARD / 4) << 16) / l);
                if (m < (q->speed - actor->speed + 255) / 2 * 128) s(actor, 2) = 0;
                speed = JOG;
            } else {
                offset.x -= side * YARD;
                offset.y = dy + YARD;
                s(actor, 2) = 0;
            }
        } else {
            const CoverageZone* zones = ONF_play.analysis.zones;
            int32_t x = zone == 9 ? zones[9].xmax - 4 * YARD : zones[10].xmin + 4 * YARD;
            offset = {x - me->x, line + 6 * YARD - me->y};
            speed = WALK;
        }
    } else {
        // While his man is still short of the line he mirrors him sideways, aiming at where the
        // man faces, and gains no depth.
        FieldVector at = ahead(p, 4 * YARD);
        offset = {at.x + side * YARD / 2 - me->x, 0};
        speed = JOG;
    }
    offset.y = capy(actor, offset.y, 50 * YARD);
    aim(actor, offset, speed);
}

void STEER_curlzone(ActorRecord* actor)
{
    DisplayObject* me = fig(actor);
    int32_t zone = arg(actor, 1), line = GAME_play.line;
    ActorRecord* p = roleplayer(arg(actor, 0));
    int32_t n = STEER_receiversinzone(actor, zone);
    int32_t side = STEER_zoneside(zone);
    FieldVector offset;
    int32_t speed;
    if (s(actor, 0) < 60 && p != nullptr) {
        int32_t vx = BODY_vx(fig(p)), vy = BODY_vy(fig(p));
        if ((side < 0 && vx > 0) || (side > 0 && vx < 0)) {
            offset = {0, 5 * YARD}, speed = WALK;
        } else if (vy <= 0) {
            offset = {4 * YARD, 5 * YARD}, speed = WALK;
        } else {
            int32_t e = PHYS_vectorangle({vx, vy});
            s(actor, 4) = WALK;
            s(actor, 3) = side < 0 ? (4095 - e) / 3 : e - e / 3;
            // The heading is already known here, so aim and the depth cap are skipped.
            return;
        }
    } else if (n > 0) {
        ActorRecord* q = STEER_zonereceiverbyx(zone, 0);
        int32_t qy = fig(q)->y;
        FieldVector at;
        if (n == 1) {
            FieldVector v;
            PHYS_anglevector(ACT_getfacing(q), &v, 3 * YARD / 2);
            at.x = fig(q)->x + v.x - side * 5 * YARD / 2;
            int32_t near = qy - YARD < line + 10 * YARD ? qy - YARD : line + 10 * YARD;
            // With the line at 0, a lone receiver at y 3 puts him at 5, one at 8 puts him at 7, a
            // yard under, and one at 14 leaves him at 10.
            at.y = qy < line + 5 * YARD ? line + 5 * YARD : near;
        } else {
            ActorRecord* deepest = STEER_zonereceiverbyy(0);
            at.x = fig(q)->x - side * 2 * YARD;
            // He splits the depth between two receivers, held to 4 to 7 yards past the line: 4 and
            // 12 average 8, so he stops at 7.
            at.y = qy + (fig(deepest)->y - qy) / 2;
            if (at.y < line + 4 * YARD) at.y = line + 4 * YARD;
            if (at.y > line + 7 * YARD) at.y = line + 7 * YARD;
        }
        offset = {at.x - me->x, at.y - me->y};
        speed = PHYS_octdistance(offset.x, offset.y) <= 3 * YARD ? FAST : CURL_FAR;
    } else {
        const CoverageZone* zones = ONF_play.analysis.zones;
        bool left = zone == 9 || zone == 11 || (zone != 10 && zone != 12 && side < 0);
        int32_t x = left ? zones[11].xmax - 4 * YARD : zones[12].xmin + 4 * YARD;
        offset = {x - me->x, line + 5 * YARD - me->y};
        speed = WALK;
    }
    offset.y = capy(actor, offset.y, 54 * YARD);
    aim(actor, offset, speed);
}

uint16_t ASGN_flatzonestart(ActorRecord* actor)
{
    if ((actor->flags & ACTF_HUMANSUSPENDED) != 0) return 0;
    // A cornerback may jam his man first. If that comes about, the function leaves before setting
    // the zone's values.
    if (actor->role == ROLE_LCB || actor->role == ROLE_RCB)
        if (ActorRecord* r = roleplayer(arg(actor, 0)); r != nullptr && ASGN_jamchance(actor, r->slot, 80, 0) != 0)
            return 0;
    s(actor, 4) = s(actor, 5) = s(actor, 0) = 0;
    s(actor, 2) = 1;
    s(actor, 3) = -1;
    return 0;
}

uint16_t ASGN_flatzoneupdate(ActorRecord* actor)
{
    return shallowupdate(actor, STEER_flatzone);
}

uint16_t ASGN_curlzonestart(ActorRecord* actor)
{
    if ((actor->flags & ACTF_HUMANSUSPENDED) != 0) return 0;
    s(actor, 4) = s(actor, 5) = s(actor, 0) = 0;
    s(actor, 3) = -1;
    return 0;
}

uint16_t ASGN_curlzoneupdate(ActorRecord* actor)
{
    return shallowupdate(actor, STEER_curlzone);
}

bool ASGN_zonehandlers(uint32_t opcode, AssignmentHandlers* out)
{
    // Opcode 30 is served here as well, with handlers defined elsewhere. For an unknown opcode
    // *out stays as it was, so the caller has to look at the result first.
    switch (opcode) {
    case 30:
        *out = {ASGN_linestart, ASGN_lineupdate, nullptr, ASGN_yes, ASGN_linestart};
        return true;
    case 43:
        *out = {ASGN_deepzonestart, ASGN_deepzoneupdate, nullptr, ASGN_yes, ASGN_deepzonestart};
        return true;
    case 44:
        *out = {ASGN_spotzonestart, ASGN_spotzoneupdate, nullptr, ASGN_yes, ASGN_spotzonestart};
        return true;
    case 45:
        *out = {ASGN_flatzonestart, ASGN_flatzoneupdate, nullptr, ASGN_yes, ASGN_flatzonestart};
        return true;
    case 46:
        *out = {ASGN_curlzonestart, ASGN_curlzoneupdate, nullptr, ASGN_yes, ASGN_curlzonestart};
        return true;
    default:
        return false;
    }
}
