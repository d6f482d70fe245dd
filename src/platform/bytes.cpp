// The byte helpers that take a count, and the case-insensitive name compare.
#include "platform/bytes.h"

#include <algorithm>

namespace {

// Assembles and stores integers a byte at a time, so neither the host's byte order nor alignment
// matters, and compares names through one ASCII-only case fold that ignores the locale.
char BYTES_lower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
}

} // namespace

uint32_t getbe(const uint8_t* p, int n)
{
    uint32_t value = 0;
    for (int i = 0; i < std::min(n, 4); i++)
        value = value << 8 | p[i];
    return value;
}

// Starts at the last byte, the most significant: 12 34 56 in hex gives 0x563412, where getbe gives
// 0x123456.
uint32_t getle(const uint8_t* p, int n)
{
    uint32_t value = 0;
    for (int i = std::min(n, 4) - 1; i >= 0; i--)
        value = value << 8 | p[i];
    return value;
}

uint8_t* putbe(uint8_t* p, uint32_t value, int n)
{
    // With n of 2, 0x12345678 is stored as 56 78.
    for (int i = std::min(n, 4) - 1; i >= 0; i--)
        *p++ = static_cast<uint8_t>(value >> (8 * i));
    return p;
}

uint8_t* putle(uint8_t* p, uint32_t value, int n)
{
    for (int i = 0; i < std::min(n, 4); i++)
        *p++ = static_cast<uint8_t>(value >> (8 * i));
    return p;
}

bool BYTES_iequal(std::string_view a, std::string_view b)
{
    // Equal sizes keep b[i] in range below.
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); i++)
        if (BYTES_lower(a[i]) != BYTES_lower(b[i])) return false;
    return true;
}

bool BYTES_ibegins(std::string_view text, std::string_view prefix)
{
    return text.size() >= prefix.size() && BYTES_iequal(text.substr(0, prefix.size()), prefix);
}
