// A game's two team records loaded from the roster, the uniform and side
// helpers, and the accessors of a side's players.
#include "game/lineup.h"
#include "game/lineupint.h"
#include "game/penalty.h"
#include "game/state.h"
#include "game/team.h"
#include "league/roster.h"
#include "league/stats.h"
#include "onfield/records/actor.h"

#include <cstring>

// Fills the two entries of GAME_teams from the roster before a game, then answers questions about
// the players held there. LINEUP_loadgameteams builds the roster's key maps, loads both sides
// while they stand, frees them and only then loads the injuries. The accessors read GAME_teams in
// place, so what they return changes with the next load. Several reduce the side with & 1 and
// leave the slot unchecked; LINEUP_used checks both.
uint8_t LINEUP_reload[2] = {};

namespace {

// The team ids whose home games are played in the second uniform set.
constexpr int32_t SWAPPED[] = {9, 41, 51, 81, 86};

bool inrange(int32_t side, int32_t slot)
{
    return (side == 0 || side == 1) && slot >= 0 && slot < static_cast<int32_t>(TEAM_ROSTER);
}

void loadside(InGameTeam& team, int32_t id, int32_t side)
{
    std::memset(team.info, 0, sizeof team.info);
    ROSTER_getteaminfo(static_cast<uint32_t>(id), team.info);
    // Written after the roster's info, so byte 0 holds the id whatever was loaded there; the team
    // pictures are chosen by it.
    team.info[0] = static_cast<uint8_t>(id);
    // Each key starts as ROSTER_NOKEY, so a slot the roster does not fill reads as empty in
    // LINEUP_used.
    for (uint16_t& key : team.keys)
        key = ROSTER_NOKEY;
    ROSTER_getteamplayers(static_cast<uint32_t>(id), team.keys);
    // A slot without a player gets only his "none" bytes from the roster:
    // the rest is cleared here, not left as it happened to be.
    PlayerRecord records[TEAM_ROSTER] = {};
    ROSTER_loadteamplayers(side, team.keys, records);
    for (uint32_t slot = 0; slot < TEAM_ROSTER; ++slot)
        std::memcpy(team.players[slot], records[slot].bytes, TEAM_PLAYERBYTES);
    team.timeouts = 3;
    team.score = 0;
    team.penaltyyards = 0;
}

} // namespace

void LINEUP_loadgameteams(int32_t home, int32_t away, int32_t reload)
{
    GAME_teams[0].info[0] = static_cast<uint8_t>(home);
    GAME_teams[1].info[0] = static_cast<uint8_t>(away);
    // The close at the end is paired with this line: it runs only when a reload was asked for and
    // ROSTER_open gave nonzero. The sides are loaded either way.
    bool opened = reload != 0 && ROSTER_open() != 0;
    ROSTER_buildkeymaps();
    loadside(GAME_teams[0], home, 0);
    loadside(GAME_teams[1], away, 1);
    ROSTER_freekeymaps();
    INJ_loadgameinjuries();
    if (opened) ROSTER_close(GAME_state.saveslot);
}

int32_t LINEUP_swapsuniforms(int32_t team)
{
    for (int32_t id : SWAPPED)
        if (id == team) return 1;
    return 0;
}

void LINEUP_swapsides()
{
    int16_t offence = GAME_play.offence;
    GAME_play.offence = GAME_play.defence;
    GAME_play.defence = offence;
}

uint8_t* LINEUP_playerrecord(int32_t side, int32_t slot)
{
    return GAME_teams[side & 1].players[slot];
}

uint8_t LINEUP_playernumber(int32_t side, int32_t slot)
{
    return GAME_teams[side & 1].players[slot][PLAYER_JERSEY];
}

uint8_t LINEUP_playerposition(int32_t side, int32_t slot)
{
    if (slot < 0 || slot >= static_cast<int32_t>(TEAM_ROSTER)) return PLAYER_NOPOSITION;
    return GAME_teams[side & 1].players[slot][PLAYER_POSITION];
}

int32_t LINEUP_playerrating(int32_t side, int32_t slot, int32_t index)
{
    const uint8_t* record = GAME_teams[side & 1].players[slot];
    // Index 0 is the weight, stored less 145: a byte of 60 gives 205. From index 23 on the byte at
    // index - 8 is read, so 23 takes byte 15.
    if (index == 0) return record[PLAYER_WGT] + 145;
    return index < 23 ? record[PLAYER_RATINGS + index] : record[index - 8];
}

uint16_t LINEUP_playerid(int32_t side, int32_t slot)
{
    const uint8_t* record = GAME_teams[side & 1].players[slot];
    return static_cast<uint16_t>(record[PLAYER_PORTRAIT] << 8 | record[PLAYER_PORTRAIT + 1]);
}

uint8_t* LINEUP_findplayerbykey(int32_t side, uint16_t key)
{
    InGameTeam& team = GAME_teams[side & 1];
    // ROSTER_NOKEY as the key would match the first empty slot.
    for (uint32_t slot = 0; slot < TEAM_ROSTER; ++slot)
        if (team.keys[slot] == key) return team.players[slot];
    return nullptr;
}

uint8_t LINEUP_depthrank(int32_t side, int32_t slot)
{
    return GAME_teams[side & 1].depthrank[slot];
}

// Goes from the actor's place on the field through fieldroster to his roster slot. 0 means no
// player: a null actor, a team above 1, a place above 10 or a roster slot out of range.
uint16_t LINEUP_fieldplayerid(const ActorRecord* actor)
{
    if (actor == nullptr || actor->team > 1 || actor->slot > 10) return 0;
    uint16_t slot = GAME_teams[actor->team].fieldroster[actor->slot];
    return slot < TEAM_ROSTER ? LINEUP_playerid(actor->team, slot) : 0;
}

bool LINEUP_used(int32_t side, int32_t slot)
{
    if (!inrange(side, slot)) return false;
    const InGameTeam& team = GAME_teams[side];
    return team.keys[slot] != ROSTER_NOKEY && team.players[slot][PLAYER_POSITION] != PLAYER_NOPOSITION;
}

bool LINEUP_available(int32_t side, int32_t slot)
{
    return INJ_canplay(side, slot) != 0;
}

void LINEUP_defaultsources()
{
    GAME_state.lineupsource[0] = GAME_state.lineupsource[1] = 1;
}

void LINEUP_setreload(int32_t side, int32_t flag)
{
    LINEUP_reload[side & 1] = static_cast<uint8_t>(flag);
}
