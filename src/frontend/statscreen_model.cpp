// PLAYERstats' lists: the filter choices, the ranking behind the list, the
// cells and the player card, kept apart from the screen's widgets.
#include "frontend/helpers.h"
#include "frontend/statscreen.h"
#include "game/team.h"
#include "league/roster.h"
#include "league/season.h"
#include "league/stats.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr uint32_t LEAGUEFLAGS = 0x40020004; // by key, some non-zero column, qualification
constexpr int32_t LEAGUECAPACITY = 600;
// One team's list is ranked with a minimum of 0, so the qualification used for the league lists
// does not apply to it.
constexpr uint32_t TEAMFLAGS = RANK_NONZERO | RANK_ONETEAM;
constexpr int32_t ONETEAMSIDE = 0; // the team is loaded into the first game team record

// Indexed by the position code of a player record, so the order must match those codes.
const char* const POSITIONNAMES[POS_COUNT] = {"QB",   "HB",  "FB",  "WR", "TE", "LT",   "LG",   "C",
                                              "RG",   "RT",  "LE",  "RE", "DT", "LOLB", "LILB", "RILB",
                                              "ROLB", "LCB", "RCB", "FS", "SS", "K",    "P"};

const StatColumn* columnsof(const StatScreenState* s)
{
    return STAT_categories[s->category].columns;
}

// The team of a filter choice into the first game team record.
void loadteam(uint16_t team)
{
    // This replaces the info, keys and players held in the shared game team record, so whatever
    // team was there before is gone.
    InGameTeam& t = GAME_teams[ONETEAMSIDE];
    ROSTER_getteaminfo(team, t.info);
    // STATS_playercard reads the team id back from this byte.
    t.info[0] = static_cast<uint8_t>(team);
    ROSTER_getteamplayers(team, t.keys);
    // A slot without a player gets only his "none" bytes from the roster.
    PlayerRecord records[ROSTER_SLOTS] = {};
    ROSTER_loadteamplayers(ONETEAMSIDE, t.keys, records);
    for (uint32_t slot = 0; slot < ROSTER_SLOTS; slot++)
        std::memcpy(t.players[slot], records[slot].bytes, ROSTER_PLAYERBYTES);
}

// Builds the list anew from filter, category and sort column; the setters call it after changing
// any of them. The meaning of the list's items depends on the branch: roster slots of the loaded
// team for one team, player keys for the league.
void rebuild(StatScreenState* s)
{
    STAT_freeranking(s->list);
    // Cleared right after the release, so the state does not keep a pointer to the freed list
    // while the new one is built.
    s->list = nullptr;
    const StatColumn* table = columnsof(s);
    if (s->oneteam) {
        s->list = STAT_buildrankingfromtable(TEAMFLAGS, ROSTER_SLOTS, table, s->sort, ONETEAMSIDE, 0);
        return;
    }
    // With a single group there is no division or conference to select, so the filter is not used
    // as an index into the group flags.
    uint32_t group = s->groups == 1 ? RANK_KEEPOUTSIDE : STAT_groupflags[s->filter];
    // The minimum belongs to the column ranked by, so a new sort column needs a full rebuild and
    // not just a reordering.
    int32_t minimum = STAT_qualifyminimum(table[s->sort].b);
    s->list = STAT_buildrankingfromtable(group | LEAGUEFLAGS, LEAGUECAPACITY, table, s->sort, 0, minimum);
}

// A missing list and a list with no players are treated alike, which lets the other functions test
// for just one empty case.
bool haslist(const StatScreenState* s)
{
    return s->list != nullptr && s->list->count > 0;
}

// The record of a list row's player, null past the list.
const uint8_t* recordof(const StatScreenState* s, int32_t row)
{
    if (!haslist(s) || row < 0 || row >= s->list->count) return nullptr;
    int32_t item = s->list->items[row];
    // In one-team mode the item is an index into the loaded players and is range checked; in
    // league mode it is a key to look up in the roster.
    if (s->oneteam)
        return item >= 0 && item < static_cast<int32_t>(ROSTER_SLOTS) ? GAME_teams[ONETEAMSIDE].players[item] : nullptr;
    return ROSTER_getplayer(static_cast<uint16_t>(item))->bytes;
}

