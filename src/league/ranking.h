// Statistic rows and ranking lists: the small records every statistics
// screen describes its rows and columns with, fetching and formatting one
// value, the ordered lists of players or teams built by one builder, the
// player statistic categories and the scouting report's formula rows.
#pragma once

#include <cstddef>
#include <cstdint>

// ---- rows and columns --------------------------------------------------------------

// Value kinds of a row or column.
enum : uint8_t {
    STATKIND_VALUE = 0,    // statistic a
    STATKIND_PERCENT = 1,  // a x 100 / b
    STATKIND_AVERAGE = 2,  // a / b to one decimal
    STATKIND_SECONDS = 3,  // statistic a in seconds
    STATKIND_CONSTANT = 4, // the constant a
    STATKIND_RATING = 5,   // a player's passer rating
    STATKIND_REDZONE = 6,  // percentage shown as 100 minus it
    STATKIND_END = 255     // ends a table
};

// One row of team statistics.
struct TeamStatRow {
    uint8_t kind;
    uint8_t a;
    uint8_t b;
    const char* label;
};

// One column of player statistics; the label is two NUL-separated lines.
struct StatColumn {
    uint8_t kind;
    uint8_t a;
    uint8_t b;
    uint8_t smallestfirst; // 0 largest first, 1 smallest first
    const char* label;
};

// The in-game GAME stats rows (STAT_GAMEROWS, then the end row).
constexpr int32_t STAT_GAMEROWS = 27;
extern const TeamStatRow STAT_gamerows[STAT_GAMEROWS + 1];

// Team statistic ids the rows name beyond the stored words.
constexpr uint8_t TEAMSTAT_DEFREDZONE = 18;

// Texts: a value never needs more than this (with its terminator).
constexpr size_t STAT_TEXTBYTES = 16;

// A team row's value and its text.  With a league mode set the team is a
// team id and the season values are read; otherwise it is the game side.
int32_t STAT_teamrowvalue(const TeamStatRow& row, int32_t team);
// The season value of a team id, whatever the league mode.
int32_t STAT_teamseasonvalue(const TeamStatRow& row, uint32_t team);
void STAT_formatteamrow(const TeamStatRow& row, int32_t team, char* out, size_t size);

// Flag bits STAT_playervalue and STAT_formatplayercolumn read.
constexpr uint32_t RANK_SEASONKEYS = 0x00000004; // player is a key, season values
constexpr uint32_t RANK_RATING = 0x00100000;     // team holds a rating index

// One player's value for a column: player is a roster slot of game side team
// or, with RANK_SEASONKEYS, a player key; with RANK_RATING team is the
// attribute index (0-22, or 255 the overall rating with importance).
// Averages hold the integer part in the high 16 bits and the signed tenths
// in the low 16 bits; an empty roster slot gives STAT_EMPTY for percentages
// and 0x8000 for averages.
int32_t STAT_playervalue(int32_t player, const StatColumn& column, int32_t team, uint32_t flags);
void STAT_formatplayercolumn(int32_t player, const StatColumn& column, int32_t team, char* out, size_t size,
                             uint32_t flags);
// The text of a value by kind, as a player column shows it ("" for kinds
// without text and for an empty slot).
void STAT_formatcolumnvalue(uint8_t kind, int32_t value, char* out, size_t size);

// ---- ranking lists -----------------------------------------------------------------

// An ordered list of roster slots, player keys or team indexes with their
// values, on heap 0.
struct RankingList {
    int16_t capacity;
    int16_t count;
    int32_t* items;
    int32_t* values;
};

