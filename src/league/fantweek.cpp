// The fantasy league's weeks: the layouts by team count, the group round
// robins, the knock-out rounds seeded from the group standings, the week's
// simulation and the league's reset.
#include "game/injury.h"
#include "league/fantasy.h"
#include "league/quicksim.h"
#include "league/season.h"
#include "league/stats.h"
#include "platform/bytes.h"
#include "platform/report.h"

#include <cstring>

namespace {

// Runs the league's calendar from the layout picked by the team count. Group games are placed by
// round robins over the seed list, and when a week has fewer games than the one before, the seeds
// are reordered and neighbours are paired for the knock-out round. The seed list, the week byte,
// the schedule slots and the standings all live in DRAFT_record, and each step reads what the last
// one left there. Week 255 means no schedule yet, so the same call that advances a week also
// builds the first one. Simulating a week books its open games and then makes that call.
struct Layout {
    uint32_t teams;
    uint32_t weeks;
    uint32_t groupweeks;
    uint8_t games[13];
};
// Weeks past a layout's length are zero in games. The 16-team row adds up to 80 + 4 + 2 + 1 = 87,
// which fills DRAFT_SLOTS exactly, so a longer layout needs more room in the record.
constexpr Layout LAYOUTS[] = {
    {4, 7, 6, {2, 2, 2, 2, 2, 2, 1}},
    {8, 8, 6, {4, 4, 4, 4, 4, 4, 2, 1}},
    {16, 13, 10, {8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 4, 2, 1}},
};

const Layout* layout()
{
    uint32_t n = DRAFT_record[DRAFT_COUNTAT];
    for (const Layout& l : LAYOUTS)
        if (l.teams == n) return &l;
    return nullptr;
}

// Weeks lie back to back in the schedule with no gaps: with 16 teams, week 11 starts at slot 80 +
// 4 = 84. The caller must keep week within the layout.
uint32_t firstslot(const Layout& l, uint32_t week)
{
    uint32_t first = 0;
    for (uint32_t w = 0; w < week; w++)
        first += l.games[w];
    return first;
}

uint8_t state(const uint8_t* slot)
{
    return slot[SLOT_STATE] & 0x0F;
}

bool user(uint8_t slot)
{
    return slot < DRAFT_TEAMS && DRAFT_record[DRAFT_HUMANAT + slot] == 1;
}

void setgame(uint8_t* slot, uint8_t home, uint8_t away)
{
    // Clearing the whole slot also drops old scores and sets the state to 0, an unplayed game.
    std::memset(slot, 0, SEAS_SLOTBYTES);
    slot[SLOT_HOME] = home;
    slot[SLOT_VISITORS] = away;
    slot[SLOT_USER] = user(home) || user(away) ? 1 : 0;
}

// Seeds first..first+count-1 ordered best first by the standings.
void rankseeds(uint32_t first, uint32_t count)
{
    // Only this stretch of the list is sorted and written back, so seeds outside it keep their
    // places.
    uint16_t teams[DRAFT_TEAMS];
    for (uint32_t i = 0; i < count; i++)
        teams[i] = DRAFT_seed(first + i);
    SEAS_sortteams(teams, count);
    for (uint32_t i = 0; i < count; i++)
        DRAFT_setseed(first + i, teams[i]);
}

// The week's winners in slot order become the first seeds; the others keep
// their order after them, so the list stays a permutation.
void winnersfirst(uint32_t week)
{
    uint32_t n = DRAFT_teamcount();
    uint16_t order[DRAFT_TEAMS];
    bool won[DRAFT_TEAMS] = {};
    uint32_t k = 0;
    for (int32_t g = 0; g < FANT_weekgames(week); g++) {
        uint8_t w = FANT_winner(FANT_slot(week, static_cast<uint32_t>(g)));
        // A team is taken once and only if its number is in the league, which keeps k from passing
        // n and order from overflowing.
        if (w < n && !won[w]) {
            won[w] = true;
            order[k++] = w;
        }
    }
    for (uint32_t i = 0; i < n; i++) {
        uint16_t seed = DRAFT_seed(i);
        if (seed < n && !won[seed]) order[k++] = seed;
    }
    for (uint32_t i = 0; i < k && i < n; i++)
        DRAFT_setseed(i, order[i]);
}

// The groups' first two (each group of size seeds ordered by standings)
// move to the front in group order: A1, A2, B1, B2, ...
void groupleaders(uint32_t groups, uint32_t size)
{
    // Each group must be sorted before its leaders are picked. With two groups of four, the old
    // positions are then taken in the order 0, 1, 4, 5, 2, 3, 6, 7.
    uint32_t n = DRAFT_teamcount();
    for (uint32_t g = 0; g < groups; g++)
        rankseeds(g * size, size);
    uint16_t order[DRAFT_TEAMS];
    uint32_t k = 0;
    for (uint32_t g = 0; g < groups; g++)
        for (uint32_t i = 0; i < 2; i++)
            order[k++] = DRAFT_seed(g * size + i);
    for (uint32_t g = 0; g < groups; g++)
        for (uint32_t i = 2; i < size; i++)
            order[k++] = DRAFT_seed(g * size + i);
    for (uint32_t i = 0; i < k && i < n; i++)
        DRAFT_setseed(i, order[i]);
}

// Neighbouring seeds meet, the earlier one at home: seed 0 against 1, 2 against 3, and so on. The
// seed list must be in its final order before the call.
void pairseeds(uint32_t week, uint32_t games)
{
    for (uint32_t g = 0; g < games; g++)
        setgame(FANT_slot(week, g), static_cast<uint8_t>(DRAFT_seed(2 * g)),
                static_cast<uint8_t>(DRAFT_seed(2 * g + 1)));
}

// The number of games tells which round begins. Four games, or two with 8 teams, is the first
// round after the groups; two games otherwise is the 16-team semi-final. A single game is the
// final, taken straight from the standings with 4 teams and from the last round's winners with 8
// or 16.
void knockout(uint32_t week, uint32_t games)
{
    uint32_t n = DRAFT_teamcount();
    if (games == 4) {
        groupleaders(4, 4);
    } else if (games == 2 && n == 8) {
        groupleaders(2, 4);
    } else if (games == 2) {
        winnersfirst(week - 1);
        // Ranking inside each pair decides only who is at home; the pairs themselves stay as the
        // bracket made them.
        rankseeds(0, 2);
        rankseeds(2, 2);
    } else if (n == 4) {
        rankseeds(0, 4);
    } else {
        winnersfirst(week - 1);
        rankseeds(0, 2);
    }
    pairseeds(week, games);
}

void build()
{
    uint32_t n = DRAFT_teamcount();
    std::memset(DRAFT_record + DRAFT_STANDINGSAT, 0, SEAS_STANDINGBYTES * DRAFT_TEAMS);
    for (uint32_t s = 0; s < DRAFT_SLOTS; s++) {
        uint8_t* slot = DRAFT_record + DRAFT_SCHEDULEAT + SEAS_SLOTBYTES * s;
        std::memset(slot, 0, SEAS_SLOTBYTES);
        // FANT_placegame recognises a free slot by these two marks, so the emptying must come
        // before the round robins.
        slot[SLOT_HOME] = slot[SLOT_VISITORS] = SLOT_NOTEAM;
    }
    if (n == 4) {
        FANT_roundrobin(0, 3, false);
        FANT_roundrobin(0, 3, true);
    } else if (n == 8) {
        FANT_roundrobin(0, 3, false);
        FANT_roundrobin(4, 7, false);
        FANT_roundrobin(0, 3, true);
        FANT_roundrobin(4, 7, true);
    } else if (n == 16) {
        // Four groups of 6 pairings make 24 games, and the two eights add 28 each, for the 80
        // slots of ten group weeks. Teams from the same four meet twice, with the home side
        // swapped the second time.
        for (uint32_t g = 0; g < 4; g++)
            FANT_roundrobin(4 * g, 4 * g + 3, false);
        FANT_roundrobin(0, 7, true);
        FANT_roundrobin(8, 15, true);
    }
    DRAFT_record[DRAFT_WEEKAT] = 0;
}

void addresult(uint8_t team, int32_t own, int32_t other)
{
    if (team >= DRAFT_TEAMS) return;
    uint8_t* s = DRAFT_record + DRAFT_STANDINGSAT + SEAS_STANDINGBYTES * team;
    // Equal scores fall through to the ties column. The caller passes the scores from this team's
    // side, so one game needs two calls.
    uint32_t column = own > other ? STAND_WINS : own < other ? STAND_LOSSES : STAND_TIES;
    s[column]++;
    BYTES_putle16(s + STAND_FOR, static_cast<uint16_t>(BYTES_le16(s + STAND_FOR) + own));
    BYTES_putle16(s + STAND_AGAINST, static_cast<uint16_t>(BYTES_le16(s + STAND_AGAINST) + other));
}

} // namespace

