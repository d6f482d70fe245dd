// Little-endian values in the bytes of the files the host layer reads and
// writes itself (AVI clips, WAV output, force-feedback projects).  The layers
// above use platform/bytes.h; the host sits below it and keeps these few.
#pragma once

#include <cstdint>

inline uint32_t HOST_le16(const uint8_t* p)
{
    return uint32_t{p[0]} | uint32_t{p[1]} << 8;
}

inline uint32_t HOST_le32(const uint8_t* p)
{
    return HOST_le16(p) | HOST_le16(p + 2) << 16;
}

// Stores the low count bytes of value, lowest first.
inline void HOST_putle(uint8_t* p, uint32_t value, int count)
{
    for (int i = 0; i < count; i++)
        p[i] = static_cast<uint8_t>(value >> (8 * i));
}
