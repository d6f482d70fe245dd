// Vertex batches: primitives of equal states share a draw call, the 33rd state
// vector draws the fullest batch, full batches overflow into another one, and
// the quad and line modes make their triangles.
#include "render_fixture.h"

#include <cmath>

namespace {

using namespace support;

class RenderBatchTest : public RenderTest {};

ScreenVertex at(float x, float y)
{
    return vertex(x, y);
}

void small(float x)
{
    triangle(at(x, 1), at(x + 4, 1), at(x, 4));
}

TEST_F(RenderBatchTest, EqualStatesShareABatch)
{
    ready();
    RENDER_setstate(RS_CULL, 1);
    small(1);
    RENDER_setstate(RS_CULL, 2);
    small(2);
    RENDER_setstate(RS_CULL, 1);
    small(3);
    RENDER_flushall();
    ASSERT_EQ(recording.draws.size(), 2u);
    ASSERT_EQ(recording.draws[0].size(), 6u) << "both triangles of cull 1 in one call";
    EXPECT_EQ(recording.draws[0][0].x, 1.0f);
    EXPECT_EQ(recording.draws[0][3].x, 3.0f);
    EXPECT_EQ(recording.draws[1].size(), 3u);
    // Each draw call came right after its states.
    EXPECT_EQ(recording.states, (std::vector<RecordedState>{{RS_CULL, 1}, {RS_CULL, 2}}));
    EXPECT_EQ(RENDER_currentbatch, nullptr);
}

TEST_F(RenderBatchTest, The33rdStateVectorDrawsTheFullestBatch)
{
    ready();
    // 32 state vectors; the batch of bias 7 gets the most triangles.
    for (uint32_t bias = 0; bias < RENDER_BATCHES; bias++) {
        RENDER_setstate(RS_DEPTHBIAS, bias + 1);
        for (uint32_t k = 0; k < (bias == 7 ? 5u : 2u); k++)
            small(static_cast<float>(bias));
    }
    EXPECT_TRUE(recording.draws.empty()) << "every state vector had a batch of its own";
    RENDER_setstate(RS_DEPTHBIAS, 100);
    small(50);
    ASSERT_EQ(recording.draws.size(), 1u);
    EXPECT_EQ(recording.draws[0].size(), 15u);
    EXPECT_EQ(recording.draws[0][0].x, 7.0f);
    EXPECT_EQ(recording.hardware[RS_DEPTHBIAS], 8u);
    EXPECT_EQ(RENDER_currentbatch, &RENDER_batches[7]) << "the drawn batch is reused";
    EXPECT_EQ(RENDER_currentbatch->record.values[RS_DEPTHBIAS], 100u);

    RENDER_flushall();
    EXPECT_EQ(recording.draws.size(), 33u);
}

TEST_F(RenderBatchTest, AFullBatchOverflowsIntoAnother)
{
    ready();
    for (int i = 0; i < 86; i++)
        small(static_cast<float>(i));
    EXPECT_TRUE(recording.draws.empty());
    RENDER_flushall();
    // 85 triangles fill the first batch (255 of 256 vertices); the 86th went
    // into a batch of the same states, drawn together with it.
    ASSERT_EQ(recording.draws.size(), 2u);
    EXPECT_EQ(recording.draws[0].size() + recording.draws[1].size(), 86u * 3);
    EXPECT_EQ(std::max(recording.draws[0].size(), recording.draws[1].size()), 255u);
}

TEST_F(RenderBatchTest, AQuadIsTwoTriangles)
{
    ready();
    ScreenVertex* out = RENDER_beginprims(RENDER_QUAD);
    out[0] = at(0, 0);
    out[1] = at(10, 0);
    out[2] = at(10, 10);
    out[3] = at(0, 10);
    RENDER_endprims();
    RENDER_flushall();
    ASSERT_EQ(recording.draws.size(), 1u);
    const auto& v = recording.draws[0];
    ASSERT_EQ(v.size(), 6u);
    const float expected[6][2] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}, {10, 10}};
    for (int i = 0; i < 6; i++) {
        EXPECT_EQ(v[i].x, expected[i][0]) << i;
        EXPECT_EQ(v[i].y, expected[i][1]) << i;
    }
}

