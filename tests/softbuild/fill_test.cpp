// pigskinsw's fillers: the textured, keyed and shadow triangles against the
// rasterizer's members on whole-pixel triangles, the line walks and their
// colour ramps, the darkening, the word-written spans, the view's left edge,
// and golden images of every member inside and across each clip edge.
#include "graphics/image.h"
#include "graphics/palette.h"
#include "raster/fill.h"
#include "raster/setup.h"
#include "scene/view.h"
#include "softbuild/fill.h"
#include "softbuild/texstore.h"
#include "support/golden.h"
#include "support/heap_fixture.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <functional>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

// Surfaces are larger than the 48 x 36 target that the comparison test sets, so drawing past such
// a target lands in pixels the test still compares.
constexpr uint32_t W = 160, H = 120;
// Eight is even, so at 16 bits a row of 320 + 8 = 328 bytes still starts on a two-byte boundary
// and can be read as 16-bit words.
constexpr uint32_t PAD = 8; // guard bytes after each row and guard rows above and below

// A surface with guard bytes around it, pointed at by RAST_target.
struct Surface {
    // The members are initialised in the order they stand here: pitch needs the depth, memory
    // needs pitch, and pixels needs both. Reordering them would read values not yet set.
    uint32_t depth;
    int32_t pitch;
    std::vector<uint8_t> memory;
    uint8_t* pixels;

    // Building a Surface redirects all later drawing to it, so with two alive the newer one is
    // drawn on and the older can still be read. At 8 bits the pitch is 168, memory is 168 x 136
    // bytes and pixel (0, 0) lies 1344 bytes in. The destructor does not clear RAST_target, so a
    // test must not draw after its Surface has gone.
    explicit Surface(uint32_t bits, uint8_t fill = 0xA5)
        : depth(bits), pitch(static_cast<int32_t>(W * (bits / 8) + PAD)),
          memory(static_cast<size_t>(pitch) * (H + 2 * PAD), fill),
          pixels(memory.data() + static_cast<size_t>(pitch) * PAD)
    {
        RAST_target = {pixels, pitch, W, H};
        RAST_targetdepth = static_cast<uint16_t>(bits);
    }
    uint32_t at(uint32_t x, uint32_t y) const
    {
        // The pitch counts bytes, so the row is found through a byte pointer first and only then
        // indexed in pixels of the right width.
        const uint8_t* row = pixels + static_cast<size_t>(y) * pitch;
        return depth == 8 ? row[x] : reinterpret_cast<const uint16_t*>(row)[x];
    }
    void set(uint32_t x, uint32_t y, uint32_t value)
    {
        uint8_t* row = pixels + static_cast<size_t>(y) * pitch;
        if (depth == 8)
            row[x] = static_cast<uint8_t>(value);
        else
            reinterpret_cast<uint16_t*>(row)[x] = static_cast<uint16_t>(value);
    }
    // True when a byte outside the pixels changed from fill.
    bool guardstouched(uint8_t fill = 0xA5) const
    {
        // The fill passed in must be the one the constructor was given; with another value the
        // untouched guards themselves count as changed.
        const size_t rowbytes = W * (depth / 8);
        for (size_t i = 0; i < memory.size(); ++i) {
            // Offsets are signed and measured from pixel (0, 0), so the guard rows above come out
            // negative.
            const auto offset = static_cast<ptrdiff_t>(i) - static_cast<ptrdiff_t>(pitch) * PAD;
            // The sign test has to come first, since the remainder of a negative offset would be
            // negative too and its cast to size_t huge. At 8 bits an offset of 165 passes the
            // first two tests, but 165 is not below 160, so it is a guard byte at the end of row
            // 0.
            const bool inside = offset >= 0 && offset < static_cast<ptrdiff_t>(pitch) * H &&
                                static_cast<size_t>(offset % pitch) < rowbytes;
            if (!inside && memory[i] != fill) return true;
        }
        return false;
    }
};

// The viewport the fillers clip to: at (left, top), bounds right and bottom.
class Clip {
public:
    // The left and top bounds travel in the Viewport, the right and bottom ones in the
    // rasterizer's globals, so both have to be set for one clip rectangle.
    Clip(int32_t left, int32_t top, uint16_t right, uint16_t bottom) : saved(VIEW_current)
    {
        view.x = static_cast<uint16_t>(left);
        view.y = static_cast<uint16_t>(top);
        VIEW_current = &view;
        RAST_clipright = right;
        RAST_clipbottom = bottom;
    }
    // Only the viewport pointer is put back. RAST_clipright and RAST_clipbottom keep the values of
    // the last Clip built, so after an inner Clip with other bounds has ended, build a new one
    // before drawing again.
    ~Clip() { VIEW_current = saved; }
    // VIEW_current points at the view inside this object, so a copy would leave the pointer aimed
    // at the original and restore the saved one twice.
    Clip(const Clip&) = delete;
    Clip& operator=(const Clip&) = delete;

private:
    Viewport view{};
    Viewport* saved;
};

// The order is used: the golden test indexes its file suffixes by these values.
enum Target { eight, rgb565, rgb555 };

// The 8-bit target takes the 5-6-5 branch as well, so colours that pass through display words have
// a defined layout there too.
void channels(Target target)
{
    if (target == rgb555) {
        IMG_setdisplaychannels(0x7C00, 0x03E0, 0x001F);
        display_format16.greenmask = 0x03E0;
    } else {
        IMG_setdisplaychannels(0xF800, 0x07E0, 0x001F);
        display_format16.greenmask = 0x07E0;
    }
}

