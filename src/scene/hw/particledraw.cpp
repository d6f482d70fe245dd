// pigskin3d's particle draw: each live particle of an emitter as a
// camera-facing textured square in the primitive batches.
#include "graphics/hw/ordertable.h"
#include "graphics/render.h"
#include "graphics/texpage.h"
#include "scene/matrix.h"
#include "scene/particle.h"
#include "scene/view.h"

namespace {

// Projects an emitter's particles in fixed point and emits each visible one as a screen-aligned
// quad. PART_drawemitter registers PART_drawcallback with the emitter as its argument, and the
// callback sends each non-null particle through PART_drawparticle with the view that is current at
// that moment. The emitter must therefore stay alive until the table has called back.
constexpr int32_t PART_NEAR = 256;

void PART_drawparticle(const Particle& p, const Viewport* view)
{
    const int32_t sign = VIEW_isflipped(view) ? -1 : 1;
    const FixVec world = {PART_toworld(sign * p.x), PART_toworld(sign * p.y), PART_toworld(p.z)};
    FixVec camera;
    MTX_transformpoint(&world, &camera);
    const int32_t far = camera.z >> 5;
    // Raw 16.16 depths below 8224, about an eighth of a unit, are dropped, which also keeps the
    // divisions below away from zero.
    if (far <= PART_NEAR) return;
    // Focal length over depth in 16.16: focal 512 at depth 256.0 gives far 524288 and c 131072, or
    // 2.0.
    const int64_t c = ((int64_t{view->focal} << 21) / far) << 6;
    const int64_t halfwidth = int64_t{view->width >> 1} << 16;
    const int64_t halfheight = int64_t{view->height >> 1} << 16;
    // Shifting by 14 instead of 16 leaves quarter pixels.
    const int64_t x = ((camera.x * c >> 16) + halfwidth) >> 14;
    const int64_t y = ((camera.y * c >> 16) + halfheight) >> 14;
    // Half the side: size 128 is 8.0 units, which at c 2.0 gives 64 quarter pixels, or 16 pixels.
    const int64_t d = ((int64_t{p.size} << 12) * c >> 16) >> 14;
    if (d == 0) return;
    const int64_t right = 4 * int64_t{view->width}, bottom = 4 * int64_t{view->height};
    if (x + d < 0 || x - d > right || y + d < 0 || y - d > bottom) return;
    RENDER_setstate(RS_TEXTURE, PART_texture()->page);
    RENDER_setstate(RS_TEXTURED, 1);
    RENDER_setstate(RS_ALPHAREF, 255);
    RENDER_setstate(RS_ALPHACOMPARE, 1);
    const float depth = float(camera.z) / 65536.0f;
    const uint32_t colour = uint32_t{p.alpha} << 24 | 0x00FFFFFFu;
    // Frames are 16-texel tiles, eight to a row: frame 10 starts 32 across and 16 down.
    const float u0 = float(PART_texture()->x + (p.frame & 7) * 16);
    const float v0 = float(PART_texture()->y + (p.frame / 8) * 16);
    const float left = float(x - d) * 0.25f, rightx = float(x + d) * 0.25f;
    const float top = float(y - d) * 0.25f, bottomy = float(y + d) * 0.25f;
    ScreenVertex* out = RENDER_beginprims(RENDER_QUAD);
    out[0] = {left, top, depth * (1.0f / 30000.0f), 1.0f / depth, colour, 0, u0, v0};
    out[1] = {rightx, top, depth * (1.0f / 30000.0f), 1.0f / depth, colour, 0, u0 + 15, v0};
    out[2] = {rightx, bottomy, depth * (1.0f / 30000.0f), 1.0f / depth, colour, 0, u0 + 15, v0 + 15};
    out[3] = {left, bottomy, depth * (1.0f / 30000.0f), 1.0f / depth, colour, 0, u0, v0 + 15};
    RENDER_endprims();
}

} // namespace

void PART_drawemitter(ParticleEmitter* emitter, OrderingTable* table)
{
    if (emitter && emitter->drawable && PART_texture())
        RENDER_adddrawcallback(table, PART_drawcallback, emitter, PART_LAYER);
}

void PART_drawcallback(void* object)
{
    const auto* emitter = static_cast<const ParticleEmitter*>(object);
    const Viewport* view = VIEW_current;
    if (!view || !PART_texture()) return;
    for (const Particle* p : emitter->particles)
        if (p) PART_drawparticle(*p, view);
}
