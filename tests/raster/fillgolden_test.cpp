// Golden images of the fillers: every triangle, line and rectangle member
// (and, in a second set, every sprite blit and rectangle copy) drawn inside
// and across each edge of a viewport at (8, 8) whose right and bottom bounds
// lie inside the surface, then across the surface's own edges, at 8 bits and
// on 5:6:5 and 5:5:5 targets.
#include "fillrig.h"
#include "rasterrig.h"

#include "graphics/image.h"
#include "raster/dispatch.h"
#include "raster/fill.h"
#include "support/golden.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kWidth = 160;
constexpr uint32_t kHeight = 120;
// Bounds are exclusive and stop 10 pixels short of the surface on the right and at the bottom, so
// a filler that ignores the clip marks real pixels and changes the image.
constexpr uint16_t kClipRight = 150;
constexpr uint16_t kClipBottom = 110;

// The values index the suffix table in FillGolden::name, so the order of the two must stay the
// same.
enum Target { eight, rgb565, rgb555 };

const uint8_t* page8()
{
    static std::vector<uint8_t> page;
    if (page.empty()) {
        page.resize(65536);
        // Blocks of 8 by 8 texels alternate between 0, the key, and a value with 0xC0 set, which
        // can never be 0. Texel (8, 0), for instance, is 0xC1.
        for (uint32_t v = 0; v < 256; ++v)
            for (uint32_t u = 0; u < 256; ++u)
                page[v * 256 + u] = ((u ^ v) & 8) ? static_cast<uint8_t>(u >> 3 | (v >> 3) << 3 | 0xC0) : 0;
    }
    return page.data();
}

// Built for the current display channels: colour blocks with transparent holes.
std::vector<uint16_t> page16()
{
    // Returned by value and rebuilt for each test, because IMG_fromrgb and IMG_transparent follow
    // the display channels, which differ between targets. 0x600000 is in every block colour, so no
    // opaque texel is black.
    std::vector<uint16_t> page(65536);
    for (uint32_t v = 0; v < 256; ++v)
        for (uint32_t u = 0; u < 256; ++u)
            page[v * 256 + u] =
                ((u ^ v) & 8) ? IMG_fromrgb((u * 4 & 0xFF) | (v * 4 & 0xFF) << 8 | 0x600000) : IMG_transparent;
    return page;
}

std::vector<uint32_t> image(const rastertest::Rig& rig)
{
    if (rig.depth == 8) return rig.rgb();
    std::vector<uint32_t> out;
    for (uint32_t y = 0; y < rig.height; ++y)
        for (uint32_t x = 0; x < rig.width; ++x) {
            // Both 16-bit formats go through five bits a channel, and each channel is then moved
            // to the top of a byte, so 31 becomes 248. The lowest green bit of a 5:6:5 pixel
            // therefore never reaches the golden image.
            const uint16_t c = IMG_to1555(rig.at(x, y));
            out.push_back(static_cast<uint32_t>((c >> 10 & 31) << 19 | (c >> 5 & 31) << 11 | (c & 31) << 3));
        }
    return out;
}

void background(rastertest::Rig& rig)
{
    // Writes straight to the surface, so no clip applies. The 8-pixel checks make skipped pixels
    // visible and give the shadow member something to darken.
    for (uint32_t y = 0; y < kHeight; ++y)
        for (uint32_t x = 0; x < kWidth; ++x) {
            const bool dark = ((x / 8 + y / 8) & 1) != 0;
            if (rig.depth == 8)
                rig.surface[y * rig.pitch + x] = dark ? 164 : 182;
            else
                reinterpret_cast<uint16_t*>(rig.surface + y * rig.pitch)[x] = IMG_fromrgb(dark ? 0x404040 : 0x707070);
        }
}

using Shape = std::function<void(double x, double y)>;

