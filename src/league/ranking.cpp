// Ranking lists: the ordered lists of teams or players every statistics
// screen reads, built by one builder from a flag word of filters and sorted
// by an exchange sort.
#include "league/ranking.h"

#include "frontend/frontend.h"
#include "game/lineup.h"
#include "game/penalty.h"
#include "game/team.h"
#include "league/rating.h"
#include "league/roster.h"
#include "league/season.h"
#include "league/statint.h"
#include "platform/heap.h"
#include "platform/report.h"

// Null is allowed: the builder tests the pointer before each call, so clearing it builds lists
// without drawing frames.
void (*STAT_rankingframehook)() = FE_frame;

namespace {

constexpr uint8_t POS_KRCODE = 23;
constexpr uint8_t POS_PRCODE = 24;

// Exchange sort: after pass i, place i holds the best of what is left. Largest first, 5 9 7
// becomes 9 5 7 and then 9 7 5. Equal values are not swapped with each other, but a swap over them
// can still reverse their order, so ties have no fixed order. The work grows with the square of
// the count.
void sortlist(RankingList* list, bool smallestfirst)
{
    for (int32_t i = 0; i < list->count; i++)
        for (int32_t j = i + 1; j < list->count; j++) {
            // Read again for each j, because a swap in this pass changes place i.
            int32_t vi = list->values[i], vj = list->values[j];
            if (smallestfirst ? vj < vi : vj > vi) {
                list->values[i] = vj;
                list->values[j] = vi;
                int32_t item = list->items[i];
                list->items[i] = list->items[j];
                list->items[j] = item;
            }
        }
}

// A full list drops further entries silently. Since sorting comes afterwards, a capacity below the
// number of matches keeps the first ones found, not the best ones.
void append(RankingList* list, int32_t item, int32_t value)
{
    if (list->count >= list->capacity) return;
    list->items[list->count] = item;
    list->values[list->count] = value;
    list->count++;
}

} // namespace

// The bits add up: a team passes when its whole conference or its own division is set. The record
// is read only when some bit is set, so without bits even a team with no record passes.
bool STAT_conferencepasses(uint32_t flags, uint32_t team)
{
    if ((flags & (RANK_CONF0BITS | RANK_CONF1BITS)) == 0) return true;
    const uint8_t* record = ROSTER_teamrecord(team);
    if (record == nullptr) return false;
    uint32_t conference = record[TEAM_CONFERENCE];
    uint32_t division = record[TEAM_DIVISION];
    if ((flags & RANK_CONF1BITS) && conference == 1) {
        if (flags & RANK_CONF1) return true;
        // The limit of 3 keeps the shift inside this conference's bits: division 2 tests 0x800,
        // while a 3 would test 0x1000, which is RANK_CONF0.
        if (division < 3 && (flags & (RANK_CONF1DIV0 << division))) return true;
    }
    if ((flags & RANK_CONF0BITS) && conference == 0) {
        if (flags & RANK_CONF0) return true;
        if (division < 3 && (flags & (RANK_CONF0DIV0 << division))) return true;
    }
    return false;
}

