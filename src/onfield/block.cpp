// Line play's matching: the order table and run guess made at the snap, the
// reset between plays, the engagement bookkeeping and, every 5 ticks of a
// live ball, the offence's free blockers paired with the most threatening
// defenders.
#include "game/team.h"
#include "onfield/actor.h"
#include "onfield/assign.h"
#include "onfield/ball.h"
#include "onfield/coll.h"
#include "onfield/line.h"
#include "onfield/lineshared.h"
#include "onfield/play.h"
#include "onfield/steer.h"
#include "platform/heap.h"
#include "platform/report.h"
#include "plays/records.h"

#include <utility>

using namespace line;

// State shared with the contests: BLOCK_setup fills the order table, run guess and handoff flag,
// BLOCK_reset zeroes the two tick counters, BLOCK_match moves them, and BLOCK_resolve and its
// helpers read hole, hold, snapticks and runguess.
LinePlay BLOCK_state = {};

namespace {

constexpr int16_t MATCH_TICKS = 5;
// 28672, well above the 9-tick test in BLOCK_matchscore and the 30-tick test in
// BLOCK_engagestrength, so a player counts as long free from the first tick after a reset.
constexpr int16_t FRESH_TICKS = 0x7000;
constexpr uint8_t OP_BLOCK = 17, OP_WALL = 27, OP_LEAD = 47, OP_DOWN = 6, OP_KNOCKED = 26, OP_HANDOFF = 11,
                  OP_RUSHMOVE = 48;
constexpr int32_t ANIM_STAGGER = 57;

// A side outside 0 and 1 gives null, which callers treat like an empty slot. The slot number goes
// to the lookup unchecked.
ActorRecord* player(int32_t side, int32_t slot)
{
    if (side < 0 || side > 1) return nullptr;
    return ACT_lookup(side, slot);
}

// Without a ball object the play's spot stands in: the ball's sideways position on the line of
// scrimmage.
FieldVector ballat()
{
    if (ONF_play.ball != nullptr) return {ONF_play.ball->x, ONF_play.ball->y};
    return {GAME_play.ballspotx, GAME_play.line};
}

// The blocker lies within 887 of the defender's facing, 1.75 yards or nearer.
bool reaches(const ActorRecord* blocker, const ActorRecord* defender)
{
    if (distance(blocker, defender) >= 7 * YARD / 4) return false;
    // Angles run 4096 to the circle, so 887 is about 78 degrees to either side.
    return turn(anglefrom(defender, blocker), ACT_getfacing(defender)) < 887;
}

// Tests the front opcode for the three blocking assignments. buildblockers applies it to the
// offence to decide who can be paired at all.
bool threatening(uint8_t op)
{
    return op == OP_BLOCK || op == OP_WALL || op == OP_LEAD;
}

void measure(const ActorRecord* actor, FieldVector ref, int32_t* dist, int32_t* angle, FieldVector* vector)
{
    *vector = between(ref, at(actor));
    *dist = PHYS_vectorlength(*vector);
    *angle = PHYS_vectorangle(*vector);
}

// Lists the offence's unengaged blockers in slot order and ends the list with a zeroed entry,
// whose null actor stops the loops that walk it. The caller must give room for 12 entries.
int32_t buildblockers(BlockerEntry* list, FieldVector ref)
{
    int32_t n = 0;
    for (int32_t slot = 0; slot < 11; ++slot) {
        ActorRecord* a = player(GAME_play.offence, slot);
        // An engaged blocker stays out of the list because a new blocktarget would cut him off
        // from the rusher whose count and link BLOCK_release has to undo.
        if (a == nullptr || !threatening(front(a)) || a->engaged != 0) continue;
        BlockerEntry& e = list[n++];
        e = {};
        e.actor = a;
        for (int i = 0; i < 3; ++i)
            e.args[i] = front(a) == OP_BLOCK ? 255 : a->queue[0].args[i];
        measure(a, ref, &e.distance, &e.angle, &e.vector);
        // A wall blocker is ineligible until the play is past the line. BLOCK_matchscore then
        // refuses him threats that have the closing flag and stand more than a yard behind him.
        e.eligible = front(a) == OP_WALL && !pastline() ? 0 : 1;
    }
    list[n] = {};
    return n;
}

} // namespace

