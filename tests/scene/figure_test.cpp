// Sprite figures: the view direction and its mirrored frames, when a frame is
// decoded again, the decoded-frame cache and delayed copies, template copies,
// the near limit, the two packets against hand values, the nibble decoder,
// the palette table and the light table.
#include "graphics/display.h"
#include "graphics/displaykind.h"
#include "graphics/framepool.h"
#include "graphics/hw/ordertable.h"
#include "graphics/objtypes.h"
#include "graphics/palette.h"
#include "scene/fixmath.h"
#include "scene/matrix.h"
#include "scene/view.h"
#include "spritefixture.h"
#include "support/screen_fixtures.h"

#include <cstring>

namespace {

using namespace spritetest;

// In whole units. Matrices and positions take it shifted left by 16.
constexpr int32_t DEPTH = 1000; // where the test figures stand before the camera

// Frame n: 8 x 4 4-bit pixels of value n + 1, packed, offsets (-4, -4).
// Animation 0 shows frame d in direction d, but direction 5 shows frame 3
// mirrored; animation 1 shows frame 6 everywhere.
SpriteSetData testset()
{
    SpriteSetData set;
    // Value n + 1 keeps index 0 out of the pictures and makes each frame known by its first byte:
    // frame 0 decodes to 0x11, frame 1 to 0x22.
    for (uint8_t n = 0; n < 8; n++) {
        devdata::SpriteFrameData frame;
        frame.xoffset = -4;
        frame.yoffset = -4;
        // The width counts in units of four pixels, so 2 means 8, and 8 x 4 gives the 32 pixels
        // below.
        frame.widthunit = 2;
        frame.height = 4;
        frame.fourbit = true;
        frame.packed = true;
        frame.pixels = std::vector<uint8_t>(32, uint8_t(n + 1));
        set.frames.push_back(frame);
    }
    // Eight words for each animation, one for each direction. The low bits are the frame number
    // and 0x4000 marks it as mirrored, so 0x4003 is frame 3 turned over.
    set.framewords = {0, 1, 2, 3, 4, 0x4003, 6, 7, 6, 6, 6, 6, 6, 6, 6, 6};
    set.sequences.push_back({0, {0x0004, 0, 0x8100}});
    set.sequences.push_back({1, {0x0004, 1, 0x8100}});
    return set;
}

// Gives each test one loaded sprite set, a layer, an ordering table and a camera that only shifts
// depth. Tests create figures from record(), run a callback by hand, and read the packets back
// with bucket().
class FigureTest : public SpriteTest {
protected:
    void SetUp() override
    {
        SpriteTest::SetUp();
        // The display kind and the tick count are globals that tests change, so both are saved
        // here and put back in TearDown().
        savedkind = DISP_kind;
        savedticks = DISP_gameticks;
        DISP_kind = DISP_KIND_SOFTWARE; // pages without a device
        ASSERT_EQ(TEX_init(TEX_RESIDENTBUDGET), 1u);
        OBJ_settypetable(&OBJ_gametypetable);
        layer = OBJ_createlayer(0, 0, nullptr);
        view.scalex = view.scaley = 1.0f;
        // The table has 2048 buckets, so 2047, where the flat figures are looked for, is the last
        // one.
        table = support::viewtable_open(&view, 2048, 14);
        MTX_resetlibrary();
        MTX_beginframe();
        const FixVec eye = {0, 0, DEPTH << 16};
        // The matrix is a pure shift: a point at z has the depth z + 1000 and one at x = y = 0
        // falls in the middle of the view.
        MTX_translate(&eye);
        // Cleared first because FIG_lightsreset() keeps a count of 1 to 3. A count of 0 makes it
        // set the default light, whatever the test before left behind.
        FIG_lights = {};
        FIG_lightsreset();
        FIG_initpalettes(4);
        std::vector<uint16_t> colours(16);
        // A grey ramp: 0x0842 is 2 in each of the three five-bit channels, so colour 15 has 30 in
        // each.
        for (uint16_t n = 0; n < 16; n++)
            colours[n] = uint16_t(n * 0x0842);
        ASSERT_EQ(FIG_addpalette(16, colours.data()), 0u);
        set = load({testset()})[0];
        ASSERT_NE(set, nullptr);
        // Drops what the setup reported, so that a test can compare the whole list of its own
        // reports.
        reports();
    }
    void TearDown() override
    {
        // Objects go first, while the textures and palettes they use still exist.
        OBJ_shutdown();
        support::viewtable_close(table);
        FIG_freepalettes();
        TEX_shutdown();
        DISP_kind = savedkind;
        DISP_gameticks = savedticks;
        SpriteTest::TearDown();
    }

