// Contacts that put players down: the strength of a tackle attempt, what a
// successful tackle does, shoves, knock-downs and falls, the wear of the
// injury rating, turf marks and the hit sound of a contact.
#include "onfield/carry.h"

#include "game/penalty.h"
#include "game/rules.h"
#include "game/state.h"
#include "game/team.h"
#include "league/stats.h"
#include "onfield/actor.h"
#include "onfield/asgnhelpers.h"
#include "onfield/assign.h"
#include "onfield/ball.h"
#include "onfield/coll.h"
#include "onfield/figure.h"
#include "onfield/kick.h"
#include "onfield/penaltykind.h"
#include "onfield/play.h"
#include "platform/rand.h"
#include "scene/fieldmark.h"
#include "scene/pair.h"
#include "scene/view.h"
#include "sound/crowd.h"
#include "sound/fx.h"

namespace {

// Scores a tackler's contact with a carrier and carries out the result. TACKLE_strength returns
// the score and sets through chance a percentage for a paired animation; TACKLE_resolve takes such
// a percentage, settles the ball first, then the takedown, then a possible facemask call. Shoves
// and knock-downs end in the same queue entry, opcode 26, which lowered looks for so that a second
// one is not queued. The steps share the carrier's impact, the pending result in BALL_state and
// the velocities in COLL_impulse.
constexpr int32_t YARD = 0x100000;
// Stands in for a score when no attempt is possible, so a caller has to test for it before
// comparing strengths.
constexpr int32_t NOTACKLE = -9999;
constexpr int32_t SHOVE = 146037;
constexpr int32_t ARCADESHOVE = 438111;
constexpr int32_t ARCADEJUKE = 292074;
constexpr int32_t KNOCKBACK = 292074;
constexpr int32_t KNOCKDOWN = 73018;
constexpr int32_t COMMENT_JARRED = 30;
constexpr int32_t COMMENT_BIGHIT = 40;
constexpr int32_t STAT_CAUGHTJARRED = 17;
constexpr int32_t STAT_FUMBLEFORCED = 19;
constexpr int32_t STAT_TACKLEFUMBLE = 27;

using asgn::balllive;
using asgn::rnd;

bool arcade()
{
    return GAME_state.style == 1;
}

bool playover()
{
    return GAME_play.whistledelay != 0 || GAME_play.postplaytimer != 0;
}

uint8_t front(const ActorRecord* actor)
{
    return actor->queue[0].opcode;
}

// Opcode 5 is the dive USER_dive pushes and 26 the fall queued here; a player already in one of
// these keeps his entry.
bool lowered(const ActorRecord* actor)
{
    uint8_t op = front(actor);
    return op == 5 || op == 6 || op == 26;
}

// The size of an angle difference, 0..2047.
int32_t fold(int32_t angle)
{
    // The mask brings negative differences into one turn of 4096 units. Subtracting from 4095
    // keeps the result within 2047: -100 becomes 3996 and folds to 99, and 2048 folds to 2047.
    angle &= 0xFFF;
    return angle > 2047 ? 4095 - angle : angle;
}

int32_t headingto(const ActorRecord* from, const ActorRecord* to)
{
    return PHYS_vectorangle({to->figure->x - from->figure->x, to->figure->y - from->figure->y});
}

// The vertical velocity is left alone, so a caller that wants it changed does that itself, as shed
// does.
void sethorizontal(ActorRecord* actor, int32_t heading, int32_t speed)
{
    FieldVector v = {};
    PHYS_anglevector(heading & 0xFFF, &v, speed);
    BODY_vx(actor->figure) = v.x;
    BODY_vy(actor->figure) = v.y;
}

// A shed tackler is thrown along the heading, slower in the air, and goes down.
void shed(ActorRecord* tackler, int32_t heading, int32_t speed)
{
    DisplayObject* figure = tackler->figure;
    if (figure->z > 0) {
        speed /= 2;
        // Only upward speed is dropped; a tackler already coming down keeps his descent.
        if (BODY_vz(figure) > 0) BODY_vz(figure) = 0;
    }
    sethorizontal(tackler, heading, speed);
    TACKLE_fall(tackler);
}

void credit(const ActorRecord* actor, int32_t id)
{
    // A slot past the eleven on the field is credited to slot 0, which keeps the roster index in
    // range.
    int32_t team = actor->team & 1, slot = actor->slot < 11 ? actor->slot : 0;
    STAT_logplaystat(team, GAME_teams[team].fieldroster[slot], id, 1);
}

// The tackler gets the forced fumble.
void creditfumble(const ActorRecord* tackler)
{
    credit(tackler, STAT_TACKLEFUMBLE);
    credit(tackler, STAT_FUMBLEFORCED);
}

// A pending catch or recovery is held or jarred loose by the hit.
void holdon(ActorRecord* carrier, ActorRecord* tackler)
{
    // The larger b is, the likelier the ball is held, as only a draw of 0 jars it loose. With a
    // delay of 10, an impact of 12 and catching 160, b is 34 - 10 - 12 + 10 = 22; in the air it
    // drops to 11, and arcade style makes that 9.
    int32_t b = 34 - BALL_state.resultdelay - carrier->impact + carrier->catching / 16;
    if (b < 2) b = 2;
    if (carrier->figure->z > 0) b /= 2;
    if (front(tackler) == 31) b /= 2;
    if (arcade()) b -= b / 4;
    // The floor is applied again because two halvings can take 2 down to 0.
    if (b < 2) b = 2;
    if (rnd(b) != 0) {
        if (balllive()) CARRY_logpossession();
        BALL_state.resultdelay = 0;
        return;
    }
    GAME_play.flags |= PLAY_TIPPED;
    RULE_commentchance(0, COMMENT_JARRED);
    BALL_pop(carrier);
    BALL_state.resultdelay = 0;
    // The pending result is handed to BALL_loose, and the ball state found afterwards picks the
    // statistic: a loose ball is a fumble forced by the tackler, anything else a catch the carrier
    // had jarred away.
    BALL_loose(BALL_state.result);
    if (ONF_play.ballstate == BALL_LOOSE) {
        ACT_converge();
        BALL_fumble();
        creditfumble(tackler);
    } else {
        credit(carrier, STAT_CAUGHTJARRED);
    }
}

void fumbleroll(ActorRecord* carrier, ActorRecord* tackler)
{
    // A fumble needs a draw of 0 out of b, so wear raises the odds and carrying lowers them.
    // Impact 40 and carrying 200 give 120 - 40 + 50 = 130; a lunge, opcode 31, cuts that to 98.
    int32_t b = 120 - carrier->impact + carrier->carrying / 4;
    if (front(tackler) == 31) b -= b / 4;
    if (GAME_state.weather == 1) b -= 20;
    if (GAME_state.weather == 3) b -= 10;
    if (carrier->role == ROLE_QB) b -= 5;
    if (b < 10) b = 10;
    // This cut follows the floor of 10, so in arcade style b can go down to 8.
    if (arcade() && ONF_play.brokentackles > 3) b -= b / 4;
    if (rnd(b) != 0) return;
    BALL_loose(BALL_LOOSE);
    DisplayObject* ball = ONF_play.ball;
    if (ball != nullptr) ball->z = YARD;
    BALL_popfumble(carrier);
    BALL_fumble();
    creditfumble(tackler);
    if (ball == nullptr) return;
    // Read after BALL_popfumble, so the velocity it leaves is the one doubled. The ball is also
    // moved on by 16 times the undoubled velocity.
    int32_t vx = BODY_vx(ball), vy = BODY_vy(ball);
    BODY_vx(ball) = 2 * vx;
    BODY_vy(ball) = 2 * vy;
    ball->x += 16 * vx;
    ball->y += 16 * vy;
}

// The carrier goes down: alone under half of the lunges, else with the
// tackler in a paired animation when the chance draw allows one and it
// starts, else both falling with the velocities of the last exchange.  Every
// way puts him on the ground, where the tackle's end of the play is called.
int32_t takedown(ActorRecord* carrier, ActorRecord* tackler, int32_t chance)
{
    // The tackler is left as he is here, and this is the one path that returns 0.
    if (front(tackler) == 31 && rnd(100) < 50) {
        TACKLE_fall(carrier);
        return 0;
    }
    // A chance of 100 always tries for a pair and 0 never does. When no animation fits or the
    // chosen one fails to start, control drops to the plain double fall below.
    if (rnd(100) < chance) {
        int32_t k = PAIR_choosetackle(carrier, tackler);
        if (k != -1 && PAIR_starttackle(carrier, tackler, k) != 0) return 1;
    }
    BODY_clear(tackler->figure, BODY_COLLIDES);
    DisplayObject* c = carrier->figure;
    DisplayObject* t = tackler->figure;
    // The a side of COLL_impulse goes to the carrier and the b side to the tackler, so the last
    // exchange must have been worked out for this pair in that order.
    BODY_vx(c) = COLL_impulse.avx;
    BODY_vy(c) = COLL_impulse.avy;
    BODY_vz(c) = COLL_impulse.avz;
    BODY_vx(t) = COLL_impulse.bvx;
    BODY_vy(t) = COLL_impulse.bvy;
    BODY_vz(t) = COLL_impulse.bvz;
    TACKLE_fall(carrier);
    TACKLE_fall(tackler);
    return 1;
}

void facemask(ActorRecord* carrier, ActorRecord* tackler)
{
    if (playover() || !balllive() || carrier != ONF_play.carrier || carrier->figure->y >= 47 * YARD) return;
    int32_t level = PEN_getlevel(PENKIND_FACEMASK5);
    // Tackling 100 draws from 170 values, and a level of 5 lets 0 to 4 through, so better tacklers
    // foul less. Level 0 lets nothing through.
    if (rnd((3 * tackler->tackling) / 2 + 20) > level - 1) return;
    // Awareness makes the lesser kind likelier; from 200 up it is certain.
    int32_t kind = tackler->awareness > rnd(200) ? PENKIND_FACEMASK5 : PENKIND_FACEMASK15;
    PEN_call(kind, tackler, carrier->figure->y, BALL_gety());
}

// The strength after the carrier's moves: a stiff arm or juke may shed the tackler.
int32_t moves(ActorRecord* carrier, ActorRecord* tackler, int32_t b, int32_t* chance)
{
    uint8_t op = front(carrier);
    int32_t facing = ACT_getfacing(carrier);
    if (op == 50) {
        uint8_t side = carrier->queue[0].args[0];
        // Adding 256 centres the eight sectors of 512 units on their directions. A difference of
        // 1024 between facing and tackler gives octant 2, the one side 1 wants; a side other than
        // 1 or 2 gives -8, which modulo 8 is straight ahead.
        int32_t octant = ((facing - headingto(carrier, tackler) + 256) >> 9) & 7;
        int32_t wanted = side == 1 ? 2 : side == 2 ? 6 : -8;
        int32_t off = (octant - wanted) & 7;
        // An exact match halves the strength; a neighbouring octant, where 7 is one step back
        // around the circle, takes off a quarter.
        if (off == 0 || off == 1 || off == 7) {
            b = off == 0 ? b >> 1 : b - (b >> 2);
            // The tackler's ratings of 200 and 180 against the carrier's 90 and 130 leave 160, so
            // n is 5 + 16 = 21 and he is shed on one draw in 21. The floor of 2 caps that at one
            // in two.
            int32_t n = ((tackler->strength + tackler->tackling - carrier->breaktackle - carrier->strength) >> 5) + 16;
            if (n < 2) n = 2;
            if (rnd(n) == 0) {
                int32_t speed = SHOVE;
                if (arcade()) {
                    speed = ARCADESHOVE;
                    if (rnd(100) < 50) b /= 8;
                }
                shed(tackler, ACT_getfacing(tackler) - 2048, speed);
                // Halving the impact also helps the carrier later, since TACKLE_strength and
                // fumbleroll both read it. The chance is zeroed because the shed tackler is
                // already falling and cannot join a paired animation.
                carrier->impact = static_cast<int16_t>(carrier->impact / 2);
                *chance = 0;
            }
        }
    } else if (op == 24) {
        int32_t d = headingto(carrier, tackler);
        // Only a tackler within about 70 degrees of the carrier's facing can be shed this way; the
        // strength cut after this block applies at any angle.
        if (fold(d - facing) < 796) {
            int32_t g = 0;
            if (arcade()) {
                g = 2;
                if (rnd(100) < 50) b /= 8;
            }
            // With equal strengths the draw is from 4 values: 0 alone sheds normally, while 0 to 2
            // do in arcade style.
            if (g >= rnd((256 + tackler->strength - carrier->strength) >> 6)) {
                *chance = 0;
                shed(tackler, d, arcade() ? ARCADEJUKE : SHOVE);
            }
        }
        b -= (carrier->strength * b) >> 10;
    } else if (op == 20) {
        // A breaktackle of 200 leaves 155/256 of the strength, so 80 becomes 48.
        b = (b * (255 - carrier->breaktackle / 2)) >> 8;
    } else if (op == 14) {
        b += b >> 4;
    }
    return b;
}

} // namespace

