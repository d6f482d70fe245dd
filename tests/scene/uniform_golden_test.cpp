// Player figures from the demo set drawn headless through the Direct3D back
// end: a home and an away player and two officials on a ground quad, one
// running mid-blend, one with his head turned to the ball, shadows on, the
// cold showing their breath, and a distant player at a coarse level.
#include "game/setup.h"
#include "game/state.h"
#include "graphics/display.h"
#include "graphics/hw/ordertable.h"
#include "graphics/objtypes.h"
#include "host/log.h"
#include "platform/rand.h"
#include "scene/frame.h"
#include "scene/particle.h"
#include "scene/uniint.h"
#include "scene/view.h"
#include "scene/vlist.h"
#include "support/d3d_screen.h"
#include "support/golden.h"
#include "uniform_fixture.h"

#include <filesystem>

namespace {

constexpr ViewportInit SCREEN = {256, 192, 16, 7, 56, 72, 600, 3};

int32_t field(double world)
{
    return static_cast<int32_t>(world / 4.8 * 65536.0);
}

void still(Viewport*) {}

class UniformGolden : public filetest::DriveT {
protected:
    void SetUp() override
    {
        DriveT::SetUp();
        filetest::startheaparchives("pigskin3d.exe", true, 16 << 20, 4096);
        saveddisplay = DISP_settings;
        savedconditions = GAME_conditions;
        savedtemperature = GAME_state.temperature;
        screen.start(256, 192);
        HOST_logcapture(true);
    }
    void TearDown() override
    {
        HOST_logcapture(false);
        unitest::closeworld(models);
        ANIM_setlookatbypass(0);
        UNI_setshadows(0);
        OBJ_shutdown();
        screen.stop();
        DISP_settings = saveddisplay;
        GAME_conditions = savedconditions;
        GAME_state.temperature = savedtemperature;
        filetest::stopheaparchives(true, true);
        DriveT::TearDown();
    }

    support::D3DScreen screen;
    ArchiveHandle models = ARC_NONE;

private:
    DisplaySettings saveddisplay = {};
    GameConditions savedconditions = {};
    int8_t savedtemperature = 0;
};

TEST_F(UniformGolden, PlayersAndOfficialsMatchTheirGoldenImage)
{
    models = unitest::openworld([this](const char* name, const std::vector<uint8_t>& bytes) { put(name, bytes); });
    ASSERT_NE(models, ARC_NONE);
    ASSERT_TRUE(screen.open());
    VIEW_init(&SCREEN);
    VIEW_setbackground(&VIEW_root, 90, 130, 200);
    OBJ_settypetable(&OBJ_gametypetable);
    // A view of 2048 buckets (the shadows' bucket is the last), looking along
    // the field from behind and above.
    Viewport* view = VIEW_create(1, 11);
    ASSERT_NE(view, nullptr);
    VIEW_setposition(view, 0, 0);
    VIEW_setsize(view, 256, 192);
    RENDER_setlayer(view->table, 13, OT_ALWAYS | OT_CLEARCOLOUR | OT_CLEARDEPTH | OT_DEPTHWRITE, OT_LESS);
    DisplayLayer* layer = OBJ_createlayer(0, 0, nullptr);
    VIEW_setdisplaylayer(view, layer);
    view->anglex = 1024 + 200;
    view->worldy = -1150;
    view->worldz = 380;
    VIEW_setcallback(view, still, nullptr);

    GAME_conditions.windstrength = 0;
    GAME_state.temperature = 30;
    RAND_setseed(5150);
    const int32_t teams[4] = {3, 6, 65, 65};
    const uint8_t variants[4] = {1, 1, 0, 1};
    UNI_loaduniforms(models, nullptr, teams, variants);
    ASSERT_TRUE(UNI_state.loaded);
    UNI_setshadows(1);
    UNI_setdetail(3);

    // The ground: a screen-space quad below the horizon, far behind the
    // figures and their shadows.
    VertexListRecord ground = {};
    const int32_t corners[4][2] = {{0, 70}, {256, 70}, {0, 192}, {256, 192}};
    for (int i = 0; i < 4; ++i)
        ground.points[i] = {corners[i][0] << 16, corners[i][1] << 16, 20000 << 16, 0};
    ground.red = 40;
    ground.green = 120;
    ground.blue = 50;
    ground.flags = VLIST_SCREEN;
    ground.sortkey = 2047;
    ASSERT_NE(OBJ_create(layer, VLIST_TYPE, &ground), nullptr);

    DisplayObject* runner = unitest::makecharacter(layer, 0, {field(-150), field(40), 0}, 7, "RUNNER");
    DisplayObject* looker = unitest::makecharacter(layer, 1, {field(20), field(10), 0}, 23, "O'NEIL");
    DisplayObject* referee = unitest::makecharacter(layer, 2, {field(150), field(60), 0}, 12, nullptr);
    DisplayObject* umpire = unitest::makecharacter(layer, 3, {field(-40), field(260), 0}, 45, nullptr, 1);
    DisplayObject* distant = unitest::makecharacter(layer, 0, {field(300), field(900), 0}, 88, "FAR");
    for (DisplayObject* o : {runner, looker, referee, umpire, distant})
        ASSERT_NE(o, nullptr);
    unitest::setpose(runner, 2, 3, 2048, 1024 + 300);
    unitest::setpose(looker, 0, 0, 4096, 2048 + 400);
    unitest::setpose(referee, 1, 1, 4096, 3300);
    unitest::setpose(umpire, 0, 1, 1024, 2048);
    unitest::setpose(distant, 6, 7, 3000, 2048);
    UNI_setdirtbyte(runner, 90);

    // The away player looks at the ball, turned at once.
    DisplayObject ball{};
    ball.x = field(-120);
    ball.y = field(-100);
    ball.z = field(60);
    LookAtState lookat = {};
    ANIM_setlookatbypass(1);
    ANIM_lookatfor(&lookat, looker, &ball, 0x7FFF);
    for (int frame = 0; frame < 12; ++frame) {
        ANIM_lookatupdate(&lookat, looker);
        VIEW_renderframe();
    }
    EXPECT_EQ(UNI_lodlevel(distant), 2u);
    EXPECT_EQ(UNI_isculled(runner), 0u);
    EXPECT_EQ(UNI_isculled(distant), 0u);
    EXPECT_GT(PART_liveemitters(), 0u);
    EXPECT_TRUE(HOST_logtaken().empty());
    support::expectlastframe(std::filesystem::path(__FILE__).parent_path() / "golden", "uniform_figures", 256, 192);
    ANIM_lookatdetach(&lookat, looker);
    VIEW_destroy(view);
}

} // namespace
