// The league's week screens on the demo league: the fantasy draft's first
// round summary, which waits for a key, and the fantasy league's week screen
// once its final is played, both reached the way a user reaches them (the
// name entry's SPACEBAR, the nicknames, a user's pick with ENTER, the
// computer let finish, the league menu's SPACEBAR); and, held against their
// golden images, the season's week menu titled "WEEK !" in its first week
// and "KELDA bowl" in its last, and the game list of the season's final
// (week 20) once it is played; TEAMselect with the highlighted team's
// picture.
#include "devdata/roster_writer.h"
#include "frontend/fantasy.h"
#include "frontend/femode.h"
#include "frontend/feprims.h"
#include "frontend/frontoffice.h"
#include "frontend/menuctl.h"
#include "frontend/saveslot.h"
#include "frontend/statscreens.h"
#include "frontend/week.h"
#include "frontscreens.h"
#include "game/records/team.h"
#include "game/setup.h"
#include "game/state.h"
#include "graphics/object.h"
#include "graphics/prm.h"
#include "input/keymap.h"
#include "league/draft.h"
#include "league/fantasy.h"
#include "league/quicksim.h"
#include "league/roster.h"
#include "league/rosteredits.h"
#include "league/season.h"
#include "league/seasonint.h"
#include "league/stats.h"
#include "platform/archive.h"
#include "platform/bytes.h"
#include "platform/mode.h"
#include "platform/rand.h"
#include "support/golden.h"
#include "support/trace.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

using frontscreens::FrontScreens;
using screentest::script;

// A fantasy game's points: the higher league slot wins 14-7.
void fixedgame(uint8_t* slot, uint8_t* row)
{
    std::memset(row, 0, 10);
    bool home = slot[SLOT_HOME] > slot[SLOT_VISITORS];
    row[0] = home ? 14 : 7;
    row[1] = home ? 7 : 14;
}

class WeekScreens : public FrontScreens {
protected:
    void SetUp() override
    {
        FrontScreens::SetUp();
        if (HasFatalFailure()) return;
        saveslot = FE_saveslot;
        FE_saveslot = FE_saveslots[FE_KIND_SEASON];
        put("rostdata.dat", devdata::make_roster(devdata::demo_league()));
        put("portrait.dat", devdata::demo_portraits()); // the front office's cards
        ASSERT_EQ(ROSTER_open(), 1);
        GAME_state.quarterlength = 300;
        GAME_state.style = 1;
        GAME_setup.kind = 0;
        std::memset(DRAFT_record, 0, sizeof DRAFT_record);
        RAND_setseed(1);
        PENDING_taken();
    }
    void TearDown() override
    {
        if (SCREEN_manager) SCREEN_destroy();
        QSIM_testgame = nullptr;
        DRAFT_state = DraftState{};
        std::memset(DRAFT_record, 0, sizeof DRAFT_record);
        if (ROSTER_editsloaded()) ROSTER_useedits(0, FE_saveslot);
        for (InGameTeam& team : GAME_teams)
            team = InGameTeam{};
        STAT_release();
        SEAS_clearmarkers();
        SEAS_leagueteams = {};
        ROSTER_close(FE_saveslot);
        FE_saveslot = saveslot;
        PENDING_taken();
        FrontScreens::TearDown();
    }
    void base()
    {
        SCREEN_create(screenview, screenview->layer, &frontscreens::BASE, 80, 2048, 20);
        running();
    }
    // Frames until the screen runs (at most limit), then the screen asked.
    static bool until(const ScreenDescriptor* screen, uint32_t limit)
    {
        for (uint32_t i = 0; i < limit && SCREEN_current() != screen; i++)
            steps(1);
        running();
        return SCREEN_current() == screen;
    }
    static void golden(const std::string& name)
    {
        steps(20);
        support::expectlastframe(std::filesystem::path(__FILE__).parent_path() / "golden", name, screentest::WIDTH,
                                 screentest::HEIGHT);
    }
    // The game table's title, as its list holds it.
    static std::string tabletitle()
    {
        if (!UI_manager) return "<no manager>";
        for (Control* c = UI_manager->controls; c; c = c->next) {
            if (c->type != UI_LIST) continue;
            auto* list = static_cast<ListState*>(c->data);
            if (list->strings && list->strings->count == FE_GAMELISTHEADSLOT + 1u)
                return list->strings->texts[FE_GAMELISTTITLESLOT];
        }
        return "<no table>";
    }

