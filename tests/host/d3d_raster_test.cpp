// Tests of the display stand-in's rasterizer through DrawPrimitive: exact
// coverage of shared edges, the Z test and Z writes, the alpha test, blends,
// texture addressing and filtering, perspective, culling, shading, the
// pixel-centre probe, and lines and points.
#include "d3d_test.h"
#include "host/cpu.h"
#include "host/raster3d.h"
#include "host/raster3d_internal.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <random>

namespace {

using namespace d3dtest;

class RasterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetmachine();
        display.open(64, 48);
    }
    void TearDown() override
    {
        display.close();
        HOST_ddresetmachine();
    }
    // Additive drawing: every cover of a pixel adds 8 to red, so red / 8
    // counts the covers.
    void additive()
    {
        display.state(HOST_D3DRS_ALPHABLENDENABLE, 1);
        display.state(HOST_D3DRS_SRCBLEND, HOST_D3DBLEND_ONE);
        display.state(HOST_D3DRS_DESTBLEND, HOST_D3DBLEND_ONE);
    }
    uint32_t covers(uint32_t x, uint32_t y) { return display.pixel(x, y) >> 11; }

    Display display;
};

// A mesh of triangles over [x0, x1) x [y0, y1) whose inner vertices are
// jittered in 1/16 pixels, some onto exact pixel centres.
std::vector<HostTLVertex> mesh(std::mt19937& random, float x0, float y0, float x1, float y1, int cells)
{
    std::vector<HostTLVertex> grid;
    std::uniform_int_distribution<int> jitter(-24, 24);
    for (int j = 0; j <= cells; ++j)
        for (int i = 0; i <= cells; ++i) {
            float x = x0 + (x1 - x0) * static_cast<float>(i) / static_cast<float>(cells);
            float y = y0 + (y1 - y0) * static_cast<float>(j) / static_cast<float>(cells);
            if (i > 0 && i < cells && j > 0 && j < cells) {
                x = std::round(x) + static_cast<float>(jitter(random) / 8 * 2) / 16.0f;
                y = std::round(y) + static_cast<float>(jitter(random)) / 16.0f;
            }
            grid.push_back(vertex(x, y, 0x00080000));
        }
    std::vector<HostTLVertex> list;
    auto at = [&](int i, int j) { return grid[static_cast<size_t>(j * (cells + 1) + i)]; };
    for (int j = 0; j < cells; ++j)
        for (int i = 0; i < cells; ++i) {
            bool flip = (i + j) % 2 == 0; // both diagonals, and both windings
            if (flip) {
                list.insert(list.end(), {at(i, j), at(i + 1, j), at(i + 1, j + 1)});
                list.insert(list.end(), {at(i, j), at(i, j + 1), at(i + 1, j + 1)});
            } else {
                list.insert(list.end(), {at(i + 1, j), at(i, j + 1), at(i, j)});
                list.insert(list.end(), {at(i + 1, j), at(i + 1, j + 1), at(i, j + 1)});
            }
        }
    return list;
}

TEST_F(RasterTest, SharedEdgesAreDrawnOnceAndNothingIsMissed)
{
    additive();
    std::mt19937 random(1234);
    for (int round = 0; round < 6; ++round) {
        SCOPED_TRACE(round);
        display.colorfill(0);
        // Integer borders put sample points on the outer edges: the top and
        // left ones are in, the bottom and right ones out.
        bool integer = round % 2 == 0;
        float a = integer ? 8.0f : 8.5f;
        float b = integer ? 56.0f : 55.5f;
        ASSERT_EQ(display.draw(HOST_D3DPT_TRIANGLELIST, mesh(random, a, a - 4, b, b - 12, 3 + round)), HOST_D3D_OK);
        int first = integer ? 8 : 9;
        int last = 55; // the last pixel covered
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 64; ++x) {
                bool inside = x >= first && x <= last && y >= first - 4 && y <= last - 12;
                ASSERT_EQ(covers(x, y), inside ? 1u : 0u) << "pixel " << x << "," << y;
            }
    }
}

TEST_F(RasterTest, StripsAndFansCoverLikeTheirTriangles)
{
    additive();
    // A fan around a centre on a pixel's sample point and a strip along it.
    std::vector<HostTLVertex> fan = {vertex(20, 20, 0x00080000)};
    for (int k = 0; k <= 8; ++k) {
        float angle = static_cast<float>(k) * 3.14159265f / 4.0f;
        fan.push_back(vertex(20 + 13.3f * std::cos(angle), 20 + 13.3f * std::sin(angle), 0x00080000));
    }
    ASSERT_EQ(display.draw(HOST_D3DPT_TRIANGLEFAN, fan), HOST_D3D_OK);
    std::vector<HostTLVertex> strip;
    for (int k = 0; k < 8; ++k) {
        strip.push_back(vertex(36.0f + 3.3f * static_cast<float>(k), 5.25f, 0x00080000));
        strip.push_back(vertex(36.0f + 3.3f * static_cast<float>(k), 40.75f, 0x00080000));
    }
    // The strip runs counter-clockwise; every other triangle is turned, so
    // culling the clockwise ones leaves it whole.
    display.state(HOST_D3DRS_CULLMODE, HOST_D3DCULL_CW);
    ASSERT_EQ(display.draw(HOST_D3DPT_TRIANGLESTRIP, strip), HOST_D3D_OK);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x)
            ASSERT_LE(covers(x, y), 1u) << x << "," << y;
    EXPECT_EQ(covers(20, 20), 1u); // the centre is a corner of all eight triangles
    for (uint32_t x = 36; x < 60; ++x)
        EXPECT_EQ(covers(x, 20), 1u) << x;
    EXPECT_EQ(covers(60, 20), 0u);
    EXPECT_EQ(covers(36, 6), 1u);
}

