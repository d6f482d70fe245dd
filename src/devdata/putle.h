// Little-endian appenders for the game-file writers.
#pragma once

#include <cstdint>
#include <vector>

namespace devdata {

// Bits above the low 16 are dropped, so no range check happens here.
inline void put_le16(std::vector<uint8_t>& out, uint32_t value)
{
    out.push_back(static_cast<uint8_t>(value));
    out.push_back(static_cast<uint8_t>(value >> 8));
}

// The low half goes first: 0x12345678 becomes 78 56 34 12.
inline void put_le32(std::vector<uint8_t>& out, uint32_t value)
{
    put_le16(out, value & 0xFFFF);
    put_le16(out, value >> 16);
}

} // namespace devdata
