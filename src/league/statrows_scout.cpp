// The scouting report's formula rows and group ratings: the team rows over the
// two teams' season statistics, the position-group rows over the sums of
// their players' season statistics, and the ratings from the depth charts.
#include "game/lineup.h"
#include "game/team.h"
#include "league/ranking.h"
#include "league/roster.h"
#include "league/season.h"
#include "league/stats.h"

#include <cstdio>

namespace {

// Builds the report's text from rows that name a label, a layout kind, two statistics and an
// operator. STAT_scoutteamrow takes the two values from a team's season totals, while
// STAT_scoutgrouprow sums them over the players of a position group on a game team's roster. Both
// hand the pair to STAT_scoutformat, which alone decides how it looks. The group ratings take a
// separate path: SCOUT_groupratings averages places of the depth chart and uses no statistics.
constexpr ScoutRow QUARTERBACK[] = {
    {"YARDS", 0, 5, 0, SCOUTOP_NONE},    {"CMP/ATT", 1, 4, 3, SCOUTOP_RATIO}, {"COMP %", 2, 4, 3, SCOUTOP_PERCENT},
    {"AVERAGE", 2, 5, 3, SCOUTOP_RATIO}, {"TDS", 0, 6, 0, SCOUTOP_NONE},      {"INTS", 0, 7, 0, SCOUTOP_NONE},
    {"RATIO", 2, 6, 7, SCOUTOP_RATIO},   {"RATING", 3, 0, 0, SCOUTOP_NONE},
};
// In a kind 1 row the minus is a separator and nothing is subtracted: 20 attempts for 85 yards
// read 20 - 85. The average below it swaps the two so that yards are divided by attempts.
constexpr ScoutRow RUNNINGBACKS[] = {
    {"RUSHING", 1, 9, 10, SCOUTOP_MINUS},  {"AVERAGE", 2, 10, 9, SCOUTOP_RATIO},
    {"RUSH TDS", 0, 11, 0, SCOUTOP_NONE},  {"RECEIVING", 1, 13, 14, SCOUTOP_MINUS},
    {"AVERAGE", 2, 14, 13, SCOUTOP_RATIO}, {"REC TDS", 0, 15, 0, SCOUTOP_NONE},
    {"FUMBLES", 0, 12, 0, SCOUTOP_NONE},
};
// Both averages divide by receptions (13), one for all yards and one for the yards after the
// catch.
constexpr ScoutRow RECEIVERS[] = {
    {"RECEIVING", 1, 13, 14, SCOUTOP_MINUS}, {"AVERAGE", 2, 14, 13, SCOUTOP_RATIO},
    {"AFTER CATCH", 0, 16, 0, SCOUTOP_NONE}, {"AVG AFTER", 2, 16, 13, SCOUTOP_RATIO},
    {"REC TDS", 0, 15, 0, SCOUTOP_NONE},     {"DROPS", 0, 17, 0, SCOUTOP_NONE},
    {"FUMBLES", 0, 12, 0, SCOUTOP_NONE},
};
// Kind 0 rows write the first statistic alone. The second is still fetched, but its value is not
// used.
constexpr ScoutRow DEFENCE[] = {
    {"TACKLES", 0, 19, 0, SCOUTOP_NONE},     {"SACKS", 0, 20, 0, SCOUTOP_NONE},
    {"HURRIES", 0, 21, 0, SCOUTOP_NONE},     {"KNOCKDOWNS", 0, 22, 0, SCOUTOP_NONE},
    {"FORCED FUMB", 0, 27, 0, SCOUTOP_NONE}, {"RECOVERED FUMB", 0, 28, 0, SCOUTOP_NONE},
    {"INT", 0, 23, 0, SCOUTOP_NONE},         {"INT TDS", 0, 25, 0, SCOUTOP_NONE},
};

// The code must already be masked out of the position byte. Group 3 takes the whole range from
// POS_LE to POS_SS, so it depends on the defensive positions keeping consecutive codes.
bool ingroup(int32_t group, uint8_t code)
{
    switch (group) {
    case 0:
        return code == POS_QB;
    case 1:
        return code == POS_HB || code == POS_FB;
    case 2:
        return code == POS_WR || code == POS_TE;
    case 3:
        return code >= POS_LE && code <= POS_SS;
    default:
        return false;
    }
}

} // namespace