int32_t BLOCK_threatscore(const ThreatEntry* t)
{
    // -1 keeps a refused defender below the threshold in assign and marks him as unavailable in
    // leftovers.
    if (BLOCK_threatok(t) == 0) return -1;
    const ActorRecord* d = t->defender;
    // With 1 << 20 to a yard, the shift by 19 counts half yards: a defender 10 yards off scores 80
    // - 20 = 60, and from 25 yards on the score is a flat 5. Under hold the steps are 2 yards, so
    // distance matters far less.
    int32_t v = t->distance >> (BLOCK_state.hold != 0 ? 21 : 19);
    int32_t score = v > 49 ? 5 : 80 - v;
    if (passplay()) {
        // Each full 4 yards off the ball spot adds a point, so a distant defender at the flat 5
        // can still climb above the threshold of 5 in assign.
        score += absolute(d->figure->x - GAME_play.ballspotx) >> 22;
    } else {
        int32_t h = t->angle;
        // The added offset and the mask test a wedge around angle 0 without a sign case. More than
        // about 100 degrees off, 60 becomes 5; between 70 and 100 degrees it becomes 10. The wider
        // test must come first, since whatever fails it would fail the narrower one too.
        if (((h + 1137) & 0xFFF) > 2275)
            score /= 12;
        else if (((h + 796) & 0xFFF) > 1592)
            score /= 6;
    }
    if (t->closing != 0) score = score * 5 / 6;
    if (front(d) == OP_DOWN || front(d) == OP_KNOCKED) score /= 3;
    return score;
}

namespace {

// Enters every defender found, even one whose score is -1, and closes the list with a zeroed entry
// as buildblockers does.
int32_t buildthreats(ThreatEntry* list, FieldVector ref)
{
    int32_t n = 0;
    for (int32_t slot = 0; slot < 11; ++slot) {
        ActorRecord* d = player(GAME_play.defence, slot);
        if (d == nullptr) continue;
        ThreatEntry& t = list[n++];
        t = {};
        t.defender = d;
        measure(d, ref, &t.distance, &t.angle, &t.vector);
        DisplayObject* f = d->figure;
        // The flag goes up when a moving defender's course lies within 796, about 70 degrees, of
        // the direction from the reference point to him, so he is running away from that point. A
        // standing defender has no course and keeps 0.
        if (BODY_vx(f) != 0 || BODY_vy(f) != 0)
            t.closing = turn(PHYS_vectorangle({BODY_vx(f), BODY_vy(f)}), t.angle) <= 796 ? 1 : 0;
        // Scored last, because the score reads the distance, angle and closing flag filled in
        // above.
        t.score = BLOCK_threatscore(&t);
    }
    list[n] = {};
    return n;
}

void dropentry(BlockerEntry* list, int32_t index)
{
    // Moves the tail down by one, the closing null entry included, so the list stays ended and
    // keeps its sorted order.
    for (int32_t i = index; list[i].actor != nullptr; ++i)
        list[i] = list[i + 1];
}

// Each threat above 5, highest first, takes the blocker that scores best on it.
void assign(BlockerEntry* blockers, ThreatEntry* threats)
{
    for (ThreatEntry* t = threats; t->defender != nullptr && blockers[0].actor != nullptr; ++t) {
        if (t->score <= 5) continue;
        // Starting at 1 means a match must score at least 2. The strict comparison below leaves a
        // tie with the earlier entry, which after BLOCK_sortblockers is the blocker nearer the
        // ball sideways.
        int32_t best = -1, bestscore = 1;
        for (int32_t i = 0; blockers[i].actor != nullptr; ++i) {
            int32_t s = BLOCK_matchscore(&blockers[i], t);
            if (s > bestscore) {
                best = i;
                bestscore = s;
            }
        }
        if (best < 0) continue;
        // Only the blocker's link is set; the defender's link back waits for BLOCK_engage.
        // Dropping the entry keeps one blocker from being given to two threats in the same pass.
        blockers[best].actor->blocktarget = t->defender;
        dropentry(blockers, best);
    }
}

// The blockers nobody took: past the line they pick up a free threat near
// them ahead of the carrier; before the kick is away they stand down.
void leftovers(BlockerEntry* blockers, ThreatEntry* threats)
{
    const ActorRecord* carrier = ONF_play.carrier;
    for (BlockerEntry* b = blockers; b->actor != nullptr; ++b) {
        ActorRecord* a = b->actor;
        if (pastline()) {
            a->blocktarget = nullptr;
            // The test also holds for a blocker any distance behind the carrier; only one 3 yards
            // or more upfield of him is left without a target.
            if (carrier != nullptr && a->figure->y - carrier->figure->y < 3 * YARD) {
                for (ThreatEntry* t = threats; t->defender != nullptr; ++t) {
                    // The threat must lie farther from the reference point than the blocker does,
                    // so he is not sent back toward it.
                    if (t->score < 0 || t->distance <= b->distance) continue;
                    FieldVector d = between(at(a), at(t->defender));
                    if (PHYS_octdistance(d.x, d.y) > 6 * YARD) continue;
                    a->blocktarget = t->defender;
                    // Marks the threat as taken, so the next leftover blocker looks further down
                    // the list.
                    t->score = -1;
                    break;
                }
            }
        }
        if (!pastline()) a->blocktarget = nullptr;
    }
}

// The lineman shape stays until the last blocker lets go. The clamp keeps the count from going
// below zero, which would spoil the count at the next engagement.
void endshape(ActorRecord* rusher)
{
    if (--rusher->blockersonhim <= 0) {
        rusher->blockersonhim = 0;
        COLL_setshape(rusher->figure, &COLL_PLAYERSHAPE);
    }
}

} // namespace

