// Point projection onto the current viewport, fixed and float.
#include "scene/matrix.h"
#include "scene/proj.h"
#include "scene/view.h"

#include "scene/projfixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using scenetest::fix;
using scenetest::ProjFixture;

// Projects points with known answers through the fixed and float functions and compares the screen
// positions, which are the viewport centre plus x or y times focal length over depth. The fixture
// supplies the viewport, the near planes and an identity matrix; tests that need a float matrix
// push one and pop it at the end. The forms differ in how they treat a point that is too near:
// some leave the screen fields alone, which the value below makes visible, and others write -1.
// The last test runs the same points down both paths and compares them.
constexpr int32_t SENTINEL = 0x5A5A5A5A;

class ProjectTest : public ProjFixture {};

TEST_F(ProjectTest, ProjectsWithTheFocalLengthAboutTheCentre)
{
    const ProjectedVertex v = vertex(10, -20, 300);
    EXPECT_EQ(v.x, fix(10));
    EXPECT_EQ(v.sx, fix(340)); // 320 + 10 * 600 / 300
    EXPECT_EQ(v.sy, fix(200)); // 240 - 20 * 600 / 300
    EXPECT_EQ(v.depth, fix(300));
    EXPECT_EQ(v.clip, PROJ_INFRONT);
}

TEST_F(ProjectTest, TheNearPlaneItselfIsInFront)
{
    EXPECT_EQ(vertex(0, 0, 225).clip, PROJ_INFRONT);
    ProjectedVertex behind;
    // A point behind the near plane gets its view position and its clip code, but the screen
    // fields and depth keep what they held. Callers must therefore look at clip before using them.
    behind.sx = behind.sy = behind.depth = SENTINEL;
    // One 16.16 unit short of the plane, the closest value that must fail.
    const FixVec p = {fix(5), fix(5), fix(225) - 1};
    PROJ_project(&p, &behind);
    EXPECT_EQ(behind.clip, PROJ_BEHIND);
    EXPECT_EQ(behind.sx, SENTINEL);
    EXPECT_EQ(behind.sy, SENTINEL);
    EXPECT_EQ(behind.depth, SENTINEL);
    EXPECT_EQ(behind.z, fix(225) - 1);
}

TEST_F(ProjectTest, ProjectPointsAtOneAndJustAbove)
{
    // In order: z of exactly 1.0, the next 16.16 value above it, a negative z and an ordinary
    // point. This form compares z with 1.0 and not with the near plane of 225.
    const FixPoint in[4] = {
        {fix(0.5), fix(0.25), 0x10000, SENTINEL},
        {fix(0.5), fix(0.25), 0x10001, SENTINEL},
        {fix(3), fix(-3), -0x50000, SENTINEL},
        {fix(30), fix(-60), fix(600), SENTINEL},
    };
    FixPoint out[4];
    for (FixPoint& p : out)
        p.w = SENTINEL;
    PROJ_projectpoints(in, out, 4);

    // A rejected point is marked with -1.0 in both screen coordinates, while its z still comes
    // through.
    EXPECT_EQ(out[0].x, -0x10000);
    EXPECT_EQ(out[0].y, -0x10000);
    EXPECT_EQ(out[0].z, 0x10000);

    // The scale is worked out first as focal length over z in 16.16, then multiplied in and
    // shifted down. The test repeats both truncations to get an exact match. The 64-bit type is
    // needed because 600 << 32 does not fit in 32 bits.
    const int64_t k = (int64_t{600} << 32) / 0x10001;
    EXPECT_EQ(out[1].x, static_cast<int32_t>((fix(0.5) * k) >> 16) + fix(320));
    EXPECT_EQ(out[1].y, static_cast<int32_t>((fix(0.25) * k) >> 16) + fix(240));
    EXPECT_NEAR(out[1].x / 65536.0, 320 + 0.5 * 600, 0.01);
    EXPECT_EQ(out[1].z, 0x10001);

    EXPECT_EQ(out[2].x, -0x10000);
    EXPECT_EQ(out[2].z, -0x50000);
    // 320 + 30 * 600 / 600 = 350 and 240 - 60 * 600 / 600 = 180.
    EXPECT_EQ(out[3].x, fix(350));
    EXPECT_EQ(out[3].y, fix(180));
    for (const FixPoint& p : out)
        EXPECT_EQ(p.w, SENTINEL);

    FixPoint view[4];
    PROJ_projectpointsview(in, out, 4, view);
    // The matrix is the identity, so the view point equals the input.
    EXPECT_EQ(view[3].z, fix(600));
    EXPECT_EQ(out[3].x, fix(350));
}

