// The single-game records a game sets: a value beyond the stored record
// queues the record panel and writes "AREC" (read back from the written
// settings file by an independent reader), and the game's leaders fill the
// leader records, the passer rating only from 15 attempts.
#include "pythonreader.h"
#include "statfixture.h"

#include "frontend/saveslot.h"
#include "game/eventqueue.h"
#include "game/playbyplay.h"
#include "game/postplay.h"
#include "game/pstat.h"
#include "league/record.h"
#include "platform/save.h"

namespace stattest {
namespace {

class GameRecords : public StatTest {
protected:
    void SetUp() override
    {
        StatTest::SetUp();
        if (HasFatalFailure()) return;
        FE_saveslot = slot; // the settings image keeps "AREC"
        RECORD_resetalltime();
        loadgame(0, 1);
        GAME_teams[0].info[0] = 0;
        GAME_teams[1].info[0] = 1;
        GAME_state = {};
        GAME_state.kind = 2;
        GAME_play.down = 1;
        MSG_resetqueue();
    }
    void TearDown() override
    {
        MSG_resetqueue();
        GAME_state = {};
        StatTest::TearDown();
    }
    // The record panels queued: {record, value, roster slot}.
    static std::vector<std::vector<int32_t>> panels()
    {
        std::vector<std::vector<int32_t>> out;
        for (FieldEvent e; MSG_popevent(&e), e.handler != nullptr;)
            if (e.handler == MSG_leaderevent)
                out.push_back({e.args[0] >> 16, e.args[0] & 0xFFFF, e.args[1], e.args[2]});
        return out;
    }
};

TEST_F(GameRecords, ANewRecordQueuesThePanelAndIsWrittenIntoAREC)
{
    const uint16_t rushing = RECORD_value(1), passing = RECORD_value(0);
    STAT_logplaystat(0, 1, PS_RUSHYDS, rushing + 8);
    STAT_logplaystat(1, 0, PS_PASSYDS, passing - 1); // short of its record
    PSTAT_commitplay();
    EXPECT_EQ(panels(), (std::vector<std::vector<int32_t>>{{1, 0, rushing + 8, 1}}));
    EXPECT_EQ(RECORD_value(1), rushing + 8);
    EXPECT_EQ(RECORD_value(0), passing);

    // In practice no record is kept.
    GAME_state.kind = GAMEKIND_PRACTICE;
    STAT_logplaystat(0, 1, PS_RUSHYDS, 50);
    PSTAT_commitplay();
    EXPECT_TRUE(panels().empty());
    EXPECT_EQ(RECORD_value(1), rushing + 8);

    SaveWriteRequest request;
    SAVE_initrequest(&request, "RECORDS.SET", slot);
    ASSERT_EQ(SAVE_writefile(&request, &SAVE_settingslayout, 0), SAVE_DONE);
    leaguetest::Lines lines = leaguetest::readwithpython("allrecords.py", dir / "game" / "save" / "RECORDS.SET");
    if (lines.empty()) GTEST_SKIP() << "python3 cannot run";
    EXPECT_EQ(lines["record 1"], (std::vector<long>{rushing + 8, GAME_teams[0].keys[1], 0}));
    EXPECT_EQ(lines["holder 1"], (std::vector<long>{'C', 'P', 'U'}));
    EXPECT_EQ(lines["record 0"][0], passing);
}

TEST_F(GameRecords, TheLongestPlayRecordsTakeThePlaysValueNotTheGamesTotal)
{
    // Two returns each short of the record, together beyond it: no record.
    const uint16_t kickreturn = RECORD_value(5);
    STAT_logplaystat(1, 3, PS_KRYDS, kickreturn - 2);
    PSTAT_commitplay();
    STAT_logplaystat(1, 3, PS_KRYDS, kickreturn - 2);
    PSTAT_commitplay();
    EXPECT_TRUE(panels().empty());
    EXPECT_EQ(RECORD_value(5), kickreturn);

    // A third one beyond it sets the record at its own length.
    STAT_logplaystat(1, 3, PS_KRYDS, kickreturn + 5);
    PSTAT_commitplay();
    EXPECT_EQ(panels(), (std::vector<std::vector<int32_t>>{{5, 1, kickreturn + 5, 3}}));
    EXPECT_EQ(RECORD_value(5), kickreturn + 5);
}

TEST_F(GameRecords, TheLeadersFillTheLeaderRecordsAndTheRatingNeeds15Attempts)
{
    const uint16_t rating = RECORD_value(13), tackles = RECORD_value(12);
    give(0, 0, {{0, 1}, {3, 14}, {4, 14}, {5, 300}, {6, 4}});
    give(1, 2, {{0, 1}, {19, tackles + 2}});
    PSTAT_gamerecords();
    EXPECT_EQ(RECORD_value(13), rating) << "14 attempts rate no passer";
    EXPECT_EQ(RECORD_value(12), tackles + 2);
    EXPECT_EQ(RECORD_key(12), GAME_teams[1].keys[2]);
    EXPECT_EQ(RECORD_team(12), 1);

    give(0, 0, {{3, 15}, {4, 15}});
    PSTAT_gamerecords();
    EXPECT_GT(RECORD_value(13), rating) << "a perfect passer at 15 attempts";
    EXPECT_EQ(RECORD_key(13), GAME_teams[0].keys[0]);
}

// The game's end checks the leaders first: their panels are queued before
// the step that ends the game, so they are shown.
TEST_F(GameRecords, TheGameOverEventQueuesTheLeadersPanelsBeforeTheEnd)
{
    const uint16_t tackles = RECORD_value(12);
    give(1, 2, {{0, 1}, {19, tackles + 2}});
    FieldEvent over = {MSG_gameoverevent, {0, 0, 0}, 15};
    MSG_gameoverevent(&over);
    std::vector<void (*)(FieldEvent*)> handlers;
    for (FieldEvent e; MSG_popevent(&e), e.handler != nullptr;)
        handlers.push_back(e.handler);
    EXPECT_EQ(handlers, (std::vector<void (*)(FieldEvent*)>{MSG_leaderevent, MSG_setgameover}));
    EXPECT_EQ(RECORD_value(12), tackles + 2);
    MSG_sethold(0);
}

} // namespace
} // namespace stattest