void ACT_wearinjury(ActorRecord* actor, int32_t amount)
{
    // An injury rating of 255 is exempt from wear. Otherwise each 16 of amount costs one point, so
    // the 40 passed by TACKLE_fall costs 2 and an amount under 16 costs nothing.
    if (actor->injury == 255) return;
    int32_t worn = actor->injury - static_cast<int16_t>(amount) / 16;
    actor->injury = static_cast<uint8_t>(worn < 0 ? 0 : worn);
}

// The queue is cleared before the fall goes in, where TACKLE_pushdown and TACKLE_knockdown push it
// in front of the current work. The wear and the injury roll happen even if the player is already
// lowered.
void TACKLE_fall(ActorRecord* player)
{
    if ((player->flags & ACTF_OFFENCE) != 0) ACT_wearinjury(player, 40);
    if (!lowered(player)) {
        static constexpr AssignmentEntry KNOCKED = {26, {0, 0, 0}};
        ASGN_clear(player);
        ASGN_replace(player, &KNOCKED);
    }
    INJ_rollontackle(player);
}

void TACKLE_bothfall(ActorRecord* a, ActorRecord* b)
{
    TACKLE_fall(a);
    TACKLE_fall(b);
}

void TACKLE_pushdown(ActorRecord* player)
{
    // This takes the same 2 points as a full fall and stops at 0; TACKLE_knockdown takes none.
    if ((player->flags & ACTF_OFFENCE) != 0 && player->injury != 255)
        player->injury = static_cast<uint8_t>(player->injury > 2 ? player->injury - 2 : 0);
    if (!lowered(player)) {
        static constexpr AssignmentEntry KNOCKED = {26, {0, 0, 0}};
        ASGN_pushfront(player, &KNOCKED);
    }
    INJ_rollontackle(player);
}

