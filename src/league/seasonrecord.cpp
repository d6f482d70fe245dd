// The season record and its two neighbours, the built-in schedule, and the
// look-ups of slots, teams and standings.
#include "league/fantasy.h"
#include "league/roster.h"
#include "league/seasonint.h"
#include "league/stats.h"
#include "platform/bytes.h"

#include <cstring>

// Keeps the season, tournament and fantasy records as plain bytes and answers look-ups from them.
// The first two bytes of each hold a mark, and the marks, with the season's taking precedence,
// decide which league is active and whose standings are read. Week look-ups go through
// SEAS_weekslot, which turns to the fantasy weeks when that league is followed, while the
// functions that fill and empty weeks write through SEAS_slotat. Most callers work in league
// positions; the team list in SEAS_record turns a position into a team number.
uint8_t SEAS_record[SEAS_RECORDBYTES_ALL] = {};
uint8_t TOUR_record[TOUR_RECORDBYTES] = {};
uint8_t DRAFT_record[DRAFT_RECORDBYTES] = {};

namespace {

// home and visitors are league positions. kind goes into the upper four bits of a slot's state
// byte, so it has to stay within 1 to 15; 0 marks an unused entry, as in the weeks with fewer than
// 15 games.
struct BuiltinGame {
    uint8_t home, visitors, kind;
};

// Each position plays 16 games, 8 at home, at most one a week, and has one
// week off in weeks 2-8.
constexpr BuiltinGame BUILTIN[SEAS_REGULARWEEKS][SEAS_WEEKSLOTS] = {
    {{20, 12, 1},
     {19, 17, 1},
     {0, 15, 1},
     {23, 26, 1},
     {24, 28, 1},
     {11, 27, 1},
     {29, 4, 1},
     {1, 18, 1},
     {14, 25, 1},
     {9, 5, 2},
     {6, 2, 2},
     {8, 10, 2},
     {13, 16, 2},
     {7, 22, 3},
     {3, 21, 4}},
    {{16, 24, 1},
     {10, 2, 1},
     {26, 20, 1},
     {28, 0, 1},
     {17, 1, 1},
     {15, 7, 1},
     {23, 29, 1},
     {12, 11, 1},
     {18, 6, 1},
     {19, 4, 1},
     {27, 5, 2},
     {3, 9, 2},
     {22, 14, 2},
     {21, 8, 3},
     {25, 13, 4}},
    {{29, 17, 1},
     {1, 19, 1},
     {16, 8, 1},
     {10, 28, 1},
     {2, 23, 1},
     {7, 6, 1},
     {21, 18, 1},
     {15, 24, 2},
     {4, 0, 2},
     {22, 3, 2},
     {27, 25, 2},
     {5, 11, 3},
     {14, 9, 4}},
    {{23, 5, 1},
     {25, 3, 1},
     {20, 19, 1},
     {18, 15, 1},
     {11, 7, 1},
     {8, 26, 1},
     {9, 22, 1},
     {13, 12, 2},
     {0, 29, 2},
     {6, 14, 2},
     {28, 27, 2},
     {24, 1, 3},
     {17, 4, 4}},
    {{12, 20, 1},
     {25, 9, 1},
     {0, 17, 1},
     {16, 10, 1},
     {26, 21, 1},
     {8, 6, 1},
     {2, 13, 1},
     {4, 14, 2},
     {5, 22, 2},
     {3, 11, 2},
     {7, 27, 3},
     {19, 29, 4}},
    {{8, 2, 1},
     {9, 20, 1},
     {21, 7, 1},
     {1, 28, 1},
     {26, 13, 1},
     {24, 18, 1},
     {11, 25, 1},
     {5, 0, 2},
     {27, 3, 2},
     {23, 16, 2},
     {22, 6, 2},
     {14, 12, 3},
     {15, 10, 4}},
    {{17, 19, 7},
     {14, 5, 11},
     {28, 24, 11},
     {4, 20, 11},
     {18, 1, 11},
     {2, 15, 11},
     {12, 26, 11},
     {29, 25, 11},
     {0, 9, 12},
     {13, 8, 12},
     {6, 11, 12},
     {10, 23, 12},
     {21, 16, 14}},
    {{16, 12, 1},
     {19, 24, 1},
     {17, 29, 1},
     {10, 21, 1},
     {23, 13, 1},
     {26, 4, 1},
     {18, 0, 2},
     {22, 1, 2},
     {3, 15, 2},
     {6, 27, 2},
     {20, 2, 3},
     {7, 28, 4}},
    {{17, 5, 1},
     {1, 3, 1},
     {24, 15, 1},
     {2, 10, 1},
     {4, 29, 1},
     {8, 21, 1},
     {20, 26, 1},
     {25, 14, 1},
     {12, 23, 1},
     {28, 18, 1},
     {7, 16, 2},
     {19, 13, 2},
     {27, 22, 3},
     {11, 9, 4}},
    {{21, 12, 1},
     {15, 1, 1},
     {11, 17, 1},
     {10, 8, 1},
     {29, 26, 1},
     {9, 14, 1},
     {24, 22, 1},
     {0, 23, 1},
     {16, 2, 2},
     {13, 20, 2},
     {27, 7, 2},
     {3, 6, 2},
     {5, 25, 2},
     {4, 18, 3},
     {28, 19, 4}},
    {{29, 1, 1},
     {20, 10, 1},
     {2, 21, 1},
     {8, 16, 1},
     {25, 11, 1},
     {18, 28, 1},
     {26, 23, 1},
     {12, 13, 1},
     {6, 24, 2},
     {5, 9, 2},
     {14, 19, 2},
     {22, 27, 2},
     {15, 4, 2},
     {17, 0, 3},
     {7, 3, 4}},
    {{25, 5, 1},
     {12, 0, 1},
     {4, 17, 1},
     {29, 19, 1},
     {2, 8, 1},
     {28, 15, 1},
     {14, 11, 1},
     {9, 27, 1},
     {1, 24, 2},
     {23, 20, 2},
     {6, 7, 2},
     {18, 16, 2},
     {3, 22, 2},
     {13, 26, 3},
     {21, 10, 4}},
    {{17, 28, 5},
     {9, 29, 6},
     {7, 5, 11},
     {23, 12, 11},
     {16, 20, 11},
     {24, 8, 11},
     {1, 15, 11},
     {10, 26, 11},
     {0, 4, 11},
     {21, 2, 12},
     {19, 11, 12},
     {27, 18, 12},
     {22, 25, 12},
     {6, 3, 13},
     {13, 14, 14}},
    {{11, 23, 7},
     {1, 2, 11},
     {26, 9, 11},
     {15, 17, 11},
     {12, 8, 11},
     {28, 21, 11},
     {25, 6, 11},
     {20, 13, 11},
     {16, 27, 11},
     {18, 24, 12},
     {3, 7, 12},
     {22, 10, 12},
     {5, 14, 12},
     {29, 0, 13},
     {4, 19, 14}},
    {{11, 5, 11},
     {26, 12, 11},
     {19, 0, 11},
     {8, 1, 11},
     {14, 3, 11},
     {23, 21, 11},
     {2, 22, 11},
     {4, 28, 11},
     {15, 18, 11},
     {20, 25, 11},
     {7, 9, 12},
     {24, 29, 12},
     {27, 6, 12},
     {10, 16, 13},
     {13, 17, 14}},
    {{2, 16, 8},
     {25, 4, 10},
     {17, 12, 11},
     {0, 24, 11},
     {28, 1, 11},
     {14, 7, 11},
     {20, 23, 11},
     {21, 13, 11},
     {19, 18, 11},
     {27, 8, 12},
     {5, 26, 12},
     {6, 22, 12},
     {9, 11, 12},
     {29, 15, 13},
     {10, 3, 14}},
    {{18, 29, 8},
     {22, 7, 10},
     {26, 2, 11},
     {8, 20, 11},
     {24, 17, 11},
     {0, 19, 11},
     {12, 10, 11},
     {16, 21, 11},
     {1, 4, 11},
     {11, 14, 12},
     {13, 23, 12},
     {5, 6, 12},
     {3, 27, 12},
     {9, 25, 13},
     {15, 28, 14}},
};

uint16_t magic(const uint8_t* record)
{
    return static_cast<uint16_t>(BYTES_le16(record));
}

const uint8_t* teamrecordof(uint32_t position)
{
    return ROSTER_teamrecord(position);
}

} // namespace

