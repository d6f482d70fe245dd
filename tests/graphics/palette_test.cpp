// Palettes: handles and references, creation from other entry formats, the
// edits (scale, blend, copy, unique key, colour records), and the 8-bit
// display palette's shade, contrast, blend and dither tables.
#include "graphics/image.h"
#include "graphics/palette.h"
#include "platform/heap.h"
#include "support/image_fixtures.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using support::image_palette;

// Checks palettes in two halves. The first works on palettes reached through handles: they are
// created or converted to 32-bit entries, edited by range, and read back through entries(). The
// second fills a 256-entry display palette with a few chosen colours, builds the lookup tables
// from it and compares single cells with values worked out by hand. Those tables are globals that
// outlive a test, so a test builds the ones it needs before reading them. Tests that need heap
// memory derive from the heap fixture.
class PaletteTest : public support::GraphicsHeapTest {};

// Looks the palette up afresh at each use and gives a pointer to its own entries, not a copy, or
// null for a handle that PAL_get refuses.
uint32_t* entries(PaletteHandle palette)
{
    PaletteDesc* desc = PAL_get(palette);
    return desc ? static_cast<uint32_t*>(desc->entries) : nullptr;
}

TEST_F(PaletteTest, SixteenBitEntriesExpandTo8888)
{
    std::vector<uint16_t> raw(16, 0x1234);
    raw[0] = 0x0000;
    raw[1] = 0xFFFF;
    raw[2] = 0x7C1F;
    // Five bits per colour and one for alpha. A field is shifted up and its low bits stay 0: 31
    // becomes 31 x 8 = 248, and the single alpha bit becomes 128. 0x7C1F has red and blue full and
    // alpha clear, hence 0x00F800F8.
    PaletteDesc desc = {0x7C00, 0x03E0, 0x001F, 0x8000, 16, 16, raw.data()};
    PaletteHandle palette = PAL_create(&desc);
    ASSERT_GE(palette, 0);
    PaletteDesc* own = PAL_get(palette);
    ASSERT_NE(own, nullptr);
    // The new palette describes its own 32-bit entries, not the 16-bit source it was made from.
    EXPECT_EQ(own->count, 16u);
    EXPECT_EQ(own->bits, 32u);
    EXPECT_EQ(own->redmask, PAL_REDMASK);
    EXPECT_EQ(own->alphamask, PAL_ALPHAMASK);
    EXPECT_EQ(entries(palette)[0], 0x00000000u);
    EXPECT_EQ(entries(palette)[1], 0x80F8F8F8u) << "alpha 128, 248 in each colour";
    EXPECT_EQ(entries(palette)[2], 0x00F800F8u);

    // Without an alpha mask every entry is opaque; 24-bit entries are 3 bytes apart.
    uint8_t rgb[6] = {0x11, 0x22, 0x33, 0x44, 0x55, 0x66};
    // The three bytes are read low byte first: 0x11, 0x22, 0x33 make 0x332211, whose red under
    // mask 0xFF0000 is 0x33. The second entry starts at byte 3.
    PaletteDesc desc24 = {0xFF0000, 0xFF00, 0xFF, 0, 2, 24, rgb};
    PaletteHandle p24 = PAL_create(&desc24);
    EXPECT_EQ(entries(p24)[0], 0xFF332211u);
    EXPECT_EQ(entries(p24)[1], 0xFF665544u);
}