// A test colour index table (3-3-2 of the 4-bit channels) and shade rows
// (row L scales an index's three fields by L / 16).
void testtables()
{
    // The index holds four bits each of red, green and blue from the top down; the top three,
    // three and two bits are kept, with red lowest in the result. 0xF00 gives 0x07 and 0xFFF gives
    // 0xFF.
    for (uint32_t i = 0; i < 4096; ++i)
        SW_colourindex[i] = static_cast<uint8_t>((i >> 9 & 7) | (i >> 5 & 7) << 3 | (i >> 2 & 3) << 6);
    for (uint32_t level = 0; level < PAL_LEVELS; ++level)
        for (uint32_t c = 0; c < 256; ++c) {
            // The product comes before the division, so small fields keep what precision they can:
            // 7 at level 7 is 49 / 16 = 3. The min calls hold a level above 16 inside its field,
            // where an overflow would spill into the next colour.
            const uint32_t r = std::min(7u, (c & 7) * level / 16), g = std::min(7u, (c >> 3 & 7) * level / 16),
                           b = std::min(3u, (c >> 6) * level / 16);
            PAL_shadeindex[level][c] = static_cast<uint8_t>(r | g << 3 | b << 6);
        }
}

// Unpacks a test index into 0xRRGGBB for the golden image. The factors stretch 0..7 to 0..252 and
// 0..3 to 0..255, so 0xAD, with fields 5, 5 and 2, becomes 0xB4B4AA. The index must stay below
// 256, as the top field is not masked.
uint32_t colour332(uint32_t i)
{
    return (i & 7) * 36 << 16 | (i >> 3 & 7) * 36 << 8 | (i >> 6) * 85;
}

// A page of texels for each depth: blocks of colour with transparent holes.
std::vector<uint16_t> page16()
{
    // The texels go through IMG_fromrgb, so the display channels must be chosen before the page is
    // built, and a page built for one layout does not suit another.
    std::vector<uint16_t> page(65536);
    // Bit 3 of u ^ v makes a chequerboard of 8 x 8 texel squares, half of them holes, so even a
    // small triangle crosses both kinds.
    for (uint32_t v = 0; v < 256; ++v)
        for (uint32_t u = 0; u < 256; ++u)
            page[v * 256 + u] =
                ((u ^ v) & 8) ? IMG_fromrgb((u * 4 & 0xFF) | (v * 4 & 0xFF) << 8 | 0x600000) : IMG_transparent;
    return page;
}

std::vector<uint8_t> page8()
{
    // The 0xC0 in each coloured texel keeps it from being 0, which is the value of the holes.
    // Texel (8, 0) is 1 | 0 | 0xC0 = 0xC1, while (0, 0) is a hole.
    std::vector<uint8_t> page(65536);
    for (uint32_t v = 0; v < 256; ++v)
        for (uint32_t u = 0; u < 256; ++u)
            page[v * 256 + u] = ((u ^ v) & 8) ? static_cast<uint8_t>(u >> 3 | (v >> 3) << 3 | 0xC0) : 0;
    return page;
}

// The page sources are plain function pointers and can capture nothing, so the current test's page
// reaches them through these two globals. They do not own the memory; the test keeps it alive
// while it draws.
const uint16_t* widepage = nullptr;
const uint8_t* narrowpage = nullptr;
// The page number is ignored: whatever number a filler asks for, it gets the page the test put in
// place.
const uint16_t* widesource(uint16_t)
{
    return widepage;
}
const uint8_t* narrowsource(uint16_t)
{
    return narrowpage;
}

class SoftFill : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The real sources are kept both for TearDown and for the texture store test, which puts
        // the wide one back for itself.
        savedwide = RAST_widepagesource;
        savednarrow = RAST_pagesource;
        RAST_widepagesource = widesource;
        RAST_pagesource = narrowsource;
        // Each test starts from 5-6-5 and the test tables; those that need another layout or index
        // table replace it in their own body.
        channels(rgb565);
        testtables();
    }
    void TearDown() override
    {
        RAST_widepagesource = savedwide;
        RAST_pagesource = savednarrow;
        // The test's Surface has been destroyed by now, so the target would otherwise point into
        // freed memory.
        RAST_target = {};
        widepage = nullptr;
        narrowpage = nullptr;
    }
    RasterWidePageSource savedwide = nullptr;
    RasterPageSource savednarrow = nullptr;
};

// The casts narrow silently: coordinates to signed 16 bits, which keeps positions left of or above
// the origin, and texels to 0..255, where 256 would wrap to 0.
SoftVertex sv(int32_t x, int32_t y, int32_t u = 0, int32_t v = 0)
{
    return {static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<uint8_t>(u), static_cast<uint8_t>(v)};
}

// ---- the textured members against the rasterizer's --------------------------------------

