// The two sides' controls at the line: the computer's audibles and the
// human's audible window, snap, signal calls, looks, player switches and
// defensive realignments; and each side moved into its pre-snap state.
#include "game/clock.h"
#include "game/fieldtext.h"
#include "game/lineup.h"
#include "game/penalty.h"
#include "game/playstate.h"
#include "game/presnap.h"
#include "game/rules.h"
#include "game/sequence.h"
#include "game/state.h"
#include "game/team.h"
#include "onfield/actor.h"
#include "onfield/assign.h"
#include "onfield/camera.h"
#include "onfield/play.h"
#include "onfield/playcall.h"
#include "onfield/usercontrol.h"
#include "platform/framestate.h"
#include "platform/rand.h"
#include "plays/records.h"
#include "scene/sceneobj.h"
#include "sound/crowd.h"

namespace {

constexpr int16_t HUMANWINDOW = 240, OFFENCEAUDIBLE = 180, DEFENCEAUDIBLE = 60;
constexpr int16_t OFFENCERELOAD = 240, DEFENCERELOAD = 30;
constexpr int32_t AUDIBLESLOT = 9;
constexpr uint32_t TEAMOFFENCEAUDIBLE = 104, TEAMDEFENCEAUDIBLE = 103;
// Layout words: the audible, action, signal and the two look bindings (for
// the defence the coverage and the realignment bindings).
constexpr uint32_t AUDIBLEWORD = 0, ACTIONWORD = 1, SIGNALWORD = 3, LOOK1 = 4, LOOK2 = 5;

// Per play-calling side: the buttons already seen, so a binding fires once
// per press.
ControllerButtons recorded[2] = {};

bool kickdown()
{
    return GAME_play.down == -1;
}

bool practice()
{
    return GAME_state.kind == GAMEKIND_PRACTICE;
}

// The play editor's session that creates a play.
bool createsession()
{
    return GAME_state.practiceeditor == 1;
}

int32_t teamof(int32_t side)
{
    return side == GAME_OFFENCESIDE ? GAME_play.offence : GAME_play.defence;
}

uint8_t audiblebyte(int32_t side)
{
    const uint32_t at = side == GAME_OFFENCESIDE ? TEAMOFFENCEAUDIBLE : TEAMDEFENCEAUDIBLE;
    return GAME_teams[teamof(side)].info[at];
}

int16_t reload(int32_t side, int32_t base)
{
    return static_cast<int16_t>(RAND_range(static_cast<uint32_t>((255 - audiblebyte(side)) >> 3)) + base);
}

// A coach answer that names a play (0 and -1 are none, 254 declines).
bool isplay(int16_t answer)
{
    return answer > 0 && answer != 254;
}

// Puts the play into the side's own audible slot and shows that it changes.
void takeaudible(int32_t side, int16_t play, int16_t formation, int16_t timer)
{
    PlaySequence& seq = GAME_sequence;
    const int32_t team = teamof(side);
    GAME_teams[team].audibleplays[AUDIBLESLOT][side] = play;
    GAME_teams[team].audibleformations[AUDIBLESLOT][side] = formation;
    MSG_teamindicator(team);
    seq.pendingaudible[side] = -1;
    seq.audibletimers[side] = timer;
}

// The formation a defence play lines up in.
int16_t defenceformation(int16_t play)
{
    return static_cast<int16_t>(PLAY_playword(PLAY_getplay(1, play & 0x1FFF)) & 0x1FFF);
}

void computeroffence()
{
    PlaySequence& seq = GAME_sequence;
    const int32_t side = GAME_OFFENCESIDE;
    if (seq.pendingaudible[side] != 0) {
        MSG_removeteamindicator(GAME_play.offence);
        seq.pendingaudible[side] = 0;
        GAME_play.nohuddle = 0;
        seq.audibletimers[side] = OFFENCERELOAD;
        return;
    }
    const int16_t answer = CAI_offencedecision(CAI_AUDIBLE);
    if (!isplay(answer)) {
        seq.audibletimers[side] = reload(side, 30);
        return;
    }
    int16_t play = static_cast<int16_t>(answer & 0x7FFF);
    const int16_t formation = CAI_offencedecision(CAI_FORMATION);
    if (!kickdown() && PLAY_formationunflagged(0, formation) != 0)
        play = static_cast<int16_t>((play & ~GAME_MIRRORBIT) | (GAME_play.offenceplay & GAME_MIRRORBIT));
    takeaudible(side, play, formation, OFFENCEAUDIBLE);
    CROWD_playreaction(10);
    GAME_audible(side, AUDIBLESLOT);
}

// The defence takes a play through its audible slot, its alignment decided
// for it first.
void defenceaudible(int16_t play, int16_t timer)
{
    const int16_t formation = defenceformation(play);
    const int16_t word = GAME_cpualignword(play, formation);
    takeaudible(GAME_DEFENCESIDE, word, formation, timer);
    GAME_audible(GAME_DEFENCESIDE, AUDIBLESLOT);
}

void computerdefence()
{
    PlaySequence& seq = GAME_sequence;
    const int32_t side = GAME_DEFENCESIDE;
    const int32_t defence = GAME_play.defence;
    if (seq.pendingaudible[side] != 0) {
        MSG_removeteamindicator(defence);
        seq.pendingaudible[side] = 0;
        GAME_play.nohuddle = 0;
        seq.audibletimers[side] = DEFENCERELOAD;
        return;
    }
    if (seq.nohuddlereaction != 0) {
        const int32_t chance = audiblebyte(side) + 30 * GAME_sideskill(defence);
        if (!kickdown() && static_cast<int32_t>(RAND_range(320)) < chance) {
            const int16_t play = CAI_defencedecision(CAI_PLAY);
            seq.audibletimers[side] = reload(side, 20);
            if (play >= 0 && play != 254) {
                if (defenceformation(play) != GAME_teams[defence].currentformation) {
                    defenceaudible(play, DEFENCEAUDIBLE);
                } else {
                    // The same formation: the new play goes in without a sign.
                    const int16_t timer = seq.audibletimers[side];
                    const int16_t formation = defenceformation(play);
                    GAME_teams[defence].audibleplays[AUDIBLESLOT][side] = GAME_cpualignword(play, formation);
                    GAME_teams[defence].audibleformations[AUDIBLESLOT][side] = formation;
                    GAME_audible(side, AUDIBLESLOT);
                    seq.audibletimers[side] = timer;
                }
            }
        }
        seq.nohuddlereaction = 0;
        return;
    }
    const int16_t answer = CAI_defencedecision(CAI_AUDIBLE);
    if (isplay(answer))
        defenceaudible(answer, DEFENCEAUDIBLE);
    else
        seq.audibletimers[side] = reload(side, 20);
}

// The computer side's audible timer, and its decision when it runs out.
void computer(int32_t side)
{
    PlaySequence& seq = GAME_sequence;
    seq.audibletimers[side] = static_cast<int16_t>(seq.audibletimers[side] - VIEW_frameticks);
    if (seq.audibletimers[side] >= 0 || practice()) return;
    if (side == GAME_OFFENCESIDE)
        computeroffence();
    else
        computerdefence();
}

ControllerButtons buttonsof(uint32_t slot)
{
    return slot < USER_CONTROLLERS ? USER_state.current[slot] : 0;
}

// The human's audible window; true when it opened or was open this frame.
bool audiblewindow(int32_t side, ControllerButtons fresh, const ButtonLayout& layout)
{
    PlaySequence& seq = GAME_sequence;
    const int32_t team = teamof(side);
    if (practice() || (side == GAME_OFFENCESIDE && CAM_main.mode == 9)) return false;
    if (seq.pendingaudible[side] == 0) {
        if ((fresh & layout.actions[AUDIBLEWORD]) == 0) return false;
        MSG_teamindicator(team);
        CROWD_playreaction(10);
        seq.pendingaudible[side] = -1;
        seq.audibletimers[side] = HUMANWINDOW;
        SCENE_stopfocuscam();
        INJ_stopcamera();
        return true;
    }
    if (GAME_audiblebuttons(side, fresh) != 0) return true;
    seq.audibletimers[side] = static_cast<int16_t>(seq.audibletimers[side] - VIEW_frameticks);
    if (seq.audibletimers[side] < 0) {
        MSG_removeteamindicator(team);
        seq.pendingaudible[side] = 0;
    }
    return true;
}

// The player who takes the snap for the side's formation.
ActorRecord* ballplayer(int32_t team, int32_t bookslot)
{
    const ByteSpan formation = PLAY_getformation(bookslot, GAME_teams[team].currentformation);
    if ((BYTES_u8(formation, 2) & 0x80) != 0) return ACT_lookup(team, 0);
    const uint8_t slot = PLAY_formationballslot(formation);
    return ACT_lookup(team, slot < 11 ? slot : 0);
}

// Whether the human's player calls the snap: the formation's ball player, or
// the player the formation gives the human at the line (the one the long
// snap goes to).
bool callsthesnap(const ActorRecord* actor, int32_t team, int32_t bookslot)
{
    if (actor == ballplayer(team, bookslot)) return true;
    const ByteSpan formation = PLAY_getformation(bookslot, GAME_teams[team].currentformation);
    if (formation.size < FORMATION_BYTES) return false;
    const int32_t slot = USER_formationslot(PLAY_formationcontrolled(formation), formation.data);
    return slot < 11 && actor == ACT_lookup(team, slot);
}

// The human's snap.  With the kick meter up the press that snapped is
// spent: the kicker's check reads the same button, newly pressed, as the
// lock of his power, and would fix it at nothing before his approach.
void snapbypress(const ActorRecord* actor)
{
    GAME_snap();
    if ((GAME_play.flags & PLAY_KICKMETER) != 0) USER_newlypressed(USER_actorslot(actor));
}

void humansignal()
{
    PlaySequence& seq = GAME_sequence;
    seq.signaltimer = 60;
    GAME_signalcall();
    CROWD_playreaction(9);
}

void humanoffence(uint32_t slot, int32_t controller, ControllerButtons fresh, const ButtonLayout& layout)
{
    PlayState& play = GAME_play;
    PlaySequence& seq = GAME_sequence;
    if (play.sideplaystate[play.offence] != 1) return;
    for (int32_t s = 0; s < 11; ++s) {
        ActorRecord* actor = ACT_lookup(play.offence, s);
        if (actor == nullptr || actor->controller != controller) continue;
        if (!callsthesnap(actor, play.offence, 0)) {
            if ((fresh & layout.actions[ACTIONWORD]) != 0 && !createsession())
                USER_switchtonext(actor, static_cast<int32_t>(slot));
            continue;
        }
        if ((fresh & layout.actions[ACTIONWORD]) != 0) {
            // A press while the snap may not come is dropped.
            if (GAME_cansnap() != 0 && seq.readycountdown < 0) {
                snapbypress(actor);
                return;
            }
            continue;
        }
        if (createsession()) continue;
        if ((fresh & layout.actions[SIGNALWORD]) != 0 && (play.flags & PLAY_KICKPLAY) == 0) humansignal();
        if ((fresh & (layout.actions[LOOK1] | layout.actions[LOOK2])) != 0 &&
            (CAM_main.mode == 0 || CAM_main.mode == 15) && RULE_readyforsnap() != 0)
            CAM_setcue(9);
    }
}

// The kicking team (the defence side at a kick) snaps with its ball player.
void humankicker(uint32_t slot, int32_t controller, ControllerButtons fresh, const ButtonLayout& layout)
{
    PlayState& play = GAME_play;
    PlaySequence& seq = GAME_sequence;
    if (play.sideplaystate[play.defence] != 1) return;
    for (int32_t s = 0; s < 11; ++s) {
        ActorRecord* actor = ACT_lookup(play.defence, s);
        if (actor == nullptr || actor->controller != controller) continue;
        if ((fresh & layout.actions[ACTIONWORD]) == 0) continue;
        if (!callsthesnap(actor, play.defence, 1)) {
            USER_switchtonext(actor, static_cast<int32_t>(slot));
            continue;
        }
        const bool ready = seq.readycountdown < 0 || (practice() && !createsession() && seq.readycountdown == 0);
        if (GAME_cansnap() != 0 && ready) {
            snapbypress(actor);
            return;
        }
    }
}

void humandefence(uint32_t slot, int32_t controller, ControllerButtons fresh, const ButtonLayout& layout)
{
    PlayState& play = GAME_play;
    if (!createsession()) {
        if ((fresh & layout.actions[LOOK2]) != 0) {
            if (ASGN_alignment != 0)
                ASGN_defalignoff();
            else
                ASGN_defalignon();
        }
        if ((fresh & layout.actions[LOOK1]) != 0) ASGN_defnextvariant();
    }
    if (kickdown() || play.sideplaystate[play.defence] != 1 || createsession()) return;
    if ((fresh & layout.actions[ACTIONWORD]) == 0) return;
    for (int32_t s = 0; s < 11; ++s) {
        ActorRecord* actor = ACT_lookup(play.defence, s);
        if (actor != nullptr && actor->controller == controller) {
            USER_switchtonext(actor, static_cast<int32_t>(slot));
            return;
        }
    }
}

// The side's human controls: the audible window first, then (when it did not
// act) the per-player controls.
void human(int32_t side, int32_t controller)
{
    const uint32_t slot = static_cast<uint32_t>(controller & 0x3F);
    const ButtonLayout* layout = USER_buttonlayout(static_cast<int32_t>(slot));
    if (layout == nullptr) return;
    const ControllerButtons now = buttonsof(slot);
    const ControllerButtons fresh = now & ~recorded[side];
    const bool window = audiblewindow(side, fresh, *layout);
    recorded[side] = now & ~(layout->actions[LOOK1] | layout->actions[LOOK2]);
    if (window) return;
    if (side == GAME_OFFENCESIDE) {
        if (!kickdown()) humanoffence(slot, controller, fresh, *layout);
    } else if (kickdown()) {
        humankicker(slot, controller, fresh, *layout);
    } else {
        humandefence(slot, controller, fresh, *layout);
    }
}

// The kick after a safety takes no audibles (its kicking formation stands),
// but a human kicking team still snaps it: its snap press is read as at any
// kick, with the presses recorded as the audible section records them.
void humanfreekick(int32_t controller)
{
    const uint32_t slot = static_cast<uint32_t>(controller & 0x3F);
    const ButtonLayout* layout = USER_buttonlayout(static_cast<int32_t>(slot));
    if (layout == nullptr) return;
    const ControllerButtons now = buttonsof(slot);
    const ControllerButtons fresh = now & ~recorded[GAME_DEFENCESIDE];
    recorded[GAME_DEFENCESIDE] = now & ~(layout->actions[LOOK1] | layout->actions[LOOK2]);
    humankicker(slot, controller, fresh, *layout);
}

bool controlsrun(int32_t team)
{
    return GAME_play.sideplaystate[team] == 1 && (GAME_play.flags & PLAY_PRESNAP) != 0;
}

} // namespace