void copyname(const uint8_t* record, char* out, size_t size)
{
    char name[PLAYER_NAMEBYTES + 1];
    // The name field has a fixed width and may lack a terminator, so it is copied and closed
    // before being printed. A name longer than the caller's buffer is cut off.
    std::memcpy(name, record + PLAYER_NAME, PLAYER_NAMEBYTES);
    name[PLAYER_NAMEBYTES] = 0;
    std::snprintf(out, size, "%s", name);
}

} // namespace

// Resets the state without freeing a list it may hold, so a state that is already open has to go
// through STATS_close first.
void STATS_open(StatScreenState* s)
{
    *s = StatScreenState{};
    ROSTER_buildkeymaps();
    uint16_t mode = STAT_leaguemode();
    if (mode == STATMODE_TOURNAMENT || mode == STATMODE_FANTASY) {
        // One group means choice 0 is the whole league and choice 1 already the first team.
        s->groups = 1;
        // The fantasy league's teams are its league list, in league-slot order.
        const LeagueTeamList& list = mode == STATMODE_TOURNAMENT ? TOUR_teams : SEAS_leagueteams;
        // The second bound is the size of the teams array; teams beyond it are not offered as
        // choices.
        for (uint32_t i = 0; i < list.count && i < RANK_MAXTEAMS; i++)
            s->teams[s->teamcount++] = list.ids[i];
    } else {
        for (uint32_t i = 0; i < SEAS_leagueteams.count && i < RANK_MAXTEAMS; i++)
            s->teams[s->teamcount++] = SEAS_leagueteams.ids[i];
    }
    s->columns = STAT_columncount(columnsof(s));
    rebuild(s);
}

// Must pair with STATS_open, as the key maps built there are released here along with the list.
void STATS_close(StatScreenState* s)
{
    STAT_freeranking(s->list);
    s->list = nullptr;
    ROSTER_freekeymaps();
}

int32_t STATS_filtercount(const StatScreenState* s)
{
    return s->groups + s->teamcount;
}

void STATS_filtertext(const StatScreenState* s, int32_t choice, char* out, size_t size)
{
    if (size == 0) return;
    out[0] = 0;
    uint16_t mode = STAT_leaguemode();
    if (choice >= 0 && choice < s->groups) {
        // The group titles apply when there are nine groups; a lone group takes its text from the
        // league mode instead.
        const char* text = s->groups == 9                ? STAT_grouptitles[choice]
                           : mode == STATMODE_TOURNAMENT ? "TOURNEY"
                                                         : "FANTASY LG.";
        std::snprintf(out, size, "%s", text);
    } else if (choice >= s->groups && choice < STATS_filtercount(s)) {
        // Team choices follow the groups, so the group count is taken off first: with 9 groups,
        // choice 11 is teams[2].
        std::snprintf(out, size, "%s", ROSTER_teamname(s->teams[choice - s->groups]));
    }
}

void STATS_setfilter(StatScreenState* s, int32_t choice)
{
    if (choice < 0 || choice >= STATS_filtercount(s)) return;
    s->filter = choice;
    s->oneteam = choice >= s->groups;
    // Has to come before the rebuild, because a one-team ranking is made from the game team record
    // that this fills. An out-of-range choice has returned earlier and leaves both the filter and
    // the loaded team alone.
    if (s->oneteam) loadteam(s->teams[choice - s->groups]);
    rebuild(s);
}

void STATS_setcategory(StatScreenState* s, int32_t category)
{
    if (category < 0 || category >= STAT_CATEGORIES) return;
    s->category = category;
    // The old sort column may not exist in the new category, and rebuild uses it as an index into
    // the column table.
    s->sort = 0;
    // STATS_setsort checks against this count and the table takes its width from it, so it must
    // follow each change of category.
    s->columns = STAT_columncount(columnsof(s));
    rebuild(s);
}

void STATS_setsort(StatScreenState* s, int32_t column)
{
    if (column < 0 || column >= s->columns) return;
    s->sort = column;
    rebuild(s);
}

