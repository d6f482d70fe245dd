// Team and player look-ups in the open roster file, with the save's roster
// edits and created players laid over the file's records.
#include "league/rosteredits.h"
#include "league/rosterint.h"
#include "league/stats.h"

#include <cstring>

namespace {

constexpr char DELETED_NAME[] = "DELETED";
constexpr uint8_t DELETED_WGT = 55;
constexpr uint8_t DELETED_HGT = 72;

// The one record behind ROSTER_getplayer: each call overwrites it, so a caller who needs two
// players at a time uses ROSTER_getplayerinto.
PlayerRecord playercopy;

bool roster_iscreated(uint16_t key)
{
    return key != ROSTER_NOKEY && (key & ROSTER_CREATEDKEY);
}

void roster_emptyrecord(PlayerRecord* out)
{
    std::memset(out->bytes, 0, ROSTER_PLAYERBYTES);
    out->bytes[PLAYER_JERSEY] = PLAYER_NOJERSEY;
    out->bytes[PLAYER_POSITION] = PLAYER_NOPOSITION;
}

// Unlike an empty record, this one leaves the jersey and position bytes at 0 instead of the
// no-player marks, and it has a name and a size to show.
void roster_deletedrecord(PlayerRecord* out)
{
    std::memset(out->bytes, 0, ROSTER_PLAYERBYTES);
    std::memcpy(out->bytes + PLAYER_NAME, DELETED_NAME, sizeof DELETED_NAME);
    out->bytes[PLAYER_WGT] = DELETED_WGT;
    out->bytes[PLAYER_HGT] = DELETED_HGT;
}

// The record a key names in the created-player table or the file; null when
// the key names none (a created key while no table is loaded, a key past
// the file's players, no file open).
const uint8_t* roster_source(uint16_t key)
{
    // The created bit picks the table, and the rest of the key is the index into it. Both branches
    // check the range before forming a pointer.
    if (roster_iscreated(key)) {
        uint32_t n = key & ~uint32_t{ROSTER_CREATEDKEY};
        const uint8_t* created = ROSTER_createddata();
        if (!created || n >= ROSTER_CREATEDPLAYERS) return nullptr;
        return created + n * ROSTER_PLAYERBYTES;
    }
    const RosterFile& file = ROSTER_state.file;
    if (!file.players || key >= file.header.players) return nullptr;
    return file.players + uint32_t{key} * ROSTER_PLAYERBYTES;
}

void roster_loadplayer(uint16_t key, PlayerRecord* out)
{
    // The deleted key stands for no stored record, so it is answered before any look-up.
    if (key == ROSTER_DELETEDKEY) {
        roster_deletedrecord(out);
        return;
    }
    const uint8_t* source = roster_source(key);
    if (!source) {
        roster_emptyrecord(out);
        return;
    }
    std::memcpy(out->bytes, source, ROSTER_PLAYERBYTES);
    // The record is already a copy, so laying the saved position over it leaves the file's data
    // alone. If no saved position is found, the file's own byte stays.
    if (ROSTER_editsloaded()) ROSTER_getsavedposition(key, &out->bytes[PLAYER_POSITION]);
}

} // namespace

// Counts 0 while no file is open, which makes the range checks in the functions below refuse every
// team.
uint32_t ROSTER_teamcount()
{
    return ROSTER_state.file.teams ? ROSTER_state.file.teamcount : 0;
}

const uint8_t* ROSTER_teamrecord(uint32_t team)
{
    if (team >= ROSTER_teamcount()) return nullptr;
    return ROSTER_state.file.teams + team * ROSTER_TEAMBYTES;
}

const char* ROSTER_teamname(uint32_t team)
{
    return team < ROSTER_teamcount() ? ROSTER_state.teamnames[team] : "";
}

// Returns the number of bytes copied; 0 means an unknown team, with out left untouched.
uint32_t ROSTER_getteaminfo(uint32_t team, uint8_t* out)
{
    const uint8_t* record = ROSTER_teamrecord(team);
    if (!record) return 0;
    std::memcpy(out, record, TEAM_INFOBYTES);
    return TEAM_INFOBYTES;
}

uint32_t ROSTER_getteamplayers(uint32_t team, uint16_t* keys)
{
    const uint8_t* record = ROSTER_teamrecord(team);
    if (!record) {
        // All slots are emptied for an unknown team, so a caller who ignores the 0 result still
        // reads no stale keys.
        for (uint32_t slot = 0; slot < ROSTER_SLOTS; slot++)
            keys[slot] = ROSTER_NOKEY;
        return 0;
    }
    const uint8_t* source = record + TEAM_KEYS;
    // With edits loaded, the team's keys come entirely from its edit row; file and edits are not
    // mixed slot by slot.
    const uint8_t* edits = ROSTER_editsloaded() ? ROSTER_editsdata() : nullptr;
    if (edits) {
        uint32_t row = SEAS_teamslot(team);
        if (row >= ROSTER_LEAGUETEAMS) row = 0;
        source = edits + EDITS_KEYS + row * ROSTER_KEYBYTES;
    }
    for (uint32_t slot = 0; slot < ROSTER_SLOTS; slot++)
        keys[slot] = static_cast<uint16_t>(BYTES_le16(source + 2 * slot));
    return ROSTER_KEYBYTES;
}

const PlayerRecord* ROSTER_getplayer(uint16_t key)
{
    roster_loadplayer(key, &playercopy);
    return &playercopy;
}

void ROSTER_getplayerinto(uint16_t key, PlayerRecord* out)
{
    // For the empty key only the two marks are written and the other bytes of out keep their old
    // contents, whereas ROSTER_getplayer clears the whole record.
    if (key == ROSTER_NOKEY) {
        out->bytes[PLAYER_JERSEY] = PLAYER_NOJERSEY;
        out->bytes[PLAYER_POSITION] = PLAYER_NOPOSITION;
        return;
    }
    roster_loadplayer(key, out);
}

// The stored name may fill its field without a terminator, so out needs PLAYER_NAMEBYTES + 1
// bytes.
void ROSTER_playername(const PlayerRecord* record, char* out)
{
    std::memcpy(out, record->bytes + PLAYER_NAME, PLAYER_NAMEBYTES);
    out[PLAYER_NAMEBYTES] = '\0';
}
