// The play's result as the rules and the ball record it, the gain phrase, and
// the result line of the play in the play-by-play panel.
#include "game/playbyplay.h"

#include "frontend/menu.h"
#include "frontend/screen.h"
#include "game/eventqueue.h"
#include "game/fieldmode.h"
#include "game/fieldtext.h"
#include "game/lineup.h"
#include "game/state.h"
#include "game/team.h"
#include "graphics/prm.h"
#include "league/roster.h"
#include "onfield/actor.h"
#include "onfield/phys.h"
#include "platform/report.h"
#include "sound/fx.h"

#include <cstdio>
#include <cstring>

// Records how a play turned out and words it as one line in the play-by-play panel. MSG_setresult
// may be called several times during a play and merges the calls into this record, letting some
// results add to or withstand others. MSG_playresult then picks a template by the record's kind,
// fills its arguments with names, distances and gain phrases, shows it through MSG_showtext and
// clears the record for the next play. The name helpers underneath turn an actor or roster slot
// into text and report when there is nobody to name.
PlayResult MSG_result = {};

namespace {

constexpr int32_t RESULT_WIDTH = 220;
constexpr uint32_t PBP_LINES = 6;
constexpr uint32_t NAMEBYTES = PLAYER_NAMEBYTES + 1;
constexpr int32_t PASS_MARKERGAIN = 10;

// The line pointers are filled by MENU_formatlines and released by MENU_freelines, so they must be
// freed before the table is filled again.
const char* pbptexts[PBP_LINES] = {};
MessageLines pbplines = {PBP_LINES, pbptexts};
char lasttext[512];

// Maps a place on the field (0 to 10) to the roster slot of the player standing there. The -1 for
// anyone else is refused by the name functions, which range-check it.
int32_t rosterslot(const ActorRecord* actor)
{
    if (actor == nullptr || actor->team > 1 || actor->slot > 10) return -1;
    return GAME_teams[actor->team].fieldroster[actor->slot];
}

int32_t teamof(const ActorRecord* actor)
{
    return actor != nullptr && actor->team <= 1 ? actor->team : -1;
}

bool practice()
{
    return GAME_state.kind == GAMEKIND_PRACTICE;
}

// The portrait only when the buffer holds that very player.
DisplayObject* portraitof(const ActorRecord* actor)
{
    if (actor == nullptr) return nullptr;
    const uint16_t id = LINEUP_fieldplayerid(actor);
    if (id == 0 || MSG_portraitid() != id) return nullptr;
    return MSG_showportrait();
}

} // namespace

// Copies up to PLAYER_NAMEBYTES characters and adds the terminator itself, so a name filling its
// whole field needs none in the record. With a size of 5, at most four characters are kept. Bad
// teams or slots leave the text empty, and a size of zero writes nothing.
void MSG_slotname(int32_t team, int32_t slot, char* out, size_t size)
{
    if (size == 0) return;
    out[0] = 0;
    if (team < 0 || team > 1 || slot < 0 || slot >= static_cast<int32_t>(TEAM_ROSTER)) return;
    const uint8_t* record = LINEUP_playerrecord(team, slot);
    size_t n = 0;
    while (n + 1 < size && n < PLAYER_NAMEBYTES && record[PLAYER_NAME + n] != 0) {
        out[n] = static_cast<char>(record[PLAYER_NAME + n]);
        ++n;
    }
    out[n] = 0;
}

// The number is tried only for a valid team and slot, so an empty text afterwards means there is
// nobody to name. A size of zero returns before the buffer is read.
bool MSG_pbpslotname(int32_t team, int32_t slot, char* out, size_t size)
{
    MSG_slotname(team, slot, out, size);
    if (size == 0) return false;
    if (out[0] == 0 && team >= 0 && team <= 1 && slot >= 0 && slot < static_cast<int32_t>(TEAM_ROSTER))
        std::snprintf(out, size, "#%u", LINEUP_playernumber(team, slot));
    return out[0] != 0;
}

bool MSG_pbpname(const ActorRecord* actor, char* out, size_t size)
{
    if (size != 0) out[0] = 0;
    if (actor == nullptr) return false;
    return MSG_pbpslotname(actor->team, rosterslot(actor), out, size);
}

// Unlike MSG_pbpname, this does not fall back to the jersey number, so a player with an empty name
// gives an empty text.
void MSG_playername(const ActorRecord* actor, char* out, size_t size)
{
    if (size == 0) return;
    out[0] = 0;
    if (actor == nullptr) return;
    MSG_slotname(actor->team, rosterslot(actor), out, size);
}

