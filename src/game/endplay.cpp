// The end of a live play: the rules that end it (a tackle, an incomplete pass,
// the sidelines, the end lines, the defence's goal line) and the whistle that
// resolves it a short delay later.
#include "game/clock.h"
#include "game/eventqueue.h"
#include "game/fieldtext.h"
#include "game/lineup.h"
#include "game/penalty.h"
#include "game/replay.h"
#include "game/rules.h"
#include "game/state.h"
#include "graphics/object.h"
#include "onfield/actor.h"
#include "onfield/camera.h"
#include "onfield/carry.h"
#include "onfield/kick.h"
#include "onfield/line.h"
#include "onfield/play.h"
#include "onfield/playlog.h"
#include "platform/rand.h"
#include "plays/playcalling.h"
#include "scene/anim.h"
#include "scene/matrix.h"
#include "scene/uniform.h"
#include "sound/crowd.h"
#include "sound/fx.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace {

constexpr int32_t YARD = 1 << 20;
constexpr int32_t SIDELINE = 25 * YARD;
constexpr int32_t GOALLINE = 50 * YARD;
constexpr int32_t ENDLINE = 60 * YARD;
constexpr int32_t OWNENDLINE = -(59 * YARD + YARD / 2);
constexpr int16_t CAMERA_KICKAIM = 9;
constexpr uint8_t NOARGUMENT = 255;
constexpr uint8_t PROGRESS_ARGUMENT = 37;
constexpr int16_t KICKED_TOUCHBACK = 60;
// A carrier this close to a sideline has his figure's width measured.
constexpr int32_t REACHLOOK = 2 * YARD;
constexpr int32_t ILLEGAL_PROCEDURE = 18;
// The character's skeleton joints.
constexpr int32_t JOINTS = 18;
constexpr uint32_t WHISTLE_CLEARS =
    PLAY_CROSSEDLINE | PLAY_PASSPLAY | PLAY_RUNPLAY | PLAY_KICKPLAY | PLAY_KICKRECOVERABLE | PLAY_PITCHPENDING;
// Commentary cues of an incomplete pass.
constexpr int32_t CUE_WIDE = 17, CUE_OFFTARGET = 15;
constexpr int32_t WIDE_PERCENT = 25, OFFTARGET_PERCENT = 30;
// The whistles, at the snap's loudness and a random place left to right.
constexpr int32_t SOUND_WHISTLE = 27, SOUND_PERIODWHISTLE = 32;
constexpr int32_t WHISTLE_VOLUME = 10, WHISTLE_LOUDNESS = 330;
constexpr uint32_t PANS = 33;

bool playover()
{
    return GAME_play.postplaytimer != 0;
}

int32_t ballx()
{
    return ONF_play.ball != nullptr ? ONF_play.ball->x : 0;
}

int32_t bally()
{
    return ONF_play.ball != nullptr ? ONF_play.ball->y : GAME_play.line;
}

int16_t sixteenths(int32_t position)
{
    return static_cast<int16_t>(position >> 16);
}

void logevent(uint8_t code, int32_t x, int32_t y, uint8_t team, int32_t extra, ActorRecord* actor)
{
    PLOG_staging.code = code;
    PLOG_staging.team = team;
    PLOG_staging.x = sixteenths(x);
    PLOG_staging.y = sixteenths(y);
    PLOG_staging.extra = extra;
    PLOG_staging.actor = actor;
    PLOG_add();
}

// The carrier's forward-progress mark, or CARRY_NOPROGRESS.
int32_t progressof(const ActorRecord* carrier)
{
    return carrier != nullptr && CARRY_progress.tracked == carrier ? CARRY_progress.progressy : CARRY_NOPROGRESS;
}

int32_t actory(const ActorRecord* actor)
{
    return actor != nullptr && actor->figure != nullptr ? actor->figure->y : bally();
}

int32_t actorx(const ActorRecord* actor)
{
    return actor != nullptr && actor->figure != nullptr ? actor->figure->x : ballx();
}

// The player the kicking team's foul is called on: the kicker, else the
// kicking side's first player (at a kick the kicking team is the defence).
ActorRecord* kickingplayer()
{
    if (ONF_play.kicker != nullptr) return ONF_play.kicker;
    return ACT_lookup(GAME_play.defence, 0);
}

// How far across the field the carrier reaches: his |x| plus half his
// figure's width in the pose he shows (only looked at near a sideline, where
// it can matter).
int32_t reachacross(const ActorRecord* carrier)
{
    const int32_t x = std::abs(actorx(carrier));
    DisplayObject* figure = carrier->figure;
    if (x < SIDELINE - REACHLOOK || figure == nullptr || figure->type != ANIM_CHARACTERTYPE ||
        figure->instance == nullptr)
        return x;
    int32_t least = INT32_MAX, most = INT32_MIN;
    for (int32_t joint = 0; joint < JOINTS; ++joint) {
        FixVec at = {};
        int16_t angles[3] = {};
        UNI_jointposition(figure, joint, &at, angles);
        least = std::min(least, at.x);
        most = std::max(most, at.x);
    }
    // A figure without a pose answers nothing but the origin.
    if (least == most) return x;
    return x + (most - least) / 2;
}