TEST_F(PaletteTest, HandlesCountReferencesAndReuseTheLowestSlot)
{
    EXPECT_EQ(PAL_create(nullptr), -1);
    // A palette of no entries is still valid and takes a slot of its own.
    PaletteHandle a = PAL_new(4), b = PAL_new(8), c = PAL_new(0);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 1);
    EXPECT_EQ(c, 2);
    EXPECT_EQ(entries(b)[7], 0u);
    EXPECT_EQ(PAL_get(c)->count, 0u);

    // The creator's reference plus this one make two, so the first release leaves the palette
    // alive and the second frees it. PAL_release returns 1 for a release that was accepted, not
    // the number of references left.
    EXPECT_EQ(PAL_addref(a), a);
    EXPECT_EQ(PAL_release(a), 1);
    EXPECT_NE(PAL_get(a), nullptr) << "one reference is left";
    EXPECT_EQ(PAL_release(a), 1);
    EXPECT_EQ(PAL_get(a), nullptr);

    EXPECT_EQ(PAL_release(b), 1) << "freed at the first release";
    EXPECT_EQ(PAL_release(b), 0) << "the second is refused";
    EXPECT_EQ(PAL_addref(b), -1);
    EXPECT_EQ(PAL_release(-1), 0);
    EXPECT_EQ(PAL_get(-1), nullptr);
    EXPECT_EQ(PAL_get(5000), nullptr);

    // Slots 0 and 1 are free again while c still holds 2, so the next two palettes get 0 and then
    // 1.
    EXPECT_EQ(PAL_createempty(3), 0) << "the lowest free slot";
    EXPECT_EQ(PAL_new(3), 1);
}

TEST_F(PaletteTest, HeapRunningOutGivesMinusOneAndFreesWhatWasTaken)
{
    HeapStats before{};
    MEM_stats(&before);
    // Two million entries of 4 bytes need 8,000,000 bytes, which the request cannot get here. The
    // block count must come back to its old value, so nothing taken before the failure may stay
    // behind.
    EXPECT_EQ(PAL_new(2000000), -1);
    HeapStats after{};
    MEM_stats(&after);
    EXPECT_EQ(after.usedblocks, before.usedblocks);
    // 0x40000000 x 4 is 2^32, which wraps to 0 in 32 bits; without a check the request would look
    // tiny and succeed.
    EXPECT_EQ(PAL_new(0x40000000), -1) << "more entries than a 32-bit size can hold";
}

TEST_F(PaletteTest, ScaleClampsAndTruncates)
{
    PaletteHandle palette = image_palette({0x80C8C8C8, 0xFFFF00FF, 0x11111111});
    ASSERT_EQ(PAL_scale(palette, 0, 1, 2.0f), 1);
    EXPECT_EQ(entries(palette)[0], 0x80FFFFFFu) << "200 x 2 gives 255; alpha is not a colour and stays";
    // Five entries from index 1 are asked for but only two exist. 0x11 is 17, and 17 x 0.5 = 8.5
    // is truncated to 8, while the alpha of 0x11 stays.
    ASSERT_EQ(PAL_scale(palette, 1, 5, 0.5f), 1) << "a range past the end is cut";
    EXPECT_EQ(entries(palette)[1], 0xFF7F007Fu) << "255 x 0.5 gives 127";
    EXPECT_EQ(entries(palette)[2], 0x11080808u);
    // A negative factor is accepted and its results stop at 0 instead of wrapping.
    EXPECT_EQ(PAL_scale(palette, 0, 1, -1.0f), 1);
    EXPECT_EQ(entries(palette)[0], 0x80000000u);
    EXPECT_EQ(PAL_scale(77, 0, 1, 1.0f), 0);
}

TEST_F(PaletteTest, BlendMixesEveryChannel)
{
    PaletteHandle a = image_palette({0x00000000, 0x80102030, 0x80FFFFFF});
    PaletteHandle b = image_palette({0xFFFFFFFF, 0x80102030, 0x80000000});
    PaletteHandle out = PAL_new(3);
    // The factor is the weight of the second source, and alpha is mixed like the colours: 0x00 and
    // 0xFF give 0x3F. In entry 2, 0.75 x 255 = 191.25 becomes 0xBF.
    ASSERT_EQ(PAL_blend(out, a, b, 0.25f), 1);
    EXPECT_EQ(entries(out)[0], 0x3F3F3F3Fu) << "0.75 x 0 + 0.25 x 255 = 63.75";
    EXPECT_EQ(entries(out)[1], 0x80102030u);
    EXPECT_EQ(entries(out)[2], 0x80BFBFBFu);
    // In floating point (1 - t) x v + t x v can fall just short of v, and truncating would then
    // lose one. These factors check that equal inputs come back unchanged.
    for (float t : {0.1f, 0.3f, 0.7f, 0.9f}) {
        ASSERT_EQ(PAL_blend(out, a, b, t), 1);
        EXPECT_EQ(entries(out)[1], 0x80102030u) << "what both share survives any t: " << t;
    }
    EXPECT_EQ(PAL_blend(out, a, 99, 0.5f), 0);
    EXPECT_EQ(PAL_blend(99, a, b, 0.5f), 0);

    PaletteHandle shorter = PAL_new(1);
    // Only entry 0 exists in all three palettes, so it takes the 0 of the shorter one and entry 2
    // keeps its earlier value.
    ASSERT_EQ(PAL_blend(out, a, shorter, 1.0f), 1) << "only the entries all three have";
    EXPECT_EQ(entries(out)[0], 0u);
    EXPECT_EQ(entries(out)[2], 0x80191919u) << "left by the last blend, t = 0.9: 25.5";
}

