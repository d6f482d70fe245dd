// Starting and resuming a season from the front end, and handing the user's
// game of the week to the field.
#include "frontend/ctrlselect.h"
#include "frontend/femode.h"
#include "frontend/screen.h"
#include "frontend/week.h"
#include "game/records/setup.h"
#include "game/records/state.h"
#include "game/records/team.h"
#include "league/roster.h"
#include "league/season.h"
#include "platform/bytes.h"
#include "platform/report.h"

// Checks that the league is six divisions of five, starts or resumes a season on the week screen,
// and sets up the user's game for the field. SEAS_launch runs the check before it touches any
// season, and SEAS_startusergame copies teams, quarter length and playbooks into the shared game
// setup before opening controller selection.
bool SEAS_leaguelayoutok()
{
    uint8_t sizes[6] = {};
    for (uint32_t team = 0; team < SEAS_POSITIONS; team++) {
        const uint8_t* record = ROSTER_teamrecord(team);
        if (!record || record[TEAM_CONFERENCE] > 1 || record[TEAM_DIVISION] > 2) return false;
        // Conference 1, division 2 lands on index 5, the last; the range check above keeps the
        // index inside the array.
        sizes[3 * record[TEAM_CONFERENCE] + record[TEAM_DIVISION]]++;
    }
    for (uint8_t size : sizes)
        if (size != 5) return false;
    return true;
}

void SEAS_launch()
{
    if (!SEAS_leaguelayoutok()) {
        APP_report("SEAS_launch - THE LEAGUE IS NOT SIX DIVISIONS OF FIVE\n");
        return;
    }
    if (SEAS_activeleague() == SEAS_MARKSEASON) {
        SEAS_resume(0);
    } else {
        // Declining leaves here, before SEAS_newseason runs and before any screen is pushed.
        if (!FE_confirmerase()) return;
        SEAS_newseason();
    }
    FE_weekrefreshtitle();
    SCREEN_push(&FE_weekscreen);
}

void SEAS_launchcustom()
{
    if (!FE_confirmerase()) return;
    SCREEN_push(&FE_customseasonscreen);
}

int32_t SEAS_startusergame(uint32_t slot, int16_t awaybook, int16_t homebook)
{
    uint8_t game[SEAS_SLOTBYTES];
    uint32_t users = SEAS_playweek(game, slot);
    const uint8_t* picked = SEAS_chosenslot();
    // Returns 0 with the game setup still untouched when the week has no user game or no slot is
    // chosen.
    if (users == 0 || !picked) return 0;
    // The row's playbook choices belong to the row's game only.
    if (picked != SEAS_weekslot(SEAS_week(), slot)) awaybook = homebook = -1;
    GAME_setup.teams[0] = static_cast<uint16_t>(SEAS_rosterteam(game[SLOT_HOME]));
    GAME_setup.teams[1] = static_cast<uint16_t>(SEAS_rosterteam(game[SLOT_VISITORS]));
    GAME_setup.kind = static_cast<uint16_t>(GAMEKIND_SEASON);
    GAME_setup.quarterlength = static_cast<uint16_t>(BYTES_le16(SEAS_record + SEAS_QUARTERAT));
    // Index 0 is the home side, matching the teams above, although the parameters list the away
    // book first.
    GAME_teams[0].bookteam = homebook;
    GAME_teams[1].bookteam = awaybook;
    APP_report("SEASON USER GAME %u %u %u\n", SEAS_week(), GAME_setup.teams[0], GAME_setup.teams[1]);
    FE_controllerselect();
    return 1;
}