// The lower four bits of the state byte survive and the kind above them is cleared: 0xB2 becomes
// 0x02. Scores and the user byte go back to 0.
void SEAS_emptyslot(uint8_t* slot)
{
    slot[SLOT_HOME] = SLOT_NOTEAM;
    slot[SLOT_VISITORS] = SLOT_NOTEAM;
    slot[SLOT_HOMESCORE] = 0;
    slot[SLOT_VISITORSCORE] = 0;
    slot[SLOT_STATE] &= 0x0F;
    slot[SLOT_USER] = 0;
}

void SEAS_emptyweeks(uint32_t first)
{
    for (uint32_t week = first; week < SEAS_WEEKS; week++)
        for (uint32_t s = 0; s < SEAS_WEEKSLOTS; s++) {
            uint8_t* slot = SEAS_slotat(week, s);
            std::memset(slot, 0, SEAS_SLOTBYTES);
            // Position 0 is a real team, so zeroed bytes alone would read as a game of position 0
            // against itself.
            slot[SLOT_HOME] = slot[SLOT_VISITORS] = SLOT_NOTEAM;
        }
}

// Overwrites the regular weeks completely, scores, progress and user bytes included; the playoff
// weeks are left as they are.
void SEAS_fillbuiltin()
{
    for (uint32_t week = 0; week < SEAS_REGULARWEEKS; week++)
        for (uint32_t s = 0; s < SEAS_WEEKSLOTS; s++) {
            const BuiltinGame& game = BUILTIN[week][s];
            uint8_t* slot = SEAS_slotat(week, s);
            std::memset(slot, 0, SEAS_SLOTBYTES);
            // The table's empty entries are all zero: no game there.
            bool used = game.kind != 0;
            // The test is on kind because 0 is a valid home position, as in {0, 15, 1} of the
            // first week.
            slot[SLOT_HOME] = used ? game.home : SLOT_NOTEAM;
            slot[SLOT_VISITORS] = used ? game.visitors : SLOT_NOTEAM;
            // The lower four bits start at 0, a game not yet begun: {7, 22, 3} gives 0x30.
            slot[SLOT_STATE] = used ? static_cast<uint8_t>(game.kind << 4) : 0;
        }
}

