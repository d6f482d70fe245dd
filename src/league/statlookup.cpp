// Statistic look-ups: a player's or team's value from the game in progress
// (mode 0) or from the season, ratios, the passer rating, and the season
// values read from the saved chunks while a game runs.
#include "frontend/saveslot.h"
#include "game/team.h"
#include "league/statint.h"
#include "league/statrec.h"
#include "platform/bytes.h"
#include "platform/save.h"

namespace {

// The constants are 64-bit so that the products in STAT_passerrating are worked out without 32-bit
// overflow.
constexpr int64_t ONE = 0x10000;
// The cap on each of the four rating terms. With all four at the cap the rating is 9.5 x 100 / 6,
// shown as 158.3.
constexpr int64_t TERMMAX = 0x26000;  // 2.375
constexpr int64_t TDFACTOR = 1307967; // 19.958 in 16.16

bool validplayerid(int32_t id)
{
    return id >= 0 && id < STAT_PLAYERSTATS;
}

// The season value of a record (ids 40-45 from the returner tables).
int16_t seasonvalue(uint8_t* chunk, uint32_t record, int32_t id)
{
    // Free agents' records lie outside the league slots, so they have no returner table to search.
    // For the others, dividing by ROSTER_SLOTS undoes the sum made in STAT_findrecord and gives
    // back league slot and roster slot.
    if (id >= STAT_KICKRETURNS && id <= STAT_PUNTRETURNS + 2) {
        if (record >= STAT_FREEAGENTRECORD) return 0;
        return STAT_returnvalue(chunk, record / ROSTER_SLOTS, record % ROSTER_SLOTS, id);
    }
    return static_cast<int16_t>(STAT_getstat(STAT_playerrecord(chunk, record), id));
}

// (numerator in 16.16) / (attempts x 256), the integer result x 256.
int64_t perattempt(int64_t numerator, int64_t attempts)
{
    // Dropping the low 8 bits leaves steps of 1/256: 1.0 over 3 attempts is 65536 / 768 = 85,
    // times 256 = 21760, about 0.332. Attempts must not be 0.
    return numerator / (attempts * 256) * 256;
}

int64_t clampterm(int64_t term)
{
    return term < 0 ? 0 : term > TERMMAX ? TERMMAX : term;
}

// Keeping the low 16 bits lets negative words count properly: 10 and 0xFFFF (-1) add up to 9.
// Empty slots are skipped, whatever their words hold.
uint16_t sumofplayers(const InGameTeam& team, int32_t id)
{
    uint32_t sum = 0;
    for (uint32_t s = 0; s < TEAM_ROSTER; s++)
        if (team.keys[s] != ROSTER_NOKEY) sum += team.stats[s][id];
    return static_cast<uint16_t>(sum);
}

// The team word as mode 0 reads it, from the game.
uint16_t gameteamstat(int32_t side, int32_t id)
{
    const InGameTeam& own = GAME_teams[side];
    switch (id) {
    case 23:
    case 24:
    case 25:
    case 26:
        // These four ids are the opponent's words 0 to 3, so id 25 reads the other side's word 2.
        return GAME_teams[side ^ 1].teamstats[id - 23];
    case 27:
        return static_cast<uint16_t>(sumofplayers(own, 9) + sumofplayers(own, 3));
    case 28:
        return sumofplayers(own, 9);
    case 29:
        return sumofplayers(own, 3);
    case 30:
        return sumofplayers(own, 46);
    case 32:
        return static_cast<uint16_t>(own.score);
    case 33:
        return static_cast<uint16_t>(own.teamstats[10] - own.teamstats[0]);
    default:
        // Ids 0 to 22 are stored words. Those with neither a case nor a word, such as 31, read as
        // 0.
        return id < 23 ? own.teamstats[id] : 0;
    }
}

// The saved chunks' record of a game side's player, LEAGUE_NOSLOT when none.
uint32_t savedrecord(int32_t side, int32_t slot)
{
    // The slot is not checked here; STAT_gameseasonstat tests it with STAT_slotused first.
    uint32_t leagueslot = STAT_sideleagueslot(side);
    if (leagueslot == LEAGUE_NOSLOT) return LEAGUE_NOSLOT;
    return leagueslot * ROSTER_SLOTS + static_cast<uint32_t>(slot);
}

} // namespace

bool STAT_slotused(int32_t side, int32_t slot)
{
    // The range tests must come before the key is read, as they keep the index inside the arrays.
    // Callers can therefore pass any side and slot.
    return side >= 0 && side < 2 && slot >= 0 && slot < static_cast<int32_t>(TEAM_ROSTER) &&
           GAME_teams[side].keys[slot] != ROSTER_NOKEY;
}

uint8_t STAT_gameposition(int32_t side, int32_t slot)
{
    // Neither index is checked, so call STAT_slotused first. The mask removes the other bits that
    // share the position byte.
    return GAME_teams[side].players[slot][PLAYER_POSITION] & PLAYER_POSITIONMASK;
}

