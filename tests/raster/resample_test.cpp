// The rasterizer's 2x2 halving (bit-exact lane rule, closeness to a box
// average, odd sizes, pitches) and its doubling through the half-blend table.
#include "graphics/palette.h"
#include "raster/resample.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

namespace {

// Checks the 2x2 halving and the doubling against results worked out by hand or by a formula in
// the test. The halving tests split 32-bit pixels into four byte lanes, lane 0 being the lowest
// byte, and compare lane by lane. The doubling tests use 8-bit images with rows of 256 bytes,
// whose in-between pixels come from PAL_halfblend. That table is global, so the Enlarge fixture
// fills it with a plain average before a test and puts the old contents back afterwards.
uint32_t lane(uint32_t pixel, int i)
{
    return (pixel >> (8 * i)) & 0xFF;
}

// Each lane is halved before anything is added, so bit 0 is lost: 7 becomes 3, a pair gives (3 +
// 3) / 2 = 3, and the two pairs add up to 6.
TEST(Downsample, EqualPixelsKeepEvenLanesAndLoseOneFromOddOnes)
{
    struct Case {
        uint32_t in, out;
    } cases[] = {
        {0x00000000, 0x00000000}, {0x02040608, 0x02040608}, {0xFEFEFEFE, 0xFEFEFEFE},
        {0x01010101, 0x00000000}, {0x01030507, 0x00020406}, {0xFFFFFFFF, 0xFEFEFEFE},
    };
    for (const Case& c : cases) {
        uint32_t in[4] = {c.in, c.in, c.in, c.in};
        // Differs from each expected result, so a call that wrote nothing would fail even where 0
        // is expected.
        uint32_t out = 0x12345678;
        RAST_downsample2x2(in, &out, 2, 2, 8, 4);
        EXPECT_EQ(out, c.out) << std::hex << c.in;
    }
}

// a and c side by side above, b and d below.
TEST(Downsample, BitExactOnTheLaneRuleAndCloseToABoxAverage)
{
    const uint32_t width = 16, height = 10;
    std::mt19937 random(77);
    std::vector<uint32_t> in(width * height);
    for (uint32_t& p : in)
        p = random();
    // Extremes for the first output pixel: lane 1 holds FF, 01, 01, FF for a, b, c, d and gives 63
    // + 63 = 126 against a box average of 128, the largest gap the test allows.
    in[0] = 0xFF01FF01, in[1] = 0x01FF01FF, in[width] = 0xFFFF0101, in[width + 1] = 0x0101FFFF;
    std::vector<uint32_t> out(width / 2 * height / 2);
    RAST_downsample2x2(in.data(), out.data(), width, height, width * 4, width / 2 * 4);
    for (uint32_t y = 0; y < height / 2; ++y) {
        for (uint32_t x = 0; x < width / 2; ++x) {
            uint32_t a = in[2 * y * width + 2 * x], c = in[2 * y * width + 2 * x + 1];
            uint32_t b = in[(2 * y + 1) * width + 2 * x], d = in[(2 * y + 1) * width + 2 * x + 1];
            uint32_t got = out[y * width / 2 + x];
            for (int i = 0; i < 4; ++i) {
                // The vertical pairs a, b and c, d are averaged first, and the pairing shows in
                // the result: lane 0 of the first pixel has 1, 1 and 255, 255, giving 0 + 127 =
                // 127, while horizontal pairs would give 63 + 63 = 126.
                uint32_t rule = (lane(a, i) / 2 + lane(b, i) / 2) / 2 + (lane(c, i) / 2 + lane(d, i) / 2) / 2;
                ASSERT_EQ(lane(got, i), rule) << x << "," << y << " lane " << i;
                double box = (lane(a, i) + lane(b, i) + lane(c, i) + lane(d, i)) / 4.0;
                // Halving four lanes loses at most 1 in the result, and halving the two pair sums
                // at most 1 more.
                ASSERT_LE(std::abs(lane(got, i) - box), 2.0);
            }
        }
    }
}

TEST(Downsample, OddSizesDropTheLastColumnAndRow)
{
    uint32_t in[3][5];
    for (uint32_t y = 0; y < 3; ++y)
        for (uint32_t x = 0; x < 5; ++x)
            in[y][x] = 0x04040404 * (1 + x + y);
    in[0][4] = in[1][4] = in[2][0] = 0xFFFFFFFF; // never read
    // Rows of 3 pixels: a written 2 x 1 leaves the third pixel and row 1 alone.
    uint32_t out[2][3];
    std::memset(out, 0xAB, sizeof out);
    RAST_downsample2x2(in, out, 5, 3, 5 * 4, 3 * 4);
    EXPECT_EQ(out[0][0], 0x08080808u) << "4, 8 over 8, 12";
    EXPECT_EQ(out[0][1], 0x10101010u) << "12, 16 over 16, 20";
    EXPECT_EQ(out[0][2], 0xABABABABu);
    EXPECT_EQ(out[1][0], 0xABABABABu);
    EXPECT_EQ(out[1][1], 0xABABABABu);
}

class Enlarge : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::memcpy(saved, PAL_halfblend, sizeof saved);
        for (uint32_t a = 0; a < 256; ++a)
            for (uint32_t b = 0; b < 256; ++b)
                PAL_halfblend[a][b] = static_cast<uint8_t>((a + b) / 2);
    }
    void TearDown() override { std::memcpy(PAL_halfblend, saved, sizeof saved); }
    // The table as it was before the test; it must have the table's full 256 x 256 size, since
    // both copies use sizeof saved.
    uint8_t saved[256][256];
};

