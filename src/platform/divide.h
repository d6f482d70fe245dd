// Saturating integer division: the game never relies on a division trap.  A
// division by zero, or one whose quotient does not fit, gives a quotient
// saturated toward the sign of the dividend (0x7FFFFFFF, 0x80000000, or 0 for
// a zero dividend) and leaves the remainder as the sign extension of the
// dividend, which is what the game always got from its divide-fault filter.
// Use these wherever a divisor can be 0 (or a quotient can overflow).
#pragma once

#include <cstdint>

constexpr int32_t DIV_SATMAX = 0x7FFFFFFF;
constexpr int32_t DIV_SATMIN = INT32_MIN;

// a / b, truncated toward zero.
constexpr int32_t DIV_sdiv(int32_t a, int32_t b)
{
    if (b == 0 || (a == INT32_MIN && b == -1)) return a == 0 ? 0 : a > 0 ? DIV_SATMAX : DIV_SATMIN;
    return a / b;
}

// a % b; b = 0 (and INT32_MIN % -1) leave the dividend's sign extension: 0 or -1.
constexpr int32_t DIV_smod(int32_t a, int32_t b)
{
    if (b == 0 || (a == INT32_MIN && b == -1)) return a < 0 ? -1 : 0;
    return a % b;
}

// Unsigned a / b: the dividend is zero-extended, so any non-zero one saturates
// to 0x7FFFFFFF.
constexpr uint32_t DIV_udiv(uint32_t a, uint32_t b)
{
    if (b == 0) return a == 0 ? 0 : static_cast<uint32_t>(DIV_SATMAX);
    return a / b;
}

constexpr uint32_t DIV_umod(uint32_t a, uint32_t b)
{
    return b == 0 ? 0 : a % b;
}

// A 64-bit dividend with a 32-bit quotient (the wide product of a fixed-point
// multiply divided back down): an overflowing quotient saturates like a
// division by zero.  The divisor may be wide too (a difference of two 32-bit
// values), so that no caller truncates it first.
constexpr int32_t DIV_sdiv64(int64_t a, int64_t b)
{
    if (b == 0 || (a == INT64_MIN && b == -1)) return a == 0 ? 0 : a > 0 ? DIV_SATMAX : DIV_SATMIN;
    int64_t q = a / b;
    if (q > INT32_MAX || q < INT32_MIN) return a >= 0 ? DIV_SATMAX : DIV_SATMIN;
    return static_cast<int32_t>(q);
}
