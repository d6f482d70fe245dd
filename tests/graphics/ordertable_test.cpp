// Ordering tables over the recording back end: bucket and key order, the
// bucket clamp, packets drawn at once, pending clears, fog, depth states and
// clipping per layer, and the draw callbacks.
#include "graphics/fog.h"
#include "graphics/hw/ordertable.h"
#include "host/log.h"
#include "render_fixture.h"
#include "scene/view.h"

#include <cstring>

namespace {

using namespace support;

// Shared ground for the table tests. SetUp puts the global packet buffer, callback pool, fog and
// root colour into a known state, so a test sees just its own work. Results are read in two ways:
// drawn() turns the recorded vertices into a list of packet tags, and trace() returns the clears
// and callback marks in the order they happened.
class OrderTableTest : public RenderTest {
protected:
    void SetUp() override
    {
        RenderTest::SetUp();
        ready();
        ASSERT_NE(RENDER_initpackets(), nullptr);
        RENDER_resetcallbacks();
        RENDER_setviewrect(0.0f, 0.0f, 640.0f, 480.0f);
        GAME_fog = {};
        VIEW_root.red = VIEW_root.green = VIEW_root.blue = 0;
        // This has to come last, so that anything recorded by the calls above is not counted as a
        // test's drawing.
        recording.draws.clear();
    }

    void TearDown() override
    {
        for (OrderingTable* table : tables)
            RENDER_destroyotable(table);
        RENDER_freepackets();
        // The fog is global and would otherwise carry over into the next test.
        GAME_fog = {};
        RenderTest::TearDown();
    }

    // The table belongs to the fixture, which destroys it in TearDown. EXPECT_NE is used because
    // gtest's ASSERT macros need a function that returns void, so after a failed creation the test
    // still goes on with a null pointer.
    OrderingTable* table(uint32_t buckets, uint32_t layers)
    {
        OrderingTable* made = RENDER_createotable(buckets, layers);
        EXPECT_NE(made, nullptr);
        tables.push_back(made);
        return made;
    }

    // A flat quad packet whose red channel tells it apart.
    static RenderPacket* quad(uint8_t tag, uint16_t key = 0)
    {
        // The packet lives in the shared packet buffer, which RENDER_drawtable rewinds. A pointer
        // from here is therefore good until the table has been drawn; after that, make a new quad.
        auto* p = reinterpret_cast<PacketQuad*>(RENDER_allocpacket(nullptr, PACKET_FLATQUAD));
        // Quads with different tags never overlap: the step is 4 << 16 and the side 3 << 16, so
        // tag 1 covers 4 to 7 and tag 2 covers 8 to 11 in units of 1 << 16.
        const int32_t x = tag * 0x40000, y = 0x40000, side = 0x30000, depth = 100 << 16;
        const PacketPoint corners[4] = {
            {x, y, depth}, {x + side, y, depth}, {x + side, y + side, depth}, {x, y + side, depth}};
        std::memcpy(p->points, corners, sizeof corners);
        p->colour = {tag, 0, 0, 255};
        // The allocator clears the key, so it can be set only after the allocation.
        p->head.key = key;
        return &p->head;
    }

    // The tags of the packets drawn, in drawing order (the last packet drawn
    // waits in its batch until the next flush).
    static std::vector<int> drawn()
    {
        RENDER_flushall();
        std::vector<int> tags;
        for (const ScreenVertex& v : recording.vertices()) {
            // Red sits in bits 16 to 23 of the vertex colour, so a quad with tag 2 comes back as
            // 0xFF020000 and yields 2.
            int tag = static_cast<int>(v.colour >> 16 & 0xFF);
            // A quad gives several vertices of one colour, which fold into one entry here. Two
            // quads with the same tag drawn in a row would fold as well, so tests that check order
            // give each quad its own tag.
            if (tags.empty() || tags.back() != tag) tags.push_back(tag);
        }
        return tags;
    }

