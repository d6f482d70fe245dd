// The computer's decisions for the next play: the plays of the sides without
// a human, the human offence's no-huddle and clock-play calls, and whether a
// computer defence shows its second alignment.
#include "game/clock.h"
#include "game/lineup.h"
#include "game/presnap.h"
#include "game/sequence.h"
#include "game/state.h"
#include "game/team.h"
#include "onfield/actor.h"
#include "onfield/playcall.h"
#include "onfield/usercontrol.h"
#include "platform/rand.h"
#include "plays/playbook.h"
#include "plays/records.h"

namespace {

// Marks a play or formation word with nothing chosen. It differs from the coach answer 254, which
// the offence takes as "run the same play again without a huddle".
constexpr int16_t NOPLAY = -1;
constexpr uint32_t ACTIONWORD = 1, SIGNALWORD = 3;
// These bits are read from a play record's own word, where both set means a kick. In a called play
// word 0x2000 is the mirror or realignment bit instead.
constexpr uint16_t KINDBITS = 0x6000;

bool kickdown()
{
    return GAME_play.down == -1;
}

// A book's default formation k (0 the free kick after a safety, 1 the
// scrimmage formation, 2 the kick).
int16_t defaultformation(int32_t slot, int32_t k)
{
    // A negative default becomes 0, so callers get an index they can look up.
    const int32_t formation = PLAY_getdefaultplay(slot, k);
    return static_cast<int16_t>(formation < 0 ? 0 : formation);
}

void setoffenceplay(int16_t word)
{
    InGameTeam& team = GAME_teams[GAME_play.offence];
    GAME_play.offenceplay = word;
    // The low 13 bits select the play and the higher ones are options, so 0x2005 is play 5
    // mirrored. Only offenceplay keeps the options.
    team.currentplay = PLAY_getplay(0, word & 0x1FFF);
    team.playindex = static_cast<int16_t>(word & 0x1FFF);
}

// The clock play's formation: the book's scrimmage default, with its own
// spots, not mirrored.
void clockformation()
{
    PlayState& play = GAME_play;
    InGameTeam& team = GAME_teams[play.offence];
    const int16_t formation = defaultformation(0, 1);
    play.offenceformation = formation;
    team.currentformation = formation;
    team.spottable = LINEUP_setformationspots(play.offence, formation, 0);
    GAME_sequence.defencemirror = 0;
    // GAME_cpucallplays reads nohuddle right after the offence's call and then leaves the
    // defence's play as it was.
    play.nohuddle = 1;
    play.quicksnap = 1;
}

// The book's clock play: the first that stops the clock, else the first that
// is not a kick.
int16_t findclockplay()
{
    InGameTeam& team = GAME_teams[GAME_play.offence];
    // LINEUP_playhasclockstop takes no play argument, so each candidate is put into currentplay
    // before the question. The real play is saved here and must be put back after the loop.
    const ByteSpan saved = team.currentplay;
    const uint32_t count = PLAY_playcount(0);
    int16_t found = NOPLAY, plain = NOPLAY;
    for (uint32_t i = 0; i < count && found == NOPLAY; ++i) {
        team.currentplay = PLAY_getplay(0, static_cast<int32_t>(i));
        if (LINEUP_playhasclockstop() != 0) found = static_cast<int16_t>(i);
        if (plain == NOPLAY && (PLAY_playword(team.currentplay) & KINDBITS) != KINDBITS)
            plain = static_cast<int16_t>(i);
    }
    team.currentplay = saved;
    // A clock-stopping play at index 12 beats a plain one at index 0. With neither in the book the
    // result is NOPLAY, and humanoffence goes on to the normal huddle.
    return found != NOPLAY ? found : plain;
}

void humanoffence()
{
    PlayState& play = GAME_play;
    const uint32_t slot = static_cast<uint32_t>(CAI_offencecontroller & 0x3F);
    const ButtonLayout* layout = USER_buttonlayout(static_cast<int32_t>(slot));
    const ControllerButtons held = slot < USER_CONTROLLERS ? USER_state.current[slot] : 0;
    const bool running = (play.flags & PLAY_GAMECLOCK) != 0 || RULE_clock.stopreason == CLOCKSTOP_CHAINS;
    // Both shortcuts need an earlier play and a clock that is running or stopped only for the
    // chains. Testing layout here also guards the reads through it below.
    const bool may = play.offenceplay != NOPLAY && running && layout != nullptr;
    // The button need only be held at this moment, not newly pressed. offenceplay is left alone,
    // so the last play is repeated.
    if (may && (held & layout->actions[ACTIONWORD]) != 0) {
        play.nohuddle = 1;
        play.quicksnap = 1;
        return;
    }
    if (may && (held & layout->actions[SIGNALWORD]) != 0 && GAME_state.style != 1) {
        const int16_t clockplay = findclockplay();
        if (clockplay != NOPLAY) {
            setoffenceplay(clockplay);
            clockformation();
            return;
        }
    }
    const int16_t suggestion = CAI_offencedecision(CAI_PLAY);
    if (suggestion != 254) GAME_sequence.huddleplays[1] = suggestion;
    play.offenceformation = NOPLAY;
}

// The mirror draws: more often towards the wide side of the field.
bool mirrordraw()
{
    // A positive ballspotx gets two draws: 75 percent, then 25 percent of the remaining 25, about
    // 81 percent in all. Otherwise the chance is 25 percent.
    if (GAME_play.ballspotx > 0 && RAND_range(100) < 75) return true;
    return RAND_range(100) < 25;
}

void computeroffence()
{
    PlayState& play = GAME_play;
    const int16_t called = CAI_offencedecision(CAI_PLAY);
    if (called == 254) {
        play.nohuddle = 1;
        play.quicksnap = 1;
        return;
    }
    // A negative answer leaves the previous play and formation standing.
    if (called < 0) return;
    setoffenceplay(called);
    if (LINEUP_playhasclockstop() != 0) {
        clockformation();
        return;
    }
    const int16_t formation = CAI_offencedecision(CAI_FORMATION);
    play.offenceformation = formation;
    // The mirror bit goes in after setoffenceplay; the play index ignores it, so currentplay stays
    // right.
    if (!kickdown() && PLAY_formationunflagged(0, formation) != 0 && mirrordraw())
        play.offenceplay = static_cast<int16_t>(play.offenceplay | GAME_MIRRORBIT);
}

// At a kick both books call their kick plays.
void kickcalls()
{
    PlayState& play = GAME_play;
    PlaySequence& seq = GAME_sequence;
    const int16_t offence = static_cast<int16_t>(PLAY_findplay(0, PLAY_getdefaultplay(0, 2)));
    const int16_t defence = static_cast<int16_t>(PLAY_findplay(1, PLAY_getdefaultplay(1, 2)));
    // A computer side takes the kick play directly, while a human side only gets it as the
    // suggestion in huddleplays.
    if (CAI_offencecontroller == 0)
        play.offenceplay = offence;
    else
        seq.huddleplays[1] = offence;
    if (CAI_defencecontroller == 0)
        play.defenceplay = defence;
    else
        seq.huddleplays[0] = defence;
    play.offenceformation = play.defenceformation = NOPLAY;
}

} // namespace