void MSG_teamname(int32_t team, char* out, size_t size)
{
    if (size == 0) return;
    out[0] = 0;
    if (team < 0 || team > 1) return;
    const uint8_t* info = GAME_teams[team].info;
    size_t n = 0;
    // Besides the name's own length, the end of the team's info block bounds the copy, so nothing
    // past the block is read.
    while (n + 1 < size && n < TEAM_NAMEBYTES && TEAM_NAME + n < TEAM_INFOBYTES && info[TEAM_NAME + n] != 0) {
        out[n] = static_cast<char>(info[TEAM_NAME + n]);
        ++n;
    }
    out[n] = 0;
}

// Merges a new result into the record. The order of the tests matters, since the special kinds
// return before the plain store at the end. That store leaves the prefix alone, so a touchdown
// noted earlier survives a later ordinary result.
void MSG_setresult(int32_t kind, int32_t value, ActorRecord* a, ActorRecord* d)
{
    PlayResult& r = MSG_result;
    auto store = [&] {
        r.kind = static_cast<int16_t>(kind);
        r.value = static_cast<int16_t>(value);
        r.a = a;
        r.d = d;
    };
    if (kind == RESULT_NONE) {
        store();
        r.prefix = nullptr;
        return;
    }
    // A blocked try also counts as missed, and the block is the fuller story, so the later miss is
    // dropped.
    if (kind == RESULT_TRYMISSED && r.kind == RESULT_TRYBLOCKED) return;
    if (kind == RESULT_TRYMISSED || kind == RESULT_TWOPOINTGOOD || kind == RESULT_TWOPOINTFAILED ||
        kind == RESULT_TRYBLOCKED) {
        // Once a try is recorded as good or missed, later try results of these kinds are ignored.
        if (r.kind == RESULT_TRYGOOD || r.kind == RESULT_TRYMISSED) return;
        store();
        r.prefix = nullptr;
        return;
    }
    if (kind == RESULT_PUNT || kind == RESULT_KICKOFF) {
        // A second report of the same kick describes its return: the kicker and kick distance stay
        // and the returner and return value are added. A punt reported with 45 and then 128 keeps
        // 45 yards and gains a return of 128 sixteenths, or 8 yards.
        if (kind == r.kind) {
            r.d = d;
            r.returnvalue = static_cast<int16_t>(value);
            return;
        }
        store();
        // Without a second report this value remains, and the line reads as a kick out of bounds.
        r.returnvalue = RESULT_NORETURN;
        return;
    }
    if (kind == RESULT_PENALTY) {
        // An accepted penalty wipes out the score or touchback, so its prefix must not head the
        // line. Other prefixes are kept.
        if (r.prefix != nullptr &&
            (std::strcmp(r.prefix, "TOUCHBACK! ") == 0 || std::strcmp(r.prefix, "TOUCHDOWN! ") == 0))
            r.prefix = nullptr;
        store();
        return;
    }
    // The run after a sack, interception or fumble updates the distance only; replacing the kind
    // or players would lose the event that matters.
    if ((r.kind == RESULT_SACK || r.kind == RESULT_INTERCEPTION || r.kind == RESULT_FUMBLE) && kind == RESULT_RUN) {
        r.value = static_cast<int16_t>(value);
        return;
    }
    // Keeps the defender who broke up the pass from being overwritten by the plain incompletion.
    if (r.kind == RESULT_BROKENUP && kind == RESULT_INCOMPLETE) return;
    store();
}

// Only the pointer is kept, so the text must stay valid until the result line has been shown.
void MSG_setprefix(const char* text)
{
    MSG_result.prefix = text;
}

// The gain is in sixteenths of a yard and the bands are uneven: 1 to 15 is a short gain, 0 down to
// -8 (half a yard) no gain, and -9 to -16 a short loss. From 16 up and from -17 down the yards are
// given.
void MSG_gainphrase(int32_t gain, char* out, size_t size)
{
    if (gain >= 1 && gain <= 15) {
        std::snprintf(out, size, "A SHORT GAIN");
    } else if (gain >= -8 && gain <= 0) {
        std::snprintf(out, size, "NO GAIN");
    } else if (gain >= -16 && gain <= -9) {
        std::snprintf(out, size, "A SHORT LOSS");
    } else {
        const int32_t yards = PHYS_yardsbetween(0, gain < 0 ? -gain : gain);
        std::snprintf(out, size, "A %s OF %d YARD%s", gain > 0 ? "GAIN" : "LOSS", yards, yards == 1 ? "" : "S");
    }
}

void MSG_freetextlines()
{
    MENU_freelines(&pbplines);
}

