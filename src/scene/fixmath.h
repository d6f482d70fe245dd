// Fixed-point trigonometry and square root: angles of 4096 units a turn, values in 16.16.
#pragma once

#include <cstdint>

// Quarter-wave sine, entry k = sin(k / 4096 of a turn) with 1.0 = 65535 (k = 0..1024).
extern const uint16_t FIX_sintable[1025];
// Arc tangent of k / 4096 in 1/65536 of a turn, rounded up (k = 0..4096; entry 4096 = an eighth turn).
extern const uint16_t FIX_atantable[4097];

// Sine and cosine of the low 12 bits of angle, -65535..65535 (1.0 is 0xFFFF).
int32_t FIX_sin(int32_t angle);
int32_t FIX_cos(int32_t angle);
void FIX_sincos(int32_t angle, int32_t* sine, int32_t* cosine);

// Angle of the vector (x, y) from +x toward +y, 0..4096; (0, 0) gives 1024.
int32_t FIX_atan2(int32_t x, int32_t y);

// 16.16 square root; 0 for values <= 0.
int32_t FIX_sqrt(int32_t value);

// 16.16 division with b reduced to 8 fractional bits; a zero divisor is reported and gives a << 8.
int32_t FIX_div(int32_t a, int32_t b);

// Leading zero bits of value; 31 for 0.
int32_t FIX_leadingzeros(uint32_t value);

// Approximate 65536 / a from a 2048-entry table (filled on first use or by FIX_initreciprocals).
void FIX_initreciprocals();
uint32_t FIX_reciprocal(uint32_t a);
int32_t FIX_reciprocalsigned(int32_t a);
