// Matrix stack A and B operations: rotations, composition, push and pop limits, float forms.
#include "host/log.h"
#include "scene/fixmath.h"
#include "scene/matrix.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <numbers>

namespace {

using Mat3 = std::array<std::array<double, 3>, 3>;

// Checks the fixed-point matrix stacks and their float forms against exact words and
// double-precision references. Values are 16.16, so references are multiplied by ONE or results
// divided by it. Vectors are rows: a point's components weight words 0-2, 3-5 and 6-8 of a matrix,
// and words 9-11 are added as the translation. Angles run 4096 to a turn. Each test starts with
// both stacks at level 0 and the log captured, so overflow reports can be read back as text.
constexpr double ONE = 65536.0;

class MatrixTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The reset comes before the frames begin, because beginning a frame is what may install a
        // library.
        MTX_resetlibrary();
        MTX_beginframe();
        MTX_beginlightframe();
        HOST_logcapture(true);
    }
    void TearDown() override { HOST_logcapture(false); }
};

// 1024 units give pi / 2.
double radians(int32_t angle)
{
    return angle * 2.0 * std::numbers::pi / 4096.0;
}

// The rotation matrices as the stack composes them: R' = Raxis . R.
Mat3 reference_rotation(int axis, int32_t angle)
{
    // Each case is laid out for row vectors, so the signs of the sines are the reverse of the
    // usual column form.
    const double s = std::sin(radians(angle)), c = std::cos(radians(angle));
    switch (axis) {
    case 0:
        return Mat3{{{1, 0, 0}, {0, c, s}, {0, -s, c}}};
    case 1:
        return Mat3{{{c, 0, -s}, {0, 1, 0}, {s, 0, c}}};
    default:
        return Mat3{{{c, s, 0}, {-s, c, 0}, {0, 0, 1}}};
    }
}

