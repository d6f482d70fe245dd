// Viewports: the root after set-up, the list in priority order, tables and
// their bucket counts, size and focal length, the camera position in a
// flipped view, the camera set-up and the fades.
#include "graphics/hw/ordertable.h"
#include "graphics/render.h"
#include "host/log.h"
#include "platform/heap.h"
#include "scene/frame.h"
#include "scene/matrix.h"
#include "scene/proj.h"
#include "scene/viewint.h"
#include "support/heap_fixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// The record every screen of the game passes.
constexpr ViewportInit SCREEN = {640, 480, 16, 7, 56, 72, 600, 3};

// Each test gets its own heap, a root from SCREEN and a pool of seven viewports. A test may leave
// viewports in the list when it ends, because TearDown shuts the module down whatever state it is
// in.
class ViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The heap has to be running before the viewports are set up. TearDown goes in the reverse
        // order.
        support::heap_start(4 << 20, 512);
        VIEW_init(&SCREEN);
    }

    void TearDown() override
    {
        VIEW_shutdown();
        support::heap_stop(true);
    }

    // The walk begins at the root's successor, so the root's own priority is not in the result and
    // an empty list gives an empty vector.
    static std::vector<uint16_t> priorities()
    {
        std::vector<uint16_t> list;
        for (Viewport* v = VIEW_root.next; v; v = v->next)
            list.push_back(v->priority);
        return list;
    }

    // A null pool counts as 0 free records instead of being followed.
    static uint32_t freeviews() { return VIEW_pool ? VIEW_pool->free : 0; }
};

TEST_F(ViewTest, InitBuildsTheRootScreen)
{
    const Viewport& root = VIEW_root;
    EXPECT_EQ(root.width, 640);
    EXPECT_EQ(root.height, 480);
    EXPECT_EQ(root.depth, 16);
    EXPECT_EQ(root.right, 640);
    EXPECT_EQ(root.bottom, 480);
    EXPECT_EQ(root.halfwidth, 320.0f);
    EXPECT_EQ(root.centrey, 240.0f);
    EXPECT_EQ(root.flags, VIEW_ACTIVE | VIEW_MARK | VIEW_ALWAYS);
    EXPECT_EQ(root.next, nullptr);
    ASSERT_NE(root.table, nullptr);
    // The root's table is a special small one: 2 buckets and 1 layer, against the 14 layers of a
    // table made by VIEW_create.
    EXPECT_EQ(root.table->buckets, 2u);
    EXPECT_EQ(root.table->layers, 1u);
    EXPECT_NE(RENDER_packets.start, nullptr);
    // All seven records are still free, so the root is not taken from the pool.
    EXPECT_EQ(freeviews(), 7u);
}

TEST_F(ViewTest, ApplyRectHandsTheViewportsRectangleToTheDevice)
{
    // The arguments are the priority and the base-2 logarithm of the bucket count: priority 4 and
    // 32 buckets here.
    Viewport* view = VIEW_create(4, 5);
    ASSERT_NE(view, nullptr);
    VIEW_setposition(view, 10, 20);
    VIEW_setsize(view, 100, 50);
    VIEW_applyrect(view);
    EXPECT_EQ(RENDER_device.view[0], 10.0f);
    EXPECT_EQ(RENDER_device.view[1], 20.0f);
    // The device takes edges, not a size: right is 10 + 100 = 110 and bottom is 20 + 50 = 70. The
    // literal checks further down keep this comparison from passing on a wrong edge that both
    // sides share.
    EXPECT_EQ(RENDER_device.view[2], static_cast<float>(view->right));
    EXPECT_EQ(RENDER_device.view[3], static_cast<float>(view->bottom));
    EXPECT_EQ(view->right, 110);
    EXPECT_EQ(view->bottom, 70);

    // The on-field set-up's call that does nothing.
    std::vector<unsigned char> before(sizeof *view);
    // The copy covers the whole record, so a write to any field would show, not just to the ones a
    // test thinks of.
    std::memcpy(before.data(), view, before.size());
    VIEW_nop(view, 1, 2, 3);
    EXPECT_EQ(std::memcmp(before.data(), view, before.size()), 0);
}

