// Transform and project under truncating rounding: this file is built with
// -frounding-math so that the float operations honour the rounding mode set
// around them.
#include "raster/vertex.h"

#include <cfenv>
#include <cstring>

namespace {

// Whole number by adding 1.5 x 2^23 in single precision; the low 16 bits of
// the sum's mantissa.
int16_t whole(float value)
{
    const float sum = value + 12582912.0f;
    uint32_t bits;
    std::memcpy(&bits, &sum, 4);
    return static_cast<int16_t>(bits & 0xFFFF);
}

uint32_t project(const float* m, const int16_t* points, const ProjectionRecord* p, ProjectedPoint* out, uint32_t count)
{
    const int saved = std::fegetround();
    std::fesetround(FE_TOWARDZERO);
    uint32_t any = 0;
    for (uint32_t i = 0; i < count; ++i) {
        const float x = points[3 * i], y = points[3 * i + 1], z = points[3 * i + 2];
        const float X = m[0] * x + m[3] * y + m[6] * z + m[9];
        const float Y = m[1] * x + m[4] * y + m[7] * z + m[10];
        const float Z = m[2] * x + m[5] * y + m[8] * z + m[11];
        // Out of range depths give the integer indefinite value, as the
        // processor's conversion does.
        const auto depth = (Z > -2147483648.0f && Z < 2147483648.0f) ? static_cast<int32_t>(Z) : INT32_MIN;
        ProjectedPoint& o = out[i];
        o.x = whole(X / Z * p->xscale + p->xcentre);
        o.y = whole(Y / Z * p->yscale + p->ycentre);
        o.depth = static_cast<uint16_t>(depth);
        o.visible = static_cast<uint32_t>(o.x) + static_cast<uint32_t>(p->xoffset) < p->width &&
                    static_cast<uint32_t>(o.y) + static_cast<uint32_t>(p->yoffset) < p->height;
        o.depthtop = static_cast<uint8_t>(static_cast<uint32_t>(depth) >> 24);
        any |= o.visible;
    }
    std::fesetround(saved);
    return any;
}

} // namespace

void RAST_transformproject(const float* matrix, const int16_t* points, const ProjectionRecord* projection,
                           ProjectedPoint* out, uint32_t count)
{
    project(matrix, points, projection, out, count);
}

uint32_t RAST_transformprojectclip(const float* matrix, const int16_t* points, const ProjectionRecord* projection,
                                   ProjectedPoint* out, uint32_t count)
{
    return project(matrix, points, projection, out, count);
}
