// The fantasy league file: a hostile fantasy record in the league slot's
// "SEAS" chunk, taken through SEAS_load with the demo roster open; a record
// that is accepted is entered as the league's screens enter it, its counts
// and matchup texts read, a user's game of the current week started and
// booked, every week simulated to the final, the league reset and saved.
#include "frontend/filekinds.h"
#include "frontend/saveslot.h"
#include "fuzzenv.h"
#include "game/records/setup.h"
#include "game/records/state.h"
#include "game/records/team.h"
#include "league/fantasy.h"
#include "league/season.h"
#include "platform/save.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzenv::start();
    int16_t league = fuzzenv::leagueopen();
    FE_saveslots[FE_KIND_DRAFT] = league;

    uint8_t chunk[SEAS_RECORDBYTES_ALL] = {};
    std::memcpy(chunk, data, size < sizeof chunk ? size : sizeof chunk);
    SAVE_writechunk("SEAS", chunk, league);
    std::memset(DRAFT_record, 0, sizeof DRAFT_record);
    if (SEAS_load(league) && SEAS_activeleague() == SEAS_MARKFANTASY) {
        FE_saveslot = league;
        LEAGUE_enterfantasy();
        for (uint32_t i = 0; i < DRAFT_TEAMS; i++) {
            FANT_wins(i, 99);
            FANT_losses(i, 99);
            FANT_ties(i, 99);
            DRAFT_leagueslot(DRAFT_teamid(i));
        }
        // The first game of the week played on the field: the first input
        // byte past the record says whether it ended with a result.
        if (FANT_startusergame(0)) {
            bool played = size > DRAFT_RECORDBYTES && data[DRAFT_RECORDBYTES] & 1;
            GAME_state.period = played ? 4 : 7;
            GAME_teams[0].score = 21;
            GAME_teams[1].score = 17;
            FANT_recordusergame();
        }
        for (uint32_t week = 0; week < 16 && !FANT_leagueover(); week++) {
            uint32_t selected = 0;
            FANT_unfinished(DRAFT_record[DRAFT_WEEKAT], &selected);
            FANT_simulateweek();
        }
        FANT_resetleague();
        SEAS_save();
        LEAGUE_leavefantasy();
    }
    std::memset(DRAFT_record, 0, sizeof DRAFT_record);
    fuzzenv::leagueclose();
    return 0;
}