TEST_F(PaletteTest, SetAndCopyEntries)
{
    PaletteHandle palette = PAL_new(8);
    uint16_t raw[3] = {0x8000, 0xFFFF, 0x801F};
    PaletteDesc desc = {0x7C00, 0x03E0, 0x001F, 0x8000, 3, 16, raw};
    // Entries are converted with the masks of the description, as at creation. Three are offered
    // from index 6 of an eight-entry palette, so only 6 and 7 are written.
    ASSERT_EQ(PAL_setentries(palette, 6, 3, &desc), 1);
    EXPECT_EQ(entries(palette)[5], 0u);
    EXPECT_EQ(entries(palette)[6], 0x80000000u);
    EXPECT_EQ(entries(palette)[7], 0x80F8F8F8u) << "the third entry has no room and is dropped";
    EXPECT_EQ(PAL_setentries(palette, 0, 3, nullptr), 0);
    EXPECT_EQ(PAL_setentries(42, 0, 3, &desc), 0);

    PaletteHandle other = image_palette({1, 2, 3, 4});
    // The order is source, target, first source entry, first target entry, count: source entries 1
    // to 3 land on target entries 0 to 2.
    ASSERT_EQ(PAL_copyentries(other, palette, 1, 0, 3), 1);
    EXPECT_EQ(entries(palette)[0], 2u);
    EXPECT_EQ(entries(palette)[2], 4u);
    // Ten are asked for, but from entry 2 the source has two left and from entry 6 the target has
    // room for two.
    ASSERT_EQ(PAL_copyentries(other, palette, 2, 6, 10), 1);
    EXPECT_EQ(entries(palette)[6], 3u);
    EXPECT_EQ(entries(palette)[7], 4u);
    EXPECT_EQ(PAL_copyentries(other, 99, 0, 0, 1), 0);
}

TEST_F(PaletteTest, UniqueKeyMovesOtherEntriesOfTheKeyColour)
{
    PaletteHandle palette = image_palette({0xFF000000, 0x80000000, 0xFF000001, 0xFF000000, 0xFFFFFFFF});
    // Only the key has to be unique: entry 3 is moved to a colour that entry 2 already has, and
    // that is accepted.
    ASSERT_EQ(PAL_uniquekey(palette, 0), 1);
    EXPECT_EQ(entries(palette)[0], 0xFF000000u) << "the key keeps its colour";
    EXPECT_EQ(entries(palette)[1], 0x80000001u) << "a second black becomes blue 1, whatever its alpha";
    EXPECT_EQ(entries(palette)[2], 0xFF000001u);
    EXPECT_EQ(entries(palette)[3], 0xFF000001u);

    // Here the key is the last entry, so the entry before it moves. Blue goes from 255 to 0
    // without a carry into green.
    PaletteHandle white = image_palette({0xFFFFFFFF, 0xFFFFFFFF});
    ASSERT_EQ(PAL_uniqueentry(white, 1), 1);
    EXPECT_EQ(entries(white)[0], 0xFFFFFF00u) << "blue wraps at 256";
    EXPECT_EQ(PAL_uniquekey(white, 2), 0);
}

