// The span set-up: which triangles draw nothing, the clipping flag, texel
// inset, the split steps, the columns and rows a triangle covers, and what
// each mode writes into a pixel.
#include "rasterrig.h"

#include "graphics/image.h"
#include "graphics/palette.h"
#include "graphics/texpage.h"
#include "raster/setup.h"
#include "raster/setupint.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using rastertest::Rig;
using rastertest::vertex;

// Draws single triangles through RAST_triangle onto a Rig surface filled with a known byte, then
// reads pixels back to see what was covered and with which value. Drawing is steered by global
// inputs (mode, flags, subpixel bits, texture page), so the fixture loads the test palette, resets
// those inputs and selects a page whose texel value equals its u before each test. A test creates
// its Rig, sets the inputs it needs, and only then draws. The inputs are reset again at the end so
// that nothing leaks into the next test.
class Setup : public ::testing::Test {
protected:
    void SetUp() override
    {
        rastertest::testpalette();
        rastertest::resetinputs();
        rastertest::setpage(rastertest::upage());
    }
    void TearDown() override { rastertest::resetinputs(); }

    // The corners are taken by value, so RAST_triangle gets pointers to local copies and the const
    // case tables can be drawn from directly.
    static void draw(SetupVertex a, SetupVertex b, SetupVertex c) { RAST_triangle(&a, &b, &c, 0); }

    // Compares with a single fill byte, so it suits 8-bit surfaces: an untouched 16-bit pixel
    // holds that byte twice and would count as changed. A pixel drawn in the fill colour is not
    // counted.
    static uint32_t changed(const Rig& rig)
    {
        uint32_t n = 0;
        for (uint32_t y = 0; y < rig.height; ++y)
            for (uint32_t x = 0; x < rig.width; ++x)
                n += rig.at(x, y) != rig.fillbyte;
        return n;
    }
};

struct Nothing {
    const char* name;
    SetupVertex a, b, c;
};

// A triangle is dropped when each of its corners lies left of column 0 or at or past the width,
// even if its middle crosses the surface, as in the last case. The bottom row is exclusive, so a
// triangle ending on row 0 covers no row.
TEST_F(Setup, TrianglesThatDrawNothing)
{
    const Nothing cases[] = {
        {"three corners on one row", vertex(2, 5), vertex(20, 5), vertex(10, 5)},
        {"wholly above row 0", vertex(2, -10), vertex(20, -8), vertex(10, -1)},
        {"ending on row 0", vertex(2, -10), vertex(20, -8), vertex(10, 0)},
        {"wholly at or below the last row", vertex(2, 24), vertex(20, 30), vertex(10, 28)},
        {"all left of column 0", vertex(-1, 0), vertex(-20, 20), vertex(-5, 10)},
        {"all at or past the width", vertex(32, 0), vertex(40, 10), vertex(32, 20)},
        {"corners outside, interior across the screen", vertex(-5, 0), vertex(40, 10), vertex(-5, 20)},
    };
    // One surface serves all the cases without clearing, so a pixel drawn by one case would also
    // fail the cases after it.
    Rig rig(32, 24, 8, 0, 0xEE);
    for (const Nothing& c : cases) {
        draw(c.a, c.b, c.c);
        EXPECT_EQ(changed(rig), 0u) << c.name;
        EXPECT_FALSE(rig.paddingtouched()) << c.name;
    }
}

TEST_F(Setup, AVertexLeftOfTheSurfaceSetsTheClippingFlagForGood)
{
    Rig rig(32, 24, 8, 0, 0xEE);
    draw(vertex(-5, 0, 0), vertex(20, 0, 25), vertex(10, 20, 15)); // u = x + 5
    EXPECT_TRUE(RAST_flags & RAST_CLIPX);
    EXPECT_GT(changed(rig), 0u);
    EXPECT_EQ(rig.at(0, 0), 5u); // column 0 samples texel 5 of the cut span
    EXPECT_FALSE(rig.paddingtouched());
    // This triangle lies wholly inside the surface, so the flag seen after it was left by the
    // first draw: set-up does not clear it again.
    draw(vertex(1, 1), vertex(9, 1), vertex(1, 9));
    EXPECT_TRUE(RAST_flags & RAST_CLIPX);
}

