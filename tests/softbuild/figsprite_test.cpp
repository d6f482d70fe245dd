// pigskinsw's sprite figures: the view direction, the upright figure's near
// limit, size and mirroring, decoding a frame once (again after a colour),
// and the ground figure's keyed and shadow quads with their near limit.
#include "devdata/sprite_writer.h"
#include "graphics/display.h"
#include "graphics/objtypes.h"
#include "graphics/ordertable.h"
#include "graphics/palette.h"
#include "platform/build.h"
#include "raster/fill.h"
#include "raster/setup.h"
#include "raster/spans.h"
#include "scene/figure.h"
#include "scene/matrix.h"
#include "scene/proj.h"
#include "scene/sceneobj.h"
#include "scene/spritefixture.h"
#include "scene/view.h"
#include "softbuild/figure.h"
#include "softbuild/otable.h"
#include "softbuild/texstore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

namespace {

constexpr uint32_t W = 320, H = 240;
constexpr uint8_t BACKGROUND = 0xEE;
constexpr uint8_t LEFT = 0x31, RIGHT = 0x62; // the frame's two halves

class SoftFigureTest : public spritetest::SpriteTest {
protected:
    void SetUp() override
    {
        SpriteTest::SetUp();
        RAST_targetdepth = 8;
        RAST_initspans();
        SW_initpages(0);
        OBJ_settypetable(&OBJ_gametypetable);
        layer = OBJ_createlayer(0, 0, nullptr);
        SW_initdepthlist();
        screen.assign(W * H, BACKGROUND);
        RAST_target = {screen.data(), static_cast<int32_t>(W), W, H};
        RAST_clipright = W;
        RAST_clipbottom = H;
        saved = DISP_settings;
        DISP_settings.width = W;
        DISP_settings.height = H;
        for (uint32_t c = 0; c < 256; c++)
            PAL_shadeindex[SWFIG_SHADOWLEVEL][c] = static_cast<uint8_t>(c ^ 0x80);
        RENDER_resetcallbacks();
        table = RENDER_createotable(32, 1);
        ASSERT_NE(table, nullptr);
        view.table = table;
        view.scalex = view.scaley = 1.0f;
        view.worldz = 600;
        VIEW_current = &view;
        FIG_lights.count = 1;
        FIG_lights.angle[0] = 0;
        FIG_lights.sine[0] = 0;
        FIG_lights.cosine[0] = 65536;

        // One animation: direction d shows frame d, an 8 x 8 picture whose
        // left half is LEFT and right half RIGHT; direction 7 shows frame 0
        // mirrored.  Frame 8 is packed: 4-bit pixels widened to v x 17.
        devdata::SpriteSetData data;
        for (uint16_t d = 0; d < 7; d++)
            data.framewords.push_back(d);
        data.framewords.push_back(0x4000);
        for (int n = 0; n < 8; n++) {
            devdata::SpriteFrameData frame;
            frame.widthunit = 4;
            frame.height = 8;
            for (int p = 0; p < 64; p++)
                frame.pixels.push_back(p % 8 < 4 ? LEFT : RIGHT);
            data.frames.push_back(frame);
        }
        set = load({data})[0];
        ASSERT_NE(set, nullptr);
        // The pixels are game indices already: uploaded as they stand.
        for (uint32_t n = 0; n < set->framecount; n++)
            const_cast<uint8_t*>(set->data)[set->frames + n * SPR_FRAMEBYTES + 6] |= SWFRAME_GAMEINDEX;
    }
    void TearDown() override
    {
        VIEW_current = nullptr;
        RENDER_destroyotable(table);
        OBJ_shutdown();
        SW_freedepthlist();
        SW_freepages();
        DISP_settings = saved;
        RAST_target = {};
        SpriteTest::TearDown();
    }
    static void cameraat(int32_t depth)
    {
        MTX_beginframe();
        const FixVec away = {0, 0, depth};
        MTX_translate(&away);
    }
    DisplayObject* figure(uint32_t type, int16_t heading = 0)
    {
        FigureCreate record = {};
        record.set = set;
        record.heading = heading;
        DisplayObject* object = OBJ_create(layer, type, &record);
        EXPECT_NE(object, nullptr);
        return object;
    }
    static SoftFigureInstance* soft(DisplayObject* object)
    {
        return static_cast<SoftFigureInstance*>(object->instance);
    }
    void frame(DisplayObject* object)
    {
        std::fill(screen.begin(), screen.end(), BACKGROUND);
        RENDER_resetcallbacks();
        SW_cleartable(SW_table(table));
        OBJ_draw(object, table);
        SW_sortdepthlist(SW_table(table));
        SW_drawtable(SW_table(table));
    }
    uint32_t count(uint8_t index) const
    {
        return static_cast<uint32_t>(std::count(screen.begin(), screen.end(), index));
    }
    // Left, top, right, bottom (exclusive) of the pixels of an index; right
    // 0 when there are none.
    std::array<uint32_t, 4> box(uint8_t index) const
    {
        std::array<uint32_t, 4> b{W, H, 0, 0};
        for (uint32_t y = 0; y < H; ++y)
            for (uint32_t x = 0; x < W; ++x)
                if (screen[y * W + x] == index)
                    b = {std::min(b[0], x), std::min(b[1], y), std::max(b[2], x + 1), std::max(b[3], y + 1)};
        return b;
    }

