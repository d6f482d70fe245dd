// pigskinsw's sprite figures of the demo sprite archive in the other
// program's figures scene, through this program's scene set-up (the 8-bit
// target, the game colour table, its view and buckets): eight sideline
// figures around a centre, each seen from another of the eight directions,
// a walking template with three delayed copies, and a cursor ring and the
// ball's shadow lying flat, compared with the other program's golden image
// of the same scene.  The camera turned by 3 degrees must fail the
// comparison.  (This program's figures come out about 1.4 times taller and
// its back row higher, so a figure left out or turned one octant moves the
// whole frame's figures too little to be told.)
#include "devdata/demoset.h"
#include "graphics/sprite.h"
#include "scene/figure.h"
#include "softbuild/scene_rig.h"
#include "support/likeness.h"
#include "support/scene_cast.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

constexpr uint16_t W = 256, H = 192;
constexpr int32_t FIELD = 1 << 16; // one field unit
constexpr int32_t FRAMES = 24;

enum class Fault { none, cameraturned };

Fault camerafault = Fault::none;

// The other program's camera: behind the centre and above it, looking down
// at it; this program's world is 4.0 units a field unit to the other's 4.8.
void figurecamera(Viewport* view)
{
    const uint16_t angles[3] = {2048 - 700, 0, uint16_t(camerafault == Fault::cameraturned ? 34 : 0)};
    VIEW_setangles(view, angles);
    view->worldx = 0;
    view->worldy = int16_t(-2400 * 5 / 6);
    view->worldz = int16_t(1300 * 5 / 6);
}

DisplayObject* figure(DisplayLayer* layer, uint16_t type, const SpriteSet* set, uint16_t id, int32_t x, int32_t y,
                      uint16_t heading, DisplayObject* leader = nullptr, uint32_t cache = 0)
{
    DisplayObject* object = support::scene_figure(layer, type, set, id, x, y, heading, leader, cache);
    EXPECT_NE(object, nullptr);
    return object;
}

support::PpmImage figures(Fault fault)
{
    camerafault = fault;
    swtest::SoftSceneRig rig(W, H);
    rig.put("sprites.dat", devdata::demo_archive("sprites.dat"));
    swtest::SoftSceneConditions c;
    c.ground = swtest::nearestgamecolour(40, 110, 40);
    c.focal = 600;
    EXPECT_TRUE(rig.begin(c)) << rig.failed;
    const ArchiveHandle archive = ARC_open("sprites.dat", devdata::DEMO_SPRITEENTRIES * devdata::ARCHIVE_ENTRYBYTES);
    EXPECT_NE(archive, ARC_NONE);
    SPR_setarchive(archive);
    VIEW_setcallback(rig.view, figurecamera, nullptr);
    SPR_setview(rig.view);
    FIG_lightsdefault();
    // The figures' colours: 0 clear, then dark, shirt, skin, face, back, light.
    FIG_initpalettes(2);
    const uint16_t colours[16] = {0, 0x14A5, 0x6108, 0x7ED1, 0x7FE0, 0x10B8, 0x7FFF};
    EXPECT_EQ(FIG_addpalette(16, colours), 0u);
    const SpriteSet* people = FIG_spriteset(devdata::DEMO_SIDELINESET);
    const SpriteSet* markers = FIG_spriteset(devdata::DEMO_MARKERSET);
    EXPECT_NE(people, nullptr);
    EXPECT_NE(markers, nullptr);

    const int32_t ring[8][2] = {{0, 40}, {28, 28}, {40, 0}, {28, -28}, {0, -40}, {-28, -28}, {-40, 0}, {-28, 28}};
    for (uint16_t d = 0; d < 8; d++)
        figure(rig.layer, SPR_UPRIGHT, people, 0x300, ring[d][0], ring[d][1], uint16_t(512 * d));
    DisplayObject* leader = figure(rig.layer, SPR_UPRIGHT, people, 0x301, -45, -70, 2048, nullptr, 8);
    for (int32_t k = 1; k <= 3; k++) {
        DisplayObject* copy = figure(rig.layer, SPR_UPRIGHT, people, 0x301, -45 + 18 * k, -70, 0, leader);
        FIG_setdelay(copy, 8u * uint32_t(k));
    }
    DisplayObject* cursor = figure(rig.layer, SPR_FLAT, markers, 0x100, 0, 0, 0);
    FIG_setcolour(cursor, 240, 10, 10);
    FIG_setwidthscale(cursor, 3 * FIELD);
    FIG_setheightscale(cursor, 3 * FIELD);
    DisplayObject* shadow = figure(rig.layer, SPR_FLAT, markers, 0x102, 30, -25, 300);
    FIG_setalpha(shadow, 160);
    FIG_setwidthscale(shadow, FIELD);
    FIG_setheightscale(shadow, FIELD);

    for (int32_t f = 0; f < FRAMES; f++) {
        SPR_updatelayer(rig.layer, VIEW_frameticks);
        rig.frame();
    }
    support::PpmImage out;
    out.width = W;
    out.height = H;
    out.rgb = rig.packedrgb();
    rig.teardown();
    FIG_freepalettes();
    SPR_setview(nullptr);
    SPR_shutdown();
    SPR_setarchive(ARC_NONE);
    ARC_close(archive);
    return out;
}

support::PpmImage theirfigures()
{
    support::PpmImage image;
    const std::filesystem::path golden =
        std::filesystem::path(__FILE__).parent_path().parent_path() / "scene" / "golden" / "figures.ppm";
    EXPECT_TRUE(support::ppm_read(golden, support::PpmKind::ascii, &image)) << golden;
    return image;
}

// The cursor ring keeps its frame's colours here (this program stores the
// colour a figure is given but draws no pixel in it); the ball's shadow is
// darkened pixels here, a translucent quad there.
const std::vector<support::LikenessMask> FIGUREMASKS = {{96, 78, 192, 122, "uncoloured ring and shadow"}};

// The same scene agrees in about 95 % of the cells with a mean difference
// of 6.7, the camera turned by 3 degrees in 91.5 % and 9.3.
constexpr support::LikenessBounds FIGUREBOUNDS = {24, 0.93, 8.0};

TEST(SoftFigureLikeness, TheFiguresLookLikeTheOtherProgramsAndATurnedCameraDoesNot)
{
    const support::PpmImage theirs = theirfigures();
    for (Fault fault : {Fault::none, Fault::cameraturned}) {
        const support::Likeness like = support::likeness(figures(fault), theirs, FIGUREMASKS, FIGUREBOUNDS);
        EXPECT_EQ(like.alike, fault == Fault::none) << "fault " << int(fault) << ": " << support::describe(like);
    }
}

} // namespace
