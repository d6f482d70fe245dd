// Flight physics and field geometry: the integration's edge cases, friction
// by mass, the landing prediction against a parabola, and the measures.
#include "onfield/figure.h"
#include "onfield/phys.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Builds small bodies, runs one call on each and compares speeds and positions with hand-worked
// values. The fixture sets the field bounds and the traction first, because neither is part of a
// body. Landing times and spots are held to a closed formula within a tolerance, while friction,
// angles and yards must match to the unit. The geometry tests need no body, and the wind test puts
// the shared wind values back to zero when it ends.
constexpr int32_t YARD = 0x100000;

DisplayObject body(uint32_t word, int32_t z = 0)
{
    DisplayObject object = {};
    BODY_setword(&object, word);
    object.z = z;
    BODY_mass(&object) = 150;
    BODY_gravity(&object) = 0x2000;
    BODY_stopspeed(&object) = 0x1800;
    return object;
}

class PhysTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Bounds are in sixteenths of a yard, the whole part of a 16.16 position: 528 / 16 = 33
        // yards to either side and 1024 / 16 = 64 yards to either end.
        PHYS_setbounds(-528, 528, -1024, 1024);
        PHYS_traction = 0x10000;
    }
};

TEST_F(PhysTest, GravityLandingAndBounds)
{
    DisplayObject grounded = body(BODY_GRAVITY);
    PHYS_integrate(&grounded, 1);
    EXPECT_EQ(BODY_vz(&grounded), 0);

    DisplayObject high = body(BODY_GRAVITY, YARD / 10);
    PHYS_integrate(&high, 2);
    EXPECT_EQ(BODY_vz(&high), -2 * 0x2000);
    // Speed changes before position: two ticks of gravity give -0x4000, and two ticks at that
    // speed drop the body by 0x8000, which is 4 * 0x2000.
    EXPECT_EQ(high.z, YARD / 10 - 4 * 0x2000);

    // Below the ground a ball keeps falling for its bounce code; a player lands.
    for (bool ball : {true, false}) {
        DisplayObject o = body(BODY_GRAVITY | (ball ? BODY_KEEPFALLING : 0), 0x100);
        BODY_vz(&o) = -0x10000;
        PHYS_integrate(&o, 1);
        EXPECT_EQ(o.z < 0, ball);
        EXPECT_EQ(BODY_vz(&o) != 0, ball);
    }

    struct Case {
        int32_t x, expected;
    };
    // The bound is compared with whole sixteenths, so 0xF000 past 33 yards stays and 0x10000 past
    // is put back. A body at rest returns 0 even when it is put back.
    for (Case c : {Case{33 * YARD + 0xF000, 33 * YARD + 0xF000}, Case{33 * YARD + 0x10000, 33 * YARD},
                   Case{-33 * YARD - 0x10000, -33 * YARD}, Case{-33 * YARD, -33 * YARD}}) {
        DisplayObject o = body(0);
        o.x = c.x;
        EXPECT_EQ(PHYS_integrate(&o, 1), 0);
        EXPECT_EQ(o.x, c.expected) << std::hex << c.x;
    }
    DisplayObject moving = body(0);
    BODY_vy(&moving) = 0x100000;
    moving.y = 63 * YARD;
    // From 63 yards at a yard a tick the body would reach 66, so it is held at 64; with speed the
    // call returns 1.
    EXPECT_EQ(PHYS_integrate(&moving, 3), 1);
    EXPECT_EQ(moving.y, 64 * YARD);
}

TEST_F(PhysTest, FrictionByMass)
{
    struct Case {
        uint16_t mass;
        int32_t ticks, v, expected;
    };
    // mass 150: k = (5 x -175) / 4 = -218, scaled by ticks >> 1; mass 500 and above: k = -1.
    for (Case c : {Case{150, 1, 0x40000, 0x40000 + ((0x10000 * -109) >> 8)},
                   Case{150, 2, 0x40000, 0x40000 + ((0x10000 * -218) >> 8)},
                   Case{500, 1, 0x40000, 0x40000 + ((0x10000 * -1) >> 8)},
                   Case{900, 4, -0x40000, -0x40000 + ((-0x10000 * -2) >> 8)}, Case{150, 1, 0x1900, 0}}) {
        DisplayObject o = body(BODY_FRICTION);
        BODY_mass(&o) = c.mass;
        BODY_vx(&o) = c.v;
        BODY_vy(&o) = -c.v;
        // The last case tests the stop: 0x1900 (6400) loses 682 and falls to 5718, below the stop
        // speed of 0x1800 (6144), so the speed becomes 0.
        PHYS_friction(&o, c.ticks);
        EXPECT_EQ(BODY_vx(&o), c.expected) << c.mass << " " << c.ticks;
        EXPECT_EQ(BODY_vy(&o) == 0, c.expected == 0);
    }
    DisplayObject air = body(BODY_FRICTION, 5);
    BODY_vx(&air) = 0x40000;
    PHYS_friction(&air, 1);
    EXPECT_EQ(BODY_vx(&air), 0x40000);
}

