// Vertex-list quads and the two-endpoint line: the hidden word, layers and
// colours by the flags, the corner order, the depth limit of projected quads,
// screen-space quads, and the line's targets, jitter, flipped ends and
// segments behind the camera.
#include "graphics/objtypes.h"
#include "modelfixture.h"
#include "platform/rand.h"
#include "scene/vlist.h"

#include <cstdlib>

namespace {

using namespace scenetest;

// A screen-space quad in rows: 0 and 1 on top, 2 and 3 below.
VertexListRecord screenquad(uint32_t flags, uint8_t red, uint8_t green, uint8_t blue)
{
    VertexListRecord record = {};
    const int32_t corners[4][2] = {{10, 20}, {110, 20}, {10, 70}, {110, 70}};
    for (int i = 0; i < 4; ++i)
        record.points[i] = {corners[i][0] << 16, corners[i][1] << 16, 0x10000, 0};
    record.red = red;
    record.green = green;
    record.blue = blue;
    record.flags = flags | VLIST_SCREEN;
    record.sortkey = 12;
    return record;
}

class VlistTest : public ModelFixture {
protected:
    DisplayObject* create(const VertexListRecord& record) { return OBJ_create(layer, VLIST_TYPE, &record); }

    // The object's draw and callbacks into a fresh table: the layer it went
    // on and the packets of its bucket.
    uint32_t draw(DisplayObject* object, uint32_t bucket, std::vector<RenderPacket*>* out)
    {
        freshtable();
        VLIST_draw(object, table);
        uint32_t on = 99;
        for (uint32_t l = 0; l < table->layers; ++l)
            if (table->layer[l].callbacks) on = l;
        VLIST_drawcallback(object);
        *out = packets(bucket);
        return on;
    }
};

TEST_F(VlistTest, TheFlagsChooseLayerAlphaAndBrightness)
{
    struct Case {
        uint32_t hidden, flags;
        uint32_t layer;
        PacketColour colour;
    } cases[] = {
        {0, 0, 7, {255, 128, 6, 255}},
        {0, 1, 5, {255, 128, 6, 128}},
        {0, 2, 7, {127, 64, 3, 255}},
        {0, 3, 5, {127, 64, 3, 128}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        VertexListRecord record = screenquad(c.flags, 255, 128, 6);
        DisplayObject* object = create(record);
        std::vector<RenderPacket*> drawn;
        EXPECT_EQ(draw(object, 12, &drawn), c.layer);
        ASSERT_EQ(drawn.size(), 1u);
        auto* quad = reinterpret_cast<PacketQuad*>(drawn[0]);
        EXPECT_EQ(quad->head.type, PACKET_FLATQUAD);
        EXPECT_EQ(quad->colour.red, c.colour.red);
        EXPECT_EQ(quad->colour.green, c.colour.green);
        EXPECT_EQ(quad->colour.blue, c.colour.blue);
        EXPECT_EQ(quad->colour.alpha, c.colour.alpha);
        // Corners 0, 1, 3, 2: around the quad, as given on the screen.
        const int32_t around[4][2] = {{10, 20}, {110, 20}, {110, 70}, {10, 70}};
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(quad->points[i].x, around[i][0] << 16) << i;
            EXPECT_EQ(quad->points[i].y, around[i][1] << 16) << i;
            EXPECT_EQ(quad->points[i].depth, 0x10000) << i;
        }
        OBJ_destroy(layer, object);
    }
    VertexListRecord hidden = screenquad(0, 1, 2, 3);
    hidden.hidden = 1;
    std::vector<RenderPacket*> drawn;
    draw(create(hidden), 12, &drawn);
    EXPECT_TRUE(drawn.empty());
}

TEST_F(VlistTest, AFieldQuadWithACornerAtDepth128DrawsNothing)
{
    // The camera 128.0 units below the ground: a corner on the ground lies at
    // depth 128.0 exactly.
    const FixVec below = {0, 0, 0x800000};
    MTX_translate(&below);
    for (int32_t nudge : {0, 1}) {
        VertexListRecord record = {};
        for (int i = 0; i < 4; ++i)
            record.points[i] = {(i & 1) << 20, (i >> 1) << 20, 50 << 20, 0};
        record.points[2].z = nudge;
        record.red = 9;
        DisplayObject* object = create(record);
        std::vector<RenderPacket*> drawn;
        draw(object, 0, &drawn);
        EXPECT_EQ(drawn.size(), size_t(nudge)) << nudge;
        if (nudge) {
            // Field units to world units: 4.8 each, projected at focal 600.
            auto* quad = reinterpret_cast<PacketQuad*>(drawn[0]);
            EXPECT_EQ(quad->points[0].x, 320 << 16);
            EXPECT_GT(quad->points[1].x, 320 << 16);
        }
        OBJ_destroy(layer, object);
    }
}

class TwoEndTest : public ModelFixture {
protected:
    void SetUp() override
    {
        ModelFixture::SetUp();
        first = OBJ_create(layer, VLIST_TYPE, nullptr);
        second = OBJ_create(layer, VLIST_TYPE, nullptr);
        RAND_setseed(12345);
    }
    DisplayObject* line()
    {
        TwoEndpointRecord record = {first, second};
        return OBJ_create(layer, TWOEND_TYPE, &record);
    }
    DisplayObject* first = nullptr;
    DisplayObject* second = nullptr;
};

TEST_F(TwoEndTest, EqualEndsGiveEqualTargetsAndJitterOfAtMostThreeUnits)
{
    first->x = second->x = 20 << 16;
    first->y = second->y = -10 << 16;
    DisplayObject* object = line();
    const auto* instance = static_cast<const TwoEndpointInstance*>(object->instance);
    for (int frame = 0; frame < 20; ++frame) {
        freshtable();
        TWOEND_drawcallback(object);
        for (uint32_t i = 0; i < TWOEND_POINTS; ++i) {
            EXPECT_EQ(instance->target[i].x, 96);
            EXPECT_EQ(instance->target[i].y, -48);
            EXPECT_LE(std::abs(instance->drawn[i].x - 96), i == 0 ? 0 : 3) << i;
            EXPECT_LE(std::abs(instance->drawn[i].y + 48), i == 0 ? 0 : 3) << i;
            EXPECT_EQ(instance->drawn[i].z, 0);
        }
    }
}

TEST_F(TwoEndTest, AFlippedViewUsesTheNegatedEnds)
{
    first->x = 10 << 16;
    first->y = 0;
    second->x = -5 << 16;
    second->y = 30 << 16;
    DisplayObject* object = line();
    const auto* instance = static_cast<const TwoEndpointInstance*>(object->instance);
    // At creation the drawn list is the straight line.
    EXPECT_EQ(instance->drawn[0].x, 48);
    EXPECT_EQ(instance->drawn[15].x, -24);
    EXPECT_EQ(instance->drawn[15].y, 144);
    VIEW_setflipped(&view);
    freshtable();
    TWOEND_drawcallback(object);
    VIEW_clearflipped(&view);
    EXPECT_EQ(instance->target[0].x, -48);
    EXPECT_EQ(instance->target[0].y, 0);
    EXPECT_EQ(instance->target[15].x, 24);
    EXPECT_EQ(instance->target[15].y, -144);
    EXPECT_EQ(instance->target[5].x, -48 + 5 * 72 / 15);
}

TEST_F(TwoEndTest, SegmentsBehindTheCameraDrawNothingAndTheOthersAreGreyLines)
{
    first->x = -10 << 16;
    second->x = 10 << 16;
    DisplayObject* object = line();
    // The ground plane lies at the camera: every point behind the near plane.
    freshtable();
    TWOEND_drawcallback(object);
    EXPECT_TRUE(packets(1).empty());
    // Moved 1000 units ahead, every segment is drawn.
    const FixVec ahead = {0, 0, 1000 << 16};
    MTX_translate(&ahead);
    freshtable();
    TWOEND_drawcallback(object);
    std::vector<RenderPacket*> drawn = packets(1);
    ASSERT_EQ(drawn.size(), 15u);
    auto* segment = reinterpret_cast<PacketLine*>(drawn[0]);
    EXPECT_EQ(segment->head.type, PACKET_LINE);
    EXPECT_EQ(segment->colours[0].red, 150);
    EXPECT_EQ(segment->colours[1].alpha, 200);
    EXPECT_EQ(segment->points[0].depth, 1000 << 16);
    OBJ_destroy(layer, object);
}

} // namespace
