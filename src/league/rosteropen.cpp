// The open roster file: opening the newest one, switching to the file a save
// was made with, and the roster date kept in every save's "DATE" chunk.
#include "frontend/saveslot.h"
#include "league/rosteredits.h"
#include "league/rostereditsint.h"
#include "league/rosterint.h"
#include "league/stats.h"
#include "platform/report.h"
#include "platform/save.h"
#include "scene/uniform.h"

#include <cstring>

RosterState ROSTER_state = {{ARC_NONE, nullptr, nullptr, 0, {}}, 0, {"rostdata.dat", ""}, 0, {}};

namespace {

constexpr char DATE_TAG[] = "DATE";

// The save slot's roster date; 0 when the slot has no "DATE" chunk.
uint32_t roster_slotdate(int16_t saveslot)
{
    uint8_t bytes[4];
    if (SAVE_readchunk(DATE_TAG, bytes, saveslot, sizeof bytes) != -1) return 0;
    return BYTES_le32(bytes);
}

// Team names are kept terminated, so no caller ever reads past a record.
void roster_copynames(const RosterFile& file)
{
    std::memset(ROSTER_state.teamnames, 0, sizeof ROSTER_state.teamnames);
    for (uint32_t team = 0; team < file.teamcount; team++)
        std::memcpy(ROSTER_state.teamnames[team], file.teams + team * ROSTER_TEAMBYTES + TEAM_NAME, TEAM_NAMEBYTES);
}

// Makes a checked, kept file the open roster; the one open before is released.
void roster_install(const RosterFile& file, uint8_t name)
{
    ROSTER_releasefile(&ROSTER_state.file);
    ROSTER_state.file = file;
    ROSTER_state.name = name;
    ROSTER_state.date = file.header.date;
    roster_copynames(file);
}

} // namespace

int32_t ROSTER_open()
{
    RosterState& state = ROSTER_state;
    // A file already open keeps its name buffer until the new one is checked.
    uint8_t into = state.file.archive != ARC_NONE ? state.name ^ 1 : state.name;
    char* name = state.names[into];
    if (into != state.name) std::memcpy(name, state.names[state.name], ROSTER_NAMEBYTES);
    uint32_t newest = ROSTER_newestdate();
    if (newest) ROSTER_findbydate(newest, name);

    RosterFile file;
    if (!ROSTER_readfile(name, 1, &file)) {
        APP_report("ROSTER_open - NO USABLE ROSTER FILE\n");
        return 0;
    }
    roster_install(file, into);
    // The uniforms give each team of this file its own colours.
    UNI_teamcount = ROSTER_teamcount;
    // Edits loaded for another file go back to their save before the flag drops.
    int16_t saveslot = FE_saveslot;
    ROSTER_useedits(0, saveslot);

    uint8_t bytes[4];
    if (SAVE_readchunk(DATE_TAG, bytes, saveslot, sizeof bytes) == -1 && BYTES_le32(bytes) != state.date) {
        SAVE_clearchunk(EDITS_TAG, saveslot);
        DBG_print("Resetting Rosters!!\n");
        // The dates differ (a fresh save's is 0), so the save's edits belong
        // to no file: they are rebuilt from cleared rows, not checked first.
        ROSTER_buildkeymaps();
        ROSTER_rebuildedits(saveslot, EDITS_SEASON, true);
        ROSTER_freekeymaps();
        ROSTER_savedate(saveslot);
    }
    return 1;
}

void ROSTER_close(int16_t saveslot)
{
    ROSTER_releasefile(&ROSTER_state.file);
    ROSTER_state.date = 0;
    ROSTER_useedits(0, saveslot);
}

int32_t ROSTER_selectbydate(int16_t saveslot, int32_t checkonly)
{
    RosterState& state = ROSTER_state;
    uint32_t wanted = saveslot == ROSTER_NEWESTSLOT ? ROSTER_newestdate() : roster_slotdate(saveslot);
    if (wanted == 0 || wanted == state.date) return 0;
    if (checkonly) return 1;

    // The new file opens into the spare name buffer, so the open one stays
    // whole until the new one has passed its checks.
    uint8_t spare = state.name ^ 1;
    RosterFile file;
    if (!ROSTER_findbydate(wanted, state.names[spare]) || !ROSTER_readfile(state.names[spare], 1, &file)) {
        APP_report("ROSTER_selectbydate - NO ROSTER FILE DATED %u\n", wanted);
        return -1;
    }
    roster_install(file, spare);
    state.date = wanted;
    DBG_print("Switching Rosters!!\n");
    return 1;
}

int32_t ROSTER_savedate(int16_t saveslot)
{
    uint8_t bytes[4];
    BYTES_putle32(bytes, ROSTER_state.date);
    return SAVE_writechunk(DATE_TAG, bytes, saveslot) == -1 ? 1 : 0;
}

uint32_t ROSTER_currentdate()
{
    return ROSTER_state.date;
}

const char* ROSTER_filename()
{
    return ROSTER_state.names[ROSTER_state.name];
}

const RosterHeader* ROSTER_fileheader()
{
    return ROSTER_state.file.archive != ARC_NONE ? &ROSTER_state.file.header : nullptr;
}
