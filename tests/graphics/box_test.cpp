// Box objects (display type 17): creation and the setters, the callbacks each
// kind hangs, the plain outline's four lines, the marching outline's dashed
// edges on 640 x 480 and 800 x 600 screens, and the phase's advance and wrap.
#include "graphics/box.h"
#include "graphics/display.h"
#include "graphics/framepool.h"
#include "graphics/hw/ordertable.h"
#include "graphics/objtypes.h"
#include "platform/heap.h"
#include "scene/frame.h"
#include "scene/view.h"
#include "support/heap_fixture.h"
#include "support/screen_fixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// The value 1.0 in 16.16 fixed point, the form line ends, depths and the phase are compared in.
// Half a pixel is ONE / 2 = 32768.
constexpr int32_t ONE = 1 << 16;
// record() puts this depth in each box and frame() reads only this bucket, so a box given another
// depth would seem to draw nothing.
constexpr uint8_t BUCKET = 40;

// The values are copied out of a packet because frame() resets the packet store on its next call,
// while a test may still be comparing the lines of the last one.
struct Line {
    int32_t x0, y0, x1, y1;
    PacketColour c0, c1;
    int32_t depth0, depth1;
};

class BoxTest : public ::testing::Test {
protected:
    // The heap comes first, as the layer and the objects need it, and the globals are saved before
    // screen() and the tick count change them.
    void SetUp() override
    {
        support::heap_start(2 << 20, 512);
        OBJ_settypetable(&OBJ_fetypetable);
        layer = OBJ_createlayer(0, 0, nullptr);
        table = support::viewtable_open(&view, 256, 5);
        ASSERT_NE(table, nullptr);
        saved = DISP_settings;
        savedticks = VIEW_frameticks;
        screen(640, 480);
        // With one tick a frame, speed / divisor is directly the number of pixels the phase moves
        // in a frame.
        VIEW_frameticks = 1;
    }

    // Undoes SetUp from the end backwards. The heap stops last, after the table and the objects
    // have been given up.
    void TearDown() override
    {
        VIEW_frameticks = savedticks;
        DISP_settings = saved;
        support::viewtable_close(table);
        OBJ_shutdown();
        support::heap_stop(true);
    }

    // Changes only the size in DISP_settings. The expected shift of a box is half of what the
    // screen has over 640 x 480: for 800 x 600 that is 160 / 2 = 80 across and 120 / 2 = 60 down.
    static void screen(uint32_t width, uint32_t height)
    {
        DISP_settings.width = width;
        DISP_settings.height = height;
    }

    // Covers x 182 to 586 and y 200 to 343. The two colours differ in every component, so a
    // swapped ramp can't pass, and speed 0 keeps the phase at 0. The phase itself is left out
    // because BOX_create clears it.
    static BoxPrimInstance record(uint32_t kind)
    {
        BoxPrimInstance r;
        r.kind = kind;
        r.first = {200, 100, 50};
        r.second = {10, 20, 30};
        r.x = 182;
        r.y = 200;
        r.width = 404;
        r.height = 143;
        r.speed = 0;
        r.divisor = 4;
        r.dashlength = 8;
        r.depth = BUCKET;
        return r;
    }

    // Takes the record by reference and may be given a temporary, since creation copies it into
    // the object's own instance.
    DisplayObject* box(const BoxPrimInstance& r)
    {
        DisplayObject* object = OBJ_create(layer, BOX_TYPE, &r);
        EXPECT_NE(object, nullptr);
        return object;
    }

    // Gives the live instance, not a copy, so a phase read after frame() is the one that frame
    // left. The cast holds only for objects made with BOX_TYPE.
    static BoxPrimInstance* instance(DisplayObject* object) { return static_cast<BoxPrimInstance*>(object->instance); }

