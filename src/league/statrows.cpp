// Team statistic rows and player statistic columns: fetching one value from
// the game or the season and writing it as the screens show it.
#include "game/team.h"
#include "league/ranking.h"
#include "league/rating.h"
#include "league/roster.h"
#include "league/season.h"
#include "league/stats.h"

#include <cstdio>
#include <cstdlib>

// Fetches one value for a team row or a player column as a single 32-bit number, then turns that
// number into text. The entry's kind steers both steps, so a value must be written with the kind
// it was fetched with. Team rows go through rowvalue, which reads each statistic with the word
// function it is given, for the game or the season. Player columns go through playerword, where
// the flags choose between a roster slot and a player key. Averages and passer ratings travel
// packed, whole part in the high half and tenths in the low half, until writetenths unpacks them.
const TeamStatRow STAT_gamerows[STAT_GAMEROWS + 1] = {
    {STATKIND_VALUE, 32, 0, "SCORE"},
    {STATKIND_SECONDS, 11, 0, "TIME OF POSS."},
    {STATKIND_VALUE, 12, 0, "FIRST DOWNS"},
    {STATKIND_VALUE, 1, 0, "OFF. PASSING"},
    {STATKIND_VALUE, 2, 0, "OFF. RUSHING"},
    {STATKIND_VALUE, 0, 0, "TOTAL OFF."},
    {STATKIND_VALUE, 8, 0, "PENALTIES"},
    {STATKIND_VALUE, 9, 0, "PENALTY YDS."},
    {STATKIND_VALUE, 33, 0, "SP. TEAMS YDS."},
    {STATKIND_VALUE, 10, 0, "TOTAL YDS."},
    {STATKIND_VALUE, 4, 0, "THIRD DOWNS"},
    {STATKIND_VALUE, 5, 0, "THIRD DNS. CONV."},
    {STATKIND_PERCENT, 5, 4, "THIRD DOWN PCT."},
    {STATKIND_VALUE, 6, 0, "FOURTH DOWNS"},
    {STATKIND_VALUE, 7, 0, "FOURTH DNS. CONV."},
    {STATKIND_PERCENT, 7, 6, "FOURTH DOWN PCT."},
    {STATKIND_VALUE, 13, 0, "2 PT. ATTEMPTS"},
    {STATKIND_VALUE, 14, 0, "2 PT. CONV. MADE"},
    {STATKIND_VALUE, 3, 0, "TURNOVERS"},
    {STATKIND_VALUE, 15, 0, "OFF. REDZONE #"},
    {STATKIND_VALUE, 16, 0, "OFF. REDZONE TDS"},
    {STATKIND_VALUE, 17, 0, "OFF. REDZONE FGS"},
    {STATKIND_PERCENT, 16, 15, "OFF REDZONE TD. %"},
    {STATKIND_VALUE, 18, 0, "DEF. REDZONE #"},
    {STATKIND_VALUE, 19, 0, "DEF. REDZONE TDS"},
    {STATKIND_VALUE, 20, 0, "DEF. REDZONE FGS"},
    {STATKIND_REDZONE, 19, 18, "DEF REDZONE TD. %"},
    {STATKIND_END, 0, 0, nullptr},
};

