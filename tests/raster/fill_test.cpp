// The edge steppers and the fillers' stated cases: snapping, coverage,
// texel picks, keys, the shadow, lines, sprites and rectangle copies.
#include "fillrig.h"
#include "rasterrig.h"

#include "graphics/image.h"
#include "raster/fill.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

using rastertest::at;

// A 16-bit page whose texels hold u | v << 8 with bit 15 set (never the
// transparent colour of a 5:5:5 display).
const uint16_t* indexpage()
{
    // Built on the first call and kept, so the pointer stays good for every test. Texel (250, 3)
    // holds 0x83FA. The mask drops the top bit of v, so rows 128 to 255 repeat rows 0 to 127.
    static std::vector<uint16_t> page;
    if (page.empty()) {
        page.resize(65536);
        for (uint32_t i = 0; i < 65536; ++i)
            page[i] = static_cast<uint16_t>(0x8000 | (i & 0x7FFF));
    }
    return page.data();
}

// Fixture for calling the steppers and fillers directly, without packets. The two pages are chosen
// so that a drawn pixel tells its texel: the low byte of a 16-bit pixel is u, and an 8-bit pixel
// is u itself.
class FillTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        rastertest::channels555();
        rastertest::setwidepage(indexpage());
        rastertest::setpage(rastertest::upage());
    }
    void TearDown() override { rastertest::resetwidepage(); }
    rastertest::ClipScope clip{0, 0, 64, 48};
};

// ---- steppers ---------------------------------------------------------------------------

struct StepperCase {
    const char* name;
    int32_t (*stepper)();
    int side;
    // Chooses which of the scan state's vertex lists the stepper is given its edge in: colourlist
    // when true, texlist when false.
    bool colour;
    ScanVertex upper, lower;
    // The expected return value, which is also the row count the stepper must store when it is
    // above zero.
    int32_t rows;
    int32_t x; // expected 16.16 start, or the sentinel when untouched
    int32_t u; // left texture edges: u start
    // 16.16 step of u for each row; 0 means that the step is not checked.
    int32_t ustep;
};

// Written into the scan fields before each call, so a field that still holds it was left alone by
// the stepper.
constexpr int32_t kUntouched = 0x5A5A5A5A;

