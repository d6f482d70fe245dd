// pigskinsw's sprite blits on a target of their own: scales 256, 512 and
// 128, u wrapping inside the page, the right clip edge, the keyed texels,
// and the 16-bit members against the rasterizer's sprite fillers.
#include "graphics/image.h"
#include "graphics/palette.h"
#include "graphics/win2d.h"
#include "raster/fill.h"
#include "raster/setup.h"
#include "softbuild/blit.h"
#include "softbuild/texstore.h"
#include "support/heap_fixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Checks the software blits pixel by pixel on a 64 x 48 target held in plain vectors. A test first
// calls eightbit() or sixteenbit(), which make the texture pages, fill page 3 from a formula and
// point the global RAST_target at the fixture's screen; sprite() then describes a rectangle of
// that page for a blit to draw. The 8-bit tests compare the screen with texels read back from the
// page, while the 16-bit test draws each sprite with both implementations and compares whole
// screens. Because the clip edges are globals, SetUp sets them anew before each test.
constexpr uint32_t W = 64, H = 48;

class SoftBlitTest : public ::testing::Test {
protected:
    // 0xEE marks a pixel that no blit has written. RAST_target keeps a raw pointer into these
    // vectors, so the tests refill them in place and never resize them.
    std::vector<uint8_t> screen8 = std::vector<uint8_t>(W * H, 0xEE);
    std::vector<uint16_t> screen16 = std::vector<uint16_t>(W * H, 0xEEEE);

    void SetUp() override
    {
        support::heap_start(16 << 20);
        PAL_init();
        RAST_clipright = W;
        RAST_clipbottom = H;
    }
    void TearDown() override
    {
        SW_freepages();
        PAL_shutdown();
        // The target points into the fixture's vectors, which are destroyed after TearDown, so the
        // global must not keep that pointer.
        RAST_target = {};
        support::heap_stop(true);
    }
    // 8-bit pages with page 3's texel (u, v) = (u + 7 * v) % 251 + 1 (never 0).
    void eightbit()
    {
        RAST_targetdepth = 8;
        SW_initpages(0);
        auto* page = const_cast<uint8_t*>(SW_page8(3));
        for (uint32_t v = 0; v < 256; v++)
            for (uint32_t u = 0; u < 256; u++)
                page[v * 256 + u] = static_cast<uint8_t>((u + 7 * v) % 251 + 1);
        RAST_target = {screen8.data(), static_cast<int32_t>(W), W, H};
    }
    void sixteenbit()
    {
        // The 16-bit pages without a display: the display's format is not read.
        RAST_targetdepth = 8;
        SW_initpages(1);
        // Depth 8 holds only while SW_initpages runs; it is 16 by the time a test draws. The
        // target's pitch is in bytes, so 64 pixels make 128.
        RAST_targetdepth = 16;
        auto* page = const_cast<uint16_t*>(SW_page16(3));
        for (uint32_t v = 0; v < 256; v++)
            for (uint32_t u = 0; u < 256; u++)
                page[v * 256 + u] = static_cast<uint16_t>(u * 97 + v * 131 + 1);
        RAST_target = {reinterpret_cast<uint8_t*>(screen16.data()), static_cast<int32_t>(W * 2), W, H};
    }
    // Both coordinates wrap at 256, so u = 256 reads column 0 of the same row. The page is read at
    // the time of the call, so a texel changed by a test changes the expected value too.
    uint8_t texel8(uint32_t u, uint32_t v) const { return SW_page8(3)[(v & 255) * 256 + (u & 255)]; }
    uint8_t at8(uint32_t x, uint32_t y) const { return screen8[y * W + x]; }
};

SpriteBlit sprite(int16_t x, int16_t y, uint8_t u, uint8_t v, int16_t w, int16_t h, int16_t scale = 256)
{
    SpriteBlit s = {};
    s.page = 3;
    s.x = x;
    s.y = y;
    s.u = u;
    s.v = v;
    s.width = w;
    s.height = h;
    s.scalex = s.scaley = scale;
    return s;
}

TEST_F(SoftBlitTest, ScalesCopyRepeatOrSkipTexels)
{
    eightbit();
    struct Case {
        int16_t scale;
        int32_t pixels; // the screen size of 8 texels
        uint32_t step;  // texels per two pixels, times 2
    };
    for (Case c : {Case{256, 8, 2}, Case{512, 16, 1}, Case{128, 4, 4}}) {
        std::fill(screen8.begin(), screen8.end(), 0xEE);
        SpriteBlit s = sprite(4, 4, 10, 20, 8, 8, c.scale);
        SW_scaledblit8(&s);
        // step / 2 is the number of texels per pixel. At scale 512, pixels 0 and 1 both read texel
        // 0 and pixel 15 reads 15 * 1 / 2 = 7; at 128, pixel 3 reads 3 * 4 / 2 = 6, so odd texels
        // are skipped. The texels read here have values from 151 to 207, so none can pass for the
        // 0xEE (238) background.
        for (int32_t y = 0; y < c.pixels; y++)
            for (int32_t x = 0; x < c.pixels; x++)
                ASSERT_EQ(at8(4 + x, 4 + y), texel8(10 + x * c.step / 2, 20 + y * c.step / 2))
                    << "scale " << c.scale << " at " << x << "," << y;
        EXPECT_EQ(at8(4 + c.pixels, 4), 0xEE) << "scale " << c.scale;
        EXPECT_EQ(at8(4, 4 + c.pixels), 0xEE) << "scale " << c.scale;
        if (c.scale == 256) {
            // The same texels as the unscaled blit.
            std::vector<uint8_t> scaled = screen8;
            // Without this refill, pixels left by the scaled blit would hide any that SW_blit8
            // fails to draw.
            std::fill(screen8.begin(), screen8.end(), 0xEE);
            SW_blit8(&s);
            EXPECT_EQ(screen8, scaled);
        }
    }
}

