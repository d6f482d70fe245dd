// pigskinsw's field surfaces drawn: the type's draw hangs each kind on its
// bucket; a turf grid is projected once and its cells drawn as textured
// quads, cut at the near plane and, when asked, subdivided into pieces of a
// small screen box so that the affine mapping holds.
#include "graphics/objtypes.h"
#include "graphics/ordertable.h"
#include "raster/setup.h"
#include "scene/proj.h"
#include "scene/view.h"
#include "softbuild/field.h"

#include <algorithm>

namespace {

constexpr int32_t MARGIN = 40;     // pixels past an edge before a piece is dropped
// The test is strictly less, so a box of exactly 180 x 180 is still cut.
constexpr int64_t LARGEST = 32400; // screen box area drawn whole (180 x 180)
// Four levels make at most 4 x 4 x 4 x 4 = 256 pieces of one cell.
constexpr uint32_t DEEPEST = 4;    // subdivision levels
constexpr uint8_t TURFFLAGS = RAST_CLIPX | RAST_INSET;

// The shift drops the fraction of the 16.16 position towards the lower pixel, so -0.5 becomes -1.
// Texel coordinates keep their low byte, the range of one page.
SoftSetupVertex setupvertex(const ClippedVertex& c)
{
    return {static_cast<int16_t>(c.x >> 16), static_cast<int16_t>(c.y >> 16), static_cast<uint8_t>(c.u),
            static_cast<uint8_t>(c.v), 0};
}

// The area of the screen box of n clipped vertices, halved for a triangle.
int64_t boxarea(const ClippedVertex* c, int n)
{
    int32_t left = c[0].x >> 16, right = left, top = c[0].y >> 16, bottom = top;
    for (int i = 1; i < n; ++i) {
        left = std::min(left, c[i].x >> 16);
        right = std::max(right, c[i].x >> 16);
        top = std::min(top, c[i].y >> 16);
        bottom = std::max(bottom, c[i].y >> 16);
    }
    // Extents are differences of whole pixels, so a piece lying in a single pixel row has area 0.
    // The product is 64-bit because two 16-bit extents can overflow 32.
    const int64_t area = int64_t{right - left} * (bottom - top);
    return n == 3 ? area / 2 : area;
}

// All four corners 40 pixels or more past the same edge of the view.
bool offscreen(const ProjectedVertex* q)
{
    // One shared edge is required because corners past different edges can still span the view.
    // For a 640-wide view the right limit is 680 pixels, and a corner exactly on a limit keeps the
    // quad. Without a view the size counts as 0.
    const Viewport* view = VIEW_current;
    const int64_t right = (int64_t{view ? view->width : 0} + MARGIN) << 16;
    const int64_t bottom = (int64_t{view ? view->height : 0} + MARGIN) << 16;
    const int64_t before = -(int64_t{MARGIN} << 16);
    const auto all = [q](auto past) { return past(q[0]) && past(q[1]) && past(q[2]) && past(q[3]); };
    return all([&](const ProjectedVertex& p) { return p.sx < before; }) ||
           all([&](const ProjectedVertex& p) { return p.sx > right; }) ||
           all([&](const ProjectedVertex& p) { return p.sy < before; }) ||
           all([&](const ProjectedVertex& p) { return p.sy > bottom; });
}

// The middle is taken in view space and projected afresh, so its screen place has the right
// perspective for the averaged texel; averaging screen positions would keep the affine error. The
// result is the same for either order of a and b, so neighbours cut along a shared edge meet at
// one point.
ProjectedVertex midpoint(const ProjectedVertex& a, const ProjectedVertex& b)
{
    const FixVec view = {static_cast<int32_t>((int64_t{a.x} + b.x) / 2), static_cast<int32_t>((int64_t{a.y} + b.y) / 2),
                         static_cast<int32_t>((int64_t{a.z} + b.z) / 2)};
    ProjectedVertex out{};
    PROJ_project(&view, &out);
    out.u = static_cast<int16_t>((a.u + b.u) / 2);
    out.v = static_cast<int16_t>((a.v + b.v) / 2);
    return out;
}

} // namespace

// Nothing is drawn here: the callback gets the object later, so the object and its instance must
// live until the table has run. A refused surface falls to the default and adds nothing.
void FIELD_draw(DisplayObject* object, OrderingTable* table)
{
    const SoftFieldSurface* s = FIELD_instance(object);
    switch (s->kind) {
    case FIELD_TURF:
        RENDER_adddrawcallback(table, FIELD_drawturf, object, s->bucket);
        break;
    case FIELD_MARKINGS:
        RENDER_adddrawcallback(table, FIELD_drawmarkings, object, FIELD_MARKINGSBUCKET);
        break;
    case FIELD_EFFECTS:
        RENDER_adddrawcallback(table, FIELD_drawdecals, object, FIELD_EFFECTSBUCKET);
        break;
    default:
        break;
    }
}

void FIELD_drawturf(void* object)
{
    FIELD_drawgrid(FIELD_instance(static_cast<DisplayObject*>(object)));
}

void FIELD_drawmarkings(void* object)
{
    FIELD_markings(FIELD_instance(static_cast<DisplayObject*>(object)));
}

