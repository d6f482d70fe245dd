// The matchup screen's texts: each side's season, tournament or history
// record and its per-game figures, by the kind of the next game.
#include "game/setup.h"
#include "league/season.h"
#include "league/stats.h"
#include "platform/app/loading.h"
#include "platform/bytes.h"

#include <cstdio>

namespace {

// Turns the next game's two teams into the printed texts of the matchup screen. LOAD_matchuptext
// picks a source for each side by the game kind: a league record, the tournament totals or the
// built-in history table. Each source fills the same Figures, which LOAD_printside then writes
// into that side's slots through the SIDES map. A source that finds no record returns false and
// nothing is printed for that side, so the caller must have preset the slots beforehand. The only
// state here is constant; the game setup, season and statistics are read afresh on every call.
enum : uint16_t { SEASON = 1, TOURNAMENT = 5, FANTASY = 6 };
constexpr int32_t BASEYEAR = 1998;
// Compared with the slot after it is cut to its low byte, so a wider "none" value ending in FF
// matches as well.
constexpr uint32_t NOSLOT = 0xFF;

// The season statistics the screen shows per game, in the order of the
// Figures fields below.
enum : int32_t { STAT_A = 2, STAT_B = 1, STAT_C = 25, STAT_D = 24 };

// The common form of the three sources. HISTORY rows are copied in by position, so the order of
// these fields must stay that of TeamHistory.
struct Figures {
    int32_t year, won, lost, tied;
    int32_t scored, allowed;            // per game
    int32_t stata, statb, statc, statd; // statistics 2, 1, 25 and 24 per game
};

// One team's best season, per game; year - 1900.
struct TeamHistory {
    uint8_t year, won, lost, tied, scored, allowed;
    // These need 16 bits: some rows go above 255, for example 260.
    uint16_t stata, statb, statc, statd;
};

// The row number is the team number, so rows can't be sorted or removed without giving teams
// another's record. A missing row at the end would still compile and be zero-filled, showing as
// year 1900 with 0-0-0.
const TeamHistory HISTORY[LOAD_HISTORYTEAMS] = {
    {96, 5, 11, 0, 17, 24, 113, 205, 134, 201}, {92, 4, 12, 0, 24, 23, 118, 184, 88, 206},
    {95, 7, 9, 0, 18, 23, 135, 198, 93, 226},   {89, 11, 5, 0, 23, 21, 145, 254, 103, 221},
    {94, 10, 6, 0, 21, 16, 124, 155, 133, 201}, {89, 11, 5, 0, 27, 23, 119, 242, 136, 231},
    {88, 13, 3, 0, 21, 21, 124, 236, 118, 190}, {95, 8, 8, 0, 20, 26, 139, 173, 112, 255},
    {90, 12, 4, 0, 31, 17, 94, 169, 132, 229},  {87, 3, 13, 0, 19, 30, 122, 239, 134, 245},
    {90, 14, 2, 0, 29, 16, 129, 150, 101, 170}, {88, 2, 14, 0, 21, 29, 99, 176, 138, 210},
    {80, 9, 7, 0, 19, 23, 118, 171, 98, 190},   {87, 12, 4, 0, 21, 21, 145, 224, 94, 240},
    {88, 12, 3, 1, 21, 19, 115, 235, 135, 185}, {80, 3, 13, 0, 18, 24, 134, 160, 136, 151},
    {86, 10, 6, 0, 25, 21, 122, 201, 111, 208}, {93, 6, 10, 0, 25, 28, 134, 175, 94, 247},
    {87, 8, 8, 0, 20, 28, 93, 209, 122, 221},   {89, 10, 6, 0, 21, 22, 107, 221, 96, 230},
    {89, 2, 13, 1, 14, 29, 143, 259, 146, 185}, {89, 4, 12, 0, 18, 31, 106, 250, 126, 153},
    {85, 14, 2, 0, 26, 18, 113, 233, 126, 162}, {83, 2, 14, 0, 18, 23, 142, 195, 101, 153},
    {92, 8, 8, 0, 18, 22, 110, 168, 118, 220},  {96, 3, 13, 0, 23, 24, 139, 228, 90, 248},
    {78, 8, 8, 0, 27, 28, 107, 238, 86, 191},   {82, 5, 11, 0, 24, 25, 107, 159, 88, 230},
    {83, 3, 13, 0, 22, 22, 133, 169, 131, 156}, {95, 7, 9, 0, 22, 17, 89, 185, 102, 251},
    {92, 12, 4, 0, 26, 25, 148, 163, 127, 247}, {81, 9, 7, 0, 21, 17, 103, 169, 111, 224},
    {89, 7, 9, 0, 23, 25, 128, 233, 125, 212},  {94, 12, 4, 0, 21, 20, 108, 156, 88, 177},
    {93, 2, 14, 0, 20, 20, 123, 155, 138, 240}, {91, 11, 5, 0, 26, 20, 110, 230, 129, 236},
    {80, 4, 12, 0, 25, 29, 105, 212, 99, 165},  {80, 9, 7, 0, 25, 23, 149, 200, 116, 253},
    {93, 6, 10, 0, 24, 24, 148, 189, 144, 202}, {87, 10, 6, 0, 21, 21, 85, 239, 99, 245},
    {82, 12, 4, 0, 28, 24, 140, 228, 130, 186}, {79, 4, 12, 0, 18, 23, 132, 157, 150, 223},
    {89, 12, 3, 1, 24, 23, 107, 226, 111, 234}, {94, 12, 4, 0, 26, 20, 95, 154, 149, 224},
    {89, 3, 13, 0, 22, 21, 119, 192, 116, 237}, {87, 10, 6, 0, 20, 22, 131, 202, 134, 172},
    {91, 7, 9, 0, 24, 24, 138, 182, 136, 257},  {97, 4, 12, 0, 24, 20, 121, 198, 128, 174},
    {86, 2, 14, 0, 19, 28, 85, 214, 89, 209},   {92, 7, 9, 0, 24, 25, 116, 198, 140, 228},
    {80, 11, 5, 0, 22, 18, 125, 165, 107, 260}, {82, 9, 7, 0, 28, 25, 91, 252, 95, 150},
    {85, 5, 11, 0, 26, 21, 138, 220, 104, 217}, {82, 5, 11, 0, 23, 23, 97, 165, 131, 173},
    {80, 8, 8, 0, 22, 23, 89, 150, 135, 223},   {94, 11, 5, 0, 18, 24, 137, 184, 99, 260},
    {96, 10, 6, 0, 21, 25, 145, 160, 99, 255},  {83, 11, 5, 0, 28, 25, 110, 162, 97, 170},
    {96, 8, 8, 0, 25, 21, 126, 155, 126, 206},  {81, 2, 14, 0, 17, 29, 95, 209, 117, 190},
    {81, 11, 5, 0, 20, 22, 96, 169, 110, 205},  {78, 4, 12, 0, 21, 26, 130, 210, 96, 176},
    {94, 14, 1, 1, 28, 16, 142, 215, 89, 155},  {95, 4, 12, 0, 20, 25, 100, 168, 119, 158},
    {91, 5, 11, 0, 17, 21, 126, 186, 117, 171}, {87, 11, 5, 0, 27, 19, 147, 185, 94, 253},
    {81, 13, 3, 0, 27, 23, 128, 169, 117, 180}, {78, 13, 3, 0, 26, 19, 134, 171, 119, 204},
    {88, 9, 7, 0, 23, 21, 102, 242, 141, 219},  {89, 14, 2, 0, 26, 22, 109, 172, 101, 163},
    {87, 8, 8, 0, 24, 20, 89, 212, 125, 206},   {91, 9, 7, 0, 22, 27, 116, 173, 86, 251},
    {84, 8, 8, 0, 23, 27, 126, 241, 101, 254},  {91, 8, 8, 0, 23, 18, 116, 221, 99, 150},
    {80, 13, 2, 1, 22, 21, 124, 160, 134, 250}, {91, 7, 8, 1, 24, 26, 131, 192, 149, 181},
    {86, 14, 2, 0, 26, 18, 135, 258, 115, 194}, {84, 11, 5, 0, 26, 23, 104, 171, 129, 154},
    {95, 8, 8, 0, 18, 25, 134, 197, 138, 251},  {90, 11, 5, 0, 24, 25, 85, 155, 124, 244},
    {89, 12, 4, 0, 31, 22, 111, 157, 101, 232}, {79, 13, 3, 0, 29, 19, 148, 164, 146, 205},
    {84, 10, 6, 0, 27, 25, 92, 222, 119, 195},  {90, 4, 12, 0, 22, 27, 107, 207, 128, 198},
    {89, 11, 5, 0, 24, 21, 121, 179, 111, 239}, {87, 8, 8, 0, 23, 21, 148, 224, 120, 222},
    {88, 8, 8, 0, 22, 27, 145, 258, 115, 201},  {89, 5, 11, 0, 17, 26, 123, 205, 138, 175},
    {85, 4, 12, 0, 23, 31, 128, 235, 130, 259}, {80, 6, 10, 0, 23, 21, 118, 170, 144, 175},
    {84, 6, 10, 0, 25, 21, 150, 183, 136, 179}, {79, 3, 13, 0, 16, 25, 117, 199, 109, 185},
    {97, 14, 2, 0, 25, 20, 144, 176, 125, 226}, {79, 2, 14, 0, 21, 23, 113, 168, 144, 242},
};

// Text slots of each side: year, record, points scored, statistic 2,
// statistic 1, points allowed, statistic 25, statistic 24.
struct SideSlots {
    // Slot numbers count from 1. The order here differs from Figures: points allowed come after
    // the second statistic, not straight after points scored.
    int32_t year, record, scored, stata, statb, allowed, statc, statd;
};
// Together the two sides use each slot from 1 to 16 once, so neither overwrites the other.
const SideSlots SIDES[2] = {{13, 15, 1, 2, 3, 4, 5, 6}, {14, 16, 7, 8, 9, 10, 11, 12}};

// Whole-number average with the fraction dropped: 350 points in 16 games give 21. A team that has
// not played yet gets 0 instead of a division by zero.
int32_t LOAD_pergame(int32_t total, int32_t games)
{
    return games > 0 ? total / games : 0;
}

// Fills only the four statistics. The caller works out games first, from the same record it shows,
// so that all the per-game figures share one divisor.
void LOAD_seasonstats(uint32_t team, int32_t games, Figures* out)
{
    out->stata = LOAD_pergame(STAT_teamseasonstat(team, STAT_A), games);
    out->statb = LOAD_pergame(STAT_teamseasonstat(team, STAT_B), games);
    out->statc = LOAD_pergame(STAT_teamseasonstat(team, STAT_C), games);
    out->statd = LOAD_pergame(STAT_teamseasonstat(team, STAT_D), games);
}

bool LOAD_leaguefigures(uint32_t team, uint16_t kind, Figures* out)
{
    // Only the season kind looks the team up through the season; the fantasy kind takes its slot
    // from the draft's league.
    uint32_t slot = kind == SEASON ? SEAS_teamslot(team) : DRAFT_leagueslot(team) & 0xFF;
    if (slot == NOSLOT && kind == FANTASY) return false;
    // A null record ends the lookup before out is touched.
    const uint8_t* record = SEAS_teamrecord(slot);
    if (!record) return false;
    // A franchise would add its own years; none exists.
    out->year = BASEYEAR;
    out->won = record[SEAS_WONAT];
    out->lost = record[SEAS_LOSTAT];
    out->tied = record[SEAS_TIEDAT];
    // Ties count as games played: 9-6-1 divides by 16.
    int32_t games = out->won + out->lost + out->tied;
    // The points are 16-bit little-endian totals, while the won, lost and tied counts are single
    // bytes.
    out->scored = LOAD_pergame(BYTES_le16(record + SEAS_SCOREDAT), games);
    out->allowed = LOAD_pergame(BYTES_le16(record + SEAS_ALLOWEDAT), games);
    LOAD_seasonstats(team, games, out);
    return true;
}

// Has no failing case: an entry without games still yields figures, printed as 0-0-0 with zero
// averages rather than left at the preset text.
bool LOAD_tournamentfigures(uint32_t team, Figures* out)
{
    out->year = BASEYEAR;
    out->won = TOUR_entrytotal(team, TOUR_WINS);
    out->lost = TOUR_entrytotal(team, TOUR_LOSSES);
    out->tied = 0;
    int32_t games = out->won + out->lost;
    out->scored = LOAD_pergame(TOUR_entrytotal(team, TOUR_SCORED), games);
    out->allowed = LOAD_pergame(TOUR_entrytotal(team, TOUR_ALLOWED), games);
    // The statistics come from the same season totals as in league play, but are divided by the
    // tournament's games.
    LOAD_seasonstats(team, games, out);
    return true;
}

bool LOAD_historyfigures(uint32_t team, Figures* out)
{
    // Guards the table index; team is unsigned, so this one test covers the whole range.
    if (team >= LOAD_HISTORYTEAMS) return false;
    const TeamHistory& h = HISTORY[team];
    *out = {1900 + h.year, h.won, h.lost, h.tied, h.scored, h.allowed, h.stata, h.statb, h.statc, h.statd};
    return true;
}

// Takes the 1-based slot number; 0 would write in front of the array.
void LOAD_print(MatchupText* slots, int32_t slot, int32_t value)
{
    std::snprintf(slots->texts[slot - 1], LOAD_TEXTBYTES, "%d", value);
}

void LOAD_printside(MatchupText* slots, const SideSlots& side, const Figures& f)
{
    LOAD_print(slots, side.year, f.year);
    // Written as won-lost-tied, with the tie count shown even when it is 0. Text longer than the
    // slot is cut and still terminated.
    std::snprintf(slots->texts[side.record - 1], LOAD_TEXTBYTES, "%d-%d-%d", f.won, f.lost, f.tied);
    LOAD_print(slots, side.scored, f.scored);
    LOAD_print(slots, side.stata, f.stata);
    LOAD_print(slots, side.statb, f.statb);
    LOAD_print(slots, side.allowed, f.allowed);
    LOAD_print(slots, side.statc, f.statc);
    LOAD_print(slots, side.statd, f.statd);
}

} // namespace

// Team 0 from the history table, as the first side, puts "1996" in slot 13, "5-11-0" in slot 15,
// "17" in slot 1 and "24" in slot 4.
void LOAD_matchuptext(MatchupText* slots)
{
    uint16_t kind = GAME_setup.kind;
    // In the all-star week both sides keep their preset texts. The week matters only to the two
    // league kinds.
    if ((kind == SEASON || kind == FANTASY) && SEAS_week() == SEAS_ALLSTARWEEK) return;
    for (uint32_t side = 0; side < 2; side++) {
        uint32_t team = GAME_setup.teams[side];
        // Cleared for each side, so no figure of the first team can carry over to the second.
        Figures figures = {};
        // Any kind other than the three named ones falls through to the history table.
        bool found = kind == SEASON || kind == FANTASY ? LOAD_leaguefigures(team, kind, &figures)
                     : kind == TOURNAMENT              ? LOAD_tournamentfigures(team, &figures)
                                                       : LOAD_historyfigures(team, &figures);
        // The sides are independent: one may be filled while the other keeps its preset.
        if (found) LOAD_printside(slots, SIDES[side], figures);
    }
}