// Row i of a against column k of b. The braces on out matter, since the products are added up in
// place.
Mat3 multiply(const Mat3& a, const Mat3& b)
{
    Mat3 out{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            for (int k = 0; k < 3; ++k)
                out[i][j] += a[i][k] * b[k][j];
    return out;
}

// Returns a copy of the top, which later rotations and frames leave unchanged.
Matrix stored()
{
    Matrix m;
    MTX_store(&m);
    return m;
}

TEST_F(MatrixTest, QuarterTurnAboutXUsesTheTablesOne)
{
    MTX_rotatex(1024);
    const Matrix m = stored();
    // The sine of a quarter turn is 0xFFFF, one short of 1.0, and the cosine is exactly 0. Row 0
    // is not touched by a turn about x and keeps the full 0x10000.
    const int32_t expected[12] = {0x10000, 0, 0, 0, 0, 0xFFFF, 0, -0xFFFF, 0, 0, 0, 0};
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(m.w[i], expected[i]) << "word " << i;
}

TEST_F(MatrixTest, FullTurnEqualsNoTurn)
{
    MTX_rotatez(4096);
    const Matrix turned = stored();
    // Starts again from identity, so the second rotation is not added to the first.
    MTX_beginframe();
    MTX_rotatez(0);
    const Matrix still = stored();
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(turned.w[i], still.w[i]);
}

TEST_F(MatrixTest, RotationRowsFollowDoublePrecision)
{
    // Quarter turns, angles next to zero and inside the quadrants, and a negative angle, which
    // must wrap as 3396 does.
    const int32_t angles[] = {0, 1, 300, 1024, 1500, 2048, 2900, 3072, 4000, -700};
    for (int axis = 0; axis < 3; ++axis)
        for (int32_t angle : angles) {
            MTX_beginframe();
            // The other two axes turn by 0, which must leave the rows as they are within the
            // tolerance.
            MTX_rotatex(axis == 0 ? angle : 0);
            MTX_rotatey(axis == 1 ? angle : 0);
            MTX_rotatez(axis == 2 ? angle : 0);
            const Matrix m = stored();
            const Mat3 r = reference_rotation(axis, angle);
            for (int i = 0; i < 3; ++i)
                for (int j = 0; j < 3; ++j)
                    ASSERT_NEAR(m.w[i * 3 + j], r[i][j] * ONE, 4.0) << "axis " << axis << " angle " << angle;
        }
}

TEST_F(MatrixTest, CameraCompositionIsWorldMinusCameraThenZYX)
{
    struct Camera {
        int32_t ax, ay, az;
        double x, y, z;
    };
    const Camera cameras[] = {{3840, 512, 0, 10, -20, 30}, {100, 2000, 3000, -400, 250, 60}, {1024, 0, 1024, 0, 0, 0}};
    const double points[][3] = {{0, 0, 0}, {100, 50, -25}, {-300, 700, 120}, {12.5, -0.25, 1000}};
    for (const Camera& cam : cameras) {
        MTX_beginframe();
        MTX_rotatex(cam.ax);
        MTX_rotatey(cam.ay);
        MTX_rotatez(cam.az);
        // The translation is the camera's position negated. It is added last but acts on a point
        // first, so the rotations turn the difference between point and camera.
        const FixVec back = {static_cast<int32_t>(-cam.x * ONE), static_cast<int32_t>(-cam.y * ONE),
                             static_cast<int32_t>(-cam.z * ONE)};
        MTX_translate(&back);
        // Each rotation call multiplies on the left, so calls in the order x, y, z give Rz . Ry .
        // Rx.
        const Mat3 r = multiply(multiply(reference_rotation(2, cam.az), reference_rotation(1, cam.ay)),
                                reference_rotation(0, cam.ax));
        for (const auto& p : points) {
            const FixVec in = {static_cast<int32_t>(p[0] * ONE), static_cast<int32_t>(p[1] * ONE),
                               static_cast<int32_t>(p[2] * ONE)};
            FixVec out;
            MTX_transformpoint(&in, &out);
            const double d[3] = {p[0] - cam.x, p[1] - cam.y, p[2] - cam.z};
            const double length = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
            const int32_t got[3] = {out.x, out.y, out.z};
            for (int j = 0; j < 3; ++j) {
                const double expected = d[0] * r[0][j] + d[1] * r[1][j] + d[2] * r[2][j];
                // An error in a rotation word grows with the distance from the camera, so the
                // tolerance does too: about 0.1 at 1000 units. The constant part covers a point at
                // the camera itself, where the length is 0.
                ASSERT_NEAR(got[j] / ONE, expected, 1e-4 * length + 1e-4) << "component " << j;
            }
        }
    }
}

TEST_F(MatrixTest, PushTranslatePopRestoresTheTop)
{
    MTX_rotatey(700);
    const Matrix before = stored();
    MTX_push();
    EXPECT_EQ(MTX_level(), 1);
    const FixVec v = {0x50000, -0x20000, 0x1000};
    // Changes the pushed copy; the level below keeps the rotation alone.
    MTX_translate(&v);
    MTX_pop();
    EXPECT_EQ(MTX_level(), 0);
    const Matrix after = stored();
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(after.w[i], before.w[i]);
    EXPECT_TRUE(HOST_logtaken().empty());
}

TEST_F(MatrixTest, OriginTransformsToTheTranslation)
{
    MTX_rotatex(300);
    const FixVec v = {0x30000, 0x40000, -0x50000};
    // The translation passes through the rotation already on the stack, so the stored words differ
    // from v. The origin must land on those stored words.
    MTX_translate(&v);
    FixVec t, origin = {0, 0, 0}, out;
    MTX_gettranslation(&t);
    MTX_transformpoint(&origin, &out);
    EXPECT_EQ(out.x, t.x);
    EXPECT_EQ(out.y, t.y);
    EXPECT_EQ(out.z, t.z);
}

TEST_F(MatrixTest, PushesBeyondSixteenLevelsAreRefusedAndReported)
{
    // Level 0 is the first of the sixteen, so fifteen pushes fill the stack.
    for (int i = 1; i < MTX_STACKDEPTH; ++i) {
        MTX_push();
        ASSERT_EQ(MTX_level(), i);
    }
    EXPECT_TRUE(HOST_logtaken().empty());
    // Gives level 15 contents of its own, so a stray write by a refused push would show.
    const FixVec v = {0x10000, 0, 0};
    MTX_translate(&v);
    const Matrix deepest = stored();

    // Two refused pushes: reported, and what is done on them leaves level 15 alone.
    MTX_push();
    MTX_pushidentity();
    MTX_rotatez(1000);
    // Taking the log also empties it; the checks further down count new reports only.
    const std::vector<std::string> reports = HOST_logtaken();
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0], "MTX_push - STACK OVERFLOW\n");
    EXPECT_EQ(reports[1], "MTX_pushidentity - STACK OVERFLOW\n");
    // Refused pushes are still counted, so these two pops cancel them and the level stays at 15.
    // Callers can thus keep pushes and pops paired without testing for overflow.
    MTX_pop();
    MTX_pop();
    EXPECT_EQ(MTX_level(), MTX_STACKDEPTH - 1);
    const Matrix again = stored();
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(again.w[i], deepest.w[i]);

    for (int i = MTX_STACKDEPTH - 1; i > 0; --i)
        MTX_pop();
    EXPECT_EQ(MTX_level(), 0);
    EXPECT_TRUE(HOST_logtaken().empty());
    // One pop too many is reported and leaves the level at 0.
    MTX_pop();
    EXPECT_EQ(MTX_level(), 0);
    const std::vector<std::string> underflow = HOST_logtaken();
    ASSERT_EQ(underflow.size(), 1u);
    EXPECT_EQ(underflow[0], "MTX_pop - STACK UNDERFLOW\n");
    const Matrix bottom = stored();
    // Still the identity: the translation and the rotation above were made on higher levels.
    EXPECT_EQ(bottom.w[0], 0x10000);
    EXPECT_EQ(bottom.w[9], 0);

    // A new frame forgets everything.
    MTX_beginframe();
    EXPECT_EQ(MTX_level(), 0);
}