TEST_F(ViewTest, TheListAscendsByPriorityInOrderOfArrival)
{
    Viewport* a = VIEW_create(4, 5);
    Viewport* b = VIEW_create(4, 5);
    Viewport* low = VIEW_create(0, 5);
    Viewport* c = VIEW_create(4, 5);
    Viewport* high = VIEW_create(9, 5);
    // Among equal priorities a new viewport goes behind those already there, so a, b and c keep
    // the order of their creation although low arrived between b and c.
    EXPECT_EQ(priorities(), (std::vector<uint16_t>{0, 4, 4, 4, 9}));
    EXPECT_EQ(VIEW_root.next, low);
    EXPECT_EQ(low->next, a);
    EXPECT_EQ(a->next, b);
    EXPECT_EQ(b->next, c);
    EXPECT_EQ(c->next, high);
    EXPECT_EQ(a->flags, VIEW_ACTIVE | VIEW_ALWAYS);
    // A new viewport starts with the focal length given in SCREEN.
    EXPECT_EQ(a->focal, 600);

    VIEW_destroy(b);
    EXPECT_EQ(a->next, c);
    // Five of the seven records were taken, leaving 2, and b's return makes 3. The repeated
    // destroy must not return the same record twice, which would make the count 4.
    EXPECT_EQ(freeviews(), 3u);
    VIEW_destroy(b); // no longer in the list: nothing happens
    EXPECT_EQ(freeviews(), 3u);
    VIEW_unlink(c);
    // Relinking sorts by the priority the viewport still holds, so c with its 4 lands behind a
    // again.
    VIEW_relink(c);
    EXPECT_EQ(a->next, c);
}

TEST_F(ViewTest, TablesHaveAtMost2048BucketsAndTheFourLowLayersSet)
{
    struct Case {
        uint16_t log2;
        uint32_t buckets;
    };
    // The count is 1 << log2 with a ceiling of 2048: 5 gives 32, 11 gives exactly 2048, and 12
    // would give 4096 but is held down. 40 is more than a 32-bit shift allows, so the limit has to
    // act on the exponent before shifting.
    for (const Case& c : {Case{0, 1}, Case{5, 32}, Case{11, 2048}, Case{12, 2048}, Case{40, 2048}}) {
        Viewport* view = VIEW_create(1, c.log2);
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->table->buckets, c.buckets) << c.log2;
        VIEW_destroy(view);
    }
    Viewport* view = VIEW_create(1, 5);
    const OrderingTable* t = view->table;
    EXPECT_EQ(t->layers, 14u);
    const uint32_t flags[4] = {0, 0, OT_ORDERED, OT_ORDERED | OT_NOFLUSH};
    for (uint32_t l = 0; l < 4; l++) {
        EXPECT_EQ(t->layer[l].flags, flags[l]) << l;
        EXPECT_EQ(t->layer[l].compare, 1u) << l;
    }
    // Layers 4 and 13 are the first and last of those above the four special ones and stand in for
    // the range between them.
    EXPECT_EQ(t->layer[4].flags, OT_DEPTHWRITE);
    EXPECT_EQ(t->layer[13].compare, OT_LESS);
}

TEST_F(ViewTest, ThePoolLimitsTheViewports)
{
    // Capturing starts before the first create, so the comparison with a one-entry list also shows
    // that the seven successful calls logged nothing.
    HOST_logcapture(true);
    for (int i = 0; i < 7; i++)
        ASSERT_NE(VIEW_create(1, 3), nullptr);
    EXPECT_EQ(VIEW_create(1, 3), nullptr);
    EXPECT_EQ(HOST_logtaken(), std::vector<std::string>{"VIEW_create - NO FREE VIEWPORT\n"});
    HOST_logcapture(false);
    // Left in the list at shutdown: their tables go with it.
}

