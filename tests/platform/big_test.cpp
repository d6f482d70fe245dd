// Tests of BIG archive directories in memory: both forms, lookups by name and
// number, the directory's end, damaged directories and the byte helpers.
#include "devdata/big_writer.h"
#include "host/log.h"
#include "platform/big.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using devdata::BigMember;
using devdata::make_big;

// Copies the characters without a terminator, so a member's size is exactly its text length:
// "title" gives 5 bytes.
std::vector<uint8_t> bytes(const std::string& text)
{
    return std::vector<uint8_t>(text.begin(), text.end());
}

// The order and the sizes matter: the tests use positions 0 to 3 as entry numbers and add up the
// sizes 5, 5, 6 and 1 to work out offsets.
const std::vector<BigMember> kFiles = {
    {"Title.PIC", bytes("title")},
    {"font\\small.fnt", bytes("font!")},
    {"title.pic", bytes("second")}, // a duplicate name: never found by name
    {"end.dat", bytes("E")},
};

uint32_t size_of(const devdata::BigImage& image)
{
    return static_cast<uint32_t>(image.bytes.size());
}

// The parameter is the directory form. It goes to make_big and is the value bigform must read back
// from the image.
class BigForms : public ::testing::TestWithParam<int> {};

TEST_P(BigForms, FindsEntriesByNameIgnoringCaseAndByNumber)
{
    devdata::BigImage image = make_big(GetParam(), kFiles);
    const uint8_t* base = image.bytes.data();
    uint32_t length = size_of(image);
    EXPECT_EQ(bigform(base, length), GetParam());
    EXPECT_EQ(bigdirsize(base, length), image.dirlength);
    // The count includes the duplicate name.
    EXPECT_EQ(bigcount(base, length), 4u);

    uint32_t offset = 0, size = 0;
    const char* name = bigfind(base, length, "TITLE.pic", 0, &offset, &size);
    ASSERT_NE(name, nullptr);
    EXPECT_STREQ(name, "Title.PIC"); // the first of the two entries of that name
    EXPECT_EQ(std::string(base + offset, base + offset + size), "title");

    // Member bytes carry no terminator, so the string is built with an explicit length of 5.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(bigentrybyname(base, length, "FONT\\SMALL.FNT")), 5), "font!");
    // Members lie back to back after the directory in list order, so "end.dat" comes after 5 + 5 +
    // 6 bytes of earlier data.
    EXPECT_EQ(bigentryoffset(base, length, "end.dat"), image.dirlength + 5 + 5 + 6);
    EXPECT_EQ(bigentryoffset(base, length, nullptr), 0u);

    // A null name selects by number. Number 2 is the duplicate, which a search by name cannot
    // reach because the walk stops at entry 0.
    name = bigfind(base, length, nullptr, 2, &offset, &size);
    ASSERT_NE(name, nullptr);
    EXPECT_STREQ(name, "title.pic");
    EXPECT_EQ(std::string(base + offset, base + offset + size), "second");
    EXPECT_EQ(bigentrybynumber(base, length, 0), base + image.dirlength);

    // Both start at 77, so the zeros checked below must have been written by the failed search.
    offset = size = 77;
    EXPECT_EQ(bigfind(base, length, "missing", 0, &offset, &size), nullptr);
    EXPECT_EQ(offset, 0u);
    EXPECT_EQ(size, 0u);
    // Valid numbers are 0 to 3, so 4 is the first one past the end. The null pointers show that a
    // caller may leave out the offset and size.
    EXPECT_EQ(bigfind(base, length, nullptr, 4, nullptr, nullptr), nullptr);
    EXPECT_EQ(bigfind(base, length, nullptr, -1, nullptr, nullptr), nullptr);

    char buffer[8];
    // Eight bytes hold seven characters and the terminator, so "font\small.fnt" ends after "sm".
    EXPECT_STREQ(bigentryname(base, length, 1, buffer, sizeof(buffer)), "font\\sm"); // cut to the buffer
    // The buffer still holds "font\sm" here. A failed call has to empty it, or the caller would
    // read the previous name.
    EXPECT_EQ(bigentryname(base, length, 9, buffer, sizeof(buffer)), nullptr);
    EXPECT_STREQ(buffer, "");
}

