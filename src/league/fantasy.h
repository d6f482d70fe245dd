// The fantasy league: the record's named offsets, the league's team list,
// its group weeks and knock-out brackets, its user games, the counts the
// standings read, and the check a loaded record passes.
#pragma once

#include "league/seasonrecord.h"

#include <cstdint>

// ---- the record (DRAFT_record, DRAFT_RECORDBYTES) ------------------------------------

constexpr uint32_t DRAFT_COUNTAT = 2;    // 4, 8 or 16 teams
constexpr uint32_t DRAFT_NAMESAT = 4;    // 16 names of 12 bytes, NUL inside
constexpr uint32_t DRAFT_NAMEBYTES = 12; // 11 characters and the NUL
constexpr uint32_t DRAFT_HUMANAT = 196;  // 16 flags, 1 a user's team
constexpr uint32_t DRAFT_ROUNDSAT = 212; // completed rounds 0..48
constexpr uint32_t DRAFT_IDSAT = 213;    // 16 u16: 108 + nickname
constexpr uint32_t DRAFT_DONEAT = 261;   // 16 flags: every minimum reached
constexpr uint32_t DRAFT_STRATEGYAT = 277;
constexpr uint32_t DRAFT_SCHEDULEAT = 293; // 87 slots of 6 bytes
constexpr uint32_t DRAFT_SLOTS = 87;
constexpr uint32_t DRAFT_SEEDSAT = 1023; // 16 u16 league slots
constexpr uint8_t DRAFT_NOWEEK = 255;
constexpr uint32_t DRAFT_FIRSTID = 108;
constexpr uint32_t DRAFT_NICKNAMES = 18;
constexpr uint32_t DRAFT_ROUNDS = 48;
constexpr uint32_t DRAFT_STRATEGIES = 3;
constexpr int16_t GAMEKIND_FANTASY = 6;

uint32_t DRAFT_teamcount();
// Team i's name field (12 bytes), null past 16.
uint8_t* DRAFT_name(uint32_t team);
uint16_t DRAFT_teamid(uint32_t team);
uint16_t DRAFT_seed(uint32_t i);
void DRAFT_setseed(uint32_t i, uint16_t slot);
// The nickname's text: the long table (the nickname screen) or the short one.
const char* DRAFT_nickname(uint32_t nickname, bool longform);

// The first field of a loaded fantasy record that cannot be used, or null.
const char* DRAFT_checkrecord(const uint8_t* record);

// ---- the league's team list --------------------------------------------------------------

// The list from the league (count n, its ids, 255 after).
void LEAGUE_setfantasylist();
// The same, with the roster edits loaded, the statistics in the fantasy mode,
// the season injuries loaded and the front office's team set.
void LEAGUE_enterfantasy();
// The first user's team (the first team when there is none) becomes the
// front office's team.
void LEAGUE_selectteam();
// Count 30, ids 0..29.
void LEAGUE_setseasonlist();
// Statistics released, roster edits and season injuries written back, the
// list 0..29.
void LEAGUE_leavefantasy();

// ---- weeks and brackets -------------------------------------------------------------------

// The league's slot of the week's slot, null outside its layout.
uint8_t* FANT_slot(uint32_t week, uint32_t slot);
// The week's games (-1 for another team count or week).
int32_t FANT_weekgames(uint32_t week);
// The weeks of the layout, 0 for another team count.
uint32_t FANT_weeks();
// 6 (4 or 8 teams) or 10 (16 teams) while the league mode is 4, else -1.
int32_t FANT_groupweeks();
// Week + 1 where the game went, 0 when no week had room (the game is dropped).
uint32_t FANT_placegame(uint8_t home, uint8_t away);
void FANT_roundrobin(uint32_t first, uint32_t last, bool reversed);
// Builds the schedule when it is not built, else advances a week.
void FANT_buildoradvance();
// The winner of a final game: home with more points, else away.
uint8_t FANT_winner(const uint8_t* slot);
// 1 once the final is over.
int32_t FANT_leagueover();
// The league starts again: week 255, seeds 0..n-1, cleared season, new schedule.
void FANT_resetleague();
// The week's games not final, and how many of those are selected.
uint32_t FANT_unfinished(uint32_t week, uint32_t* selected);
// A final game's points and result into both teams' standings.
void FANT_addresult(const uint8_t* slot);
// A simulated game's line score (home bytes 0, 2, 4, 6, 8) booked final;
// standings only for a group week's game.
void FANT_booksimulated(uint8_t* slot, const uint8_t* row, bool standings);
// Every game of the week that is not final, simulated and booked.
void FANT_simulateweek();

// ---- a user's game ------------------------------------------------------------------------

// Sets up the current week's game of that index for the field: status 1,
// the two teams, night and weather, game kind 6.  0 when there is no such game.
int32_t FANT_startusergame(uint32_t row);
// Books the game back from the field (status 0 again when it has no result).
void FANT_recordusergame();

// ---- counts --------------------------------------------------------------------------------

// Over the final games of the first min(weeks, group weeks) weeks.
uint32_t FANT_wins(uint32_t slot, uint32_t weeks);
uint32_t FANT_losses(uint32_t slot, uint32_t weeks);
uint32_t FANT_ties(uint32_t slot, uint32_t weeks);
// Entry i's name field (12 bytes).
const uint8_t* FANT_entry(uint32_t i);
