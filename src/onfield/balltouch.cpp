// What happens when the ball touches a player, an official or a goal post,
// and the rules each ball state applies while the ball is live.
#include "game/present.h"
#include "game/rules.h"
#include "game/state.h"
#include "game/team.h"
#include "graphics/object.h"
#include "league/stats.h"
#include "onfield/actor.h"
#include "onfield/assign.h"
#include "onfield/ball.h"
#include "onfield/camera.h"
#include "onfield/carry.h"
#include "onfield/coll.h"
#include "onfield/figure.h"
#include "onfield/play.h"
#include "onfield/playlog.h"
#include "platform/framestate.h"
#include "platform/rand.h"
#include "sound/crowd.h"
#include "sound/fx.h"

namespace {

// Positions are 16.16 fixed point with 16 whole units to the yard, so a coordinate shifted right
// by 16 is in sixteenths of a yard: 3 yards is 0x300000, which shifts down to 48. The bare heights
// and widths further down are in those units.
constexpr int32_t YARD = 0x100000;
constexpr int32_t CENTRE = 16;
// The catch sound is louder over a crowd that is up.
constexpr int32_t CATCH_LOUD = 127, CATCH_QUIET = 112, CATCH_CROWDLEVEL = 25;
constexpr int32_t STAT_DROPPED = 17;
// The commentary's chance to remark on an interception, in percent.
constexpr int32_t COMMENT_INTERCEPTION = 50;
// The user's camera views the pass's cues respect.
constexpr int32_t CAMVIEW_BEHIND = 0, CAMVIEW_NOCUES = 9;
// The play-state bit that marks a kick that has left the foot and crossed
// the line.
constexpr uint32_t PLAY_BALLKICKED = PLAY_CROSSEDLINE;

DisplayObject* ball()
{
    return ONF_play.ball;
}

bool offence(const ActorRecord* actor)
{
    return (actor->flags & ACTF_OFFENCE) != 0;
}

bool flag(uint32_t bit)
{
    return (GAME_play.flags & bit) != 0;
}

bool playover()
{
    return GAME_play.whistledelay != 0 || GAME_play.postplaytimer != 0;
}

// The benched defence's byte, whichever team defends.
bool defencehidden()
{
    return GAME_state.kind == GAMEKIND_PRACTICE && ACT_sidehidden[1] != 0;
}

// The side is read from GAME_play.offence at the moment of the call, so BALL_caught plays the
// interception marker before it changes possession.
void crowd(int32_t sideone, int32_t sidezero)
{
    SND_trackmarker(GAME_play.offence == 1 ? sideone : sidezero);
}

// Fills the shared PLOG_staging record and then adds it. Coordinates are cut to whole units, and
// the field's half length of 60 yards is 960 of them, well inside 16 bits.
void logevent(uint8_t code, ActorRecord* actor, uint8_t team, int32_t x, int32_t y)
{
    PLOG_staging.code = code;
    PLOG_staging.team = team;
    PLOG_staging.actor = actor;
    PLOG_staging.x = static_cast<int16_t>(x >> 16);
    PLOG_staging.y = static_cast<int16_t>(y >> 16);
    PLOG_add();
}

void logatball(uint8_t code, ActorRecord* actor)
{
    // With no actor there is no team to look up, and 255 stands for none.
    uint8_t team = actor != nullptr ? GAME_teams[actor->team].info[0] : 255;
    logevent(code, actor, team, ball()->x, ball()->y);
}

// Whole units, not 16.16: callers shift it left by 16 before mixing it with positions. A figure
// without a collision record counts as 8 units, half a yard.
int32_t radius(const ActorRecord* actor)
{
    const auto* record = static_cast<const CollisionRecord*>(actor->figure->collisionrecord);
    return record != nullptr ? record->shape1.radius : 8;
}

bool spikecalled()
{
    AssignmentEntry entry = {};
    // For each slot, n asks for the first, second and later command 42 in the script. The search
    // of a slot stops as soon as the lookup returns something other than n.
    for (int32_t slot = 0; slot < 11; ++slot)
        for (int32_t n = 0; ASGN_findscriptcmd(GAME_play.offence, slot, 42, n, &entry) == n; ++n)
            if (entry.args[0] == 2) return true;
    return false;
}

// The catch roll's difficulty for the actor.
int32_t difficulty(const ActorRecord* actor)
{
    // The result is the range of the random draw in thrown(), so a larger number means a harder
    // catch. Later assignments replace earlier ones: a set target overrides the tipped value, and
    // a defender facing a pass overrides both.
    bool tipped = flag(PLAY_TIPPED);
    int32_t d = actor->figure->z > 0 ? 25 : 22;
    if (tipped) d = GAME_state.style == 1 ? 28 : 700;
    if (ONF_play.target != nullptr) d = 6;
    if (!offence(actor)) {
        // Defenders get far larger ranges. Up to 2 yards past the line a catch is nearly hopeless
        // at 5000. Further out, an untipped pass with difficulty 50 gives 450 - 100 = 350 against
        // a human offence and 450 otherwise.
        if (ONF_play.ballstate == BALL_PASSED) {
            if (actor->figure->y - GAME_play.line <= 2 * YARD)
                d = 5000;
            else if (tipped)
                d = 800;
            else
                d = 450 - 2 * BALL_state.difficulty + (flag(PLAY_HUMANOFFENCE) ? 0 : 100);
        }
    } else {
        // Each offence player within 3.5 yards adds 5, and the actor's own slot is in the loop at
        // distance zero. With a target set and one team-mate close by, the range is 6 + 5 + 5 =
        // 16.
        for (int32_t slot = 0; slot < 11; ++slot) {
            const ActorRecord* mate = ACT_lookup(GAME_play.offence, slot);
            if (mate != nullptr && PHYS_octdistance(mate->figure->x - actor->figure->x,
                                                    mate->figure->y - actor->figure->y) <= 7 * YARD / 2)
                d += 5;
        }
        if (GAME_play.down == 4 && flag(PLAY_HUMANOFFENCE) && GAME_play.firstdown - GAME_play.line > 7 * YARD) d += 7;
    }
    if (GAME_state.weather == 1) d += 4;
    if (GAME_state.weather == 3) d += 2;
    // The floor keeps the range positive, which matters because the caller casts it to unsigned.
    // At 6 the draw stays under the catch threshold, which starts at 12.
    return d < 6 ? 6 : d;
}

void catchsound()
{
    SND_playfx(29, CROWD_state.level > CATCH_CROWDLEVEL ? CATCH_LOUD : CATCH_QUIET, CENTRE);
}

void creditdrop(const ActorRecord* actor)
{
    // Team and slot are forced into range because both are used as array indices; a slot of 11 or
    // more falls back to 0.
    const int32_t team = actor->team & 1, slot = actor->slot < 11 ? actor->slot : 0;
    STAT_logplaystat(team, GAME_teams[team].fieldroster[slot], STAT_DROPPED, 1);
}

void tip(ActorRecord* actor)
{
    GAME_play.flags |= PLAY_TIPPED;
    BALL_deflect(actor);
    BALL_alertnearby();
}

// Decides a touch of a ball in the air: ignored, knocked away or caught. The return is 1 when the
// touch changed something. The early exits leave the ball flying through linemen, through the
// passer while it rises, and through everyone when a spike is called.
int32_t thrown(ActorRecord* actor, int32_t height)
{
    if (height < actor->reachbottom) return 0;
    bool rising = BODY_vz(ball()) > 0;
    if (offence(actor) && actor->role >= ROLE_LT) return 0;
    if (offence(actor) && actor->role == ROLE_QB && rising) return 0;
    if (spikecalled()) return 0;
    // On the way up the offence can't touch the ball, and a defender has about 80 chances in 100
    // of batting it, once per pass. If that fails, or the ball was already tipped, he goes on to
    // the catch roll below.
    if (rising) {
        if (offence(actor)) return 0;
        if (!flag(PLAY_TIPPED) && RAND_range(100) < 80) {
            GAME_play.flags |= PLAY_TIPPED;
            logatball(PLOG_TIPPED, actor);
            BALL_deflect(actor);
            BALL_alertnearby();
            return 1;
        }
    }
    if (BALL_state.ticksfree <= 15 || !flag(PLAY_BALLLIVE)) return 0;
    int32_t d = difficulty(actor);
    // One roll for each tick the frame covers, so a slow frame gives a tipped ball as many chances
    // as several fast ones. An untipped ball gets a single roll, since a miss tips it and returns.
    for (int32_t t = 0; t < VIEW_frameticks; ++t) {
        // Catching 80 gives a threshold of 80 / 20 + 12 = 16, so against a range of 22 most draws
        // succeed, while against 450 few do.
        if (static_cast<int32_t>(RAND_range(static_cast<uint32_t>(d))) <= actor->catching / 20 + 12) {
            BALL_state.result = BALLRESULT_CATCH;
            BALL_caught(actor);
            return 1;
        }
        if (flag(PLAY_TIPPED)) continue;
        tip(actor);
        if (!offence(actor)) {
            logatball(PLOG_TIPPED, actor);
        } else {
            creditdrop(actor);
            crowd(6, 2);
        }
        return 1;
    }
    return 0;
}

// Gives the offence its assignments after a change of ball: opcode 9 for the carrier, 17 for the
// rest. It reads both the offence and the carrier, so it has to run after the possession change
// and BALL_give.
void newfronts()
{
    for (int32_t slot = 0; slot < 11; ++slot) {
        ActorRecord* actor = ACT_lookup(GAME_play.offence, slot);
        if (actor == nullptr) continue;
        AssignmentEntry entry = {static_cast<uint8_t>(actor == ONF_play.carrier ? 9 : 17), {0, 0, 0}};
        // An actor in a sequence, a locked animation or opcode 36 must not have his current entry
        // replaced, so the new one is inserted second.
        if ((actor->flags & ACTF_SEQUENCE) != 0 || BODY_has(actor->figure, BODY_ANIMLOCK) ||
            actor->queue[0].opcode == 36)
            ASGN_insertsecond(actor, &entry);
        else
            ASGN_replace(actor, &entry);
    }
}

} // namespace