TEST_F(SoftFill, TexturedKeyedAndShadowTrianglesMatchTheRasterizersOnWholePixels)
{
    // The rasterizer's oracle triangles: random corners around a 48 x 36
    // target, corners on the clip bounds and just left of or above the
    // origin, four clip rectangles; rounded to whole pixels.
    constexpr int32_t w = 48, h = 36;
    // The third rectangle reaches beyond the 48 x 36 target, so there the target's own size has to
    // stop the drawing; the fourth ends well inside it.
    const int32_t clips[4][4] = {{0, 0, w, h}, {4, 3, 44, 33}, {7, 5, 60, 50}, {0, 0, 30, 20}};
    channels(rgb555);
    // Each texel holds its own offset, so texel (3, 2) reads 0x0203 and a step to the wrong u or v
    // shows as a different pixel value.
    std::vector<uint16_t> page(65536);
    for (uint32_t i = 0; i < 65536; ++i)
        page[i] = static_cast<uint16_t>(i);
    widepage = page.data();
    // The fixed seed repeats the same triangles on every run, though another standard library may
    // map the generator's output to other corners.
    std::mt19937 rng(76);
    const auto pick = [&rng](int32_t lo, int32_t hi) { return std::uniform_int_distribution<int32_t>(lo, hi)(rng); };
    int drawn = 0;
    for (int n = 0; n < 600; ++n) {
        const int32_t* c = clips[n % 4];
        Clip clip(c[0], c[1], static_cast<uint16_t>(c[2]), static_cast<uint16_t>(c[3]));
        SoftVertex soft[3];
        RasterVertex whole[3];
        for (int i = 0; i < 3; ++i) {
            int32_t x = pick(-10, w + 10), y = pick(-10, h + 10);
            // Four of the eight choices push one coordinate onto a boundary; the other four leave
            // the corner random.
            const int choice = pick(0, 7);
            if (choice == 0) x = -1;
            if (choice == 1) x = std::array<int32_t, 4>{c[0], c[2], c[2] - 1, w}[static_cast<size_t>(pick(0, 3))];
            if (choice == 2) y = std::array<int32_t, 4>{c[1], c[3], c[3] - 1, h}[static_cast<size_t>(pick(0, 3))];
            if (choice == 3) y = -1;
            soft[i] = sv(x, y, pick(0, 255), pick(0, 255));
            // The rasterizer takes 16.16 coordinates, so whole pixels have no fraction: x = -1
            // becomes -65536. The texel coordinates are read back from the narrowed vertex, so
            // both sides get the same ones.
            whole[i] = RasterVertex{x * 65536, y * 65536, soft[i].u, soft[i].v, 0};
        }
        using SoftMember = void (*)(const SoftVertex*, const SoftVertex*, const SoftVertex*, uint16_t);
        using RasterMember = void (*)(const RasterVertex*, const RasterVertex*, const RasterVertex*, uint16_t);
        const std::pair<SoftMember, RasterMember> members[] = {{SW_texturedtri16, RAST_texturedtri16},
                                                               {SW_keyedtri16, RAST_keyedtri16},
                                                               {SW_shadowtri16, RAST_shadowtri16}};
        for (const auto& [soft16, raster16] : members) {
            std::vector<uint16_t> images[2];
            for (int k = 0; k < 2; ++k) {
                // Each member draws on a fresh surface, so neither sees the other's pixels. The
                // background changes with the column, which shows a filler that reads the wrong
                // destination pixel.
                Surface s(16);
                for (uint32_t y = 0; y < H; ++y)
                    for (uint32_t x = 0; x < W; ++x)
                        s.set(x, y, 0x7FFF - x);
                // This has to follow the Surface, whose constructor sets the full size. The memory
                // stays 160 x 120, and the comparison covers all of it.
                RAST_target.width = w;
                RAST_target.height = h;
                if (k == 0)
                    soft16(&soft[0], &soft[1], &soft[2], 0);
                else
                    raster16(&whole[0], &whole[1], &whole[2], 0);
                ASSERT_FALSE(s.guardstouched()) << n;
                for (uint32_t y = 0; y < H; ++y)
                    for (uint32_t x = 0; x < W; ++x)
                        images[k].push_back(static_cast<uint16_t>(s.at(x, y)));
                // Only the soft member's image is counted, and a pixel drawn in its background
                // colour does not count.
                for (uint32_t y = 0; y < H && k == 0; ++y)
                    for (uint32_t x = 0; x < W; ++x)
                        drawn += s.at(x, y) != 0x7FFF - x;
            }
            ASSERT_EQ(images[0], images[1]) << "triangle " << n;
        }
    }
    // Two blank images would also be equal, so this makes sure that the triangles really covered
    // pixels.
    EXPECT_GT(drawn, 10000);
}

TEST_F(SoftFill, TexturedMembersReadTheTextureStoresPages)
{
    // Undoes the fixture's replacement, so that the page is looked up through the source that was
    // there before it.
    RAST_widepagesource = savedwide;
    support::heap_start(16 << 20);
    PAL_init();
    RAST_targetdepth = 8;
    SW_initpages(1);
    auto* page = const_cast<uint16_t*>(SW_page16(5));
    ASSERT_NE(page, nullptr);
    // Rows are 256 texels long, so u = 3, v = 2 is word 515.
    page[2 * 256 + 3] = 0x1234;
    Surface s(16, 0);
    Clip clip(0, 0, W, H);
    // A one-texel triangle mapping: every pixel reads texel (3, 2).
    const SoftVertex a = sv(0, 0, 3, 2), b = sv(10, 0, 3, 2), c = sv(0, 10, 3, 2);
    SW_texturedtri16(&a, &b, &c, 5);
    EXPECT_EQ(s.at(1, 1), 0x1234u);
    SW_texturedtri16(&a, &b, &c, 40); // no such page: nothing
    // The teardown runs in the reverse order of the start: pages, then palette, then the heap
    // beneath them.
    SW_freepages();
    PAL_shutdown();
    support::heap_stop(true);
}

// ---- lines -------------------------------------------------------------------------------

