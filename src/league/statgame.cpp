// The game's own statistics (the per-play logs, the team and player words of
// the two game team records) and what carries them into the season: adding
// a finished game, returner credits, and players moving between records.
#include "game/state.h"
#include "game/team.h"
#include "league/statint.h"
#include "league/statrec.h"
#include "onfield/phys.h"
#include "platform/bytes.h"

#include <cstring>

namespace {

// The most entries one team's log takes; later ones are dropped until STAT_clearplaylists empties
// it.
constexpr uint32_t PLAYLOG = 30;
constexpr int32_t GAMETEAMWORDS = 23;

// The pass zones a team record counts.
constexpr int32_t PASSZONES = 6;

bool validside(int32_t side)
{
    return side == 0 || side == 1;
}

// Yardage may be negative; every other game word is clamped to 0.
bool signedstat(int32_t id)
{
    return id == 5 || id == 10 || id == 14 || id == 16 || id == 24;
}

void logentry(int32_t side, int32_t slot, int32_t id, int32_t value)
{
    if (!validside(side)) return;
    // While the down is 0, only ids 32 to 34 are logged.
    if (GAME_play.down == 0 && (id < 32 || id > 34)) return;
    InGameTeam& team = GAME_teams[side];
    if (team.playstatcount >= PLAYLOG) return;
    TeamPlayStat& entry = team.playstats[team.playstatcount++];
    entry.rosterslot = static_cast<uint8_t>(slot);
    entry.stat = static_cast<uint8_t>(id);
    entry.value = static_cast<int16_t>(value);
}

// The word is unsigned but takes negative deltas by wrapping: 5 with -8 added is stored as 65533,
// which reads as -3 when taken as an int16_t. Ids outside 0 to 22 are ignored.
void addword(int32_t side, int32_t id, int32_t delta)
{
    if (!validside(side) || id < 0 || id >= GAMETEAMWORDS) return;
    uint16_t& word = GAME_teams[side].teamstats[id];
    word = static_cast<uint16_t>(word + delta);
}

// Wraps in 16 bits like addword, but on the little-endian words of a stored record, so negative
// yards subtract correctly.
void addu16(uint8_t* at, int32_t delta)
{
    BYTES_putle16(at, static_cast<uint16_t>(BYTES_le16(at) + delta));
}

// The entry a roster slot holds among a team's entries of that kind, or null.
uint8_t* heldentry(uint8_t* chunk, uint32_t leagueslot, int32_t id, uint32_t slot)
{
    uint32_t count = 0;
    uint8_t* entries = STAT_returners(chunk, leagueslot, id, &count);
    for (uint32_t e = 0; e < count; e++)
        if (BYTES_le16(entries + e * RET_BYTES + RET_SLOT) == slot) return entries + e * RET_BYTES;
    return nullptr;
}

// A free entry: slot 127, or one that has neither returns nor yards.
uint8_t* freeentry(uint8_t* chunk, uint32_t leagueslot, int32_t id)
{
    // Two passes, so an entry marked free is used before one that still names a roster slot but
    // has no returns or yards. Null means the team has no room for this kind.
    uint32_t count = 0;
    uint8_t* entries = STAT_returners(chunk, leagueslot, id, &count);
    for (uint32_t e = 0; e < count; e++) {
        uint8_t* entry = entries + e * RET_BYTES;
        if (BYTES_le16(entry + RET_SLOT) == RET_FREE) return entry;
    }
    for (uint32_t e = 0; e < count; e++) {
        uint8_t* entry = entries + e * RET_BYTES;
        if (BYTES_le16(entry + RET_RETURNS) == 0 && BYTES_le16(entry + RET_YARDS) == 0) return entry;
    }
    return nullptr;
}

// Adds to the entry the roster slot already holds, or opens one when there is at least one return
// to record. Unlike freeentry, it opens only entries marked RET_FREE and never takes over another
// slot's empty one. With none free, the credit is dropped.
void credit(uint8_t* chunk, uint32_t leagueslot, uint32_t slot, int32_t id, int32_t returns, int32_t yards,
            int32_t touchdowns)
{
    uint8_t* entry = heldentry(chunk, leagueslot, id, slot);
    if (entry == nullptr && returns != 0) {
        uint32_t count = 0;
        uint8_t* entries = STAT_returners(chunk, leagueslot, id, &count);
        for (uint32_t e = 0; e < count && entry == nullptr; e++)
            if (BYTES_le16(entries + e * RET_BYTES + RET_SLOT) == RET_FREE) entry = entries + e * RET_BYTES;
        if (entry == nullptr) return;
        // A freed entry still holds its former owner's numbers, since takereturns resets only the
        // slot, so it is zeroed before anything is added.
        std::memset(entry, 0, RET_BYTES);
        BYTES_putle16(entry + RET_SLOT, slot);
    }
    // Reached with no entry when the player has none and brings no returns either.
    if (entry == nullptr) return;
    addu16(entry + RET_RETURNS, returns);
    addu16(entry + RET_YARDS, yards);
    addu16(entry + RET_TDS, touchdowns);
}

// A returner's entries of both kinds as they leave a team.
struct HeldReturns {
    // Index 0 is kick returns and 1 punt returns; takereturns and givereturns must keep the same
    // order.
    bool held[2];
    uint8_t values[2][RET_BYTES];
};

// Copies the entries out and marks the originals free in one go, so the result is the only valid
// copy until givereturns stores it. A slot out of range gives a result with nothing held, which
// givereturns passes over.
HeldReturns takereturns(uint8_t* chunk, uint32_t leagueslot, uint32_t slot)
{
    HeldReturns out = {};
    if (leagueslot >= LEAGUE_TEAMS || slot >= ROSTER_SLOTS) return out;
    const int32_t kinds[2] = {STAT_KICKRETURNS, STAT_PUNTRETURNS};
    for (int32_t k = 0; k < 2; k++) {
        uint8_t* entry = heldentry(chunk, leagueslot, kinds[k], slot);
        if (entry == nullptr) continue;
        out.held[k] = true;
        std::memcpy(out.values[k], entry, RET_BYTES);
        BYTES_putle16(entry + RET_SLOT, RET_FREE);
    }
    return out;
}

void givereturns(uint8_t* chunk, const HeldReturns& returns, uint32_t leagueslot, uint32_t slot)
{
    if (leagueslot >= LEAGUE_TEAMS || slot >= ROSTER_SLOTS) return;
    const int32_t kinds[2] = {STAT_KICKRETURNS, STAT_PUNTRETURNS};
    for (int32_t k = 0; k < 2; k++) {
        if (!returns.held[k]) continue;
        uint8_t* entry = freeentry(chunk, leagueslot, kinds[k]);
        // With no room on the new team, this kind of return is lost, since the old entry has
        // already been freed.
        if (entry == nullptr) continue;
        std::memcpy(entry, returns.values[k], RET_BYTES);
        // The copied bytes still carry the roster slot the player left, so the new one is written
        // over it.
        BYTES_putle16(entry + RET_SLOT, slot);
    }
}

// Where a key's record lives: its record number, league slot and roster slot.
struct Place {
    // LEAGUE_NOSLOT here means there is no such place, and callers test it before they touch a
    // record. For team players, record = leagueslot * ROSTER_SLOTS + slot.
    uint32_t record = LEAGUE_NOSLOT;
    uint32_t leagueslot = LEAGUE_NOSLOT; // none for a free agent
    uint32_t slot = 0;
};

Place placeofkey(uint16_t key)
{
    Place place;
    place.record = STAT_findrecord(key);
    // Team records come first, ROSTER_SLOTS to a team, so division gives the league slot and the
    // remainder the roster slot: record ROSTER_SLOTS + 3 is slot 3 of league slot 1. From
    // STAT_FREEAGENTRECORD on, only the record number is set.
    if (place.record < STAT_FREEAGENTRECORD) {
        place.leagueslot = place.record / ROSTER_SLOTS;
        place.slot = place.record % ROSTER_SLOTS;
    }
    return place;
}

// The record at a team (255: the free agents) and slot.
Place placeat(uint32_t team, uint32_t slot)
{
    Place place;
    if (team == KEYMAP_NOTEAM) {
        // A slot past the free agents' records leaves the place empty, as does an unknown team or
        // a roster slot out of range below.
        if (slot < ROSTER_CREATEDPLAYERS) place.record = STAT_FREEAGENTRECORD + slot;
        return place;
    }
    uint32_t leagueslot = STAT_leagueslot(team);
    if (leagueslot == LEAGUE_NOSLOT || slot >= ROSTER_SLOTS) return place;
    place.leagueslot = leagueslot;
    place.slot = slot;
    place.record = leagueslot * ROSTER_SLOTS + slot;
    return place;
}

void addplayers(uint8_t* chunk, int32_t side, uint32_t leagueslot)
{
    for (uint32_t slot = 0; slot < TEAM_ROSTER; slot++) {
        if (GAME_teams[side].keys[slot] == ROSTER_NOKEY) continue;
        // One player's game words laid out as bytes, two to each stat, the form the per-player
        // STAT_addgame takes.
        uint8_t line[2 * STAT_PLAYERSTATS];
        STAT_gamewords(side, static_cast<int32_t>(slot), line);
        STAT_addgame(STAT_playerrecord(chunk, leagueslot * ROSTER_SLOTS + slot), line);
    }
}

void addreturns(uint8_t* chunk, int32_t side, uint32_t leagueslot)
{
    for (uint32_t slot = 0; slot < TEAM_ROSTER; slot++) {
        if (GAME_teams[side].keys[slot] == ROSTER_NOKEY) continue;
        const uint16_t* words = GAME_teams[side].stats[slot];
        // Each kind takes three words in a row: returns, yards, touchdowns. They are read as
        // signed so that lost yards reach credit as a negative number.
        for (int32_t id : {STAT_KICKRETURNS, STAT_PUNTRETURNS})
            credit(chunk, leagueslot, slot, id, static_cast<int16_t>(words[id]), static_cast<int16_t>(words[id + 1]),
                   static_cast<int16_t>(words[id + 2]));
    }
}

} // namespace

