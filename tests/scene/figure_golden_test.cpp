// Sprite figures of the demo sprite archive drawn headless through the
// Direct3D back end and the host's display stand-in, compared with a golden
// image: eight sideline figures around a centre, each seen from another of the
// eight directions (three of them mirrored), a walking template with three
// delayed copies, and a cursor ring and the ball's shadow lying flat.
#include "devdata/demoset.h"
#include "graphics/hw/ordertable.h"
#include "graphics/objtypes.h"
#include "scene/frame.h"
#include "scene/view.h"
#include "spritefixture.h"
#include "support/d3d_screen.h"
#include "support/golden.h"
#include "support/scene_cast.h"

namespace {

using namespace spritetest;

constexpr ViewportInit SCREEN = {256, 192, 16, 7, 56, 72, 600, 3};
constexpr int32_t FIELD = 1 << 16; // one field unit

// The camera: behind the centre and above it, looking down at it.
void camera(Viewport* view)
{
    const uint16_t angles[3] = {2048 - 700, 0, 0};
    VIEW_setangles(view, angles);
    view->worldx = 0;
    view->worldy = -2400;
    view->worldz = 1300;
}

class FigureScene : public SpriteTest {
protected:
    void SetUp() override
    {
        SpriteTest::SetUp();
        screen.start(256, 192);
    }
    void TearDown() override
    {
        FIG_freepalettes();
        screen.stop();
        SpriteTest::TearDown();
    }

    DisplayObject* figure(DisplayLayer* layer, uint16_t type, const SpriteSet* set, uint16_t id, int32_t x, int32_t y,
                          uint16_t heading, DisplayObject* leader = nullptr, uint32_t cache = 0)
    {
        DisplayObject* object = support::scene_figure(layer, type, set, id, x, y, heading, leader, cache, FIGC_TEX16);
        EXPECT_NE(object, nullptr);
        return object;
    }

    support::D3DScreen screen;
};

TEST_F(FigureScene, DemoFiguresMatchTheirGoldenImage)
{
    put("sprites.dat", devdata::demo_sprites());
    ArchiveHandle archive = ARC_open("sprites.dat", devdata::DEMO_SPRITEENTRIES * devdata::ARCHIVE_ENTRYBYTES);
    ASSERT_NE(archive, ARC_NONE);
    SPR_setarchive(archive);

    ASSERT_TRUE(screen.open());
    VIEW_init(&SCREEN);
    VIEW_setbackground(&VIEW_root, 40, 110, 40);
    OBJ_settypetable(&OBJ_gametypetable);
    Viewport* view = VIEW_create(1, 11);
    ASSERT_NE(view, nullptr);
    VIEW_setposition(view, 0, 0);
    VIEW_setsize(view, 256, 192);
    RENDER_setlayer(view->table, 13, OT_ALWAYS | OT_CLEARCOLOUR | OT_CLEARDEPTH | OT_DEPTHWRITE, OT_LESS);
    VIEW_setcallback(view, camera, nullptr);
    DisplayLayer* layer = OBJ_createlayer(0, 0, nullptr);
    VIEW_setdisplaylayer(view, layer);
    SPR_setview(view);
    FIG_lights = {};
    FIG_lightsreset();

    // The figures' colours: 0 clear, then dark, shirt, skin, face, back, light.
    FIG_initpalettes(2);
    const uint16_t colours[16] = {0, 0x14A5, 0x6108, 0x7ED1, 0x7FE0, 0x10B8, 0x7FFF};
    ASSERT_EQ(FIG_addpalette(16, colours), 0u);

    const SpriteSet* people = FIG_spriteset(devdata::DEMO_SIDELINESET);
    const SpriteSet* markers = FIG_spriteset(devdata::DEMO_MARKERSET);
    ASSERT_NE(people, nullptr);
    ASSERT_NE(markers, nullptr);

    // Eight standing figures on a circle, figure d seen from direction d.
    const int32_t ring[8][2] = {{0, 40}, {28, 28}, {40, 0}, {28, -28}, {0, -40}, {-28, -28}, {-40, 0}, {-28, 28}};
    for (uint16_t d = 0; d < 8; d++)
        figure(layer, SPR_UPRIGHT, people, 0x300, ring[d][0], ring[d][1], static_cast<uint16_t>(512 * d));
    // A walking template in front, its delayed copies beside it.
    DisplayObject* leader = figure(layer, SPR_UPRIGHT, people, 0x301, -45, -70, 2048, nullptr, 8);
    for (int32_t k = 1; k <= 3; k++) {
        DisplayObject* copy = figure(layer, SPR_UPRIGHT, people, 0x301, -45 + 18 * k, -70, 0, leader);
        FIG_setdelay(copy, 8u * uint32_t(k));
    }
    // A red cursor ring under the centre and the ball's shadow beside it.
    DisplayObject* cursor = figure(layer, SPR_FLAT, markers, 0x100, 0, 0, 0);
    FIG_setcolour(cursor, 240, 10, 10);
    FIG_setwidthscale(cursor, 3 * FIELD);
    FIG_setheightscale(cursor, 3 * FIELD);
    DisplayObject* shadow = figure(layer, SPR_FLAT, markers, 0x102, 30, -25, 300);
    FIG_setalpha(shadow, 160);
    FIG_setwidthscale(shadow, FIELD);
    FIG_setheightscale(shadow, FIELD);

    for (int frame = 0; frame < 24; frame++) {
        SPR_updatelayer(layer, VIEW_frameticks);
        VIEW_renderframe();
    }
    const std::vector<uint32_t> rgb = screen.lastframe();
    ASSERT_EQ(rgb.size(), 256u * 192u);
    const auto taken = reports();
    EXPECT_TRUE(taken.empty()) << (taken.empty() ? "" : taken.front());
    support::expectgolden(std::filesystem::path(__FILE__).parent_path() / "golden", "figures", rgb, 256, 192);
}

} // namespace
