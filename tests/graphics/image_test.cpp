// Pixel formats and conversion: format names, the conversion paths (plain
// copies, palette tables, index maps, per-pixel), colour keys, the common
// area, 4-bit rows, the format distance, resampling and the display pixels.
#include "graphics/displaykind.h"
#include "graphics/image.h"
#include "graphics/palette.h"
#include "support/image_fixtures.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

using support::image_format;
using support::image_palette;
using support::image_palettised;
using support::TestImage;

// Runs the image routines on small hand-made pixels and compares the results with values worked
// out by hand. A test builds a PixelFormat from a name or a palette handle, then either passes raw
// rows to IMG_convertrow or wraps pixels in a TestImage, whose desc() is handed to IMG_convert or
// IMG_resample. Many destinations are filled with a marker byte first, so that a write outside the
// expected area shows up. Tests that need palettes or work memory run on this heap fixture, parser
// and colour-distance tests run without one, and the display tests at the end use a fixture that
// restores the globals they change.
class ImageTest : public support::GraphicsHeapTest {};

// Converts one pixel given and returned as a number. The bytes are laid out lowest first, so a
// 16-bit format reads the low two bytes of pixel.
uint32_t convert1(const char* from, const char* to, uint32_t pixel)
{
    // out starts as zeros because a 16-bit or 24-bit result fills only its first bytes; the others
    // must read as 0 in the number returned.
    uint8_t in[4], out[4] = {0, 0, 0, 0};
    for (int i = 0; i < 4; ++i)
        in[i] = static_cast<uint8_t>(pixel >> (8 * i));
    // EXPECT, not ASSERT: googletest's ASSERT macros return without a value, which a function
    // returning uint32_t cannot do.
    EXPECT_EQ(IMG_convertnamed(in, from, out, to, 1), 1);
    return out[0] | out[1] << 8 | out[2] << 16 | static_cast<uint32_t>(out[3]) << 24;
}

TEST(ImageFormat, NamesParseIntoMasks)
{
    // Channels are laid out from the highest bit down in the order of the name, so "b8 g8 r8" puts
    // red in the low byte. Case and spaces do not matter, even between a letter and its number.
    // Widths are decimal despite leading zeros: "r08g010" is 8 + 10 = 18 bits, with red at 0x3FF
    // << 10 cut to eight bits, 0x3FC00. A channel that is not named has mask 0.
    struct Case {
        const char* name;
        uint32_t bits, alpha, red, green, blue;
    } cases[] = {
        {"a1 r5 g5 b5", 16, 0x8000, 0x7C00, 0x03E0, 0x001F},
        {"A1R5G5B5", 16, 0x8000, 0x7C00, 0x03E0, 0x001F},
        {"   a1r5G5b5", 16, 0x8000, 0x7C00, 0x03E0, 0x001F},
        {"a 1 r 5  g 5 b 5  ", 16, 0x8000, 0x7C00, 0x03E0, 0x001F},
        {"r5 g6 b5", 16, 0, 0xF800, 0x07E0, 0x001F},
        {"a4 r4 g4 b4", 16, 0xF000, 0x0F00, 0x00F0, 0x000F},
        {"A8R8G8B8", 32, 0xFF000000, 0xFF0000, 0xFF00, 0xFF},
        {"R5G5B5", 15, 0, 0x7C00, 0x03E0, 0x001F},
        {"b8 g8 r8", 24, 0, 0xFF, 0xFF00, 0xFF0000},
        {"r08g010", 18, 0, 0x3FC00, 0x3FF, 0},
    };
    for (const Case& c : cases) {
        PixelFormat f = {};
        ASSERT_EQ(IMG_parseformat(&f, c.name), 1) << c.name;
        EXPECT_EQ(f.bits, c.bits) << c.name;
        EXPECT_EQ(f.kind, PF_MASKED) << c.name;
        EXPECT_EQ(f.alphamask, c.alpha) << c.name;
        EXPECT_EQ(f.redmask, c.red) << c.name;
        EXPECT_EQ(f.greenmask, c.green) << c.name;
        EXPECT_EQ(f.bluemask, c.blue) << c.name;
        EXPECT_EQ(f.colourkey, 0u);
        // The record was zeroed before the call, so -1 can only come from the parser, which marks
        // a masked format as having no palette.
        EXPECT_EQ(f.palette, -1);
    }
}

