// Projection of points onto the current viewport and clipping against the near plane and the screen, in a
// fixed-point (16.16) and a float form.
#pragma once

#include "scene/matrix.h"

#include <cstdint>

constexpr uint8_t PROJ_INFRONT = 1; // z >= near
constexpr uint8_t PROJ_BEHIND = 2;  // z < near

struct ProjectedVertex {
    int32_t x, y, z; // 16.16 view point (a model point for the in-place operations)
    int32_t sx, sy;  // 16.16 screen position from the viewport's top-left corner
    int32_t depth;   // 16.16 view z
    int16_t u, v;    // texture coordinates, set by the caller and carried through clipping
    uint8_t clip;    // PROJ_INFRONT or PROJ_BEHIND
};

struct ProjectedVertexF {
    float x, y, z;
    float sx, sy;
    float depth;
    float u, v;
    uint8_t clip;
};

struct ClippedVertex {
    int32_t x, y;  // 16.16 screen position (whole pixels after PROJ_clipline)
    int32_t depth; // 16.16
    int16_t u, v;
};

struct ClippedVertexF {
    float x, y, depth, u, v;
};

// Points of four words of which the fourth is neither read nor written.
struct FixPoint {
    int32_t x, y, z, w;
};
struct FloatPoint {
    float x, y, z, w;
};
struct ShortPoint {
    int16_t x, y, z, w;
};

// Exclusive right and bottom edges for the line clipper, set from the viewport being drawn.
extern uint16_t PROJ_clipright;
extern uint16_t PROJ_clipbottom;

// Fixed near plane = nearplane << 16; float near plane = nearplanef.
void PROJ_setnearplane(int32_t nearplane, float nearplanef);

// Fixed path: transforms by the top of matrix stack A and projects with clip codes.  Points behind the near
// plane get PROJ_BEHIND and their screen fields are left alone.
void PROJ_project(const FixVec* view, ProjectedVertex* out);
void PROJ_transformproject(const FixVec* points, ProjectedVertex* out, int32_t count);
void PROJ_transformproject16(const ShortPoint* points, ProjectedVertex* out, int32_t count);
inline void PROJ_projectshortpoints(const ShortPoint* points, ProjectedVertex* out, int32_t count)
{
    PROJ_transformproject16(points, out, count);
}
void PROJ_transformprojectone(const FixVec* point, ProjectedVertex* out);
// x, y, z hold model points; screen fields, depth and clip code are filled in place (-1.0 behind).
void PROJ_transformprojectinplace(ProjectedVertex* vertices, int32_t count);
// As the in-place form, and x, y, z become the view point.  1 when any vertex is in front.
int32_t PROJ_transformprojectview(ProjectedVertex* vertices, int32_t count);

// Screen triples (x, y, view z) without clip codes: view z <= 1.0 gives (-1.0, -1.0, z).
void PROJ_projectpoints(const FixPoint* points, FixPoint* out, int32_t count);
void PROJ_projectpointsview(const FixPoint* points, FixPoint* out, int32_t count, FixPoint* view);

// Float path through the hook table's FVecMulTrans (the top of stack A must be in float form).
void PROJ_projectfloat(const FloatVec* points, FloatVec* out, int32_t count, FloatVec* view);
void PROJ_projectfloatinplace(const FloatVec* points, FloatVec* out, int32_t count);
void PROJ_projectfloat16(const FloatPoint* points, FloatPoint* out, int32_t count);
void PROJ_projectfloatvertex(const FloatVec* point, ProjectedVertexF* out);

// Polygon clippers for 0..4 vertices; out needs room for n + 1.  The result is the number of vertices to
// draw; 1 (or anything below 3) means nothing to draw.
uint8_t PROJ_clippoly(const ProjectedVertex* vertices, int32_t n, ClippedVertex* out);
uint8_t PROJ_clippolyfloat(const ProjectedVertexF* vertices, int32_t n, ClippedVertexF* out);

// Clips the segment between two projected vertices; 2 when something remains (out then holds whole-pixel
// end points), 1 when nothing does.
int32_t PROJ_clipline(const ProjectedVertex* ends, ClippedVertex* out);