    // A plain figure: no template, and a cache count of 0, so it decodes into its own buffer and
    // keeps no older frames. Tests change single fields before create().
    FigureCreate record(int32_t x = 0, int32_t y = 0, int32_t z = DEPTH << 16) const
    {
        FigureCreate r = {};
        r.set = set;
        r.cachewidth = r.cacheheight = 16;
        r.x = x;
        r.y = y;
        r.z = z;
        r.size = 256;
        return r;
    }
    DisplayObject* create(const FigureCreate& r, uint16_t type = SPR_UPRIGHT)
    {
        DisplayObject* made = OBJ_create(layer, type, &r);
        EXPECT_NE(made, nullptr);
        return made;
    }
    // The cast is unchecked, so it fits only objects made with one of the two figure types.
    static FigureInstance* of(DisplayObject* object) { return static_cast<FigureInstance*>(object->instance); }

    // The packets of a bucket, newest first.
    std::vector<RenderPacket*> bucket(uint32_t n) const
    {
        std::vector<RenderPacket*> out;
        // A chain ends at the shared sentinel and not only at null, so both are tested. As the
        // newest packet comes first, at(0) is the last one drawn.
        for (RenderPacket* p = table->bucket[n]; p && p != RENDER_sentinel(); p = RENDER_nextpacket(p))
            out.push_back(p);
        return out;
    }
    void clearbuckets() { RENDER_resetbuckets(table); }

    // A 256 x 192 view, which puts the middle at (128, 96).
    Viewport view = {nullptr, 256, 256, 192, 0, 0, 256, 192};
    OrderingTable* table = nullptr;
    DisplayLayer* layer = nullptr;
    const SpriteSet* set = nullptr;
    uint8_t savedkind = 0;
    uint32_t savedticks = 0;
};

TEST_F(FigureTest, TheViewDirectionChoosesTheFrame)
{
    struct Case {
        uint16_t viewheading, heading;
        bool flipped;
        uint16_t frameword;
    };
    // A turn is 4096 and a direction 512, counted from the figure's heading minus the view's.
    // Turning the view by 255 still shows direction 0, while 256 already shows 7. On a flipped
    // field the direction moves on by four: heading 512 is direction 1, becomes 5, and gives the
    // mirrored word 0x4003.
    const Case cases[] = {
        {0, 0, false, 0},         {2048, 0, false, 4}, {0, 2048, false, 4}, {255, 0, false, 0},
        {256, 0, false, 7},       {768, 0, false, 6},  {0, 768, false, 1},  {100, 1124, false, 2},
        {1536, 0, false, 0x4003}, {0, 0, true, 4},     {2048, 0, true, 0},  {0, 512, true, 0x4003},
    };
    // Both coordinates are nonzero and of different sign, so that the change of sign on a flipped
    // field shows in each.
    DisplayObject* figure = create(record(0x30000, -0x50000));
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.viewheading << " " << c.heading << " " << c.flipped);
        view.anglez = c.viewheading;
        view.flags2 = c.flipped ? VIEW_FLIPPED : 0;
        of(figure)->script.heading = c.heading;
        // The callback both chooses the frame and copies the object's position into the instance,
        // negating x and y when the view is flipped.
        FIG_drawcallback(figure);
        EXPECT_EQ(of(figure)->frameword, c.frameword);
        EXPECT_EQ(of(figure)->x, c.flipped ? -0x30000 : 0x30000);
        EXPECT_EQ(of(figure)->y, c.flipped ? 0x50000 : -0x50000);
    }
}