TEST_F(FillTest, SteppersSetUpTheirEdges)
{
    // In the first case x goes from 10 to 20 over 20 rows, half a pixel a row. The five rows above
    // the surface are skipped, so x starts at 12.5 (0xC8000), u at 5 * 2 = 10, and 15 rows remain.
    // In the last case x falls by 1 a row from 8, and two skipped rows leave 6.
    const StepperCase cases[] = {
        {"clip skips five rows",
         RAST_lefttexedgeclip,
         RAST_LEFT,
         false,
         {10, -5, 0, 0, 0},
         {20, 15, 40, 20, 0},
         15,
         0xC8000,
         10 << 16,
         2 << 16},
        {"ends on row 0", RAST_lefttexedgeclip, RAST_LEFT, false, {0, -10, 0, 0, 0}, {4, 0, 0, 0, 0}, 0, 0, 0, 0},
        {"ends above row 0",
         RAST_rightedgeclip,
         RAST_RIGHT,
         false,
         {0, -10, 0, 0, 0},
         {4, -1, 0, 0, 0},
         0,
         kUntouched,
         0,
         0},
        {"flat edge", RAST_rightedge, RAST_RIGHT, false, {3, 7, 0, 0, 0}, {9, 7, 0, 0, 0}, 0, kUntouched, 0, 0},
        {"shade edge from texel centres",
         RAST_leftshadeedge,
         RAST_LEFT,
         true,
         {0, 0, 3, 0, 0},
         {0, 4, 3, 0, 0},
         4,
         0,
         0x38000,
         0},
        {"clipping shade edge from corners",
         RAST_leftshadeedgeclip,
         RAST_LEFT,
         true,
         {0, 0, 3, 0, 0},
         {0, 4, 3, 0, 0},
         4,
         0,
         0x30000,
         0},
        {"drawn from the top",
         RAST_lefttexedge,
         RAST_LEFT,
         false,
         {10, -5, 0, 0, 0},
         {20, 15, 40, 20, 0},
         20,
         10 << 16,
         0,
         2 << 16},
        {"alt edge clip", RAST_rightedgealtclip, RAST_RIGHT, true, {8, -2, 0, 0, 0}, {0, 6, 0, 0, 0}, 6, 6 << 16, 0, 0},
    };
    for (const StepperCase& c : cases) {
        SCOPED_TRACE(c.name);
        ScanState& s = RAST_scan;
        s.leftx = s.rightx = s.leftu = s.leftustep = kUntouched;
        s.leftrows = s.rightrows = kUntouched;
        auto& list = c.colour ? s.colourlist[c.side] : s.texlist[c.side];
        // The edge runs from entry 2 down to entry 1, with index at 1. Entry 2 is the end with the
        // smaller y, except on the flat edge, where both are equal.
        list[2] = &c.upper;
        list[1] = &c.lower;
        s.index[c.side] = 1;
        EXPECT_EQ(c.stepper(), c.rows);
        const int32_t x = c.side == RAST_LEFT ? s.leftx : s.rightx;
        // An edge that ends exactly on row 0 returns no rows, and its x is left unchecked; x is
        // compared only when there are rows to draw or when it must not have been touched.
        if (c.rows > 0 || c.x == kUntouched) {
            EXPECT_EQ(x, c.x);
        }
        if (c.rows > 0) {
            EXPECT_EQ(c.side == RAST_LEFT ? s.leftrows : s.rightrows, c.rows);
        }
        // A stepper that returns 0 must leave the row counter as it was.
        if (c.rows == 0) {
            EXPECT_EQ(c.side == RAST_LEFT ? s.leftrows : s.rightrows, kUntouched);
        }
        if (c.side == RAST_LEFT && c.rows > 0) {
            EXPECT_EQ(s.leftu, c.u);
            if (c.ustep) {
                EXPECT_EQ(s.leftustep, c.ustep);
            }
        }
    }
    // The clipping left edge also moves v five steps on.
    ScanVertex a{10, -5, 0, 0, 0}, b{20, 15, 40, 20, 0};
    RAST_scan.texlist[RAST_LEFT][2] = &a;
    RAST_scan.texlist[RAST_LEFT][1] = &b;
    RAST_scan.index[RAST_LEFT] = 1;
    RAST_lefttexedgeclip();
    // v rises from 0 to 20 over 20 rows, one texel a row, so five skipped rows put it at 5.
    EXPECT_EQ(RAST_scan.leftv, 5 << 16);
}

TEST_F(FillTest, ColourEdgeFromRedToBlue)
{
    // The edge has 31 rows, as many as the steps of a 5-bit channel, so red falls and blue rises
    // by exactly 1 a row, 65536 in 16.16, with no rounding to allow for.
    const ScanVertex red{0, 0, 0, 0, IMG_fromrgb(0x0000FF)}, blue{0, 31, 0, 0, IMG_fromrgb(0xFF0000)};
    for (int side : {RAST_LEFT, RAST_RIGHT}) {
        RAST_scan.colourlist[side][2] = &red;
        RAST_scan.colourlist[side][1] = &blue;
        RAST_scan.index[side] = 1;
        EXPECT_EQ((side == RAST_LEFT ? RAST_leftcolouredge : RAST_rightcolouredge)(), 31);
        const int32_t* value = side == RAST_LEFT ? RAST_scan.leftcolour : RAST_scan.rightcolour;
        const int32_t* step = side == RAST_LEFT ? RAST_scan.leftcolourstep : RAST_scan.rightcolourstep;
        EXPECT_EQ(value[0], 31 << 16);
        EXPECT_EQ(step[0], -65536);
        EXPECT_EQ(step[1], 0);
        EXPECT_EQ(step[2], 65536);
    }
}

// ---- triangles ----------------------------------------------------------------------------

// The pixels a 16-bit rig shows that differ from its fill.
std::vector<std::pair<int, int>> drawn(const rastertest::Rig& rig)
{
    // Filled row by row and from left to right; the line test compares whole lists and depends on
    // this order.
    std::vector<std::pair<int, int>> out;
    for (uint32_t y = 0; y < rig.height; ++y)
        for (uint32_t x = 0; x < rig.width; ++x)
            if (rig.at(x, y) != 0u) out.emplace_back(x, y);
    return out;
}

