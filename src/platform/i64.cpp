// 64-bit integer helpers: partial-product multiplies and a 32-round restoring
// division, as a 32-bit machine does them.
#include "platform/i64.h"

namespace {

// Does 64-bit arithmetic on values held as a low and a high 32-bit word. Signed multiply, divide
// and remainder work on magnitudes through the unsigned routines and put the sign back afterwards.
// Shifts go through a native 64-bit value instead. Division yields a 32-bit quotient, and a zero
// divisor gives a defined result rather than a trap.
uint64_t i64_join(I64 value)
{
    return static_cast<uint64_t>(value.high) << 32 | value.low;
}

I64 i64_split(uint64_t value)
{
    return I64{static_cast<uint32_t>(value), static_cast<uint32_t>(value >> 32)};
}

uint32_t i64_magnitude(int32_t value)
{
    // Negating as unsigned lets INT32_MIN become 0x80000000, where a signed negation would
    // overflow.
    return value < 0 ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
}

// The dividend's magnitude; true when it was negative.
bool i64_absolute(uint32_t low, uint32_t high, I64* magnitude)
{
    bool negative = (high & 0x80000000u) != 0;
    if (negative)
        I64_neg(magnitude, low, high);
    else
        *magnitude = I64{low, high};
    return negative;
}

// The result of a division by zero: the limit on the dividend's side, or 0 for a zero dividend.
int32_t i64_saturate(uint32_t low, uint32_t high)
{
    if (high & 0x80000000u) return INT32_MIN;
    return low || high ? INT32_MAX : 0;
}

int32_t i64_signed(uint32_t magnitude, bool negative)
{
    return static_cast<int32_t>(negative ? 0u - magnitude : magnitude);
}

} // namespace

void I64_mulu(uint32_t a, uint32_t b, I64* out)
{
    uint32_t a_lo = a & 0xFFFF, a_hi = a >> 16;
    uint32_t b_lo = b & 0xFFFF, b_hi = b >> 16;
    uint32_t lolo = a_lo * b_lo;
    uint32_t lohi = a_lo * b_hi;
    uint32_t hilo = a_hi * b_lo;
    // The middle sum needs 33 bits; its carry into the high word keeps 17.
    uint64_t middle = static_cast<uint64_t>(lohi) + hilo + (lolo >> 16);
    out->low = lolo + (lohi << 16) + (hilo << 16);
    out->high = a_hi * b_hi + static_cast<uint32_t>(middle >> 16);
}

void I64_muls(int32_t a, int32_t b, I64* out)
{
    I64_mulu(i64_magnitude(a), i64_magnitude(b), out);
    // The words are passed by value, so out can be both source and target.
    if ((a < 0) != (b < 0)) I64_neg(out, out->low, out->high);
}

// Exact while high is below the divisor and the divisor is at most 0x80000000; then the doubled
// remainder fits 32 bits. Dividing 2^32 by 2 starts with remainder 1, sets a bit in the first
// round and shifts it up to 0x80000000.
uint32_t I64_divu(uint32_t low, uint32_t high, uint32_t divisor)
{
    if (divisor == 0) return low || high ? 0xFFFFFFFFu : 0;
    uint32_t remainder = high;
    uint32_t quotient = 0;
    for (int round = 0; round < 32; ++round) {
        remainder = remainder << 1 | low >> 31; // the remainder's top bit is lost
        low <<= 1;
        quotient <<= 1;
        if (remainder >= divisor) {
            remainder -= divisor;
            quotient |= 1;
        }
    }
    return quotient;
}

// Rounds toward zero: -7 by 2 gives -3.
int32_t I64_divs(uint32_t low, uint32_t high, int32_t divisor)
{
    if (divisor == 0) return i64_saturate(low, high);
    I64 magnitude;
    bool negative = i64_absolute(low, high, &magnitude);
    uint32_t quotient = I64_divu(magnitude.low, magnitude.high, i64_magnitude(divisor));
    return i64_signed(quotient, negative != (divisor < 0));
}

uint32_t I64_modu(uint32_t low, uint32_t high, uint32_t divisor)
{
    // Only low words are needed, as the remainder is below the divisor. A zero divisor returns low
    // unchanged.
    return low - I64_divu(low, high, divisor) * divisor;
}

int32_t I64_mods(uint32_t low, uint32_t high, int32_t divisor)
{
    I64 magnitude;
    bool negative = i64_absolute(low, high, &magnitude);
    uint32_t remainder = I64_modu(magnitude.low, magnitude.high, i64_magnitude(divisor));
    // The remainder takes the dividend's sign: -7 by 2 leaves -1, matching I64_divs.
    return i64_signed(remainder, negative);
}

void I64_add(I64* out, uint32_t a_low, uint32_t a_high, uint32_t b_low, uint32_t b_high)
{
    uint32_t low = a_low + b_low;
    // An unsigned sum smaller than an addend has wrapped: 0xFFFFFFFF + 1 gives 0 and carries 1.
    uint32_t carry = low < a_low ? 1 : 0;
    out->low = low;
    out->high = a_high + b_high + carry;
}

void I64_neg(I64* out, uint32_t low, uint32_t high)
{
    I64_add(out, ~low, ~high, 1, 0);
}

I64 I64_shl(I64 value, uint32_t count)
{
    // C++ leaves a shift by 64 or more undefined, so such counts return zero here.
    return count >= 64 ? I64{0, 0} : i64_split(i64_join(value) << count);
}

I64 I64_shru(I64 value, uint32_t count)
{
    return count >= 64 ? I64{0, 0} : i64_split(i64_join(value) >> count);
}

I64 I64_shrs(I64 value, uint32_t count)
{
    int64_t signed_value = static_cast<int64_t>(i64_join(value));
    // Counts from 64 up act as 63, which fills the result with the sign bit.
    return i64_split(static_cast<uint64_t>(signed_value >> (count >= 64 ? 63 : count)));
}

I64 I64_extshl(int32_t value, uint32_t count)
{
    // The sign is extended first, so -1 shifted by 4 keeps a high word of 0xFFFFFFFF.
    I64 extended{static_cast<uint32_t>(value), value < 0 ? 0xFFFFFFFFu : 0};
    return I64_shl(extended, count);
}

// Scales a by 65536 before dividing, so the quotient has 16 fraction bits: 3 by 2 gives 98304,
// which is 1.5. A zero b saturates the quotient and sets the remainder to 0; remainder may be
// null.
int32_t I64_fixdiv(int32_t a, int32_t b, int32_t* remainder)
{
    I64 scaled;
    I64_muls(a, 65536, &scaled);
    int32_t quotient = I64_divs(scaled.low, scaled.high, b);
    if (remainder) *remainder = b == 0 ? 0 : I64_mods(scaled.low, scaled.high, b);
    return quotient;
}