namespace {

// ---- teams -----------------------------------------------------------------------------

int32_t standingvalue(uint32_t index, int32_t kind)
{
    // The index is a league position, not a team id.
    const uint8_t* record = SEAS_teamrecord(index);
    if (record == nullptr) return 0;
    int32_t wins = record[SEAS_WONAT], losses = record[SEAS_LOSTAT], ties = record[SEAS_TIEDAT];
    switch (kind) {
    case STANDKIND_RECORD:
        // Integer division: a single tie adds nothing and two add 1, so 9-6-1 gives 3 and 9-5-2
        // gives 5.
        return wins - losses + ties / 2;
    case STANDKIND_LOSSES:
        return losses;
    case STANDKIND_TIES:
        return ties;
    case STANDKIND_SCORED:
        // Points are stored low byte first: bytes 0x2C 0x01 read as 300.
        return record[SEAS_SCOREDAT] | record[SEAS_SCOREDAT + 1] << 8;
    case STANDKIND_ALLOWED:
        return record[SEAS_ALLOWEDAT] | record[SEAS_ALLOWEDAT + 1] << 8;
    default:
        return 0;
    }
}

// Giveaways, the defensive figures and the play counts rank best when small.
bool teamstatsmallestfirst(uint8_t stat)
{
    return stat == 3 || (stat >= 18 && stat <= 25) || stat == 28 || stat == 29;
}

// The items are positions in the active team list, not team ids; a reader has to go through that
// list to reach the team. Statistics without a row leave the list empty.
void buildteams(RankingList* list, uint32_t flags, const RankingSource& source)
{
    const LeagueTeamList& teams = STAT_activelist();
    bool statistics = (flags & RANK_TEAMSTATS) != 0;
    if (statistics && source.row == nullptr) return;
    for (int32_t index = 0; index < list->capacity; index++) {
        if (index >= teams.count) break;
        uint32_t team = teams.ids[index];
        if (!STAT_conferencepasses(flags, team)) continue;
        // The two sources take different numbers: season statistics go by team id, standings by
        // list position.
        int32_t value = statistics ? STAT_teamseasonvalue(*source.row, team)
                                   : standingvalue(static_cast<uint32_t>(index), source.standing);
        append(list, index, value);
    }
    bool smallest = statistics ? teamstatsmallestfirst(source.row->a)
                               : source.standing == STANDKIND_LOSSES || source.standing == STANDKIND_ALLOWED;
    sortlist(list, smallest);
}

// ---- players ---------------------------------------------------------------------------

struct Candidate {
    int32_t item;          // roster slot or player key
    const uint8_t* record; // the player's 54 bytes
    // False only for a one-team slot whose key is ROSTER_NOKEY; only RANK_NONZERO looks at it.
    bool used;
    uint8_t team; // league-wide: the team of the key, KEYMAP_NOTEAM for a free agent
};

// The position byte carries the returner flags beside the position code, so the two returner codes
// match players of any position.
bool codematches(uint8_t position, int32_t code)
{
    if (code == POS_KRCODE) return (position & PLAYER_KICKRETURNER) != 0;
    if (code == POS_PRCODE) return (position & PLAYER_PUNTRETURNER) != 0;
    return (position & PLAYER_POSITIONMASK) == code;
}

bool offensiveorkicker(uint8_t code)
{
    return code <= POS_RT || code == POS_K || code == POS_P;
}

int32_t statistic(const Candidate& c, int32_t team, int32_t id, uint32_t flags)
{
    if (flags & RANK_SEASONKEYS) return STAT_playerstatbykey(static_cast<uint16_t>(c.item), id);
    return STAT_playerstat(team, c.item, id);
}

// A candidate must pass each filter whose bit is set. Filters that need a roster slot are skipped
// for league-wide keys.
bool keep(const Candidate& c, uint32_t flags, const RankingSource& source, int32_t team, const RankingExtra& extra)
{
    // RANK_RATING must not reach STAT_playervalue from here, as it would take team for a rating
    // index instead of a game side.
    uint32_t valueflags = flags & RANK_SEASONKEYS;
    uint8_t position = c.record[PLAYER_POSITION];
    uint8_t code = position & PLAYER_POSITIONMASK;
    if (flags & RANK_SEASONKEYS) {
        // Free agents have no team to look up, so they skip the conference test and need one of
        // these two flags.
        if (c.team == KEYMAP_NOTEAM) {
            if (!(flags & (RANK_KEEPOUTSIDE | RANK_FREEAGENTS))) return false;
        } else if (!STAT_conferencepasses(flags, c.team)) {
            return false;
        }
    }
    if ((flags & RANK_POSITIONVALUE) && extra.code >= 0 && code != extra.code) return false;
    if ((flags & (RANK_ROSTERPOSITION | RANK_POSITION)) && !codematches(position, extra.code)) return false;
    if ((flags & RANK_CANPLAY) && !(flags & RANK_SEASONKEYS) && !INJ_canplay(team, c.item)) return false;
    if ((flags & RANK_POSITIONFIT) && !LINEUP_positionfits(extra.code, code)) return false;
    if ((flags & RANK_OFFENCEONLY) && !offensiveorkicker(code)) return false;
    if ((flags & RANK_NOOFFENCE) && offensiveorkicker(code)) return false;
    // The exclusion bytes are indexed by roster slot; a player key would read outside them.
    if ((flags & RANK_EXCLUDE) && !(flags & RANK_SEASONKEYS) && extra.excluded != nullptr && extra.excluded[c.item])
        return false;
    if (flags & RANK_NONZERO) {
        // Needed before the values are read: an empty slot's average is 0x8000, which would count
        // as nonzero.
        if (!c.used) return false;
        bool any = false;
        // Stops at the first nonzero column. A null or empty table has none, so it drops all
        // candidates.
        for (const StatColumn* col = extra.table; col != nullptr && col->kind != STATKIND_END && !any; col++)
            any = STAT_playervalue(c.item, *col, team, valueflags) != 0;
        if (!any) return false;
    }
    if ((flags & RANK_QUALIFY) && source.column != nullptr) {
        uint8_t kind = source.column->kind;
        bool divided =
            kind == STATKIND_PERCENT || kind == STATKIND_AVERAGE || kind == STATKIND_RATING || kind == STATKIND_REDZONE;
        // The test is on the divisor, not the result: with a minimum of 48, a divisor of 40 is
        // dropped however good its percentage, and exactly 48 stays.
        if (divided && statistic(c, team, source.column->b, flags) < extra.minimum) return false;
    }
    return true;
}

// The first matching flag decides the value, in the order depth, position, rating, column.
// smallestfirst must test them in the same order, or a list is sorted the wrong way round.
int32_t value(const Candidate& c, uint32_t flags, const RankingSource& source, int32_t team, const RankingExtra& extra)
{
    if (flags & RANK_DEPTH) return (flags & RANK_SEASONKEYS) ? 0 : LINEUP_depthrank(team, c.item);
    if (flags & RANK_POSITIONVALUE) return c.record[PLAYER_POSITION] & PLAYER_POSITIONMASK;
    if (flags & RANK_RATING) return ROSTER_ratingwithimportance(c.record, 0, static_cast<uint32_t>(extra.rating));
    if (source.column == nullptr) return 0;
    int32_t v = STAT_playervalue(c.item, *source.column, team, flags & RANK_SEASONKEYS);
    // Averages rank by their signed tenths: the packed form (integer part
    // over unsigned-looking tenths) does not order values below zero.
    if (source.column->kind == STATKIND_AVERAGE) {
        // Both halves carry the sign: -2.5 is -2 and -5 and gives -25, while 4.3 gives 43. An
        // empty slot's 0x8000 becomes -32768 and sinks to the end of a largest-first list.
        int32_t whole = static_cast<int16_t>(static_cast<uint32_t>(v) >> 16);
        int32_t tenths = static_cast<int16_t>(v & 0xFFFF);
        return whole * 10 + tenths;
    }
    return v;
}

bool smallestfirst(uint32_t flags, const RankingSource& source)
{
    if (flags & (RANK_DEPTH | RANK_POSITIONVALUE)) return true;
    if (flags & RANK_RATING) return false;
    return source.column != nullptr && source.column->smallestfirst != 0;
}

void buildplayers(RankingList* list, uint32_t flags, const RankingSource& source, int32_t team,
                  const RankingExtra& extra)
{
    int32_t candidates = 0;
    auto consider = [&](const Candidate& c) {
        // Counts the players looked at, not those kept, so frames keep coming even when the
        // filters reject nearly everyone.
        if (++candidates % RANK_FRAMEEVERY == 0 && STAT_rankingframehook != nullptr) STAT_rankingframehook();
        if (keep(c, flags, source, team, extra)) append(list, c.item, value(c, flags, source, team, extra));
    };
    if (flags & RANK_ONETEAM) {
        // With both player bits set the one-team list wins. The key bit has to go, or slot numbers
        // would be read as player keys.
        flags &= ~RANK_SEASONKEYS;
        if (team < 0 || team > 1) return;
        const InGameTeam& t = GAME_teams[team];
        for (int32_t slot = 0; slot < static_cast<int32_t>(TEAM_ROSTER); slot++)
            consider({slot, t.players[slot], t.keys[slot] != ROSTER_NOKEY, 0});
    } else {
        // The returned value must go back to STAT_releasekeytables, so the loop below must not
        // return early.
        int32_t held = STAT_holdkeytables();
        for (int32_t key = STAT_nextplayer(-1); key >= 0 && candidates < RANK_MAXPLAYERS; key = STAT_nextplayer(key)) {
            // A local copy: the candidate's record pointer holds only during the consider call,
            // and the list keeps just the key and the value.
            PlayerRecord record = *ROSTER_getplayer(static_cast<uint16_t>(key));
            consider({key, record.bytes, true, ROSTER_teamofplayer(static_cast<uint16_t>(key))});
        }
        STAT_releasekeytables(held);
    }
    sortlist(list, smallestfirst(flags, source));
}

} // namespace

