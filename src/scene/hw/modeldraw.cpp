// Model drawing: the object's matrix on stack A, the vertices through the
// math hooks onto the current view, and the faces emitted as triangles,
// culled by facing and winding and clipped at the near plane.
#include "graphics/render.h"
#include "graphics/texpage.h"
#include "platform/bytes.h"
#include "scene/model.h"
#include "scene/modelint.h"
#include "scene/view.h"

#include <cmath>

namespace {

// Turns a model's vertices and faces into screen triangles when its queued callback runs.
// MODEL_drawcallback builds the matrix, fills the instance's transformed, screen, nearflags and
// facenormals arrays in that order, and MODEL_emitfaces then walks the faces, setting render state
// as materials change and passing each survivor to MODEL_emitface for near clipping. The arrays
// hold results for one draw only, since template copies share them. VIEW_current supplies the
// focal length and centre throughout.
constexpr float MODEL_WORLD = 4.8f;

// One corner of a triangle to emit: screen x, y, camera z and texture u, v.
struct Corner {
    float x, y, z, u, v;
};

struct ViewShape {
    float focal, centrex, centrey;
};

// A placed model takes its position from the object, with x and y negated in a flipped view;
// others keep the stored one. The ZYX and attached orders need MODEL_PLACED as well, so an
// unplaced model is rotated X, Y, Z whatever its other flags say.
void MODEL_buildmatrix(ModelInstance* instance, const FloatVec& p)
{
    const MathHookTable& h = MTX_hooks;
    if (instance->flags & MODEL_PLACED) {
        const float k = VIEW_isflipped(VIEW_current) ? -MODEL_WORLD : MODEL_WORLD;
        instance->posx = p.x * k;
        instance->posy = p.y * k;
        instance->posz = p.z * MODEL_WORLD;
    }
    const FloatVec position = {instance->posx, instance->posy, instance->posz};
    h.FVecTrans(&position);
    if ((instance->flags & MODEL_PLACED) && (instance->flags & MODEL_ZYX)) {
        h.FMatRotZ(instance->anglez);
        h.FMatRotY(instance->angley);
        h.FMatRotX(instance->anglex);
    } else if ((instance->flags & MODEL_PLACED) && (instance->flags & MODEL_ATTACHED)) {
        h.FMatRotZ(instance->attachangle);
        h.FMatRotY(-instance->anglez);
        h.FMatRotZ(instance->angley);
        h.FMatRotX(instance->anglex);
    } else {
        h.FMatRotX(instance->anglex);
        h.FMatRotY(instance->angley);
        h.FMatRotZ(instance->anglez);
    }
    // Called last so that the scale acts on the model's own axes, before rotation and translation.
    h.FMatScale(instance->scalex, instance->scaley, instance->scalez);
}

// Leaves two kinds of value in screen: pixels plus camera z for vertices in front, and raw camera
// coordinates for those nearer than MODEL_NEAR, marked in nearflags. With focal 300 and centre
// 160, x 2 at z 4 becomes 310.
void MODEL_project(ModelInstance* instance, const ViewShape& view)
{
    const uint32_t count = instance->file->vertexcount;
    for (uint32_t i = 0; i < count; ++i) {
        const FloatVec& t = instance->transformed[i];
        if (t.z >= MODEL_NEAR) {
            instance->screen[i] = {t.x * view.focal / t.z + view.centrex, t.y * view.focal / t.z + view.centrey, t.z};
            instance->nearflags[i] = 0;
        } else {
            instance->screen[i] = t;
            instance->nearflags[i] = 1;
        }
    }
}

// The point at camera z = near on the edge from a vertex q behind the near
// plane to a vertex r in front of it.
Corner MODEL_clippoint(const Corner& q, const Corner& r, const ViewShape& view)
{
    // The divisor is positive because r lies at or beyond the near plane and q before it. If q is
    // 1 short of the plane and r is 3 past it, s is 0.25.
    const float s = (MODEL_NEAR - q.z) / (r.z - q.z);
    // The front vertex is already in pixels, so its projection is undone first; the two ends can
    // only be mixed in camera space.
    const float rx = (r.x - view.centrex) * r.z / view.focal;
    const float ry = (r.y - view.centrey) * r.z / view.focal;
    const float cx = q.x + (rx - q.x) * s;
    const float cy = q.y + (ry - q.y) * s;
    return {view.centrex + cx * view.focal / MODEL_NEAR, view.centrey + cy * view.focal / MODEL_NEAR, MODEL_NEAR,
            q.u + (r.u - q.u) * s, q.v + (r.v - q.v) * s};
}

struct FaceState {
    uint32_t colour; // A8R8G8B8
    bool textured;
    const Texture* texture;
    bool cull; // the winding test applies
    bool flip; // an odd number of exchanges reordered the corners
};

// With culling on, a triangle is drawn only if w is negative, which also drops those of zero area.
// Corners (0,0), (0,10), (10,0) give -100 and are drawn; exchanging the last two gives 100 and
// they are not.
void MODEL_emittriangle(const FaceState& face, const Corner& a, const Corner& b, const Corner& c)
{
    if (face.cull) {
        float w = (c.y - a.y) * (b.x - a.x) - (b.y - a.y) * (c.x - a.x);
        if (face.flip) w = -w;
        if (!(w < 0.0f)) return;
    }
    ScreenVertex* out = RENDER_beginprims(RENDER_TRIANGLE);
    const Corner* corners[3] = {&a, &b, &c};
    for (const Corner* k : corners) {
        float u = 0.0f, v = 0.0f;
        if (face.textured && face.texture) {
            // Texture coordinates become positions on the page: u 0.5 in a texture 64 wide placed
            // at x 128 gives 160.
            u = float(face.texture->width) * k->u + float(face.texture->x);
            v = float(face.texture->height) * k->v + float(face.texture->y);
        }
        *out++ = {k->x, k->y, k->z * (1.0f / 30000.0f), 1.0f / k->z, face.colour, 0, u, v};
    }
    RENDER_endprims();
}

// The opacity byte of a face: its low 8 bits; 0 draws nothing.
uint32_t MODEL_opacitybyte(const ModelInstance* instance, const uint8_t* material)
{
    // Model and material opacity multiply: 0.5 and 0.5 give 63.75, which becomes 63.
    const double own = (material[0] & MAT_OPACITY) ? double(MODEL_float(material + 44)) : 1.0;
    return static_cast<uint32_t>(MODEL_trunc(double(instance->opacity) * own * 255.0)) & 0xFF;
}

void MODEL_emitface(const ModelInstance* instance, const uint8_t* face, const FaceState& state, const ViewShape& view)
{
    Corner corners[3];
    uint32_t order[3] = {0, 1, 2};
    uint32_t behind = 0, exchanges = 0;
    for (uint32_t k = 0; k < 3; ++k) {
        const uint32_t index = BYTES_le32(face + 4 + 4 * k);
        const FloatVec& s = instance->screen[index];
        corners[k] = {s.x, s.y, s.z, MODEL_float(face + 16 + 8 * k), MODEL_float(face + 20 + 8 * k)};
        if (!instance->nearflags[index]) continue;
        // Corners behind the plane are moved to the front of order. If only corner 2 is behind,
        // order becomes 2, 1, 0 after one exchange, which reverses the winding, so flip must undo
        // it in the test. Two exchanges cancel out.
        if (k != behind) {
            const uint32_t t = order[k];
            order[k] = order[behind];
            order[behind] = t;
            exchanges++;
        }
        behind++;
    }
    FaceState emit = state;
    emit.flip = (exchanges & 1) != 0;
    const Corner& a = corners[order[0]];
    const Corner& b = corners[order[1]];
    const Corner& c = corners[order[2]];
    switch (behind) {
    case 0:
        MODEL_emittriangle(emit, a, b, c);
        break;
    // Cutting off one corner leaves four sides, drawn as two triangles that share the edge from ca
    // to c and keep the winding of a, b, c.
    case 1: {
        const Corner ca = MODEL_clippoint(a, b, view);
        const Corner cb = MODEL_clippoint(a, c, view);
        MODEL_emittriangle(emit, b, c, ca);
        MODEL_emittriangle(emit, ca, c, cb);
        break;
    }
    // Two corners behind leave a single smaller triangle; with all three behind nothing is drawn.
    case 2:
        MODEL_emittriangle(emit, MODEL_clippoint(a, c, view), MODEL_clippoint(b, c, view), c);
        break;
    default:
        break;
    }
}

} // namespace