TEST_P(BigForms, DamagedDirectoriesEndWhereTheFileDoes)
{
    // The directory claims more than the file holds: entries that fit are
    // still found, nothing is read beyond the bytes given.
    devdata::BigImage image = make_big(GetParam(), kFiles);
    // The two forms differ in field width: form 1 has a 2-byte directory length and 3-byte offsets
    // and sizes, while form 2 uses 4 bytes for each.
    int field = GetParam() == 1 ? 2 : 4;
    int bytes_field = GetParam() == 1 ? 3 : 4;
    uint32_t huge = GetParam() == 1 ? 0xFFFF : 0x7FFFFFFF;
    devdata::put_be(image.bytes, image.dirlength_at, huge, field);
    // "end.dat" is the last entry, so finding it means the walk got past the other three despite
    // the false length.
    EXPECT_NE(bigfind(image.bytes.data(), size_of(image), "end.dat", 0, nullptr, nullptr), nullptr);
    // A name that matches nothing drives the walk on past the last real entry into member data,
    // where it has to end by itself.
    EXPECT_EQ(bigfind(image.bytes.data(), size_of(image), "garbage", 0, nullptr, nullptr), nullptr);
    // The file ends inside the last entry; the others point at bytes it holds.
    for (int i = 0; i < 3; i++)
        devdata::put_be(image.bytes, image.entry_at[i], 0, bytes_field);
    // Only the first 3 bytes of entry 3 remain. In form 1 that is its offset without the size, in
    // form 2 not even the whole offset.
    std::vector<uint8_t> cut(image.bytes.begin(), image.bytes.begin() + image.entry_at[3] + 3);
    // The size follows the offset within an entry. Offset 0 with size 2 lies inside the shortened
    // file; the original offsets would point past its end, and the walk would stop at the first
    // entry instead of the cut one.
    for (int i = 0; i < 3; i++)
        devdata::put_be(cut, image.entry_at[i] + bytes_field, 2, bytes_field);
    EXPECT_NE(bigfind(cut.data(), static_cast<uint32_t>(cut.size()), "font\\small.fnt", 0, nullptr, nullptr), nullptr);
    EXPECT_EQ(bigfind(cut.data(), static_cast<uint32_t>(cut.size()), "end.dat", 0, nullptr, nullptr), nullptr);
    // The lookup by number has to stop at the cut entry just as the lookup by name does.
    EXPECT_EQ(bigfind(cut.data(), static_cast<uint32_t>(cut.size()), nullptr, 3, nullptr, nullptr), nullptr);

    // An entry whose bytes lie outside the file ends the directory there.
    image = make_big(GetParam(), kFiles);
    // Entry 1 now claims 0xFFFFF (1048575) bytes, far more than the image holds. Its name and
    // offset stay intact, so the size alone makes it invalid.
    devdata::put_be(image.bytes, image.entry_at[1] + bytes_field, 0xFFFFF, bytes_field);
    const uint8_t* base = image.bytes.data();
    // Entry 0 comes before the damaged one and is still found.
    EXPECT_NE(bigfind(base, size_of(image), "title.pic", 0, nullptr, nullptr), nullptr);
    EXPECT_EQ(bigfind(base, size_of(image), "font\\small.fnt", 0, nullptr, nullptr), nullptr);
    // "end.dat" is undamaged but comes after the bad entry, so it is lost too: the walk ends there
    // and does not skip ahead.
    EXPECT_EQ(bigfind(base, size_of(image), "end.dat", 0, nullptr, nullptr), nullptr);

    // Headers cut short have no entries.
    for (uint32_t length : {0u, 1u, 3u, 5u, 9u})
        EXPECT_EQ(bigfind(base, length, "title.pic", 0, nullptr, nullptr), nullptr) << length;
}

// These are the two form numbers make_big accepts here; each TEST_P body above runs once with 1
// and once with 2.
INSTANTIATE_TEST_SUITE_P(BothForms, BigForms, ::testing::Values(1, 2));

TEST(Big, TheWalkStopsAtTheDirectoryEnd)
{
    // Length field 20: the directory is 24 bytes; "ab" starts at 6, "cdefgh"
    // at 15 (before 24, so it is read whole), "late" at 28 (not read).
    devdata::BigImage image = make_big(1, {{"ab", bytes("1")}, {"cdefgh", bytes("2")}, {"late", bytes("3")}});
    // The 2-byte length field sits right after the 2-byte magic. It does not count those first 4
    // bytes, hence 20 + 4 = 24 from bigdirsize.
    devdata::put_be(image.bytes, 2, 20, 2);
    const uint8_t* base = image.bytes.data();
    EXPECT_EQ(bigdirsize(base, size_of(image)), 24u);
    EXPECT_EQ(image.entry_at[1], 15u);
    // This entry takes 3 + 3 bytes of fields and 7 of name, from 15 up to 28. Only its start has
    // to lie before the directory's end.
    EXPECT_NE(bigfind(base, size_of(image), "cdefgh", 0, nullptr, nullptr), nullptr);
    EXPECT_EQ(bigfind(base, size_of(image), "late", 0, nullptr, nullptr), nullptr);
    EXPECT_EQ(bigfind(base, size_of(image), nullptr, 2, nullptr, nullptr), nullptr);
}

