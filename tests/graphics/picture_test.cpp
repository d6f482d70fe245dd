// Picture entries: reading the header, expanding packed entries, the cutting into pieces and the archive selection.
#include "devdata/lz_encoder.h"
#include "devdata/picture_writer.h"
#include "graphics/picture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using devdata::packed_picture_entry;
using devdata::picture_entry;
using devdata::sample_picture;

// One expected reading of a sample entry: pitch is in bytes per row, palettecount in colours, and
// a count of 0 means that the entry has no palette at all.
struct DepthCase {
    uint16_t width, height, bits;
    uint32_t pitch, palettecount;
};

TEST(PictureEntry, ReadsEveryDepth)
{
    // Pitch is width * bits / 8: 6 pixels of 4 bits take 3 bytes, 5 of 8 bits take 5, 7 of 16 bits
    // take 14. Only the depths up to 8 bits carry a palette.
    const DepthCase cases[] = {{6, 3, 4, 3, 16}, {5, 4, 8, 5, 256}, {7, 2, 16, 14, 0}};
    for (const DepthCase& c : cases) {
        devdata::PictureData picture = sample_picture(c.width, c.height, c.bits);
        std::vector<uint8_t> bytes = picture_entry(picture);
        ASSERT_EQ(bytes.size(), PIC_entrybytes(c.width, c.height, c.bits));
        PictureEntry entry;
        ASSERT_TRUE(PIC_readentry(bytes.data(), uint32_t(bytes.size()), &entry)) << c.bits;
        EXPECT_EQ(entry.width, c.width);
        EXPECT_EQ(entry.height, c.height);
        EXPECT_EQ(entry.bits, c.bits);
        EXPECT_EQ(entry.pitch, c.pitch);
        EXPECT_EQ(entry.palettecount, c.palettecount);
        EXPECT_EQ(entry.pixels, bytes.data() + PIC_PIXELS);
        // Every row is read, pitch * height bytes, which is 3 * 3 = 9 for the first case.
        EXPECT_EQ(std::vector<uint8_t>(entry.pixels, entry.pixels + entry.pitch * c.height), picture.pixels);
        if (c.palettecount != 0) {
            // The palette lies directly behind the pixels, so its offset moves with the picture's
            // size: 9 bytes past PIC_PIXELS in the first case.
            EXPECT_EQ(entry.palette - bytes.data(), ptrdiff_t(PIC_PIXELS + picture.pixels.size()));
            // Palette is a byte pointer with two bytes a colour, so the second byte of the last of
            // 16 colours is at 2 * 15 + 1 = 31.
            EXPECT_EQ(entry.palette[2 * (c.palettecount - 1) + 1], 0xFF); // last grey is white
        } else {
            EXPECT_EQ(entry.palette, nullptr);
        }
    }
}

TEST(PictureEntry, RefusesShortAndUnknownEntries)
{
    std::vector<uint8_t> good = picture_entry(sample_picture(4, 4, 8));
    PictureEntry entry;
    EXPECT_FALSE(PIC_readentry(good.data(), uint32_t(good.size() - 1), &entry)); // palette cut short
    // One byte short of the whole header.
    EXPECT_FALSE(PIC_readentry(good.data(), PIC_PIXELS - 1, &entry));
    EXPECT_FALSE(PIC_readentry(nullptr, 100, &entry));

    // The sample is made at 8 bits and only its depth field is changed before the entry is
    // written, so a depth other than 4, 8 or 16 has to be refused.
    for (uint16_t bits : {0, 1, 2, 12, 24, 32}) {
        devdata::PictureData picture = sample_picture(4, 4, 8);
        picture.bits = bits;
        std::vector<uint8_t> bytes = picture_entry(picture);
        EXPECT_FALSE(PIC_readentry(bytes.data(), uint32_t(bytes.size()), &entry)) << bits;
    }
    // Five pixels of 4 bits need 20 bits, which is no whole number of bytes, so an odd width is
    // refused at this depth although the entry is complete.
    std::vector<uint8_t> odd = picture_entry(sample_picture(5, 2, 4));
    EXPECT_FALSE(PIC_readentry(odd.data(), uint32_t(odd.size()), &entry));

    // A huge size in a small entry is caught without the size product overflowing.
    std::vector<uint8_t> huge = good;
    // Width and height both become 65535. At 16 bits that asks for 8,589,672,450 bytes, more than
    // 32 bits can hold.
    huge[PIC_WIDTH] = huge[PIC_WIDTH + 1] = huge[PIC_HEIGHT] = huge[PIC_HEIGHT + 1] = 0xFF;
    huge[PIC_BITS] = 16;
    EXPECT_FALSE(PIC_readentry(huge.data(), uint32_t(huge.size()), &entry));
}

