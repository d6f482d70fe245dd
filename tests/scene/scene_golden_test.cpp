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
#include "support/screen_fixtures.h"

#include <cmath>
#include <utility>

namespace {

using devdata::ModelShape;
using devdata::ModelVec;

constexpr ViewportInit SCREEN = {256, 192, 16, 7, 56, 72, 600, 3};

int32_t field(double world)
{
    return static_cast<int32_t>(world / 4.8 * 65536.0);
}

// Winds every face of the model so that its normal points away from centre.
void windoutward(ModelShape& model, const ModelVec& centre)
{
    for (devdata::ModelFaceShape& face : model.faces) {
        ModelVec p[3];
        for (int k = 0; k < 3; ++k)
            for (int a = 0; a < 3; ++a)
                p[k][a] = model.vertices[face.vertices[k]][a] - centre[a];
        const ModelVec e = {p[1][0] - p[0][0], p[1][1] - p[0][1], p[1][2] - p[0][2]};
        const ModelVec f = {p[2][0] - p[0][0], p[2][1] - p[0][1], p[2][2] - p[0][2]};
        const ModelVec n = {e[1] * f[2] - e[2] * f[1], e[2] * f[0] - e[0] * f[2], e[0] * f[1] - e[1] * f[0]};
        const float out = n[0] * (p[0][0] + p[1][0] + p[2][0]) + n[1] * (p[0][1] + p[1][1] + p[2][1]) +
                          n[2] * (p[0][2] + p[1][2] + p[2][2]);
        if (out >= 0.0f) continue;
        std::swap(face.vertices[1], face.vertices[2]);
        std::swap(face.uv[2], face.uv[4]);
        std::swap(face.uv[3], face.uv[5]);
    }
}

// A 30-unit box with a checked texture, one flat red face and one face at
// half opacity, and a double-sided plane reaching from 200 units ahead of
// the camera to 5 units ahead of it (the model stands 400 units ahead).
ModelShape testmodel()
{
    ModelShape model;
    devdata::ModelPaletteShape palette;
    palette.entries = {0xFF20C0F0u, 0xFF303030u};
    model.palettes.push_back(palette);
    devdata::ModelTextureShape checks;
    checks.width = checks.height = 16;
    for (uint32_t y = 0; y < 16; ++y)
        for (uint32_t x = 0; x < 16; ++x)
            checks.pixels.push_back(static_cast<uint8_t>(((x / 4) + (y / 4)) & 1));
    model.textures.push_back(checks);
    devdata::ModelMaterialShape skin;
    skin.flags0 = 0x01;
    devdata::ModelMaterialShape red;
    red.red = 220;
    red.green = 30;
    red.blue = 30;
    devdata::ModelMaterialShape glass;
    glass.flags0 = 0x40;
    glass.green = 200;
    glass.blue = 90;
    glass.opacity = 0.5f;
    devdata::ModelMaterialShape plane;
    plane.flags1 = 0x01;
    plane.red = 240;
    plane.green = 220;
    plane.blue = 60;
    model.materials = {skin, red, glass, plane};
    // The box's corners turned 0.4 radians about y, then 0.35 about x, so that
    // three of its faces show.
    const float cy = std::cos(0.4f), sy = std::sin(0.4f), cx = std::cos(0.35f), sx = std::sin(0.35f);
    for (int i = 0; i < 8; ++i) {
        const float x = (i & 1) ? 15.0f : -15.0f, y = (i & 2) ? 15.0f : -15.0f, z = (i & 4) ? 15.0f : -15.0f;
        const float x1 = x * cy + z * sy, z1 = -x * sy + z * cy;
        model.vertices.push_back({x1, y * cx - z1 * sx, y * sx + z1 * cx});
    }
    // Faces by the axis they face: -x, +x, -y, +y, -z (towards the camera), +z.
    const uint32_t quads[6][4] = {{0, 2, 6, 4}, {1, 3, 7, 5}, {0, 1, 5, 4}, {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 5, 7, 6}};
    const uint32_t materials[6] = {0, 1, 2, 2, 0, 0};
    for (int q = 0; q < 6; ++q) {
        const uint32_t* v = quads[q];
        model.faces.push_back({materials[q], {v[0], v[1], v[2]}, {0, 0, 1, 0, 1, 1}});
        model.faces.push_back({materials[q], {v[0], v[2], v[3]}, {0, 0, 1, 1, 0, 1}});
    }
    windoutward(model, {0, 0, 0});
    const uint32_t first = uint32_t(model.vertices.size());
    model.vertices.push_back({-70, -5, -200});
    model.vertices.push_back({-70, 15, -200});
    model.vertices.push_back({-90, 15, -395});
    model.vertices.push_back({-90, -5, -395});
    // Wound to face the camera: a double-sided face still has to pass the winding test.
    model.faces.push_back({3, {first, first + 2, first + 1}, {}});
    model.faces.push_back({3, {first, first + 3, first + 2}, {}});
    return model;
}

class SceneGolden : public filetest::DriveT {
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

ParticleEmitter* puffs = nullptr;

void noop(Viewport*) {}

void drawpuffs(DisplayLayer*)
{
    PART_drawemitter(puffs, VIEW_current->table);
}

TEST_F(SceneGolden, TheSceneObjectsMatchTheirGoldenImage)
{
    put("model01.dat", devdata::demo_models());
    ModelShape test = testmodel();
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
    const int32_t corners[4][2] = {{8, 150}, {120, 150}, {8, 184}, {120, 184}};
    for (int i = 0; i < 4; ++i)
        panel.points[i] = {corners[i][0] << 16, corners[i][1] << 16, 50 << 16, 0};
    panel.red = 20;
    panel.green = 20;
    panel.blue = 140;
    panel.flags = VLIST_TRANSLUCENT | VLIST_SCREEN;
    panel.sortkey = 3;
    ASSERT_NE(OBJ_create(layer, VLIST_TYPE, &panel), nullptr);

    DisplayObject* left = OBJ_create(layer, VLIST_TYPE, nullptr);
    DisplayObject* right = OBJ_create(layer, VLIST_TYPE, nullptr);
    left->x = field(-80);
    left->y = field(40);
    right->x = field(80);
    right->y = field(50);
    TwoEndpointRecord ends = {left, right};
    ASSERT_NE(OBJ_create(layer, TWOEND_TYPE, &ends), nullptr);

    RAND_setseed(4242);
    GAME_conditions.winddirection = 1024;
    GAME_conditions.windstrength = 20;
    PART_start(textures, 290);
    const ParticleSpec breath = {0, field(45), 0, 2000, 0, 600, 0, 10, 0, 2, 128, 168, 210};
    puffs = PART_createemitter(&breath);
    ASSERT_NE(puffs, nullptr);
    for (int step = 1; step < 10; ++step) {
        const int32_t at[3] = {puffs->x, puffs->y, puffs->z};
        const int16_t towards[3] = {puffs->dx, puffs->dy, puffs->dz};
        ASSERT_EQ(PART_updateemitter(puffs, at, towards, puffs->heading), 1);
    }
    OBJ_setlayercallbacks(layer, drawpuffs, nullptr);
    ASSERT_NE(PART_texture(), nullptr);
    ASSERT_NE(MODEL_instance(demo)->textures[0], nullptr);
    VIEW_renderframe();
    VIEW_renderframe();
    EXPECT_TRUE(HOST_logtaken().empty());
    support::expectlastframe(std::filesystem::path(__FILE__).parent_path() / "golden", "scene_objects", 256, 192);
    PART_destroyemitter(puffs);
    puffs = nullptr;
}

} // namespace