TEST(ImageFormat, MalformedNamesAreRefusedAndWriteNothing)
{
    // Refused are empty names, unknown letters, a letter without a number, a number without a
    // letter, separators other than a space (the tab too), a channel named twice and more than 32
    // bits, whether in one channel ("r33") or in the sum ("r20 g20" is 40).
    const char* refused[] = {"",      "   ",       "x1 r5", "a r5", "r5 g",       "r5-g5",  "r5\tg5",
                             "r5 r5", "a8r8g8b8x", "r33",   "5r5",  "a1r5g5b5a1", "r20 g20"};
    for (const char* name : refused) {
        PixelFormat f;
        // The fill makes a partly written record visible: bits must still read 0xABABABAB after a
        // refusal, so a caller's old format survives a bad name.
        std::memset(&f, 0xAB, sizeof f);
        EXPECT_EQ(IMG_parseformat(&f, name), 0) << '"' << name << '"';
        EXPECT_EQ(f.bits, 0xABABABABu) << name;
    }
    PixelFormat f;
    EXPECT_EQ(IMG_parseformat(nullptr, "r5g6b5"), 0);
    EXPECT_EQ(IMG_parseformat(&f, nullptr), 0);
    uint8_t out[2] = {7, 7};
    uint8_t in[2] = {0xFF, 0xFF};
    // The source name is good and the destination name is not, so the failure has to be found
    // before a pixel is written.
    EXPECT_EQ(IMG_convertnamed(in, "a1 r5 g5 b5", out, "a1 q5", 1), 0);
    EXPECT_EQ(out[0], 7);
}

TEST(ImageFormat, EqualityLooksAtBitsKindAndMasksOnly)
{
    PixelFormat a = image_format("a1 r5 g5 b5");
    PixelFormat b = a;
    b.colourkey = 5;
    // Neither the key flag nor the key value counts, so formats that differ only in keying are
    // equal and may be copied without conversion only if the caller handles the key itself.
    b.kind |= PF_COLOURKEY;
    b.palette = 3;
    EXPECT_EQ(IMG_formatsequal(&a, &b), 1);
    b.alphamask = 0;
    EXPECT_EQ(IMG_formatsequal(&a, &b), 0);
    // The palette handles 1 and 2 are not compared either: two 8-bit palettised formats are equal
    // although their indices may mean different colours. Code that needs the same colours must
    // compare the handles as well.
    PixelFormat p8 = image_palettised(8, 1), q8 = image_palettised(8, 2);
    EXPECT_EQ(IMG_formatsequal(&p8, &q8), 1);
    PixelFormat p4 = image_palettised(4, 1);
    EXPECT_EQ(IMG_formatsequal(&p8, &p4), 0);
    EXPECT_EQ(IMG_formatsequal(&a, nullptr), 0);
    EXPECT_EQ(IMG_formatsequal(&a, &a), 1);
}

// Channels move by their top bits only: no rounding, no bit replication.
TEST_F(ImageTest, MaskedConversionTable)
{
    // In 0x8421 each five-bit channel is 1, which becomes 1 << 3 = 0x08, and the alpha bit becomes
    // 0x80, not 0xFF. Going down, 0x7F >> 3 = 15 in each channel gives 0xBDEF with the alpha bit,
    // while alpha 0x7F loses its bit because only the top one is kept. A source without an alpha
    // channel counts as opaque, so "r8 g8 b8" gives alpha 0xFF.
    struct Case {
        const char *from, *to;
        uint32_t in, out;
    } cases[] = {
        {"a1 r5 g5 b5", "a8 r8 g8 b8", 0xFFFF, 0x80F8F8F8}, {"a1 r5 g5 b5", "a8 r8 g8 b8", 0x7FFF, 0x00F8F8F8},
        {"a1 r5 g5 b5", "a8 r8 g8 b8", 0x8421, 0x80080808}, {"a8 r8 g8 b8", "a1 r5 g5 b5", 0x80F8F8F8, 0xFFFF},
        {"a8 r8 g8 b8", "a1 r5 g5 b5", 0xFF7F7F7F, 0xBDEF}, {"a8 r8 g8 b8", "a1 r5 g5 b5", 0x7FFFFFFF, 0x7FFF},
        {"a8 r8 g8 b8", "r5 g6 b5", 0x00FF0000, 0xF800},    {"r5 g6 b5", "a8 r8 g8 b8", 0xFFFF, 0xFFF8FCF8},
        {"a8 r8 g8 b8", "a4 r4 g4 b4", 0x12345678, 0x1357}, {"a4 r4 g4 b4", "a8 r8 g8 b8", 0xF888, 0xF0808080},
        {"r5 g5 b5", "a8 r8 g8 b8", 0x7FFF, 0xFFF8F8F8},    {"a8 r8 g8 b8", "r5 g5 b5", 0xFFFFFFFF, 0x7FFF},
        {"r8 g8 b8", "a8 r8 g8 b8", 0x123456, 0xFF123456},  {"a8 r8 g8 b8", "b8 g8 r8", 0x00123456, 0x563412},
    };
    for (const Case& c : cases)
        EXPECT_EQ(convert1(c.from, c.to, c.in), c.out) << c.from << " -> " << c.to << " " << std::hex << c.in;
}