// Common end of every catch and of most recoveries. Callers set BALL_state.result first, and those
// wanting another resultdelay or postcatch set it afterwards, because this method overwrites both.
// A defender's catch may turn into an incomplete pass, in which case he doesn't get the ball.
void BALL_caught(ActorRecord* actor)
{
    DisplayObject* b = ball();
    actor->impact = 0;
    CAM_setcue(5);
    if (offence(actor)) {
        catchsound();
        BALL_state.resultdelay = 20;
        GAME_play.flags &= ~(PLAY_PASSPLAY | PLAY_KICKPLAY);
        GAME_removepassoverlay();
        BALL_give(actor);
    } else {
        BALL_state.resultdelay = 0;
        uint8_t code = 0;
        if (ONF_play.ballstate == BALL_PASSED) {
            LandingSpot spot = {};
            PHYS_predictlanding(actor->figure, &spot);
            // The margin is the body radius less 3 units. With radius 8 it is 5 units, so a centre
            // beyond 395 of the 400 units to the sideline counts as out.
            int32_t r = (radius(actor) - 3) << 16;
            auto outside = [r](int32_t x, int32_t y) {
                return y > 60 * YARD - r || y < -(60 * YARD - r) || x > 25 * YARD - r || x < -(25 * YARD - r);
            };
            // Both the present position and the predicted landing must be in bounds. The actor is
            // staged before the rule call, just as BALL_rulepass stages a null one when the ball
            // hits the ground.
            if (outside(actor->figure->x, actor->figure->y) || outside(spot.x, spot.y)) {
                PLOG_staging.actor = actor;
                RULE_incompletepass();
                ONF_play.landingset = false;
                return;
            }
            catchsound();
            MSG_showbanner(0, 240);
            code = PLOG_INTERCEPTION;
            crowd(0, 5);
            if (GAME_play.down >= 1 && GAME_play.down <= 4) RULE_commentchance(PLOG_INTERCEPTION, COMMENT_INTERCEPTION);
        } else {
            MSG_showbanner(2, 240);
            if (ONF_play.ballstate == BALL_KICKOFF) {
                code = PLOG_KICKOFFRECEIVED;
                GAME_play.flags &= ~PLAY_KICKPLAY;
            } else {
                code = PLOG_LOOSETAKEN;
            }
        }
        CROWD_stopchant();
        logevent(code, actor, GAME_teams[actor->team].info[0], b->x, b->y);
        BALL_state.postcatch = 70;
        GAME_play.flags &= ~PLAY_KICKRECOVERABLE;
        // On downs 1 to 4 possession changes and play goes on with the new carrier. On other downs
        // the catch ends the play.
        if (GAME_play.down >= 1 && GAME_play.down <= 4) {
            RULE_changepossession();
            BALL_give(actor);
        } else {
            RULE_endplay(40, 210);
            BALL_give(actor);
        }
    }
    newfronts();
    if (defencehidden())
        RULE_endplay(40, 210);
    else
        ACT_allpursue();
    ONF_play.landingset = false;
}

