// The shadow pass: depths shared by the shadows of a frame, shadows too near
// to draw, a packet buffer too full for a whole shadow, bad triangles, and
// the flattening of a posed character onto the ground.
#include "graphics/framepool.h"
#include "modelfixture.h"
#include "scene/frame.h"
#include "scene/mesh.h"

#include <cstring>

namespace {

using namespace scenetest;

// A character model entry with one mesh of count vertices at offset 16 and
// its shadow list of triangles after it.
std::vector<uint8_t> meshbytes(uint32_t count, const std::vector<std::array<uint16_t, 3>>& triangles)
{
    std::vector<uint8_t> bytes(16 + 44, 0);
    BYTES_putle32(bytes.data() + 16, count);
    BYTES_putle32(bytes.data() + 16 + 40, uint32_t(bytes.size()));
    bytes.resize(bytes.size() + 4 + 8 * triangles.size());
    uint8_t* list = bytes.data() + 60;
    BYTES_putle32(list, uint32_t(triangles.size()) << 16);
    for (size_t t = 0; t < triangles.size(); ++t)
        for (int k = 0; k < 3; ++k)
            BYTES_putle16(list + 4 + 8 * t + 2 * k, triangles[t][k]);
    return bytes;
}

uint16_t countof(const RenderPacket* packet)
{
    PacketTriangleList list;
    std::memcpy(&list, packet, sizeof list);
    return list.count;
}

class ShadowTest : public ModelFixture {
protected:
    void SetUp() override
    {
        ModelFixture::SetUp();
        MESH_shadowdepth = MESH_SHADOWSTART;
        freshtable();
        reports();
    }
    ShadowMesh mesh(const std::vector<uint8_t>& bytes) { return {{bytes.data(), bytes.size()}, 16}; }
    // The packet's first records, copied out of the packed buffer.
    std::array<PacketGouraudRecord, 2> records(RenderPacket* packet)
    {
        std::array<PacketGouraudRecord, 2> out;
        std::memcpy(out.data(), reinterpret_cast<uint8_t*>(packet) + sizeof(PacketTriangleList), sizeof out);
        return out;
    }
};

TEST_F(ShadowTest, TwoShadowsOfAFrameLieAtSuccessiveDepths)
{
    std::vector<uint8_t> bytes = meshbytes(4, {{0, 1, 2}, {1, 2, 3}});
    const ShadowMesh m = mesh(bytes);
    const FloatVec points[4] = {{10, 20, 300}, {30, 20, 300}, {10, 40, 300}, {30, 40, 300}};
    MESH_shadowtriangles(&m, table, points);
    MESH_shadowtriangles(&m, table, points);
    std::vector<RenderPacket*> drawn = packets(2047);
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_EQ(MESH_shadowdepth, MESH_SHADOWSTART - 0x20000);
    const int32_t depths[2] = {16378 << 16, 16377 << 16};
    for (int s = 0; s < 2; ++s) {
        PacketTriangleList list;
        std::memcpy(&list, drawn[s], sizeof list);
        EXPECT_EQ(list.head.type, PACKET_TRIANGLELIST);
        EXPECT_EQ(list.head.key, MESH_SHADOWKEY);
        EXPECT_NE(list.head.flags1 & PACKET_BILINEAR, 0);
        ASSERT_EQ(list.count, 2u);
        const std::array<PacketGouraudRecord, 2> r = records(drawn[s]);
        for (int k = 0; k < 3; ++k) {
            const PacketPoint point = r[0].points[k];
            const PacketColour colour = r[0].colours[k];
            EXPECT_EQ(point.depth, depths[s]);
            EXPECT_EQ(colour.red, 16);
            EXPECT_EQ(colour.alpha, 128);
        }
        const PacketPoint last = r[1].points[2];
        EXPECT_EQ(last.x, 30 << 16);
        EXPECT_EQ(last.y, 40 << 16);
    }
    EXPECT_EQ(table->flags & OT_TABLEORDERED, OT_TABLEORDERED);
}

TEST_F(ShadowTest, AShadowAtDepth100OrNearerEmitsNothingAndKeepsTheDepth)
{
    std::vector<uint8_t> bytes = meshbytes(3, {{0, 1, 2}});
    const ShadowMesh m = mesh(bytes);
    const FloatVec points[3] = {{10, 20, 300}, {30, 20, 100}, {10, 40, 300}};
    const uint32_t remaining = RENDER_packets.remaining;
    table->flags = 0;
    MESH_shadowtriangles(&m, table, points);
    EXPECT_TRUE(packets(2047).empty());
    EXPECT_EQ(RENDER_packets.remaining, remaining);
    EXPECT_EQ(MESH_shadowdepth, MESH_SHADOWSTART);
    EXPECT_EQ(table->flags, 0u) << "the table's flags come back";
}

TEST_F(ShadowTest, BadTrianglesAreSkipped)
{
    std::vector<uint8_t> bytes = meshbytes(3, {{0, 1, 3}, {0, 1, 2}, {7, 1, 2}});
    const ShadowMesh m = mesh(bytes);
    const FloatVec points[8] = {{10, 20, 300}, {30, 20, 300}, {10, 40, 300}};
    MESH_shadowtriangles(&m, table, points);
    std::vector<RenderPacket*> drawn = packets(2047);
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(countof(drawn[0]), 1u);
    // A list longer than its entry is read as far as the entry goes.
    bytes.resize(bytes.size() - 8);
    const ShadowMesh cut = mesh(bytes);
    freshtable();
    MESH_shadowtriangles(&cut, table, points);
    ASSERT_EQ(packets(2047).size(), 1u);
}

TEST_F(ShadowTest, ANearlyFullPacketBufferGetsACutShadowAndNoOverrun)
{
    std::vector<std::array<uint16_t, 3>> triangles(5, {0, 1, 2});
    std::vector<uint8_t> bytes = meshbytes(3, triangles);
    const ShadowMesh m = mesh(bytes);
    const FloatVec points[3] = {{10, 20, 300}, {30, 20, 300}, {10, 40, 300}};
    // Room for the header and two and a half records; a guard follows.
    const uint32_t room = 14 + 48 * 2 + 24;
    RENDER_packets.remaining = room;
    uint8_t* end = RENDER_packets.current + room;
    std::memset(end, 0xA5, 64);
    MESH_shadowtriangles(&m, table, points);
    std::vector<RenderPacket*> drawn = packets(2047);
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(countof(drawn[0]), 2u);
    EXPECT_EQ(RENDER_packets.remaining, 24u);
    for (int i = 0; i < 64; ++i)
        ASSERT_EQ(end[i], 0xA5) << i;
    // Nothing fits now: no packet, and the frame has had its one report.
    MESH_shadowtriangles(&m, table, points);
    EXPECT_EQ(packets(2047).size(), 1u);
    EXPECT_EQ(reports().size(), 1u);
    VIEW_frameparity++;
    MESH_shadowtriangles(&m, table, points);
    EXPECT_EQ(reports().size(), 1u) << "a new frame reports again";
}

TEST_F(ShadowTest, APosedCharacterIsFlattenedOntoTheGroundAlongTheLight)
{
    // The camera 1000 units below the ground, looking up through it.
    const FixVec below = {0, 0, 1000 << 16};
    MTX_translate(&below);
    MTX_tofloat();
    std::vector<uint8_t> bytes = meshbytes(3, {{0, 1, 2}});
    const ShadowMesh m = mesh(bytes);
    DisplayObject* character = OBJ_create(layer, 9, nullptr);
    character->x = 10 << 16; // 48 world units
    character->y = 0;
    character->z = 5 << 16; // 24
    // Posed vertices in world units, given in camera space.
    const FloatVec world[3] = {{48, 0, 24}, {60, 10, 100}, {40, -20, 0}};
    FloatVec shadow[3], scratch[3];
    for (int i = 0; i < 3; ++i)
        shadow[i] = {world[i].x, world[i].y, world[i].z + 1000};
    MESH_drawshadow(character, &m, table, shadow, scratch);
    for (int i = 0; i < 3; ++i) {
        const float gx = world[i].x + world[i].z / 2, gy = world[i].y + world[i].z / 2;
        EXPECT_NEAR(scratch[i].x, 320 + gx * 600 / 1000, 1e-2) << i;
        EXPECT_NEAR(scratch[i].y, 240 + gy * 600 / 1000, 1e-2) << i;
        EXPECT_NEAR(scratch[i].z, 1000, 1e-2) << i;
    }
    EXPECT_EQ(packets(2047).size(), 1u);
    EXPECT_EQ(MTX_level(), 0);
}

} // namespace