// The flag word of the builder.
constexpr uint32_t RANK_TEAMS = 0x00000001;
constexpr uint32_t RANK_ONETEAM = 0x00000002;
constexpr uint32_t RANK_LEAGUE = RANK_SEASONKEYS;
constexpr uint32_t RANK_KEEPOUTSIDE = 0x00000010;
constexpr uint32_t RANK_CONF1 = 0x00000100; // the second conference (conference byte 1)
constexpr uint32_t RANK_CONF1DIV0 = 0x00000200;
constexpr uint32_t RANK_CONF0 = 0x00001000; // the first conference (conference byte 0)
constexpr uint32_t RANK_CONF0DIV0 = 0x00002000;
constexpr uint32_t RANK_CONF1BITS = 0x00000F00;
constexpr uint32_t RANK_CONF0BITS = 0x0000F000;
constexpr uint32_t RANK_NONZERO = 0x00020000;
constexpr uint32_t RANK_POSITIONVALUE = 0x00040000;
constexpr uint32_t RANK_ROSTERPOSITION = 0x00080000;
constexpr uint32_t RANK_CANPLAY = 0x00200000;
constexpr uint32_t RANK_POSITIONFIT = 0x00400000;
constexpr uint32_t RANK_OFFENCEONLY = 0x00800000;
constexpr uint32_t RANK_NOOFFENCE = 0x01000000;
constexpr uint32_t RANK_TEAMSTATS = 0x02000000;
constexpr uint32_t RANK_FREEAGENTS = 0x04000000;
constexpr uint32_t RANK_EXCLUDE = 0x08000000;
constexpr uint32_t RANK_POSITION = 0x10000000;
constexpr uint32_t RANK_DEPTH = 0x20000000;
constexpr uint32_t RANK_QUALIFY = 0x40000000;

// Standings kinds of a team list without RANK_TEAMSTATS.
enum : int32_t {
    STANDKIND_RECORD = 0, // wins - losses + ties / 2
    STANDKIND_LOSSES = 1,
    STANDKIND_TIES = 2,
    STANDKIND_SCORED = 3,
    STANDKIND_ALLOWED = 4
};

// What the list is ranked by: a team row (RANK_TEAMSTATS) or standings kind
// for teams, the sorted column for players.
struct RankingSource {
    const TeamStatRow* row = nullptr;
    int32_t standing = STANDKIND_RECORD;
    const StatColumn* column = nullptr;
};

// The filters' arguments: the column table (RANK_NONZERO), the position or
// slot code (RANK_POSITIONVALUE with a code of 0 or more, RANK_ROSTERPOSITION,
// RANK_POSITION, RANK_POSITIONFIT; 23 and 24 name the kick and punt
// returner flags), the rating index (RANK_RATING), the qualification minimum
// (RANK_QUALIFY) and one exclusion byte per roster slot (RANK_EXCLUDE).
struct RankingExtra {
    const StatColumn* table = nullptr;
    int32_t code = -1;
    int32_t rating = 0;
    int32_t minimum = 0;
    const uint8_t* excluded = nullptr;
};

constexpr int32_t RANK_MAXTEAMS = 30;
constexpr int32_t RANK_MAXPLAYERS = 1778;
constexpr int32_t RANK_FRAMEEVERY = 100; // candidates between two front-end frames

// An empty list of that capacity (clamped to 0..RANK_MAXPLAYERS), or null
// when the heap is out of room.
RankingList* STAT_newranking(int32_t capacity);
void STAT_freeranking(RankingList* list);
// Builds and sorts a list.  team: the game side of a one-team list.  Both
// the team and a player bit give the player list.
RankingList* STAT_buildranking(uint32_t flags, int32_t capacity, const RankingSource& source, int32_t team,
                               const RankingExtra& extra);
// The same over a column table: column `sorted` of table is the source and
// the table is the filters' table.
RankingList* STAT_buildrankingfromtable(uint32_t flags, int32_t capacity, const StatColumn* table, int32_t sorted,
                                        int32_t team, int32_t minimum);
// The columns of a table before its end row.
int32_t STAT_columncount(const StatColumn* table);

// The front-end frame the builder renders every RANK_FRAMEEVERY candidates
// of a league-wide list so that the screen keeps moving; FE_frame unless a
// test counts them.
extern void (*STAT_rankingframehook)();

// Whether a roster-file team passes the conference and division bits of a
// flag word (no bits: every team).
bool STAT_conferencepasses(uint32_t flags, uint32_t team);

// ---- the league's tables ------------------------------------------------------------

// The team statistics rows of the rankings and team statistics screens.
constexpr int32_t STAT_TEAMROWS = 22;
extern const TeamStatRow STAT_teamrows[STAT_TEAMROWS + 1];

