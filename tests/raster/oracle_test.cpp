// The drawing half of the independent check in oracle.py: under
// RASTER_ORACLE_IN and RASTER_ORACLE_OUT it draws every listed triangle twice
// (from a page whose texels hold their u and one whose texels hold their v)
// into a 64 x 48 16-bit surface whose palette pixels mark coverage, and
// writes both maps for the script to compare.  Without the two variables the
// test is skipped.
#include "rasterrig.h"

#include "graphics/palette.h"
#include "raster/setup.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <vector>

namespace {

constexpr uint32_t kWidth = 64;
constexpr uint32_t kHeight = 48;

TEST(RasterOracle, DrawsTheListedTriangles)
{
    const char* in = std::getenv("RASTER_ORACLE_IN");
    const char* out = std::getenv("RASTER_ORACLE_OUT");
    if (!in || !out) GTEST_SKIP() << "run by oracle.py";
    std::ifstream list(in);
    ASSERT_TRUE(list) << in;
    std::ofstream maps(out, std::ios::binary);
    ASSERT_TRUE(maps) << out;

    rastertest::resetinputs();
    for (uint32_t i = 0; i < 256; ++i)
        PAL_pixels[i] = static_cast<uint16_t>(0x8000 | i);
    rastertest::Rig rig(kWidth, kHeight, 16);
    std::vector<uint16_t> map(kWidth * kHeight);
    uint32_t subpixel, inset;
    int x[3], y[3], u[3], v[3];
    uint32_t triangles = 0;
    while (list >> subpixel >> inset >> x[0] >> y[0] >> u[0] >> v[0] >> x[1] >> y[1] >> u[1] >> v[1] >> x[2] >> y[2] >>
           u[2] >> v[2]) {
        SetupVertex corner[3];
        for (int i = 0; i < 3; ++i)
            corner[i] = rastertest::vertex(static_cast<int16_t>(x[i]), static_cast<int16_t>(y[i]),
                                           static_cast<uint8_t>(u[i]), static_cast<uint8_t>(v[i]));
        for (const uint8_t* page : {rastertest::upage(), rastertest::vpage()}) {
            rig.clear();
            rastertest::setpage(page);
            RAST_mode = RAST_MODECOPY;
            RAST_flags = static_cast<uint8_t>(RAST_WIDE | (inset ? RAST_INSET : 0));
            RAST_subpixelbits = subpixel;
            RAST_triangle(&corner[0], &corner[1], &corner[2], 0);
            ASSERT_FALSE(rig.paddingtouched()) << "triangle " << triangles;
            for (uint32_t py = 0; py < kHeight; ++py)
                for (uint32_t px = 0; px < kWidth; ++px)
                    map[py * kWidth + px] = static_cast<uint16_t>(rig.at(px, py));
            maps.write(reinterpret_cast<const char*>(map.data()), static_cast<std::streamsize>(map.size() * 2));
        }
        ++triangles;
    }
    rastertest::resetinputs();
    std::printf("drew %u triangles\n", triangles);
    EXPECT_GT(triangles, 0u);
}

} // namespace