// The ball went out of bounds (or out of an end zone's back).
void outofbounds()
{
    ActorRecord* carrier = ONF_play.carrier;
    if (carrier == nullptr && ONF_play.ballstate == BALL_PASSED) {
        RULE_incompletepass();
        return;
    }
    if (carrier != nullptr) {
        int32_t facing = ACT_getfacing(carrier);
        int32_t mark = progressof(carrier);
        if (mark != CARRY_NOPROGRESS && mark > actory(carrier))
            logevent(PLOG_OUTOFBOUNDS, ballx(), mark, PROGRESS_ARGUMENT, CARRY_progress.spotfacing, carrier);
        else
            logevent(PLOG_OUTOFBOUNDS, ballx(), bally(), static_cast<uint8_t>((facing >> 5) & 0x7F), facing, carrier);
    } else {
        if (ONF_play.ballstate == BALL_KICKOFF || ONF_play.ballstate == BALL_PUNTED)
            RULE_result.safetyside = KICKED_TOUCHBACK;
        const bool kicked = ONF_play.ballstate == BALL_KICKOFF;
        logevent(kicked ? PLOG_KICKOFFENDZONE : PLOG_OUTOFBOUNDS, ballx(), bally(), NOARGUMENT, ONF_play.ballstate,
                 nullptr);
        // A kick that goes out untouched in the field of play is the
        // kicking team's foul.
        if (kicked && bally() >= -GOALLINE) PEN_call(ILLEGAL_PROCEDURE, kickingplayer(), bally(), bally());
    }
    RULE_endplay(40, 210);
    RULE_stopgameclock(CLOCKSTOP_FULL);
}

} // namespace

PlayResolution RULE_result = {};

void RULE_stopaction()
{
    KICK_stop();
    if (CAM_main.mode == CAMERA_KICKAIM) CAM_setcue(0);
}

void RULE_endplay(int32_t whistledelay, int32_t postplay)
{
    GAME_play.flags &= ~PLAY_PRESNAP;
    RULE_stopaction();
    if (playover()) return;
    GAME_play.postplaytimer = static_cast<int16_t>(postplay);
    GAME_play.whistledelay = static_cast<int16_t>(whistledelay);
    if (ONF_play.ballstate != BALL_ATLINE) ONF_play.ballstate = BALL_DEAD;
    // The portrait of the player the result will name starts loading.
    if (ActorRecord* carrier = ONF_play.carrier) {
        if (actory(carrier) < GOALLINE) MSG_loadportrait(LINEUP_fieldplayerid(carrier));
    } else if (ONF_play.lastcarrier != nullptr) {
        MSG_loadportrait(LINEUP_fieldplayerid(ONF_play.lastcarrier));
    }
}

void RULE_logtackle(ActorRecord* tackler)
{
    if (playover()) return;
    ActorRecord* carrier = ONF_play.carrier;
    if (carrier == nullptr) {
        logevent(PLOG_TACKLE, ballx(), bally(), NOARGUMENT, ONF_play.ballstate, tackler);
        return;
    }
    int32_t y = bally();
    int32_t mark = progressof(carrier);
    if (mark != CARRY_NOPROGRESS && mark > y) y = mark;
    // A carrier who reached the defence's end zone scored, wherever he fell.
    if (actory(carrier) > GOALLINE || (mark != CARRY_NOPROGRESS && mark > GOALLINE)) {
        logevent(PLOG_FAIRCATCHDOWN, ballx(), GOALLINE, 0, 0, tackler);
        RULE_stopgameclock(CLOCKSTOP_FULL);
        return;
    }
    logevent(PLOG_TACKLE, ballx(), y, 0, 0, tackler);
}

void RULE_incompletepass()
{
    logevent(PLOG_INCOMPLETE, ballx(), bally(), PLOG_staging.team, PLOG_staging.extra, PLOG_staging.actor);
    RULE_stopgameclock(CLOCKSTOP_FULL);
    RULE_endplay(40, 210);
    // The home crowd likes the visitors' pass on the ground.
    if (GAME_play.offence == 1) SND_trackmarker(RULE_CUEPLAY);
    if ((GAME_play.flags & PLAY_TURNOVER) != 0) return;
    if (std::abs(ballx()) > 28 * YARD) {
        CROWD_commentchance(CUE_WIDE, WIDE_PERCENT);
        return;
    }
    const ActorRecord* target = ONF_play.target;
    if (target != nullptr && target->figure != nullptr) {
        int32_t dx = std::abs(ballx() - target->figure->x), dy = std::abs(bally() - target->figure->y);
        int32_t distance = dx > dy ? dx + dy / 2 : dy + dx / 2;
        if (distance >= 5 * YARD) CROWD_commentchance(CUE_OFFTARGET, OFFTARGET_PERCENT);
    }
}