TEST_F(MatrixTest, LightStackKeepsItsOwnLimitsAndCopiesRotationsOnly)
{
    MTX_lightrotatex(3840);
    MTX_lightrotatey(512);
    const Matrix frame = *MTX_lighttop();
    // Marks a translation word at the bottom, after the copy in frame was taken, to see whether it
    // survives the pushes and pops.
    MTX_lighttop()->w[9] = 0x1234;
    MTX_lightpush();
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(MTX_lighttop()->w[i], frame.w[i]);
    EXPECT_EQ(MTX_level(), 0); // stack A is untouched
    // One push has been made, so fourteen more reach level 15.
    for (int i = 2; i < MTX_STACKDEPTH; ++i)
        MTX_lightpushidentity();
    EXPECT_EQ(MTX_lightlevel(), MTX_STACKDEPTH - 1);
    EXPECT_TRUE(HOST_logtaken().empty());
    MTX_lightpush();
    const std::vector<std::string> reports = HOST_logtaken();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0], "MTX_lightpush - STACK OVERFLOW\n");
    // Sixteen pops: the first cancels the refused push and the other fifteen go down to level 0.
    for (int i = 0; i < MTX_STACKDEPTH; ++i)
        MTX_lightpop();
    EXPECT_EQ(MTX_lightlevel(), 0);
    EXPECT_EQ(MTX_lighttop()->w[9], 0x1234);
    MTX_lightpop();
    // A single report, from the last pop, shows that the sixteen before it caused none.
    EXPECT_EQ(HOST_logtaken().size(), 1u);
}

