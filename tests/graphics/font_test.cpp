// Tests of the fonts: loading entries written by the font writer, colour
// tables, glyph lookup, text widths with kerning and the digit rule, text
// rendering into 4-bit pixels, and the number helpers.
#include "devdata/archive_writer.h"
#include "devdata/font_writer.h"
#include "graphics/display.h"
#include "graphics/font.h"
#include "graphics/image.h"
#include "host/cmdline.h"
#include "host/window.h"
#include "platform/archive.h"
#include "platform/disc.h"
#include "platform/fileop.h"
#include "platform/filetest.h"
#include "platform/heap.h"
#include "platform/rawfile.h"
#include "support/heap_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using devdata::FontSpec;

// A, B and 1 close up by one pixel where their edges meet; C is solid; E has
// a light left column that counts as empty unless kerning is strict.
FontSpec test_font()
{
    FontSpec desc;
    desc.widths[' ' - 32] = 3;
    desc.widths['A' - 32] = 5;
    desc.widths['B' - 32] = 5;
    desc.widths['1' - 32] = 5;
    desc.widths['C' - 32] = 7;
    desc.widths['E' - 32] = 5;
    desc.widths[127 - 32] = 4;
    desc.glyphs['A'] = {"####.", "####.", "###..", "##..."};
    desc.glyphs['B'] = {"..###", ".####", "#####", "#####"};
    desc.glyphs['1'] = {"..###", ".####", "#####", "#####"};
    desc.glyphs['C'] = {"#######", "#######", "#######", "#######"};
    desc.glyphs['E'] = {"5####", "5####", "5####", "5####"};
    for (uint32_t k = 0; k < 256; ++k)
        desc.colours[k] = uint16_t(0x001F + k);
    return desc;
}

class Fonts : public ::testing::Test {
protected:
    void SetUp() override
    {
        support::heap_start(1 << 20, 256);
        saved = DISP_settings;
        DISP_settings.width = 640;
        DISP_settings.depth = 32;
        FONT_kerning = 1;
        for (FontSlot& slot : FONT_slots)
            slot.flags = 0;
    }
    void TearDown() override
    {
        for (int32_t slot = 0; slot < FONT_SLOTS; ++slot)
            FONT_free(slot);
        support::heap_stop(false);
        DISP_settings = saved;
    }

    int32_t load(const FontSpec& desc)
    {
        entries.push_back(devdata::make_font(desc));
        return FONT_loadbytes(-1, entries.back().data(), uint32_t(entries.back().size()));
    }

    DisplaySettings saved = {};
    std::vector<std::vector<uint8_t>> entries;
};

// The text-entry widget's hook around a width measure gives its value back.
TEST(FontHook, HandsItsValueBack)
{
    EXPECT_EQ(FONT_hook(1), 1);
    EXPECT_EQ(FONT_hook(0), 0);
}

TEST_F(Fonts, LoadsAsBuilt)
{
    FontSpec desc = test_font();
    desc.lineheight = 4;
    int32_t slot = load(desc);
    ASSERT_EQ(slot, 0);
    EXPECT_EQ(FONT_slots[0].flags, FONT_INUSE);
    EXPECT_EQ(FONT_lineheight(slot), 4);
    EXPECT_EQ(FONT_textheight(slot, "A\nB\n"), 12);
    EXPECT_EQ(FONT_slots[0].widths['C' - 32], 7);
    EXPECT_EQ(FONT_slots[0].sheet, entries[0].data() + 224 + 512);
}

TEST_F(Fonts, EverySixteenthColourIsTransparent)
{
    int32_t slot = load(test_font());
    ASSERT_GE(slot, 0);
    const uint16_t* own = FONT_slots[slot].colours;
    for (uint32_t k = 0; k < 256; ++k) {
        uint16_t e = uint16_t(0x001F + k);
        uint16_t swapped = uint16_t(((e >> 10) & 0x1F) | ((e & 0x1F) << 10) | (e & 0x03E0));
        uint16_t expected = k % 16 == 0 ? swapped : uint16_t(swapped | 0x8000);
        ASSERT_EQ(own[k], expected) << k;
        ASSERT_EQ(FONT_slots[slot].displaycolours[k], expected) << k; // not a 16-bit display
    }
    EXPECT_EQ(own[0] & 0x8000, 0);
    EXPECT_EQ(own[16] & 0x8000, 0);
    EXPECT_EQ(own[0], 0x7C00); // red 0x1F moved to the top field, left transparent
}