    // The shown menu's item count.
    static int32_t menuitems()
    {
        if (!UI_manager) return -1;
        for (Control* c = UI_manager->controls; c; c = c->next)
            if (c->type == UI_MENU) return static_cast<MenuState*>(c->data)->count;
        return -1;
    }

    int16_t saveslot = -1;
};

TEST_F(WeekScreens, TheDraftsRoundSummaryAndTheFantasyFinalsWeek)
{
    // Four teams from the name entry, the first a user's: SPACEBAR to their
    // nicknames (the user's taken with SPACEBAR, the computer's by
    // themselves), then the board; the user picks the list's first player
    // with ENTER, and the first round ends in its summary.
    FE_saveslot = FE_saveslots[FE_KIND_DRAFT];
    DRAFT_newrecord(4);
    base();
    SCREEN_push(&FE_fantasynamescreen);
    ASSERT_TRUE(until(&FE_fantasynamescreen, 40));
    key(CTRL_KEY_SPACE);
    for (uint32_t i = 0; i < 400 && SCREEN_current() != &FE_fantasydraftscreen; i++)
        key(CTRL_KEY_SPACE);
    ASSERT_TRUE(until(&FE_fantasydraftscreen, 40)) << "the nicknames";
    for (uint32_t i = 0; i < 200 && tabletitle() != "ROUND 1 SUMMARY"; i++) {
        if (DRAFT_record[DRAFT_HUMANAT + DRAFT_onclock()] == 1)
            key(CTRL_KEY_RETURN);
        else
            steps(1);
    }
    ASSERT_EQ(tabletitle(), "ROUND 1 SUMMARY");
    EXPECT_EQ(DRAFT_state.picks, 4u);
    steps(20);
    EXPECT_EQ(tabletitle(), "ROUND 1 SUMMARY");
    EXPECT_EQ(DRAFT_state.picks, 4u) << "the summary waits for a key";

    // SPACEBAR leaves the summary; SPACEBAR again and YES let the computer
    // finish the draft, and the league's menu follows.
    key(CTRL_KEY_SPACE);
    ASSERT_NE(tabletitle(), "ROUND 1 SUMMARY");
    press(CTRL_KEY_SPACE, script.frame + 1, script.frame + 3);
    press(CTRL_KEY_UP, script.frame + 10, script.frame + 12);
    press(CTRL_KEY_RETURN, script.frame + 18, script.frame + 20);
    for (uint32_t i = 0; i < 2000 && SCREEN_current() == &FE_fantasydraftscreen; i++)
        steps(1);
    ASSERT_TRUE(until(&FE_fantasymenuscreen, 40));
    ASSERT_EQ(BYTES_le16(DRAFT_record), SEAS_MARKFANTASY);
    EXPECT_EQ(DRAFT_state.picks, 4 * DRAFT_ROUNDS);

    // The menu shows its four items; the hidden ones open their screens,
    // the front office's on the league's first team, and come back.
    EXPECT_EQ(menuitems(), FANTMENU_SHOWN);
    struct Hidden {
        int32_t item;
        const ScreenDescriptor* screen;
    };
    for (const Hidden& h : {Hidden{FANTMENU_VIEWROSTER, &FE_viewrosterscreen},
                            Hidden{FANTMENU_REORDER, &FO_reorderscreen}, Hidden{FANTMENU_TRADE, &FO_tradescreen}}) {
        FE_fantasymenuaction(h.item, 0);
        ASSERT_TRUE(until(h.screen, 40)) << h.item;
        if (h.screen != &FE_viewrosterscreen) EXPECT_EQ(FO_team, DRAFT_teamid(0));
        key(CTRL_KEY_ESCAPE);
        ASSERT_TRUE(until(&FE_fantasymenuscreen, 40)) << h.item;
        EXPECT_EQ(menuitems(), FANTMENU_SHOWN);
    }

    // Every week to the final played, then the league menu's SPACEBAR.
    QSIM_testgame = fixedgame;
    for (uint32_t w = 0; w < FANT_weeks() && !FANT_leagueover(); w++)
        FANT_simulateweek();
    ASSERT_EQ(FANT_leagueover(), 1);
    key(CTRL_KEY_SPACE);
    ASSERT_TRUE(until(&FE_fantasyweekscreen, 40));
    EXPECT_EQ(FE_fantweekrows(), 1) << "the final alone";
    char title[FWEEK_TEXTBYTES];
    FE_fantweektitle(title, sizeof title);
    EXPECT_EQ(tabletitle(), title);
}