// The numbers are team statistics, a different set from the player statistics in the group rows.
// No row is of kind 3, which is why STAT_scoutteamrow can pass a rating of 0.
const ScoutRow STAT_scoutteamrows[SCOUT_TEAMROWS] = {
    {"FIRST DOWNS", 0, 12, 0, SCOUTOP_NONE},  {"TOTAL YARDS", 0, 0, 0, SCOUTOP_NONE},
    {"RUSHING", 1, 21, 2, SCOUTOP_MINUS},     {"RUSH AVG", 2, 2, 21, SCOUTOP_RATIO},
    {"PASSING", 1, 22, 1, SCOUTOP_MINUS},     {"PASS AVG", 2, 1, 22, SCOUTOP_RATIO},
    {"3RD DOWNS", 1, 5, 4, SCOUTOP_RATIO},    {"4TH DOWNS", 1, 7, 6, SCOUTOP_RATIO},
    {"TIME OF POSS", 4, 11, 0, SCOUTOP_NONE}, {"PENALTIES", 1, 8, 9, SCOUTOP_MINUS},
    {"TURNOVERS", 0, 3, 0, SCOUTOP_NONE},
};
// Indexed by the group numbers that ingroup tests, so the order of the two must agree.
const ScoutRow* const STAT_scoutgrouprows[SCOUT_GROUPS] = {QUARTERBACK, RUNNINGBACKS, RECEIVERS, DEFENCE};
// The pointers above carry no length, so these counts are the only bound on a row number. One that
// is too large would let STAT_scoutgrouprow read past its array.
const int32_t STAT_scoutgrouprowcount[SCOUT_GROUPS] = {8, 7, 7, 8};
// These eight follow the order of the ratings from SCOUT_groupratings, not the four statistic
// groups: 3 is the offensive line here but the defence there.
const char* const STAT_scoutgroupnames[8] = {"QUARTERBACK",    "RUNNING BACKS", "WIDE RECEIVERS", "OFFENSIVE LINE",
                                             "DEFENSIVE LINE", "LINEBACKERS",   "SECONDARY",      "SPECIAL TEAMS"};

// The spaces belong to the text, since the kind 1 layout puts the result directly between two
// numbers.
const char* STAT_scoutopname(uint8_t op)
{
    switch (op) {
    case SCOUTOP_PLUS:
        return " + ";
    case SCOUTOP_MINUS:
        return " - ";
    case SCOUTOP_RATIO:
        return " / ";
    case SCOUTOP_PERCENT:
        return " % ";
    default:
        return "";
    }
}