TEST_F(PaletteTest, ColourRecords)
{
    PaletteHandle palette = image_palette({0x80000000, 0x80000000, 0x80000000});
    ColourRecord records[3] = {
        {PAL_SPACE_RGB, {1.0f, 0.5f, 0.0f}},
        {PAL_SPACE_HLS, {0.0f, 0.5f, 1.0f}},
        {PAL_SPACE_RGB, {2.0f, -1.0f, 0.1f}},
    };
    // The second record holds hue, lightness and saturation, and is converted on its way into the
    // palette. In the third, 2.0 and -1.0 are cut to 255 and 0, and 0.1 x 255 = 25.5 becomes 0x19.
    ASSERT_EQ(PAL_setfloatentries(palette, 0, 3, records), 1);
    EXPECT_EQ(entries(palette)[0], 0x80FF7F00u) << "values times 255, truncated; alpha stays";
    EXPECT_EQ(entries(palette)[1], 0x80FF0000u) << "hue 0 at full saturation is red";
    EXPECT_EQ(entries(palette)[2], 0x80FF0019u) << "out-of-range values are cut";
    EXPECT_EQ(records[1].space, PAL_SPACE_HLS) << "the caller's record is not changed";
    EXPECT_EQ(records[1].value[2], 1.0f);

    ColourRecord back[3];
    ASSERT_EQ(PAL_getfloatentries(palette, 0, 3, back), 1);
    EXPECT_EQ(back[0].space, PAL_SPACE_RGB);
    // Reading back gives the stored byte, not the 0.5 that was put in: 127 / 255 is about 0.498.
    EXPECT_FLOAT_EQ(back[0].value[1], 127.0f / 255.0f);

    const ColourRecord rgb[] = {
        {PAL_SPACE_RGB, {0.2f, 0.4f, 0.6f}}, {PAL_SPACE_RGB, {0.9f, 0.1f, 0.1f}}, {PAL_SPACE_RGB, {0.5f, 0.5f, 0.5f}}};
    // Converting to HLS and back must return the same colour. The grey is included because it has
    // no saturation and so no hue of its own.
    for (const ColourRecord& c : rgb) {
        ColourRecord x = c;
        PAL_rgbtohls(&x);
        EXPECT_EQ(x.space, PAL_SPACE_HLS);
        PAL_hlstorgb(&x);
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(x.value[i], c.value[i], 1e-5f);
    }
    ColourRecord grey = {PAL_SPACE_RGB, {0.5f, 0.5f, 0.5f}};
    EXPECT_NEAR(PAL_luminance(&grey), 0.5f, 1e-6f);

    PaletteHandle ramp = image_palette({0xFF404040, 0xFFC0C0C0});
    ASSERT_EQ(PAL_sethue(ramp, 0, 2, 1.0f / 3.0f), 1);
    EXPECT_EQ(entries(ramp)[0], 0xFF404040u) << "grey has no saturation to show a hue";
    ColourRecord blue = {PAL_SPACE_RGB, {0.0f, 0.0f, 1.0f}};
    // Recolouring takes hue and saturation from the given colour and keeps each entry's lightness.
    // 0x40 is lightness 0.251, so blue becomes 2 x 0.251 x 255 = 128, which is 0x80.
    ASSERT_EQ(PAL_recolour(ramp, 0, 2, &blue), 1);
    auto expect_near = [&](uint32_t entry, uint32_t want) {
        // Compares the four bytes separately, alpha included, and lets each be off by one for
        // rounding in the conversions.
        for (int shift = 0; shift < 32; shift += 8)
            EXPECT_NEAR(static_cast<int>((entry >> shift) & 0xFF), static_cast<int>((want >> shift) & 0xFF), 1)
                << std::hex << entry << " against " << want;
    };
    expect_near(entries(ramp)[0], 0xFF000080); // blue at lightness 0.25
    expect_near(entries(ramp)[1], 0xFF8181FF); // blue at lightness 0.75
    EXPECT_EQ(PAL_setfloatentries(99, 0, 1, records), 0);
}