TEST_F(FillTest, DegenerateTrianglesDrawNothing)
{
    rastertest::Rig rig(64, 48, 16);
    // Two kinds of empty triangle: this one has no rows, while the next has rows but its middle
    // vertex lies on the long edge, so there is no width for the texture gradients to divide by.
    const RasterVertex row[3] = {at(1, 5), at(30, 5), at(12, 5)};
    const RasterVertex onlong[3] = {at(0, 0), at(10, 10), at(20, 20)};
    for (const RasterVertex* v : {row, onlong}) {
        RAST_flattri16(&v[0], &v[1], &v[2], 0xFFFFFF);
        RAST_texturedtri16(&v[0], &v[1], &v[2], 0);
    }
    EXPECT_TRUE(drawn(rig).empty());
}

TEST_F(FillTest, RowsAreTopInclusiveAndBottomExclusive)
{
    rastertest::Rig rig(64, 48, 16);
    // Only row 7 lies between y = 7 and the excluded y = 8. The right end is excluded in the same
    // way, so columns 2 to 19 give 20 - 2 = 18 pixels.
    const RasterVertex a = at(2, 7), b = at(20, 7), c = at(10.9, 8);
    RAST_flattri16(&a, &b, &c, 0xFFFFFF);
    for (const auto& [x, y] : drawn(rig))
        EXPECT_EQ(y, 7) << x;
    EXPECT_EQ(drawn(rig).size(), 18u); // columns 2 to 19
}

TEST_F(FillTest, SnapFloorsAndNegativeHalfGoesToTheTwin)
{
    rastertest::Rig rig(64, 48, 16);
    // x = 10.9 snaps to 10, 11.0 to 11: a one-column span.
    const RasterVertex a = at(10.9, 0), b = at(11.0, 0), c = at(10.9, 4), d = at(11.0, 4);
    // The two triangles share the diagonal from a to d and together cover the sliver. Column 11 is
    // its right end and must stay empty.
    RAST_flattri16(&a, &b, &d, 0xFFFFFF);
    RAST_flattri16(&a, &d, &c, 0xFFFFFF);
    const auto pixels = drawn(rig);
    ASSERT_FALSE(pixels.empty());
    for (const auto& [x, y] : pixels)
        EXPECT_EQ(x, 10);
    // A vertex at -0.5 snaps to -1: the twin draws the inside part only.
    rig.clear();
    // Rounding towards zero would turn -0.5 into column 0 and hide that the triangle crosses the
    // edge. Flooring gives -1, so one column has to be cut without writing to the padding.
    const RasterVertex e = at(-0.5, 0), f = at(8, 0), g = at(-0.5, 8);
    RAST_flattri16(&e, &f, &g, 0xFFFFFF);
    EXPECT_FALSE(drawn(rig).empty());
    EXPECT_FALSE(rig.paddingtouched());
    EXPECT_NE(rig.at(0, 0), 0u);
}

TEST_F(FillTest, TexelsWrapAndSliversClampTheirWidth)
{
    rastertest::Rig rig(64, 48, 16);
    // u runs 250 to 262 across 12 pixels.
    const RasterVertex a = at(0, 0, 250, 3), b = at(12, 0, 262, 3), c = at(0, 4, 250, 3);
    // u grows by 1 a pixel, so at x = 6 it reaches 256 and must read texel 0 of the same row, not
    // texel 0 of the next.
    RAST_texturedtri16(&a, &b, &c, 0);
    EXPECT_EQ(rig.at(0, 0), 0x8000u | 3 << 8 | 250);
    EXPECT_EQ(rig.at(6, 0), 0x8000u | 3 << 8 | 0);
    // The middle vertex lies 3855 / 65536 pixel from the long edge: the
    // gradients divide by 4096 instead.
    const RasterVertex s0 = at(0, 0, 0, 0), s1 = at(0, 1, 64, 0), s2 = at(1, 17, 0, 0);
    // The long edge is at x = 1/17 on row 1, which is 3855 / 65536 and below the least width of
    // 4096 / 65536, a sixteenth of a pixel.
    RAST_texturedtri16(&s0, &s1, &s2, 0);
    // u falls by 64 over a sixteenth of a pixel, so the result is -1024 texels a pixel in 16.16.
    // The product is -2^38, which needs 64 bits before the division brings it back into range.
    const int64_t numerator = (0 - 64) * (int64_t{1} << 22) * 1024; // bottom.u - top.u = 0
    EXPECT_EQ(RAST_scan.dudx, static_cast<int32_t>(numerator / 4096));
}