void BALL_touchloose(ActorRecord* actor)
{
    // Above 10 units, five eighths of a yard, a loose ball is knocked up again instead of being
    // picked up.
    if (ball()->z > (10 << 16)) {
        BALL_popfumble(actor);
        return;
    }
    if (offence(actor)) {
        if (GAME_play.offence == 1) SND_trackmarker(2);
        BALL_state.result = BALLRESULT_RECOVERY;
        BALL_caught(actor);
        // Replaces the 20 that BALL_caught sets for an offence catch.
        BALL_state.resultdelay = 0;
        CARRY_logpossession();
        actor->impact = 0;
        bool late = (GAME_state.period == 2 || GAME_state.period == 4) && GAME_state.timeleft <= 120;
        // On down 0, on fourth down, or with timeleft at 120 or less in period 2 or 4, a recovery
        // by a player other than the last carrier ends the play. This keeps the offence from
        // gaining ground by fumbling forward. Once PLAY_TURNOVER is set the limit is off.
        if ((GAME_play.down == 0 || GAME_play.down == 4 || late) && actor != ONF_play.lastcarrier &&
            !flag(PLAY_TURNOVER))
            RULE_endplay(40, 210);
        return;
    }
    DisplayObject* f = actor->figure;
    // A defender on or past a boundary can't recover; the ball stays loose.
    if (f->x <= -25 * YARD || f->x >= 25 * YARD || f->y <= -60 * YARD || f->y >= 60 * YARD) return;
    if (GAME_play.offence == 0) SND_trackmarker(2);
    // On down 0 he just gets the ball and the play ends, without the banner, log entry and new
    // assignments BALL_caught would bring.
    if (GAME_play.down == 0) {
        BALL_give(actor);
        RULE_endplay(40, 210);
        return;
    }
    BALL_state.result = BALLRESULT_RECOVERY;
    BALL_caught(actor);
    actor->impact = 0;
}