uint32_t STAT_sideleagueslot(int32_t side)
{
    return STAT_leagueslot(GAME_teams[side].info[0]);
}

// The buffer must hold two bytes for each of the STAT_PLAYERSTATS words.
void STAT_gamewords(int32_t side, int32_t slot, uint8_t* line)
{
    for (int32_t id = 0; id < STAT_PLAYERSTATS; id++)
        BYTES_putle16(line + 2 * id, GAME_teams[side].stats[slot][id]);
}

// Widens before multiplying so that a x 100 cannot overflow, and cuts the fraction: 2 of 3 gives
// 66. A zero divisor gives 0.
int32_t STAT_percentof(int32_t a, int32_t b)
{
    return b == 0 ? 0 : static_cast<int32_t>(int64_t{a} * 100 / b);
}

// Packs the whole part into the high 16 bits and one decimal digit into the low 16. 100 over 7 is
// 142 tenths, stored as 14 and 2. The digit is made positive so that its sign bits don't spill
// into the whole part.
uint32_t STAT_averageof(int32_t a, int32_t b)
{
    if (b == 0) return 0;
    int64_t tenths = int64_t{a} * 10 / b;
    int64_t whole = tenths / 10;
    int64_t digit = tenths % 10;
    return static_cast<uint32_t>(whole << 16) | static_cast<uint32_t>(digit < 0 ? -digit : digit);
}

// An empty slot is reported as STAT_EMPTY, while a bad id, an unmapped chunk or a team outside the
// league gives 0.
int16_t STAT_playerstat(int32_t side, int32_t slot, int32_t id)
{
    if (!STAT_slotused(side, slot)) return STAT_EMPTY;
    if (!validplayerid(id)) return 0;
    if (STAT_state.mode == STATMODE_GAME) return static_cast<int16_t>(GAME_teams[side].stats[slot][id]);
    uint8_t* chunk = STAT_state.chunk;
    uint32_t leagueslot = STAT_sideleagueslot(side);
    if (chunk == nullptr || leagueslot == LEAGUE_NOSLOT) return 0;
    return seasonvalue(chunk, leagueslot * ROSTER_SLOTS + static_cast<uint32_t>(slot), id);
}

int16_t STAT_playerstatbykey(uint16_t key, int32_t id)
{
    uint8_t* chunk = STAT_state.chunk;
    if (chunk == nullptr || !validplayerid(id)) return 0;
    // Builds the key tables for this one look-up unless they are already up. Code that reads many
    // values should hold them around the whole run, as SEAS_choosemvp does.
    int32_t held = STAT_holdkeytables();
    uint32_t record = STAT_findrecord(key);
    int16_t value = record == LEAGUE_NOSLOT ? 0 : seasonvalue(chunk, record, id);
    STAT_releasekeytables(held);
    return value;
}

int32_t STAT_playerpercent(int32_t side, int32_t slot, int32_t a, int32_t b)
{
    // Tested first so that the STAT_EMPTY marker is not divided as if it were a statistic.
    if (!STAT_slotused(side, slot)) return STAT_EMPTY;
    return STAT_percentof(STAT_playerstat(side, slot, a), STAT_playerstat(side, slot, b));
}

uint32_t STAT_playeraverage(int32_t side, int32_t slot, int32_t a, int32_t b)
{
    if (!STAT_slotused(side, slot)) return STAT_AVERAGEEMPTY;
    return STAT_averageof(STAT_playerstat(side, slot, a), STAT_playerstat(side, slot, b));
}

// A key without a record reads as 0 for both statistics, so the result is 0 and not an empty
// marker.
int32_t STAT_keypercent(uint16_t key, int32_t a, int32_t b)
{
    return STAT_percentof(STAT_playerstatbykey(key, a), STAT_playerstatbykey(key, b));
}

uint32_t STAT_keyaverage(uint16_t key, int32_t a, int32_t b)
{
    return STAT_averageof(STAT_playerstatbykey(key, a), STAT_playerstatbykey(key, b));
}

// In game mode the value is worked out from the game by gameteamstat; otherwise it is read from
// the season's team record. Ids above 30, such as the score (32), therefore have a value only in
// game mode.
uint16_t STAT_teamstat(int32_t side, int32_t id)
{
    if (side < 0 || side > 1 || id < 0 || id >= STAT_TEAMSTATS) return 0;
    if (STAT_state.mode == STATMODE_GAME) return gameteamstat(side, id);
    uint8_t* chunk = STAT_state.chunk;
    uint32_t leagueslot = STAT_sideleagueslot(side);
    // The season record keeps words 0-30 only.
    if (chunk == nullptr || leagueslot == LEAGUE_NOSLOT || id >= static_cast<int32_t>(STAT_TEAMWORDS)) return 0;
    return BYTES_le16(STAT_teamrecord(chunk, leagueslot) + 2 * id);
}

