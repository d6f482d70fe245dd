// The schedule generator: the 240 games of a 17-week season from the
// divisions, last season's places and a seed 0-14, placed week by week with
// a greedy search that backs up, then the kick-off groups and a season start.
#include "league/sched.h"
#include "frontend/frontend.h"
#include "frontend/saveslot.h"
#include "game/penalty.h"
#include "league/quicksim.h"
#include "league/roster.h"
#include "league/rosteredits.h"
#include "league/seasonint.h"
#include "league/stats.h"
#include "platform/bytes.h"
#include "platform/rand.h"
#include "platform/report.h"

#include <algorithm>
#include <cstring>

// Optional hook, asked only about a week that was filled completely; returning true makes the
// search treat that week as failed. Weeks count from 0.
bool (*SCHED_forcefail)(uint32_t week) = nullptr;
// Optional hook, called before games are taken back, with the failed week and the week the search
// returns to.
void (*SCHED_onrestart)(uint32_t week, uint32_t restart) = nullptr;

namespace {

constexpr int32_t TEAMS = 30;
constexpr int32_t WEEKS = 17;
constexpr int32_t ENTRIES = 15;
// Marks an unused entry by its away field; 0 would not do, because it is a valid team.
constexpr int16_t FREE = -1;

// The sum is 240, and each number follows from the byes that byeweeks deals out: in week 2 four
// teams rest, which leaves 26 teams and 13 games.
constexpr uint8_t GAMESPERWEEK[WEEKS] = {15, 15, 13, 13, 12, 13, 13, 12, 14, 15, 15, 15, 15, 15, 15, 15, 15};
// One week for each seed, in which teams 9 and 17 may not be visitors and their games get kick-off
// groups 5 and 6.
constexpr uint8_t SPECIALWEEK[15] = {12, 12, 12, 12, 13, 13, 12, 12, 12, 12, 13, 12, 12, 12, 12};
constexpr uint8_t BYEROTATION[6] = {2, 3, 4, 1, 5, 0};
// Indexed by division index x 3 + seed % 3: the division of the other conference that this
// division meets.
constexpr uint8_t TARGETDIVISION[18] = {2, 0, 1, 1, 2, 0, 0, 1, 2, 2, 0, 1, 1, 2, 0, 0, 1, 2};
// Seen from the home team, 0 is an opponent it hosts, 1 one it visits and 2 the one of the five it
// does not meet.
constexpr uint8_t PATTERN[2][5] = {{1, 0, 1, 0, 2}, {0, 1, 0, 1, 2}}; // by conference
// Used in pairs with PLACEPLACES: entries 0 and 2 of both rows name the division and place of the
// two teams hosted. The other entries come into use when placepairs swaps them forward.
constexpr uint8_t PLACEDIVISIONS[6][4] = {{1, 2, 2, 1}, {2, 0, 0, 2}, {0, 1, 1, 0},
                                          {2, 1, 1, 2}, {0, 2, 2, 0}, {1, 0, 0, 1}};
constexpr uint8_t PLACEPLACES[5][4] = {{1, 1, 3, 2}, {2, 2, 1, 4}, {3, 3, 5, 1}, {4, 4, 2, 5}, {5, 5, 4, 3}};
// Sort rank of each kick-off group, indexed by group. Group 5 has rank 1 and comes first; group 4
// has rank 14 and so follows group 3 with rank 12.
constexpr uint8_t KICKOFFORDER[15] = {7, 8, 10, 12, 14, 1, 2, 3, 4, 5, 6, 9, 11, 13, 15};
// Orders games of the same group by their visiting team. The ranks are all different, so two games
// of one week cannot tie.
constexpr uint8_t TIEORDER[TEAMS] = {6,  7,  4,  9,  28, 1, 25, 14, 12, 8, 15, 22, 2,  26, 19,
                                     13, 20, 10, 29, 11, 5, 17, 21, 24, 3, 30, 18, 27, 23, 16};
// Each team's slot, 1 to 5, within its division for the games between conferences, by seed % 3 and
// league position.
constexpr uint8_t TEAMSLOTS[3][TEAMS] = {
    {4, 3, 4, 4, 5, 3, 1, 2, 3, 1, 1, 4, 3, 1, 2, 5, 5, 3, 4, 2, 5, 2, 3, 4, 2, 5, 2, 5, 1, 1},
    {3, 2, 1, 4, 5, 5, 2, 1, 2, 1, 3, 2, 2, 1, 4, 5, 5, 2, 3, 1, 4, 4, 5, 3, 4, 3, 5, 3, 1, 4},
    {3, 3, 2, 1, 4, 4, 3, 2, 3, 1, 4, 2, 4, 2, 5, 2, 5, 5, 4, 1, 1, 1, 4, 3, 5, 3, 5, 5, 1, 2}};

bool latekickoff(int32_t team)
{
    switch (team) {
    case 3:
    case 5:
    case 6:
    case 7:
    case 13:
    case 22:
    case 27:
        return true;
    default:
        return false;
    }
}

struct Pair {
    int16_t away, home;
};

struct Entry {
    int16_t away, home, group;
};

// One run's work: the candidate list is kept in its order (the pool's
// links as an array), and the 17 x 15 work table.
struct Work {
    // Always 0 to 14, as it indexes SPECIALWEEK directly.
    uint32_t seed;
    // The place runs from 1 to 5 within the division; the bye is a week number counted from 0.
    uint8_t conference[TEAMS], division[TEAMS], place[TEAMS], bye[TEAMS];
    // The current run of games: positive at home, negative away, so -2 means two away games in a
    // row.
    int32_t streak[TEAMS];
    uint8_t scheduled[TEAMS];
    // Set once team 14 or 16 has a home game in the week being filled, which pairallowed uses to
    // keep the other one from hosting too.
    bool stadium;
    uint8_t lastweek[TEAMS][TEAMS]; // [home][away] of the week before the one being filled
    // The games not yet placed. fillweek takes them out and a restart puts them back, so list and
    // table together hold each game once.
    Pair list[SCHED_GAMES];
    uint32_t count;
    Entry table[WEEKS][ENTRIES];
};

// Gives 0 to 5: conference 1, division 2 is 1 x 3 + 2 = 5.
int32_t divisionindex(const Work& work, int32_t team)
{
    return work.conference[team] * 3 + work.division[team];
}

void append(Work& work, int16_t away, int16_t home)
{
    if (work.count < SCHED_GAMES) work.list[work.count++] = {away, home};
}

void divisionplaces(Work& work)
{
    for (int32_t v = 0; v < 6; v++) {
        uint16_t teams[5];
        uint32_t n = 0;
        for (int32_t t = 0; t < TEAMS && n < 5; t++)
            if (divisionindex(work, t) == v) teams[n++] = static_cast<uint16_t>(t);
        // The place is the position in this order, counted from 1. This must run before
        // resetseason clears the standings.
        SEAS_sortteams(teams, n);
        for (uint32_t i = 0; i < n; i++)
            work.place[teams[i]] = static_cast<uint8_t>(i + 1);
    }
}

void byeweeks(Work& work)
{
    uint8_t r[6];
    std::memcpy(r, BYEROTATION, 6);
    // Each step brings the last division to the front: seed 1 turns 2, 3, 4, 1, 5, 0 into 0, 2, 3,
    // 4, 1, 5.
    for (uint32_t s = 0; s < work.seed; s++)
        std::rotate(r, r + 5, r + 6);
    for (int32_t t = 0; t < TEAMS; t++) {
        int32_t v = divisionindex(work, t);
        bool fifth = work.place[t] == 5;
        // Week 8 remains for the fifth-placed teams of divisions r[3] and r[4]. That makes two
        // teams resting, which fits the 14 games of that week; the other branches likewise match
        // GAMESPERWEEK.
        uint8_t week = 8;
        if (!fifth && v == r[0])
            week = 2;
        else if (!fifth && v == r[1])
            week = 3;
        else if ((fifth && v == r[0]) || v == r[2])
            week = 4;
        else if (!fifth && v == r[3])
            week = 5;
        else if (!fifth && v == r[4])
            week = 6;
        else if ((fifth && v == r[1]) || v == r[5])
            week = 7;
        work.bye[t] = week;
    }
}

void interconferencepairs(Work& work, int32_t j)
{
    uint32_t variant = work.seed % 3;
    int32_t target = TARGETDIVISION[divisionindex(work, j) * 3 + static_cast<int32_t>(variant)];
    const uint8_t* slots = TEAMSLOTS[variant];
    uint8_t p[5];
    std::memcpy(p, PATTERN[work.conference[j] & 1], 5);
    // The pattern is turned left by the home team's slot, so that teams of one division host
    // different opponents, then right by 1 to 5 steps for the seed. With seed 0, a conference 0
    // team in slot 1 gets 2, 1, 0, 1, 0 and hosts slots 3 and 5.
    for (int32_t s = 0; s < slots[j] - 1; s++)
        std::rotate(p, p + 1, p + 5);
    for (uint32_t s = 0; s < work.seed / 3 + 1; s++)
        std::rotate(p, p + 4, p + 5);
    for (int32_t i = 0; i < TEAMS; i++)
        if (work.conference[i] != work.conference[j] && work.division[i] == target && p[slots[i] - 1] == 0)
            append(work, static_cast<int16_t>(i), static_cast<int16_t>(j));
}

void placepairs(Work& work, int32_t j)
{
    uint8_t a[4], b[4];
    std::memcpy(a, PLACEDIVISIONS[divisionindex(work, j)], 4);
    std::memcpy(b, PLACEPLACES[work.place[j] - 1], 4);
    // The divisions swap at every step and the places at every second one, giving four
    // combinations: seed 1 has both swapped, seed 2 only the places, seed 3 only the divisions,
    // and seed 4 is like seed 0.
    for (uint32_t s = 0; s < work.seed; s++) {
        std::swap(a[0], a[1]);
        std::swap(a[2], a[3]);
        if (s % 2 == 0) {
            std::swap(b[0], b[1]);
            std::swap(b[2], b[3]);
        }
    }
    for (int32_t i = 0; i < TEAMS; i++) {
        if (work.conference[i] != work.conference[j]) continue;
        // With seed 0, the first-placed team of division index 0 hosts the first of division 1 and
        // the third of division 2 in its own conference.
        if ((work.division[i] == a[0] && work.place[i] == b[0]) || (work.division[i] == a[2] && work.place[i] == b[2]))
            append(work, static_cast<int16_t>(i), static_cast<int16_t>(j));
    }
}

void buildpairs(Work& work)
{
    work.count = 0;
    // Games are listed from the home side only: four division rivals, two teams of the other
    // conference and two by place make 8 home games, and 30 x 8 = 240. The away games come from
    // the opponents' turns as j.
    for (int32_t j = 0; j < TEAMS; j++) {
        for (int32_t k = 0; k < TEAMS; k++)
            if (k != j && divisionindex(work, k) == divisionindex(work, j))
                append(work, static_cast<int16_t>(k), static_cast<int16_t>(j));
        interconferencepairs(work, j);
        placepairs(work, j);
    }
}

// Every team in 16 games, 8 at home: the fixed tables fit the league's divisions.
bool pairsfit(const Work& work)
{
    if (work.count != SCHED_GAMES) return false;
    uint8_t games[TEAMS] = {}, home[TEAMS] = {};
    for (uint32_t k = 0; k < work.count; k++) {
        games[work.list[k].away]++;
        games[work.list[k].home]++;
        home[work.list[k].home]++;
    }
    for (int32_t t = 0; t < TEAMS; t++)
        if (games[t] != 16 || home[t] != 8) return false;
    return true;
}

// The order matters because fillweek settles equal candidates by taking the earlier one.
void shufflepairs(Work& work)
{
    uint32_t n = work.count;
    for (uint32_t k = 0; k < n; k++) {
        uint32_t m = RAND_range(n);
        if (m != k) std::swap(work.list[k], work.list[m]);
    }
}

// A change of venue starts a new run at 1 or -1: after two home games an away game turns 2 into
// -1, and another makes it -2.
void step(int32_t& streak, bool home)
{
    if (home)
        streak = streak < 0 ? 1 : streak + 1;
    else
        streak = streak > 0 ? -1 : streak - 1;
}

// Rebuilds the runs from week 0 through last, because a step cannot be undone once a run has been
// broken. With last at -1 all runs are zero.
void homestreaks(Work& work, int32_t last)
{
    std::memset(work.streak, 0, sizeof work.streak);
    for (int32_t w = 0; w <= last; w++)
        for (const Entry& e : work.table[w])
            if (e.away != FREE) {
                step(work.streak[e.away], false);
                step(work.streak[e.home], true);
            }
}

bool pairallowed(const Work& work, int32_t w, int32_t a, int32_t h)
{
    if (work.bye[a] == w || work.bye[h] == w) return false;
    if (work.scheduled[a] || work.scheduled[h]) return false;
    if (w == SPECIALWEEK[work.seed] && (a == 9 || a == 17)) return false;
    // The run is tested before this game is added, so a limit of 1 allows two games in a row of
    // one kind and a limit of 2, from week 9 on, allows three.
    int32_t limit = w < 9 ? 1 : 2;
    if (work.streak[a] < -limit || work.streak[h] > limit) return false;
    // Teams 14 and 16 may not both host in a week, except in weeks 15 and 16 and in a week when
    // either has its bye.
    if (w < 15 && w != work.bye[16] && w != work.bye[14] && (h == 16 || h == 14) && work.stadium) return false;
    // The table is indexed home first, so this asks whether the visitors hosted the same opponent
    // a week ago: return games are kept from following directly.
    return !work.lastweek[a][h];
}

uint32_t fillweek(Work& work, int32_t w)
{
    std::memset(work.scheduled, 0, sizeof work.scheduled);
    work.stadium = false;
    std::memset(work.lastweek, 0, sizeof work.lastweek);
    // Taken from the table instead of being carried along, so it is also right after the search
    // has backed up.
    if (w > 0)
        for (const Entry& e : work.table[w - 1])
            if (e.away != FREE) work.lastweek[e.home][e.away] = 1;
    uint32_t filled = 0;
    bool allowed[SCHED_GAMES];
    for (int32_t n = 0; n < GAMESPERWEEK[w]; n++) {
        Entry& entry = work.table[w][n];
        if (entry.away != FREE) continue;
        // Conflicts: the other allowed candidates sharing a team with it.
        uint16_t byteam[TEAMS] = {};
        uint8_t bymatch[TEAMS][TEAMS] = {};
        // Recounted for each entry, since every game placed rules out further candidates and
        // changes the runs.
        for (uint32_t k = 0; k < work.count; k++) {
            const Pair& p = work.list[k];
            allowed[k] = pairallowed(work, w, p.away, p.home);
            if (!allowed[k]) continue;
            byteam[p.away]++;
            byteam[p.home]++;
            bymatch[std::min(p.away, p.home)][std::max(p.away, p.home)]++;
        }
        int32_t best = -1, bestconflicts = 0, bestscore = 0;
        for (uint32_t k = 0; k < work.count; k++) {
            if (!allowed[k]) continue;
            const Pair& p = work.list[k];
            int32_t both = bymatch[std::min(p.away, p.home)][std::max(p.away, p.home)];
            // Counts the other candidates that placing this one would rule out. The pair itself is
            // in both team counts, hence - 2, and its return game is counted twice, hence - (both
            // - 1): counts of 5 and 4 with both at 2 give 6.
            int32_t conflicts = byteam[p.away] + byteam[p.home] - 2 - (both - 1);
            // Favours games that end long runs: a home team that has been away and visitors who
            // have been at home.
            int32_t score = std::max(0, -work.streak[p.home]) + std::max(0, work.streak[p.away]);
            if (best < 0 || conflicts < bestconflicts || (conflicts == bestconflicts && score > bestscore)) {
                best = static_cast<int32_t>(k);
                bestconflicts = conflicts;
                bestscore = score;
            }
            // No other candidate shares a team with this one, so it costs nothing and is taken at
            // once.
            if (conflicts == 0) break;
        }
        // With no candidate left the entry stays free; the week comes up short and fillweeks backs
        // up.
        if (best < 0) continue;
        Pair p = work.list[best];
        entry = {p.away, p.home, 0};
        step(work.streak[p.away], false);
        step(work.streak[p.home], true);
        work.scheduled[p.away] = work.scheduled[p.home] = 1;
        if (p.home == 14 || p.home == 16) work.stadium = true;
        // Closing the gap keeps the remaining candidates in their shuffled order.
        std::memmove(work.list + best, work.list + best + 1, (work.count - best - 1) * sizeof(Pair));
        work.count--;
        filled++;
    }
    FE_frame();
    return filled;
}

// Weeks 0-16 filled; false after too many full restarts.
bool fillweeks(Work& work, uint32_t& restarts)
{
    std::memset(work.streak, 0, sizeof work.streak);
    int32_t w = 0;
    uint32_t failures = 0;
    restarts = 0;
    while (w < WEEKS) {
        uint32_t filled = fillweek(work, w);
        bool failed = filled != GAMESPERWEEK[w] || (SCHED_forcefail && SCHED_forcefail(static_cast<uint32_t>(w)));
        if (!failed) {
            w++;
            continue;
        }
        int32_t restart;
        // Ten failures lead back part of the way; the eleventh starts over from week 0 and counts
        // as a full restart.
        if (++failures > 10) {
            restart = 0;
            failures = 0;
            if (++restarts >= SCHED_MAXRESTARTS) return false;
        } else {
            // A failure in week 12 goes back to week 9, one in week 5 to week 2, and one in weeks
            // 0 to 3 to week 0.
            restart = w > 8 ? 9 : w > 2 ? w - 3 : 0;
        }
        if (SCHED_onrestart) SCHED_onrestart(static_cast<uint32_t>(w), static_cast<uint32_t>(restart));
        // Every week from the failed one down to the restart is emptied and its games return to
        // the list. The last pass leaves the runs as they stood before the restart week.
        for (int32_t back = w; back >= restart; back--) {
            for (Entry& e : work.table[back]) {
                if (e.away != FREE) append(work, e.away, e.home);
                e = {FREE, FREE, FREE};
            }
            homestreaks(work, back - 1);
        }
        // A new order lets the next attempt choose differently among equal candidates.
        shufflepairs(work);
        w = restart;
    }
    return true;
}

bool hasteam(const Entry& e, int32_t team)
{
    return e.away == team || e.home == team;
}

// The first game of the week that satisfies test, or -1.
template <typename Test>
int32_t firstgame(Entry* week, Test test)
{
    for (int32_t n = 0; n < ENTRIES; n++)
        if (week[n].away != FREE && test(week[n])) return n;
    return -1;
}

void kickoffgroups(Work& work)
{
    int32_t special = SPECIALWEEK[work.seed];
    int32_t lastnight[TEAMS];
    // Early enough that every team counts as rested at the start.
    std::fill(lastnight, lastnight + TEAMS, -10);
    for (int32_t w = 0; w < WEEKS; w++) {
        Entry* week = work.table[w];
        for (int32_t n = 0; n < ENTRIES; n++)
            week[n].group = -1;
        // Group 4: the week's night game, the smallest place sum among the rested teams.
        int32_t night = -1, bestsum = 100;
        for (int32_t n = 0; n < ENTRIES; n++) {
            const Entry& e = week[n];
            if (e.away == FREE) continue;
            // A team with a night game in week 3 can have its next in week 7 at the earliest.
            bool rested = w == 0 || (lastnight[e.home] + 4 <= w && lastnight[e.away] + 4 <= w);
            if (!rested || (w == special && (e.home == 9 || e.home == 17))) continue;
            int32_t sum = work.place[e.home] + work.place[e.away];
            // Two division winners give the smallest sum, 2. The strict comparison keeps the
            // earlier game when sums are equal.
            if (sum < bestsum) {
                bestsum = sum;
                night = n;
            }
        }
        if (night >= 0) {
            week[night].group = 4;
            lastnight[week[night].home] = lastnight[week[night].away] = w;
        }
        if (w == special - 5) {
            int32_t n = firstgame(week, [&](const Entry& e) {
                return e.group == -1 && lastnight[e.home] != w - 1 && lastnight[e.away] != w - 1;
            });
            if (n >= 0) week[n].group = 7;
        } else if (w == special) {
            int32_t a = firstgame(week, [](const Entry& e) { return hasteam(e, 9); });
            int32_t b = firstgame(week, [](const Entry& e) { return hasteam(e, 17); });
            // The earlier of the two games in the week gets group 5 and the later one group 6.
            // When only one is found it gets group 5.
            int32_t first = a < 0 ? b : b < 0 ? a : std::min(a, b);
            int32_t second = a < 0 || b < 0 ? -1 : std::max(a, b);
            if (second >= 0 && second != first) week[second].group = 6;
            if (first >= 0) week[first].group = 5;
        } else if (w > 14) {
            // Seed 0 picks team 14 in week 15 and team 16 in week 16; odd seeds do the reverse.
            int32_t team = static_cast<int32_t>(work.seed % 2) != w % 2 ? 14 : 16;
            int32_t n = firstgame(week, [&](const Entry& e) { return hasteam(e, team); });
            if (n >= 0) week[n].group = 8;
            n = firstgame(week, [](const Entry& e) { return e.group == -1 && !hasteam(e, 14) && !hasteam(e, 16); });
            if (n >= 0) week[n].group = 10;
        }
        if (w != special - 5) {
            // The previous week's next-to-last game, after its sort.
            const Entry* previous = nullptr;
            if (w > 0) {
                int32_t seen = 0;
                // Counted from the end over used entries only. This needs the previous week
                // already sorted, so the weeks must be handled in order. Teams of that game are
                // passed over for group 3 this week.
                for (int32_t n = ENTRIES - 1; n >= 0 && previous == nullptr; n--)
                    if (work.table[w - 1][n].away != FREE && ++seen == 2) previous = &work.table[w - 1][n];
            }
            int32_t n = firstgame(week, [&](const Entry& e) {
                return e.group == -1 &&
                       (previous == nullptr || (!hasteam(e, previous->away) && !hasteam(e, previous->home)));
            });
            if (n >= 0) week[n].group = 3;
        }
        for (int32_t n = 0; n < ENTRIES; n++) {
            Entry& e = week[n];
            // The games left over are split by the home team alone; free entries get group 0.
            if (e.group == -1) e.group = e.away == FREE ? 0 : latekickoff(e.home) ? 2 : 1;
        }
        auto before = [](const Entry& x, const Entry& y) {
            int32_t ox = KICKOFFORDER[x.group], oy = KICKOFFORDER[y.group];
            if (ox != oy) return ox < oy;
            return (x.away == FREE ? 0 : TIEORDER[x.away]) < (y.away == FREE ? 0 : TIEORDER[y.away]);
        };
        // Neighbours are swapped only when strictly out of order, so free entries, which compare
        // equal, cannot keep the loop going.
        for (bool swapped = true; swapped;) {
            swapped = false;
            for (int32_t n = 0; n + 1 < ENTRIES; n++)
                if (before(week[n + 1], week[n])) {
                    std::swap(week[n], week[n + 1]);
                    swapped = true;
                }
        }
        // Done after the sort, so the order within the week stays as it is. Groups 1 to 4 become
        // 11 to 14, which also have ranks in KICKOFFORDER and fit the four bits used in
        // writeschedule.
        if (week[0].group == 7 || w >= special)
            for (int32_t n = 0; n < ENTRIES; n++)
                if (week[n].group >= 1 && week[n].group <= 4) week[n].group = static_cast<int16_t>(week[n].group + 10);
    }
}

void writeschedule(const Work& work)
{
    for (uint32_t w = 0; w < SEAS_REGULARWEEKS; w++)
        for (uint32_t n = 0; n < SEAS_WEEKSLOTS; n++) {
            const Entry& e = work.table[w][n];
            uint8_t* slot = SEAS_record + SEAS_SCHEDULEAT + SEAS_WEEKBYTES * w + SEAS_SLOTBYTES * n;
            std::memset(slot, 0, SEAS_SLOTBYTES);
            bool used = e.away != FREE;
            slot[SLOT_HOME] = used ? static_cast<uint8_t>(e.home) : SLOT_NOTEAM;
            slot[SLOT_VISITORS] = used ? static_cast<uint8_t>(e.away) : SLOT_NOTEAM;
            // The group goes into the high four bits and the low four start at 0: group 14 is
            // stored as 224.
            slot[SLOT_STATE] = used ? static_cast<uint8_t>(e.group << 4) : 0;
        }
}

// Six divisions of five, each league position's team record present.
bool readdivisions(Work& work)
{
    uint8_t sizes[6] = {};
    for (int32_t p = 0; p < TEAMS; p++) {
        // The team list turns a league position into a roster team number. The generator works
        // with positions throughout, so its fixed tables are indexed by position too.
        const uint8_t* record = ROSTER_teamrecord(SEAS_record[SEAS_TEAMLISTAT + p]);
        // Checked before divisionindex is used, which keeps the index into sizes below 6.
        if (record == nullptr || record[TEAM_CONFERENCE] > 1 || record[TEAM_DIVISION] > 2) return false;
        work.conference[p] = record[TEAM_CONFERENCE];
        work.division[p] = record[TEAM_DIVISION];
        sizes[divisionindex(work, p)]++;
    }
    return std::all_of(sizes, sizes + 6, [](uint8_t n) { return n == 5; });
}

// The season start on the schedule just written.
void resetseason()
{
    SEAS_emptyweeks(SEAS_REGULARWEEKS);
    std::memset(SEAS_record + SEAS_STANDINGSAT, 0, SEAS_STANDINGBYTES * SEAS_POSITIONS);
    BYTES_putle16(SEAS_record + SEAS_MAGICAT, SEAS_MARKSEASON);
    SEAS_record[SEAS_WEEKAT] = 0;
    SEAS_leagueteams.count = static_cast<uint16_t>(SEAS_POSITIONS);
    for (uint32_t p = 0; p < SEAS_POSITIONS; p++)
        SEAS_leagueteams.ids[p] = SEAS_record[SEAS_TEAMLISTAT + p];
    for (uint32_t table : {SEAS_OFFWEEKAT, SEAS_DEFWEEKAT})
        std::memset(SEAS_record + table, 0xFF, 2 * (POW_WEEKS + 1));
    SEAS_record[SEAS_LOADEDAT] = 0;
    BYTES_putle16(SEAS_record + SEAS_MVPAT, 0);
    ROSTER_useedits(1, FE_saveslot);
    INJ_loadseason();
    INJ_clearseason();
    STAT_setleaguemode(STATMODE_SEASON);
    STAT_clearseason();
    // Stores the open roster file's date with the save; ROSTER_open would rebuild the save's edits
    // if the two dates differed.
    ROSTER_savedate(FE_saveslot);
    SEAS_markusergames();
}

} // namespace