// Each shape inside (in a grid), then across the viewport's four edges; then
// across the surface's four edges with the clip opened past them.
void drawall(const std::vector<Shape>& shapes)
{
    {
        rastertest::ClipScope clip(8, 8, kClipRight, kClipBottom);
        for (size_t i = 0; i < shapes.size(); ++i) {
            // Moves each shape 12 pixels along an edge from the one before. Neighbours overlap, so
            // the order of the shapes is part of the golden image.
            const double step = 12.0 * static_cast<double>(i);
            // The grid has five columns, 22 pixels apart. i / 5 is an integer division, so shape 5
            // starts the second row at (40, 56).
            shapes[i](40 + (i % 5) * 22.0, 34 + (i / 5) * 22.0);
            shapes[i](8, 20 + step);
            shapes[i](140 - step, 8);
            shapes[i](kClipRight, 30 + step);
            shapes[i](20 + step, kClipBottom);
        }
    }
    // The first clip has been undone by the end of its block. With this one far past the 160 by
    // 120 surface, only the surface's own size can stop a filler. These shapes land on top of the
    // first pass.
    rastertest::ClipScope open(0, 0, 400, 400);
    for (size_t i = 0; i < shapes.size(); ++i) {
        const double step = 9.0 * static_cast<double>(i);
        shapes[i](0, 40 + step);
        shapes[i](60 + step, 0);
        shapes[i](kWidth, 40 + step);
        shapes[i](70 + step, kHeight);
    }
}

RasterVertex corner(double x, double y, int16_t u, int16_t v)
{
    return rastertest::at(x, y, u, v);
}

// Fixture run once for each target. Palette, channels, raster inputs and texture pages are global
// state, so SetUp sets them all and does not rely on what an earlier test left.
class FillGolden : public ::testing::TestWithParam<Target> {
protected:
    void SetUp() override
    {
        rastertest::testpalette();
        rastertest::resetinputs();
        if (GetParam() == rgb565)
            rastertest::channels565();
        else
            rastertest::channels555();
        // Must come after the channels are chosen, since the texels are packed for them. The
        // member keeps the texels alive until TearDown has unset the page.
        wide = page16();
        rastertest::setwidepage(wide.data());
        rastertest::setpage(page8());
    }
    void TearDown() override
    {
        rastertest::resetwidepage();
        // The channels go back to 5:6:5 whatever the target was.
        rastertest::channels565();
    }
    std::string name(const char* what) const
    {
        static const char* const suffix[] = {"8", "565", "555"};
        return std::string(what) + suffix[GetParam()];
    }
    std::vector<uint16_t> wide;
};

