// The packet entry points: which types draw, the 8-bit choices, the
// rectangle test, the dither flag and the rectangle copy's clip.
#include "fillrig.h"
#include "rasterrig.h"

#include "graphics/image.h"
#include "raster/dispatch.h"
#include "raster/fill.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using rastertest::packet;
using rastertest::put32;

// Fixture for packets sent through RAST_drawpacket. The clip member is set before SetUp runs and
// undone after TearDown. The Rig built last in a test is the surface that its draws land on.
class DispatchTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        rastertest::channels555();
        rastertest::resetinputs();
        rastertest::setpage(rastertest::upage());
        // 65536 equal texels make a 256 by 256 page, so a textured draw gives the same non-zero
        // pixel whatever u and v the packet's bytes hold.
        page16.assign(65536, 0x8123);
        rastertest::setwidepage(page16.data());
    }
    void TearDown() override
    {
        // TearDown runs before the members are destroyed, so the wide page is unset while page16
        // still exists.
        rastertest::resetwidepage();
        rastertest::resetinputs();
    }
    static void draw(const std::vector<uint8_t>& p)
    {
        RAST_drawpacket(reinterpret_cast<const RenderPacket*>(p.data()));
    }
    rastertest::ClipScope clip{0, 0, 64, 48};
    std::vector<uint16_t> page16;
};

// Screen vertex i at whole pixels (x, y), and the colour behind n vertices.
void vertex(std::vector<uint8_t>& p, uint32_t i, int32_t x, int32_t y)
{
    // Vertices sit 12 bytes apart from offset 12, in 16.16: vertex 1 at x = 40 writes 40 << 16 at
    // offset 24. The cast comes before the shift so that a negative x has a defined result.
    put32(p, 12 + 12 * i, static_cast<uint32_t>(x) << 16);
    put32(p, 16 + 12 * i, static_cast<uint32_t>(y) << 16);
}
void colour(std::vector<uint8_t>& p, uint32_t vertices, uint32_t i, uint32_t rgb)
{
    // Colours follow the last vertex, so the offset depends on the type's vertex count: colour 0
    // is at 36 after two vertices and at 60 after four.
    put32(p, 12 + 12 * vertices + 4 * i, rgb);
}

// A packet of any type whose bytes hold a large on-screen quad in every
// reading: screen vertices, texture slots and colours.
std::vector<uint8_t> busy(uint8_t type, uint8_t flags = 0)
{
    std::vector<uint8_t> p = packet(type, flags);
    // The pattern cycles through 3, 20, 37 and so on up to 105 and is never zero, so a field that
    // the vertices below do not overwrite still holds something.
    for (uint32_t i = 12; i < 128; ++i)
        p[i] = static_cast<uint8_t>(0x11 * (i % 7) + 3);
    vertex(p, 0, 2, 2);
    vertex(p, 1, 40, 3);
    vertex(p, 2, 38, 40);
    vertex(p, 3, 3, 38);
    return p;
}

// Relies on a new Rig being all zero. A pixel drawn as 0 counts as not drawn, so callers must use
// colours that give non-zero pixels.
bool touched(const rastertest::Rig& rig)
{
    for (uint32_t y = 0; y < rig.height; ++y)
        for (uint32_t x = 0; x < rig.width; ++x)
            if (rig.at(x, y) != 0) return true;
    return false;
}

TEST_F(DispatchTest, TypesWithoutAnEntryDrawNothing)
{
    for (uint32_t depth : {8u, 16u})
        for (uint8_t type : {5, 18, 22, 25, 26, 27, 29, 30, 31, 77, 255}) {
            // A new Rig for each type keeps one type's pixels from counting against the next. 77
            // and 255 lie outside the 0 to 30 of the random test: any type byte must be handled.
            rastertest::Rig rig(64, 48, depth);
            draw(busy(type, 0x02));
            EXPECT_FALSE(touched(rig)) << int{type} << " at " << depth;
        }
    // The same bytes as a flat quad do draw.
    rastertest::Rig rig(64, 48, 16);
    // Without this control the checks above would also pass if busy's bytes could never mark a
    // pixel.
    draw(busy(9));
    EXPECT_TRUE(touched(rig));
}

