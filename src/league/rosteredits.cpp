// The roster edits and created players of a save: loading them into working
// copies with the checks every reader relies on, storing them back, and
// rebuilding them from the roster file.
#include "league/rosteredits.h"
#include "league/rostereditsint.h"
#include "league/statint.h"
#include "platform/bytes.h"
#include "platform/heap.h"
#include "platform/report.h"
#include "platform/save.h"

#include <bitset>
#include <cstring>

EditsState ROSTER_edits;

namespace {

constexpr int16_t NOSLOT = 2; // the remembered slot once the copies are stored

uint8_t* takecopy(uint32_t bytes)
{
    return static_cast<uint8_t*>(MEM_alloc(0, bytes));
}

// A copy of the slot's chunk; a missing chunk reads as cleared edits or as
// a table of unused players.
uint8_t* readedits(int16_t saveslot)
{
    uint8_t* copy = takecopy(ROSTER_EDITBYTES);
    if (copy && SAVE_readchunk(EDITS_TAG, copy, saveslot, ROSTER_EDITBYTES) != -1) ROSTER_clearedits(copy);
    return copy;
}

uint8_t* readcreated(int16_t saveslot)
{
    uint8_t* copy = takecopy(ROSTER_CREATEDBYTES);
    if (copy && SAVE_readchunk(CREATED_TAG, copy, saveslot, ROSTER_CREATEDBYTES) != -1)
        std::memset(copy, PLAYER_NOJERSEY, ROSTER_CREATEDBYTES);
    return copy;
}

void storeedits()
{
    EditsState& e = ROSTER_edits;
    if (e.rost) {
        SAVE_writechunk(EDITS_TAG, e.rost, e.rostslot);
        MEM_free(0, e.rost);
        e.rost = nullptr;
    }
    e.rostslot = NOSLOT;
}

void storecreated()
{
    EditsState& e = ROSTER_edits;
    if (e.crea) {
        SAVE_writechunk(CREATED_TAG, e.crea, e.creaslot);
        MEM_free(0, e.crea);
        e.crea = nullptr;
    }
    e.creaslot = NOSLOT;
}

bool keyallowed(uint16_t key, uint32_t players)
{
    if (key == ROSTER_NOKEY || key == ROSTER_DELETEDKEY) return true;
    if (key & ROSTER_CREATEDKEY) return (key & ~ROSTER_CREATEDKEY) < ROSTER_CREATEDPLAYERS;
    return players == 0 || key < players;
}

// The players of the open roster file, 0 when none is open.
uint32_t fileplayers()
{
    const RosterHeader* header = ROSTER_fileheader();
    return header ? header->players : 0;
}

// The form of a rebuild for the active league.
int32_t activeform()
{
    return &STAT_activelist() == &TOUR_teams ? EDITS_TOURNAMENT : EDITS_SEASON;
}

// The rows of the form's teams from the roster file (or from the copy's own
// rows), each player's position byte beside his key.  A key that stood in
// an earlier row (a team listed twice, an all-star team beside its players'
// teams) is left out, so that no key stands twice.
void fillrows(uint8_t* copy, int32_t kind, bool fromcopy)
{
    const LeagueTeamList& list = kind == EDITS_TOURNAMENT ? TOUR_teams : SEAS_leagueteams;
    std::bitset<0x10000> seen;
    for (uint32_t row = 0; row < list.count && row < EDITS_ROWS; row++) {
        uint16_t keys[ROSTER_SLOTS];
        const uint8_t* record = fromcopy ? nullptr : ROSTER_teamrecord(list.ids[row]);
        uint32_t used = 0;
        for (uint32_t slot = 0; slot < ROSTER_SLOTS; slot++) {
            uint16_t key = fromcopy ? ROSTER_editkey(copy, row * ROSTER_SLOTS + slot)
                           : record ? static_cast<uint16_t>(BYTES_le16(record + TEAM_KEYS + 2 * slot))
                                    : ROSTER_NOKEY;
            if (key == ROSTER_NOKEY) continue;
            if (key != ROSTER_DELETEDKEY && seen[key]) continue;
            seen[key] = true;
            keys[used++] = key;
        }
        for (uint32_t slot = used; slot < ROSTER_SLOTS; slot++)
            keys[slot] = ROSTER_NOKEY;
        PlayerRecord records[ROSTER_SLOTS];
        ROSTER_loadteamplayers(0, keys, records);
        for (uint32_t slot = 0; slot < ROSTER_SLOTS; slot++) {
            uint32_t at = row * ROSTER_SLOTS + slot;
            ROSTER_seteditkey(copy, at, keys[slot]);
            copy[EDITS_POSITIONS + at] = keys[slot] == ROSTER_NOKEY
                                             ? PLAYER_NOPOSITION
                                             : ROSTER_editposition(records[slot].bytes[PLAYER_POSITION]);
        }
    }
    // Rows past the list belong to no team.
    for (uint32_t at = list.count * ROSTER_SLOTS; at < EDITS_SLOTS; at++) {
        ROSTER_seteditkey(copy, at, ROSTER_NOKEY);
        copy[EDITS_POSITIONS + at] = PLAYER_NOPOSITION;
    }
}

// Leaves out listed free agents whom a row holds (the list closes up).
void settlefreeagents(uint8_t* copy)
{
    std::bitset<0x10000> seen;
    for (uint32_t at = 0; at < EDITS_SLOTS; at++)
        seen[ROSTER_editkey(copy, at)] = true;
    uint32_t listed = 0;
    for (uint32_t i = 0; i < EDITS_FREEAGENTCOUNT; i++) {
        uint16_t key = static_cast<uint16_t>(BYTES_le16(copy + EDITS_FREEAGENTS + 2 * i));
        if (key == ROSTER_NOKEY) break;
        if (key != ROSTER_DELETEDKEY && seen[key]) continue;
        seen[key] = true;
        BYTES_putle16(copy + EDITS_FREEAGENTS + 2 * listed++, key);
    }
    for (uint32_t i = listed; i < EDITS_FREEAGENTCOUNT; i++)
        BYTES_putle16(copy + EDITS_FREEAGENTS + 2 * i, ROSTER_NOKEY);
}

// The season form's free agents: the roster file's own, at most 128, less
// any that a row holds.
void fillfreeagents(uint8_t* copy)
{
    for (uint32_t i = 0; i < EDITS_FREEAGENTCOUNT; i++)
        BYTES_putle16(copy + EDITS_FREEAGENTS + 2 * i, ROSTER_NOKEY);
    const RosterHeader* header = ROSTER_fileheader();
    if (!header) return;
    std::bitset<0x10000> seen;
    for (uint32_t at = 0; at < EDITS_SLOTS; at++)
        seen[ROSTER_editkey(copy, at)] = true;
    uint32_t listed = 0;
    for (uint32_t i = 0; i < header->freeagents && listed < EDITS_FREEAGENTCOUNT; i++) {
        uint16_t key = static_cast<uint16_t>(header->firstfreeagent + i);
        if (seen[key]) continue;
        seen[key] = true;
        BYTES_putle16(copy + EDITS_FREEAGENTS + 2 * listed++, key);
    }
}

} // namespace

