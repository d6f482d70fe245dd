// Point projection onto the current viewport: the fixed-point path over MTX_transformpoint and the float
// path over the hook table's FVecMulTrans.
#include "scene/proj.h"

#include "scene/projint.h"

// Transforms model points and projects them onto the screen as centre + coordinate * focal / z.
// The fixed-point routines send each point through MTX_transformpoint, then either PROJ_rule,
// which tests the near plane and sets a clip code, or PROJ_screenpoint, which marks points too
// close with a screen position of -1.0. The float routines do the same after the hook table's
// FVecMulTrans. The matrix, VIEW_current and the near planes are shared state read at the time of
// the call, so they must be set up before any points are projected.
int32_t PROJ_near = 225 << 16;
// Kept apart from PROJ_near: the two start at different distances, and agree only once
// PROJ_setnearplane is given matching values.
float PROJ_nearf = 100.0f;
uint16_t PROJ_clipright = 640;
uint16_t PROJ_clipbottom = 480;

namespace {

constexpr int32_t PROJ_ONE = 0x10000;
constexpr int32_t PROJ_OFFSCREEN = -0x10000; // -1.0, the screen position of a point that is not projected

// The projection rule with clip codes: behind the near plane only the code is written.
void PROJ_rule(int32_t x, int32_t y, int32_t z, ProjectedVertex* out)
{
    // A point exactly on the near plane counts as in front. As long as PROJ_near is above zero,
    // this test also keeps z = 0 away from the division below.
    if (z < PROJ_near) {
        out->clip = PROJ_BEHIND;
        return;
    }
    const Viewport* view = VIEW_current;
    // With focal 400 and z = 800.0, k is 0x8000 (0.5), so x = 100.0 lands 50 pixels right of the
    // centre, at 370.0 in a viewport 640 wide.
    const int32_t k = PROJ_factor(view->focal, z);
    out->sx = PROJ_toscreen(x, k, PROJ_centrex(view));
    out->sy = PROJ_toscreen(y, k, PROJ_centrey(view));
    out->depth = z;
    out->clip = PROJ_INFRONT;
}

// The rule of the point projectors: anything at or behind z = 1.0 is put off screen.
void PROJ_screenpoint(const FixVec& view, FixPoint* out)
{
    // This limit is fixed and ignores PROJ_near, so a point at z = 50.0 is still projected here
    // even where PROJ_rule would call it behind.
    if (view.z <= PROJ_ONE) {
        out->x = PROJ_OFFSCREEN;
        out->y = PROJ_OFFSCREEN;
    } else {
        const Viewport* v = VIEW_current;
        const int32_t k = PROJ_factor(v->focal, view.z);
        out->x = PROJ_toscreen(view.x, k, PROJ_centrex(v));
        out->y = PROJ_toscreen(view.y, k, PROJ_centrey(v));
    }
    // Written in both cases, so a caller can tell an off-screen mark from a real position by its
    // depth.
    out->z = view.z;
}

// In-place forms: screen fields, depth and code always written.
void PROJ_inplace(const FixVec& view, ProjectedVertex* vertex)
{
    PROJ_rule(view.x, view.y, view.z, vertex);
    // PROJ_rule leaves these fields alone behind the near plane; filling them here keeps values of
    // an earlier frame from surviving in a reused vertex.
    if (vertex->clip == PROJ_BEHIND) {
        vertex->sx = PROJ_OFFSCREEN;
        vertex->sy = PROJ_OFFSCREEN;
        vertex->depth = view.z;
    }
}

int32_t PROJ_fromshort(int16_t word)
{
    // The shift is done unsigned because the word may be negative: -3 becomes 0xFFFD0000, which is
    // -3.0.
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<int32_t>(word)) << 16);
}