TEST(Big, AnUnknownMagicHasNoEntries)
{
    devdata::BigImage image = make_big(2, kFiles);
    // Only the last magic character changes. The rest of the directory stays valid, so the empty
    // results below come from the magic alone.
    image.bytes[3] = 'X'; // "BIGX"
    const uint8_t* base = image.bytes.data();
    EXPECT_EQ(bigform(base, size_of(image)), 0);
    EXPECT_EQ(bigdirsize(base, size_of(image)), 0u);
    EXPECT_EQ(bigcount(base, size_of(image)), 0u);
    EXPECT_EQ(bigfind(base, size_of(image), "title.pic", 0, nullptr, nullptr), nullptr);
    EXPECT_EQ(bigfind(base, size_of(image), nullptr, 0, nullptr, nullptr), nullptr);
    // A null base gives form 0 even with a length that claims 100 bytes.
    EXPECT_EQ(bigform(nullptr, 100), 0);
}

TEST(Big, LocateReportsWhatIsMissing)
{
    devdata::BigImage image = make_big(1, kFiles);
    const uint8_t* base = image.bytes.data();
    HOST_logcapture(true);
    // Empties the log of anything captured earlier, so that the comparison at the end sees only
    // the reports made here.
    HOST_logtaken();
    const std::string list = "end.dat,nothere";
    // The second slot starts non-null, which shows that locatebigs itself clears the slot of a
    // missing name.
    const uint8_t* out[2] = {nullptr, base};
    // One missing name makes the whole call return null, yet the slots of the names that were
    // found are still filled.
    EXPECT_EQ(locatebigs(base, size_of(image), list.c_str(), out), nullptr);
    EXPECT_EQ(out[0], bigentrybyname(base, size_of(image), "end.dat"));
    EXPECT_EQ(out[1], nullptr);
    // The names are split at the comma without writing into the caller's list.
    EXPECT_EQ(list, "end.dat,nothere");
    EXPECT_EQ(locatebigentry(base, size_of(image), nullptr, 12, nullptr, nullptr), nullptr);
    // A lookup that succeeds reports nothing, so the log below holds two lines for the three
    // calls.
    EXPECT_NE(locatebigentry(base, size_of(image), "END.DAT", 0, nullptr, nullptr), nullptr);
    std::vector<std::string> reports = HOST_logtaken();
    HOST_logcapture(false);
    EXPECT_EQ(reports, (std::vector<std::string>{"locatebigs - FILE NOT FOUND 'nothere'\n",
                                                 "locatebigentry: ENTRY #12 NOT FOUND\n"}));
}

TEST(Big, ByteHelpers)
{
    const uint8_t data[] = {0x12, 0x34, 0x56, 0x78, 0x9A};
    EXPECT_EQ(getbe(data, 1), 0x12u);
    EXPECT_EQ(getbe(data, 3), 0x123456u);
    // Widths above 4 count as 4. The array has only 5 bytes, so a true 6-byte read would run past
    // it.
    EXPECT_EQ(getbe(data, 6), 0x12345678u);
    EXPECT_EQ(getbe(data, 0), 0u);
    EXPECT_EQ(getle(data, 2), 0x3412u);
    EXPECT_EQ(getle(data, 4), 0x78563412u);
    uint8_t out[6] = {};
    // A width of 3 stores the low three bytes, BB CC DD, and drops AA. The result points just past
    // the last byte written, so calls can be chained.
    EXPECT_EQ(putbe(out, 0xAABBCCDD, 3), out + 3);
    EXPECT_EQ(getbe(out, 3), 0xBBCCDDu);
    // Width 9 is cut to 4, which keeps the write inside the 6-byte buffer.
    EXPECT_EQ(putle(out, 0xAABBCCDD, 9), out + 4);
    EXPECT_EQ(getle(out, 4), 0xAABBCCDDu);
    // A zero or negative width moves the pointer nowhere.
    EXPECT_EQ(putbe(out, 1, 0), out);
    EXPECT_EQ(putle(out, 1, -2), out);
}

} // namespace