TEST_F(FillTest, KeyedLeavesTransparentAndShadowHalves)
{
    rastertest::Rig rig(64, 48, 16);
    std::vector<uint16_t> page(65536, 0x8000 | 0x1234);
    // Even columns are transparent and odd ones opaque. The triangle maps u to x one to one, so
    // neighbouring pixels show both cases.
    for (uint32_t u = 0; u < 256; u += 2)
        for (uint32_t v = 0; v < 256; ++v)
            page[v * 256 + u] = IMG_transparent;
    rastertest::setwidepage(page.data());
    const uint16_t white = IMG_from1555(0xFFFF);
    // A white surface is needed because on a zero one a halved pixel could not be told from one
    // that was skipped.
    for (uint32_t y = 0; y < 48; ++y)
        for (uint32_t x = 0; x < 64; ++x)
            reinterpret_cast<uint16_t*>(rig.surface + y * rig.pitch)[x] = white;
    const RasterVertex a = at(0, 0, 0, 0), b = at(16, 0, 16, 0), c = at(0, 16, 0, 16);
    RAST_keyedtri16(&a, &b, &c, 0);
    EXPECT_EQ(rig.at(0, 0), white);   // u = 0: transparent
    EXPECT_EQ(rig.at(1, 0), 0x9234u); // u = 1
    // The keyed triangle has overwritten the odd columns, so the surface is made white again
    // before the shadow halves it.
    for (uint32_t y = 0; y < 48; ++y)
        for (uint32_t x = 0; x < 64; ++x)
            reinterpret_cast<uint16_t*>(rig.surface + y * rig.pitch)[x] = white;
    RAST_shadowtri16(&a, &b, &c, 0);
    EXPECT_EQ(rig.at(0, 0), white);
    // Each channel goes from 31 to 15. The texel only decides whether the pixel is darkened; its
    // own colour does not show.
    EXPECT_EQ(IMG_to1555(static_cast<uint16_t>(rig.at(1, 0))), 0x8000 | 15 << 10 | 15 << 5 | 15);
}

TEST_F(FillTest, GouraudSpanWithEqualEndsIsOneRun)
{
    rastertest::Rig rig(64, 48, 16);
    // 0xF8 and 0xFF are both channel 31: every span has equal ends.
    const RasterVertex a = at(0, 0), b = at(40, 0), c = at(0, 20);
    RAST_shadedtri16(&a, &b, &c, 0xF8F8F8, 0xFFFFFF, 0xFCFCFC);
    const uint32_t first = rig.at(0, 0);
    EXPECT_EQ(first, IMG_from1555(0xFFFF));
    for (const auto& [x, y] : drawn(rig))
        EXPECT_EQ(rig.at(x, y), first);
    // Different ends step across the span, one step short of the right end.
    rig.clear();
    // Black to white over 40 columns is 31 / 40 of a level a column, so column 39 reaches about 30
    // and the full 31 is never drawn.
    RAST_shadedtri16(&a, &b, &c, 0x000000, 0xFFFFFF, 0x000000);
    EXPECT_EQ(rig.at(0, 0), IMG_from1555(0x8000));
    EXPECT_LT(IMG_to1555(rig.at(39, 0)) & 31, 31u);
}

// ---- lines ---------------------------------------------------------------------------------

