// The practice hooks of the on-field mode: the practice set-up, the
// per-frame requests, the ball re-spotted for a new snap, the drill restarted
// with a new play, and the drill rebuilt after the practice menu changed it.
#include "game/clock.h"
#include "game/fieldtext.h"
#include "game/officials.h"
#include "game/pause.h"
#include "game/pauseint.h"
#include "game/penalty.h"
#include "game/pregame.h"
#include "game/rules.h"
#include "game/state.h"
#include "game/team.h"
#include "onfield/actor.h"
#include "onfield/assign.h"
#include "onfield/ball.h"
#include "onfield/kick.h"
#include "onfield/play.h"
#include "plays/editor.h"
#include "plays/playcalling.h"

#include <algorithm>

// Drives a practice drill between snaps. A per-frame step answers request bits set in the shared
// practice flags, but only while the ball is dead, so a request made during a live play waits. A
// re-spot puts the drill on hold with an official running OFF_PRACTICE; a new play or the editor's
// stop ends that hold and sends him back to OFF_STAND. The spot is kept in GAME_play and is
// clamped to the practice limits before the ball is placed on it.
uint8_t GAME_practicehold = 0;

namespace {

constexpr uint8_t PICKSINFORCE = 0x01;
constexpr uint8_t RESPOT = 0x10;
constexpr uint8_t NEWPLAY = 0x40;
constexpr int8_t PRACTICETEMPERATURE = 78;
constexpr int32_t SHORTWHISTLE = 5, SHORTPOSTPLAY = 15;
constexpr int32_t WHISTLE = 40, POSTPLAY = 210;

// The restart spot, remembered at every re-spot.
int32_t restartx = 0, restartline = 0;

// Looks only at the front entry of each official's queue, skips empty records and returns the
// first match, or null.
ActorRecord* officialrunning(uint8_t opcode)
{
    for (int32_t i = 0; i < OFFICIALS; ++i) {
        ActorRecord* official = RULE_officials.records[i];
        if (official != nullptr && official->queue[0].opcode == opcode) return official;
    }
    return nullptr;
}

// Changes at most one official, and does nothing when none has the opcode at the front of his
// queue.
void replacebehaviour(uint8_t from, uint8_t to)
{
    if (ActorRecord* official = officialrunning(from)) {
        const AssignmentEntry entry = {to, {0, 0, 0}};
        ASGN_replace(official, &entry);
    }
}

// Clamps in place, so it has to run before atrest() places the ball from the same fields.
void clampspot()
{
    PlayState& play = GAME_play;
    play.ballspotx = std::clamp(play.ballspotx, -PAUSE_HASHX, PAUSE_HASHX);
    play.line = std::clamp(play.line, -PAUSE_LINELIMIT, PAUSE_LINELIMIT);
    restartx = play.ballspotx;
    restartline = play.line;
}

void atrest()
{
    BALL_placeatspot();
}

bool balldead()
{
    return (GAME_play.flags & PLAY_BALLLIVE) == 0;
}

} // namespace

void GAME_practicesetup()
{
    // Kinds 10 to 12 are left out of both loops and keep their levels.
    for (int32_t kind = 0; kind <= 9; ++kind)
        PEN_setlevel(kind, 0);
    for (int32_t kind = 13; kind <= 17; ++kind)
        PEN_setlevel(kind, 0);
    GAME_state.fatigueon = 0;
    INJ_disable();
    GAME_state.temperature = PRACTICETEMPERATURE;
}

void GAME_practiceframe()
{
    if (GAME_state.kind != GAMEKIND_PRACTICE) return;
    // Step 2: the play editor's own step while a play is designed.
    if (!balldead()) {
        EDIT_practiceframe();
        return;
    }
    // Each request clears just its own bit, so both can be served in one frame, the re-spot first.
    // With 0x51 set, the re-spot leaves 0x41, the new play drops PICKSINFORCE to leave 0x40, and
    // the last clear leaves 0.
    uint8_t& flags = GAME_state.practiceflag;
    if ((flags & RESPOT) != 0) {
        GAME_practicerespot();
        flags &= static_cast<uint8_t>(~RESPOT);
    }
    if ((flags & NEWPLAY) != 0) {
        RULE_haltplay(SHORTWHISTLE, SHORTPOSTPLAY);
        GAME_practicenewplay();
        flags &= static_cast<uint8_t>(~NEWPLAY);
    }
    EDIT_practiceframe();
}

