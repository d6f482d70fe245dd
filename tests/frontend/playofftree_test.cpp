// The playoff tree on its own and pushed by CONTROLLERselect in a season's
// playoff week: the bracket from the season record (helmets where a team has
// one, scores of final games), the user's game blinking every 45 ticks, the
// seven scroll stops at 30 pixels a frame, SPACEBAR back to CONTROLLERselect
// to end the machine, ESC back to choose again; one drawn frame against its
// golden image.
#include "devdata/demoset.h"
#include "frontend/ctrlselect.h"
#include "frontend/femode.h"
#include "frontend/feprims.h"
#include "frontend/playofftree.h"
#include "frontscreens.h"
#include "game/savedgame.h"
#include "game/setup.h"
#include "game/state.h"
#include "graphics/display.h"
#include "graphics/picture.h"
#include "input/keymap.h"
#include "league/rosterint.h"
#include "league/season.h"
#include "league/seasonint.h"
#include "platform/bytes.h"
#include "platform/mode.h"
#include "support/golden.h"
#include "support/menu_clicks.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

using frontscreens::FrontScreens;

// The league's teams with helmets: the demo set's two.
constexpr uint8_t HELMETED[2] = {3, 19};
// The picture entries that stand in for their helmets here.
constexpr int32_t HELMETPICTURES[2] = {167, 168};

class PlayoffTree : public FrontScreens {
protected:
    void SetUp() override
    {
        FrontScreens::SetUp();
        mode = GAME_moderecord.mode;
        GAME_moderecord.mode = FE_mode;
        kind = GAME_setup.kind;
        GAME_setup.kind = GAMEKIND_SEASON;
        std::memcpy(setupteams, GAME_setup.teams, sizeof setupteams);
        GAME_dropsavedgame(0);

        put("pix01.dat", devdata::demo_pix01());
        pictures = PIC_openarchive(0, "pix01.dat", 2124);
        ASSERT_NE(pictures, ARC_NONE);
        PIC_setarchive(pictures);
        helmettable = FE_state.helmettable;
        FE_state.helmettable = helmets;
        for (uint32_t k = 0; k < 2; k++) {
            PictureCreate create;
            create.picture = HELMETPICTURES[k];
            helmets[HELMETED[k]] = OBJ_createunlinked(PIC_TYPE, &create);
            ASSERT_NE(helmets[HELMETED[k]], nullptr);
        }
        static const uint8_t teams[31 * ROSTER_TEAMBYTES] = {};
        ROSTER_state.file.teams = teams;
        ROSTER_state.file.teamcount = 31;
        bracket();
    }
    void TearDown() override
    {
        // The tree gives the helmets back to the front end as it exits.
        if (SCREEN_current() == &FE_playofftreescreen) FE_treeexit(nullptr);
        if (SCREEN_manager) SCREEN_destroy();
        for (uint8_t team : HELMETED)
            OBJ_destroyunlinked(helmets[team]);
        FE_state.helmettable = helmettable;
        ROSTER_state.file.teams = nullptr;
        ROSTER_state.file.teamcount = 0;
        SEAS_picked = nullptr;
        std::memset(SEAS_record, 0, sizeof SEAS_record);
        GAME_setup.kind = kind;
        std::memcpy(GAME_setup.teams, setupteams, sizeof setupteams);
        GAME_moderecord.mode = mode;
        GAME_dropsavedgame(0);
        FrontScreens::TearDown();
    }

