// The season injury chunk for the tests, written byte by byte.
#include "support/sinj_writer.h"

#include <cstddef>

namespace support {

std::vector<uint8_t> make_sinj(const std::vector<SinjEntry>& entries, int32_t count)
{
    constexpr std::size_t kBytes = 484;
    std::vector<uint8_t> bytes(kBytes, 0);
    // Any negative count selects the real number of entries. Only the low 16 bits are stored.
    const uint32_t n = count < 0 ? static_cast<uint32_t>(entries.size()) : static_cast<uint32_t>(count);
    bytes[0] = static_cast<uint8_t>(n);
    bytes[1] = static_cast<uint8_t>(n >> 8);
    // An entry is written only if all four bytes fit: index 119 ends at byte 482, index 120 would
    // need 486, so 120 entries are the limit.
    for (std::size_t i = 0; i < entries.size() && 2 + 4 * i + 4 <= kBytes; ++i) {
        uint8_t* at = bytes.data() + 2 + 4 * i;
        at[0] = static_cast<uint8_t>(entries[i].key);
        at[1] = static_cast<uint8_t>(entries[i].key >> 8);
        at[2] = entries[i].id;
        at[3] = entries[i].status;
    }
    return bytes;
}

} // namespace support