TEST_F(PhysTest, LandingPredictionFollowsTheParabola)
{
    struct Case {
        int32_t z, vx, vy, vz;
    };
    for (Case c : {Case{2 * YARD, 0x8000, 0x20000, 0x30000}, Case{YARD / 2, -0x10000, 0, 0},
                   Case{5 * YARD, 0, -0x4000, 0x60000}}) {
        DisplayObject o = body(BODY_GRAVITY, c.z);
        o.x = YARD;
        o.y = -3 * YARD;
        BODY_vx(&o) = c.vx;
        BODY_vy(&o) = c.vy;
        BODY_vz(&o) = c.vz;
        LandingSpot spot = {};
        PHYS_predictlanding(&o, &spot);
        double g = 0x2000, vz = c.vz, z = c.z;
        // Positive root of z + vz * t - g * t * t / 2 = 0. Half a yard up with no vertical speed
        // gives sqrt(2 * 0x80000 / 0x2000) = 11.3 ticks.
        double t = (vz + std::sqrt(vz * vz + 2 * g * z)) / g;
        EXPECT_NEAR(spot.t / 65536.0, t, 0.02 * t + 0.05);
        EXPECT_NEAR(spot.x, o.x + c.vx * t, 0.02 * std::abs(c.vx * t) + 0x1000);
        EXPECT_NEAR(spot.y, o.y + c.vy * t, 0.02 * std::abs(c.vy * t) + 0x1000);
    }
    DisplayObject ground = body(BODY_GRAVITY);
    ground.x = 7;
    LandingSpot spot = {1, 1, 1};
    PHYS_predictlanding(&ground, &spot);
    EXPECT_EQ(spot.x, 7);
    EXPECT_EQ(spot.t, 0);
}

TEST(GeometryTest, HeadingsOctantsLengthsAndYards)
{
    struct Angle {
        FieldVector v;
        int32_t angle, octant;
    };
    for (Angle c : {Angle{{254, -5}, 2048, 4}, Angle{{255, 0}, 1024, 2}, Angle{{0, 100}, 0, 0},
                    Angle{{-YARD, 0}, 3072, 6}, Angle{{YARD, YARD}, 512, 1}}) {
        EXPECT_EQ(PHYS_vectorangle(c.v), c.angle) << c.v.x << "," << c.v.y;
        EXPECT_EQ(PHYS_vectoroctant(c.v), c.octant) << c.v.x << "," << c.v.y;
    }
    FieldVector out = {};
    // The sine table tops out at 0xFFFF.
    EXPECT_EQ(PHYS_anglevector(0, &out, YARD), YARD - 16);
    EXPECT_EQ(out.x, 0);
    PHYS_anglevector(1024, &out, YARD);
    EXPECT_EQ(out.x, YARD - 16);

    EXPECT_NEAR(PHYS_vectorlength({3 * YARD, 4 * YARD}), 5 * YARD, YARD / 64);
    EXPECT_EQ(PHYS_vectorlength({0, 182 * YARD}), 0x7FFFFFFF);
    EXPECT_LT(PHYS_vectorlength({0, 180 * YARD}), 0x7FFFFFFF);

    struct Yards {
        int32_t from, to, yards;
    };
    // Sixteen units make a yard and halves round away from zero: 24 is 1.5 and gives 2, -40 is
    // -2.5 and gives -3.
    for (Yards c : {Yards{0, 8, 1}, Yards{8, 0, -1}, Yards{0, 7, 0}, Yards{7, 0, 0}, Yards{0, 24, 2}, Yards{40, 0, -3}})
        EXPECT_EQ(PHYS_yardsbetween(c.from, c.to), c.yards) << c.from << " " << c.to;
    // The result is 50 less the distance from midfield in yards, with 1 as the floor: -160 is 10
    // yards out and gives 40.
    for (Yards c : {Yards{0, 0, 50}, Yards{792, 0, 1}, Yards{800, 0, 1}, Yards{-792, 0, 1}, Yards{1000, 0, 1},
                    Yards{-160, 0, 40}})
        EXPECT_EQ(PHYS_yardline(c.from), c.yards) << c.from;

    EXPECT_EQ(PHYS_octdistance(-4, 2), 5);
    // A turn is 4096, so 10 - 4090 = -4080 folds to 16, the short way round.
    EXPECT_EQ(ANGLE_fold(10, 4090), 16);
    EXPECT_EQ(ANGLE_fold(4090, 10), -16);
}

TEST(GeometryTest, GustsStayAroundTheBaseWind)
{
    PHYS_basewind = 0;
    EXPECT_EQ(PHYS_gust(), 1);
    PHYS_basewind = 300;
    PHYS_windspeed = 300;
    for (int i = 0; i < 500; ++i) {
        PHYS_gust();
        EXPECT_GE(PHYS_windspeed, 300 - 100 - 20);
        EXPECT_LE(PHYS_windspeed, 300 + 100);
    }
    PHYS_basewind = 0;
    PHYS_windspeed = 0;
}

} // namespace
