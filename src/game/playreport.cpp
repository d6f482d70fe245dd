// The game's report lines and digests: a line when the game starts, one per
// play (its log and the situation after it, FNV-1a 64 with the actors as
// indices) and one when it ends with the digest of every play in order; and
// where a game stands when a run of set length ends.
#include "game/playreport.h"

#include "game/modes.h"
#include "game/pause.h"
#include "game/playbyplay.h"
#include "game/pstat.h"
#include "game/resume.h"
#include "game/state.h"
#include "game/team.h"
#include "host/log.h"
#include "onfield/actor.h"
#include "onfield/playlog.h"
#include "platform/bytes.h"
#include "platform/mode.h"
#include "platform/report.h"
#include "plays/playbook.h"

#include <cstdio>

namespace {

constexpr uint64_t FNV_OFFSET = 1469598103934665603ull;
constexpr uint64_t FNV_PRIME = 1099511628211ull;
constexpr int32_t YARD = 0x100000;

struct Fnv {
    uint64_t value = FNV_OFFSET;
    void byte(uint8_t b)
    {
        value ^= b;
        value *= FNV_PRIME;
    }
    void word(uint32_t w)
    {
        for (int i = 0; i < 4; ++i)
            byte(static_cast<uint8_t>(w >> (8 * i)));
    }
};

struct Report {
    bool snapped = false; // a play was snapped since the last line
    uint32_t plays = 0;
    Fnv game;
    int16_t offence = 0;        // the offence at the snap
    int16_t scores[2] = {0, 0}; // the scores at the snap
};

Report report;

// The points the play scored for the offence at its snap (a score of the
// other side counts against it: -2 a safety).
int32_t result()
{
    const int32_t o = report.offence & 1;
    return (GAME_teams[o].score - report.scores[o]) - (GAME_teams[1 - o].score - report.scores[1 - o]);
}

// "m:ss" of the clock.
void clocktext(char* out, size_t size, int32_t seconds)
{
    if (seconds < 0) seconds = 0;
    std::snprintf(out, size, "%d:%02d", seconds / 60, seconds % 60);
}

// The ball's spot as the offence sees it: "own 20", "opp 35" or "50".
void spottext(char* out, size_t size, int32_t line)
{
    const int32_t yards = line / YARD; // -50 own goal .. +50 the defence's goal
    if (yards == 0)
        std::snprintf(out, size, "50");
    else if (yards < 0)
        std::snprintf(out, size, "own%d", 50 + yards);
    else
        std::snprintf(out, size, "opp%d", 50 - yards);
}

// A run of set length that ends in a game says where the game stands: the
// quarter with its clock (or the final) and the score as the scoreboard shows
// them, home side first.
void gamenote(HostGameNote* note)
{
    const ModeRoutine mode = GAME_moderecord.mode;
    if (mode != GAME_frame && mode != GAME_finalmode) return;
    note->ingame = true;
    note->menu = PAUSE_state.menuup != 0;
    char quarter[24];
    const int32_t period = GAME_state.period;
    if (period >= 1 && period <= 5) {
        char clock[16];
        clocktext(clock, sizeof clock, GAME_state.timeleft);
        if (period == 5)
            std::snprintf(quarter, sizeof quarter, "OT %s", clock);
        else
            std::snprintf(quarter, sizeof quarter, "Q%d %s", period, clock);
    } else {
        std::snprintf(quarter, sizeof quarter, "FINAL");
    }
    std::snprintf(note->text, sizeof note->text, "%s, HOME %d - AWAY %d", quarter, GAME_state.scores[0],
                  GAME_state.scores[1]);
}

[[maybe_unused]] const bool gamenoteset = [] {
    HOST_gamenotehook = gamenote;
    return true;
}();

} // namespace

