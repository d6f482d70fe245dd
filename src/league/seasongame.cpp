// The season data an on-field game reads: the week being played and a copy
// of the week's games made at set-up, and a side's record and its players'
// season records from the current save slot.
#include "frontend/saveslot.h"
#include "game/setup.h"
#include "game/state.h"
#include "game/team.h"
#include "league/records/week.h"
#include "league/roster.h"
#include "league/seasonint.h"
#include "league/statint.h"
#include "league/stats.h"
#include "platform/heap.h"
#include "platform/save.h"

#include <cstring>

namespace {

constexpr uint16_t GAMEKIND_FANTASY = 6;
constexpr uint8_t NOFRANCHISETEAM = 255;

struct GameSeason {
    uint8_t* weekcopy = nullptr;
    uint8_t franchiseteam = NOFRANCHISETEAM;
};
GameSeason game;

// The week copy's status byte of a slot, settled against the kick-off group
// of the user's game: later groups are not shown yet, the user's own game is
// played on the field, and a game of the same group either was already done
// before the game began or runs beside it from 0-0.
void settle(uint8_t* slot, uint32_t index, uint8_t group)
{
    uint8_t b = slot[SLOT_STATE];
    uint8_t own = b & 0xF0;
    if (own > group) {
        slot[SLOT_STATE] = 0;
        return;
    }
    if (own < group || b == 0) return;
    uint8_t state = b & 0x0F;
    if (slot[SLOT_USER] != 0 && state != SLOT_COMPLETE && state != SLOT_FINAL) {
        slot[SLOT_STATE] = 0;
        return;
    }
    if (SEAS_slotflag(index, 0, 0) == 1) {
        slot[SLOT_STATE] = static_cast<uint8_t>(group | SLOT_COMPLETE);
        return;
    }
    slot[SLOT_HOMESCORE] = slot[SLOT_VISITORSCORE] = 0;
    slot[SLOT_STATE] = static_cast<uint8_t>(group | 2);
}

} // namespace

uint8_t SEAS_fieldweek = 0;

void SEAS_gamesetup()
{
    const uint8_t* chunk = SAVE_chunkdata("SEAS", FE_saveslot);
    game.weekcopy = nullptr;
    game.franchiseteam = NOFRANCHISETEAM;
    if (!chunk) return;
    if (GAME_setup.kind == GAMEKIND_FANTASY) {
        SEAS_fieldweek = chunk[DRAFT_WEEKAT];
        return;
    }
    if (GAME_setup.kind != GAMEKIND_SEASON) return;
    // The slot's chunk was checked when it was loaded; a week past the last
    // (a chunk changed since) gets no copy.
    if (chunk[SEAS_WEEKAT] >= SEAS_WEEKS) return;
    SEAS_fieldweek = chunk[SEAS_WEEKAT];
    game.weekcopy = static_cast<uint8_t*>(MEM_alloc(0, SEAS_WEEKBYTES));
    if (!game.weekcopy) return;
    std::memcpy(game.weekcopy, chunk + SEAS_SCHEDULEAT + SEAS_WEEKBYTES * SEAS_fieldweek, SEAS_WEEKBYTES);
    uint8_t group = static_cast<uint8_t>(SEAS_chosenkind() << 4);
    for (uint32_t j = 0; j < SEAS_WEEKSLOTS; j++)
        settle(game.weekcopy + SEAS_SLOTBYTES * j, j, group);
}

void SEAS_gameteardown()
{
    if (game.weekcopy) MEM_free(0, game.weekcopy);
    game.weekcopy = nullptr;
}

uint8_t SEAS_gameweek()
{
    return SEAS_fieldweek;
}

uint8_t* SEAS_weekgames()
{
    return game.weekcopy;
}

uint32_t SEAS_franchiseteam(uint32_t word)
{
    return (word & ~0xFFu) | game.franchiseteam;
}

uint32_t SEAS_teamdecisions(int32_t side)
{
    const uint8_t* chunk = SAVE_chunkdata("SEAS", FE_saveslot);
    uint32_t position = STAT_leagueslot(GAME_teams[side & 1].info[TEAM_BYTE]);
    if (!chunk || position >= SEAS_POSITIONS) return 0;
    const uint8_t* standing = chunk + SEAS_STANDINGSAT + SEAS_STANDINGBYTES * position;
    int32_t decisions = static_cast<int8_t>(standing[STAND_WINS]) + static_cast<int8_t>(standing[STAND_LOSSES]);
    return decisions > 0 ? static_cast<uint32_t>(decisions) : 0;
}

uint8_t* SEAS_playerseasonrecord(int32_t side, uint32_t slot)
{
    uint8_t* chunk = SAVE_chunkdata(STAT_TAG, FE_saveslot);
    uint32_t position = STAT_leagueslot(GAME_teams[side & 1].info[TEAM_BYTE]);
    if (!chunk || position >= SEAS_POSITIONS || slot >= ROSTER_SLOTS) return nullptr;
    return STAT_playerrecord(chunk, ROSTER_SLOTS * position + slot);
}