void STAT_logplaystat(int32_t side, int32_t slot, int32_t id, int32_t value)
{
    logentry(side, slot, id, value);
}

void STAT_logplaystat2(int32_t side, int32_t slot, int32_t id, int32_t value)
{
    logentry(side, slot, id, value);
}

void STAT_addteamstat(int32_t side, int32_t id, int32_t delta)
{
    if (id >= 23 && id <= 26) return;
    // While the down is 0, only ids 8, 9, 13 and 14 count. STAT_addteamstatalways is the way past
    // this test.
    if (GAME_play.down == 0 && id != 8 && id != 9 && id != 13 && id != 14) return;
    addword(side, id, delta);
}

void STAT_passzone(int32_t side, int32_t zone)
{
    if (!validside(side) || zone < 0 || zone >= PASSZONES) return;
    ++GAME_teams[side].passzones[zone];
}

void STAT_addteamstatalways(int32_t side, int32_t id, int32_t delta)
{
    if (id >= 23 && id <= 26) return;
    addword(side, id, delta);
}

void STAT_addplayerstat(int32_t side, int32_t slot, int32_t id, int32_t delta)
{
    if (!validside(side) || slot < 0 || slot >= static_cast<int32_t>(TEAM_ROSTER) || id < 0 || id >= STAT_PLAYERSTATS)
        return;
    uint16_t* words = GAME_teams[side].stats[slot];
    words[id] = static_cast<uint16_t>(words[id] + delta);
    // Set on each accepted call, even for a delta of 0, so word 0 is a mark rather than a total; a
    // delta given for id 0 is overwritten with 1.
    words[0] = 1;
}