TEST_F(MatrixTest, ScaleTransposeNegateAndVectors)
{
    MTX_rotatez(1024); // rows: (0, 1, 0), (-1, 0, 0), (0, 0, 1) with 1 = 0xFFFF
    // Scales by row: row 0 by 2, row 1 by 1, row 2 by 0.5. Thus word 1 goes from 0xFFFF to 0x1FFFE
    // and word 8 from 0x10000 to 0x8000.
    MTX_scale(0x20000, 0x10000, 0x8000);
    Matrix m = stored();
    EXPECT_EQ(m.w[1], 0x1FFFE);
    EXPECT_EQ(m.w[3], -0xFFFF);
    EXPECT_EQ(m.w[8], 0x8000);

    const FixVec in = {0x10000, 0x20000, 0x30000};
    FixVec out;
    // For (1, 2, 3), x is 2 times word 3, y is 1 times word 1, and z is 3 times one half, 1.5 or
    // 0x18000.
    MTX_rotatevector(&in, &out);
    EXPECT_EQ(out.x, -0x1FFFE);
    EXPECT_EQ(out.y, 0x1FFFE);
    EXPECT_EQ(out.z, 0x18000);

    const int16_t shortin[3] = {16384, 8192, -4096};
    MTX_transformpoint16(shortin, &out); // each product shifted right 14, rounding down
    EXPECT_EQ(out.x, -32768);            // 8192 x -0xFFFF / 16384 = -32767.5
    EXPECT_EQ(out.y, 0x1FFFE);
    EXPECT_EQ(out.z, -8192);

    MTX_transpose();
    m = stored();
    // Words 1 and 3 have changed places, each keeping its sign.
    EXPECT_EQ(m.w[1], -0xFFFF);
    EXPECT_EQ(m.w[3], 0x1FFFE);
    MTX_negaterow1();
    m = stored();
    EXPECT_EQ(m.w[3], -0x1FFFE);
    // Five bits for each colour, the first argument lowest, with the top bit set.
    EXPECT_EQ(MTX_packcolour(0x1F, 0x01, 0x02), 0x8000u | 2u << 10 | 1u << 5 | 0x1Fu);
}

// Loading a whole matrix into the top, and rotations into the light stack:
// a light vector turns by the rotation rows alone.
TEST_F(MatrixTest, LoadsReplaceTheTopsAndLightVectorsTurnWithoutTranslation)
{
    // Twelve different values, so a word that is missed or misplaced cannot go unnoticed.
    Matrix m = {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}};
    MTX_load(&m);
    Matrix back = stored();
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(back.w[i], m.w[i]) << i;

    const int32_t quarter[9] = {0, 0x10000, 0, -0x10000, 0, 0, 0, 0, 0x10000}; // a quarter turn about z
    // A translation of 5 that must neither be overwritten by the load nor be added to the vector
    // below.
    MTX_lighttop()->w[9] = 0x50000;
    MTX_lightload(quarter);
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(MTX_lighttop()->w[i], quarter[i]) << i;
    EXPECT_EQ(MTX_lighttop()->w[9], 0x50000) << "the translation word is left alone";
    const FixVec in = {0x10000, 0x20000, 0x30000};
    FixVec out;
    MTX_lightrotatevector(&in, &out);
    // The input's y of 2 meets row 1, (-1, 0, 0), and gives -2; its x of 1 meets row 0 and becomes
    // y.
    EXPECT_EQ(out.x, -0x20000);
    EXPECT_EQ(out.y, 0x10000);
    EXPECT_EQ(out.z, 0x30000);
}

TEST_F(MatrixTest, MultiplyComposesRotationParts)
{
    Matrix a, b, out;
    MTX_rotatex(700);
    MTX_store(&a);
    MTX_beginframe();
    MTX_rotatey(1300);
    MTX_store(&b);
    MTX_multiply(&b, &a, &out);
    // Rotating a by y is b . a.
    MTX_beginframe();
    MTX_rotatex(700);
    MTX_rotatey(1300);
    const Matrix expected = stored();
    // Just the nine rotation words are compared. Two units allow for the different order in which
    // the two ways round.
    for (int i = 0; i < 9; ++i)
        EXPECT_NEAR(out.w[i], expected.w[i], 2) << "word " << i;
}