void TACKLE_knockdown(ActorRecord* player)
{
    if (!lowered(player)) {
        static constexpr AssignmentEntry KNOCKED = {26, {0, 0, 0}};
        ASGN_pushfront(player, &KNOCKED);
    }
    INJ_rollontackle(player);
}

int32_t TACKLE_knockback(ActorRecord* player, ActorRecord* hitter)
{
    if (!balllive() || GAME_play.whistledelay != 0) return 0;
    // The heading runs from hitter to player, so he is driven away from the hit. A dead ball or a
    // running whistle delay refuses the shove with 0.
    sethorizontal(player, headingto(hitter, player), KNOCKBACK);
    TACKLE_fall(player);
    return 1;
}

int32_t TACKLE_strength(ActorRecord* carrier, ActorRecord* tackler, int32_t* chance)
{
    uint8_t cop = front(carrier), top = front(tackler);
    if (cop == 26 || cop == 52 || cop == 53 || top == 52 || top == 53) return NOTACKLE;
    if (GAME_state.kind == GAMEKIND_PRACTICE && ACT_sidehidden[1] != 0) return NOTACKLE;
    int32_t tfacing = ACT_getfacing(tackler);
    // e is 0 when the tackler faces the carrier squarely. w measures the two facings with a half
    // turn added, so it is 0 face to face and 2047 when both face the same way, a hit from behind.
    int32_t e = fold(headingto(tackler, carrier) - tfacing);
    int32_t w = fold(tfacing - ACT_getfacing(carrier) + 2047);

    // Impact adds at most 10 points, while every broken tackle adds 3, so a carrier who keeps
    // breaking free gets easier to bring down.
    int32_t impact = carrier->impact < 80 ? carrier->impact : 80;
    int32_t a = 3 * ONF_play.brokentackles + (impact >> 3) + 64 - (carrier->breaktackle >> 3) - (carrier->weight >> 4) +
                (tackler->tackling >> 4) + (tackler->weight >> 4);
    int32_t position = carrier->ownposition & 0x3F;
    a += position == 0 ? 10 : position == 1 || position == 2 ? -5 : 5;
    if (w < 512) a += a >> 4;
    // The two increases compound: a base of 80 from behind becomes 120, and past 1820 it becomes
    // 180.
    if (w >= 1480) {
        a += a >> 1;
        if (w > 1820) a += a >> 1;
    }

    *chance = 100;
    // Poor aim costs sixteenths: 80 stays 80 up to 568, becomes 70 up to 796 and 65 beyond.
    int32_t k = e <= 568 ? 16 : e <= 796 ? 14 : 13;
    int32_t b = (a * k) >> 4;
    b = moves(carrier, tackler, b, chance);

    DisplayObject* tf = tackler->figure;
    // This follows moves, so a lunge has its paired chance set to 1 whatever moves left there.
    if (top == 31) {
        *chance = 1;
        b += b >> 3;
    } else if (top == 5) {
        b -= b >> 4;
    } else if (tf->z > 0) {
        b -= b >> 2;
    }
    if (tackler->reachbottom == 0 && tf->z == 0) b >>= 1;
    if (arcade()) b -= b >> 3;

    bool humanoffence = (GAME_play.flags & PLAY_HUMANOFFENCE) != 0;
    // From a strength of 80, skill 0 gives 60 against a human offence and 70 otherwise, skill 1
    // gives 70, skill 2 gives 80 and 70, and higher skills keep 80.
    int32_t d = b - (b >> 3);
    switch (GAME_state.skill) {
    case 0:
        b = humanoffence ? b - (b >> 2) : d;
        break;
    case 1:
        b = d;
        break;
    case 2:
        if (!humanoffence) b = d;
        break;
    default:
        break;
    }
    if (top == 52 || top == 53) b = 0;
    // A carrier whose assignment no human has suspended is a sixteenth harder to bring down.
    if ((carrier->flags & ACTF_HUMANSUSPENDED) == 0) b -= b >> 4;
    return b;
}