TEST(PictureEntry, ExpandsPackedEntriesOfEveryDepth)
{
    for (uint16_t bits : {4, 8, 16}) {
        std::vector<uint8_t> plain = picture_entry(sample_picture(40, 30, bits));
        std::vector<uint8_t> packed = packed_picture_entry(sample_picture(40, 30, bits));
        // The two marker bytes are both 0 in a packed entry; the OR is 0 only when neither has a
        // bit set.
        ASSERT_EQ(packed[PIC_MARKER] | packed[PIC_MARKER + 1], 0);
        std::vector<uint8_t> expanded;
        ASSERT_TRUE(PIC_expand(packed.data(), uint32_t(packed.size()), &expanded)) << bits;
        // The whole entry is compared, header and palette included, not just the pixels.
        EXPECT_EQ(expanded, plain);
    }
}

TEST(PictureEntry, ExpandsEntriesThatPackFarBetterThanTwoToOne)
{
    // A flat 16-bit picture packs to a small fraction of its size: a buffer of twice
    // the packed size would overflow.
    devdata::PictureData picture;
    picture.width = 320;
    picture.height = 200;
    picture.bits = 16;
    picture.pixels.assign(320u * 200 * 2, 0x42);
    std::vector<uint8_t> packed = packed_picture_entry(picture);
    // Guards the test itself: if the encoder packed less than eight to one, the expansion below
    // would no longer prove that the output can outgrow a small multiple of the input.
    ASSERT_LT(packed.size() * 8, PIC_entrybytes(320, 200, 16));
    std::vector<uint8_t> expanded;
    ASSERT_TRUE(PIC_expand(packed.data(), uint32_t(packed.size()), &expanded));
    EXPECT_EQ(expanded, picture_entry(picture));
}

TEST(PictureEntry, RefusesCorruptPackedEntries)
{
    devdata::PictureData picture = sample_picture(16, 16, 8);
    std::vector<uint8_t> packed = packed_picture_entry(picture);
    std::vector<uint8_t> expanded;
    EXPECT_FALSE(PIC_expand(packed.data(), uint32_t(packed.size() / 2), &expanded)); // truncated stream
    // The length ends exactly where the packed stream begins, so there is not one stream byte to
    // expand.
    EXPECT_FALSE(PIC_expand(packed.data(), PIC_PACKEDSTART, &expanded));

    // A stream whose header promises more than it holds.
    devdata::PictureData liar = picture;
    // The header still says 16 x 16 at 8 bits, which needs 256 pixel bytes, but only 100 are
    // packed.
    liar.pixels.resize(100);
    std::vector<uint8_t> short_stream = packed_picture_entry(liar);
    EXPECT_FALSE(PIC_expand(short_stream.data(), uint32_t(short_stream.size()), &expanded));
    // A failed expansion leaves the output empty, so a caller can't pick up half a picture.
    EXPECT_TRUE(expanded.empty());
}

