// Writes the season injury chunk "SINJ" for the tests: a u16 count, 4-byte
// entries (u16 player key, u8 injury id, u8 status), zeros to 484 bytes.
#pragma once

#include <cstdint>
#include <vector>

namespace support {

struct SinjEntry {
    uint16_t key;
    uint8_t id;
    uint8_t status;
};

// The count word is the entries' number unless a test gives its own; entries
// beyond the chunk's room are not written.
std::vector<uint8_t> make_sinj(const std::vector<SinjEntry>& entries, int32_t count = -1);

} // namespace support
