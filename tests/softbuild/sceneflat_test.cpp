// pigskinsw's flat scene objects: vertex-list quads as two 8-bit flat
// triangles (screen or projected at 4.0 world units a field unit, dropped at
// the near depth, half-bright colours), and text objects in the depth-sorted
// list drawn opaque at twice their size below their anchor.
#include "devdata/glyph_writer.h"
#include "graphics/objtypes.h"
#include "graphics/ordertable.h"
#include "graphics/palette.h"
#include "graphics/texpage.h"
#include "graphics/textobj.h"
#include "raster/fill.h"
#include "raster/setup.h"
#include "scene/matrix.h"
#include "scene/view.h"
#include "scene/vlist.h"
#include "softbuild/fill.h"
#include "softbuild/otable.h"
#include "softbuild/texstore.h"
#include "softbuild/vquad.h"
#include "support/heap_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

namespace {

constexpr uint32_t W = 160, H = 120;
constexpr uint8_t BACKGROUND = 0xEE;

uint32_t fourwide(uint32_t)
{
    return 4;
}

class SoftFlatTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        support::heap_start(16 << 20);
        PAL_init();
        RAST_targetdepth = 8;
        SW_initpages(0);
        OBJ_settypetable(&OBJ_gametypetable);
        layer = OBJ_createlayer(0, 0, nullptr);
        SW_initdepthlist();
        for (uint32_t i = 0; i < 4096; ++i)
            SW_colourindex[i] = static_cast<uint8_t>(i % 251);
        screen.assign(W * H, BACKGROUND);
        RAST_target = {screen.data(), static_cast<int32_t>(W), W, H};
        RAST_clipright = W;
        RAST_clipbottom = H;
        RENDER_resetcallbacks();
        table = RENDER_createotable(32, 1);
        ASSERT_NE(table, nullptr);
        view.table = table;
        VIEW_current = &view;
        font = devdata::make_label_font(9, 5, fourwide);
        const GlyphSet set{font.data(), static_cast<uint32_t>(font.size())};
        TXT_init(&set, &set);
    }
    void TearDown() override
    {
        VIEW_current = nullptr;
        RENDER_destroyotable(table);
        OBJ_shutdown();
        SW_freedepthlist();
        SW_freepages();
        PAL_shutdown();
        RAST_target = {};
        support::heap_stop(true);
    }
    // A camera at the field's origin looking down depth, depth away.
    static void cameraat(int32_t depth)
    {
        MTX_beginframe();
        const FixVec away = {0, 0, depth};
        MTX_translate(&away);
    }
    // One frame of the view's table: its objects drawn, then the buckets
    // and the pending depth-sorted records.
    void frame(std::initializer_list<DisplayObject*> objects)
    {
        RENDER_resetcallbacks();
        SW_cleartable(SW_table(table));
        for (DisplayObject* object : objects)
            OBJ_draw(object, table);
        SW_sortdepthlist(SW_table(table));
        SW_drawtable(SW_table(table));
    }
    uint32_t count(uint8_t index) const
    {
        return static_cast<uint32_t>(std::count(screen.begin(), screen.end(), index));
    }
    // The box of the pixels that are not the background: left, top, right
    // and bottom, exclusive; right 0 when there are none.
    std::array<uint32_t, 4> box() const
    {
        std::array<uint32_t, 4> b{W, H, 0, 0};
        for (uint32_t y = 0; y < H; ++y)
            for (uint32_t x = 0; x < W; ++x)
                if (screen[y * W + x] != BACKGROUND)
                    b = {std::min(b[0], x), std::min(b[1], y), std::max(b[2], x + 1), std::max(b[3], y + 1)};
        return b;
    }

    std::vector<uint8_t> screen, font;
    Viewport view{nullptr, 80, W, H, 0, 0, W, H};
    OrderingTable* table = nullptr;
    DisplayLayer* layer = nullptr;
};

VertexListRecord quadrecord(int32_t left, int32_t top, int32_t right, int32_t bottom, uint32_t flags)
{
    VertexListRecord r{};
    // 0 and 1 along the top edge, 2 and 3 along the bottom one.
    r.points[0] = {left, top, 0, 0};
    r.points[1] = {right, top, 0, 0};
    r.points[2] = {left, bottom, 0, 0};
    r.points[3] = {right, bottom, 0, 0};
    r.red = 255;
    r.green = 128;
    r.blue = 0;
    r.flags = flags;
    return r;
}

TEST_F(SoftFlatTest, ScreenQuadsFillTheirRectangleInTheColourIndexTablesEntry)
{
    const struct {
        uint32_t flags;
        uint8_t index;
    } cases[] = {
        {VLIST_SCREEN, 0xF80 % 251},
        {VLIST_SCREEN | VLIST_HALFBRIGHT, 0x740 % 251}, // (127, 64, 0)
        {VLIST_SCREEN | VLIST_TRANSLUCENT, 0xF80 % 251},
    };
    for (const auto& c : cases) {
        std::fill(screen.begin(), screen.end(), BACKGROUND);
        VertexListRecord r = quadrecord(10 << 16, 12 << 16, 50 << 16, 42 << 16, c.flags);
        DisplayObject* quad = OBJ_create(layer, VLIST_TYPE, &r);
        ASSERT_NE(quad, nullptr);
        frame({quad});
        // The two triangles tile the rectangle: every pixel once, no gap.
        EXPECT_EQ(count(c.index), 40u * 30u) << c.flags;
        EXPECT_EQ(box(), (std::array<uint32_t, 4>{10, 12, 50, 42})) << c.flags;
        OBJ_destroy(layer, quad);
    }
}

