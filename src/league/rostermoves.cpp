// Signings, releases and trades on the two game team records: everything is
// checked before anything changes, then the season records move with their
// players and the teams' edit rows are stored.
#include "game/team.h"
#include "league/rostereditsint.h"
#include "league/statint.h"
#include "league/stats.h"
#include "platform/bytes.h"

#include <cstring>
#include <utility>

namespace {

bool validside(int32_t side)
{
    return side == 0 || side == 1;
}

// The edit row of a side's team, LEAGUE_NOSLOT when no edits are loaded or
// the team is not in the active list.
uint32_t siderow(int32_t side)
{
    // The side is checked first because it indexes GAME_teams in the next statement.
    if (!validside(side) || !ROSTER_edits.loaded || !ROSTER_edits.rost) return LEAGUE_NOSLOT;
    uint32_t row = STAT_leagueslot(GAME_teams[side].info[0]);
    return row < EDITS_ROWS ? row : LEAGUE_NOSLOT;
}

// Season records move only in season mode, as the store's own moves do.
uint8_t* seasonchunk()
{
    return STAT_state.mode == STATMODE_SEASON ? STAT_state.chunk : nullptr;
}

// The same number addresses a slot in the edit rows and its season record, so both can be moved
// with one index. Free agents' records follow their list index from STAT_FREEAGENTRECORD.
uint32_t recordof(uint32_t row, uint32_t slot)
{
    return row * ROSTER_SLOTS + slot;
}

// The slot is zeroed first and marked after, because the jersey and position marks lie inside the
// cleared bytes.
void emptyslot(InGameTeam& team, uint32_t slot)
{
    team.keys[slot] = ROSTER_NOKEY;
    std::memset(team.players[slot], 0, TEAM_PLAYERBYTES);
    team.players[slot][PLAYER_JERSEY] = PLAYER_NOJERSEY;
    team.players[slot][PLAYER_POSITION] = PLAYER_NOPOSITION;
}

// The index found is also the offset of the player's season record from STAT_FREEAGENTRECORD.
int32_t freeagentindex(uint16_t key)
{
    uint32_t count = ROSTER_freeagentcount();
    for (uint32_t i = 0; i < count; i++)
        if (ROSTER_freeagent(i) == key) return static_cast<int32_t>(i);
    return -1;
}

// Searches the rows of the whole league, so a player held by a team outside the current game is
// found too. The edits must be present; ROSTER_signplayer makes sure of that through siderow.
bool inrows(uint16_t key)
{
    for (uint32_t at = 0; at < EDITS_SLOTS; at++)
        if (ROSTER_editkey(ROSTER_edits.rost, at) == key) return true;
    return false;
}

// A key that names a player who can join a team: a record of the file or a
// used created player.
bool signable(uint16_t key)
{
    if (key == ROSTER_NOKEY || key == ROSTER_DELETEDKEY) return false;
    if (key & ROSTER_CREATEDKEY) {
        uint32_t n = key & ~uint32_t{ROSTER_CREATEDKEY};
        const uint8_t* created = ROSTER_edits.crea;
        return created && n < ROSTER_CREATEDPLAYERS &&
               created[n * ROSTER_PLAYERBYTES + PLAYER_JERSEY] != PLAYER_NOJERSEY;
    }
    const RosterHeader* header = ROSTER_fileheader();
    return header && key < header->players;
}

} // namespace

// Copies a side's keys and position bytes into its edit row. Season records are not moved here, so
// a caller that shifts players has to move those itself.
int32_t ROSTER_storeteam(int32_t side)
{
    uint32_t row = siderow(side);
    if (row == LEAGUE_NOSLOT) return 0;
    const InGameTeam& team = GAME_teams[side];
    for (uint32_t slot = 0; slot < ROSTER_SLOTS; slot++) {
        uint32_t at = recordof(row, slot);
        uint16_t key = team.keys[slot];
        ROSTER_seteditkey(ROSTER_edits.rost, at, key);
        ROSTER_edits.rost[EDITS_POSITIONS + at] =
            key == ROSTER_NOKEY ? PLAYER_NOPOSITION : ROSTER_editposition(team.players[slot][PLAYER_POSITION]);
    }
    return 1;
}

int32_t ROSTER_tradeplayers(uint32_t a, uint32_t b)
{
    uint32_t rowa = siderow(0);
    uint32_t rowb = siderow(1);
    // Both sides must map to different rows and both slots must hold a player. One player goes for
    // one, so neither team's size changes and no gap appears in the rows.
    if (rowa == LEAGUE_NOSLOT || rowb == LEAGUE_NOSLOT || rowa == rowb || a >= ROSTER_SLOTS || b >= ROSTER_SLOTS)
        return 0;
    InGameTeam& one = GAME_teams[0];
    InGameTeam& two = GAME_teams[1];
    if (one.keys[a] == ROSTER_NOKEY || two.keys[b] == ROSTER_NOKEY) return 0;

    if (STAT_state.chunk) {
        STAT_swapplaces(STAT_state.chunk, recordof(rowa, a), recordof(rowb, b));
        STAT_seal();
    }
    std::swap(one.keys[a], two.keys[b]);
    std::swap(one.players[a], two.players[b]);
    ROSTER_storeteam(0);
    ROSTER_storeteam(1);
    return 1;
}