    // One frame: the object's draw, its callbacks, and the lines it put into
    // its bucket in the order they were made.
    std::vector<Line> frame(DisplayObject* object)
    {
        // Without these four resets the callbacks and lines of the previous frame would be run and
        // counted again.
        RENDER_clearcallbacks(table);
        RENDER_resetbuckets(table);
        RENDER_resetpackets();
        RENDER_resetcallbacks();
        // Drawing the object only hangs a callback on the layer. The lines appear when the loop
        // below runs the routines.
        OBJ_draw(object, table);
        for (DrawCallback* c = table->layer[BOX_LAYER].callbacks; c; c = c->next)
            c->routine(c->object);
        std::vector<Line> lines;
        // The bucket's list has the newest packet first and ends at a sentinel, not at null.
        for (RenderPacket* p = table->bucket[BUCKET]; p != RENDER_sentinel(); p = RENDER_nextpacket(p)) {
            EXPECT_EQ(p->type, PACKET_LINE);
            const auto* l = reinterpret_cast<const PacketLine*>(p);
            // Inserting at the front turns the newest-first list back into the order of making,
            // which the tests index into.
            lines.insert(lines.begin(), {l->points[0].x, l->points[0].y, l->points[1].x, l->points[1].y, l->colours[0],
                                         l->colours[1], l->points[0].depth, l->points[1].depth});
        }
        return lines;
    }

    // The lines of one edge: horizontal ones at y, or vertical ones at x.
    static std::vector<Line> row(const std::vector<Line>& lines, int32_t y)
    {
        // Both ends must lie on y, so a vertical edge that merely touches the row at a corner
        // stays out. Lines of no length are left out too, and then show up as a difference in the
        // total count.
        std::vector<Line> out;
        for (const Line& l : lines)
            if (l.y0 == y * ONE && l.y1 == y * ONE && l.x0 != l.x1) out.push_back(l);
        return out;
    }
    static std::vector<Line> column(const std::vector<Line>& lines, int32_t x)
    {
        std::vector<Line> out;
        for (const Line& l : lines)
            if (l.x0 == x * ONE && l.x1 == x * ONE && l.y0 != l.y1) out.push_back(l);
        return out;
    }

    // Checks that the lines run one after the other along the edge, from
    // start to end, none longer than the dash; gives the first line's length.
    static int32_t continuous(const std::vector<Line>& lines, bool horizontal, int32_t start, int32_t end, int32_t dash)
    {
        // An EXPECT is used because an ASSERT can't stand in a function that returns a value. The
        // test below it then keeps front() from being called on an empty list.
        EXPECT_FALSE(lines.empty());
        if (lines.empty()) return 0;
        // Holds where the next line has to begin. Any gap, overlap or change of order makes a
        // line's start differ from it.
        int32_t at = start * ONE;
        for (const Line& l : lines) {
            const int32_t from = horizontal ? l.x0 : l.y0, to = horizontal ? l.x1 : l.y1;
            EXPECT_EQ(from, at);
            EXPECT_GT(to, from);
            EXPECT_LE(to - from, dash * ONE);
            at = to;
        }
        // Only the sum has to come out even with the edge, so the last dash may be cut short.
        EXPECT_EQ(at, end * ONE);
        const Line& first = lines.front();
        return horizontal ? first.x1 - first.x0 : first.y1 - first.y0;
    }

    // A box colour carries no alpha, so the packet's alpha is held to 255, fully opaque.
    static bool same(PacketColour c, BoxColour b)
    {
        return c.red == b.red && c.green == b.green && c.blue == b.blue && c.alpha == 255;
    }

    DisplayLayer* layer = nullptr;
    OrderingTable* table = nullptr;
    Viewport view{nullptr, 320, 640, 480, 0, 0, 640, 480};
    DisplaySettings saved{};
    uint16_t savedticks = 0;
};

