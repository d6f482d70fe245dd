// The league records the matchup screen reads: season and fantasy-league
// won/lost records, tournament totals and team season statistics.
#pragma once

#include <cstdint>

// A team's won/lost record: won, lost and tied (u8) at bytes 0-2, points
// scored (u16) at byte 7, points allowed (u16) at byte 9.
constexpr uint32_t SEAS_RECORDBYTES = 13;
constexpr uint32_t SEAS_WONAT = 0;
constexpr uint32_t SEAS_LOSTAT = 1;
constexpr uint32_t SEAS_TIEDAT = 2;
constexpr uint32_t SEAS_SCOREDAT = 7;
constexpr uint32_t SEAS_ALLOWEDAT = 9;

// The week byte of the season record; 21 is the all-star game.
constexpr uint8_t SEAS_ALLSTARWEEK = 21;
uint8_t SEAS_week();
// The record of a league slot in the season (or fantasy-league) record, or null.
const uint8_t* SEAS_teamrecord(uint32_t slot);
// The team's index in the fantasy league's team list in the low byte, 0xFF
// when absent.
uint32_t DRAFT_leagueslot(uint32_t team);

// Tournament totals over the finished games of the bracket.
enum : int32_t { TOUR_WINS = 0, TOUR_LOSSES = 1, TOUR_SCORED = 2, TOUR_ALLOWED = 3 };
int32_t TOUR_entrytotal(uint32_t team, int32_t kind);

// The team's 16-bit season statistic of that index.
uint16_t STAT_teamseasonstat(uint32_t team, int32_t stat);

// Stores the statistics chunk when the front end is left.
void STAT_store();
// Saves the league record; its result is the front-end mode's.
int32_t SEAS_save();
// The active league record's kind: 0 none, else SEAS_MARK*.
constexpr uint16_t SEAS_MARKSEASON = 0xA55A;
constexpr uint16_t SEAS_MARKTOURNAMENT = 0x5AA5;
constexpr uint16_t SEAS_MARKFANTASY = 0xA5A5;
uint16_t SEAS_activeleague();
// The active franchise record, or null.
const uint8_t* SEAS_getfranchise();

// ---- what the save files need of the league ------------------------------------------------

// Clears the season, tournament and fantasy-league markers.
void SEAS_clearmarkers();
// Takes the league record from the "SEAS" chunk of the slot.
void SEAS_load(int16_t slot);
// 1 for a custom season.
int32_t SEAS_customseason();
// The franchise's year (from 0), and 1 once its season has ended.
uint32_t SEAS_franchiseyear();
int32_t SEAS_seasonended();
// The tournament's round (from 0); sets its two start flags after a load.
uint32_t TOUR_round();
void TOUR_setstartflags();
// Whether a custom team is being edited, and its name.
int32_t TEAM_customactive();
const char* TEAM_customname();