TEST_F(RasterTest, DepthCompareAndWrites)
{
    struct Case {
        uint32_t func;
        bool write;
        uint16_t seen;  // the pixel after the second quad
        uint16_t depth; // the Z-buffer after it
    };
    // First a red quad at z 0.5, then a green one at 0.75.
    const uint16_t red = 0xF800, green = 0x07E0;
    const uint16_t half = 32768, threequarters = 49151;
    const Case cases[] = {
        {HOST_D3DCMP_LESS, true, red, half},       {HOST_D3DCMP_ALWAYS, true, green, threequarters},
        {HOST_D3DCMP_ALWAYS, false, green, half},  {HOST_D3DCMP_GREATER, true, green, threequarters},
        {HOST_D3DCMP_GREATER, false, green, half}, {HOST_D3DCMP_NEVER, true, red, half},
        {HOST_D3DCMP_EQUAL, true, red, half},      {HOST_D3DCMP_NOTEQUAL, true, green, threequarters},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.func << " " << c.write);
        display.colorfill(0);
        display.depthfill();
        display.state(HOST_D3DRS_ZFUNC, HOST_D3DCMP_LESSEQUAL);
        display.state(HOST_D3DRS_ZWRITEENABLE, 1);
        display.draw(HOST_D3DPT_TRIANGLELIST, quad(10, 10, 30, 30, 0xFFFF0000, 0.5f));
        EXPECT_EQ(display.depth(20, 20), half);
        display.state(HOST_D3DRS_ZFUNC, c.func);
        display.state(HOST_D3DRS_ZWRITEENABLE, c.write);
        display.draw(HOST_D3DPT_TRIANGLELIST, quad(5, 5, 25, 25, 0xFF00FF00, 0.75f));
        EXPECT_EQ(display.pixel(20, 20), c.seen);
        EXPECT_EQ(display.depth(20, 20), c.depth);
        // Where the first quad was not, the buffer held the far value.
        bool farpasses = c.func == HOST_D3DCMP_LESS || c.func == HOST_D3DCMP_ALWAYS || c.func == HOST_D3DCMP_NOTEQUAL;
        EXPECT_EQ(display.pixel(6, 6), farpasses ? green : 0);
    }
    // A later quad at 0.6 with "less": hidden behind 0.5, drawn over 0.75.
    display.state(HOST_D3DRS_ZFUNC, HOST_D3DCMP_LESS);
    display.state(HOST_D3DRS_ZWRITEENABLE, 1);
    display.draw(HOST_D3DPT_TRIANGLELIST, quad(0, 0, 64, 48, 0xFF0000FF, 0.6f));
    EXPECT_EQ(display.pixel(20, 20), 0x001F); // the last case wrote 0.75 there
    EXPECT_EQ(display.pixel(26, 26), red);
    // Z disabled: neither test nor write.
    display.state(HOST_D3DRS_ZENABLE, 0);
    display.draw(HOST_D3DPT_TRIANGLELIST, quad(0, 0, 64, 48, 0xFFFFFFFF, 0.9f));
    EXPECT_EQ(display.pixel(26, 26), 0xFFFF);
    EXPECT_EQ(display.depth(26, 26), half);
}

TEST_F(RasterTest, AlphaTestAgainstTheReference)
{
    display.state(HOST_D3DRS_ALPHATESTENABLE, 1);
    display.state(HOST_D3DRS_ALPHAREF, 0x60 << 16);
    struct Case {
        uint32_t func;
        bool low, mid, high; // alpha 0x40, 0x60, 0x80 drawn
    };
    const Case cases[] = {
        {HOST_D3DCMP_GREATER, false, false, true}, {HOST_D3DCMP_GREATEREQUAL, false, true, true},
        {HOST_D3DCMP_LESS, true, false, false},    {HOST_D3DCMP_EQUAL, false, true, false},
        {HOST_D3DCMP_ALWAYS, true, true, true},    {HOST_D3DCMP_NEVER, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.func);
        display.colorfill(0);
        display.state(HOST_D3DRS_ALPHAFUNC, c.func);
        display.draw(HOST_D3DPT_TRIANGLELIST, quad(0, 0, 10, 10, 0x40FFFFFF));
        display.draw(HOST_D3DPT_TRIANGLELIST, quad(10, 0, 20, 10, 0x60FFFFFF));
        display.draw(HOST_D3DPT_TRIANGLELIST, quad(20, 0, 30, 10, 0x80FFFFFF));
        EXPECT_EQ(display.pixel(5, 5) != 0, c.low);
        EXPECT_EQ(display.pixel(15, 5) != 0, c.mid);
        EXPECT_EQ(display.pixel(25, 5) != 0, c.high);
    }
    // A pixel that fails the alpha test writes no depth either.
    display.state(HOST_D3DRS_ALPHAFUNC, HOST_D3DCMP_GREATER);
    display.depthfill();
    display.draw(HOST_D3DPT_TRIANGLELIST, quad(0, 20, 10, 30, 0x40FFFFFF, 0.25f));
    EXPECT_EQ(display.depth(5, 25), 0xFFFF);
}