// Coordinates are in units of 1 / 2^subpixel pixel, and the right and bottom ends are exclusive.
// In the second case the right edge falls from 13 at row 0 to 10.25 at row 4. On row 3 it stands
// at 10.94, so the last column would be 10, left of the first column 11, and only three rows
// remain.
TEST_F(Setup, ColumnsRunFromCeilLeftToCeilRightLessOne)
{
    struct Case {
        uint32_t subpixel;
        SetupVertex a, b, c;
        uint32_t first, last, rows;
    };
    const Case cases[] = {
        {0, vertex(10, 0), vertex(13, 0), vertex(10, 4), 10, 12, 4},
        {2, vertex(41, 0), vertex(52, 0), vertex(41, 16), 11, 12, 3},    // 10.25 to 13.0
        {4, vertex(160, 8), vertex(208, 8), vertex(160, 72), 10, 12, 4}, // top at 0.5: rows 1 to 4
    };
    for (const Case& c : cases) {
        Rig rig(32, 24, 8, 0, 0xEE);
        RAST_subpixelbits = c.subpixel;
        draw(c.a, c.b, c.c);
        // In the last case the top is 8 / 16 = 0.5, which rounds up to row 1.
        uint32_t top = c.subpixel == 4 ? 1 : 0;
        for (uint32_t x = 0; x < 32; ++x)
            EXPECT_EQ(rig.at(x, top) != 0xEE, x >= c.first && x <= c.last) << "s " << c.subpixel << " x " << x;
        uint32_t rows = 0;
        for (uint32_t y = 0; y < 24; ++y)
            rows += rig.at(c.first, y) != 0xEE;
        EXPECT_EQ(rows, c.rows) << "s " << c.subpixel;
    }
}

TEST_F(Setup, TexelInsetMovesTheEndsOfTheRangeInward)
{
    Rig rig(192, 24, 8, 0, 0xEE);
    // Gives the smallest and largest texel on row 0, passing over pixels that still hold the fill
    // byte. A row with nothing drawn gives 255 and 0, which matches no expected pair.
    auto rowrange = [&] {
        uint32_t low = 255, high = 0;
        for (uint32_t x = 0; x < 160; ++x) {
            if (rig.at(x, 0) == 0xEE) continue;
            low = std::min(low, rig.at(x, 0));
            high = std::max(high, rig.at(x, 0));
        }
        return std::pair{low, high};
    };
    // u from 10 to 20 over 160 columns: without the inset the last column
    // samples 19 15/16, with it 20 7/8.
    draw(vertex(0, 0, 10), vertex(160, 0, 20), vertex(0, 16, 10));
    EXPECT_EQ(rowrange(), std::pair(10u, 19u));
    RAST_flags = RAST_INSET;
    draw(vertex(0, 0, 10), vertex(160, 0, 20), vertex(0, 16, 10));
    EXPECT_EQ(rowrange(), std::pair(10u, 20u));
    // Three equal u move by one whole texel.
    rig.clear(0xEE);
    // The surface had to be cleared first because this triangle is only 30 columns wide; the rest
    // of row 0 would still hold texels of the wider ones.
    draw(vertex(0, 0, 10), vertex(30, 0, 10), vertex(0, 16, 10));
    EXPECT_EQ(rowrange(), std::pair(11u, 11u));
}