TEST_F(ProjectTest, TransformedAndShortPointsGoThroughTheTopMatrix)
{
    // The move turns (10, -5, 200) into (14, -5, 300), in front of the plane, and z = 50 into 150,
    // behind it.
    const FixVec move = {fix(4), 0, fix(100)};
    MTX_translate(&move);
    // Short points hold whole units, and the fourth number is filler that must not affect the
    // result.
    const ShortPoint shorts[2] = {{10, -5, 200, 0x7777}, {0, 0, 50, -1}};
    ProjectedVertex fromshort[2];
    PROJ_projectshortpoints(shorts, fromshort, 2);

    const FixVec longs[2] = {{fix(10), fix(-5), fix(200)}, {0, 0, fix(50)}};
    ProjectedVertex fromlong[2];
    PROJ_transformproject(longs, fromlong, 2);

    // PROJ_project does not apply the matrix, so the point is given here as already moved.
    const ProjectedVertex direct = vertex(14, -5, 300);
    for (const ProjectedVertex* v : {&fromshort[0], &fromlong[0]}) {
        EXPECT_EQ(v->x, fix(14));
        EXPECT_EQ(v->sx, direct.sx);
        EXPECT_EQ(v->sy, direct.sy);
        EXPECT_EQ(v->clip, PROJ_INFRONT);
    }
    EXPECT_EQ(fromshort[1].clip, PROJ_BEHIND); // z = 150
    EXPECT_EQ(fromlong[1].clip, PROJ_BEHIND);

    ProjectedVertex one;
    PROJ_transformprojectone(&longs[0], &one);
    EXPECT_EQ(one.sx, direct.sx);
}

TEST_F(ProjectTest, InPlaceFormsMarkPointsBehindOffScreen)
{
    const FixVec move = {0, 0, fix(100)};
    MTX_translate(&move);
    ProjectedVertex v[2] = {};
    v[0].x = fix(10), v[0].y = fix(-5), v[0].z = fix(200);
    v[1].x = fix(1), v[1].y = fix(1), v[1].z = fix(10);
    PROJ_transformprojectinplace(v, 2);
    EXPECT_EQ(v[0].x, fix(10)); // the model point stays
    EXPECT_EQ(v[0].sx, vertex(10, -5, 300).sx);
    EXPECT_EQ(v[0].clip, PROJ_INFRONT);
    // Unlike PROJ_project, this form does write the screen position of a point behind, as -1.0.
    // Here z is 10 + 100 = 110.
    EXPECT_EQ(v[1].sx, -0x10000);
    EXPECT_EQ(v[1].sy, -0x10000);
    EXPECT_EQ(v[1].clip, PROJ_BEHIND);

    ProjectedVertex w[2] = {};
    w[0].x = fix(10), w[0].y = fix(-5), w[0].z = fix(10);
    w[1].x = fix(1), w[1].y = fix(1), w[1].z = fix(20);
    // The result is 0 with no point in front, and 1 below with one of the two in front.
    EXPECT_EQ(PROJ_transformprojectview(w, 2), 0);
    EXPECT_EQ(w[0].z, fix(110)); // now the view point
    EXPECT_EQ(w[0].sx, -0x10000);
    // The call above replaced the model point with the view point, so w[1] is filled in again.
    // w[0] is not, so it is moved a second time, from 110 to 210, and is still behind 225.
    w[1].x = fix(1), w[1].y = fix(1), w[1].z = fix(400);
    EXPECT_EQ(PROJ_transformprojectview(w, 2), 1);
    EXPECT_EQ(w[1].z, fix(500));
    EXPECT_EQ(w[1].clip, PROJ_INFRONT);
}

TEST_F(ProjectTest, FloatProjectorsTestTheBitsOfZ)
{
    MTX_pushidentityfloat();
    // The limit is again 1.0: exactly 1.0 and -5 are rejected, while the smallest float above 1.0
    // is projected.
    const FloatVec in[4] = {{1, 1, 1.0f}, {1, 1, -5.0f}, {0.5f, 0.25f, std::nextafter(1.0f, 2.0f)}, {30, -60, 600}};
    FloatVec out[4], view[4];
    PROJ_projectfloat(in, out, 4, view);
    EXPECT_EQ(out[0].x, -1.0f);
    EXPECT_EQ(out[0].y, -1.0f);
    EXPECT_EQ(out[1].x, -1.0f);
    EXPECT_EQ(out[1].z, -5.0f);
    EXPECT_NEAR(out[2].x, 320 + 0.5 * 600, 1e-3);
    EXPECT_FLOAT_EQ(out[3].x, 350.0f);
    EXPECT_FLOAT_EQ(out[3].y, 180.0f);
    EXPECT_EQ(view[3].z, 600.0f);

    FloatVec inplace[4];
    PROJ_projectfloatinplace(in, inplace, 4);
    // This form gives no view points; it replaces x and y and keeps z.
    EXPECT_EQ(inplace[0].x, -1.0f);
    EXPECT_FLOAT_EQ(inplace[3].x, 350.0f);
    EXPECT_EQ(inplace[3].z, 600.0f);
    MTX_pop();
}