TEST_F(SoftFill, LinesWriteTheirFirstPixelTwiceAndStopShortOfTheSecondEnd)
{
    Clip clip(0, 0, W, H);
    {
        // 10 -> 14 black to white at 16 bits: pixel 10 is written twice and
        // keeps the second colour, 14 is untouched.
        Surface s(16, 0);
        // The packet is cleared first, which leaves the first end black; only three bytes of the
        // second colour are then raised.
        SoftLinePacket line{};
        line.ends[0] = sv(10, 5);
        line.ends[1] = sv(14, 5);
        std::fill(std::begin(line.colours[1]), std::begin(line.colours[1]) + 3, uint8_t{255});
        SW_shadedline16(&line);
        // Both ends count, so 10 to 14 is five pixels, and the division is truncated before the
        // multiplication. The expected colours depend on that order: one step is 3342285, just
        // under 51 in 16.16.
        constexpr int32_t step = 255 * (65536 / 5);
        // Takes the top 5, 6 and 5 bits of the 8-bit whole part and places them as 5-6-5. grey(1)
        // has a whole part of 50, so red 6, green 12 and blue 6, or 0x3186.
        const auto grey = [](int32_t i) {
            const auto v = static_cast<uint32_t>(i * step);
            return (v >> 8 & 0xF800) | (v >> 13 & 0x07E0) | (v >> 19 & 0x001F);
        };
        // Pixel 10 shows the second step because it overwrites the first; every later pixel is
        // therefore one step ahead, and pixel 14 keeps the background.
        const uint32_t expected[] = {grey(1), grey(2), grey(3), grey(4), 0};
        for (uint32_t x = 10; x <= 14; ++x)
            EXPECT_EQ(s.at(x, 5), expected[x - 10]) << x;
        EXPECT_EQ(s.at(9, 5), 0u);
        // An end one pixel outside the view: nothing.
        Surface t(16, 0);
        // The left bound moves to 20, so the end at 19 is outside. Pixels 20 to 29 would be
        // visible, yet the 16-bit member drops the whole line.
        Clip view(20, 0, W, H);
        line.ends[0] = sv(19, 5);
        line.ends[1] = sv(30, 5);
        SW_shadedline16(&line);
        for (uint32_t x = 0; x < W; ++x)
            EXPECT_EQ(t.at(x, 5), 0u);
    }
    {
        // 8 bits: (0, 0) to (3, 0) plots 0, 0, 1, 2; from x = -1 the twin
        // walks the same line and skips the outside pixel.
        Surface s(8, 0);
        const SoftVertex a = sv(0, 0), b = sv(3, 0);
        SW_line8(&a, &b, 7);
        EXPECT_EQ((std::vector<uint32_t>{s.at(0, 0), s.at(1, 0), s.at(2, 0), s.at(3, 0)}),
                  (std::vector<uint32_t>{7, 7, 7, 0}));
        // The walk is -1, -1, 0, 1, 2, so both plots of the first pixel are skipped. A plot at x =
        // -1 would land in the guard bytes that end the row above.
        const SoftVertex c = sv(-1, 2), d = sv(3, 2);
        SW_line8(&c, &d, 9);
        EXPECT_EQ((std::vector<uint32_t>{s.at(0, 2), s.at(1, 2), s.at(2, 2), s.at(3, 2)}),
                  (std::vector<uint32_t>{9, 9, 9, 0}));
        EXPECT_FALSE(s.guardstouched(0));
    }
}

TEST_F(SoftFill, EightBitTwoColourLineEndsOneStepShortOfWhite)
{
    // Replaces the coarse test table, in which many neighbouring indices share a value. The
    // remainder by 251 keeps close indices apart: 0xEEE gives 57 and 0xFFF gives 79.
    for (uint32_t i = 0; i < 4096; ++i)
        SW_colourindex[i] = static_cast<uint8_t>(i % 251);
    Clip clip(0, 0, W, H);
    Surface s(8, 0);
    SoftLinePacket line{};
    line.ends[0] = sv(20, 9);
    line.ends[1] = sv(35, 9); // 16 pixels
    std::fill(std::begin(line.colours[1]), std::begin(line.colours[1]) + 3, uint8_t{255});
    SW_shadedline8(&line);
    // Step 15 of 255 / 16 is 239.06, whose upper four bits are 0xE in each channel; white itself
    // is never reached.
    EXPECT_EQ(s.at(34, 9), 0xEEEu % 251);
    EXPECT_EQ(s.at(20, 9), 0u);           // the second step (15.9), over the first
    EXPECT_EQ(s.at(21, 9), 0x111u % 251); // the third (31.9)
    EXPECT_EQ(s.at(35, 9), 0u);
    // The clipping twin: the same walk with the ends outside.
    Surface t(8, 0);
    // From -5 to 10 is again 16 pixels, so the last one plotted, 9, must carry the same step 15 as
    // pixel 34 did. Restarting the ramp at the view's edge would give it another colour.
    line.ends[0] = sv(-5, 9);
    line.ends[1] = sv(10, 9);
    SW_shadedline8(&line);
    EXPECT_EQ(t.at(9, 9), 0xEEEu % 251);
    EXPECT_FALSE(t.guardstouched(0));
}

// ---- rectangles and spans ----------------------------------------------------------------