TEST_F(FigureTest, AFrameIsDecodedAgainOnlyWhenTheCurrentWordCarriesAFlag)
{
    DisplayObject* object = create(record());
    FigureInstance* figure = of(object);
    ASSERT_NE(figure->texture, nullptr);
    ASSERT_EQ(figure->frameword, 0);
    // At two pixels a byte, 8 x 4 pixels need 16 bytes.
    ASSERT_GE(figure->buffersize, 16u);
    EXPECT_EQ(figure->buffer[0], 0x11);

    // Only flag bits differ from a plain current word: stored, not decoded.
    FIG_selectframe(object, 0x0001);
    EXPECT_EQ(figure->buffer[0], 0x22);
    // A false byte written into the buffer tells whether the next call decodes: it survives if the
    // word was only stored and is overwritten otherwise.
    figure->buffer[0] = 0xEE;
    FIG_selectframe(object, 0x4001);
    EXPECT_EQ(figure->frameword, 0x4001);
    EXPECT_EQ(figure->buffer[0], 0xEE);
    // The current word carries a flag: the same frame is decoded again.
    FIG_selectframe(object, 0x0001);
    EXPECT_EQ(figure->frameword, 0x0001);
    EXPECT_EQ(figure->buffer[0], 0x22);
    EXPECT_EQ(figure->width, 8);
    EXPECT_EQ(figure->height, 4);
    EXPECT_EQ(figure->xoffset, -4);
    // A frame the set does not have changes nothing but is reported.
    FIG_selectframe(object, 0x0009);
    EXPECT_EQ(reports(), std::vector<std::string>{"FIG_selectframe - NO FRAME 9\n"});
}

TEST_F(FigureTest, TheCacheOverwritesTheEntryUploadedLongestAgo)
{
    FigureCreate r = record();
    r.cachecount = 2;
    // The clock is set before create(), because creating the figure uploads frame 0 and stamps
    // cache entry 0 with this tick.
    DISP_gameticks = 100;
    DisplayObject* object = create(r);
    FigureInstance* figure = of(object);
    ASSERT_EQ(figure->flags & (FIG_CACHE | FIG_HISTORY), FIG_CACHE | FIG_HISTORY);
    ASSERT_EQ(figure->cachecount, 2u);
    EXPECT_EQ(figure->cache[0].frameword, 0u);
    DISP_gameticks = 110;
    FIG_selectframe(object, 1);
    EXPECT_EQ(figure->cache[1].frameword, 1u);
    EXPECT_EQ(figure->cache[1].stamp, 110u);
    // Shown again from the cache: its stamp stays.
    DISP_gameticks = 120;
    FIG_selectframe(object, 0);
    EXPECT_EQ(figure->texture, figure->cache[0].texture);
    // The stamp is the time of upload, not of last use. That is why frame 2 below replaces entry
    // 0, stamped 100, although it was on show a moment before, and leaves entry 1, stamped 110.
    EXPECT_EQ(figure->cache[0].stamp, 100u);
    // A third frame takes the entry uploaded longest ago, the one just shown.
    DISP_gameticks = 130;
    FIG_selectframe(object, 2);
    EXPECT_EQ(figure->cache[0].frameword, 2u);
    EXPECT_EQ(figure->cache[0].stamp, 130u);
    EXPECT_EQ(figure->cache[1].frameword, 1u);
    EXPECT_EQ(figure->texture, figure->cache[0].texture);
    // All 16 bits count: the mirrored word is another entry.
    FIG_selectframe(object, 0x4002);
    // Entry 0 was uploaded again at 130, so entry 1 with 110 is now the oldest and is taken.
    EXPECT_EQ(figure->cache[1].frameword, 0x4002u);
}