TEST_F(RenderBatchTest, ALineIsABandAroundIt)
{
    ready();
    const float s = 0.5656854249492f;
    struct Case {
        ScreenVertex a, b;
        float expected[6][2];
    };
    const Case cases[] = {
        // Along x: the direction (1, 0), the normal (0, -1).
        {vertex(10, 10, 100, 0xFF0000FF),
         vertex(20, 10, 100, 0xFF00FF00),
         {{10 - s, 10 - s}, {20 + s, 10 - s}, {20 + s, 10 + s}, {10 - s, 10 + s}, {10 - s, 10 - s}, {20 + s, 10 + s}}},
        // A line of no length is a square dot about its point.
        {vertex(5, 5),
         vertex(5, 5),
         {{5 - s, 5 - s}, {5 + s, 5 - s}, {5 + s, 5 + s}, {5 - s, 5 + s}, {5 - s, 5 - s}, {5 + s, 5 + s}}},
    };
    for (const Case& c : cases) {
        recording.draws.clear();
        ScreenVertex* out = RENDER_beginprims(RENDER_LINE);
        out[0] = c.a;
        out[1] = c.b;
        RENDER_endprims();
        RENDER_flushall();
        ASSERT_EQ(recording.draws.size(), 1u);
        const auto& v = recording.draws[0];
        ASSERT_EQ(v.size(), 6u);
        for (int i = 0; i < 6; i++) {
            SCOPED_TRACE(i);
            EXPECT_NEAR(v[i].x, c.expected[i][0], 1e-5);
            EXPECT_NEAR(v[i].y, c.expected[i][1], 1e-5);
        }
        // Each corner keeps its end's colour.
        const uint32_t ends[6] = {c.a.colour, c.b.colour, c.b.colour, c.a.colour, c.a.colour, c.b.colour};
        for (int i = 0; i < 6; i++)
            EXPECT_EQ(v[i].colour, ends[i]) << i;
    }

    // A slanted line: the band is 2 x 0.5657 wide around the segment and
    // reaches 0.5657 beyond each end.
    recording.draws.clear();
    ScreenVertex* out = RENDER_beginprims(RENDER_LINE);
    out[0] = vertex(0, 0);
    out[1] = vertex(30, 40);
    RENDER_endprims();
    RENDER_flushall();
    const auto& v = recording.draws[0];
    float dx = 0.6f, dy = 0.8f;
    for (int i = 0; i < 4; i++) {
        float along = v[i].x * dx + v[i].y * dy, across = v[i].x * dy - v[i].y * dx;
        EXPECT_NEAR(std::fabs(across), s, 1e-4) << i;
        EXPECT_NEAR(along, i == 1 || i == 2 ? 50 + s : -s, 1e-4) << i;
    }
}

TEST_F(RenderBatchTest, NothingIsDrawnWithoutADevice)
{
    ScreenVertex* out = RENDER_beginprims(RENDER_QUAD);
    ASSERT_NE(out, nullptr);
    for (int i = 0; i < 4; i++)
        out[i] = at(static_cast<float>(i), 0);
    RENDER_endprims();
    RENDER_flushall();
    RENDER_endframe();
    EXPECT_TRUE(recording.draws.empty());
}

TEST_F(RenderBatchTest, AForgottenPaletteLeavesOtherPagesPending)
{
    ready();
    RENDER_setstate(RS_TEXTURE, 3);
    small(1);
    RENDER_forgettexture(12);
    EXPECT_TRUE(recording.draws.empty()) << "page 3 does not use palette 12";
    EXPECT_EQ(RENDER_currentbatch, nullptr);
    small(2);
    RENDER_flushall();
    ASSERT_EQ(recording.draws.size(), 1u);
    EXPECT_EQ(recording.draws[0].size(), 6u);
}

} // namespace