TEST_F(SoftFill, DarkeningHalvesEachChannel)
{
    // Each field is halved by itself: 31 becomes 15 and a 6-bit 63 becomes 31. Shifting the whole
    // word would let the low bit of one channel enter the next, turning 0xFFFF into 0x7FFF instead
    // of 0x7BEF.
    const struct {
        Target target;
        uint16_t white, half;
    } cases[] = {{rgb565, 0xFFFF, 0x7BEF}, {rgb555, 0x7FFF, 0x3DEF}};
    for (const auto& c : cases) {
        channels(c.target);
        Clip clip(0, 0, W, H);
        Surface s(16, 0);
        for (uint32_t x = 0; x < 8; ++x)
            s.set(x, 0, c.white);
        // The right and bottom sides are exclusive, so columns 2 to 5 of row 0 are darkened and
        // column 6 is left alone.
        const SoftVertex corners[4] = {sv(2, 0), sv(6, 0), sv(6, 1), sv(2, 1)};
        SW_darkenrect16(corners);
        EXPECT_EQ(s.at(1, 0), c.white);
        EXPECT_EQ(s.at(2, 0), c.half);
        EXPECT_EQ(s.at(5, 0), c.half);
        EXPECT_EQ(s.at(6, 0), c.white);
    }
}

TEST_F(SoftFill, AFourColourRectangleCutAtTheLeftAndTopKeepsItsRamps)
{
    // Black at the left to white at the right, black at the top to white
    // at the bottom, half of it above and left of the view: the first drawn
    // column and row carry the colours the whole rectangle has there.
    Clip clip(0, 0, W, H);
    Surface s(16, 0);
    const SoftRgb black{0, 0, 0}, white{255, 255, 255};
    // Corners run clockwise from the top left, and the colours are given in the same order.
    const SoftVertex across[4] = {sv(-16, 4), sv(16, 4), sv(16, 8), sv(-16, 8)};
    const SoftRgb* const leftright[4] = {&black, &white, &white, &black};
    SW_shadedrect16(across, leftright);
    EXPECT_EQ(s.at(0, 5) >> 11, 15u); // 127.5 of 255: red 15 of 31
    const SoftVertex down[4] = {sv(20, -16), sv(24, -16), sv(24, 16), sv(20, 16)};
    const SoftRgb* const topbottom[4] = {&black, &black, &white, &white};
    SW_shadedrect16(down, topbottom);
    EXPECT_EQ(s.at(21, 0) >> 11, 15u);
    // Row 15 lies 31 of 32 rows down, which gives 247 of 255 and so red 30. A ramp restarted at
    // the clip edge would have begun black in row 0.
    EXPECT_EQ(s.at(21, 15) >> 11, 30u);
}

TEST_F(SoftFill, WordWrittenSpansEqualByteWrittenOnesAtEveryAlignment)
{
    // The furthest span ends at 7 + 40 = 47, so 17 bytes or more stay free behind it. The
    // eight-byte alignment makes start the real address offset, and comparing the whole arrays
    // catches stray writes on both sides.
    alignas(8) uint8_t words[64], bytes[64];
    for (uint32_t start = 0; start < 8; ++start)
        for (int32_t n = 1; n <= 40; ++n) {
            std::fill(std::begin(words), std::end(words), uint8_t{0x11});
            std::fill(std::begin(bytes), std::end(bytes), uint8_t{0x11});
            SW_fillspan8(words + start, n, 0xC3);
            for (int32_t i = 0; i < n; ++i)
                bytes[start + static_cast<uint32_t>(i)] = 0xC3;
            ASSERT_TRUE(std::equal(std::begin(words), std::end(words), std::begin(bytes)))
                << "start " << start << " length " << n;
        }
    // The shade remap's word runs equal its byte-wise result too.
    Clip clip(0, 0, W, H);
    Surface s(8, 0);
    // 37 is odd, so the 40 starting indices are all different and a remap that shifts or swaps
    // bytes is seen.
    for (uint32_t x = 0; x < 40; ++x)
        s.set(x, 0, x * 37 & 0xFF);
    const SoftVertex corners[4] = {sv(3, 0), sv(34, 0), sv(34, 1), sv(3, 1)};
    SW_shaderect8(corners, 9);
    for (uint32_t x = 0; x < 40; ++x)
        EXPECT_EQ(s.at(x, 0), x >= 3 && x < 34 ? PAL_shadeindex[9][x * 37 & 0xFF] : (x * 37 & 0xFF)) << x;
}

TEST_F(SoftFill, EightBitFlatTrianglesDrawLeftOfTheViewAndTheOthersStop)
{
    // A view at (8, 0): the 8-bit flat member clips to the origin, the
    // 16-bit and gouraud members to the view.
    Clip clip(8, 0, W, H);
    // Pixel (2, 2) is inside the triangle but left of the view, and (9, 2) is inside both, so the
    // two reads tell apart the clip rules.
    const SoftVertex a = sv(0, 0), b = sv(20, 0), c = sv(0, 20);
    SoftColourVertex ca{0, 0, 0, 0, 0}, cb{20, 0, 0, 0, 0}, cc{0, 20, 0, 0, 0};
    const SoftRgb white{255, 255, 255};
    Surface flat8(8, 0);
    SW_flattri8(&a, &b, &c, 0x44);
    EXPECT_EQ(flat8.at(2, 2), 0x44u);
    EXPECT_EQ(flat8.at(9, 2), 0x44u);
    Surface shaded8(8, 0);
    SW_shadedtri8(&ca, &cb, &cc, &white, &white, &white);
    EXPECT_EQ(shaded8.at(2, 2), 0u);
    // White becomes the four-bit index 0xFFF in the colour index table, which the test tables map
    // to 0xFF.
    EXPECT_EQ(shaded8.at(9, 2), SW_colourindex[0xFFF]);
    Surface flat16(16, 0);
    SW_flattri16(&a, &b, &c, &white);
    EXPECT_EQ(flat16.at(2, 2), 0u);
    EXPECT_EQ(flat16.at(9, 2), 0xFFFFu);
    // The gouraud members wrote each vertex's display word.
    EXPECT_EQ(ca.colour, IMG_fromrgb(0xFFFFFF));
}

