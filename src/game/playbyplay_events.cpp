// The texts of the on-field events: penalties, timeouts, substitutions,
// injuries and single-game records, and the injury check after a play.
#include "game/eventqueue.h"
#include "game/fieldtext.h"
#include "game/lineup.h"
#include "game/officials.h"
#include "game/penalty.h"
#include "game/playbyplay.h"
#include "game/postplay.h"
#include "game/state.h"
#include "game/team.h"
#include "graphics/prm.h"
#include "league/record.h"
#include "league/roster.h"
#include "onfield/actor.h"
#include "onfield/penaltykind.h"
#include "platform/report.h"
#include "sound/crowd.h"
#include "sound/fx.h"

#include <cstdio>
#include <cstring>

namespace {

// Turns queued on-field events into panel texts and picks whom the injury check after a play looks
// at. Each text handler decodes the event's argument words, resolves players and teams to names,
// and shows a template through MSG_showtext; the single-game records fill a fixed panel of five
// strings instead. When a name or injury cannot be resolved, the substitution and injury events
// give up their display time and show nothing. Penalty texts and the injury check read MSG_result,
// so they see the play only before MSG_playresult has cleared it.
constexpr int32_t TEXT_WIDTH = 180;
constexpr uint32_t NAMEBYTES = PLAYER_NAMEBYTES + 1;
constexpr int32_t CELEBRATION_OPCODE = 51;
constexpr int32_t TIMEOUT_CUE = 0, TIMEOUT_PERCENT = 50;
constexpr int32_t INJURY_PERCENT = 50;
// The injury list holds four entries of four bytes with the id in byte 2, so position 3 finds its
// id at byte 14.
constexpr uint32_t INJURY_ENTRYBYTES = 4, INJURY_IDAT = 2, INJURY_ENTRIES = 4;

// INJURY_BODYPARTS refers to these by position, so inserting or reordering names here changes what
// the injuries are called.
constexpr const char* BODYPARTS[] = {"ANKLE", "ARM",  "BACK", "ELBOW", "FOOT",     "HAND",
                                     "HIP",   "KNEE", "LEG",  "RIBS",  "SHOULDER", "ACHILLES TENDON STRAIN"};
// The body part of each injury id.
constexpr uint8_t INJURY_BODYPARTS[80] = {0, 0, 1,  1,  3,  5, 5, 5, 7,  8, 8, 9, 2, 10, 10, 0, 0, 1, 3, 5,
                                          7, 7, 8,  8,  9,  9, 4, 2, 10, 0, 1, 3, 5, 5,  7,  7, 8, 9, 9, 6,
                                          4, 2, 10, 10, 10, 0, 0, 1, 1,  3, 5, 5, 7, 7,  8,  9, 6, 4, 0, 10,
                                          0, 2, 1,  3,  5,  7, 7, 8, 8,  9, 6, 4, 0, 0,  7,  6, 8, 7, 7, 7};

// A range of injury ids sharing one wording. The table is searched from the top and the first
// range reaching the id wins, so the limits must stay in ascending order.
struct InjuryTemplate {
    int32_t last; // the highest injury index of the range
    const char* text;
    int32_t cue;
};
constexpr InjuryTemplate INJURY_TEMPLATES[] = {
    {15, "~C~A SEEMS TO BE FAVORING HIS ~B.", 4},
    {29, "~C~A APPEARED TO CLUTCH HIS ~B AS HE WENT DOWN.", 4},
    {45, "~C~A WENT DOWN HARD AND MAY HAVE INJURED HIS ~B.", 4},
    {60, "~C~A MAY HAVE AGGRAVATED A PAST INJURY TO HIS ~B.", 3},
    {72, "~C~A MAY HAVE SERIOUSLY INJURED HIS ~B.", 3},
    {80, "~C~A APPEARS TO HAVE SERIOUSLY INJURED HIS ~B.", 3},
};

// Indexed by record category, in the same order RECORD_value and RECORD_holder are asked for.
constexpr const char* LEADER_TITLES[RECORD_COUNT] = {
    "LONGEST PASS",     "LONGEST RUSH",  "LONGEST FG",    "LONGEST PUNT",  "LONGEST PUNT RET",
    "LONGEST KICK RET", "MOST PASS YDS", "MOST RUSH YDS", "MOST REC YDS",  "MOST INTS",
    "MOST SACKS",       "MOST FGS",      "MOST TACKLES",  "HIGHEST QB RTG"};

// Static, so the strings remain valid for the panel after the handler has returned.
char leadervalue[12], leadername[PLAYER_NAMEBYTES + 1], leaderrecord[12], leaderholder[RECORD_HOLDERBYTES + 1];
const char* leadertexts[5] = {};
PrmStringTable leaderstrings = {5, leadertexts};

const char* prefix()
{
    return GAME_state.kind == GAMEKIND_PRACTICE ? nullptr : MSG_result.prefix;
}

// The play's offence is read the other way round once possession has turned over. With offence 1,
// team 0 is the defence, but counts as the offence under PLAY_TURNOVER.
bool onoffence(int32_t team)
{
    bool offence = team == GAME_play.offence;
    if ((GAME_play.flags & PLAY_TURNOVER) != 0) offence = !offence;
    return offence;
}

// MSG_showtext has already set the hold for the text events; the record panel bypasses it and
// relies on this call.
void finish(FieldEvent*)
{
    MSG_sethold(1);
}

} // namespace

