// Values in file bytes: little-endian (and the few big-endian) reads and writes
// of 8, 16 and 32 bits, raw for bytes the caller has checked and through a
// ByteSpan that checks each read against its size; and the one comparison of
// names that ignores the letter case of ASCII letters.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// Raw reads and writes: the caller has made sure the bytes are there.  They
// are forced inline: under UndefinedBehaviorSanitizer each byte's address
// check makes them too large for the optimiser to inline by itself, and every
// value read from a record was a call in the sanitizer builds.
#define BYTES_INLINE [[gnu::always_inline]] inline

BYTES_INLINE uint16_t BYTES_le16(const uint8_t* p)
{
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}

BYTES_INLINE int16_t BYTES_les16(const uint8_t* p)
{
    return static_cast<int16_t>(BYTES_le16(p));
}

BYTES_INLINE uint32_t BYTES_le32(const uint8_t* p)
{
    return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

BYTES_INLINE uint16_t BYTES_be16(const uint8_t* p)
{
    return static_cast<uint16_t>(p[0] << 8 | p[1]);
}

BYTES_INLINE uint32_t BYTES_be32(const uint8_t* p)
{
    return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | uint32_t{p[3]};
}

BYTES_INLINE void BYTES_putle16(uint8_t* p, uint32_t value)
{
    p[0] = static_cast<uint8_t>(value);
    p[1] = static_cast<uint8_t>(value >> 8);
}

BYTES_INLINE void BYTES_putle32(uint8_t* p, uint32_t value)
{
    BYTES_putle16(p, value);
    BYTES_putle16(p + 2, value >> 16);
}

// The archive layer's byte helpers, under the names it has always had: the
// n-byte (1..4) value at p; n above 4 reads 4 bytes, n of 0 or less none.
uint32_t getbe(const uint8_t* p, int n);
uint32_t getle(const uint8_t* p, int n);
// Stores the low n bytes of value (as above) and returns the address after them.
uint8_t* putbe(uint8_t* p, uint32_t value, int n);
uint8_t* putle(uint8_t* p, uint32_t value, int n);

// Bytes held by someone else, with their count: every read is checked against it.
struct ByteSpan {
    const uint8_t* data = nullptr;
    size_t size = 0;
};

// Whether n bytes at offset at lie inside the span.
BYTES_INLINE bool BYTES_fits(ByteSpan span, size_t at, size_t n)
{
    return at <= span.size && n <= span.size - at;
}

// The value at offset at, or 0 when it does not lie inside the span.
BYTES_INLINE uint8_t BYTES_u8(ByteSpan span, size_t at)
{
    return BYTES_fits(span, at, 1) ? span.data[at] : 0;
}

BYTES_INLINE uint16_t BYTES_le16(ByteSpan span, size_t at)
{
    return BYTES_fits(span, at, 2) ? BYTES_le16(span.data + at) : 0;
}

BYTES_INLINE uint32_t BYTES_le32(ByteSpan span, size_t at)
{
    return BYTES_fits(span, at, 4) ? BYTES_le32(span.data + at) : 0;
}

// Whether a and b hold the same text when ASCII letters are compared without
// regard to case (other bytes must be equal).
bool BYTES_iequal(std::string_view a, std::string_view b);
// Whether text begins with prefix, compared as BYTES_iequal does.
bool BYTES_ibegins(std::string_view text, std::string_view prefix);