TEST_F(BoxTest, CreateCopiesTheRecordAndClearsThePhase)
{
    EXPECT_EQ(BOX_instancebytes, sizeof(BoxPrimInstance));
    BoxPrimInstance r = record(BOX_MARCHING);
    r.speed = 3;
    r.phase = 12345;
    DisplayObject* object = box(r);
    // Every field creation should reset is made dirty first, and BOX_create is then called
    // directly on the used object, so zeros left over from a fresh allocation can't hide a missing
    // reset.
    object->flags = 0xFF;
    object->scriptflags = 0x0F;
    object->value = 9;
    object->x = object->y = object->z = 4;
    object->motion[2] = 7;
    BOX_create(object, &r);
    EXPECT_EQ(object->flags, OBJ_VISIBLE);
    EXPECT_EQ(object->scriptflags, 0);
    EXPECT_EQ(object->value, 0);
    EXPECT_EQ(object->x + object->y + object->z, 0);
    EXPECT_EQ(object->motion[2], 0);
    const BoxPrimInstance* b = instance(object);
    EXPECT_EQ(b->kind, BOX_MARCHING);
    EXPECT_EQ(b->x, 182);
    EXPECT_EQ(b->height, 143);
    EXPECT_EQ(b->speed, 3);
    EXPECT_EQ(b->dashlength, 8);
    EXPECT_EQ(b->depth, BUCKET);
    EXPECT_EQ(b->second.blue, 30);
    // The record asked for 12345, which shows that the phase is the one field not taken over from
    // it.
    EXPECT_EQ(b->phase, 0);
}

TEST_F(BoxTest, SettersChangeTheInstance)
{
    DisplayObject* object = box(record(BOX_PLAIN));
    EXPECT_EQ(BOX_setposition(object, -5, 17), instance(object));
    // Starting from 0, values the tests never set, so a getter that wrote nothing would fail.
    int16_t x = 0, y = 0;
    BOX_getposition(object, &x, &y);
    EXPECT_EQ(x, -5);
    EXPECT_EQ(y, 17);
    EXPECT_EQ(BOX_setsecondcolour(object, 1, 2, 3), instance(object));
    EXPECT_EQ(instance(object)->second.green, 2);
    BOX_setfirstcolour(object, 4, 5, 6);
    EXPECT_EQ(instance(object)->first.blue, 6);
    BOX_setsize(object, 30, 40);
    int16_t w = 0, h = 0;
    BOX_getsize(object, &w, &h);
    EXPECT_EQ(w, 30);
    EXPECT_EQ(h, 40);
}

TEST_F(BoxTest, EachKindHangsItsCallbackOnLayerThree)
{
    // The last two kinds are neither plain nor marching: they must hang no callback rather than
    // fall back to one of the others.
    const struct {
        uint32_t kind;
        void (*routine)(void*);
    } cases[] = {{BOX_PLAIN, BOX_drawplain}, {BOX_MARCHING, BOX_drawmarching}, {2, nullptr}, {0xFFFFFFFF, nullptr}};
    for (const auto& c : cases) {
        DisplayObject* object = box(record(c.kind));
        // The table outlives the rounds of the loop, so a callback from the round before would
        // otherwise be taken for this one.
        RENDER_clearcallbacks(table);
        OBJ_draw(object, table);
        const DrawCallback* hung = table->layer[BOX_LAYER].callbacks;
        if (c.routine) {
            ASSERT_NE(hung, nullptr) << c.kind;
            EXPECT_EQ(hung->routine, c.routine);
            EXPECT_EQ(hung->object, object);
        } else {
            EXPECT_EQ(hung, nullptr) << c.kind;
            EXPECT_TRUE(frame(object).empty());
        }
        // Hidden, no kind hangs anything.
        RENDER_clearcallbacks(table);
        OBJ_hide(object);
        OBJ_draw(object, table);
        EXPECT_EQ(table->layer[BOX_LAYER].callbacks, nullptr);
        OBJ_destroy(layer, object);
    }
}