void STAT_scoutformat(const ScoutRow& row, int32_t a, int32_t b, uint32_t rating, char* out, size_t size)
{
    if (size == 0) return;
    out[0] = 0;
    switch (row.kind) {
    case 0:
        std::snprintf(out, size, "%d", static_cast<int>(a));
        break;
    case 1:
        std::snprintf(out, size, "%d%s%d", static_cast<int>(a), STAT_scoutopname(row.op), static_cast<int>(b));
        break;
    case 2: {
        // Tested before the division, so a player without attempts shows N / A and not a false
        // zero.
        if (b == 0) {
            std::snprintf(out, size, "N / A");
            break;
        }
        // In 64 bits the factors 100 and 0x10000 cannot overflow for any 32-bit value.
        int64_t numerator = int64_t{a} * (row.op == SCOUTOP_PERCENT ? 100 : 1);
        // A 16.16 quotient, written by its magnitude so that a negative
        // figure reads as its positive one with a sign.
        int64_t quotient = numerator * 0x10000 / b;
        const char* sign = quotient < 0 ? "-" : "";
        // Shifting a negative quotient rounds downward, so -2.5 would show a whole part of -3.
        // Negating first gives 2 and 5 behind the sign.
        if (quotient < 0) quotient = -quotient;
        // Dividing by 65535 makes up for the truncated quotient: 11 / 5 leaves the fraction 13107,
        // which gives 2 here but would give 1 with 65536.
        int64_t tenths = (quotient & 0xFFFF) * 10 / 65535;
        // The largest fraction, 65535, comes out as 10 and would print as two digits.
        if (tenths > 9) tenths = 9;
        std::snprintf(out, size, "%s%lld.%lld%s", sign, static_cast<long long>(quotient >> 16),
                      static_cast<long long>(tenths), row.op == SCOUTOP_PERCENT ? "%" : "");
        break;
    }
    case 3:
        // The low half of a passer rating is already the tenths digit, not a binary fraction, so
        // it is printed as it stands.
        std::snprintf(out, size, "%d.%d", static_cast<int>(rating >> 16), static_cast<int>(rating & 0xFFFF));
        break;
    case 4:
        // Seconds as minutes: 754 is written 12:34.
        std::snprintf(out, size, "%d:%02d", static_cast<int>(a / 60), static_cast<int>(a % 60));
        break;
    default:
        break;
    }
}

void STAT_scoutteamrow(char* out, size_t size, int32_t row, uint32_t team)
{
    if (size == 0) return;
    out[0] = 0;
    if (row < 0 || row >= SCOUT_TEAMROWS) return;
    const ScoutRow& r = STAT_scoutteamrows[row];
    STAT_scoutformat(r, STAT_teamseasonstat(team, r.a), STAT_teamseasonstat(team, r.b), 0, out, size);
}

// The roster comes from the game team, but the figures are the season's, looked up by player key.
// Empty slots are skipped, and a bad side gives 0 before the team array is indexed.
int32_t SCOUT_groupstat(int32_t side, int32_t group, int32_t statistic)
{
    if (side < 0 || side > 1) return 0;
    const InGameTeam& team = GAME_teams[side];
    int32_t sum = 0;
    for (uint32_t s = 0; s < TEAM_ROSTER; s++)
        if (team.keys[s] != ROSTER_NOKEY && ingroup(group, team.players[s][PLAYER_POSITION] & PLAYER_POSITIONMASK))
            sum += STAT_playerstatbykey(team.keys[s], statistic);
    return sum;
}

// Takes one exact position and stops after count players, in roster slot order and not by depth. A
// count of 0 or less gives 0.
int32_t SCOUT_positionstat(int32_t side, int32_t position, int32_t statistic, int32_t count)
{
    if (side < 0 || side > 1) return 0;
    const InGameTeam& team = GAME_teams[side];
    int32_t sum = 0;
    for (uint32_t s = 0; s < TEAM_ROSTER && count > 0; s++) {
        if (team.keys[s] == ROSTER_NOKEY || (team.players[s][PLAYER_POSITION] & PLAYER_POSITIONMASK) != position)
            continue;
        sum += STAT_playerstatbykey(team.keys[s], statistic);
        // Reached only for a matching player, who uses up a place even when his statistic is 0.
        count--;
    }
    return sum;
}