TEST_F(RasterTest, BlendOutcomes)
{
    struct Case {
        uint32_t src, dest;
        uint32_t color;    // drawn over blue 0x0000FF
        uint32_t expected; // 0x00RRGGBB, before the 5-6-5 truncation
    };
    const Case cases[] = {
        {HOST_D3DBLEND_SRCALPHA, HOST_D3DBLEND_INVSRCALPHA, 0x80FF0000, 0x80007F},
        {HOST_D3DBLEND_SRCALPHA, HOST_D3DBLEND_INVSRCALPHA, 0x00FF0000, 0x0000FF},
        {HOST_D3DBLEND_SRCALPHA, HOST_D3DBLEND_INVSRCALPHA, 0xFFFF0000, 0xFF0000},
        {HOST_D3DBLEND_ONE, HOST_D3DBLEND_ONE, 0x40808080, 0x8080FF},
        {HOST_D3DBLEND_ZERO, HOST_D3DBLEND_SRCCOLOR, 0xFF808080, 0x000080},
        {HOST_D3DBLEND_BOTHSRCALPHA, HOST_D3DBLEND_ZERO, 0x40FFFFFF, 0x4040FF},
        {HOST_D3DBLEND_ONE, HOST_D3DBLEND_ZERO, 0x20123456, 0x123456},
    };
    display.state(HOST_D3DRS_ALPHABLENDENABLE, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.src << " " << c.dest << " " << std::hex << c.color);
        display.colorfill(0x001F);
        display.state(HOST_D3DRS_SRCBLEND, c.src);
        display.state(HOST_D3DRS_DESTBLEND, c.dest);
        display.draw(HOST_D3DPT_TRIANGLELIST, quad(0, 0, 8, 8, c.color));
        EXPECT_EQ(display.pixel(4, 4), to565(c.expected));
    }
}

TEST_F(RasterTest, FlatAndGouraudShading)
{
    std::vector<HostTLVertex> triangle = {vertex(0, 0, 0xFFFF0000), vertex(64, 0, 0xFF00FF00),
                                          vertex(0, 48, 0xFF0000FF)};
    display.draw(HOST_D3DPT_TRIANGLELIST, triangle);
    EXPECT_EQ(display.pixel(0, 0), 0xF800);
    uint32_t middle = rgb565(display.pixel(16, 12));
    EXPECT_NEAR(static_cast<int>(middle >> 16), 128, 8);
    EXPECT_NEAR(static_cast<int>((middle >> 8) & 255), 64, 8);
    EXPECT_NEAR(static_cast<int>(middle & 255), 64, 8);
    display.state(HOST_D3DRS_SHADEMODE, HOST_D3DSHADE_FLAT);
    display.draw(HOST_D3DPT_TRIANGLELIST, triangle);
    EXPECT_EQ(display.pixel(16, 12), 0xF800);
    EXPECT_EQ(display.pixel(40, 5), 0xF800);
}

TEST_F(RasterTest, CullingByWinding)
{
    // Clockwise on the screen (y runs down), then counter-clockwise.
    std::vector<HostTLVertex> cw = {vertex(0, 0, 0xFFFFFFFF), vertex(20, 0, 0xFFFFFFFF), vertex(0, 20, 0xFFFFFFFF)};
    std::vector<HostTLVertex> ccw = {vertex(30, 0, 0xFFFFFFFF), vertex(30, 20, 0xFFFFFFFF), vertex(50, 0, 0xFFFFFFFF)};
    for (uint32_t mode : {HOST_D3DCULL_NONE, HOST_D3DCULL_CW, HOST_D3DCULL_CCW}) {
        SCOPED_TRACE(mode);
        display.colorfill(0);
        display.state(HOST_D3DRS_CULLMODE, mode);
        display.draw(HOST_D3DPT_TRIANGLELIST, cw);
        display.draw(HOST_D3DPT_TRIANGLELIST, ccw);
        EXPECT_EQ(display.pixel(3, 3) != 0, mode != HOST_D3DCULL_CW);
        EXPECT_EQ(display.pixel(33, 3) != 0, mode != HOST_D3DCULL_CCW);
    }
}

// A 2 x 2 checkerboard, black and white texels.
void checkerboard(Display& display, Texture& texture)
{
    texture.make(display, 2, 2, format565(), {0x0000, 0xFFFF, 0xFFFF, 0x0000});
    display.state(HOST_D3DRS_TEXTUREMAPBLEND, HOST_D3DTBLEND_MODULATE);
}

