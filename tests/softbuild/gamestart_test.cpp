// pigskinsw's game set-up and teardown in the whole program (the test-only
// game entry on this program's folder of the demo set): the loading screen
// starts after the game's display-object table, the players first stand in
// two lines, the pointers' image set comes from model entry 13 (each pointer
// with a texture of its own) and goes with the game, the officials' sideline
// figures convert their frames through their palette, there is no third view
// (what goes above the field goes in the overlay layer), and the attract demo
// stopped by a button goes straight back to the front end, whose loading
// screen starts after its own table at 640 x 480 x 16; so does a won league
// final, which keeps its championship kind in the mode record.  On the
// user's road into a game and back the menus are presented at 640 x 480 x 16
// and the game at the user's size at 8 bits a pixel.
#include "frontend/records/usersettings.h"
#include "game/fieldmode.h"
#include "game/officials.h"
#include "game/records/state.h"
#include "game/rules.h"
#include "game/start.h"
#include "graphics/object.h"
#include "graphics/win2d.h"
#include "host/framesink.h"
#include "onfield/actor.h"
#include "onfield/markers.h"
#include "onfield/records/actor.h"
#include "platform/bytes.h"
#include "platform/task.h"
#include "raster/setup.h"
#include "softbuild/figure.h"
#include "softbuild/pointer.h"
#include "softentry.h"
#include "support/game_end.h"
#include "support/program_walk.h"
#include "support/sideline_palette.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