TEST_F(FillTest, LinesPlotTheWalk)
{
    rastertest::Rig rig(64, 48, 16);
    // The line members take whole pixels, not 16.16. The end pixel is left out, so 10 to 13 plots
    // three pixels, yet a line of no length still plots its one.
    const RasterVertex a{10, 5, 0, 0, 0}, b{13, 5, 0, 0, 0};
    RAST_line16(&a, &b, 0xFFFFFF);
    const auto pixels = drawn(rig);
    EXPECT_EQ(pixels, (std::vector<std::pair<int, int>>{{10, 5}, {11, 5}, {12, 5}}));
    rig.clear();
    const RasterVertex p{7, 7, 0, 0, 0};
    RAST_line16(&p, &p, 0xFFFFFF);
    EXPECT_EQ(drawn(rig), (std::vector<std::pair<int, int>>{{7, 7}}));

    // The direction has the opposite sign to the value. Given start minus end, 10 - 13 = -3 yields
    // length 3 and a step of 1, which leads from start to end.
    int32_t direction = 0;
    EXPECT_EQ(RAST_absdir(-7, &direction), 7);
    EXPECT_EQ(direction, 1);
    EXPECT_EQ(RAST_absdir(7, &direction), 7);
    EXPECT_EQ(direction, -1);
}

TEST_F(FillTest, ClippedLineKeepsTheInsidePixels)
{
    const RasterVertex a{-20, 3, 0, 0, 0}, b{40, 30, 0, 0, 0};
    rastertest::Rig whole(64, 48, 16);
    {
        rastertest::ClipScope wide(0, 0, 64, 48);
        // The same line moved 30 columns right, so that its left part is visible. Column x of the
        // cut line must match column x + 30 here, and the narrow clip ends at 34 because 34 + 30
        // is this surface's width. A cut that restarted the walk at the edge could put pixels on
        // other rows.
        const RasterVertex a2{a.x + 30, a.y, 0, 0, 0}, b2{b.x + 30, b.y, 0, 0, 0};
        RAST_line16(&a2, &b2, 0xFFFFFF);
    }
    rastertest::Rig cut(64, 48, 16);
    rastertest::ClipScope narrow(0, 0, 34, 48);
    RAST_line16(&a, &b, 0xFFFFFF);
    for (uint32_t y = 0; y < 48; ++y)
        for (uint32_t x = 0; x < 34; ++x)
            EXPECT_EQ(cut.at(x, y), x + 30 < 64 ? whole.at(x + 30, y) : 0u) << x << "," << y;
    for (uint32_t y = 0; y < 48; ++y)
        for (uint32_t x = 34; x < 64; ++x)
            EXPECT_EQ(cut.at(x, y), 0u);
}

// ---- sprites and copies -----------------------------------------------------------------

SpritePrim sprite(double x, double y, int32_t width, int32_t height, int32_t scale = 256, uint8_t mirror = 0)
{
    // The texture start is u = 16, v = 0, so a drawn pixel of 16 + n is the sprite's column n. The
    // position is 16.16, and a scale of 256 means one to one.
    return SpritePrim{
        mirror, 0,    static_cast<int32_t>(x * 65536), static_cast<int32_t>(y * 65536), 16, 0, width, height, 0, 0,
        scale,  scale};
}

TEST_F(FillTest, SpritesCutAtTheLeftEdge)
{
    rastertest::Rig rig(64, 48, 16);
    const SpritePrim s = sprite(-4, 2, 16, 4);
    RAST_blit16(&s);
    // Four of the 16 columns lie left of the surface, so column 0 shows u = 20. The other 12
    // columns end at column 11, and column 12 must stay empty.
    for (uint32_t x = 0; x < 12; ++x)
        EXPECT_EQ(rig.at(x, 2) & 0xFF, 16 + 4 + x);
    EXPECT_EQ(rig.at(12, 2), 0u);
    rastertest::Rig rig8(64, 48, 8);
    RAST_blit8(&s);
    for (uint32_t x = 0; x < 12; ++x)
        EXPECT_EQ(rig8.at(x, 2), 16 + 4 + x);
    EXPECT_EQ(rig8.at(12, 2), 0u);
}