TEST_F(SoftBlitTest, ARunOfUPastColumn255WrapsInsideThePageRow)
{
    eightbit();
    SpriteBlit s = sprite(0, 0, 250, 5, 12, 1, 256);
    SW_scaledblit8(&s);
    for (uint32_t x = 0; x < 12; x++)
        EXPECT_EQ(at8(x, 0), texel8(250 + x, 5)) << x;
    // Pixels 0 to 5 read columns 250 to 255, so pixel 6 must read column 0 of row 5, value 36, and
    // not the next byte in memory, column 0 of row 6, value 43.
    EXPECT_EQ(at8(6, 0), texel8(0, 5));
}

TEST_F(SoftBlitTest, TheRightClipEdgeLeavesOneColumnOrNone)
{
    eightbit();
    RAST_clipright = 40;
    for (auto blit : {SW_blit8, SW_blitkey8, SW_scaledblit8}) {
        std::fill(screen8.begin(), screen8.end(), 0xEE);
        // From x = 39 with the edge at 40, one of the eight columns remains. The keyed blit can
        // share these checks because eightbit() writes no texel of 0.
        SpriteBlit one = sprite(39, 2, 0, 0, 8, 4);
        blit(&one);
        EXPECT_EQ(at8(39, 2), texel8(0, 0));
        EXPECT_EQ(at8(39, 5), texel8(0, 3));
        EXPECT_EQ(at8(40, 2), 0xEE);
        EXPECT_EQ(at8(38, 2), 0xEE);
        std::vector<uint8_t> before = screen8;
        SpriteBlit none = sprite(40, 2, 0, 0, 8, 4);
        blit(&none);
        EXPECT_EQ(screen8, before);
    }
}

TEST_F(SoftBlitTest, KeyedMembersLeaveTransparentTexelsAlone)
{
    eightbit();
    auto* page = const_cast<uint8_t*>(SW_page8(3));
    page[0] = 0;
    // The keyed blit has to go first: once SW_blit8 has written the 0, the untouched 0xEE can no
    // longer be seen.
    SpriteBlit s = sprite(0, 0, 0, 0, 2, 1);
    SW_blitkey8(&s);
    EXPECT_EQ(at8(0, 0), 0xEE);
    EXPECT_EQ(at8(1, 0), texel8(1, 0));
    SW_blit8(&s);
    EXPECT_EQ(at8(0, 0), 0);
}

// The 16-bit members draw what the rasterizer's sprite fillers draw, inside
// and across each clip edge.
TEST_F(SoftBlitTest, SixteenBitMembersEqualTheRasterizersSpriteFillers)
{
    sixteenbit();
    WIN_mode.transparent = IMG_transparent;
    auto* page = const_cast<uint16_t*>(SW_page16(3));
    // The sprite starts at u = 2, v = 1, so this texel is its pixel (3, 2) and lands on screen
    // pixel (13, 12) when drawn at (10, 10).
    page[3 * 256 + 5] = IMG_transparent;
    struct Place {
        int16_t x, y;
    };
    // The sprite is 12 x 9: at x = 58 six columns remain, at y = 44 four rows, and at (60, 45) a
    // corner of 4 x 3.
    const Place places[] = {{10, 10}, {-5, 10}, {10, -4}, {58, 10}, {10, 44}, {-3, -3}, {60, 45}};
    const std::pair<void (*)(const SpriteBlit*), void (*)(const SpritePrim*)> members[] = {
        {SW_blit16, RAST_blit16},
        {SW_blitkey16, RAST_blitkey16},
        {SW_scaledblit16, RAST_scaledblit16},
        {SW_scaledblitkey16, RAST_scaledblitkey16},
    };
    for (const auto& [mine, theirs] : members) {
        for (Place p : places) {
            SpriteBlit s = sprite(p.x, p.y, 2, 1, 12, 9);
            SpritePrim prim = {};
            prim.page = 3;
            // SpritePrim takes positions in 16.16 fixed point, so -5 becomes -327680. The shift is
            // done unsigned because shifting a negative int left is undefined before C++20.
            prim.x = int32_t(uint32_t(int32_t{p.x}) << 16);
            prim.y = int32_t(uint32_t(int32_t{p.y}) << 16);
            prim.u = 2;
            prim.v = 1;
            prim.width = 12;
            prim.height = 9;
            prim.scalex = prim.scaley = 256;
            std::fill(screen16.begin(), screen16.end(), 0xEEEE);
            mine(&s);
            std::vector<uint16_t> ours = screen16;
            std::fill(screen16.begin(), screen16.end(), 0xEEEE);
            theirs(&prim);
            EXPECT_EQ(ours, screen16) << "at " << p.x << "," << p.y;
        }
    }
}

} // namespace