// PLAY_TURNOVER splits the cases. With it set, an offence player fields the punt and a defender
// downs it. Without it, offence players are ignored and a defender may tip the ball into a loose
// one.
void BALL_touchpunt(ActorRecord* actor)
{
    DisplayObject* b = ball();
    if (flag(PLAY_TURNOVER)) {
        if (offence(actor)) {
            bool spot = ONF_play.landingset; // the catch clears it
            MSG_stophangtime();
            BALL_state.result = BALLRESULT_RECOVERY;
            BALL_caught(actor);
            BALL_state.resultdelay = 0;
            CARRY_logpossession();
            BALL_state.postcatch = 70;
            if (flag(PLAY_FAIRCATCH)) {
                logatball(PLOG_FAIRCATCH, actor);
                RULE_endplay(10, 210);
                ACT_latehitwindow();
                if (GAME_play.offence == 0) SND_trackmarker(13);
                return;
            }
            // The chance of a muff is about one in c, so a larger c means safer hands. Catching 80
            // in weather 1 gives 40 - 15 = 25, and without either of the two ownposition bits a
            // quarter of that, 6. The floor of 5 keeps the range positive.
            int32_t c = actor->catching / 2;
            if (GAME_state.weather == 1) c -= 15;
            if (GAME_state.weather == 3) c -= 10;
            if ((actor->ownposition & 0xC0) == 0) c /= 4;
            // The saved flag limits muffs to a punt that has not yet come down, as BALL_rulepunt
            // clears landingset at the first ground contact.
            if (RAND_range(static_cast<uint32_t>(c > 5 ? c : 5)) == 0 && spot) {
                // The catch has already made him the carrier, so he must let go before the ball is
                // raised and popped. Velocity is doubled last, and the ball is moved on by 16
                // times that.
                BALL_loose(BALL_LOOSE);
                b->z = YARD;
                BALL_popfumble(actor);
                BALL_fumble();
                BODY_vx(b) *= 2;
                BODY_vy(b) *= 2;
                b->x += 16 * BODY_vx(b);
                b->y += 16 * BODY_vy(b);
            } else if (GAME_play.offence == 0) {
                SND_trackmarker(14);
            }
            return;
        }
        MSG_stophangtime();
        // While PLAY_KICKRECOVERABLE is set, the logged y is -801 units, one past the goal line
        // that lies 800 units (50 yards) from midfield, whatever the ball's real spot.
        int32_t y = flag(PLAY_KICKRECOVERABLE) ? -801 << 16 : b->y;
        logevent(PLOG_BALLDOWNED, nullptr, 255, b->x, y);
        BODY_vx(b) = BODY_vy(b) = BODY_vz(b) = 0;
        BALL_state.postcatch = 70;
        RULE_endplay(40, 210);
        return;
    }
    if (offence(actor)) return;
    if (static_cast<int32_t>(RAND_range(255)) >= actor->awareness + 100) return;
    ONF_play.ballstate = BALL_LOOSE;
    GAME_play.flags &= ~PLAY_KICKPLAY;
    logatball(PLOG_TIPPED, actor);
    MSG_stophangtime();
    BALL_pop(actor);
    ACT_converge();
}