// Returns 0 when the play is already over or the carrier fell alone, and 1 when both went down.
int32_t TACKLE_resolve(ActorRecord* carrier, ActorRecord* tackler, int32_t chance)
{
    // The shift turns the gain into whole yards: 2.9 yards counts as 2 and picks marker 1, 3.5
    // counts as 3 and picks marker 2.
    if (GAME_play.offence == 1) SND_trackmarker((carrier->figure->y - GAME_play.line) >> 20 > 2 ? 2 : 1);
    if (!balllive() || GAME_play.whistledelay != 0) return 0;
    // The ball is settled before the takedown, because going to the ground is where the play is
    // ended. A catch still pending gets the hold roll instead of the fumble roll, never both.
    if (BALL_state.resultdelay > 0)
        holdon(carrier, tackler);
    else if (GAME_play.down != 0)
        fumbleroll(carrier, tackler);
    int32_t r = takedown(carrier, tackler, chance);
    facemask(carrier, tackler);
    if ((GAME_play.flags & PLAY_KICKMETER) != 0 && carrier == ONF_play.kicker) KICK_stop();
    SND_trackmarker(GAME_play.offence == 0 && carrier == ONF_play.carrier ? 3 : 8);
    if (ONF_play.ballstate == BALL_DEAD) {
        if (front(carrier) != 53) BODY_clear(carrier->figure, BODY_COLLIDES);
        if (carrier->impact > 60) RULE_commentchance(0, COMMENT_BIGHIT);
    }
    carrier->flags2 = static_cast<uint8_t>((carrier->flags2 | ACTF2_ENDEDPLAY) & ~ACTF2_FELTHIT);
    tackler->flags2 &= ~ACTF2_FELTHIT;
    return r;
}