uint8_t SEAS_conferenceof(uint32_t position)
{
    const uint8_t* record = teamrecordof(position);
    // 0 is also a real conference, so a position without a team record is counted in conference 0
    // by the seeding and the tie-breakers.
    return record ? record[TEAM_CONFERENCE] : 0;
}

uint8_t SEAS_divisionof(uint32_t position)
{
    const uint8_t* record = teamrecordof(position);
    return record ? record[TEAM_DIVISION] : 0;
}

uint8_t* SEAS_standing(uint32_t position)
{
    if (position >= SEAS_POSITIONS) return nullptr;
    // Points straight into SEAS_record without checking its mark, so writes through it change the
    // season.
    return SEAS_record + SEAS_STANDINGSAT + SEAS_STANDINGBYTES * position;
}

uint8_t* SEAS_workstanding(uint32_t position)
{
    // The cast is sound because SEAS_teamrecord points into the writable records above. The result
    // is null when neither the season nor the fantasy mark is set.
    return const_cast<uint8_t*>(SEAS_teamrecord(position));
}

// The fantasy league's own weeks while it is the league the statistics follow.
static bool fantasyweeks()
{
    // Both tests are needed: the statistics can be in fantasy mode while a season or tournament
    // record is still marked, and that one then comes first in SEAS_activeleague.
    return STAT_leaguemode() == STATMODE_FANTASY && SEAS_activeleague() == SEAS_MARKFANTASY;
}

uint8_t SEAS_week()
{
    // Falls back to the season's week byte in every other case, even when no league is active.
    return fantasyweeks() ? DRAFT_record[DRAFT_WEEKAT] : SEAS_record[SEAS_WEEKAT];
}

const uint8_t* SEAS_teamrecord(uint32_t position)
{
    // Goes by the marks alone and not by the statistics' mode. With a season marked, a position
    // past its end gives null and the fantasy record is not tried.
    if (magic(SEAS_record) == SEAS_MARKSEASON) return SEAS_standing(position);
    if (magic(DRAFT_record) == SEAS_MARKFANTASY && position < DRAFT_TEAMS)
        return DRAFT_record + DRAFT_STANDINGSAT + SEAS_STANDINGBYTES * position;
    return nullptr;
}

uint8_t* SEAS_weekslot(uint32_t week, uint32_t slot)
{
    // The fantasy league has its own weeks, so the season's limits are not applied to it here.
    if (fantasyweeks()) return FANT_slot(week, slot);
    if (week >= SEAS_WEEKS || slot >= SEAS_WEEKSLOTS) return nullptr;
    return SEAS_slotat(week, slot);
}

