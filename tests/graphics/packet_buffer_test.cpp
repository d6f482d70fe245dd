// The packet buffer and the draw-callback pool: packet sizes and headers, and
// the bounds that report and drop what does not fit.
#include "graphics/framepool.h"
#include "host/log.h"
#include "platform/heap.h"
#include "support/heap_fixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>

namespace {

// The heap has to run before the packet buffer is made and until it is freed, so TearDown undoes
// the steps of SetUp in reverse. Log capture is on throughout, which lets a test check both the
// messages and their absence.
class PacketBufferTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        support::heap_start();
        ASSERT_NE(RENDER_initpackets(), nullptr);
        HOST_logcapture(true);
    }

    void TearDown() override
    {
        HOST_logcapture(false);
        RENDER_freepackets();
        support::heap_stop(false);
    }
};

const char* FULL = "RENDER_allocpacket - PACKET BUFFER FULL\n";

TEST_F(PacketBufferTest, SizesFollowTheLayouts)
{
    // The sizes are written out as numbers so that a changed struct shows up here, even if the
    // size table and sizeof change together.
    const uint32_t sizes[RENDER_PACKETTYPES] = {44, 61, 52, 60, 64, 12, 64, 74, 64, 64, 76, 68, 68, 64, 76, 68,
                                                68, 80, 12, 80, 94, 80, 64, 56, 68, 12, 12, 71, 52, 62, 76};
    for (uint32_t type = 0; type < RENDER_PACKETTYPES; type++)
        EXPECT_EQ(RENDER_PACKETSIZE[type], sizes[type]) << type;
    EXPECT_EQ(RENDER_PACKETSIZE[PACKET_LINE], sizeof(PacketLine));
    EXPECT_EQ(RENDER_PACKETSIZE[PACKET_TRIANGLEOUTLINE], sizeof(PacketTriangleOutline));
    EXPECT_EQ(RENDER_PACKETSIZE[PACKET_TEXGOURAUDTRIANGLE], sizeof(PacketTexGouraudTriangle));
    EXPECT_EQ(RENDER_PACKETSIZE[PACKET_GOURAUDQUAD], sizeof(PacketGouraudQuad));
    EXPECT_EQ(RENDER_PACKETSIZE[PACKET_SHADEDQUADH], sizeof(PacketShadedQuad));
    EXPECT_EQ(RENDER_PACKETSIZE[PACKET_TEXGOURAUDQUAD], sizeof(PacketTexGouraudQuad));
    EXPECT_EQ(RENDER_PACKETSIZE[PACKET_SPRITE], sizeof(PacketSprite));
    EXPECT_EQ(RENDER_PACKETSIZE[PACKET_SCALEDSPRITE], sizeof(PacketScaledSprite));
    // A list of one record is the size the allocator takes for its type.
    EXPECT_EQ(RENDER_trianglelistbytes(1), 62u);
    EXPECT_EQ(RENDER_PACKETSIZE[PACKET_TRIANGLELIST], RENDER_trianglelistbytes(1));
    EXPECT_EQ(RENDER_PACKETSIZE[PACKET_TEXTRIANGLELIST], RENDER_textrianglelistbytes(1));
}

TEST_F(PacketBufferTest, PacketsFollowEachOtherWithTheirHeadersCleared)
{
    // The fill pattern tells a byte the allocator cleared from one it left alone; on zeroed memory
    // both would look the same.
    std::memset(RENDER_packets.start, 0xAB, RENDER_packets.size);
    uint8_t* expected = RENDER_packets.start;
    for (uint32_t type = 0; type < RENDER_PACKETTYPES; type++) {
        SCOPED_TRACE(type);
        RenderPacket* packet = RENDER_allocpacket(nullptr, type);
        ASSERT_EQ(reinterpret_cast<uint8_t*>(packet), expected);
        const uint8_t* bytes = expected;
        EXPECT_EQ(bytes[0] | bytes[1] | bytes[2] | bytes[3], 0);
        EXPECT_EQ(bytes[4], 0xAB) << "byte 4 is left as it was";
        // Packed fields are copied out before gtest takes them by reference.
        uint32_t storedtype = packet->type, key = packet->key;
        EXPECT_EQ(storedtype, type);
        EXPECT_EQ(key, 0u);
        EXPECT_EQ(bytes[8], 0xAB) << "the rest is the producer's";
        // Packets follow each other without padding. After sizes of 44 and 61 the third packet
        // starts at offset 105, so packet fields may be unaligned.
        expected += RENDER_PACKETSIZE[type];
    }
    EXPECT_EQ(RENDER_packets.current, expected);
    EXPECT_EQ(RENDER_packets.remaining, RENDER_PACKETBUFFER - (expected - RENDER_packets.start));
    RENDER_resetpackets();
    EXPECT_EQ(RENDER_packets.current, RENDER_packets.start);
    EXPECT_EQ(RENDER_packets.remaining, RENDER_PACKETBUFFER);
    EXPECT_TRUE(HOST_logtaken().empty());
}