TEST_F(ImageTest, ColourKeysGiveAndTakeTransparency)
{
    // A keyed masked source: the key pixel has alpha 0, others their alpha.
    PixelFormat keyed565 = image_format("r5 g6 b5");
    keyed565.kind |= PF_COLOURKEY;
    keyed565.colourkey = 0xF81F;
    PixelFormat f8888 = image_format("a8 r8 g8 b8");
    // The second pixel differs from the key in blue's lowest bit alone, so the key is compared
    // over the whole pixel. Its blue of 30 becomes 30 << 3 = 0xF0. The key pixel keeps its colour
    // and loses just the alpha.
    uint16_t in[2] = {0xF81F, 0xF81E};
    uint32_t out[2] = {};
    ASSERT_EQ(IMG_convertrow(in, &keyed565, out, &f8888, 2), 1);
    EXPECT_EQ(out[0], 0x00F800F8u);
    EXPECT_EQ(out[1], 0xFFF800F0u);

    // Alpha 0 into a keyed destination gives the destination key.
    PixelFormat keyed1555 = image_format("a1 r5 g5 b5");
    keyed1555.kind |= PF_COLOURKEY;
    keyed1555.colourkey = 0x0001;
    // The first pixel is white with alpha 0: its colour is dropped and the key 0x0001 is written
    // in its place. Opaque black gives 0x8000, which differs from the key.
    uint32_t argb[2] = {0x00FFFFFF, 0xFF000000};
    uint16_t px[2] = {};
    ASSERT_EQ(IMG_convertrow(argb, &f8888, px, &keyed1555, 2), 1);
    EXPECT_EQ(px[0], 0x0001);
    EXPECT_EQ(px[1], 0x8000);

    // A palettised source's key index loses its alpha.
    PaletteHandle pal = image_palette({0xFF102030, 0xFF405060});
    PixelFormat p8 = image_palettised(8, pal);
    p8.kind |= PF_COLOURKEY;
    p8.colourkey = 1;
    uint8_t idx[2] = {0, 1};
    // This destination has no key, so transparency can only show in the alpha bit. Index 0 gives
    // 0x8886 and index 1, the key, gives 0x214C: its colour is converted, but bit 15 is clear.
    PixelFormat f1555 = image_format("a1 r5 g5 b5");
    ASSERT_EQ(IMG_convertrow(idx, &p8, px, &f1555, 2), 1);
    EXPECT_EQ(px[0], 0x8000 | (0x10 >> 3) << 10 | (0x20 >> 3) << 5 | (0x30 >> 3));
    EXPECT_EQ(px[1], (0x40 >> 3) << 10 | (0x50 >> 3) << 5 | (0x60 >> 3));
}

TEST_F(ImageTest, OnlyTheCommonAreaIsConverted)
{
    PixelFormat f8888 = image_format("a8 r8 g8 b8");
    PixelFormat f1555 = image_format("a1 r5 g5 b5");
    // The source is larger in both directions and has a different row length, so a conversion that
    // took the size from the source or walked both images with one pitch would write in the wrong
    // places.
    TestImage wide(f8888, 5, 4);
    for (uint32_t y = 0; y < 4; ++y)
        for (uint32_t x = 0; x < 5; ++x)
            wide.set(x, y, 0xFFFFFFFF);
    TestImage small(f1555, 3, 2, 10, 0x11); // pitch 10: 4 bytes of padding per row
    ImageDesc in = wide.desc(), out = small.desc();
    ASSERT_EQ(IMG_convert(&in, &out), 1);
    for (uint32_t y = 0; y < 2; ++y) {
        for (uint32_t x = 0; x < 3; ++x)
            EXPECT_EQ(small.get(x, y), 0xFFFFu);
        // Three 16-bit pixels fill bytes 0 to 5 of a row; bytes 6 to 9 belong to the pitch and
        // must keep the 0x11 fill.
        for (uint32_t b = 6; b < 10; ++b)
            EXPECT_EQ(small.bytes[y * 10 + b], 0x11) << "padding of row " << y;
    }

    // A smaller source leaves the rest of a larger destination alone.
    TestImage big(f1555, 4, 3, 0, 0x22);
    // The earlier destination is now the source, with its pitch of 10, and holds 0xFFFF in its 3 x
    // 2 pixels. The 0x2222 expected elsewhere is the fill of the larger image.
    ImageDesc in2 = small.desc(), out2 = big.desc();
    ASSERT_EQ(IMG_convert(&in2, &out2), 1);
    for (uint32_t y = 0; y < 3; ++y)
        for (uint32_t x = 0; x < 4; ++x)
            EXPECT_EQ(big.get(x, y), (x < 3 && y < 2) ? 0xFFFFu : 0x2222u) << x << "," << y;
}

