// Polygon and line clipping against the near plane, the guard band and the clip limits.
#include "scene/projfixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using scenetest::fix;
using scenetest::ProjFixture;

class ClipTest : public ProjFixture {
protected:
    // The float twin of a fixed projected vertex, made through the float projector.
    static ProjectedVertexF floatvertex(const ProjectedVertex& v)
    {
        // Turns the 16.16 view position into floats and projects it under an identity matrix, so
        // no further transform is applied; the pop leaves the matrix stack as it was. The
        // projector is given only a position, so u and v are copied across afterwards.
        const FloatVec p = {v.x / 65536.0f, v.y / 65536.0f, v.z / 65536.0f};
        ProjectedVertexF out{};
        MTX_pushidentityfloat();
        PROJ_projectfloatvertex(&p, &out);
        MTX_pop();
        out.u = v.u;
        out.v = v.v;
        return out;
    }
};

struct View3 {
    double x, y, z;
};

// The count is what both clippers must return. With one run of corners behind the near plane it is
// the corners in front plus two cuts, so a quad with one behind gives 3 + 2 = 5. A result of 1
// covers the cases that yield no polygon, such as all corners behind, all beyond one side of the
// guard band, or five corners. The band's sides reject but do not cut: the quad from screen x -400
// to 1040 keeps its 4 corners.
struct PolyCase {
    const char* name;
    std::vector<View3> corners;
    uint8_t count;
};

// Screen x = 320 + 1.2 x and y = 240 + 1.2 y at z = 500; z = 50 lies behind both near planes (225 and 100.0).
const PolyCase poly_cases[] = {
    {"no vertices", {}, 1},
    {"one vertex in front", {{0, 0, 500}}, 1},
    {"one vertex behind", {{0, 0, 50}}, 1},
    {"triangle in front", {{0, 0, 500}, {100, 0, 500}, {0, 100, 500}}, 3},
    {"triangle with one behind", {{0, 0, 500}, {100, 0, 50}, {0, 100, 500}}, 4},
    {"triangle with two behind", {{0, 0, 500}, {100, 0, 50}, {0, 100, 50}}, 3},
    {"triangle all behind", {{0, 0, 50}, {100, 0, 50}, {0, 100, 50}}, 1},
    {"quad in front", {{0, 0, 500}, {100, 0, 500}, {100, 100, 500}, {0, 100, 500}}, 4},
    {"quad with one behind", {{0, 0, 500}, {100, 0, 500}, {100, 100, 50}, {0, 100, 500}}, 5},
    {"quad with two behind", {{0, 0, 500}, {100, 0, 500}, {100, 100, 50}, {0, 100, 50}}, 4},
    {"quad with three behind", {{0, 0, 500}, {100, 0, 50}, {100, 100, 50}, {0, 100, 50}}, 3},
    {"quad all behind", {{0, 0, 50}, {100, 0, 50}, {100, 100, 50}, {0, 100, 50}}, 1},
    {"quad left beyond the guard band", {{-600, 0, 500}, {-400, 0, 500}, {-400, 50, 500}, {-600, 50, 500}}, 1},
    {"quad straddling the left guard band", {{-350, 0, 500}, {-250, 0, 500}, {-250, 50, 500}, {-350, 50, 500}}, 4},
    {"quad right beyond the guard band", {{310, 0, 500}, {400, 0, 500}, {400, 50, 500}, {310, 50, 500}}, 1},
    {"quad above the guard band", {{0, -300, 500}, {50, -300, 500}, {50, -240, 500}, {0, -240, 500}}, 1},
    {"quad below the guard band", {{0, 240, 500}, {50, 240, 500}, {50, 300, 500}, {0, 300, 500}}, 1},
    {"quad wider than the screen", {{-600, 0, 500}, {600, 0, 500}, {600, 50, 500}, {-600, 50, 500}}, 4},
    {"two vertices in front", {{0, 0, 500}, {100, 0, 500}}, 2},
    {"twisted quad", {{0, 0, 500}, {100, 0, 50}, {100, 100, 500}, {0, 100, 50}}, 1},
    {"five vertices", {{0, 0, 500}, {100, 0, 500}, {100, 100, 500}, {50, 150, 500}, {0, 100, 500}}, 1},
};