// Rebuilds the slot's chunks; clear starts from cleared edits, with keys
// taken from the roster file.
void ROSTER_rebuildedits(int16_t saveslot, int32_t kind, bool clear)
{
    EditsState& e = ROSTER_edits;
    bool inplace = e.rost && e.rostslot == saveslot;
    uint8_t* copy = inplace ? e.rost : takecopy(ROSTER_EDITBYTES);
    if (!copy) {
        APP_report("ROSTER_initedits - OUT OF MEMORY\n");
        return;
    }
    if (!inplace && SAVE_readchunk(EDITS_TAG, copy, saveslot, ROSTER_EDITBYTES) != -1) {
        MEM_free(0, copy);
        return;
    }
    if (!clear && ROSTER_selectbydate(saveslot, 1) == 1) {
        DBG_print("Rosters Dates Don't Match! -- Clearing BRAM Roster\n");
        clear = true;
    } else if (!clear) {
        if (const char* problem = ROSTER_checkedits(copy, fileplayers())) {
            APP_report("ROSTER_initedits - %s, EDITS CLEARED\n", problem);
            clear = true;
        }
    }
    if (clear) ROSTER_clearedits(copy);

    // Cleared rows have no saved positions to lay over the file's.
    if (clear) e.savedpositions = 0;
    fillrows(copy, kind, !clear && inplace && e.loaded);
    if (kind == EDITS_SEASON)
        fillfreeagents(copy);
    else
        settlefreeagents(copy);
    e.savedpositions = 1;

    SAVE_writechunk(EDITS_TAG, copy, saveslot);
    if (!inplace) MEM_free(0, copy);

    bool createdinplace = e.crea && e.creaslot == saveslot;
    uint8_t* created = createdinplace ? e.crea : takecopy(ROSTER_CREATEDBYTES);
    if (!created) return;
    if (createdinplace || SAVE_readchunk(CREATED_TAG, created, saveslot, ROSTER_CREATEDBYTES) == -1) {
        for (uint32_t n = 0; n < ROSTER_CREATEDPLAYERS; n++)
            created[n * ROSTER_PLAYERBYTES + PLAYER_JERSEY] = PLAYER_NOJERSEY;
        SAVE_writechunk(CREATED_TAG, created, saveslot);
    }
    if (!createdinplace) MEM_free(0, created);
}

namespace {

// Checks what was read; a damaged pair is rebuilt in place and in the save.
void checkcopies(int16_t saveslot)
{
    EditsState& e = ROSTER_edits;
    const char* problem = e.rost ? ROSTER_checkedits(e.rost, fileplayers()) : nullptr;
    if (!problem && e.crea) problem = ROSTER_checkcreated(e.crea);
    if (!problem) return;
    APP_report("ROSTER_useedits - %s, REBUILT FROM THE ROSTER FILE\n", problem);
    int32_t loaded = e.loaded;
    e.loaded = 0;
    ROSTER_rebuildedits(saveslot, activeform(), true);
    e.loaded = loaded;
}

} // namespace

