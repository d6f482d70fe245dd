// pigskinsw's built-in font and text queue: the glyphs drawn and skipped,
// the reduced printf, the queue's upper case, the load timer's line and a
// font entry that cannot be used.
#include "devdata/loaddata_writer.h"
#include "graphics/display.h"
#include "platform/filetest.h"
#include "raster/setup.h"
#include "softbuild/text.h"
#include "support/heap_fixture.h"

#include <gtest/gtest.h>

#include <cstdarg>
#include <string>
#include <vector>

namespace {

constexpr uint32_t W = 64, H = 24;

std::vector<uint8_t> fontentry()
{
    return devdata::loaddata_font();
}

class SoftTextTest : public filetest::DriveT {
protected:
    std::vector<uint8_t> screen = std::vector<uint8_t>(W * H, 0xEE);
    uint32_t savedwidth = 0, savedheight = 0;

    void SetUp() override
    {
        DriveT::SetUp();
        support::heap_start(16 << 20);
        savedwidth = DISP_settings.width;
        savedheight = DISP_settings.height;
        DISP_settings.width = W;
        DISP_settings.height = H;
        RAST_targetdepth = 8;
        RAST_target = {screen.data(), static_cast<int32_t>(W), W, H};
        const std::vector<uint8_t> entry = fontentry();
        ASSERT_TRUE(SW_buildfont(entry.data(), static_cast<uint32_t>(entry.size()), 8));
    }
    void TearDown() override
    {
        SW_cleartextlist();
        SW_freefont();
        RAST_target = {};
        DISP_settings.width = savedwidth;
        DISP_settings.height = savedheight;
        support::heap_stop(true);
        DriveT::TearDown();
    }
    // Whether the 8 x 8 cell at (x, y) holds glyph g of the demo font.
    bool holdsglyph(uint32_t x, uint32_t y, uint32_t g) const
    {
        for (uint32_t row = 0; row < 8; row++)
            for (uint32_t column = 0; column < 8; column++) {
                const bool border = column == 0 || row == 0 || column == 7 || row == 7;
                const bool bit = row == 3 && column >= 1 && column <= 6 && (g >> (column - 1) & 1);
                if (screen[(y + row) * W + x + column] != ((border || bit) ? 1 : 0)) return false;
            }
        return true;
    }
    bool untouched(uint32_t x, uint32_t y) const
    {
        for (uint32_t row = 0; row < 8; row++)
            for (uint32_t column = 0; column < 8; column++)
                if (screen[(y + row) * W + x + column] != 0xEE) return false;
        return true;
    }
};

std::string format(const char* text, ...)
{
    char buffer[SW_FORMATBYTES];
    va_list arguments;
    va_start(arguments, text);
    SW_formattext(buffer, text, arguments);
    va_end(arguments);
    return buffer;
}

TEST_F(SoftTextTest, GlyphsAreDrawnWithTheirBackgroundAndOtherCharactersOnlyAdvance)
{
    // "a" and "{" lie outside "!" to "`" when drawn directly; a newline goes
    // back to the starting x one glyph row down.
    SW_drawtext(0, 0, "Aa{B\n!");
    EXPECT_TRUE(holdsglyph(0, 0, 'A' - 0x21));
    EXPECT_TRUE(untouched(8, 0));
    EXPECT_TRUE(untouched(16, 0));
    EXPECT_TRUE(holdsglyph(24, 0, 'B' - 0x21));
    EXPECT_TRUE(holdsglyph(0, 8, 0));
    EXPECT_TRUE(untouched(8, 8));
}

TEST_F(SoftTextTest, AQueuedLineIsUpperCasedAndDrawnOnce)
{
    SW_queuetext(5, 9, "a%s", "b{");
    ASSERT_NE(SW_queuedtext(0), nullptr);
    EXPECT_STREQ(SW_queuedtext(0), "AB{");
    EXPECT_EQ(SW_queuedtext(1), nullptr);
}

TEST_F(SoftTextTest, GlyphsPastTheSurfaceEdgeAreCut)
{
    // The starting point inside, the glyph across the right and bottom edges.
    SW_drawtext(W - 3, H - 2, "A");
    EXPECT_EQ(screen[(H - 2) * W + W - 3], 1);
    EXPECT_EQ(screen[(H - 1) * W + W - 1], 0); // inside the glyph, written with its background
    // A start at or past an edge draws nothing; one above the top is cut.
    std::vector<uint8_t> before = screen;
    SW_drawtext(W, 0, "A");
    SW_drawtext(0, H, "A");
    EXPECT_EQ(screen, before);
    SW_drawtext(0, -7, "A");
    EXPECT_EQ(screen[0], 1); // the glyph's bottom border row
    EXPECT_EQ(screen[W], 0xEE);
}

TEST_F(SoftTextTest, TheReducedPrintfTakesOnlyDecimalHexAndText)
{
    struct Case {
        std::string got, want;
    } cases[] = {
        {format("%5.2ld|%d|%i", 42, -7, 3), "42|-7|3"},
        {format("%x", 255), "000000ff"},
        {format("%c%%%q", 1), "c%q"},
        {format("[%s]", "text"), "[text]"},
        {format("end%"), "end"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.got, c.want);
    // At most 1,023 characters and a NUL.
    const std::string longtext(1500, 'x');
    const std::string result = format("%s%s", longtext.c_str(), "y");
    EXPECT_EQ(result.size(), SW_FORMATBYTES - 1);
}

TEST_F(SoftTextTest, TheLoadTimerShowsSecondsAndHalfTicks)
{
    const uint32_t saved = DISP_gameticks;
    for (auto [ticks, want] : {std::pair{60u, "1 (0/30) SEC."}, std::pair{30u, "0 (15/30) SEC."}}) {
        LOAD_timerstart();
        DISP_gameticks += ticks;
        LOAD_timershow();
        EXPECT_STREQ(SW_queuedtext(0), want);
        SW_cleartextlist();
    }
    DISP_gameticks = saved;
}

TEST_F(SoftTextTest, AFontEntryThatCannotBeUsedLeavesNoFont)
{
    std::vector<uint8_t> narrow = fontentry();
    narrow[4] = 250 & 0xFF; // width 250: not a multiple of 32
    narrow[5] = 0;
    std::vector<uint8_t> shorter = fontentry();
    shorter.resize(shorter.size() - 1);
    const std::vector<std::vector<uint8_t>> bad = {{}, shorter, narrow};
    for (const std::vector<uint8_t>& entry : bad) {
        filetest::startarchives("pigskinsw.exe");
        std::map<uint32_t, std::vector<uint8_t>> entries;
        if (!entry.empty()) entries[3] = entry;
        put("loaddata.dat", devdata::make_loaddata(entries));
        SW_loadfont();
        EXPECT_EQ(SW_font.image, nullptr);
        SW_drawtext(0, 0, "A");
        EXPECT_TRUE(untouched(0, 0));
    }
    // The good entry through the archive, at 16 bits.
    put("loaddata.dat", devdata::make_loaddata({{3, fontentry()}}));
    RAST_targetdepth = 16;
    SW_loadfont();
    ASSERT_NE(SW_font.image, nullptr);
    EXPECT_EQ(SW_font.depth, 16);
    EXPECT_EQ(SW_font.glyphwidth, 8u);
    EXPECT_EQ(SW_font.glyphheight, 8u);
    RAST_targetdepth = 8;
}

} // namespace
