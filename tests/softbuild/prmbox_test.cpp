// pigskinsw's prm and box draws: the stream's command lengths and kept
// colours, the drawing order, the gradients' directions, queued pictures
// left of the origin, the flat four-corner kind, the 8-bit colours, the
// bound on drawing commands, and the box frame centred on a larger screen.
#include "graphics/box.h"
#include "graphics/framepool.h"
#include "graphics/image.h"
#include "graphics/objtypes.h"
#include "graphics/palette.h"
#include "graphics/picture.h"
#include "graphics/prmint.h"
#include "graphics/texpage.h"
#include "graphics/win2d.h"
#include "host/log.h"
#include "raster/fill.h"
#include "raster/setup.h"
#include "scene/view.h"
#include "softbuild/boxdraw.h"
#include "softbuild/display.h"
#include "softbuild/otable.h"
#include "softbuild/prmdraw.h"
#include "softbuild/texstore.h"
#include "support/heap_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A command stream: four unread bytes, commands, the end byte.
struct Stream {
    std::vector<uint8_t> bytes = {0, 0, 0, 0};

    // Returns the stream itself so that calls can be chained, also on a temporary; each value is
    // cut to its low byte.
    Stream& raw(std::initializer_list<int> values)
    {
        for (int v : values)
            bytes.push_back(static_cast<uint8_t>(v));
        return *this;
    }
    // Sixteen bits, low byte first. A negative value goes in as two's complement: -5 becomes 0xFB,
    // 0xFF.
    Stream& word(int value) { return raw({value & 0xFF, value >> 8 & 0xFF}); }
    Stream& colour(SoftRgb c) { return raw({c.red, c.green, c.blue}); }
    Stream& rect(int l, int t, int r, int b) { return word(l).word(t).word(r).word(b); }
    // Call this last: it adds the end byte to the stream and returns a copy, which stays valid
    // after a temporary Stream is gone.
    std::vector<uint8_t> done()
    {
        bytes.push_back(PRM_END);
        return bytes;
    }
};

constexpr SoftRgb RED{255, 0, 0}, GREEN{0, 255, 0}, BLUE{0, 0, 255}, GREY{96, 96, 96};

bool same(SoftRgb a, SoftRgb b)
{
    return a.red == b.red && a.green == b.green && a.blue == b.blue;
}

constexpr uint32_t W = 64, H = 48;

// The tests draw into screen16, plain memory set up as the raster target. prm() builds the one
// object from a stream, and a test then either draws it and reads pixels with at(), or calls
// collect() to see the decoded commands without drawing.
class SoftPrmTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        support::heap_start(16 << 20);
        RENDER_resetcallbacks();
        // No display is opened here, so the 5:6:5 channels that pixel() and the drawing rely on
        // are set by hand.
        IMG_setdisplaychannels(0xF800, 0x07E0, 0x001F);
        display_format16.greenmask = 0x07E0;
        target16(W, H);
        RAST_clipright = W;
        RAST_clipbottom = H;
        VIEW_current = nullptr;
        HOST_logcapture(true);
    }
    void TearDown() override
    {
        HOST_logcapture(false);
        // Taking the lines empties the capture, so a report from one test is not counted by the
        // next.
        HOST_logtaken();
        // The global table may point at a picture list on the stack of a test that has returned,
        // and RAST_target at a buffer about to go.
        prmSetGlobalPictures(nullptr);
        RAST_target = {};
        support::heap_stop(true);
    }
    void target16(uint32_t w, uint32_t h)
    {
        // Also used to blank the screen between draws. The pitch is in bytes, two a pixel, and the
        // clip limits are left alone, so a larger target needs them set as well.
        screen16.assign(w * h, 0);
        RAST_targetdepth = 16;
        RAST_target = {reinterpret_cast<uint8_t*>(screen16.data()), static_cast<int32_t>(w * 2), w, h};
    }
    // A prm object at (x, y) running the stream, without sub-prims.
    DisplayObject* prm(const std::vector<uint8_t>& stream, int32_t x = 0, int32_t y = 0)
    {
        // The instance keeps only a raw pointer to the stream, so the bytes are copied into a
        // member that outlives the call. Each call replaces the previous object.
        bytes = stream;
        instance = {};
        instance.head.flags = PRM_VISIBLE;
        instance.head.depth = 6;
        instance.head.stream = bytes.data();
        instance.head.streambytes = static_cast<uint32_t>(bytes.size());
        instance.children = &children;
        children = {};
        object = {};
        object.instance = &instance;
        object.x = x;
        object.y = y;
        instance.object = &object;
        return &object;
    }
    std::vector<PrmPrimitive> collect()
    {
        // The list is given its full capacity for the collector to fill, then cut to the number of
        // commands found.
        std::vector<PrmPrimitive> list(SW_PRMPRIMITIVES);
        uint32_t count = 0;
        // The object's position reaches the collector through the global PRM_regs, not through an
        // argument, so it must be set before the call.
        PRM_regs.originx = object.x;
        PRM_regs.originy = object.y;
        prmCollectPrims(&instance, &instance.head, 0, 0, false, list.data(), &count);
        list.resize(count);
        return list;
    }
    uint16_t at(uint32_t x, uint32_t y) const { return screen16[y * RAST_target.width + x]; }

    std::vector<uint16_t> screen16;
    std::vector<uint8_t> bytes;
    PrmInstance instance{};
    DisplayLayer children{};
    DisplayObject object{};
};

