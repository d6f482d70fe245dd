// The draft's course: the order shuffle, the nickname steps, a new draft's
// empty rosters, a pick into its position group, the computer's choice, the
// snake order over the rounds and the draft's end.
#include "league/draft.h"

#include "frontend/filekinds.h"
#include "frontend/saveslot.h"
#include "game/injury.h"
#include "league/rating.h"
#include "league/rostereditsint.h"
#include "league/season.h"
#include "league/stats.h"
#include "platform/bytes.h"
#include "platform/rand.h"
#include "platform/report.h"

#include <algorithm>
#include <cstring>

// Runs a fantasy draft from the order shuffle to the hand-over to the league. DRAFT_begin builds
// the pool, empties the rosters and ranks the groups; after that each turn is a DRAFT_pick
// followed by DRAFT_nextteam, which DRAFT_cpustep does in one call for a computer team. The course
// lives in DRAFT_state, while team count, names, human flags, strategies and the round counter are
// bytes of DRAFT_record. DRAFT_finish empties the lists and, for a complete draft, starts the
// fantasy league.
DraftState DRAFT_state;
uint8_t DRAFT_nicknames[DRAFT_TEAMS] = {};

void DRAFT_buildpool();
void DRAFT_rankgroup(uint32_t group);

namespace {

// Keys beyond the table count as unavailable, so with the table empty, as DRAFT_finish leaves it,
// no key can be picked.
bool available(uint16_t key)
{
    return key < DRAFT_state.drafted.size() && DRAFT_state.drafted[key] == 0;
}

// DRAFT_GROUPS stands for "no group", both for a key outside the pool and for a pool player stored
// without one; DRAFT_pick refuses either.
uint32_t groupofpool(uint16_t key)
{
    const DraftState& d = DRAFT_state;
    for (size_t i = 0; i < d.pool.size(); i++)
        if (d.pool[i] == key) return d.poolgroup[i];
    return DRAFT_GROUPS;
}

// A team's row of the roster edits: its keys and position bytes.
void storerow(uint32_t team)
{
    uint8_t* rost = ROSTER_edits.rost;
    if (!rost || team >= EDITS_ROWS) return;
    for (uint32_t s = 0; s < ROSTER_SLOTS; s++) {
        uint32_t at = team * ROSTER_SLOTS + s;
        uint16_t key = DRAFT_state.roster[team][s];
        ROSTER_seteditkey(rost, at, key);
        // An empty slot gets the no-position mark directly; only a real player's position byte
        // goes through ROSTER_editposition.
        rost[EDITS_POSITIONS + at] =
            key == ROSTER_NOKEY ? PLAYER_NOPOSITION : ROSTER_editposition(DRAFT_state.positions[team][s]);
    }
}

// Only teams before this one count, so earlier teams keep their choice and team 0 finds every
// nickname free.
bool taken(uint32_t team, uint32_t nickname)
{
    for (uint32_t t = 0; t < team && t < DRAFT_TEAMS; t++)
        if (DRAFT_nicknames[t] == nickname) return true;
    return false;
}

// Steps modulo DRAFT_NICKNAMES, so a step of DRAFT_NICKNAMES - 1 walks backwards: from 0 it lands
// on the last nickname. When all are taken the nickname comes back unchanged.
uint32_t stepnickname(uint32_t team, uint32_t nickname, uint32_t step)
{
    uint32_t n = nickname % DRAFT_NICKNAMES;
    for (uint32_t i = 0; i < DRAFT_NICKNAMES; i++) {
        n = (n + step) % DRAFT_NICKNAMES;
        if (!taken(team, n)) return n;
    }
    return nickname;
}

// The front is the best undrafted player only because DRAFT_pick ranks the group anew after each
// pick.
uint16_t bestof(uint32_t group)
{
    const std::vector<uint16_t>& list = DRAFT_state.ranked[group];
    return list.empty() ? ROSTER_NOKEY : list.front();
}

} // namespace