uint8_t* FANT_slot(uint32_t week, uint32_t slot)
{
    const Layout* l = layout();
    // The week is tested before it indexes games, and the order of the tests must stay so.
    if (!l || week >= l->weeks || slot >= l->games[week]) return nullptr;
    return DRAFT_record + DRAFT_SCHEDULEAT + SEAS_SLOTBYTES * (firstslot(*l, week) + slot);
}

int32_t FANT_weekgames(uint32_t week)
{
    const Layout* l = layout();
    if (!l || week >= l->weeks) return -1;
    return l->games[week];
}

uint32_t FANT_weeks()
{
    const Layout* l = layout();
    return l ? l->weeks : 0;
}

int32_t FANT_groupweeks()
{
    const Layout* l = layout();
    if (!l || STAT_leaguemode() != STATMODE_FANTASY) return -1;
    return static_cast<int32_t>(l->groupweeks);
}

uint32_t FANT_placegame(uint8_t home, uint8_t away)
{
    const Layout* l = layout();
    if (!l) return 0;
    // The game goes into the earliest week where neither team plays. For seeds 0 to 3 in a 4-team
    // league, 0-1 takes week 0, 0-2 week 1, 0-3 and 1-2 week 2, 1-3 week 1 and 2-3 week 0.
    for (uint32_t week = 0; week < l->weeks; week++)
        for (uint32_t s = 0; s < l->games[week]; s++) {
            uint8_t* slot = FANT_slot(week, s);
            if (slot[SLOT_HOME] == SLOT_NOTEAM && slot[SLOT_VISITORS] == SLOT_NOTEAM) {
                setgame(slot, home, away);
                return week + 1;
            }
            uint8_t a = slot[SLOT_HOME], b = slot[SLOT_VISITORS];
            // This leaves only the inner loop, so the search goes on with the next week. Slots
            // fill from the front, so a clash is met before a free slot.
            if (a == home || a == away || b == home || b == away) break;
        }
    APP_report("FANT_placegame - NO ROOM FOR %u V %u\n", away, home);
    return 0;
}