TEST_F(SoftFlatTest, ProjectedQuadsAreFourWorldUnitsAFieldUnitAndDroppedAtTheNearDepth)
{
    const struct {
        const char* name;
        int32_t depth;     // of the camera
        int32_t nearz;     // field z of corner 3
        uint32_t expected; // pixels filled
    } cases[] = {
        // 8 field units are 32 world units, 32 x 80 / 160 = 16 pixels at
        // depth 160.
        {"whole", 160 << 16, 0, 16 * 16},
        {"a corner at depth 128.0", 160 << 16, -(8 << 16), 0},
        {"a corner just beyond it", 160 << 16, -(8 << 16) + 1, 1},
        {"behind the camera", -(40 << 16), 0, 0},
    };
    for (const auto& c : cases) {
        std::fill(screen.begin(), screen.end(), BACKGROUND);
        cameraat(c.depth);
        VertexListRecord r = quadrecord(0, 0, 8 << 16, 8 << 16, 0);
        r.points[3].z = c.nearz;
        DisplayObject* quad = OBJ_create(layer, VLIST_TYPE, &r);
        ASSERT_NE(quad, nullptr);
        frame({quad});
        if (c.expected <= 1)
            EXPECT_EQ(count(0xF80 % 251) != 0, c.expected == 1) << c.name;
        else
            EXPECT_EQ(count(0xF80 % 251), c.expected) << c.name;
        OBJ_destroy(layer, quad);
    }
}

TEST_F(SoftFlatTest, TextsAreDrawnTwiceTheirSizeCentredBelowTheirAnchor)
{
    cameraat(100 << 16);
    DisplayObject* anchor = OBJ_create(layer, VLIST_TYPE, nullptr); // any object will do
    ASSERT_NE(anchor, nullptr);
    anchor->x = 2 << 16;
    FixPoint point = {8 << 16, 0, 0, 0}, centre;
    PROJ_projectpoints(&point, &centre, 1);
    const auto cx = static_cast<uint32_t>(centre.x >> 16), cy = static_cast<uint32_t>(centre.y >> 16);

    const struct {
        const char* text;
        uint8_t flags;
        bool anchored;
        std::array<uint32_t, 4> box; // of what is drawn
    } cases[] = {
        // 8 letters of 4 pixels and 2 more: a texture 48 wide, drawn 96.
        {"ABCDEFGH", 0, true, {cx - 48, cy + 14, cx + 48, cy + 28}},
        {"ABCDEFGH", TXT_LOWER, true, {cx - 48, cy + 30, cx + 48, cy + 44}},
        {"AB", 0, true, {cx - 16, cy + 14, cx + 16, cy + 28}},
        {"ABCDEFGH", 0, false, {W, H, 0, 0}},
        {nullptr, 0, true, {W, H, 0, 0}},
    };
    for (const auto& c : cases) {
        std::fill(screen.begin(), screen.end(), BACKGROUND);
        DisplayObject* text = OBJ_create(layer, TXT_TYPE, nullptr);
        ASSERT_NE(text, nullptr);
        TXT_settext(text, c.text, c.flags);
        if (c.anchored) TXT_setanchor(text, anchor);
        const auto* soft = static_cast<const SoftTextObjectInstance*>(text->instance);
        // Opaque: every texel is written, the background's too.
        if (soft->text.texture) TEX_fill(soft->text.texture, 0x5A5A5A5A, soft->text.width, soft->text.height);
        frame({text});
        EXPECT_EQ(box(), c.box) << (c.text ? c.text : "no text") << " " << int{c.flags};
        if (c.box[2]) {
            EXPECT_EQ(count(0x5A), (c.box[2] - c.box[0]) * (c.box[3] - c.box[1]));
        }
        OBJ_destroy(layer, text);
    }
}

TEST_F(SoftFlatTest, TextsAreSortedByTheirLastDepthAndHiddenBehindTheCamera)
{
    DisplayObject* anchor = OBJ_create(layer, VLIST_TYPE, nullptr);
    DisplayObject* text = OBJ_create(layer, TXT_TYPE, nullptr);
    ASSERT_NE(text, nullptr);
    TXT_settext(text, "AB", 0);
    TXT_setanchor(text, anchor);
    const auto* soft = static_cast<const SoftTextObjectInstance*>(text->instance);
    ASSERT_NE(soft->record, nullptr);
    cameraat(100 << 16);
    frame({text});
    EXPECT_NE(box()[2], 0u);
    EXPECT_EQ(soft->depthkey, 100);
    frame({text}); // the key of the last draw goes to the sorted record
    EXPECT_EQ(soft->record->key, 100);

    std::fill(screen.begin(), screen.end(), BACKGROUND);
    cameraat(-(5 << 16));
    frame({text});
    EXPECT_EQ(box()[2], 0u);
    // Made and destroyed again and again, texts give back their records.
    OBJ_destroy(layer, text);
    for (int i = 0; i < 2 * static_cast<int>(SW_SORTEDRECORDS); ++i) {
        DisplayObject* again = OBJ_create(layer, TXT_TYPE, nullptr);
        ASSERT_NE(static_cast<const SoftTextObjectInstance*>(again->instance)->record, nullptr) << i;
        OBJ_destroy(layer, again);
    }
    EXPECT_EQ(SW_depthlist(), nullptr);
}

} // namespace