FieldVector line::reference(bool scoring)
{
    // Before a handoff play crosses the line, the reference is a point 5 yards behind it, shifted
    // toward the hole. For hole 6 the scoring form lies 6 * 0.625 - 2.5 = 1.25 yards off the ball
    // spot, the other form 6 * 0.5 - 2.25 = 0.75.
    if (handoffplay() && !pastline()) {
        int32_t hole = BLOCK_state.hole;
        int32_t x = scoring ? GAME_play.ballspotx + hole * (5 * YARD / 8) - 5 * YARD / 2
                            : GAME_play.ballspotx + hole * (YARD / 2) - 9 * YARD / 4;
        return {x, GAME_play.line - 5 * YARD};
    }
    if (const ActorRecord* c = ONF_play.carrier) {
        FieldVector p = at(c);
        // In a pass play still behind the line the carrier's present spot is used; otherwise his
        // position is carried 30 velocity steps ahead, so blockers are judged by where he is
        // going.
        if (passplay() && !pastline()) return p;
        DisplayObject* f = c->figure;
        return {p.x + 30 * BODY_vx(f), p.y + 30 * BODY_vy(f)};
    }
    if (ONF_play.landingset && ONF_play.landing.x != BALL_NOSPOT) return {ONF_play.landing.x, ONF_play.landing.y};
    return ballat();
}

// ---- set-up and reset ----------------------------------------------------------------------

void BLOCK_setup()
{
    // The sort must come first: both orders read below come from the table it fills.
    STEER_sortdefence();
    const uint8_t* byx = STEER_defenceorder[ORDER_BYX];
    const uint8_t* byy = STEER_defenceorder[ORDER_BYY];
    uint8_t right = byx[0], left = byx[10], deep = byy[0];
    // Takes the first in the y order who is neither end of the x order, so the three special
    // players are different men.
    for (uint32_t i = 0; i < 11; ++i)
        if (byy[i] != right && byy[i] != left) {
            deep = byy[i];
            break;
        }
    LinePlay& s = BLOCK_state;
    // Nine players stand between the two ends of the x order; without the deep one, eight are left
    // and fill places 7 down to 0. Places 8, 9 and 10 then take right, deep and left, so each
    // defender appears once.
    int32_t place = 7;
    for (uint32_t i = 1; i <= 9 && place >= 0; ++i)
        if (byx[i] != deep) s.order[place--] = byx[i];
    s.order[8] = right;
    s.order[9] = deep;
    s.order[10] = left;

    s.runguess = RUNGUESS_NONE;
    s.handoff = ASGN_playhasopcode(GAME_play.offence, OP_HANDOFF) != 0 ? 1 : 0;
    int32_t side = GAME_play.offence & 1;
    int32_t book = 0; // the offence's playbook
    int32_t kind = PLAY_formationkind(PLAY_getformation(book, GAME_teams[side].currentformation)) & 0x0F;
    if (s.handoff != 0 && kind != 1 && kind != 2) {
        bool human = flag(PLAY_HUMANOFFENCE);
        int32_t d = 0;
        // The chance of a read in percent: on fourth down or with the line beyond 40 yards it
        // falls from 65 to 45, or from 40 to 25 against a human offence.
        if (GAME_play.line > 40 * YARD || GAME_play.down == 4)
            d = human ? 25 : 45;
        else
            d = human ? 40 : 65;
        if (rnd(100) < d) s.runguess = RUNGUESS_READ;
    } else if (s.handoff == 0 && !passplay()) {
        s.runguess = RUNGUESS_NOHANDOFF;
    }
}

