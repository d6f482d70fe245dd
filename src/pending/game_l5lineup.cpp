// Placeholder until the in-game lineups are merged (the integrator deletes
// it then): the two team records are loaded from the roster file, the depth
// charts are the built-in rows filled with the n-th player of each slot's
// position in roster order (no backups, fatigue or injuries), and the
// accessors read the records as they stand.
#include "game/lineup.h"
#include "game/team.h"
#include "league/roster.h"
#include "league/stats.h"
#include "pending/trace.h"

#include <cstring>

namespace {

// Loading wipes both team records and refills them from the roster; building a side's charts then
// picks from those player records, so it has to run after the load. A slot code pairs a position
// with a zero-based count among the players who fit it, and fillrow turns each code into a code
// byte and a roster index. The accessors read these rows or the raw player bytes in GAME_teams,
// after checking the side and the slot or formation number.
struct SlotCode {
    uint8_t position, variant;
};

// The row index is the formation number. Positions must stay below 32 and variants below 8,
// because fillrow packs both into one byte.
constexpr SlotCode OFFENCE[8][11] = {
    {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {3, 1}, {4, 0}, {5, 0}, {6, 0}, {7, 0}, {8, 0}, {9, 0}},
    {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {3, 1}, {3, 2}, {5, 0}, {6, 0}, {7, 0}, {8, 0}, {9, 0}},
    {{0, 0}, {1, 2}, {3, 0}, {3, 1}, {3, 2}, {3, 3}, {5, 0}, {6, 0}, {7, 0}, {8, 0}, {9, 0}},
    {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {4, 1}, {5, 0}, {6, 0}, {7, 0}, {8, 0}, {9, 0}},
    {{0, 0}, {1, 1}, {2, 0}, {3, 2}, {3, 3}, {4, 0}, {5, 0}, {6, 0}, {7, 0}, {8, 0}, {9, 0}},
    {{22, 0}, {3, 4}, {3, 5}, {2, 1}, {4, 1}, {4, 2}, {5, 0}, {6, 0}, {7, 0}, {8, 0}, {9, 0}},
    {{0, 1}, {21, 0}, {3, 4}, {3, 5}, {4, 2}, {2, 1}, {5, 0}, {6, 0}, {7, 0}, {8, 0}, {9, 0}},
    {{23, 0}, {23, 1}, {13, 1}, {16, 1}, {4, 1}, {2, 1}, {4, 2}, {15, 0}, {6, 1}, {7, 1}, {14, 1}}};
// A variant counts through the roster, not through the row: {17, 1} in the last row takes the
// second player at position 17 although no slot there takes the first.
constexpr SlotCode DEFENCE[6][11] = {
    {{11, 0}, {12, 0}, {12, 1}, {10, 0}, {16, 0}, {14, 0}, {13, 0}, {18, 0}, {19, 0}, {20, 0}, {17, 0}},
    {{11, 0}, {12, 0}, {10, 0}, {16, 0}, {15, 0}, {14, 0}, {13, 0}, {18, 0}, {19, 0}, {20, 0}, {17, 0}},
    {{11, 0}, {12, 0}, {12, 1}, {10, 0}, {14, 0}, {13, 0}, {18, 0}, {18, 1}, {19, 0}, {20, 0}, {17, 0}},
    {{11, 0}, {12, 0}, {12, 1}, {10, 0}, {16, 0}, {18, 0}, {18, 1}, {19, 0}, {20, 0}, {20, 1}, {17, 0}},
    {{14, 1}, {12, 1}, {2, 1}, {19, 1}, {18, 1}, {24, 0}, {20, 0}, {17, 1}, {10, 0}, {12, 0}, {11, 0}},
    {{21, 0}, {17, 1}, {3, 5}, {13, 1}, {19, 1}, {14, 1}, {2, 1}, {20, 1}, {16, 1}, {3, 4}, {18, 1}}};

// Positions 23 and 24 are roles kept as flag bits in the position byte, so a returner also fits
// his ordinary position and can fill two slots of one row.
bool fits(const InGameTeam& team, int32_t slot, uint8_t position)
{
    // Key 0xFFFF marks an empty roster slot. Its player bytes are zeroed, so without this test it
    // would pass as a player at position 0.
    if (team.keys[slot] == 0xFFFF) return false;
    uint8_t byte = team.players[slot][PLAYER_POSITION];
    if (position == 23) return (byte & PLAYER_KICKRETURNER) != 0;
    if (position == 24) return (byte & PLAYER_PUNTRETURNER) != 0;
    return (byte & PLAYER_POSITIONMASK) == position;
}

// A row is 22 bytes: the eleven slot codes, then the eleven roster indices in the same order.
void fillrow(const InGameTeam& team, const SlotCode* codes, uint8_t* row)
{
    for (int32_t s = 0; s < 11; s++) {
        // The variant goes in the top three bits: {3, 2} becomes 2 * 32 + 3 = 67.
        row[s] = static_cast<uint8_t>(codes[s].variant << 5 | codes[s].position);
        // This stays 255 when the roster has too few fitting players.
        row[11 + s] = 255;
        int32_t seen = 0;
        for (int32_t p = 0; p < static_cast<int32_t>(TEAM_ROSTER); p++)
            if (fits(team, p, codes[s].position) && seen++ == codes[s].variant) {
                row[11 + s] = static_cast<uint8_t>(p);
                break;
            }
    }
}

bool sideok(int32_t side)
{
    return side == 0 || side == 1;
}

} // namespace

