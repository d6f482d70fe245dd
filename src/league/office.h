// The league's roster rules the front office enforces: the salary cap, the
// roster sizes and position minimums, the trade deadline and the games a
// team has played this week, with the payrolls they are measured on.
#pragma once

#include "league/roster.h"

#include <cstdint>

constexpr int32_t OFFICE_SALARYCAP = 1550;
constexpr uint32_t OFFICE_MINPLAYERS = 40;
constexpr uint32_t OFFICE_NOINJURY = 11; // what the season injury list answers for a healthy player
constexpr uint8_t OFFICE_DEADLINEWEEK = 6;

// The fewest players of a position a team may keep, and the phrase that
// names the rule in the refusal.
struct PositionMinimum {
    uint8_t count;
    const char* phrase;
};
extern const PositionMinimum ROSTER_positionminimums[POS_COUNT];

// The sum of the SAL bytes of a game team record's 55 slots (0 for a side
// other than 0 and 1).
int32_t OFFICE_payroll(int32_t side);
// The SAL byte of a side's roster slot, 0 for an empty or outside slot.
int32_t OFFICE_salary(int32_t side, uint32_t slot);
// Loads a roster-file team into a game team record: team data, 55 keys (with
// the roster edits laid over them) and the player records.
void OFFICE_loadside(int32_t side, uint32_t team);
// Roster mode outside a league: edits made before any league list was set
// (a fresh save's) hold no team's row; when every row of the league list is
// empty, each team's row is laid out from the roster file (through side 0),
// so that the front office edits the file's rosters.  1 when rows were laid.
int32_t OFFICE_fillemptyrows();
// Whether a side's roster slot is below 55 and holds a key.
bool OFFICE_usedslot(int32_t side, uint32_t slot);
// The position code of a side's slot, POS_COUNT when it is not a code.
uint8_t OFFICE_position(int32_t side, uint32_t slot);

// 1 when the team has a game in the current week (weeks up to 20) whose
// state is not 0; in the fantasy league (mode 4) when such a game is final.
int32_t ROSTER_playedthisweek(uint32_t team);
// 1 when a season is active, the trade-deadline option is on and the week
// is 6 or later.
int32_t FO_pasttradedeadline();

// The season injury field of a player (OFFICE_NOINJURY when he has none):
// the season injury list's, unless a test puts its own.
extern int32_t (*OFFICE_injuryfield)(int32_t key, int32_t field);
bool OFFICE_injured(uint16_t key);
