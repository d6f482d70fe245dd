// The byte helpers: fixed-width reads and writes, reads checked against a
// span's size, and the case-insensitive name compare.
#include "platform/bytes.h"

#include <gtest/gtest.h>

namespace {

TEST(Bytes, FixedWidthReadsAndWrites)
{
    const uint8_t data[] = {0x12, 0x34, 0x56, 0xF8};
    EXPECT_EQ(BYTES_le16(data), 0x3412u);
    EXPECT_EQ(BYTES_be16(data), 0x1234u);
    EXPECT_EQ(BYTES_le32(data), 0xF8563412u);
    EXPECT_EQ(BYTES_be32(data), 0x123456F8u);
    // The bytes 56 F8 have the top bit set, so the signed read gives -1962 and not 63574.
    EXPECT_EQ(BYTES_les16(data + 2), static_cast<int16_t>(0xF856));
    uint8_t out[4] = {};
    BYTES_putle32(out, 0xF8563412u);
    EXPECT_EQ(BYTES_le32(out), 0xF8563412u);
    // The value is wider than 16 bits: only the low half, CDEF, is stored, low byte first. The
    // buffer still holds 12 34 56 F8 from the store above.
    BYTES_putle16(out, 0xABCDEF);
    EXPECT_EQ(out[0], 0xEF);
    EXPECT_EQ(out[1], 0xCD);
    EXPECT_EQ(out[2], 0x56) << "a 16-bit store leaves the bytes after it";
}

TEST(Bytes, SpanReadsStayInside)
{
    const uint8_t data[] = {1, 2, 3, 4, 5};
    const ByteSpan span{data, sizeof data};
    // Offset 1 plus 4 bytes ends exactly at the span's size of 5, the last offset where a 32-bit
    // read fits.
    EXPECT_EQ(BYTES_le32(span, 1), 0x05040302u);
    EXPECT_EQ(BYTES_le32(span, 2), 0u) << "one byte short";
    EXPECT_EQ(BYTES_le16(span, 3), 0x0504u);
    EXPECT_EQ(BYTES_le16(span, 4), 0u);
    EXPECT_EQ(BYTES_u8(span, 4), 5u);
    EXPECT_EQ(BYTES_u8(span, 5), 0u);
    // Adding 4 to this offset would wrap round to 2 and look as if it fitted.
    EXPECT_EQ(BYTES_le32(span, SIZE_MAX - 1), 0u) << "an offset near the top does not wrap";
    EXPECT_FALSE(BYTES_fits(ByteSpan{}, 0, 1));
    // Zero bytes fit even in an empty span.
    EXPECT_TRUE(BYTES_fits(ByteSpan{}, 0, 0));
}

TEST(Bytes, NamesCompareIgnoringAsciiCase)
{
    struct Case {
        const char* a;
        const char* b;
        bool equal;
    };
    // '[' and '{' differ only in bit 0x20, just like 'A' and 'a', so folding by that bit alone
    // would wrongly match them. Bytes above 0x7F are compared as they are.
    const Case cases[] = {
        {"KORVAK99", "korvak99", true},
        {"Pix01.DAT", "pix01.dat", true},
        {"", "", true},
        {"abc", "abcd", false},
        {"a[", "A{", false},
        {"\xC4", "\xE4", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BYTES_iequal(c.a, c.b), c.equal) << c.a << " / " << c.b;
    EXPECT_TRUE(BYTES_ibegins("C:\\GAMES\\pigskin", "c:\\games"));
    // A prefix longer than the text does not match, even though the text agrees as far as it goes.
    EXPECT_FALSE(BYTES_ibegins("C:\\", "c:\\games"));
}

} // namespace
