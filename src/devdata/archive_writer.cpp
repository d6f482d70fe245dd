// Data archives for the tests and the demo set, written from the format description.
#include "devdata/archive_writer.h"

#include "devdata/lz_encoder.h"
#include "devdata/putle.h"

#include <stdexcept>

namespace devdata {

// Builds an archive in memory from two growing buffers, one for the directory and one for the
// data, joined at the end. The directory's length depends only on the member count, so each offset
// is final when its entry is written. The sample generator gives repeatable input for such
// members, and set_archive_field patches a finished image in place, so it has to run after
// make_archive.
ArchiveImage make_archive(const std::vector<ArchiveMember>& members)
{
    ArchiveImage image;
    image.directorybytes = static_cast<uint32_t>(members.size()) * ARCHIVE_ENTRYBYTES;
    std::vector<uint8_t> directory;
    std::vector<uint8_t> data;
    for (const ArchiveMember& member : members) {
        // Offsets count from the archive's start. Two members of 10 and 5 bytes have a 24-byte
        // directory and so offsets 24 and 34.
        uint32_t offset = image.directorybytes + static_cast<uint32_t>(data.size());
        uint32_t size = static_cast<uint32_t>(member.data.size());
        uint32_t packedfield = 0;
        std::vector<uint8_t> kept = member.data;
        if (member.form == ArchiveForm::Packed) {
            std::vector<uint8_t> packed = lz_pack(3, member.data, LZ_PIECE);
            // The test is for a different length, not a shorter one: a stream longer than the data
            // is still kept as packed.
            if (packed.size() != member.data.size()) {
                packedfield = ARCHIVE_PACKEDFLAG | static_cast<uint32_t>(packed.size());
                kept = std::move(packed);
            }
        } else if (member.form == ArchiveForm::StoredFlagged) {
            packedfield = ARCHIVE_PACKEDFLAG | size;
        }
        put_le32(directory, offset);
        put_le32(directory, size);
        put_le32(directory, packedfield);
        image.offsets.push_back(offset);
        image.packedbytes.push_back(member.form == ArchiveForm::Packed ? static_cast<uint32_t>(kept.size()) : 0);
        data.insert(data.end(), kept.begin(), kept.end());
    }
    image.bytes = std::move(directory);
    image.bytes.insert(image.bytes.end(), data.begin(), data.end());
    return image;
}

void set_archive_field(ArchiveImage& image, uint32_t entry, uint32_t field, uint32_t value)
{
    size_t at = size_t{entry} * ARCHIVE_ENTRYBYTES + field;
    // Checked before any write, so a failed call leaves the image unchanged. Entry 2, field 8 is
    // byte 32 and needs 36 bytes.
    if (field > 8 || at + 4 > image.bytes.size()) throw std::out_of_range("set_archive_field");
    for (int b = 0; b < 4; b++)
        image.bytes[at + b] = static_cast<uint8_t>(value >> (8 * b));
}

ArchiveMember stored_member(std::vector<uint8_t> data)
{
    return ArchiveMember{std::move(data), ArchiveForm::Stored};
}

ArchiveMember packed_member(std::vector<uint8_t> data)
{
    return ArchiveMember{std::move(data), ArchiveForm::Packed};
}

std::vector<uint8_t> archive_sample(uint32_t count, uint32_t seed)
{
    static const char* const words[] = {"KICKOFF ", "TOUCHDOWN ", "FUMBLE ",       "BLITZ ",
                                        "PUNT ",    "SAFETY ",    "INTERCEPTION ", "FIELD GOAL "};
    std::vector<uint8_t> out;
    out.reserve(count);
    // The same seed gives the same bytes. The values come from the state's upper half, since the
    // low bits of such a generator repeat quickly.
    uint32_t state = seed * 2654435761u + 1;
    auto next = [&state] {
        state = state * 1103515245u + 12345u;
        return state >> 16;
    };
    while (out.size() < count) {
        uint32_t pick = next();
        // The copy starts at most 5899 bytes back, so the size test keeps the subtraction from
        // wrapping below 0.
        if (pick % 5 == 0 && out.size() > 6000) {
            // A run copied from far back: a match across pieces.
            size_t from = out.size() - 5000 - pick % 900;
            for (uint32_t i = 0; i < 40 && out.size() < count; i++)
                out.push_back(out[from + i]);
        } else if (pick % 5 == 1) {
            out.push_back(static_cast<uint8_t>(next())); // noise
        } else {
            for (const char* c = words[pick % 8]; *c && out.size() < count; c++)
                out.push_back(static_cast<uint8_t>(*c));
        }
    }
    return out;
}

} // namespace devdata