TEST_P(FillGolden, TrianglesLinesAndRectangles)
{
    const bool narrow = GetParam() == eight;
    rastertest::Rig rig(kWidth, kHeight, narrow ? 8 : 16);
    background(rig);
    const auto tri = [](double x, double y, auto&& draw) {
        // Corners are deliberately off whole pixels, so snapping takes part. Around x = 8 the
        // triangle spans 0.5 to 16.75 and so crosses the viewport's left edge. u up to 60 and v up
        // to 70 pass over both holes and colour blocks.
        const RasterVertex a = corner(x - 7.5, y - 8.25, 0, 0), b = corner(x + 8.75, y - 3, 60, 6),
                           c = corner(x - 2.25, y + 8.5, 10, 70);
        draw(&a, &b, &c);
    };
    std::vector<Shape> shapes;
    if (narrow) {
        shapes.push_back(
            [&](double x, double y) { tri(x, y, [](auto a, auto b, auto c) { RAST_flattri8(a, b, c, 0x2F); }); });
        shapes.push_back([&](double x, double y) {
            // Called by name, so the clipping member also runs in the grid, where nothing is cut.
            tri(x, y, [](auto a, auto b, auto c) { RAST_flattri8clip(a, b, c, 0x97, 1); });
        });
        shapes.push_back(
            [&](double x, double y) { tri(x, y, [](auto a, auto b, auto c) { RAST_texturedtri8(a, b, c, 0); }); });
        shapes.push_back([&](double x, double y) {
            tri(x, y, [](auto a, auto b, auto c) { RAST_texturedtri8clip(a, b, c, 0, 1); });
        });
        shapes.push_back([&](double x, double y) {
            tri(x, y, [](const RasterVertex* a, const RasterVertex* b, const RasterVertex* c) {
                // The keyed member takes whole pixels.
                RasterVertex w[3] = {*a, *b, *c};
                // Shifts copies, since the vertices are shared and const. The shift floors: 32.5
                // becomes 32 and -7.5 becomes -8.
                for (RasterVertex& p : w)
                    p.x >>= 16, p.y >>= 16;
                RAST_keyedtri8(&w[0], &w[1], &w[2], 0);
            });
        });
    } else {
        shapes.push_back(
            [&](double x, double y) { tri(x, y, [](auto a, auto b, auto c) { RAST_flattri16(a, b, c, 0x20C0F0); }); });
        shapes.push_back([&](double x, double y) {
            tri(x, y, [](auto a, auto b, auto c) { RAST_shadedtri16(a, b, c, 0x0000FF, 0x00FF00, 0xFF0000); });
        });
        shapes.push_back([&](double x, double y) {
            tri(x, y, [](auto a, auto b, auto c) { RAST_shadedtri16clip(a, b, c, 0xFFFFFF, 0x000000, 0x00FFFF, 1); });
        });
        shapes.push_back(
            [&](double x, double y) { tri(x, y, [](auto a, auto b, auto c) { RAST_texturedtri16(a, b, c, 0); }); });
        shapes.push_back([&](double x, double y) {
            tri(x, y, [](auto a, auto b, auto c) { RAST_texturedtri16clip(a, b, c, 0, 1); });
        });
        shapes.push_back(
            [&](double x, double y) { tri(x, y, [](auto a, auto b, auto c) { RAST_keyedtri16(a, b, c, 0); }); });
        // The shadow's result depends on what lies beneath it, so this shape also records the
        // background and the shapes drawn before it.
        shapes.push_back(
            [&](double x, double y) { tri(x, y, [](auto a, auto b, auto c) { RAST_shadowtri16(a, b, c, 0); }); });
        shapes.push_back([](double x, double y) {
            const auto ix = static_cast<int32_t>(x), iy = static_cast<int32_t>(y);
            const RasterVertex a{ix - 9, iy - 6, 0, 0, 0}, b{ix + 8, iy + 7, 0, 0, 0}, c{ix + 3, iy - 9, 0, 0, 0};
            // Three lines close a triangle. RAST_line16 leaves out its end pixel, so the pixel at
            // b comes from the second line, which starts there.
            RAST_line16(&a, &b, 0xFFFF00);
            RAST_line16(&b, &c, 0x00FFFF);
            RAST_line16clip(&c, &a, 0xFF00FF);
        });
        shapes.push_back([](double x, double y) {
            // The corners go round from the top left, the order the rectangle member is given in
            // the dispatch test too.
            const RasterVertex tl = corner(x - 8, y - 6, 0, 0), tr = corner(x + 8, y - 6, 0, 0),
                               br = corner(x + 8, y + 6, 0, 0), bl = corner(x - 8, y + 6, 0, 0);
            const RasterVertex* corners[4] = {&tl, &tr, &br, &bl};
            const uint32_t colours[4] = {0x0000FF, 0x00FF00, 0xFF0000, 0xFFFFFF};
            RAST_shadedrect16(corners, colours);
        });
    }
    drawall(shapes);
    EXPECT_FALSE(rig.paddingtouched());
    // The golden folder is found from this source file's path at build time, so the test does not
    // depend on the working directory.
    support::expectgolden(std::filesystem::path(__FILE__).parent_path() / "golden", name("fillers"), image(rig), kWidth,
                          kHeight);
}

