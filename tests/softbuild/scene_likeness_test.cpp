// pigskinsw's scenes against the other program's golden images of the same
// scenes: the field under the main camera over midfield in rain and in snow
// at night, and the scene objects (the demo ball, the test model, a
// vertex-list panel and the two-endpoint line).  Each comparison must also
// fail for a scene with a plain fault, so that the bounds and masks still
// see what matters.
#include "devdata/archive_writer.h"
#include "host/log.h"
#include "scene/vlist.h"
#include "softbuild/scene_rig.h"
#include "support/likeness.h"
#include "support/scene_models.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr uint16_t W = 256, H = 192;
constexpr int32_t FIELDFRAMES = 30;

std::filesystem::path othergolden(const char* name)
{
    return std::filesystem::path(__FILE__).parent_path().parent_path() / "scene" / "golden" /
           (std::string(name) + ".ppm");
}

support::PpmImage image(const swtest::SoftSceneRig& rig)
{
    support::PpmImage out;
    out.width = rig.width;
    out.height = rig.height;
    out.rgb = rig.packedrgb();
    return out;
}

support::PpmImage golden(const char* name)
{
    support::PpmImage out;
    EXPECT_TRUE(support::ppm_read(othergolden(name), support::PpmKind::ascii, &out)) << name;
    return out;
}

enum class Fault { none, endzoneleftout, turfmirrored, cameraturned, ballleftout, modelmirrored };

struct FieldScene {
    const char* golden;
    uint8_t precipitation;
    uint16_t sky;
    uint8_t red, green, blue; // the other program's background
};

// The field scene: both end zones under the main camera record over
// midfield, high up and tilted toward team 1's end zone, with the sky and
// the rain or snow, after 30 seeded frames.
support::PpmImage field(const FieldScene& scene, Fault fault)
{
    swtest::SoftSceneConditions c;
    c.precipitation = scene.precipitation;
    c.sky = scene.sky;
    c.teams[0] = 0;
    c.teams[1] = 1;
    c.seed = 2024;
    c.ground = swtest::nearestgamecolour(scene.red, scene.green, scene.blue);
    c.focal = 600;
    swtest::SoftSceneRig rig(W, H);
    EXPECT_TRUE(rig.begin(c)) << rig.failed;
    CAM_main = {};
    CAM_main.viewport = rig.view;
    CAM_main.mode = -1;
    CAM_main.flags = CAMF_FIXED;
    CAM_main.z = 450 << 16;
    CAM_main.orientation[0] = 2048 - 680;
    if (fault == Fault::cameraturned) CAM_main.orientation[2] = 34; // 3 degrees
    if (fault != Fault::endzoneleftout)
        EXPECT_NE(rig.endzone(0, fault == Fault::turfmirrored ? FIELD_MIRRORX : 0), nullptr);
    EXPECT_NE(rig.endzone(1), nullptr);
    EXPECT_TRUE(rig.weather(true)) << rig.failed;
    for (int32_t f = 0; f < FIELDFRAMES; ++f)
        rig.frame();
    return image(rig);
}

// What this program does not draw in these scenes: the other program's fade
// lines (its own field effect) and its edge pointer (a figure-layer object
// this scene leaves out).
const std::vector<support::LikenessMask> FIELDMASKS = {
    {0, 0, 10, 6, "edge pointer"},   {0, 86, 256, 87, "fade line"},   {0, 114, 256, 115, "fade line"},
    {0, 146, 256, 148, "fade line"}, {0, 185, 256, 187, "fade line"},
};

// The field scenes meet tighter bounds than 3D scenes in general (48 a
// channel, 90 %, mean 16), which a mirrored end zone or a camera turned by
// 3 degrees still meets (about 93 % and 12-16): the same picture measures
// about 98 % and 7-8 here.
constexpr support::LikenessBounds FIELDBOUNDS = {48, 0.96, 10.0};

TEST(SoftSceneLikeness, TheFieldLooksLikeTheOtherProgramsAndFaultsDoNot)
{
    const FieldScene scenes[] = {{"field_rain", WX_RAIN, uint16_t(devdata::DEMO_SWSKIES + 1), 40, 90, 40},
                                 {"field_snow_night", WX_SNOW, uint16_t(devdata::DEMO_SWSKIES + 4), 10, 20, 30}};
    for (const FieldScene& scene : scenes) {
        const support::PpmImage theirs = golden(scene.golden);
        for (Fault fault : {Fault::none, Fault::endzoneleftout, Fault::turfmirrored, Fault::cameraturned}) {
            const support::Likeness like = support::likeness(field(scene, fault), theirs, FIELDMASKS, FIELDBOUNDS);
            EXPECT_EQ(like.alike, fault == Fault::none)
                << scene.golden << " fault " << int(fault) << ": " << support::describe(like);
        }
    }
}

// Field units of a distance in the other program's world units.
int32_t field(double world)
{
    return static_cast<int32_t>(world / 4.8 * 65536.0);
}

void still(Viewport*) {}

