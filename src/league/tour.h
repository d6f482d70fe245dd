// The tournament: a single-elimination bracket of 8 or 16 entries kept in
// TOUR_record, its rounds and results, the set-up of a bracket game and the
// booking of its result, the team picking of the set-up screens, and the
// check a loaded record passes before it becomes active.
#pragma once

#include "league/season.h"

#include <cstdint>

constexpr uint8_t TOUR_SMALL = 8;
constexpr uint8_t TOUR_LARGE = 16;
constexpr int16_t GAMEKIND_TOURNAMENT = 5;
// The highest roster team the pickers offer, as the stepping routine is asked.
constexpr uint32_t TOUR_TEAMLIMIT = 109;

// The two set-up flags: the names and the teams were confirmed.
extern uint8_t TOUR_namesaccepted;
extern uint8_t TOUR_teamsaccepted;

// ---- the record ------------------------------------------------------------------------

uint32_t TOUR_entrycount();
uint32_t TOUR_currentgame();
// Entry i's 12 bytes (name, then the team byte), null past the 16.
uint8_t* TOUR_entry(uint32_t entry);
uint32_t TOUR_entryteam(uint32_t entry);
// A new bracket for the record's entry count: every entry plays its own team
// index, the first round pairs 2i and 2i+1, the statistics start again and
// the roster edits are rebuilt for the tournament's teams.
void TOUR_newtournament();
// The tournament and league team lists from the entries.
void TOUR_syncteams();
// The first field of a tournament record that cannot be used, or null.
const char* TOUR_checkrecord(const uint8_t* record);

// ---- the bracket -----------------------------------------------------------------------

// The slot's 6 bytes, null past the 15.
uint8_t* TOUR_slot(uint32_t slot);
uint32_t TOUR_roundfirst();
uint32_t TOUR_roundlast();
// Entry a when score b is lower than score a, else entry b.
uint32_t TOUR_winner(uint32_t slot);
int32_t TOUR_anyfinal();
// The final's winner once the final is played, else BRACKET_NOENTRY.
uint32_t TOUR_champion();
// The name of the first entry playing that team, or null.
const char* TOUR_entryname(uint32_t team);
// The team of the entry after (before) the first entry playing that team,
// wrapping; 0 when no entry plays it.
uint32_t TOUR_nextteam(uint32_t team);
uint32_t TOUR_previousteam(uint32_t team);

// ---- a bracket game --------------------------------------------------------------------

// Saves the tournament, seals the statistics and sets up the slot's game
// (teams, night, weather, stadium, game kind 5); 0 for a slot that has no
// game to play.
int32_t TOUR_startgame(uint32_t slot);
// Books the game that has just ended into the current slot and advances the
// bracket; a game left without a result leaves its slot unplayed.
void TOUR_recordgame();

// ---- team picking ----------------------------------------------------------------------

// The TOURNEYteams work block: the team each entry has chosen, whether it is
// accepted, and the entry choosing now.
struct TourTeamsWork {
    uint16_t teams[TOUR_ENTRIES];
    uint8_t accepted[TOUR_ENTRIES];
    uint16_t active;
};

// Whether the entry may take the team: the roster offers it and no other
// accepted entry holds it.
bool TOUR_teamfree(const TourTeamsWork& work, uint32_t entry, uint32_t team);
// The next (direction > 0) or previous allowed team from team on that the
// entry may take, over one cycle at most; team itself when none is free.
uint32_t TOUR_stepfree(const TourTeamsWork& work, uint32_t entry, uint32_t team, int32_t direction);
// Steps the entry's team once forward to a team it may take.
void TOUR_pickfreeteam(TourTeamsWork& work, uint32_t entry);
// Opening TOURNEYteams: the chosen teams from the team list, nothing
// accepted, and an entry drawn to choose first.
void TOUR_teamsbegin(TourTeamsWork& work);
// Draws the next entry to choose among the unaccepted ones; its team starts
// at team 0, moved on when it may not take it.
void TOUR_teamsactivate(TourTeamsWork& work);
// The active entry's team one step right (direction > 0) or left.
void TOUR_teamsstep(TourTeamsWork& work, int32_t direction);
// The pop-up's rows: every team the active entry may take, forward from the
// first free one; the row of its current team goes to *current (0 when
// absent).  The active entry's team is left as it was.
uint32_t TOUR_teamspopup(TourTeamsWork& work, uint16_t* rows, uint32_t capacity, uint32_t* current);
// The pop-up's row k chosen: the active entry takes that row's team.
void TOUR_teamschoose(TourTeamsWork& work, uint32_t row);
constexpr int32_t TOUR_NOTACCEPTED = 0, TOUR_NEXTENTRY = 1, TOUR_ALLACCEPTED = 2;
// SPACEBAR: accepts the active entry when it may keep its team; with every
// entry accepted the entries and both team lists take the chosen teams.
int32_t TOUR_teamsaccept(TourTeamsWork& work);
// The answer to "ENTERED CORRECTLY?": YES confirms the teams and starts the
// tournament's statistics; NO clears every acceptance and keeps the teams.
void TOUR_teamsconfirm(TourTeamsWork& work, bool yes);