TEST_F(PacketBufferTest, WhatDoesNotFitIsReportedAndDropped)
{
    // 23831 lines of 44 bytes leave 12 bytes.
    while (RENDER_packets.remaining >= 44)
        ASSERT_FALSE(RENDER_isspill(RENDER_allocpacket(nullptr, PACKET_LINE)));
    ASSERT_EQ(RENDER_packets.remaining, RENDER_PACKETBUFFER % 44);
    EXPECT_TRUE(HOST_logtaken().empty());

    RenderPacket* spill = RENDER_allocpacket(nullptr, PACKET_TEXGOURAUDQUAD);
    EXPECT_TRUE(RENDER_isspill(spill));
    EXPECT_EQ(HOST_logtaken(), std::vector<std::string>{FULL});
    // A refused request takes nothing from the buffer, which is why a smaller packet can still fit
    // below.
    EXPECT_EQ(RENDER_packets.remaining, 12u);
    // The producer may fill it; it draws nothing.
    std::memset(reinterpret_cast<uint8_t*>(spill) + 6, 0x11, 94 - 6);
    RENDER_dispatchpacket(spill);

    // A list that does not fit gets nothing; a small packet still fits.
    EXPECT_EQ(RENDER_takepacketbytes(RENDER_trianglelistbytes(1)), nullptr);
    EXPECT_EQ(HOST_logtaken(), std::vector<std::string>{FULL});
    // Type 5 takes 12 bytes, exactly what is left, so an exact fit must be accepted.
    EXPECT_FALSE(RENDER_isspill(RENDER_allocpacket(nullptr, 5)));
    EXPECT_EQ(RENDER_packets.remaining, 0u);
    // The table above lists types 0 to 30, so 31 is past its end and has to give the spill packet
    // as well.
    EXPECT_TRUE(RENDER_isspill(RENDER_allocpacket(nullptr, 31)));

    RENDER_resetpackets();
    void* list = RENDER_takepacketbytes(RENDER_trianglelistbytes(2));
    EXPECT_EQ(list, RENDER_packets.start);
    EXPECT_EQ(RENDER_packets.remaining, RENDER_PACKETBUFFER - 110);
}

TEST_F(PacketBufferTest, WithoutABufferEveryPacketIsDropped)
{
    // TearDown frees the buffer again, so RENDER_freepackets has to cope with a buffer that is
    // already gone.
    RENDER_freepackets();
    EXPECT_TRUE(RENDER_isspill(RENDER_allocpacket(nullptr, PACKET_LINE)));
    EXPECT_EQ(RENDER_takepacketbytes(12), nullptr);
}

TEST_F(PacketBufferTest, TheCallbackPoolHolds256)
{
    RENDER_resetcallbacks();
    // A set drops duplicates, so its size equals RENDER_CALLBACKS only if the pool never gave out
    // the same record twice.
    std::set<DrawCallback*> taken;
    for (uint32_t i = 0; i < RENDER_CALLBACKS; i++) {
        DrawCallback* record = RENDER_takecallback();
        ASSERT_NE(record, nullptr);
        taken.insert(record);
    }
    EXPECT_EQ(taken.size(), RENDER_CALLBACKS);
    EXPECT_TRUE(HOST_logtaken().empty());
    EXPECT_EQ(RENDER_takecallback(), nullptr);
    EXPECT_EQ(HOST_logtaken(), std::vector<std::string>{"RENDER_adddrawcallback - TOO MANY CALLBACKS\n"});
    RENDER_resetcallbacks();
    // After a reset the pool hands out the same records again, so a callback list built before the
    // reset must not be used any more.
    EXPECT_TRUE(taken.count(RENDER_takecallback()));
}

} // namespace
