// pigskinsw's display palette: the colour index table against a brute-force
// nearest search, the refused range that still rebuilds every table, and the
// shade table's identity row.
#include "graphics/palette.h"
#include "softbuild/fill.h"
#include "softbuild/palette.h"
#include "softbuild/texstore.h"
#include "support/heap_fixture.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <random>
#include <vector>

namespace {

class SoftPaletteTest : public ::testing::Test {
protected:
    // The heap has to be running before PAL_init, and TearDown goes the other way round, so that
    // the palette is shut down while its heap still exists.
    void SetUp() override
    {
        support::heap_start(16 << 20);
        PAL_init();
    }
    void TearDown() override
    {
        PAL_shutdown();
        support::heap_stop(true);
    }
};

// The game's colours are packed three bytes to an entry, red first, so entry 5 is at bytes 15 to
// 17.
std::vector<Rgb8> gametable()
{
    std::vector<Rgb8> colours(256);
    const uint8_t* table = SW_gamecolours();
    for (uint32_t i = 0; i < 256; i++)
        colours[i] = {table[3 * i], table[3 * i + 1], table[3 * i + 2]};
    return colours;
}

// The nearest entry by (2 dR)^2 + (4 dG)^2 + dB^2, the higher index on a tie.
uint8_t nearest(const std::vector<Rgb8>& palette, int r, int g, int b)
{
    // A difference of one step costs 4 in red, 16 in green and 1 in blue. The comparison below
    // uses <=, so a later entry at the same distance replaces an earlier one; with < the lowest
    // index would win and the table would differ wherever colours repeat.
    uint32_t best = 0, bestdistance = UINT32_MAX;
    for (uint32_t i = 0; i < 256; i++) {
        const int dr = 2 * (palette[i].red - r), dg = 4 * (palette[i].green - g), db = palette[i].blue - b;
        const auto distance = static_cast<uint32_t>(dr * dr + dg * dg + db * db);
        if (distance <= bestdistance) {
            best = i;
            bestdistance = distance;
        }
    }
    return static_cast<uint8_t>(best);
}

TEST_F(SoftPaletteTest, TheIndexTableHoldsTheNearestEntryOfEveryTwelveBitColour)
{
    // A fixed seed gives the same palette on each run, so a failure can be repeated.
    std::mt19937 random(95);
    std::vector<Rgb8> seeded(256);
    for (Rgb8& c : seeded)
        c = {static_cast<uint8_t>(random()), static_cast<uint8_t>(random()), static_cast<uint8_t>(random())};
    for (const std::vector<Rgb8>& palette : {gametable(), seeded}) {
        PAL_setdisplay(0, 256, palette.data(), 0);
        // The index holds four bits each of red, green and blue, and each is moved to the top of
        // its byte: 0xF80 is searched as red 0xF0, green 0x80, blue 0.
        for (uint32_t i = 0; i < 4096; i++)
            ASSERT_EQ(SW_colourindex[i], nearest(palette, (i >> 8) << 4, i & 0xF0, (i & 15) << 4)) << i;
    }
    // Black finds a black entry of the game table (the last of them).
    const std::vector<Rgb8> table = gametable();
    // The loop above ended with the random palette on display, so the game table is set again
    // before black is looked up.
    PAL_setdisplay(0, 256, table.data(), 0);
    const Rgb8 black = table[SW_colourindex[0]];
    EXPECT_EQ(black.red + black.green + black.blue, 0);
}

TEST_F(SoftPaletteTest, AGameTableEntryShadedToLevelSixteenIsItself)
{
    // The temporary vector lives until the call returns, which is long enough only if the palette
    // code copies the colours during the call.
    PAL_setdisplay(0, 256, gametable().data(), 0);
    const std::vector<Rgb8> table = gametable();
    for (uint32_t c = 0; c < 256; c++) {
        // A colour listed twice shades to the copy the search finds.
        const uint8_t found = PAL_shadeindex[16][c];
        // Colours are compared, not indices, so an entry that maps to its duplicate still passes.
        EXPECT_EQ(std::memcmp(&table[found], &table[c], 3), 0) << c;
    }
}

TEST_F(SoftPaletteTest, ARangePastTheLastEntryChangesNothingButRebuildsTheTables)
{
    const std::vector<Rgb8> table = gametable();
    // A valid palette comes first, and copies of its tables and entries are kept as what the
    // refused call must leave behind.
    PAL_setdisplay(0, 256, table.data(), 0);
    std::array<uint8_t, 4096> index;
    std::memcpy(index.data(), SW_colourindex, 4096);
    std::vector<uint8_t> shades(&PAL_shadeindex[0][0], &PAL_shadeindex[0][0] + sizeof PAL_shadeindex);
    std::vector<PaletteEntry8> entries(PAL8_entries, PAL8_entries + 256);

    // Spoils both tables so that a rebuild can be seen. Without this, a call that returned early
    // would leave the right contents and pass.
    std::memset(SW_colourindex, 0xAB, 4096);
    std::memset(PAL_shadeindex, 0xAB, sizeof PAL_shadeindex);
    const std::vector<Rgb8> white(10, Rgb8{255, 255, 255});
    // Entries 250 to 259 would be needed, four more than exist. The whole range is refused: not
    // even the six that fit turn white.
    PAL_setdisplay(250, 10, white.data(), 1);

    EXPECT_EQ(std::memcmp(PAL8_entries, entries.data(), sizeof PAL8_entries), 0);
    EXPECT_EQ(std::memcmp(SW_colourindex, index.data(), 4096), 0);
    EXPECT_EQ(std::memcmp(PAL_shadeindex, shades.data(), shades.size()), 0);
}

} // namespace
