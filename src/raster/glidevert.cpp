// The Glide back end's vertex preparation and the scaling of texture
// coordinates by w, both in single precision.
#include "raster/vertex.h"

float RAST_glidesscale = 0.0f;
float RAST_glidetscale = 0.0f;

namespace {

// Adding and taking away 1.5 x 2^20 leaves a float on a multiple of 1/8,
// nearest, ties to even.
float snap(float value)
{
    volatile float sum = value + 1572864.0f;
    return sum - 1572864.0f;
}

} // namespace

void RAST_prepglidevertices(GlideVertex* vertices, uint32_t count)
{
    for (uint32_t i = 0; i < count; ++i) {
        GlideVertex& v = vertices[i];
        v.sow = v.sow * v.oow * RAST_glidesscale;
        v.tow = v.tow * v.oow * RAST_glidetscale;
        v.x = snap(v.x);
        v.y = snap(v.y);
    }
}

void RAST_scaletexcoords(TexCoordRecord* records, uint32_t count)
{
    for (uint32_t i = 0; i < count; ++i) {
        float* r = records[i].value;
        r[4] = RAST_glidesscale * (r[2] * r[4]);
        r[5] = RAST_glidetscale * (r[2] * r[5]);
    }
}