    static void game(uint32_t week, uint32_t s, uint8_t home, uint8_t visitors, int hs = -1, int vs = -1)
    {
        uint8_t* slot = SEAS_slotat(week, s);
        slot[SLOT_HOME] = home;
        slot[SLOT_VISITORS] = visitors;
        slot[SLOT_HOMESCORE] = static_cast<uint8_t>(hs < 0 ? 0 : hs);
        slot[SLOT_VISITORSCORE] = static_cast<uint8_t>(vs < 0 ? 0 : vs);
        slot[SLOT_STATE] = hs < 0 ? 0 : SLOT_FINAL;
    }
    // A season in its divisional round: the wild-card games final, the
    // user's team (3) at seed 1's home in slot 0, picked to play.
    static void bracket()
    {
        std::memset(SEAS_record, 0, sizeof SEAS_record);
        BYTES_putle16(SEAS_record + SEAS_MAGICAT, SEAS_MARKSEASON);
        for (uint8_t p = 0; p < SEAS_POSITIONS; p++)
            SEAS_record[SEAS_TEAMLISTAT + p] = p;
        for (uint32_t week = 0; week < SEAS_WEEKS; week++)
            for (uint32_t s = 0; s < SEAS_WEEKSLOTS; s++)
                SEAS_slotat(week, s)[SLOT_HOME] = SEAS_slotat(week, s)[SLOT_VISITORS] = SLOT_NOTEAM;
        SEAS_record[SEAS_USERFLAGSAT + 3] = 1;
        game(17, 0, 3, 5, 21, 14);
        game(17, 1, 19, 8, 10, 17);
        game(17, 2, 20, 27, 24, 3);
        game(17, 3, 22, 25, 7, 13);
        game(18, 0, 1, 3);
        game(18, 1, 2, 8);
        game(18, 2, 15, 20);
        game(18, 3, 16, 25);
        SEAS_slotat(18, 0)[SLOT_USER] = 1;
        SEAS_record[SEAS_WEEKAT] = 18;
        SEAS_picked = SEAS_slotat(18, 0);
    }
    void open(const ScreenDescriptor* screen)
    {
        SCREEN_create(screenview, screenview->layer, screen, 80, 2048, 20);
        running();
        ASSERT_EQ(SCREEN_current(), screen);
    }
    // What the object slot of a place holds now.
    static DisplayObject* helmetat(uint32_t place) { return SCREEN_objects()->pictures[FE_TREEHELMETSLOT + place + 1]; }
    // Frames until the scroll has reached its stop; the largest move of a frame.
    static int32_t settle()
    {
        int32_t largest = 0;
        for (int i = 0; i < 80; i++) {
            int32_t before = FE_treeoffset();
            steps(1);
            largest = std::max(largest, std::abs(FE_treeoffset() - before));
        }
        return largest;
    }

    ModeRoutine mode = nullptr;
    int16_t kind = 0;
    uint16_t setupteams[2] = {};
    ArchiveHandle pictures = ARC_NONE;
    DisplayObject* helmets[FE_HELMETS] = {};
    DisplayObject** helmettable = nullptr;
};

} // namespace

TEST_F(PlayoffTree, TheBracketShowsHelmetsScoresAndTheUsersGameBlinking)
{
    open(&FE_playofftreescreen);
    EXPECT_EQ(FE_treeselected(), 4) << "the divisional round's slot 0";
    EXPECT_EQ(FE_treestop(), 2) << "the stop that shows the divisional round";
    // Game g's upper place 2 g is the home team, the lower 2 g + 1 the visitors.
    const struct {
        uint32_t place;
        DisplayObject* helmet;
        const char* score;
    } places[] = {{0, helmets[3], "21"}, {1, nullptr, "14"}, {2, helmets[19], "10"}, {3, nullptr, "17"},
                  {7, nullptr, "13"},    {8, nullptr, ""},   {9, helmets[3], ""},    {20, nullptr, ""}};
    for (const auto& p : places) {
        EXPECT_EQ(helmetat(p.place), p.helmet) << p.place;
        EXPECT_STREQ(FE_treescore(p.place), p.score) << p.place;
    }
    // The user's game switches its helmets each time more than 44 ticks
    // have passed; the others stay.
    std::vector<uint32_t> switches;
    DisplayObject* shown = helmetat(9);
    for (int i = 0; i < 200 && switches.size() < 3; i++) {
        steps(1);
        if (helmetat(9) != shown) {
            shown = helmetat(9);
            switches.push_back(DISP_gameticks);
        }
        ASSERT_EQ(helmetat(0), helmets[3]);
    }
    ASSERT_EQ(switches.size(), 3u);
    EXPECT_EQ(switches[1] - switches[0], 45u);
    EXPECT_EQ(switches[2] - switches[1], 45u);
}

TEST_F(PlayoffTree, LeftAndRightScrollThroughSevenStops)
{
    support::MenuClicks clicks(dir);
    open(&FE_playofftreescreen);
    settle();
    clicks.moves();
    key(CTRL_KEY_LEFT);
    EXPECT_EQ(FE_treestop(), 1);
    EXPECT_EQ(settle(), FE_TREESCROLLSTEP) << "at most 30 pixels a frame";
    EXPECT_EQ(FE_treeoffset(), (FE_TREEWIDTH - FE_TREEWINDOW) / 6);
    key(CTRL_KEY_LEFT);
    key(CTRL_KEY_LEFT);
    EXPECT_EQ(FE_treestop(), 0);
    EXPECT_EQ(clicks.moves(), 2) << "the first stop is silent";
    for (int i = 0; i < 8; i++)
        key(CTRL_KEY_RIGHT);
    EXPECT_EQ(FE_treestop(), FE_TREESTOPS - 1);
    EXPECT_EQ(clicks.moves(), FE_TREESTOPS - 1);
    settle();
    EXPECT_EQ(FE_treeoffset(), FE_TREEWIDTH - FE_TREEWINDOW);
}

