// Clipping against the view rectangle: triangles inside stay as they are,
// triangles outside go, cut triangles cover exactly their part inside (checked
// against a polygon clipper of the test's own) with perspective-correct
// texels at the cuts.
#include "render_fixture.h"

#include <array>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

using namespace support;

class RenderClipTest : public RenderTest {
protected:
    void SetUp() override
    {
        RenderTest::SetUp();
        ready();
        RENDER_setviewrect(0, 0, 100, 100);
        RENDER_setflags(RENDER_CLIP, 1);
    }
};

struct Point {
    double x, y;
};

double area(const std::vector<Point>& polygon)
{
    double twice = 0;
    for (size_t i = 0; i < polygon.size(); i++) {
        const Point &a = polygon[i], &b = polygon[(i + 1) % polygon.size()];
        twice += a.x * b.y - b.x * a.y;
    }
    return twice / 2;
}

// The reference: the triangle clipped against [0, 100] x [0, 100] edge by edge.
std::vector<Point> reference(std::vector<Point> polygon)
{
    for (int edge = 0; edge < 4; edge++) {
        auto value = [edge](const Point& p) { return edge < 2 ? p.x : p.y; };
        auto inside = [&](const Point& p) { return (edge % 2 == 0) ? value(p) >= 0 : value(p) <= 100; };
        double bound = (edge % 2 == 0) ? 0 : 100;
        std::vector<Point> out;
        for (size_t i = 0; i < polygon.size(); i++) {
            const Point &a = polygon[i], &b = polygon[(i + 1) % polygon.size()];
            if (inside(a)) out.push_back(a);
            if (inside(a) != inside(b)) {
                double t = (bound - value(a)) / (value(b) - value(a));
                out.push_back({a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)});
            }
        }
        polygon = out;
        if (polygon.empty()) break;
    }
    return polygon;
}

std::vector<ScreenVertex> drawn()
{
    RENDER_flushall();
    return recording.vertices();
}

TEST_F(RenderClipTest, ATriangleInsideIsUnchanged)
{
    const ScreenVertex a = vertex(10, 10, 100, 0xFF102030, 1, 2), b = vertex(90, 20, 200), c = vertex(0, 100, 300);
    triangle(a, b, c); // c lies on two edges: still inside
    auto v = drawn();
    ASSERT_EQ(v.size(), 3u);
    EXPECT_EQ(std::memcmp(&v[0], &a, sizeof a), 0);
    EXPECT_EQ(std::memcmp(&v[1], &b, sizeof b), 0);
    EXPECT_EQ(std::memcmp(&v[2], &c, sizeof c), 0);
}

TEST_F(RenderClipTest, ATriangleOutsideIsRemoved)
{
    triangle(vertex(-10, 10), vertex(-1, 20), vertex(-5, 90));
    triangle(vertex(10, 101), vertex(90, 120), vertex(50, 200));
    EXPECT_TRUE(drawn().empty());
    // Nothing is left pending either.
    for (uint32_t i = 0; i < RENDER_BATCHES; i++)
        EXPECT_EQ(RENDER_batches[i].room, RENDER_batches[i].capacity);
}

TEST_F(RenderClipTest, OneCornerOutsideGivesTwoTrianglesWithPerspectiveTexels)
{
    // B lies beyond the right edge; the depths differ, so u and v at the cuts
    // are not the linear mix of the corners'.
    const ScreenVertex a = vertex(80, 20, 100, 0xFF000000, 0, 0);
    const ScreenVertex b = vertex(120, 50, 400, 0xFFFF8040, 64, 32);
    const ScreenVertex c = vertex(80, 80, 200, 0x80FFFFFF, 0, 64);
    triangle(a, b, c);
    auto v = drawn();
    ASSERT_EQ(v.size(), 6u);

    // The cut of the side from the outside corner to an inside one, computed in
    // double: t along B -> other, 1/w linear, u/w and v/w linear.
    auto cut = [](const ScreenVertex& out, const ScreenVertex& in) {
        double t = (100.0 - out.x) / (in.x - out.x);
        double rhw = out.rhw + t * (in.rhw - out.rhw);
        double u = ((1 - t) * out.rhw * out.u + t * in.rhw * in.u) / rhw;
        double vv = ((1 - t) * out.rhw * out.v + t * in.rhw * in.v) / rhw;
        return std::array<double, 6>{100.0, out.y + t * (in.y - out.y), rhw, u, vv, (1 / rhw) / 30000};
    };
    const auto bc = cut(b, c), ba = cut(b, a);
    auto expectcut = [](const ScreenVertex& got, const std::array<double, 6>& want) {
        EXPECT_NEAR(got.x, want[0], 1e-4);
        EXPECT_NEAR(got.y, want[1], 1e-4);
        EXPECT_NEAR(got.rhw, want[2], 1e-7);
        EXPECT_NEAR(got.u, want[3], 1e-3);
        EXPECT_NEAR(got.v, want[4], 1e-3);
        EXPECT_NEAR(got.z, want[5], 1e-6);
    };
    // The triangle keeps its place as (A, cut B-C, C); the new one is
    // (cut B-C, A, cut B-A): the winding stays.
    EXPECT_EQ(std::memcmp(&v[0], &a, sizeof a), 0);
    expectcut(v[1], bc);
    EXPECT_EQ(std::memcmp(&v[2], &c, sizeof c), 0);
    expectcut(v[3], bc);
    EXPECT_EQ(std::memcmp(&v[4], &a, sizeof a), 0);
    expectcut(v[5], ba);
    // The reference's numbers: t = 0.5 on both sides.
    EXPECT_NEAR(v[1].y, 65.0, 1e-4);
    EXPECT_NEAR(v[5].y, 35.0, 1e-4);
    EXPECT_NEAR(v[5].u, 64.0 * (0.5 / 400) / (0.5 / 400 + 0.5 / 100), 1e-3);
    // Colours are mixed linearly and rounded: half of 0xFF and 0x80 is 0xC0.
    EXPECT_EQ(v[1].colour, 0xC0FFC0A0u);
    EXPECT_EQ(v[5].colour, 0xFF804020u);
}