void MSG_penaltyevent(FieldEvent* event)
{
    // The referee announces the flag first, the camera circling him.
    RULE_announceflag();
    MSG_penaltytext(event->args[0], ACT_fromref(event->args[1]), event->args[2]);
}

// Shows the penalty line, with or without a verdict. A missing player or one outside the eleven
// leaves the team at -1 and the number unset.
void MSG_penaltytext(int32_t kind, const ActorRecord* player, int32_t status)
{
    const char* name = kind >= 0 && kind < static_cast<int32_t>(PENALTY_KINDS) ? PEN_kinds[kind].name : "";
    char number[8] = "";
    int32_t team = -1;
    if (player != nullptr && player->team <= 1 && player->slot <= 10) {
        team = player->team;
        // The player's place on the field is turned into his roster slot first, because jersey
        // numbers are looked up by roster slot.
        std::snprintf(number, sizeof number, "%u",
                      LINEUP_playernumber(team, GAME_teams[team].fieldroster[player->slot]));
    }
    if (kind == 2 || kind == 4 || kind == 14) SND_trackmarker(GAME_play.offence == 0 ? 3 : 13);
    const char* side = onoffence(team) ? "OFFENSE" : "DEFENSE";
    const char* args[6] = {name, number, side, nullptr, nullptr, prefix()};
    const char* text = "~F~A ON #~B ~C WAS ~D.";
    // Statuses 2 and 3 drop the verdict from the sentence. Otherwise 1 reads DECLINED and other
    // values ACCEPTED.
    if (status == 3 || status == 2) {
        text = "~F~A ON #~B ~C.";
    } else {
        args[3] = status == 1 ? "DECLINED" : "ACCEPTED";
    }
    MSG_showtext(text, args, 6, TEXT_WIDTH, team);
}

void MSG_timeoutevent(FieldEvent* event)
{
    const int32_t team = event->args[0];
    const int32_t left = event->args[1];
    if (GAME_state.period == 3) CROWD_commentchance(TIMEOUT_CUE, TIMEOUT_PERCENT);
    char name[TEAM_NAMEBYTES + 1];
    MSG_teamname(team, name, sizeof name);
    char count[12];
    if (left <= 0)
        std::snprintf(count, sizeof count, "NONE");
    else
        std::snprintf(count, sizeof count, "%d", left);
    const size_t length = std::strlen(name);
    // A team name ending in S takes the plural verb, CALL rather than CALLS. The length test keeps
    // an empty name from being indexed before its start.
    const bool plural = length > 0 && name[length - 1] == 'S';
    const char* args[2] = {name, count};
    MSG_showtext(plural ? "~A CALL A TIMEOUT. ~B REMAINING." : "~A CALLS A TIMEOUT. ~B REMAINING.", args, 2, TEXT_WIDTH,
                 team >= 0 && team <= 1 ? team : -1);
    finish(event);
}

void MSG_subevent(FieldEvent* event)
{
    const int32_t team = event->args[0];
    char in[NAMEBYTES], out[NAMEBYTES];
    const bool named = MSG_pbpslotname(team, event->args[1], in, sizeof in);
    // Both players must be nameable; if either is not, the event gives up its time and no hold is
    // set.
    if (!MSG_pbpslotname(team, event->args[2], out, sizeof out) || !named) {
        event->ticks = 0;
        return;
    }
    const char* args[2] = {in, out};
    MSG_showtext("~A HAS BEEN SUBSTITUTED FOR ~B.", args, 2, TEXT_WIDTH, team >= 0 && team <= 1 ? team : -1);
    finish(event);
}

void MSG_injuryevent(FieldEvent* event)
{
    // The report lets a cart sent for the player drive in; the cart's drive
    // ends the report's hold.
    RULE_cart.released = 1;
    const int32_t team = event->args[0];
    const int32_t position = event->args[1];
    if (team < 0 || team > 1 || position < 0 || position >= static_cast<int32_t>(INJURY_ENTRIES)) {
        event->ticks = 0;
        return;
    }
    const int32_t injury = GAME_teams[team].injuries[position * INJURY_ENTRYBYTES + INJURY_IDAT];
    const InjuryTemplate* chosen = nullptr;
    // Takes the first range that reaches the id: 33 is above 15 and 29 but within 45, so the third
    // wording is used.
    for (const InjuryTemplate& t : INJURY_TEMPLATES)
        if (chosen == nullptr && injury <= t.last) chosen = &t;
    if (chosen == nullptr) {
        event->ticks = 0;
        return;
    }
    char name[NAMEBYTES];
    if (!MSG_pbpslotname(team, event->args[2], name, sizeof name)) {
        event->ticks = 0;
        return;
    }
    CROWD_commentchance(chosen->cue, INJURY_PERCENT);
    // The body part table covers ids 0 to 79, so the index is checked before the lookup.
    const char* part = injury < 80 ? BODYPARTS[INJURY_BODYPARTS[injury]] : nullptr;
    const char* args[3] = {name, part, "INJURY REPORT:|"};
    MSG_showtext(chosen->text, args, 3, TEXT_WIDTH, team);
    finish(event);
}