TEST_F(PlayoffTree, TheWildCardRoundMatchesItsGoldenImage)
{
    // The wild-card round at the user's game (team 3 visiting, kind 11): the
    // games of earlier kinds are final, the last is still to come.  The
    // screen's 256 x 192 shows the window's left part: the first three
    // games' boxes (the test font has capitals only, so the scores draw
    // nothing here).
    for (uint32_t s = 0; s < 4; s++)
        game(18, s, SLOT_NOTEAM, SLOT_NOTEAM);
    game(17, 0, 4, 9, 14, 10);
    game(17, 1, 22, 3);
    game(17, 2, 20, 19, 24, 17);
    game(17, 3, 6, 7);
    SEAS_slotat(17, 1)[SLOT_USER] = 1;
    SEAS_record[SEAS_WEEKAT] = 17;
    SEAS_picked = SEAS_slotat(17, 1);
    open(&FE_playofftreescreen);
    EXPECT_EQ(FE_treestop(), 0);
    EXPECT_EQ(FE_treeselected(), 1);
    settle();
    // A frame with the blinking helmets shown.
    for (int i = 0; i < 100 && !FE_treeblinkon(); i++)
        steps(1);
    steps(1);
    ASSERT_TRUE(FE_treeblinkon());
    support::expectlastframe(std::filesystem::path(__FILE__).parent_path() / "golden", "playoff_tree",
                             screentest::WIDTH, screentest::HEIGHT);
}

TEST_F(PlayoffTree, ControllerSelectShowsTheTreeInPlayoffWeeks)
{
    GAME_setup.teams[0] = HELMETED[0];
    GAME_setup.teams[1] = HELMETED[1];
    FE_setselectmode(FE_SELECTMENUGAME);
    open(&FE_selectscreen);
    ASSERT_EQ(SCREEN_objects()->pictures[34], helmets[HELMETED[0]]) << "the team icons";
    ASSERT_GE(FE_selecttokens(), 1);
    key(CTRL_KEY_LEFT);
    key(CTRL_KEY_SPACE);
    running();
    ASSERT_EQ(SCREEN_current(), &FE_playofftreescreen);
    EXPECT_EQ(GAME_state.controllers[0], 0) << "the assignment is the game's already";
    // ESC goes back to choose again.
    key(CTRL_KEY_ESCAPE);
    running();
    ASSERT_EQ(SCREEN_current(), &FE_selectscreen);
    EXPECT_EQ(SCREEN_manager->state, SCREEN_RUNNING);
    EXPECT_EQ(FE_selectstates()[0] & FE_SELECTPOSITION, FE_SELECTMIDDLE);
    // SPACEBAR on the tree plays the game: CONTROLLERselect ends the machine.
    key(CTRL_KEY_LEFT);
    key(CTRL_KEY_SPACE);
    running();
    ASSERT_EQ(SCREEN_current(), &FE_playofftreescreen);
    key(CTRL_KEY_SPACE, 60); // the bracket slides out first
    EXPECT_EQ(SCREEN_manager->state, SCREEN_ENDED);
    EXPECT_EQ(SCREEN_current(), &FE_selectscreen);
    EXPECT_EQ(GAME_state.userside[0], 0) << "the left side plays";
    EXPECT_EQ(GAME_state.controllers[0], 0);
    // The helmets stay the front end's: the manager's end frees no slot that holds one.
    for (uint32_t entry = 1; entry < SCREEN_objects()->count; entry++)
        for (uint8_t team : HELMETED)
            EXPECT_NE(SCREEN_objects()->pictures[entry], helmets[team]) << entry;
}

TEST_F(PlayoffTree, OtherWeeksStartTheGameAtOnce)
{
    for (uint8_t week : {uint8_t(16), uint8_t(21)}) {
        SCOPED_TRACE(int(week));
        SEAS_record[SEAS_WEEKAT] = week;
        FE_setselectmode(FE_SELECTMENUGAME);
        open(&FE_selectscreen);
        key(CTRL_KEY_LEFT);
        key(CTRL_KEY_SPACE, 20);
        EXPECT_EQ(SCREEN_manager->state, SCREEN_ENDED);
        EXPECT_EQ(SCREEN_current(), &FE_selectscreen);
        SCREEN_destroy();
    }
}