TEST_F(ImageTest, FourBitRowsOfOddWidth)
{
    // Sixteen different greys: each colour has a single exact match, so an index converts to
    // itself and the results can be read as pixel numbers.
    PaletteHandle pal =
        image_palette({0xFF000000, 0xFF111111, 0xFF222222, 0xFF333333, 0xFF444444, 0xFF555555, 0xFF666666, 0xFF777777,
                       0xFF888888, 0xFF999999, 0xFFAAAAAA, 0xFFBBBBBB, 0xFFCCCCCC, 0xFFDDDDDD, 0xFFEEEEEE, 0xFFFFFFFF});
    // Reading: the last byte of a row holds one pixel, in its high nibble.
    TestImage four(image_palettised(4, pal), 3, 2, 0, 0);
    // Each row takes two bytes. In 0x3F the 3 is the third pixel and the F is unused; it must not
    // appear in the 8-bit result.
    four.bytes = {0x12, 0x3F, 0x45, 0x6F};
    TestImage eight(image_palettised(8, pal), 3, 2, 0, 0xEE);
    ImageDesc in = four.desc(), out = eight.desc();
    ASSERT_EQ(IMG_convert(&in, &out), 1);
    EXPECT_EQ(eight.bytes, (std::vector<uint8_t>{1, 2, 3, 4, 5, 6}));

    // Writing: the other nibble of the last byte is kept.
    TestImage back(image_palettised(4, pal), 3, 2, 0, 0xAA);
    // The third pixel of each row replaces the high nibble of 0xAA, giving 0x3A and 0x6A. Writing
    // the low nibble as well would spoil a neighbour when the row is part of a wider picture.
    ImageDesc in2 = eight.desc(), out2 = back.desc();
    ASSERT_EQ(IMG_convert(&in2, &out2), 1);
    EXPECT_EQ(back.bytes, (std::vector<uint8_t>{0x12, 0x3A, 0x45, 0x6A}));

    // The plain copy of equal formats keeps it too.
    TestImage copy(image_palettised(4, pal), 3, 2, 0, 0xAA);
    // The unused nibble is F in the source and A in the destination, so a copy of whole bytes
    // would show as 0x3F instead of 0x3A.
    ImageDesc in3 = four.desc(), out3 = copy.desc();
    ASSERT_EQ(IMG_convert(&in3, &out3), 1);
    EXPECT_EQ(copy.bytes, (std::vector<uint8_t>{0x12, 0x3A, 0x45, 0x6A}));
}

// The picture's 16 colours go into a page palette slot at entries 32..47; a
// colour that also sits outside the slot is not taken from there.
TEST_F(ImageTest, PalettisedSourceIntoASlotAtEntry32)
{
    std::vector<uint32_t> colours;
    // Red grows by 16 a step, so no two entries are alike and a search within the slot has one
    // exact answer for each index.
    for (uint32_t i = 0; i < 16; ++i)
        colours.push_back(0xFF000000 | (i * 16) << 16 | (255 - i * 16) << 8 | (i * 7));
    PaletteHandle source = image_palette(colours);
    PaletteHandle page = PAL_new(256);
    ASSERT_GE(page, 0);
    ASSERT_EQ(PAL_copyentries(source, page, 0, 32, 16), 1);
    // Entry 5 now holds the same colour as entry 35. A search over the whole page would meet 5
    // first; the pixel with index 3 must still become 32 + 3 = 35.
    static_cast<uint32_t*>(PAL_get(page)->entries)[5] = colours[3];

    PixelFormat pageformat = image_palettised(8, page);
    pageformat.kind |= PF_OFFSET | PF_COLOURKEY;
    // offset and count bound the search to entries 32 to 47, and the index written is counted from
    // the start of the page, not from the start of the slot.
    pageformat.offset = 32;
    pageformat.count = 16;
    TestImage in(image_palettised(4, source), 16, 1);
    for (uint32_t x = 0; x < 16; ++x)
        in.set(x, 0, x);
    TestImage out(pageformat, 16, 1);
    ImageDesc a = in.desc(), b = out.desc();
    ASSERT_EQ(IMG_convert(&a, &b), 1);
    for (uint32_t x = 0; x < 16; ++x)
        EXPECT_EQ(out.get(x, 0), 32 + x);
}

TEST_F(ImageTest, IndexMapKeysAndPassThrough)
{
    PaletteHandle source = image_palette({0xFF000000, 0xFF00FF00, 0xFFFF0000});
    PaletteHandle dest = image_palette({0xFF00FF00, 0xFFFF0000, 0xFF000000, 0xFF010000});
    PixelFormat in = image_palettised(8, source);
    in.kind |= PF_COLOURKEY;
    in.colourkey = 0;
    PixelFormat out = image_palettised(8, dest);
    out.kind |= PF_COLOURKEY;
    out.colourkey = 2;
    uint8_t pixels[4] = {0, 1, 2, 7};
    uint8_t result[4] = {};
    ASSERT_EQ(IMG_convertrow(pixels, &in, result, &out, 4), 1);
    // Black is the key on both sides; the opaque colours find their match;
    // index 7 lies beyond the source palette and shows as opaque black,
    // which may not take the transparent entry 2 and goes to the nearest, 3.
    EXPECT_EQ(result[0], 2);
    EXPECT_EQ(result[1], 0);
    EXPECT_EQ(result[2], 1);
    EXPECT_EQ(result[3], 3);
    EXPECT_EQ(static_cast<uint32_t*>(PAL_get(dest)->entries)[2], 0xFF000000u) << "the key entry is left as it was";

    // With PF_PASSINDEX the indices are copied without a look at either palette. Matching would
    // turn index 0 into 2, and index 7 lies beyond both palettes, yet both come through as they
    // are.
    in.kind |= PF_PASSINDEX;
    in.kind &= ~PF_COLOURKEY;
    ASSERT_EQ(IMG_convertrow(pixels, &in, result, &out, 4), 1);
    EXPECT_EQ(result[0], 0);
    EXPECT_EQ(result[3], 7);
}