// Where the ball went from hand to hand (1/16 yard, x across the field), so
// that two runs of one play can be held against each other, such as a play
// and its mirror.
void GAME_reportball()
{
    struct Named {
        uint8_t code;
        const char* name;
    };
    static const Named NAMES[] = {{PLOG_SNAP, "snap"},
                                  {PLOG_HANDOFFLAUNCHED, "handoff"},
                                  {PLOG_HANDOFFRECEIVED, "taken"},
                                  {PLOG_PASSTHROWN, "pass"},
                                  {PLOG_PASSCAUGHT, "caught"}};
    char line[512];
    // The play is reported (and counted) once its whistle's work is done.
    int32_t at = std::snprintf(line, sizeof line, "BALL %u spot %d", report.plays + 1, GAME_play.ballspotx >> 16);
    for (uint32_t i = 0; i < PSTAT_eventcount(); ++i) {
        const PlayLogEvent& e = *PLOG_get(i);
        for (const Named& named : NAMES) {
            // Room for one more entry, else the line ends here.
            if (named.code != e.code || at > static_cast<int32_t>(sizeof line) - 32) continue;
            at += std::snprintf(line + at, sizeof line - static_cast<size_t>(at), " %s %d,%d", named.name, e.x, e.y);
        }
    }
    APP_report("%s\n", line);
}

void GAME_reportstart(uint32_t seed)
{
    report = {};
    APP_report("GAME START %d resume %d seed %u\n", GAME_state.kind, resumeFlag != 0 ? 1 : 0, seed);
}

void GAME_playsnapped()
{
    report.snapped = true;
    report.offence = GAME_play.offence;
    report.scores[0] = GAME_teams[0].score;
    report.scores[1] = GAME_teams[1].score;
}

uint64_t GAME_playdigest()
{
    Fnv d;
    for (uint32_t i = 0; i < PSTAT_eventcount(); ++i) {
        const PlayLogEvent& e = *PLOG_get(i);
        d.byte(e.code);
        d.byte(e.team);
        d.word(static_cast<uint16_t>(e.x) | static_cast<uint32_t>(static_cast<uint16_t>(e.y)) << 16);
        d.word(static_cast<uint16_t>(e.clock));
        d.word(static_cast<uint32_t>(e.extra));
        d.word(static_cast<uint32_t>(e.actor != nullptr ? ACT_ref(e.actor) : -1));
    }
    const PlayState& play = GAME_play;
    for (int32_t word :
         {int32_t(GAME_state.period), int32_t(GAME_state.timeleft), int32_t(play.down), play.line, play.firstdown,
          play.ballspotx, int32_t(play.offence), int32_t(GAME_teams[0].score), int32_t(GAME_teams[1].score),
          int32_t(GAME_teams[0].timeouts), int32_t(GAME_teams[1].timeouts)})
        d.word(static_cast<uint32_t>(word));
    return d.value;
}

void GAME_reportplay()
{
    if (!report.snapped) return;
    const uint64_t digest = GAME_playdigest();
    report.snapped = false;
    ++report.plays;
    for (int i = 0; i < 8; ++i)
        report.game.byte(static_cast<uint8_t>(digest >> (8 * i)));
    const PlayState& play = GAME_play;
    char clock[16], ball[16];
    clocktext(clock, sizeof clock, GAME_state.timeleft);
    spottext(ball, sizeof ball, play.line);
    const int32_t togo = play.down >= 1 ? (play.firstdown - play.line + YARD - 1) / YARD : 0;
    APP_report("PLAY %u Q%d %s %d&%d %s %d %d %d-%d %08x\n", report.plays, GAME_state.period, clock, play.down, togo,
               ball, play.offence, result(), GAME_teams[0].score, GAME_teams[1].score,
               static_cast<uint32_t>(digest >> 32));
}

void GAME_reporttimeout(int32_t side)
{
    if (side != 0 && side != 1) return;
    APP_report("TIMEOUT %d %d\n", side, GAME_teams[side].timeouts);
}

