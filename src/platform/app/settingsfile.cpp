// The settings file at start-up (loaded, or the default settings applied when
// the save folder holds none) and at shutdown (written back).
#include "frontend/filekinds.h"
#include "frontend/usersettings.h"
#include "league/record.h"
#include "platform/save.h"

// Finds, loads and writes the user settings through a device session that asks nothing. Both paths
// pair the open with a close and then clear SAVE_openedbefore, which the open has set, so a
// session opened afterwards still counts as the first.
int32_t SAVE_loadsettingsfile()
{
    DeviceSession session = {};
    SAVE_opendevice(&session, 0);
    int32_t first = -1;
    int32_t count = 0;
    for (int32_t i = 0; i < session.filecount; i++) {
        if (FE_filekindat(&session, i) != FE_KIND_SETTINGS) continue;
        // With several settings files the first one listed is loaded and the rest are ignored.
        if (first < 0) first = i;
        count++;
    }
    if (count == 0)
        SAVE_defaultsettings();
    else
        FE_loadfile(&session, first);
    SAVE_closedevice(&session);
    SAVE_openedbefore = 0;
    return 0;
}

void SAVE_defaultsettings()
{
    RECORD_resetalltime();
    FE_resetsettings();
    FE_loadsettings();
    FE_applysettings();
    FE_clearcodes();
}

void SAVE_savesettingsfile()
{
    DeviceSession session = {};
    SAVE_opendevice(&session, 0);
    if (!(session.flags & SAVE_SESSIONOPEN)) SAVE_checkdevice(&session);
    // On a device that is not usable nothing is written.
    if (session.status == SAVE_USABLE) FE_savesettingsfile(&session, (session.flags & SAVE_SESSIONINTERACTIVE) ? 1 : 0);
    SAVE_closedevice(&session);
    SAVE_openedbefore = 0;
}