RankingList* STAT_newranking(int32_t capacity)
{
    if (capacity < 0) capacity = 0;
    if (capacity > RANK_MAXPLAYERS) capacity = RANK_MAXPLAYERS;
    auto* list = static_cast<RankingList*>(MEM_alloc(0, sizeof(RankingList)));
    if (list == nullptr) return nullptr;
    // At least one element is allocated, so a list of capacity 0 still has both arrays and a null
    // pointer means only a failed allocation.
    uint32_t bytes = static_cast<uint32_t>(capacity > 0 ? capacity : 1) * 4;
    list->capacity = static_cast<int16_t>(capacity);
    list->count = 0;
    list->items = static_cast<int32_t*>(MEM_alloc(0, bytes));
    list->values = static_cast<int32_t*>(MEM_alloc(0, bytes));
    // Both pointers are set before this test, so STAT_freeranking can release whichever half
    // succeeded.
    if (list->items == nullptr || list->values == nullptr) {
        APP_report("STAT_newranking - OUT OF MEMORY\n");
        STAT_freeranking(list);
        return nullptr;
    }
    return list;
}

void STAT_freeranking(RankingList* list)
{
    if (list == nullptr) return;
    if (list->items != nullptr) MEM_free(0, list->items);
    if (list->values != nullptr) MEM_free(0, list->values);
    MEM_free(0, list);
}