TEST_P(FillGolden, SpritesAndCopies)
{
    const bool narrow = GetParam() == eight;
    rastertest::Rig rig(kWidth, kHeight, narrow ? 8 : 16);
    background(rig);
    const auto sprite = [](double x, double y, int32_t scale, uint8_t mirror) {
        // Puts the 16 by 12 sprite's middle at (x, y) when the scale is 256. Other scales grow or
        // shrink it from the same top left corner, so it is no longer centred.
        return SpritePrim{mirror,
                          0,
                          static_cast<int32_t>((x - 8) * 65536),
                          static_cast<int32_t>((y - 6) * 65536),
                          20,
                          4,
                          16,
                          12,
                          0,
                          0,
                          scale,
                          scale};
    };
    // The copy source: a 24 x 16 ramp with zero (keyed) columns.
    std::vector<uint8_t> source(24 * 16 * 2);
    for (uint32_t i = 0; i < 24 * 16; ++i) {
        const uint32_t x = i % 24, y = i / 24;
        // Columns 0, 5, 10, 15 and 20 are zero for the keyed copy to skip. At 8 bits, x = 6 and y
        // = 4 give 0xC0 | 2 | 2 << 3 = 0xD2; x / 3 and y / 2 stay below 8, so the fields do not
        // overlap.
        const uint16_t pixel = x % 5 == 0 ? 0
                                          : (narrow ? static_cast<uint16_t>(0xC0 | (x / 3) | (y / 2) << 3)
                                                    : IMG_fromrgb(x * 10 | y * 16 << 8));
        // An 8-bit target uses only the first half of the buffer. For 16 bits the low byte goes
        // first, as the pixels are read back as little-endian words.
        if (narrow)
            source[i] = static_cast<uint8_t>(pixel);
        else
            source[2 * i] = static_cast<uint8_t>(pixel), source[2 * i + 1] = static_cast<uint8_t>(pixel >> 8);
    }
    const uint32_t handle = RAST_addblitsource(source.data(), static_cast<uint32_t>(source.size()));
    const auto copy = [&](double x, double y, int16_t width, int16_t height, bool keyed) {
        std::vector<uint8_t> p = rastertest::packet(28, keyed ? 0x02 : 0);
        // The packet carries its own clip rectangle, so the current viewport is copied into it,
        // with right and bottom turned into width and height. The copies are then cut at the same
        // edges as the blits.
        const int16_t cx = static_cast<int16_t>(RAST_clipleft()), cy = static_cast<int16_t>(RAST_cliptop());
        const int16_t rects[3][4] = {
            {0, 0, 24, 16},
            {static_cast<int16_t>(x - width / 2), static_cast<int16_t>(y - height / 2), width, height},
            {cx, cy, static_cast<int16_t>(RAST_clipright - cx), static_cast<int16_t>(RAST_clipbottom - cy)}};
        for (uint32_t r = 0; r < 3; ++r)
            for (uint32_t k = 0; k < 4; ++k)
                rastertest::put16(p, 16 + 8 * r + 2 * k, static_cast<uint16_t>(rects[r][k]));
        // Bytes in a source row: 24 pixels of one or two bytes.
        rastertest::put32(p, 40, narrow ? 24 : 48);
        rastertest::put32(p, 48, handle);
        RAST_drawpacket(reinterpret_cast<const RenderPacket*>(p.data()));
    };
    std::vector<Shape> shapes;
    using Blit = void (*)(const SpritePrim*);
    // All eight members share one signature, so the depth is settled here once and the shapes
    // below only pick plain, keyed, scaled or scaled and keyed.
    const Blit blits[4] = {narrow ? RAST_blit8 : RAST_blit16, narrow ? RAST_blitkey8 : RAST_blitkey16,
                           narrow ? RAST_scaledblit8 : RAST_scaledblit16,
                           narrow ? RAST_scaledblitkey8 : RAST_scaledblitkey16};
    shapes.push_back([&](double x, double y) {
        const SpritePrim s = sprite(x, y, 256, 0);
        blits[0](&s);
    });
    shapes.push_back([&](double x, double y) {
        const SpritePrim s = sprite(x, y, 256, 0);
        blits[1](&s);
    });
    shapes.push_back([&](double x, double y) {
        // 384 / 256 is one and a half, so the sprite covers 24 by 18 pixels, mirrored across.
        const SpritePrim s = sprite(x, y, 384, RAST_SPRITEMIRRORX);
        blits[2](&s);
    });
    shapes.push_back([&](double x, double y) {
        // 200 / 256 shrinks 16 columns to 12.5, so this shape also covers a size that is not a
        // whole number of pixels.
        const SpritePrim s = sprite(x, y, 200, RAST_SPRITEMIRRORY);
        blits[3](&s);
    });
    shapes.push_back([&](double x, double y) { copy(x, y, 24, 16, false); });
    // Narrower but taller than the source, so one copy shrinks across and stretches down while it
    // skips the key.
    shapes.push_back([&](double x, double y) { copy(x, y, 16, 20, true); });
    drawall(shapes);
    // Removed once the last copy is drawn, while the source buffer still exists.
    RAST_removeblitsource(handle);
    EXPECT_FALSE(rig.paddingtouched());
    support::expectgolden(std::filesystem::path(__FILE__).parent_path() / "golden", name("sprites"), image(rig), kWidth,
                          kHeight);
}

// Two tests on three targets give six golden images. A new target needs an entry here, in the enum
// and in the suffix table.
INSTANTIATE_TEST_SUITE_P(Targets, FillGolden, ::testing::Values(eight, rgb565, rgb555));

} // namespace
