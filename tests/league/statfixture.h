// The set-up of the statistics tests: the roster set-up with a small league
// of three teams and two free agents open, a season image as the current
// save slot, and helpers that load the two game team records and give
// players game statistics.
#pragma once

#include "game/state.h"
#include "game/team.h"
#include "league/statint.h"
#include "league/stats.h"
#include "rosterfixture.h"

#include <cstring>
#include <initializer_list>
#include <utility>

namespace stattest {

// Team 0: keys 0-7, team 1: keys 8-12, team 2: keys 13-14; free agents 15-16.
constexpr uint8_t KR = PLAYER_KICKRETURNER;
constexpr uint8_t PR = PLAYER_PUNTRETURNER;
constexpr uint8_t LEAGUE_POSITIONS[] = {POS_QB, POS_HB | KR, POS_WR | PR, POS_WR | KR, POS_TE | KR, POS_LE,
                                        POS_K,  POS_WR | PR, POS_QB,      POS_HB,      POS_FB,      POS_LCB,
                                        POS_P,  POS_QB,      POS_SS,      POS_HB,      POS_DT};
constexpr uint16_t FREEAGENT0 = 15;

inline devdata::RosterArchive stat_league()
{
    devdata::RosterArchive a;
    a.date = 200;
    uint16_t key = 0;
    for (uint8_t position : LEAGUE_POSITIONS) {
        devdata::RosterPlayer p;
        p.name = "S" + std::to_string(key);
        p.jersey = static_cast<uint8_t>(10 + key);
        p.position = position;
        p.identity = static_cast<uint16_t>(700 + key);
        a.players.push_back(p);
        key++;
    }
    a.teams.push_back({"ALPHA", 0, 0, {0, 1, 2, 3, 4, 5, 6, 7}});
    a.teams.push_back({"BETA", 0, 1, {8, 9, 10, 11, 12}});
    a.teams.push_back({"GAMMA", 1, 0, {13, 14}});
    a.freeagents = 2;
    a.firstfreeagent = FREEAGENT0;
    return a;
}

// The two game team records of a game of home (side 0) against away.
inline void loadgame(uint32_t home, uint32_t away)
{
    const uint32_t teams[2] = {home, away};
    for (int side = 0; side < 2; side++) {
        InGameTeam& t = GAME_teams[side];
        t = InGameTeam{};
        ROSTER_getteaminfo(teams[side], t.info);
        t.info[0] = static_cast<uint8_t>(teams[side]);
        ROSTER_getteamplayers(teams[side], t.keys);
        PlayerRecord records[ROSTER_SLOTS];
        ROSTER_loadteamplayers(side, t.keys, records);
        for (uint32_t s = 0; s < ROSTER_SLOTS; s++)
            std::memcpy(t.players[s], records[s].bytes, ROSTER_PLAYERBYTES);
    }
}
// The league mode as the store sees it, without mapping anything.
inline void setmode(uint16_t mode)
{
    STAT_state.mode = mode;
}
// Game words of one player: (statistic id, value) pairs.
inline void give(int side, int slot, std::initializer_list<std::pair<int, int>> words)
{
    for (auto [id, value] : words)
        GAME_teams[side].stats[slot][id] = static_cast<uint16_t>(value);
}

// The season after one game of ALPHA against BETA and one of GAMMA against ALPHA.
inline void playseason()
{
    STAT_setleaguemode(STATMODE_SEASON);
    loadgame(0, 1);
    give(0, 0, {{0, 1}, {3, 30}, {4, 20}, {5, 250}, {6, 2}, {7, 1}});
    give(0, 1, {{0, 1}, {9, 4}, {10, 10}});
    give(1, 0, {{0, 1}, {3, 20}, {4, 15}, {5, 300}});
    give(1, 1, {{0, 1}, {9, 2}, {10, -3}});
    give(1, 2, {{0, 1}, {9, 2}, {10, -1}});
    STAT_addgame();
    loadgame(2, 0);
    give(0, 1, {{0, 1}, {19, 6}});
    STAT_addgame();
}

class StatTest : public rostertest::RosterTest {
protected:
    void SetUp() override
    {
        RosterTest::SetUp();
        if (HasFatalFailure()) return;
        devdata::RosterArchive archive = league();
        put("rostdata.dat", archive);
        ASSERT_EQ(ROSTER_open(), 1);
        season = SAVE_createimage(&SAVE_seasonlayout);
        ASSERT_GE(season, 0);
        FE_saveslot = season;
        SEAS_leagueteams = {};
        for (uint16_t t = 0; t < archive.teams.size() && t < LEAGUE_TEAMS; t++)
            SEAS_leagueteams.ids[SEAS_leagueteams.count++] = t;
        // The season's roster edits, rebuilt from the file: the teams' keys
        // and the free-agent list.
        ROSTER_initedits(season, EDITS_SEASON);
        ROSTER_useedits(1, season);
        std::memset(SEAS_record, 0, sizeof SEAS_record);
        GAME_teams[0] = GAME_teams[1] = InGameTeam{};
        GAME_play.down = 1;
        forgetlogs();
    }
    void TearDown() override
    {
        STAT_release();
        ROSTER_freekeymaps();
        SEAS_leagueteams = {};
        TOUR_teams = {};
        GAME_teams[0] = GAME_teams[1] = InGameTeam{};
        GAME_play = {};
        FE_saveslot = slot;
        RosterTest::TearDown();
    }

    // The roster file the test runs on.
    virtual devdata::RosterArchive league() const { return stat_league(); }

    static uint8_t* record(uint32_t index) { return STAT_chunk() + 28 * index; }
    static int16_t field(uint32_t index, uint32_t at) { return BYTES_les16(record(index) + at); }
    static uint8_t* entry(uint32_t at) { return STAT_chunk() + at; }

    int16_t season = -1;
};

} // namespace stattest