int32_t TACKLE_applyknockdown(ActorRecord* actor)
{
    // The request is consumed at once, so one contact knocks him down once. The result is 1 from
    // here on, whether or not a penalty is considered.
    if (actor->knockdownpending != 1) return 0;
    actor->knockdownpending = 0;
    // He is thrown backwards from his own facing at 73018 to 138554, as the draw adds up to 16
    // steps of 4096.
    sethorizontal(actor, (ACT_getfacing(actor) + 2047) & 0xFFF, KNOCKDOWN + 4096 * rnd(17));
    static constexpr AssignmentEntry KNOCKED = {26, {0, 0, 0}};
    ASGN_pushfront(actor, &KNOCKED);
    if (rnd(2) == 0) INJ_rollontackle(actor);
    actor->impact = static_cast<int16_t>(actor->impact + (actor->team == GAME_play.offence ? 8 : 15));

    ActorRecord* blocker = actor->opponent;
    // Only a downed defender's blocker can be flagged, and not once the ball has turned over or
    // crossed the line.
    if ((actor->flags & ACTF_OFFENCE) != 0 || blocker == nullptr || blocker->slot == 0 || blocker == ONF_play.carrier ||
        (GAME_play.flags & (PLAY_TURNOVER | PLAY_CROSSEDLINE)) != 0)
        return 1;
    uint8_t op = front(blocker);
    if (op != 16 && op != 17 && op != 27) return 1;
    if ((GAME_play.flags & PLAY_KICKPLAY) != 0 && fold(ACT_getfacing(actor) - ACT_getfacing(blocker)) <= 1250) {
        // Good pass blockers draw from a smaller range: 200 leaves 14 values, set against 84 at
        // level 5. A higher level shrinks the second range and makes the call likelier.
        int32_t d = rnd(64 - blocker->passblocking / 4);
        if (d > rnd(12 * (12 - PEN_getlevel(PENKIND_CLIPPING))))
            PEN_call(PENKIND_CLIPPING, blocker, actor->figure->y, BALL_gety());
    }
    // Holding is drawn afresh, even when clipping has just been called.
    int32_t d = rnd(64 - blocker->passblocking / 4);
    if (d > rnd(18 * (11 - PEN_getlevel(PENKIND_HOLDING))))
        PEN_call(PENKIND_HOLDING, blocker, actor->figure->y, BALL_gety());
    return 1;
}

void ACT_turfmark(ActorRecord* actor)
{
    int32_t x = actor->figure->x, y = actor->figure->y;
    // A flipped view turns the field half round, so both coordinates change sign before the mark
    // is placed.
    if (GAME_mainview != nullptr && VIEW_isflipped(GAME_mainview) != 0) {
        x = -x;
        y = -y;
    }
    int32_t size = 6 + rnd(10);
    FIELD_addmark(x, y, static_cast<uint8_t>(size));
}

void TACKLE_hitsound(ActorRecord* player, int32_t forced)
{
    // The sound follows this frame's impact, not the accumulated one the tackle and fumble odds
    // use.
    CROWD_hitsound(player, player->impactthisframe, 0, forced != 0 ? 1 : 0);
}
