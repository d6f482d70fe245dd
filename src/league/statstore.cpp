// The statistics store's league mode, the mapping of "STAT" in the current
// save, the building of the records' kinds and returner slots, and the
// repairs of stored values that are used as indices.
#include "frontend/saveslot.h"
#include "game/resume.h"
#include "league/roster.h"
#include "league/rosteredits.h"
#include "league/season.h"
#include "league/statint.h"
#include "league/statrec.h"
#include "platform/bytes.h"
#include "platform/report.h"
#include "platform/save.h"

#include <cstring>

// Ties the current save's statistics chunk to a league mode and lays out which player or team owns
// which record in it. STAT_setleaguemode stores the mode, fetches the chunk and then either
// repairs a built one or has STAT_buildindex fill it from the rosters; the marker word tells the
// two apart. Record addresses follow a team's place in the active team list, so that list must be
// filled before a build and keep its order afterwards. STAT_release seals the chunk, drops the
// pointer and remembers the mode it leaves.
StatState STAT_state;
LeagueTeamList SEAS_leagueteams = {};

namespace {

// The position of the player a record belongs to, or PLAYER_NOPOSITION.
uint8_t recordposition(uint32_t index)
{
    // Undoes the numbering of STAT_buildindex: record 2 * ROSTER_SLOTS + 5 is roster slot 5 of the
    // third listed team. Records from STAT_FREEAGENTRECORD on have an owner only in season mode.
    uint16_t key = ROSTER_NOKEY;
    if (index >= STAT_FREEAGENTRECORD) {
        if (STAT_state.mode == STATMODE_SEASON) key = ROSTER_freeagent(index - STAT_FREEAGENTRECORD);
    } else {
        const LeagueTeamList& list = STAT_activelist();
        uint32_t leagueslot = index / ROSTER_SLOTS;
        if (leagueslot < list.count && leagueslot < LEAGUE_TEAMS) {
            uint16_t keys[ROSTER_SLOTS];
            ROSTER_getteamplayers(list.ids[leagueslot], keys);
            key = keys[index % ROSTER_SLOTS];
        }
    }
    if (key == ROSTER_NOKEY) return PLAYER_NOPOSITION;
    return ROSTER_getplayer(key)->bytes[PLAYER_POSITION];
}

// A saved chunk is outside data: kinds and returner slots are indices.
void repair(uint8_t* chunk)
{
    for (uint32_t r = 0; r < STAT_PLAYERRECORDS; r++) {
        uint8_t* record = STAT_playerrecord(chunk, r);
        uint16_t kind = BYTES_le16(record + STAT_KINDAT);
        if (kind < STAT_KINDS) continue;
        // Without a known owner the record falls back to kind 0, which is still a valid index.
        uint8_t position = recordposition(r);
        BYTES_putle16(record + STAT_KINDAT, position == PLAYER_NOPOSITION ? 0 : ROSTER_groupof(position));
        APP_report("STAT_setleaguemode - RECORD %u KIND %u SET AGAIN\n", r, kind);
    }
    // One stride covers kick and punt entries alike. RET_FREE is let through because it marks an
    // entry without a returner.
    for (uint32_t at = STAT_KICKRETAT; at < STAT_MARKERAT; at += RET_BYTES) {
        uint16_t slot = BYTES_le16(chunk + at + RET_SLOT);
        if (slot < ROSTER_SLOTS || slot == RET_FREE) continue;
        BYTES_putle16(chunk + at + RET_SLOT, RET_FREE);
        APP_report("STAT_setleaguemode - RETURNER SLOT %u FREED\n", slot);
    }
}

} // namespace

const LeagueTeamList& STAT_activelist()
{
    const StatState& s = STAT_state;
    // A game goes on using the list of the mode released before it, so a tournament game still
    // counts by tournament slots.
    bool tournament = s.mode == STATMODE_TOURNAMENT || (s.mode == STATMODE_GAME && s.previous == STATMODE_TOURNAMENT);
    return tournament ? TOUR_teams : SEAS_leagueteams;
}

uint32_t STAT_leagueslot(uint32_t team)
{
    const LeagueTeamList& list = STAT_activelist();
    for (uint32_t i = 0; i < list.count && i < LEAGUE_TEAMS; i++)
        if (list.ids[i] == team) return i;
    return LEAGUE_NOSLOT;
}

uint32_t SEAS_teamslot(uint32_t team)
{
    uint32_t slot = STAT_leagueslot(team);
    // An unlisted team gets slot 0, the same answer as the first team; only STAT_leagueslot tells
    // the two apart.
    return slot == LEAGUE_NOSLOT ? 0 : slot;
}

uint8_t* STAT_playerrecord(uint8_t* chunk, uint32_t index)
{
    return chunk + index * STAT_RECORDBYTES;
}

uint8_t* STAT_teamrecord(uint8_t* chunk, uint32_t leagueslot)
{
    return chunk + STAT_TEAMSAT + leagueslot * STAT_TEAMWORDS * 2;
}

uint8_t* STAT_returners(uint8_t* chunk, uint32_t leagueslot, int32_t id, uint32_t* count)
{
    // Kick ids have two entries a team and punt ids one: league slot 3 owns kick entries 6 and 7
    // but punt entry 3.
    if (id < STAT_PUNTRETURNS) {
        *count = 2;
        return chunk + STAT_KICKRETAT + leagueslot * 2 * RET_BYTES;
    }
    *count = 1;
    return chunk + STAT_PUNTRETAT + leagueslot * RET_BYTES;
}