// ---- 8-bit shadows ------------------------------------------------------------------------

// The shadow cases draw on index 0x3F, which shade row 7 of the test tables
// takes to 0x1B and 0x1B to 0x09.
TEST_F(SoftFill, EightBitShadowsDarkenUnderTheirTexelsOnce)
{
    std::vector<uint8_t> solid(65536, 1), empty(65536, 0);
    const struct {
        const char* name;
        const std::vector<uint8_t>* page;
        int draws;
        uint32_t inside; // what the quad's pixels become
    } cases[] = {
        {"texels all 0", &empty, 1, 0x3F},
        {"one shadow", &solid, 1, 0x1B},
        {"the same shadow twice", &solid, 2, 0x09},
    };
    for (const auto& c : cases) {
        narrowpage = c.page->data();
        Clip clip(0, 0, W, H);
        Surface s(8, 0x3F);
        // A quad cut into two triangles along its diagonal from corner 1 to 2.
        const SoftVertex q[4] = {sv(10, 10, 0, 0), sv(41, 13, 31, 0), sv(7, 40, 0, 31), sv(44, 45, 31, 31)};
        // The two triangles share the diagonal, so a fill rule that gave its pixels to both would
        // darken them twice.
        for (int n = 0; n < c.draws; ++n) {
            SW_shadowtri8(&q[0], &q[1], &q[2], 0, 7);
            SW_shadowtri8(&q[1], &q[3], &q[2], 0, 7);
        }
        // Collecting every value on the surface shows errors wherever they fall: with one shadow,
        // a doubled pixel would add 0x09 to the set. For the empty page the expected set shrinks
        // to 0x3F alone.
        std::set<uint32_t> seen;
        for (uint32_t y = 0; y < H; ++y)
            for (uint32_t x = 0; x < W; ++x)
                seen.insert(s.at(x, y));
        EXPECT_EQ(s.at(25, 27), c.inside) << c.name;
        EXPECT_EQ(s.at(2, 2), 0x3Fu) << c.name;
        // Nothing in between: no pixel of the shared edge is darkened twice.
        EXPECT_EQ(seen, (std::set<uint32_t>{0x3F, c.inside})) << c.name;
        EXPECT_FALSE(s.guardstouched(0x3F)) << c.name;
    }
}

TEST_F(SoftFill, EightBitShadowsClipToTheOriginAreaWithTheirTexelsInPlace)
{
    // Stripes of texels 4 columns wide: a triangle across the left or top
    // edge shows, in every pixel left, the stripe it shows 50 pixels on.
    std::vector<uint8_t> stripes(65536);
    // The low byte of the offset is u, so bit 2 makes stripes that depend on u only and look the
    // same on every row of the page.
    for (uint32_t i = 0; i < 65536; ++i)
        stripes[i] = (i & 4) ? 1 : 0;
    narrowpage = stripes.data();
    const struct {
        const char* name;
        int32_t dx, dy;
        int32_t viewx;
    } cases[] = {
        {"across the left edge", -50, 0, 0}, {"across the top edge", 0, -50, 0}, {"left of a view at x 8", -50, 0, 8}};
    for (const auto& c : cases) {
        std::vector<uint32_t> images[2];
        // Pass 0 draws the triangle whole at its own place as the reference; pass 1 draws it moved
        // by (dx, dy) across an edge.
        for (int k = 0; k < 2; ++k) {
            Clip clip(k ? c.viewx : 0, 0, W, H);
            Surface s(8, 0x3F);
            const int32_t ox = k ? c.dx : 0, oy = k ? c.dy : 0;
            const SoftVertex a = sv(35 + ox, 34 + oy, 3, 0), b = sv(90 + ox, 40 + oy, 200, 30),
                             d = sv(40 + ox, 100 + oy, 20, 250);
            SW_shadowtri8(&a, &b, &d, 0, 7);
            EXPECT_FALSE(s.guardstouched(0x3F)) << c.name;
            // Only the part both images share is compared. With dx = -50 that is columns 0 to 109
            // of the moved image against 50 to 159 of the reference, so a texel start not advanced
            // past the cut columns shows up as shifted stripes.
            for (uint32_t y = 0; y + std::max(0, -c.dy) < H; ++y)
                for (uint32_t x = 0; x + std::max(0, -c.dx) < W; ++x)
                    images[k].push_back(k ? s.at(x, y) : s.at(x - std::min(0, c.dx), y - std::min(0, c.dy)));
        }
        EXPECT_EQ(images[0], images[1]) << c.name;
        // Equal images could both be blank, so at least one darkened pixel is required.
        EXPECT_NE(std::count(images[1].begin(), images[1].end(), 0x1Bu), 0) << c.name;
    }
}

