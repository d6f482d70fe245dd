// The tournament's set-up screens and menu on the demo league: a name typed
// on TOURNEYnames (ESC while editing keeps the old one), NO and YES on
// "ENTERED CORRECTLY?", the teams stepped, picked from the pop-up and
// accepted on TOURNEYteams (a golden frame), TOURNAMENTmenu opening the tree
// and the team statistics, and ESC leaving the tournament's screens.
#include "devdata/roster_writer.h"
#include "frontend/mainmenu.h"
#include "frontend/menuctl.h"
#include "frontend/popup.h"
#include "frontend/saveslot.h"
#include "frontend/statscreens.h"
#include "frontend/tour.h"
#include "frontscreens.h"
#include "game/setup.h"
#include "game/state.h"
#include "host/log.h"
#include "input/keymap.h"
#include "league/roster.h"
#include "league/season.h"
#include "league/seasonuser.h"
#include "league/stats.h"
#include "league/tour.h"
#include "platform/bytes.h"
#include "platform/rand.h"
#include "support/golden.h"

#include <cstdio>
#include <set>
#include <string>

namespace {

using frontscreens::FrontScreens;
using screentest::script;

constexpr uint32_t ENTRIES = 8;

class TourScreens : public FrontScreens {
protected:
    void SetUp() override
    {
        FrontScreens::SetUp();
        if (HasFatalFailure()) return;
        saveslot = FE_saveslot;
        put("rostdata.dat", devdata::make_roster(devdata::demo_league()));
        ASSERT_EQ(ROSTER_open(), 1);
        GAME_state.quarterlength = 300;
        GAME_setup.kind = 0;
        // What TOUR_start leaves after "8": a new bracket of entries named "A".
        STAT_release();
        SEAS_clearmarkers();
        FE_saveslot = FE_saveslots[FE_KIND_SEASON];
        STAT_setleaguemode(STATMODE_TOURNAMENT);
        std::memset(TOUR_record, 0, sizeof TOUR_record);
        TOUR_record[TOUR_COUNTAT] = ENTRIES;
        BYTES_putle16(TOUR_record + TOUR_QUARTERAT, 300);
        for (uint32_t i = 0; i < TOUR_ENTRIES; i++)
            TOUR_entry(i)[0] = 'A';
        TOUR_newtournament();
        TOUR_namesaccepted = TOUR_teamsaccepted = 0;
        HOST_logcapture(true);
        SCREEN_create(screenview, screenview->layer, &frontscreens::BASE, 80, 2048, 20);
        running();
    }
    void TearDown() override
    {
        if (UI_popup()) UI_popupclose(UI_popup());
        if (SCREEN_manager) SCREEN_destroy();
        HOST_logcapture(false);
        STAT_release();
        SEAS_clearmarkers();
        std::memset(TOUR_record, 0, sizeof TOUR_record);
        TOUR_teams = {};
        SEAS_leagueteams = {};
        TOUR_namesaccepted = TOUR_teamsaccepted = 0;
        ROSTER_close(FE_saveslot);
        FE_saveslot = saveslot;
        FrontScreens::TearDown();
    }
    void open(const ScreenDescriptor* screen)
    {
        SCREEN_push(screen);
        running();
        ASSERT_EQ(SCREEN_current(), screen);
    }
    // A key that brings up "ENTERED CORRECTLY?", answered YES (UP from NO) or NO.
    static void boxed(uint32_t code, bool yes)
    {
        uint32_t f = script.frame;
        if (yes) press(CTRL_KEY_UP, f + 12, f + 14);
        press(CTRL_KEY_RETURN, f + 20, f + 22);
        key(code, 40);
        running();
    }
    // The active entry and its team, from the screen's last report.
    static std::pair<uint32_t, uint32_t> active()
    {
        std::pair<uint32_t, uint32_t> shown = {0, 0};
        for (const std::string& line : HOST_logtaken())
            std::sscanf(line.c_str(), "TOURNEYteams ENTRY %u TEAM %u", &shown.first, &shown.second);
        return shown;
    }