TEST_F(Enlarge, DoublesThroughTheBlendTable)
{
    std::vector<uint8_t> in(256 * 2, 0), out(256 * 4, 0xEE);
    const uint8_t row0[6] = {10, 20, 30, 40, 250, 250}, row1[6] = {50, 60, 70, 80, 250, 250};
    std::memcpy(&in[0], row0, 6);
    std::memcpy(&in[256], row1, 6);
    // Only whole groups of four source pixels are doubled, so the 250s in columns 4 and 5 must not
    // show. Four pixels give seven, because the last has no right neighbour to blend with;
    // likewise two rows give three.
    RAST_enlarge2x(in.data(), out.data(), 6, 2);
    const uint8_t want[4][9] = {
        {10, 15, 20, 25, 30, 35, 40, 0xEE, 0xEE},
        {30, 35, 40, 45, 50, 55, 60, 0xEE, 0xEE},
        {50, 55, 60, 65, 70, 75, 80, 0xEE, 0xEE},
        {0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE},
    };
    for (uint32_t r = 0; r < 4; ++r)
        for (uint32_t c = 0; c < 9; ++c)
            EXPECT_EQ(out[r * 256 + c], want[r][c]) << "row " << r << " column " << c;
}

TEST_F(Enlarge, UsesTheTableNotArithmetic)
{
    PAL_halfblend[9][1] = 200; // avg[(b << 8) | a] for a = 1 on the left, b = 9 on the right
    PAL_halfblend[1][9] = 201;
    std::vector<uint8_t> in(256, 0), out(256 * 2, 0);
    in[0] = 1, in[1] = 9, in[2] = 1, in[3] = 9;
    RAST_enlarge2x(in.data(), out.data(), 4, 1);
    EXPECT_EQ(out[1], 200);
    EXPECT_EQ(out[3], 201);
    EXPECT_EQ(out[256], 0) << "one source row gives no blended row";
}

TEST_F(Enlarge, NarrowAndWideImages)
{
    std::vector<uint8_t> in(256 * 2, 7), out(256 * 4, 0);
    RAST_enlarge2x(in.data(), out.data(), 3, 2);
    EXPECT_EQ(out[0], 0) << "fewer than four pixels make no group";
    // The output row is 256 bytes long, so only 128 of the 256 source pixels are used: 2 * 128 - 1
    // = 255 pixels, columns 0 to 254.
    RAST_enlarge2x(in.data(), out.data(), 256, 1);
    EXPECT_EQ(out[254], 7) << "a page row holds 128 doubled pixels";
    EXPECT_EQ(out[255], 0);
}

} // namespace
