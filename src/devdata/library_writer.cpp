// The assignment library's writer.
#include "devdata/library_writer.h"

#include "devdata/putle.h"

namespace devdata {

namespace {

// Writes the library as one block whose header and lists hold offsets from the block's start.
// openlist reserves a list of zero offsets and notes its position in the header; write_library
// then appends each item and uses putat32 to fill in the slot with the place where the item began.
// Slots are kept as positions, not pointers, since the vector may move as it grows.
void putat32(std::vector<uint8_t>& out, size_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out[at + static_cast<size_t>(i)] = static_cast<uint8_t>(value >> (8 * i));
}

// A list of count 16-bit (or 32-bit) then count offsets, filled later; the
// place of its first offset.
size_t openlist(std::vector<uint8_t>& out, size_t header, size_t count, bool wide)
{
    putat32(out, header, static_cast<uint32_t>(out.size()));
    if (wide) {
        put_le32(out, static_cast<uint32_t>(count));
    } else {
        put_le16(out, static_cast<uint32_t>(count));
        // The spare word makes the count take four bytes, as in the wide form, so the offsets
        // start 4 bytes into the list either way.
        put_le16(out, 0);
    }
    const size_t first = out.size();
    out.resize(out.size() + 4 * count, 0);
    return first;
}

} // namespace

std::vector<uint8_t> write_library(const LibraryDesc& library)
{
    std::vector<uint8_t> out(28, 0);
    // All three lists are opened before any item is written, so they sit together after the
    // header. With two scripts and one group, the script list is at 28, its offsets at 32, and the
    // group list at 40.
    const size_t scripts = openlist(out, 8, library.scripts.size(), false);
    const size_t groups = openlist(out, 12, library.groups.size(), false);
    const size_t classes = openlist(out, 16, library.classes.size(), false);
    for (size_t i = 0; i < library.scripts.size(); ++i) {
        const LibraryScript& s = library.scripts[i];
        std::vector<uint8_t> bytes;
        for (size_t e = 0; e < s.entries.size(); ++e) {
            std::vector<uint8_t> entry = s.entries[e];
            // The top bit of the opcode byte marks the script's last entry. It is set on a copy,
            // so the description stays unchanged; an entry needs at least its opcode byte.
            if (e + 1 == s.entries.size()) entry[0] |= 0x80;
            bytes.insert(bytes.end(), entry.begin(), entry.end());
        }
        putat32(out, scripts + 4 * i, static_cast<uint32_t>(out.size()));
        // The length counts the entry bytes alone, without the glyph and name bytes after it.
        put_le16(out, static_cast<uint32_t>(bytes.size()));
        out.push_back(s.glyph);
        out.push_back(s.name);
        out.insert(out.end(), bytes.begin(), bytes.end());
    }
    for (size_t i = 0; i < library.groups.size(); ++i) {
        const LibraryGroup& g = library.groups[i];
        putat32(out, groups + 4 * i, static_cast<uint32_t>(out.size()));
        // The count is a single byte, so a group can state at most 255 variants.
        out.push_back(static_cast<uint8_t>(g.scripts.size()));
        out.push_back(g.name);
        put_le16(out, 0);
        for (uint16_t script : g.scripts)
            put_le16(out, script);
    }
    for (size_t i = 0; i < library.classes.size(); ++i) {
        putat32(out, classes + 4 * i, static_cast<uint32_t>(out.size()));
        put_le16(out, static_cast<uint32_t>(library.classes[i].size()));
        for (const LibraryChoice& c : library.classes[i]) {
            put_le16(out, c.group);
            put_le16(out, static_cast<uint16_t>(c.role));
        }
    }
    // The class table has no count or offsets of its own; each row is 11 bytes and a zero, giving
    // a stride of 12.
    putat32(out, 20, static_cast<uint32_t>(out.size()));
    for (const auto& row : library.rows) {
        out.insert(out.end(), row.begin(), row.end());
        out.push_back(0);
    }
    const size_t names = openlist(out, 24, library.names.size(), true);
    for (size_t i = 0; i < library.names.size(); ++i) {
        putat32(out, names + 4 * i, static_cast<uint32_t>(out.size()));
        out.insert(out.end(), library.names[i].begin(), library.names[i].end());
        out.push_back(0);
    }
    return out;
}

} // namespace devdata
