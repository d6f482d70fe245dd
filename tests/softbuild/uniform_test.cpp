// pigskinsw's uniforms: kind textures from the "igt.dat" sub-archives by
// uniform flag and variant (team numbers wrapping at 126), number textures
// with the glyphs in their orientations and the centred name, the officials'
// numbers, a side reloaded in place, and everything given back.
#include "devdata/archive_writer.h"
#include "devdata/swfigure_writer.h"
#include "graphics/object.h"
#include "graphics/palette.h"
#include "platform/bytes.h"
#include "platform/filetest.h"
#include "raster/setup.h"
#include "softbuild/texstore.h"
#include "softbuild/uniform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <utility>
#include <vector>

namespace {

using Texel = std::pair<int, int>; // x, y

constexpr uint8_t BASE = 0x0C, COLOUR = 0xC0;

// Image i of team set t: a 10-byte header with the size, every pixel one
// value; the number base and colour images (12 and 14, 2 and 3 for the
// officials) are BASE and COLOUR.
std::vector<uint8_t> image(uint32_t width, uint32_t height, uint8_t value)
{
    std::vector<uint8_t> bytes(10 + width * height, value);
    std::fill(bytes.begin(), bytes.begin() + 10, 0);
    bytes[4] = uint8_t(width);
    bytes[6] = uint8_t(height);
    return bytes;
}

uint8_t teamvalue(uint32_t team, uint32_t i)
{
    return uint8_t(team * 30 + i + 1);
}

std::vector<uint8_t> teamset(uint32_t team, bool officials)
{
    std::vector<devdata::ArchiveMember> members;
    const uint32_t count = officials ? 8 : 27;
    const uint32_t base = officials ? 2 : 12, colour = officials ? 3 : 14;
    for (uint32_t i = 0; i < count; i++) {
        if (i == base || i == colour || (!officials && (i == 12 || i == 14)))
            members.push_back(devdata::stored_member(image(officials ? 32 : 64, 64, i == base ? BASE : COLOUR)));
        else
            members.push_back(devdata::stored_member(image(16, 8, teamvalue(team, i))));
    }
    return devdata::make_archive(members).bytes;
}

// A sheet of ten glyphs (or the font's 45) each with one texel set: glyph g
// at column g mod w, row (g div w) mod h, so that its place tells the glyph
// and the orientation apart.
std::vector<uint8_t> sheet(uint32_t glyphs, uint32_t w, uint32_t h)
{
    std::vector<uint8_t> bytes(glyphs * w * h, 0);
    for (uint32_t g = 0; g < glyphs; g++)
        bytes[g * w * h + ((g / w) % h) * w + g % w] = 1;
    return bytes;
}

class SoftUniformTest : public filetest::DriveT {
protected:
    void SetUp() override
    {
        DriveT::SetUp();
        filetest::startheaparchives("pigskinsw.exe", true, 16 << 20);
        RAST_targetdepth = 8;
        SW_initpages(0);

        std::vector<devdata::ArchiveMember> igt(4175, devdata::stored_member({}));
        igt[4048] = devdata::stored_member(teamset(0, false));
        igt[4049] = devdata::stored_member(teamset(1, false));
        igt[4174] = devdata::stored_member(teamset(0, true));
        put("igt.dat", devdata::make_archive(igt).bytes);

        std::vector<devdata::ArchiveMember> models(187, devdata::stored_member({}));
        models[186] = devdata::stored_member(sheet(10, 12, 16));
        models[184] = devdata::stored_member(sheet(10, 6, 9));
        models[185] = devdata::stored_member(sheet(45, 3, 5));
        put("model01.dat", devdata::make_archive(models).bytes);
        modelarchive = ARC_open("model01.dat", 187 * 12);
        ASSERT_NE(modelarchive, ARC_NONE);
        object.instance = &figure;
    }
    void TearDown() override
    {
        if (figure.numbertexture) TEX_free(figure.numbertexture);
        UNI_freeuniforms();
        EXPECT_EQ(UNI_soft.compose, nullptr);
        ARC_close(modelarchive);
        SW_freepages();
        filetest::stopheaparchives(true, true);
        DriveT::TearDown();
    }
    void load(uint16_t team0, uint16_t team1, uint16_t flag0 = 1, uint16_t flag1 = 0)
    {
        const uint16_t teams[4] = {team0, team1, 0, 0}, flags[4] = {flag0, flag1, 0, 1};
        UNI_loaduniforms(modelarchive, teams, flags);
    }
    static uint8_t texel(const Texture* texture, int x, int y)
    {
        return SW_page8(texture->page)[(texture->y + y) * 256 + texture->x + x];
    }
    // The texels of the figure's number texture that took the colour image's.
    std::set<Texel> stamped(int rowfrom = 0, int rowto = 64) const
    {
        std::set<Texel> out;
        const Texture* t = figure.numbertexture;
        for (int y = rowfrom; y < rowto && y < t->height; y++)
            for (int x = 0; x < t->width; x++)
                if (texel(t, x, y) == COLOUR) out.insert({x, y});
        return out;
    }
    void dress(uint8_t kind, uint8_t number, const char* name, uint8_t variant = 0)
    {
        const AppearanceRecord record = {name, variant, kind, 72, 200, number};
        UNI_setappearance(&object, &record);
    }