TEST_F(WeekScreens, TheSeasonsFirstAndLastWeekMenusAndTheFinalsList)
{
    SEAS_newseason();
    base();
    FE_weekrefreshtitle();
    SCREEN_push(&FE_weekscreen);
    ASSERT_TRUE(until(&FE_weekscreen, 40));
    EXPECT_STREQ(FE_weekscreen.title, "WEEK !");
    golden("season_week_one");
    SCREEN_destroy();

    // The season played through its final; the all-star game's week is
    // current.
    uint8_t game[6];
    for (uint32_t w = 0; w < SEAS_FINALWEEK + 1 && SEAS_week() <= SEAS_FINALWEEK; w++) {
        SEAS_playweek(game, 0);
        SEAS_advanceweek();
    }
    ASSERT_EQ(SEAS_week(), SEAS_LASTWEEK);
    base();
    FE_weekrefreshtitle();
    SCREEN_push(&FE_weekscreen);
    ASSERT_TRUE(until(&FE_weekscreen, 40));
    EXPECT_STREQ(FE_weekscreen.title, "KELDA bowl");
    golden("season_kelda_bowl");
    key(CTRL_KEY_SPACE);
    ASSERT_TRUE(until(&FE_gamelistscreen, 40));
    key(CTRL_KEY_LEFT);
    EXPECT_EQ(FE_gamelistweek(), uint32_t{SEAS_FINALWEEK});
    EXPECT_EQ(FE_gamelistrows(), 1);
    golden("season_final_list");
}

// The game list's markers by their prims: the visible rows (by their offset
// from the first row) of the selected games' marker, and of the cursor's.
std::vector<int32_t> markedrows(uint16_t prim)
{
    std::vector<int32_t> rows;
    for (DisplayObject* o = SCREEN_manager ? SCREEN_manager->screenlayer->first : nullptr; o; o = o->next)
        if (o->type == PRM_TYPE && PRM_instance(o)->head.prim == prim && (o->flags & OBJ_VISIBLE))
            rows.push_back(PRM_instance(o)->screeny / FE_GAMELISTROWSTEP);
    return rows;
}

// ENTER selects a game and its row shows the cursor's marker, which the
// selected marker replaces once the cursor leaves the row; TAB takes the
// focus to the row's away and home playbook choices (never on a row not
// selected), where LEFT and RIGHT step the books through the teams' and
// store them in the row, and back to the list, where they change the week.
TEST_F(WeekScreens, TheGameListMarksItsSelectedGamesAndChoosesTheirPlaybooks)
{
    SEAS_newseason();
    base();
    SCREEN_push(&FE_gamelistscreen);
    ASSERT_TRUE(until(&FE_gamelistscreen, 40));
    const int16_t away = FE_gamelistbook(0, 0), home = FE_gamelistbook(0, 1);
    ASSERT_GE(away, 0);
    ASSERT_GE(home, 0);
    key(CTRL_KEY_TAB);
    EXPECT_EQ(FE_gamelistfocus(), GLIST_FOCUSLIST) << "no game selected";
    key(CTRL_KEY_RETURN);
    EXPECT_EQ(FE_gamelistpicked(0), 1);
    EXPECT_EQ(markedrows(FE_PRIM_GAMELISTCURSORMARK), std::vector<int32_t>{0});
    EXPECT_TRUE(markedrows(FE_PRIM_GAMELISTMARK).empty());
    key(CTRL_KEY_DOWN);
    EXPECT_TRUE(markedrows(FE_PRIM_GAMELISTCURSORMARK).empty());
    EXPECT_EQ(markedrows(FE_PRIM_GAMELISTMARK), std::vector<int32_t>{0});
    key(CTRL_KEY_UP);

    // A step may first put a book into the home choice: LEFT on the first
    // team's book goes round to the last team's, RIGHT on the last to the
    // first.
    struct Step {
        uint32_t key;
        int32_t focus;
        int16_t away, home;
        uint32_t week;
        int16_t sethome = -1;
    } walk[] = {
        {CTRL_KEY_TAB, GLIST_FOCUSAWAY, away, home, 0},
        {CTRL_KEY_RIGHT, GLIST_FOCUSAWAY, int16_t((away + 1) % 30), home, 0},
        {CTRL_KEY_TAB, GLIST_FOCUSHOME, int16_t((away + 1) % 30), home, 0},
        {CTRL_KEY_LEFT, GLIST_FOCUSHOME, int16_t((away + 1) % 30), int16_t((home + 29) % 30), 0},
        {CTRL_KEY_LEFT, GLIST_FOCUSHOME, int16_t((away + 1) % 30), 29, 0, 0},
        {CTRL_KEY_RIGHT, GLIST_FOCUSHOME, int16_t((away + 1) % 30), 0, 0, 29},
        {CTRL_KEY_TAB, GLIST_FOCUSLIST, int16_t((away + 1) % 30), 0, 0},
        {CTRL_KEY_RIGHT, GLIST_FOCUSLIST, -2, -2, 1},
    };
    for (const Step& step : walk) {
        if (step.sethome >= 0) FE_gamelistsetbook(0, 1, step.sethome);
        key(step.key);
        EXPECT_EQ(FE_gamelistfocus(), step.focus) << step.key;
        EXPECT_EQ(FE_gamelistweek(), step.week) << step.key;
        if (step.away == -2) continue; // another week's rows
        EXPECT_EQ(FE_gamelistbook(0, 0), step.away) << step.key;
        EXPECT_EQ(FE_gamelistbook(0, 1), step.home) << step.key;
    }
}