TEST_F(RasterTest, WrapMirrorAndClampOnACheckerboard)
{
    Texture texture;
    checkerboard(display, texture);
    // u and v run from -1 to 2 over 48 pixels: 16 pixels a texture, 8 a texel.
    struct Case {
        uint32_t mode;
        const char* row; // the texel along y = 4, every 8 pixels: 0 black, 1 white
    };
    const Case cases[] = {
        {HOST_D3DTADDRESS_WRAP, "010101"},
        {HOST_D3DTADDRESS_MIRROR, "011001"},
        {HOST_D3DTADDRESS_CLAMP, "000111"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        display.colorfill(0x07E0);
        display.state(HOST_D3DRS_TEXTUREADDRESS, c.mode);
        display.draw(HOST_D3DPT_TRIANGLELIST, quad(0, 0, 48, 48, 0xFFFFFFFF, 0.5f, -1, -1, 2, 2));
        for (int k = 0; k < 6; ++k)
            EXPECT_EQ(display.pixel(static_cast<uint32_t>(8 * k + 4), 4), c.row[k] == '1' ? 0xFFFF : 0) << k;
    }
    // Border addressing shows the border colour outside the texture.
    display.state(HOST_D3DRS_TEXTUREADDRESS, HOST_D3DTADDRESS_BORDER);
    display.state(HOST_D3DRS_BORDERCOLOR, 0xFFFF0000);
    display.draw(HOST_D3DPT_TRIANGLELIST, quad(0, 0, 48, 48, 0xFFFFFFFF, 0.5f, -1, -1, 2, 2));
    EXPECT_EQ(display.pixel(4, 20), 0xF800);
    EXPECT_EQ(display.pixel(20, 20), 0x0000);
    // Independent addressing of u and v.
    display.state(HOST_D3DRS_TEXTUREADDRESSU, HOST_D3DTADDRESS_CLAMP);
    display.state(HOST_D3DRS_TEXTUREADDRESSV, HOST_D3DTADDRESS_WRAP);
    display.draw(HOST_D3DPT_TRIANGLELIST, quad(0, 0, 48, 48, 0xFFFFFFFF, 0.5f, -1, -1, 2, 2));
    EXPECT_EQ(display.pixel(4, 4), 0x0000);
    EXPECT_EQ(display.pixel(4, 12), 0xFFFF);
}

// A whole picture (0 to 1) on a texture whose sides are not powers of two,
// wrapping: each pixel shows the texel under its centre, and where a drawn
// centre lies on the far edge (1.0: a flipped picture's top row on the pixel
// grid) it wraps to the first texel, as a texture that wraps must.
TEST_F(RasterTest, WholePicturesOnUnevenTexturesReadTheTexelUnderEachCentre)
{
    constexpr uint32_t TW = 5, TH = 3;
    std::vector<uint16_t> texels;
    for (uint32_t k = 0; k < TW * TH; ++k)
        texels.push_back(static_cast<uint16_t>(0x0841 * (k + 1))); // none is the fill colour
    Texture texture;
    texture.make(display, TW, TH, format565(), texels);
    display.state(HOST_D3DRS_TEXTUREADDRESS, HOST_D3DTADDRESS_WRAP);
    struct Case {
        float x0, y0; // the picture covers x0..x0 + 12, y0..y0 + 20
        bool flipped; // v runs from 1 at the top to 0
    };
    const Case cases[] = {{0, 0, false}, {0, 0, true}, {0.5f, 0.5f, false}, {0.5f, 0.5f, true}, {3, 2.25f, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x0 << "," << c.y0 << (c.flipped ? " flipped" : ""));
        display.colorfill(0x07E0);
        display.draw(HOST_D3DPT_TRIANGLELIST, quad(c.x0, c.y0, c.x0 + 12, c.y0 + 20, 0xFFFFFFFF, 0.5f, 0,
                                                   c.flipped ? 1 : 0, 1, c.flipped ? 0 : 1));
        int drawn = 0;
        for (uint32_t y = 0; y < 30; ++y)
            for (uint32_t x = 0; x < 20; ++x) {
                uint32_t pixel = display.pixel(x, y);
                if (pixel == 0x07E0) continue;
                ++drawn;
                double u = (x - c.x0) / 12.0, v = (y - c.y0) / 20.0;
                if (c.flipped) v = 1.0 - v;
                auto column = static_cast<uint32_t>(std::floor(u * TW)) % TW;
                auto row = static_cast<uint32_t>(std::floor(v * TH)) % TH;
                ASSERT_EQ(pixel, texels[row * TW + column]) << x << "," << y;
            }
        EXPECT_EQ(drawn, 12 * 20);
    }
}

TEST_F(RasterTest, PointAgainstBilinear)
{
    Texture texture;
    texture.make(display, 2, 1, format565(), {0x0000, 0xFFFF});
    display.state(HOST_D3DRS_TEXTUREADDRESS, HOST_D3DTADDRESS_CLAMP);
    // 64 pixels over the two texels: texel centres at x = 16 and x = 48.
    auto strip = quad(0, 0, 64, 4, 0xFFFFFFFF, 0.5f, 0, 0, 1, 1);
    display.draw(HOST_D3DPT_TRIANGLELIST, strip);
    std::vector<uint32_t> point, bilinear;
    for (uint32_t x = 0; x < 64; ++x)
        point.push_back(rgb565(display.pixel(x, 1)) & 255);
    display.state(HOST_D3DRS_TEXTUREMAG, HOST_D3DFILTER_LINEAR);
    display.state(HOST_D3DRS_TEXTUREMIN, HOST_D3DFILTER_LINEAR);
    display.draw(HOST_D3DPT_TRIANGLELIST, strip);
    for (uint32_t x = 0; x < 64; ++x)
        bilinear.push_back(rgb565(display.pixel(x, 1)) & 255);
    for (uint32_t x = 0; x < 64; ++x) {
        EXPECT_EQ(point[x], x < 32 ? 0u : 255u) << x;
        if (x <= 16) {
            EXPECT_EQ(bilinear[x], 0u) << x;
        }
        if (x >= 48) {
            EXPECT_EQ(bilinear[x], 255u) << x;
        }
        if (x > 0) {
            EXPECT_GE(bilinear[x], bilinear[x - 1]) << x;
        }
    }
    EXPECT_NEAR(static_cast<int>(bilinear[32]), 128, 8);
    EXPECT_NEAR(static_cast<int>(bilinear[24]), 64, 8);
}

TEST_F(RasterTest, TexturesArePerspectiveCorrect)
{
    // Ten stripes of texels 0..9 (as blue levels); the quad's right side is
    // four times as far as its left.
    std::vector<uint16_t> stripes;
    for (uint16_t i = 0; i < 10; ++i)
        stripes.push_back(static_cast<uint16_t>(i * 3));
    Texture texture;
    texture.make(display, 10, 1, format565(), stripes);
    auto a = vertex(0, 0, 0xFFFFFFFF, 0.5f, 0, 0, 1.0f);
    auto b = vertex(60, 0, 0xFFFFFFFF, 0.5f, 1, 0, 0.25f);
    auto c = vertex(60, 40, 0xFFFFFFFF, 0.5f, 1, 1, 0.25f);
    auto d = vertex(0, 40, 0xFFFFFFFF, 0.5f, 0, 1, 1.0f);
    display.draw(HOST_D3DPT_TRIANGLELIST, {a, b, c, a, c, d});
    // At x = 31 of 60 lies u = 0.21 (texel 2); drawn affine it would be 0.52 (texel 5).
    EXPECT_EQ(display.pixel(31, 20) & 31, 6);
    display.state(HOST_D3DRS_TEXTUREPERSPECTIVE, 0);
    display.draw(HOST_D3DPT_TRIANGLELIST, {a, b, c, a, c, d});
    EXPECT_EQ(display.pixel(31, 20) & 31, 15);
}

TEST_F(RasterTest, PalettisedTexturesWithAColourKey)
{
    Texture texture;
    texture.make(display, 2, 1, formatp8(), {0, 5});
    HostPaletteEntry entries[256] = {};
    entries[0] = HostPaletteEntry{255, 0, 0, 0};
    entries[5] = HostPaletteEntry{0, 0, 255, 0};
    ASSERT_EQ(
        HOST_ddcreatepalette(display.dd, HOST_DDPCAPS_8BIT | HOST_DDPCAPS_ALLOW256, entries, &texture.palette, nullptr),
        HOST_DD_OK);
    ASSERT_EQ(HOST_surfacesetpalette(texture.surface, texture.palette), HOST_DD_OK);
    HostDDColorKey key{0, 0};
    ASSERT_EQ(HOST_surfacesetcolorkey(texture.surface, HOST_DDCKEY_SRCBLT, &key), HOST_DD_OK);
    display.colorfill(0x07E0);
    auto strip = quad(0, 0, 32, 4, 0xFFFFFFFF, 0.5f, 0, 0, 1, 1);
    display.draw(HOST_D3DPT_TRIANGLELIST, strip);
    EXPECT_EQ(display.pixel(4, 1), 0xF800); // keying is off
    EXPECT_EQ(display.pixel(20, 1), 0x001F);
    display.state(HOST_D3DRS_COLORKEYENABLE, 1);
    display.colorfill(0x07E0);
    display.draw(HOST_D3DPT_TRIANGLELIST, strip);
    EXPECT_EQ(display.pixel(4, 1), 0x07E0);
    EXPECT_EQ(display.pixel(20, 1), 0x001F);
    // A palette change shows at the next draw.
    HostPaletteEntry white{255, 255, 255, 0};
    HOST_palettesetentries(texture.palette, 0, 5, 1, &white);
    display.draw(HOST_D3DPT_TRIANGLELIST, strip);
    EXPECT_EQ(display.pixel(20, 1), 0xFFFF);
}

TEST_F(RasterTest, TextureAlphaModulatesAndBlends)
{
    // 4-4-4-4: an opaque white texel and a half-transparent one.
    Texture texture;
    texture.make(display, 2, 1, format4444(), {0xFFFF, 0x8FFF});
    display.state(HOST_D3DRS_TEXTUREMAPBLEND, HOST_D3DTBLEND_MODULATEALPHA);
    display.state(HOST_D3DRS_ALPHABLENDENABLE, 1);
    display.state(HOST_D3DRS_SRCBLEND, HOST_D3DBLEND_SRCALPHA);
    display.state(HOST_D3DRS_DESTBLEND, HOST_D3DBLEND_INVSRCALPHA);
    display.colorfill(0);
    display.draw(HOST_D3DPT_TRIANGLELIST, quad(0, 0, 32, 4, 0xFF00FF00, 0.5f, 0, 0, 1, 1));
    EXPECT_EQ(display.pixel(4, 1), 0x07E0);
    uint32_t half = rgb565(display.pixel(20, 1));
    EXPECT_NEAR(static_cast<int>((half >> 8) & 255), 136, 4); // 0x88 of green over black
    EXPECT_EQ(half & 0xFF00FF, 0u);
}

TEST_F(RasterTest, MipMapLevelFollowsTheMinification)
{
    HostDDSurfaceDesc desc;
    desc.flags = HOST_DDSD_CAPS | HOST_DDSD_WIDTH | HOST_DDSD_HEIGHT | HOST_DDSD_PIXELFORMAT | HOST_DDSD_MIPMAPCOUNT;
    desc.width = 64;
    desc.height = 64;
    desc.mipmapcount = 3;
    desc.format = format565();
    desc.caps = HOST_DDSCAPS_TEXTURE | HOST_DDSCAPS_MIPMAP | HOST_DDSCAPS_COMPLEX;
    HostDDSurface* chain = nullptr;
    ASSERT_EQ(HOST_ddcreatesurface(display.dd, &desc, &chain, nullptr), HOST_DD_OK);
    const uint16_t colours[] = {0xF800, 0x07E0, 0x001F};
    HostDDSurface* level = chain;
    HOST_dxaddref(level);
    for (uint16_t colour : colours) {
        HostDDBltFX fx;
        fx.fillcolor = colour;
        HOST_surfaceblt(level, nullptr, nullptr, nullptr, HOST_DDBLT_COLORFILL, &fx);
        HostDDSurface* next = nullptr;
        HOST_surfacegetattached(level, HOST_DDSCAPS_MIPMAP, &next);
        HOST_dxrelease(level);
        level = next;
    }
    uint32_t handle = 0;
    ASSERT_EQ(HOST_d3dtexturegethandle(chain, display.device, &handle), HOST_D3D_OK);
    display.state(HOST_D3DRS_TEXTUREHANDLE, handle);
    display.state(HOST_D3DRS_TEXTUREMIN, HOST_D3DFILTER_MIPNEAREST);
    struct Case {
        float size; // pixels the 64-texel texture covers
        uint16_t colour;
    };
    for (const Case& c : {Case{64, 0xF800}, Case{32, 0x07E0}, Case{16, 0x001F}, Case{8, 0x001F}}) {
        display.draw(HOST_D3DPT_TRIANGLELIST, quad(0, 0, c.size, c.size, 0xFFFFFFFF));
        EXPECT_EQ(display.pixel(2, 2), c.colour) << c.size;
    }
    HOST_dxrelease(chain);
    // The handle of a texture that has gone draws untextured.
    display.draw(HOST_D3DPT_TRIANGLELIST, quad(0, 0, 8, 8, 0xFFFFFFFF));
    EXPECT_EQ(display.pixel(2, 2), 0xFFFF);
}

// The three triangles with which a caller finds where the device samples.
std::vector<HostTLVertex> probe(float x, float y)
{
    return {vertex(x, y, 0xFFFFFFFF), vertex(x + 1.5f, y, 0xFFFFFFFF), vertex(x, y + 1.5f, 0xFFFFFFFF)};
}

TEST_F(RasterTest, PixelCentreProbe)
{
    for (float centre : {0.0f, 0.5f}) {
        SCOPED_TRACE(centre);
        display.close();
        resetmachine();
        HostDisplayDevice device = HOST_displaydevicedefault();
        device.modes.push_back(HostDisplayMode{64, 48, 16});
        device.pixelcentre = centre;
        HOST_ddsetprimary(device);
        display.open(64, 48);
        display.state(HOST_D3DRS_ZFUNC, HOST_D3DCMP_ALWAYS);
        display.draw(HOST_D3DPT_TRIANGLELIST, probe(-0.5f, -0.5f));
        display.draw(HOST_D3DPT_TRIANGLELIST, probe(2.0f, 0.0f));
        display.draw(HOST_D3DPT_TRIANGLELIST, probe(4.5f, 0.5f));
        EXPECT_EQ(display.pixel(0, 0) != 0, centre == 0.0f);
        EXPECT_EQ(display.pixel(2, 0) != 0, true);
    }
}

TEST_F(RasterTest, ClippedToTheViewportAndTheSurface)
{
    HostD3DViewport2 data;
    data.x = 8;
    data.y = 4;
    data.width = 16;
    data.height = 8;
    ASSERT_EQ(HOST_d3dviewportsetviewport2(display.viewport, &data), HOST_D3D_OK);
    display.draw(HOST_D3DPT_TRIANGLELIST, quad(-100000, -100000, 100000, 100000, 0xFFFFFFFF));
    EXPECT_EQ(display.pixel(8, 4), 0xFFFF);
    EXPECT_EQ(display.pixel(23, 11), 0xFFFF);
    EXPECT_EQ(display.pixel(24, 11), 0);
    EXPECT_EQ(display.pixel(8, 12), 0);
    data.width = 60;
    EXPECT_EQ(HOST_d3dviewportsetviewport2(display.viewport, &data), HOST_DDERR_INVALIDPARAMS);
    // Corners beyond reach or not numbers drop the triangle.
    display.colorfill(0);
    data = HostD3DViewport2{};
    data.width = 64;
    data.height = 48;
    HOST_d3dviewportsetviewport2(display.viewport, &data);
    display.draw(HOST_D3DPT_TRIANGLELIST,
                 {vertex(0, 0, 0xFFFFFFFF), vertex(1e30f, 0, 0xFFFFFFFF), vertex(0, 40, 0xFFFFFFFF)});
    display.draw(HOST_D3DPT_TRIANGLELIST,
                 {vertex(0, 0, 0xFFFFFFFF), vertex(std::nanf(""), 0, 0xFFFFFFFF), vertex(0, 40, 0xFFFFFFFF)});
    EXPECT_EQ(display.pixel(1, 1), 0);
}

TEST_F(RasterTest, LinesAndPoints)
{
    display.draw(HOST_D3DPT_LINELIST, {vertex(2, 5, 0xFFFFFFFF), vertex(10, 5, 0xFFFFFFFF)});
    for (uint32_t x = 0; x < 14; ++x)
        EXPECT_EQ(display.pixel(x, 5) != 0, x >= 2 && x <= 10) << x;
    display.state(HOST_D3DRS_LASTPIXEL, 0);
    display.draw(HOST_D3DPT_LINESTRIP, {vertex(2, 10, 0xFFFFFFFF), vertex(2, 20, 0xFFFFFFFF)});
    EXPECT_NE(display.pixel(2, 19), 0);
    EXPECT_EQ(display.pixel(2, 20), 0);
    display.draw(HOST_D3DPT_POINTLIST, {vertex(30.4f, 30.6f, 0xFFFF0000)});
    EXPECT_EQ(display.pixel(30, 31), 0xF800);
}

TEST_F(RasterTest, DrawingNeedsPreTransformedVerticesAndAViewport)
{
    auto q = quad(0, 0, 8, 8, 0xFFFFFFFF);
    EXPECT_EQ(HOST_d3ddrawprimitive(display.device, HOST_D3DPT_TRIANGLELIST, 1, q.data(), 6, 0),
              HOST_DDERR_INVALIDPARAMS);
    EXPECT_EQ(HOST_d3ddrawprimitive(display.device, 7, HOST_D3DVT_TLVERTEX, q.data(), 6, 0), HOST_DDERR_INVALIDPARAMS);
    EXPECT_EQ(HOST_d3dbeginscene(display.device), HOST_D3DERR_SCENE_IN_SCENE);
    EXPECT_EQ(HOST_d3dendscene(display.device), HOST_D3D_OK);
    EXPECT_EQ(HOST_d3dendscene(display.device), HOST_D3DERR_SCENE_NOT_IN_SCENE);
    // Outside a scene drawing still works.
    EXPECT_EQ(display.draw(HOST_D3DPT_TRIANGLELIST, q), HOST_D3D_OK);
    EXPECT_EQ(display.pixel(1, 1), 0xFFFF);
    ASSERT_EQ(HOST_d3ddevicedeleteviewport(display.device, display.viewport), HOST_D3D_OK);
    EXPECT_EQ(display.draw(HOST_D3DPT_TRIANGLELIST, q), HOST_D3DERR_NOCURRENTVIEWPORT);
    uint32_t value = 0;
    EXPECT_EQ(HOST_d3dgetrenderstate(display.device, HOST_D3DRS_ZENABLE, &value), HOST_D3D_OK);
    EXPECT_EQ(value, 1u);
    EXPECT_EQ(HOST_d3dsetrenderstate(display.device, 0, 1), HOST_DDERR_INVALIDPARAMS);
    EXPECT_EQ(HOST_d3dsetrenderstate(display.device, HOST_D3DRS_COUNT, 1), HOST_DDERR_INVALIDPARAMS);
}

} // namespace