int32_t STAT_teampercent(int32_t side, int32_t a, int32_t b)
{
    return STAT_percentof(STAT_teamstat(side, a), STAT_teamstat(side, b));
}

uint32_t STAT_teamaverage(int32_t side, int32_t a, int32_t b)
{
    return STAT_averageof(STAT_teamstat(side, a), STAT_teamstat(side, b));
}

// Adds four capped terms and scales them by 100 / 6, returning the whole part and tenths packed as
// in STAT_averageof. For 20 attempts, 12 completions, 150 yards, 1 touchdown and 1 interception
// the terms are 1.5, 1.125, about 0.996 and 1.125, which gives 79.1.
uint32_t STAT_passerrating(int32_t attempts, int32_t completions, int32_t yards, int32_t touchdowns,
                           int32_t interceptions)
{
    // Keeps perattempt from dividing by zero.
    if (attempts <= 0) return 0;
    int64_t a = attempts;
    // Five times the completion rate less 1.5, so 30 percent or lower earns nothing.
    int64_t completion = clampterm(perattempt(int64_t{completions} * 5 * ONE, a) - 0x18000);
    // Three yards per attempt earn nothing, and each further yard adds a quarter.
    int64_t gain = clampterm((perattempt(int64_t{yards} * ONE, a) - 3 * ONE) / 4);
    int64_t scoring = clampterm(perattempt(int64_t{touchdowns} * TDFACTOR, a));
    // Runs downwards from the cap: 1 interception in 20 attempts costs 1.25.
    int64_t picks = clampterm(TERMMAX - perattempt(int64_t{interceptions} * 25 * ONE, a));
    int64_t rating = (completion + gain + scoring + picks) * 100 / 6;
    // Turns the 16-bit fraction into one decimal digit, cut and not rounded.
    int64_t tenths = (rating & 0xFFFF) * 10 / ONE;
    return static_cast<uint32_t>((rating >> 16) << 16 | tenths);
}

uint32_t STAT_playerrating(uint16_t key)
{
    return STAT_passerrating(STAT_playerstatbykey(key, 3), STAT_playerstatbykey(key, 4), STAT_playerstatbykey(key, 5),
                             STAT_playerstatbykey(key, 6), STAT_playerstatbykey(key, 7));
}

int16_t STAT_gameseasonstat(int32_t side, int32_t slot, int32_t id)
{
    if (!STAT_slotused(side, slot)) return STAT_EMPTY;
    // Returner values are not looked up on this path, so ids 40 to 45 give 0.
    if (!validplayerid(id) || (id >= STAT_KICKRETURNS && id <= STAT_PUNTRETURNS + 2)) return 0;
    uint32_t record = savedrecord(side, slot);
    if (record == LEAGUE_NOSLOT) return 0;
    // Id 0 is answered from the season chunk's standings, not from the player's record.
    if (id == 0) {
        // Wins plus losses of the team's standing.
        const uint8_t* seas = SAVE_chunkdata("SEAS", FE_saveslot);
        if (seas == nullptr) return 0;
        // The division recovers the league slot from the record number. A team at 9 and 7 gives
        // 16.
        const uint8_t* standing = seas + SEAS_STANDINGSAT + (record / ROSTER_SLOTS) * SEAS_STANDINGBYTES;
        return static_cast<int16_t>(standing[0] + standing[1]);
    }
    uint8_t* chunk = SAVE_chunkdata(STAT_TAG, FE_saveslot);
    if (chunk == nullptr) return 0;
    return static_cast<int16_t>(STAT_getstat(STAT_playerrecord(chunk, record), id));
}

int32_t STAT_gameseasonpercent(int32_t side, int32_t slot, int32_t a, int32_t b)
{
    if (!STAT_slotused(side, slot)) return STAT_EMPTY;
    return STAT_percentof(STAT_gameseasonstat(side, slot, a), STAT_gameseasonstat(side, slot, b));
}

uint32_t STAT_gameseasonaverage(int32_t side, int32_t slot, int32_t a, int32_t b)
{
    if (!STAT_slotused(side, slot)) return STAT_AVERAGEEMPTY;
    return STAT_averageof(STAT_gameseasonstat(side, slot, a), STAT_gameseasonstat(side, slot, b));
}

uint32_t STAT_gameseasonrating(int32_t side, int32_t slot)
{
    // An empty slot gives 0 here, the same as a passer with no attempts, so the result alone
    // cannot tell them apart.
    if (!STAT_slotused(side, slot)) return 0;
    return STAT_passerrating(STAT_gameseasonstat(side, slot, 3), STAT_gameseasonstat(side, slot, 4),
                             STAT_gameseasonstat(side, slot, 5), STAT_gameseasonstat(side, slot, 6),
                             STAT_gameseasonstat(side, slot, 7));
}
