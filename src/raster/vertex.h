// Vertex helpers of the rasterizer: transform and project with truncating
// float arithmetic, the Glide back end's vertex preparation and the scaling
// of texture coordinates by w.
#pragma once

#include <cstdint>

// {x scale, y scale, x centre, y centre} as floats, then the offsets and the
// size the visible test uses.
struct ProjectionRecord {
    float xscale, yscale;
    float xcentre, ycentre;
    int32_t xoffset, yoffset;
    uint32_t width, height;
};

// 8 bytes: screen position, the low 16 bits of the depth, 1 when the point
// falls inside the projection's size, and the depth's top byte.
struct ProjectedPoint {
    int16_t x, y;
    uint16_t depth;
    uint8_t visible;
    uint8_t depthtop;
};

// A Glide vertex of 15 floats.
struct GlideVertex {
    float x, y, z;
    float r, g, b;
    float ooz;
    float a;
    float oow;
    float sow, tow;
    float further[4];
};

// 24 bytes: the third float is w, the fifth and sixth u and v.
struct TexCoordRecord {
    float value[6];
};

// The Glide back end's texture-coordinate scales (0 until it sets them).
extern float RAST_glidesscale;
extern float RAST_glidetscale;

// matrix: 12 floats, the x, y and z columns then the translation; points:
// three i16 each.
void RAST_transformproject(const float* matrix, const int16_t* points, const ProjectionRecord* projection,
                           ProjectedPoint* out, uint32_t count);
// The same; non-zero when any point is visible.
uint32_t RAST_transformprojectclip(const float* matrix, const int16_t* points, const ProjectionRecord* projection,
                                   ProjectedPoint* out, uint32_t count);
// s/w and t/w times 1/w times the scales; x and y snapped to 1/8 pixel.
void RAST_prepglidevertices(GlideVertex* vertices, uint32_t count);
void RAST_scaletexcoords(TexCoordRecord* records, uint32_t count);