const char* MSG_lasttext()
{
    return lasttext;
}

// Replaces the panel's previous lines, joins the new ones for the report, and sets the hold even
// if no panel slot was found. In that case the recorded holder is left unchanged.
void MSG_showtext(const char* text, const char* const* arguments, int32_t count, int32_t width, int32_t team,
                  uint16_t prim, DisplayObject* portrait)
{
    MENU_freelines(&pbplines);
    const TemplateArgs args = {count, arguments};
    MENU_formatlines(text, &args, &pbplines, width, GAME_field.fonts[0]);
    lasttext[0] = 0;
    for (const char* line : pbptexts) {
        if (line == nullptr) continue;
        // The limit given to strncat is the room left less the terminator, so an overlong text is
        // cut short.
        if (lasttext[0] != 0) std::strncat(lasttext, " ", sizeof lasttext - std::strlen(lasttext) - 1);
        std::strncat(lasttext, line, sizeof lasttext - std::strlen(lasttext) - 1);
    }
    APP_report("PBP %s\n", lasttext);
    const int32_t slot = MSG_showpanel(prim, team, &pbplines, portrait);
    if (slot >= 0) MSG_overlay.holders[MSGHOLD_PBP] = static_cast<int16_t>(slot);
    MSG_sethold(1);
}