// Both sides' totals and the scoring ring, for checks over the whole game.
void GAME_reporttotals()
{
    char line[512];
    int32_t at = std::snprintf(line, sizeof line, "TOTALS");
    for (int32_t side = 0; side < 2; ++side) {
        int32_t passers = 0;
        for (uint32_t slot = 0; slot < TEAM_ROSTER; ++slot)
            passers += static_cast<int16_t>(GAME_teams[side].stats[slot][PS_PASSYDS]);
        const uint16_t* t = GAME_teams[side].teamstats;
        at += std::snprintf(line + at, sizeof line - static_cast<size_t>(at),
                            " side %d total %d pass %d rush %d passers %d sacks %d", side,
                            static_cast<int16_t>(t[TS_TOTAL]), static_cast<int16_t>(t[TS_PASSYDS]),
                            static_cast<int16_t>(t[TS_RUSHYDS]), passers, PSTAT_sackyards[side]);
    }
    const int32_t count = PSTAT_scorecount();
    const ScoreEntry* last = PSTAT_scoreat(count - 1);
    at += std::snprintf(line + at, sizeof line - static_cast<size_t>(at), " ring %d last %d-%d kinds", count,
                        last != nullptr ? last->scores[0] : 0, last != nullptr ? last->scores[1] : 0);
    for (int32_t n = 0; n < count && at < static_cast<int32_t>(sizeof line) - 8; ++n)
        at += std::snprintf(line + at, sizeof line - static_cast<size_t>(at), "%c%d", n == 0 ? ' ' : ',',
                            PSTAT_scoreat(n)->kind);
    APP_report("%s\n", line);
}

void GAME_reportend()
{
    GAME_reportplay();
    GAME_reporttotals();
    APP_report("GAME END %d %d-%d plays %u digest %016llx\n", GAME_state.period, GAME_teams[0].score,
               GAME_teams[1].score, report.plays, static_cast<unsigned long long>(report.game.value));
}

uint32_t GAME_reportedplays()
{
    return report.plays;
}

uint64_t GAME_digest()
{
    return report.game.value;
}

void GAME_reportsnap()
{
    for (uint32_t i = 0; i < PSTAT_eventcount(); ++i) {
        const PlayLogEvent& e = *PLOG_get(i);
        if (e.code != PLOG_SNAPLAUNCHED || e.actor == nullptr) continue;
        const int32_t side = e.actor->team & 1;
        const int32_t slot = GAME_teams[side].fieldroster[e.actor->slot % 11];
        char name[64] = "";
        MSG_slotname(side, slot, name, sizeof name);
        APP_report("SNAP %d %d %s\n", side, slot, name);
        return;
    }
}

void GAME_reportkicks()
{
    for (uint32_t i = 0; i < PSTAT_eventcount(); ++i) {
        const PlayLogEvent& e = *PLOG_get(i);
        const char* kind = e.code == PLOG_PUNTKICKED        ? "punt"
                           : e.code == PLOG_FIELDGOALKICKED ? "placekick"
                           : e.code == PLOG_KICKOFFKICKED   ? "kickoff"
                                                            : nullptr;
        if (kind == nullptr || e.actor == nullptr) continue;
        const int32_t side = e.actor->team & 1;
        const int32_t slot = GAME_teams[side].fieldroster[e.actor->slot % 11];
        char name[64] = "";
        MSG_slotname(side, slot, name, sizeof name);
        APP_report("KICK %s %d %d %s\n", kind, side, slot, name);
    }
}

void GAME_reportcall()
{
    const PlayState& play = GAME_play;
    if (play.down < 0) return;
    const ByteSpan called = GAME_teams[play.offence & 1].currentplay;
    const char* name = called.size >= 2 ? PLAY_getstring(0, BYTES_le16(called, 0)) : nullptr;
    APP_report("CALL %d %d %s\n", play.down, play.offence, name != nullptr && name[0] != 0 ? name : "-");
}