namespace {

constexpr int32_t YARD = 0x100000;
constexpr uint32_t DEMOFRAMES = 400;
constexpr uint32_t GAMEFRAMES = 500; // the road into the game and its first frames

// What the set-up left, taken on the game thread right after it.
struct Taken {
    bool started = false;
    bool topview = true;
    bool toplayer = false;
    bool toplayeroverlay = false; // the top layer is the overlay layer
    std::vector<std::string> misplaced;
    uint32_t pointerimages = 0;   // of the pointers' set
    uint32_t pointertextures = 0; // pointers with their own texture
    // The officials' sideline figures converting through the demo entry's
    // palette.
    uint32_t sidelinefigures = 0;
};
Taken taken;

intptr_t startandlook(int32_t slots)
{
    const intptr_t result = GAME_start(slots);
    taken.started = true;
    const FieldMode& field = GAME_field;
    taken.topview = field.topview != nullptr;
    taken.toplayer = field.toplayer != nullptr;
    taken.toplayeroverlay = field.toplayer == field.overlaylayer;
    if (SW_pointerset != nullptr)
        for (const uint8_t* image : SW_pointerset->images)
            taken.pointerimages += image != nullptr;
    for (DisplayObject* pointer : USER_markers.pointers)
        taken.pointertextures += pointer != nullptr && SW_pointer(pointer)->texture != nullptr;
    for (int32_t i = OFFICIALS; i < OFFICIALFIGURES; ++i) {
        const DisplayObject* figure = RULE_official(i)->figure;
        const auto* soft = figure != nullptr ? static_cast<const SoftFigureInstance*>(figure->instance) : nullptr;
        taken.sidelinefigures += soft != nullptr && (soft->flags & SWFIG_CONVERT) != 0 &&
                                 support::SidelinePalette::holdsdemocolours(soft->palette);
    }
    for (int32_t side = 0; side < 2; ++side)
        for (int32_t slot = 0; slot < 11; ++slot) {
            const ActorRecord* actor = ACT_lookup(side, slot);
            if (actor == nullptr || actor->figure == nullptr) continue;
            const int32_t x = (side == 0 ? -25 : 25) * YARD, y = (side == 0 ? 3 : -3) * slot * YARD;
            if (actor->figure->x != x || actor->figure->y != y) {
                char line[96];
                std::snprintf(line, sizeof line, "side %d player %d at (%d, %d)", side, slot, actor->figure->x,
                              actor->figure->y);
                taken.misplaced.push_back(line);
            }
        }
    return result;
}

// The display and table each loading screen started on.
struct LoadingStart {
    bool gametable, fronttable;
    uint32_t width, height, depth;
};
std::vector<LoadingStart> starts;

void noteloadingstart(const std::string& entry)
{
    if (entry != "LOAD_start") return;
    starts.push_back({OBJ_typetable == &OBJ_gametypetable, OBJ_typetable == &OBJ_fetypetable, WIN_mode.width,
                      WIN_mode.height, RAST_targetdepth});
}

// The size and bits of a presented frame.
struct FrameShape {
    uint32_t width, height, bits;
    bool operator==(const FrameShape&) const = default;
};

void PrintTo(const FrameShape& shape, std::ostream* out)
{
    *out << shape.width << " x " << shape.height << " x " << shape.bits;
}

FrameShape shapeof(const HostFrame& frame)
{
    return {frame.width, frame.height, frame.bits};
}

TEST_F(SoftGameEntry, TheAttractDemoStartsWithoutAThirdViewAndGoesStraightBackToTheFrontEnd)
{
    taken = {};
    starts.clear();
    observer = noteloadingstart;
    // RETURN, S and SPACE down together once the demo runs.
    script("device keyboard keyboard\n"
           "3000 keyboard down RETURN\n3000 keyboard down S\n3000 keyboard down SPACE\n"
           "3200 keyboard up RETURN\n3200 keyboard up S\n3200 keyboard up SPACE\n");
    EXPECT_EQ(startgame(
                  DEMOFRAMES,
                  [](GameSetup& setup) {
                      setup.kind = 4;
                      setup.teams[0] = 19;
                      setup.teams[1] = 3;
                  },
                  startandlook),
              0);
    observer = nullptr;
    EXPECT_EQ(logged("GAME START 4 resume 0"), 1u);
    EXPECT_EQ(logged("GAME END 7 "), 1u) << "the button stops the demo";
    EXPECT_EQ(logged("SCREEN MAINmenu"), 1u) << "the front end returns";

    ASSERT_TRUE(taken.started);
    EXPECT_FALSE(taken.topview);
    EXPECT_TRUE(taken.toplayer);
    EXPECT_TRUE(taken.toplayeroverlay);
    EXPECT_TRUE(taken.misplaced.empty()) << ::testing::PrintToString(taken.misplaced);
    EXPECT_EQ(taken.pointerimages, SW_POINTERIMAGES) << "the pointers' set from model entry 13";
    EXPECT_EQ(taken.pointertextures, USER_POINTERS);
    EXPECT_EQ(taken.sidelinefigures, 4u) << "the officials' sideline figures in their palette";
    EXPECT_EQ(SW_pointerset, nullptr) << "freed with the game";

    ASSERT_EQ(starts.size(), 2u) << "the game's loading screen, then the front end's";
    EXPECT_TRUE(starts[0].gametable) << "the game's table first";
    EXPECT_TRUE(starts[1].fronttable) << "the front end's table first";
    EXPECT_EQ(starts[1].width, 640u);
    EXPECT_EQ(starts[1].height, 480u);
    EXPECT_EQ(starts[1].depth, 16u);
}

// The shapes of the frames presented while a task of the test runs, each
// once, in order.
std::vector<FrameShape> shown;

void noteshape(Task*)
{
    HostFrame frame;
    if (!HOST_framelast(&frame)) return;
    if (shown.empty() || !(shown.back() == shapeof(frame))) shown.push_back(shapeof(frame));
}

// The game's frames noted; after the first 30 the game's clock has run out.
uint32_t gameframes = 0;
constexpr uint32_t GAMEENDSAT = 30;

void notegameframe(Task* task)
{
    noteshape(task);
    if (++gameframes == GAMEENDSAT) GAME_state.period = 8;
}

// The user's screen size set to 800 x 600 on every front-end frame, as the
// settings screen leaves it.
void asklargerscreen(Task* task)
{
    BYTES_putle16(FE_usersettings.bytes + USET_SCREENWIDTH, 800);
    BYTES_putle16(FE_usersettings.bytes + USET_SCREENHEIGHT, 600);
    noteshape(task);
}

// The user's road into a game (SPACE on the main menu and on the controller
// selection) and back: the front end runs at 640 x 480 at 16 bits a pixel,
// its exit switches to the user's size at 8 bits (the game's palettised
// fillers), at which every frame of the game is presented, and once the
// game is over the main menu is back at 640 x 480 x 16.
TEST_F(SoftGameEntry, TheMenusFramesAreSixteenBitsAt640x480AndTheGamesEightAtTheUsersSize)
{
    shown.clear();
    gameframes = 0;
    const support::OnBallMade noting([] { TASK_add(notegameframe, 1, 0); });
    support::gameentryprepare = [] { TASK_add(asklargerscreen, 1, 0); };
    script(support::walk_spacetwice());
    EXPECT_EQ(frontend(GAMEFRAMES), 0);
    EXPECT_EQ(screenlines(), (std::vector<std::string>{"MAINmenu", "CONTROLLERselect", "MAINmenu"}));
    EXPECT_EQ(logged("GAME START 8 resume 1"), 1u);
    EXPECT_EQ(logged("GAME END "), 1u);
    EXPECT_GE(gameframes, GAMEENDSAT);
    EXPECT_EQ(shown, (std::vector<FrameShape>{{640, 480, 16}, {800, 600, 8}}));
    HostFrame last;
    ASSERT_TRUE(HOST_framelast(&last));
    EXPECT_EQ(shapeof(last), (FrameShape{640, 480, 16})) << "the main menu's, after the game";
}

// No loading transition follows a game in this program: a won league final
// leaves its kind in argument slot 0 and the front end's mode at once.
TEST_F(SoftGameEntry, AWonFinalGoesStraightBackToTheFrontEndKeepingItsKind)
{
    support::gameendplayed = {GAMEKIND_SEASON, 20, false, {24, 17}};
    support::gameendleft = support::gameendfrontend = {};
    EXPECT_EQ(startgame(
                  40,
                  [](GameSetup& setup) {
                      setup.kind = 8; // the front end books nothing after it
                      setup.teams[0] = 19;
                      setup.teams[1] = 3;
                  },
                  support::gameendstart),
              0);
    EXPECT_EQ(support::gameendleft.args[0], CELEBRATE_LEAGUEFINAL);
    EXPECT_EQ(support::gameendleft.count, 1);
    EXPECT_EQ(support::gameendleft.mode, FE_mode);
    EXPECT_EQ(support::gameendfrontend.args[0], CELEBRATE_LEAGUEFINAL) << "kept";
    EXPECT_EQ(logged("SCREEN MAINmenu"), 1u);
}

} // namespace
