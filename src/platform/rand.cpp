// The random-number generator: two 16-bit multiply steps with rotations.
#include "platform/rand.h"
#include "platform/randstream.h"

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

// The high product is rotated by 16 before the sum and the sum again after it; the final 1 keeps 0
// from repeating: seed 0 becomes 1, and 1 becomes 0xE62D0001.
uint32_t RAND_nextof(uint32_t& seed)
{
    uint32_t hi = seed >> 16;
    uint32_t lo = seed & 0xFFFF;
    uint32_t a = hi * 0xE62D;
    uint32_t t = lo * 0xE62D + hi * 0xBB40;
    uint32_t r = std::rotl(a, 16) + t;
    seed = std::rotl(r, 16) + 1;
    return seed;
}

uint32_t RAND_rangeof(uint32_t& seed, uint32_t n)
{
    uint32_t next = RAND_nextof(seed);
    // Scales the low 16 bits to 0..n-1: for n = 6, 0x8000 gives 3.
    return ((next & 0xFFFF) * (n & 0xFFFF)) >> 16;
}

uint32_t RAND_next()
{
    return RAND_nextof(g_seed);
}

uint32_t RAND_range(uint32_t n)
{
    return RAND_rangeof(g_seed, n);
}
