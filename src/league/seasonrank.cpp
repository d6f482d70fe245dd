// Ordering teams by their records, ties broken by a fixed chain: head to
// head, division, conference, common opponents, net points in conference
// (or division) games, net points, and last a random draw.
#include "league/seasonint.h"
#include "league/stats.h"
#include "platform/bytes.h"
#include "platform/rand.h"

#include <array>

namespace {

// Orders teams in two stages: SEAS_sortteams sorts by wins, ties and games played, then asks
// SEAS_breaktie for the first team of each run that is still level. SEAS_breaktie passes a List
// through one filter after another, each handing back a non-empty part of it, until one team is
// left. The filters read standings through SEAS_workstanding and final games of the regular weeks
// through SEAS_weekslot, and change neither. Only the draw is random.
constexpr uint32_t MAXTIED = 32; // team lists hold at most 30 positions

// The filters keep the teams in their given order, and their work arrays are indexed by a team's
// place in this list, not by its position.
struct List {
    uint32_t count = 0;
    std::array<uint16_t, MAXTIED> teams{};
};

// A position without a standing reads as 0 in every column instead of failing.
uint32_t column(uint32_t position, uint32_t at)
{
    const uint8_t* s = SEAS_workstanding(position);
    return s ? s[at] : 0;
}

int32_t value(uint32_t position)
{
    // Counted in half wins: 10 wins and 1 tie give 21.
    return 2 * static_cast<int32_t>(column(position, STAND_WINS)) + static_cast<int32_t>(column(position, STAND_TIES));
}

int32_t games(uint32_t position)
{
    return static_cast<int32_t>(column(position, STAND_WINS) + column(position, STAND_LOSSES) +
                                column(position, STAND_TIES));
}

// >0 when a is better, <0 when b is, 0 when tied.
int32_t compare(uint32_t a, uint32_t b)
{
    if (value(a) != value(b)) return value(a) > value(b) ? 1 : -1;
    // With equal value, fewer games means fewer losses: 10-5 and 10-6 are both worth 20, and 10-5
    // is better. 10-6 and 9-5-2 are level in both and stay tied.
    if (games(a) != games(b)) return games(a) < games(b) ? 1 : -1;
    return 0;
}

// A winning percentage in thousandths, kept in 16 bits as the league's
// tables always were.
int32_t percentage(int32_t wins, int32_t losses, int32_t ties)
{
    int32_t n = wins + losses + ties;
    // No games counts as a full 1000, which also avoids dividing by zero.
    if (n == 0) return 1000;
    // A tie is half a win: 10-5-1 gives (10000 + 500) / 16 = 656, the fraction dropped.
    return static_cast<int16_t>((wins * 1000 + ties * 500) / n);
}

int32_t columnpercentage(uint32_t position, uint32_t first)
{
    // Relies on losses and ties following directly after the wins column given in first.
    return percentage(static_cast<int32_t>(column(position, first)), static_cast<int32_t>(column(position, first + 1)),
                      static_cast<int32_t>(column(position, first + 2)));
}

bool isfinal(const uint8_t* slot)
{
    // The fantasy league's weeks hold fewer slots than the season's.
    return slot && slot[SLOT_HOME] != SLOT_NOTEAM && (slot[SLOT_STATE] & 0x0F) == SLOT_FINAL;
}

int32_t indexin(const List& list, uint32_t position)
{
    for (uint32_t i = 0; i < list.count; i++)
        if (list.teams[i] == position) return static_cast<int32_t>(i);
    // Callers take -1 as a team outside the tie and skip that side of the game.
    return -1;
}

// Calls visit(slot) for every final game of weeks 0-16.
template <typename Visit>
void regulargames(Visit visit)
{
    for (uint32_t week = 0; week < SEAS_REGULARWEEKS; week++)
        for (uint32_t s = 0; s < SEAS_WEEKSLOTS; s++) {
            const uint8_t* slot = SEAS_weekslot(week, s);
            if (isfinal(slot)) visit(slot);
        }
}

// Points of a game for one side: 2 a win, 1 a tie.
int32_t points(int32_t own, int32_t other)
{
    return own > other ? 2 : own == other ? 1 : 0;
}

// Keeps every team that shares the highest value: 600, 750, 750 leaves the last two. The floor is
// where the search starts, so it should lie below any real value.
List keepbest(const List& list, const int32_t* values, int32_t floor)
{
    int32_t best = floor;
    for (uint32_t i = 0; i < list.count; i++)
        if (values[i] > best) best = values[i];
    List out;
    for (uint32_t i = 0; i < list.count; i++)
        if (values[i] == best) out.teams[out.count++] = list.teams[i];
    // When all values are under the floor the list comes back whole. An empty one would end the
    // loop in SEAS_breaktie and make it return position 0.
    return out.count ? out : list;
}

// Keeps the best percentage of the division (or conference) columns.
List bycolumn(const List& list, uint32_t first)
{
    std::array<int32_t, MAXTIED> pct{};
    for (uint32_t i = 0; i < list.count; i++)
        pct[i] = columnpercentage(list.teams[i], first);
    return keepbest(list, pct.data(), -32768);
}

// Teams of one division compare percentages over the games among themselves. Otherwise only a
// clean sweep counts: a team that beat all the others wins outright, and a team that lost to all
// of them drops out.
List headtohead(const List& list, bool samedivision)
{
    std::array<int32_t, MAXTIED> total{}, played{};
    // Per pair: games, and the wins of the first of the pair.
    int32_t pairgames[MAXTIED][MAXTIED] = {};
    int32_t pairwins[MAXTIED][MAXTIED] = {};
    regulargames([&](const uint8_t* slot) {
        int32_t h = indexin(list, slot[SLOT_HOME]);
        int32_t v = indexin(list, slot[SLOT_VISITORS]);
        // Only games between two of the tied teams matter here.
        if (h < 0 || v < 0 || h == v) return;
        int32_t hp = points(slot[SLOT_HOMESCORE], slot[SLOT_VISITORSCORE]);
        int32_t vp = points(slot[SLOT_VISITORSCORE], slot[SLOT_HOMESCORE]);
        pairgames[h][v]++, pairgames[v][h]++;
        // A tie adds to the games of the pair but to neither side's wins, so it spoils a sweep.
        pairwins[h][v] += hp == 2, pairwins[v][h] += vp == 2;
        total[h] += hp, total[v] += vp;
        played[h]++, played[v]++;
    });
    if (samedivision) {
        std::array<int32_t, MAXTIED> pct{};
        for (uint32_t i = 0; i < list.count; i++)
            pct[i] = played[i] ? static_cast<int16_t>(total[i] * 500 / played[i]) : 1000;
        return keepbest(list, pct.data(), -32768);
    }
    // The sweep rule.
    auto playedall = [&](uint32_t i) {
        // A team that has not met each of the others can neither sweep nor be swept; two teams
        // that never met both stay.
        for (uint32_t j = 0; j < list.count; j++)
            if (j != i && pairgames[i][j] == 0) return false;
        return true;
    };
    for (uint32_t i = 0; i < list.count; i++)
        if (playedall(i)) {
            bool sweep = true;
            for (uint32_t j = 0; j < list.count; j++)
                if (j != i && pairwins[i][j] != pairgames[i][j]) sweep = false;
            if (sweep) {
                List out;
                out.teams[out.count++] = list.teams[i];
                return out;
            }
        }
    List out;
    // Zero points against everyone means no win and no tie, so the team was swept.
    for (uint32_t i = 0; i < list.count; i++)
        if (!(playedall(i) && total[i] == 0)) out.teams[out.count++] = list.teams[i];
    return out.count ? out : list;
}

List commonopponents(const List& list)
{
    // Which opponents each tied team met in a final regular game.
    bool met[MAXTIED][256] = {};
    regulargames([&](const uint8_t* slot) {
        int32_t h = indexin(list, slot[SLOT_HOME]);
        int32_t v = indexin(list, slot[SLOT_VISITORS]);
        if (h >= 0) met[h][slot[SLOT_VISITORS]] = true;
        if (v >= 0) met[v][slot[SLOT_HOME]] = true;
    });
    // An opponent counts only when every tied team met it. The tied teams drop out as opponents of
    // each other, since none has met itself.
    bool common[256];
    for (uint32_t o = 0; o < 256; o++) {
        common[o] = true;
        for (uint32_t i = 0; i < list.count; i++)
            common[o] = common[o] && met[i][o];
    }
    std::array<int32_t, MAXTIED> total{}, played{};
    // A second pass is needed because the common opponents are known only after all games have
    // been seen.
    regulargames([&](const uint8_t* slot) {
        int32_t h = indexin(list, slot[SLOT_HOME]);
        int32_t v = indexin(list, slot[SLOT_VISITORS]);
        if (h >= 0 && common[slot[SLOT_VISITORS]]) {
            total[h] += points(slot[SLOT_HOMESCORE], slot[SLOT_VISITORSCORE]);
            played[h]++;
        }
        if (v >= 0 && common[slot[SLOT_HOME]]) {
            total[v] += points(slot[SLOT_VISITORSCORE], slot[SLOT_HOMESCORE]);
            played[v]++;
        }
    });
    std::array<int32_t, MAXTIED> pct{};
    // Without any common opponent every team gets 1000 and the list stays as it was.
    for (uint32_t i = 0; i < list.count; i++)
        pct[i] = played[i] ? static_cast<int16_t>(total[i] * 500 / played[i]) : 1000;
    return keepbest(list, pct.data(), -32768);
}

List conferencenet(const List& list, bool samedivision)
{
    std::array<int32_t, MAXTIED> net{};
    regulargames([&](const uint8_t* slot) {
        uint32_t home = slot[SLOT_HOME];
        uint32_t visitors = slot[SLOT_VISITORS];
        bool counts = SEAS_conferenceof(home) == SEAS_conferenceof(visitors) &&
                      (!samedivision || SEAS_divisionof(home) == SEAS_divisionof(visitors));
        if (!counts) return;
        // One margin serves both sides: 24-17 is +7 for the home team and -7 for the visitors.
        int32_t margin = slot[SLOT_HOMESCORE] - slot[SLOT_VISITORSCORE];
        int32_t h = indexin(list, home);
        int32_t v = indexin(list, visitors);
        if (h >= 0) net[h] += margin;
        if (v >= 0) net[v] -= margin;
    });
    return keepbest(list, net.data(), -20000);
}

List netpoints(const List& list)
{
    std::array<int32_t, MAXTIED> net{};
    for (uint32_t i = 0; i < list.count; i++) {
        const uint8_t* s = SEAS_workstanding(list.teams[i]);
        net[i] = s ? BYTES_le16(s + STAND_FOR) - BYTES_le16(s + STAND_AGAINST) : 0;
    }
    // If every net is below -10000, keepbest returns all the teams and the draw decides.
    return keepbest(list, net.data(), -10000);
}

List draw(const List& list)
{
    List out;
    // The count is above 1 whenever SEAS_breaktie gets here, so the remainder is defined and the
    // tie is always settled.
    out.teams[out.count++] = list.teams[(RAND_next() & 0xFFFF) % list.count];
    return out;
}

bool onedivision(const List& list)
{
    // Comparing neighbours is enough, since equality carries along the list.
    for (uint32_t i = 0; i + 1 < list.count; i++) {
        uint32_t a = list.teams[i], b = list.teams[i + 1];
        if (SEAS_conferenceof(a) != SEAS_conferenceof(b) || SEAS_divisionof(a) != SEAS_divisionof(b)) return false;
    }
    return true;
}

} // namespace