void BLOCK_reset()
{
    // Both sides are cleared because engagement links run both ways; a link left on one side would
    // make BLOCK_threatok refuse that defender in the next play.
    for (int32_t side = 0; side < 2; ++side)
        for (int32_t slot = 0; slot < 11; ++slot) {
            ActorRecord* a = ACT_lookup(side, slot);
            if (a == nullptr) continue;
            a->blocktarget = nullptr;
            a->blockpartner = nullptr;
            a->engaged = 0;
            a->blockersonhim = 0;
            a->freeticks = FRESH_TICKS;
            a->knockdownpending = 0;
        }
    BLOCK_state.snapticks = 0;
    // BLOCK_match subtracts the ticks before its test, so from zero the first live frame with a
    // tick runs the matching at once.
    BLOCK_state.countdown = 0;
}

// ---- the engagement bookkeeping ---------------------------------------------------------------

void BLOCK_engage(ActorRecord* blocker, int32_t ticks)
{
    // The target must have been set by the matching beforehand; without one nothing changes.
    ActorRecord* rusher = blocker->blocktarget;
    if (rusher == nullptr) return;
    blocker->engaged = static_cast<int16_t>(ticks);
    ++rusher->blockersonhim;
    // Zeroed free ticks make BLOCK_matchscore hold the blocker to this same target until the count
    // passes 9 again.
    blocker->freeticks = rusher->freeticks = 0;
    // The link back makes BLOCK_threatok refuse this rusher, so the matching offers him to no
    // other blocker while it stands.
    rusher->blocktarget = blocker;
    COLL_setshape(rusher->figure, &COLL_LINEMANSHAPE);
}

void BLOCK_release(ActorRecord* blocker)
{
    // Makes a second release harmless: without this test the rusher's blocker count would drop
    // twice for one engagement.
    if (blocker->engaged == 0) return;
    blocker->engaged = 0;
    if (ActorRecord* rusher = blocker->blocktarget) {
        endshape(rusher);
        rusher->blocktarget = nullptr;
    }
}

void BLOCK_pairdouble(ActorRecord* a, ActorRecord* b)
{
    a->blockpartner = b;
    b->blockpartner = a;
}

void BLOCK_unpairdouble(ActorRecord* a)
{
    // The partner's link has to go first, while this player's link still leads to him.
    if (a->blockpartner != nullptr) a->blockpartner->blockpartner = nullptr;
    a->blockpartner = nullptr;
}

// ---- matching --------------------------------------------------------------------------------

int32_t BLOCK_inreach(const ActorRecord* blocker)
{
    return blocker->blocktarget != nullptr && reaches(blocker, blocker->blocktarget) ? 1 : 0;
}