uint16_t pixel(SoftRgb c)
{
    // Red goes in the low byte and blue in the third, so RED is 0x0000FF and BLUE 0xFF0000 before
    // the conversion to a display pixel.
    return IMG_fromrgb(uint32_t{c.red} | uint32_t{c.green} << 8 | uint32_t{c.blue} << 16);
}

TEST_F(SoftPrmTest, TextLengthsKeptColoursAndSkippedKinds)
{
    // The commands that yield no primitive come first. If the length of any one were misread, the
    // four drawing commands behind them would be decoded from the wrong bytes and the checks below
    // would fail.
    Stream s;
    // Of the four text commands, the two with 0x10 set in the first byte, 0x90 and 0x98, carry a
    // bank byte ahead of the position. This one then gives a length, 2, and that many characters.
    s.raw({0x90, 3}).word(1).word(2).raw({2, 'H', 'I'}); // inline text with a colour bank
    s.raw({0x84}).word(1).word(2).raw({5});              // global slot
    s.raw({0x98, 1}).word(1).word(2).raw({6});           // own slot, colour bank
    s.raw({0x8C}).word(1).word(2);                       // no text
    s.raw({12, 0, 1}).word(3).word(4);                   // a sub-prim the object does not have
    s.raw({15}).word(5).word(6).raw({0});                // a picture without a table
    s.raw({30, 1, 2, 3, 4, 5, 6, 7, 8, 9});              // skipped
    s.raw({0}).colour(RED).rect(1, 2, 3, 4);
    // With the first colour kept only one colour follows, and it becomes the second: RED stays
    // from the command before and GREEN joins it. The next command keeps both and has no colour
    // bytes at all.
    s.raw({1 | PRM_KEEPFIRST}).colour(GREEN).rect(5, 6, 7, 8);
    s.raw({2 | PRM_KEEPFIRST | PRM_KEEPSECOND}).rect(9, 10, 11, 12);
    s.raw({16 | 1}).colour(BLUE).colour(GREY).word(1).word(2).word(3).word(4).word(5).word(6).word(7).word(8);
    prm(s.done(), 100, 200);
    instance.screenx = 10;
    instance.screeny = 20;
    const std::vector<PrmPrimitive> list = collect();
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[0].command, 0);
    EXPECT_TRUE(same(list[0].colours[0], RED));
    // A corner is the operand plus the object's position plus the instance's screen offset: 1 +
    // 100 + 10 = 111 and 2 + 200 + 20 = 222.
    EXPECT_EQ(list[0].corners[0].x, 111);
    EXPECT_EQ(list[0].corners[0].y, 222);
    EXPECT_EQ(list[0].corners[2].x, 113);
    EXPECT_EQ(list[0].corners[3].y, 224);
    EXPECT_TRUE(same(list[1].colours[0], RED));
    EXPECT_TRUE(same(list[1].colours[1], GREEN));
    EXPECT_TRUE(same(list[2].colours[0], RED));
    EXPECT_TRUE(same(list[2].colours[1], GREEN));
    // Corner 0 is the top left, corners 1 and 2 lie on the right edge and corner 3 on the bottom:
    // 11 + 110 = 121.
    EXPECT_EQ(list[2].corners[1].x, 121);
    EXPECT_TRUE(same(list[3].colours[0], BLUE));
    EXPECT_TRUE(same(list[3].colours[1], GREY));
    EXPECT_EQ(list[3].corners[3].x, 117);
    EXPECT_EQ(list[3].corners[3].y, 228);
}