// ---- the 8-bit display palette -------------------------------------------------------

std::vector<PaletteEntry8> palette8(std::initializer_list<PaletteEntry8> first, PaletteEntry8 rest)
{
    // Tables cover 256 indices, so the unnamed ones get one filler colour. These equal entries
    // also bring ties into play, which the expected indices below depend on.
    std::vector<PaletteEntry8> out(256, rest);
    size_t i = 0;
    for (const PaletteEntry8& e : first)
        out[i++] = e;
    return out;
}

TEST(Palette8, NearestPrefersTheHigherIndexOnTies)
{
    std::vector<PaletteEntry8> p = palette8({}, {0, 0, 255, 0});
    p[3] = {10, 20, 30, 0};
    p[200] = {10, 20, 30, 0};
    EXPECT_EQ(PAL_nearest(Rgb8{10, 20, 30}, p.data()), 200u);
    EXPECT_EQ(PAL_nearest(Rgb8{11, 20, 30}, p.data()), 200u);
    // Entry 7 misses red by 1 from the other side, a tie with entries 3 and 200, so the highest
    // index still wins.
    p[7] = {12, 20, 30, 0};
    EXPECT_EQ(PAL_nearest(Rgb8{11, 20, 30}, p.data()), 200u) << "(2 x 1)^2 on both sides";
    p[9] = {10, 19, 30, 0};
    // Entries 9 and 200 miss blue by the same 3. Entry 9 has the exact green while 200 is off by
    // 1, so the lower index wins on distance.
    EXPECT_EQ(PAL_nearest(Rgb8{10, 19, 33}, p.data()), 9u) << "green weighs 4";
}

TEST(Palette8, LerpRoundsUpFromOneHalf)
{
    // Moves 16 of 32 steps from the first colour to the second: green is 200 + 55 x 16 / 32 =
    // 227.5, which rounds up to 228.
    Rgb8 c = PAL8_lerp(Rgb8{255, 200, 2}, Rgb8{0, 255, 0}, 16, 32);
    EXPECT_EQ(c.red, 128) << "127.5";
    EXPECT_EQ(c.green, 228) << "227.5";
    EXPECT_EQ(c.blue, 1);
    c = PAL8_lerp(Rgb8{200, 0, 2}, Rgb8{255, 255, 255}, 15, 32);
    EXPECT_EQ(c.red, 226) << "225.78";
    EXPECT_EQ(c.green, 120) << "119.53";
    EXPECT_EQ(c.blue, 121) << "120.59";
    // With no steps at all the first colour comes back, and there is no division by zero.
    c = PAL8_lerp(Rgb8{9, 9, 9}, Rgb8{0, 0, 0}, 1, 0);
    EXPECT_EQ(c.red, 9);
    // The plain sum of squares, 9 + 9 + 9 = 27; the top bytes differ but do not count.
    EXPECT_EQ(PAL8_rgbdistance(0xAA010203, 0xBB040506), 27u);
}