void GAME_practicerespot()
{
    // The kick drills, 2 and 3, take no re-spot.
    if (GAME_state.practicekind == 2 || GAME_state.practicekind == 3) return;
    // Set before the early return below, so a repeated request renews the hold without halting and
    // placing everything again.
    GAME_practicehold = 1;
    if (officialrunning(OFF_PRACTICE) != nullptr) return;
    clampspot();
    atrest();
    KICK_stop();
    MSG_endhangtime();
    PlayState& play = GAME_play;
    play.down = 1;
    play.flags &= ~(PLAY_PRESNAP | PLAY_KICKPLAY);
    RULE_haltplay(WHISTLE, POSTPLAY);
    MSG_hidebanner();
    RULE_sendofficialtoball();
    // The swap finds its official by OFF_TOBALL, so it must follow the call that sends him.
    replacebehaviour(OFF_TOBALL, OFF_PRACTICE);
}

void GAME_practicenewplay()
{
    PlayState& play = GAME_play;
    KICK_stop();
    MSG_endhangtime();
    play.down = 1;
    ONF_play.ballstate = BALL_ATLINE;
    GAME_state.practiceflag &= static_cast<uint8_t>(~PICKSINFORCE);
    play.flags &= ~(PLAY_KICKPLAY | PLAY_BALLLIVE);
    // During a hold the ball's own position becomes the new spot, so this must be read before the
    // hold is cleared and before atrest() places the ball.
    if (GAME_practicehold != 0 && ONF_play.ball != nullptr) {
        play.ballspotx = ONF_play.ball->x;
        play.line = ONF_play.ball->y;
    }
    clampspot();
    atrest();
    BALL_loose(0);
    replacebehaviour(OFF_PRACTICE, OFF_STAND);
    GAME_practicehold = 0;
    for (int16_t& pick : PCALL_shared.practicepicks)
        pick = -1;
    if (PCALL_shared.suspended != 0) {
        RULE_haltplay(SHORTWHISTLE, SHORTPOSTPLAY);
        PCALL_shared.suspended = 0;
    }
}

void RULE_stopforeditor()
{
    BALL_loose(0);
    RULE_haltplay(WHISTLE, POSTPLAY);
    replacebehaviour(OFF_PRACTICE, OFF_STAND);
    GAME_practicehold = 0;
    PlayState& play = GAME_play;
    play.ballspotx = std::clamp(play.ballspotx, -PAUSE_HASHX, PAUSE_HASHX);
    play.line = std::clamp(play.line, -PAUSE_LINELIMIT, PAUSE_LINELIMIT);
    if (DisplayObject* ball = ONF_play.ball) {
        ball->x = play.ballspotx;
        ball->y = play.line;
        ball->z = 0;
    }
}

uint8_t PAUSE_offencebook()
{
    const int16_t offence = GAME_play.offence;
    // Guards the team index; with no valid offence the answer is book 0.
    if (offence < 0 || offence > 1) return 0;
    return static_cast<uint8_t>(GAME_teams[offence].offencebook & 0xFF);
}

void PAUSE_practicerebuild(uint8_t copiedmode)
{
    PlayState& play = GAME_play;
    ACT_benchdefence(GAME_state.practicedefenceoff);
    if (GAME_state.practiceeditor != 1) GAME_state.practiceflag &= static_cast<uint8_t>(~PICKSINFORCE);
    const uint8_t mode = GAME_state.practicekind;
    const bool kickunit = mode == 2 || mode == 3;
    if (!kickunit) play.down = 1;
    play.postplaytimer = 0;
    RULE_whistleplay(WHISTLE, POSTPLAY);
    const uint8_t s = (mode == 1 || mode == 2) ? 0 : 1;
    const uint8_t controller = GAME_state.activecontrollers[0];
    // Keeps an out-of-range controller number from indexing the side table.
    if (controller < 16) GAME_state.controllerside[controller] = s;
    // The human's role flips when the copied mode was a kick drill and side 1 has the offence, or
    // when it was 0 or 1 and the play turned over. For mode 1 copied from 0 after a turnover, s is
    // 0 but human is 1, giving PLAY_HUMANDEFENCE while the controller stays on side 0.
    const bool invert = ((copiedmode == 2 || copiedmode == 3) && play.offence != 0) ||
                        ((copiedmode == 0 || copiedmode == 1) && (play.flags & PLAY_TURNOVER) != 0);
    const uint8_t human = invert ? static_cast<uint8_t>(s ^ 1) : s;
    play.flags &= ~(PLAY_HUMANOFFENCE | PLAY_HUMANDEFENCE);
    play.flags |= human == 0 ? PLAY_HUMANOFFENCE : PLAY_HUMANDEFENCE;
    if (kickunit) {
        play.down = -1;
        GAME_freekicksetup();
        // The set-up leaves the line at -20 yards; negating it moves the kick to +20.
        play.line = -play.line;
    }
}
