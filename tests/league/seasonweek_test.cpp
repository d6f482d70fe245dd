// The season's week screens apart from their widgets: the week menu's title
// codes and rows, the game list's browsing, selection, scouting and SPACEBAR
// paths, a team's schedule, TEAMselect's marks and CUSTOMseason's choice
// lists, on the demo league.
#include "seasonfixture.h"

#include "frontend/screen.h"
#include "frontend/statscreens.h"
#include "frontend/week.h"
#include "host/window.h"
#include "support/trace.h"

#include <functional>
#include <set>
#include <string>

namespace seasontest {
namespace {

// The screen an action pushes, through a screen manager of the test's own
// (null when it pushes none).
const ScreenDescriptor* pushedby(const std::function<void()>& action)
{
    const ScreenDescriptor* stack[SCREEN_STACKSIZE] = {};
    // The zeroed manager has a null next, which is the answer when the action pushes nothing.
    ScreenManager manager = {};
    manager.stack = stack;
    // -1 marks the empty stack; a push is then read from next, without the screen being run.
    manager.stacktop = -1;
    ScreenManager* saved = SCREEN_manager;
    SCREEN_manager = &manager;
    action();
    // The global points at a local of this function, so it has to be put back before the return or
    // it would dangle.
    SCREEN_manager = saved;
    return manager.next;
}

class SeasonWeek : public SeasonTest {
protected:
    void SetUp() override
    {
        SeasonTest::SetUp();
        // Empties the scripted answers and the list of boxes shown, so a test counts just its own.
        HOST_msgboxscript({});
        HOST_msgboxtaken();
        PENDING_record();
    }
    void TearDown() override
    {
        HOST_msgboxscript({});
        HOST_msgboxtaken();
        SeasonTest::TearDown();
    }
    // Returns the text as a string, so that EXPECT_EQ compares contents and not buffer addresses.
    static std::string cell(int32_t row, int32_t column)
    {
        char text[GLIST_TEXTBYTES];
        FE_gamelistcell(row, column, text, sizeof text);
        return text;
    }
    static std::string schedulecell(int32_t row, int32_t column)
    {
        char text[32];
        FE_teamschedulecell(row, column, text, sizeof text);
        return text;
    }
    // Copies the whole season record, so one comparison proves that an action changed nothing in
    // it.
    static std::vector<uint8_t> record() { return {SEAS_record, SEAS_record + SEAS_RECORDBYTES_ALL}; }
    // Slots without a home team are skipped, so a week with no games would count as final too.
    static bool weekfinal(uint32_t week)
    {
        for (uint32_t s = 0; s < SEAS_WEEKSLOTS; s++)
            if (slotof(week, s)[SLOT_HOME] != SLOT_NOTEAM && state(slotof(week, s)) != SLOT_FINAL) return false;
        return true;
    }
};

TEST_F(SeasonWeek, TheTitleWritesTheWeekInLargeDigitsOrNamesTheRound)
{
    // Week indexes count from 0 and titles from 1, so index 9 reads as 10: \x21 for the 1 and \x29
    // for the 0. The codes don't follow digit order, as the 2 of index 11 is \x40. From index 17
    // on the title is a round's name.
    const struct {
        uint32_t week;
        const char* title;
    } cases[] = {{0, "WEEK \x21"},      {4, "WEEK \x25"},          {9, "WEEK \x21\x29"}, {11, "WEEK \x21\x40"},
                 {16, "WEEK \x21\x26"}, {17, "WILDCARD playoffs"}, {20, "VEXAL bowl"},   {21, "KELDA bowl"}};
    for (const auto& c : cases) {
        char title[24];
        FE_weektitletext(c.week, title, sizeof title);
        EXPECT_STREQ(title, c.title) << c.week;
    }
}

TEST_F(SeasonWeek, AwardsWaitForWeekOneAndACustomSeasonHasNoFrontOffice)
{
    EXPECT_FALSE(FE_weekitemenabled(WEEK_AWARDS));
    EXPECT_TRUE(FE_weekitemenabled(WEEK_FRONTOFFICE));
    // Two rules change at once: week 1 opens the awards, and the custom kind closes the front
    // office.
    SEAS_record[SEAS_WEEKAT] = 1;
    SEAS_record[SEAS_KINDAT] = SEAS_CUSTOMKIND;
    EXPECT_TRUE(FE_weekitemenabled(WEEK_AWARDS));
    EXPECT_FALSE(FE_weekitemenabled(WEEK_FRONTOFFICE));
    // The action has to refuse a disabled row by itself; a disabled look alone would still let the
    // screen be pushed.
    EXPECT_EQ(pushedby([] { FE_weekaction(WEEK_FRONTOFFICE, 0); }), nullptr);
    EXPECT_EQ(pushedby([] { FE_weekaction(WEEK_STATISTICS, 2); }), &FE_teamrankingsscreen);
    EXPECT_EQ(pushedby([] { FE_weekaction(WEEK_STANDINGS, 0); }), &FE_standingsscreen);
}

TEST_F(SeasonWeek, TheListBrowsesTheWeeksRoundAndKeepsFinalGames)
{
    FE_gamelistopen();
    EXPECT_EQ(FE_gamelistweek(), 0u);
    EXPECT_EQ(FE_gamelistlastweek(), 16u);
    EXPECT_EQ(FE_gamelistrows(), 15);
    EXPECT_STREQ(FE_gamelistheading(), "TIME/DATE");
    // Browsing wraps within weeks 0 to 16 and leaves the season's own current week alone.
    FE_gamelistbrowse(-1);
    EXPECT_EQ(FE_gamelistweek(), 16u) << "left from week 0";
    FE_gamelistbrowse(1);
    EXPECT_EQ(FE_gamelistweek(), 0u) << "right from the last browsable week";
    char title[32];
    FE_gamelisttitle(title, sizeof title);
    EXPECT_STREQ(title, "WEEK 1");

    // Away team first; an unplayed game shows its date and time.
    EXPECT_EQ(cell(0, 0), SEAS_leagueteamname(slotof(0, 0)[SLOT_VISITORS]));
    EXPECT_EQ(cell(0, 5), SEAS_leagueteamname(slotof(0, 0)[SLOT_HOME]));
    EXPECT_EQ(cell(0, 4), SEAS_gamedate(0, 0));
    // Columns from 5 on belong to the home team; the last one holds the time here and the home
    // score once the week is past.
    EXPECT_EQ(cell(0, 9), SEAS_gametime(0, 0));
    // The 15 games fill rows 0 to 14, so row 15 has to give empty text.
    EXPECT_EQ(cell(15, 0), "") << "no game";

    EXPECT_EQ(FE_gamelisttoggle(1), 1);
    EXPECT_EQ(slotof(0, 1)[SLOT_USER], 1);
    // ORed in, so that the upper four bits, which state() masks off, stay as they were.
    slotof(0, 2)[SLOT_STATE] |= SLOT_FINAL;
    auto before = record();
    EXPECT_EQ(FE_gamelisttoggle(2), 0);
    EXPECT_EQ(record(), before) << "a final game cannot be selected";
}

TEST_F(SeasonWeek, SimulatingAllGamesAsksAndNoChangesNothing)
{
    FE_gamelistopen();
    auto before = record();
    HOST_msgboxscript({HOST_IDNO});
    // Compared with the record taken before, NO must leave scores, standings and week untouched.
    EXPECT_EQ(FE_gamelistkey(0, 0), GLIST_DECLINED);
    EXPECT_EQ(record(), before);
    HOST_msgboxscript({HOST_IDYES});
    EXPECT_EQ(FE_gamelistkey(0, 0), GLIST_SIMULATED);
    EXPECT_TRUE(weekfinal(0));
    EXPECT_EQ(SEAS_week(), 1);

    // Week 0 is past now: its scores and the records counted before week 1.
    FE_gamelistopen();
    // The list reopened at week 1, the current one, so one step back shows week 0.
    FE_gamelistbrowse(-1);
    EXPECT_STREQ(FE_gamelistheading(), "SCORE");
    EXPECT_EQ(cell(0, 9), std::to_string(slotof(0, 0)[SLOT_HOMESCORE]));
    EXPECT_EQ(FE_gamelistkey(0, 0), GLIST_NOTHING) << "SPACEBAR on a past week";
    FE_gamelistbrowse(1);
    uint8_t counts[3];
    FE_gamelistrecord(slotof(0, 0)[SLOT_HOME], counts);
    // The 15 games of week 0 cover all 30 teams, so this team has exactly one earlier result; the
    // sum holds whether it was a win, a loss or a tie.
    EXPECT_EQ(counts[0] + counts[1] + counts[2], 1);
}

TEST_F(SeasonWeek, SimulatingThroughALaterWeekPlaysEveryWeekUpToIt)
{
    FE_gamelistopen();
    // A user's game would normally hold the week up; simulating through week 2 has to play it as
    // well.
    slotof(1, 3)[SLOT_USER] = 1;
    FE_gamelistbrowse(1);
    FE_gamelistbrowse(1);
    HOST_msgboxscript({HOST_IDNO});
    EXPECT_EQ(FE_gamelistkey(0, 0), GLIST_DECLINED);
    EXPECT_EQ(SEAS_week(), 0);
    HOST_msgboxscript({HOST_IDYES});
    EXPECT_EQ(FE_gamelistkey(0, 0), GLIST_SIMULATED);
    // The list stands at week 2, so weeks 0, 1 and 2 are played and the season moves on to 3.
    EXPECT_EQ(SEAS_week(), 3);
    for (uint32_t week = 0; week < 3; week++)
        EXPECT_TRUE(weekfinal(week)) << week << ", a selected game included";
}

TEST_F(SeasonWeek, ScoutingIsForComingGamesAndUnavailableForTheAllStarGame)
{
    FE_gamelistopen();
    // The check on the return value runs inside the action, so the result and the pushed screen
    // come from one call.
    EXPECT_EQ(pushedby([] { EXPECT_EQ(FE_gamelistscout(0), 1); }), &FE_scoutingscreen);
    slotof(0, 1)[SLOT_STATE] |= SLOT_FINAL;
    EXPECT_EQ(pushedby([] { EXPECT_EQ(FE_gamelistscout(1), 0) << "a played game"; }), nullptr);
    // Row 15, one past the last game of week 0.
    EXPECT_EQ(pushedby([] { EXPECT_EQ(FE_gamelistscout(14 + 1), 0) << "no game"; }), nullptr);
    SEAS_record[SEAS_WEEKAT] = 2;
    // Opening puts the list on the current week, so it is opened again after the week is set; the
    // step back then shows week 1.
    FE_gamelistopen();
    FE_gamelistbrowse(-1);
    EXPECT_EQ(FE_gamelistscout(0), 0) << "a past week";
    SEAS_record[SEAS_WEEKAT] = 21;
    FE_gamelistopen();
    HOST_msgboxscript({HOST_IDOK});
    // 2 stands apart from 0: scouting is refused with a message box, whereas the refusals above
    // return 0.
    EXPECT_EQ(FE_gamelistscout(0), 2);
    EXPECT_EQ(HOST_msgboxtaken().size(), 1u);
}

TEST_F(SeasonWeek, TheSeasonsLastGameOffersARestartAndGoesBackEitherWay)
{
    uint8_t* allstar = slotof(21, 0);
    // Numbers 95 and 94 lie past the 30 league positions, so these sides have no standings to
    // show.
    allstar[SLOT_HOME] = 95, allstar[SLOT_VISITORS] = 94, allstar[SLOT_STATE] = SLOT_FINAL;
    SEAS_record[SEAS_WEEKAT] = 21;
    FE_gamelistopen();
    auto before = record();
    // Both values of the second argument have to ask the question and go back.
    for (int32_t esc : {0, 1}) {
        HOST_msgboxscript({HOST_IDNO});
        EXPECT_EQ(FE_gamelistkey(0, esc), GLIST_BACK);
        EXPECT_EQ(record(), before);
    }
    EXPECT_EQ(cell(0, 1), "") << "the all-star squads show no record";
    HOST_msgboxscript({HOST_IDYES});
    // YES gives the same return value as NO; the difference is in the record, where the week is 0
    // again.
    EXPECT_EQ(FE_gamelistkey(0, 1), GLIST_BACK);
    EXPECT_EQ(SEAS_week(), 0) << "a new schedule restarts the season";
}

TEST_F(SeasonWeek, ATeamScheduleShowsItsByeInItsRow)
{
    // The position of the built-in schedule's bye in week 4.
    uint32_t team = SEAS_POSITIONS;
    // SEAS_POSITIONS doubles as "none found", and the loop stops at the first position whose game
    // pointer is null, which means a bye.
    for (uint32_t p = 0; p < SEAS_POSITIONS && team == SEAS_POSITIONS; p++)
        if (!SEAS_teamgame(p, 4)) team = p;
    // Stops the test before a position past the league is used as an index.
    ASSERT_LT(team, SEAS_POSITIONS);
    FE_teamschedulebuild(team);
    EXPECT_GE(FE_teamschedulerows(), TSCHED_MINROWS);
    EXPECT_EQ(schedulecell(4, 0), "5");
    EXPECT_EQ(schedulecell(4, 1), "(BYE)");
    EXPECT_EQ(schedulecell(4, 2), "");
    EXPECT_EQ(schedulecell(4, 4), " ");
    // Not null, since all 30 teams play in week 0.
    const uint8_t* game = SEAS_teamgame(team, 0);
    bool home = game[SLOT_HOME] == team;
    EXPECT_EQ(schedulecell(0, 1), home ? "VS" : "AT");
    EXPECT_EQ(schedulecell(0, 2), SEAS_leagueteamname(home ? game[SLOT_VISITORS] : game[SLOT_HOME]));
    EXPECT_EQ(schedulecell(0, 4), "-");
    // Position plus 30 has to come back as the position itself.
    FE_teamschedulebuild(team + SEAS_POSITIONS);
    EXPECT_EQ(FE_teamscheduleteam(), team) << "kept within the league";
}

TEST_F(SeasonWeek, MarkingBothTeamsOfOneGameGivesOneUserGame)
{
    const uint8_t* slot = slotof(0, 0);
    // Marks go by team; leaving the screen turns them into user games. Two marks on one slot
    // therefore make one game.
    EXPECT_EQ(FE_teamselecttoggle(slot[SLOT_HOME]), 1);
    EXPECT_EQ(FE_teamselecttoggle(slot[SLOT_VISITORS]), 1);
    EXPECT_EQ(FE_teamselectmarked(), 2u);
    FE_teamselectleave();
    EXPECT_EQ(SEAS_pendingusergames(0), 1u);
    // Unmarked again: the week's play plays every game at once.
    FE_teamselecttoggle(slot[SLOT_HOME]);
    FE_teamselecttoggle(slot[SLOT_VISITORS]);
    FE_teamselectleave();
    uint8_t game[SEAS_SLOTBYTES];
    EXPECT_EQ(SEAS_playweek(game, 0), 0u);
    EXPECT_TRUE(weekfinal(0));
}

TEST_F(SeasonWeek, CustomSeasonListsOfferOnlyTeamsNoPositionHolds)
{
    // A leftover team in position 0, to show that opening the set-up replaces it.
    SEAS_record[SEAS_TEAMLISTAT] = 50;
    FE_customopen();
    EXPECT_EQ(SEAS_record[SEAS_TEAMLISTAT], 0) << "the set-up starts from the file's own teams";
    // The first division shown is conference 1's first: positions 15-19 here.
    for (int32_t row = 1; row <= CUSTOM_ROWS; row++) {
        // Rows count from 1, so row 1 is position 15. Choice 0 of a row is the team it holds now.
        EXPECT_EQ(FE_customposition(row), 14u + static_cast<uint32_t>(row));
        EXPECT_STREQ(FE_customchoicetext(row, 0), ROSTER_teamname(14 + row));
    }
    int32_t capacity = FE_customcapacity();
    EXPECT_LE(capacity, 1 + static_cast<int32_t>(CUSTOM_LISTLIMIT));
    std::set<std::string> offered;
    // Starts past choice 0, the row's own team, so the set holds just the teams on offer.
    for (int32_t n = 1; n < capacity; n++)
        offered.insert(FE_customchoicetext(2, n));
    EXPECT_FALSE(offered.count(ROSTER_teamname(3))) << "a league team";
    EXPECT_TRUE(offered.count(ROSTER_teamname(30)));
    EXPECT_TRUE(offered.count("NONE")) << "the room of the teams the league holds";

    // Team 30 into position 15: gone from the other rows, team 15 back.
    ASSERT_STREQ(FE_customchoicetext(1, 1), ROSTER_teamname(30));
    // The arguments are the row and the choice: team 30 goes to row 1, position 15, and team 15
    // becomes free.
    FE_customchoose(1, 1);
    EXPECT_EQ(SEAS_record[SEAS_TEAMLISTAT + 15], 30);
    EXPECT_EQ(FE_customchoice(1), 1) << "the changed row keeps its choice";
    offered.clear();
    for (int32_t n = 0; n < capacity; n++)
        offered.insert(FE_customchoicetext(3, n));
    EXPECT_FALSE(offered.count(ROSTER_teamname(30)));
    EXPECT_TRUE(offered.count(ROSTER_teamname(15)));

    // "NONE" keeps the position's team.
    ASSERT_STREQ(FE_customchoicetext(2, capacity - 1), "NONE");
    FE_customchoose(2, capacity - 1);
    EXPECT_EQ(SEAS_record[SEAS_TEAMLISTAT + 16], 16);

    // Row 0 picks the division. Conference 1's three come first, so choice 3 is conference 0's
    // first, positions 0 to 4.
    FE_customchoose(0, 3);
    EXPECT_EQ(FE_customposition(1), 0u) << "conference 0's first division";
    EXPECT_STREQ(FE_customchoicetext(1, 0), ROSTER_teamname(0));

    auto before = record();
    HOST_msgboxscript({HOST_IDNO});
    EXPECT_EQ(SEAS_confirmcustom(), 28);
    EXPECT_EQ(record(), before) << "NO keeps the arrangement";
    HOST_msgboxscript({HOST_IDYES});
    SEAS_confirmcustom();
    EXPECT_EQ(SEAS_customseason(), 1);
    // The season's start has to keep the chosen team and not lay the file's own teams out again.
    EXPECT_EQ(SEAS_record[SEAS_TEAMLISTAT + 15], 30);
    FE_customclose();
}

} // namespace
} // namespace seasontest