TEST_F(FigureTest, DelayedCopiesShowTheTemplatesFrameOfAFewTicksAgo)
{
    FigureCreate r = record();
    // Three entries for the four frames shown, so that one frame of the history is lost from the
    // cache.
    r.cachecount = 3;
    DISP_gameticks = 100;
    DisplayObject* leader = create(r);
    // Frames 1, 2 and 3 at ticks 110, 120, 130 (turning it a direction a time):
    // frame 3 pushes frame 0 out of the cache.
    for (uint16_t d = 1; d <= 3; d++) {
        // The tick must be set before the callback, which turns the heading into a frame and
        // stamps its upload with the current tick.
        DISP_gameticks = 100 + 10u * d;
        of(leader)->script.heading = static_cast<uint16_t>(512 * d);
        FIG_drawcallback(leader);
        ASSERT_EQ(of(leader)->frameword, d);
    }
    FigureCreate c = record();
    c.templateobject = leader;
    // A size of its own, to show that the copy does not take over the template's 256.
    c.size = 128;
    DisplayObject* copy = create(c);
    FigureInstance* figure = of(copy);
    // A copy of a template that keeps a history is a delayed one, and it has no cache or history
    // itself.
    EXPECT_EQ(figure->flags & (FIG_COPY | FIG_DELAYED | FIG_CACHE | FIG_HISTORY), FIG_COPY | FIG_DELAYED);
    EXPECT_EQ(figure->size, 128);
    EXPECT_EQ(figure->cache, nullptr);

    DISP_gameticks = 140;
    struct Case {
        uint32_t delay;
        uint16_t frame;
    };
    // The frame wanted is the one on show at 140 minus the delay. A delay of 15 asks for tick 125
    // and gets frame 2, uploaded at 120. A delay of 35 asks for 105, when frame 0 was shown, but
    // that one is gone, so the oldest frame still held, 1, stands in. The same holds for 90,
    // before the first upload.
    for (const Case& k : {Case{5, 3}, Case{15, 2}, Case{25, 1}, Case{35, 1}, Case{90, 1}}) {
        SCOPED_TRACE(k.delay);
        FIG_setdelay(copy, k.delay);
        FIG_delayedframe(copy);
        EXPECT_EQ(figure->frameword, k.frame);
        const FigureInstance* t = of(leader);
        // The copy must point at the template's texture for that frame, so the entry is searched
        // by frame word, as its place in the cache is not fixed.
        for (uint32_t n = 0; n < t->cachecount; n++) {
            if (t->cache[n].frameword == k.frame) {
                EXPECT_EQ(figure->texture, t->cache[n].texture);
            }
        }
    }
    OBJ_destroy(layer, copy);
    EXPECT_NE(of(leader)->cache[0].texture, nullptr); // the copy frees nothing of the template's
}

TEST_F(FigureTest, TemplateCopiesDrawWithTheTemplatesTexture)
{
    // A template without a cache keeps no history, so the copy made from it is a plain copy and
    // not a delayed one.
    DisplayObject* leader = create(record());
    FigureCreate c = record(0x10000, 0, (DEPTH / 2) << 16);
    c.templateobject = leader;
    DisplayObject* copy = create(c);
    // Taken after both figures exist, so that destroying the copy should lower it by exactly one.
    const uint32_t live = FIG_livecount;
    EXPECT_EQ(of(copy)->texture, of(leader)->texture);
    EXPECT_EQ(of(copy)->buffer, of(leader)->buffer);
    EXPECT_EQ(of(copy)->flags & (FIG_COPY | FIG_DELAYED), FIG_COPY);
    of(leader)->script.heading = 1024;
    // These changes are made on the template alone. Drawing the copy has to pick them up.
    leader->value = 1;
    FIG_drawcallback(copy);
    EXPECT_EQ(copy->value, 1);                 // the template's animation
    EXPECT_EQ(of(copy)->script.heading, 1024); // and heading
    EXPECT_EQ(of(copy)->frameword, 0);         // its own word stays as copied
    const auto packets = bucket(FIG_uprightbucket);
    ASSERT_EQ(packets.size(), 1u);
    const auto* sprite = reinterpret_cast<const PacketScaledSprite*>(packets[0]);
    // The unary plus passes a copy of the field, so the test macro does not bind a reference to
    // it, and byte fields are printed as numbers.
    EXPECT_EQ(+sprite->page, of(leader)->texture->page);
    // The texture's position is masked to eight bits because packet coordinates count within a
    // page of 256 texels.
    EXPECT_EQ(+sprite->u, of(leader)->texture->x & 0xFF);
    EXPECT_EQ(+sprite->v, of(leader)->texture->y & 0xFF);
    OBJ_destroy(layer, copy);
    EXPECT_EQ(FIG_livecount, live - 1);
    EXPECT_NE(of(leader)->texture, nullptr);
}