// Whichever way the generation ends, a schedule is in place and the season is reset on it: a
// refused or failed run uses the built-in schedule. The work area is static, so two runs must not
// overlap.
void SCHED_generate(uint32_t variant)
{
    static Work work;
    std::memset(&work, 0, sizeof work);
    work.seed = variant % SCHED_SEEDS;
    RAND_setseed(work.seed);
    // The zero fill above would read as games of team 0 against itself, so each entry is marked
    // free.
    for (auto& week : work.table)
        for (Entry& e : week)
            e = {FREE, FREE, FREE};
    if (!readdivisions(work)) {
        APP_report("SCHED_generate - DIVISIONS REFUSED\n");
        SEAS_fillbuiltin();
        resetseason();
        return;
    }
    // The places come first because both the byes and the pairs depend on them.
    divisionplaces(work);
    byeweeks(work);
    buildpairs(work);
    if (!pairsfit(work)) {
        APP_report("SCHED_generate - PAIRS REFUSED\n");
        SEAS_fillbuiltin();
        resetseason();
        return;
    }
    shufflepairs(work);
    uint32_t restarts = 0;
    if (!fillweeks(work, restarts)) {
        APP_report("SCHED_generate - NO SCHEDULE AFTER %u RESTARTS\n", restarts);
        SEAS_fillbuiltin();
        resetseason();
        return;
    }
    APP_report("SCHED %u weeks filled after %u restarts\n", work.seed, restarts);
    kickoffgroups(work);
    writeschedule(work);
    resetseason();
}