namespace {

// The wide span routines, eight lanes (where the processor has AVX2) and
// four, against the general ones: random triangles with random states of the
// kinds the wide routines serve must come out the same to the bit, in colour
// and in depth, padding past the rows included.
TEST(RasterPathsTest, WideAndGeneralRoutinesDrawTheSame)
{
    const HostCpuInfo own = HOST_cpuinfo();
    HostCpuInfo narrow = own;
    narrow.avx2 = false;
    struct Path {
        const HostCpuInfo* cpu;
        bool general;
    };
    const Path paths[] = {{&own, false}, {&narrow, false}, {&own, true}};
    std::mt19937 random(99);
    auto pick = [&](uint32_t n) { return static_cast<uint32_t>(random() % n); };
    auto real = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random); };
    const uint32_t sizes[] = {4, 8, 16, 6};
    for (int round = 0; round < 120; ++round) {
        SCOPED_TRACE(round);
        // Every other round the rows have padding that groups may run into.
        const uint32_t width = 48, height = 40, stride = round % 2 ? 56 : 48;
        uint32_t tw = sizes[pick(4)], th = sizes[pick(4)];
        std::vector<uint32_t> texels(size_t{tw} * th);
        for (uint32_t& t : texels)
            t = static_cast<uint32_t>(random()) | (pick(4) == 0 ? 0u : 0xFF000000u);
        HostRasterTexture texture;
        texture.levels = 1;
        texture.texels[0] = texels.data();
        texture.width[0] = tw;
        texture.height[0] = th;
        texture.hasalpha = pick(2) == 0;
        texture.keyed = pick(2) == 0;

        HostRasterState state;
        state.clip = HostRect{0, 0, 48, 40};
        state.cull = HOST_D3DCULL_NONE;
        state.zenable = pick(2) == 0;
        state.zwrite = pick(2) == 0;
        state.zfunc = 1 + pick(8);
        state.alphatest = pick(2) == 0;
        state.alphafunc = 1 + pick(8);
        state.alpharef = pick(256) << 16;
        state.blend = pick(2) == 0;
        state.srcblend = HOST_D3DBLEND_SRCALPHA;
        state.destblend = HOST_D3DBLEND_INVSRCALPHA;
        state.specular = pick(2) == 0;
        state.shade = pick(3) == 0 ? HOST_D3DSHADE_FLAT : HOST_D3DSHADE_GOURAUD;
        state.texture = pick(4) == 0 ? nullptr : &texture;
        state.textureblend = pick(2) == 0 ? HOST_D3DTBLEND_MODULATE : HOST_D3DTBLEND_MODULATEALPHA;
        state.addressu = state.addressv = pick(2) == 0 ? HOST_D3DTADDRESS_WRAP : HOST_D3DTADDRESS_CLAMP;
        state.magfilter = state.minfilter = pick(2) == 0 ? HOST_D3DFILTER_NEAREST : HOST_D3DFILTER_LINEAR;
        state.perspective = pick(4) != 0;
        state.colorkey = pick(2) == 0;

        std::vector<HostTLVertex> vertices;
        for (int k = 0; k < 12; ++k)
            vertices.push_back(HostTLVertex{real(-8, 56), real(-8, 48), real(0, 1), real(0.2f, 2.0f),
                                            static_cast<uint32_t>(random()), static_cast<uint32_t>(random()),
                                            real(-1.5f, 2.5f), real(-1.5f, 2.5f)});
        // Triangles inside the texture too, to take the in-range addressing.
        for (int k = 12; k < 18; ++k)
            vertices.push_back(HostTLVertex{real(0, 48), real(0, 40), 0.5f, 1.0f, static_cast<uint32_t>(random()), 0,
                                            real(0.1f, 0.9f), real(0.1f, 0.9f)});

        // Quads aligned with the rows whose texture row and 1/w change only
        // down the screen: their steps along a row are 0.
        for (int k = 0; k < 2; ++k) {
            float x0 = real(-4, 40), y0 = real(-4, 32), x1 = x0 + real(1, 24), y1 = y0 + real(1, 24);
            float u0 = real(-1, 1), u1 = real(-1, 2), v0 = real(-1, 1), v1 = real(-1, 2);
            float w0 = real(0.2f, 2.0f), w1 = pick(2) ? w0 : real(0.2f, 2.0f);
            uint32_t colour = static_cast<uint32_t>(random());
            HostTLVertex a{x0, y0, 0.25f, w0, colour, 0, u0, v0}, b{x1, y0, 0.25f, w0, colour, 0, u1, v0};
            HostTLVertex c{x1, y1, 0.75f, w1, colour, 0, u1, v1}, d{x0, y1, 0.75f, w1, colour, 0, u0, v1};
            vertices.insert(vertices.end(), {a, b, c, a, c, d});
        }

        std::vector<uint16_t> pixels[3], depths[3];
        for (int path = 0; path < 3; ++path) {
            pixels[path].resize(size_t{stride} * height);
            depths[path].resize(size_t{stride} * height);
            for (size_t i = 0; i < pixels[path].size(); ++i) {
                pixels[path][i] = static_cast<uint16_t>(0x1234 + i * 77);
                depths[path][i] = static_cast<uint16_t>(0x8000 + i * 13);
            }
            HostRasterTarget target;
            target.pixels = reinterpret_cast<uint8_t*>(pixels[path].data());
            target.pitch = static_cast<int32_t>(2 * stride);
            target.width = width;
            target.height = height;
            target.zbuffer = reinterpret_cast<uint8_t*>(depths[path].data());
            target.zpitch = static_cast<int32_t>(2 * stride);
            state.general = paths[path].general;
            HOST_setcpuinfo(paths[path].cpu);
            HOST_rasterdraw(target, state, HOST_D3DPT_TRIANGLELIST, vertices.data(),
                            static_cast<uint32_t>(vertices.size()));
        }
        HOST_setcpuinfo(nullptr);
        for (int path = 0; path < 2; ++path) {
            SCOPED_TRACE(path == 0 ? "the processor's own lanes" : "four lanes");
            ASSERT_EQ(pixels[path], pixels[2]);
            ASSERT_EQ(depths[path], depths[2]);
        }
    }
}

} // namespace