TEST_F(ImageTest, MaskedIntoPalettisedTakesTheFirstNearest)
{
    PaletteHandle dest = image_palette({0xFF808080, 0xFF000000, 0xFF000000, 0xFFFFFFFF});
    PixelFormat out = image_palettised(8, dest);
    PixelFormat in = image_format("a8 r8 g8 b8");
    // Black matches entries 1 and 2 equally and must take 1. 0xF0 is 15 away from white, so it
    // goes to entry 3; 0x70 is 16 away from the grey 0x80 but 112 from black, so it goes to entry
    // 0.
    uint32_t pixels[3] = {0xFF000000, 0xFFF0F0F0, 0xFF707070};
    uint8_t result[3] = {};
    ASSERT_EQ(IMG_convertrow(pixels, &in, result, &out, 3), 1);
    EXPECT_EQ(result[0], 1);
    EXPECT_EQ(result[1], 3);
    EXPECT_EQ(result[2], 0);
}

// 16 x 16 pixels take the per-pixel path, 17 x 16 the 16-bit table; both agree.
TEST_F(ImageTest, PaletteTableAndPerPixelPathAgree)
{
    std::vector<uint32_t> colours;
    // Every third entry from 0 on has alpha 0, the others are opaque, so transparency reaches the
    // result both through alpha and through the key index. Index 7 is opaque by this rule (7 % 3
    // is 1), which leaves its transparency to the key alone.
    for (uint32_t i = 0; i < 256; ++i)
        colours.push_back((i % 3 ? 0xFF000000u : 0x00000000u) | (i * 0x010307) % 0x1000000);
    PaletteHandle pal = image_palette(colours);
    PixelFormat in = image_palettised(8, pal);
    in.kind |= PF_COLOURKEY;
    in.colourkey = 7;
    PixelFormat out = image_format("a1 r5 g5 b5");
    out.kind |= PF_COLOURKEY;
    out.colourkey = 0x1234;

    std::vector<uint16_t> single(256);
    std::vector<uint8_t> indices(256);
    for (uint32_t i = 0; i < 256; ++i)
        indices[i] = static_cast<uint8_t>(i);
    // Each index is converted alone, as a row of one pixel. These 256 results are the reference
    // for both image sizes below, and a few of them are checked by hand first so that the
    // reference itself is held to known values.
    for (uint32_t i = 0; i < 256; ++i)
        ASSERT_EQ(IMG_convertrow(&indices[i], &in, &single[i], &out, 1), 1);
    EXPECT_EQ(single[7], 0x1234) << "key index";
    EXPECT_EQ(single[0], 0x1234) << "alpha 0";
    EXPECT_EQ(single[1], 0x8000) << "0x010307 keeps no bit in five";
    EXPECT_EQ(single[20], 0x8000 | (0x14 >> 3) << 10 | (0x3C >> 3) << 5 | (0x8C >> 3)) << "colour 0x143C8C";

    for (uint32_t width : {16u, 17u}) {
        TestImage src(in, width, 16);
        // The pattern mixes the indices across rows and columns; x 1, y 2 gives 31 + 34 = 65. The
        // comparison reads the index back from the source, so it does not depend on the formula.
        for (uint32_t y = 0; y < 16; ++y)
            for (uint32_t x = 0; x < width; ++x)
                src.set(x, y, (x * 31 + y * 17) & 0xFF);
        TestImage dst(out, width, 16);
        ImageDesc a = src.desc(), b = dst.desc();
        ASSERT_EQ(IMG_convert(&a, &b), 1);
        for (uint32_t y = 0; y < 16; ++y)
            for (uint32_t x = 0; x < width; ++x)
                ASSERT_EQ(dst.get(x, y), single[src.get(x, y)]) << width << ": " << x << "," << y;
    }
}

TEST_F(ImageTest, RefusalsLeaveTheDestinationAlone)
{
    PaletteHandle pal = image_palette({0xFF000000});
    PixelFormat f1555 = image_format("a1 r5 g5 b5");
    PixelFormat nopalette = image_palettised(8, -1);
    PixelFormat unknown = image_palettised(8, 999);
    PixelFormat twelve = f1555;
    // The masks stay those of 1-5-5-5 and only the pixel size is changed, so the refusal comes
    // from the size.
    twelve.bits = 12;
    PixelFormat good8 = image_palettised(8, pal);
    uint8_t in[4] = {0, 0, 0, 0};
    uint8_t out[4] = {9, 9, 9, 9};
    EXPECT_EQ(IMG_convertrow(in, &nopalette, out, &f1555, 1), 0);
    EXPECT_EQ(IMG_convertrow(in, &unknown, out, &f1555, 1), 0);
    EXPECT_EQ(IMG_convertrow(in, &f1555, out, &nopalette, 1), 0);
    EXPECT_EQ(IMG_convertrow(in, &twelve, out, &f1555, 1), 0);
    EXPECT_EQ(IMG_convertrow(in, &f1555, out, &twelve, 1), 0);
    EXPECT_EQ(IMG_convertrow(nullptr, &f1555, out, &f1555, 1), 0);
    EXPECT_EQ(IMG_convertrow(in, nullptr, out, &f1555, 1), 0);
    EXPECT_EQ(IMG_convertrow(in, &good8, nullptr, &f1555, 1), 0);
    EXPECT_EQ(IMG_convert(nullptr, nullptr), 0);
    EXPECT_EQ(out[0], 9);
    EXPECT_EQ(out[1], 9);
    // The same buffers work with a good palette, so the refusals above came from the formats and
    // pointers. Index 0 is opaque black, 0x8000, whose high byte is stored second.
    EXPECT_EQ(IMG_convertrow(in, &good8, out, &f1555, 1), 1);
    EXPECT_EQ(out[1], 0x80);
}

