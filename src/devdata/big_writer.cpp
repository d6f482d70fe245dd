// Writes BIG archives of both directory forms for the tests and the demo set.
#include "devdata/big_writer.h"

namespace devdata {

// Lays out a BIG archive in one pass, with the directory's length worked out first so that data
// offsets can be written before any data exist. put_be grows the buffer when a write passes its
// end, which lets make_big append fields by writing at out.size().
void put_be(std::vector<uint8_t>& bytes, size_t offset, uint32_t value, int n)
{
    if (bytes.size() < offset + n) bytes.resize(offset + n);
    for (int i = 0; i < n; i++)
        bytes[offset + i] = static_cast<uint8_t>(value >> (8 * (n - 1 - i)));
}

BigImage make_big(int form, const std::vector<BigMember>& files)
{
    const size_t header = form == 1 ? 6 : 16;
    const int field = form == 1 ? 3 : 4;
    BigImage image;
    size_t dirlength = header;
    // Two numbers, the name and its 0 byte. In form 1 a single entry named "a.b" gives 6 + 6 + 3 +
    // 1 = 16.
    for (const BigMember& file : files)
        dirlength += 2 * field + file.name.size() + 1;
    image.dirlength = static_cast<uint32_t>(dirlength);

    std::vector<uint8_t>& out = image.bytes;
    if (form == 1) {
        put_be(out, 0, 0xC0FB, 2);
        image.dirlength_at = 2;
        // This form's length field leaves out the first four bytes, while image.dirlength keeps
        // the whole length.
        put_be(out, 2, static_cast<uint32_t>(dirlength - 4), 2);
        image.count_at = 4;
        put_be(out, 4, static_cast<uint32_t>(files.size()), 2);
    } else {
        out = {'B', 'I', 'G', 'F'};
        put_be(out, 4, 0, 4); // the archive's size in the real format; never read
        image.count_at = 8;
        put_be(out, 8, static_cast<uint32_t>(files.size()), 4);
        image.dirlength_at = 12;
        put_be(out, 12, static_cast<uint32_t>(dirlength), 4);
    }
    // Data follow the directory without a gap, in the same order as the entries.
    size_t data_at = dirlength;
    for (const BigMember& file : files) {
        size_t at = out.size();
        image.entry_at.push_back(at);
        put_be(out, at, static_cast<uint32_t>(data_at), field);
        put_be(out, at + field, static_cast<uint32_t>(file.data.size()), field);
        out.insert(out.end(), file.name.begin(), file.name.end());
        out.push_back(0);
        data_at += file.data.size();
    }
    for (const BigMember& file : files)
        out.insert(out.end(), file.data.begin(), file.data.end());
    // The total is known only now, so it replaces the 0 written earlier.
    if (form == 2) put_be(out, 4, static_cast<uint32_t>(out.size()), 4);
    return image;
}

} // namespace devdata