void BALL_touchkickoff(ActorRecord* actor)
{
    if (actor == ONF_play.kicker) return;
    int32_t x = actor->figure->x;
    // A player whose body reaches the sideline is ignored: with radius 8, from 392 units out.
    if ((x < 0 ? -x : x) + (radius(actor) << 16) >= 25 * YARD) return;
    RULE_startgameclock();
    SND_trackmarker(14);
    BALL_state.result = BALLRESULT_RECOVERY;
    GAME_play.flags &= ~PLAY_BALLKICKED;
    if (offence(actor)) {
        BALL_caught(actor);
        BALL_state.resultdelay = 0;
        CARRY_logpossession();
        BALL_state.postcatch = 70;
        return;
    }
    // Read before the catch, since being given to a player can move the ball.
    int32_t bally = ball()->y;
    BALL_caught(actor);
    if (!(GAME_play.line == 30 * YARD && bally >= 0)) RULE_endplay(40, 210);
}

// Filters out contacts that can't count, then hands the touch to the rule for the current ball
// state. Height is measured from the player's own base, so a jumping player reaches higher.
int32_t BALL_touchplayer(DisplayObject* player, DisplayObject* b)
{
    if (ONF_play.carrier != nullptr) return 0;
    ActorRecord* actor = ACT_offigure(player);
    if (actor == nullptr || actor->queue[0].opcode == 6 || actor->currentanim == 52 || actor->currentanim == 53)
        return 0;
    int32_t height = (b->z - player->z) >> 16;
    if (height > actor->reachtop) return 0;
    switch (ONF_play.ballstate) {
    case BALL_KICKOFF:
        BALL_touchkickoff(actor);
        return 1;
    case 7:
        // A kick can be blocked by a defender as long as it has not crossed the line and its
        // landing spot is still set. On down 0 the state stays as it is, so the ball doesn't
        // become loose.
        if (!offence(actor) && !flag(PLAY_BALLKICKED) && ONF_play.landingset) {
            BALL_pop(actor);
            GAME_play.flags &= ~PLAY_KICKPLAY;
            if (GAME_play.down != 0) {
                ONF_play.ballstate = BALL_LOOSE;
                ACT_converge();
            }
            logatball(PLOG_KICKBLOCKED, actor);
            return 1;
        }
        return 0;
    case BALL_PUNTED:
        BALL_touchpunt(actor);
        return 1;
    case BALL_LOOSE:
        BALL_touchloose(actor);
        return 1;
    case BALL_PITCHED:
    case BALL_SNAPPED:
        // Snaps and pitches pass through everyone but the target, and a pitch also passes through
        // him while it rises.
        if (actor != ONF_play.target) return 0;
        if (BODY_vz(b) > 0 && ONF_play.ballstate == BALL_PITCHED) return 0;
        if (ONF_play.ballstate == BALL_PITCHED) CAM_setcue(5);
        BALL_give(actor);
        SND_playfx(29, 127, CENTRE);
        ONF_play.target = nullptr;
        BALL_state.result = BALLRESULT_RECOVERY;
        BALL_state.resultdelay = 10;
        return 1;
    case BALL_PASSED:
    case 8:
        return thrown(actor, height);
    default:
        return 0;
    }
}