void MSG_playresult()
{
    MSG_hideinfo();
    MSG_hidebanner();
    MSG_hidepbp();
    MSG_endhangtime();
    PlayResult& r = MSG_result;
    char a[NAMEBYTES], b[12], c[40], d[NAMEBYTES];
    // A player the record holds but who cannot be named counts as none.
    const bool hasa = MSG_pbpname(r.a, a, sizeof a);
    const bool hasd = MSG_pbpname(r.d, d, sizeof d);
    b[0] = c[0] = 0;
    // The arguments stand for ~A to ~F in order: first player, number, gain phrase, second player,
    // outcome word and prefix. Practice shows no prefix.
    const char* args[6] = {hasa ? a : nullptr, nullptr, nullptr, nullptr, nullptr, practice() ? nullptr : r.prefix};
    const char* text = nullptr;
    int32_t team = teamof(r.a);
    const ActorRecord* featured = nullptr;
    auto gain = [&](int32_t value) {
        MSG_gainphrase(value, c, sizeof c);
        args[2] = c;
    };
    auto distance = [&](int32_t value) {
        std::snprintf(b, sizeof b, "%d", value);
        args[1] = b;
    };
    switch (r.kind) {
    case RESULT_RUN:
        featured = r.a;
        gain(r.value);
        // A run for nothing or a loss credits the defender, if he can be named; otherwise the
        // ordinary wording is used.
        if (r.value <= 0 && hasd) {
            args[3] = d;
            text = "~F~A IS STOPPED BY ~D FOR ~C.";
        } else {
            text = "~F~A RUNS FOR ~C.";
        }
        break;
    case RESULT_PASS:
        gain(r.value);
        args[3] = d;
        text = "~F~A PASSES TO ~D FOR ~C.";
        // The portrait alternates between passer and receiver from one pass to the next, the flag
        // being flipped after the choice.
        featured = MSG_overlay.passportrait != 0 ? r.a : r.d;
        MSG_overlay.passportrait ^= 1;
        if (GAME_play.offence == 0 && (GAME_play.flags & PLAY_TURNOVER) == 0 && r.value >= PASS_MARKERGAIN)
            SND_trackmarker(1);
        break;
    case RESULT_SACK:
        featured = r.a;
        gain(r.value);
        args[3] = d;
        // For a sack the first player is the tackler and the second the one brought down, hence ~D
        // before ~A.
        text = "~F~D IS SACKED BY ~A FOR ~C.";
        break;
    case RESULT_INTERCEPTION:
        featured = r.a;
        text = "~FINTERCEPTION BY ~A.";
        break;
    case RESULT_TRYGOOD:
        text = "THE EXTRA POINT IS GOOD!";
        break;
    case RESULT_TRYMISSED:
        text = "THE EXTRA POINT IS NO GOOD!";
        break;
    case RESULT_FIELDGOAL:
    case RESULT_FIELDGOALMISSED:
        distance(r.value);
        args[4] = r.kind == RESULT_FIELDGOAL ? "GOOD!" : "NO GOOD!";
        text = "A FIELD GOAL ATTEMPT OF ~B YARDS BY ~A IS ~E";
        break;
    case RESULT_INCOMPLETE:
        if (hasd) {
            args[3] = d;
            text = "PASS BY ~A INTENDED FOR ~D IS INCOMPLETE.";
        } else {
            text = "~FINCOMPLETE PASS BY ~A.";
        }
        break;
    case RESULT_BROKENUP:
        text = "PASS INCOMPLETE! PLAY BROKEN UP BY ~A.";
        break;
    case RESULT_TWOPOINTGOOD:
    case RESULT_TWOPOINTFAILED:
        args[4] = r.kind == RESULT_TWOPOINTGOOD ? "GOOD!" : "NO GOOD!";
        text = "THE TWO POINT CONVERSION IS ~E";
        // Conversions and blocked tries carry the team in the value, as they may have no player to
        // take it from.
        team = r.value;
        break;
    case RESULT_PUNT:
        distance(r.value);
        // The two marker values mean there was no return. Any other value is a return distance and
        // goes through the gain phrase.
        if (r.returnvalue == RESULT_KICKDOWNED || r.returnvalue == RESULT_NORETURN) {
            if (r.returnvalue == RESULT_NORETURN)
                args[4] = "OUT OF BOUNDS";
            else
                args[4] = (GAME_play.flags & PLAY_FAIRCATCH) != 0 ? "FAIR CATCH" : "DOWNED";
            text = "~FA PUNT OF ~B YARDS BY ~A. ~E.";
        } else {
            gain(r.returnvalue);
            args[3] = d;
            text = "~FA PUNT OF ~B YARDS BY ~A, RETURNED BY ~D FOR ~C.";
        }
        break;
    case RESULT_KICKOFF:
        if (r.returnvalue == RESULT_KICKDOWNED || r.returnvalue == RESULT_NORETURN) {
            args[4] = r.returnvalue == RESULT_KICKDOWNED ? "DOWNED" : "OUT OF BOUNDS";
            text = "~FKICKOFF BY ~A. ~E.";
        } else {
            gain(r.returnvalue);
            args[3] = d;
            text = "~FKICKOFF RETURNED BY ~D FOR ~C.";
            // The line belongs to the returning side, not to the kicker's team set at the top.
            team = teamof(r.d);
        }
        break;
    case RESULT_PENALTY:
        text = "THE PENALTY WAS ACCEPTED NULLIFYING THE RESULT OF THE PLAY.";
        break;
    case RESULT_DOWNED:
        text = "~F~A DOWNS THE BALL.";
        break;
    case RESULT_FUMBLE:
        // This tests for a recovering player, not for his name: if he exists but cannot be named,
        // the check below drops the line.
        if (r.d != nullptr) {
            args[3] = d;
            // Nobody to name as the one who lost it: the recovery is told alone.
            text = hasa ? "~FFUMBLE BY ~A RECOVERED BY ~D." : "~FFUMBLE RECOVERED BY ~D.";
            team = teamof(r.d);
            featured = r.d;
        } else {
            text = "~FFUMBLE BY ~A. OUT OF BOUNDS.";
        }
        break;
    case RESULT_TRYBLOCKED:
        text = "THE EXTRA POINT IS BLOCKED!";
        team = r.value;
        break;
    case RESULT_ONSIDE:
        text = "~FONSIDE KICK RECOVERED BY ~A.";
        break;
    case RESULT_FREEKICK:
        text = "~FFREE KICK RECOVERED BY ~A.";
        break;
    case RESULT_PUNTBLOCKED:
        text = hasa ? "~FPUNT BLOCKED! RECOVERED BY ~A." : "~FPUNT BLOCKED!";
        SND_trackmarker(GAME_play.offence == 1 ? 1 : 5);
        break;
    case RESULT_FIELDGOALBLOCKED:
        text = hasa ? "~FFIELD GOAL BLOCKED! RECOVERED BY ~A." : "~FFIELD GOAL BLOCKED!";
        break;
    default:
        break;
    }
    // A line that would name a player nobody can name is not shown.
    if (text != nullptr &&
        ((!hasa && std::strstr(text, "~A") != nullptr) || (!hasd && std::strstr(text, "~D") != nullptr)))
        text = nullptr;
    // The team may have come straight from the recorded value, so it is range-checked before it
    // reaches the panel.
    if (text != nullptr) {
        if (team < 0 || team > 1) team = -1;
        MSG_showtext(text, args, 6, RESULT_WIDTH, team, MSG_PBPPRIM, portraitof(featured));
    }
    // Must come after the text is built. A leftover result would affect the next merge: a stale
    // TRYGOOD, for instance, would swallow a later missed try.
    MSG_setresult(RESULT_NONE, 0, nullptr, nullptr);
}
