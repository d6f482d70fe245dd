// The check a fantasy league record read from a file passes before it
// becomes the active league: every field that later indexes a table, a team
// or a week is within its range.
#include "league/fantasy.h"
#include "platform/bytes.h"

#include <cstring>

namespace {

// Vets a fantasy record field by field and gives back a short name for the first one that fails,
// or null when all pass. The team count is tested early because it bounds the week, the per-team
// loop and the schedule's team numbers that follow. The per-team fields are checked for the first
// n teams only.
constexpr uint32_t LAYOUTWEEKS[] = {7, 8, 13}; // 4, 8 and 16 teams

uint32_t weeksof(uint32_t n)
{
    // Anything but 4 or 8 takes the 16-team length, so the count must be checked before the call.
    return n == 4 ? LAYOUTWEEKS[0] : n == 8 ? LAYOUTWEEKS[1] : LAYOUTWEEKS[2];
}

} // namespace

const char* DRAFT_checkrecord(const uint8_t* r)
{
    if (BYTES_le16(r) != SEAS_MARKFANTASY) return "MAGIC";
    uint32_t n = r[DRAFT_COUNTAT];
    if (n != 4 && n != 8 && n != 16) return "TEAM COUNT";
    uint8_t week = r[DRAFT_WEEKAT];
    if (week != DRAFT_NOWEEK && week >= weeksof(n)) return "WEEK";
    if (r[DRAFT_ROUNDSAT] > DRAFT_ROUNDS) return "ROUNDS";
    bool idseen[DRAFT_NICKNAMES] = {};
    // Seeds below n with no repeats make a permutation of 0..n-1, so each team holds exactly one
    // seed.
    bool seedseen[DRAFT_TEAMS] = {};
    for (uint32_t t = 0; t < n; t++) {
        if (r[DRAFT_HUMANAT + t] > 1) return "HUMAN FLAGS";
        if (r[DRAFT_DONEAT + t] > 1) return "DRAFT FLAGS";
        if (r[DRAFT_STRATEGYAT + t] >= DRAFT_STRATEGIES) return "STRATEGIES";
        uint32_t id = BYTES_le16(r + DRAFT_IDSAT + 2 * t);
        // The range tests come first and stop the evaluation, so idseen is indexed only with
        // 0..17.
        if (id < DRAFT_FIRSTID || id >= DRAFT_FIRSTID + DRAFT_NICKNAMES || idseen[id - DRAFT_FIRSTID])
            return "TEAM IDS";
        idseen[id - DRAFT_FIRSTID] = true;
        if (!std::memchr(r + DRAFT_NAMESAT + DRAFT_NAMEBYTES * t, 0, DRAFT_NAMEBYTES)) return "NAMES";
        uint32_t seed = BYTES_le16(r + DRAFT_SEEDSAT + 2 * t);
        if (seed >= n || seedseen[seed]) return "SEEDS";
        seedseen[seed] = true;
    }
    for (uint32_t s = 0; s < DRAFT_SLOTS; s++) {
        const uint8_t* slot = r + DRAFT_SCHEDULEAT + SEAS_SLOTBYTES * s;
        // An empty slot is valid only when both sides are empty.
        if (slot[SLOT_HOME] == SLOT_NOTEAM && slot[SLOT_VISITORS] == SLOT_NOTEAM) continue;
        if (slot[SLOT_HOME] >= n || slot[SLOT_VISITORS] >= n) return "SCHEDULE TEAMS";
        uint8_t state = slot[SLOT_STATE];
        if (state != 0 && state != SLOT_DUE && state != SLOT_FINAL) return "SCHEDULE STATES";
    }
    return nullptr;
}