TEST_F(Fonts, SixteenBitDisplayGetsItsOwnForm)
{
    DISP_settings.depth = 16;
    int32_t slot = load(test_font());
    ASSERT_GE(slot, 0);
    for (uint32_t k = 0; k < 256; ++k)
        ASSERT_EQ(FONT_slots[slot].displaycolours[k], IMG_displaycolour(&FONT_slots[slot].colours[k])) << k;
}

TEST_F(Fonts, RejectsMalformedEntriesAndFullSlots)
{
    FontSpec desc = test_font();
    std::vector<uint8_t> bytes = devdata::make_font(desc);
    EXPECT_EQ(FONT_loadbytes(1, bytes.data(), uint32_t(bytes.size() - 1)), -1); // sheet cut short
    EXPECT_EQ(FONT_loadbytes(1, bytes.data(), 100), -1);                        // no colour table
    std::vector<uint8_t> far = devdata::make_font(FontSpec{});
    far[212] = 0xF0, far[213] = 0xFF, far[214] = 0xFF, far[215] = 0xFF;
    EXPECT_EQ(FONT_loadbytes(1, far.data(), uint32_t(far.size())), -1);

    for (int32_t i = 0; i < FONT_SLOTS; ++i)
        EXPECT_EQ(load(test_font()), i);
    EXPECT_EQ(load(test_font()), -1);
    FONT_free(2);
    EXPECT_EQ(load(test_font()), 2);
    FONT_free(-1); // out-of-range slots are ignored
    FONT_setflags(FONT_SLOTS, 1);
    EXPECT_EQ(FONT_textwidth(-1, "A"), 0);
}

TEST_F(Fonts, GlyphLookup)
{
    FontSpec desc = test_font();
    int32_t slot = load(desc);
    EXPECT_EQ(FONT_glyph(slot, '!'), 0);
    EXPECT_EQ(FONT_glyph(slot, '~'), 93);
    EXPECT_EQ(FONT_glyph(slot, ' '), -1);
    EXPECT_EQ(FONT_glyph(slot, 127), -1);
    EXPECT_EQ(FONT_glyph(slot, 200), -1);
    desc.glyphcount = 40; // glyphs for '!' to 'H' only
    desc.glyphs = {};
    int32_t small = load(desc);
    EXPECT_EQ(FONT_glyph(small, 'H'), 39);
    EXPECT_EQ(FONT_glyph(small, 'I'), -1);
    EXPECT_EQ(FONT_kern('I' - 32, 'I' - 32, small), 0);
}

TEST_F(Fonts, TextWidths)
{
    int32_t slot = load(test_font());
    struct Case {
        const char* text;
        int32_t width;
    } cases[] = {
        {"", 0},         {"A", 5}, {"AB", 9}, // closes up by one
        {"A1", 10},                           // never kerned before a digit
        {"1A", 10},                           // nor after one
        {"CC", 15},                           // solid edges: kerning -1 spreads them
        {"AB\nC", 9},                         // the wider line
        {"AB\nCCC", 23},                      //
        {"A \x01", 11},                       // a character outside the table advances like a space
        {"A\x7f", 9},                         // 127 has a width but no glyph
        {"A\xc8", 8},                         //
        {"AE", 9},                            // light pixels count as empty
    };
    for (const Case& c : cases)
        EXPECT_EQ(FONT_textwidth(slot, c.text), c.width) << c.text;

    FONT_setflags(slot, FONT_STRICTKERN);
    EXPECT_EQ(FONT_textwidth(slot, "AE"), 10);
    FONT_kerning = 0;
    EXPECT_EQ(FONT_textwidth(slot, "AB"), 10);
}

TEST_F(Fonts, FixedSpacingAdvancesBySpace)
{
    FontSpec desc = test_font();
    desc.spacing = 0;
    int32_t slot = load(desc);
    EXPECT_EQ(FONT_textwidth(slot, "CC"), 7); // 3 + 3 + the solid pair's -1
    EXPECT_EQ(FONT_advance(slot, 'C'), 3);
}