TEST(ImageColour, NearestWeighsGreenOverRedOverBlue)
{
    // Red, green and blue each differ from black by a small step chosen to separate the weights 2,
    // 4 and 1. With the first two entries alone blue wins, 9 against 16. Entry 3 repeats entry 2
    // to show that the lower index is kept.
    const uint32_t entries[] = {0xFF000003, 0xFF000200, 0xFF020000, 0xFF020000};
    EXPECT_EQ(IMG_nearestcolour(0xFF000000, entries, 4), 2u) << "2 dR^2 = 8 beats dB^2 = 9 and 4 dG^2 = 16";
    EXPECT_EQ(IMG_nearestcolour(0xFF000000, entries, 2), 0u);
    EXPECT_EQ(IMG_nearestcolour(0xFF000200, entries, 4), 1u) << "an exact match";
    EXPECT_EQ(IMG_nearestcolour(0x00000000, entries, 4), 2u) << "alpha counts too; the first of equals wins";
    // An empty list also gives 0, so a caller cannot tell it from a match at entry 0 and has to
    // check the count itself.
    EXPECT_EQ(IMG_nearestcolour(0xFF000000, entries, 0), 0u);
}

TEST_F(ImageTest, FormatDistanceTable)
{
    PaletteHandle pal = image_palette({0xFF0F0F0F, 0xFFFFFFFF});
    PixelFormat f1555 = image_format("a1 r5 g5 b5"), f565 = image_format("r5 g6 b5"),
                f4444 = image_format("a4 r4 g4 b4"), f8888 = image_format("a8 r8 g8 b8"),
                f332 = image_format("r2 g2 b2"), a8rgb2 = image_format("a8 r2 g2 b2");
    // The candidate has no palette, unlike the source: a palettised record is judged before a page
    // is chosen for it. A source whose palette cannot be found is refused, as the case with handle
    // 77 shows.
    PixelFormat p8 = image_palettised(8, pal), page8 = image_palettised(8, -1);
    PixelFormat p8keyed = p8;
    p8keyed.kind |= PF_COLOURKEY;
    PixelFormat p8unknown = image_palettised(8, 77);
    PixelFormat alpha4444 = f4444;
    alpha4444.kind |= PF_ALPHA;
    PixelFormat alpha332 = f332;
    alpha332.kind |= PF_ALPHA;
    PixelFormat p8alpha = p8;
    p8alpha.kind |= PF_ALPHA;
    // A lower score is a better fit, 0 is an exact one and 0xFFFFFFFF rules the candidate out. Two
    // 8-bit palettised formats score 256, not 0, although IMG_formatsequal calls them equal. A
    // keyed palette source cannot go to a masked candidate without alpha, and a source marked
    // PF_ALPHA cannot go to a palettised one. The 14-bit a8rgb2 is refused for the 6-bit f332
    // unless the source is marked PF_ALPHA; then it scores 3584 / 6 = 597.
    struct Case {
        const char* what;
        const PixelFormat *s, *c;
        uint32_t score;
    } cases[] = {
        {"equal", &f1555, &f1555, 0},
        {"fewer bits", &f8888, &f565, 0xFFFFFFFF},
        {"more than 16 bits", &f565, &f8888, 0xFFFFFFFF},
        {"green 6 into 5", &f565, &f1555, 302290},
        {"green 6 into 4", &f565, &f4444, 100934},
        {"alpha 4 into 0", &f4444, &f565, 7864576},
        {"alpha 4 into 1", &f4444, &f1555, 256},
        {"alpha-heavy candidate", &f332, &a8rgb2, 0xFFFFFFFF},
        {"alpha-heavy candidate for an alpha source", &alpha332, &a8rgb2, (256 * 14) / 6},
        {"palette cut to 5-6-5", &p8, &f565, 661094},
        {"keyed palette without alpha", &p8keyed, &f565, 0xFFFFFFFF},
        {"keyed palette with alpha", &p8keyed, &f1555, 918016},
        {"unknown palette", &p8unknown, &f565, 0xFFFFFFFF},
        {"palette into palette", &p8, &page8, 256},
        {"masked into palette", &f332, &page8, 87722},
        {"fewer bits for an alpha source", &alpha4444, &page8, 0xFFFFFFFF},
        {"alpha palette into palette", &p8alpha, &page8, 0xFFFFFFFF},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IMG_formatdistance(c.s, c.c), c.score) << c.what;
}