TEST_F(DispatchTest, EightBitLinesAndOutlines)
{
    struct Case {
        uint8_t type, flags;
        bool draws;
    } cases[] = {{0, 0, false}, {1, 0, false}, {8, 0, false}, {0, 0x08, true}};
    for (const Case& c : cases) {
        rastertest::Rig rig(64, 48, 8);
        std::vector<uint8_t> p = busy(c.type, c.flags);
        // Turns the quad's first two vertices into a level line from x = 4 to 12. The colour for
        // two vertices lies at offset 36, over the x of vertex 2, so it has to be written after
        // busy.
        vertex(p, 0, 4, 6);
        vertex(p, 1, 12, 6);
        colour(p, 2, 0, 0xFFFFFF);
        draw(p);
        EXPECT_EQ(touched(rig), c.draws) << int{c.type};
        if (c.draws) { // a 16-bit pixel: two bytes a pixel on the 8-bit rows
            // Bytes 8 and 9 of the row are the two halves of the pixel at x = 4.
            EXPECT_NE(rig.at(8, 6), 0u);
            EXPECT_NE(rig.at(9, 6), 0u);
        }
    }
}

TEST_F(DispatchTest, ShadedQuadAtEightBitsTakesColourZeroThenThree)
{
    rastertest::Rig rig(64, 48, 8);
    std::vector<uint8_t> p = busy(10);
    // Each vertex gets its own value in bits 16 to 23, which reaches the surface as the pixel
    // itself. A 10 or 13 therefore names the vertex whose colour was taken, and 11 or 12 would
    // show a wrong pick.
    for (uint32_t i = 0; i < 4; ++i)
        colour(p, 4, i, (10u + i) << 16);
    draw(p);
    EXPECT_EQ(rig.at(35, 8), 10u); // near corner 1: the first triangle
    EXPECT_EQ(rig.at(6, 34), 13u); // near corner 3: the second
}

TEST_F(DispatchTest, RectangleTestByCornerOrder)
{
    const int32_t corners[4][2] = {{4, 4}, {30, 4}, {30, 20}, {4, 20}};
    const uint32_t colours[4] = {0x0000FF, 0x00FF00, 0xFF0000, 0xFFFFFF};
    for (uint32_t first : {0u, 1u}) {
        std::vector<uint8_t> p = packet(14);
        RasterVertex v[4];
        uint32_t c[4];
        for (uint32_t i = 0; i < 4; ++i) {
            // Starting at corner 1 gives the order 1, 2, 3, 0: the same rectangle and colours, but
            // no longer beginning at the top left. That order is expected to draw as two
            // triangles, not as a rectangle.
            const uint32_t k = (i + first) % 4;
            vertex(p, i, corners[k][0], corners[k][1]);
            colour(p, 4, i, colours[k]);
            v[i] = rastertest::at(corners[k][0], corners[k][1]);
            c[i] = colours[k];
        }
        rastertest::Rig packetrig(64, 48, 16);
        draw(p);
        rastertest::Rig direct(64, 48, 16);
        if (first == 0) {
            const RasterVertex* rect[4] = {&v[0], &v[1], &v[2], &v[3]};
            RAST_shadedrect16(rect, c);
        } else {
            RAST_shadedtri16(&v[0], &v[1], &v[2], c[0], c[1], c[2]);
            RAST_shadedtri16(&v[2], &v[3], &v[0], c[2], c[3], c[0]);
        }
        EXPECT_EQ(packetrig.rgb(), direct.rgb()) << first;
        // Two blank images would also compare equal, so one of them must show pixels.
        EXPECT_TRUE(touched(direct));
    }
}

TEST_F(DispatchTest, DitherGoesToQuadsNotToTriangles)
{
    rastertest::Rig rig(64, 48, 8);
    RAST_dither = 1;
    std::vector<uint8_t> tri = packet(4), quad = packet(17);
    // The flag is global state that the next packet may change, so it is read straight after each
    // draw.
    draw(tri);
    EXPECT_FALSE(RAST_flags & RAST_DITHER);
    draw(quad);
    EXPECT_TRUE(RAST_flags & RAST_DITHER);
    std::vector<uint8_t> level = packet(19);
    level[15] = 9;
    draw(level);
    EXPECT_EQ(RAST_fixedshade, 9);
    EXPECT_EQ(RAST_mode, RAST_MODEFIXEDSHADE);
}