TEST_F(Fonts, RendersHighNibbleFirst)
{
    int32_t slot = load(test_font());
    ASSERT_EQ(FONT_renderbytes(slot, "AB"), 16u * 4 / 2);
    uint8_t* pixels = FONT_render(slot, 10, 20, "AB", FONT_ALLOCATE, nullptr);
    ASSERT_NE(pixels, nullptr);
    // Row 0: A at 0 "####.", B at 4 (kerned) "..###".
    std::vector<uint8_t> row0(pixels, pixels + 8);
    EXPECT_EQ(row0, (std::vector<uint8_t>{0xFF, 0xFF, 0x00, 0xFF, 0xF0, 0, 0, 0}));
    // Row 3: A "##...", B "#####" from 4.
    std::vector<uint8_t> row3(pixels + 24, pixels + 32);
    EXPECT_EQ(row3, (std::vector<uint8_t>{0xFF, 0x00, 0xFF, 0xFF, 0xF0, 0, 0, 0}));
    EXPECT_LE(FONT_bounds.x, 10);
    EXPECT_GE(FONT_bounds.width, 16);
    MEM_free(0, pixels);

    // Each line gets its own rows; the caller's buffer is used when given.
    std::vector<uint8_t> buffer(FONT_renderbytes(slot, "A\nC"), 0xAA);
    ASSERT_EQ(buffer.size(), 8u * 8 / 2);
    EXPECT_EQ(FONT_render(slot, 0, 0, "A\nC", 0, buffer.data()), buffer.data());
    EXPECT_EQ(buffer[0], 0xFF);
    EXPECT_EQ(buffer[4 * 4 + 3], 0xF0); // C's seventh pixel on row 4
    EXPECT_EQ(buffer[4 * 4 - 1], 0x00);
}

// The front end's way in: a font archive on disc, opened and loaded by entry.
class FontArchive : public filetest::DriveT {
protected:
    void SetUp() override
    {
        DriveT::SetUp();
        // No folder in the command line: the program folder stays the current
        // one, T:\, as the other tests of this program expect.
        filetest::startheaparchives("pigskin3d.exe", false, 1 << 20, 256);
    }
    void TearDown() override
    {
        filetest::stopheaparchives(false, false);
        DriveT::TearDown();
    }
};

TEST_F(FontArchive, LoadsEntriesAndRejectsBadOnes)
{
    std::vector<uint8_t> cut = devdata::make_font(test_font());
    cut.resize(600);
    devdata::ArchiveImage image =
        devdata::make_archive({devdata::stored_member({1, 2}), devdata::packed_member(devdata::make_font(test_font())),
                               devdata::stored_member(cut), devdata::stored_member({})});
    put("fonts01.dat", image.bytes);
    ASSERT_EQ(FONT_openarchive(0, 0, 0, "fonts01.dat", 48), 4);
    ASSERT_NE(FONT_archive, ARC_NONE);
    EXPECT_EQ(FONT_load(0), -1); // too short for a font
    EXPECT_EQ(FONT_load(2), -1); // sheet cut off
    EXPECT_EQ(FONT_load(9), -1); // no such entry
    int32_t slot = FONT_load(1);
    ASSERT_EQ(slot, 0);
    EXPECT_EQ(FONT_slots[slot].entry, 1);
    EXPECT_EQ(FONT_textwidth(slot, "AB\nC"), 9);
    EXPECT_EQ(FONT_slots[slot].colours[32] & 0x8000, 0);
    FONT_closeall();
    EXPECT_EQ(FONT_slots[slot].flags, 0);
}

TEST(FontNumbers, Itoa)
{
    struct Case {
        int32_t value;
        const char* text;
    } cases[] = {
        {0, "0"},
        {7, "7"},
        {-45, "-45"},
        {999, "999"},
        {1000, "1,000"},
        {999999, "999,999"},
        {1000000, "1,000,000"},
        {1234567, "1,234,567"},
        {100000000, "100,000,000"},
        {-1234567, "-1,234,567"},
        {2147483647, "2,147,483,647"},
        {INT32_MIN, "-2,147,483,648"},
    };
    for (const Case& c : cases) {
        char buffer[FONT_ITOABYTES];
        FONT_itoa(c.value, buffer);
        EXPECT_STREQ(buffer, c.text) << c.value;
    }
}

TEST(FontNumbers, Atoi)
{
    EXPECT_EQ(FONT_atoi("0"), 0);
    EXPECT_EQ(FONT_atoi("-12"), -12);
    EXPECT_EQ(FONT_atoi("1234"), 1234);
    EXPECT_EQ(FONT_atoi("1a"), 10 + ('a' - '0'));
    EXPECT_EQ(FONT_atoi(""), 0);
    EXPECT_EQ(FONT_atoi("-"), 0);
    EXPECT_EQ(FONT_atoi("2147483647"), 2147483647);
}

} // namespace