void GAME_cpucallplays()
{
    PlayState& play = GAME_play;
    PlaySequence& seq = GAME_sequence;
    // Must come first: the controller words it refreshes decide below who calls for each side, 0
    // meaning the computer.
    USER_findteamcontrollers();
    if (GAME_state.kind == GAMEKIND_PRACTICE) return;
    if (kickdown()) {
        kickcalls();
    } else {
        if (CAI_offencecontroller != 0)
            humanoffence();
        else
            computeroffence();
        if (play.nohuddle == 0) {
            if (CAI_defencecontroller == 0) {
                if ((play.flags & PLAY_FREEKICK) != 0) {
                    play.defenceplay = static_cast<int16_t>(PLAY_findplay(1, PLAY_getdefaultplay(1, 0)));
                } else {
                    const int16_t called = CAI_defencedecision(CAI_PLAY);
                    // Play 0 is a valid call here; a negative answer or 254 keeps the earlier
                    // play.
                    if (called >= 0 && called != 254) play.defenceplay = called;
                }
                play.defenceformation = NOPLAY;
            } else {
                const int16_t suggestion = CAI_defencedecision(CAI_PLAY);
                if (suggestion >= 0 && suggestion != 254) seq.huddleplays[0] = suggestion;
                // A human defence starts without a play, so the coach's answer stays a mere
                // suggestion.
                play.defenceplay = play.defenceformation = NOPLAY;
            }
        } else {
            ACT_resetforplay();
        }
    }
    // Computer sides copy their final call, mirror bit included, into the huddle words. Human
    // sides keep the suggestion stored above.
    if (CAI_offencecontroller == 0) {
        seq.huddleplays[1] = play.offenceplay;
        seq.huddleformations[1] = play.offenceformation;
    }
    if (CAI_defencecontroller == 0) {
        seq.huddleplays[0] = play.defenceplay;
        seq.huddleformations[0] = play.defenceformation;
    }
}

int16_t GAME_cpualignword(int16_t play, int16_t formation)
{
    const ByteSpan record = PLAY_getformation(1, formation);
    // Without this formation flag the word comes back unchanged and no random number is drawn.
    if ((BYTES_u8(record, 2) & 0x10) == 0) return play;
    const int16_t down = GAME_play.down;
    const uint8_t kind = CAI_formationkind();
    bool realign;
    // Kinds 3 and 4 always realign. Otherwise, with line >> 20 below 30, only third down or later
    // can, at 20 percent. From 30 on, third down always does and earlier downs do at 40 percent:
    // on second down a draw of 39 realigns, 40 does not.
    if (kind == 3 || kind == 4)
        realign = true;
    else if ((GAME_play.line >> 20) < 30)
        realign = down >= 3 && RAND_range(100) < 20;
    else
        realign = down >= 3 || RAND_range(100) < 40;
    // The bit is only ever added, and GAME_sideready turns the alignment on when it finds it. A
    // second call for the same play draws again, raising 40 percent to 64.
    return realign ? static_cast<int16_t>(play | GAME_REALIGNBIT) : play;
}

void GAME_cpualigncheck()
{
    PlayState& play = GAME_play;
    if (play.down == -1 || CAI_defencecontroller != 0 || play.defenceplay < 0) return;
    // Uses the team's currentformation because GAME_cpucallplays resets defenceformation to
    // NOPLAY, so the defence's formation must be set before this runs.
    play.defenceplay = GAME_cpualignword(play.defenceplay, GAME_teams[play.defence].currentformation);
}