TEST_F(FigureTest, TheUprightPacketStandsAtTheProjectedPoint)
{
    // With z 0 the depth is exactly DEPTH, which is also the key checked below.
    DisplayObject* object = create(record(0, 0, 0));
    FigureInstance* figure = of(object);
    FIG_drawcallback(object);
    const auto packets = bucket(FIG_uprightbucket);
    ASSERT_EQ(packets.size(), 1u);
    const auto* sprite = reinterpret_cast<const PacketScaledSprite*>(packets[0]);
    EXPECT_EQ(+sprite->head.type, PACKET_SCALEDSPRITE);
    EXPECT_EQ(+sprite->head.flags0, 0x02);
    EXPECT_EQ(+sprite->head.flags1, 0x10);
    EXPECT_EQ(+sprite->head.key, DEPTH);
    EXPECT_EQ(+sprite->page, figure->texture->page);
    EXPECT_EQ(+sprite->u, figure->texture->x & 0xFF);
    EXPECT_EQ(+sprite->v, figure->texture->y & 0xFF);
    EXPECT_EQ(+sprite->x, 128 << 16);
    EXPECT_EQ(+sprite->y, 96 << 16);
    EXPECT_EQ(+sprite->depth, DEPTH << 16);
    EXPECT_EQ(+sprite->width, 8);
    EXPECT_EQ(+sprite->height, 4);
    EXPECT_EQ(+sprite->hotx, -4);
    EXPECT_EQ(+sprite->hoty, -4);
    // trunc((1000 + 32767) / 1001 / 3885 * 65536) = 569.
    EXPECT_EQ(+sprite->scalex, 569);
    EXPECT_EQ(+sprite->scaley, 569);

    // Mirrored (direction 5), narrower: the hot spot turns over and the image
    // moves left by ((8 x W) >> 8) + 2 pixels.
    clearbuckets();
    FIG_setwidthscale(object, -0x8000); // 0.5
    // Three directions back from 0 is direction 5, the one whose word carries the mirror bit.
    figure->script.heading = static_cast<uint16_t>(-1536);
    FIG_drawcallback(object);
    const auto* mirrored = reinterpret_cast<const PacketScaledSprite*>(bucket(FIG_uprightbucket).at(0));
    EXPECT_EQ(+mirrored->head.flags1, 0x11);
    // Half of 569, truncated. The scale stays positive: mirroring shows in the flag byte and in
    // the sign of hotx, not in the scale.
    EXPECT_EQ(+mirrored->scalex, 284);
    EXPECT_EQ(+mirrored->scaley, 569);
    EXPECT_EQ(+mirrored->hotx, 4);
    // With the numbers, (8 x 284) >> 8 = 8, so the image starts at 128 - 8 - 2 = 118.
    EXPECT_EQ(+mirrored->x, (128 - ((8 * 284) >> 8) - 2) << 16);

    // Always mirrored, whatever the frame.
    clearbuckets();
    // Heading 0 gives the plain frame 0, so the mirror flag in the packet can come only from the
    // figure's own flags.
    figure->script.heading = 0;
    FIG_setflags(object, FIG_MIRRORED << 8);
    FIG_drawcallback(object);
    EXPECT_EQ(+bucket(FIG_uprightbucket).at(0)->flags1, 0x11);
}