int32_t BALL_touchofficial(DisplayObject*, DisplayObject* b)
{
    // Officials are hit between 9 and 36 units up; a ball lower or higher goes past.
    int32_t height = b->z >> 16;
    if (height <= 8 || height >= 37) return 0;
    BALL_deflect(nullptr);
    return 1;
}

int32_t BALL_touchpost(DisplayObject* post, DisplayObject* b)
{
    // Relies on the numeric order of the ball states: those from BALL_PITCHED to 7 can strike a
    // post.
    if (ONF_play.ballstate < BALL_PITCHED || ONF_play.ballstate > 7) return 0;
    SND_playfx(34, 127, CENTRE);
    SND_playfx(34, 127, CENTRE);
    // Undoes the sideways move, then puts the ball clear of the post in y. Coming from the lower
    // side, it goes one unit beyond the two radii: with 4 and 3, that is 8 units in front. Left
    // overlapping, it could strike again next frame.
    b->x = BALL_state.beforex;
    if (BALL_state.beforey < post->y) {
        const auto* pr = static_cast<const CollisionRecord*>(post->collisionrecord);
        int32_t postradius = pr != nullptr ? pr->shape1.radius : 0;
        b->y = post->y - ((postradius + COLL_BALLSHAPE.radius + 1) << 16);
    } else {
        b->y = BALL_state.beforey;
    }
    BODY_vx(b) /= 2;
    BODY_vy(b) = -BODY_vy(b) / 2;
    BALL_settumble();
    return 1;
}

void BALL_rulecarried()
{
    MSG_stophangtime();
}

void BALL_rulepitch()
{
    if (ball()->z <= 0) BALL_fumble();
}

void BALL_rulepass()
{
    DisplayObject* b = ball();
    BallModule& s = BALL_state;
    if (b->z <= 0) {
        SND_playfx(26, 102, CENTRE);
        if (flag(PLAY_TIPPED) && GAME_play.offence == 1) SND_trackmarker(13);
        // A lateral that hits the ground is a live fumble, while a forward pass is incomplete and
        // the ball dead.
        if (flag(PLAY_LATERAL)) {
            ONF_play.landingset = false;
            BALL_fumble();
        } else {
            PLOG_staging.actor = nullptr;
            RULE_incompletepass();
            ONF_play.landingset = false;
            ONF_play.ballstate = BALL_DEAD;
            crowd(2, 6);
        }
        return;
    }
    // Cross-multiplied to avoid a division: with flightleft 40, the sound stops once ticksfree
    // reaches 30.
    if (s.airsound != 0 && s.ticksfree * 4 >= s.flightleft * 3) {
        SND_stopfx(28);
        s.airsound = 0;
    }
    // A special play or kick call makes no camera cues of its own.
    if (flag(PLAY_KICKPLAY) || !ONF_play.landingset) return;
    const int32_t view = CAM_getview();
    if (view == CAMVIEW_NOCUES) return;
    // Cue 6 is for landings more than 15 yards past the line. The behind view keeps to cue 5 and
    // waits until ticksfree is half of flightleft.
    int32_t cue = ONF_play.landing.y - GAME_play.line > 15 * YARD ? 6 : 5;
    if (view == CAMVIEW_BEHIND) {
        if (s.ticksfree * 2 < s.flightleft) return;
        cue = 5;
    }
    // A cue starts its shot over: it is given once, not every frame.
    if (CAM_main.cue != cue) CAM_setcue(cue);
}