TEST_F(ViewTest, SizeSetsFocalLengthClipSizeAndScales)
{
    Viewport* view = VIEW_create(2, 5);
    VIEW_setposition(view, 100, 50);
    VIEW_setsize(view, 320, 240);
    EXPECT_EQ(view->right, 420);
    EXPECT_EQ(view->bottom, 290);
    EXPECT_EQ(view->centrex, 260.0f);
    EXPECT_EQ(view->centrey, 170.0f);
    EXPECT_EQ(view->halfwidth, 160.0f);
    EXPECT_EQ(view->clipwidth, 320);
    EXPECT_EQ(view->clipheight, 240);
    EXPECT_EQ(view->scalex, 0.5f);
    // The focal length follows the width relative to the root: 600 * 320 / 640 = 300.
    EXPECT_EQ(view->focal, 300);

    // The value passed is meant for the full root width and is scaled the same way: 1000 * 320 /
    // 640 = 500.
    VIEW_setfocal(view, 1000);
    EXPECT_EQ(view->focal, 500);
    EXPECT_EQ(view->depthlevel, 32) << "500 halves three times to 62.5, under 76.8";
    VIEW_setsize(view, 213, 240); // the focal set before is replaced, truncating
    // 600 * 213 / 640 is 199.7, cut to 199. Scaling the 1000 set earlier would have given 332, so
    // the size change starts again from the default.
    EXPECT_EQ(view->focal, 199);
    EXPECT_EQ(view->centrex, 206.0f); // 100 + 106

    // The flag tells whether the clip size differs from the viewport's own size: 200 against 213
    // sets it, and passing the equal size clears it again.
    VIEW_setclipsize(view, 200, 240);
    EXPECT_EQ(view->flags & VIEW_CLIPSIZE, VIEW_CLIPSIZE);
    VIEW_setclipsize(view, 213, 240);
    EXPECT_EQ(view->flags & VIEW_CLIPSIZE, 0);
}

TEST_F(ViewTest, FocalLengthOverARootOfNoWidthSaturates)
{
    Viewport* view = VIEW_create(2, 5);
    VIEW_setsize(view, 320, 240);
    // The root is global and the width is needed again for the last check, so it is kept here and
    // put back below.
    const uint16_t rootwidth = VIEW_root.width;
    VIEW_root.width = 0;
    VIEW_setfocal(view, 1000);
    EXPECT_EQ(view->focal, 0xFFFF) << "the saturated quotient, cut to 16 bits";
    VIEW_setfocal(view, 0);
    EXPECT_EQ(view->focal, 0) << "a zero dividend gives 0";
    VIEW_root.width = rootwidth;
    // With the width back the usual 1000 * 320 / 640 applies, so the saturated result left nothing
    // behind.
    VIEW_setfocal(view, 1000);
    EXPECT_EQ(view->focal, 500);
}

TEST_F(ViewTest, CameraPositionIsMirroredInAFlippedView)
{
    Viewport* view = VIEW_create(2, 5);
    // The input is 16.16 fixed point, so these are 1, 2 and 3. The field position keeps the whole
    // part; the world position is 4.8 times as large, giving 4.8, 9.6 and 14.4, stored as 4, 9 and
    // 14.
    const int32_t in[3] = {0x10000, 0x20000, 0x30000};
    VIEW_setcamerapos(view, in);
    EXPECT_EQ((std::vector<int16_t>{view->fieldx, view->fieldy, view->fieldz}), (std::vector<int16_t>{1, 2, 3}));
    EXPECT_EQ((std::vector<int16_t>{view->worldx, view->worldy, view->worldz}), (std::vector<int16_t>{4, 9, 14}));

    EXPECT_EQ(VIEW_isflipped(VIEW_setflipped(view)), 1u);
    // Flipping negates x and y as the position is stored and leaves z alone.
    VIEW_setcamerapos(view, in);
    EXPECT_EQ((std::vector<int16_t>{view->fieldx, view->fieldy, view->fieldz}), (std::vector<int16_t>{-1, -2, 3}));
    // -(4.8) and -(9.6) round down.
    EXPECT_EQ((std::vector<int16_t>{view->worldx, view->worldy, view->worldz}), (std::vector<int16_t>{-5, -10, 14}));
    int32_t out[3];
    // Reading undoes the mirroring, so a caller gets back what it passed in, whether the view is
    // flipped or not.
    VIEW_getcamerapos(view, out);
    EXPECT_EQ((std::vector<int32_t>{out[0], out[1], out[2]}), (std::vector<int32_t>{0x10000, 0x20000, 0x30000}));
    EXPECT_EQ(VIEW_isflipped(VIEW_clearflipped(view)), 0u);
}