void GAME_offencepresnap()
{
    PlayState& play = GAME_play;
    if (controlsrun(play.offence)) {
        if (CAI_offencecontroller != 0)
            human(GAME_OFFENCESIDE, CAI_offencecontroller);
        else
            computer(GAME_OFFENCESIDE);
    }
    if ((play.flags & PLAY_BALLLIVE) != 0 || play.sideplaystate[play.offence] != 0) return;
    if (kickdown() || (ONF_play.ballstate == BALL_ATLINE && GAME_playersnotset() == 0)) GAME_sideready(play.offence);
}

void GAME_defencepresnap()
{
    PlayState& play = GAME_play;
    if (controlsrun(play.defence)) {
        if ((play.flags & PLAY_FREEKICK) != 0) {
            if (CAI_defencecontroller != 0) humanfreekick(CAI_defencecontroller);
        } else if (CAI_defencecontroller != 0) {
            human(GAME_DEFENCESIDE, CAI_defencecontroller);
        } else {
            computer(GAME_DEFENCESIDE);
        }
    }
    if ((play.flags & PLAY_BALLLIVE) != 0 || play.sideplaystate[play.defence] != 0) return;
    if (kickdown() || !practice() || ONF_play.ballstate == BALL_ATLINE) GAME_sideready(play.defence);
}

int32_t GAME_audiblebuttons(int32_t side, uint32_t buttons)
{
    const int32_t first = kickdown() ? 6 : 3;
    if ((buttons & CTRL_BUTTON1) != 0)
        GAME_audible(side, first);
    else if ((buttons & CTRL_BUTTON2) != 0)
        GAME_audible(side, first + 1);
    else if ((buttons & CTRL_BUTTON3) != 0)
        GAME_audible(side, first + 2);
    else if ((buttons & CTRL_BUTTON4) != 0)
        GAME_revertplay(side);
    else
        return 0;
    MSG_removeteamindicator(teamof(side));
    GAME_sequence.pendingaudible[side] = 0;
    return 1;
}
