// The overlays as a player sees them: the scoreboard late in the second
// quarter with the teams' pictures in its slots, the down-and-distance box and the two-minute warning's banner,
// drawn on the headless Direct3D screen over the demo set's prims and fonts.
#include "game/lineup.h"
#include "game/penaltypanel.h"
#include "graphics/font.h"
#include "overlay_fixture.h"
#include "scene/frame.h"
#include "support/d3d_screen.h"
#include "support/golden.h"

#include <cstdlib>
#include <filesystem>
#include <vector>

namespace {

using namespace overlaytest;

constexpr uint32_t FONTDIRECTORY = 48, IGTDIRECTORY = 50100;
constexpr uint16_t OVERLAYVIEWPRIORITY = 10, OVERLAYVIEWBUCKETS = 4;
constexpr int32_t TWOMINUTEWARNING = 9;
constexpr uint32_t GOLDENROWS = 256;

class OverlayGolden : public OverlayTest {
protected:
    void SetUp() override
    {
        screen.start(640, 480);
        OverlayTest::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(screen.open());
        // The game's three text fonts, as the game's start loads them.
        put("fonts01.dat", devdata::demo_fonts());
        ASSERT_GE(FONT_openarchive(0, 0, 0, "fonts01.dat", FONTDIRECTORY), 0);
        int32_t fonts[3] = {FONT_load(3), FONT_load(1), FONT_load(2)};
        prmSetTextFonts(fonts[0], fonts[0], fonts[1], fonts[2]);
        view = VIEW_create(OVERLAYVIEWPRIORITY, OVERLAYVIEWBUCKETS);
        ASSERT_NE(view, nullptr);
        VIEW_setposition(view, 0, 0);
        VIEW_setsize(view, 640, 480);
        VIEW_activate(view);
        VIEW_setdisplaylayer(view, layer);
    }
    void TearDown() override
    {
        if (view) VIEW_destroy(view);
        FONT_closeall();
        stopgame();
        screen.stop();
        filetest::stopheaparchives(true, true);
        DriveT::TearDown();
    }

    support::D3DScreen screen;
    Viewport* view = nullptr;
};

TEST_F(OverlayGolden, TheScoreboardTheBoxAndTheTwoMinuteWarning)
{
    // The teams' name pictures from "igt.dat", as the game's start makes them.
    put("igt.dat", devdata::demo_igt());
    const ArchiveHandle ig = PIC_getarchive(), igt = PIC_openarchive(0, "igt.dat", IGTDIRECTORY);
    ASSERT_NE(igt, ARC_NONE);
    GAME_teams[0].info[0] = 19;
    GAME_teams[1].info[0] = 3;
    LINEUP_createteampictures();
    PIC_setarchive(ig);
    ARC_close(igt);
    ASSERT_NE(GAME_teams[0].pictures[0], nullptr);
    GAME_state.scores[0] = 7;
    GAME_state.scores[1] = 3;
    GAME_state.period = 2;
    GAME_state.timeleft = 45;
    GAME_state.playclock = 7;
    GAME_play.down = 3;
    GAME_play.line = 15 * YARD;
    GAME_play.firstdown = 17 * YARD;
    MSG_showscoreboard();
    MSG_showdowndistance();
    MSG_showbanner(TWOMINUTEWARNING, 0);
    for (int32_t frame = 0; frame < 3; ++frame) {
        MSG_frame();
        ticks(1);
        VIEW_renderframe();
    }
    EXPECT_EQ(board(3), "0:45");
    EXPECT_EQ(board(4), ": 07");
    EXPECT_EQ(board(7), "35");
    // The overlays' part of the screen: the rows down to below the banner.
    std::vector<uint32_t> rgb = screen.lastframe();
    ASSERT_EQ(rgb.size(), 640u * 480u);
    rgb.resize(640u * GOLDENROWS);
    support::expectgolden(std::filesystem::path(__FILE__).parent_path() / "golden", "overlays_twominutes", rgb, 640,
                          GOLDENROWS);
    MSG_hidescoreboard();
    LINEUP_freeteampictures();
}

// The penalty panel's selection marker: on the ACCEPT line (y 373) when the
// panel opens, on the DECLINE line (y 393) once DECLINE is selected.
TEST_F(OverlayGolden, ThePenaltyPanelsMarkerFollowsTheSelection)
{
    auto markerat = [this](int32_t y) {
        VIEW_renderframe();
        const std::vector<uint32_t> rgb = screen.lastframe();
        const uint32_t at = rgb.at(size_t(y + 4) * 640 + devdata::DEMO_PENALTYMARKERX + 4);
        auto near = [](uint32_t got, uint8_t want) { return std::abs(int(got & 255) - int(want)) < 12; };
        return near(at >> 16, devdata::DEMO_PENALTYMARKRED) && near(at >> 8, devdata::DEMO_PENALTYMARKGREEN) &&
               near(at, devdata::DEMO_PENALTYMARKBLUE);
    };
    MSG_penaltypanel(0, 1, 0, 2, 0);
    ASSERT_TRUE(MSG_penaltypanelstate.open);
    EXPECT_TRUE(markerat(MSG_PENALTYACCEPT));
    EXPECT_FALSE(markerat(MSG_PENALTYDECLINE));
    MSG_penaltychoice(2);
    MSG_penaltypanelstep();
    EXPECT_EQ(MSG_penaltypanelstate.shown, MSG_PENALTYDECLINE);
    EXPECT_TRUE(markerat(MSG_PENALTYDECLINE));
    EXPECT_FALSE(markerat(MSG_PENALTYACCEPT));
    MSG_penaltychoice(1);
    MSG_penaltypanelstep();
    EXPECT_TRUE(markerat(MSG_PENALTYACCEPT));
}

} // namespace