// Entry 2 is pure red: half way to black is entry 1, fifteen thirty-seconds
// of the way to white lands on the pink of entry 3.
TEST(Palette8, ShadeLevelsAgainstHandValues)
{
    std::vector<PaletteEntry8> p = palette8(
        {{0, 0, 0, 0}, {128, 0, 0, 0}, {255, 0, 0, 0}, {255, 128, 128, 0}, {255, 255, 255, 0}}, {0, 0, 255, 0});
    PAL_buildshades(p.data());
    EXPECT_EQ(PAL_shadeindex[16][2], 2);
    EXPECT_EQ(PAL_shadeindex[0][2], 1);
    EXPECT_EQ(PAL_shadeindex[31][2], 3);
    // PAL_shadecolour holds the colour aimed at, before the search for the closest palette entry:
    // at level 31 that is 255, 120, 120, while the index points to 255, 128, 128.
    const uint8_t* level0 = PAL_shadecolour[0][2];
    EXPECT_EQ(level0[0], 128);
    EXPECT_EQ(level0[1], 0);
    EXPECT_EQ(level0[2], 0);
    const uint8_t* level31 = PAL_shadecolour[31][2];
    EXPECT_EQ(level31[0], 255);
    EXPECT_EQ(level31[1], 120);
    EXPECT_EQ(level31[2], 120);
    EXPECT_EQ(PAL_shadecolour[16][2][0], 255);
    // The ramp is indexed by a channel value, not a palette index: at level 31, value 2 gives 2 +
    // 253 x 15 / 32 = 120.6, rounded to 121.
    EXPECT_EQ(PAL_shaderamp[0][2], 1);
    EXPECT_EQ(PAL_shaderamp[16][2], 2);
    EXPECT_EQ(PAL_shaderamp[31][2], 121);
    EXPECT_EQ(PAL_shaderamp[0][255], 128);
    EXPECT_EQ(PAL_shaderamp[31][255], 255);
    // Index 200 is one of many equal blues, and a nearest search would answer 255. Level 16
    // therefore has to keep the index itself.
    EXPECT_EQ(PAL_shadeindex[16][200], 200) << "level 16 is the identity for every index";
    EXPECT_EQ(PAL_shadeindex[0][4], 3) << "white half way to black: grey 128 lies nearest the pink";
}

TEST(Palette8, LuminanceAndContrastTables)
{
    std::vector<PaletteEntry8> p = palette8({{255, 255, 255, 0}, {16, 16, 16, 0}, {15, 16, 16, 0}}, {0, 0, 0, 0});
    PAL8_buildtables(p.data(), 0);
    // Sixteen classes of 16 steps, rounded down: red one lower than in the grey of 16 is enough to
    // drop entry 2 to class 0.
    EXPECT_EQ(PAL_lumclass[0], 15);
    EXPECT_EQ(PAL_lumclass[1], 1) << "a grey of 16 is exactly class 1";
    EXPECT_EQ(PAL_lumclass[2], 0);
    for (uint32_t k = 0; k < 32; ++k)
        EXPECT_EQ(PAL_contrast[0][k], 16);
    // Class 15 spreads the levels over the full range, 32 x 15 / 31 = 15.48 giving 15 for level
    // 15, whereas class 0 above flattens them to 16.
    EXPECT_EQ(PAL_contrast[15][0], 0);
    EXPECT_EQ(PAL_contrast[15][15], 15);
    EXPECT_EQ(PAL_contrast[15][31], 31) << "32 is cut to 31";
    EXPECT_EQ(PAL_contrast[8][31], 24) << "16 - 8.53 + 17.07 = 24.53";
    for (uint32_t c = 0; c < 256; c += 51)
        for (uint32_t level = 0; level < 32; ++level) {
            // The same shade table with its indices swapped; every 51st colour is compared at 32
            // levels.
            EXPECT_EQ(PAL_shadebyindex[c][level], PAL_shadeindex[level][c]);
            EXPECT_EQ(PAL_shadepairs[level][c][1], PAL_shadeindex[level][c]) << "no pairs without the blend table";
        }
    EXPECT_EQ(PAL_pixels[0], IMG_fromrgb(0xFFFFFF));
    EXPECT_EQ(PAL_pixels[1], IMG_fromrgb(0x101010));
}

// Building the blend table takes heap memory for its pair colours, so these tests need a heap.
class Palette8Heap : public support::GraphicsHeapTest {};