// The scene objects under the camera 400 of the other program's world units
// below the ground, looking up through it, after two frames.
support::PpmImage objects(Fault fault)
{
    constexpr int32_t DEFAULTSCALE = 0xD555; // this program's model scale for the other's model units
    swtest::SoftSceneConditions c;
    c.ground = swtest::nearestgamecolour(40, 90, 40);
    c.focal = 600;
    c.seed = 4242;
    swtest::SoftSceneRig rig(W, H);
    std::vector<devdata::ArchiveMember> members(2, devdata::stored_member({}));
    members[1] = devdata::stored_member(devdata::demo_swmodel(support::scene_testmodel(), 1.0f));
    rig.put("scene.dat", devdata::make_archive(members).bytes);
    EXPECT_TRUE(rig.begin(c)) << rig.failed;
    const ArchiveHandle textures = ARC_open("scene.dat", 2 * devdata::ARCHIVE_ENTRYBYTES);
    EXPECT_NE(textures, ARC_NONE);
    Viewport* view = rig.view;
    view->worldz = int16_t(-400 * 5 / 6);
    VIEW_setcallback(view, still, nullptr);

    if (fault != Fault::ballleftout) {
        const ModelCreate ball = {0, MODEL_CREATETEXMEMORY, nullptr, 0, rig.models};
        DisplayObject* demo = OBJ_create(rig.layer, MODEL_TYPE, &ball);
        EXPECT_NE(demo, nullptr);
        demo->x = field(-45);
        demo->y = field(-25);
        MODEL_setangles(demo, 300, 500, 200);
        const int32_t scale = DEFAULTSCALE * 2 / devdata::DEMO_SWBALLFINE;
        MODEL_setscale(demo, scale, scale, scale);
        MODEL_setdirty(demo);
    }
    const ModelCreate box = {0, 0, nullptr, 1, textures};
    DisplayObject* boxed = OBJ_create(rig.layer, MODEL_TYPE, &box);
    EXPECT_NE(boxed, nullptr);
    boxed->x = field(40);
    boxed->y = field(-10);
    if (fault == Fault::modelmirrored) MODEL_setscale(boxed, -DEFAULTSCALE, DEFAULTSCALE, DEFAULTSCALE);
    MODEL_setdirty(boxed);

    VertexListRecord panel = {};
    const int32_t corners[4][2] = {{8, 150}, {120, 150}, {8, 184}, {120, 184}};
    for (int i = 0; i < 4; ++i)
        panel.points[i] = {corners[i][0] << 16, corners[i][1] << 16, 50 << 16, 0};
    panel.red = 20;
    panel.green = 20;
    panel.blue = 140;
    panel.flags = VLIST_TRANSLUCENT | VLIST_SCREEN;
    panel.sortkey = 3;
    EXPECT_NE(OBJ_create(rig.layer, VLIST_TYPE, &panel), nullptr);
    DisplayObject* left = OBJ_create(rig.layer, VLIST_TYPE, nullptr);
    DisplayObject* right = OBJ_create(rig.layer, VLIST_TYPE, nullptr);
    left->x = field(-80);
    left->y = field(40);
    right->x = field(80);
    right->y = field(50);
    const TwoEndpointRecord ends = {left, right};
    EXPECT_NE(OBJ_create(rig.layer, TWOEND_TYPE, &ends), nullptr);

    rig.frame();
    rig.frame();
    rig.teardown();
    ARC_close(textures);
    return image(rig);
}

// What differs by design: the double-sided plane lies nearer than this
// program's depth cut of 256 (its faces are skipped); this program fills
// type-9 quads solid (the translucent bit is not read); it draws no breath
// puffs; and the other program shows the box's first texture colour
// see-through although the texture's palette is not keyed.
const std::vector<support::LikenessMask> OBJECTMASKS = {
    {0, 38, 40, 118, "plane nearer than the depth cut"},
    {8, 150, 120, 184, "translucent panel drawn solid"},
    {120, 150, 150, 176, "breath puffs"},
    {158, 64, 203, 112, "the box's checks"},
};

// The masks with everything outside a rectangle masked too.
std::vector<support::LikenessMask> only(uint32_t left, uint32_t top, uint32_t right, uint32_t bottom)
{
    std::vector<support::LikenessMask> masks = OBJECTMASKS;
    masks.push_back({0, 0, W, top, "outside"});
    masks.push_back({0, bottom, W, H, "outside"});
    masks.push_back({0, top, left, bottom, "outside"});
    masks.push_back({right, top, W, bottom, "outside"});
    return masks;
}

// The whole frame, the ball's neighbourhood (4 x 4 cells) and the box's must
// all be alike: the ball covers too few cells to move the whole frame's
// figures.  The box's flat colours come out up to 10-11 apart on average
// (8-bit colours), so the mean may reach 16; the share stays at 96 %.
constexpr support::LikenessBounds OBJECTBOUNDS = {48, 0.96, 16.0};
TEST(SoftSceneLikeness, TheSceneObjectsLookLikeTheOtherProgramsAndFaultsDoNot)
{
    const support::PpmImage theirs = golden("scene_objects");
    const std::vector<support::LikenessMask> parts[3] = {OBJECTMASKS, only(52, 50, 68, 66), only(148, 44, 224, 120)};
    for (Fault fault : {Fault::none, Fault::ballleftout, Fault::modelmirrored}) {
        const support::PpmImage mine = objects(fault);
        bool alike = true;
        std::string figures;
        for (const std::vector<support::LikenessMask>& masks : parts) {
            const support::Likeness like = support::likeness(mine, theirs, masks, OBJECTBOUNDS);
            alike = alike && like.alike;
            figures += support::describe(like) + "; ";
        }
        EXPECT_EQ(alike, fault == Fault::none) << "fault " << int(fault) << ": " << figures;
    }
}

} // namespace
