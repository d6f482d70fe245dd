// The season: the season record's life cycle (new season, schedule, load,
// save, resume), its slot and team look-ups, game dates, the per-game state
// machine, the week's play, standings and tie-breakers, playoffs, the
// season data a game reads at set-up, and the franchise and tournament
// look-ups the front end asks.
#pragma once

#include "league/seasonrecord.h"

#include <cstdint>

// A team's won/lost record: won, lost and tied (u8) at bytes 0-2, points
// scored (u16) at byte 9, points allowed (u16) at byte 11.
constexpr uint32_t SEAS_RECORDBYTES = 13;
constexpr uint32_t SEAS_WONAT = STAND_WINS;
constexpr uint32_t SEAS_LOSTAT = STAND_LOSSES;
constexpr uint32_t SEAS_TIEDAT = STAND_TIES;
constexpr uint32_t SEAS_SCOREDAT = STAND_FOR;
constexpr uint32_t SEAS_ALLOWEDAT = STAND_AGAINST;

constexpr uint8_t SEAS_ALLSTARWEEK = SEAS_LASTWEEK;
uint8_t SEAS_week();
// The record of a league position in the season (or fantasy-league) record, or null.
const uint8_t* SEAS_teamrecord(uint32_t slot);
// The team's index in the fantasy league's team list in the low byte, 0xFF
// when absent.
uint32_t DRAFT_leagueslot(uint32_t team);

// Tournament totals over the finished games of the bracket.
enum : int32_t { TOUR_WINS = 0, TOUR_LOSSES = 1, TOUR_SCORED = 2, TOUR_ALLOWED = 3 };
int32_t TOUR_entrytotal(uint32_t team, int32_t kind);

// The team's 16-bit season statistic of that index.
uint16_t STAT_teamseasonstat(uint32_t team, int32_t stat);

// ---- the record's life cycle ------------------------------------------------------------

// A new season of the roster file's own 30 teams on the built-in schedule.
void SEAS_newseason();
// A new schedule for the running season (the wait box, then the generator).
void SEAS_generateschedule();
// Makes a loaded season the running one; keeproster 1 re-attaches the save's
// own roster file, 0 offers the newer one.
void SEAS_resume(int32_t keeproster);
// Releases the statistics, saves the season injuries and the roster edits.
void SEAS_closework();
// Reads "SEAS" of the slot; every field that indexes something is checked
// first, and a record that fails is refused whole with a report.  1 when a
// league record became active.
int32_t SEAS_load(int16_t slot);
// States 1-7 of all 22 weeks back to 0 with scores 0.
void SEAS_clearunfinished();
// Writes "SEAS" of the current save slot from the active record; 0.
int32_t SEAS_save();
// The active league record's kind: 0 none, else SEAS_MARK*.
uint16_t SEAS_activeleague();
// Clears the season, tournament and fantasy-league markers.
void SEAS_clearmarkers();
// 1 for a custom season.
int32_t SEAS_customseason();

// No franchise and no custom team are ever made: these answer null, 0, 0, 0, "".
const uint8_t* SEAS_getfranchise();
uint32_t SEAS_franchiseyear();
int32_t SEAS_seasonended();
int32_t TEAM_customactive();
const char* TEAM_customname();

// The tournament's round (from 0); sets its two start flags after a load.
uint32_t TOUR_round();
void TOUR_setstartflags();

// ---- slots and teams ------------------------------------------------------------------

// The slot of the week (the fantasy league's while the league mode is 4).
uint8_t* SEAS_weekslot(uint32_t week, uint32_t slot);
// Slots of the week whose home team is not 255.
uint32_t SEAS_weekgamecount(uint32_t week);
// The week's user games not due yet.
uint32_t SEAS_pendingusergames(uint32_t week);
// The slot of the week in which the position plays, or null.
uint8_t* SEAS_teamgame(uint32_t position, uint32_t week);
// The league position of a roster-file team, 30 when it is not in the list.
uint32_t SEAS_teamposition(uint32_t team);
uint32_t SEAS_nextteam(uint32_t team);
uint32_t SEAS_previousteam(uint32_t team);
// The roster-file team of a league position (positions 30 and above name
// roster teams themselves) and its name.
uint32_t SEAS_rosterteam(uint32_t position);
const char* SEAS_leagueteamname(uint32_t position);
// The date and kick-off texts of a game; each in its own static buffer.
const char* SEAS_gamedate(uint32_t week, uint32_t slot);
const char* SEAS_gametime(uint32_t week, uint32_t slot);

// ---- the week's games -----------------------------------------------------------------

// The quick simulator's points per slot: quarters 1-4 and overtime, home
// then visitors.
constexpr uint32_t SEAS_LINEBYTES = 10;
extern uint8_t SEAS_linescores[SEAS_WEEKSLOTS][SEAS_LINEBYTES];
// The line-score byte of a slot: side 1 home, 0 visitors; period 0..4.
uint8_t SEAS_slotflag(uint32_t slot, uint32_t side, uint32_t period);
// Marks the line scores of the week's started games with 1.
void SEAS_primeweek();
// One step of a slot's state machine; all 15 slots once.
void SEAS_stepgame(uint32_t slot);
void SEAS_stepallgames();
// Runs the due computer games and picks the next user game (copied to game,
// 6 bytes); the week's unplayed user games counted before.
uint32_t SEAS_playweek(uint8_t* game, uint32_t preferred);
// The slot the last SEAS_playweek picked and its kind (the kick-off group).
const uint8_t* SEAS_chosenslot();
uint8_t SEAS_chosenkind();
void SEAS_applyresults();
void SEAS_advanceweek();
void SEAS_markusergames();
// A league position's wins in weeks first..last.
uint32_t SEAS_winsinweeks(uint32_t position, uint32_t first, uint32_t last);
// Best first by record, ties broken by the chain of tie-breakers.
void SEAS_sortteams(uint16_t* teams, uint32_t count);
uint16_t SEAS_breaktie(const uint16_t* teams, uint32_t count);
// The week-17..21 part of advancing a week.
void SEAS_advanceplayoffs();

// ---- a season game on the field ---------------------------------------------------------

void SEAS_gamesetup();
void SEAS_gameteardown();
uint8_t SEAS_gameweek();
uint8_t* SEAS_weekgames();
uint32_t SEAS_franchiseteam(uint32_t word);
// Wins + losses of an in-game side's team, 0 outside the active list.
uint32_t SEAS_teamdecisions(int32_t side);
// The player's 28-byte "STAT" record, null outside the active list.
uint8_t* SEAS_playerseasonrecord(int32_t side, uint32_t slot);