    ArchiveHandle modelarchive = ARC_NONE;
    SoftUniformCharacter figure{};
    DisplayObject object{};
};

TEST_F(SoftUniformTest, KindTexturesFollowTheUniformFlagAndVariantAndTeamsWrapAt126)
{
    load(126, 1, 1, 0);
    const struct {
        uint32_t kind, slot, variant;
        uint8_t value; // of the image the texture holds
    } cases[] = {
        {0, 0, 0, teamvalue(0, 16)}, {0, 1, 1, teamvalue(0, 20)}, {0, 3, 0, teamvalue(0, 0)},
        {0, 3, 1, teamvalue(0, 2)},  {0, 4, 1, teamvalue(0, 25)}, {0, 5, 0, teamvalue(0, 8)},
        {1, 0, 0, teamvalue(1, 18)}, {1, 3, 0, teamvalue(1, 4)},  {1, 3, 1, teamvalue(1, 6)},
        {1, 4, 0, teamvalue(1, 24)}, {1, 6, 1, teamvalue(1, 26)}, {2, 2, 1, teamvalue(0, 6)},
        {3, 2, 0, teamvalue(0, 7)},  {3, 5, 1, teamvalue(0, 0)},
    };
    for (const auto& c : cases) {
        const Texture* t = UNI_soft.kinds[c.kind].textures[c.slot][c.variant];
        ASSERT_NE(t, nullptr) << c.kind << " " << c.slot;
        EXPECT_EQ(texel(t, 3, 5), c.value) << c.kind << " " << c.slot << " " << c.variant;
    }
    // The number slots and the officials' slot 6 hold no kind texture.
    EXPECT_EQ(UNI_soft.kinds[0].textures[2][0], nullptr);
    EXPECT_EQ(UNI_soft.kinds[2].textures[1][0], nullptr);
    EXPECT_EQ(UNI_soft.kinds[3].textures[6][1], nullptr);
    // One texture per variant even where both show one image.
    EXPECT_NE(UNI_soft.kinds[0].textures[0][0], UNI_soft.kinds[0].textures[0][1]);
}

TEST_F(SoftUniformTest, JerseyNumbersStampTheirGlyphsInFourOrientations)
{
    load(0, 1);
    const struct {
        uint8_t number;
        std::set<Texel> texels;
    } cases[] = {
        // One texel a glyph: large digit d at (d, 0) of 12 x 16, small at
        // (d mod 6, d div 6) of 6 x 9.
        {7, {{29, 20}, {32, 44}, {9, 26}, {53, 29}}},
        {88, {{21, 20}, {36, 20}, {26, 44}, {41, 44}, {9, 23}, {9, 31}, {53, 32}, {53, 24}}},
        {0, {{29, 20}, {44, 20}, {18, 44}, {33, 44}, {10, 21}, {10, 29}, {52, 34}, {52, 26}}},
    };
    for (const auto& c : cases) {
        dress(0, c.number, nullptr);
        ASSERT_NE(figure.numbertexture, nullptr);
        EXPECT_EQ(stamped(), c.texels) << int{c.number};
        EXPECT_EQ(figure.materials[2], figure.numbertexture);
        EXPECT_EQ(texel(figure.numbertexture, 0, 0), BASE);
    }
}

TEST_F(SoftUniformTest, NamesAreCentredAndCharactersTheFontLacksOnlyAdvance)
{
    load(0, 1);
    const struct {
        const char* name;
        std::set<Texel> texels; // rows 35 to 40
    } cases[] = {
        // Font glyph g at (g mod 3, (g div 3) mod 5): "A" is glyph 19 at (1, 1).
        {"A", {{30, 37}}},
        {"ABCDEFGHIJKL",
         {{8, 37},
          {13, 37},
          {15, 38},
          {20, 38},
          {25, 38},
          {27, 39},
          {32, 39},
          {37, 39},
          {39, 40},
          {44, 40},
          {49, 40},
          {51, 36}}},
        // Read within 13 bytes and cut to 12 characters.
        {"ABCDEFGHIJKLMN",
         {{8, 37},
          {13, 37},
          {15, 38},
          {20, 38},
          {25, 38},
          {27, 39},
          {32, 39},
          {37, 39},
          {39, 40},
          {44, 40},
          {49, 40},
          {51, 36}}},
        {"AB", {{28, 37}, {33, 37}}},
        {" B", {{31, 37}}},
        {"aB", {{33, 37}}},
        {"-'B", {{35, 37}}},
        // The full stop is the font's glyph 0, at (0, 0).
        {"A.", {{28, 37}, {31, 36}}},
    };
    for (const auto& c : cases) {
        dress(0, 5, c.name);
        EXPECT_EQ(stamped(35, 41), c.texels) << c.name;
    }
}

// The demo set's letters (3 x 5 from '.') give the full stop texels, so that
// a name such as "ST.JOHN" keeps it.
TEST(SoftUniformDemoLetters, TheFullStopHasItsGlyph)
{
    std::vector<devdata::ArchiveMember> members(208, devdata::stored_member({}));
    devdata::demo_swfiguremembers(members);
    const std::vector<uint8_t>& letters = members[185].data;
    ASSERT_EQ(letters.size(), size_t('Z' - '.' + 1) * 3 * 5);
    EXPECT_NE(std::count(letters.begin(), letters.begin() + 15, 1), 0);
}

TEST_F(SoftUniformTest, OfficialsNumbersUseTheSmallFontOnRow44)
{
    load(0, 1);
    const struct {
        uint8_t number;
        std::set<Texel> texels;
    } cases[] = {
        {7, {{15, 47}}},            // glyph 9 at (0, 3)
        {12, {{13, 45}, {18, 45}}}, // glyphs 3 and 4
        {0, {{15, 44}, {19, 44}}},  // glyph 2 twice
    };
    for (const auto& c : cases) {
        dress(2, c.number, "IGNORED");
        ASSERT_NE(figure.numbertexture, nullptr);
        EXPECT_EQ(figure.numbertexture->width, 32);
        EXPECT_EQ(stamped(), c.texels) << int{c.number};
        EXPECT_EQ(figure.materials[1], figure.numbertexture);
        EXPECT_EQ(figure.materials[2], UNI_soft.kinds[2].textures[2][0]);
    }
}

TEST_F(SoftUniformTest, AppearanceSetsScaleAndSlotsAndASideReloadsInPlace)
{
    load(0, 1);
    const AppearanceRecord tall = {"B", 1, 0, 80, 250, 21};
    UNI_setappearance(&object, &tall);
    EXPECT_EQ(figure.scale, 8 * 80 - 106);
    EXPECT_EQ(figure.stretchy, 0x10000);
    EXPECT_EQ(figure.materials[3], UNI_soft.kinds[0].textures[3][1]);
    const std::set<Texel> before = stamped();

    Texture* shirt = UNI_soft.kinds[0].textures[0][1];
    UNI_reloadside(0, 1, 0);
    // The kind textures change at once, in the same records...
    EXPECT_EQ(UNI_soft.kinds[0].textures[0][1], shirt);
    EXPECT_EQ(texel(figure.materials[0], 3, 5), teamvalue(1, 18));
    // ...the number only at the next appearance (flag 0 swaps base and colour).
    EXPECT_EQ(stamped(), before);
    UNI_setappearance(&object, &tall);
    EXPECT_EQ(texel(figure.numbertexture, 0, 0), COLOUR);
}

TEST_F(SoftUniformTest, AMissingTeamSetLeavesTheTexturesAsTheyWere)
{
    load(0, 1);
    Texture* shirt = UNI_soft.kinds[1].textures[0][0];
    UNI_reloadside(1, 7, 0); // no set at 4055
    EXPECT_EQ(UNI_soft.kinds[1].textures[0][0], shirt);
    EXPECT_EQ(texel(shirt, 3, 5), teamvalue(1, 18));
    EXPECT_EQ(UNI_soft.kinds[1].images[18], nullptr);
    dress(1, 4, "X");
    EXPECT_EQ(texel(figure.numbertexture, 0, 0), 0);
}

// A side's new image of another size remakes its texture: the upload reads
// the texture's rows from the image, so a smaller image over a larger
// texture would be read past its end (found by fuzz_swuniform).
TEST_F(SoftUniformTest, AnImageOfAnotherSizeRemakesItsTexture)
{
    auto image = [](int16_t width, int16_t height, uint8_t value) {
        std::vector<uint8_t> bytes(SWUNI_IMAGEHEADER + size_t(width) * size_t(height), value);
        BYTES_putle16(bytes.data() + 4, uint16_t(width));
        BYTES_putle16(bytes.data() + 6, uint16_t(height));
        return bytes;
    };
    const std::vector<uint8_t> large = image(16, 16, 5), same = image(16, 16, 6), small = image(4, 2, 7);
    Texture* texture = UNI_imagetexture(nullptr, large.data(), uint32_t(large.size()));
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(UNI_imagetexture(texture, same.data(), uint32_t(same.size())), texture) << "same size: in place";
    EXPECT_EQ(texel(texture, 15, 15), 6);
    texture = UNI_imagetexture(texture, small.data(), uint32_t(small.size()));
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->width, 4);
    EXPECT_EQ(texture->height, 2);
    EXPECT_EQ(texel(texture, 3, 1), 7);
    TEX_free(texture);
}

} // namespace