TEST_F(MatrixTest, FloatFormMatchesTheFixedForm)
{
    MTX_rotatex(3840);
    MTX_rotatey(512);
    MTX_rotatez(77);
    // (-100, 50, -256) in whole units.
    const FixVec back = {-0x640000, 0x320000, -0x1000000};
    MTX_translate(&back);
    const FixVec points[] = {{0, 0, 0}, {0x10000, 0x20000, 0x30000}, {-0x2000000, 0x800000, 0x4000000}};
    FixVec fixed[3];
    for (int i = 0; i < 3; ++i)
        MTX_transformpoint(&points[i], &fixed[i]);

    // The conversion happens on a copy, so the fixed matrix one level down stays available for the
    // comparison at the end.
    MTX_push();
    MTX_tofloat();
    FloatVec in[3], out[3];
    for (int i = 0; i < 3; ++i)
        in[i] = {points[i].x / 65536.0f, points[i].y / 65536.0f, points[i].z / 65536.0f};
    MTX_hooks.FVecMulTrans(in, out, 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(out[i].x, fixed[i].x / ONE, 2e-3);
        EXPECT_NEAR(out[i].y, fixed[i].y / ONE, 2e-3);
        EXPECT_NEAR(out[i].z, fixed[i].z / ONE, 2e-3);
    }
    // The 7 and 8 must survive: this routine writes z and leaves x and y alone.
    FloatVec zonly[3] = {{7, 8, 0}, {7, 8, 0}, {7, 8, 0}};
    MTX_hooks.FVecMulZonly(in, zonly, 3);
    FloatVec rotated[3];
    MTX_hooks.FVecMul(in, rotated, 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(zonly[i].x, 7.0f);
        EXPECT_EQ(zonly[i].y, 8.0f);
        // The z alone must equal that of the full rotation, without translation.
        EXPECT_FLOAT_EQ(zonly[i].z, rotated[i].z);
    }
    // In place works too.
    MTX_hooks.FVecMulTrans(in, in, 3);
    EXPECT_FLOAT_EQ(in[2].z, out[2].z);

    MTX_tofixed();
    const Matrix back_to_fixed = stored();
    MTX_pop();
    const Matrix original = stored();
    // A float holds 24 significant bits, so words beyond 2^24, which is 256 units, can lose their
    // lowest bits on the way. The tolerance therefore grows by one for each million.
    for (int i = 0; i < 12; ++i)
        EXPECT_NEAR(back_to_fixed.w[i], original.w[i], 2 + std::abs(original.w[i]) / 1000000);
}

TEST_F(MatrixTest, FloatRotationsAndTranslationFollowDoublePrecision)
{
    MTX_pushidentityfloat();
    const float angle = 0.75f;
    MTX_hooks.FMatRotY(angle);
    MTX_hooks.FMatRotX(-1.25f);
    const FloatVec v = {1.0f, 2.0f, 3.0f};
    MTX_hooks.FVecTrans(&v);
    // Scaling comes after the translation and changes the three rows but not words 9-11, so the
    // expected t has no scale factor.
    MTX_hooks.FMatScale(2.0f, 1.0f, 0.5f);
    const Matrix m = *MTX_top();
    // Reference: R = diag(2, 1, 0.5) . Rx(-1.25) . Ry(0.75); t = v . Rx . Ry.
    const double sy = std::sin(0.75), cy = std::cos(0.75), sx = std::sin(-1.25), cx = std::cos(-1.25);
    const Mat3 y = Mat3{{{cy, 0, -sy}, {0, 1, 0}, {sy, 0, cy}}};
    const Mat3 x = Mat3{{{1, 0, 0}, {0, cx, sx}, {0, -sx, cx}}};
    const Mat3 xy = multiply(x, y);
    const double scale[3] = {2, 1, 0.5};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            EXPECT_NEAR(MTX_asfloat(m.w[i * 3 + j]), scale[i] * xy[i][j], 1e-6);
    for (int j = 0; j < 3; ++j)
        EXPECT_NEAR(MTX_asfloat(m.w[9 + j]), 1 * xy[0][j] + 2 * xy[1][j] + 3 * xy[2][j], 1e-5);
    MTX_pop();

    MTX_lighttofloat();
    MTX_lighthooks.FLMatRotZ(static_cast<float>(std::numbers::pi / 2));
    // The float routine takes its angle in radians and reaches 1 within 1e-7, where the
    // fixed-point table stops at 0xFFFF.
    EXPECT_NEAR(MTX_asfloat(MTX_lighttop()->w[1]), 1.0, 1e-7);
    EXPECT_NEAR(MTX_asfloat(MTX_lighttop()->w[3]), -1.0, 1e-7);
}

} // namespace