TEST_F(ProjectTest, OddWidthsCentreOnAWholeOrAHalfPixel)
{
    view.width = 641;
    view.height = 481;
    MTX_pushidentityfloat();
    // A point on the view axis lands on the centre itself, so the results show how each form
    // halves the odd size: 641 gives 320 in one and 320.5 in the other.
    const FloatVec in = {0, 0, 500};
    FloatVec out, seen;
    PROJ_projectfloat(&in, &out, 1, &seen);
    EXPECT_EQ(out.x, 320.0f);
    EXPECT_EQ(out.y, 240.0f);
    const FloatPoint in16 = {0, 0, 500, 7.0f};
    FloatPoint out16 = {0, 0, 0, 9.0f};
    PROJ_projectfloat16(&in16, &out16, 1);
    EXPECT_EQ(out16.x, 320.5f);
    EXPECT_EQ(out16.y, 240.5f);
    EXPECT_EQ(out16.z, 500.0f);
    // The output keeps its own 9.0; the 7.0 of the input is not copied.
    EXPECT_EQ(out16.w, 9.0f);
    MTX_pop();
}

TEST_F(ProjectTest, FloatVertexUsesTheFloatNearPlane)
{
    MTX_pushidentityfloat();
    ProjectedVertexF v;
    v.sx = 123.0f;
    // Just short of the float near plane of 100.0, which is separate from the fixed 225. Only z
    // and the clip code are filled in, and sx keeps its old value.
    const FloatVec behind = {1, 2, 99.5f};
    PROJ_projectfloatvertex(&behind, &v);
    EXPECT_EQ(v.clip, PROJ_BEHIND);
    EXPECT_EQ(v.z, 99.5f);
    EXPECT_EQ(v.sx, 123.0f);
    // A point on the plane counts as in front: 320 + 10 * 600 / 100 = 380 and 240 - 20 * 600 / 100
    // = 120.
    const FloatVec atnear = {10, -20, 100.0f};
    PROJ_projectfloatvertex(&atnear, &v);
    EXPECT_EQ(v.clip, PROJ_INFRONT);
    EXPECT_FLOAT_EQ(v.sx, 380.0f);
    EXPECT_FLOAT_EQ(v.sy, 120.0f);
    EXPECT_EQ(v.depth, 100.0f);
    MTX_pop();
}

// The fixed path (16.16, table sines) and the float path (the same matrix converted with MTX_tofloat) place a
// point within 1/16 pixel of each other.
TEST_F(ProjectTest, FixedAndFloatPathsAgree)
{
    constexpr double TOLERANCE = 1.0 / 16;
    MTX_rotatex(3840);
    MTX_rotatey(300);
    MTX_rotatez(1900);
    // This is the negated centre of the cube below, so the middle point lands on the camera and
    // the others surround it.
    const FixVec back = {fix(-120.5), fix(300), fix(-80)};
    MTX_translate(&back);

    std::vector<FixVec> fixedin;
    std::vector<FixPoint> pointsin;
    std::vector<FloatVec> floatin;
    // A cube of points about the camera; those in front of both near planes are compared.
    for (int i = -5; i <= 5; ++i)
        for (int j = -5; j <= 5; ++j)
            for (int k = -5; k <= 5; ++k) {
                const double x = 120.5 + i * 197.25, y = -300 + j * 203.5, z = 80 + k * 211.75;
                fixedin.push_back({fix(x), fix(y), fix(z)});
                pointsin.push_back({fix(x), fix(y), fix(z), 0});
                floatin.push_back({static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)});
            }
    const int32_t n = static_cast<int32_t>(fixedin.size());
    std::vector<ProjectedVertex> fixedout(n);
    std::vector<FixPoint> pointsout(n);
    // Both fixed forms run while the top matrix is still fixed.
    PROJ_transformproject(fixedin.data(), fixedout.data(), n);
    PROJ_projectpoints(pointsin.data(), pointsout.data(), n);

    // The push comes before the conversion, so the pop at the end brings back the fixed matrix.
    MTX_push();
    MTX_tofloat();
    std::vector<FloatVec> floatout(n), floatview(n);
    PROJ_projectfloat(floatin.data(), floatout.data(), n, floatview.data());
    int compared = 0;
    for (int32_t i = 0; i < n; ++i) {
        ProjectedVertexF f;
        PROJ_projectfloatvertex(&floatin[i], &f);
        // The two forms have their own near planes (225 and 100.0); compare where both project.
        if (f.clip != PROJ_INFRONT || fixedout[i].clip != PROJ_INFRONT || pointsout[i].z <= 0x10000) continue;
        ++compared;
        EXPECT_NEAR(f.sx, fixedout[i].sx / 65536.0, TOLERANCE) << i;
        EXPECT_NEAR(f.sy, fixedout[i].sy / 65536.0, TOLERANCE) << i;
        EXPECT_NEAR(f.depth, fixedout[i].depth / 65536.0, TOLERANCE) << i;
        EXPECT_NEAR(floatout[i].x, pointsout[i].x / 65536.0, TOLERANCE) << i;
        EXPECT_NEAR(floatout[i].y, pointsout[i].y / 65536.0, TOLERANCE) << i;
    }
    MTX_pop();
    // Without this the test could pass by skipping every point. There are 11 * 11 * 11 = 1331
    // points, so at least 333 must have been compared.
    EXPECT_GT(compared, n / 4);
}

} // namespace