// The panel shows its five strings as they stand. The player's name comes
// from his record by the roster slot in word 3.
void MSG_leaderevent(FieldEvent* event)
{
    // The first word packs the team in its low half and the category in its high half: 0x00060001
    // is team 1 with MOST PASS YDS.
    const int32_t team = event->args[0] & 0xFFFF;
    const int32_t category = (event->args[0] >> 16) & 0xFFFF;
    if (category >= static_cast<int32_t>(RECORD_COUNT)) return;
    if (!MSG_pbpslotname(team, event->args[2], leadername, sizeof leadername)) {
        event->ticks = 0;
        return;
    }
    // The earlier panel has to go before its slot number is replaced in the holder below, or that
    // number would be lost.
    MSG_removeholder(MSGHOLD_PBP);
    std::snprintf(leadervalue, sizeof leadervalue, "%d", event->args[1]);
    std::snprintf(leaderrecord, sizeof leaderrecord, "%u", RECORD_value(static_cast<uint32_t>(category)));
    RECORD_holder(static_cast<uint32_t>(category), leaderholder);
    leaderholder[RECORD_HOLDERBYTES] = 0;
    const char* texts[5] = {LEADER_TITLES[category], leadervalue, leadername, leaderrecord, leaderholder};
    // The string table points at the static array, so the local pointers are copied into it before
    // the panel is shown.
    std::memcpy(leadertexts, texts, sizeof texts);
    APP_report("PBP %s %s %s %s %s\n", texts[0], texts[1], texts[2], texts[3], texts[4]);
    const int32_t slot = MSG_showpanel(MSG_LEADERPRIM, team >= 0 && team <= 1 ? team : -1, &leaderstrings, nullptr);
    if (slot >= 0) MSG_overlay.holders[MSGHOLD_PBP] = static_cast<int16_t>(slot);
    finish(event);
}

// Picks one player from the play and sets the value passed on with him: 1 for a celebrating
// player, who takes precedence, and 5 otherwise. If several celebrate, the last one found is used.
// It may return null, in which case nobody is checked.
ActorRecord* MSG_injurycheckplayer(int32_t* value)
{
    ActorRecord* celebrating = nullptr;
    for (int32_t team = 0; team < 2; ++team)
        for (int32_t slot = 0; slot < 11; ++slot) {
            ActorRecord* actor = ACT_lookup(team, slot);
            if (actor != nullptr && actor->queue[0].opcode == CELEBRATION_OPCODE) celebrating = actor;
        }
    if (celebrating != nullptr) {
        *value = 1;
        return celebrating;
    }
    *value = 5;
    const PlayResult& r = MSG_result;
    switch (r.kind) {
    case RESULT_RUN:
        // Follows the result line: a run without gain looks at the tackler if there is one, other
        // runs at the runner.
        return r.value <= 0 && r.d != nullptr ? r.d : r.a;
    case RESULT_PASS:
        // The flag is read without being flipped, so before the result line is shown this is the
        // player that line will feature.
        return MSG_overlay.passportrait != 0 ? r.a : r.d;
    case RESULT_TRYGOOD:
    case RESULT_FIELDGOAL:
    case RESULT_TWOPOINTGOOD:
        return nullptr;
    case RESULT_INCOMPLETE:
    case RESULT_FUMBLE:
        return r.d != nullptr ? r.d : r.a;
    case RESULT_PUNT:
        // Both no-return markers are at or above RESULT_NORETURN, so a punt downed or out of
        // bounds looks at the punter. The kickoff below differs: a downed one looks at the
        // receiving player.
        return r.returnvalue >= RESULT_NORETURN ? r.a : r.d;
    case RESULT_KICKOFF:
        return r.returnvalue == RESULT_NORETURN ? r.a : r.d;
    default:
        return r.a;
    }
}

void MSG_injurycheckevent(FieldEvent* event)
{
    if (LINEUP_idleanimactive() != 0) return;
    // This value counts only when the event names a player; the fallback replaces it with its own.
    int32_t value = event->args[1] & 0xFF;
    // Word 1 names the actor plus one; 0 names nobody.
    ActorRecord* player = ACT_fromref(event->args[0] - 1);
    if (player == nullptr) player = MSG_injurycheckplayer(&value);
    if (player != nullptr) {
        INJ_checkplayer(player, value);
        MSG_injurynote(player);
    }
    event->ticks = 1;
    MSG_sethold(1);
}

// The celebration's message: the celebrating player notes that it was shown,
// and the flag keeps a second one from being queued until he ends.
void MSG_celebrationevent(FieldEvent* event)
{
    if (ActorRecord* actor = ACT_fromref(event->args[0])) actor->scratch[5] = 2;
    // Set even when the reference finds no player, as the flag belongs to the game and not to him.
    GAME_state.options |= GAMEOPT_CELEBRATION;
}
