// Writes "portrait.dat" and "stpix.dat" for the tests and the demo set.
#include "devdata/portrait_writer.h"

namespace devdata {

// Sizes are applied first, then packing, then whole replacements. The fill value keeps the low
// byte of the entry number, so entry 300 is filled with 44.
std::vector<uint8_t> portrait_archive(const std::vector<std::pair<uint32_t, uint32_t>>& sizes,
                                      const std::vector<uint32_t>& packed,
                                      const std::vector<std::pair<uint32_t, ArchiveMember>>& replaced)
{
    std::vector<ArchiveMember> members(PORTRAIT_ENTRIES);
    for (uint32_t e = 0; e < PORTRAIT_ENTRIES; e++) {
        uint32_t size = 16;
        // The search runs through the whole list, so the last size given for an entry wins.
        for (const auto& [entry, bytes] : sizes)
            if (entry == e) size = bytes;
        members[e].data.assign(size, uint8_t(e));
        for (uint32_t p : packed)
            if (p == e) members[e].form = ArchiveForm::Packed;
    }
    // Done last, so a replacement also discards the size and packed form set above. Entries past
    // the directory are skipped.
    for (const auto& [entry, member] : replaced)
        if (entry < PORTRAIT_ENTRIES) members[entry] = member;
    return make_archive(members).bytes;
}

std::vector<uint8_t> stpix_archive(const std::vector<ArchiveMember>& inner)
{
    // The finished inner archive becomes the single member of an outer one, so a reader opens two
    // directories.
    if (!inner.empty()) return make_archive({stored_member(make_archive(inner).bytes)}).bytes;
    std::vector<ArchiveMember> made;
    for (uint32_t e = 0; e < STPIX_ENTRIES; e++)
        made.push_back(stored_member(std::vector<uint8_t>(8, uint8_t(100 + e))));
    return make_archive({stored_member(make_archive(made).bytes)}).bytes;
}

} // namespace devdata
