// The settings file: a hostile "KRVK99 SETTINGS" in the save folder loaded
// at start-up, then read by the roster code as the game reads it (the edits
// and created players, the roster date) and written back into the slot.
#include "frontend/filekinds.h"
#include "fuzzenv.h"
#include "league/roster.h"
#include "league/rosteredits.h"
#include "platform/save.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzenv::start();
    fuzzenv::put("save/KRVK99 SETTINGS", data, size);
    const uint8_t header[SAVE_HEADERBYTES] = {'K', 'V', '9', '8', 0, 32};
    SAVE_openstore(header);
    FE_saveslots[FE_KIND_SETTINGS] = SAVE_createimage(&SAVE_settingslayout);

    SAVE_loadsettingsfile();
    int16_t slot = FE_saveslots[FE_KIND_SETTINGS];
    ROSTER_useedits(1, slot);
    ROSTER_useedits(0, slot);
    ROSTER_selectbydate(slot, 1);
    SAVE_freeall();
    FE_saveslots[FE_KIND_SETTINGS] = -1;
    return 0;
}