void RULE_checklive()
{
    ActorRecord* carrier = ONF_play.carrier;
    int32_t bx = ballx(), by = bally();
    if (by > GAME_play.line && (GAME_play.flags & (PLAY_CROSSEDLINE | PLAY_FREEKICK)) == 0) {
        GAME_play.flags |= PLAY_CROSSEDLINE;
        logevent(PLOG_CROSSEDLINE, bx, by, PLOG_staging.team, PLOG_staging.extra, carrier);
        GAME_play.flags &= ~(PLAY_PASSPLAY | PLAY_KICKPLAY);
    }
    int32_t width = carrier != nullptr ? reachacross(carrier) : std::abs(bx);
    if (width >= SIDELINE) {
        outofbounds();
        return;
    }
    if (by < -GOALLINE) {
        GAME_play.flags |= PLAY_BEHINDGOAL;
        if (by < OWNENDLINE) {
            outofbounds();
            return;
        }
    }
    if (by > GOALLINE) {
        if (by > ENDLINE) {
            outofbounds();
        } else if (carrier != nullptr && ONF_play.ballstate != BALL_PASSED) {
            logevent(PLOG_FAIRCATCHDOWN, bx, by, 0, 0, carrier);
            RULE_endplay(40, 210);
            RULE_stopgameclock(CLOCKSTOP_FULL);
        } else if (ONF_play.ballstate == BALL_PASSED) {
            GAME_play.flags |= PLAY_RECEIVERINENDZONE;
        }
    }
}

void RULE_whistlestep(int32_t ticks)
{
    if (GAME_play.whistledelay == 0) return;
    GAME_play.whistledelay = static_cast<int16_t>(GAME_play.whistledelay - ticks);
    if (GAME_play.whistledelay >= 1) return;
    // The whistle waits for the play-calling screen: one still open is taken
    // down first, with the stoppage's extra ticks.
    if (GAME_play.playcallstate != 0) {
        PCALL_forceclose(WHISTLE_CLOSETICKS);
        if (GAME_play.whistledelay < 1) GAME_play.whistledelay = 1;
        return;
    }
    int32_t sound = RULE_clock.periodhandled != 0 ? SOUND_PERIODWHISTLE : SOUND_WHISTLE;
    SND_playfx(sound, WHISTLE_VOLUME * SND_getfxvolume() + WHISTLE_LOUDNESS, static_cast<int32_t>(RAND_range(PANS)));
    // Line play stops with the ball dead, so an engagement would outlast the
    // play: a blocker still engaged never walks to his next spot.
    BLOCK_reset();
    bool running = (GAME_play.flags & PLAY_GAMECLOCK) != 0;
    if (running && ((GAME_play.flags & (PLAY_TURNOVER | PLAY_TWOTURNOVERS)) != 0 || GAME_play.down == -1))
        RULE_stopgameclock(CLOCKSTOP_FULL);
    REPLAY_stoprecording();
    if ((GAME_play.flags & PLAY_RESOLVED) == 0) {
        PLOG_staging.code = PLOG_WHISTLE;
        PLOG_add();
        GAME_play.whistledelay = 1;
        KICK_stop();
        GAME_play.flags &= ~PLAY_BALLLIVE;
        int16_t period = GAME_state.period;
        if ((period == 2 || period == 4) && GAME_state.timeleft <= 120 && RULE_clock.lastcheck > 120)
            RULE_stopgameclock(CLOCKSTOP_FULL);
        MSG_removeteamindicators();
        RULE_resolveplay();
        GAME_play.flags |= PLAY_RESOLVED;
        MSG_showscoreboard();
        // The official spots the ball for the next play, once it is known.
        RULE_sendofficialtoball();
    } else {
        if (PEN_pending() != 0 && PEN_declined() == 0) {
            RULE_result.measuring = 0;
            GAME_play.flags &= ~PLAY_PLAYCLOCK;
            RULE_resolveplay();
        }
        RULE_sendofficialtoball();
    }
    if (MSG_gethold() == 0) MSG_pumpevent();
    // What the whistle shows is released by the post-play step, which runs
    // only while its timer does: a play set up meanwhile may have cleared it.
    if (GAME_play.postplaytimer == 0 && (MSG_gethold() != 0 || MSG_eventspending() != 0)) GAME_play.postplaytimer = 1;
    GAME_play.flags &= ~WHISTLE_CLEARS;
    GAME_play.whistledelay = 0;
}