    std::vector<OrderingTable*> tables;
};

// A callback that leaves a mark, and one that inserts a packet.
void markcallback(void* object)
{
    PENDING_mark(static_cast<const char*>(object));
}

// A draw callback receives nothing but its object pointer, so the table to insert into has to
// travel through this global. Set it before drawing a table that uses insertcallback.
OrderingTable* inserttable = nullptr;
void insertcallback(void* object)
{
    PENDING_mark("insert");
    // Bucket 0 is drawn after the higher buckets. A packet inserted here that still comes out
    // first cannot have gone through the buckets.
    RENDER_insert(inserttable, static_cast<RenderPacket*>(object), 0);
}

TEST_F(OrderTableTest, NewTablesAreOrderedWithEmptyBucketsAndDefaultLayers)
{
    OrderingTable* t = table(8, 3);
    EXPECT_EQ(t->flags, OT_TABLEORDERED);
    // An empty bucket holds the sentinel and not null, so a walk along a bucket's list has to stop
    // at RENDER_sentinel().
    for (uint32_t b = 0; b < 8; b++)
        EXPECT_EQ(t->bucket[b], RENDER_sentinel());
    for (uint32_t l = 0; l < 3; l++) {
        EXPECT_EQ(t->layer[l].flags, OT_DEPTHWRITE);
        EXPECT_EQ(t->layer[l].compare, OT_LESS);
        EXPECT_EQ(t->layer[l].callbacks, nullptr);
    }
    RENDER_setlayerfloat(t, 1, 2.5f);
    EXPECT_EQ(t->layer[1].flags, OT_DEPTHWRITE | OT_FLOAT);
    EXPECT_EQ(t->layer[1].value, 2.5f);
    RENDER_setlayer(t, 7, 0, 0); // not in the table: ignored
}

TEST_F(OrderTableTest, KeysDescendAndEqualKeysDrawNewestFirst)
{
    OrderingTable* t = table(4, 1);
    // An insert passes larger keys and stops in front of an equal one. With keys 5, 9 and 5 the
    // list grows from 1 to 2, 1 and then to 2, 3, 1.
    RENDER_insert(t, quad(1, 5), 2);
    RENDER_insert(t, quad(2, 9), 2);
    RENDER_insert(t, quad(3, 5), 2);
    // The list itself: 9, the second 5, the first 5, then the sentinel.
    std::vector<int> listed;
    // The list must be read before the draw, because drawing sets the buckets back to the
    // sentinel.
    for (RenderPacket* p = t->bucket[2]; p != RENDER_sentinel(); p = RENDER_nextpacket(p))
        listed.push_back(reinterpret_cast<PacketQuad*>(p)->colour.red);
    EXPECT_EQ(listed, (std::vector<int>{2, 3, 1}));
    RENDER_drawtable(t);
    EXPECT_EQ(drawn(), (std::vector<int>{2, 3, 1}));
}

TEST_F(OrderTableTest, HigherBucketsDrawFirstAndBucketsBeyondTheTableAreTheLast)
{
    OrderingTable* t = table(2048, 1);
    RENDER_insert(t, quad(1), 0);
    RENDER_insert(t, quad(2), 10);
    // Both 5000 and 0xFFFFFFFF end up in bucket 2047. Their keys are equal, so the newer packet 4
    // stands in front of 3.
    RENDER_insert(t, quad(3), 5000);
    RENDER_insert(t, quad(4), 0xFFFFFFFFu);
    EXPECT_EQ(reinterpret_cast<PacketQuad*>(t->bucket[2047])->colour.red, 4);
    RENDER_drawtable(t);
    EXPECT_EQ(drawn(), (std::vector<int>{4, 3, 2, 1}));
    // Drawing empties the buckets and rewinds the packet buffer.
    EXPECT_EQ(t->bucket[2047], RENDER_sentinel());
    EXPECT_EQ(RENDER_packets.current, RENDER_packets.start);
}

// A layer without the ordered bit draws what its callbacks insert at once,
// ahead of the packets waiting in buckets; the table stays unordered after it.
TEST_F(OrderTableTest, UnorderedLayersDrawInsertedPacketsAtOnce)
{
    OrderingTable* t = table(4, 2);
    inserttable = t;
    // OT_ORDERED is left out on purpose. The callback of layer 1 puts quad 2 into bucket 0 while
    // quad 1 waits in bucket 3. Linked, the result would be 1, 2; the expected 2, 1 shows that
    // quad 2 skipped the buckets.
    RENDER_setlayer(t, 1, OT_DEPTHWRITE, OT_LESS);
    RENDER_insert(t, quad(1), 3);
    RenderPacket* early = quad(2);
    RENDER_adddrawcallback(t, insertcallback, early, 1);
    RENDER_drawtable(t);
    EXPECT_EQ(drawn(), (std::vector<int>{2, 1}));
    EXPECT_EQ(t->flags & OT_TABLEORDERED, 0u);

    recording.draws.clear();
    // No draw is running here, yet the insert still draws at once, because the table kept its
    // unordered state. The bucket therefore stays empty.
    RENDER_insert(t, quad(3), 0);
    EXPECT_EQ(drawn(), (std::vector<int>{3}));
    EXPECT_EQ(t->bucket[0], RENDER_sentinel());
}

TEST_F(OrderTableTest, OrderedLayersLeaveTheirPacketsToTheBuckets)
{
    OrderingTable* t = table(4, 2);
    inserttable = t;
    // This is the setup of the previous test with OT_ORDERED set. Quad 2 is now linked into bucket
    // 0 during the callback, before the buckets are drawn, so quad 1 in bucket 3 comes first.
    RENDER_setlayer(t, 1, OT_ORDERED, OT_LESS);
    RENDER_insert(t, quad(1), 3);
    RENDER_adddrawcallback(t, insertcallback, quad(2), 1);
    RENDER_drawtable(t);
    EXPECT_EQ(drawn(), (std::vector<int>{1, 2}));
    EXPECT_EQ(t->flags & OT_TABLEORDERED, OT_TABLEORDERED);
}

// Clears of layers without work wait for the next layer down that has work.
TEST_F(OrderTableTest, ClearMarksCarryToTheNextLayerWithWork)
{
    OrderingTable* t = table(2, 5);
    VIEW_root.red = 0x11;
    VIEW_root.green = 0x22;
    VIEW_root.blue = 0x33;
    // Layers are handled from 4 down to 0. Layer 4 asks for a depth clear (2) and layer 3 for a
    // colour clear (1), but neither has a callback, so both requests reach layer 2 and become a
    // single clear with mask 3.
    RENDER_setlayer(t, 4, OT_CLEARDEPTH, OT_LESS);
    RENDER_setlayer(t, 3, OT_CLEARCOLOUR, OT_LESS);
    // OT_ALWAYS counts as work even without a callback, so layer 1 does its own colour clear and
    // passes nothing on. Layer 0 then clears depth alone, with mask 2.
    RENDER_setlayer(t, 1, OT_CLEARCOLOUR | OT_ALWAYS, OT_LESS);
    RENDER_setlayer(t, 0, OT_CLEARDEPTH, OT_LESS);
    char two[] = "layer 2", zero[] = "layer 0";
    RENDER_adddrawcallback(t, markcallback, two, 2);
    RENDER_adddrawcallback(t, markcallback, zero, 0);
    // trace() hands over the entries so far and empties the list, so this call drops whatever the
    // setup left there.
    trace();
    RENDER_drawtable(t);
    EXPECT_EQ(trace(), (Entries{"clear FF112233 3", "layer 2", "clear FF112233 1", "clear FF112233 2", "layer 0"}));
}

TEST_F(OrderTableTest, FoggedLayersClearToTheFogColour)
{
    // The expected clear colour tells which source was used: 0xFF0A141E is the fog's 10, 20, 30
    // and 0xFF050607 is the root's 5, 6, 7. Density 7 still sets the fog mode and colour but
    // leaves both float states alone.
    struct Case {
        uint32_t density;
        uint8_t on;
        uint32_t layerflags;
        uint32_t fogmode, colour;
        float fog62, fog63; // 0: left as they were
    };
    const Case cases[] = {
        {0, 1, OT_FOG, 2, 0xFF0A141E, 0.9f, 1.0f},
        {2, 1, OT_FOG, 2, 0xFF0A141E, 0.8f, 2.0f},
        {7, 1, OT_FOG, 2, 0xFF0A141E, 0.0f, 0.0f},
        {0, 0, OT_FOG, 0, 0xFF050607, 0.0f, 0.0f}, // fog off: the root's colour
        {0, 1, 0, 0, 0xFF050607, 0.0f, 0.0f},      // layer without fog
    };
    VIEW_root.red = 5;
    VIEW_root.green = 6;
    VIEW_root.blue = 7;
    char name[] = "callback";
    for (const Case& c : cases) {
        // The label packs the case into one number: density 2 with fog on and a fogged layer reads
        // 211.
        SCOPED_TRACE(c.density * 100 + c.on * 10 + (c.layerflags ? 1 : 0));
        // Both states are zeroed for each case, so a value set by the case before cannot pass for
        // one set by this draw.
        RENDER_setstatef(RS_FOGVALUE, 0.0f);
        RENDER_setstatef(63, 0.0f);
        GAME_fog = {c.density, c.on, 10, 20, 30};
        OrderingTable* t = table(1, 1);
        RENDER_setlayer(t, 0, c.layerflags | OT_CLEARCOLOUR, OT_LESS);
        RENDER_resetcallbacks();
        // The callback gives the layer work; without it the colour clear would stay pending and
        // nothing could be compared.
        RENDER_adddrawcallback(t, markcallback, name, 0);
        trace();
        RENDER_drawtable(t);
        char clear[32];
        std::snprintf(clear, sizeof clear, "clear %08X 1", c.colour);
        EXPECT_EQ(trace(), (Entries{clear, "callback"}));
        EXPECT_EQ(RENDER_current.values[RS_FOGMODE], c.fogmode);
        // With fog off, the fog colour state is left unchecked, since the draw is not expected to
        // set it.
        if (c.fogmode) {
            EXPECT_EQ(RENDER_current.values[RS_FOGCOLOUR], c.colour);
        }
        EXPECT_EQ(RENDER_current.values[RS_FOGVALUE], RENDER_statef(c.fog62));
        EXPECT_EQ(RENDER_current.values[63], RENDER_statef(c.fog63));
    }
}

// Depth writes, the depth compare and clipping follow the layer being drawn.
uint32_t seenclip = 0, seenwrite = 0, seencompare = 0;
void statecallback(void*)
{
    seenclip = RENDER_device.flags & RENDER_CLIP;
    seenwrite = RENDER_current.values[RS_DEPTHWRITE];
    seencompare = RENDER_current.values[RS_DEPTHCOMPARE];
    RENDER_setflags(RENDER_CLIP, 1 - seenclip); // the next callback gets its layer's setting again
}

TEST_F(OrderTableTest, LayersSetDepthStatesAndClipping)
{
    struct Case {
        uint32_t flags, compare;
        uint32_t clip, write;
    };
    for (const Case& c : {Case{OT_DEPTHWRITE, 4, RENDER_CLIP, 1}, Case{OT_NOCLIP, 7, 0, 0}}) {
        OrderingTable* t = table(1, 1);
        RENDER_setlayer(t, 0, c.flags, c.compare);
        RENDER_resetcallbacks();
        RENDER_adddrawcallback(t, statecallback, nullptr, 0);
        // The same callback is added twice. The first run flips clipping after reading it, and the
        // second overwrites the seen values, so the checks below pass only if the table restores
        // the layer's clipping between callbacks.
        RENDER_adddrawcallback(t, statecallback, nullptr, 0);
        RENDER_drawtable(t);
        EXPECT_EQ(seenclip, c.clip);
        EXPECT_EQ(seenwrite, c.write);
        EXPECT_EQ(seencompare, c.compare);
    }
}

TEST_F(OrderTableTest, CallbacksOfALayerRunNewestFirst)
{
    OrderingTable* t = table(1, 3);
    char a[] = "a", b[] = "b", c[] = "c";
    // Each new callback goes to the head of its layer's list, so b runs before a. Layer 2 comes
    // before layer 0, so c is last.
    RENDER_adddrawcallback(t, markcallback, a, 2);
    RENDER_adddrawcallback(t, markcallback, b, 2);
    RENDER_adddrawcallback(t, markcallback, c, 0);
    trace();
    RENDER_drawtable(t);
    EXPECT_EQ(trace(), (Entries{"b", "a", "c"}));
    // Cleared lists run nothing.
    RENDER_clearcallbacks(t);
    RENDER_drawtable(t);
    EXPECT_EQ(trace(), Entries{});
}

TEST_F(OrderTableTest, CallbacksBeyondThePoolOrTheLayersAreDropped)
{
    OrderingTable* t = table(1, 2);
    HOST_logcapture(true);
    char name[] = "x";
    // The table has layers 0 and 1, so 2 is the first bad index. The refused call must not use up
    // a pool record, or the loop below would run out one call early.
    EXPECT_EQ(RENDER_adddrawcallback(t, markcallback, name, 2), nullptr);
    for (uint32_t i = 0; i < RENDER_CALLBACKS; i++)
        ASSERT_NE(RENDER_adddrawcallback(t, markcallback, name, 0), nullptr);
    EXPECT_EQ(RENDER_adddrawcallback(t, markcallback, name, 0), nullptr);
    EXPECT_EQ(HOST_logtaken(), (std::vector<std::string>{"RENDER_adddrawcallback - BAD LAYER 2\n",
                                                         "RENDER_adddrawcallback - TOO MANY CALLBACKS\n"}));
    HOST_logcapture(false);
    trace();
    RENDER_drawtable(t);
    // One mark for each accepted callback: the two refused calls left nothing behind, and the
    // layer's default flags ask for no clear.
    EXPECT_EQ(trace().size(), RENDER_CALLBACKS);
}

// A spill packet (the buffer was full) is never linked; a packet from outside
// the buffer cannot be linked and is drawn at once.
TEST_F(OrderTableTest, PacketsOutsideTheBufferAreNotLinked)
{
    OrderingTable* t = table(2, 1);
    // The copy lives on the stack, so its address is outside the packet buffer although its
    // contents are those of a valid quad.
    PacketQuad outside = *reinterpret_cast<PacketQuad*>(quad(7));
    HOST_logcapture(true);
    // Even the smallest packet takes 12 bytes, so a count of 10 forces the full-buffer path
    // without filling the buffer.
    RENDER_packets.remaining = 10;
    RenderPacket* spill = RENDER_allocpacket(t, PACKET_FLATQUAD);
    HOST_logcapture(false);
    ASSERT_TRUE(RENDER_isspill(spill));
    RENDER_insert(t, spill, 1);
    EXPECT_EQ(t->bucket[1], RENDER_sentinel());

    RENDER_insert(t, &outside.head, 1);
    EXPECT_EQ(t->bucket[1], RENDER_sentinel());
    // Tag 7 alone also shows that inserting the spill packet drew nothing.
    EXPECT_EQ(drawn(), (std::vector<int>{7}));
}

TEST_F(OrderTableTest, ObjectHookReturnsItsObject)
{
    // The test compares nothing but the pointer, so the fixture's own address serves as the
    // object.
    auto* object = reinterpret_cast<DisplayObject*>(this);
    EXPECT_EQ(RENDER_objecthook(object), object);
}

} // namespace
