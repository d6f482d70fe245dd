// TRADEplayer on the demo league: the card's payrolls and cap as the cursor
// and the stages change them, the team-change key stepping the partner, and
// a golden frame of the second stage.
#include "devdata/demoset.h"
#include "devdata/roster_writer.h"
#include "frontend/femode.h"
#include "frontend/feprims.h"
#include "frontend/frontoffice.h"
#include "frontend/helmets.h"
#include "frontend/saveslot.h"
#include "frontend/screen.h"
#include "frontscreens.h"
#include "game/options.h"
#include "game/setup.h"
#include "game/state.h"
#include "game/team.h"
#include "graphics/portrait.h"
#include "graphics/prm.h"
#include "input/keymap.h"
#include "league/office.h"
#include "league/rating.h"
#include "league/roster.h"
#include "league/season.h"
#include "league/stats.h"
#include "support/golden.h"
#include "support/trace.h"

#include <algorithm>
#include <string>

namespace {

using frontscreens::FrontScreens;

class FrontOffice : public FrontScreens {
protected:
    void SetUp() override
    {
        FrontScreens::SetUp();
        if (HasFatalFailure()) return;
        saveslot = FE_saveslot;
        FE_saveslot = FE_saveslots[FE_KIND_SETTINGS];
        put("rostdata.dat", devdata::make_roster(devdata::demo_league()));
        put("portrait.dat", devdata::demo_portraits());
        ASSERT_EQ(ROSTER_open(), 1);
        GAME_state.quarterlength = 300;
        GAME_setup.kind = 0;
        GAME_options = {};
        SEAS_newseason();
        PENDING_taken();
    }
    void TearDown() override
    {
        if (SCREEN_manager) SCREEN_destroy();
        STAT_release();
        SEAS_clearmarkers();
        SEAS_leagueteams = {};
        ROSTER_close(FE_saveslot);
        FE_saveslot = saveslot;
        GAME_options = {};
        PENDING_taken();
        FrontScreens::TearDown();
    }

    // A pointer press on the arrow of that reference (its sub-prim), or -1.
    static int32_t click(int32_t reference)
    {
        for (DisplayObject* o = SCREEN_manager ? SCREEN_manager->screenlayer->first : nullptr; o; o = o->next) {
            if (o->type != PRM_TYPE) continue;
            SubPrim* sub = prmFindSubPrim(PRM_instance(o), reference);
            if (sub && sub->itemcount > 0 && sub->overrides && sub->overrides[0].press)
                return sub->overrides[0].press(reference, 1, sub->overrides[0].value);
        }
        return -1;
    }

    // The screen pushed over a screen of nothing and settled.
    void open(const ScreenDescriptor* shown)
    {
        SCREEN_create(screenview, screenview->layer, &frontscreens::BASE, 80, 2048, 20);
        running();
        SCREEN_push(shown);
        running();
        ASSERT_EQ(SCREEN_current(), shown);
        steps(2);
    }

