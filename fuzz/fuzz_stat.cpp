// The statistics store and the all-time records: a hostile "STAT" chunk in
// the league slot beside a new season's record on the demo roster, and a
// hostile "AREC" chunk in the settings image, as a loaded season file and
// settings file leave them; the store mapped as the season screens map it
// (a chunk marked as built is repaired, another rebuilt), every player's and
// team's season figures, lines and ratings read, the most valuable player
// chosen, a game added, players moved and swapped; every record read.
#include "frontend/filekinds.h"
#include "frontend/saveslot.h"
#include "fuzzenv.h"
#include "game/state.h"
#include "league/record.h"
#include "league/season.h"
#include "league/stats.h"
#include "platform/save.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

// The input: the "AREC" chunk's bytes, then the "STAT" chunk's (each cut
// or padded with zeros to its size).
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzenv::start();
    const int16_t league = fuzzenv::leagueopen();
    GAME_state.quarterlength = 300;
    GAME_state.style = 1;
    SEAS_newseason();
    std::vector<uint8_t> records(RECORD_CHUNKBYTES, 0), stats(STAT_CHUNKBYTES, 0);
    std::copy_n(data, std::min<size_t>(size, RECORD_CHUNKBYTES), records.begin());
    if (size > RECORD_CHUNKBYTES)
        std::copy_n(data + RECORD_CHUNKBYTES, std::min<size_t>(size - RECORD_CHUNKBYTES, STAT_CHUNKBYTES),
                    stats.begin());
    SAVE_writechunk(RECORD_TAG, records.data(), FE_saveslots[FE_KIND_SETTINGS]);
    SAVE_writechunk(STAT_TAG, stats.data(), league);

    char holder[RECORD_HOLDERBYTES + 1];
    for (uint32_t r = 0; r <= RECORD_COUNT; ++r) {
        RECORD_holder(r, holder);
        RECORD_value(r);
        RECORD_key(r);
        RECORD_team(r);
    }

    FE_saveslot = league;
    STAT_setleaguemode(STATMODE_SEASON);
    const int32_t held = STAT_holdkeytables();
    int16_t line[STAT_LINEVALUES];
    uint32_t players = 0;
    for (int32_t key = STAT_nextplayer(-1); key >= 0 && players < 2000; key = STAT_nextplayer(key), ++players) {
        const uint16_t k = static_cast<uint16_t>(key);
        for (int32_t id = 0; id < STAT_PLAYERSTATS; id += 7)
            STAT_playerstatbykey(k, id);
        STAT_keypercent(k, 1, 2);
        STAT_keyaverage(k, 3, 4);
        STAT_playerrating(k);
        STAT_seasonline(k, line);
        SEAS_playerscore(k);
        STAT_findrecord(k);
    }
    for (uint32_t team = 0; team < 32; ++team)
        for (int32_t stat = 0; stat < STAT_TEAMSTATS; stat += 5)
            STAT_teamseasonstat(team, stat);
    // The season's figures of the two teams of a game, as the game reads them.
    for (int32_t side = 0; side < 2; ++side)
        for (int32_t slot = 0; slot < 55; slot += 3) {
            STAT_gameseasonstat(side, slot, slot % STAT_PLAYERSTATS);
            STAT_gameseasonpercent(side, slot, 1, 2);
            STAT_gameseasonaverage(side, slot, 3, 4);
            STAT_gameseasonrating(side, slot);
        }
    SEAS_choosemvp();
    STAT_cleargame();
    STAT_addgame();
    const int32_t first = STAT_nextplayer(-1), second = first >= 0 ? STAT_nextplayer(first) : -1;
    if (second >= 0) {
        STAT_swapplayers(static_cast<uint16_t>(first), static_cast<uint16_t>(second));
        STAT_moveplayer(static_cast<uint16_t>(first), 1, 3);
    }
    STAT_releasekeytables(held);
    fuzzenv::leagueclose();
    return 0;
}
