// pigskinsw's scenes against the other program's golden images of the same
// scenes, at the likeness bounds of 3D scenes: the field under the main
// camera over midfield in rain and in snow at night.  Each comparison must
// also fail for a scene with a plain fault, so that the bounds and masks
// still see what matters.
#include "host/log.h"
#include "softbuild/scene_rig.h"
#include "support/likeness.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace {

constexpr uint16_t W = 256, H = 192;
constexpr int32_t FIELDFRAMES = 30;

std::filesystem::path othergolden(const char* name)
{
    return std::filesystem::path(__FILE__).parent_path().parent_path() / "scene" / "golden" /
           (std::string(name) + ".ppm");
}

// The game colour nearest to a colour, by the sum of squared differences.
uint8_t nearest(int32_t red, int32_t green, int32_t blue)
{
    const uint8_t* colours = SW_gamecolours();
    int32_t best = std::numeric_limits<int32_t>::max(), found = 0;
    for (int32_t i = 0; i < 256; ++i) {
        const int32_t dr = colours[3 * i] - red, dg = colours[3 * i + 1] - green, db = colours[3 * i + 2] - blue;
        const int32_t d = dr * dr + dg * dg + db * db;
        if (d < best) best = d, found = i;
    }
    return uint8_t(found);
}

support::PpmImage image(const swtest::SoftSceneRig& rig)
{
    support::PpmImage out;
    out.width = rig.width;
    out.height = rig.height;
    const std::vector<uint8_t> rgb = rig.rgb();
    for (size_t i = 0; i + 2 < rgb.size(); i += 3)
        out.rgb.push_back(uint32_t{rgb[i]} << 16 | uint32_t{rgb[i + 1]} << 8 | rgb[i + 2]);
    return out;
}

support::PpmImage golden(const char* name)
{
    support::PpmImage out;
    EXPECT_TRUE(support::ppm_read(othergolden(name), support::PpmKind::ascii, &out)) << name;
    return out;
}

enum class Fault { none, endzoneleftout, turfmirrored, cameraturned };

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
    c.ground = nearest(scene.red, scene.green, scene.blue);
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

} // namespace