// Grey 100 at level 8 should be grey 75, which the palette lacks; greys 100
// and 50 blend to it exactly.
TEST_F(Palette8Heap, BlendTableAndDitherPairs)
{
    std::vector<PaletteEntry8> p = palette8({{100, 100, 100, 0}, {50, 50, 50, 0}, {0, 0, 0, 0}}, {255, 0, 0, 0});
    PAL8_buildtables(p.data(), 1);
    ASSERT_EQ(PAL_blendvalid, 1);
    EXPECT_EQ(PAL_shadeindex[8][0], 1) << "50 and 100 tie at 75; the higher index wins";
    EXPECT_EQ(PAL_shadecolour[8][0][0], 75);
    // A pair holds two palette indices and a mark that they differ: entries 1 and 0, greys 50 and
    // 100, average to the wanted 75.
    EXPECT_EQ(PAL_shadepairs[8][0][0], 1);
    EXPECT_EQ(PAL_shadepairs[8][0][1], 0);
    EXPECT_EQ(PAL_shadepairs[8][0][2], 1);
    EXPECT_EQ(PAL_shadepairs[16][0][1], 0) << "a colour shown exactly needs no pair";
    EXPECT_EQ(PAL_shadepairs[16][0][2], 0);

    EXPECT_EQ(PAL_halfblend[0][2], 1) << "grey 50 is the average of 100 and black";
    EXPECT_EQ(PAL_halfblend[2][0], 1);
    // The filler red fills indices 3 to 255, and the tie rule picks the highest of them.
    EXPECT_EQ(PAL_halfblend[7][7], 255) << "a colour with itself is its last copy";
    for (uint32_t a = 0; a < 256; a += 17)
        for (uint32_t b = 0; b < 256; b += 13)
            ASSERT_EQ(PAL_halfblend[a][b], PAL_halfblend[b][a]);

    HeapStats before{};
    MEM_stats(&before);
    // Takes the largest free block so that the next build cannot get its memory. The counts are
    // read before this and after the release, so a block left by the failed build would show.
    void* hog = MEM_alloc(0, MEM_largest(0));
    PAL8_buildtables(p.data(), 1);
    EXPECT_EQ(PAL_blendvalid, 0) << "no room for the pair colours: no blend table";
    // The second index was 0 in the full build above; without the blend table it falls back to 1,
    // the same as PAL_shadeindex[8][0].
    EXPECT_EQ(PAL_shadepairs[8][0][1], 1) << "the pairs stay at the shade index";
    MEM_free(0, hog);
    HeapStats after{};
    MEM_stats(&after);
    EXPECT_EQ(after.usedblocks, before.usedblocks);
}

// The drawing tables under their general name: the same 8-bit tables.
TEST_F(Palette8Heap, BuildTablesMakesTheShadeAndBlendTables)
{
    std::vector<PaletteEntry8> p = palette8({{100, 100, 100, 0}, {50, 50, 50, 0}, {0, 0, 0, 0}}, {255, 0, 0, 0});
    PAL_buildtables(p.data(), 1);
    ASSERT_EQ(PAL_blendvalid, 1);
    EXPECT_EQ(PAL_shadeindex[8][0], 1);
    EXPECT_EQ(PAL_halfblend[0][2], 1);
}

TEST(Palette8, SetEntriesAndTheSystemPalette)
{
    const Rgb8 colours[2] = {{1, 2, 3}, {250, 251, 252}};
    // Planted first to show that setting colours leaves the flags byte alone.
    PAL8_entries[254].flags = 5;
    PAL8_setentries(254, 2, colours, 1);
    EXPECT_EQ(PAL8_entries[254].red, 1);
    EXPECT_EQ(PAL8_entries[254].flags, 5) << "flags are not touched";
    EXPECT_EQ(PAL8_triples[255].blue, 252);
    // The last argument of 1 asks for the tables to be built again; the call below passes 0.
    EXPECT_EQ(PAL_shadeindex[16][255], 255) << "the tables are rebuilt";

    const Rgb8 outside[3] = {{9, 9, 9}, {9, 9, 9}, {9, 9, 9}};
    // 254 + 3 = 257 goes past the end, and the whole call is refused. PAL_setentries differs: it
    // stores the part that fits.
    PAL8_setentries(254, 3, outside, 0);
    EXPECT_EQ(PAL8_entries[254].red, 1) << "a range past 256 stores nothing";

    PAL8_restoresystem();
    // A restored entry holds its own index in red, with green 0 and flags 2.
    EXPECT_EQ(PAL8_entries[77].red, 77);
    EXPECT_EQ(PAL8_entries[77].green, 0);
    EXPECT_EQ(PAL8_entries[77].flags, 2);
}

} // namespace