namespace {

// Lies beyond the stored player statistics 0..53, so STAT_playervalue must catch it before
// playerword is asked for it.
constexpr int32_t RATINGSTAT = 56;       // season statistic 56: the passer rating
// Read as a packed average this is whole 0 with tenths -32768. Real tenths stay within -9..9, so
// no average can collide with the marker.
constexpr int32_t AVERAGEEMPTY = 0x8000; // an average of an empty roster slot

// The game and released modes both answer false, so team rows then read the game's own statistics.
bool seasonmode()
{
    uint16_t mode = STAT_leaguemode();
    return mode == STATMODE_SEASON || mode == STATMODE_TOURNAMENT || mode == STATMODE_FANTASY;
}

// Integer part in the high half, signed tenths in the low half.
int32_t packaverage(int32_t a, int32_t b)
{
    if (b == 0) return 0;
    // The product is taken in 64 bits so that a x 10 cannot overflow. Division truncates toward
    // zero and both parts keep the sign: 7 / 2 gives 35 tenths, packed as 3 and 5, and -7 / 2
    // gives -3 and -5.
    int64_t tenths = int64_t{a} * 10 / b;
    int32_t whole = static_cast<int32_t>(tenths / 10);
    int32_t digit = static_cast<int32_t>(tenths % 10);
    // The 16-bit cast keeps the sign bits of a negative digit out of the whole part above it.
    return static_cast<int32_t>(static_cast<uint32_t>(whole) << 16 | static_cast<uint16_t>(digit));
}

// The game's team words are signed: a run for a loss leaves the rushing
// yards below zero.
int32_t gameword(int32_t side, int32_t id)
{
    // The cast has to come before the widening: the word 0xFFFB becomes -5 here and would
    // otherwise read as 65531.
    return static_cast<int16_t>(STAT_teamstat(side, id));
}

int32_t seasonword(int32_t team, int32_t id)
{
    // A negative team is answered with 0 before the cast, which would turn -1 into a huge team
    // number.
    return team < 0 ? 0 : STAT_teamseasonstat(static_cast<uint32_t>(team), id);
}

// Chooses its source by the same test as STAT_teamrowvalue, so the red-zone check in
// STAT_formatteamrow looks at the base its percentage was made from.
int32_t teamword(int32_t team, int32_t id)
{
    return seasonmode() ? seasonword(team, id) : gameword(team, id);
}

// A percentage row names its numerator in a and its base in b: third downs {5, 4} with 6
// conversions in 15 tries give 40. A red-zone row gets the plain share here, and the writer turns
// it round.
int32_t rowvalue(const TeamStatRow& row, int32_t team, int32_t (*word)(int32_t, int32_t))
{
    switch (row.kind) {
    case STATKIND_VALUE:
    case STATKIND_SECONDS:
        return word(team, row.a);
    case STATKIND_PERCENT:
    case STATKIND_REDZONE:
        return STAT_percentof(word(team, row.a), word(team, row.b));
    case STATKIND_AVERAGE:
        return packaverage(word(team, row.a), word(team, row.b));
    case STATKIND_CONSTANT:
        return row.a;
    default:
        return 0;
    }
}

int32_t playerword(int32_t player, int32_t team, int32_t id, uint32_t flags)
{
    // With this flag the player number is a player key and the team is ignored. The range test
    // precedes the cast because 65536 would wrap to key 0.
    if (flags & RANK_SEASONKEYS) {
        if (player < 0 || player > 0xFFFF) return 0;
        return STAT_playerstatbykey(static_cast<uint16_t>(player), id);
    }
    return STAT_playerstat(team, player, id);
}

// Only roster slots can be empty, so a season key passes at once. The bounds are tested before the
// key table is indexed, and that order must stay.
bool slotempty(int32_t player, int32_t team, uint32_t flags)
{
    if (flags & RANK_SEASONKEYS) return false;
    return team < 0 || team > 1 || player < 0 || player >= static_cast<int32_t>(TEAM_ROSTER) ||
           GAME_teams[team].keys[player] == ROSTER_NOKEY;
}

int32_t passerrating(int32_t player, int32_t team, uint32_t flags)
{
    // An empty slot rates 0, which is written as 0.0 and not left blank as its averages are.
    // Statistics 3 to 7 are attempts, completions, yards, touchdowns and interceptions, in the
    // order STAT_passerrating takes them.
    if (slotempty(player, team, flags)) return 0;
    return static_cast<int32_t>(STAT_passerrating(
        playerword(player, team, 3, flags), playerword(player, team, 4, flags), playerword(player, team, 5, flags),
        playerword(player, team, 6, flags), playerword(player, team, 7, flags)));
}

// The index picks which rating is wanted. STAT_playervalue passes its team argument here, so under
// RANK_RATING that argument is a rating index and no side.
int32_t playerrating(int32_t player, int32_t index, uint32_t flags)
{
    const uint8_t* record;
    if (flags & RANK_SEASONKEYS) {
        if (player < 0 || player > 0xFFFF) return 0;
        record = ROSTER_getplayer(static_cast<uint16_t>(player))->bytes;
    } else {
        if (player < 0 || player >= static_cast<int32_t>(TEAM_ROSTER)) return 0;
        record = GAME_teams[0].players[player];
    }
    return ROSTER_ratingwithimportance(record, 0, static_cast<uint32_t>(index));
}

void writetenths(int32_t value, char* out, size_t size)
{
    int32_t whole = static_cast<int16_t>(static_cast<uint32_t>(value) >> 16);
    int32_t tenths = static_cast<int16_t>(value & 0xFFFF);
    // A whole part of 0 cannot show a minus, so -0.5, packed as 0 and -5, needs the sign added.
    // For -3.5 the whole part prints its own, and the tenths are written by magnitude.
    const char* sign = whole == 0 && tenths < 0 ? "-" : "";
    std::snprintf(out, size, "%s%d.%d", sign, static_cast<int>(whole), std::abs(static_cast<int>(tenths)));
}

} // namespace