// The team schedule's team, stepped with RIGHT, is where the scouting report
// and the front office start once the schedule is left.
TEST_F(WeekScreens, TheTeamScheduleHandsItsTeamOn)
{
    SEAS_newseason();
    base();
    SCREEN_push(&FE_teamschedulescreen);
    ASSERT_TRUE(until(&FE_teamschedulescreen, 40));
    const uint32_t viewed = (FE_teamscheduleteam() + 2) % SEAS_POSITIONS;
    key(CTRL_KEY_RIGHT);
    key(CTRL_KEY_RIGHT);
    key(CTRL_KEY_ESCAPE);
    ASSERT_TRUE(until(&frontscreens::BASE, 40));
    EXPECT_EQ(FE_teamscheduleteam(), viewed);
    EXPECT_EQ(FO_team, SEAS_rosterteam(viewed));
    EXPECT_EQ(SCOUT_team(0), SEAS_rosterteam(viewed));
}

// TEAMselect shows the highlighted team's picture from the helmets' archive
// (the front end's numbers): each of the league's teams' own picture as the
// cursor steps down (its entry read), and none for a roster team without
// one.
TEST_F(WeekScreens, TeamSelectShowsTheHighlightedTeamsPicture)
{
    put("helmets.dat", devdata::demo_helmets());
    ArchiveHandle helmets = ARC_open("helmets.dat", 4812);
    ASSERT_NE(helmets, ARC_NONE);
    struct Restore {
        ArchiveHandle archive = FE_viewports.helmets;
        ModeRoutine mode = GAME_moderecord.mode;
        ArchiveHandle opened;
        ~Restore()
        {
            FE_viewports.helmets = archive;
            GAME_moderecord.mode = mode;
            ARC_close(opened);
        }
    } restore{.opened = helmets};
    FE_viewports.helmets = helmets;
    GAME_moderecord.mode = FE_mode;
    SEAS_newseason();
    const uint32_t far = 40; // a roster team with no front-end picture
    SEAS_record[SEAS_TEAMLISTAT + 29] = far;

    base();
    SCREEN_push(&FE_teamselectscreen);
    ASSERT_TRUE(until(&FE_teamselectscreen, 40));
    auto shown = [] {
        ARC_waitreads(0);
        steps(2);
        return SCREEN_objects()->pictures[FE_TEAMSELECTPICTURESLOT + 1];
    };
    const int32_t first = FE_teamimageindex(0, 0);
    for (uint32_t row = 0; row < SEAS_POSITIONS; row++) {
        if (row > 0) key(CTRL_KEY_DOWN);
        DisplayObject* picture = shown();
        if (row == 29) {
            EXPECT_EQ(picture, nullptr) << "roster team " << far;
            continue;
        }
        EXPECT_NE(picture, nullptr) << row;
        EXPECT_NE(ARC_entrystate(helmets, first + static_cast<int32_t>(row)) & ARC_INMEMORY, 0) << row;
        if (row == 0) golden("team_select");
    }
    key(CTRL_KEY_ESCAPE);
    ASSERT_TRUE(until(&frontscreens::BASE, 40));
    EXPECT_EQ(SCREEN_objects()->pictures[FE_TEAMSELECTPICTURESLOT + 1], nullptr) << "freed on leaving";
    SCREEN_destroy();
}

} // namespace
