// 64-bit integer helpers over pairs of 32-bit words.
#pragma once

#include <cstdint>

struct I64 {
    uint32_t low;
    uint32_t high; // for signed values, the word that carries the sign
};

void I64_mulu(uint32_t a, uint32_t b, I64* out);
void I64_muls(int32_t a, int32_t b, I64* out);

// Restoring division of high:low by divisor: right when high < divisor and
// divisor < 2^31.  A zero divisor gives 0 for a zero dividend, else the
// largest quotient.
uint32_t I64_divu(uint32_t low, uint32_t high, uint32_t divisor);
// The same on magnitudes; the quotient is negated when exactly one operand is
// negative.  A zero divisor saturates toward the dividend's sign.
int32_t I64_divs(uint32_t low, uint32_t high, int32_t divisor);
// The low word of dividend - quotient * divisor.
uint32_t I64_modu(uint32_t low, uint32_t high, uint32_t divisor);
// The remainder of I64_divs, with the dividend's sign.
int32_t I64_mods(uint32_t low, uint32_t high, int32_t divisor);

void I64_add(I64* out, uint32_t a_low, uint32_t a_high, uint32_t b_low, uint32_t b_high);
void I64_neg(I64* out, uint32_t low, uint32_t high);

// Shifts by 64 or more leave only zeros (or only sign bits for I64_shrs).
I64 I64_shl(I64 value, uint32_t count);
I64 I64_shru(I64 value, uint32_t count);
I64 I64_shrs(I64 value, uint32_t count);
// The value sign-extended to 64 bits, then shifted left.
I64 I64_extshl(int32_t value, uint32_t count);

// The 16.16 quotient (a * 65536) / b through a 64-bit product, truncated
// toward zero; *remainder gets what is left over (may be null).  Right while
// the quotient fits in 32 signed bits; b = 0 saturates toward a's sign.
int32_t I64_fixdiv(int32_t a, int32_t b, int32_t* remainder);
