// pigskinsw's packet dispatch on compact packets: each type draws what its
// filler, blit or the span set-up draws on the packet's 16-bit vertices, at
// the depths where it draws at all; line packets, and outlines and flat
// triangles on a 16-bit target, draw nothing.
#include "graphics/image.h"
#include "graphics/palette.h"
#include "raster/dispatch.h"
#include "raster/fill.h"
#include "raster/setup.h"
#include "raster/spans.h"
#include "scene/view.h"
#include "softbuild/fill.h"
#include "softbuild/texstore.h"
#include "support/heap_fixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <vector>

namespace {

// Builds render packets byte by byte, hands them to RAST_drawpacket and compares the whole target
// buffer with one drawn by calling the fillers or RAST_triangle directly. A table row gives the
// type, the depth, a function that fills the packet and one that draws the expected picture. The
// fixture's drawn() installs a cleared target, the depth and the 8-bit span set-up around both
// draws, so the buffers can be compared byte for byte. Both sides share the global view, clip
// limits and texture pages, which SetUp prepares first.
constexpr uint32_t W = 96, H = 72;

using Packet = std::vector<uint8_t>;

// Stores the low byte first and drops the bits above 16, so 70 becomes 0x46, 0x00 and -2 becomes
// 0xFE, 0xFF.
void put16(Packet& p, uint32_t at, int32_t value)
{
    p[at] = static_cast<uint8_t>(value);
    p[at + 1] = static_cast<uint8_t>(value >> 8);
}

// A packet of the type with room for any layout.
Packet packet(uint8_t type, uint8_t flags = 0)
{
    // The zero fill lets a case leave fields unset. The furthest write in the table is the blue of
    // a quad's fourth colour, at 36 + 4 * 3 + 2 = 50, well within 96 bytes.
    Packet p(96, 0);
    p[0] = flags;
    p[5] = type;
    return p;
}

// Vertices of the given size from offset at: x, y, then u, v and a shade word.
void vertices(Packet& p, uint32_t at, uint32_t size, const std::vector<SoftSetupVertex>& v)
{
    for (uint32_t i = 0; i < v.size(); ++i) {
        const uint32_t o = at + i * size;
        put16(p, o, v[i].x);
        put16(p, o + 2, v[i].y);
        // Fields past the vertex size must be skipped: with 4-byte vertices p[o + 4] already
        // belongs to the next vertex's x, or to the colour after the last vertex.
        if (size >= RAST_COMPACTVERTEX) {
            p[o + 4] = v[i].u;
            p[o + 5] = v[i].v;
        }
        if (size >= RAST_LITVERTEX) put16(p, o + 6, v[i].shade);
    }
}

// Colours {red, green, blue, spare} from offset at.
void colours(Packet& p, uint32_t at, const std::vector<SoftRgb>& c)
{
    for (uint32_t i = 0; i < c.size(); ++i) {
        p[at + 4 * i] = c[i].red;
        p[at + 4 * i + 1] = c[i].green;
        p[at + 4 * i + 2] = c[i].blue;
    }
}

SoftVertex sv(const SoftSetupVertex& v)
{
    return {v.x, v.y, v.u, v.v};
}

// The last three members stay zero because the colours go to SW_shadedtri16 as arguments of their
// own.
SoftColourVertex cv(const SoftSetupVertex& v)
{
    return {v.x, v.y, 0, 0, 0};
}

// The corners of these shapes reach at most x 80 and y 66, inside the 96 x 72 target.
const std::vector<SoftSetupVertex> TRI = {{5, 4, 0, 0, 3}, {70, 12, 60, 8, 20}, {30, 60, 20, 50, 9}};
const std::vector<SoftSetupVertex> QUAD = {
    {6, 5, 0, 0, 4}, {80, 9, 70, 0, 12}, {74, 66, 70, 60, 28}, {9, 58, 0, 60, 7}};
// Axis-aligned, clockwise on the screen from the top left. With it type 14 at 16 bits is expected
// to use the rectangle filler, where QUAD gives two shaded triangles.
const std::vector<SoftSetupVertex> RECT = {{6, 5, 0, 0, 0}, {80, 5, 0, 0, 0}, {80, 66, 0, 0, 0}, {6, 66, 0, 0, 0}};
// The third bytes 17, 64, 250 and 0 all differ, so an 8-bit row shows which colour supplied the
// index.
const std::vector<SoftRgb> RGB = {{200, 40, 17}, {9, 220, 64}, {90, 30, 250}, {255, 255, 0}};

struct DispatchCase {
    const char* name;
    uint8_t type;
    uint16_t depth;
    std::function<void(Packet&)> fill; // the packet's data
    std::function<void()> expected;    // the same drawn directly, or null: nothing drawn
};

class SoftDispatchTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        support::heap_start(16 << 20);
        PAL_init();
        // 8-bit pages need no display for their formats.
        RAST_targetdepth = 8;
        SW_initpages(0);
        IMG_setdisplaychannels(0xF800, 0x07E0, 0x001F);
        display_format16.greenmask = 0x07E0;
        auto* memory = const_cast<uint8_t*>(SW_page8(0));
        // The fixed seed gives the same texels on every run. Their values are 1 to 255 and never
        // 0, the byte a target is cleared to, so a texel copied unchanged always shows.
        std::mt19937 random(129);
        // Writes 262144 bytes from page 0 on, which relies on the pages lying one after another.
        // At 65536 bytes a page, page 2 of the textured rows is bytes 131072 to 196607.
        for (uint32_t i = 0; i < 4 * 65536; i++)
            memory[i] = static_cast<uint8_t>(random() % 255 + 1);
        // The view is a member of the fixture and dies with it, so TearDown has to put the old
        // pointer back.
        saved = VIEW_current;
        view.width = W;
        view.height = H;
        VIEW_current = &view;
        RAST_clipright = W;
        RAST_clipbottom = H;
    }
    void TearDown() override
    {
        VIEW_current = saved;
        SW_freepages();
        RAST_target = {};
        PAL_shutdown();
        support::heap_stop(true);
    }
    // The surface after a draw on a cleared target of the depth.
    std::vector<uint8_t> drawn(uint16_t depth, const std::function<void()>& draw)
    {
        // Bytes per row: 96 at 8 bits and 192 at 16.
        const uint32_t pitch = W * depth / 8;
        std::vector<uint8_t> screen(pitch * H, 0);
        RAST_target = {screen.data(), static_cast<int32_t>(pitch), W, H};
        RAST_targetdepth = depth;
        if (depth == 8) RAST_initspans();
        draw();
        // The target only borrows the vector's memory, so it is cleared before the buffer passes
        // to the caller, who may free it.
        RAST_target = {};
        return screen;
    }
    Viewport view{};
    Viewport* saved = nullptr;
};

