// Writes "portrait.dat" and "stpix.dat" for the tests and the demo set.
#pragma once

#include "devdata/archive_writer.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace devdata {

constexpr uint32_t PORTRAIT_ENTRIES = 22584 / ARCHIVE_ENTRYBYTES; // 1882
constexpr uint32_t STPIX_ENTRIES = 40;

// "portrait.dat": 1882 entries (22584 directory bytes); entry e holds
// `sizes[e]` bytes of the value e & 0xFF (entries not given hold 16), packed
// where `packed` lists them; `members` replace entries whole.
std::vector<uint8_t> portrait_archive(const std::vector<std::pair<uint32_t, uint32_t>>& sizes,
                                      const std::vector<uint32_t>& packed = {},
                                      const std::vector<std::pair<uint32_t, ArchiveMember>>& members = {});
// "stpix.dat": one entry holding a sub-archive of the given members; without
// members, 40 entries where entry e holds 8 bytes of the value 100 + e.
std::vector<uint8_t> stpix_archive(const std::vector<ArchiveMember>& inner = {});

} // namespace devdata