    int16_t saveslot = -1;
};

TEST_F(TourScreens, NamesAreTypedAndConfirmedThenEachEntryPicksAFreeTeam)
{
    RAND_setseed(91); // the entry drawn to choose first
    open(&FE_tourneynamesscreen);
    key(CTRL_KEY_RETURN); // the first entry's name: the editor starts empty
    for (uint32_t code : {CTRL_KEY_J, CTRL_KEY_O})
        key(code);
    key(CTRL_KEY_RETURN);
    EXPECT_STREQ(reinterpret_cast<const char*>(TOUR_entry(0)), "JO");
    key(CTRL_KEY_DOWN);
    key(CTRL_KEY_RETURN);
    key(CTRL_KEY_K);
    key(CTRL_KEY_ESCAPE);
    EXPECT_STREQ(reinterpret_cast<const char*>(TOUR_entry(1)), "A") << "ESC while editing keeps the name";
    EXPECT_EQ(SCREEN_current(), &FE_tourneynamesscreen);

    boxed(CTRL_KEY_SPACE, false);
    EXPECT_EQ(SCREEN_current(), &FE_tourneynamesscreen) << "NO stays";
    EXPECT_EQ(TOUR_namesaccepted, 0);
    HOST_logtaken();
    boxed(CTRL_KEY_SPACE, true);
    ASSERT_EQ(SCREEN_current(), &FE_tourneyteamsscreen);
    EXPECT_EQ(TOUR_namesaccepted, 1);

    // RIGHT and LEFT step the active entry's team to a free allowed one and back.
    auto [entry, first] = active();
    ASSERT_GE(entry, 1u);
    key(CTRL_KEY_RIGHT);
    auto [same, stepped] = active();
    EXPECT_EQ(same, entry);
    EXPECT_NE(stepped, first);
    EXPECT_TRUE(LEAGUE_teamallowed(stepped, TOUR_TEAMLIMIT));
    key(CTRL_KEY_LEFT);
    EXPECT_EQ(active().second, first);
    // ENTER lists the free teams; ESC closes the list with the team kept.
    key(CTRL_KEY_RETURN);
    ASSERT_NE(UI_popup(), nullptr);
    key(CTRL_KEY_ESCAPE, 20);
    EXPECT_EQ(UI_popup(), nullptr);
    EXPECT_EQ(SCREEN_current(), &FE_tourneyteamsscreen);
    key(CTRL_KEY_RIGHT);
    EXPECT_EQ(active().second, stepped);
    key(CTRL_KEY_SPACE);
    steps(20);
    support::expectlastframe(std::filesystem::path(__FILE__).parent_path() / "golden", "tourney_teams",
                             screentest::WIDTH, screentest::HEIGHT);

    for (uint32_t n = 2; n < ENTRIES; n++)
        key(CTRL_KEY_SPACE);
    boxed(CTRL_KEY_SPACE, true);
    ASSERT_EQ(SCREEN_current(), &FE_tournamentmenuscreen);
    EXPECT_EQ(TOUR_teamsaccepted, 1);
    std::set<uint32_t> teams;
    for (uint32_t i = 0; i < ENTRIES; i++) {
        teams.insert(TOUR_entryteam(i));
        EXPECT_TRUE(LEAGUE_teamallowed(TOUR_entryteam(i), TOUR_TEAMLIMIT)) << i;
        EXPECT_EQ(TOUR_teams.ids[i], TOUR_entryteam(i)) << i;
    }
    EXPECT_EQ(teams.size(), size_t{ENTRIES});
    EXPECT_NE(teams.count(stepped), 0u) << "the stepped team kept";
}

TEST_F(TourScreens, TheMenuOpensTheTreeAndTheStatisticsAndEscLeavesTheTournament)
{
    TOUR_setstartflags();
    open(&FE_tournamentmenuscreen);
    key(CTRL_KEY_RETURN, 40); // TOURNAMENT TREE
    running();
    EXPECT_EQ(SCREEN_current(), &FE_tourneytree8screen);
    key(CTRL_KEY_ESCAPE, 40);
    running();
    ASSERT_EQ(SCREEN_current(), &FE_tournamentmenuscreen);
    key(CTRL_KEY_SPACE, 40); // SPACEBAR: the tree too
    running();
    EXPECT_EQ(SCREEN_current(), &FE_tourneytree8screen);
    key(CTRL_KEY_ESCAPE, 40);
    running();
    key(CTRL_KEY_DOWN);
    key(CTRL_KEY_RETURN, 40); // TEAM STATS
    running();
    EXPECT_EQ(SCREEN_current(), &FE_teamstatsscreen);
    key(CTRL_KEY_ESCAPE, 40);
    running();
    ASSERT_EQ(SCREEN_current(), &FE_tournamentmenuscreen);
    EXPECT_EQ(STAT_leaguemode(), STATMODE_TOURNAMENT);
    key(CTRL_KEY_ESCAPE, 40);
    running();
    EXPECT_EQ(SCREEN_current(), &frontscreens::BASE);
    EXPECT_EQ(STAT_leaguemode(), STATMODE_RELEASED) << "the statistics released on leaving";
    EXPECT_EQ(SEAS_activeleague(), SEAS_MARKTOURNAMENT) << "the tournament stays for the file screens";
}

// ESC on "HOW MANY PLAYERS ARE" starts nothing, and a game-mode list of
// eight entries loses its last (the one-entry list is left alone).
TEST_F(TourScreens, CancellingTheEntryCountStartsNothingAndCutsAFullModeList)
{
    ChoiceSet* modes = FE_mainmodes();
    const ChoiceSet kept = *modes;
    ChoiceEntry eight[8] = {};
    for (const uint8_t count : {uint8_t{8}, uint8_t{1}}) {
        *modes = {count, 0, eight};
        SEAS_clearmarkers();
        std::memset(TOUR_record, 0, sizeof TOUR_record);
        press(CTRL_KEY_ESCAPE, script.frame + 12, script.frame + 14);
        TOUR_start();
        EXPECT_EQ(modes->count, count == 8 ? 7 : 1) << int(count);
        EXPECT_EQ(SEAS_activeleague(), 0) << "no tournament started";
        steps(6);
        EXPECT_EQ(SCREEN_current(), &frontscreens::BASE);
    }
    *modes = kept;
}

} // namespace
