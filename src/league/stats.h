// The statistics store: the season totals of the league's players and teams
// in the "STAT" chunk of the current save, the game's own statistics of the
// two game team records, the look-ups that answer from either, the
// player-key maps that tie a key to a team and a roster slot, the game
// leaders and weekly honours, and the stat-line phrases.
#pragma once

#include "league/seasonrecord.h"

#include <cstdint>

// ---- the league's teams --------------------------------------------------------

constexpr uint32_t LEAGUE_TEAMS = 30;
constexpr uint32_t LEAGUE_NOSLOT = 0xFFFFFFFF;

// The active league's team list: team ids by league slot.
struct LeagueTeamList {
    uint16_t count;
    uint16_t ids[LEAGUE_TEAMS];
};
extern LeagueTeamList SEAS_leagueteams;
// The tournament's team list (kept by the tournament code).
extern LeagueTeamList TOUR_teams;

// The team's index in the active team list (its league slot), 0 when absent.
uint32_t SEAS_teamslot(uint32_t team);
// The same, LEAGUE_NOSLOT when the team is not in the list.
uint32_t STAT_leagueslot(uint32_t team);

// ---- the season record's honours --------------------------------------------------

// The statistics store writes the weekly honours and the most valuable
// player into the season record (league/seasonrecord.h).

// ---- the "STAT" chunk ---------------------------------------------------------------

constexpr char STAT_TAG[] = "STAT";
constexpr uint32_t STAT_CHUNKBYTES = 52368;
constexpr uint32_t STAT_PLAYERRECORDS = 1778;
constexpr uint32_t STAT_FREEAGENTRECORD = 1650; // + free-agent index
constexpr uint32_t STAT_TEAMSAT = 49784;        // 30 x 31 u16
constexpr uint32_t STAT_TEAMWORDS = 31;
constexpr uint32_t STAT_KICKRETAT = 51644; // 30 x 2 entries of 8 bytes
constexpr uint32_t STAT_PUNTRETAT = 52124; // 30 x 1 entry of 8 bytes
constexpr uint32_t STAT_MARKERAT = 52364;
constexpr uint32_t STAT_BUILTMARKER = 0xCAACCAAC;
// Returner entry: roster slot, returns, yards, touchdowns (u16 each).
constexpr uint32_t RET_SLOT = 0, RET_RETURNS = 2, RET_YARDS = 4, RET_TDS = 6, RET_BYTES = 8;
constexpr uint16_t RET_FREE = 127;

// The game's statistics.
constexpr int32_t STAT_PLAYERSTATS = 54; // player statistic ids 0..53
constexpr int32_t STAT_TEAMSTATS = 34;   // team statistic ids 0..33
constexpr int32_t STAT_RATING = 56;      // the passer rating, for STAT_gameleader
constexpr int16_t STAT_EMPTY = -32768;
constexpr uint32_t STAT_AVERAGEEMPTY = 0x8000;
constexpr int32_t STAT_KICKRETURNS = 40;
constexpr int32_t STAT_PUNTRETURNS = 43;

// Statistics league modes.
enum : uint16_t {
    STATMODE_GAME = 0,
    STATMODE_SEASON = 1,
    STATMODE_TOURNAMENT = 2,
    STATMODE_RELEASED = 3,
    STATMODE_FANTASY = 4
};

uint16_t STAT_leaguemode();
void STAT_setleaguemode(uint16_t mode);
void STAT_release();
void STAT_seal();
void STAT_buildindex();
void STAT_clearseason();
// The mapped chunk, null while none is mapped.
uint8_t* STAT_chunk();

// ---- look-ups -----------------------------------------------------------------------

int16_t STAT_playerstat(int32_t side, int32_t slot, int32_t id);
int16_t STAT_playerstatbykey(uint16_t key, int32_t id);
int32_t STAT_playerpercent(int32_t side, int32_t slot, int32_t a, int32_t b);
uint32_t STAT_playeraverage(int32_t side, int32_t slot, int32_t a, int32_t b);
int32_t STAT_keypercent(uint16_t key, int32_t a, int32_t b);
uint32_t STAT_keyaverage(uint16_t key, int32_t a, int32_t b);
uint16_t STAT_teamstat(int32_t side, int32_t id);
int32_t STAT_teampercent(int32_t side, int32_t a, int32_t b);
uint32_t STAT_teamaverage(int32_t side, int32_t a, int32_t b);
// The whole part in the high half, the tenths digit in the low half.
uint32_t STAT_passerrating(int32_t attempts, int32_t completions, int32_t yards, int32_t touchdowns,
                           int32_t interceptions);