int32_t STAT_teamrowvalue(const TeamStatRow& row, int32_t team)
{
    // The team number follows the mode: a league team in the season modes, a side of the game
    // otherwise.
    return rowvalue(row, team, seasonmode() ? seasonword : gameword);
}

// Reads the season whatever the mode is, for callers that want season totals while
// STAT_teamrowvalue would answer from the game.
int32_t STAT_teamseasonvalue(const TeamStatRow& row, uint32_t team)
{
    return rowvalue(row, static_cast<int32_t>(team), seasonword);
}

void STAT_formatteamrow(const TeamStatRow& row, int32_t team, char* out, size_t size)
{
    if (size == 0) return;
    // The text starts empty, so a kind without a case below leaves an empty string and not old
    // buffer contents.
    out[0] = 0;
    int32_t value = STAT_teamrowvalue(row, team);
    switch (row.kind) {
    case STATKIND_VALUE:
    case STATKIND_PERCENT:
        std::snprintf(out, size, "%d", static_cast<int>(value));
        break;
    case STATKIND_AVERAGE:
        writetenths(value, out, size);
        break;
    case STATKIND_SECONDS:
        // The seconds are padded to two digits: 1805 becomes 30:05.
        std::snprintf(out, size, "%d:%02d", static_cast<int>(value / 60), static_cast<int>(value % 60));
        break;
    // The row shows the share of trips that did not end in a touchdown: 2 touchdowns in 8 trips
    // arrive as 25 and are written as 75.
    case STATKIND_REDZONE:
        // Without red-zone trips there is no share to take from 100.
        if (teamword(team, row.b) != 0) value = 100 - value;
        std::snprintf(out, size, "%d", static_cast<int>(value));
        break;
    default:
        break;
    }
}

int32_t STAT_playervalue(int32_t player, const StatColumn& column, int32_t team, uint32_t flags)
{
    // This flag wins over the column, whose kind and statistics are then not looked at.
    if (flags & RANK_RATING) return playerrating(player, team, flags);
    switch (column.kind) {
    case STATKIND_VALUE:
    case STATKIND_SECONDS:
        if (column.a == RATINGSTAT) return passerrating(player, team, flags);
        return playerword(player, team, column.a, flags);
    case STATKIND_PERCENT:
    case STATKIND_REDZONE:
        // An empty slot needs its own marker because 0 is a valid percentage.
        // STAT_formatcolumnvalue leaves the marker blank.
        if (slotempty(player, team, flags)) return STAT_EMPTY;
        return STAT_percentof(playerword(player, team, column.a, flags), playerword(player, team, column.b, flags));
    case STATKIND_AVERAGE:
        // Averages use a different marker from percentages, and the writer tests for the one that
        // belongs to the kind.
        if (slotempty(player, team, flags)) return AVERAGEEMPTY;
        return packaverage(playerword(player, team, column.a, flags), playerword(player, team, column.b, flags));
    case STATKIND_CONSTANT:
        return column.a;
    case STATKIND_RATING:
        return passerrating(player, team, flags);
    default:
        return 0;
    }
}

// Takes values as STAT_playervalue returns them, empty markers included, so a list can fetch and
// sort first and write later.
void STAT_formatcolumnvalue(uint8_t kind, int32_t value, char* out, size_t size)
{
    if (size == 0) return;
    out[0] = 0;
    switch (kind) {
    case STATKIND_VALUE:
        std::snprintf(out, size, "%d", static_cast<int>(value));
        break;
    case STATKIND_PERCENT:
        if (value != STAT_EMPTY) std::snprintf(out, size, "%d%%", static_cast<int>(value));
        break;
    case STATKIND_REDZONE:
        if (value != STAT_EMPTY) std::snprintf(out, size, "%d%%", static_cast<int>(100 - value));
        break;
    case STATKIND_AVERAGE:
        if (value != AVERAGEEMPTY) writetenths(value, out, size);
        break;
    case STATKIND_RATING:
        // Ratings are packed like averages: 92 in the high half and 7 in the low half give 92.7.
        writetenths(value, out, size);
        break;
    default:
        break;
    }
}

void STAT_formatplayercolumn(int32_t player, const StatColumn& column, int32_t team, char* out, size_t size,
                             uint32_t flags)
{
    STAT_formatcolumnvalue(column.kind, STAT_playervalue(player, column, team, flags), out, size);
}