namespace {

// The wide routines check each span's reach once, before its pixels: a span
// to the last pixel of the last row draws it, the four- and the eight-lane
// routines alike; one a pixel past the target's row, above or below its rows,
// or with a depth test past the depth rows ends the program.
TEST(RasterPathsTest, WideRoutinesDrawToTheirTargetsEdgeAndNoFurther)
{
    struct Reach {
        int32_t y, x0, x1;
        bool ztest;
        bool inside;
    };
    const Reach reaches[] = {
        {3, 0, 12, false, true}, {3, 0, 8, true, true},    {0, 11, 12, false, true}, {3, 0, 13, false, false},
        {4, 0, 4, false, false}, {-1, 0, 4, false, false}, {2, -1, 4, false, false}, {1, 0, 12, true, false},
    };
    for (const Reach& r : reaches) {
        for (int lanes : {4, 8}) {
            SCOPED_TRACE(testing::Message() << "row " << r.y << " " << r.x0 << ".." << r.x1 << ", lanes " << lanes);
            const int z = r.ztest ? RASTER_ZLESSEQUAL : RASTER_ZNONE;
            const WideRoutines wide = lanes == 4 ? RASTER_wideroutines4(RASTER_TEXNONE, RASTER_ADDRCLAMP, z, 0)
                                                 : RASTER_wideroutines8(RASTER_TEXNONE, RASTER_ADDRCLAMP, z, 0);
            if (!wide.rows) continue; // no eight-lane code in this build
            // 12 pixels a row and 4 rows; the depth rows are 8 depths wide.
            std::vector<uint16_t> pixels(12 * 4, 0x1234), depths(8 * 4, 0xFFFF);
            HostRasterTarget target;
            target.pixels = reinterpret_cast<uint8_t*>(pixels.data());
            target.pitch = 24;
            target.width = 12;
            target.height = 4;
            target.zbuffer = reinterpret_cast<uint8_t*>(depths.data());
            target.zpitch = 16;
            RasterContext c{};
            c.target = &target;
            c.zfunc = HOST_D3DCMP_LESSEQUAL;
            RasterAttrs at{}, step{};
            at.r = at.g = at.b = 255u << 16; // white
            const RasterRow row{r.y, r.x0, r.x1, at};
            if (!r.inside) {
                EXPECT_DEATH(wide.rows(c, &row, 1, step), "reaches past its target");
                continue;
            }
            wide.rows(c, &row, 1, step);
            for (int32_t x = 0; x < 12; ++x)
                EXPECT_EQ(pixels[static_cast<size_t>(r.y) * 12 + x], x >= r.x0 && x < r.x1 ? 0xFFFF : 0x1234) << x;
        }
    }
}

// Slivers, huge and tiny values, and values that are not numbers draw
// something or nothing, but safely (the sanitizers watch).
TEST(RasterPathsTest, HostileTrianglesDrawSafely)
{
    std::mt19937 random(7);
    const float specials[] = {0.0f,      -0.0f,  1e-30f,  -1e-30f, 1e30f, -1e30f, std::nanf(""), INFINITY,
                              -INFINITY, 4.0e6f, -4.0e6f, 0.5f,    32.0f, 1.0f,   2.0f};
    auto value = [&](float lo, float hi) {
        if (random() % 4 == 0) return specials[random() % (sizeof specials / sizeof specials[0])];
        return std::uniform_real_distribution<float>(lo, hi)(random);
    };
    std::vector<uint32_t> texels(16, 0xFF808080);
    HostRasterTexture texture;
    texture.levels = 1;
    texture.texels[0] = texels.data();
    texture.width[0] = 4;
    texture.height[0] = 4;
    std::vector<uint16_t> pixels(64 * 48), depths(64 * 48);
    HostRasterTarget target;
    target.pixels = reinterpret_cast<uint8_t*>(pixels.data());
    target.pitch = 128;
    target.width = 64;
    target.height = 48;
    target.zbuffer = reinterpret_cast<uint8_t*>(depths.data());
    target.zpitch = 128;
    for (int round = 0; round < 400; ++round) {
        HostRasterState state;
        state.clip = HostRect{0, 0, 64, 48};
        state.cull = HOST_D3DCULL_NONE;
        state.zenable = true;
        state.zfunc = HOST_D3DCMP_ALWAYS;
        state.specular = true;
        state.blend = round % 2 == 0;
        state.srcblend = HOST_D3DBLEND_SRCALPHA;
        state.destblend = round % 3 == 0 ? HOST_D3DBLEND_DESTCOLOR : HOST_D3DBLEND_INVSRCALPHA;
        state.texture = round % 5 == 0 ? nullptr : &texture;
        state.addressu = state.addressv = 1 + static_cast<uint32_t>(round % 4);
        state.magfilter = state.minfilter = 1 + static_cast<uint32_t>(round % 6);
        state.lodbias = value(-4, 4);
        state.general = round % 7 == 0;
        std::vector<HostTLVertex> v;
        for (int k = 0; k < 3; ++k)
            v.push_back(HostTLVertex{value(-10, 74), value(-10, 58), value(0, 1), value(0, 2),
                                     static_cast<uint32_t>(random()), static_cast<uint32_t>(random()), value(-3, 3),
                                     value(-3, 3)});
        // A sliver along the first two corners.
        if (round % 3 == 1) {
            v[2].x = v[0].x + (v[1].x - v[0].x) * 0.5f + 0.01f;
            v[2].y = v[0].y + (v[1].y - v[0].y) * 0.5f;
        }
        uint32_t primitive = HOST_D3DPT_POINTLIST + static_cast<uint32_t>(round % 6);
        HOST_rasterdraw(target, state, primitive, v.data(), 3);
    }
    SUCCEED();
}

} // namespace
