// The in-game statistics screens' cells: GAME stats through the row kinds,
// STATS ranked by each column with its empty category, a kicker's tries as
// extra-point attempts, SCORINGsummary's
// rows by kind and quarter, and SCOREBOARD over a season week copied for a
// game, quarter by quarter.
#include "game/pstat.h"
#include "game/state.h"
#include "game/statsscreen.h"
#include "game/team.h"
#include "league/roster.h"
#include "league/seasonfixture.h"
#include "league/seasonint.h"
#include "league/seasonrecord.h"
#include "league/statint.h"
#include "league/stats.h"
#include "onfield/playlog.h"
#include "onfield/records/actor.h"
#include "support/heap_fixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Checks the text of the statistics screens cell by cell, against team records, drives and season
// scores filled in by hand. Three screens give a cell from a row and a column alone, and text()
// turns such a call into a string. The STATS screen needs a model first: a side, a category and a
// sort column are set, STATSSCREEN_build picks and ranks the players, and its cells are then read
// through the model. name() puts players into the cleared rosters, and score() pushes entries for
// the scoring summary.
std::string text(void (*cell)(int32_t, int32_t, char*, size_t), int32_t row, int32_t column)
{
    char out[96];
    cell(row, column, out, sizeof out);
    return out;
}

void name(int32_t side, int32_t slot, const char* text)
{
    // The record is cleared before the name goes in, so a shorter name leaves no old letters
    // behind it. The copy is cut at the field's size.
    uint8_t* record = GAME_teams[side].players[slot];
    std::memset(record, 0, TEAM_PLAYERBYTES);
    std::memcpy(record + PLAYER_NAME, text, std::min<size_t>(std::strlen(text), PLAYER_NAMEBYTES));
    record[PLAYER_POSITION] = 0;
    // Any key but 0xFFFF makes the slot a filled one; slot 3 gets 103.
    GAME_teams[side].keys[slot] = static_cast<uint16_t>(100 + slot);
}

class GameScreens : public ::testing::Test {
protected:
    void SetUp() override
    {
        state = GAME_state;
        mode = STAT_state.mode;
        // The mode is a global of the statistics code, so the old one is kept above and put back
        // in TearDown.
        STAT_state.mode = STATMODE_GAME;
        support::heap_start();
        for (InGameTeam& t : GAME_teams) {
            t = InGameTeam{};
            // A zeroed record would look like a player at position 0 with key 0, so the slots are
            // marked empty explicitly. name() must come after this loop, or its players would be
            // wiped out.
            for (uint32_t slot = 0; slot < TEAM_ROSTER; ++slot) {
                t.keys[slot] = 0xFFFF;
                t.players[slot][PLAYER_POSITION] = PLAYER_NOPOSITION;
            }
        }
        // The lengths count the closing zero: 6 letters and 1, then 8 and 1.
        std::memcpy(GAME_teams[0].info + TEAM_NAME, "HOMERS", 7);
        std::memcpy(GAME_teams[1].info + TEAM_NAME, "VISITORS", 9);
        name(0, 3, "A. ARM");
        name(0, 7, "B. BOLT");
        name(0, 5, "J. DOE");
        name(1, 8, "R. ROE");
        PSTAT_reset();
    }
    void TearDown() override
    {
        PSTAT_reset();
        support::heap_stop(true);
        STAT_state.mode = mode;
        GAME_state = state;
        GAME_teams[0] = GAME_teams[1] = InGameTeam{};
    }
    GameState state;
    uint16_t mode = 0;
};

TEST_F(GameScreens, GameStatsShowBothSidesThroughTheRowKinds)
{
    // 125 seconds is 2 * 60 + 5 and shows as 2:05.
    GAME_teams[0].teamstats[11] = 125; // time of possession
    // Four third downs with one made give 100 * 1 / 4 = 25 per cent. The other side has none, and
    // its percentage shows as 0.
    GAME_teams[0].teamstats[4] = 4, GAME_teams[0].teamstats[5] = 1;
    GAME_teams[1].score = 7;
    struct Case {
        const char* label;
        const char* side0;
        const char* side1;
    };
    const Case cases[] = {
        {"SCORE", "0", "7"},
        {"TIME OF POSS.", "2:05", "0:00"},
        {"THIRD DOWNS", "4", "0"},
        {"THIRD DOWN PCT.", "25", "0"},
        {"DEF REDZONE TD. %", "0", "0"},
    };
    for (const Case& c : cases) {
        // The row is looked up by its label, so the test does not depend on the order of the rows.
        // The assertion below stops it when the label is not found.
        int32_t row = 0;
        while (row < STAT_GAMEROWS && text(GAMESTATS_cell, row, 0) != c.label)
            ++row;
        ASSERT_LT(row, STAT_GAMEROWS) << c.label;
        EXPECT_EQ(text(GAMESTATS_cell, row, 1), c.side0) << c.label;
        EXPECT_EQ(text(GAMESTATS_cell, row, 2), c.side1) << c.label;
    }
    EXPECT_EQ(text(GAMESTATS_cell, STAT_GAMEROWS, 0), "") << "past the rows";
}