TEST_F(Setup, ANegativeStepSplitsIntoAWholeByteAndAFraction)
{
    Rig rig(96, 24, 8, 0, 0xEE);
    draw(vertex(0, 0, 40), vertex(64, 0, 24), vertex(0, 16, 40));
    // The step is (24 - 40) / 64 = -0.25 per column, held as the byte -1 plus the fraction 0.75,
    // which is 0xC0000000 / 2^32. Column 1 thus samples 39.75 and shows texel 39.
    EXPECT_EQ(RAST_setup.dudxwhole, 0xFF);
    EXPECT_EQ(RAST_setup.dudxfrac, 0xC0000000u);
    for (uint32_t x = 0; x < 64; ++x)
        EXPECT_EQ(rig.at(x, 0), 40 - (x + 3) / 4) << x;
}

TEST_F(Setup, AOnePixelRowOfModeThreeTakesTheLeftShade)
{
    std::vector<uint8_t> page(65536, 0xFF);
    rastertest::setpage(page.data());
    Rig rig(32, 24, 8, 0, 0xEE);
    RAST_mode = RAST_MODESHADE;
    draw(vertex(10, 0, 0, 0, 20), vertex(11, 0, 0, 0, 0), vertex(10, 8, 0, 0, 20));
    // The right corner's shade is 0; if both shades gave the same colour, the next check could not
    // tell which one was used.
    ASSERT_NE(PAL_shadepairs[20][0xFF][0], PAL_shadepairs[0][0xFF][0]);
    EXPECT_EQ(rig.at(10, 0), PAL_shadepairs[20][0xFF][0]);
    EXPECT_EQ(rig.at(11, 0), 0xEEu);
}

TEST_F(Setup, InputsThatDrawNothing)
{
    Rig rig(32, 24, 8, 0, 0xEE);
    RAST_subpixelbits = 17;
    draw(vertex(1, 1), vertex(20, 1), vertex(1, 20));
    // Each bad input is put right before the next is tried, so the triangle, drawable in itself,
    // is stopped by one cause at a time. One count at the end covers all four draws.
    RAST_subpixelbits = 0;
    rastertest::setpage(nullptr);
    draw(vertex(1, 1), vertex(20, 1), vertex(1, 20));
    rastertest::setpage(rastertest::upage());
    RAST_mode = RAST_MODEADD; // no 8-bit routine
    draw(vertex(1, 1), vertex(20, 1), vertex(1, 20));
    RAST_mode = 7;
    draw(vertex(1, 1), vertex(20, 1), vertex(1, 20));
    EXPECT_EQ(changed(rig), 0u);
}

TEST_F(Setup, TexturePagesServeOnlyWhenTheyHoldAWholePage)
{
    std::vector<uint8_t> memory(65536, 3);
    TexturePage page{};
    page.memory = memory.data();
    TexturePage* pages[1] = {&page};
    // The manager is pointed at local objects below, so its old values must be back before the
    // test returns. The checks are EXPECTs, which do not leave the function early and skip that.
    TexturePage** savedpages = TEX_manager.pages;
    const uint32_t savedcount = TEX_manager.pagecount;
    TEX_manager.pages = nullptr;
    EXPECT_EQ(RAST_texturepage(0), nullptr); // no pages
    TEX_manager.pages = pages;
    TEX_manager.pagecount = 1;
    page.bytes = 65536;
    EXPECT_EQ(RAST_texturepage(0), memory.data());
    EXPECT_EQ(RAST_texturepage(1), nullptr);
    page.bytes = 128 * 128; // a smaller page would be read past its end
    EXPECT_EQ(RAST_texturepage(0), nullptr);
    TEX_manager.pages = savedpages;
    TEX_manager.pagecount = savedcount;
}

TEST_F(Setup, TheRowTableFollowsTheSurface)
{
    // Taller than the 2,400 rows the table once had room for.
    Rig tall(4, 2600, 8, 0, 0xEE);
    draw(vertex(0, 2590), vertex(4, 2590), vertex(0, 2600));
    EXPECT_NE(tall.at(0, 2599), 0xEEu);
    EXPECT_FALSE(tall.paddingtouched());
    // Has a different height, pixel size and pitch from the surface before it, so row positions
    // kept from that one would put row 7 in the wrong place.
    Rig wide(8, 8, 16, 6, 0xEE);
    draw(vertex(0, 0), vertex(8, 0), vertex(0, 8));
    EXPECT_NE(wide.at(0, 7), 0xEEEEu);
    EXPECT_FALSE(wide.paddingtouched());
}