TEST_F(ClipTest, PolygonVertexCounts)
{
    for (const PolyCase& c : poly_cases) {
        std::vector<ProjectedVertex> in;
        std::vector<ProjectedVertexF> infloat;
        for (const View3& p : c.corners) {
            in.push_back(vertex(p.x, p.y, p.z, 10, 20));
            // Built from the fixed vertex rather than from p, so both clippers start from the same
            // rounded position.
            infloat.push_back(floatvertex(in.back()));
        }
        const int32_t n = static_cast<int32_t>(in.size());
        // A single run behind the plane removes at least one corner and adds two cuts, so n + 1
        // entries are enough.
        std::vector<ClippedVertex> out(n + 1);
        std::vector<ClippedVertexF> outfloat(n + 1);
        EXPECT_EQ(PROJ_clippoly(in.data(), n, out.data()), c.count) << c.name;
        EXPECT_EQ(PROJ_clippolyfloat(infloat.data(), n, outfloat.data()), c.count) << c.name;
    }
}

// All three depths, 500, 400 and 300, lie beyond the plane at 225, so no cut is made and the
// positions must come out in the 16.16 form they went in.
TEST_F(ClipTest, FrontVerticesAreCopiedInOrder)
{
    const ProjectedVertex in[3] = {vertex(0, 0, 500, 1, 2), vertex(100, 0, 400, 3, 4), vertex(0, 100, 300, 5, 6)};
    ClippedVertex out[4];
    ASSERT_EQ(PROJ_clippoly(in, 3, out), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(out[i].x, in[i].sx);
        EXPECT_EQ(out[i].y, in[i].sy);
        EXPECT_EQ(out[i].depth, in[i].depth);
        EXPECT_EQ(out[i].u, in[i].u);
        EXPECT_EQ(out[i].v, in[i].v);
    }
}

TEST_F(ClipTest, CutsLieOnTheNearPlane)
{
    // The float plane would otherwise stand at 100.0, with C at z = 125 in front of it, and the
    // float clipper would have nothing to cut.
    PROJ_setnearplane(225, 225.0f); // both forms cut at the same plane
    // Q -> P in front, P -> C crosses outward, C -> Q crosses inward.
    const ProjectedVertex q = vertex(0, 50, 325, 0, 8);
    const ProjectedVertex p = vertex(100, 0, 325, 0, 0);
    const ProjectedVertex c = vertex(100, 0, 125, 100, -40);
    // With the vertex behind in the middle, the output is P, the cut on P to C, the cut on C to Q,
    // then Q.
    const ProjectedVertex in[3] = {p, c, q};
    ClippedVertex out[4];
    ASSERT_EQ(PROJ_clippoly(in, 3, out), 4);

    // 600 * 65536 / 225 truncates to 174762; the shift is done in 64 bits because 600 << 32 does
    // not fit in 32. A view coordinate at the near plane times k is its 16.16 offset from the
    // screen centre, so x = 100 lands near 320 + 266.67.
    const int32_t k = static_cast<int32_t>((int64_t{600} << 32) / fix(225)); // focal / near in 16.16
    EXPECT_EQ(out[0].x, p.sx);
    // Halfway from P to C: (100, 0) at the near plane, u and v halfway.
    EXPECT_EQ(out[1].x, 100 * k + fix(320));
    EXPECT_EQ(out[1].y, fix(240));
    EXPECT_EQ(out[1].depth, fix(225));
    EXPECT_EQ(out[1].u, 50);
    EXPECT_EQ(out[1].v, -20);
    // Halfway from C to Q: (50, 25).
    EXPECT_EQ(out[2].x, 50 * k + fix(320));
    EXPECT_EQ(out[2].y, 25 * k + fix(240));
    EXPECT_EQ(out[2].u, 50);
    // v runs from -40 at C to 8 at Q, so halfway is -40 + 24 = -16.
    EXPECT_EQ(out[2].v, -16);
    EXPECT_EQ(out[3].x, q.sx);
    // Checks k itself against plain arithmetic. Truncating k costs about 100 * 0.67 / 65536 =
    // 0.001 of a pixel, within the 0.002 allowed.
    EXPECT_NEAR(out[1].x / 65536.0, 320 + 100 * 600 / 225.0, 2e-3);

    // The float clipper finds the same points.
    const ProjectedVertexF infloat[3] = {floatvertex(p), floatvertex(c), floatvertex(q)};
    ClippedVertexF outfloat[4];
    ASSERT_EQ(PROJ_clippolyfloat(infloat, 3, outfloat), 4);
    for (int i = 0; i < 4; ++i) {
        // The two forms round differently, so positions and depth may differ by a 64th and u by a
        // whole unit.
        EXPECT_NEAR(outfloat[i].x, out[i].x / 65536.0, 1.0 / 64) << i;
        EXPECT_NEAR(outfloat[i].y, out[i].y / 65536.0, 1.0 / 64) << i;
        EXPECT_NEAR(outfloat[i].depth, out[i].depth / 65536.0, 1.0 / 64) << i;
        EXPECT_NEAR(outfloat[i].u, out[i].u, 1.0) << i;
    }
}