TEST_F(BoxTest, PlainOutlinesDrawFourShadedLines)
{
    const struct {
        uint32_t width, height;
        int32_t dx, dy;
    } screens[] = {{640, 480, 0, 0}, {800, 600, 80, 60}, {1024, 768, 192, 144}};
    for (const auto& s : screens) {
        screen(s.width, s.height);
        BoxPrimInstance r = record(BOX_PLAIN);
        r.x = 100;
        r.y = 50;
        r.width = 200;
        r.height = 100;
        DisplayObject* object = box(r);
        const auto lines = frame(object);
        ASSERT_EQ(lines.size(), 4u);
        const int32_t l = 100 + s.dx, t = 50 + s.dy, rt = 300 + s.dx, b = 150 + s.dy;
        // The outline starts at the top right and runs left, down, right and up, each line
        // beginning where the last one ended. The far edges are at x + width and y + height: 100 +
        // 200 = 300 and 50 + 100 = 150.
        const int32_t ends[4][4] = {{rt, t, l, t}, {l, t, l, b}, {l, b, rt, b}, {rt, b, rt, t}};
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(lines[i].x0, ends[i][0] * ONE) << i;
            EXPECT_EQ(lines[i].y0, ends[i][1] * ONE) << i;
            EXPECT_EQ(lines[i].x1, ends[i][2] * ONE) << i;
            EXPECT_EQ(lines[i].y1, ends[i][3] * ONE) << i;
            // Each side ramps from the first colour to the second on its own, so the colour jumps
            // back at every corner.
            EXPECT_TRUE(same(lines[i].c0, r.first));
            EXPECT_TRUE(same(lines[i].c1, r.second));
            EXPECT_EQ(lines[i].depth0, 600 * ONE);
            EXPECT_EQ(lines[i].depth1, 600 * ONE);
        }
        OBJ_destroy(layer, object);
    }
}

// The marching edges are one pixel right of and below the record's: 182 + 1 = 183 and 182 + 404 +
// 1 = 587 across, 200 + 1 = 201 and 200 + 143 + 1 = 344 down.
TEST_F(BoxTest, MarchingEdgesSitJustInsideAndFollowTheScreen)
{
    const struct {
        uint32_t width, height;
        int32_t dx, dy;
    } screens[] = {{640, 480, 0, 0}, {800, 600, 80, 60}};
    for (const auto& s : screens) {
        screen(s.width, s.height);
        const BoxPrimInstance r = record(BOX_MARCHING);
        DisplayObject* object = box(r);
        const auto lines = frame(object);
        // With phase 0 every edge starts with a whole dash.
        const auto top = row(lines, 201 + s.dy);
        // The top is 586 - 183 = 403 pixels long: 50 dashes of 8 and a last one of 3.
        EXPECT_EQ(continuous(top, true, 183 + s.dx, 586 + s.dx, 8), 8 * ONE);
        const auto right = column(lines, 587 + s.dx);
        // The right edge stops at 343, one pixel short of the bottom row, while the left edge
        // below runs on to 344.
        EXPECT_EQ(continuous(right, false, 201 + s.dy, 343 + s.dy, 8), 8 * ONE);
        const auto bottom = row(lines, 344 + s.dy);
        EXPECT_EQ(continuous(bottom, true, 183 + s.dx, 586 + s.dx, 8), 8 * ONE);
        const auto left = column(lines, 183 + s.dx);
        EXPECT_EQ(continuous(left, false, 201 + s.dy, 344 + s.dy, 8), 8 * ONE);
        // Equal sums mean that no line lies off the four edges.
        EXPECT_EQ(top.size() + right.size() + bottom.size() + left.size(), lines.size());
        // Top and right ramp from the first colour, bottom and left from the second.
        EXPECT_TRUE(same(top[0].c0, r.first) && same(top[0].c1, r.second));
        // A later dash is checked on purpose: the ramp starts anew with each dash and is not
        // spread over the edge.
        EXPECT_TRUE(same(right[3].c0, r.first) && same(right[3].c1, r.second));
        EXPECT_TRUE(same(bottom[2].c0, r.second) && same(bottom[2].c1, r.first));
        EXPECT_TRUE(same(left[0].c0, r.second) && same(left[0].c1, r.first));
        OBJ_destroy(layer, object);
    }
}