TEST_F(GameScreens, StatsRankByTheSortColumnAndSayWhenNobodyHasTheCategory)
{
    // A reference to the side's table, one row of 54 values for each roster slot, so the writes
    // below go straight into the team record.
    uint16_t(&stats)[TEAM_ROSTER][54] = GAME_teams[0].stats;
    stats[3][4] = 10, stats[3][3] = 20, stats[3][5] = 150, stats[3][8] = 1;               // A. ARM
    stats[7][4] = 5, stats[7][3] = 5, stats[7][5] = 60, stats[7][6] = 2, stats[7][7] = 1; // B. BOLT
    StatsScreenModel model = {};
    model.side = 0;
    model.category = 0;
    struct Case {
        int32_t sort;
        std::vector<int32_t> rows;
    };
    // Sort n ranks by column n + 1, highest first. B. BOLT leads on sort 2 with 5 of 5 against 10
    // of 20, and on 5 and 6 with 2 and 1 against nothing. Sort 4 is the average, 150 / 10 = 15.0
    // against 60 / 5 = 12.0, so A. ARM leads there.
    const Case cases[] = {{0, {3, 7}}, {1, {3, 7}}, {2, {7, 3}}, {3, {3, 7}},
                          {4, {3, 7}}, {5, {7, 3}}, {6, {7, 3}}, {7, {3, 7}}};
    for (const Case& c : cases) {
        // Changing the sort has no effect on the rows until the model is built again.
        model.sort = c.sort;
        STATSSCREEN_build(&model);
        EXPECT_EQ(std::vector<int32_t>(model.rows, model.rows + model.count), c.rows) << "sort " << c.sort;
    }
    model.sort = 0;
    STATSSCREEN_build(&model);
    // The model is captured by reference, so the same helper shows the kicking category after the
    // next build.
    auto cell = [&](int32_t row, int32_t column) {
        char out[64];
        STATSSCREEN_cell(&model, row, column, out, sizeof out);
        return std::string(out);
    };
    // The percentage is 10 of 20 and the average 150 yards over 10; the other cells are stored
    // values.
    const std::vector<std::string> first = {"A. ARM", "10", "20", "50%", "150", "15.0", "0", "0", "1"};
    for (int32_t column = 0; column < 9; ++column)
        EXPECT_EQ(cell(0, column), first[column]) << "column " << column;
    EXPECT_EQ(std::string(STATSSCREEN_label(&model, 7, 0)) + STATSSCREEN_label(&model, 7, 1), "TIMES SACKD");

    model.category = 4; // kicking
    // Nobody has a kicking statistic: the list is empty, and the message takes the place of the
    // first cell.
    STATSSCREEN_build(&model);
    EXPECT_EQ(model.count, 0);
    EXPECT_EQ(cell(0, 0), "NO PLAYERS WITH THIS STAT.");
    EXPECT_EQ(std::string(STATSSCREEN_label(&model, 0, 0)) + STATSSCREEN_label(&model, 0, 1), "FG MADE");
    // No build is needed here, as the label depends only on the category and the column. The bar
    // shows where the two header lines divide the word.
    model.category = 3; // defensive: a header of its own
    EXPECT_EQ(std::string(STATSSCREEN_label(&model, 4, 0)) + "|" + STATSSCREEN_label(&model, 4, 1), "HURR|IES");
}