int16_t STAT_returnvalue(uint8_t* chunk, uint32_t leagueslot, uint32_t slot, int32_t id)
{
    uint32_t count = 0;
    uint8_t* entries = STAT_returners(chunk, leagueslot, id, &count);
    // The ids repeat in threes, so STAT_KICKRETURNS + 4 gives field 1, read 2 bytes past
    // RET_RETURNS.
    int32_t field = (id - STAT_KICKRETURNS) % 3;
    for (uint32_t e = 0; e < count; e++) {
        const uint8_t* entry = entries + e * RET_BYTES;
        if (BYTES_le16(entry + RET_SLOT) == slot) return BYTES_les16(entry + RET_RETURNS + 2 * field);
    }
    return 0;
}

uint16_t STAT_leaguemode()
{
    return STAT_state.mode;
}

uint8_t* STAT_chunk()
{
    return STAT_state.chunk;
}

void STAT_setleaguemode(uint16_t mode)
{
    StatState& s = STAT_state;
    // The mode is stored first because repair and STAT_buildindex choose the team list and the
    // free agents by it.
    s.mode = mode;
    if (mode != STATMODE_GAME) {
        s.slot = FE_saveslot;
        s.chunk = SAVE_chunkdata(STAT_TAG, s.slot);
        if (s.chunk == nullptr) return;
        if (BYTES_le32(s.chunk + STAT_MARKERAT) == STAT_BUILTMARKER) {
            repair(s.chunk);
            return;
        }
        STAT_buildindex();
        return;
    }
    if (resumeFlag == 0) STAT_cleargame();
}

void STAT_seal()
{
    if (STAT_state.chunk != nullptr) SAVE_sealchunk(STAT_TAG, STAT_state.slot);
}

void STAT_release()
{
    StatState& s = STAT_state;
    // A second release must skip this block, or previous would become STATMODE_RELEASED and the
    // next game would lose its tournament list.
    if (s.mode != STATMODE_RELEASED) {
        STAT_seal();
        s.chunk = nullptr;
        s.previous = s.mode;
    }
    s.mode = STATMODE_RELEASED;
}

void STAT_buildindex()
{
    uint8_t* chunk = STAT_state.chunk;
    if (chunk == nullptr || BYTES_le32(chunk + STAT_MARKERAT) == STAT_BUILTMARKER) return;
    std::memset(chunk, 0, STAT_CHUNKBYTES);
    int32_t held = STAT_holdkeytables();
    const LeagueTeamList& list = STAT_activelist();
    for (uint32_t i = 0; i < list.count && i < LEAGUE_TEAMS; i++) {
        uint16_t keys[ROSTER_SLOTS];
        ROSTER_getteamplayers(list.ids[i], keys);
        // The first flagged players in roster order win: with kick returners in slots 12, 30 and
        // 41 the entries get 12 and 30. A lone one leaves the second entry at RET_FREE.
        uint16_t punt = RET_FREE;
        uint16_t kicks[2] = {RET_FREE, RET_FREE};
        uint32_t kickers = 0;
        for (uint32_t k = 0; k < ROSTER_SLOTS; k++) {
            if (keys[k] == ROSTER_NOKEY) continue;
            uint8_t position = ROSTER_getplayer(keys[k])->bytes[PLAYER_POSITION];
            ROSTER_positiongroup(STAT_playerrecord(chunk, i * ROSTER_SLOTS + k), position);
            if ((position & PLAYER_PUNTRETURNER) && punt == RET_FREE) punt = static_cast<uint16_t>(k);
            if ((position & PLAYER_KICKRETURNER) && kickers < 2) kicks[kickers++] = static_cast<uint16_t>(k);
        }
        uint32_t count = 0;
        uint8_t* entries = STAT_returners(chunk, i, STAT_KICKRETURNS, &count);
        for (uint32_t e = 0; e < count; e++)
            BYTES_putle16(entries + e * RET_BYTES + RET_SLOT, kicks[e]);
        entries = STAT_returners(chunk, i, STAT_PUNTRETURNS, &count);
        BYTES_putle16(entries + RET_SLOT, punt);
    }
    if (STAT_state.mode == STATMODE_SEASON) {
        for (uint32_t f = 0; f < ROSTER_CREATEDPLAYERS; f++) {
            uint16_t key = ROSTER_freeagent(f);
            // The first missing key ends the free agents; the records after it stay zeroed.
            if (key == ROSTER_NOKEY) break;
            ROSTER_positiongroup(STAT_playerrecord(chunk, STAT_FREEAGENTRECORD + f),
                                 ROSTER_getplayer(key)->bytes[PLAYER_POSITION]);
        }
    }
    // Set only after the records are filled, since STAT_setleaguemode takes a marked chunk as
    // built and merely repairs it.
    BYTES_putle32(chunk + STAT_MARKERAT, STAT_BUILTMARKER);
    STAT_releasekeytables(held);
    STAT_seal();
}

void STAT_clearseason()
{
    if (STAT_state.chunk == nullptr) return;
    // The fill has to wipe the marker too, or STAT_buildindex would return at once and leave the
    // records empty.
    std::memset(STAT_state.chunk, 0, STAT_CHUNKBYTES);
    STAT_buildindex();
}

uint16_t STAT_teamseasonstat(uint32_t team, int32_t stat)
{
    // Fetches the chunk by the current save slot instead of using the stored pointer, so it also
    // answers after STAT_release.
    uint8_t* chunk = SAVE_chunkdata(STAT_TAG, FE_saveslot);
    uint32_t leagueslot = STAT_leagueslot(team);
    if (chunk == nullptr || leagueslot == LEAGUE_NOSLOT || stat < 0 || stat >= static_cast<int32_t>(STAT_TEAMWORDS))
        return 0;
    return BYTES_le16(STAT_teamrecord(chunk, leagueslot) + 2 * stat);
}