// Triangles and quads across one, two and four edges: every vertex drawn lies
// in the view, and the triangles drawn cover the reference polygon's area.
TEST_F(RenderClipTest, CutTrianglesCoverExactlyTheirPartInside)
{
    struct Case {
        const char* what;
        std::vector<Point> corners; // 3 for a triangle, 4 for a quad
    };
    const Case cases[] = {
        {"two corners out", {{-20, 10}, {50, 50}, {-30, 90}}},
        {"one corner out of a corner", {{70, 70}, {130, 90}, {80, 140}}},
        {"across the whole view", {{-50, -50}, {250, 50}, {50, 250}}},
        {"each corner out by another edge", {{50, -30}, {130, 60}, {-30, 130}}},
        {"a quad whose first half is outside", {{-10, -10}, {-20, 50}, {-10, 90}, {40, 40}}},
        {"a quad across the view", {{-10, 50}, {50, -10}, {110, 50}, {50, 110}}},
        {"a thin sliver", {{99.9, -5}, {100.2, 50}, {99.95, 105}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        recording.draws.clear();
        ScreenVertex* out = RENDER_beginprims(c.corners.size() == 3 ? RENDER_TRIANGLE : RENDER_QUAD);
        for (size_t i = 0; i < c.corners.size(); i++)
            out[i] = vertex(static_cast<float>(c.corners[i].x), static_cast<float>(c.corners[i].y));
        RENDER_endprims();
        auto v = drawn();
        ASSERT_EQ(v.size() % 3, 0u);
        double covered = 0;
        for (size_t i = 0; i < v.size(); i += 3) {
            std::vector<Point> tri = {{v[i].x, v[i].y}, {v[i + 1].x, v[i + 1].y}, {v[i + 2].x, v[i + 2].y}};
            covered += std::fabs(area(tri));
            for (const Point& p : tri) {
                EXPECT_GE(p.x, -1e-3);
                EXPECT_LE(p.x, 100 + 1e-3);
                EXPECT_GE(p.y, -1e-3);
                EXPECT_LE(p.y, 100 + 1e-3);
            }
        }
        double expected = 0;
        if (c.corners.size() == 3) {
            expected = std::fabs(area(reference(c.corners)));
        } else {
            const auto& q = c.corners;
            expected = std::fabs(area(reference({q[0], q[1], q[2]}))) + std::fabs(area(reference({q[3], q[0], q[2]})));
        }
        EXPECT_NEAR(covered, expected, 1e-2);
    }
}

TEST_F(RenderClipTest, ACutIntoAFullBatchContinuesInAnother)
{
    for (int i = 0; i < 84; i++)
        triangle(vertex(10, 10), vertex(20, 10), vertex(10, 20));
    // The 85th fills the batch to 255 vertices; its second half needs another batch.
    triangle(vertex(80, 20), vertex(120, 50), vertex(80, 80));
    auto v = drawn();
    EXPECT_EQ(v.size(), 86u * 3);
    EXPECT_EQ(recording.draws.size(), 2u);
    // Besides the 84 small triangles of area 50, the cut one's part inside.
    double covered = 0;
    for (size_t i = 0; i < v.size(); i += 3)
        covered += std::fabs(area({{v[i].x, v[i].y}, {v[i + 1].x, v[i + 1].y}, {v[i + 2].x, v[i + 2].y}}));
    EXPECT_NEAR(covered - 84 * 50, std::fabs(area(reference({{80, 20}, {120, 50}, {80, 80}}))), 1e-2);
}

TEST_F(RenderClipTest, AFullScreenViewDoesNotCutWhatTouchesTheEdge)
{
    RENDER_setviewrect(0, 0, 640, 480);
    const ScreenVertex a = vertex(600, 0), b = vertex(640, 0), c = vertex(640, 480);
    triangle(a, b, c);
    triangle(vertex(-1, 10), vertex(10, 10), vertex(10, 20)); // within the 2-pixel margin
    auto v = drawn();
    ASSERT_EQ(v.size(), 6u);
    EXPECT_EQ(std::memcmp(&v[1], &b, sizeof b), 0);
    EXPECT_EQ(v[3].x, -1.0f);
}

TEST_F(RenderClipTest, NoClippingWhenTheFlagIsOff)
{
    RENDER_setflags(RENDER_CLIP, 0);
    triangle(vertex(-50, 10), vertex(50, 10), vertex(10, 50));
    auto v = drawn();
    ASSERT_EQ(v.size(), 3u);
    EXPECT_EQ(v[0].x, -50.0f);
}

} // namespace
