// Placeholder until the quick simulator and the schedule generator are built
// (L5 deletes it): a simulated game's points are the row a test set for its
// slot (zeros otherwise), and a new schedule is the built-in one with the
// season start the generator would make, keeping the season kind, the team
// list and the user teams.
#include "pending/league_sim.h"
#include "league/quicksim.h"
#include "league/season.h"
#include "league/stats.h"
#include "pending/trace.h"

#include <cstring>

uint8_t PENDING_simrows[15][10] = {};
uint32_t PENDING_simcount = 0;

void QSIM_playgame(uint8_t* slot, uint8_t* row)
{
    uint32_t offset = static_cast<uint32_t>(slot - SEAS_record) - SEAS_SCHEDULEAT;
    uint32_t index = offset < SEAS_WEEKS * SEAS_WEEKBYTES ? (offset % SEAS_WEEKBYTES) / SEAS_SLOTBYTES : 0;
    std::memcpy(row, PENDING_simrows[index], 10);
    PENDING_simcount++;
    PENDING_note("QSIM_playgame(%u)", index);
}

void SCHED_generate(uint32_t variant)
{
    PENDING_note("SCHED_generate(%u)", variant);
    uint8_t kind = SEAS_record[SEAS_KINDAT];
    uint8_t teams[SEAS_POSITIONS];
    uint8_t users[SEAS_POSITIONS];
    std::memcpy(teams, SEAS_record + SEAS_TEAMLISTAT, sizeof teams);
    std::memcpy(users, SEAS_record + SEAS_USERFLAGSAT, sizeof users);
    SEAS_newseason();
    SEAS_record[SEAS_KINDAT] = kind;
    std::memcpy(SEAS_record + SEAS_TEAMLISTAT, teams, sizeof teams);
    std::memcpy(SEAS_record + SEAS_USERFLAGSAT, users, sizeof users);
    for (uint32_t p = 0; p < SEAS_POSITIONS; p++)
        SEAS_leagueteams.ids[p] = teams[p];
    SEAS_markusergames();
}