void FANT_roundrobin(uint32_t first, uint32_t last, bool reversed)
{
    for (uint32_t i = first; i <= last; i++)
        for (uint32_t j = i + 1; j <= last; j++) {
            uint8_t a = static_cast<uint8_t>(DRAFT_seed(i)), b = static_cast<uint8_t>(DRAFT_seed(j));
            if (reversed)
                FANT_placegame(b, a);
            else
                FANT_placegame(a, b);
        }
}

uint8_t FANT_winner(const uint8_t* slot)
{
    if (!slot) return SLOT_NOTEAM;
    // Equal scores give the visitors, so a knock-out game always yields a team to go on.
    return slot[SLOT_HOMESCORE] > slot[SLOT_VISITORSCORE] ? slot[SLOT_HOME] : slot[SLOT_VISITORS];
}

void FANT_buildoradvance()
{
    const Layout* l = layout();
    if (!l) return;
    uint8_t week = DRAFT_record[DRAFT_WEEKAT];
    // DRAFT_NOWEEK is 255, past the end of each layout, so it leads here and the schedule is
    // built.
    if (week >= l->weeks) {
        build();
        return;
    }
    // Only the final's week has a single game, so the league stops there.
    if (l->games[week] <= 1) return;
    INJ_advanceweek();
    week++;
    DRAFT_record[DRAFT_WEEKAT] = week;
    // A changed count marks a new round: 16 teams go from 8 games to 4 at week 10. Between group
    // weeks the count is the same and the seeds are left alone.
    if (l->games[week] != l->games[week - 1]) knockout(week, l->games[week]);
}