// Every try kick is an extra-point attempt: a kicker's made, missed and
// blocked tries, each walked and committed as a play, show as XP ATT 3 beside
// XP MADE 1 and XP BLKD 1 on the kicking statistics.
TEST_F(GameScreens, TheKickersTriesAddUpToHisExtraPointAttempts)
{
    ActorRecord kicker = {};
    kicker.team = 0;
    kicker.slot = 9;
    // A play names a field slot, not a roster slot. This entry leads from field slot 9 to roster
    // slot 5, so the tries are credited to J. DOE.
    GAME_teams[0].fieldroster[9] = 5; // J. DOE
    const GameState saved = GAME_state;
    const PlayState play = GAME_play;
    GAME_play.offence = 0;
    GAME_play.defence = 1;
    // Down 0 is the try. It makes the logged field-goal kick count as an extra point, and the last
    // check finds no field-goal attempt.
    GAME_play.down = 0;
    for (uint8_t outcome : {PLOG_KICKGOOD, PLOG_KICKNOGOOD, PLOG_KICKBLOCKED}) {
        // The log holds one play at a time here; events left from the last try would be credited
        // again.
        PLOG_clear(0);
        const uint8_t codes[3] = {PLOG_SNAP, PLOG_FIELDGOALKICKED, outcome};
        for (uint8_t code : codes) {
            PLOG_staging = {};
            PLOG_staging.code = code;
            PLOG_staging.y = 41 * 16;
            // Only the kick event carries the player. The snap and the outcome have none, so the
            // credit has to be traced back to the kick.
            PLOG_staging.actor = code == PLOG_FIELDGOALKICKED ? &kicker : nullptr;
            PLOG_add();
        }
        // The play's log is credited first and the result then committed, once for each try, so
        // three passes add up to three attempts.
        PSTAT_creditplay(2, 48 << 20);
        PSTAT_commitplay();
    }
    PLOG_clear(0);
    // The play and game state go back, but the statistics are in the team records and stay for the
    // screen.
    GAME_play = play;
    GAME_state = saved;
    StatsScreenModel model = {};
    model.side = 0;
    model.category = 4; // kicking
    STATSSCREEN_build(&model);
    ASSERT_EQ(model.count, 1);
    auto cell = [&](int32_t column) {
        char out[64];
        STATSSCREEN_cell(&model, 0, column, out, sizeof out);
        return std::string(out);
    };
    EXPECT_EQ(cell(0), "J. DOE");
    EXPECT_EQ(cell(5), "1") << "XP MADE";
    EXPECT_EQ(cell(6), "3") << "XP ATT";
    EXPECT_EQ(cell(8), "1") << "XP BLKD";
    EXPECT_EQ(cell(2), "0") << "no field-goal attempt";
}

// A score of the kind pushed as the drive stands.
void score(uint8_t kind, int32_t yards, uint8_t player, int16_t period, int32_t plays, int32_t driveyards,
           int32_t seconds, int16_t home, int16_t away)
{
    // A cleared drive starts at place 0 and time 0, so the end values below are the drive's length
    // and duration themselves.
    PSTAT_drive = {};
    PSTAT_drive.resultkind = kind;
    PSTAT_drive.resultyards = static_cast<int16_t>(yards);
    PSTAT_drive.first = player;
    PSTAT_drive.second = PSTAT_NOPLAYER;
    PSTAT_drive.plays = static_cast<uint16_t>(plays);
    // Drives are measured in sixteenths of a yard: 75 yards is 1200.
    PSTAT_drive.endy = driveyards * 16;
    PSTAT_drive.endtime = seconds;
    GAME_state.period = period;
    GAME_teams[0].score = home;
    GAME_teams[1].score = away;
    // Comes last, because the entry is made from the drive, the period and the scores set above.
    PSTAT_pushscore();
}

TEST_F(GameScreens, ScoringSummaryRowsByKindAndQuarter)
{
    EXPECT_EQ(text(SCORING_cell, 0, 1), "NO SUMMARIES YET");
    score(SCORE_RUN, 12, 5, 1, 3, 75, 95, 6, 0);
    // A safety names no player, and its row leaves the drive and time cells blank although the
    // drive has values.
    score(SCORE_SAFETY, 0, PSTAT_NOPLAYER, 2, 4, 10, 60, 6, 2);
    // The top bit of the player byte stands for side 1, so 0x80 | 8 is the visitors' slot 8, R.
    // ROE.
    score(SCORE_PASS, 30, 0x80 | 8, 3, 5, 60, 150, 6, 8);
    score(SCORE_OWNRECOVERY, 0, 5, 4, 1, 0, 5, 12, 8);
    // Period 5 shows as overtime. With no player the team is named, and with 0 plays the drive
    // text is left out while the time still shows as 0:00.
    score(SCORE_FIELDGOAL, 41, PSTAT_NOPLAYER, 5, 0, 0, 0, 15, 8);
    // A kind given as a bare number still makes a row. It is pushed after the overtime score but
    // with period 4, so the quarter shown comes from the entry and not from the order.
    score(9, 3, 5, 4, 2, 3, 20, 21, 8);
    struct Case {
        int32_t row;
        std::vector<std::string> cells;
    };
    const Case cases[] = {
        {0, {"1ST QTR", "J. DOE 12 YD RUN", "HOMERS", "6", "3 PLAY 75 YD DRIVE", "T.O.P.", "1:35", "VISITORS", "0"}},
        {1, {"2ND QTR", "SAFETY", "HOMERS", "6", "", "", "", "VISITORS", "2"}},
        {2, {"3RD QTR", "R. ROE 30 YD REC", "HOMERS", "6", "5 PLAY 60 YD DRIVE", "T.O.P.", "2:30", "VISITORS", "8"}},
        {3, {"4TH QTR", "FREE KICK RECOVERY", "HOMERS", "12", "1 PLAY 0 YD DRIVE", "T.O.P.", "0:05", "VISITORS", "8"}},
        {4, {"OT", "HOMERS 41 YD FG", "HOMERS", "15", "", "T.O.P.", "0:00", "VISITORS", "8"}},
        {5, {"4TH QTR", "J. DOE 3 YD S", "HOMERS", "21", "2 PLAY 3 YD DRIVE", "T.O.P.", "0:20", "VISITORS", "8"}},
    };
    for (const Case& c : cases)
        for (int32_t column = 0; column < SCORING_COLUMNS; ++column)
            EXPECT_EQ(text(SCORING_cell, c.row, column), c.cells[column]) << "row " << c.row << " column " << column;
    EXPECT_EQ(text(SCORING_cell, 6, 0), "") << "past the scores";
}