// Returns 0 when no block comes about, 2 when the rusher's total is at least the blocker's, and 3
// to 6 as the blocker's margin grows.
int32_t BLOCK_engagestrength(ActorRecord* blocker)
{
    ActorRecord* r = blocker->blocktarget;
    if (r == nullptr || distance(blocker, r) >= 11 * YARD / 8) return 0;
    const int32_t off = turn(anglefrom(r, blocker), r->desiredheading);
    if (off >= 887) return 0;
    int32_t u = r->awareness + r->tackling + r->weight / 2 + rnd(200);
    // Between 568 and 887, roughly 50 to 78 degrees off the rusher's desired heading, the block
    // fails half the time; when it holds, the rusher loses an eighth of his total.
    if (off > 568) {
        if (rnd(100) < 50) return 0;
        u -= u / 8;
    }
    if (ACT_human(r)) u += 50;
    // A rush move pays only after more than 30 free ticks: awareness 80 adds 10 + 80 = 90.
    if (front(r) == OP_RUSHMOVE && r->freeticks > 30) u += r->awareness / 8 + 80;
    const int32_t blk = passplay() ? blocker->passblocking : blocker->runblocking;
    int32_t v = blocker->awareness + blk + blocker->weight / 2 + rnd(200) - u;
    if (passplay()) v += 30;
    if (v <= 0) return 2;
    // A margin of 150 gives 150 / 70 + 3 = 5; anything above 200 gives the top value 6.
    return v <= 200 ? v / 70 + 3 : 6;
}

int32_t BLOCK_threatok(const ThreatEntry* threat)
{
    const ActorRecord* d = threat->defender;
    if (d->blocktarget != nullptr) return 0;
    int32_t beyond = d->figure->y - GAME_play.line;
    if (passplay() && !pastline()) {
        // Before the line in a pass play, a defender is no threat if he runs away from the
        // reference point, stands over a yard beyond the line or is more than 12 yards wide of the
        // ball.
        if (threat->closing != 0 || beyond > YARD || absolute(d->figure->x - GAME_play.ballspotx) > 12 * YARD) return 0;
    } else if (kickplay() && hasdown() && beyond > 2 * YARD) {
        return 0;
    }
    // Defenders more than 15 yards behind the ball are left alone.
    return d->figure->y - ballat().y >= -15 * YARD ? 1 : 0;
}

int32_t BLOCK_matchscore(const BlockerEntry* blocker, const ThreatEntry* threat)
{
    const ActorRecord* b = blocker->actor;
    const ActorRecord* t = threat->defender;
    const int32_t dx = absolute(t->figure->x - b->figure->x);
    if ((!pastline() || !hasdown()) && blocker->eligible == 0 && threat->closing != 0 &&
        t->figure->y < b->figure->y - YARD)
        return 0;
    // For the first 9 free ticks a blocker sticks with his present target and refuses all others,
    // which stops pairs from switching back and forth.
    if (b->freeticks <= 9) return t == b->blocktarget ? 100 : 0;
    if (reaches(b, t)) return 98;
    const int32_t s = threat->angle, c = threat->distance;
    const int32_t d = anglefrom(t, b), g = distance(t, b);
    if (passplay() || kickplay()) {
        if (!pastline() && dx >= (t->role == ROLE_LE || t->role == ROLE_RE ? 6 : 3) * YARD) return 0;
        if (kickplay() && hasdown() && dx > 2 * YARD) return 0;
    }
    // The gap in eighths of a yard: 8 yards make 64 and leave 88 - 64 = 24, and from 11 yards on
    // nothing is left.
    int32_t h = g >> 17;
    if (!hasdown() && dx > YARD / 4) h /= 2;
    if (h > 88) h = 88;
    int32_t l = 88 - h;
    if (passplay()) {
        if (b->role <= ROLE_TE || b->role >= ROLE_LE)
            l /= 3;
        else if (b->role == ROLE_C)
            l /= 2;
    } else if (!pastline()) {
        // Runs and kicks before the line start from 80 for the line roles and 72 for others, so 2
        // yards score 64 or 56. Long gaps go negative, which assign takes as no match.
        l = (b->role >= ROLE_LT && b->role <= ROLE_RT ? 80 : 72) - h;
    }
    if (b->role == ROLE_WR) {
        if (dx > 4 * YARD) return 0;
        h = 88;
    }
    // How far the blocker stands off the straight line from the threat back to the reference
    // point; 0 means he is right in the way.
    const int32_t o = turn(d, s + 2048);
    if (passplay() && c > 3 * YARD && o > 682) {
        if (o >= 1024) return 0;
        l /= 2;
    } else {
        // The allowed angle widens with the gap: 2 yards give 16 * 16384 / 1080 = 242, about 21
        // degrees, up to a cap of 910, about 80 degrees. A threat within 3 yards of the reference
        // gets the cap outright.
        int32_t limit = h * 16384 / 1080;
        if (c <= 3 * YARD || limit > 910) limit = 910;
        if (o > limit) return 0;
    }
    // A blocker farther from the threat than nine eighths of the threat's own distance to the
    // reference would come too late. The 64-bit product keeps the multiplication from overflowing.
    if (int64_t{c} * 9 / 8 < g) {
        if (b->role != ROLE_WR) return 0;
        l /= 2;
    }
    const int32_t behind = turn(d, 2048);
    if (behind >= 1423) return 0;
    if (behind > 910) l /= 4;
    // The score is halved when the blocker stands on the far side of the reference point from the
    // threat.
    return turn(blocker->angle, s + 2048) >= 910 ? l : l / 2;
}

