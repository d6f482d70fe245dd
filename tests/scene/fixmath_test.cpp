// Fixed-point trigonometry, square root, reciprocals and the plane helpers.
#include "host/log.h"
#include "scene/fixmath.h"
#include "scene/geom.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

constexpr double PI = std::numbers::pi;

TEST(FixTables, SineMatchesItsFormula)
{
    // The 1025 entries cover a quarter turn with both ends included. The cap at 65535 acts only on
    // the last one, where the sine is exactly 1 and the scaled value would be 65536.
    for (int k = 0; k <= 1024; ++k) {
        const double reference = std::min(65535.0, std::floor(65536.0 * std::sin(k * PI / 2048.0)));
        ASSERT_EQ(FIX_sintable[k], reference) << "entry " << k;
    }
    EXPECT_EQ(FIX_sintable[0], 0);
    EXPECT_EQ(FIX_sintable[1020], 65534);
    // Entry 1021 is already 65535.3 before rounding down, so the last four entries share one
    // value.
    for (int k = 1021; k <= 1024; ++k)
        EXPECT_EQ(FIX_sintable[k], 65535) << "entry " << k;
}

TEST(FixTables, ArcTangentMatchesItsFormula)
{
    for (int k = 0; k <= 4096; ++k) {
        // Here a full turn is 65536 units, 16 times finer than the 4096 that FIX_atan2 returns.
        // Entry 4096 is the ratio 1, an eighth of a turn: 65536 / 8 = 8192.
        const double reference = std::ceil(std::atan(k / 4096.0) * 65536.0 / (2.0 * PI));
        ASSERT_EQ(FIX_atantable[k], reference) << "entry " << k;
    }
    EXPECT_EQ(FIX_atantable[0], 0);
    EXPECT_EQ(FIX_atantable[4096], 8192);
}

TEST(FixSinCos, QuadrantEdges)
{
    struct Case {
        int32_t angle, sine, cosine;
    };
    // Angles have 4096 units to the turn and wrap both ways: -1 acts as 4095, and 0x7FFFF000, a
    // multiple of 4096, acts as 0. One unit gives 65536 * sin(2 * PI / 4096) = 100.5, cut to 100.
    // Negative results mirror the positive ones, so they are -100 and not -101.
    const Case cases[] = {
        {0, 0, 65535},        {1, 100, 65535},     {1023, 65535, 100},  {1024, 65535, 0},
        {1025, 65535, -100},  {2047, 100, -65535}, {2048, 0, -65535},   {2049, -100, -65535},
        {3071, -65535, -100}, {3072, -65535, 0},   {3073, -65535, 100}, {4095, -100, 65535},
        {4096, 0, 65535},     {-1024, -65535, 0},  {-1, -100, 65535},   {0x7FFFF000, 0, 65535},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FIX_sin(c.angle), c.sine) << "angle " << c.angle;
        EXPECT_EQ(FIX_cos(c.angle), c.cosine) << "angle " << c.angle;
        int32_t s = 0, co = 0;
        FIX_sincos(c.angle, &s, &co);
        EXPECT_EQ(s, c.sine);
        EXPECT_EQ(co, c.cosine);
    }
}

TEST(FixSinCos, FollowDoublePrecisionAllTheWayRound)
{
    for (int32_t a = -4096; a < 8192; ++a) {
        const double turn = a * 2.0 * PI / 4096.0;
        // Cutting the fraction loses less than 1 and the cap at the peaks loses exactly 1, so 1.5
        // leaves room for both.
        ASSERT_NEAR(FIX_sin(a), 65536.0 * std::sin(turn), 1.5) << "angle " << a;
        ASSERT_NEAR(FIX_cos(a), 65536.0 * std::cos(turn), 1.5) << "angle " << a;
        ASSERT_EQ(FIX_sin(a), FIX_sin(a + 4096));
    }
}

