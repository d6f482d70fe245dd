// The drawing half of the independent check in filloracle.py: under
// RASTER_FILLORACLE_IN and RASTER_FILLORACLE_OUT it draws every listed
// triangle with each triangle filler into a 48 x 36 target (5:5:5 at 16
// bits) and writes one weighted sum of every map for the script to compare.
// Without the two variables the test is skipped.
#include "fillrig.h"
#include "rasterrig.h"

#include "raster/fill.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <vector>

namespace {

// Turns a list of triangles into checksums. Each record gives four clip bounds and three vertices
// (x, y, u, v, colour) and yields ten 64-bit sums in a fixed order: flat at 8 bits, five 16-bit
// fillers, then textured and keyed at 8 bits, each from two pages. Both rigs share the global
// RAST_target and RAST_targetdepth, so the target is set again before each draw and the depth
// before each group.
constexpr uint32_t kWidth = 48;
constexpr uint32_t kHeight = 36;

// sum of (pixel + 1) * weight(i), modulo 2^64; the script forms the same.
uint64_t digest(const rastertest::Rig& rig)
{
    uint64_t sum = 0;
    for (uint32_t i = 0; i < kWidth * kHeight; ++i) {
        // The odd weight has an inverse modulo 2^64, so changing a single pixel always changes the
        // sum. It depends on i so that the same values in other places give another sum, and the +
        // 1 below makes pixels of 0 count too.
        const uint64_t weight = (uint64_t{i} * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull) | 1;
        sum += (uint64_t{rig.at(i % kWidth, i / kWidth)} + 1) * weight;
    }
    return sum;
}

// Each texel holds its own index, so a drawn 16-bit pixel tells exactly which texel was read. The
// page is static because setwidepage() keeps only the pointer.
const uint16_t* indexpage()
{
    static std::vector<uint16_t> page;
    if (page.empty()) {
        page.resize(65536);
        for (uint32_t i = 0; i < 65536; ++i)
            page[i] = static_cast<uint16_t>(i);
    }
    return page.data();
}

// Rig::clear() repeats a single byte and refills the guard rows too; this writes whole 16-bit
// values such as 0x7FFF and leaves the guard rows at the fill that paddingtouched() expects.
void fill(rastertest::Rig& rig, uint16_t pixel)
{
    for (uint32_t y = 0; y < kHeight; ++y)
        for (uint32_t x = 0; x < kWidth; ++x)
            reinterpret_cast<uint16_t*>(rig.surface + y * rig.pitch)[x] = pixel;
}

TEST(RasterFillOracle, DrawsTheListedTriangles)
{
    const char* in = std::getenv("RASTER_FILLORACLE_IN");
    const char* out = std::getenv("RASTER_FILLORACLE_OUT");
    if (!in || !out) GTEST_SKIP() << "run by filloracle.py";
    std::ifstream list(in);
    ASSERT_TRUE(list) << in;
    std::ofstream sums(out, std::ios::binary);
    ASSERT_TRUE(sums) << out;

    rastertest::channels555();
    rastertest::setwidepage(indexpage());
    rastertest::Rig wide(kWidth, kHeight, 16), narrow(kWidth, kHeight, 8);
    int32_t l, t, r, b;
    int32_t x[3], y[3], u[3], v[3];
    uint32_t colours[3];
    uint32_t triangles = 0;
    // Ends at the end of the list or at the first record that does not parse completely; a partial
    // record is not drawn.
    while (list >> l >> t >> r >> b >> x[0] >> y[0] >> u[0] >> v[0] >> colours[0] >> x[1] >> y[1] >> u[1] >> v[1] >>
           colours[1] >> x[2] >> y[2] >> u[2] >> v[2] >> colours[2]) {
        // Lives for one record, so the previous bounds are back before the next is read.
        rastertest::ClipScope clip(l, t, static_cast<uint16_t>(r), static_cast<uint16_t>(b));
        RasterVertex p[3], whole[3];
        for (int i = 0; i < 3; ++i) {
            p[i] = RasterVertex{x[i], y[i], static_cast<int16_t>(u[i]), static_cast<int16_t>(v[i]), 0};
            // Drops the 16 fraction bits: 0x18000 (1.5) becomes 1. Just the keyed 8-bit calls take
            // these whole-pixel corners.
            whole[i] = RasterVertex{x[i] >> 16, y[i] >> 16, p[i].u, p[i].v, 0};
        }
        const auto draw16 = [&](uint16_t background, const std::function<void()>& call) {
            RAST_target = RasterTarget{wide.surface, wide.pitch, kWidth, kHeight};
            fill(wide, background);
            call();
            EXPECT_FALSE(wide.paddingtouched()) << triangles;
            const uint64_t sum = digest(wide);
            sums.write(reinterpret_cast<const char*>(&sum), sizeof sum);
        };
        const auto draw8 = [&](const uint8_t* page, const std::function<void()>& call) {
            RAST_target = RasterTarget{narrow.surface, narrow.pitch, kWidth, kHeight};
            narrow.clear();
            rastertest::setpage(page);
            call();
            EXPECT_FALSE(narrow.paddingtouched()) << triangles;
            const uint64_t sum = digest(narrow);
            sums.write(reinterpret_cast<const char*>(&sum), sizeof sum);
        };
        RAST_targetdepth = 8;
        draw8(nullptr, [&] { RAST_flattri8(&p[0], &p[1], &p[2], 0xAB); });
        RAST_targetdepth = 16;
        draw16(0, [&] { RAST_flattri16(&p[0], &p[1], &p[2], 0xFFFFFF); });
        draw16(0, [&] { RAST_shadedtri16(&p[0], &p[1], &p[2], colours[0], colours[1], colours[2]); });
        draw16(0, [&] { RAST_texturedtri16(&p[0], &p[1], &p[2], 0); });
        draw16(0, [&] { RAST_keyedtri16(&p[0], &p[1], &p[2], 0); });
        // Starts from 0x7FFF, all three 5-bit channels at 31, where the other 16-bit draws start
        // from 0.
        draw16(0x7FFF, [&] { RAST_shadowtri16(&p[0], &p[1], &p[2], 0); });
        RAST_targetdepth = 8;
        // An 8-bit texel cannot hold both coordinates, so one draw records u and a second records
        // v.
        for (const uint8_t* page : {rastertest::upage(), rastertest::vpage()})
            draw8(page, [&] { RAST_texturedtri8(&p[0], &p[1], &p[2], 0); });
        for (const uint8_t* page : {rastertest::upage(), rastertest::vpage()})
            draw8(page, [&] { RAST_keyedtri8(&whole[0], &whole[1], &whole[2], 0); });
        ++triangles;
    }
    rastertest::resetwidepage();
    // An empty or unreadable list would otherwise pass without drawing anything.
    EXPECT_GT(triangles, 0u);
}

} // namespace