// Empties the per-play lists only. The game's totals stay, and STAT_cleargame is what clears both.
void STAT_clearplaylists()
{
    for (InGameTeam& team : GAME_teams) {
        team.playstatcount = 0;
        std::memset(team.playstats, 0, sizeof team.playstats);
        std::memset(team.playteamstats, 0, sizeof team.playteamstats);
    }
}

void STAT_cleargame()
{
    for (InGameTeam& team : GAME_teams) {
        std::memset(team.stats, 0, sizeof team.stats);
        std::memset(team.teamstats, 0, sizeof team.teamstats);
        std::memset(team.passzones, 0, sizeof team.passzones);
    }
    STAT_clearplaylists();
    std::memset(STAT_state.counts, 0, sizeof STAT_state.counts);
}

int32_t STAT_yardsbetween(int32_t from, int32_t to)
{
    return PHYS_yardsbetween(from, to);
}

void STAT_countbyte(int32_t side, int32_t index)
{
    if (!validside(side) || index < 0 || index >= STAT_COUNTBYTES) return;
    STAT_state.counts[side][index]++;
}

// An index out of range reads as 0, the same as something not yet counted.
uint8_t STAT_getcountbyte(int32_t side, int32_t index)
{
    if (!validside(side) || index < 0 || index >= STAT_COUNTBYTES) return 0;
    return STAT_state.counts[side][index];
}

