// Random numbers, 64-bit helpers, processor probes and diagnostic reports.
#include "host/cpu.h"
#include "host/log.h"
#include "platform/cpuprobe.h"
#include "platform/i64.h"
#include "platform/rand.h"
#include "platform/report.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>

namespace {

using u128 = unsigned __int128;
using i128 = __int128;

// Widens the high half before the shift, since shifting a 32-bit value by 32 is undefined. The
// shift binds tighter than the |, so no parentheses are needed.
uint64_t join(I64 v)
{
    return static_cast<uint64_t>(v.high) << 32 | v.low;
}

TEST(Rand, NextFromFixedSeed)
{
    // A seed of 0 must not get stuck at 0. These fixed values pin the exact sequence, so a change
    // to the generator's arithmetic fails here even if its numbers still look random.
    RAND_setseed(0);
    EXPECT_EQ(RAND_next(), 1u);
    EXPECT_EQ(RAND_next(), 0xE62D0001u);

    RAND_setseed(12345);
    const uint32_t golden[] = {0xB0052B5C, 0x8DAF169E, 0xADEA9DBC, 0xA6EADB2B,
                               0x6722D249, 0x880FB57D, 0xA80E6B57, 0xDCE5F9E6};
    for (uint32_t expected : golden)
        EXPECT_EQ(RAND_next(), expected);
    // The number handed out is itself the new seed, so setting a returned value as the seed
    // carries on from that point.
    EXPECT_EQ(RAND_getseed(), golden[7]);
}

TEST(Rand, RangeFromFixedSeed)
{
    RAND_setseed(0x2468ACE0);
    const uint32_t golden[] = {54, 99, 45, 26, 88, 29, 31, 58, 92, 22};
    for (uint32_t expected : golden)
        EXPECT_EQ(RAND_range(100), expected);
}

TEST(Rand, RangeLimitsAndSharedSequence)
{
    // The upper bound is exclusive, and bounds of 0 and 1 both give 0. Many draws are made because
    // a rounding slip at the top of the range would turn up for few seeds only.
    RAND_setseed(7);
    for (int i = 0; i < 200000; ++i) {
        ASSERT_NE(RAND_range(65535), 65535u);
        ASSERT_EQ(RAND_range(1), 0u);
        ASSERT_EQ(RAND_range(0), 0u);
        ASSERT_LT(RAND_range(65536 + 10), 10u); // n is taken modulo 65536
    }

    // Interleaving the two draws leaves the seed sequence as RAND_next alone.
    RAND_setseed(99);
    uint32_t seeds[6];
    for (uint32_t& s : seeds)
        s = RAND_next();
    // Starting again from 99, each RAND_range call must move the seed by exactly one step, as
    // RAND_next does. Otherwise the seeds would part at the first odd i.
    RAND_setseed(99);
    for (int i = 0; i < 6; ++i) {
        if (i % 2)
            RAND_range(37);
        else
            RAND_next();
        EXPECT_EQ(RAND_getseed(), seeds[i]);
    }
}

TEST(I64, MultipliesMatchWideArithmetic)
{
    std::mt19937 gen(1);
    for (int i = 0; i < 20000; ++i) {
        uint32_t a = gen(), b = gen();
        // Random values would hardly ever hit the limits. As signed numbers these are -1 * -1 = 1
        // and the square of INT32_MIN, 2 to the power 62, while the unsigned product of 0xFFFFFFFF
        // with itself needs nearly the full 64 bits.
        if (i < 4) // the extremes
            a = b = i < 2 ? 0xFFFFFFFFu : 0x80000000u;
        I64 out;
        I64_mulu(a, b, &out);
        ASSERT_EQ(join(out), static_cast<uint64_t>(u128(a) * b)) << a << " * " << b;
        int32_t sa = static_cast<int32_t>(a), sb = static_cast<int32_t>(b);
        I64_muls(sa, sb, &out);
        ASSERT_EQ(static_cast<int64_t>(join(out)), static_cast<int64_t>(i128(sa) * sb)) << sa << " * " << sb;
    }
}

TEST(I64, UnsignedDivisionWithinItsLimits)
{
    // The arguments are low half, high half, divisor, so this divides 2^32 by 3 and gives
    // 0x55555555.
    EXPECT_EQ(I64_divu(0, 1, 3), 0x100000000ull / 3);
    std::mt19937 gen(2);
    for (int i = 0; i < 20000; ++i) {
        // The | 1 keeps the divisor from being 0. A high half below the divisor keeps the quotient
        // below 2^32, so it fits the 32-bit result.
        uint32_t d = (gen() & 0x7FFFFFFF) | 1; // below 2^31
        uint32_t high = gen() % d;             // below the divisor
        uint32_t low = gen();
        u128 dividend = u128(high) << 32 | low;
        ASSERT_EQ(I64_divu(low, high, d), static_cast<uint32_t>(dividend / d));
        ASSERT_EQ(I64_modu(low, high, d), static_cast<uint32_t>(dividend % d));
    }
}

TEST(I64, SignedDivisionWithinItsLimits)
{
    std::mt19937 gen(3);
    for (int i = 0; i < 20000; ++i) {
        int32_t d = static_cast<int32_t>((gen() & 0x3FFFFFFF) | 1);
        // Divisor and dividend get their signs separately, so the four combinations occur.
        // Division truncates toward zero and the remainder takes the dividend's sign: -7 / 2 gives
        // -3 and -1.
        if (gen() & 1) d = -d;
        // A dividend whose magnitude keeps the quotient within 31 bits.
        int64_t limit = (int64_t{1} << 31) * (d < 0 ? -int64_t{d} : d) - 1;
        int64_t dividend = static_cast<int64_t>((static_cast<uint64_t>(gen()) << 32 | gen()) % uint64_t(limit));
        if (gen() & 1) dividend = -dividend;
        uint32_t low = static_cast<uint32_t>(dividend), high = static_cast<uint32_t>(uint64_t(dividend) >> 32);
        ASSERT_EQ(I64_divs(low, high, d), static_cast<int32_t>(i128(dividend) / d)) << dividend << " / " << d;
        ASSERT_EQ(I64_mods(low, high, d), static_cast<int32_t>(i128(dividend) % d)) << dividend << " % " << d;
    }
}

TEST(I64, AddNegateAndShifts)
{
    std::mt19937_64 gen(4);
    for (int i = 0; i < 5000; ++i) {
        uint64_t a = gen(), b = gen();
        I64 out;
        I64_add(&out, uint32_t(a), uint32_t(a >> 32), uint32_t(b), uint32_t(b >> 32));
        // Carry from the low into the high half is what matters here. Overflow past 64 bits wraps,
        // just as uint64_t does.
        ASSERT_EQ(join(out), a + b);
        I64_neg(&out, uint32_t(a), uint32_t(a >> 32));
        ASSERT_EQ(join(out), 0 - a);

        I64 value{uint32_t(a), uint32_t(a >> 32)};
        // Counts stay below 64 because the C++ shifts used for comparison are undefined beyond
        // that. Larger counts are checked with fixed values after the loop.
        uint32_t count = static_cast<uint32_t>(gen() % 64);
        ASSERT_EQ(join(I64_shl(value, count)), a << count);
        ASSERT_EQ(join(I64_shru(value, count)), a >> count) << count; // zeros enter, also past 32
        ASSERT_EQ(static_cast<int64_t>(join(I64_shrs(value, count))), static_cast<int64_t>(a) >> count);
        int32_t small = static_cast<int32_t>(a);
        // The 32-bit value is sign-extended to 64 bits before the shift, so a negative one fills
        // the high half with ones.
        ASSERT_EQ(join(I64_extshl(small, count)), static_cast<uint64_t>(int64_t{small}) << count);
    }
    // The initialiser gives the low half first, so this is just the top bit. Counts of 64 and more
    // are not reduced modulo 64: an arithmetic shift by 70 leaves only sign bits, while a shift by
    // 70 - 64 = 6 would leave 0xFE00000000000000.
    I64 top{0, 0x80000000u};
    EXPECT_EQ(join(I64_shru(top, 63)), 1u);
    EXPECT_EQ(join(I64_shrs(top, 70)), ~uint64_t{0});
    EXPECT_EQ(join(I64_shl(top, 64)), 0u);
}

TEST(I64, FixedPointDivision)
{
    std::mt19937 gen(5);
    for (int i = 0; i < 20000; ++i) {
        int32_t b = static_cast<int32_t>(gen() % 0x7FFFFFFF) + 1;
        // Keeps a below b * 2^15, so that (a << 16) / b stays below 2^31, and caps it so that a
        // itself fits an int32_t. With b = 1 the largest a is 32767, which gives 0x7FFF0000.
        int32_t a = static_cast<int32_t>(gen() % (uint64_t(b) << 15 < 0x7FFFFFFF ? uint64_t(b) << 15 : 0x7FFFFFFF));
        if (gen() & 1) a = -a;
        if (gen() & 1) b = -b;
        int32_t rem = 0;
        int32_t q = I64_fixdiv(a, b, &rem);
        ASSERT_EQ(q, static_cast<int32_t>((i128(a) << 16) / b)) << a << " / " << b;
        ASSERT_EQ(rem, static_cast<int32_t>((i128(a) << 16) % b));
    }
    // The result has 16 fraction bits: 3 / 2 = 1.5 is 0x18000. The remainder pointer may be null.
    EXPECT_EQ(I64_fixdiv(3, 2, nullptr), 0x18000);
}

TEST(I64, ZeroDivisorSaturates)
{
    // A zero divisor does not trap. The result goes to the limit on the dividend's side, and 0 / 0
    // gives 0. The halves 0xFFFFFFFB and 0xFFFFFFFF together are -5, hence INT32_MIN.
    EXPECT_EQ(I64_divu(5, 0, 0), 0xFFFFFFFFu);
    EXPECT_EQ(I64_divu(0, 0, 0), 0u);
    EXPECT_EQ(I64_divs(5, 0, 0), INT32_MAX);
    EXPECT_EQ(I64_divs(0xFFFFFFFBu, 0xFFFFFFFFu, 0), INT32_MIN);
    EXPECT_EQ(I64_fixdiv(-1, 0, nullptr), INT32_MIN);
    EXPECT_EQ(I64_fixdiv(0, 0, nullptr), 0);
}

TEST(CpuProbe, AnswersFromHostInformation)
{
    HostCpuInfo cyrix{};
    // 13 bytes take in the terminator of the 12-letter text.
    std::memcpy(cyrix.vendor, "CyrixInstead", 13);
    cyrix.family = 5;
    cyrix.has_id = true;
    cyrix.cyrix = true;
    HOST_setcpuinfo(&cyrix);
    EXPECT_NE(CPU_hasid(), 0);
    EXPECT_EQ(CPU_iscyrix(), 1);
    uint32_t words[4];
    CPU_id(words, 0);
    // The vendor text reads straight on through words 1 to 3, which means that edx comes before
    // ecx in the array. The feature bits tested below are therefore in words[2].
    EXPECT_EQ(std::memcmp(&words[1], "CyrixInstead", 12), 0);
    CPU_id(words, 1);
    // Bits 8 to 11 of the first word hold the processor family.
    EXPECT_EQ((words[0] >> 8) & 0xF, 5u);
    EXPECT_EQ(words[2] & (1u << 23), 0u); // no MMX

    cyrix.has_id = false;
    HOST_setcpuinfo(&cyrix);
    EXPECT_EQ(CPU_hasid(), 0);
    HOST_setcpuinfo(nullptr);

    // Two reads may give the same count, so equality is allowed. The switch is a global and must
    // be set back to 1 for later callers.
    uint64_t first = CPU_readtsc();
    EXPECT_GE(CPU_readtsc(), first);
    CPU_tscenable = 0;
    EXPECT_EQ(CPU_readtsc(), 0u);
    CPU_tscenable = 1;
}

TEST(Report, CutsLongTextsAndAnswersOne)
{
    HOST_logcapture(true);
    std::string longer(200, 'x');
    EXPECT_EQ(APP_report("%s", longer.c_str()), 1);
    EXPECT_EQ(APP_report("addsystemtask - LIST FULL\n"), 1);
    EXPECT_EQ(APP_reportcode(1, 2, "%s - %d\n", "FILE_wait", 7), 1);
    EXPECT_EQ(DBG_print("plain"), 1);
    DBG_mark(0x40003);
    // The texts are taken before capturing is switched off. Five calls leave four texts, since
    // DBG_mark adds none, and APP_reportcode's two leading codes do not appear in its text.
    std::vector<std::string> taken = HOST_logtaken();
    HOST_logcapture(false);
    ASSERT_EQ(taken.size(), 4u);
    // The 200 characters are cut to 151, while the shorter texts pass through whole, with their
    // line ends.
    EXPECT_EQ(taken[0], std::string(151, 'x'));
    EXPECT_EQ(taken[1], "addsystemtask - LIST FULL\n");
    EXPECT_EQ(taken[2], "FILE_wait - 7\n");
    EXPECT_EQ(taken[3], "plain");
}

} // namespace