// The float test: the bits of z read as an integer are at most those of 1.0f (so z <= 1.0 or negative).
bool PROJ_floatoffscreen(float z)
{
    // Bits of non-negative floats sort in the same order as integers, and a set sign bit makes the
    // integer negative. So 0.5f (0x3F000000) falls below 1.0f (0x3F800000), and so does every
    // negative z.
    return MTX_asword(z) <= MTX_asword(1.0f);
}

} // namespace

// nearplane is in whole units and must fit 16 signed bits. It should be above 0, because PROJ_rule
// divides by any z that is not below it. The two arguments are not checked against each other.
void PROJ_setnearplane(int32_t nearplane, float nearplanef)
{
    PROJ_near = static_cast<int32_t>(static_cast<uint32_t>(nearplane) << 16);
    PROJ_nearf = nearplanef;
}

void PROJ_project(const FixVec* view, ProjectedVertex* out)
{
    // The view point is stored even for a vertex behind the plane, because the polygon clipper
    // interpolates x, y and z from both ends of a crossing edge.
    out->x = view->x;
    out->y = view->y;
    out->z = view->z;
    PROJ_rule(view->x, view->y, view->z, out);
}

void PROJ_transformproject(const FixVec* points, ProjectedVertex* out, int32_t count)
{
    for (int32_t i = 0; i < count; ++i) {
        FixVec view;
        MTX_transformpoint(&points[i], &view);
        PROJ_project(&view, &out[i]);
    }
}

void PROJ_transformproject16(const ShortPoint* points, ProjectedVertex* out, int32_t count)
{
    for (int32_t i = 0; i < count; ++i) {
        const FixVec model = {PROJ_fromshort(points[i].x), PROJ_fromshort(points[i].y), PROJ_fromshort(points[i].z)};
        FixVec view;
        MTX_transformpoint(&model, &view);
        PROJ_project(&view, &out[i]);
    }
}

void PROJ_transformprojectone(const FixVec* point, ProjectedVertex* out)
{
    PROJ_transformproject(point, out, 1);
}

// Since x, y, z stay model points, these vertices don't suit PROJ_clippoly when a polygon may
// cross the near plane: its cut reads them as view coordinates. PROJ_transformprojectview serves
// that case.
void PROJ_transformprojectinplace(ProjectedVertex* vertices, int32_t count)
{
    for (int32_t i = 0; i < count; ++i) {
        const FixVec model = {vertices[i].x, vertices[i].y, vertices[i].z};
        FixVec view;
        MTX_transformpoint(&model, &view);
        PROJ_inplace(view, &vertices[i]);
    }
}

int32_t PROJ_transformprojectview(ProjectedVertex* vertices, int32_t count)
{
    int32_t anyinfront = 0;
    for (int32_t i = 0; i < count; ++i) {
        const FixVec model = {vertices[i].x, vertices[i].y, vertices[i].z};
        FixVec view;
        MTX_transformpoint(&model, &view);
        // Replaces the model point, so a second call on the same vertices would transform them
        // twice.
        vertices[i].x = view.x;
        vertices[i].y = view.y;
        vertices[i].z = view.z;
        PROJ_inplace(view, &vertices[i]);
        if (vertices[i].clip == PROJ_INFRONT) anyinfront = 1;
    }
    // 0 for an empty list as well as for one wholly behind the near plane.
    return anyinfront;
}

void PROJ_projectpoints(const FixPoint* points, FixPoint* out, int32_t count)
{
    for (int32_t i = 0; i < count; ++i) {
        // Each point is copied before its result is written, so out may be the same array as
        // points.
        const FixVec model = {points[i].x, points[i].y, points[i].z};
        FixVec view;
        MTX_transformpoint(&model, &view);
        PROJ_screenpoint(view, &out[i]);
    }
}