// The caller names the league slot and the key gives only the roster slot. A key that belongs to
// no team is not credited.
void STAT_creditreturns(uint32_t leagueslot, uint16_t key, int32_t id, int32_t returns, int32_t yards,
                        int32_t touchdowns)
{
    uint8_t* chunk = STAT_state.chunk;
    if (chunk == nullptr || leagueslot >= LEAGUE_TEAMS || (id != STAT_KICKRETURNS && id != STAT_PUNTRETURNS)) return;
    // The key tables are held only once the arguments have passed, so the early return above owes
    // no release; from here on the release must be reached.
    int32_t held = STAT_holdkeytables();
    uint32_t slot = ROSTER_slotofplayer(key);
    if (ROSTER_teamofplayer(key) != KEYMAP_NOTEAM && slot < ROSTER_SLOTS)
        credit(chunk, leagueslot, slot, id, returns, yards, touchdowns);
    STAT_releasekeytables(held);
}

// Carries both sides of the finished game into the season chunk: player lines, team words, then
// returns. Each call adds the whole game again, so it must run once per game.
void STAT_addgame()
{
    uint8_t* chunk = STAT_state.chunk;
    if (chunk == nullptr) return;
    // Cleans the game records themselves, before the loop below, so that the player lines and the
    // returner entries are both built from the same clamped words.
    for (InGameTeam& team : GAME_teams)
        for (auto& words : team.stats)
            for (int32_t id = 0; id < STAT_PLAYERSTATS; id++)
                if (static_cast<int16_t>(words[id]) < 0 && !signedstat(id)) words[id] = 0;

    int32_t held = STAT_holdkeytables();
    // Kept because the loop changes the shared mode for a moment, and the test after it needs the
    // real one.
    uint16_t mode = STAT_state.mode;
    for (int32_t side = 0; side < 2; side++) {
        uint32_t leagueslot = STAT_sideleagueslot(side);
        // A side with no league slot adds nothing; the other side is still counted.
        if (leagueslot == LEAGUE_NOSLOT) continue;
        addplayers(chunk, side, leagueslot);
        uint8_t* record = STAT_teamrecord(chunk, leagueslot);
        // STAT_teamstat is called with the mode set to the game, and the saved mode goes back
        // right after the loop. An exit added in between would leave the wrong mode behind.
        STAT_state.mode = STATMODE_GAME;
        for (int32_t id = 0; id < static_cast<int32_t>(STAT_TEAMWORDS); id++)
            addu16(record + 2 * id, STAT_teamstat(side, id));
        STAT_state.mode = mode;
        addreturns(chunk, side, leagueslot);
    }
    if (mode == STATMODE_SEASON) STAT_playersofweek();
    STAT_releasekeytables(held);
    // Comes after the last change to the chunk.
    STAT_seal();
}

// Overwrites the target's record and leaves the old record's bytes as they were; the returner
// entries, in contrast, leave the old team. Does nothing outside season mode.
void STAT_moveplayer(uint16_t key, uint32_t team, uint32_t slot)
{
    uint8_t* chunk = STAT_state.chunk;
    if (chunk == nullptr || STAT_state.mode != STATMODE_SEASON) return;
    int32_t held = STAT_holdkeytables();
    // Both places are worked out before anything moves, and while the key tables are held.
    Place from = placeofkey(key);
    Place to = placeat(team, slot);
    if (from.record != LEAGUE_NOSLOT && to.record != LEAGUE_NOSLOT && from.record != to.record) {
        std::memmove(STAT_playerrecord(chunk, to.record), STAT_playerrecord(chunk, from.record), STAT_RECORDBYTES);
        HeldReturns returns = takereturns(chunk, from.leagueslot, from.slot);
        givereturns(chunk, returns, to.leagueslot, to.slot);
    }
    STAT_releasekeytables(held);
}