int32_t STATS_rows(const StatScreenState* s)
{
    return haslist(s) ? s->list->count : 1;
}

int32_t STATS_listcolumns(const StatScreenState* s)
{
    return haslist(s) ? s->columns + 1 : 1;
}

void STATS_celltext(const StatScreenState* s, int32_t row, int32_t column, char* out, size_t size)
{
    if (size == 0) return;
    out[0] = 0;
    if (!haslist(s)) {
        // The message for an empty list sits in the single cell that STATS_rows and
        // STATS_listcolumns report for it.
        if (row == 0 && column == 0) std::snprintf(out, size, "%s", STATS_EMPTYTEXT);
        return;
    }
    const uint8_t* record = recordof(s, row);
    if (record == nullptr || column < 0 || column > s->columns) return;
    if (column == 0) {
        copyname(record, out, size);
        return;
    }
    // The flag tells the formatter that the item is a player key; in one-team mode it is a slot in
    // the team given by the next argument.
    uint32_t flags = s->oneteam ? 0 : RANK_SEASONKEYS;
    int32_t team = s->oneteam ? ONETEAMSIDE : 0;
    // Column 0 of the list is the name, so list column 1 is the category's column 0.
    STAT_formatplayercolumn(s->list->items[row], columnsof(s)[column - 1], team, out, size, flags);
}

void STATS_columnname(const StatScreenState* s, int32_t column, char* out, size_t size)
{
    if (size == 0) return;
    out[0] = 0;
    if (column < 0 || column >= s->columns) return;
    const char* first = columnsof(s)[column].label;
    // A label is two terminated strings stored back to back. For "QB " followed by "RTG", the
    // first is 3 long, so the second starts at offset 4. Nothing is put between them here, so a
    // space has to be part of the label itself.
    const char* second = first + std::strlen(first) + 1;
    std::snprintf(out, size, "%s%s", first, second);
}

void STATS_playercard(const StatScreenState* s, int32_t row, StatPlayerCard* card)
{
    *card = StatPlayerCard{};
    // Zero could be a real portrait or team, so the early return for a missing player must leave
    // -1 in both.
    card->portrait = card->teamid = -1;
    const uint8_t* record = recordof(s, row);
    if (record == nullptr) return;
    // Stored with the high byte first: bytes 1 and 44 give 256 + 44 = 300.
    card->portrait = record[PLAYER_PORTRAIT] << 8 | record[PLAYER_PORTRAIT + 1];
    copyname(record, card->name, sizeof card->name);
    std::snprintf(card->jersey, sizeof card->jersey, "%u", record[PLAYER_JERSEY]);
    char height[16];
    std::snprintf(card->height, sizeof card->height, "%s", FE_heighttext(record[PLAYER_HGT], height));
    // The record keeps the weight as an amount above 145, so a stored 55 prints as 200.
    std::snprintf(card->weight, sizeof card->weight, "%u", record[PLAYER_WGT] + 145u);
    // The position is only part of its byte, hence the mask. A code with no entry in the name
    // table gives a blank text.
    uint8_t code = record[PLAYER_POSITION] & PLAYER_POSITIONMASK;
    std::snprintf(card->position, sizeof card->position, "%s", code < POS_COUNT ? POSITIONNAMES[code] : "");
    if (s->oneteam) {
        // The items are slots here, not player keys, so the team comes from the loaded record
        // instead of a lookup by player.
        card->teamid = GAME_teams[ONETEAMSIDE].info[0];
        std::snprintf(card->team, sizeof card->team, "%s", ROSTER_teamname(GAME_teams[ONETEAMSIDE].info[0]));
        return;
    }
    uint8_t team = ROSTER_teamofplayer(static_cast<uint16_t>(s->list->items[row]));
    // A player without a team still gets a card: -1 tells the screen to show no icon, and the text
    // says he has none.
    card->teamid = team == KEYMAP_NOTEAM ? -1 : team;
    std::snprintf(card->team, sizeof card->team, "%s", team == KEYMAP_NOTEAM ? STATS_NOTEAM : ROSTER_teamname(team));
}