// The caller owns the result and releases it with STAT_freeranking. Flags naming neither teams nor
// players give an empty list, not null.
RankingList* STAT_buildranking(uint32_t flags, int32_t capacity, const RankingSource& source, int32_t team,
                               const RankingExtra& extra)
{
    bool players = (flags & (RANK_ONETEAM | RANK_LEAGUE)) != 0;
    if (!players && !(flags & RANK_TEAMS)) return STAT_newranking(0);
    if (!players && capacity > RANK_MAXTEAMS) capacity = RANK_MAXTEAMS;
    if ((flags & RANK_ONETEAM) && capacity > static_cast<int32_t>(TEAM_ROSTER)) capacity = TEAM_ROSTER;
    RankingList* list = STAT_newranking(capacity);
    if (list == nullptr) return nullptr;
    if (players)
        buildplayers(list, flags, source, team, extra);
    else
        buildteams(list, flags, source);
    return list;
}

int32_t STAT_columncount(const StatColumn* table)
{
    int32_t n = 0;
    while (table != nullptr && table[n].kind != STATKIND_END)
        n++;
    return n;
}

RankingList* STAT_buildrankingfromtable(uint32_t flags, int32_t capacity, const StatColumn* table, int32_t sorted,
                                        int32_t team, int32_t minimum)
{
    RankingSource source;
    int32_t columns = STAT_columncount(table);
    // A column outside the table leaves no source: player values are then 0 unless a flag supplies
    // them, and RANK_QUALIFY filters nothing.
    source.column = sorted >= 0 && sorted < columns ? &table[sorted] : nullptr;
    RankingExtra extra;
    extra.table = table;
    extra.minimum = minimum;
    return STAT_buildranking(flags, capacity, source, team, extra);
}