class Scoreboard : public seasontest::SeasonTest {
protected:
    void TearDown() override
    {
        // The game's season data is put away before the line scores are cleared, and the base
        // fixture goes last.
        SEAS_gameteardown();
        std::memset(SEAS_linescores, 0, sizeof SEAS_linescores);
        SeasonTest::TearDown();
    }
};

TEST_F(Scoreboard, QuartersShowAsFarAsTheGamesHaveGone)
{
    EXPECT_EQ(text(SCOREBOARD_cell, 0, 0), "NO SCORES YET.") << "no season game";
    uint8_t game[6];
    // The user flag must be set before the week's games are marked, and the marking done before
    // the week is played.
    SEAS_record[SEAS_USERFLAGSAT + 9] = 1;
    SEAS_markusergames();
    ASSERT_EQ(SEAS_playweek(game, 0), 1u);
    SEAS_save();
    // The kind is set before SEAS_gamesetup, and only after that call is the week asked for.
    GAME_setup.kind = GAMEKIND_SEASON;
    SEAS_gamesetup();
    uint8_t* week = SEAS_weekgames();
    ASSERT_NE(week, nullptr);
    // Three games under way: two quarters in, a tie after four, a win after four.
    for (uint32_t s = 0; s < SEAS_WEEKSLOTS; ++s)
        week[SEAS_SLOTBYTES * s + SLOT_STATE] = 0;
    struct Game {
        uint32_t slot;
        uint8_t state, home, visitors;
        uint8_t line[10];
    };
    // A line holds five periods as pairs, home first: 7 0, 3 7 means the home side scored 7 then
    // 3, the visitors 0 then 7. The first game's last quarter is filled in too, but its state 4
    // has to keep it off the screen.
    const Game games[] = {
        {2, 4, 10, 7, {7, 0, 3, 7, 0, 0, 7, 7, 0, 0}},
        {5, 7, 14, 14, {7, 7, 0, 0, 7, 7, 0, 0, 0, 0}},
        {6, 7, 3, 0, {0, 0, 3, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const Game& g : games) {
        uint8_t* slot = week + SEAS_SLOTBYTES * g.slot;
        slot[SLOT_STATE] = g.state;
        slot[SLOT_HOMESCORE] = g.home;
        slot[SLOT_VISITORSCORE] = g.visitors;
        std::memcpy(SEAS_linescores[g.slot], g.line, 10);
    }
    int32_t listed[SEAS_WEEKSLOTS];
    // The other slots were set to state 0 above, so only these three are listed.
    ASSERT_EQ(SCOREBOARD_games(listed), 3);
    auto row = [](int32_t r) {
        std::vector<std::string> cells;
        // Starts at column 1 to leave out the team name, which the last two checks compare.
        for (int32_t c = 1; c < SCOREBOARD_COLUMNS; ++c)
            cells.push_back(text(SCOREBOARD_cell, r, c));
        return cells;
    };
    using Cells = std::vector<std::string>;
    // Each game takes two rows, so row 5 is the home side of the third game. The quarters not yet
    // played are blank rather than 0, and the last cell is the score.
    EXPECT_EQ(row(0), (Cells{"0", "7", "", "", "", "7"})) << "the visitors first";
    EXPECT_EQ(row(1), (Cells{"7", "3", "", "", "", "10"}));
    EXPECT_EQ(row(2), (Cells{"7", "0", "7", "0", "0", "14"})) << "a tie shows overtime";
    EXPECT_EQ(row(5), (Cells{"0", "3", "0", "0", "", "3"})) << "a win without overtime points does not";
    // Slot 2 is the first game under way, so its two teams name rows 0 and 1.
    const uint8_t* first = week + SEAS_SLOTBYTES * 2;
    EXPECT_EQ(text(SCOREBOARD_cell, 0, 0), SEAS_leagueteamname(first[SLOT_VISITORS]));
    EXPECT_EQ(text(SCOREBOARD_cell, 1, 0), SEAS_leagueteamname(first[SLOT_HOME]));
}

} // namespace