    int16_t saveslot = -1;
};

TEST_F(FrontOffice, TheTradeScreenShowsBothStagesAndStepsThePartner)
{
    GAME_options.salarycap = 1;
    FO_team = SEAS_leagueteams.ids[0];
    ASSERT_NO_FATAL_FAILURE(open(&FO_tradescreen));
    EXPECT_EQ(card(FE_STATSCARDHEADING), ROSTER_teamname(FO_team));
    char cap[32];
    FE_moneytext(1550, cap);
    EXPECT_EQ(card(FE_STATSCARDLINE + 3), std::string("CAP ") + cap);
    EXPECT_EQ(card(FE_STATSCARDLINE + 5), "") << "no partner in the first stage";
    EXPECT_EQ(card(FE_STATSCARDHEADER + 3), "STR");

    key(CTRL_KEY_RETURN);
    EXPECT_EQ(card(FE_STATSCARDLINE + 5), "----") << "the chosen player himself";
    key(CTRL_KEY_RSHIFT);
    EXPECT_EQ(card(FE_STATSCARDHEADING), ROSTER_teamname(SEAS_leagueteams.ids[1]));
    EXPECT_NE(card(FE_STATSCARDLINE + 5), "----");
    EXPECT_NE(card(FE_STATSCARDLINE + 5), "");
    steps(20);
    support::expectlastframe(std::filesystem::path(__FILE__).parent_path() / "golden", "trade_player",
                             screentest::WIDTH, screentest::HEIGHT);

    key(CTRL_KEY_ESCAPE, 20);
    EXPECT_EQ(card(FE_STATSCARDHEADING), ROSTER_teamname(FO_team)) << "back to the first stage";
    key(CTRL_KEY_ESCAPE, 40);
    running();
    EXPECT_EQ(SCREEN_current(), &frontscreens::BASE);
}

// The arrows beside the card's heading step the shown team of every list
// screen as LEFT and RIGHT SHIFT do, wrapping; items 8 and 9 send the same
// keys, other items nothing.
TEST_F(FrontOffice, TheArrowClicksStepTheShownTeamOfEveryListScreen)
{
    const ScreenDescriptor* const screens[] = {&FO_tradescreen, &FO_signscreen, &FO_releasescreen, &FO_reorderscreen};
    const LeagueTeamList& league = SEAS_leagueteams;
    ASSERT_GT(league.count, 2u);
    // The arrows are the controls' alternate prims, which the front-end
    // fixture leaves out.
    ASSERT_NE(prmLoadAltPrims(archive, PRM_ALTENTRY), nullptr);
    for (const ScreenDescriptor* shown : screens) {
        SCOPED_TRACE(shown->title);
        FO_team = league.ids[0];
        ASSERT_NO_FATAL_FAILURE(open(shown));
        EXPECT_EQ(click(FE_FOARROWNEXT), 2);
        EXPECT_EQ(card(FE_STATSCARDHEADING), ROSTER_teamname(league.ids[1]));
        click(FE_FOARROWPREVIOUS);
        click(FE_FOARROWPREVIOUS);
        EXPECT_EQ(card(FE_STATSCARDHEADING), ROSTER_teamname(league.ids[league.count - 1])) << "wrapped";
        TRADE_arrowclick(9);
        EXPECT_EQ(card(FE_STATSCARDHEADING), ROSTER_teamname(league.ids[0]));
        TRADE_arrowclick(8);
        TRADE_arrowclick(5);
        EXPECT_EQ(card(FE_STATSCARDHEADING), ROSTER_teamname(league.ids[league.count - 1])) << "item 5 sends nothing";
        SCREEN_destroy();
    }
}

// In the fantasy league the trade screen starts from the front office's
// team and keeps the team side 0 was left on, its money texts "----"; in a
// season leaving keeps the front office's team as it was.
TEST_F(FrontOffice, TheFantasyLeaguesTradeScreenKeepsTheTeamItWasLeftOn)
{
    const LeagueTeamList kept = SEAS_leagueteams;
    const uint16_t ids[4] = {3, 7, 12, 29};
    struct Case {
        uint16_t mode;
        uint16_t left; // the front office's team after the visit
        const char* payroll;
    };
    for (const Case& c : {Case{STATMODE_FANTASY, 12, "PAYROLL ----"}, Case{STATMODE_SEASON, 7, nullptr}}) {
        SCOPED_TRACE(c.mode);
        STAT_setleaguemode(c.mode);
        SEAS_leagueteams = {};
        SEAS_leagueteams.count = 4;
        std::copy(ids, ids + 4, SEAS_leagueteams.ids);
        FO_team = 7;
        ASSERT_NO_FATAL_FAILURE(open(&FO_tradescreen));
        EXPECT_EQ(card(FE_STATSCARDHEADING), ROSTER_teamname(7));
        if (c.payroll) EXPECT_EQ(card(FE_STATSCARDLINE), c.payroll);
        key(CTRL_KEY_RSHIFT);
        EXPECT_EQ(card(FE_STATSCARDHEADING), ROSTER_teamname(12));
        key(CTRL_KEY_ESCAPE, 40);
        running();
        EXPECT_EQ(SCREEN_current(), &frontscreens::BASE);
        EXPECT_EQ(FO_team, c.left);
        SCREEN_destroy();
    }
    STAT_setleaguemode(STATMODE_SEASON);
    SEAS_leagueteams = kept;
}

// CREATEplayer's name is typed on its line: ENTER starts the editor (the new
// player's "A" cleared), ENTER keeps the typed name, ESC while editing
// brings back the one before, and the other rows' keys wait until it ends.
TEST_F(FrontOffice, ACreatedPlayersNameIsTypedOnItsLine)
{
    FO_team = SEAS_leagueteams.ids[0];
    ASSERT_NO_FATAL_FAILURE(open(&FO_createscreen));
    EXPECT_EQ(card(FE_STATSCARDLINE + 1), "NAME A");
    key(CTRL_KEY_DOWN);
    EXPECT_EQ(card(FE_STATSCARDLINE + 1), "> NAME A");
    key(CTRL_KEY_RETURN);
    for (uint32_t code : {CTRL_KEY_J, CTRL_KEY_E, CTRL_KEY_D})
        key(code);
    key(CTRL_KEY_DOWN); // the editor's, not the rows'
    key(CTRL_KEY_RETURN);
    EXPECT_EQ(card(FE_STATSCARDLINE + 1), "> NAME JED");

    key(CTRL_KEY_RETURN);
    key(CTRL_KEY_Q);
    key(CTRL_KEY_ESCAPE);
    EXPECT_EQ(card(FE_STATSCARDLINE + 1), "> NAME JED") << "ESC while editing keeps the name";
    EXPECT_EQ(SCREEN_current(), &FO_createscreen) << "and does not leave";
    key(CTRL_KEY_DOWN);
    EXPECT_EQ(card(FE_STATSCARDLINE + 2).rfind("> POSITION", 0), 0u) << "the rows move again";
    SCREEN_destroy();
}

// REORDERroster lists the team's players at the chosen position; ENTER on
// one lists the others, best overall rating first, and ENTER on the first
// of them exchanges the two, each keeping his slot's position.
TEST_F(FrontOffice, TheReorderScreenSwapsAPlayerOfThePositionWithTheBestRatedOther)
{
    FO_team = SEAS_leagueteams.ids[0];
    OFFICE_loadside(0, FO_team);
    const InGameTeam& team = GAME_teams[0];
    uint32_t qb = ROSTER_SLOTS, best = ROSTER_SLOTS;
    for (uint32_t slot = 0; slot < ROSTER_SLOTS; slot++) {
        if (team.keys[slot] == ROSTER_NOKEY) continue;
        if ((team.players[slot][PLAYER_POSITION] & PLAYER_POSITIONMASK) == POS_QB) {
            if (qb == ROSTER_SLOTS) qb = slot;
        } else if (best == ROSTER_SLOTS || ROSTER_ratingwithimportance(team.players[slot], 0, 255) >
                                               ROSTER_ratingwithimportance(team.players[best], 0, 255)) {
            best = slot;
        }
    }
    ASSERT_LT(qb, ROSTER_SLOTS);
    ASSERT_LT(best, ROSTER_SLOTS);
    const uint16_t qbkey = team.keys[qb];
    const uint16_t bestkey = team.keys[best];

    ASSERT_NO_FATAL_FAILURE(open(&FO_reorderscreen));
    EXPECT_EQ(card(FE_STATSCARDLINE), "POSITION QB");
    key(CTRL_KEY_RETURN);
    char name[24];
    FO_recordcell(team.players[qb], 1, name, sizeof name);
    EXPECT_EQ(card(FE_STATSCARDLINE + 1), std::string("SWAP ") + name + " WITH");
    key(CTRL_KEY_RETURN);
    EXPECT_EQ(card(FE_STATSCARDLINE + 1), "") << "back to the position's players";
    EXPECT_EQ(team.keys[qb], bestkey) << "the quarterback's slot holds the best-rated other";
    EXPECT_EQ(team.keys[best], qbkey);
    EXPECT_EQ(team.players[qb][PLAYER_POSITION] & PLAYER_POSITIONMASK, POS_QB) << "each keeps his slot's position";
    SCREEN_destroy();
}

// The list screens show the cursor player's portrait (his record's bytes
// 44-45, high byte first) and the shown team's icon beside the card, and
// take both down when they close.
TEST_F(FrontOffice, TheCardShowsTheCursorPlayersPortraitAndTheTeamsIcon)
{
    ASSERT_NE(prmLoadAltPrims(archive, PRM_ALTENTRY), nullptr);
    FO_team = SEAS_leagueteams.ids[0];
    OFFICE_loadside(0, FO_team);
    auto portrait = [](uint32_t slot) {
        const uint8_t* record = GAME_teams[0].players[slot];
        return record[PLAYER_PORTRAIT] << 8 | record[PLAYER_PORTRAIT + 1];
    };
    const int32_t first = portrait(0), second = portrait(1);
    ASSERT_NE(first, second) << "the fixture's first two players have portraits of their own";

    ASSERT_NO_FATAL_FAILURE(open(&FO_releasescreen));
    ASSERT_EQ(PIC_portraits.count, 1u);
    EXPECT_EQ(PIC_portraits.slots[0].wanted, first);
    key(CTRL_KEY_DOWN);
    EXPECT_EQ(PIC_portraits.slots[0].wanted, second);
    steps(20);
    PrmPictureTable* objects = SCREEN_objects();
    ASSERT_NE(objects, nullptr);
    EXPECT_NE(objects->pictures[FE_FOPORTRAITENTRY], nullptr) << "the portrait read and shown";
    EXPECT_EQ(objects->pictures[FE_FOICONENTRY], FE_teamhelmet(FO_team));

    key(CTRL_KEY_ESCAPE, 40);
    running();
    EXPECT_EQ(SCREEN_current(), &frontscreens::BASE);
    EXPECT_EQ(PIC_portraits.count, 0u);
    EXPECT_EQ(objects->pictures[FE_FOPORTRAITENTRY], nullptr);
    EXPECT_EQ(objects->pictures[FE_FOICONENTRY], nullptr);
    SCREEN_destroy();
}

// The ratings page shows the overall rating and every rating that is not a
// key rating of the position (a quarterback's twelve): nine in the column
// titles, the rest on the card's last line.
TEST_F(FrontOffice, TheRatingsPageListsTheOtherRatingsAndTheOverall)
{
    FO_team = SEAS_leagueteams.ids[0];
    ASSERT_NO_FATAL_FAILURE(open(&FO_createscreen));
    key(CTRL_KEY_SPACE, 40);
    ASSERT_EQ(SCREEN_current(), &FO_ratingsscreen);
    EXPECT_EQ(card(FE_STATSCARDLINE + CREATE_KEYS + 1).rfind("OVERALL ", 0), 0u);
    std::string others;
    for (int32_t c = 0; c < FE_STATSCOLUMNS; c++)
        others += card(FE_STATSCARDHEADER + c) + " ";
    others += card(FE_STATSCARDLINE + FE_STATSCARDLINES - 1) + " ";
    EXPECT_EQ(others.rfind("STR ", 0), 0u) << others;
    for (const char* name : {"ACC ", "CTH ", "CAR ", "KPW ", "KAC ", "BTK ", "TAK ", "IMP ", "PBK ", "RBK ", "INJ "})
        EXPECT_NE(others.find(name), std::string::npos) << name << " in " << others;
    for (const char* key : {"AGI ", "SPD ", "AWR ", "THP ", "THA "})
        EXPECT_EQ(others.find(key), std::string::npos) << key << " is a key rating";
    SCREEN_destroy();
}

} // namespace