TEST(FixAtan2, AxesOriginAndOctants)
{
    struct Case {
        int32_t x, y, angle;
    };
    // The origin answers 1024, like a point straight up the y axis. Just below the positive x axis
    // the result is 4096 and not 0, so callers must accept both ends of the range. INT32_MIN is
    // included because its magnitude does not fit an int32_t; against INT32_MAX the ratio falls
    // just short of 1, giving 3583 instead of the diagonal's 3584.
    const Case cases[] = {
        {0, 0, 1024},
        {0, 7, 1024},
        {0, -5, 3072},
        {5, 0, 0},
        {-1, 0, 2048},
        {INT32_MIN, 0, 2048},
        {1, 1, 512},
        {-1, 1, 1536},
        {-1, -1, 2560},
        {1, -1, 3584},
        {100000, -1, 4096},
        {100000, 1, 0},
        {-100000, 1, 2048},
        {1, 100000, 1024},
        {-1, 100000, 1024},
        {INT32_MIN, INT32_MIN, 2560},
        {INT32_MAX, INT32_MIN, 3583},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FIX_atan2(c.x, c.y), c.angle) << "(" << c.x << ", " << c.y << ")";
}

TEST(FixAtan2, FollowsDoublePrecisionAllTheWayRound)
{
    // Steps of a quarter unit also test directions that lie between two representable angles.
    for (int step = 0; step < 4096 * 4; ++step) {
        const double turn = step * 2.0 * PI / (4096.0 * 4);
        const int32_t x = static_cast<int32_t>(std::lround(1.0e6 * std::cos(turn)));
        const int32_t y = static_cast<int32_t>(std::lround(1.0e6 * std::sin(turn)));
        double reference = std::atan2(static_cast<double>(y), static_cast<double>(x)) * 4096.0 / (2.0 * PI);
        if (reference < 0) reference += 4096.0;
        const int32_t angle = FIX_atan2(x, y);
        ASSERT_GE(angle, 0);
        ASSERT_LE(angle, 4096);
        double difference = std::fabs(angle - reference);
        // The difference is taken around the circle: an angle of 4096 against a reference of 0
        // differs by 4096, which becomes 0.
        difference = std::min(difference, 4096.0 - difference);
        // Truncating the ratio, rounding the table up and dropping 4 bits stay within 1.25 units.
        ASSERT_LE(difference, 1.25) << "(" << x << ", " << y << ")";
    }
}

TEST(FixSqrt, NamedValuesAndTruncation)
{
    EXPECT_EQ(FIX_sqrt(0x10000), 0x10000);
    // In 16.16 this is the root of 4.0, which is 2.0. Negative input answers 0, as zero does.
    EXPECT_EQ(FIX_sqrt(0x40000), 0x20000);
    EXPECT_EQ(FIX_sqrt(0x90000), 0x30000);
    EXPECT_EQ(FIX_sqrt(-5), 0);
    EXPECT_EQ(FIX_sqrt(0), 0);
    EXPECT_EQ(FIX_sqrt(INT32_MIN), 0);
    // The result is the largest r with r * r <= value * 65536 (both in 16.16).
    for (int64_t v = 1; v <= INT32_MAX; v = v * 3 + 7) {
        // Held in 64 bits because the squares below far exceed 32 bits.
        const int64_t r = FIX_sqrt(static_cast<int32_t>(v));
        ASSERT_LE(r * r, v * 65536) << v;
        ASSERT_GT((r + 1) * (r + 1), v * 65536) << v;
    }
    EXPECT_EQ(FIX_sqrt(INT32_MAX), 11863283);
}

TEST(FixDiv, DividesAndReportsZero)
{
    EXPECT_EQ(FIX_div(0x30000, 0x20000), 0x18000);
    EXPECT_EQ(FIX_div(-0x30000, 0x20000), -0x18000);
    HOST_logcapture(true);
    // A divisor of 0xFF is not zero but is reported as such, and the dividend comes back shifted
    // left by 8 bits.
    EXPECT_EQ(FIX_div(0x123, 0xFF), 0x12300);
    const std::vector<std::string> reports = HOST_logtaken();
    HOST_logcapture(false);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0], "_FIXED_DIV by Zero\n");
}

