// pigskinsw's two-endpoint line: drawn in palette index 9 from bucket 20,
// 16 world units beside its endpoints when the first endpoint faces along
// one side or the other, mirrored in a flipped view, and cut where it runs
// behind the near plane.
#include "graphics/objtypes.h"
#include "platform/rand.h"
#include "scene/vlist.h"
#include "sceneparts.h"

#include <array>

namespace {

using swtest::BACKGROUND;
using swtest::H;
using swtest::ONE;
using swtest::W;

constexpr uint8_t LINE = 9;

uint16_t heading = 0;

uint16_t headingof(const DisplayObject*)
{
    return heading;
}

class SoftTwoEndTest : public swtest::SceneParts {
protected:
    void SetUp() override
    {
        members.assign(1, devdata::stored_member({}));
        SceneParts::SetUp();
        savedhook = TWOEND_headinghook;
        TWOEND_headinghook = headingof;
        heading = 0;
        RAND_setseed(5);
        view.focal = 400;
    }
    void TearDown() override
    {
        TWOEND_headinghook = savedhook;
        SceneParts::TearDown();
    }
    // A line from field x -10 to +10 (40 world units each way) at field
    // y0 to y1, seen from depth 400 world units with the view's focal length
    // 400: a world unit is a pixel.
    DisplayObject* line(int32_t y0, int32_t y1)
    {
        ends[0].x = -10 * ONE;
        ends[1].x = 10 * ONE;
        ends[0].y = y0;
        ends[1].y = y1;
        TwoEndpointRecord record{&ends[0], &ends[1]};
        return OBJ_create(layer, TWOEND_TYPE, &record);
    }
    void frame(DisplayObject* object)
    {
        clear();
        RENDER_resetcallbacks();
        SW_cleartable(SW_table(table));
        OBJ_draw(object, table);
        SW_drawtable(SW_table(table));
    }
    // Left, top, right, bottom (exclusive) of the line's pixels; right 0
    // when none; false when another colour was drawn.
    std::array<uint32_t, 4> box(bool& onecolour) const
    {
        std::array<uint32_t, 4> b{W, H, 0, 0};
        onecolour = true;
        for (uint32_t y = 0; y < H; ++y)
            for (uint32_t x = 0; x < W; ++x) {
                const uint8_t p = pixel(int32_t(x), int32_t(y));
                if (p == BACKGROUND) continue;
                onecolour = onecolour && p == LINE;
                b = {std::min(b[0], x), std::min(b[1], y), std::max(b[2], x + 1), std::max(b[3], y + 1)};
            }
        return b;
    }

    DisplayObject ends[2]{};
    uint16_t (*savedhook)(const DisplayObject*) = nullptr;
};

TEST_F(SoftTwoEndTest, TheLineSitsBesideItsEndsByTheFirstOnesHeadingAndMirrorsInAFlippedView)
{
    DisplayObject* object = line(0, 0);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(hung(object), std::vector<uint32_t>{20});
    struct Case {
        uint16_t heading;
        bool flipped;
        int32_t left; // the exact first point's column
    } cases[] = {
        {0, false, 80 - 40},         {1024, false, 80 - 40 + 16}, {1279, false, 80 - 40 + 16},
        {3072, false, 80 - 40 - 16}, {3327, false, 80 - 40 - 16}, {1280, false, 80 - 40},
        {0, true, 80 + 40},          {1024, true, 80 + 40 - 16},  {3072, true, 80 + 40 + 16},
    };
    for (const Case& c : cases) {
        heading = c.heading;
        view.flags2 = c.flipped ? VIEW_FLIPPED : 0;
        MTX_beginframe();
        const FixVec away = {0, 0, 400 * ONE};
        MTX_translate(&away);
        // Two frames: the first moves the drawn points to where this case's
        // targets are, the second draws from there.
        frame(object);
        frame(object);
        bool onecolour = false;
        const auto b = box(onecolour);
        EXPECT_TRUE(onecolour) << c.heading;
        // Point 0 lies on its target; the far end wanders up to 3 units.
        const uint32_t first = c.flipped ? b[2] - 1 : b[0];
        EXPECT_EQ(int32_t(first), c.left) << c.heading << (c.flipped ? " flipped" : "");
        // The far end is within 3 units of its target, and the filler leaves
        // out a segment's last pixel.
        const uint32_t far = c.flipped ? b[0] : b[2] - 1;
        EXPECT_NEAR(double(far), double(c.flipped ? c.left - 80 : c.left + 80), 4.0) << c.heading;
        EXPECT_EQ(b[3] - b[1], 1u) << c.heading; // along y nothing lags: one row
    }
    view.flags2 = 0;
}

TEST_F(SoftTwoEndTest, SegmentsBehindTheNearPlaneAreSkippedAndTheOthersDrawn)
{
    // Seen from above the field's y axis, looking along it: y is depth.
    const auto from = [](int32_t z) {
        MTX_beginframe();
        MTX_rotatex(1024);
        const FixVec away = {0, 0, z};
        MTX_translate(&away);
    };
    struct Case {
        int32_t y0, y1;
        bool drawn;
    } cases[] = {{-250 * ONE, -100 * ONE, false}, {-250 * ONE, 250 * ONE, true}, {100 * ONE, 250 * ONE, true}};
    for (const Case& c : cases) {
        DisplayObject* object = line(c.y0, c.y1);
        ASSERT_NE(object, nullptr);
        from(20 * ONE);
        frame(object);
        bool onecolour = false;
        const auto b = box(onecolour);
        EXPECT_EQ(b[2] != 0, c.drawn) << c.y0 << " " << c.y1;
        EXPECT_TRUE(onecolour);
        OBJ_destroy(layer, object);
    }
}

} // namespace
