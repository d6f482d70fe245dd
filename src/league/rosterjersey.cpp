// Jersey numbers by position, unique numbers within a team, and position groups.
#include "league/rosterint.h"

#include "platform/bytes.h"

namespace {

// Finds jersey numbers that suit a position and that no teammate wears, and sorts positions into
// four groups. A table indexed by position code says which numbers suit; the searches walk the
// circle 1 to 99 from a start number. Loading a team fills its records first, then renumbers later
// slots that clash with earlier ones. Keys and records are parallel arrays, and the first empty
// key ends the list.
constexpr uint32_t JERSEY_LOW = 1;
constexpr uint32_t JERSEY_HIGH = 99;

constexpr JerseyRanges ONE(uint8_t low, uint8_t high)
{
    return JerseyRanges{1, {{low, high}, {0, 0}}};
}

constexpr JerseyRanges TWO(uint8_t low, uint8_t high, uint8_t low2, uint8_t high2)
{
    return JerseyRanges{2, {{low, high}, {low2, high2}}};
}

bool jersey_inrange(uint8_t position, uint32_t number)
{
    // The mask drops the flag bits kept beside the code; a code past the table suits no number.
    uint8_t code = position & PLAYER_POSITIONMASK;
    if (code >= POS_COUNT) return false;
    const JerseyRanges& ranges = ROSTER_jerseyranges[code];
    for (uint32_t r = 0; r < ranges.count; r++)
        if (number >= ranges.ranges[r].low && number <= ranges.ranges[r].high) return true;
    return false;
}

// Whether a used slot of the list (up to its first empty key) wears the number.
bool jersey_worn(const uint16_t* keys, const PlayerRecord* records, uint32_t count, uint32_t number)
{
    for (uint32_t slot = 0; slot < count && keys[slot] != ROSTER_NOKEY; slot++)
        if (records[slot].bytes[PLAYER_JERSEY] == number) return true;
    return false;
}

uint32_t jersey_following(uint32_t number)
{
    return number >= JERSEY_HIGH ? JERSEY_LOW : number + 1;
}

} // namespace

// Rows must stand in the order of the position codes, since the code is the index.
const JerseyRanges ROSTER_jerseyranges[POS_COUNT] = {
    ONE(1, 19),          // QB
    ONE(20, 49),         // HB
    ONE(20, 49),         // FB
    TWO(80, 89, 10, 19), // WR
    TWO(80, 89, 10, 19), // TE
    ONE(60, 79),         // LT
    ONE(60, 79),         // LG
    TWO(60, 79, 50, 59), // C
    ONE(60, 79),         // RG
    ONE(60, 79),         // RT
    TWO(90, 99, 60, 79), // LE
    TWO(90, 99, 60, 79), // RE
    TWO(90, 99, 60, 79), // DT
    TWO(50, 59, 90, 99), // LOLB
    TWO(50, 59, 90, 99), // LILB
    TWO(50, 59, 90, 99), // RILB
    TWO(50, 59, 90, 99), // ROLB
    ONE(20, 49),         // LCB
    ONE(20, 49),         // RCB
    ONE(20, 49),         // FS
    ONE(20, 49),         // SS
    ONE(1, 19),          // K
    ONE(1, 19),          // P
};

// Ignores who wears what. For a QB, 19 stepped up runs through 20 to 99 and wraps to 1; 1 stepped
// down wraps to 99 and ends at 19. Start itself is tried last, and comes back unchanged when the
// position has no ranges.
uint8_t ROSTER_nextvalidnumber(uint8_t position, uint8_t start, int32_t step)
{
    uint32_t number = start;
    for (uint32_t tries = 0; tries < JERSEY_HIGH; tries++) {
        if (step < 0)
            number = number <= JERSEY_LOW || number > JERSEY_HIGH ? JERSEY_HIGH : number - 1;
        else
            number = number >= JERSEY_HIGH || number < JERSEY_LOW ? JERSEY_LOW : number + 1;
        if (jersey_inrange(position, number)) return static_cast<uint8_t>(number);
    }
    return start;
}

uint8_t ROSTER_freejerseynumber(const uint16_t* keys, const PlayerRecord* records, uint8_t position, uint8_t start)
{
    return ROSTER_freejerseyin(keys, records, ROSTER_SLOTS, position, start);
}

uint8_t ROSTER_freejerseyin(const uint16_t* keys, const PlayerRecord* records, uint32_t count, uint8_t position,
                            uint8_t start)
{
    // In the position's ranges first, from the number after start.
    uint32_t number = start;
    // The walk is numeric, so the order of a row's ranges gives no preference: a WR from 89 gets
    // 10 if it is free. Null keys skip the worn test.
    for (uint32_t tries = 0; tries < JERSEY_HIGH; tries++) {
        number = jersey_following(number);
        if (jersey_inrange(position, number) && (!keys || !jersey_worn(keys, records, count, number)))
            return static_cast<uint8_t>(number);
    }
    // Then the lowest number above start that nobody wears, whatever the range.
    number = start;
    for (uint32_t tries = 0; tries < JERSEY_HIGH; tries++) {
        number = jersey_following(number);
        if (!keys || !jersey_worn(keys, records, count, number)) return static_cast<uint8_t>(number);
    }
    // Reached only when all 99 numbers are worn, which a 55-slot roster cannot do.
    return 0;
}

void ROSTER_loadteamplayers(int32_t, const uint16_t* keys, PlayerRecord* records)
{
    for (uint32_t slot = 0; slot < ROSTER_SLOTS; slot++)
        ROSTER_getplayerinto(keys[slot], &records[slot]);
    // The earlier slot keeps its number. The replacement is checked against the whole list, later
    // slots included, so it makes no new clash and one pass is enough.
    for (uint32_t i = 0; i < ROSTER_SLOTS && keys[i] != ROSTER_NOKEY; i++) {
        for (uint32_t j = i + 1; j < ROSTER_SLOTS && keys[j] != ROSTER_NOKEY; j++) {
            uint8_t& jersey = records[j].bytes[PLAYER_JERSEY];
            if (jersey == records[i].bytes[PLAYER_JERSEY])
                jersey = ROSTER_freejerseynumber(keys, records, records[j].bytes[PLAYER_POSITION], jersey);
        }
    }
}

// Depends on the order of the codes: QB, other offense, defense, then kickers and anything higher.
uint16_t ROSTER_groupof(uint8_t position)
{
    uint8_t code = position & PLAYER_POSITIONMASK;
    if (code == POS_QB) return 0;
    if (code <= POS_RT) return 1;
    if (code <= POS_SS) return 2;
    return 3;
}

void ROSTER_positiongroup(uint8_t* seasonrecord, uint8_t position)
{
    BYTES_putle16(seasonrecord, ROSTER_groupof(position));
}