int32_t FANT_leagueover()
{
    const Layout* l = layout();
    if (!l) return 0;
    const uint8_t* final = FANT_slot(l->weeks - 1, 0);
    return DRAFT_record[DRAFT_WEEKAT] == l->weeks - 1 && state(final) == SLOT_FINAL ? 1 : 0;
}

void FANT_resetleague()
{
    uint32_t n = DRAFT_teamcount();
    DRAFT_record[DRAFT_WEEKAT] = DRAFT_NOWEEK;
    // The seeds must be in place before the build below, because its round robins read them.
    // Entries past the team count are set to 0.
    for (uint32_t i = 0; i < DRAFT_TEAMS; i++)
        DRAFT_setseed(i, static_cast<uint16_t>(i < n ? i : 0));
    STAT_clearseason();
    INJ_clearseason();
    FANT_buildoradvance();
    APP_report("FANTASY LEAGUE RESET\n");
}

uint32_t FANT_unfinished(uint32_t week, uint32_t* selected)
{
    uint32_t open = 0, chosen = 0;
    for (int32_t g = 0; g < FANT_weekgames(week); g++) {
        const uint8_t* slot = FANT_slot(week, static_cast<uint32_t>(g));
        if (state(slot) == SLOT_FINAL) continue;
        open++;
        if (slot[SLOT_USER]) chosen++;
    }
    if (selected) *selected = chosen;
    return open;
}

void FANT_addresult(const uint8_t* slot)
{
    addresult(slot[SLOT_HOME], slot[SLOT_HOMESCORE], slot[SLOT_VISITORSCORE]);
    addresult(slot[SLOT_VISITORS], slot[SLOT_VISITORSCORE], slot[SLOT_HOMESCORE]);
}

void FANT_booksimulated(uint8_t* slot, const uint8_t* row, bool standings)
{
    // The row alternates home and away. With 7, 3, 0, 7, 10, 0, 3, 7, 0, 0 the home side has 20
    // and the visitors 17.
    int32_t home = row[0] + row[2] + row[4] + row[6] + row[8];
    int32_t away = row[1] + row[3] + row[5] + row[7] + row[9];
    slot[SLOT_HOMESCORE] = static_cast<uint8_t>(home > 255 ? 255 : home);
    slot[SLOT_VISITORSCORE] = static_cast<uint8_t>(away > 255 ? 255 : away);
    slot[SLOT_STATE] = SLOT_FINAL;
    if (standings) FANT_addresult(slot);
}

void FANT_simulateweek()
{
    const Layout* l = layout();
    uint8_t week = DRAFT_record[DRAFT_WEEKAT];
    if (!l || week >= l->weeks) return;
    // Knock-out games simulated here are booked without touching the standings.
    bool group = week < l->groupweeks;
    for (uint32_t g = 0; g < l->games[week]; g++) {
        uint8_t* slot = FANT_slot(week, g);
        // Games already final keep their scores, so a week partly played by users can be finished
        // this way. A due game is not final and is simulated too.
        if (state(slot) == SLOT_FINAL) continue;
        uint8_t row[SEAS_LINEBYTES] = {};
        QSIM_playgame(slot, row);
        FANT_booksimulated(slot, row, group);
        APP_report("FANTASY GAME %u %u %u-%u %u\n", week, slot[SLOT_VISITORS], slot[SLOT_VISITORSCORE],
                   slot[SLOT_HOMESCORE], slot[SLOT_HOME]);
    }
    FANT_buildoradvance();
}