// A texture-format choice: the first record, replaced only by a strictly
// lower distance, stopping at 0.
TEST_F(ImageTest, FormatDistancePicksTheExpectedRecord)
{
    PaletteHandle pal = image_palette({0xFF0F0F0F, 0xFFFFFFFF});
    std::vector<PixelFormat> list = {image_format("r5 g6 b5"), image_format("a1 r5 g5 b5"), image_format("a4 r4 g4 b4"),
                                     image_palettised(8, -1)};
    // The strict comparison makes the earlier record win a tie, so the order of the list matters.
    // If every record is ruled out the result is still 0, since nothing is lower than the starting
    // score.
    auto choose = [&](const PixelFormat& source) {
        size_t best = 0;
        uint32_t bestscore = IMG_formatdistance(&source, &list[0]);
        for (size_t i = 1; i < list.size() && bestscore != 0; ++i) {
            uint32_t score = IMG_formatdistance(&source, &list[i]);
            if (score < bestscore) best = i, bestscore = score;
        }
        return best;
    };
    EXPECT_EQ(choose(image_format("a1 r5 g5 b5")), 1u);
    EXPECT_EQ(choose(image_format("r5 g6 b5")), 0u);
    PixelFormat p8 = image_palettised(8, pal);
    // The table above gives this source 661094 for 5-6-5 and 256 for the palettised record, so the
    // last entry replaces the earlier ones.
    EXPECT_EQ(choose(p8), 3u) << "an 8-bit palette fits the palettised record";
    p8.kind |= PF_COLOURKEY;
    EXPECT_EQ(choose(p8), 3u);
    PixelFormat alpha4 = image_format("a4 r4 g4 b4");
    alpha4.kind |= PF_ALPHA;
    EXPECT_EQ(choose(alpha4), 2u);
    list.erase(list.begin()); // without 5-6-5, a 5-6-5 source loses least green in 4-4-4-4
    // The records have moved down by one, so index 1 is now 4-4-4-4: its 100934 beats the 302290
    // of 1-5-5-5 at index 0.
    EXPECT_EQ(choose(image_format("r5 g6 b5")), 1u);
}

TEST_F(ImageTest, ResampleHalvesPowerOfTwoImagesByLanes)
{
    PixelFormat f8888 = image_format("a8 r8 g8 b8");
    TestImage src(f8888, 4, 4);
    for (uint32_t y = 0; y < 4; ++y)
        for (uint32_t x = 0; x < 4; ++x)
            src.set(x, y, 0x01030507);
    // The upper right 2 x 2 block becomes white and the rest stays at 0x01030507, so each result
    // pixel comes from four equal pixels and any change is the loss of the averaging itself.
    src.set(2, 0, 0xFFFFFFFF);
    src.set(3, 0, 0xFFFFFFFF);
    src.set(2, 1, 0xFFFFFFFF);
    src.set(3, 1, 0xFFFFFFFF);
    TestImage dst(f8888, 2, 2);
    ImageDesc a = src.desc(), b = dst.desc();
    IMG_resample(&a, &b);
    EXPECT_EQ(dst.get(0, 0), 0x00020406u) << "odd lanes lose one";
    // 0xFF comes out as 0xFE, as when two halves cut to 0x7F are added. A plain white image
    // therefore darkens by one in each lane.
    EXPECT_EQ(dst.get(1, 0), 0xFEFEFEFEu);
    EXPECT_EQ(dst.get(0, 1), 0x00020406u);
}

TEST_F(ImageTest, ResampleWeighsByAreaOtherwise)
{
    PixelFormat f8888 = image_format("a8 r8 g8 b8");
    TestImage src(f8888, 3, 3);
    // The values sit in the blue lane with full alpha, so each expected pixel is one weighted
    // mean. Three pixels into two is no halving, which takes the lane path out of play.
    uint32_t v[3][3] = {{0, 90, 180}, {9, 99, 255}, {30, 60, 3}};
    for (uint32_t y = 0; y < 3; ++y)
        for (uint32_t x = 0; x < 3; ++x)
            src.set(x, y, 0xFF000000 | v[y][x]);
    TestImage dst(f8888, 2, 2);
    ImageDesc a = src.desc(), b = dst.desc();
    IMG_resample(&a, &b);
    // Weights in a 6 x 6 grid: corners 2 x 2, edges 2 x 1, the middle 1 x 1.
    auto mean = [](uint32_t sum) { return (2 * sum + 9) / 18; };
    EXPECT_EQ(dst.get(0, 0), 0xFF000000 | mean(4 * 0 + 2 * 90 + 2 * 9 + 99));
    EXPECT_EQ(dst.get(1, 0), 0xFF000000 | mean(4 * 180 + 2 * 90 + 2 * 255 + 99));
    EXPECT_EQ(dst.get(0, 1), 0xFF000000 | mean(4 * 30 + 2 * 60 + 2 * 9 + 99));
    EXPECT_EQ(dst.get(1, 1), 0xFF000000 | mean(4 * 3 + 2 * 60 + 2 * 255 + 99));

    // Other formats go through 8-8-8-8 and back.
    PixelFormat f1555 = image_format("a1 r5 g5 b5");
    TestImage s16(f1555, 2, 2), d16(f1555, 1, 1);
    // 0xFC00 is opaque full red, 31 << 3 = 248 in eight bits, and 0x8000 is opaque black. The mean
    // of 124 is cut to 15 on the way back, so the result is 0xBC00; the alpha bit survives because
    // all four pixels have it.
    s16.set(0, 0, 0xFC00);
    s16.set(1, 0, 0xFC00);
    s16.set(0, 1, 0x8000);
    s16.set(1, 1, 0x8000);
    ImageDesc c = s16.desc(), d = d16.desc();
    IMG_resample(&c, &d);
    EXPECT_EQ(d16.get(0, 0), 0x8000u | (0x7C >> 3) << 10) << "red 248 and 0 average to 124";
}