void PROJ_projectpointsview(const FixPoint* points, FixPoint* out, int32_t count, FixPoint* view)
{
    for (int32_t i = 0; i < count; ++i) {
        const FixVec model = {points[i].x, points[i].y, points[i].z};
        FixVec moved;
        MTX_transformpoint(&model, &moved);
        // view is filled before out, so the two must be different arrays or the screen position
        // replaces the view point.
        view[i].x = moved.x;
        view[i].y = moved.y;
        view[i].z = moved.z;
        PROJ_screenpoint(moved, &out[i]);
    }
}

void PROJ_projectfloat(const FloatVec* points, FloatVec* out, int32_t count, FloatVec* view)
{
    // The whole array is transformed in one call, so view needs room for count points before the
    // loop begins.
    MTX_hooks.FVecMulTrans(points, view, count);
    const Viewport* v = VIEW_current;
    const float focal = v->focal;
    // The shift drops the half pixel of an odd size: width 641 gives 320 here, but 320.5 in
    // PROJ_projectfloat16 and PROJ_projectfloatvertex.
    const float centrex = static_cast<float>(v->width >> 1);
    const float centrey = static_cast<float>(v->height >> 1);
    for (int32_t i = 0; i < count; ++i) {
        const FloatVec p = view[i];
        if (PROJ_floatoffscreen(p.z)) {
            out[i].x = out[i].y = -1.0f;
        } else {
            const float k = focal / p.z;
            out[i].x = centrex + p.x * k;
            out[i].y = centrey + p.y * k;
        }
        out[i].z = p.z;
    }
}

void PROJ_projectfloatinplace(const FloatVec* points, FloatVec* out, int32_t count)
{
    MTX_hooks.FVecMulTrans(points, out, count);
    const Viewport* v = VIEW_current;
    const float focal = v->focal;
    const float centrex = static_cast<float>(v->width >> 1);
    const float centrey = static_cast<float>(v->height >> 1);
    for (int32_t i = 0; i < count; ++i) {
        // out already holds the view points, so x and y are overwritten from their own old values
        // while z simply stays as the view z.
        FloatVec& p = out[i];
        if (PROJ_floatoffscreen(p.z)) {
            p.x = p.y = -1.0f;
        } else {
            const float k = focal / p.z;
            p.x = centrex + p.x * k;
            p.y = centrey + p.y * k;
        }
    }
}

void PROJ_projectfloat16(const FloatPoint* points, FloatPoint* out, int32_t count)
{
    const Viewport* v = VIEW_current;
    const float focal = v->focal;
    const float centrex = v->width * 0.5f;
    const float centrey = v->height * 0.5f;
    for (int32_t i = 0; i < count; ++i) {
        // FloatPoint carries a fourth word that FloatVec lacks, so the points are repacked and
        // transformed one at a time.
        const FloatVec source = {points[i].x, points[i].y, points[i].z};
        FloatVec p;
        MTX_hooks.FVecMulTrans(&source, &p, 1);
        if (PROJ_floatoffscreen(p.z)) {
            out[i].x = out[i].y = -1.0f;
        } else {
            const float k = focal / p.z;
            out[i].x = centrex + p.x * k;
            out[i].y = centrey + p.y * k;
        }
        out[i].z = p.z;
    }
}

void PROJ_projectfloatvertex(const FloatVec* point, ProjectedVertexF* out)
{
    FloatVec p;
    MTX_hooks.FVecMulTrans(point, &p, 1);
    out->x = p.x;
    out->y = p.y;
    out->z = p.z;
    // Unlike the other float routines, this one tests the near plane and sets a clip code. Behind
    // it, sx, sy and depth keep their old contents, as in PROJ_rule.
    if (p.z < PROJ_nearf) {
        out->clip = PROJ_BEHIND;
        return;
    }
    const Viewport* v = VIEW_current;
    const float k = static_cast<float>(v->focal) / p.z;
    out->sx = p.x * k + v->width * 0.5f;
    out->sy = p.y * k + v->height * 0.5f;
    out->depth = p.z;
    out->clip = PROJ_INFRONT;
}