TEST_F(BoxTest, ThePhaseShiftsTheDashesBothWays)
{
    BoxPrimInstance r = record(BOX_MARCHING);
    r.speed = 7; // 7 x 1 tick / divisor 2: 3.5 pixels this frame
    r.divisor = 2;
    DisplayObject* object = box(r);
    const auto lines = frame(object);
    // The first frame already shows the shift, so the advance comes before the drawing.
    EXPECT_EQ(instance(object)->phase, 7 * ONE / 2);
    // Top: a 3.5-pixel stretch first, then whole dashes from 186.5.
    const auto top = row(lines, 201);
    EXPECT_EQ(continuous(top, true, 183, 586, 8), 7 * ONE / 2);
    EXPECT_EQ(top[1].x1 - top[1].x0, 8 * ONE);
    // Bottom, against the phase: the first dash started 3.5 pixels before
    // the edge, so 4.5 pixels of it show.
    const auto bottom = row(lines, 344);
    EXPECT_EQ(continuous(bottom, true, 183, 586, 8), 9 * ONE / 2);
    EXPECT_EQ(bottom[1].x1 - bottom[1].x0, 8 * ONE);
}

TEST_F(BoxTest, ThePhaseAdvancesAndWrapsAfterOneDashLength)
{
    BoxPrimInstance r = record(BOX_MARCHING);
    r.speed = 2;
    r.divisor = 4; // half a pixel a game tick
    DisplayObject* object = box(r);
    std::vector<int32_t> phases;
    for (int f = 0; f < 19; ++f) {
        frame(object);
        phases.push_back(instance(object)->phase);
    }
    EXPECT_EQ(phases[0], ONE / 2);
    // Sixteen frames of half a pixel make exactly 8. The wrap needs a phase above the dash length,
    // so 8 itself stays.
    EXPECT_EQ(phases[15], 8 * ONE); // one dash length: not above it yet
    EXPECT_EQ(phases[16], 8 * ONE + ONE / 2);
    EXPECT_EQ(phases[17], ONE); // 8.5 - 8 + 0.5
    EXPECT_EQ(phases[18], 3 * ONE / 2);
    // Three ticks in a frame advance three times as far.
    VIEW_frameticks = 3;
    frame(object);
    // From 1.5, three ticks of half a pixel give 3.
    EXPECT_EQ(instance(object)->phase, 3 * ONE);
}

TEST_F(BoxTest, DegenerateRecordsStayBounded)
{
    // A zero divisor stands still instead of dividing by zero.
    BoxPrimInstance r = record(BOX_MARCHING);
    r.speed = 5;
    r.divisor = 0;
    DisplayObject* still = box(r);
    frame(still);
    EXPECT_EQ(instance(still)->phase, 0);

    // Without a dash length each edge is one ramp.
    r = record(BOX_MARCHING);
    r.dashlength = 0;
    r.speed = 1;
    r.divisor = 1;
    DisplayObject* solid = box(r);
    const auto lines = frame(solid);
    // One line for each edge, and no endless loop of steps of length 0.
    EXPECT_EQ(lines.size(), 4u);
    EXPECT_EQ(row(lines, 201).size(), 1u);

    // A pattern advancing many dash lengths a frame keeps its phase within
    // one dash length plus the frame's advance.
    r = record(BOX_MARCHING);
    r.speed = 255;
    r.divisor = 1;
    VIEW_frameticks = 15;
    DisplayObject* fast = box(r);
    for (int f = 0; f < 50; ++f) {
        const auto drawn = frame(fast);
        // One frame adds 15 x 255 = 3825 pixels, so the limit is 3833. Taking off only one dash
        // length a frame would break it in the second frame: 3825 - 8 + 3825 = 7642.
        EXPECT_LE(instance(fast)->phase, 8 * ONE + 15 * 255 * ONE);
        EXPECT_FALSE(row(drawn, 201).empty());
    }
}

TEST_F(BoxTest, NothingIsDrawnOutsideAFrame)
{
    DisplayObject* object = box(record(BOX_PLAIN));
    OBJ_draw(object, table);
    // Cleared after the callback is hung, so it is the drawing routine itself that has to notice
    // there is no current view.
    VIEW_current = nullptr;
    for (DrawCallback* c = table->layer[BOX_LAYER].callbacks; c; c = c->next)
        c->routine(c->object);
    EXPECT_EQ(table->bucket[BUCKET], RENDER_sentinel());
}

} // namespace
