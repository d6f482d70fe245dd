// The league's tables the standings, rankings and team statistics screens
// read: the team statistics rows, the groups of teams with their titles and
// conference bits, a group's teams in tie-breaker order, the fantasy
// league's groups, ordinals and a team's ranks.
#include "league/ranking.h"
#include "league/season.h"
#include "league/statint.h"
#include "league/stats.h"

#include <cstdio>

// Turns the numbers of statistic rows, team groups and fantasy slots into titles, ranking flags
// and ranks. The active league's functions handle a team as its position in the active list and
// use its id only for the conference test. STAT_teamranks hands a row and a division's bits to
// STAT_buildranking, then searches the returned list for the team. The fantasy functions share one
// layout picked by team count. A PERCENT row names the part first and the whole second, as 5 over
// 4 for third downs, and an END row closes the table.
const TeamStatRow STAT_teamrows[STAT_TEAMROWS + 1] = {
    {STATKIND_VALUE, 10, 0, "TOTAL YARDS"},
    {STATKIND_VALUE, 0, 0, "TOTAL OFFENSE"},
    {STATKIND_VALUE, 1, 0, "PASSING"},
    {STATKIND_AVERAGE, 1, 29, "PASSING AVERAGE"},
    {STATKIND_VALUE, 2, 0, "RUSHING"},
    {STATKIND_AVERAGE, 2, 28, "RUSHING AVERAGE"},
    {STATKIND_VALUE, 23, 0, "TOTAL DEFENSE"},
    {STATKIND_VALUE, 24, 0, "DEF. PASSING"},
    {STATKIND_VALUE, 25, 0, "DEF. RUSHING"},
    {STATKIND_VALUE, 3, 0, "GIVEAWAYS"},
    {STATKIND_VALUE, 26, 0, "TAKEAWAYS"},
    {STATKIND_VALUE, 4, 0, "THIRD DOWNS"},
    {STATKIND_VALUE, 5, 0, "THIRD DOWNS CONV."},
    {STATKIND_PERCENT, 5, 4, "THIRD DOWN PCT."},
    {STATKIND_VALUE, 6, 0, "FOURTH DOWNS"},
    {STATKIND_VALUE, 7, 0, "FOURTH DOWNS CONV."},
    {STATKIND_PERCENT, 7, 6, "FOURTH DOWN PCT."},
    {STATKIND_VALUE, 8, 0, "PENALTIES"},
    {STATKIND_VALUE, 9, 0, "PENALTY YARDS"},
    {STATKIND_VALUE, 12, 0, "FIRST DOWNS"},
    {STATKIND_VALUE, 13, 0, "TWO POINT ATTS."},
    {STATKIND_VALUE, 14, 0, "TWO POINTS MADE"},
    {STATKIND_END, 0, 0, nullptr},
};

const char* const STAT_grouptitles[STAT_GROUPS] = {"PGL",      "YMV",      "TKW",         "YMV EAST", "YMV CENTRAL",
                                                   "YMV WEST", "TKW EAST", "TKW CENTRAL", "TKW WEST"};
// Runs parallel to STAT_grouptitles: the league, two conferences, then six divisions. The shifts
// need a conference's division bits to be adjacent, and STAT_teamranks needs the divisions to
// start at 3.
const uint32_t STAT_groupflags[STAT_GROUPS] = {RANK_KEEPOUTSIDE, RANK_CONF1,          RANK_CONF0,
                                               RANK_CONF1DIV0,   RANK_CONF1DIV0 << 1, RANK_CONF1DIV0 << 2,
                                               RANK_CONF0DIV0,   RANK_CONF0DIV0 << 1, RANK_CONF0DIV0 << 2};

// Writes list positions, not team ids, so out needs room for up to LEAGUE_TEAMS entries. An
// unknown group gives 0 and leaves out untouched.
uint32_t STAT_groupteams(int32_t group, uint16_t* out)
{
    if (group < 0 || group >= STAT_GROUPS) return 0;
    const LeagueTeamList& list = STAT_activelist();
    uint32_t count = 0;
    for (uint32_t position = 0; position < list.count && position < LEAGUE_TEAMS; position++)
        if (STAT_conferencepasses(STAT_groupflags[group], list.ids[position]))
            out[count++] = static_cast<uint16_t>(position);
    SEAS_sortteams(out, count);
    return count;
}