uint32_t STAT_playerrating(uint16_t key);
// a x 100 / b and a / b with one decimal (0 for b = 0).
int32_t STAT_percentof(int32_t a, int32_t b);
uint32_t STAT_averageof(int32_t a, int32_t b);

// Season values read from the saved chunks while a game runs.
int16_t STAT_gameseasonstat(int32_t side, int32_t slot, int32_t id);
int32_t STAT_gameseasonpercent(int32_t side, int32_t slot, int32_t a, int32_t b);
uint32_t STAT_gameseasonaverage(int32_t side, int32_t slot, int32_t a, int32_t b);
uint32_t STAT_gameseasonrating(int32_t side, int32_t slot);

// ---- the game's statistics ------------------------------------------------------------

void STAT_logplaystat(int32_t side, int32_t slot, int32_t id, int32_t value);
void STAT_logplaystat2(int32_t side, int32_t slot, int32_t id, int32_t value);
void STAT_addteamstat(int32_t side, int32_t id, int32_t delta);
// One more pass thrown into the zone (0..5: short or deep, left, middle, right).
void STAT_passzone(int32_t side, int32_t zone);
void STAT_addteamstatalways(int32_t side, int32_t id, int32_t delta);
void STAT_addplayerstat(int32_t side, int32_t slot, int32_t id, int32_t delta);
void STAT_clearplaylists();
void STAT_cleargame();
int32_t STAT_yardsbetween(int32_t from, int32_t to);
constexpr int32_t STAT_COUNTBYTES = 16;
void STAT_countbyte(int32_t side, int32_t index);
uint8_t STAT_getcountbyte(int32_t side, int32_t index);

// ---- the season ----------------------------------------------------------------------

// Adds the game just finished into the season.
void STAT_addgame();
void STAT_moveplayer(uint16_t key, uint32_t team, uint32_t slot);
void STAT_swapplayers(uint16_t a, uint16_t b);
void STAT_resetplayer(uint32_t team, uint32_t slot, uint8_t position);
// The same by record number (league slot x 55 + roster slot, free agents
// 1650 + index) in a chunk of the caller's: a returner entry goes with its
// record between league records.  The clear zeroes a record, sets its kind
// from the position and frees the returner entries of its slot.
void STAT_moveplace(uint8_t* chunk, uint32_t from, uint32_t to);
void STAT_swapplaces(uint8_t* chunk, uint32_t a, uint32_t b);
void STAT_clearplace(uint8_t* chunk, uint32_t index, uint8_t position);
void STAT_creditreturns(uint32_t leagueslot, uint16_t key, int32_t id, int32_t returns, int32_t yards,
                        int32_t touchdowns);

// ---- player-key maps ------------------------------------------------------------------

constexpr uint8_t KEYMAP_NOTEAM = 255;
void ROSTER_buildkeymaps();
void ROSTER_freekeymaps();
uint8_t ROSTER_teamofplayer(uint16_t key);
uint8_t ROSTER_slotofplayer(uint16_t key);
int32_t STAT_keymapsbuilt();
int32_t STAT_holdkeytables();
void STAT_releasekeytables(int32_t flag);
// Always below STAT_PLAYERRECORDS: a key with no record gives 0.
uint32_t STAT_recordindex(uint16_t key);
// The key's record, LEAGUE_NOSLOT when it has none.
uint32_t STAT_findrecord(uint16_t key);
int32_t STAT_nextplayer(int32_t key);

// ---- leaders and honours ----------------------------------------------------------------

constexpr int32_t STAT_LINEVALUES = 5;
uint16_t STAT_gamescore(int32_t side, int32_t slot);
uint16_t SEAS_playerscore(uint16_t key);
uint16_t SEAS_choosemvp();
uint16_t STAT_offencestar();
uint16_t STAT_defencestar();
int32_t STAT_gameleader(int32_t id, int32_t* value, int32_t* slot);
void STAT_gameline(int32_t side, int32_t slot, int16_t* out);
void STAT_seasonline(uint16_t key, int16_t* out);

// ---- stat-line phrases -------------------------------------------------------------------

// Fills up to count lines (each of capacity bytes, cut to fit) from a stat line.
void STAT_playerlines(uint8_t position, int32_t count, char* const* lines, uint32_t capacity, const int16_t* values);