TEST_F(SoftFill, EightBitShadowsKeepTheirGradientsFinite)
{
    // The middle vertex 1/65536 of a pixel off the long edge: the middle
    // row's width counts as -1/16 of a pixel (u 16 texels across it gives
    // du/dx 256 texels).  Whole triangles off the area draw nothing.
    std::vector<uint8_t> solid(65536, 1);
    narrowpage = solid.data();
    Clip clip(0, 0, W, H);
    Surface s(8, 0x3F);
    const SoftVertex top = sv(0, 0, 0, 0), mid = sv(1, 1, 16, 0), bottom = sv(17, 17, 0, 0);
    SW_shadowtri8(&top, &mid, &bottom, 0, 7);
    // Read straight after the draw, while RAST_scan still holds this triangle's gradients. 16
    // texels over 1/16 of a pixel is 256, which as 16.16 fits in 32 bits; a width of zero could
    // not be divided by.
    EXPECT_EQ(RAST_scan.dudx, 256 << 16);
    const SoftVertex off[3] = {sv(-40, 5), sv(-10, 9), sv(-20, 30)};
    SW_shadowtri8(&off[0], &off[1], &off[2], 0, 7);
    // Calls the clipping member directly as well, so that it too is tried with a triangle that has
    // no visible pixel.
    SW_shadowtri8clip(&off[0], &off[1], &off[2], 0, 7, 1);
    EXPECT_FALSE(s.guardstouched(0x3F));
}

// ---- golden images -------------------------------------------------------------------------

class SoftFillGolden : public ::testing::TestWithParam<Target> {
protected:
    void SetUp() override
    {
        // Comes before page16, whose texels are converted to the current display layout.
        channels(GetParam());
        testtables();
        savedwide = RAST_widepagesource;
        savednarrow = RAST_pagesource;
        RAST_widepagesource = widesource;
        RAST_pagesource = narrowsource;
        wide = page16();
        narrow = page8();
        widepage = wide.data();
        narrowpage = narrow.data();
    }
    void TearDown() override
    {
        RAST_widepagesource = savedwide;
        RAST_pagesource = savednarrow;
        RAST_target = {};
        channels(rgb565);
    }
    // These own the texels that widepage and narrowpage point at, so they must not be resized once
    // SetUp has run.
    std::vector<uint16_t> wide;
    std::vector<uint8_t> narrow;
    RasterWidePageSource savedwide = nullptr;
    RasterPageSource savednarrow = nullptr;
};

using Shape = std::function<void(int32_t x, int32_t y)>;

// Each shape inside the view at (8, 8) with bounds (150, 110), then across
// its four edges; then across the surface's edges with the clip opened to
// the surface.
void drawall(const std::vector<Shape>& shapes)
{
    {
        Clip clip(8, 8, 150, 110);
        // Neighbours along the edges overlap, and some members read what is already on the
        // surface, so the order of the shapes is part of the golden image.
        for (size_t i = 0; i < shapes.size(); ++i) {
            const auto step = static_cast<int32_t>(12 * i);
            // Rows of five centres, 22 pixels apart, keep the shapes clear of each other here:
            // shape 8 is centred on (106, 56).
            shapes[i](40 + static_cast<int32_t>(i % 5) * 22, 34 + static_cast<int32_t>(i / 5) * 22);
            shapes[i](8, 20 + step);
            shapes[i](140 - step, 8);
            shapes[i](150, 30 + step);
            shapes[i](20 + step, 110);
        }
    }
    // With the clip at the surface's own borders, a pixel too many on the left or right hits the
    // guard bytes, and one above or below hits the guard rows.
    Clip open(0, 0, W, H);
    for (size_t i = 0; i < shapes.size(); ++i) {
        const auto step = static_cast<int32_t>(9 * i);
        shapes[i](0, 40 + step);
        shapes[i](60 + step, 0);
        shapes[i](W, 40 + step);
        shapes[i](70 + step, H);
    }
}

template <typename Draw>
void tri(int32_t x, int32_t y, Draw draw)
{
    // The texel coordinates span several of the pages' 8 x 8 squares, so the triangle shows both
    // colours and holes.
    const SoftVertex a = sv(x - 7, y - 8, 0, 0), b = sv(x + 9, y - 3, 60, 6), c = sv(x - 2, y + 9, 10, 70);
    draw(&a, &b, &c);
}

template <typename Draw>
void shadedtri(int32_t x, int32_t y, Draw draw)
{
    SoftColourVertex a{static_cast<int16_t>(x - 7), static_cast<int16_t>(y - 8), 0, 0, 0},
        b{static_cast<int16_t>(x + 9), static_cast<int16_t>(y - 3), 0, 0, 0},
        c{static_cast<int16_t>(x - 2), static_cast<int16_t>(y + 9), 0, 0, 0};
    const SoftRgb ca{0, 0, 255}, cb{0, 255, 0}, cc{255, 0, 0};
    draw(&a, &b, &c, &ca, &cb, &cc);
}

void rect(int32_t x, int32_t y, SoftVertex corners[4])
{
    // The rectangle is 16 x 12 pixels around (x, y), with corners clockwise from the top left to
    // match the order of ramp.
    corners[0] = sv(x - 8, y - 6);
    corners[1] = sv(x + 8, y - 6);
    corners[2] = sv(x + 8, y + 6);
    corners[3] = sv(x - 8, y + 6);
}

const SoftRgb rampcolours[4] = {{0, 0, 255}, {0, 255, 0}, {255, 0, 0}, {255, 255, 255}};
// At namespace scope, so the shape lambdas can use it without a capture.
const SoftRgb* const ramp[4] = {&rampcolours[0], &rampcolours[1], &rampcolours[2], &rampcolours[3]};

// The packet is reset first because only the non-zero channels are set after it: the line runs
// from {255, 0, 0} to {0, 128, 255}.
void linepair(int32_t x, int32_t y, SoftLinePacket* line)
{
    *line = {};
    line->ends[0] = sv(x - 9, y - 6);
    line->ends[1] = sv(x + 8, y + 7);
    line->colours[0][0] = 255;
    line->colours[1][2] = 255;
    line->colours[1][1] = 128;
}