// A group's slots start after the maximums of the groups before it: with maximums 3 and 4 for
// groups 0 and 1, group 2 would start at slot 7.
uint32_t DRAFT_groupfirst(uint32_t group)
{
    uint32_t first = 0;
    for (uint32_t g = 0; g < group && g < DRAFT_GROUPS; g++)
        first += DRAFT_groups[g].maximum;
    return first;
}

uint32_t DRAFT_onclock()
{
    const DraftState& d = DRAFT_state;
    return d.clock < DRAFT_TEAMS ? d.order[d.clock] : 0;
}

uint32_t DRAFT_teamgroupcount(uint32_t team, uint32_t group)
{
    if (team >= DRAFT_TEAMS || group >= DRAFT_GROUPS) return 0;
    uint32_t first = DRAFT_groupfirst(group), count = 0;
    for (uint32_t s = first; s < first + DRAFT_groups[group].maximum; s++)
        if (DRAFT_state.roster[team][s] != ROSTER_NOKEY) count++;
    return count;
}

uint32_t DRAFT_groupcount(uint32_t group)
{
    return DRAFT_teamgroupcount(DRAFT_onclock(), group);
}

// An invalid group counts as full, so callers need no range check of their own.
bool DRAFT_groupfull(uint32_t group)
{
    return group >= DRAFT_GROUPS || DRAFT_groupcount(group) >= DRAFT_groups[group].maximum;
}

int32_t DRAFT_complete()
{
    uint32_t n = DRAFT_teamcount();
    for (uint32_t t = 0; t < n; t++)
        for (uint32_t g = 0; g < DRAFT_GROUPS; g++)
            if (DRAFT_teamgroupcount(t, g) < DRAFT_groups[g].maximum) return 0;
    return 1;
}

void DRAFT_shuffleorder()
{
    uint32_t n = DRAFT_teamcount();
    if (n == 0) return;
    // place[s] is the new position of team s. With 4 teams and draws 2, 2, 0, 3, 1, team 2 gets
    // position 0, the repeated 2 is ignored, and teams 0, 3 and 1 get positions 1, 2 and 3.
    int32_t place[DRAFT_TEAMS];
    std::fill(std::begin(place), std::end(place), -1);
    uint32_t next = 0;
    for (uint32_t draws = 0; next < n && draws < DRAFT_SHUFFLEDRAWS; draws++) {
        uint32_t r = RAND_range(n);
        if (place[r] < 0) place[r] = static_cast<int32_t>(next++);
    }
    for (uint32_t s = 0; s < n; s++)
        if (place[s] < 0) place[s] = static_cast<int32_t>(next++);
    // The rows are moved from copies, since writing in place would overwrite names and flags not
    // yet moved.
    uint8_t names[DRAFT_TEAMS * DRAFT_NAMEBYTES];
    uint8_t human[DRAFT_TEAMS];
    std::memcpy(names, DRAFT_record + DRAFT_NAMESAT, sizeof names);
    std::memcpy(human, DRAFT_record + DRAFT_HUMANAT, sizeof human);
    for (uint32_t s = 0; s < n; s++) {
        uint32_t to = static_cast<uint32_t>(place[s]);
        std::memcpy(DRAFT_name(to), names + DRAFT_NAMEBYTES * s, DRAFT_NAMEBYTES);
        DRAFT_record[DRAFT_HUMANAT + to] = human[s];
    }
}

uint32_t DRAFT_nextnickname(uint32_t team, uint32_t nickname)
{
    return stepnickname(team, nickname, 1);
}

uint32_t DRAFT_prevnickname(uint32_t team, uint32_t nickname)
{
    return stepnickname(team, nickname, DRAFT_NICKNAMES - 1);
}