void MODEL_emitfaces(DisplayObject* object, ModelInstance* instance)
{
    const ModelEntry* m = instance->file;
    const Viewport* v = VIEW_current;
    const ViewShape view = {float(v->focal), float(v->width >> 1), float(v->height >> 1)};
    RENDER_setstate(RS_FILTER, 1);
    const float half = float(v->width) * 0.5f;
    // The sine of half the horizontal view angle, scaled like the normals: width 640 and focal 320
    // give about 0.707 at scale 1. Faces turned away beyond this are skipped early, and the
    // winding test settles the rest.
    const float threshold = half / std::sqrt(half * half + view.focal * view.focal) * instance->scalez;
    const bool twotexture = (instance->flags2 & MODEL_TWOTEXTURE) && object == MODEL_twotexturemodel &&
                            MODEL_secondtexture && RENDER_textureunits > 1;
    if (twotexture) {
        RENDER_setstate(RS_TEXTURE, MODEL_secondtexture->page);
        RENDER_setstate(RS_TEXTURED, 2);
        // Must be matched by the RENDER_popstage after the loop, so the loop may not return early.
        RENDER_pushstage();
    }
    if (instance->flags2 & MODEL_TEXMEMORY) RENDER_setstatef(RS_LODBIAS, instance->rendervalue);
    const bool cull = (instance->flags & MODEL_CULL) != 0;
    uint32_t previous = 0xFFFFFFFFu;
    FaceState state = {};
    state.cull = cull;
    for (uint32_t i = 0; i < m->facecount; ++i) {
        const uint8_t* face = m->base + m->faces + i * MODEL_FACEBYTES;
        const uint32_t offset = BYTES_le32(face);
        const uint8_t* material = m->base + m->materials + offset;
        // State is set only when the material changes, and before the tests that skip a face, so
        // that previous always describes the state in force.
        if (offset != previous) {
            previous = offset;
            state.textured = (material[0] & MAT_TEXTURED) != 0;
            state.texture = nullptr;
            if (state.textured) {
                state.texture = instance->textures ? instance->textures[BYTES_le32(material + 36)] : nullptr;
                RENDER_setstate(RS_TEXTURE, state.texture ? state.texture->page : RENDER_NOTEXTURE);
                RENDER_setstate(RS_TEXTURED, 1);
            } else {
                RENDER_setstate(RS_TEXTURE, RENDER_NOTEXTURE);
                RENDER_setstate(RS_TEXTURED, 0);
            }
        }
        if (cull && !(material[1] & MAT_DOUBLESIDED) && instance->facenormals[i].z > threshold) continue;
        const uint32_t opacity = MODEL_opacitybyte(instance, material);
        if (opacity == 0) continue;
        // Textured faces use white, leaving the texture's own colours; others take red, green and
        // blue from material bytes 8 to 10.
        const uint32_t rgb = state.textured ? 0xFFFFFFu : uint32_t{material[8]} << 16 | material[9] << 8 | material[10];
        state.colour = opacity << 24 | rgb;
        MODEL_emitface(instance, face, state, view);
    }
    if (twotexture) RENDER_popstage();
}

void MODEL_drawcallback(void* object)
{
    auto* o = static_cast<DisplayObject*>(object);
    ModelInstance* instance = MODEL_instance(o);
    if (!instance->file || !VIEW_current) return;
    const FloatVec p = {float(o->x * (1.0 / 65536)), float(o->y * (1.0 / 65536)), float(o->z * (1.0 / 65536))};
    MTX_push();
    MTX_tofloat();
    MODEL_buildmatrix(instance, p);
    MTX_hooks.FVecMulTrans(instance->file->vertexdata, instance->transformed, int32_t(instance->file->vertexcount));
    const Viewport* v = VIEW_current;
    MODEL_project(instance, {float(v->focal), float(v->width >> 1), float(v->height >> 1)});
    // The normals need the model's matrix, so this comes before the pop. MODEL_emitfaces reads
    // them only under the same flag.
    if (instance->flags & MODEL_CULL)
        MTX_hooks.FVecMulZonly(instance->file->facenormaldata, instance->facenormals,
                               int32_t(instance->file->facecount));
    MODEL_emitfaces(o, instance);
    MTX_pop();
}
