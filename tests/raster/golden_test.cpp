// Golden images of the span routines: at each target depth every mode and
// flag set that has a routine draws one triangle inside the surface and one
// across each of its four edges, from a synthetic page of colour blocks with
// keyed holes onto a checkered background, through the test palette.
#include "rasterrig.h"

#include "graphics/palette.h"
#include "raster/setup.h"
#include "raster/spans.h"
#include "support/golden.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

namespace {

// Draws every available span routine into one picture per depth and compares it with a stored
// image. The fixture sets up the palette, inputs and page; the test then walks modes and flag
// sets, giving each routine a cell in a central grid and a place along each border. A running
// counter fixes these places, so adding or removing a routine moves all later ones.
constexpr uint32_t kWidth = 192;
constexpr uint32_t kHeight = 144;

const uint8_t* patternpage()
{
    static std::vector<uint8_t> page;
    if (page.empty()) {
        page.resize(65536);
        // Blocks of 32 x 32 texels alternate between a colour and 0, the key index set below. The
        // colour has the block column in bits 0 to 2, the row in bits 3 to 5 and 0xC0 on top, so
        // it is never 0: u = 40, v = 0 gives 0xC1, while u = 0, v = 0 gives a hole.
        for (uint32_t v = 0; v < 256; ++v)
            for (uint32_t u = 0; u < 256; ++u)
                page[v * 256 + u] = ((u ^ v) & 32) ? static_cast<uint8_t>(u >> 5 | (v >> 5) << 3 | 0xC0) : 0;
    }
    return page.data();
}

// Takes the corners by value so that callers can pass temporaries, whose copies then have
// addresses for RAST_triangle.
void draw(SetupVertex a, SetupVertex b, SetupVertex c, uint8_t mode, uint8_t flags)
{
    RAST_mode = mode;
    RAST_flags = flags;
    RAST_triangle(&a, &b, &c, 0);
}

class SpanGolden : public ::testing::TestWithParam<uint32_t> {
protected:
    void SetUp() override
    {
        rastertest::testpalette();
        rastertest::resetinputs();
        rastertest::setpage(patternpage());
    }
    void TearDown() override { rastertest::resetinputs(); }
};

TEST_P(SpanGolden, EveryRoutineInsideAndAcrossEachEdge)
{
    const uint32_t depth = GetParam();
    const bool wide = depth == 16;
    rastertest::Rig rig(kWidth, kHeight, depth);
    for (uint32_t y = 0; y < kHeight; ++y)
        for (uint32_t x = 0; x < kWidth; ++x) {
            // In the test palette 164 is 0x9090AA and 182 is 0xD8D8AA; the squares are 8 pixels
            // wide.
            const uint8_t index = ((x / 8 + y / 8) & 1) ? 164 : 182; // two greys
            uint8_t* p = rig.surface + y * rig.pitch + x * (depth / 8);
            if (wide) {
                p[0] = static_cast<uint8_t>(PAL_pixels[index]);
                p[1] = static_cast<uint8_t>(PAL_pixels[index] >> 8);
            } else {
                p[0] = index;
            }
        }
    // Differs from the start value 16, at which the test tables leave colours unscaled, so fixed
    // shading shows in the image.
    RAST_fixedshade = 10;
    RAST_curverow = 3;
    RAST_keyindex = 0;

    uint32_t i = 0;
    for (uint8_t mode = 0; mode < RAST_MODES; ++mode)
        for (uint8_t set = 0; set < 4; ++set) {
            const auto flags = static_cast<uint8_t>(set | (wide ? RAST_WIDE : 0));
            // The marker stands in slots without a routine. Skipping them before i advances leaves
            // no gaps in the layout.
            if (RAST_spantable[mode * 64 + flags * 4 + RAST_SLOTSPAN] == RAST_spanmarker()) continue;
            // Six cells of 24 pixels to a row: the last, i = 17, starts at (144, 84) and its
            // triangle stays within the 192 x 144 surface.
            const auto cx = static_cast<int16_t>(24 + (i % 6) * 24), cy = static_cast<int16_t>(36 + (i / 6) * 24);
            draw(rastertest::vertex(cx + 1, cy + 1, 0, 0, 4), rastertest::vertex(cx + 22, cy + 3, 200, 10, 28),
                 rastertest::vertex(cx + 6, cy + 22, 30, 220, 16), mode, flags);
            // The border triangles are 9 wide or 6 high, so steps of 10 and 7 keep neighbours
            // apart; at i = 17 they end at x = 182 and y = 135, still on the surface.
            const auto across = static_cast<int16_t>(3 + i * 10), down = static_cast<int16_t>(10 + i * 7);
            const auto right = static_cast<int16_t>(kWidth), bottom = static_cast<int16_t>(kHeight);
            draw(rastertest::vertex(across, -6, 0, 0, 2), rastertest::vertex(across + 9, -6, 90, 0, 30),
                 rastertest::vertex(across + 4, 10, 40, 120, 16), mode, flags);
            draw(rastertest::vertex(across, bottom + 6, 0, 0, 2), rastertest::vertex(across + 9, bottom + 6, 90, 0, 30),
                 rastertest::vertex(across + 4, bottom - 10, 40, 120, 16), mode, flags);
            draw(rastertest::vertex(-6, down, 0, 0, 2), rastertest::vertex(-6, down + 6, 0, 90, 30),
                 rastertest::vertex(10, down + 3, 120, 40, 16), mode, flags);
            draw(rastertest::vertex(right + 6, down, 0, 0, 2), rastertest::vertex(right + 6, down + 6, 0, 90, 30),
                 rastertest::vertex(right - 10, down + 3, 120, 40, 16), mode, flags);
            ++i;
        }
    // Catches a routine that appears or disappears by its count, apart from the image comparison.
    EXPECT_EQ(i, wide ? 18u : 16u);
    EXPECT_FALSE(rig.paddingtouched());
    support::expectgolden(std::filesystem::path(__FILE__).parent_path() / "golden", wide ? "spans16" : "spans8",
                          rig.rgb(), kWidth, kHeight);
}

INSTANTIATE_TEST_SUITE_P(Depths, SpanGolden, ::testing::Values(8u, 16u));

} // namespace
