// Clipping of committed triangles against the view rectangle, in screen space,
// with perspective-correct texture coordinates at the cuts.
#include "graphics/renderint.h"

#include <cstring>

namespace {

constexpr uint32_t EDGES = 4; // left, right, top, bottom

float RENDER_edgevalue(const ScreenVertex& vertex, uint32_t edge)
{
    return edge < 2 ? vertex.x : vertex.y;
}

float RENDER_edgebound(uint32_t edge)
{
    static const uint32_t VIEWINDEX[EDGES] = {0, 2, 1, 3};
    return RENDER_device.view[VIEWINDEX[edge]];
}

// NaN coordinates count as outside.  The edge's bound is looked up once for
// the triangle by the caller: a look-up for each corner and cut was a tenth
// of a game frame's time under the sanitizers.
bool RENDER_inside(const ScreenVertex& vertex, uint32_t edge, float bound)
{
    float value = RENDER_edgevalue(vertex, edge);
    return (edge == 0 || edge == 2) ? value >= bound : value <= bound;
}

// The point where the side from the outside vertex to the inside one crosses the edge.
ScreenVertex RENDER_cut(const ScreenVertex& outside, const ScreenVertex& inside, uint32_t edge, float bound)
{
    float value = RENDER_edgevalue(outside, edge);
    float t = (bound - value) / (RENDER_edgevalue(inside, edge) - value);
    return RENDER_lerpvertex(outside, inside, t);
}

// Clips one triangle against one edge: false when nothing of it is left.  One
// corner outside leaves a quadrilateral: the triangle keeps one half, and the
// other half is committed as a new triangle that is clipped only against the
// edges after this one.
bool RENDER_clipedge(ScreenVertex* triangle, uint32_t edge)
{
    const float bound = RENDER_edgebound(edge);
    bool in[3];
    uint32_t inside = 0;
    for (uint32_t i = 0; i < 3; i++) {
        in[i] = RENDER_inside(triangle[i], edge, bound);
        inside += in[i];
    }
    if (inside == 3) return true;
    if (inside == 0) return false;
    if (inside == 1) {
        uint32_t keep = in[0] ? 0 : in[1] ? 1 : 2;
        for (uint32_t i = 0; i < 3; i++)
            if (i != keep) triangle[i] = RENDER_cut(triangle[i], triangle[keep], edge, bound);
        return true;
    }
    // The corners in their order around the triangle, so the winding stays.
    uint32_t a = !in[0] ? 0 : !in[1] ? 1 : 2;
    const ScreenVertex outside = triangle[a], b = triangle[(a + 1) % 3], c = triangle[(a + 2) % 3];
    const ScreenVertex ab = RENDER_cut(outside, b, edge, bound), ac = RENDER_cut(outside, c, edge, bound);
    triangle[a] = ab;

    uint32_t saved = RENDER_clipstart;
    RENDER_clipstart = edge + 1;
    ScreenVertex* added = RENDER_beginprims(RENDER_TRIANGLE);
    added[0] = ab;
    added[1] = c;
    added[2] = ac;
    RENDER_endprims();
    RENDER_clipstart = saved;
    return true;
}

} // namespace

ScreenVertex RENDER_lerpvertex(const ScreenVertex& a, const ScreenVertex& b, float t)
{
    ScreenVertex result = a;
    result.x = a.x + t * (b.x - a.x);
    result.y = a.y + t * (b.y - a.y);
    uint32_t colour = 0;
    for (uint32_t shift = 0; shift < 32; shift += 8) {
        float from = static_cast<float>((a.colour >> shift) & 0xFF);
        float to = static_cast<float>((b.colour >> shift) & 0xFF);
        colour |= static_cast<uint32_t>(from + t * (to - from) + 0.5f) << shift;
    }
    result.colour = colour;
    result.rhw = a.rhw + t * (b.rhw - a.rhw);
    float w = 1.0f / result.rhw;
    result.z = w / 30000.0f;
    result.u = w * ((1.0f - t) * a.rhw * a.u + t * b.rhw * b.u);
    result.v = w * ((1.0f - t) * a.rhw * a.v + t * b.rhw * b.v);
    return result;
}

void RENDER_clipbatch(uint32_t count)
{
    StateBatch* batch = RENDER_currentbatch;
    // While marked, the batch is neither reused nor drawn by the batches the
    // new triangles need.  A clip of a triangle added by an outer clip of the
    // same batch leaves the mark to the outer one.
    bool outer = !(batch->flags & RENDER_BATCHCLIPPING);
    batch->flags |= RENDER_BATCHCLIPPING;
    ScreenVertex* first = batch->write - count;
    ScreenVertex* runend = batch->write;
    uint32_t triangles = count / 3, removed = 0;
    uint32_t startedge = RENDER_clipstart;

    for (uint32_t t = 0; t < triangles;) {
        ScreenVertex* triangle = first + 3 * t;
        bool kept = true;
        for (uint32_t edge = startedge; edge < EDGES && kept; edge++)
            kept = RENDER_clipedge(triangle, edge);
        if (kept) {
            t++;
            continue;
        }
        // The run's last triangle takes the place and is examined next.
        triangles--;
        removed++;
        if (t < triangles) std::memcpy(triangle, first + 3 * triangles, 3 * sizeof(ScreenVertex));
    }

    // Close the hole the removed triangles left at the end of the run with the
    // last triangles added to this batch behind it.
    uint32_t hole = 3 * removed;
    if (hole > 0) {
        uint32_t added = static_cast<uint32_t>(batch->write - runend);
        uint32_t moving = added < hole ? added : hole;
        std::memmove(first + 3 * triangles, batch->write - moving, moving * sizeof(ScreenVertex));
        batch->write -= hole;
        batch->room += hole;
    }
    if (outer) batch->flags &= ~RENDER_BATCHCLIPPING;
}
