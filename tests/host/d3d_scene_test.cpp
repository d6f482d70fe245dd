// A test scene through the whole display stand-in at 640 x 480 x 16: flat,
// Gouraud, textured, alpha-tested, alpha-blended and depth-tested triangles
// drawn into the back buffer, flipped to the frame sink and compared with
// golden images; and textures addressed and filtered side by side.
#include "d3d_test.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using namespace d3dtest;

constexpr uint16_t kClear = 0x0008; // dark blue

class SceneTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetmachine();
        display.open(640, 480);
        // The states a game sets up once, as the Direct3D back end does.
        display.state(HOST_D3DRS_CULLMODE, HOST_D3DCULL_NONE);
        display.state(HOST_D3DRS_ALPHABLENDENABLE, 1);
        display.state(HOST_D3DRS_ALPHAFUNC, HOST_D3DCMP_GREATER);
        display.state(HOST_D3DRS_ALPHAREF, 60);
        display.state(HOST_D3DRS_TEXTUREMAG, HOST_D3DFILTER_LINEAR);
        display.state(HOST_D3DRS_TEXTUREMIN, HOST_D3DFILTER_LINEAR);
        display.state(HOST_D3DRS_COLORKEYENABLE, 1);
        display.state(HOST_D3DRS_SRCBLEND, HOST_D3DBLEND_SRCALPHA);
        display.state(HOST_D3DRS_DESTBLEND, HOST_D3DBLEND_INVSRCALPHA);
        display.state(HOST_D3DRS_TEXTUREMAPBLEND, HOST_D3DTBLEND_MODULATEALPHA);
        display.state(HOST_D3DRS_ALPHATESTENABLE, 1);
        display.colorfill(kClear);
    }
    void TearDown() override
    {
        display.close();
        HOST_ddresetmachine();
    }

    // Presents the frame and returns the region of it at (x, y) as 0x00RRGGBB,
    // after checking that everything outside the region is the clear colour.
    std::vector<uint32_t> present(uint32_t x0, uint32_t y0, uint32_t w, uint32_t h)
    {
        EXPECT_EQ(HOST_d3dendscene(display.device), HOST_D3D_OK);
        EXPECT_EQ(display.flip(), HOST_DD_OK);
        HostFrame frame;
        EXPECT_TRUE(HOST_framelast(&frame));
        EXPECT_EQ(frame.width, 640u);
        EXPECT_EQ(frame.height, 480u);
        EXPECT_EQ(frame.bits, 16u);
        std::vector<uint32_t> region;
        uint32_t outside = 0;
        for (uint32_t y = 0; y < frame.height; ++y)
            for (uint32_t x = 0; x < frame.width; ++x) {
                bool in = x >= x0 && x < x0 + w && y >= y0 && y < y0 + h;
                if (in)
                    region.push_back(HOST_framergb(frame, x, y));
                else if (HOST_framepixel(frame, x, y) != kClear)
                    ++outside;
            }
        EXPECT_EQ(outside, 0u) << "pixels drawn outside the region";
        // The front buffer reads back what the sink got.
        HostDDSurfaceDesc desc;
        EXPECT_EQ(HOST_surfacelock(display.primary, nullptr, &desc, HOST_DDLOCK_WAIT | HOST_DDLOCK_READONLY),
                  HOST_DD_OK);
        uint32_t differ = 0;
        for (uint32_t y = 0; y < 480; ++y)
            differ += std::memcmp(static_cast<uint8_t*>(desc.surface) + ptrdiff_t(y) * desc.pitch,
                                  &frame.pixels[y * 1280], 1280) != 0;
        HOST_surfaceunlock(display.primary, nullptr);
        EXPECT_EQ(differ, 0u);
        return region;
    }

    Display display;
};

std::vector<HostTLVertex> triangle(float ox, float oy, std::initializer_list<HostTLVertex> corners)
{
    std::vector<HostTLVertex> list(corners);
    for (HostTLVertex& v : list) {
        v.x += ox;
        v.y += oy;
    }
    return list;
}

