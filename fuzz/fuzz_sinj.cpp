// The season's injury list: a hostile "SINJ" chunk in the league slot, loaded
// and repaired as a season's opening does, asked for every player and each
// team's injured in turn, handed to a game of teams 0 and 1 and merged back,
// stepped through the weeks and saved again.
#include "frontend/saveslot.h"
#include "fuzzenv.h"
#include "game/injury.h"
#include "game/state.h"
#include "game/team.h"
#include "platform/save.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzenv::start();
    const int16_t league = fuzzenv::leagueopen();
    FE_saveslot = league;
    GAME_state.injurieson = 1;

    uint8_t chunk[INJ_CHUNKSIZE] = {};
    std::memcpy(chunk, data, size < sizeof chunk ? size : sizeof chunk);
    SAVE_writechunk("SINJ", chunk, league);
    INJ_loadseason();
    for (int32_t key = 0; key < 0x800; key += 7)
        for (int32_t field = INJFIELD_BODYPART; field <= INJFIELD_GROUP; ++field)
            INJ_getseasoninjury(key, field);
    for (int32_t team = 0; team < 4; ++team)
        for (int32_t n = 0; n < 8; ++n)
            INJ_getinjury(team, n, INJFIELD_STATUS);
    GAME_teams[0].info[0] = 0;
    GAME_teams[1].info[0] = 1;
    INJ_loadgameinjuries();
    for (int32_t side = 0; side < 2; ++side)
        for (int32_t n = 0; n < 8; ++n)
            INJ_getinjury(side, n, INJFIELD_ID);
    INJ_mergegameinjuries();
    for (int32_t week = 0; week < 20; ++week)
        INJ_advanceweek();
    INJ_saveseason();
    fuzzenv::leagueclose();
    return 0;
}