uint32_t SEAS_weekgamecount(uint32_t week)
{
    uint32_t count = 0;
    for (uint32_t s = 0; s < SEAS_WEEKSLOTS; s++) {
        const uint8_t* slot = SEAS_weekslot(week, s);
        // The null test matters for the fantasy league, whose weeks hold fewer slots than this
        // loop visits.
        if (slot && slot[SLOT_HOME] != SLOT_NOTEAM) count++;
    }
    return count;
}

uint32_t SEAS_pendingusergames(uint32_t week)
{
    uint32_t count = 0;
    for (uint32_t s = 0; s < SEAS_WEEKSLOTS; s++) {
        const uint8_t* slot = SEAS_weekslot(week, s);
        // Counts only slots whose user byte is exactly 1 and whose lower state bits are 0, so a
        // game under way or finished is no longer pending.
        if (slot && slot[SLOT_HOME] != SLOT_NOTEAM && slot[SLOT_USER] == 1 && (slot[SLOT_STATE] & 0x0F) == 0) count++;
    }
    return count;
}

uint8_t* SEAS_teamgame(uint32_t position, uint32_t week)
{
    for (uint32_t s = 0; s < SEAS_WEEKSLOTS; s++) {
        uint8_t* slot = SEAS_weekslot(week, s);
        // Empty slots are passed over before the comparison, so asking for SLOT_NOTEAM does not
        // find one.
        if (!slot || slot[SLOT_HOME] == SLOT_NOTEAM) continue;
        if (slot[SLOT_HOME] == position || slot[SLOT_VISITORS] == position) return slot;
    }
    // Null means the team has the week off.
    return nullptr;
}

uint32_t SEAS_teamposition(uint32_t team)
{
    for (uint32_t p = 0; p < SEAS_POSITIONS; p++)
        if (SEAS_record[SEAS_TEAMLISTAT + p] == team) return p;
    // SEAS_POSITIONS stands for a team not in the list, and callers have to test for it before
    // using the result as an index. A team listed twice gives its first position.
    return SEAS_POSITIONS;
}

uint32_t SEAS_nextteam(uint32_t team)
{
    uint32_t p = SEAS_teamposition(team);
    // Wraps from position 29 to 0. A team not in the list is treated as if it stood at position 0,
    // so its next is 1.
    uint32_t next = p >= SEAS_POSITIONS ? 1 : (p + 1) % SEAS_POSITIONS;
    return SEAS_record[SEAS_TEAMLISTAT + next];
}

uint32_t SEAS_previousteam(uint32_t team)
{
    uint32_t p = SEAS_teamposition(team);
    // Adding SEAS_POSITIONS - 1 steps back by one without going below zero in unsigned arithmetic:
    // position 0 gives 29 and position 5 gives 34 % 30 = 4. An unlisted team also gets 29.
    uint32_t previous = p >= SEAS_POSITIONS ? SEAS_POSITIONS - 1 : (p + SEAS_POSITIONS - 1) % SEAS_POSITIONS;
    return SEAS_record[SEAS_TEAMLISTAT + previous];
}

uint32_t SEAS_rosterteam(uint32_t position)
{
    // Positions past the league stand for themselves, so the all-star sides 95 and 94 pass through
    // unchanged.
    return position < SEAS_POSITIONS ? SEAS_record[SEAS_TEAMLISTAT + position] : position;
}

const char* SEAS_leagueteamname(uint32_t position)
{
    // The name look-up takes a team number, so the position is translated first.
    return ROSTER_teamname(SEAS_rosterteam(position));
}

uint16_t SEAS_activeleague()
{
    // The order decides when more than one record is marked: season, then tournament, then
    // fantasy. 0 means none is.
    if (magic(SEAS_record) == SEAS_MARKSEASON) return SEAS_MARKSEASON;
    if (magic(TOUR_record) == SEAS_MARKTOURNAMENT) return SEAS_MARKTOURNAMENT;
    if (magic(DRAFT_record) == SEAS_MARKFANTASY) return SEAS_MARKFANTASY;
    return 0;
}

int32_t SEAS_customseason()
{
    // The kind byte counts only while the season mark is set, so a leftover value in an unmarked
    // record gives 0.
    return magic(SEAS_record) == SEAS_MARKSEASON && SEAS_record[SEAS_KINDAT] == SEAS_CUSTOMKIND ? 1 : 0;
}

// No franchise and no custom team is ever made.
const uint8_t* SEAS_getfranchise()
{
    return nullptr;
}

uint32_t SEAS_franchiseyear()
{
    return 0;
}

int32_t SEAS_seasonended()
{
    return 0;
}

int32_t TEAM_customactive()
{
    return 0;
}

const char* TEAM_customname()
{
    return "";
}
