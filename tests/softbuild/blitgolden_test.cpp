// pigskinsw's sprite blits against golden images, one per display depth
// (8 bits through the game colours, 16 bits at 5:6:5 and at 5:5:5): each
// member drawn inside the clip rectangle and across each of its edges.
#include "graphics/palette.h"
#include "graphics/win2d.h"
#include "raster/fill.h"
#include "raster/setup.h"
#include "scene/view.h"
#include "softbuild/blit.h"
#include "softbuild/texstore.h"
#include "support/golden.h"
#include "support/heap_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

namespace {

// Draws overlapping sprites into a small memory screen and compares the result with a stored
// image. The fixture sets the clip edges and the current view; each test then makes the pages,
// paints a 16 x 16 pattern with a transparent hole on page 3, points RAST_target at its own vector
// and passes four blits to drawall(). The finished screen is expanded to one 0xRRGGBB value per
// pixel and given to support::expectgolden. Later sprites cover earlier ones, so the order of
// calls in drawall() is part of the expected picture.
constexpr uint32_t W = 64, H = 48;
// The clip edges lie 8 pixels inside the 64 x 48 target, so a blit that overruns them spoils the
// margin, which is part of the compared image.
constexpr int32_t CLIPRIGHT = 56, CLIPBOTTOM = 40;

class SoftBlitGolden : public ::testing::Test {
protected:
    Viewport view = {nullptr, 600, CLIPRIGHT, CLIPBOTTOM, 0, 0, CLIPRIGHT, CLIPBOTTOM};
    void SetUp() override
    {
        support::heap_start(16 << 20);
        PAL_init();
        RAST_clipright = CLIPRIGHT;
        RAST_clipbottom = CLIPBOTTOM;
        VIEW_current = &view;
    }
    void TearDown() override
    {
        // VIEW_current points at a member of this fixture and must not outlive it.
        VIEW_current = nullptr;
        SW_freepages();
        PAL_shutdown();
        RAST_target = {};
        WIN_mode = {};
        support::heap_stop(true);
    }
    // The eight places each member is drawn at: inside, across the left, top,
    // right and bottom edges, and across two corners.
    static void drawall(void (*plain)(const SpriteBlit*), void (*keyed)(const SpriteBlit*),
                        void (*scaled)(const SpriteBlit*), void (*scaledkeyed)(const SpriteBlit*))
    {
        struct Place {
            int16_t x, y;
        };
        // The sprite is 10 x 7 before scaling: at x = 50 it would end at 60, past the clip edge at
        // 56, and at y = 35 it would end at 42, past 40.
        const Place places[] = {{4, 4}, {-5, 16}, {22, -4}, {50, 12}, {34, 35}, {-4, -3}, {51, 36}};
        for (const Place& p : places) {
            SpriteBlit s = {};
            s.page = 3;
            s.x = p.x;
            s.y = p.y;
            s.u = 2;
            s.v = 1;
            s.width = 10;
            s.height = 7;
            s.scalex = s.scaley = 256;
            plain(&s);
            // The offsets add up, so the four blits overlap: for the place (4, 4) they start at
            // (4, 4), (7, 6), (7, 8) and (11, 8). The keyed one lets the plain one show through
            // its hole.
            s.x = static_cast<int16_t>(s.x + 3);
            s.y = static_cast<int16_t>(s.y + 2);
            keyed(&s);
            s.flags = SW_BLITMIRRORX;
            // With 256 as full size, 384 and 320 enlarge by 1.5 and 1.25, while 160 and 200 below
            // shrink. Uneven factors make a mix-up of the two axes visible.
            s.scalex = 384;
            s.scaley = 320;
            s.y = static_cast<int16_t>(s.y + 2);
            scaled(&s);
            s.flags = SW_BLITMIRRORY;
            s.scalex = 160;
            s.scaley = 200;
            s.x = static_cast<int16_t>(s.x + 4);
            scaledkeyed(&s);
        }
    }
    // The path comes from __FILE__, so the images are looked for beside this source; if the
    // compiler was given a relative path, it depends on the working directory.
    static std::filesystem::path folder() { return std::filesystem::path(__FILE__).parent_path() / "golden"; }
};

TEST_F(SoftBlitGolden, EightBitMembers)
{
    RAST_targetdepth = 8;
    SW_initpages(0);
    auto* page = const_cast<uint8_t*>(SW_page8(3));
    for (uint32_t v = 0; v < 16; v++)
        for (uint32_t u = 0; u < 16; u++) {
            // The hole is 3 x 2 texels and lies within the sprite's u 2 to 11 and v 1 to 7. The
            // other texels are 23 to 222, so they equal neither the transparent 0 nor the
            // background 5.
            bool hole = u >= 5 && u < 8 && v >= 3 && v < 5;
            page[v * 256 + u] = hole ? 0 : static_cast<uint8_t>(23 + (u * 13 + v * 29) % 200);
        }
    std::vector<uint8_t> screen(W * H, 5);
    RAST_target = {screen.data(), static_cast<int32_t>(W), W, H};
    drawall(SW_blit8, SW_blitkey8, SW_scaledblit8, SW_scaledblitkey8);
    const uint8_t* colours = SW_gamecolours();
    std::vector<uint32_t> rgb;
    for (uint8_t index : screen)
        rgb.push_back(uint32_t{colours[3 * index]} << 16 | uint32_t{colours[3 * index + 1]} << 8 |
                      colours[3 * index + 2]);
    support::expectgolden(folder(), "blits8", rgb, W, H);
}

TEST_F(SoftBlitGolden, SixteenBitMembersAtBothChannelLayouts)
{
    struct Layout {
        const char* name;
        uint32_t red, green, blue;
        uint32_t redtop, greentop, bluetop; // highest bit of each mask
    };
    const Layout layouts[] = {{"blits565", 0xF800, 0x07E0, 0x001F, 15, 10, 4},
                              {"blits555", 0x7C00, 0x03E0, 0x001F, 14, 9, 4}};
    for (const Layout& l : layouts) {
        SCOPED_TRACE(l.name);
        RAST_targetdepth = 8;
        // The second layout must not reuse the pages painted for the first.
        SW_freepages();
        SW_initpages(1);
        RAST_targetdepth = 16;
        WIN_mode = {};
        // No pattern texel packs to this value: red and green are both 0 only at u = v = 0, where
        // blue is 31.
        WIN_mode.transparent = 0x0001;
        // Moves bit 7 of each 8-bit channel to the top bit of its mask and cuts off the rest. At
        // 5:6:5, 40 in all three channels gives 0x2800 | 0x0140 | 0x0005 = 0x2945; at 5:5:5 it
        // gives 0x14A5.
        auto pack = [&](uint32_t r, uint32_t g, uint32_t b) {
            return static_cast<uint16_t>(((r << l.redtop >> 7) & l.red) | ((g << l.greentop >> 7) & l.green) |
                                         ((b << l.bluetop >> 7) & l.blue));
        };
        auto* page = const_cast<uint16_t*>(SW_page16(3));
        for (uint32_t v = 0; v < 16; v++)
            for (uint32_t u = 0; u < 16; u++) {
                bool hole = u >= 5 && u < 8 && v >= 3 && v < 5;
                page[v * 256 + u] = hole ? WIN_mode.transparent : pack(u * 16, v * 16, 255 - u * 8 - v * 8);
            }
        std::vector<uint16_t> screen(W * H, pack(40, 40, 40));
        RAST_target = {reinterpret_cast<uint8_t*>(screen.data()), static_cast<int32_t>(W * 2), W, H};
        drawall(SW_blit16, SW_blitkey16, SW_scaledblit16, SW_scaledblitkey16);
        std::vector<uint32_t> rgb;
        // Reverses pack() by moving the mask's top bit back to bit 7. The bits cut off stay 0, so
        // a blue of 255 is stored as 31 and comes back as 248.
        auto channel = [](uint16_t pixel, uint32_t mask, uint32_t top) {
            uint32_t bits = pixel & mask;
            return top >= 7 ? bits >> (top - 7) : bits << (7 - top);
        };
        for (uint16_t pixel : screen)
            rgb.push_back(channel(pixel, l.red, l.redtop) << 16 | (channel(pixel, l.green, l.greentop) & 0xFF) << 8 |
                          (channel(pixel, l.blue, l.bluetop) & 0xFF));
        support::expectgolden(folder(), l.name, rgb, W, H);
    }
}

} // namespace