void STAT_scoutgrouprow(char* out, size_t size, int32_t group, int32_t row, int32_t side)
{
    if (size == 0) return;
    out[0] = 0;
    // The group is checked before it indexes the row counts. A bad number leaves the text empty.
    if (group < 0 || group >= SCOUT_GROUPS || row < 0 || row >= STAT_scoutgrouprowcount[group]) return;
    const ScoutRow& r = STAT_scoutgrouprows[group][row];
    uint32_t rating = 0;
    // The quarterbacks' totals are summed first and rated once, which weights each by his
    // attempts. An average of their separate ratings would differ.
    if (r.kind == 3)
        rating =
            STAT_passerrating(SCOUT_groupstat(side, 0, 3), SCOUT_groupstat(side, 0, 4), SCOUT_groupstat(side, 0, 5),
                              SCOUT_groupstat(side, 0, 6), SCOUT_groupstat(side, 0, 7));
    STAT_scoutformat(r, SCOUT_groupstat(side, group, r.a), SCOUT_groupstat(side, group, r.b), rating, out, size);
}

namespace {

// One depth place's overall rating, 0 when it holds nobody.
int32_t placerating(int32_t side, int32_t defence, int32_t formation, uint8_t position, int32_t variant)
{
    int32_t slot = LINEUP_findslotplayer(side, defence, formation, position, variant);
    // This also keeps a slot outside the roster from indexing the player records.
    if (slot < 0 || slot >= static_cast<int32_t>(TEAM_ROSTER)) return 0;
    return LINEUP_overallpercent(GAME_teams[side].players[slot]);
}

} // namespace

// Fills out[0] to out[7], so the caller's array must have room for them. An empty place counts as
// 0 and stays in the divisor: 80, 80, 0 and 80 average 60.
void SCOUT_groupratings(int32_t side, int32_t* out)
{
    // Clearing comes before the side test, so a bad side leaves zeros and no stale ratings.
    for (int32_t i = 0; i < SCOUT_RATINGS; i++)
        out[i] = 0;
    if (side < 0 || side > 1) return;
    auto offence = [side](int32_t formation, uint8_t position, int32_t variant) {
        return placerating(side, 0, formation, position, variant);
    };
    auto defence = [side](int32_t formation, uint8_t position, int32_t variant) {
        return placerating(side, 1, formation, position, variant);
    };
    // A nonzero byte means three linemen and four linebackers are rated, zero means four and
    // three. The divisors of out[4] and out[5] must follow that choice.
    bool front = GAME_teams[side].info[SCOUT_FRONTBYTE] != 0;
    out[0] = offence(0, POS_QB, 0);
    // The halfback weighs three times the fullback: 90 and 70 give (270 + 70) / 4 = 85.
    out[1] = (3 * offence(0, POS_HB, 0) + offence(0, POS_FB, 0)) / 4;
    // The three receivers are looked up in formation 1, the tight end in formation 0.
    out[2] = (offence(1, POS_WR, 0) + offence(1, POS_WR, 1) + offence(1, POS_WR, 2) + offence(0, POS_TE, 0)) / 4;
    out[3] = (offence(0, POS_C, 0) + offence(0, POS_LG, 0) + offence(0, POS_LT, 0) + offence(0, POS_RG, 0) +
              offence(0, POS_RT, 0)) /
             5;
    // The two ends count in either front. Only the number of tackles added to them changes, one or
    // two.
    int32_t ends = defence(0, POS_RE, 0) + defence(0, POS_LE, 0);
    out[4] = front ? (ends + defence(0, POS_DT, 0)) / 3 : (ends + defence(0, POS_DT, 0) + defence(0, POS_DT, 1)) / 4;
    int32_t backers = defence(0, POS_LOLB, 0) + defence(0, POS_LILB, 0) + defence(0, POS_ROLB, 0);
    // The fourth linebacker is looked up in formation 1, unlike the other three.
    out[5] = front ? (backers + defence(1, POS_RILB, 0)) / 4 : backers / 3;
    out[6] = (defence(0, POS_RCB, 0) + defence(0, POS_LCB, 0) + defence(0, POS_SS, 0) + defence(0, POS_FS, 0)) / 4;
    // Comes ready from the lineup code and is not averaged here.
    out[7] = LINEUP_specialteamsrating(GAME_teams[side].players[0]);
}
