// Rosters: a hostile roster file in the "rosters" folder found by the
// start-up scan, opened as the roster, and every team and player read as
// the front end reads them, with the roster date of a save.
#include "frontend/saveslot.h"
#include "fuzzenv.h"
#include "league/roster.h"
#include "league/rosteredits.h"
#include "platform/save.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzenv::start();
    fuzzenv::put("rosters/rost0900.dat", data, size);
    const uint8_t header[SAVE_HEADERBYTES] = {'K', 'V', '9', '8', 0, 32};
    SAVE_openstore(header);
    int16_t slot = SAVE_createimage(&SAVE_settingslayout);
    FE_saveslot = slot;

    ROSTER_newestdate();
    if (ROSTER_open()) {
        uint32_t teams = ROSTER_teamcount();
        for (uint32_t team = 0; team <= teams && team < 64; team++) {
            ROSTER_teamname(team);
            uint8_t info[111];
            ROSTER_getteaminfo(team, info);
            uint16_t keys[55];
            ROSTER_getteamplayers(team, keys);
            PlayerRecord records[55];
            ROSTER_loadteamplayers(0, keys, records);
            char name[14];
            for (uint16_t key : keys)
                ROSTER_playername(ROSTER_getplayer(key), name);
        }
        ROSTER_selectbydate(slot, 0);
        ROSTER_close(slot);
    }
    FE_saveslot = -1;
    SAVE_freeall();
    return 0;
}