    std::vector<uint8_t> screen;
    Viewport view{nullptr, 160, W, H, 0, 0, W, H};
    OrderingTable* table = nullptr;
    DisplayLayer* layer = nullptr;
    const SpriteSet* set = nullptr;
    DisplaySettings saved{};
};

TEST(SoftFigureDirection, OctantsTurnWithTheFigureAndAFlippedViewAddsFour)
{
    const struct {
        uint16_t camera, heading;
        bool flipped;
        uint32_t direction;
    } cases[] = {
        {0, 0, false, 0},    {0, 256, false, 0}, {0, 257, false, 1}, {0, 512, false, 1},  {0, 3840, false, 7},
        {1024, 0, false, 6}, {0, 0, true, 4},    {0, 512, true, 5},  {0, 3841, false, 0}, {4000, 3500, false, 7},
    };
    for (const auto& c : cases) {
        int32_t x = 5 << 16, y = -(3 << 16);
        EXPECT_EQ(FIG_direction(c.camera, c.heading, c.flipped, &x, &y), c.direction)
            << c.camera << " " << c.heading << " " << c.flipped;
        EXPECT_EQ(x, c.flipped ? -(5 << 16) : 5 << 16);
        EXPECT_EQ(y, c.flipped ? 3 << 16 : -(3 << 16));
    }
}

TEST(SoftFigureDirection, SizeFactorOfTheDepth)
{
    EXPECT_EQ(FIG_depthfactor(1000), 611);
    EXPECT_EQ(FIG_depthfactor(226), 145 * 65536 / 3535);
    EXPECT_EQ(FIG_depthfactor(32767), 1 * 65536 / 3535);
}

TEST_F(SoftFigureTest, UprightFiguresStopAtDepth225AndMirroredFramesReflectOnePixelLeft)
{
    DisplayObject* object = figure(SPR_UPRIGHT);
    OBJ_show(object);
    const struct {
        int32_t depth;
        int16_t heading; // direction 7 is frame 0 mirrored
        bool drawn;
    } cases[] = {{225, 0, false}, {226, 0, true}, {1000, 0, true}, {1000, 3584, true}};
    std::array<uint32_t, 4> plain{};
    for (const auto& c : cases) {
        cameraat(c.depth << 16);
        FIG_setheading(object, c.heading);
        frame(object);
        EXPECT_EQ(count(LEFT) != 0, c.drawn) << c.depth;
        if (!c.drawn) continue;
        const auto left = box(LEFT), right = box(RIGHT);
        // k = 611 at depth 1000: 8 texels drawn 611 / 256 wide, about 19.
        if (c.depth == 1000) {
            const uint32_t across = std::max(left[2], right[2]) - std::min(left[0], right[0]);
            EXPECT_NEAR(double(across), 8 * 611 / 256.0, 1.0);
        }
        if (c.heading == 0) {
            EXPECT_LT(left[0], right[0]);
            plain = {left[0], right[2], 0, 0};
        } else {
            // The same picture reflected about the line one pixel left of
            // the projected point (x 160): the halves swap sides, and an
            // edge at x maps to 2 x 159 - x.
            EXPECT_GT(left[0], right[0]);
            EXPECT_EQ(plain[0] + left[2], 2u * (W / 2 - 1));
            EXPECT_EQ(plain[1] + right[0], 2u * (W / 2 - 1));
        }
    }
    EXPECT_EQ(soft(object)->depthkey, 1000);
}

TEST_F(SoftFigureTest, AFrameIsDecodedOnceUntilAColourOrPaletteAsksAgain)
{
    DisplayObject* object = figure(SPR_UPRIGHT);
    OBJ_show(object);
    cameraat(1000 << 16);
    const Texture* texture = soft(object)->texture;
    ASSERT_NE(texture, nullptr);
    const struct {
        const char* name;
        void (*change)(DisplayObject*);
        bool uploaded;
    } cases[] = {
        {"the same frame", [](DisplayObject* o) { FIG_selectframe(o, 0); }, false},
        {"a colour", [](DisplayObject* o) { FIG_setcolour(o, 1, 2, 3); }, true},
        {"the same palette", [](DisplayObject* o) { FIG_setpalette(o, 0); }, false},
        {"another palette", [](DisplayObject* o) { FIG_setpalette(o, 1); }, true},
        {"nothing", [](DisplayObject*) {}, false},
    };
    for (const auto& c : cases) {
        // Texels overwritten behind the figure's back show whether the next
        // draw uploads the frame again.
        TEX_fill(soft(object)->texture, 0x09090909, 8, 8);
        c.change(object);
        frame(object);
        EXPECT_EQ(count(LEFT) != 0, c.uploaded) << c.name;
        EXPECT_EQ(count(0x09) != 0, !c.uploaded) << c.name;
        // The pool hands the record given back last: the figure keeps one.
        EXPECT_EQ(soft(object)->texture, texture) << c.name;
    }
}

TEST_F(SoftFigureTest, CopiesDrawTheirTemplatesCurrentTexture)
{
    DisplayObject* source = figure(SPR_UPRIGHT);
    FigureCreate record = {};
    record.templateobject = source;
    DisplayObject* copy = OBJ_create(layer, SPR_UPRIGHT, &record);
    ASSERT_NE(copy, nullptr);
    OBJ_show(copy);
    cameraat(1000 << 16);
    TEX_fill(soft(source)->texture, 0x44444444, 8, 8);
    frame(copy);
    EXPECT_GT(count(0x44), 0u);
    EXPECT_EQ(soft(copy)->buffer, soft(source)->buffer);
    OBJ_destroy(layer, copy);
    // A copy frees nothing of its template's.
    EXPECT_NE(soft(source)->texture, nullptr);
    frame(source);
    EXPECT_GT(count(0x44), 0u);
}

TEST_F(SoftFigureTest, GroundFiguresKeyTexelZeroOrShadeAndDropANearCorner)
{
    // The frame's right half transparent.
    for (uint32_t n = 0; n < 8; n++) {
        SpriteFrame f;
        ASSERT_TRUE(SPR_frame(set, n, &f));
        uint8_t* pixels = const_cast<uint8_t*>(f.pixels);
        for (int p = 0; p < 64; p++)
            if (p % 8 >= 4) pixels[p] = 0;
    }
    const struct {
        const char* name;
        int32_t depth; // of the camera; the figure lies 4.0 nearer
        bool shadow, tiny;
        uint32_t texels, shaded;
    } cases[] = {
        {"keyed", 200, false, false, 1, 0},
        {"shadow", 200, true, false, 0, 1},
        {"corners at depth 1.0", 5, false, true, 0, 0},
        {"corners at depth 2.0", 6, false, true, 1, 0},
    };
    for (const auto& c : cases) {
        DisplayObject* object = figure(SPR_FLAT);
        OBJ_show(object);
        if (c.shadow) FIG_setshadowstyle(object);
        if (c.tiny) {
            // 1/256 of the size: the quad stays on the screen this near.
            FIG_setwidthscale(object, -(255 << 8));
            FIG_setheightscale(object, -(255 << 8));
        }
        cameraat(c.depth << 16);
        frame(object);
        EXPECT_EQ(count(LEFT) != 0, c.texels != 0) << c.name;
        EXPECT_EQ(count(BACKGROUND ^ 0x80) != 0, c.shaded != 0) << c.name;
        if (c.texels && c.depth == 200) {
            // Texel 0 is keyed: only the left half shows.
            const auto b = box(LEFT);
            EXPECT_EQ(count(LEFT), (b[2] - b[0]) * (b[3] - b[1])) << c.name;
            EXPECT_EQ(count(LEFT) + count(BACKGROUND), W * H) << c.name;
        }
        OBJ_destroy(layer, object);
    }
}

TEST_F(SoftFigureTest, TheSceneBuildsNoSidelineFigures)
{
    // The sideline figures' set (3) is there: only the build says no.
    devdata::SpriteSetData data;
    data.framewords.assign(8, 0);
    devdata::SpriteFrameData frame;
    frame.widthunit = 1;
    frame.height = 1;
    frame.pixels = {1, 1};
    data.frames.push_back(frame);
    ASSERT_NE(load({data, data, data, data})[3], nullptr);
    EXPECT_FALSE(BUILD_variant.sidelinefigures);
    DisplayObject stale{};
    for (auto& side : SCENE_sideline.figures)
        for (DisplayObject*& slot : side)
            slot = &stale;
    const uint32_t live = FIG_livecount;
    SCENE_buildsidelines();
    for (const auto& side : SCENE_sideline.figures)
        for (const DisplayObject* slot : side)
            EXPECT_EQ(slot, nullptr);
    EXPECT_EQ(FIG_livecount, live);
}

} // namespace