TEST(PictureEntry, PackingMarkerOnlyUnderTheFlagsThatAskForIt)
{
    struct Case {
        uint16_t flags;
        bool checked;
    };
    // PIC_NEVERPACKED wins over the flags that ask for the check: PIC_CHECKPACKED alone gives
    // true, both together give false.
    const Case cases[] = {
        {0, false},
        {PIC_CHECKPACKED, true},
        {PIC_KEEPENTRY, true},
        {PIC_FROMMEMORY, true},
        {uint16_t(PIC_CHECKPACKED | PIC_NEVERPACKED), false},
        {uint16_t(PIC_FROMMEMORY | PIC_NEVERPACKED), false},
        {0x0080, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PIC_checkpacking(c.flags), c.checked) << std::hex << c.flags;
}

TEST(PictureEntry, LoadsPackedEntriesOnlyWhenAsked)
{
    devdata::PictureData picture = sample_picture(12, 10, 8);
    std::vector<uint8_t> packed = packed_picture_entry(picture);
    PictureImage image;
    ASSERT_TRUE(PIC_loadimage(packed.data(), uint32_t(packed.size()), PIC_CHECKPACKED, &image));
    EXPECT_EQ(image.entry.width, 12);
    // The entry of a packed picture points into the image's own expanded buffer, so its pointers
    // are good only as long as that buffer is.
    EXPECT_EQ(image.entry.pixels, image.expanded.data() + PIC_PIXELS);
    // 12 x 10 pixels at one byte each are 120 bytes.
    EXPECT_EQ(std::vector<uint8_t>(image.entry.pixels, image.entry.pixels + 120), picture.pixels);

    // Read as plain, the packed bytes are not a picture of that size.
    EXPECT_FALSE(PIC_loadimage(packed.data(), uint32_t(packed.size()), PIC_NEVERPACKED | PIC_CHECKPACKED, &image));
    EXPECT_FALSE(PIC_loadimage(packed.data(), uint32_t(packed.size()), 0, &image));

    // A plain entry whose marker happens to be 0 reads as plain without the check.
    picture.marker = 0;
    std::vector<uint8_t> plain = picture_entry(picture);
    ASSERT_TRUE(PIC_loadimage(plain.data(), uint32_t(plain.size()), PIC_NEVERPACKED | PIC_FROMMEMORY, &image));
    // A plain entry is not copied: its pixels stay in the caller's bytes, which must therefore
    // outlive the image.
    EXPECT_EQ(image.entry.pixels, plain.data() + PIC_PIXELS);
    // The image was used for a packed entry above, so a plain load must not leave that expansion
    // behind.
    EXPECT_TRUE(image.expanded.empty());
}

TEST(PictureCut, CutsIntoBandsThenColumns)
{
    using Pieces = std::vector<PicturePiece>;
    auto same = [](const Pieces& a, const Pieces& b) {
        // The sizes are compared first because the loop indexes both lists by the length of a.
        if (a.size() != b.size()) return false;
        for (size_t i = 0; i < a.size(); i++)
            if (a[i].x != b[i].x || a[i].y != b[i].y || a[i].width != b[i].width || a[i].height != b[i].height)
                return false;
        return true;
    };
    // Pieces are at most 256 pixels each way and the last takes the rest: 300 is 256 + 44.
    EXPECT_TRUE(same(PIC_cut(300, 200), Pieces{{0, 0, 256, 200}, {256, 0, 44, 200}}));
    // Three columns (256, 256, 88) by two bands (256, 44). A band is listed from left to right
    // before the next one starts.
    EXPECT_TRUE(same(PIC_cut(600, 300), Pieces{{0, 0, 256, 256},
                                               {256, 0, 256, 256},
                                               {512, 0, 88, 256},
                                               {0, 256, 256, 44},
                                               {256, 256, 256, 44},
                                               {512, 256, 88, 44}}));
    // An exact fit must not add an empty piece at the edge.
    EXPECT_TRUE(same(PIC_cut(256, 256), Pieces{{0, 0, 256, 256}}));
    EXPECT_TRUE(PIC_cut(0, 10).empty());
    // 640 needs three columns and 480 two bands, which makes six pieces.
    EXPECT_EQ(PIC_cut(640, 480).size(), 6u);
}

TEST(PictureCut, TextPicturesAreCutToWholeBytesOfEightPixels)
{
    // Widths round up to the next multiple of 8, and multiples, 0 included, stay as they are.
    EXPECT_EQ(PIC_textwidth(13), 16u);
    EXPECT_EQ(PIC_textwidth(16), 16u);
    EXPECT_EQ(PIC_textwidth(1), 8u);
    EXPECT_EQ(PIC_textwidth(0), 0u);
    ASSERT_EQ(PIC_cut(PIC_textwidth(13), 9).size(), 1u);
    EXPECT_EQ(PIC_cut(PIC_textwidth(13), 9)[0].width, 16);
}

TEST(PictureArchive, SaveSelectAndRestore)
{
    ArchiveHandle saved = PIC_getarchive();
    // Selecting an archive returns the handle now selected, not the one before, so a caller that
    // wants to restore must ask for it first, as above.
    EXPECT_EQ(PIC_setarchive(5), 5);
    EXPECT_EQ(PIC_getarchive(), 5);
    PIC_setarchive(saved);
    EXPECT_EQ(PIC_getarchive(), saved);
}

} // namespace
