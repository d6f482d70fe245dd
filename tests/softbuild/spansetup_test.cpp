// pigskinsw's span set-up: its 8-byte vertex read by the set-up's one reader
// gives the same pixels as the 10-byte one, and page p's texels lie at
// p x 65,536 from the first page.
#include "graphics/palette.h"
#include "raster/fill.h"
#include "raster/setup.h"
#include "raster/spans.h"
#include "softbuild/texstore.h"
#include "support/heap_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>
#include <vector>

namespace {

// Draws small triangles into an 8-bit buffer in memory and compares the bytes left there. The
// fixture starts the heap, palettes, spans and texture pages for each test and points the shared
// RAST_target at its own buffer. The drawing tests write texels straight into the pages, set the
// shared RAST_mode and RAST_flags, then call RAST_triangle. The last test draws nothing: it runs
// two left-edge routines on the shared RAST_scan and compares the state they leave.
constexpr uint32_t W = 96, H = 80;

class SoftSpanSetupTest : public ::testing::Test {
protected:
    std::vector<uint8_t> screen = std::vector<uint8_t>(W * H, 0);
    void SetUp() override
    {
        support::heap_start(16 << 20);
        PAL_init();
        RAST_targetdepth = 8;
        RAST_initspans();
        SW_initpages(0);
        // The target keeps a raw pointer into screen, so a test may refill or copy that vector but
        // must not resize it.
        RAST_target = {screen.data(), static_cast<int32_t>(W), W, H};
    }
    void TearDown() override
    {
        SW_freepages();
        RAST_target = {};
        PAL_shutdown();
        support::heap_stop(true);
    }
};

TEST_F(SoftSpanSetupTest, ATriangleOnPage3ReadsItsTexelsAt3Times65536)
{
    // Page 3 is reached from page 0's address, so the test holds only if the pages lie one after
    // another.
    auto* memory = const_cast<uint8_t*>(SW_page8(0));
    // Texels run from 1 to 250, never 0, so a 0 on the screen means not drawn; texel (10, 5) is 25
    // % 250 + 1 = 26.
    for (uint32_t v = 0; v < 256; v++)
        for (uint32_t u = 0; u < 256; u++)
            memory[3 * 65536 + v * 256 + u] = static_cast<uint8_t>((u + 3 * v) % 250 + 1);
    // One texel a pixel: pixel (x, y) of the quad shows texel (x, y).
    const SoftSetupVertex a = {0, 0, 0, 0, 0}, b = {40, 0, 40, 0, 0}, c = {40, 40, 40, 40, 0}, d = {0, 40, 0, 40, 0};
    RAST_mode = RAST_MODECOPY;
    RAST_flags = 0;
    RAST_triangle(&a, &b, &c, 3);
    // Set again so that the second half starts from the same flags, whatever the first call left
    // in them.
    RAST_flags = 0;
    RAST_triangle(&c, &d, &a, 3);
    uint32_t wrong = 0, drawn = 0;
    for (uint32_t y = 0; y < 40; y++)
        for (uint32_t x = 0; x < 40; x++) {
            const uint8_t got = screen[y * W + x];
            if (got == 0) continue;
            drawn++;
            wrong += got != memory[3 * 65536 + y * 256 + x];
        }
    // The quad covers 40 x 40 = 1600 pixels; without this floor an empty screen would pass with no
    // wrong texel.
    EXPECT_GT(drawn, 1500u);
    EXPECT_EQ(wrong, 0u);
}

TEST_F(SoftSpanSetupTest, TheCompactVertexDrawsWhatTheTenByteVertexDraws)
{
    auto* memory = const_cast<uint8_t*>(SW_page8(2));
    // A fixed seed repeats the same texels and triangles on each run.
    std::mt19937 random(126);
    for (uint32_t i = 0; i < 65536; i++)
        memory[i] = static_cast<uint8_t>(random() % 255 + 1);
    std::vector<uint8_t> wide(W * H);
    for (int t = 0; t < 40; t++) {
        SetupVertex ten[3];
        SoftSetupVertex eight[3];
        for (int i = 0; i < 3; i++) {
            // Corners range over x -10 to 105 and y -10 to 89, so some triangles cross the
            // screen's edges.
            const auto x = static_cast<int16_t>(random() % (W + 20)) - 10,
                       y = static_cast<int16_t>(random() % (H + 20)) - 10;
            const auto u = static_cast<uint8_t>(random()), v = static_cast<uint8_t>(random());
            const auto shade = static_cast<uint16_t>(random() % 32);
            // The filler bytes are not zero, so a shade read at the 8-byte vertex's offset would
            // come out wrong.
            ten[i] = {static_cast<int16_t>(x), static_cast<int16_t>(y), u, v, {0xAA, 0x55}, shade};
            eight[i] = {static_cast<int16_t>(x), static_cast<int16_t>(y), u, v, shade};
        }
        for (uint8_t mode : {RAST_MODECOPY, RAST_MODESHADE}) {
            RAST_mode = mode;
            std::fill(screen.begin(), screen.end(), 0);
            RAST_flags = RAST_CLIPX;
            RAST_triangle(&ten[0], &ten[1], &ten[2], 2);
            wide = screen;
            std::fill(screen.begin(), screen.end(), 0);
            RAST_flags = RAST_CLIPX;
            RAST_triangle(&eight[0], &eight[1], &eight[2], 2);
            ASSERT_EQ(screen, wide) << "triangle " << t << " mode " << int{mode};
        }
    }
}

TEST_F(SoftSpanSetupTest, TheLeftEdgeOfXAloneStepsAsTheTexturedOneAndLeavesUAndV)
{
    // Edges from (10, top) down to (50, 30), texels 0 to 200: one wholly
    // below row 0, two starting above it (their rows above 0 skipped).
    for (int32_t top : {2, -10, -40}) {
        const ScanVertex upper{10, top, 0, 0, 0}, lower{50, 30, 200, 200, 0};
        RAST_scan = {};
        RAST_scan.texlist[RAST_LEFT][0] = &lower;
        RAST_scan.texlist[RAST_LEFT][1] = &upper;
        RAST_scan.index[RAST_LEFT] = 0;
        const int32_t texrows = RAST_lefttexedgeclip();
        const ScanState textured = RAST_scan;
        // Cleared so that matching values must come from the second call; the 7s below would show
        // a stray write to u or v.
        RAST_scan.leftx = RAST_scan.leftxstep = RAST_scan.leftrows = 0;
        RAST_scan.leftu = RAST_scan.leftv = RAST_scan.leftustep = RAST_scan.leftvstep = 7;
        const int32_t rows = RAST_leftedgeclip();
        EXPECT_EQ(rows, texrows) << top;
        // Only rows from 0 down count: top 2 gives 28, while -10 and -40 both give 30.
        EXPECT_EQ(rows, std::max(0, std::min(30, 30 - top))) << top;
        EXPECT_EQ(RAST_scan.leftx, textured.leftx) << top;
        EXPECT_EQ(RAST_scan.leftxstep, textured.leftxstep) << top;
        EXPECT_EQ(RAST_scan.leftrows, textured.leftrows) << top;
        EXPECT_EQ((std::array{RAST_scan.leftu, RAST_scan.leftv, RAST_scan.leftustep, RAST_scan.leftvstep}),
                  (std::array{7, 7, 7, 7}))
            << top;
    }
}

} // namespace