TEST_F(SoftPrmTest, TheFirstCommandIsDrawnOnTopAndTheGradientsRunTheirWay)
{
    struct Case {
        const char* what;
        std::vector<uint8_t> stream;
        std::vector<std::pair<std::pair<uint32_t, uint32_t>, SoftRgb>> pixels;
    };
    // In the overlap case (25, 25) lies in both squares and must show the first command's red,
    // while the other two pixels lie in one square each. For the gradients only the end that
    // starts on an exact colour is listed here.
    const std::vector<Case> cases = {
        {"overlap",
         Stream().raw({0}).colour(RED).rect(10, 10, 30, 30).raw({0}).colour(GREEN).rect(20, 20, 40, 40).done(),
         {{{25, 25}, RED}, {{35, 35}, GREEN}, {{12, 12}, RED}}},
        {"kind 2: colour 1 at the left, colour 2 at the right",
         Stream().raw({2}).colour(RED).colour(GREEN).rect(0, 0, 32, 8).done(),
         {{{0, 0}, RED}, {{0, 7}, RED}}},
        {"kind 4: colour 2 at the top, colour 1 at the bottom",
         Stream().raw({4}).colour(RED).colour(GREEN).rect(0, 0, 8, 32).done(),
         {{{0, 0}, GREEN}, {{7, 0}, GREEN}}},
        {"kind 21: two flat triangles of colour 1, no darkening",
         Stream().raw({21}).colour(BLUE).word(4).word(4).word(20).word(4).word(20).word(20).word(4).word(20).done(),
         {{{5, 5}, BLUE}, {{18, 18}, BLUE}, {{18, 6}, BLUE}}},
    };
    for (const Case& c : cases) {
        // A fresh black target for each case, so no pixel can be left over from the one before.
        target16(W, H);
        prmDrawPrims16(prm(c.stream));
        for (const auto& [where, colour] : c.pixels)
            EXPECT_EQ(at(where.first, where.second), pixel(colour))
                << c.what << " at " << where.first << ", " << where.second;
    }
    // The gradients' far ends come close to colour 2 (kind 2) and colour 1 (kind 4).
    target16(W, H);
    prmDrawPrims16(prm(Stream().raw({2}).colour(RED).colour(GREEN).rect(0, 0, 32, 8).done()));
    // Column 31 is one step short of the edge at 32, so the far colour is nearly but not exactly
    // reached. The channels are compared in 1-5-5-5, red from bit 10 and green from bit 5, each
    // out of 31.
    EXPECT_LT(IMG_to1555(at(31, 0)) >> 10 & 31, 2);
    EXPECT_GT(IMG_to1555(at(31, 0)) >> 5 & 31, 28);
    target16(W, H);
    prmDrawPrims16(prm(Stream().raw({4}).colour(RED).colour(GREEN).rect(0, 0, 8, 32).done()));
    EXPECT_GT(IMG_to1555(at(0, 31)) >> 10 & 31, 28);
}

