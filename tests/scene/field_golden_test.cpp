// The field drawn headless through the Direct3D back end from the demo art,
// compared with golden images: both end zones and the midfield emblem under
// the main camera record over midfield (tilted toward one end zone), the fade lines, five field marks, an edge pointer
// at the left edge, and the sky with rain after 30 seeded frames; the same with snow at night.
#include "devdata/demoset.h"
#include "game/setup.h"
#include "graphics/d3d.h"
#include "graphics/display.h"
#include "graphics/displaykind.h"
#include "graphics/objtypes.h"
#include "graphics/render.h"
#include "graphics/texpage.h"
#include "host/clock.h"
#include "host/ddmachine.h"
#include "host/framesink.h"
#include "host/log.h"
#include "onfield/camera.h"
#include "platform/app.h"
#include "platform/filetest.h"
#include "platform/rand.h"
#include "scene/edge.h"
#include "scene/fieldmap.h"
#include "scene/fieldmark.h"
#include "scene/frame.h"
#include "scene/hw/edgeimage.h"
#include "scene/vlist.h"
#include "scene/weather.h"
#include "support/d3d_screen.h"
#include "support/golden.h"
#include "support/screen_fixtures.h"

namespace {

constexpr ViewportInit SCREEN = {256, 192, 16, 7, 56, 72, 600, 3};

struct FieldCase {
    const char* golden;
    uint8_t precipitation; // WX_RAIN or WX_SNOW
    uint16_t sky;          // holding entry
    uint8_t red, green, blue;
};

class FieldGolden : public filetest::DriveT, public ::testing::WithParamInterface<FieldCase> {
protected:
    void SetUp() override
    {
        DriveT::SetUp();
        filetest::startheaparchives("pigskin3d.exe", true, 16 << 20, 4096);
        saveddisplay = DISP_settings;
        savedconditions = GAME_conditions;
        screen.start(256, 192);
        HOST_logcapture(true);
    }
    void TearDown() override
    {
        HOST_logcapture(false);
        OBJ_shutdown();
        EDGE_freeimage();
        WX_enable(0);
        FIELD_archive = ARC_NONE;
        screen.stop();
        DISP_settings = saveddisplay;
        GAME_conditions = savedconditions;
        filetest::stopheaparchives(true, true);
        DriveT::TearDown();
    }

