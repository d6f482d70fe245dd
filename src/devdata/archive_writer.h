// Writes data archives for the tests and the demo set: a directory of 12-byte entries (offset,
// size when expanded, packed size; little-endian) followed by the entries'
// bytes in order, each stored or packed with the LZ encoder.  An archive's
// bytes stored as one entry of another make a sub-archive: entry 0's data
// follow its directory, so its offset gives the directory's length.
#pragma once

#include <cstdint>
#include <vector>

namespace devdata {

constexpr uint32_t ARCHIVE_ENTRYBYTES = 12;
constexpr uint32_t ARCHIVE_PACKEDFLAG = 0x80000000u;

enum class ArchiveForm {
    Stored,        // packed-size field 0
    Packed,        // LZ variant 3 in 4096-byte blocks; packed-size field = 0x80000000 | packed bytes
    StoredFlagged, // stored, with 0x80000000 | size in the packed-size field
};

struct ArchiveMember {
    std::vector<uint8_t> data; // the bytes a caller receives
    ArchiveForm form = ArchiveForm::Stored;
};

struct ArchiveImage {
    std::vector<uint8_t> bytes;
    uint32_t directorybytes = 0;
    // Where each entry's data lie, and its packed bytes (0 when stored).
    std::vector<uint32_t> offsets;
    std::vector<uint32_t> packedbytes;
};

// A packed member whose LZ stream is exactly as long as the data cannot be
// told from a stored one: it is written stored.
ArchiveImage make_archive(const std::vector<ArchiveMember>& members);

// Overwrites one field of directory entry `entry` (0 offset, 4 size, 8 packed
// size) for tests that damage archives on purpose.
void set_archive_field(ArchiveImage& image, uint32_t entry, uint32_t field, uint32_t value);

// Convenience members.
ArchiveMember stored_member(std::vector<uint8_t> data);
ArchiveMember packed_member(std::vector<uint8_t> data);

// count bytes of text-like data with repeats near and far, so packed members
// hold matches that reach back across 4096-byte pieces.
std::vector<uint8_t> archive_sample(uint32_t count, uint32_t seed);

} // namespace devdata
