// The league's statistics screens and their openers: what the season week
// menu, the game list, the pause and halftime menus and the tournament and
// fantasy menus push or call.  Every launcher returns at once after pushing
// its screen; the screen manager runs it.
#pragma once

#include <cstdint>

struct ScreenDescriptor;

// The screens, pushed as they stand ("SCREEN_push(&FE_...)") by the menus
// that open them without set-up.
extern const ScreenDescriptor FE_playerstatsscreen;  // "PLAYERstats"
extern const ScreenDescriptor FE_standingsscreen;    // "TEAMstandings"
extern const ScreenDescriptor FE_teamrankingsscreen; // "TEAMrankings"
extern const ScreenDescriptor FE_teamstatsscreen;    // "TEAMstats"
extern ScreenDescriptor FE_scoutingscreen;           // "SCOUTINGreport" (its help follows the league)
extern const ScreenDescriptor FE_statsmenuscreen;    // "STATISTICS" (a game's)
extern const ScreenDescriptor FE_seasonstatsscreen;  // "SEASONstatistics"
extern const ScreenDescriptor FE_vsrecordsscreen;    // "VS. user records"
extern const ScreenDescriptor FE_injuryreportscreen; // "INJURYreport"
extern const ScreenDescriptor FE_awardsscreen;       // "PLAYERawards"
extern const ScreenDescriptor FE_mvpscreen;          // "LEAGUEmvp"

// Week menu: TEAM STANDINGS, and the STATISTICS choices INDIVIDUAL STATS,
// TEAM STATS and TEAM RANKINGS.
void FE_standingsopen();
void FE_playerstatsopen();
void FE_teamstatsopen();
void FE_teamrankingsopen();

// The scouting report of a coming game: the caller names the two teams (team
// ids, away first), then opens the screen.
void SCOUT_setteams(uint16_t away, uint16_t home);
// The team the report starts from (the away side), the home side kept.
void SCOUT_setfirstteam(uint16_t team);
uint16_t SCOUT_team(int32_t side);
void SCOUT_open();

// The STATISTICS menus: ingame 1 the four items of a game's pause menu,
// 0 the season's three (SEASONstatistics).
void FE_statisticsopen(int32_t ingame);

// VS. user records of the profile owned by the pausing controller (255:
// the menu belongs to every controller; the first whose held bit is set).
void FE_vsrecordsopen(int32_t controller);

// INJURYreport: fromgame 2 when a game's pause or halftime menu opens it
// (the pausing side's team, switched between the two sides), 0 from the
// season week menu (the user's team, switched through the league).
void FE_injuryreportopen(int32_t fromgame);
// The pausing side (0 or 1) the report opened from a game starts on.
void FE_injuryreportside(int32_t side);

// PLAYER AWARDS: PLAYERawards while the season's week is below 20,
// LEAGUEmvp from week 20 on.
void FE_awardsopen();

// ALL - TIMErecords (ingame 1 from a game's STATISTICS menu) is opened by
// FE_recordsopen, declared in recordsview.h.