TEST_F(DispatchTest, RectangleCopyClipsAtTheClipRectangle)
{
    std::vector<uint8_t> source(32 * 8);
    // Column k holds k + 1, never 0, so a non-zero pixel was copied and its value tells which
    // source column it came from.
    for (uint32_t i = 0; i < source.size(); ++i)
        source[i] = static_cast<uint8_t>(1 + i % 32);
    const uint32_t handle = RAST_addblitsource(source.data(), static_cast<uint32_t>(source.size()));
    ASSERT_NE(handle, 0u);
    struct Case {
        int16_t x;
        uint32_t columns; // drawn
    } cases[] = {{10, 20}, {20, 10}, {30, 0}, {31, 0}};
    for (const Case& c : cases) {
        rastertest::Rig rig(64, 48, 8);
        std::vector<uint8_t> p = packet(28);
        // Source, destination and clip rectangles as x, y, width, height. The clip ends at column
        // 30, so a 20-wide copy at x = 20 keeps 10 columns and one at x = 30 keeps none.
        const int16_t rects[3][4] = {{0, 0, 20, 8}, {c.x, 2, 20, 8}, {0, 0, 30, 48}};
        for (uint32_t r = 0; r < 3; ++r)
            for (uint32_t k = 0; k < 4; ++k)
                rastertest::put16(p, 16 + 8 * r + 2 * k, static_cast<uint16_t>(rects[r][k]));
        // Offset 40 holds the bytes in a source row and offset 48 the handle.
        put32(p, 40, 32);
        put32(p, 48, handle);
        draw(p);
        uint32_t count = 0;
        for (uint32_t x = 0; x < 64; ++x)
            if (rig.at(x, 2)) {
                EXPECT_EQ(rig.at(x, 2), 1 + (x - static_cast<uint32_t>(c.x)));
                ++count;
            }
        EXPECT_EQ(count, c.columns) << c.x;
    }
    // An unknown handle draws nothing, nor a source past the buffer's end.
    rastertest::Rig rig(64, 48, 8);
    std::vector<uint8_t> p = packet(28);
    // Eight rows from row 4 need rows up to 11, but the buffer has only 8. Nothing at all may be
    // drawn, not even the four rows that exist.
    const int16_t rects[3][4] = {{0, 4, 20, 8}, {0, 0, 20, 8}, {0, 0, 64, 48}};
    for (uint32_t r = 0; r < 3; ++r)
        for (uint32_t k = 0; k < 4; ++k)
            rastertest::put16(p, 16 + 8 * r + 2 * k, static_cast<uint16_t>(rects[r][k]));
    put32(p, 40, 32);
    put32(p, 48, handle);
    draw(p);
    put32(p, 48, handle + 7);
    draw(p);
    EXPECT_FALSE(touched(rig));
    RAST_removeblitsource(handle);
}

} // namespace

namespace {

// Random bytes behind every type, at both depths, with a clip rectangle past
// the surface: nothing is written outside the surface.
TEST_F(DispatchTest, RandomPacketsStayInsideTheSurface)
{
    std::vector<uint8_t> source(64 * 64 * 2, 0x5A);
    const uint32_t handle = RAST_addblitsource(source.data(), static_cast<uint32_t>(source.size()));
    rastertest::ClipScope open(3, 2, 90, 70);
    uint64_t state = 0x243F6A8885A308D3ull;
    const auto next = [&state] {
        // A fixed seed lets a failing packet number be found again. The high half is returned
        // because the low bits of such a generator repeat after short cycles.
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<uint32_t>(state >> 32);
    };
    for (uint32_t depth : {8u, 16u}) {
        rastertest::Rig rig(40, 30, depth, 6, 0);
        for (uint32_t n = 0; n < 31 * 200; ++n) {
            const auto type = static_cast<uint8_t>(n % 31);
            std::vector<uint8_t> p = packet(type, static_cast<uint8_t>(next()), static_cast<uint8_t>(next()));
            // After this fill, odd packets get about half their words replaced by 16.16 values
            // from -16 to just under 64, which fall on both sides of the 40 by 30 surface's edges.
            for (uint32_t i = 12; i < p.size(); ++i)
                p[i] = static_cast<uint8_t>(next());
            // Half the packets keep their coordinates near the surface.
            if (n & 1)
                for (uint32_t i = 12; i + 4 <= p.size(); i += 4)
                    if (next() & 1) put32(p, i, (next() % 0x500000) - 0x100000);
            // Random bytes would hardly ever hit a registered handle, so about half the copies get
            // the real one and go on to read the source.
            if (type == 28 && (n & 2)) put32(p, 48, handle);
            draw(p);
            // Checked after each packet and fatal, so the message names the packet that wrote
            // outside.
            ASSERT_FALSE(rig.paddingtouched()) << "type " << int{type} << " packet " << n;
        }
    }
    RAST_removeblitsource(handle);
}

} // namespace
