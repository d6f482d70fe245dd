// Sine and cosine from the quarter-wave table, the table-driven arc tangent, square root and reciprocals.
#include "scene/fixmath.h"

#include "platform/report.h"

#include <cmath>
#include <utility>

int32_t FIX_sin(int32_t angle)
{
    const int32_t i = angle & 0x3FF;
    switch ((angle & 0xFFF) >> 10) {
    case 0:
        return FIX_sintable[i];
    case 1:
        return FIX_sintable[1024 - i];
    case 2:
        return -FIX_sintable[i];
    default:
        return -FIX_sintable[1024 - i];
    }
}

int32_t FIX_cos(int32_t angle)
{
    const int32_t i = angle & 0x3FF;
    switch ((angle & 0xFFF) >> 10) {
    case 0:
        return FIX_sintable[1024 - i];
    case 1:
        return -FIX_sintable[i];
    case 2:
        return -FIX_sintable[1024 - i];
    default:
        return FIX_sintable[i];
    }
}

void FIX_sincos(int32_t angle, int32_t* sine, int32_t* cosine)
{
    *sine = FIX_sin(angle);
    *cosine = FIX_cos(angle);
}

int32_t FIX_atan2(int32_t x, int32_t y)
{
    if (x == 0) return y >= 0 ? 1024 : 3072;
    if (y == 0) return x > 0 ? 0 : 2048;

    // Magnitudes in 64 bits so that -2^31 folds into the first octant like any other value.
    int64_t big = x;
    int64_t small = y;
    int octant = 0;
    if (big < 0) {
        big = -big;
        octant = 1;
    }
    if (small < 0) {
        small = -small;
        octant += 2;
    }
    if (small >= big) {
        std::swap(big, small);
        octant += 4;
    }

    const int32_t k = static_cast<int32_t>(static_cast<double>(small) / static_cast<double>(big) * 4096.0);
    const int32_t h = FIX_atantable[k];
    static const int32_t base[8] = {0, 0x8000, 0x10000, 0x8000, 0x4000, 0x4000, 0xC000, 0xC000};
    static const int32_t sign[8] = {1, -1, -1, 1, -1, 1, 1, -1};
    return (base[octant] + sign[octant] * h) >> 4;
}

int32_t FIX_sqrt(int32_t value)
{
    if (value <= 0) return 0;
    return static_cast<int32_t>(std::sqrt(value / 65536.0) * 65536.0);
}

int32_t FIX_div(int32_t a, int32_t b)
{
    const int32_t divisor = b >> 8;
    if (divisor == 0) {
        APP_report("_FIXED_DIV by Zero\n");
        return static_cast<int32_t>(static_cast<uint32_t>(a) << 8);
    }
    // 64-bit so that -2^31 / -1 wraps instead of faulting.
    const int64_t quotient = static_cast<int64_t>(a) / divisor;
    return static_cast<int32_t>(static_cast<uint32_t>(quotient) << 8);
}

int32_t FIX_leadingzeros(uint32_t value)
{
    int32_t count = 0;
    if ((value >> 16) == 0) {
        count += 16;
        value <<= 16;
    }
    if ((value >> 24) == 0) {
        count += 8;
        value <<= 8;
    }
    if ((value >> 28) == 0) {
        count += 4;
        value <<= 4;
    }
    if ((value >> 30) == 0) {
        count += 2;
        value <<= 2;
    }
    // The last step only looks at the top bit, which is why 0 counts 31, not 32.
    return count + static_cast<int32_t>(1 - (value >> 31));
}

namespace {

uint16_t FIX_reciprocaltable[2048];

void FIX_ensurereciprocals()
{
    static const bool ready = (FIX_initreciprocals(), true);
    (void)ready;
}

} // namespace

void FIX_initreciprocals()
{
    for (uint32_t n = 2048; n < 4096; ++n)
        FIX_reciprocaltable[n - 2048] = static_cast<uint16_t>(0x1000000u / n);
}

uint32_t FIX_reciprocal(uint32_t a)
{
    if (a == 0) return 0x7FFFFFFF; // saturated, as a faulting division would be
    FIX_ensurereciprocals();
    const int32_t zeros = FIX_leadingzeros(a);
    // Bring the top bit to bit 11 so the table index is 2048..4095.
    const uint32_t n = zeros <= 20 ? a >> (20 - zeros) : a << (zeros - 20);
    const uint32_t r = FIX_reciprocaltable[n - 2048];
    const int32_t shift = 28 - zeros;
    return shift >= 0 ? r >> shift : r << -shift;
}

int32_t FIX_reciprocalsigned(int32_t a)
{
    if (a > 0) return static_cast<int32_t>(FIX_reciprocal(static_cast<uint32_t>(a)));
    return -static_cast<int32_t>(FIX_reciprocal(0u - static_cast<uint32_t>(a)));
}