int32_t DRAFT_begin()
{
    uint32_t n = DRAFT_teamcount();
    if (n == 0) {
        APP_report("DRAFT - TEAM COUNT %u REFUSED\n", DRAFT_record[DRAFT_COUNTAT]);
        return 0;
    }
    if (ROSTER_teamcount() < DRAFT_FIRSTID + DRAFT_NICKNAMES) {
        APP_report("DRAFT - THE ROSTER FILE HOLDS NO FANTASY TEAMS\n");
        return 0;
    }
    DraftState& d = DRAFT_state;
    // Both refusals come before this reset, so a refused start leaves the previous state as it
    // was.
    d = DraftState{};
    FE_saveslot = FE_saveslots[FE_KIND_DRAFT];
    // The pool comes from the league's own teams; the list then names the
    // fantasy teams, whose rows of the edits the picks fill.
    LEAGUE_setseasonlist();
    DRAFT_buildpool();
    LEAGUE_setfantasylist();
    if (!ROSTER_editsloaded()) ROSTER_useedits(1, FE_saveslot);
    // Every row is emptied, not only the fantasy teams': a drafted player
    // must not stand in a second row, or the edits fail their check.
    if (ROSTER_edits.rost) ROSTER_clearedits(ROSTER_edits.rost);
    bool anyhuman = false;
    // The reset leaves these arrays zeroed, so the empty marks are written here, for all
    // DRAFT_TEAMS rows and not just the n that play.
    for (uint32_t t = 0; t < DRAFT_TEAMS; t++) {
        std::fill(std::begin(d.roster[t]), std::end(d.roster[t]), ROSTER_NOKEY);
        std::fill(std::begin(d.positions[t]), std::end(d.positions[t]), PLAYER_NOPOSITION);
        d.lastpick[t] = ROSTER_NOKEY;
        d.order[t] = static_cast<uint8_t>(t);
    }
    for (uint32_t t = 0; t < n; t++) {
        storerow(t);
        DRAFT_record[DRAFT_DONEAT + t] = 0;
        DRAFT_setseed(t, static_cast<uint16_t>(t));
        bool human = DRAFT_record[DRAFT_HUMANAT + t] == 1;
        anyhuman = anyhuman || human;
        DRAFT_record[DRAFT_STRATEGYAT + t] = human ? 0 : static_cast<uint8_t>(RAND_range(DRAFT_STRATEGIES));
    }
    DRAFT_record[DRAFT_ROUNDSAT] = 0;
    for (uint32_t g = 0; g < DRAFT_GROUPS; g++)
        DRAFT_rankgroup(g);
    DRAFT_showlist(0, 0);
    d.cpufinish = !anyhuman;
    APP_report("DRAFT BEGIN %u TEAMS %zu PLAYERS\n", n, d.pool.size());
    return 1;
}

// All checks come before the first change, so a 0 leaves rosters, lists and clock untouched.
int32_t DRAFT_pick(uint16_t key)
{
    DraftState& d = DRAFT_state;
    if (!available(key)) return 0;
    uint32_t group = groupofpool(key);
    if (group >= DRAFT_GROUPS) return 0;
    uint32_t team = DRAFT_onclock();
    uint32_t first = DRAFT_groupfirst(group);
    uint32_t slot = first + DRAFT_groups[group].maximum;
    for (uint32_t s = first; s < first + DRAFT_groups[group].maximum; s++)
        if (d.roster[team][s] == ROSTER_NOKEY) {
            slot = s;
            break;
        }
    // The slot still at its starting value, one past the range, means no free slot was found.
    if (slot == first + DRAFT_groups[group].maximum) return 0;
    PlayerRecord record;
    ROSTER_getplayerinto(key, &record);
    d.roster[team][slot] = key;
    d.positions[team][slot] = record.bytes[PLAYER_POSITION];
    storerow(team);
    // Must be set before DRAFT_rankgroup, which leaves out drafted keys; otherwise the player
    // would stay in the list.
    d.drafted[key] = 1;
    d.lastpick[team] = key;
    d.picks++;
    DRAFT_rankgroup(group);
    if (d.showngroup == group) DRAFT_showlist(group, d.showncolumn);
    return 1;
}

