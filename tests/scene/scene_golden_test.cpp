// The 3D scene objects drawn headless through the Direct3D back end and the
// host's display stand-in, compared with a golden image: the demo ball, a
// test model (a textured box with a flat face and a translucent face, and a
// double-sided plane through the near plane), a translucent vertex-list
// panel, the two-endpoint line and a breath emitter ten steps on.
#include "devdata/archive_writer.h"
#include "devdata/demoset.h"
#include "devdata/model_writer.h"
#include "game/setup.h"
#include "graphics/d3d.h"
#include "graphics/display.h"
#include "graphics/displaykind.h"
#include "graphics/objtypes.h"
#include "graphics/render.h"
#include "graphics/texpage.h"
#include "host/ddmachine.h"
#include "host/framesink.h"
#include "host/log.h"
#include "platform/app.h"
#include "platform/filetest.h"
#include "platform/rand.h"
#include "scene/frame.h"
#include "scene/model.h"
#include "scene/particle.h"
#include "scene/vlist.h"
#include "support/d3d_screen.h"
#include "support/golden.h"
#include "support/scene_models.h"
#include "support/screen_fixtures.h"

namespace {

// Builds one scene with models, a panel, a line and breath particles, renders it and compares the
// last frame with a stored image. The fixture brings up the heap, archives and screen and saves
// the global settings. The test writes its archives, opens the screen, fills one layer with
// objects and steps the emitter before it renders. The particles are no layer object, so a layer
// callback draws them through a file-level pointer. Seed, wind and step count are fixed, because
// the picture has to be the same on each run.
constexpr ViewportInit SCREEN = {256, 192, 16, 7, 56, 72, 600, 3};

// Turns world units into 16.16 field units, with 4.8 world units to one field unit: -45 becomes
// -9.375, stored as -614400.
int32_t field(double world)
{
    return static_cast<int32_t>(world / 4.8 * 65536.0);
}

class SceneGolden : public filetest::DriveT {
protected:
    void SetUp() override
    {
        DriveT::SetUp();
        filetest::startheaparchives("pigskin3d.exe", true, 16 << 20, 4096);
        // Saved before the screen starts, so that the tear-down restores the values from before
        // the test.
        saveddisplay = DISP_settings;
        savedconditions = GAME_conditions;
        screen.start(256, 192);
        // Capture starts last, so messages from the set-up above stay out of the log that the test
        // expects to be empty.
        HOST_logcapture(true);
    }
    void TearDown() override
    {
        HOST_logcapture(false);
        // Particles and objects are shut down before the screen and the heap.
        PART_stop();
        OBJ_shutdown();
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

// The layer callback receives only the layer, so the emitter reaches it through this pointer. It
// must be set before a frame is rendered with that callback in place.
ParticleEmitter* puffs = nullptr;

void noop(Viewport*) {}

void drawpuffs(DisplayLayer*)
{
    PART_drawemitter(puffs, VIEW_current->table);
}

TEST_F(SceneGolden, TheSceneObjectsMatchTheirGoldenImage)
{
    put("model01.dat", devdata::demo_models());
    devdata::ModelShape test = support::scene_testmodel();
    // One archive serves two users: entry 1 is the test model and entry 290 the particle image.
    std::vector<devdata::ArchiveMember> igt(291, devdata::stored_member({}));
    igt[290] = devdata::stored_member(devdata::demo_puffimage());
    igt[1] = devdata::stored_member(devdata::make_model(test));
    put("igt.dat", devdata::make_archive(igt).bytes);
    const ArchiveHandle models = ARC_open("model01.dat", 3528);
    const ArchiveHandle textures = ARC_open("igt.dat", 291 * devdata::ARCHIVE_ENTRYBYTES);
    ASSERT_NE(models, ARC_NONE);
    ASSERT_NE(textures, ARC_NONE);

    ASSERT_TRUE(screen.open());
    VIEW_init(&SCREEN);
    VIEW_setbackground(&VIEW_root, 40, 90, 40);
    OBJ_settypetable(&OBJ_gametypetable);
    Viewport* view = support::screen_viewport(256, 192, 0);
    ASSERT_NE(view, nullptr);
    // The camera 400 units below the ground, looking up through it.
    view->worldz = -400;
    VIEW_setcallback(view, noop, nullptr);
    DisplayLayer* layer = view->layer;

    ModelCreate ball = {0, MODEL_CREATETEXMEMORY, nullptr, 0, models};
    DisplayObject* demo = OBJ_create(layer, MODEL_TYPE, &ball);
    ASSERT_NE(demo, nullptr);
    MODEL_setdirty(demo);
    demo->x = field(-45);
    demo->y = field(-25);
    MODEL_setangles(demo, 300, 500, 200);
    MODEL_setscale(demo, 0x20000, 0x20000, 0x20000);

    ModelCreate box = {0, 0, nullptr, 1, textures};
    DisplayObject* boxed = OBJ_create(layer, MODEL_TYPE, &box);
    ASSERT_NE(boxed, nullptr);
    MODEL_setdirty(boxed);
    boxed->x = field(40);
    boxed->y = field(-10);

    VertexListRecord panel = {};
    // Screen pixels, row by row: top left, top right, bottom left, bottom right. The order is not
    // a walk round the edge. The panel is 112 by 34 pixels.
    const int32_t corners[4][2] = {{8, 150}, {120, 150}, {8, 184}, {120, 184}};
    for (int i = 0; i < 4; ++i)
        panel.points[i] = {corners[i][0] << 16, corners[i][1] << 16, 50 << 16, 0};
    panel.red = 20;
    panel.green = 20;
    panel.blue = 140;
    panel.flags = VLIST_TRANSLUCENT | VLIST_SCREEN;
    panel.sortkey = 3;
    ASSERT_NE(OBJ_create(layer, VLIST_TYPE, &panel), nullptr);

    // These two are made without a record and serve as the ends of the line, which takes its
    // positions from them. They must exist before the line is made.
    DisplayObject* left = OBJ_create(layer, VLIST_TYPE, nullptr);
    DisplayObject* right = OBJ_create(layer, VLIST_TYPE, nullptr);
    left->x = field(-80);
    left->y = field(40);
    right->x = field(80);
    right->y = field(50);
    TwoEndpointRecord ends = {left, right};
    ASSERT_NE(OBJ_create(layer, TWOEND_TYPE, &ends), nullptr);

    // Seeded right before the emitter is made, so random numbers drawn earlier cannot change the
    // particles.
    RAND_setseed(4242);
    GAME_conditions.winddirection = 1024;
    GAME_conditions.windstrength = 20;
    PART_start(textures, 290);
    // Ten particles at a perstep of 2, so they are not all spawned together and differ in age when
    // drawn.
    const ParticleSpec breath = {0, field(45), 0, 2000, 0, 600, 0, 10, 0, 2, 128, 168, 210};
    puffs = PART_createemitter(&breath);
    ASSERT_NE(puffs, nullptr);
    // Creation counts as the first step, so nine updates bring the emitter to ten. Each must
    // return 1, since a finished emitter would leave nothing to draw.
    for (int step = 1; step < 10; ++step) {
        const int32_t at[3] = {puffs->x, puffs->y, puffs->z};
        const int16_t towards[3] = {puffs->dx, puffs->dy, puffs->dz};
        ASSERT_EQ(PART_updateemitter(puffs, at, towards, puffs->heading), 1);
    }
    OBJ_setlayercallbacks(layer, drawpuffs, nullptr);
    // A texture that failed to load is reported here, before it could show up only as a difference
    // in the image.
    ASSERT_NE(PART_texture(), nullptr);
    ASSERT_NE(MODEL_instance(demo)->textures[0], nullptr);
    VIEW_renderframe();
    // Nothing is stepped between the two frames, so the second, which is the one compared, shows
    // the same moment as the first.
    VIEW_renderframe();
    EXPECT_TRUE(HOST_logtaken().empty());
    support::expectlastframe(std::filesystem::path(__FILE__).parent_path() / "golden", "scene_objects", 256, 192);
    PART_destroyemitter(puffs);
    // Cleared so that the pointer does not outlive the emitter.
    puffs = nullptr;
}

} // namespace