    support::D3DScreen screen;

private:
    DisplaySettings saveddisplay = {};
    GameConditions savedconditions = {};
};

// An end zone (cells of 1920 x 768) or the midfield (768 x 768), as the game
// lays them out.
DisplayObject* surface(DisplayLayer* layer, ArchiveHandle igt, int32_t first, uint16_t flags, int16_t y)
{
    const uint16_t width = first == devdata::DEMO_MIDFIELD ? 768 : 1920;
    FieldMapCreate record = {
        15360, width,   768, {32, 32}, igt, uint16_t(first + 1), uint16_t(first), uint16_t(first + 2),
        flags, nullptr, 0,   0,        0};
    DisplayObject* object = OBJ_create(layer, FMAP_TYPE, &record);
    if (object) {
        FMAP_instance(object)->originy = int16_t(FMAP_instance(object)->originy + y);
        FMAP_resetgrid(FMAP_instance(object));
    }
    return object;
}

TEST_P(FieldGolden, TheFieldMatchesItsGoldenImage)
{
    const FieldCase& c = GetParam();
    put("igt.dat", devdata::demo_igt());
    put("holding.dat", devdata::demo_holding());
    put("model01.dat", devdata::demo_models());
    const ArchiveHandle igt = ARC_open("igt.dat", 50100);
    const ArchiveHandle holding = ARC_open("holding.dat", 1080);
    const ArchiveHandle models = ARC_open("model01.dat", 3528);
    ASSERT_NE(igt, ARC_NONE);
    ASSERT_NE(holding, ARC_NONE);
    ASSERT_NE(models, ARC_NONE);

    ASSERT_TRUE(screen.open());
    VIEW_init(&SCREEN);
    VIEW_setbackground(&VIEW_root, c.red, c.green, c.blue);
    OBJ_settypetable(&OBJ_gametypetable);
    Viewport* view = support::screen_viewport(256, 192, 0);
    ASSERT_NE(view, nullptr);
    // The main camera over midfield, high up and looking straight down.
    CameraRecord camera = {};
    camera.viewport = view;
    camera.z = 450 << 16;
    camera.orientation[0] = 2048 - 680;
    camera.mode = -1;          // no mode: the focal length stays the view's
    camera.flags = CAMF_FIXED; // held where it is put
    VIEW_setcallback(view, CAM_frame, &camera);
    DisplayLayer* layer = view->layer;

    RAND_setseed(2024);
    GAME_conditions.winddirection = 512;
    GAME_conditions.windstrength = 12;
    FIELD_archive = holding;
    FIELD_setfxtable(FIELD_grass, 5);
    FieldMapCreate host = {15360, 0, 0, {0, 0}, igt, 9999, 5, 5, 0, nullptr, 0, 0, 0};
    ASSERT_NE(OBJ_create(layer, FMAP_TYPE, &host), nullptr);
    const int32_t marks[5][2] = {{-150, 200}, {120, 180}, {-60, -300}, {200, -150}, {30, 400}};
    for (const auto& m : marks)
        for (int tries = 0; tries < 4; ++tries)
            FIELD_addmark(m[0] << 16, m[1] << 16, 40);
    FieldMapCreate fade = {15360, 0, 0, {0, 0}, igt, 0, 0, 0, FMAP_FADE, nullptr, 230, 240, 230};
    ASSERT_NE(OBJ_create(layer, FMAP_TYPE, &fade), nullptr);
    ASSERT_NE(surface(layer, igt, devdata::DEMO_MIDFIELD, 0, 0), nullptr);
    ASSERT_NE(surface(layer, igt, devdata::DEMO_ENDZONE, 0, 4224), nullptr);
    ASSERT_NE(surface(layer, igt, devdata::DEMO_ENDZONE + 3, FMAP_MIRRORX | FMAP_MIRRORY, -4224), nullptr);

    WeatherCreate sky = {holding, c.sky, WX_SKY, 0};
    ASSERT_NE(OBJ_create(layer, WX_TYPE, &sky), nullptr);
    WeatherCreate fall = {holding,
                          c.precipitation == WX_SNOW ? uint16_t(devdata::DEMO_SNOW) : uint16_t(devdata::DEMO_RAIN),
                          c.precipitation, uint8_t(c.precipitation == WX_SNOW ? 4 : 0)};
    ASSERT_NE(OBJ_create(layer, WX_TYPE, &fall), nullptr);

    EDGE_loadimage(models, devdata::DEMO_POINTER);
    DisplayObject* pointer = OBJ_create(layer, EDGE_TYPE, nullptr);
    ASSERT_NE(pointer, nullptr);
    DisplayObject* target = OBJ_create(layer, VLIST_TYPE, nullptr);
    target->x = 600 << 16;
    SCENE_setpointertarget(pointer, target);
    EDGE_setbox(pointer, 40, 30);
    EDGE_setcolour(pointer, EDGE_NOIMAGE, {255, 220, 40, -1});

    // Every frame counts the most game ticks, whatever the file threads' waits
    // do to the virtual clock, so that the rain falls the same on every run.
    for (int frame = 0; frame < 30; ++frame) {
        HOST_clockadvance(17 * 16);
        VIEW_renderframe();
    }
    EXPECT_EQ(FIELD_markcount() > 0, true);
    support::expectlastframe(std::filesystem::path(__FILE__).parent_path() / "golden", c.golden, 256, 192);
}

INSTANTIATE_TEST_SUITE_P(Weathers, FieldGolden,
                         ::testing::Values(FieldCase{"field_rain", WX_RAIN, devdata::DEMO_SKIES + 1, 40, 90, 40},
                                           FieldCase{"field_snow_night", WX_SNOW, devdata::DEMO_SKIES + 4, 10, 20,
                                                     30}));

} // namespace
