// What pigskinsw's shared services do without a 3D device: the system error
// box holds the loading screen but releases no display device, a palette
// change leaves the texels already in the pages as they were, a text
// object's palette keeps its first colour (the background of opaque text),
// and an edge pointer's target anywhere on the 640 x 480 screen counts as on
// screen.
#include "graphics/object.h"
#include "graphics/objtypes.h"
#include "graphics/palette.h"
#include "graphics/textobj.h"
#include "host/window.h"
#include "platform/app.h"
#include "platform/app/loading.h"
#include "platform/build.h"
#include "platform/disc.h"
#include "raster/setup.h"
#include "scene/edge.h"
#include "scene/figure.h"
#include "softbuild/figure.h"
#include "softbuild/otable.h"
#include "softbuild/texstore.h"
#include "support/heap_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> held;

TEST(SoftHolds, TheSystemErrorBoxHoldsTheLoadingScreenAndNoDevice)
{
    EXPECT_EQ(APP_holds.displaysuspend, nullptr);
    EXPECT_EQ(APP_holds.displayresume, nullptr);
    // The loading screen's file sets its holds (named here so that it is linked).
    EXPECT_EQ(APP_holds.loadsuspend, &LOAD_suspend);
    EXPECT_EQ(APP_holds.loadresume, &LOAD_resume);
    const AppHolds saved = APP_holds;
    APP_holds.loadsuspend = [] { held.push_back("load suspend"); };
    APP_holds.loadresume = [] { held.push_back("load resume"); };
    const auto gamebox = DISC_gameboxhook;
    DISC_gameboxhook = nullptr; // the system box, as before the front end's boxes exist
    held.clear();
    HOST_msgboxscript({HOST_IDRETRY});
    EXPECT_EQ(DISC_errorbox(HOST_DRIVE_FIXED, DISC_READFAILED), DISC_RETRY);
    DISC_gameboxhook = gamebox;
    APP_holds = saved;
    EXPECT_EQ(held, (std::vector<std::string>{"load suspend", "load resume"}));
    EXPECT_EQ(HOST_msgboxtaken().size(), 1u);
}

TEST(SoftPalettes, APaletteChangeLeavesTheTexelsInThePages)
{
    support::heap_start(16 << 20);
    PAL_init();
    RAST_targetdepth = 8;
    SW_initpages(0);
    uint32_t entries[256];
    for (uint32_t i = 0; i < 256; ++i)
        entries[i] = 0xFF000000u | i * 0x010101u;
    PaletteDesc desc = {PAL_REDMASK, 0x0000FF00, 0x000000FF, 0xFF000000, 256, 32, entries};
    const PaletteHandle palette = PAL_create(&desc);
    ASSERT_GE(palette, 0);
    Texture* t = TEX_create(4, 2, 0, nullptr);
    ASSERT_NE(t, nullptr);
    PixelFormat format = page_format8;
    format.palette = palette;
    const uint8_t indices[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    ASSERT_EQ(TEX_upload(t, indices, 4, &format), 1u);
    const uint8_t* page = SW_page8(t->page);
    const std::vector<uint8_t> before(page, page + 65536);
    for (uint32_t i = 0; i < 256; ++i)
        entries[i] = 0xFF000000u | (255 - i) << 16;
    EXPECT_NE(PAL_setentries(palette, 0, 256, &desc), 0);
    EXPECT_EQ(std::vector<uint8_t>(page, page + 65536), before);
    SW_freepages();
    PAL_shutdown();
    support::heap_stop(true);
}

TEST(SoftPalettes, ATextPaletteKeepsItsFirstColourAsTheBackground)
{
    support::heap_start(16 << 20);
    PAL_init();
    SW_initdepthlist();
    OBJ_settypetable(&OBJ_gametypetable);
    DisplayLayer* layer = OBJ_createlayer(0, 0, nullptr);
    DisplayObject* text = OBJ_create(layer, TXT_TYPE, nullptr);
    ASSERT_NE(text, nullptr);
    uint16_t colours[16];
    for (uint16_t i = 0; i < 16; ++i)
        colours[i] = static_cast<uint16_t>(0x7FFF - i);
    colours[0] = colours[5] = 0x001F; // red, as the first and a later colour
    TXT_setpalette(text, colours);
    const auto* own = static_cast<TextObjectInstance*>(text->instance);
    EXPECT_TRUE(own->flags & TXT_PALETTECHANGED);
    const auto* entries = static_cast<const uint32_t*>(PAL_get(own->palette)->entries);
    EXPECT_NE(entries[0], 0u);
    EXPECT_EQ(entries[0], entries[5]);
    EXPECT_EQ(entries[1], 0xFFF0F8F8u);
    OBJ_shutdown();
    SW_freedepthlist();
    PAL_shutdown();
    support::heap_stop(true);
}

TEST(SoftEdgePointer, ATargetOnTheWholeScreenIsInsideBeforeTheBoxTest)
{
    // A box smaller than the screen, so that the pigskin3d test would place
    // an arrow for each of these points.
    const EdgeBox box = {100, 100, 540, 380};
    const struct {
        int32_t x, y;
        uint32_t direction;
        int32_t ax, ay; // the arrow; unwritten (-7) for a target on the screen
    } cases[] = {
        {640, 480, EDGE_INSIDE, -7, -7}, {0, 0, EDGE_INSIDE, -7, -7}, {20, 400, EDGE_INSIDE, -7, -7},
        {641, 240, 2, 540 - 12, 240},    {-1, 240, 6, 100 + 12, 240}, {300, 481, 4, 300, 380 - 6},
    };
    for (const auto& c : cases) {
        int32_t ax = -7, ay = -7;
        EXPECT_EQ(EDGE_place(c.x, c.y, box, 12, &ax, &ay), c.direction) << c.x << "," << c.y;
        EXPECT_EQ(ax, c.ax) << c.x << "," << c.y;
        EXPECT_EQ(ay, c.ay) << c.x << "," << c.y;
    }
}

TEST(SoftOfficials, TheSidelineMarkersAreScaledTo120AndConvertedToGamePaletteIndices)
{
    EXPECT_EQ(FIG_scalefromdelta(BUILD_variant.sidelinescale), 120);
    EXPECT_EQ(FIG_scalefromdelta(-26214), 153); // the other program's markers
    EXPECT_EQ(BUILD_variant.sidelineflags, SWFIG_CONVERT);
}

} // namespace