// The nine groups of teams the statistics screens filter by: the whole
// league, the two conferences and their six divisions, with their titles
// and conference bits.
constexpr int32_t STAT_GROUPS = 9;
extern const char* const STAT_grouptitles[STAT_GROUPS];
extern const uint32_t STAT_groupflags[STAT_GROUPS];

// The league positions of a group in tie-breaker order (out: 30 entries);
// the count.
uint32_t STAT_groupteams(int32_t group, uint16_t* out);
// The fantasy league's standings categories by its team count (4, 8 or 16),
// their titles and whether a league slot belongs to one.
int32_t STAT_fantasygroups(uint32_t teams);
const char* STAT_fantasygrouptitle(uint32_t teams, int32_t group);
bool STAT_fantasygroupholds(uint32_t teams, int32_t group, uint32_t slot);

// "1ST", "2ND", "3RD", "4TH", "11TH" ... "21ST".
void STAT_ordinaltext(int32_t rank, char* out, size_t size);
// A league position's rank by a team row among the league's teams and in its
// division; every rank is 1 before the first week has been played.
void STAT_teamranks(int32_t row, uint32_t position, int32_t* league, int32_t* division);

// ---- player statistic categories ----------------------------------------------------

struct StatCategory {
    const char* title;
    const char* leaders;
    uint16_t number; // 1-8
    const StatColumn* columns;
};
constexpr int32_t STAT_CATEGORIES = 8;
extern const StatCategory STAT_categories[STAT_CATEGORIES];
extern const char* const STAT_categorynames[STAT_CATEGORIES];

// The qualification minimum of a league-wide list for a divisor statistic:
// a count per week times the weeks played (0 outside a season or the
// fantasy league).
int32_t STAT_qualifyminimum(int32_t divisor);

// ---- the scouting report's rows -----------------------------------------------------

enum : uint8_t { SCOUTOP_NONE = 0, SCOUTOP_PLUS, SCOUTOP_MINUS, SCOUTOP_RATIO, SCOUTOP_PERCENT };
struct ScoutRow {
    const char* label;
    uint8_t kind; // 0 value, 1 a op b, 2 ratio or percentage, 3 passer rating, 4 seconds
    uint8_t a;
    uint8_t b;
    uint8_t op;
};
constexpr int32_t SCOUT_TEAMROWS = 11;
constexpr int32_t SCOUT_GROUPS = 4; // quarterback, running backs, wide receivers, defence
extern const ScoutRow STAT_scoutteamrows[SCOUT_TEAMROWS];
extern const ScoutRow* const STAT_scoutgrouprows[SCOUT_GROUPS];
extern const int32_t STAT_scoutgrouprowcount[SCOUT_GROUPS];
extern const char* const STAT_scoutgroupnames[8];

const char* STAT_scoutopname(uint8_t op);
// A scouting row's text from the values of its statistics (get(a), get(b)).
void STAT_scoutformat(const ScoutRow& row, int32_t a, int32_t b, uint32_t rating, char* out, size_t size);
// The team row of a team id from its season statistics.
void STAT_scoutteamrow(char* out, size_t size, int32_t row, uint32_t team);
// The position-group row of a game side from its rostered players' season
// statistics.
void STAT_scoutgrouprow(char* out, size_t size, int32_t group, int32_t row, int32_t side);
// The season sum of a statistic over the side's rostered players of a group
// (0 QB; 1 HB, FB; 2 WR, TE; 3 the defence), and over the first count
// rostered players of one position.
int32_t SCOUT_groupstat(int32_t side, int32_t group, int32_t statistic);
int32_t SCOUT_positionstat(int32_t side, int32_t position, int32_t statistic, int32_t count);

// The scouting report's eight group ratings of a game side (0-100, in the
// order of the group names) from its depth charts, which must be built; a
// depth place without a player adds 0 to its group.
constexpr int32_t SCOUT_RATINGS = 8;
constexpr uint32_t SCOUT_FRONTBYTE = 110; // of the in-game team record's info
void SCOUT_groupratings(int32_t side, int32_t* out);
