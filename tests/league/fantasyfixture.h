// The set-up of the fantasy league tests: the season tests' demo roster and
// league slot (with 100 more free agents) and no league active, a draft record of 4, 8 or 16 teams
// (nicknames in team order, names "T<n>", the given teams a user's), a draft
// run by the computer, and a quick simulator whose results follow the teams'
// league slots.
#pragma once

#include "game/records/state.h"
#include "game/records/team.h"
#include "league/draft.h"
#include "league/rosteredits.h"
#include "seasonfixture.h"

#include <cstdio>
#include <set>

namespace seasontest {

// The simulated points of a game: the higher league slot scores 14, the
// lower 7, or both 10 when the knock-out ties are asked for.
inline bool fantasyties = false;
inline void fantasygame(uint8_t* slot, uint8_t* row)
{
    std::memset(row, 0, 10);
    uint8_t home = slot[SLOT_HOME], away = slot[SLOT_VISITORS];
    bool knockout = DRAFT_record[DRAFT_WEEKAT] >= static_cast<uint8_t>(DRAFT_teamcount() == 16 ? 10 : 6);
    if (fantasyties && knockout) {
        row[0] = row[1] = 10;
        return;
    }
    row[0] = home > away ? 14 : 7; // first quarter, home
    row[1] = home > away ? 7 : 14; // first quarter, away
}

class FantasyTest : public SeasonTest {
protected:
    // The demo league with 100 more free agents (rated 40; two of them
    // RILBs): the league's teams hold one RILB each, and a draft of 16 teams
    // takes 32.
    std::vector<uint8_t> roster() override
    {
        devdata::RosterArchive league = devdata::demo_league();
        devdata::roster_addfreeagents(league, 100);
        for (uint32_t i = league.firstfreeagent; i < league.players.size(); i++)
            for (uint8_t& rating : league.players[i].ratings)
                rating = 40;
        return devdata::make_roster(league);
    }
    void SetUp() override
    {
        SeasonTest::SetUp();
        if (HasFatalFailure()) return;
        STAT_release();
        BYTES_putle16(SEAS_record + SEAS_MAGICAT, 0);
        std::memset(DRAFT_record, 0, sizeof DRAFT_record);
        QSIM_testgame = fantasygame;
        fantasyties = false;
        FE_saveslot = league;
        for (InGameTeam& team : GAME_teams)
            team = InGameTeam{};
    }
    void TearDown() override
    {
        DRAFT_state = DraftState{};
        std::memset(DRAFT_record, 0, sizeof DRAFT_record);
        if (ROSTER_editsloaded()) ROSTER_useedits(0, league);
        for (InGameTeam& team : GAME_teams)
            team = InGameTeam{};
        SeasonTest::TearDown();
    }
    // A record before the draft: teams humans[i] are a user's.
    static void newrecord(uint8_t count, std::set<uint32_t> humans = {})
    {
        std::memset(DRAFT_record, 0, sizeof DRAFT_record);
        DRAFT_record[DRAFT_COUNTAT] = count;
        DRAFT_record[DRAFT_WEEKAT] = DRAFT_NOWEEK;
        for (uint32_t t = 0; t < count; t++) {
            std::snprintf(reinterpret_cast<char*>(DRAFT_name(t)), DRAFT_NAMEBYTES, "T%u", t);
            DRAFT_record[DRAFT_HUMANAT + t] = humans.count(t) ? 1 : 0;
            BYTES_putle16(DRAFT_record + DRAFT_IDSAT + 2 * t, static_cast<uint16_t>(DRAFT_FIRSTID + t));
            DRAFT_nicknames[t] = static_cast<uint8_t>(t);
        }
    }
    // A whole draft by the computer; the picks made.
    static uint32_t cpudraft()
    {
        uint32_t steps = 0;
        while (DRAFT_cpustep() != 0 && steps < 2000)
            steps++;
        return DRAFT_state.picks;
    }
    // A league of count computer teams, drafted and finished: week 0.
    static void makeleague(uint8_t count)
    {
        newrecord(count);
        ASSERT_EQ(DRAFT_begin(), 1);
        cpudraft();
        ASSERT_TRUE(DRAFT_state.complete);
        DRAFT_finish();
        ASSERT_EQ(BYTES_le16(DRAFT_record), SEAS_MARKFANTASY);
    }
    static const uint8_t* standingof(uint32_t slot) { return DRAFT_record + DRAFT_STANDINGSAT + 13 * slot; }
};

} // namespace seasontest