uint16_t ROSTER_editkey(const uint8_t* edits, uint32_t at)
{
    return static_cast<uint16_t>(BYTES_le16(edits + EDITS_KEYS + 2 * at));
}

void ROSTER_seteditkey(uint8_t* edits, uint32_t at, uint16_t key)
{
    BYTES_putle16(edits + EDITS_KEYS + 2 * at, key);
}

uint8_t ROSTER_editposition(uint8_t position)
{
    if ((position & PLAYER_POSITIONMASK) < POS_COUNT) return position;
    return static_cast<uint8_t>(position & ~PLAYER_POSITIONMASK);
}

void ROSTER_clearedits(uint8_t* edits)
{
    for (uint32_t at = 0; at < EDITS_SLOTS; at++)
        ROSTER_seteditkey(edits, at, ROSTER_NOKEY);
    for (uint32_t i = 0; i < EDITS_FREEAGENTCOUNT; i++)
        BYTES_putle16(edits + EDITS_FREEAGENTS + 2 * i, ROSTER_NOKEY);
    std::memset(edits + EDITS_POSITIONS, PLAYER_NOPOSITION, EDITS_SLOTS);
    BYTES_putle16(edits + EDITS_UNUSED, 0);
}

const char* ROSTER_checkedits(const uint8_t* edits, uint32_t players)
{
    std::bitset<0x10000> seen;
    auto once = [&](uint16_t key) {
        if (key == ROSTER_NOKEY || key == ROSTER_DELETEDKEY) return true;
        if (seen[key]) return false;
        seen[key] = true;
        return true;
    };
    for (uint32_t at = 0; at < EDITS_SLOTS; at++) {
        uint16_t key = ROSTER_editkey(edits, at);
        if (!keyallowed(key, players)) return "KEY NAMES NO PLAYER";
        if (!once(key)) return "KEY STANDS TWICE";
        if (key != ROSTER_NOKEY && (edits[EDITS_POSITIONS + at] & PLAYER_POSITIONMASK) >= POS_COUNT)
            return "BAD POSITION";
    }
    bool ended = false;
    for (uint32_t i = 0; i < EDITS_FREEAGENTCOUNT; i++) {
        uint16_t key = static_cast<uint16_t>(BYTES_le16(edits + EDITS_FREEAGENTS + 2 * i));
        if (key == ROSTER_NOKEY) {
            ended = true;
            continue;
        }
        if (ended) return "FREE AGENT AFTER THE LAST";
        if (!keyallowed(key, players)) return "FREE AGENT NAMES NO PLAYER";
        if (!once(key)) return "KEY STANDS TWICE";
    }
    return nullptr;
}

const char* ROSTER_checkcreated(const uint8_t* created)
{
    for (uint32_t n = 0; n < ROSTER_CREATEDPLAYERS; n++) {
        uint8_t jersey = created[n * ROSTER_PLAYERBYTES + PLAYER_JERSEY];
        if (jersey != PLAYER_NOJERSEY && (jersey < 1 || jersey > 99)) return "BAD CREATED JERSEY";
    }
    return nullptr;
}

void ROSTER_useedits(int32_t mode, int16_t saveslot)
{
    EditsState& e = ROSTER_edits;
    // Copies loaded before go back to their own slot first.
    storeedits();
    storecreated();
    e.loaded = mode;
    if (mode != 1) return;
    e.rostslot = e.creaslot = saveslot;
    e.rost = readedits(saveslot);
    e.crea = readcreated(saveslot);
    if (!e.rost || !e.crea) {
        APP_report("ROSTER_useedits - OUT OF MEMORY\n");
        storeedits();
        storecreated();
        e.loaded = 0;
        return;
    }
    checkcopies(saveslot);
}

int32_t ROSTER_editsloaded()
{
    return ROSTER_edits.loaded;
}

void ROSTER_usecreated(int32_t mode, int16_t saveslot)
{
    EditsState& e = ROSTER_edits;
    storecreated();
    if (mode != 1) return;
    e.creaslot = saveslot;
    e.crea = readcreated(saveslot);
    if (!e.crea) {
        APP_report("ROSTER_usecreated - OUT OF MEMORY\n");
        e.creaslot = NOSLOT;
        return;
    }
    if (const char* problem = ROSTER_checkcreated(e.crea)) {
        APP_report("ROSTER_usecreated - %s, REBUILT FROM THE ROSTER FILE\n", problem);
        int32_t loaded = e.loaded;
        e.loaded = 0;
        ROSTER_rebuildedits(saveslot, activeform(), true);
        e.loaded = loaded;
    }
}

void ROSTER_initedits(int16_t saveslot, int32_t kind)
{
    ROSTER_rebuildedits(saveslot, kind, false);
}

const uint8_t* ROSTER_editsdata()
{
    return ROSTER_edits.rost;
}

const uint8_t* ROSTER_createddata()
{
    return ROSTER_edits.crea;
}