// RAST_triangle takes neither mode nor flags as arguments, so these globals must be set before it
// is called.
void setupmode(uint8_t mode, uint8_t flags)
{
    RAST_mode = mode;
    RAST_flags = flags;
}

TEST_F(SoftDispatchTest, EachTypeDrawsWhatItsMemberDrawsAtItsDepths)
{
    // The bytes 7, 99 and 41 differ, so an outline in 7 and a flat triangle in 41 show which byte
    // was read. The colour's offset follows from three 4-byte vertices: 12 + 3 * 4 = 24.
    const auto tri4 = [](Packet& p) {
        vertices(p, 12, RAST_LINEVERTEX, TRI);
        colours(p, 24, {{7, 99, 41}});
    };
    const auto quad4 = [](Packet& p) {
        vertices(p, 12, RAST_LINEVERTEX, QUAD);
        colours(p, 28, {{7, 99, 41}});
    };
    const auto tri6 = [](Packet& p) {
        vertices(p, 12, RAST_COMPACTVERTEX, TRI);
        colours(p, 30, RGB);
    };
    const auto quad6 = [](const std::vector<SoftSetupVertex>& corners) {
        return [corners](Packet& p) {
            vertices(p, 12, RAST_COMPACTVERTEX, corners);
            colours(p, 36, RGB);
        };
    };
    // Page 2 at offset 12 is the page the expected draws pass to RAST_triangle. Compact vertices
    // start at 16, leaving two bytes after the page word, while lit ones start at 14.
    const auto textured = [](uint32_t size, uint32_t at, const std::vector<SoftSetupVertex>& corners) {
        return [=](Packet& p) {
            put16(p, 12, 2);
            vertices(p, at, size, corners);
        };
    };
    const auto lines = [](const std::vector<SoftSetupVertex>& v, uint8_t index) {
        return [=] {
            for (size_t i = 0; i < v.size(); ++i) {
                // The modulo closes the shape: for TRI the lines run 0-1, 1-2 and 2-0.
                const SoftVertex a = sv(v[i]), b = sv(v[(i + 1) % v.size()]);
                SW_line8(&a, &b, index);
            }
        };
    };
    // Splits the quad along the diagonal between corners 0 and 2. With (17, 64), corners 0, 1, 2
    // are filled with 17 and corners 2, 3, 0 with 64.
    const auto flat8 = [](uint8_t first, uint8_t second) {
        return [=] {
            const SoftVertex v[4] = {sv(QUAD[0]), sv(QUAD[1]), sv(QUAD[2]), sv(QUAD[3])};
            SW_flattri8(&v[0], &v[1], &v[2], first);
            SW_flattri8(&v[2], &v[3], &v[0], second);
        };
    };
    const auto setup = [](uint8_t mode, uint8_t flags, const std::vector<SoftSetupVertex>& v, bool shaded) {
        return [=] {
            // A triangle leaves c[3] unset, so the second call must stay limited to four corners.
            // Unshaded cases pass shade 0, as their compact vertices carry no shade word.
            SoftSetupVertex c[4];
            for (size_t i = 0; i < v.size(); ++i)
                c[i] = {v[i].x, v[i].y, v[i].u, v[i].v, shaded ? v[i].shade : uint16_t{0}};
            setupmode(mode, flags);
            RAST_triangle(&c[0], &c[1], &c[2], 2);
            if (v.size() == 4) RAST_triangle(&c[2], &c[3], &c[0], 2);
        };
    };
    const DispatchCase cases[] = {
        {"line: nothing", 0, 8, tri4, nullptr},
        {"line at 16: nothing", 0, 16, tri4, nullptr},
        {"outline: three lines in the colour's first byte", 1, 8, tri4, lines(TRI, 7)},
        {"outline at 16: nothing", 1, 16, tri4, nullptr},
        {"flat triangle: the colour's third byte", 2, 8, tri4,
         [] {
             const SoftVertex v[3] = {sv(TRI[0]), sv(TRI[1]), sv(TRI[2])};
             SW_flattri8(&v[0], &v[1], &v[2], 41);
         }},
        {"flat triangle at 16: nothing", 2, 16, tri4, nullptr},
        {"shaded triangle at 8: flat in colour 0's third byte", 3, 8, tri6,
         [] {
             const SoftVertex v[3] = {sv(TRI[0]), sv(TRI[1]), sv(TRI[2])};
             SW_flattri8(&v[0], &v[1], &v[2], 17);
         }},
        {"shaded triangle at 16", 3, 16, tri6,
         [] {
             SoftColourVertex v[3] = {cv(TRI[0]), cv(TRI[1]), cv(TRI[2])};
             SW_shadedtri16(&v[0], &v[1], &v[2], &RGB[0], &RGB[1], &RGB[2]);
         }},
        {"quad outline: four lines", 8, 8, quad4, lines(QUAD, 7)},
        {"quad outline at 16: nothing", 8, 16, quad4, nullptr},
        {"flat quad at 8", 9, 8, quad6(QUAD), flat8(17, 17)},
        {"flat quad at 16", 9, 16, quad6(QUAD),
         [] {
             const SoftVertex v[4] = {sv(QUAD[0]), sv(QUAD[1]), sv(QUAD[2]), sv(QUAD[3])};
             SW_flattri16(&v[0], &v[1], &v[2], &RGB[0]);
             SW_flattri16(&v[2], &v[3], &v[0], &RGB[0]);
         }},
        {"gouraud quad at 8: colours 0 and 3", 14, 8, quad6(QUAD), flat8(17, 0)},
        {"gradient quad at 8: colours 0 and 1", 11, 8, quad6(QUAD), flat8(17, 64)},
        {"gouraud quad at 16: two shaded triangles", 14, 16, quad6(QUAD),
         [] {
             SoftColourVertex v[4] = {cv(QUAD[0]), cv(QUAD[1]), cv(QUAD[2]), cv(QUAD[3])};
             // Each colour stays with its corner, so both halves have the same colours at the ends
             // of the shared diagonal.
             SW_shadedtri16(&v[0], &v[1], &v[2], &RGB[0], &RGB[1], &RGB[2]);
             SW_shadedtri16(&v[2], &v[3], &v[0], &RGB[2], &RGB[3], &RGB[0]);
         }},
        {"gouraud rectangle at 16: the rectangle filler", 14, 16, quad6(RECT),
         [] {
             const SoftVertex v[4] = {sv(RECT[0]), sv(RECT[1]), sv(RECT[2]), sv(RECT[3])};
             const SoftRgb* c[4] = {&RGB[0], &RGB[1], &RGB[2], &RGB[3]};
             SW_shadedrect16(v, c);
         }},
        {"textured triangle at 8: set-up mode 0", 4, 8, textured(RAST_COMPACTVERTEX, 16, TRI),
         setup(RAST_MODECOPY, 0, TRI, false)},
        {"lit triangle: the 8-byte vertex right after the page", 7, 8, textured(RAST_LITVERTEX, 14, TRI),
         setup(RAST_MODESHADE, RAST_DITHER, TRI, true)},
        {"lit quad: the 8-byte vertex right after the page", 20, 8, textured(RAST_LITVERTEX, 14, QUAD),
         setup(RAST_MODESHADE, RAST_DITHER, QUAD, true)},
        {"textured quad at 8: set-up mode 0 twice", 17, 8, textured(RAST_COMPACTVERTEX, 16, QUAD),
         setup(RAST_MODECOPY, RAST_DITHER, QUAD, false)},
    };
    for (const DispatchCase& c : cases) {
        SCOPED_TRACE(c.name);
        Packet p = packet(c.type);
        c.fill(p);
        // The dispatched draw runs before the expected one, so it cannot borrow the mode and flags
        // that setupmode writes for the same row.
        const auto got = drawn(c.depth, [&] { RAST_drawpacket(reinterpret_cast<const RenderPacket*>(p.data())); });
        const auto blank = drawn(c.depth, [] {});
        if (!c.expected) {
            EXPECT_EQ(got, blank);
            continue;
        }
        const auto want = drawn(c.depth, c.expected);
        // The lit types' levels go through the set-up's own shade tables,
        // dark in this test: they are compared but may draw black.
        if (c.type != 7 && c.type != 20) EXPECT_NE(want, blank);
        EXPECT_EQ(got, want);
    }
}

} // namespace