TEST_F(Setup, TheDisplaysChannelsGiveTheSortedMasksAndShifts)
{
    IMG_setdisplaychannels(0x7C00, 0x03E0, 0x001F); // the display sets a 5-5-5 mode
    // Masks are sorted from the lowest bits up, whatever order they are passed in. The shifts
    // bring each channel's top bit to bit 7: 0x1F << 3, 0x3E0 >> 2 and 0x7C00 >> 7 all give 0xF8.
    EXPECT_EQ(RAST_channels.masks[0], 0x001Fu);
    EXPECT_EQ(RAST_channels.masks[1], 0x03E0u);
    EXPECT_EQ(RAST_channels.masks[2], 0x7C00u);
    EXPECT_EQ(RAST_channels.shifts[0], 3);
    EXPECT_EQ(RAST_channels.shifts[1], 2);
    EXPECT_EQ(RAST_channels.shifts[2], 7);
    // A layout the spans cannot take apart leaves the channels as they were.
    RAST_setchannels(0xFF0000, 0xFF00, 0xFF00);
    EXPECT_EQ(RAST_channels.masks[2], 0x7C00u);
    IMG_setdisplaychannels(0xF800, 0x07E0, 0x001F);
    EXPECT_EQ(RAST_channels.shifts[2], 8);

    // Adding a texel of -1 to a 5-5-5 pixel of all channels at 0 keeps 0;
    // +100 lifts each channel by 12 steps of 5 bits.
    RAST_setchannels(0x7C00, 0x03E0, 0x001F);
    std::vector<uint8_t> page(65536, 100);
    page[0] = 0xFF;
    rastertest::setpage(page.data());
    Rig rig(8, 4, 16, 0, 0);
    RAST_mode = RAST_MODEADD;
    RAST_flags = RAST_WIDE;
    draw(vertex(0, 0, 0), vertex(1, 0, 0), vertex(0, 4, 0));
    draw(vertex(4, 0, 9), vertex(8, 0, 9), vertex(4, 4, 9));
    // The sum has to stop at 0: wrapping to 255 would set all five bits of each channel.
    EXPECT_EQ(rig.at(0, 0), 0u);
    EXPECT_EQ(rig.at(4, 0), (12u << 10) | (12u << 5) | 12u);
}

// ---- what a pixel receives ------------------------------------------------------------

uint32_t splitchannels(uint32_t pixel, uint32_t (*f)(uint32_t, uint32_t), uint32_t arg)
{
    // Widens the 5-6-5 channels to 8-bit scale with the low bits at 0, so 0x5A5A gives b = 208, g
    // = 72, r = 88. After f the surplus low bits are cut off again: adding 112 gives 255 (stopped
    // there), 184 and 200, packed as 0xCDDF.
    uint32_t b = (pixel & 0x1F) << 3, g = (pixel & 0x7E0) >> 3, r = (pixel & 0xF800) >> 8;
    return ((f(b, arg) >> 3) & 0x1F) | ((f(g, arg) << 3) & 0x7E0) | ((f(r, arg) << 8) & 0xF800);
}

struct ModeCase {
    uint8_t mode, flags;
};

class Pixels : public Setup, public ::testing::WithParamInterface<ModeCase> {};