TEST(FixReciprocal, LeadingZerosAndTableQuotients)
{
    // Zero gives 31, the same as 1, and not 32.
    EXPECT_EQ(FIX_leadingzeros(0), 31);
    EXPECT_EQ(FIX_leadingzeros(1), 31);
    EXPECT_EQ(FIX_leadingzeros(2), 30);
    EXPECT_EQ(FIX_leadingzeros(0xFFFF), 16);
    EXPECT_EQ(FIX_leadingzeros(0x10000), 15);
    EXPECT_EQ(FIX_leadingzeros(0x80000000u), 0);

    FIX_initreciprocals();
    EXPECT_EQ(FIX_reciprocal(1), 65536u);
    EXPECT_EQ(FIX_reciprocal(2), 32768u);
    EXPECT_EQ(FIX_reciprocal(65536), 1u);
    EXPECT_EQ(FIX_reciprocalsigned(-2), -32768);
    EXPECT_EQ(FIX_reciprocalsigned(4), 16384);
    // The table holds 11 significant bits of the divisor.
    for (uint32_t a = 1; a < 4096; ++a)
        ASSERT_NEAR(FIX_reciprocal(a), 65536.0 / a, 65536.0 / a / 1024.0 + 1.0) << a;
    // A zero divisor saturates instead of reading before the table.
    EXPECT_EQ(FIX_reciprocal(0), 0x7FFFFFFFu);
}

TEST(Geom, PlaneNormalAndRay)
{
    // Three points of the plane z = 2, ordered so that the normal points up the z axis. The fourth
    // plane value is the normal's dot product with a point on it, here 2.
    const double p0[3] = {0, 0, 2}, p1[3] = {1, 0, 2}, p2[3] = {0, 1, 2};
    double plane[4];
    GEOM_planefrompoints(plane, p0, p1, p2);
    EXPECT_DOUBLE_EQ(plane[0], 0.0);
    EXPECT_DOUBLE_EQ(plane[1], 0.0);
    EXPECT_DOUBLE_EQ(plane[2], 1.0);
    EXPECT_DOUBLE_EQ(plane[3], 2.0);

    double v[3] = {3, 0, 4};
    GEOM_normalize(v);
    EXPECT_DOUBLE_EQ(v[0], 0.6);
    EXPECT_DOUBLE_EQ(v[2], 0.8);
    // A vector this short becomes zero rather than being scaled up to unit length.
    double tiny[3] = {1e-8, 0, 0};
    GEOM_normalize(tiny);
    EXPECT_EQ(tiny[0], 0.0);

    const double origin[3] = {1, 1, 10}, down[3] = {0, 0, -2}, sideways[3] = {1, 0, 0};
    double point[3], t;
    // Starts at neither answer, so the first check proves that the call writes the flag.
    int parallel = -1;
    GEOM_rayplane(point, &t, &parallel, origin, down, plane);
    EXPECT_EQ(parallel, 0);
    // t counts lengths of the direction vector, not distance: (2 - 10) / -2 = 4, though the ray
    // travels 8.
    EXPECT_DOUBLE_EQ(t, 4.0);
    EXPECT_DOUBLE_EQ(point[2], 2.0);
    GEOM_rayplane(point, &t, &parallel, origin, sideways, plane);
    EXPECT_EQ(parallel, 1);
    EXPECT_EQ(t, 1e20);
    // A parallel ray starting in the plane gives t = 0, while one off the plane gives 1e20.
    const double inplane[3] = {5, 5, 2};
    GEOM_rayplane(point, &t, &parallel, inplane, sideways, plane);
    EXPECT_EQ(parallel, 1);
    EXPECT_EQ(t, 0.0);
}

} // namespace