void LINEUP_loadgameteams(int32_t home, int32_t away, int32_t)
{
    uint32_t ids[2] = {static_cast<uint32_t>(home), static_cast<uint32_t>(away)};
    // The key maps are built before the roster calls and freed once both sides are loaded.
    ROSTER_buildkeymaps();
    for (int32_t side = 0; side < 2; side++) {
        InGameTeam& team = GAME_teams[side];
        std::memset(team.info, 0, sizeof team.info);
        // Filling with 0xFF makes every key 0xFFFF, so slots the roster leaves unfilled count as
        // empty.
        std::memset(team.keys, 0xFF, sizeof team.keys);
        std::memset(team.players, 0, sizeof team.players);
        ROSTER_getteaminfo(ids[side], team.info);
        // Written after the team info is read, so the low byte of the id replaces whatever that
        // call put in byte 0.
        team.info[0] = static_cast<uint8_t>(ids[side]);
        ROSTER_getteamplayers(ids[side], team.keys);
        ROSTER_loadteamplayers(side, team.keys, reinterpret_cast<PlayerRecord*>(team.players));
        team.timeouts = 3;
        team.score = 0;
        team.penaltyyards = 0;
    }
    ROSTER_freekeymaps();
}

void LINEUP_builddepthcharts(int32_t side)
{
    if (!sideok(side)) return;
    InGameTeam& team = GAME_teams[side];
    // Formations without a built-in row keep 255 throughout, which the lookups report as no
    // player.
    std::memset(team.offencecharts, 255, sizeof team.offencecharts);
    std::memset(team.defencecharts, 255, sizeof team.defencecharts);
    for (int32_t f = 0; f < 8; f++)
        fillrow(team, OFFENCE[f], team.offencecharts[f]);
    for (int32_t f = 0; f < 6; f++)
        fillrow(team, DEFENCE[f], team.defencecharts[f]);
    team.formations[0] = 8;
    team.formations[1] = 6;
}

void LINEUP_clearfatigue()
{
    for (InGameTeam& team : GAME_teams)
        for (TeamPlayerGame& game : team.game)
            game.fatigue = 0;
}

// Gives 255 both for arguments out of range and for a slot nobody fills, whereas
// LINEUP_findslotplayer gives -1 for these.
int32_t LINEUP_slotplayer(int32_t side, int32_t defence, int32_t formation, int32_t slot)
{
    if (!sideok(side) || slot < 0 || slot > 10 || formation < 0 || formation >= (defence ? 25 : 50)) return 255;
    const InGameTeam& team = GAME_teams[side];
    return defence ? team.defencecharts[formation][11 + slot] : team.offencecharts[formation][11 + slot];
}

int32_t LINEUP_findslotplayer(int32_t side, int32_t defence, int32_t formation, int32_t position, int32_t variant)
{
    if (!sideok(side) || formation < 0 || formation >= (defence ? 25 : 50)) return -1;
    const InGameTeam& team = GAME_teams[side];
    const uint8_t* row = defence ? team.defencecharts[formation] : team.offencecharts[formation];
    // Must be packed exactly as in fillrow, or no slot would match.
    uint8_t code = static_cast<uint8_t>(variant << 5 | position);
    for (int32_t s = 0; s < 11; s++)
        if (row[s] == code) return row[11 + s] == 255 ? -1 : row[11 + s];
    return -1;
}

// Index 0 is the weight, stored less 145, so a byte of 60 gives 205. Indices 1 to 22 count from
// PLAYER_RATINGS, and from 23 on they map to record bytes starting at 15.
int32_t LINEUP_playerrating(int32_t side, int32_t slot, int32_t index)
{
    if (!sideok(side) || slot < 0 || slot >= static_cast<int32_t>(TEAM_ROSTER)) return 0;
    const uint8_t* record = GAME_teams[side].players[slot];
    if (index == 0) return record[PLAYER_WGT] + 145;
    return index < 23 ? record[PLAYER_RATINGS + index] : record[index - 8];
}

// The byte is returned whole, returner flags included, so it has to be masked before it is
// compared with a position.
uint8_t LINEUP_playerposition(int32_t side, int32_t slot)
{
    if (!sideok(side) || slot < 0 || slot >= static_cast<int32_t>(TEAM_ROSTER)) return 0xFF;
    return GAME_teams[side].players[slot][PLAYER_POSITION];
}