// The callback receives just the viewport, so its calls are counted in a global that the test
// resets before use.
int cameracalls = 0;
void camera(Viewport* view)
{
    cameracalls++;
    const uint16_t angles[3] = {0, 0, 0};
    VIEW_setangles(view, angles);
    const int32_t eye[3] = {0x10000, 0x20000, -0x30000};
    VIEW_setcamerapos(view, eye);
}

TEST_F(ViewTest, CameraSetUpSetsClipLimitsAndRunsTheCallbackOfCameraViews)
{
    Viewport* view = VIEW_create(2, 5);
    VIEW_setposition(view, 10, 20);
    VIEW_setsize(view, 300, 200);
    cameracalls = 0;
    view->camera = camera; // without the camera flag it is not called
    VIEW_setupcamera(view);
    // The clip limits are the right and bottom edges, 10 + 300 and 20 + 200, and are set even when
    // no callback runs.
    EXPECT_EQ(PROJ_clipright, 310);
    EXPECT_EQ(PROJ_clipbottom, 220);
    EXPECT_EQ(RENDER_device.view[0], 10.0f);
    EXPECT_EQ(RENDER_device.view[3], 220.0f);
    EXPECT_EQ(cameracalls, 0);

    int data = 0;
    // Unlike the direct assignment above, this call also stores the data pointer and raises
    // VIEW_CAMERA, which lets the callback run.
    VIEW_setcallback(view, camera, &data);
    EXPECT_EQ(view->cameradata, &data);
    VIEW_setupcamera(view);
    EXPECT_EQ(cameracalls, 1);
    // Stack A: no rotation (cos 0 is 0xFFFF), then the camera moved to the
    // origin: world (4, 9, -15) for the field position (1, 2, -3).
    const Matrix* top = MTX_top();
    EXPECT_EQ(MTX_level(), 0);
    EXPECT_NEAR(top->w[0], 0x10000, 4);
    EXPECT_NEAR(top->w[9], -4 << 16, 64);
    EXPECT_NEAR(top->w[10], -9 << 16, 64);
    EXPECT_NEAR(top->w[11], 15 << 16, 64);
    VIEW_clearcallback(view);
    EXPECT_EQ(view->flags2 & VIEW_CAMERA, 0);
    // The set-up left 310 and 220 in these globals, so the full screen size is put back for later
    // tests.
    PROJ_clipright = 640;
    PROJ_clipbottom = 480;
}