uint16_t SEAS_breaktie(const uint16_t* teams, uint32_t count)
{
    if (count == 0) return SLOT_NOTEAM;
    List work;
    work.count = count < MAXTIED ? count : MAXTIED;
    for (uint32_t i = 0; i < work.count; i++)
        work.teams[i] = teams[i];
    uint32_t step = 1;
    bool restart = work.count > 2;
    while (work.count > 1) {
        // Worked out again on each round, because a shrinking list can end up within one division.
        bool samedivision = onedivision(work);
        // The fantasy league goes from step 3 straight to net points.
        if (STAT_leaguemode() == STATMODE_FANTASY && (step == 4 || step == 5)) step = 6;
        if (!samedivision && step == 2) step = 3;
        switch (step) {
        case 1:
            work = headtohead(work, samedivision);
            break;
        case 2:
            work = bycolumn(work, STAND_DIVWINS);
            break;
        case 3:
            work = bycolumn(work, STAND_CONFWINS);
            break;
        case 4:
            work = commonopponents(work);
            break;
        case 5:
            work = conferencenet(work, samedivision);
            break;
        case 6:
            work = netpoints(work);
            break;
        default:
            work = draw(work);
            break;
        }
        // When a tie of three or more comes down to two, the chain starts again from head to head,
        // once. If step 3 drops one team of three, the other two go back to step 1, not on to step
        // 4.
        if (restart && work.count == 2) {
            step = 1;
            restart = false;
        } else {
            step++;
        }
    }
    return work.teams[0];
}

void SEAS_sortteams(uint16_t* teams, uint32_t count)
{
    // Teams swap only when the later one is strictly better, so level teams end up side by side,
    // as the second pass needs.
    for (uint32_t length = count; length-- > 1;)
        for (uint32_t i = 0; i < length; i++)
            if (compare(teams[i + 1], teams[i]) > 0) std::swap(teams[i], teams[i + 1]);
    for (uint32_t i = 0; i + 1 < count; i++) {
        if (compare(teams[i], teams[i + 1]) != 0) continue;
        uint32_t last = i + 1;
        while (last + 1 < count && compare(teams[last], teams[last + 1]) == 0)
            last++;
        // Only the first place of the run is settled here. The next turn of the loop takes the
        // rest as a new tie from step 1, so three level teams are broken as three and then as two.
        uint16_t winner = SEAS_breaktie(teams + i, last - i + 1);
        for (uint32_t k = i; k <= last; k++)
            if (teams[k] == winner) {
                // The displaced team stays inside the run of level teams, so the order by record
                // holds.
                std::swap(teams[i], teams[k]);
                break;
            }
    }
}
