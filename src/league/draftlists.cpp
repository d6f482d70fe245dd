// The draft's player pool and its lists: the league's players and free
// agents not yet drafted, ranked within each position group by the overall
// rating with importance, and the displayed list by a chosen column.
#include "league/draft.h"
#include "league/rating.h"
#include "league/roster.h"
#include "platform/bytes.h"

#include <algorithm>

namespace {

struct Ranked {
    uint16_t key;
    uint16_t value;
};

bool available(uint16_t key)
{
    return key < DRAFT_state.drafted.size() && DRAFT_state.drafted[key] == 0;
}

std::vector<uint16_t> rank(uint32_t group, uint32_t index)
{
    const DraftState& d = DRAFT_state;
    std::vector<Ranked> rows;
    for (size_t i = 0; i < d.pool.size(); i++) {
        uint16_t key = d.pool[i];
        if (!available(key) || d.poolgroup[i] != group) continue;
        rows.push_back({key, index == ROSTER_OVERALL ? d.poolovr[i] : DRAFT_value(key, index)});
    }
    // Equal values keep the pool's order, so every run lists alike.
    std::stable_sort(rows.begin(), rows.end(), [](const Ranked& a, const Ranked& b) { return a.value > b.value; });
    std::vector<uint16_t> keys;
    keys.reserve(rows.size());
    for (const Ranked& r : rows)
        keys.push_back(r.key);
    return keys;
}

} // namespace

uint32_t DRAFT_groupof(uint16_t key)
{
    PlayerRecord record;
    ROSTER_getplayerinto(key, &record);
    if (record.bytes[PLAYER_JERSEY] == PLAYER_NOJERSEY) return DRAFT_GROUPS;
    uint32_t code = record.bytes[PLAYER_POSITION] & PLAYER_POSITIONMASK;
    return code < DRAFT_GROUPS ? code : DRAFT_GROUPS;
}

uint16_t DRAFT_value(uint16_t key, uint32_t index)
{
    PlayerRecord record;
    ROSTER_getplayerinto(key, &record);
    if (index == ROSTER_OVERALL) return ROSTER_ratingwithimportance(record.bytes, 0, ROSTER_OVERALL);
    return ROSTER_overallrating(record.bytes, 0, index);
}

// The 30 league teams of the roster file and its free agents, each key once.
void DRAFT_buildpool()
{
    DraftState& d = DRAFT_state;
    d.pool.clear();
    d.poolgroup.clear();
    d.poolovr.clear();
    d.drafted.assign(ROSTER_MAXPLAYERS, 0);
    std::vector<uint8_t> seen(ROSTER_MAXPLAYERS, 0);
    auto add = [&](uint16_t key) {
        if (key >= ROSTER_MAXPLAYERS || seen[key]) return;
        seen[key] = 1;
        d.pool.push_back(key);
        d.poolgroup.push_back(static_cast<uint8_t>(DRAFT_groupof(key)));
        d.poolovr.push_back(DRAFT_value(key, ROSTER_OVERALL));
    };
    for (uint32_t t = 0; t < ROSTER_LEAGUETEAMS; t++) {
        const uint8_t* team = ROSTER_teamrecord(t);
        if (!team) continue;
        for (uint32_t s = 0; s < ROSTER_SLOTS; s++)
            add(BYTES_le16(team + TEAM_KEYS + 2 * s));
    }
    if (const RosterHeader* header = ROSTER_fileheader())
        for (uint32_t f = 0; f < header->freeagents; f++) {
            uint32_t key = header->firstfreeagent + f;
            if (key >= header->players) break;
            add(static_cast<uint16_t>(key));
        }
}

void DRAFT_rankgroup(uint32_t group)
{
    if (group >= DRAFT_GROUPS) return;
    DRAFT_state.ranked[group] = rank(group, ROSTER_OVERALL);
}

void DRAFT_showlist(uint32_t group, uint32_t column)
{
    DraftState& d = DRAFT_state;
    d.showngroup = group < DRAFT_GROUPS ? group : 0;
    d.showncolumn = column < DRAFT_COLUMNS ? column : 0;
    d.shown = rank(d.showngroup, DRAFT_columns[d.showncolumn].index);
}
