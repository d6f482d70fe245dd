// The player-key maps: for every roster-file key and every created key, the
// team it plays for and its roster slot (a free agent's list index), and the
// record and walk order of the league's players built on them.
#include "game/team.h"
#include "league/roster.h"
#include "league/rosteredits.h"
#include "league/statint.h"
#include "platform/heap.h"
#include "platform/report.h"

#include <cstring>

namespace {

struct KeyMaps {
    uint8_t* teams = nullptr; // (M + 128) bytes each, created keys after the file's
    uint8_t* slots = nullptr;
    uint32_t players = 0; // M
    uint32_t heap = 0;    // the heap's life they were made in
};
KeyMaps maps;

// Built, and in the heap that is up now.
bool built()
{
    return maps.teams != nullptr && maps.heap == MEM_generation();
}

// The map index of a key, or -1 when the maps hold none for it.
int32_t keyindex(uint16_t key)
{
    if (!built() || key == ROSTER_NOKEY) return -1;
    if (key & ROSTER_CREATEDKEY) {
        uint32_t n = key & ~ROSTER_CREATEDKEY;
        return n < ROSTER_CREATEDPLAYERS ? static_cast<int32_t>(maps.players + n) : -1;
    }
    return key < maps.players ? key : -1;
}

void place(uint16_t key, uint8_t team, uint8_t slot)
{
    int32_t i = keyindex(key);
    if (i < 0) return;
    maps.teams[i] = team;
    maps.slots[i] = slot;
}

bool intheleague(int32_t i)
{
    return maps.teams[i] != KEYMAP_NOTEAM || maps.slots[i] != KEYMAP_NOTEAM;
}

// In the game, the keys of side 0 then side 1.
int32_t nextingame(int32_t key)
{
    bool found = key < 0;
    for (const InGameTeam& team : GAME_teams)
        for (uint16_t k : team.keys) {
            if (k == ROSTER_NOKEY) continue;
            if (found) return k;
            if (k == key) found = true;
        }
    return -1;
}

} // namespace

void ROSTER_buildkeymaps()
{
    ROSTER_freekeymaps();
    const RosterHeader* header = ROSTER_fileheader();
    maps.players = header != nullptr ? header->players : 0;
    maps.heap = MEM_generation();
    uint32_t size = maps.players + ROSTER_CREATEDPLAYERS;
    maps.teams = static_cast<uint8_t*>(MEM_alloc(0, size));
    maps.slots = static_cast<uint8_t*>(MEM_alloc(0, size));
    if (maps.teams == nullptr || maps.slots == nullptr) {
        APP_report("ROSTER_buildkeymaps - OUT OF MEMORY\n");
        ROSTER_freekeymaps();
        return;
    }
    std::memset(maps.teams, KEYMAP_NOTEAM, size);
    std::memset(maps.slots, KEYMAP_NOTEAM, size);
    const LeagueTeamList& list = STAT_activelist();
    for (uint32_t i = 0; i < list.count && i < LEAGUE_TEAMS; i++) {
        uint16_t keys[ROSTER_SLOTS];
        ROSTER_getteamplayers(list.ids[i], keys);
        for (uint32_t k = 0; k < ROSTER_SLOTS; k++)
            place(keys[k], static_cast<uint8_t>(list.ids[i]), static_cast<uint8_t>(k));
    }
    if (&list == &TOUR_teams) return;
    for (uint32_t f = 0; f < ROSTER_CREATEDPLAYERS; f++) {
        uint16_t key = ROSTER_freeagent(f);
        if (key == ROSTER_NOKEY) break;
        place(key, KEYMAP_NOTEAM, static_cast<uint8_t>(f));
    }
}

void ROSTER_freekeymaps()
{
    // Maps a screen left built when the heap they lived in went are gone
    // with it: freeing them now would free the blocks of the new heap that
    // stand at their old addresses (a screen's ordering table, in the front
    // end's run of screens one after another).
    if (maps.heap == MEM_generation()) {
        MEM_free(0, maps.teams);
        MEM_free(0, maps.slots);
    }
    maps = {};
}

int32_t STAT_keymapsbuilt()
{
    return built() ? 1 : 0;
}

int32_t STAT_holdkeytables()
{
    if (built()) return 0;
    ROSTER_buildkeymaps();
    return 1;
}

void STAT_releasekeytables(int32_t flag)
{
    if (flag == 1) ROSTER_freekeymaps();
}

uint8_t ROSTER_teamofplayer(uint16_t key)
{
    int32_t i = keyindex(key);
    return i < 0 ? KEYMAP_NOTEAM : maps.teams[i];
}

uint8_t ROSTER_slotofplayer(uint16_t key)
{
    int32_t i = keyindex(key);
    return i < 0 ? KEYMAP_NOTEAM : maps.slots[i];
}

uint32_t STAT_findrecord(uint16_t key)
{
    int32_t i = keyindex(key);
    if (i < 0) return LEAGUE_NOSLOT;
    uint32_t team = maps.teams[i];
    uint32_t slot = maps.slots[i];
    if (team == KEYMAP_NOTEAM) return slot < ROSTER_CREATEDPLAYERS ? STAT_FREEAGENTRECORD + slot : LEAGUE_NOSLOT;
    if (slot >= ROSTER_SLOTS) return LEAGUE_NOSLOT;
    uint32_t leagueslot = STAT_leagueslot(team);
    // A team missing from the list keeps its own number where that names a record.
    if (leagueslot == LEAGUE_NOSLOT) leagueslot = team;
    return leagueslot < LEAGUE_TEAMS ? leagueslot * ROSTER_SLOTS + slot : LEAGUE_NOSLOT;
}

uint32_t STAT_recordindex(uint16_t key)
{
    uint32_t index = STAT_findrecord(key);
    return index == LEAGUE_NOSLOT ? 0 : index;
}

int32_t STAT_nextplayer(int32_t key)
{
    if (STAT_state.mode == STATMODE_GAME) return nextingame(key);
    if (!built()) return -1;
    uint16_t created = 0;
    if (key < 0 || !(key & ROSTER_CREATEDKEY)) {
        for (uint32_t k = key < 0 ? 0 : static_cast<uint32_t>(key) + 1; k < maps.players; k++)
            if (intheleague(static_cast<int32_t>(k))) return static_cast<int32_t>(k);
    } else {
        created = static_cast<uint16_t>(key);
    }
    if (STAT_state.mode != STATMODE_SEASON) return -1;
    for (uint32_t guard = 0; guard <= ROSTER_CREATEDPLAYERS; guard++) {
        created = ROSTER_nextcreated(created);
        if (created == 0) return -1;
        int32_t i = keyindex(created);
        if (i >= 0 && intheleague(i)) return created;
    }
    return -1;
}