TEST_F(ImageTest, ResampleWithoutWorkMemoryDoesNothing)
{
    PixelFormat f8888 = image_format("a8 r8 g8 b8");
    TestImage src(f8888, 1024, 1024, 0, 0x40); // 4 MB of work image cannot fit the 4 MB heap
    TestImage dst(f8888, 2, 2, 0, 0x77);
    ImageDesc a = src.desc(), b = dst.desc();
    IMG_resample(&a, &b);
    // The source is filled with 0x40, so any resampled pixel would differ from the 0x77 fill. The
    // call returns nothing this test could check; the untouched pixel is the only sign.
    EXPECT_EQ(dst.get(0, 0), 0x77777777u);
}

// Sets up a 5-6-5 display for each test. The channel layout, the transparent pixel and the display
// kind are globals, so they are saved before the change and put back afterwards; otherwise later
// tests in the same program would see this layout.
class DisplayPixels : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved_channels = IMG_channels;
        saved_transparent = IMG_transparent;
        saved_kind = DISP_kind;
        // This call also recomputes IMG_transparent from the masks, so both values have to be
        // saved before it.
        IMG_setdisplaychannels(0xF800, 0x07E0, 0x001F);
    }
    void TearDown() override
    {
        IMG_channels = saved_channels;
        IMG_transparent = saved_transparent;
        DISP_kind = saved_kind;
    }
    DisplayChannels saved_channels{};
    uint16_t saved_transparent = 0;
    uint8_t saved_kind = 0;
};

TEST_F(DisplayPixels, ConvertBetween1555AndA565Display)
{
    EXPECT_EQ(IMG_channels.greentop, 10u);
    // 0xD417 has red 21, green 0 and blue 23; 21 << 11 is 0xA800, and with blue 0x17 that makes
    // 0xA817.
    EXPECT_EQ(IMG_transparent, 0xA817) << "0xD417 placed into 5-6-5";
    EXPECT_EQ(IMG_getkeycolour(), 0xA817);
    EXPECT_EQ(IMG_from1555(0x7FFF), 0xA817) << "no bit 15: transparent";
    EXPECT_EQ(IMG_from1555(0xFFFF), 0xFFDF) << "green's lowest bit stays 0";
    EXPECT_EQ(IMG_to1555(0xFFDF), 0xFFFF);
    // Green drops from six bits to five on the way back, so 0xFFDF and 0xFFFF both become 0xFFFF:
    // the two conversions are not exact inverses.
    EXPECT_EQ(IMG_to1555(0xFFFF), 0xFFFF);
    EXPECT_EQ(IMG_to1555(0xA817), 0x5417) << "the transparent pixel has no bit 15";
    // The colour has blue in the third byte and red in the lowest, and the top byte 0xAA is
    // ignored. Red 0x40 >> 3 = 8 at bit 11, green 0x80 >> 2 = 32 at bit 5 and blue 31 add up to
    // 0x441F.
    EXPECT_EQ(IMG_fromrgb(0xAAFF8040), 0x441F) << "red 0x40, green 0x80, blue 0xFF";

    const uint16_t colour = 0x801F;
    // For the 2D kind the colour is turned into a display pixel, so opaque blue 0x801F loses its
    // alpha bit. For Direct3D the 1-5-5-5 value passes unchanged.
    DISP_kind = DISP_KIND_2D;
    EXPECT_EQ(IMG_displaycolour(&colour), 0x001F);
    DISP_kind = DISP_KIND_DIRECT3D;
    EXPECT_EQ(IMG_displaycolour(&colour), 0x801F);
    EXPECT_EQ(IMG_displaycolour(nullptr), 0);

    // With a 5-5-5 layout the display pixel has no room for bit 15: red 21 moves to bit 10, and
    // 0xD417 becomes 0x5417. The transparent pixel changes with the layout, so a value kept from
    // before the call is stale.
    IMG_setdisplaychannels(0x7C00, 0x03E0, 0x001F);
    EXPECT_EQ(IMG_transparent, 0x5417);
    EXPECT_EQ(IMG_from1555(0xD417), 0x5417);
    EXPECT_EQ(IMG_fromrgb(0x00FF8040), 0x221F);
}

} // namespace