// Unlike STAT_moveplayer this does not test the mode. If either key has no record, or both share
// one, nothing changes.
void STAT_swapplayers(uint16_t a, uint16_t b)
{
    uint8_t* chunk = STAT_state.chunk;
    if (chunk == nullptr) return;
    int32_t held = STAT_holdkeytables();
    Place pa = placeofkey(a);
    Place pb = placeofkey(b);
    if (pa.record != LEAGUE_NOSLOT && pb.record != LEAGUE_NOSLOT && pa.record != pb.record) {
        uint8_t swap[STAT_RECORDBYTES];
        std::memcpy(swap, STAT_playerrecord(chunk, pa.record), STAT_RECORDBYTES);
        std::memcpy(STAT_playerrecord(chunk, pa.record), STAT_playerrecord(chunk, pb.record), STAT_RECORDBYTES);
        std::memcpy(STAT_playerrecord(chunk, pb.record), swap, STAT_RECORDBYTES);
        // Both players' entries are taken before either is given back. For slots 4 and 9 of one
        // team, giving 4's returns to slot 9 first would leave two entries for slot 9, and the
        // second take could pick up the wrong one. It also frees room for both.
        HeldReturns ra = takereturns(chunk, pa.leagueslot, pa.slot);
        HeldReturns rb = takereturns(chunk, pb.leagueslot, pb.slot);
        givereturns(chunk, ra, pb.leagueslot, pb.slot);
        givereturns(chunk, rb, pa.leagueslot, pa.slot);
    }
    STAT_releasekeytables(held);
}

namespace {

// The league slot and roster slot of a record number (none for a free agent).
Place placeofrecord(uint32_t index)
{
    Place place;
    if (index >= STAT_PLAYERRECORDS) return place;
    place.record = index;
    if (index < STAT_FREEAGENTRECORD) {
        place.leagueslot = index / ROSTER_SLOTS;
        place.slot = index % ROSTER_SLOTS;
    }
    return place;
}

} // namespace

// Works like STAT_moveplayer but on the chunk passed in and by record number, so it needs neither
// the key tables nor the mode.
void STAT_moveplace(uint8_t* chunk, uint32_t from, uint32_t to)
{
    Place a = placeofrecord(from);
    Place b = placeofrecord(to);
    if (chunk == nullptr || a.record == LEAGUE_NOSLOT || b.record == LEAGUE_NOSLOT || from == to) return;
    std::memmove(STAT_playerrecord(chunk, to), STAT_playerrecord(chunk, from), STAT_RECORDBYTES);
    HeldReturns returns = takereturns(chunk, a.leagueslot, a.slot);
    givereturns(chunk, returns, b.leagueslot, b.slot);
}

// The same exchange as STAT_swapplayers by record number. The returns are again taken from both
// places before either is refilled.
void STAT_swapplaces(uint8_t* chunk, uint32_t a, uint32_t b)
{
    Place pa = placeofrecord(a);
    Place pb = placeofrecord(b);
    if (chunk == nullptr || pa.record == LEAGUE_NOSLOT || pb.record == LEAGUE_NOSLOT || a == b) return;
    uint8_t swap[STAT_RECORDBYTES];
    std::memcpy(swap, STAT_playerrecord(chunk, a), STAT_RECORDBYTES);
    std::memcpy(STAT_playerrecord(chunk, a), STAT_playerrecord(chunk, b), STAT_RECORDBYTES);
    std::memcpy(STAT_playerrecord(chunk, b), swap, STAT_RECORDBYTES);
    HeldReturns ra = takereturns(chunk, pa.leagueslot, pa.slot);
    HeldReturns rb = takereturns(chunk, pb.leagueslot, pb.slot);
    givereturns(chunk, ra, pb.leagueslot, pb.slot);
    givereturns(chunk, rb, pa.leagueslot, pa.slot);
}

void STAT_clearplace(uint8_t* chunk, uint32_t index, uint8_t position)
{
    Place place = placeofrecord(index);
    if (chunk == nullptr || place.record == LEAGUE_NOSLOT) return;
    uint8_t* record = STAT_playerrecord(chunk, index);
    std::memset(record, 0, STAT_RECORDBYTES);
    // Must follow the memset, which would wipe whatever this puts into the record.
    ROSTER_positiongroup(record, position);
    // The result is dropped on purpose: the call is made only to mark the place's returner entries
    // free.
    takereturns(chunk, place.leagueslot, place.slot);
}

// Clears a record of the current chunk by team and slot, in season mode only; team 255 reaches the
// free agents through placeat. Returner entries are not touched here, unlike in STAT_clearplace.
void STAT_resetplayer(uint32_t team, uint32_t slot, uint8_t position)
{
    uint8_t* chunk = STAT_state.chunk;
    if (chunk == nullptr || STAT_state.mode != STATMODE_SEASON) return;
    Place place = placeat(team, slot);
    if (place.record == LEAGUE_NOSLOT) return;
    uint8_t* record = STAT_playerrecord(chunk, place.record);
    std::memset(record, 0, STAT_RECORDBYTES);
    ROSTER_positiongroup(record, position);
}
