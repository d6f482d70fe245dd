// TRADEplayer on the demo league: the card's payrolls and cap as the cursor
// and the stages change them, the team-change key stepping the partner, and
// a golden frame of the second stage.
#include "devdata/roster_writer.h"
#include "frontend/femode.h"
#include "frontend/feprims.h"
#include "frontend/frontoffice.h"
#include "frontend/saveslot.h"
#include "frontscreens.h"
#include "game/options.h"
#include "game/setup.h"
#include "game/state.h"
#include "graphics/prm.h"
#include "input/keymap.h"
#include "league/roster.h"
#include "league/season.h"
#include "league/stats.h"
#include "support/golden.h"
#include "support/trace.h"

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
    // A line of the card (FE_STATSCARD* slots).
    static std::string card(int32_t slot)
    {
        if (!SCREEN_manager) return "<no screen>";
        for (DisplayObject* o = SCREEN_manager->screenlayer->first; o; o = o->next) {
            if (o->type != PRM_TYPE) continue;
            const PrmStringTable* strings = PRM_instance(o)->strings;
            if (strings && strings->count == FE_STATSCARDSLOTS)
                return strings->texts[slot - 1] ? strings->texts[slot - 1] : "";
        }
        return "<no card>";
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

    int16_t saveslot = -1;
};

TEST_F(FrontOffice, TheTradeScreenShowsBothStagesAndStepsThePartner)
{
    GAME_options.salarycap = 1;
    FO_team = SEAS_leagueteams.ids[0];
    SCREEN_create(screenview, screenview->layer, &frontscreens::BASE, 80, 2048, 20);
    running();
    SCREEN_push(&FO_tradescreen);
    running();
    ASSERT_EQ(SCREEN_current(), &FO_tradescreen);
    steps(2);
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
        SCREEN_create(screenview, screenview->layer, &frontscreens::BASE, 80, 2048, 20);
        running();
        SCREEN_push(shown);
        running();
        ASSERT_EQ(SCREEN_current(), shown);
        steps(2);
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

} // namespace
