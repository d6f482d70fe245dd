// The rasterizer's vertex helpers: truncating transforms with their visible
// flags, the Glide snap to 1/8 pixel, texture-coordinate scaling, and the
// edge record set-up with its reciprocal-table overflow.
#include "raster/edge.h"
#include "raster/setup.h"
#include "raster/vertex.h"

#include <gtest/gtest.h>

#include <cfenv>

namespace {

// Identity rotation; the translation moves points to depth z0.
const float kMatrix[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};

// Each point is divided by its depth and rounded down, not toward zero: 11 / 4 = 2.75 gives 2 and
// -7 / 2 = -3.5 gives -4. A point is visible when x is 0 to 99 and y is 0 to 47, so the far limits
// 100 and 48 are already outside.
TEST(Transform, ScreenPointsTruncateAndOutsidePointsAreNotVisible)
{
    struct Case {
        int16_t x, y, z;
        float xscale;
        int16_t sx, sy;
        uint8_t visible;
    };
    const Case cases[] = {
        {-3, 5, 1, 1.0f, -3, 5, 0},     // left of the screen
        {11, 10, 4, 1.0f, 2, 2, 1},     // 2.75 and 2.5: truncated, not rounded
        {-7, 10, 2, 1.0f, -4, 5, 0},    // -3.5 goes down to -4
        {100, 48, 1, 1.0f, 100, 48, 0}, // past the width
        {99, 47, 1, 1.0f, 99, 47, 1},
    };
    ProjectionRecord projection{1.0f, 1.0f, 0.0f, 0.0f, 0, 0, 100, 48};
    for (const Case& c : cases) {
        const int16_t point[3] = {c.x, c.y, c.z};
        ProjectedPoint out{};
        projection.xscale = c.xscale;
        RAST_transformproject(kMatrix, point, &projection, &out, 1);
        EXPECT_EQ(out.x, c.sx) << c.x;
        EXPECT_EQ(out.y, c.sy) << c.y;
        EXPECT_EQ(out.visible, c.visible) << c.x;
        EXPECT_EQ(out.depth, c.z);
    }
    // The caller's rounding mode must be intact after the calls, or later floating-point code
    // would round differently.
    EXPECT_EQ(std::fegetround(), FE_TONEAREST);
}

TEST(Transform, TheDepthKeepsItsLowWordAndTopByte)
{
    // Unlike x and y, the depth drops its fraction toward zero: -70000.75 becomes -70000, or
    // 0xFFFEEE90. The record keeps 0xEE90 and the top byte 0xFF; the 0xFE between them is lost.
    const float matrix[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, -70000.75f};
    const int16_t point[3] = {0, 0, 0};
    ProjectionRecord projection{1.0f, 1.0f, 0.0f, 0.0f, 0, 0, 100, 48};
    ProjectedPoint out{};
    RAST_transformproject(matrix, point, &projection, &out, 1);
    EXPECT_EQ(out.depth, static_cast<uint16_t>(-70000));
    EXPECT_EQ(out.depthtop, 0xFF);
}

TEST(Transform, TheClipFormOrsTheVisibleFlags)
{
    const int16_t points[6] = {-3, 5, 1, 200, 5, 1};
    ProjectionRecord projection{1.0f, 1.0f, 0.0f, 0.0f, 0, 0, 100, 48};
    ProjectedPoint out[2]{};
    EXPECT_EQ(RAST_transformprojectclip(kMatrix, points, &projection, out, 2), 0u);
    projection.xoffset = 10; // moves the first point onto the screen
    // One visible point is enough for a non-zero result: x = -3 + 10 = 7 is inside, while 210
    // still lies past the width.
    EXPECT_NE(RAST_transformprojectclip(kMatrix, points, &projection, out, 2), 0u);
    EXPECT_EQ(out[0].visible, 1);
    EXPECT_EQ(out[1].visible, 0);
}

TEST(GlideVertices, SnapToEighthsTiesToEvenAndScaleTexelsByW)
{
    RAST_glidesscale = 256.0f;
    RAST_glidetscale = 128.0f;
    GlideVertex v[3]{};
    const float xs[3] = {10.0625f, 10.1875f, -3.3f};
    for (int i = 0; i < 3; ++i) {
        v[i].x = xs[i];
        v[i].y = xs[2 - i];
        v[i].oow = 0.5f;
        v[i].sow = 2.0f;
        v[i].tow = 1.0f;
    }
    // Texel coordinates are multiplied by oow and the global scale: 2 * 0.5 * 256 = 256 for sow
    // and 1 * 0.5 * 128 = 64 for tow. The third x is no tie: -26.4 eighths goes to -26, or -3.25.
    RAST_prepglidevertices(v, 3);
    EXPECT_EQ(v[0].x, 10.0f);  // 80.5 eighths
    EXPECT_EQ(v[1].x, 10.25f); // 81.5 eighths
    EXPECT_EQ(v[2].x, -3.25f);
    EXPECT_EQ(v[0].y, -3.25f);
    EXPECT_EQ(v[0].sow, 256.0f);
    EXPECT_EQ(v[0].tow, 64.0f);

    TexCoordRecord r{{0, 0, 2.0f, 0, 0.25f, 0.5f}};
    // Here value[2] is the common factor: 0.25 * 2 * 256 and 0.5 * 2 * 128 both give 128.
    RAST_scaletexcoords(&r, 1);
    EXPECT_EQ(r.value[4], 128.0f);
    EXPECT_EQ(r.value[5], 128.0f);
    RAST_glidesscale = RAST_glidetscale = 0.0f;
}

// The reciprocal is looked up by height in subpixel units, modulo 8192, and the part cut off is
// reported in overflow. 9000 rows leave 9000 - 8192 = 808, so rdy is 1 / 808 and a caller must
// look at the bits before relying on it. A height of 0 gives 2.0 instead of a division by zero.
TEST(EdgeSetup, HeightsPastTheTableSetTheOverflowBits)
{
    struct Case {
        uint32_t subpixel;
        int32_t dy; // 16.16
        float rdy;
        uint32_t overflow;
    };
    const Case cases[] = {
        {0, 0, 2.0f, 0},
        {0, 5 << 16, 1.0f / 5, 0},
        {4, 5 << 16, 1.0f / 80, 0},
        {0, 9000 << 16, 1.0f / 808, 8192},
        {4, 600 << 16, 1.0f / 1408, 8192}, // 9600 sixteenths
    };
    for (const Case& c : cases) {
        RAST_subpixelbits = c.subpixel;
        InternalVertex upper{7 << 16, 1 << 16, 0, 0, 0}, lower{2 << 16, (1 << 16) + c.dy, 0, 0, 0};
        EdgeRecord edge{};
        uint32_t overflow = 0x40000000; // kept: the bits are ORed in
        RAST_edgesetup(&upper, &edge, &lower, &overflow);
        EXPECT_EQ(edge.dx, -(5 << 16));
        EXPECT_EQ(edge.dy, static_cast<uint32_t>(c.dy));
        EXPECT_EQ(edge.starty, 1 << 16);
        EXPECT_EQ(edge.x, 7 << 16);
        EXPECT_EQ(edge.rdy, c.rdy) << c.dy;
        EXPECT_EQ(overflow, 0x40000000 | c.overflow) << c.dy;
    }
    RAST_subpixelbits = 0;
}

} // namespace
