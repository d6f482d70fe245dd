// pigskinsw's sprite figures of the demo sprite archive in the other
// program's figures scene, through this program's scene set-up (the 8-bit
// target, the game colour table, its view and buckets): eight sideline
// figures around a centre, each seen from another of the eight directions,
// a walking template with three delayed copies, and a cursor ring and the
// ball's shadow lying flat, compared with the other program's golden image
// of the same scene, as a whole and figure by figure.  The camera turned by
// 3 degrees, a figure left out and a figure turned by one octant must each
// fail the comparison.
#include "devdata/demoset.h"
#include "graphics/sprite.h"
#include "scene/figure.h"
#include "softbuild/scene_rig.h"
#include "support/likeness.h"
#include "support/scene_cast.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <filesystem>
#include <string>

namespace {

constexpr uint16_t W = 256, H = 192;
constexpr int32_t FIELD = 1 << 16; // one field unit
constexpr int32_t FRAMES = 24;

enum class Fault { none, cameraturned, figureleftout, octantoff };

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

// The ring's figures that the faults leave out and turn: the one behind
// the centre and the one seen from the side at the frame's right.
constexpr uint16_t LEFTOUT = 0, TURNED = 2;

// This program sizes a sprite by ((d + 32767) div (d + 1)) x 65536 div 3535
// at its depth d in a world of 4.0 units a field unit, the other program by
// (f + 32767) / (f + 1) x 65536 / 3885 in one of 4.8: at the same place this
// program's figures come out about a quarter larger here (259 against 207
// at the back of the ring), their feet on the same points.  The comparison
// gives them the other's size through their own width and height scales
// (205 for 256), so that each figure can be laid over his twin.
constexpr int32_t OTHERSIZE = -(51 << 8); // the scales' delta

DisplayObject* othersize(DisplayObject* figure)
{
    FIG_setwidthscale(figure, OTHERSIZE);
    FIG_setheightscale(figure, OTHERSIZE);
    return figure;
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
    for (uint16_t d = 0; d < 8; d++) {
        if (fault == Fault::figureleftout && d == LEFTOUT) continue;
        const uint16_t turn = fault == Fault::octantoff && d == TURNED ? 512 : 0;
        othersize(figure(rig.layer, SPR_UPRIGHT, people, 0x300, ring[d][0], ring[d][1], uint16_t(512 * d + turn)));
    }
    // The copies take the leader's scales with the rest of his figure.
    DisplayObject* leader = othersize(figure(rig.layer, SPR_UPRIGHT, people, 0x301, -45, -70, 2048, nullptr, 8));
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

// The figures' own colours (the palette above) that show a figure and
// which way it faces: shirt, skin, the face's marks and chest band, the
// back stripe.
constexpr uint32_t SHOWN[4] = {2, 3, 4, 5};

// How many pixels of a window show each of those colours: a pixel that is
// not the field's green counts for the figure colour nearest to it.
std::array<uint32_t, 4> colourcounts(const support::PpmImage& image, const support::LikenessMask& window)
{
    static constexpr uint16_t COLOURS[7] = {0, 0x14A5, 0x6108, 0x7ED1, 0x7FE0, 0x10B8, 0x7FFF};
    std::array<uint32_t, 4> counts = {};
    for (uint32_t y = window.top; y < window.bottom; ++y)
        for (uint32_t x = window.left; x < window.right; ++x) {
            const uint32_t p = image.rgb[size_t{y} * image.width + x];
            const int32_t r = int32_t(p >> 16 & 255), g = int32_t(p >> 8 & 255), b = int32_t(p & 255);
            if (g > r + 15 && g > b + 15) continue;
            uint32_t nearest = 1;
            int32_t best = INT32_MAX;
            for (uint32_t c = 1; c < 7; ++c) {
                const int32_t dr = r - (COLOURS[c] >> 10 & 31) * 8, dg = g - (COLOURS[c] >> 5 & 31) * 8,
                              db = b - (COLOURS[c] & 31) * 8;
                if (dr * dr + dg * dg + db * db < best) best = dr * dr + dg * dg + db * db, nearest = c;
            }
            for (uint32_t k = 0; k < 4; ++k)
                counts[k] += nearest == SHOWN[k];
        }
    return counts;
}

// The ring's figures clear of the ring and of each other, each in a window
// about him: behind the centre, the two behind on either side and the two
// seen from the side.  The sizes differ a little, the filtered textures of
// the other program blur the edges, so a window's counts agree when each
// differs by at most 4 or a quarter of the larger.
const support::LikenessMask WINDOWS[] = {
    {116, 46, 140, 82, "behind the centre"}, {88, 52, 108, 82, "behind, left"}, {146, 52, 166, 82, "behind, right"},
    {76, 62, 90, 98, "left side"},           {166, 62, 182, 98, "right side"},
};

bool samecolours(const support::PpmImage& mine, const support::PpmImage& theirs, const support::LikenessMask& window,
                 std::string* seen)
{
    const std::array<uint32_t, 4> a = colourcounts(mine, window), b = colourcounts(theirs, window);
    bool same = true;
    *seen += std::string("; ") + window.reason;
    for (uint32_t k = 0; k < 4; ++k) {
        const uint32_t larger = std::max(a[k], b[k]), smaller = std::min(a[k], b[k]);
        same = same && larger - smaller <= std::max(4u, larger / 4);
        *seen += " " + std::to_string(a[k]) + "/" + std::to_string(b[k]);
    }
    return same;
}

// The same scene agrees in about 97 % of the cells with a mean difference
// of 5.7, the camera turned by 3 degrees in 92.5 % and 8.6.
constexpr support::LikenessBounds FIGUREBOUNDS = {24, 0.93, 8.0};

TEST(SoftFigureLikeness, TheFiguresLookLikeTheOtherProgramsAndFaultsDoNot)
{
    const support::PpmImage theirs = theirfigures();
    for (Fault fault : {Fault::none, Fault::cameraturned, Fault::figureleftout, Fault::octantoff}) {
        const support::PpmImage mine = figures(fault);
        const support::Likeness whole = support::likeness(mine, theirs, FIGUREMASKS, FIGUREBOUNDS);
        bool alike = whole.alike;
        std::string seen = support::describe(whole);
        for (const support::LikenessMask& window : WINDOWS)
            alike = samecolours(mine, theirs, window, &seen) && alike;
        EXPECT_EQ(alike, fault == Fault::none) << "fault " << int(fault) << ": " << seen;
    }
}

} // namespace