TEST_F(FigureTest, FiguresAtTheNearLimitAreNotDrawn)
{
    // The camera stands DEPTH in front of z 0: z = 225 - DEPTH is 225.0 deep.
    DisplayObject* at = create(record(0, 0, (225 - DEPTH) << 16));
    // One unit past the limit is enough: a depth of 225 is refused and 226 is drawn.
    DisplayObject* behind = create(record(0, 0, (226 - DEPTH) << 16));
    FIG_drawcallback(at);
    // Checked before the second figure is drawn, since both use the same bucket.
    EXPECT_TRUE(bucket(FIG_uprightbucket).empty());
    FIG_drawcallback(behind);
    EXPECT_EQ(bucket(FIG_uprightbucket).size(), 1u);
}

TEST_F(FigureTest, FlatFiguresLieOnTheGround)
{
    // Made only so that the figure under test gets serial 1. With serial 0 the serial part of the
    // depth would vanish and go unchecked. It is never drawn.
    create(record(), SPR_FLAT); // serial 0
    DisplayObject* object = create(record(), SPR_FLAT);
    FigureInstance* figure = of(object);
    EXPECT_EQ(figure->serial, 1u);
    EXPECT_EQ(FIG_flatcount, 2u);
    FIG_setcolour(object, 10, 20, 30);
    FIG_setalpha(object, 200);
    FIG_flatcallback(object);
    auto packets = bucket(2047);
    ASSERT_EQ(packets.size(), 1u);
    const auto* quad = reinterpret_cast<const PacketTexGouraudQuad*>(packets[0]);
    EXPECT_EQ(+quad->head.type, PACKET_TEXGOURAUDQUAD);
    EXPECT_EQ(+quad->head.flags0, 0x02);
    EXPECT_EQ(+quad->head.flags1, 0x10);
    EXPECT_EQ(+quad->page, figure->texture->page);
    // Half extents 4 by 2 field units, 19.2 by 9.6 world units, 1000 deep:
    // 4.9152 and 2.4576 pixels from the centre (128, 96).
    const double hx = 19.2 * 256 / DEPTH, hy = 9.6 * 256 / DEPTH;
    const double xs[4] = {128 - hx, 128 + hx, 128 + hx, 128 - hx};
    const double ys[4] = {96 + hy, 96 + hy, 96 - hy, 96 - hy};
    const int16_t left = figure->texture->x & 0xFF, top = figure->texture->y & 0xFF;
    // The far corners use the last texel, 7 across and 3 down, and not the one after it, which
    // belongs to whatever lies beside the frame on the page.
    const int16_t us[4] = {left, int16_t(left + 7), int16_t(left + 7), left};
    const int16_t vs[4] = {top, top, int16_t(top + 3), int16_t(top + 3)};
    for (int n = 0; n < 4; n++) {
        SCOPED_TRACE(n);
        // The allowance of 64 is about a thousandth of a pixel in 16.16.
        EXPECT_NEAR(+quad->points[n].x, xs[n] * 65536, 64);
        EXPECT_NEAR(+quad->points[n].y, ys[n] * 65536, 64);
        EXPECT_EQ(+quad->points[n].u, us[n]);
        EXPECT_EQ(+quad->points[n].v, vs[n]);
        // Serial depths: (serial x 2^20 + depth) x 2.
        EXPECT_EQ(+quad->points[n].depth, ((1 << 20) + (DEPTH << 16)) * 2);
        EXPECT_EQ(+quad->colours[n].red, 10);
        EXPECT_EQ(+quad->colours[n].green, 20);
        EXPECT_EQ(+quad->colours[n].blue, 30);
        EXPECT_EQ(+quad->colours[n].alpha, 200);
    }

    // Turned a quarter by its heading: the long side stands across.
    clearbuckets();
    figure->script.heading = 1024;
    FIG_flatcallback(object);
    quad = reinterpret_cast<const PacketTexGouraudQuad*>(bucket(2047).at(0));
    // Points 0 and 1 are the ends of the 8-pixel side. After the quarter turn they share x and lie
    // the full length apart in y.
    EXPECT_NEAR(std::abs(quad->points[0].x - quad->points[1].x), 0, 64);
    EXPECT_NEAR(std::abs(quad->points[0].y - quad->points[1].y), 2 * hx * 65536, 64);

    // With depth keys (and no serial depths, whose table keys by bucket):
    // keyed by the first corner's depth, in bucket 4.
    clearbuckets();
    // Both switches are globals, so they are set for this one call and put back at once, before a
    // check can leave the test.
    RENDER_depthkey = 1;
    RENDER_serialdepth = 0;
    FIG_flatcallback(object);
    RENDER_depthkey = 0;
    RENDER_serialdepth = 1;
    packets = bucket(4);
    ASSERT_EQ(packets.size(), 1u);
    // In numbers 1000 / 16 = 62, truncated. The depth of the points is now the plain 16.16 depth
    // without a serial.
    EXPECT_EQ(+packets[0]->key, (DEPTH << 16) >> 20);
    EXPECT_EQ(+reinterpret_cast<const PacketTexGouraudQuad*>(packets[0])->points[0].depth, DEPTH << 16);

    // Wholly off the view: no packet.
    clearbuckets();
    // The object is moved, not the instance, whose position is taken from the object when it
    // draws.
    object->x = 2000 << 16;
    FIG_flatcallback(object);
    EXPECT_TRUE(bucket(2047).empty());
}