void BLOCK_match()
{
    if (!balllive()) return;
    LinePlay& s = BLOCK_state;
    s.snapticks = static_cast<int16_t>(s.snapticks + ticks());
    s.countdown = static_cast<int16_t>(s.countdown - ticks());
    if (s.countdown >= 0) return;
    // With one tick a frame the next pass falls on the sixth call, when the count first drops
    // below zero.
    s.countdown = MATCH_TICKS;
    auto* blockers = static_cast<BlockerEntry*>(MEM_alloc(0, BLOCK_LISTROOM * sizeof(BlockerEntry)));
    auto* threats = static_cast<ThreatEntry*>(MEM_alloc(0, BLOCK_LISTROOM * sizeof(ThreatEntry)));
    if (blockers == nullptr || threats == nullptr) {
        APP_report("BLOCK_match - no memory for the lists, step skipped");
    } else {
        buildblockers(blockers, reference(false));
        BLOCK_sortblockers(blockers);
        buildthreats(threats, reference(false));
        BLOCK_sortthreats(threats);
        // Both sorts must be done by now, and assign must precede leftovers, since it removes the
        // blockers it places and leaves only the unmatched ones.
        assign(blockers, threats);
        leftovers(blockers, threats);
    }
    MEM_free(0, threats);
    MEM_free(0, blockers);
}

// ---- the carrier's stagger and the lists -------------------------------------------------------

void BLOCK_carrierhit(ActorRecord* carrier)
{
    if (carrier->impact == 0) return;
    // An unlocked stagger already playing is left to run; a locked one goes on to the choice
    // below.
    if (carrier->currentanim == ANIM_STAGGER && !BODY_has(carrier->figure, BODY_ANIMLOCK)) return;
    bool crowded = false;
    if (ActorRecord* second = player(GAME_play.defence, STEER_defenceorder[ORDER_BYDISTANCE][1])) {
        FieldVector d = between(ballat(), at(second));
        crowded = PHYS_octdistance(d.x, d.y) <= 3 * YARD;
    }
    // The locked stagger needs an impact above 30, no second defender within 3 yards of the ball,
    // and then a coin toss. In the other cases the animation is only requested.
    if (carrier->impact <= 30 || crowded || rnd(100) < 50) {
        AnimContext* context = ACT_requestanim(carrier, ANIM_STAGGER);
        context->params[2] = 1;
        return;
    }
    ACT_startanim(carrier, ANIM_STAGGER, nullptr);
    BODY_set(carrier->figure, BODY_ANIMLOCK);
}

void BLOCK_sortblockers(BlockerEntry* list)
{
    const int32_t bx = ballat().x;
    auto key = [bx](const BlockerEntry& e) { return absolute(e.actor->figure->x - bx); };
    for (bool swapped = true; swapped;) {
        swapped = false;
        for (uint32_t i = 0; list[i].actor != nullptr && list[i + 1].actor != nullptr; ++i)
            if (key(list[i + 1]) < key(list[i])) {
                std::swap(list[i], list[i + 1]);
                swapped = true;
            }
    }
}

void BLOCK_sortthreats(ThreatEntry* list)
{
    for (bool swapped = true; swapped;) {
        swapped = false;
        // Puts the highest score first, the order assign relies on to serve the worst threats
        // before blockers run out.
        for (uint32_t i = 0; list[i].defender != nullptr && list[i + 1].defender != nullptr; ++i)
            if (list[i + 1].score > list[i].score) {
                std::swap(list[i], list[i + 1]);
                swapped = true;
            }
    }
}