// Works in two passes: while a group is below its minimum, only such groups compete, by weighted
// score; later all groups with room compete by plain rating.
uint16_t DRAFT_cpuchoice()
{
    uint32_t team = DRAFT_onclock();
    uint8_t strategy = DRAFT_record[DRAFT_STRATEGYAT + team];
    if (strategy >= DRAFT_STRATEGIES) strategy = 0;
    uint32_t best = 0;
    uint16_t choice = ROSTER_NOKEY;
    if (DRAFT_record[DRAFT_DONEAT + team] == 0) {
        bool below = false;
        for (uint32_t g = 0; g < DRAFT_GROUPS; g++) {
            if (DRAFT_teamgroupcount(team, g) >= DRAFT_groups[g].minimum) continue;
            below = true;
            uint16_t key = bestof(g);
            if (key == ROSTER_NOKEY) continue;
            uint32_t ovr = DRAFT_value(key, ROSTER_OVERALL);
            // The weight is 16.16 fixed point: a rating of 80 with weight 0x18000 (1.5) scores
            // 120. On equal scores the later group wins.
            uint32_t score = (ovr * DRAFT_weights[strategy][g]) >> 16;
            if (score > 0 && score >= best) {
                best = score;
                choice = key;
            }
        }
        if (below) return choice;
        // Remembered per team, as filled slots never empty during a draft; later turns skip the
        // first pass.
        DRAFT_record[DRAFT_DONEAT + team] = 1;
    }
    for (uint32_t g = 0; g < DRAFT_GROUPS; g++) {
        if (DRAFT_teamgroupcount(team, g) >= DRAFT_groups[g].maximum) continue;
        uint16_t key = bestof(g);
        if (key == ROSTER_NOKEY) continue;
        uint32_t score = DRAFT_value(key, ROSTER_OVERALL);
        if (score > 0 && score >= best) {
            best = score;
            choice = key;
        }
    }
    return choice;
}

int32_t DRAFT_nextteam()
{
    DraftState& d = DRAFT_state;
    uint32_t n = DRAFT_teamcount();
    if (++d.clock < n) return 0;
    d.clock = 0;
    // Reversing gives the snake: 0 1 2 3 is followed by 3 2 1 0, so team 3 picks twice running.
    // Only the first n entries take part.
    std::reverse(d.order, d.order + n);
    if (DRAFT_record[DRAFT_ROUNDSAT] < DRAFT_ROUNDS) DRAFT_record[DRAFT_ROUNDSAT]++;
    return 1;
}

int32_t DRAFT_cpustep()
{
    DraftState& d = DRAFT_state;
    if (d.complete) return 0;
    uint16_t key = DRAFT_cpuchoice();
    // The order of the tests matters: DRAFT_complete must see the rosters after the pick. No
    // choice or a refused pick also ends the draft.
    if (key == ROSTER_NOKEY || !DRAFT_pick(key) || DRAFT_complete()) {
        d.complete = true;
        return 0;
    }
    // 2 tells the caller that this pick closed a round, 1 that the round goes on.
    return DRAFT_nextteam() ? 2 : 1;
}

void DRAFT_finish()
{
    DraftState& d = DRAFT_state;
    for (std::vector<uint16_t>& list : d.ranked)
        list = {};
    d.shown = {};
    d.pool = {};
    d.poolgroup = {};
    d.poolovr = {};
    d.drafted = {};
    int16_t slot = FE_saveslot;
    // A draft left early returns to the season's team list; the edits are touched only when the
    // aborted flag is set.
    if (!d.complete) {
        LEAGUE_setseasonlist();
        if (d.aborted && ROSTER_editsloaded()) ROSTER_useedits(0, slot);
        APP_report("DRAFT LEFT\n");
        return;
    }
    ROSTER_useedits(0, slot);
    // The season and tournament marks are zeroed and the draft record gets the fantasy mark before
    // the league is built and saved.
    BYTES_putle16(SEAS_record + SEAS_MAGICAT, 0);
    BYTES_putle16(TOUR_record, 0);
    BYTES_putle16(DRAFT_record, SEAS_MARKFANTASY);
    LEAGUE_setfantasylist();
    ROSTER_useedits(1, slot);
    STAT_setleaguemode(STATMODE_FANTASY);
    // A new league's statistics start from nothing.
    STAT_clearseason();
    INJ_loadseason();
    INJ_clearseason();
    DRAFT_record[DRAFT_WEEKAT] = DRAFT_NOWEEK;
    FANT_buildoradvance();
    LEAGUE_selectteam();
    SEAS_save();
    APP_report("DRAFT FINISHED %u PICKS\n", d.picks);
}