TEST_F(SoftPrmTest, EightBitColoursGoThroughTheColourIndexTable)
{
    // The table has 4096 entries, one for each 12-bit colour of four bits a channel.
    for (uint32_t i = 0; i < 4096; ++i)
        SW_colourindex[i] = static_cast<uint8_t>(i * 7);
    std::vector<uint8_t> screen8(W * H, 0);
    RAST_targetdepth = 8;
    RAST_target = {screen8.data(), static_cast<int32_t>(W), W, H};
    const SoftRgb orange{0xF0, 0x80, 0x10};
    prmDrawPrims8(prm(Stream()
                          .raw({0})
                          .colour(orange)
                          .rect(0, 0, 8, 8)
                          .raw({16})
                          .colour(orange)
                          .word(10)
                          .word(0)
                          .word(20)
                          .word(0)
                          .word(20)
                          .word(10)
                          .word(10)
                          .word(10)
                          .done()));
    // The top four bits of 0xF0, 0x80 and 0x10 make the key 0xF81, or 3969; the table holds 3969 *
    // 7 mod 256 = 135 there.
    const auto expected = static_cast<uint8_t>(0xF81 * 7);
    // One pixel inside the rectangle and one inside the four-corner shape, which must both take
    // their colour from the table.
    EXPECT_EQ(screen8[3 * W + 3], expected);
    EXPECT_EQ(screen8[5 * W + 15], expected);
}

TEST_F(SoftPrmTest, StreamsPastTheBoundDrawTheirFirstCommandsAndReportOnce)
{
    Stream s;
    // Six commands more than the bound, all on the same square; those past the bound are red.
    for (uint32_t i = 0; i < SW_PRMPRIMITIVES + 6; ++i)
        s.raw({0}).colour(i < SW_PRMPRIMITIVES ? GREEN : RED).rect(0, 0, 4, 4);
    DisplayObject* object = prm(s.done());
    // Drawn twice so that the second draw has the chance to report again; the count below covers
    // both.
    prmDrawPrims16(object);
    prmDrawPrims16(object);
    EXPECT_EQ(at(1, 1), pixel(GREEN));
    int reports = 0;
    for (const std::string& line : HOST_logtaken())
        reports += line.find("DRAWING COMMANDS") != std::string::npos;
    EXPECT_EQ(reports, 1);
}

TEST_F(SoftPrmTest, APictureLeftOfTheOriginIsDrawnThereAndKeepsItsPosition)
{
    // A 10 x 4 picture of one piece in texture page 0, queued by a kind-15
    // command at x -5 of an object at the origin.
    PAL_init();
    // The pages are made as 16-bit ones with the target depth at 8, and the depth goes back to 16
    // for the drawing.
    RAST_targetdepth = 8;
    SW_initpages(1);
    RAST_targetdepth = 16;
    WIN_mode.transparent = 0;
    // The texels are written straight into the page, 256 to a row, so nothing has to be uploaded.
    auto* page = const_cast<uint16_t*>(SW_page16(0));
    for (uint32_t v = 0; v < 4; ++v)
        for (uint32_t u = 0; u < 10; ++u)
            page[v * 256 + u] = 0x1234;
    Texture texture{0, 0, 10, 4, -1, 0};
    ImagePiece piece{&texture, 0, 0, 10, 4, nullptr};
    PictureInstance picture{};
    picture.pieces = &piece;
    picture.shown = 1;
    // Differs from the prm's own depth of 6, so the bucket shows which of the two was used for
    // queueing.
    picture.depth = 9;
    picture.x = 30;
    picture.y = 40;
    DisplayObject pictureobject{};
    pictureobject.instance = &picture;
    DisplayObject* list[1] = {&pictureobject};
    PrmPictureTable pictures{1, list};
    prmSetGlobalPictures(&pictures);

    SoftOrderingTable* table = SW_createotable(20);
    ASSERT_NE(table, nullptr);
    prm(Stream().raw({15}).word(-5).word(2).raw({0}).done());
    PRM_regs.originx = 0;
    PRM_regs.originy = 0;
    prmLayoutWalk(&instance, &instance.head, 0, 0, SW_ordering(table), false);
    ASSERT_NE(table->heads[9], nullptr); // the picture's own bucket
    // The walk only queues the picture; its callback is run by hand here to draw it.
    table->heads[9]->routine(table->heads[9]->object);
    // Placed at (-5, 2), the picture covers columns -5 to 4 and rows 2 to 5. Its left half is
    // clipped, (4, 5) is its last pixel and (5, 2) the first one outside.
    EXPECT_EQ(at(0, 2), 0x1234);
    EXPECT_EQ(at(4, 5), 0x1234);
    EXPECT_EQ(at(5, 2), 0);
    // The command's position holds for that draw alone; the picture keeps the one it was given
    // above.
    EXPECT_EQ(picture.x, 30);
    EXPECT_EQ(picture.y, 40);
    // TearDown knows nothing of the table, the pages or the palettes, so they are released here,
    // before the heap stops.
    SW_destroyotable(table);
    SW_freepages();
    PAL_shutdown();
}