TEST_F(ViewTest, FadesStepTowardTheirEndAndStop)
{
    struct Case {
        uint8_t level;
        int8_t step;
        uint8_t after;
        bool fading, active;
    };
    // Levels stop at the ends instead of wrapping in 8 bits: 20 - 30 gives 0 and 240 + 30 gives
    // 255. The tick that reaches an end still reports fading; the next one finds the level there
    // and stops. Ending at 0 also deactivates the viewport, ending at 255 does not.
    const Case cases[] = {
        {100, -30, 70, true, true}, {20, -30, 0, true, true},   {0, -30, 0, false, false},
        {200, 30, 230, true, true}, {240, 30, 255, true, true}, {255, 30, 255, false, true},
    };
    Viewport* view = VIEW_create(2, 5);
    for (const Case& c : cases) {
        SCOPED_TRACE(int{c.level} * 1000 + c.step);
        // The cases share one viewport and some of them clear these flags, so both are raised
        // again each time.
        view->flags |= VIEW_ACTIVE;
        view->flags2 |= VIEW_FADING;
        view->fadelevel = c.level;
        view->fadestep = c.step;
        VIEW_fadetick(view);
        EXPECT_EQ(view->fadelevel, c.after);
        EXPECT_EQ(VIEW_isfading(view), c.fading ? 1u : 0u);
        EXPECT_EQ((view->flags & VIEW_ACTIVE) != 0, c.active);
    }
}

TEST_F(ViewTest, ACloneSharesItsSourceTable)
{
    Viewport* view = VIEW_create(3, 5);
    VIEW_setmark(view);
    Viewport* clone = VIEW_clone(view, 1);
    ASSERT_NE(clone, nullptr);
    // Priority 1 puts the clone ahead of its source, which has 3.
    EXPECT_EQ(VIEW_root.next, clone);
    EXPECT_EQ(clone->table, view->table);
    EXPECT_EQ(clone->flags & (VIEW_CLONE | VIEW_SHAREDTABLE | VIEW_MARK), VIEW_CLONE | VIEW_SHAREDTABLE | VIEW_MARK);
    // The clone goes first, because the source must still find its table whole afterwards.
    VIEW_destroy(clone);
    EXPECT_EQ(view->table->buckets, 32u); // still there
    VIEW_destroy(view);
}

TEST_F(ViewTest, SettersAndFlags)
{
    Viewport* view = VIEW_create(3, 5);
    EXPECT_EQ(VIEW_getdisplaylayer(view), nullptr);
    // Any distinct non-null address will do, as the test just compares the pointer it gets back.
    auto* layer = reinterpret_cast<DisplayLayer*>(&view);
    EXPECT_EQ(VIEW_getdisplaylayer(VIEW_setdisplaylayer(view, layer)), layer);
    VIEW_deactivate(view);
    EXPECT_EQ(view->flags & VIEW_ACTIVE, 0);
    VIEW_activate(view);
    EXPECT_EQ(view->flags & VIEW_ACTIVE, VIEW_ACTIVE);
    VIEW_setmark(view);
    VIEW_clearmark(view);
    EXPECT_EQ(view->flags & VIEW_MARK, 0);
    const uint16_t in[3] = {1, 2, 4095};
    uint16_t out[3];
    VIEW_setangles(view, in);
    VIEW_getangles(view, out);
    EXPECT_EQ((std::vector<uint16_t>{out[0], out[1], out[2]}), (std::vector<uint16_t>{1, 2, 4095}));
    VIEW_setbackground(&VIEW_root, 1, 2, 3);
    EXPECT_EQ(VIEW_root.blue, 3);
    VIEW_setscenemode(2);
    EXPECT_EQ(VIEW_getscenemode(), 2u);
    VIEW_setscenemode(1);
}

TEST_F(ViewTest, ShutdownReleasesEverythingAndInitMayRepeat)
{
    // This viewport is deliberately still in the list when the second init runs.
    VIEW_create(1, 11);
    VIEW_init(&SCREEN); // a new, empty list
    EXPECT_EQ(VIEW_root.next, nullptr);
    EXPECT_EQ(freeviews(), 7u);
    VIEW_shutdown();
    EXPECT_EQ(VIEW_root.flags & VIEW_MARK, 0);
    EXPECT_EQ(VIEW_root.table, nullptr);
    EXPECT_EQ(RENDER_packets.start, nullptr);
    // TearDown shuts the module down once more, so it is set up again first.
    VIEW_init(&SCREEN);
}

} // namespace