TEST_F(FillTest, ScaledSpritesDoubleMirrorAndDropScaleZero)
{
    rastertest::Rig rig(64, 48, 16);
    // At scale 512 each texel covers two pixels each way: 8 by 4 texels become 16 by 8 pixels, and
    // u = 16 fills columns 1 and 2.
    SpritePrim s = sprite(1, 1, 8, 4, 512);
    RAST_scaledblit16(&s);
    EXPECT_EQ(drawn(rig).size(), 16u * 8u);
    EXPECT_EQ(rig.at(1, 1) & 0xFF, 16u);
    EXPECT_EQ(rig.at(2, 1) & 0xFF, 16u);
    EXPECT_EQ(rig.at(3, 1) & 0xFF, 17u);
    rig.clear();
    s = sprite(1, 1, 8, 4, 0);
    RAST_scaledblit16(&s);
    EXPECT_TRUE(drawn(rig).empty());
    for (bool wide : {true, false}) {
        rastertest::Rig r(64, 48, wide ? 16 : 8);
        s = sprite(0, 0, 8, 2, 256, RAST_SPRITEMIRRORX);
        (wide ? RAST_scaledblit16 : RAST_scaledblit8)(&s);
        // Mirrored, u runs down from 16 + 8 - 1 = 23 to 16.
        EXPECT_EQ(r.at(0, 0) & 0xFF, 23u);
        EXPECT_EQ(r.at(7, 0) & 0xFF, 16u);
        // Cut at the near edge: the mirrored walk goes on from where it was.
        r.clear();
        s = sprite(-3, 0, 8, 2, 256, RAST_SPRITEMIRRORX);
        (wide ? RAST_scaledblit16 : RAST_scaledblit8)(&s);
        // Three columns are cut, so the walk enters the surface at 23 - 3 = 20 and reaches its
        // last texel at column 4.
        EXPECT_EQ(r.at(0, 0) & 0xFF, 20u);
        EXPECT_EQ(r.at(4, 0) & 0xFF, 16u);
    }
}

TEST_F(FillTest, RectangleCopiesScaleAndKey)
{
    std::vector<uint8_t> source(64 * 4);
    // Each pixel holds its column number, with 0 in every third column to act as the key. No value
    // reaches the 0xEE that marks untouched output.
    for (uint32_t i = 0; i < source.size(); ++i)
        source[i] = static_cast<uint8_t>(i % 64 % 3 ? i % 64 : 0);
    std::vector<uint8_t> out(32 * 4, 0xEE);
    const BlitRect from{0, 0, 64, 4}, to{0, 0, 32, 4};
    RAST_copyrect8(&from, 64, source.data(), &to, 32, out.data());
    // At half size each output pixel takes the second pixel of its source pair, not the first and
    // not a mix.
    for (uint32_t x = 0; x < 32; ++x)
        EXPECT_EQ(out[x], source[2 * x + 1]) << x;

    // The keyed 8-bit copy skips its key at equal sizes too.
    std::vector<uint8_t> same(64 * 4, 0xEE);
    const BlitRect whole{0, 0, 64, 4};
    RAST_copyrectkey8(&from, 64, source.data(), &whole, 64, same.data(), 0);
    for (uint32_t x = 0; x < 64; ++x)
        EXPECT_EQ(same[x], source[x] ? source[x] : 0xEE) << x;

    // 16 bits: zero source pixels leave the destination, scaled or not.
    std::vector<uint16_t> wide(64 * 4);
    for (uint32_t i = 0; i < wide.size(); ++i)
        wide[i] = source[i];
    for (const BlitRect& dest : {whole, to}) {
        std::vector<uint16_t> target(64 * 4, 0x7777);
        // Row lengths are in bytes: 64 pixels of two bytes make 128.
        RAST_copyrectkey16(&from, 128, reinterpret_cast<const uint8_t*>(wide.data()), &dest, 128,
                           reinterpret_cast<uint8_t*>(target.data()));
        // Equal sizes read source pixel x, and half size reads 2x + 1, the same pick as in the
        // 8-bit copy.
        const uint32_t step = dest.width == 64 ? 1 : 2, first = dest.width == 64 ? 0 : 1;
        for (int32_t x = 0; x < dest.width; ++x) {
            const uint16_t in = wide[first + step * static_cast<uint32_t>(x)];
            EXPECT_EQ(target[static_cast<uint32_t>(x)], in ? in : 0x7777) << x;
        }
    }
}

} // namespace
