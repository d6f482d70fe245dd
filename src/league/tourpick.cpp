// Team picking on TOURNEYteams: stepping over the roster teams an entry may
// take, the pop-up's rows, accepting and confirming the entries' teams.
#include "frontend/saveslot.h"
#include "league/roster.h"
#include "league/rosteredits.h"
#include "league/seasonuser.h"
#include "league/stats.h"
#include "league/tour.h"
#include "platform/rand.h"

#include <cstring>

namespace {

uint32_t entries()
{
    // The work block has room for TOUR_ENTRIES entries, so a larger count in the record is cut
    // here.
    uint32_t n = TOUR_entrycount();
    return n > TOUR_ENTRIES ? TOUR_ENTRIES : n;
}

// The teams the pickers cycle over: the roster's, below the limit.
uint32_t cycle()
{
    uint32_t teams = ROSTER_teamcount();
    return teams < TOUR_TEAMLIMIT ? teams : TOUR_TEAMLIMIT;
}

// The active entry's team set afresh: team 0, moved on when not free.
void startteam(TourTeamsWork& work)
{
    // Team 0 is tested first because TOUR_pickfreeteam steps before it looks and would begin at
    // team 1. With nothing free the entry is left on team 0.
    work.teams[work.active] = 0;
    if (!TOUR_teamfree(work, work.active, 0)) TOUR_pickfreeteam(work, work.active);
}

} // namespace

bool TOUR_teamfree(const TourTeamsWork& work, uint32_t entry, uint32_t team)
{
    if (!LEAGUE_teamallowed(team, TOUR_TEAMLIMIT)) return false;
    uint32_t n = entries();
    for (uint32_t i = 0; i < n; i++)
        if (i != entry && work.accepted[i] && work.teams[i] == team) return false;
    return true;
}

uint32_t TOUR_stepfree(const TourTeamsWork& work, uint32_t entry, uint32_t team, int32_t direction)
{
    uint32_t size = cycle();
    if (size == 0) return team;
    // A team outside the cycle is pulled to its last place, so a step forward from there begins at
    // team 0.
    uint32_t at = team < size ? team : size - 1;
    for (uint32_t n = 0; n < size; n++) {
        // Adding size - 1 steps back without going below zero: in a cycle of 30, team 0 leads to
        // 29. After size steps the search has returned to its starting place, so that team is
        // tested last.
        at = direction < 0 ? (at + size - 1) % size : (at + 1) % size;
        if (TOUR_teamfree(work, entry, at)) return at;
    }
    return team;
}

void TOUR_pickfreeteam(TourTeamsWork& work, uint32_t entry)
{
    if (entry >= TOUR_ENTRIES) return;
    work.teams[entry] = static_cast<uint16_t>(TOUR_stepfree(work, entry, work.teams[entry], 1));
}

void TOUR_teamsbegin(TourTeamsWork& work)
{
    std::memset(&work, 0, sizeof work);
    uint32_t n = entries();
    for (uint32_t i = 0; i < n; i++)
        work.teams[i] = TOUR_teams.ids[i];
    TOUR_teamsactivate(work);
}

void TOUR_teamsactivate(TourTeamsWork& work)
{
    uint32_t n = entries();
    bool open = false;
    for (uint32_t i = 0; i < n; i++)
        open = open || !work.accepted[i];
    // This return is needed before the draw: with every entry accepted the loop below would never
    // end, and with no entries there is nothing to draw from.
    if (!open) return;
    do {
        work.active = static_cast<uint16_t>(RAND_range(n));
    } while (work.accepted[work.active]);
    startteam(work);
}

void TOUR_teamsstep(TourTeamsWork& work, int32_t direction)
{
    work.teams[work.active] =
        static_cast<uint16_t>(TOUR_stepfree(work, work.active, work.teams[work.active], direction));
}

uint32_t TOUR_teamspopup(TourTeamsWork& work, uint16_t* rows, uint32_t capacity, uint32_t* current)
{
    // The entry's team is borrowed to find the first row, and is put back before returning.
    uint16_t held = work.teams[work.active];
    startteam(work);
    uint16_t first = work.teams[work.active];
    uint32_t count = 0;
    *current = 0;
    if (TOUR_teamfree(work, work.active, first)) {
        uint16_t team = first;
        do {
            if (team == held) *current = count;
            if (count < capacity) rows[count] = team;
            count++;
            // Stepping ends on the return to the first row; the count limit ends it even if that
            // team does not come round.
            team = static_cast<uint16_t>(TOUR_stepfree(work, work.active, team, 1));
        } while (team != first && count < cycle());
    }
    work.teams[work.active] = held;
    return count < capacity ? count : capacity;
}

void TOUR_teamschoose(TourTeamsWork& work, uint32_t row)
{
    // Repeats the start and the forward steps of TOUR_teamspopup, so row 2 is the start team moved
    // twice. The acceptances must not change between the two calls, or the rows would shift.
    startteam(work);
    for (uint32_t k = 0; k < row; k++)
        TOUR_pickfreeteam(work, work.active);
}

int32_t TOUR_teamsaccept(TourTeamsWork& work)
{
    // With no free team left the entry keeps one another entry holds.
    if (!TOUR_teamfree(work, work.active, work.teams[work.active])) return TOUR_NOTACCEPTED;
    work.accepted[work.active] = 1;
    uint32_t n = entries();
    for (uint32_t i = 0; i < n; i++)
        if (!work.accepted[i]) {
            TOUR_teamsactivate(work);
            return TOUR_NEXTENTRY;
        }
    // The record's entries are written only once everyone has accepted; TOUR_syncteams then reads
    // the teams back from them.
    for (uint32_t i = 0; i < n; i++)
        TOUR_entry(i)[TOUR_ENTRYTEAM] = static_cast<uint8_t>(work.teams[i]);
    TOUR_syncteams();
    return TOUR_ALLACCEPTED;
}

void TOUR_teamsconfirm(TourTeamsWork& work, bool yes)
{
    if (!yes) {
        std::memset(work.accepted, 0, sizeof work.accepted);
        return;
    }
    TOUR_teamsaccepted = 1;
    ROSTER_buildkeymaps();
    ROSTER_initedits(FE_saveslot, EDITS_TOURNAMENT);
    ROSTER_freekeymaps();
    // The lists are renewed before the statistics are cleared, since the rebuilt records follow
    // their order.
    TOUR_syncteams();
    STAT_clearseason();
}