TEST_F(SceneTest, FlatGouraudTexturedAlphaAndDepth)
{
    const float ox = 272, oy = 204;
    // Flat: the first corner's colour throughout.
    display.state(HOST_D3DRS_SHADEMODE, HOST_D3DSHADE_FLAT);
    display.draw(HOST_D3DPT_TRIANGLELIST, triangle(ox, oy,
                                                   {vertex(4, 4, 0xFFE02020, 0.5f), vertex(40, 6, 0xFF00FF00, 0.5f),
                                                    vertex(10, 34, 0xFF0000FF, 0.5f)}));
    display.state(HOST_D3DRS_SHADEMODE, HOST_D3DSHADE_GOURAUD);
    display.draw(HOST_D3DPT_TRIANGLELIST, triangle(ox, oy,
                                                   {vertex(50, 4, 0xFFFF0000, 0.5f), vertex(92, 4, 0xFF00FF00, 0.5f),
                                                    vertex(70, 34, 0xFF0000FF, 0.5f)}));

    // Textured: an 8 x 8 palettised checkerboard with keyed (transparent)
    // corners, bilinear, wrapped twice, on a quad whose right side is twice
    // as far as its left.
    Texture checker;
    std::vector<uint16_t> texels(64);
    for (uint32_t y = 0; y < 8; ++y)
        for (uint32_t x = 0; x < 8; ++x)
            texels[y * 8 + x] = ((x / 2 + y / 2) % 2) ? 2 : 1;
    texels[0] = texels[7] = texels[56] = texels[63] = 0;
    checker.make(display, 8, 8, formatp8(), texels);
    HostPaletteEntry entries[256] = {};
    entries[1] = HostPaletteEntry{250, 240, 40, 0};
    entries[2] = HostPaletteEntry{40, 60, 200, 0};
    ASSERT_EQ(
        HOST_ddcreatepalette(display.dd, HOST_DDPCAPS_8BIT | HOST_DDPCAPS_ALLOW256, entries, &checker.palette, nullptr),
        HOST_DD_OK);
    HOST_surfacesetpalette(checker.surface, checker.palette);
    HostDDColorKey key{0, 0};
    HOST_surfacesetcolorkey(checker.surface, HOST_DDCKEY_SRCBLT, &key);
    auto a = vertex(4, 40, 0xFFFFFFFF, 0.4f, 0, 0, 1.0f);
    auto b = vertex(44, 47, 0xFFFFFFFF, 0.4f, 2, 0, 0.5f);
    auto c = vertex(44, 61, 0xFFFFFFFF, 0.4f, 2, 2, 0.5f);
    auto d = vertex(4, 68, 0xFFC0C0C0, 0.4f, 0, 2, 1.0f);
    display.draw(HOST_D3DPT_TRIANGLEFAN, triangle(ox, oy, {a, b, c, d}));

    // Alpha-tested: a 1-5-5-5 texture whose transparent texels fail the test.
    Texture cross;
    std::vector<uint16_t> crosstexels(16);
    for (uint32_t y = 0; y < 4; ++y)
        for (uint32_t x = 0; x < 4; ++x)
            crosstexels[y * 4 + x] = (x == 1 || y == 2) ? 0x7FE0 : 0x83E0; // transparent yellow, opaque green
    cross.make(display, 4, 4, format1555(), crosstexels);
    display.state(HOST_D3DRS_TEXTUREMAG, HOST_D3DFILTER_NEAREST);
    display.draw(HOST_D3DPT_TRIANGLELIST, quad(ox + 48, oy + 40, ox + 68, oy + 60, 0xFFFFFFFF, 0.3f));
    display.state(HOST_D3DRS_TEXTUREHANDLE, 0);

    // Depth-tested: two triangles that pass through each other.
    display.state(HOST_D3DRS_ZFUNC, HOST_D3DCMP_LESSEQUAL);
    display.draw(HOST_D3DPT_TRIANGLELIST, triangle(ox, oy,
                                                   {vertex(60, 36, 0xFFFFFF00, 0.2f), vertex(92, 44, 0xFFFFFF00, 0.8f),
                                                    vertex(60, 70, 0xFFFFFF00, 0.2f)}));
    display.draw(HOST_D3DPT_TRIANGLELIST, triangle(ox, oy,
                                                   {vertex(92, 36, 0xFF00FFFF, 0.2f), vertex(62, 52, 0xFF00FFFF, 0.8f),
                                                    vertex(92, 70, 0xFF00FFFF, 0.2f)}));

    // Alpha-blended: a translucent band over all of it, without depth writes.
    display.state(HOST_D3DRS_ZWRITEENABLE, 0);
    display.draw(HOST_D3DPT_TRIANGLELIST, quad(ox + 30, oy + 20, ox + 80, oy + 50, 0x60FFFFFF, 0.1f));
    display.state(HOST_D3DRS_ZWRITEENABLE, 1);

    expectgolden("scene", present(272, 204, 96, 72), 96, 72);
}

TEST_F(SceneTest, AddressingAndFiltersSideBySide)
{
    // A 4 x 4 checkerboard of red and white, u and v from -0.5 to 1.5.
    Texture texture;
    std::vector<uint16_t> texels(16);
    for (uint32_t y = 0; y < 4; ++y)
        for (uint32_t x = 0; x < 4; ++x)
            texels[y * 4 + x] = ((x + y) % 2) ? 0xF800 : 0xFFFF;
    texture.make(display, 4, 4, format565(), texels);
    display.state(HOST_D3DRS_ALPHATESTENABLE, 0);
    const uint32_t modes[] = {HOST_D3DTADDRESS_WRAP, HOST_D3DTADDRESS_MIRROR, HOST_D3DTADDRESS_CLAMP};
    const uint32_t filters[] = {HOST_D3DFILTER_NEAREST, HOST_D3DFILTER_LINEAR};
    for (int f = 0; f < 2; ++f)
        for (int m = 0; m < 3; ++m) {
            display.state(HOST_D3DRS_TEXTUREADDRESS, modes[m]);
            display.state(HOST_D3DRS_TEXTUREMAG, filters[f]);
            float x = 272.0f + 32.0f * static_cast<float>(m);
            float y = 208.0f + 32.0f * static_cast<float>(f);
            display.draw(HOST_D3DPT_TRIANGLELIST,
                         quad(x + 2, y + 2, x + 30, y + 30, 0xFFFFFFFF, 0.5f, -0.5f, -0.5f, 1.5f, 1.5f));
        }
    expectgolden("textures", present(272, 208, 96, 64), 96, 64);
}

} // namespace