namespace {

// Both ends are inclusive, and group 0 of each layout spans all its slots.
struct FantasyGroup {
    const char* title;
    uint8_t first, last; // league slots
};
constexpr FantasyGroup FANTASY4[] = {{"FANTASY LG.", 0, 3}};
constexpr FantasyGroup FANTASY8[] = {{"FANTASY LG.", 0, 7}, {"CONF. A", 0, 3}, {"CONF. B", 4, 7}};
constexpr FantasyGroup FANTASY16[] = {{"FANTASY LG.", 0, 15}, {"CONF. A", 0, 7},  {"CONF. B", 8, 15}, {"DIV. A1", 0, 3},
                                      {"DIV. A2", 4, 7},      {"DIV. B1", 8, 11}, {"DIV. B2", 12, 15}};

// Rounds the team count up to a layout of 4, 8 or 16 slots: 6 teams use FANTASY8 with its 3
// groups.
const FantasyGroup* fantasygroups(uint32_t teams, int32_t* count)
{
    if (teams > 8) {
        *count = 7;
        return FANTASY16;
    }
    if (teams > 4) {
        *count = 3;
        return FANTASY8;
    }
    *count = 1;
    return FANTASY4;
}

} // namespace

int32_t STAT_fantasygroups(uint32_t teams)
{
    int32_t count = 0;
    fantasygroups(teams, &count);
    return count;
}

const char* STAT_fantasygrouptitle(uint32_t teams, int32_t group)
{
    int32_t count = 0;
    const FantasyGroup* groups = fantasygroups(teams, &count);
    return group >= 0 && group < count ? groups[group].title : "";
}

bool STAT_fantasygroupholds(uint32_t teams, int32_t group, uint32_t slot)
{
    int32_t count = 0;
    const FantasyGroup* groups = fantasygroups(teams, &count);
    if (group < 0 || group >= count) return false;
    // The last test drops slots the layout has but the league lacks: with 6 teams CONF. B spans
    // 4-7 but holds only 4 and 5.
    return slot >= groups[group].first && slot <= groups[group].last && slot < teams;
}

void STAT_ordinaltext(int32_t rank, char* out, size_t size)
{
    int32_t teen = rank % 100;
    const char* suffix = "TH";
    // 10 to 20 keep TH whatever their last digit: 112 leaves 12 and gives 112TH, while 122 leaves
    // 22 and gives 122ND.
    if (teen < 10 || teen > 20) {
        switch (rank % 10) {
        case 1:
            suffix = "ST";
            break;
        case 2:
            suffix = "ND";
            break;
        case 3:
            suffix = "RD";
            break;
        default:
            break;
        }
    }
    std::snprintf(out, size, "%d%s", static_cast<int>(rank), suffix);
}

namespace {

// Takes over the list and frees it, so a caller must not use it afterwards. A null list or an
// unlisted team ranks 1.
int32_t rankin(RankingList* list, uint32_t position)
{
    int32_t rank = 1;
    if (list != nullptr)
        for (int32_t i = 0; i < list->count; i++)
            if (list->items[i] == static_cast<int32_t>(position)) rank = i + 1;
    STAT_freeranking(list);
    return rank;
}

} // namespace

void STAT_teamranks(int32_t row, uint32_t position, int32_t* league, int32_t* division)
{
    *league = *division = 1;
    const LeagueTeamList& list = STAT_activelist();
    // Both ranks are already 1 here, so week 0 or a bad row or position still leaves usable
    // values.
    if (SEAS_week() == 0 || row < 0 || row >= STAT_TEAMROWS || position >= list.count || position >= LEAGUE_TEAMS)
        return;
    RankingSource source;
    source.row = &STAT_teamrows[row];
    constexpr uint32_t TEAMS = RANK_TEAMS | RANK_TEAMSTATS;
    *league = rankin(STAT_buildranking(TEAMS, RANK_MAXTEAMS, source, 0, {}), position);
    uint32_t flags = 0;
    // Starts past the league and conference groups, which would match first and give a wider rank
    // than the division's.
    for (int32_t group = 3; group < STAT_GROUPS && flags == 0; group++) {
        if (STAT_conferencepasses(STAT_groupflags[group], list.ids[position])) flags = STAT_groupflags[group];
    }
    if (flags != 0) *division = rankin(STAT_buildranking(TEAMS | flags, RANK_MAXTEAMS, source, 0, {}), position);
}