int32_t ROSTER_releaseplayer(int32_t side, uint32_t slot)
{
    uint32_t row = siderow(side);
    if (row == LEAGUE_NOSLOT || slot >= ROSTER_SLOTS) return 0;
    InGameTeam& team = GAME_teams[side];
    uint16_t key = team.keys[slot];
    if (key == ROSTER_NOKEY) return 0;

    if (uint8_t* chunk = seasonchunk()) {
        // A player keeps his season record only if he is already on the free-agent list at this
        // point. This function does not list him, so a caller who wants the record kept adds him
        // first.
        int32_t agent = freeagentindex(key);
        if (agent >= 0)
            STAT_moveplace(chunk, recordof(row, slot), STAT_FREEAGENTRECORD + static_cast<uint32_t>(agent));
        else
            STAT_clearplace(chunk, recordof(row, slot), 0); // his returner entries leave with him
        // The moves run upwards, each filling the place the one before has vacated: with slot 10
        // released, 11 goes to 10, then 12 to 11. This has to come before the keys shift below, as
        // it reads them at their old slots.
        for (uint32_t j = slot + 1; j < ROSTER_SLOTS; j++)
            if (team.keys[j] != ROSTER_NOKEY) STAT_moveplace(chunk, recordof(row, j), recordof(row, j - 1));
        STAT_seal();
    }
    for (uint32_t j = slot; j + 1 < ROSTER_SLOTS; j++) {
        team.keys[j] = team.keys[j + 1];
        std::memcpy(team.players[j], team.players[j + 1], TEAM_PLAYERBYTES);
    }
    // After the shift the last slot still holds a copy of the player now one slot lower, so it is
    // emptied.
    emptyslot(team, ROSTER_SLOTS - 1);
    ROSTER_storeteam(side);
    return 1;
}

int32_t ROSTER_signplayer(int32_t side, uint16_t key, int32_t fromfreeagency)
{
    uint32_t row = siderow(side);
    // The key must name a real player and stand in no team's row, which keeps each player on one
    // team.
    if (row == LEAGUE_NOSLOT || !signable(key) || inrows(key)) return 0;
    int32_t agent = freeagentindex(key);
    // A listed player signs only from free agency, so that no key stands twice.
    if ((fromfreeagency != 0) != (agent >= 0)) return 0;
    InGameTeam& team = GAME_teams[side];
    // The team's size is also its first empty slot, so the new player goes straight after the
    // others; a full team is refused.
    uint32_t slot = ROSTER_teamsize(side);
    if (slot >= ROSTER_SLOTS) return 0;

    PlayerRecord record;
    ROSTER_getplayerinto(key, &record);
    team.keys[slot] = key;
    std::memcpy(team.players[slot], record.bytes, TEAM_PLAYERBYTES);
    if (uint8_t* chunk = seasonchunk()) {
        if (agent >= 0) {
            uint32_t from = STAT_FREEAGENTRECORD + static_cast<uint32_t>(agent);
            STAT_moveplace(chunk, from, recordof(row, slot));
            // The list still includes the signed player here, so the count covers the old last
            // record. With agent 4 of 10, his record leaves first, then 5 goes to 4 and so on up
            // to 9 to 8.
            uint32_t count = ROSTER_freeagentcount();
            for (uint32_t g = static_cast<uint32_t>(agent) + 1; g < count; g++)
                STAT_moveplace(chunk, STAT_FREEAGENTRECORD + g, STAT_FREEAGENTRECORD + g - 1);
        } else {
            // A player from outside the list has no record to bring, so the slot's record is reset
            // for his position.
            STAT_resetplayer(team.info[0], slot, record.bytes[PLAYER_POSITION]);
        }
        STAT_seal();
    }
    // Removed only after the season records have moved, since those moves rely on the old indexes
    // and count.
    if (agent >= 0) ROSTER_removefreeagent(key);
    ROSTER_storeteam(side);
    return 1;
}

uint32_t ROSTER_teamsize(int32_t side)
{
    if (!validside(side)) return 0;
    uint32_t size = 0;
    // Stops at the first empty key, so this equals the number of players only while the keys are
    // packed. ROSTER_releaseplayer closes its gap for that reason.
    while (size < ROSTER_SLOTS && GAME_teams[side].keys[size] != ROSTER_NOKEY)
        size++;
    return size;
}

void ROSTER_positioncounts(int32_t side, uint8_t* counts)
{
    // The caller's array needs ROSTER_POSITIONCOUNTERS bytes; it is cleared even for an invalid
    // side, which then reads as no players.
    std::memset(counts, 0, ROSTER_POSITIONCOUNTERS);
    if (!validside(side)) return;
    const InGameTeam& team = GAME_teams[side];
    for (uint32_t slot = 0; slot < ROSTER_SLOTS; slot++) {
        if (team.keys[slot] == ROSTER_NOKEY) continue;
        uint8_t code = team.players[slot][PLAYER_POSITION] & PLAYER_POSITIONMASK;
        // Codes beyond the counters are left out, so the sum can be smaller than the team's size.
        if (code < ROSTER_POSITIONCOUNTERS) counts[code]++;
    }
}