// The expected picture is computed apart from the spans, straight from the palette tables. The
// surface is 8 columns and 2 rows larger than the 32 x 4 rectangle, and that margin must keep its
// fill.
TEST_P(Pixels, EachPixelGetsWhatItsModeSays)
{
    const ModeCase mc = GetParam();
    const bool wide = mc.flags & RAST_WIDE;
    Rig rig(40, 6, wide ? 16 : 8, 1, 0x5A);
    RAST_mode = mc.mode;
    RAST_flags = mc.flags;
    // The bits above the low five must be ignored: 53 & 31 = 21, the shade row expected for mode 2
    // below.
    RAST_fixedshade = 16 + 32 + 5; // taken & 31
    RAST_curverow = 0;
    RAST_keyindex = 7;
    // Two triangles of a rectangle: texel u = base + column, every pixel
    // once; mode 4 reaches texels that are negative as signed bytes.
    const uint8_t base = mc.mode == 4 ? 112 : 0;
    const auto top = static_cast<uint8_t>(base + 32);
    // The two triangles share the diagonal, and no pixel on it may be drawn twice: modes 1 and 4
    // work on the old pixel and would apply their change a second time.
    draw(vertex(0, 0, base), vertex(32, 0, top), vertex(32, 4, top));
    draw(vertex(0, 0, base), vertex(32, 4, top), vertex(0, 4, base));

    const uint32_t old = wide ? 0x5A5A : 0x5A;
    for (uint32_t y = 0; y < 6; ++y)
        for (uint32_t x = 0; x < 40; ++x) {
            const uint32_t t = base + x;
            // Follows the pixel's byte offset plus its row. With two bytes per pixel the x term is
            // even, so the parity is the same along a row; with one byte it alternates from column
            // to column.
            const uint32_t parity = static_cast<uint32_t>(y * rig.pitch + x * (wide ? 2 : 1) + y) & 1;
            // Entry 0 of a shade pair is the undithered colour; entries 1 and 2 are the two that
            // dithering alternates between.
            const uint32_t pick = (mc.flags & RAST_DITHER) ? 1 + parity : 0;
            uint32_t want = old;
            // Only column 7 can match the key, and only where base is 0; in mode 4 the texels run
            // from 112 to 143.
            if (y < 4 && x < 32 && !((mc.flags & RAST_KEYED) && t == 7)) {
                const uint32_t level = mc.mode == 1 ? PAL_contrast[0][t] : 0;
                switch (mc.mode) {
                case 0:
                    want = wide ? PAL_pixels[t] : t;
                    break;
                case 1:
                    want = wide ? splitchannels(
                                      old, [](uint32_t c, uint32_t l) { return uint32_t{PAL_shaderamp[l][c]}; }, level)
                                : PAL_shadebyindex[old][level];
                    break;
                case 2:
                case 3: {
                    const uint8_t index = PAL_shadepairs[mc.mode == 2 ? 21 : 16][t][pick];
                    want = wide ? PAL_pixels[index] : index;
                    break;
                }
                case 4:
                    want = splitchannels(
                        old,
                        [](uint32_t c, uint32_t add) {
                            // The texel counts as a signed byte, so 127 brightens and 128 means
                            // -128: a blue of 208 falls to 80, while a green of 72 stops at 0.
                            const int32_t sum = static_cast<int32_t>(c) + static_cast<int8_t>(add);
                            return sum < 0 ? 0u : sum > 255 ? 255u : static_cast<uint32_t>(sum);
                        },
                        t);
                    break;
                }
            }
            ASSERT_EQ(rig.at(x, y), want) << "x " << x << " y " << y;
        }
    EXPECT_FALSE(rig.paddingtouched());
}

// Mode 4 appears only with flag values 8 and 9, the 16-bit ones, because adding has no 8-bit
// routine and would leave the surface unchanged.
INSTANTIATE_TEST_SUITE_P(Modes, Pixels,
                         ::testing::Values(ModeCase{0, 0}, ModeCase{0, 2}, ModeCase{0, 8}, ModeCase{0, 0xB},
                                           ModeCase{1, 0}, ModeCase{1, 0xA}, ModeCase{2, 0}, ModeCase{2, 1},
                                           ModeCase{2, 3}, ModeCase{2, 9}, ModeCase{3, 1}, ModeCase{3, 0xB},
                                           ModeCase{3, 8}, ModeCase{4, 8}, ModeCase{4, 9}));

} // namespace
