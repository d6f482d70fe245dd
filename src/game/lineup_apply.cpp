// The two called plays applied to the teams before the snap: both sides'
// formations and spot tables (the offence's mirrored set for a flipped
// play), the receiver table the offence passes from, the kick direction, and
// the special plays' and kicks' controls and camera cues.
#include "game/lineup.h"
#include "game/onebutton.h"
#include "game/sequence.h"
#include "game/state.h"
#include "game/team.h"
#include "onfield/assign.h"
#include "onfield/camera.h"
#include "onfield/kick.h"
#include "onfield/play.h"
#include "onfield/playcall.h"
#include "plays/playbook.h"
#include "plays/records.h"

#include <utility>

LineupReceivers LINEUP_receivers = {};

namespace {

constexpr uint32_t APPLYCLEARS = 0x201C0;
constexpr uint16_t KIND_MASK = 0x6000;
constexpr uint16_t KIND_PASS = 0x2000;
constexpr uint16_t KIND_KICK = 0x4000;
constexpr uint16_t KIND_SPECIAL = 0x6000;
constexpr uint16_t FORMATION_MASK = 0x1FFF;
constexpr int16_t CALL_MIRROR = 0x2000;
constexpr uint8_t FORMATION_SPECIALCUE = 0x80;
constexpr uint8_t KICKDIRECTIONS = 9;
constexpr int32_t OP_FIELDGOAL = 33;

int16_t formationof(ByteSpan play)
{
    return static_cast<int16_t>(PLAY_playword(play) & FORMATION_MASK);
}

uint16_t kindof(ByteSpan play)
{
    return PLAY_playword(play) & KIND_MASK;
}

// The offence runs its play flipped: the call's mirror bit, and a formation
// that may be mirrored.
bool flipped(int16_t formation)
{
    return GAME_play.offenceplay >= 0 && (GAME_play.offenceplay & CALL_MIRROR) != 0 &&
           PLAY_formationunflagged(0, formation) != 0;
}

void copyreceivers(ByteSpan play)
{
    LineupReceivers& r = LINEUP_receivers;
    for (uint32_t n = 0; n < LINEUP_RECEIVERS; ++n) {
        const uint8_t byte = PLAY_receiver(play, n);
        r.order[n] = static_cast<uint8_t>(byte >> 4);
        r.route[n] = static_cast<uint8_t>(byte & 0x0F);
    }
    r.count = LINEUP_RECEIVERS;
}

// The book's first pass play of the formation, else its first pass play;
// empty when the book has none.
ByteSpan passplayfor(int16_t formation)
{
    ByteSpan first = {};
    const uint32_t count = PLAY_playcount(0);
    for (uint32_t n = 0; n < count; ++n) {
        const ByteSpan play = PLAY_getplay(0, static_cast<int32_t>(n));
        if (kindof(play) != KIND_PASS) continue;
        if (formationof(play) == formation) return play;
        if (first.data == nullptr) first = play;
    }
    return first;
}

// A flipped offence reads its receivers from the other side: by the
// formation's kind, the outside pair and the first and third entries change
// places.
void flipreceivers()
{
    LineupReceivers& r = LINEUP_receivers;
    const uint8_t kind = CAI_formationkind();
    if (kind > 4) return;
    std::swap(r.order[3], r.order[4]);
    std::swap(r.route[3], r.route[4]);
    std::swap(r.order[0], r.order[2]);
    if (kind >= 3) std::swap(r.route[0], r.route[2]);
}

// A special play, a spike or a kick: no one-button controls for the live
// play, and once the ball is set the kick meter and the kick's camera.
void specialplay(int32_t cue)
{
    PlayState& play = GAME_play;
    play.flags |= PLAY_KICKPLAY;
    CTRL_restrictonebutton(0);
    if (ONF_play.ballstate != BALL_ATLINE) return;
    if (play.down != -1 && (play.flags & PLAY_HUMANOFFENCE) != 0) KICK_prepare();
    CAM_setcue(cue);
}

} // namespace

void LINEUP_applyplay()
{
    PlayState& play = GAME_play;
    const bool kick = play.down == -1;
    // Step 1: the formations.
    play.flags &= ~APPLYCLEARS;
    InGameTeam& offence = GAME_teams[play.offence];
    InGameTeam& defence = GAME_teams[play.defence];
    offence.currentformation = play.offenceformation >= 0 ? play.offenceformation : formationof(offence.currentplay);
    if (!kick)
        defence.currentformation = formationof(defence.currentplay);
    else if ((play.flags & PLAY_FREEKICK) != 0)
        defence.currentformation = static_cast<int16_t>(std::max(PLAY_getdefaultplay(1, 0), 0));
    else
        defence.currentformation =
            play.defenceformation >= 0 ? play.defenceformation : formationof(defence.currentplay);

    // Step 2: the spot tables; a flipped offence takes its mirrored set and
    // the defence aligns against it.
    const bool mirror = flipped(offence.currentformation);
    offence.spottable = LINEUP_setformationspots(play.offence, offence.currentformation, mirror ? 1 : 0);
    defence.spottable = LINEUP_setformationspots(play.defence, defence.currentformation, 0);
    GAME_sequence.defencemirror = mirror ? 1 : 0;
    if (mirror) ASGN_defapplyalign();

    // Step 3: the receiver table and the kick direction.
    play.passtarget = -1;
    LineupReceivers& r = LINEUP_receivers;
    r = {};
    r.kickdirection = -1;
    const uint16_t kind = kindof(offence.currentplay);
    if (kind == KIND_PASS) {
        copyreceivers(offence.currentplay);
        play.flags |= PLAY_PASSPLAY;
    } else if (kind != KIND_SPECIAL && play.down >= 1) {
        const ByteSpan pass = passplayfor(offence.currentformation);
        if (pass.data != nullptr) copyreceivers(pass);
    }
    if (kind == KIND_KICK) {
        const int8_t direction = static_cast<int8_t>(PLAY_receiver(offence.currentplay, 0));
        r.kickdirection = mirror ? static_cast<int8_t>(KICKDIRECTIONS - direction) : direction;
    }
    if (mirror && r.count == LINEUP_RECEIVERS) flipreceivers();

    // Step 4: special plays, kicks and spikes.
    if (kind == KIND_SPECIAL && play.down >= 1) {
        specialplay(ASGN_playhasopcode(play.offence, OP_FIELDGOAL) != 0 ? 7 : 8);
    } else if (kick) {
        specialplay(4);
    } else if (LINEUP_playhasspike() != 0) {
        const uint8_t flags = PLAY_formationkind(PLAY_getformation(0, offence.currentformation));
        specialplay((flags & FORMATION_SPECIALCUE) != 0 ? 7 : 8);
    }
}