TEST_F(SoftPrmTest, BoxFramesAreCentredAndDrawnByKind)
{
    // The frame is laid out for 640 x 480, so this size moves it by (800 - 640) / 2 = 80 across
    // and (600 - 480) / 2 = 60 down: (100, 50) becomes (180, 110).
    SW_display.width = 800;
    SW_display.height = 600;
    target16(800, 600);
    RAST_clipright = 800;
    RAST_clipbottom = 600;
    BoxPrimInstance box{};
    box.kind = BOX_PLAIN;
    box.first = {255, 0, 0};
    box.second = {0, 0, 255};
    box.x = 100, box.y = 50, box.width = 200, box.height = 100;
    box.depth = 5;
    DisplayObject boxobject{};
    boxobject.instance = &box;
    BOX_drawoutline(&boxobject);
    // The top line runs from (380, 110), red, to (180, 110), blue.
    EXPECT_EQ(at(380, 110), 0xF800);
    // Over 200 pixels a channel changes by about 31 / 200 a pixel, so one pixel in from either end
    // the other colour still rounds down to 0.
    EXPECT_EQ(at(379, 110) & 0x1F, 0);
    EXPECT_EQ(at(181, 110) >> 11, 0);
    EXPECT_EQ(at(381, 110), 0);
    EXPECT_EQ(at(180, 109), 0);
    EXPECT_NE(at(180, 111), 0); // the left side, down from (180, 110)

    // Kinds 0 and 1 hang their callbacks on the box's bucket; kind 2 none.
    SoftOrderingTable* table = SW_createotable(8);
    ASSERT_NE(table, nullptr);
    auto* ot = SW_ordering(table);
    BOX_draw(&boxobject, ot);
    ASSERT_NE(table->heads[5], nullptr);
    EXPECT_EQ(table->heads[5]->routine, BOX_drawoutline);
    // Emptied between kinds, so that a callback left from the last one cannot pass the next check.
    SW_cleartable(table);
    box.kind = BOX_MARCHING;
    BOX_draw(&boxobject, ot);
    ASSERT_NE(table->heads[5], nullptr);
    EXPECT_EQ(table->heads[5]->routine, BOX_drawrunning);
    SW_cleartable(table);
    box.kind = 2;
    BOX_draw(&boxobject, ot);
    // Every bucket is looked at, not only the box's own, so a callback queued at another depth
    // would be caught too.
    for (DrawCallback* head : table->heads)
        EXPECT_EQ(head, nullptr);
    SW_destroyotable(table);
    // SW_display is global and TearDown does not reset it, so the size is put back here for the
    // tests that follow.
    SW_display.width = 0;
    SW_display.height = 0;
}

} // namespace