TEST(FigureNibbles, PackedFramesDecodeIntoPixelPairs)
{
    struct Case {
        const char* what;
        std::vector<uint8_t> packed;
        std::vector<uint8_t> out; // bytes written
    };
    // Output goes out in whole bytes of two pixels. A run of 3 therefore writes one byte and its
    // third pixel is lost, whereas a run of 4 followed by a run of 3 writes three bytes for seven
    // pixels. Input that stops without an end mark keeps what was written so far.
    const Case cases[] = {
        {"ends at once", {0x0C}, {}},
        {"a run of 3: the half byte is not written", {0x50, 0x0C}, {0x55}},
        {"a run of 10", {0x97, 0x0C}, {0x99, 0x99, 0x99, 0x99, 0x99}},
        {"a run of 4 then a run of 3", {0x21, 0x30, 0x0C}, {0x22, 0x22, 0x33}},
        {"three literal pixels", {0x38, 0x21, 0xC3, 0x00}, {0x12}},
        {"literals counted past 16",
         {0x19, 0x21, 0x43, 0x65, 0x87, 0xA9, 0xCB, 0xED, 0x1F, 0x0C},
         {0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0xDE, 0xF1}},
        {"18 zeros", {0x2D, 0x0C}, {0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"runs out of input", {0x50}, {0x55}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Prefilled with 0xAB, so that the byte behind the last one written shows an overrun. The
        // longest case writes 9 of the 16 bytes, so that byte exists.
        std::vector<uint8_t> out(16, 0xAB);
        const uint32_t written = FIG_unpacknibbles(out.data(), 16, c.packed.data(), uint32_t(c.packed.size()));
        ASSERT_EQ(written, c.out.size());
        EXPECT_EQ(std::vector<uint8_t>(out.begin(), out.begin() + written), c.out);
        EXPECT_EQ(out[written], 0xAB);
    }
    // Never past the output: a run of 10 into 2 bytes.
    uint8_t small[3] = {0, 0, 0xAB};
    const uint8_t run[] = {0x97, 0x0C};
    EXPECT_EQ(FIG_unpacknibbles(small, 2, run, 2), 2u);
    EXPECT_EQ(small[2], 0xAB);

    // What the set writer packs comes back.
    std::vector<uint8_t> pixels;
    // Mixes short runs of zeros and fives with single changing values, so the packer has both runs
    // and literals to write.
    for (uint32_t n = 0; n < 200; n++)
        pixels.push_back(uint8_t(n % 7 < 3 ? 0 : n % 13 < 6 ? 5 : n % 16));
    const std::vector<uint8_t> packed = devdata::pack_nibbles(pixels);
    std::vector<uint8_t> out(100);
    ASSERT_EQ(FIG_unpacknibbles(out.data(), 100, packed.data(), uint32_t(packed.size())), 100u);
    // The first pixel of a pair is in the high half of the byte, so even n shifts by 4.
    for (uint32_t n = 0; n < 200; n++)
        ASSERT_EQ((out[n / 2] >> ((n & 1) ? 0 : 4)) & 15, pixels[n]) << n;
}

TEST_F(FigureTest, PaletteSlotsAndTheirMasks)
{
    // The setup has already filled a slot, so the table is made again with room for just two.
    FIG_freepalettes();
    FIG_initpalettes(2);
    const uint16_t colours[256] = {0x7C00, 0x001F};
    EXPECT_EQ(FIG_addpalette(16, colours), 0u);
    EXPECT_EQ(FIG_addpalette(256, colours), 1u);
    // The third palette finds no room. The call then returns 0, which is also the number of the
    // first slot.
    EXPECT_EQ(FIG_addpalette(16, colours), 0u); // the table is full
    // The pointers are fetched once and read again after FIG_scalepalette(), which changes the
    // entries in place.
    const auto* sixteen = static_cast<const uint32_t*>(PAL_get(FIG_palette(0))->entries);
    const auto* full = static_cast<const uint32_t*>(PAL_get(FIG_palette(1))->entries);
    EXPECT_EQ(sixteen[0] & 0xFFFFFF, 0xF80000u); // 0x7C00 is red
    // The same word 0x7C00 is red in a palette of 16 and blue in one of 256: red and blue change
    // places with the size.
    EXPECT_EQ(full[0] & 0xFFFFFF, 0x0000F8u);    // with 256 colours, blue
    EXPECT_EQ(full[1] & 0xFFFFFF, 0xF80000u);
    FIG_scalepalette(0, 1, 0.5f);
    // Half of 0xF8 is 0x7C.
    EXPECT_EQ(sixteen[0] & 0xFFFFFF, 0x7C0000u);
    EXPECT_EQ(FIG_palette(2), -1);

    // A slot set on a figure shows from its next decoded frame.
    DisplayObject* object = create(record());
    FIG_setpalette(object, 1);
    EXPECT_EQ(of(object)->palette, 1);
    EXPECT_EQ(of(object)->flags & FIG_CHANGED, FIG_CHANGED);
    FIG_selectframe(object, 3);
    // Setting the slot only marks the figure. Selecting another frame decodes it with the new
    // colours and clears the mark.
    EXPECT_EQ(of(object)->flags & FIG_CHANGED, 0);
}

TEST_F(FigureTest, LightsFollowTheView)
{
    // These are the default values, left by the reset in the setup.
    EXPECT_EQ(FIG_lights.count, 1);
    EXPECT_EQ(FIG_lights.angle[0], 768);
    EXPECT_EQ(FIG_lights.level[0], 256);
    // The light angles are taken relative to the view, so the view is turned before the tick.
    VIEW_current->anglez = 1200;
    FIG_lights.count = 3;
    FIG_lights.angle[0] = 100;  // 1100 behind the view: turned once more
    FIG_lights.angle[1] = 300;  // 900 behind
    FIG_lights.angle[2] = 3000; // ahead
    FIG_lighttick();
    // The differences are 2996, -900 and 1800. Only the first has a full turn added, since -1100
    // is too far behind.
    const int32_t relative[3] = {100 - 1200 + 4096, 300 - 1200, 3000 - 1200};
    for (int n = 0; n < 3; n++) {
        EXPECT_EQ(FIG_lights.sine[n], FIX_sin(relative[n])) << n;
        EXPECT_EQ(FIG_lights.cosine[n], FIX_cos(relative[n])) << n;
    }
    // A count of 1 to 3 survives a reset; any other gives the default light.
    FIG_lightsreset();
    EXPECT_EQ(FIG_lights.count, 3);
    // A count of 5 is out of range, and the default leaves the single light at 768 again.
    FIG_lights.count = 5;
    FIG_lightsdefault();
    EXPECT_EQ(FIG_lights.count, 1);
    EXPECT_EQ(FIG_lights.angle[0], 768);
}

} // namespace