void BALL_rulekick()
{
    // landingset works as a latch, so the players converge at the first ground contact and not at
    // each bounce.
    if (ONF_play.ballstate == BALL_KICKOFF && ball()->z <= 0 && ONF_play.landingset) {
        ACT_converge();
        ONF_play.landingset = false;
    }
}

void BALL_rulepunt()
{
    DisplayObject* b = ball();
    if (!flag(PLAY_TURNOVER)) {
        if (GAME_play.down >= 1 && GAME_play.down <= 4) {
            // Possession changes once the punt is 8 yards past the line, is falling, or has
            // reached y 50 yards, whichever comes first. A touch before that is handled by
            // BALL_touchpunt as a tip.
            if (b->y - GAME_play.line > 8 * YARD || BODY_vz(b) < 0 || b->y >= 50 * YARD) {
                if (!defencehidden()) RULE_changepossession();
                GAME_play.flags &= ~PLAY_KICKRECOVERABLE;
            }
        } else if (GAME_play.down == 0) {
            RULE_endplay(40, 210);
            ONF_play.ballstate = BALL_DEAD;
            return;
        }
    }
    if (b->z > 0) return;
    MSG_stophangtime();
    if (!ONF_play.landingset) return;
    // Cleared at the first ground contact, so later bounces don't hand out the pursuit assignments
    // again.
    ONF_play.landingset = false;
    if (defencehidden()) {
        RULE_endplay(40, 210);
        ONF_play.ballstate = BALL_DEAD;
        return;
    }
    AssignmentEntry pursue = {18, {0, 0, 0}};
    for (int32_t slot = 0; slot < 11; ++slot)
        if (ActorRecord* actor = ACT_lookup(GAME_play.defence, slot)) ASGN_replace(actor, &pursue);
}

void BALL_kickgood()
{
    logatball(PLOG_KICKGOOD, nullptr);
    RULE_signal(11);
    RULE_endplay(40, 210);
    if (GAME_play.offence == 1) SND_trackmarker(13);
}

void BALL_kicknogood()
{
    logatball(PLOG_KICKNOGOOD, nullptr);
    RULE_signal(6);
    RULE_endplay(40, 210);
}

// Judges a kick at the frame it hits the ground or reaches the goal plane. The check for a play
// already over keeps a decided kick from being logged and signalled again.
void BALL_ruleuprights()
{
    if (playover()) return;
    DisplayObject* b = ball();
    if (b->z <= 0) {
        BALL_kicknogood();
        return;
    }
    // The sign of the plane tells which end is attacked, and so which way the comparison runs.
    bool reached = PHYS_goalplane >= 0 ? b->y >= PHYS_goalplane : b->y <= PHYS_goalplane;
    if (!reached) return;
    int32_t x = b->x >> 16;
    if (x < 0) x = -x;
    int32_t height = b->z >> 16;
    // In units, the opening is 48 to each side and the frame reaches out to 55; the bar spans
    // heights 48 to 55. So x 10 at height 100 is good, x 60 is wide and height 40 is short.
    if (x > 55 || height < 48) {
        BALL_kicknogood();
    } else if ((x < 48 && height > 55) || height > 215) {
        BALL_kickgood();
    } else {
        SND_playfx(29, 102, CENTRE);
        BALL_kicknogood();
        // What is left has hit an upright or the bar. The ball turns back and takes one step at
        // once, away from the plane it had just reached.
        BODY_vy(b) = -BODY_vy(b);
        b->y += BODY_vy(b);
        SND_playfx(26, 102, CENTRE);
    }
}