void FIELD_drawgrid(SoftFieldSurface* s)
{
    if (s->vertexrows == 0 || s->vertexcolumns == 0 || !s->projected) return;
    const uint32_t across = s->vertexcolumns;
    // Neighbouring cells share vertices, so the whole grid is projected once instead of four
    // corners a cell.
    PROJ_transformproject(s->positions, s->projected, static_cast<int32_t>(across * s->vertexrows));
    // FIELD_drawquad sets no mode or flags of its own, so both must be in place before the first
    // cell.
    RAST_mode = RAST_MODECOPY;
    RAST_flags = s->keyed ? TURFFLAGS | RAST_KEYED : TURFFLAGS;
    for (uint32_t r = 0; r < s->rows; ++r)
        for (uint32_t c = 0; c < s->columns; ++c) {
            const SoftFieldCell& cell = s->cells[r * s->columns + c];
            if (cell.page == FIELD_NOPAGE) continue;
            // The same corner order as the cell's u and v. With 11 vertices across, cell 0 of row
            // 0 uses vertices 11, 12, 1 and 0.
            const uint32_t corners[4] = {(r + 1) * across + c, (r + 1) * across + c + 1, r * across + c + 1,
                                         r * across + c};
            ProjectedVertex quad[4];
            for (int k = 0; k < 4; ++k) {
                // A copy, because a vertex shared by several cells has different texels in each.
                quad[k] = s->projected[corners[k]];
                quad[k].u = static_cast<int16_t>(cell.u[k]);
                quad[k].v = static_cast<int16_t>(cell.v[k]);
            }
            if (s->subdivide)
                FIELD_subdividequad(quad, cell.page, 0);
            else
                FIELD_drawquad(quad, cell.page);
        }
}

void FIELD_drawquad(const ProjectedVertex* quad, uint16_t page)
{
    ClippedVertex c[5];
    const int n = PROJ_clippoly(quad, 4, c);
    // Fewer than 3 vertices means nothing is left in front of the near plane; more than 5 would
    // overrun v.
    if (n < 3 || n > 5) return;
    SoftSetupVertex v[5];
    for (int i = 0; i < n; ++i)
        v[i] = setupvertex(c[i]);
    // All the triangles run in the polygon's own order and meet along shared diagonals: 0-2 for
    // four vertices, 0-2 and 2-4 for five.
    RAST_triangle(&v[0], &v[1], &v[2], page);
    if (n == 4) RAST_triangle(&v[2], &v[3], &v[0], page);
    if (n == 5) {
        RAST_triangle(&v[2], &v[3], &v[4], page);
        RAST_triangle(&v[4], &v[0], &v[2], page);
    }
}

void FIELD_subdividequad(const ProjectedVertex* q, uint16_t page, uint32_t depth)
{
    // At the last level a piece is drawn whatever its size, which ends the recursion.
    if (depth >= DEEPEST) return FIELD_drawquad(q, page);
    const bool infront = std::all_of(q, q + 4, [](const ProjectedVertex& p) { return p.clip == PROJ_INFRONT; });
    if (infront) {
        // Only quads wholly in front are tested against the screen edges; one that crosses the
        // near plane is measured after clipping instead.
        if (offscreen(q)) return;
        ClippedVertex box[4];
        for (int i = 0; i < 4; ++i)
            box[i] = {q[i].sx, q[i].sy, 0, 0, 0};
        if (boxarea(box, 4) < LARGEST) return FIELD_drawquad(q, page);
    } else {
        // The part left by the near plane is what gets measured, and a piece with none left is
        // dropped here with all its quarters.
        ClippedVertex c[5];
        const int n = PROJ_clippoly(q, 4, c);
        if (n < 3 || n > 5) return;
        if (boxarea(c, n) < LARGEST) return FIELD_drawquad(q, page);
    }
    const ProjectedVertex m01 = midpoint(q[0], q[1]), m12 = midpoint(q[1], q[2]);
    const ProjectedVertex m23 = midpoint(q[2], q[3]), m30 = midpoint(q[3], q[0]);
    const FixVec view = {static_cast<int32_t>((int64_t{q[0].x} + q[1].x + q[2].x + q[3].x) / 4),
                         static_cast<int32_t>((int64_t{q[0].y} + q[1].y + q[2].y + q[3].y) / 4),
                         static_cast<int32_t>((int64_t{q[0].z} + q[1].z + q[2].z + q[3].z) / 4)};
    ProjectedVertex centre{};
    PROJ_project(&view, &centre);
    centre.u = static_cast<int16_t>((m01.u + m12.u + m23.u + m30.u) / 4);
    centre.v = static_cast<int16_t>((m01.v + m12.v + m23.v + m30.v) / 4);
    // Each original corner keeps its index in its piece (q[2] is third in the last one), so every
    // quarter has the parent's order and texel layout. A 400 x 300 box, 120000 pixels, gives
    // quarters of about 30000, which are then drawn.
    const ProjectedVertex pieces[4][4] = {
        {q[0], m01, centre, m30}, {m01, q[1], m12, centre}, {m30, centre, m23, q[3]}, {centre, m12, q[2], m23}};
    for (const auto& piece : pieces)
        FIELD_subdividequad(piece, page, depth + 1);
}