TEST_F(ClipTest, AFlatCrossingStepsAtLeastTwoUnits)
{
    // dz = -0.6 is widened to -2.0, so the cut lies a quarter of the way from P (0.5 in front of the plane).
    const ProjectedVertex p = vertex(0, 0, 225.5);
    const ProjectedVertex c = vertex(80, 0, 224.9);
    const ProjectedVertex f = vertex(0, 40, 400);
    const ProjectedVertex in[3] = {p, c, f};
    ClippedVertex out[4];
    ASSERT_EQ(PROJ_clippoly(in, 3, out), 4);
    const int32_t k = static_cast<int32_t>((int64_t{600} << 32) / fix(225));
    // A quarter of 80 is 20. With the true step of 0.6 the cut would be 0.5 / 0.6 of the way
    // along, at about x = 66.7.
    EXPECT_EQ(out[1].x, 20 * k + fix(320));
}

// Sets the screen position directly, without the projector, so that a line case can name its
// pixels.
ProjectedVertex screenpoint(int32_t x, int32_t y)
{
    ProjectedVertex v{};
    v.sx = x * 0x10000 + 0x8000; // half a pixel, dropped by the conversion to whole pixels
    v.sy = y * 0x10000 + 0x4000;
    // 256.0 in 16.16, beyond the near plane at 225, so these lines are cut only by the edges of
    // the view.
    v.z = v.depth = 0x1000000;
    v.clip = PROJ_INFRONT;
    return v;
}

TEST_F(ClipTest, LineCases)
{
    struct LineCase {
        const char* name;
        ProjectedVertex a, b;
        // 2 when the line leaves two end points, 1 when nothing of it is left.
        int32_t result;
        int32_t x0, y0, x1, y1; // expected whole-pixel end points when the result is 2
    };
    // The last row is 479, so a line starting at y = 480 is already below the view. From (-100,
    // 100) to (100, 300) the slope is 1, so x = 0 is met at y = 200. The diagonal to (700, 700)
    // meets row 479 before the right edge and stops at (479, 479).
    const LineCase cases[] = {
        {"both behind", vertex(0, 0, 100), vertex(10, 10, 200), 1, 0, 0, 0, 0},
        {"inside", screenpoint(10, 20), screenpoint(630, 470), 2, 10, 20, 630, 470},
        {"left of the view", screenpoint(-50, 20), screenpoint(-10, 400), 1, 0, 0, 0, 0},
        {"below the view", screenpoint(10, 480), screenpoint(600, 900), 1, 0, 0, 0, 0},
        {"across the left edge", screenpoint(-100, 100), screenpoint(100, 300), 2, 0, 200, 100, 300},
        {"corner to corner", screenpoint(-100, -100), screenpoint(700, 700), 2, 0, 0, 479, 479},
        {"down through the bottom", screenpoint(100, 400), screenpoint(100, 600), 2, 100, 400, 100, 479},
    };
    for (const LineCase& c : cases) {
        const ProjectedVertex ends[2] = {c.a, c.b};
        ClippedVertex out[2];
        ASSERT_EQ(PROJ_clipline(ends, out), c.result) << c.name;
        // A rejected line has no end points to compare; the zeros in its row are only filler.
        if (c.result != 2) continue;
        EXPECT_EQ(out[0].x, c.x0) << c.name;
        EXPECT_EQ(out[0].y, c.y0) << c.name;
        EXPECT_EQ(out[1].x, c.x1) << c.name;
        EXPECT_EQ(out[1].y, c.y1) << c.name;
    }
}

TEST_F(ClipTest, ALineIntoTheNearPlaneEndsOnIt)
{
    // Front end at z = 425, the other at z = 25: the cut is halfway, at (50, -25) on the near plane.
    const ProjectedVertex ends[2] = {vertex(100, 0, 25), vertex(0, -50, 425)};
    ClippedVertex out[2];
    ASSERT_EQ(PROJ_clipline(ends, out), 2);
    // Unlike the polygon clipper, the line clipper gives whole pixels, while the depth stays in
    // 16.16.
    EXPECT_EQ(out[1].x, ends[1].sx >> 16);
    EXPECT_EQ(out[1].y, ends[1].sy >> 16);
    EXPECT_EQ(out[1].depth, ends[1].depth);
    // The end behind the plane comes first, and its cut keeps that place in the output: 320 +
    // 133.33 gives 453 and 240 - 66.67 gives 173.
    EXPECT_EQ(out[0].x, static_cast<int32_t>(320 + 50 * 600 / 225.0));
    EXPECT_EQ(out[0].y, static_cast<int32_t>(std::floor(240 - 25 * 600 / 225.0)));
}

} // namespace
