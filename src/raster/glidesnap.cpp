// The Glide back end's vertex preparation.
#include "raster/glidesnap.h"

#include "graphics/glide.h"

namespace {

// 1.5 * 2^20: a float this large keeps three bits below the binary point.
constexpr float SNAP = 1572864.0f;

// volatile keeps each rounding step a float operation of its own.
float RAST_snap(float value)
{
    volatile float shifted = value + SNAP;
    return shifted - SNAP;
}

} // namespace

void RAST_glidevertexsnap(HostGrVertex* vertices, uint32_t count)
{
    const float sscale = GLIDE_cache.sscale;
    const float tscale = GLIDE_cache.tscale;
    for (uint32_t i = 0; i < count; ++i) {
        HostGrVertex& v = vertices[i];
        v.x = RAST_snap(v.x);
        v.y = RAST_snap(v.y);
        HostGrTmuVertex& t = v.tmuvtx[0];
        t.sow = t.sow * v.oow * sscale;
        t.tow = t.tow * v.oow * tscale;
    }
}
