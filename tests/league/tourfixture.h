// The set-up of the tournament tests: the season tests' roster and league
// slot, a new tournament of 8 or 16 entries in tournament statistics, and a
// game's end booked with the scores of its two sides.
#pragma once

#include "game/records/state.h"
#include "game/records/team.h"
#include "league/tour.h"
#include "seasonfixture.h"

#include <algorithm>
#include <utility>

namespace seasontest {

class TourTest : public SeasonTest {
protected:
    void SetUp() override
    {
        SeasonTest::SetUp();
        if (HasFatalFailure()) return;
        period = GAME_state.period;
        for (InGameTeam& team : GAME_teams)
            team = InGameTeam{};
    }
    void TearDown() override
    {
        for (InGameTeam& team : GAME_teams)
            team = InGameTeam{};
        GAME_state.period = period;
        std::memset(TOUR_record, 0, sizeof TOUR_record);
        TOUR_teams = {};
        TOUR_namesaccepted = TOUR_teamsaccepted = 0;
        SeasonTest::TearDown();
    }
    // A new tournament of count entries named "A", in tournament statistics.
    static void begin(uint8_t count)
    {
        STAT_release();
        SEAS_clearmarkers();
        FE_saveslot = FE_saveslots[FE_KIND_SEASON];
        STAT_setleaguemode(STATMODE_TOURNAMENT);
        TOUR_record[TOUR_COUNTAT] = count;
        BYTES_putle16(TOUR_record + TOUR_QUARTERAT, 300);
        TOUR_record[TOUR_STYLEAT] = 1;
        for (uint32_t i = 0; i < TOUR_ENTRIES; i++) {
            std::memset(TOUR_entry(i), 0, TOUR_NAMEBYTES);
            TOUR_entry(i)[0] = 'A';
        }
        TOUR_newtournament();
    }
    // The current game ends: entry a's side (the visitors) scored a, entry
    // b's side (home) b.
    static void play(int16_t a, int16_t b, int16_t end = 4)
    {
        const uint8_t* slot = TOUR_slot(TOUR_currentgame());
        GAME_state.period = end;
        GAME_teams[0].info[0] = static_cast<uint8_t>(TOUR_entryteam(slot[BRACKET_B]));
        GAME_teams[1].info[0] = static_cast<uint8_t>(TOUR_entryteam(slot[BRACKET_A]));
        GAME_teams[0].score = b;
        GAME_teams[1].score = a;
        for (InGameTeam& team : GAME_teams)
            std::fill(std::begin(team.teamstats), std::end(team.teamstats), uint16_t{3});
        TOUR_recordgame();
    }
    static std::pair<uint32_t, uint32_t> pair(uint32_t s) { return {TOUR_slot(s)[BRACKET_A], TOUR_slot(s)[BRACKET_B]}; }
    static uint32_t teamstats(uint32_t team)
    {
        uint32_t sum = 0;
        for (int32_t id = 0; id < 23; id++)
            sum += STAT_teamseasonstat(team, id);
        return sum;
    }
    int16_t period = 0;
};

} // namespace seasontest
