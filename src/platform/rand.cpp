// The random-number generator: two 16-bit multiply steps with rotations.
#include "platform/rand.h"

#include <bit>

namespace {

uint32_t g_seed = 0;

} // namespace

void RAND_setseed(uint32_t seed)
{
    g_seed = seed;
}

uint32_t RAND_getseed()
{
    return g_seed;
}

uint32_t RAND_next()
{
    uint32_t hi = g_seed >> 16;
    uint32_t lo = g_seed & 0xFFFF;
    uint32_t a = hi * 0xE62D;
    uint32_t t = lo * 0xE62D + hi * 0xBB40;
    uint32_t r = std::rotl(a, 16) + t;
    g_seed = std::rotl(r, 16) + 1;
    return g_seed;
}

uint32_t RAND_range(uint32_t n)
{
    uint32_t seed = RAND_next();
    return ((seed & 0xFFFF) * (n & 0xFFFF)) >> 16;
}