TEST_P(SoftFillGolden, EveryMemberInsideAndAcrossEachClipEdge)
{
    const bool narrowtarget = GetParam() == eight;
    Surface s(narrowtarget ? 8 : 16, 0);
    for (uint32_t y = 0; y < H; ++y)
        for (uint32_t x = 0; x < W; ++x) {
            // The 8 x 8 squares of two greys give the darkening, shadow and shade members
            // something to change; on black their effect would not be seen.
            const bool dark = ((x / 8 + y / 8) & 1) != 0;
            s.set(x, y, narrowtarget ? (dark ? 0x52u : 0xADu) : IMG_fromrgb(dark ? 0x404040 : 0x707070));
        }
    std::vector<Shape> shapes;
    if (narrowtarget) {
        shapes.push_back(
            [](int32_t x, int32_t y) { tri(x, y, [](auto a, auto b, auto c) { SW_flattri8(a, b, c, 0x2F); }); });
        shapes.push_back([](int32_t x, int32_t y) { shadedtri(x, y, [](auto... v) { SW_shadedtri8(v...); }); });
        shapes.push_back(
            [](int32_t x, int32_t y) { tri(x, y, [](auto a, auto b, auto c) { SW_texturedtri8(a, b, c, 0); }); });
        shapes.push_back([](int32_t x, int32_t y) {
            const SoftVertex a = sv(x - 9, y - 6), b = sv(x + 8, y + 7), c = sv(x + 3, y - 9);
            SW_line8(&a, &b, 0xF8);
            SW_line8(&b, &c, 0x3F);
            // The clipping member is called by name here, so it also runs on lines that lie wholly
            // inside the view.
            SW_line8clip(&c, &a, 0xC7);
        });
        shapes.push_back([](int32_t x, int32_t y) {
            SoftLinePacket line;
            linepair(x, y, &line);
            SW_shadedline8(&line);
        });
        shapes.push_back([](int32_t x, int32_t y) {
            SoftVertex corners[4];
            rect(x, y, corners);
            SW_flatrect8(corners, 0x30C0F0);
        });
        shapes.push_back([](int32_t x, int32_t y) {
            SoftVertex corners[4];
            rect(x, y, corners);
            SW_shadedrect8(corners, ramp);
        });
        shapes.push_back([](int32_t x, int32_t y) {
            SoftVertex corners[4];
            rect(x, y, corners);
            SW_shaderect8(corners, 3);
        });
    } else {
        shapes.push_back([](int32_t x, int32_t y) {
            tri(x, y, [](auto a, auto b, auto c) {
                const SoftRgb colour{32, 192, 240};
                SW_flattri16(a, b, c, &colour);
            });
        });
        shapes.push_back([](int32_t x, int32_t y) { shadedtri(x, y, [](auto... v) { SW_shadedtri16(v...); }); });
        shapes.push_back(
            [](int32_t x, int32_t y) { tri(x, y, [](auto a, auto b, auto c) { SW_texturedtri16(a, b, c, 0); }); });
        shapes.push_back(
            [](int32_t x, int32_t y) { tri(x, y, [](auto a, auto b, auto c) { SW_keyedtri16(a, b, c, 0); }); });
        shapes.push_back(
            [](int32_t x, int32_t y) { tri(x, y, [](auto a, auto b, auto c) { SW_shadowtri16(a, b, c, 0); }); });
        shapes.push_back([](int32_t x, int32_t y) {
            SoftLinePacket line;
            linepair(x, y, &line);
            SW_shadedline16(&line);
        });
        shapes.push_back([](int32_t x, int32_t y) {
            SoftVertex corners[4];
            rect(x, y, corners);
            SW_flatrect16(corners, 0x30C0F0);
        });
        shapes.push_back([](int32_t x, int32_t y) {
            SoftVertex corners[4];
            rect(x, y, corners);
            SW_shadedrect16(corners, ramp);
        });
        shapes.push_back([](int32_t x, int32_t y) {
            SoftVertex corners[4];
            rect(x, y, corners);
            SW_darkenrect16(corners);
        });
    }
    drawall(shapes);
    // The zero must match the fill given to the Surface above.
    EXPECT_FALSE(s.guardstouched(0));
    std::vector<uint32_t> rgb;
    for (uint32_t y = 0; y < H; ++y)
        for (uint32_t x = 0; x < W; ++x) {
            if (narrowtarget) {
                rgb.push_back(colour332(s.at(x, y)));
                continue;
            }
            // Both 16-bit layouts are reduced to five bits per channel, then shifted up by 3, so
            // 31 becomes 248 and the lowest bit of a 6-bit green does not reach the golden image.
            const uint16_t c = IMG_to1555(s.at(x, y));
            rgb.push_back(static_cast<uint32_t>((c >> 10 & 31) << 19 | (c >> 5 & 31) << 11 | (c & 31) << 3));
        }
    // Indexed by Target, so the order must follow the enum: eight reads fillers8, rgb565
    // fillers565 and rgb555 fillers555.
    static const char* const suffix[] = {"8", "565", "555"};
    support::expectgolden(std::filesystem::path(__FILE__).parent_path() / "golden",
                          std::string("fillers") + suffix[GetParam()], rgb, W, H);
}

INSTANTIATE_TEST_SUITE_P(Depths, SoftFillGolden, ::testing::Values(eight, rgb565, rgb555));

} // namespace
