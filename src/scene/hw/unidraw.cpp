// Drawing a player figure: the level of detail by distance, the box test,
// the skeleton walk that poses and lights the mesh's vertices, the textured
// and flat triangle groups with the dirt re-blend of the uniform palettes,
// the shadow, and the display type's operations.
#include "graphics/d3d.h"
#include "graphics/display.h"
#include "graphics/hw/ordertable.h"
#include "graphics/objtypes.h"
#include "graphics/render.h"
#include "graphics/texpage.h"
#include "platform/report.h"
#include "scene/frame.h"
#include "scene/particle.h"
#include "scene/uniint.h"
#include "scene/view.h"

#include <cstring>
#include <numbers>

// Draws player figures through a callback that UNI_draw registers. The callback gives footsteps
// first, then UNI_drawcharacter picks a level of detail, tests the box, walks the skeleton to pose
// and light the vertices, projects them, draws the triangle groups and the shadow, and finally
// handles the breath. The vertex, light and scratch arrays in UNI_state are shared by all figures
// and overwritten by each, so one figure must be finished before the next begins. The position and
// light matrix stacks move in step, and each push needs its pop on every way out.
const uint32_t UNI_instancebytes = sizeof(UniformCharacter);
uint32_t UNI_charactercount = 0;
int32_t UNI_shadows = 0;
int32_t UNI_particles = 0;

// Rows are figure kinds, columns run from the coarsest level to the finest. A level is used when
// the squared distance exceeds its word: 9 << 16 is 768 squared, and 0xCF5C is about 230 squared.
// 0xFFFFFFFF can never be exceeded, so kinds 2 and 3 skip the first two levels.
const uint32_t UNI_lodtemplate[UNI_KINDS][UNI_LEVELS] = {
    {324u << 16, 144u << 16, 36u << 16, 9u << 16, 0x33D70, 0xCF5C},
    {324u << 16, 144u << 16, 36u << 16, 9u << 16, 0x33D70, 0xCF5C},
    {0xFFFFFFFFu, 0xFFFFFFFFu, 81u << 16, 36u << 16, 9u << 16, 0xCF5C},
    {0xFFFFFFFFu, 0xFFFFFFFFu, 81u << 16, 36u << 16, 9u << 16, 0xCF5C},
};
// The working copy that UNI_setdetail restores from the template and then edits. A zero word
// matches every distance above zero, so the finer levels after it are never reached.
uint32_t UNI_lodtable[UNI_KINDS][UNI_LEVELS] = {
    {324u << 16, 144u << 16, 36u << 16, 9u << 16, 0x33D70, 0xCF5C},
    {324u << 16, 144u << 16, 36u << 16, 9u << 16, 0x33D70, 0xCF5C},
    {0xFFFFFFFFu, 0xFFFFFFFFu, 81u << 16, 36u << 16, 9u << 16, 0xCF5C},
    {0xFFFFFFFFu, 0xFFFFFFFFu, 81u << 16, 36u << 16, 9u << 16, 0xCF5C},
};

namespace {

constexpr float UNI_RADIANS = float(2.0 * std::numbers::pi / 4096.0);
[[maybe_unused]] constexpr float UNI_WORLD = 4.8f;
constexpr float UNI_HEADHEIGHT = 115.2f;
constexpr float UNI_HEADNEAR = 96.0f;
constexpr float UNI_FLATNEAR = 105.0f;
constexpr float UNI_NEAR = 1.0f; // textured triangles with a vertex nearer are left out
// With the half sizes below, the box stands on the figure's position and reaches from z 0 to z
// 192.
constexpr FloatVec UNI_BOXCENTRE = {0.0f, 0.0f, 96.0f};
constexpr FloatVec UNI_BOXHALF = {76.8f, 57.6f, 96.0f};
constexpr uint32_t UNI_LAYER = 7;
constexpr uint32_t UNI_NOFRAME = 0xFFFFFFFFu;

// The frame parity seen by the last callback; a change marks the first figure of a new frame.
uint32_t lastframe = UNI_NOFRAME;

struct ScreenPoint {
    float x, y, z;
};

// Divides by p.z, so callers must rule out points at or behind the camera first. VIEW_current must
// be set.
ScreenPoint UNI_project(const FloatVec& p)
{
    const Viewport* v = VIEW_current;
    const float focal = float(v->focal);
    return {p.x * focal / p.z + float(v->width >> 1), p.y * focal / p.z + float(v->height >> 1), p.z};
}

// The level of detail from the head point's distance; false when culled.
bool UNI_selectlod(DisplayObject* object, UniformCharacter* c, const FloatVec& p)
{
    const FloatVec headpoint = {p.x, p.y, p.z + UNI_HEADHEIGHT};
    FloatVec camera;
    MTX_hooks.FVecMulTrans(&headpoint, &camera, 1);
    // Set before the early return, so a head too near or behind the camera counts as off screen.
    c->offscreen = 1;
    if (camera.z <= UNI_HEADNEAR) return false;
    const ScreenPoint s = UNI_project(camera);
    const int32_t* r = UNI_state.headrect;
    // This flag alone does not cull the figure; it is what UNI_wasdrawn reports.
    c->offscreen = (s.x < float(r[0]) || s.x > float(r[1]) || s.y < float(r[2]) || s.y > float(r[3])) ? 1 : 0;
    const Viewport* v = VIEW_current;
    // The distance is the head point's, like the cull above, not the feet's.
    const float dx = headpoint.x - float(v->worldx), dy = headpoint.y - float(v->worldy),
                dz = headpoint.z - float(v->worldz);
    const double squared = double(dx) * dx + double(dy) * dy + double(dz) * dz;
    // Compared with the table's words as plain integers (see UNI_lodtable).
    const uint32_t distance = squared >= 4294967295.0 ? 0xFFFFFFFFu : uint32_t(squared);
    for (uint32_t level = 0; level < UNI_LEVELS; ++level) {
        // The first word below the distance wins. At 1000 units the square is 1000000: kind 0
        // passes over 36 << 16 (2359296) and stops at 9 << 16 (589824), level 3.
        if (UNI_lodtable[c->kind][level] < distance) {
            c->level = uint8_t(level);
            c->mesh = UNI_state.kinds[c->kind].mesh[level];
            return true;
        }
    }
    (void)object;
    // No word was below the distance: the camera is too close to the head, and the figure is
    // culled.
    return false;
}

// The corners of the character's box outside the box rectangle.
uint32_t UNI_boxvisible()
{
    // Counts corners, so the result runs from 0 to 8, and the caller culls only at 8.
    uint32_t outside = 0;
    const int32_t* r = UNI_state.boxrect;
    for (uint32_t k = 0; k < 8; ++k) {
        // The bits of k choose the sides: k 5 is +x, -y, +z, or (76.8, -57.6, 192).
        const FloatVec corner = {UNI_BOXCENTRE.x + ((k & 1) ? UNI_BOXHALF.x : -UNI_BOXHALF.x),
                                 UNI_BOXCENTRE.y + ((k & 2) ? UNI_BOXHALF.y : -UNI_BOXHALF.y),
                                 UNI_BOXCENTRE.z + ((k & 4) ? UNI_BOXHALF.z : -UNI_BOXHALF.z)};
        FloatVec camera;
        MTX_hooks.FVecMulTrans(&corner, &camera, 1);
        // Such a corner counts as outside without being projected, since the division needs a
        // positive depth.
        if (camera.z < UNI_NEAR) {
            outside++;
            continue;
        }
        const ScreenPoint s = UNI_project(camera);
        if (s.x < float(r[0]) || s.x > float(r[1]) || s.y < float(r[2]) || s.y > float(r[3])) outside++;
    }
    return outside;
}

// Turns positions and normals by the same angles, so the lighting follows the pose. The light
// stack receives rotations only, as offsets and scale mean nothing to a normal.
void UNI_rotateboth(float z, float y, float x)
{
    MTX_hooks.FMatRotZ(z);
    MTX_hooks.FMatRotY(y);
    MTX_hooks.FMatRotX(x);
    MTX_lighthooks.FLMatRotZ(z);
    MTX_lighthooks.FLMatRotY(y);
    MTX_lighthooks.FLMatRotX(x);
}

void UNI_pushboth()
{
    MTX_push();
    MTX_lightpush();
}

void UNI_popboth()
{
    MTX_pop();
    MTX_lightpop();
}

// One part of a segment: its vertices posed into the transformed array (and
// the shadow array), and their light bytes.
void UNI_posepart(const UniformKind& kind, uint32_t level, uint32_t first, uint32_t count)
{
    UniformState& u = UNI_state;
    MTX_hooks.FVecMulTrans(kind.positions[level] + first, u.transformed + first, int32_t(count));
    if (UNI_shadows) std::memcpy(u.shadow + first, u.transformed + first, count * sizeof(FloatVec));
    const Matrix* light = MTX_lighttop();
    // Only one component of the turned normal is needed, so three matrix elements replace a full
    // transform.
    const float c0 = MTX_asfloat(light->w[2]), c1 = MTX_asfloat(light->w[5]), c2 = MTX_asfloat(light->w[8]);
    for (uint32_t i = first; i < first + count; ++i) {
        const FloatVec& n = kind.normals[level][i];
        const float dot = n.x * c0 + n.y * c1 + n.z * c2;
        // For a unit normal, dot 0 gives 204, dot -1 gives 112, and dot 1 gives 300, which is
        // clamped to 255.
        const float value = 204.0f + (dot >= 0.0f ? 96.0f : 92.0f) * dot;
        u.light[i] = uint8_t(value < 0.0f ? 0 : value > 255.0f ? 255 : int32_t(value));
    }
}

// The skeleton walk over the 18 records with the blended angles.
void UNI_walk(const UniformCharacter* c, const uint8_t* skeleton, const BlendedPose& pose)
{
    const UniformKind& kind = UNI_state.kinds[c->kind];
    const ByteSpan m = kind.model;
    const uint32_t mesh = c->mesh;
    const uint32_t segments = UNI_meshword(m, mesh, UNI_MESHSEGMENTCOUNT);
    const uint32_t segmenttable = UNI_meshword(m, mesh, UNI_MESHSEGMENTS);
    // Depths of the joints whose matrices are still pushed, from the root outwards.
    uint32_t open[ANIM_JOINTS];
    int32_t depth = 0;
    for (uint32_t r = 0; r < ANIM_JOINTS; ++r) {
        const uint32_t d = UNI_jointdepth(skeleton, r);
        // Closes joints at the same depth or deeper, so the top matrix is the parent's. With
        // depths 0, 1, 2, 1 the fourth record pops two and hangs from the first.
        while (depth > 0 && open[depth - 1] >= d) {
            UNI_popboth();
            depth--;
        }
        UNI_pushboth();
        open[depth++] = d;
        const FixVec offset = UNI_jointoffset(skeleton, r);
        const FloatVec t = {float(offset.x) / 65536.0f, float(offset.y) / 65536.0f, float(offset.z) / 65536.0f};
        // Moved before any rotation, so the offset is measured in the parent's axes.
        MTX_hooks.FVecTrans(&t);
        const int16_t* a = pose.angles[r];
        // Joints past the segment count have no vertices of their own but still carry their
        // children.
        if (r < segments) {
            const uint8_t* segment = m.data + segmenttable + r * UNI_SEGMENTBYTES;
            uint32_t part = BYTES_le32(segment);
            const int32_t base[3] = {BYTES_les16(segment + 4), BYTES_les16(segment + 6), BYTES_les16(segment + 8)};
            // Parts lie one after another until one has a count of zero; an offset of zero means
            // the segment has none.
            while (part != 0) {
                const uint8_t* p = m.data + part;
                const uint32_t count = BYTES_le16(p);
                if (count == 0) break;
                const int32_t weight = BYTES_les16(p + 4);
                float angle[3];
                // Weight 256 follows the joint fully and 0 stays at the base angle. Base 100,
                // joint 300 and weight 64 give 100 + 200 * 64 / 256 = 150.
                for (int k = 0; k < 3; ++k)
                    angle[k] = float(base[k] + (int32_t(a[k]) - base[k]) * weight / 256) * UNI_RADIANS;
                // Each part turns on its own copy of the matrices, so its partial rotation does
                // not reach the next part or the children.
                UNI_pushboth();
                UNI_rotateboth(angle[2], angle[1], angle[0]);
                UNI_posepart(kind, c->level, BYTES_le16(p + 2), count);
                UNI_popboth();
                part += UNI_PARTBYTES;
            }
        }
        // The joint's full rotation comes after its parts and is what the child records inherit.
        UNI_rotateboth(float(a[2]) * UNI_RADIANS, float(a[1]) * UNI_RADIANS, float(a[0]) * UNI_RADIANS);
    }
    // Closes the joints still open, leaving both stacks as the walk found them.
    while (depth-- > 0)
        UNI_popboth();
}

// Re-blends a palette set when the character's dirt differs from the one
// last applied to it (on back ends that draw through the palette).
void UNI_applydirt(int32_t set, float dirt)
{
    if (set < 0 || !(D3D_devicecaps & D3DCAPS_PALETTISED)) return;
    PaletteSet& s = UNI_state.sets[set];
    // The stored value is a copy of the one passed in, so exact comparison works. Figures that
    // share a set but differ in dirt re-blend it each time they alternate. A negative handle means
    // there is no palette to blend into.
    if (s.applied == dirt || s.blended < 0) return;
    RENDER_forgettexture(s.blended);
    PAL_blend(s.blended, s.clean, s.dirty, dirt);
    s.applied = dirt;
}

// Divides by each depth, so the caller must already have rejected points near zero. The light byte
// is repeated in all three channels: 0x80 becomes 0xFF808080.
void UNI_emit(const ScreenPoint* p[3], const float u[3], const float v[3], const uint8_t light[3])
{
    ScreenVertex* out = RENDER_beginprims(RENDER_TRIANGLE);
    for (int k = 0; k < 3; ++k) {
        const uint32_t l = light[k];
        const uint32_t colour = 0xFF000000u | l << 16 | l << 8 | l;
        *out++ = {p[k]->x, p[k]->y, p[k]->z * (1.0f / 30000.0f), 1.0f / p[k]->z, colour, 0, u[k], v[k]};
    }
    RENDER_endprims();
}

void UNI_drawtriangles(const UniformCharacter* c, const ScreenPoint* screen)
{
    const UniformKind& kind = UNI_state.kinds[c->kind];
    const ByteSpan m = kind.model;
    const uint8_t* lights = UNI_state.light;
    RENDER_setstate(RS_ADDRESSU, 1);
    RENDER_setstate(RS_ADDRESSV, 1);
    RENDER_setstate(RS_FILTER, 1);
    RENDER_setstate(RS_ALPHACOMPARE, 6);
    RENDER_setstate(RS_ALPHAREF, 0);
    uint32_t at = UNI_meshword(m, c->mesh, UNI_MESHGROUPS);
    const uint32_t groups = UNI_meshword(m, c->mesh, UNI_MESHGROUPCOUNT);
    for (uint32_t g = 0; g < groups; ++g) {
        // A group is a four-byte head followed by its triangles, with the slot in the low byte and
        // the count in the upper half: 0x00050002 means slot 2 with five triangles.
        const uint32_t head = BYTES_le32(m, at);
        const uint32_t slot = head & 0xFF;
        const uint32_t triangles = head >> 16;
        const uint8_t* t = m.data + at + 4;
        // Advanced to the next group at once, so skipped triangles below cannot upset the
        // position.
        at += 4 + triangles * UNI_TRIANGLEBYTES;
        // The flat slot gets an empty texture, and a slot whose texture is missing takes the same
        // untextured path.
        const UniformTexture texture = slot == UNI_FLATSLOT ? UniformTexture{} : UNI_slottexture(c, slot);
        const bool textured = texture.texture != nullptr;
        if (textured) {
            UNI_applydirt(texture.set, c->dirt);
            RENDER_setstate(RS_TEXTURE, texture.texture->page);
            RENDER_setstate(RS_TEXTURED, 1);
        } else {
            RENDER_setstate(RS_TEXTURE, RENDER_NOTEXTURE);
            RENDER_setstate(RS_TEXTURED, 0);
        }
        for (uint32_t i = 0; i < triangles; ++i, t += UNI_TRIANGLEBYTES) {
            const uint32_t index[3] = {BYTES_le16(t), BYTES_le16(t + 2), BYTES_le16(t + 4)};
            const ScreenPoint* p[3] = {&screen[index[0]], &screen[index[1]], &screen[index[2]]};
            const uint8_t light[3] = {lights[index[0]], lights[index[1]], lights[index[2]]};
            float u[3] = {}, v[3] = {};
            if (textured) {
                // Tested before the area because points at or behind the camera were never
                // projected, and their x and y are not screen positions.
                if (p[0]->z < UNI_NEAR || p[1]->z < UNI_NEAR || p[2]->z < UNI_NEAR) continue;
                const float area =
                    (p[2]->y - p[0]->y) * (p[1]->x - p[0]->x) - (p[1]->y - p[0]->y) * (p[2]->x - p[0]->x);
                // Only negative areas are drawn: corners (0,0), (0,10), (10,0) give -100. Written
                // as a negation so that zero and NaN are dropped too.
                if (!(area < 0.0f)) continue;
                for (int k = 0; k < 3; ++k) {
                    // Stored coordinates are relative to the texture's place on its page.
                    u[k] = float(texture.texture->x) + float(BYTES_les16(t + 8 + 4 * k));
                    v[k] = float(texture.texture->y) + float(BYTES_les16(t + 10 + 4 * k));
                }
            } else if (!(p[0]->z > UNI_FLATNEAR && p[1]->z > UNI_FLATNEAR && p[2]->z > UNI_FLATNEAR)) {
                // Flat triangles need all three corners beyond 105 units but are not tested for
                // facing.
                continue;
            }
            UNI_emit(p, u, v, light);
        }
    }
}

} // namespace

void UNI_drawcharacter(DisplayObject* object, OrderingTable* table)
{
    UniformCharacter* c = UNI_instance(object);
    const Viewport* view = VIEW_current;
    if (!view || !UNI_state.loaded || !c->dressed || c->kind >= UNI_KINDS) return;
    const UniformKind& kind = UNI_state.kinds[c->kind];
    if (!kind.model.data) return;
    // Both tops are copied and turned to floating point for the hooks used below; the final
    // UNI_popboth undoes this pair.
    MTX_push();
    MTX_tofloat();
    MTX_lightpush();
    MTX_lighttofloat();
    // Read for each figure, so a new display size takes effect. The head limit lies 10 pixels
    // inside the edge, the box limit one pixel beyond it.
    UNI_state.headrect[1] = DISP_width() - 10;
    UNI_state.headrect[3] = DISP_height() - 10;
    UNI_state.boxrect[1] = DISP_width() + 1;
    UNI_state.boxrect[3] = DISP_height() + 1;
    FloatVec p;
    const int32_t b = MESH_figureposition(object, &p, ANIM_getheading(&c->head.anim), VIEW_isflipped(view));
    uint32_t drawn = 0;
    c->culled = UNI_selectlod(object, c, p) ? 0 : 1;
    BlendedPose pose;
    const uint8_t* skeleton = ANIM_skeleton(&c->head.anim);
    if (!c->culled) {
        UNI_pushboth();
        MTX_hooks.FVecTrans(&p);
        if (UNI_boxvisible() == 8) {
            c->culled = 1;
            // Two pops: one for the figure's own level, one for the pair at the top of this
            // function. This exit also skips UNI_breath, which a figure culled by distance still
            // reaches.
            UNI_popboth();
            UNI_popboth();
            return;
        }
        if (skeleton && UNI_blendpose(object, &pose)) {
            ANIM_applychains(object, pose.angles);
            // The figure's own turn: up from the model's y to the field's z, then
            // the heading about it.
            const float turn = float(b) * UNI_RADIANS;
            MTX_hooks.FMatRotX(std::numbers::pi_v<float> / 2);
            MTX_hooks.FMatRotY(turn);
            MTX_hooks.FMatRotZ(0.0f);
            MTX_lighthooks.FLMatRotX(std::numbers::pi_v<float> / 2);
            MTX_lighthooks.FLMatRotY(turn);
            MTX_lighthooks.FLMatRotZ(0.0f);
            // The normal scale word 256 gives 1/256. The root offset is applied after the scale
            // and is therefore in model units.
            const float s = float(c->head.scale) / 65536.0f;
            MTX_hooks.FMatScale(s, s, s);
            const FloatVec root = {float(pose.root[0]), float(pose.root[1]), float(pose.root[2])};
            MTX_hooks.FVecTrans(&root);
            UNI_walk(c, skeleton, pose);
            UNI_popboth();
            const uint32_t n = kind.vertices[c->level];
            // The projected points occupy the scratch array that is later passed to
            // MESH_drawshadow, so the triangles are drawn first.
            auto* screen = reinterpret_cast<ScreenPoint*>(UNI_state.scratch);
            for (uint32_t i = 0; i < n; ++i) {
                const FloatVec& t = UNI_state.transformed[i];
                // Points with no positive depth keep their camera values, and the depth tests in
                // UNI_drawtriangles then reject any triangle using them.
                screen[i] = t.z > 0.0f ? UNI_project(t) : ScreenPoint{t.x, t.y, t.z};
            }
            UNI_drawtriangles(c, screen);
            if (UNI_shadows) {
                const ShadowMesh mesh = {kind.model, c->mesh};
                MESH_drawshadow(object, &mesh, table, UNI_state.shadow, UNI_state.scratch);
            }
            drawn = 1;
        } else {
            UNI_popboth();
        }
    }
    // A figure that was not drawn starts no new puff, but one already in the air still advances.
    UNI_breath(object, table, drawn);
    UNI_popboth();
}

void UNI_drawcallback(void* data)
{
    auto* object = static_cast<DisplayObject*>(data);
    // The first figure of a frame restarts the shadow depth, and later ones continue from there.
    if (lastframe != VIEW_frameparity) {
        lastframe = VIEW_frameparity;
        MESH_shadowdepth = MESH_SHADOWSTART;
    }
    // Footsteps come before the culling tests, so they are felt even when the figure is out of
    // view.
    if (object->user) {
        auto* actor = static_cast<ActorRecord*>(object->user);
        UNI_footsteps(actor, object);
    }
    UNI_drawcharacter(object, VIEW_current ? VIEW_current->table : nullptr);
}

// ---- display type 7 ------------------------------------------------------------------

// The create record is not read: callers hand over records of their own
// (the on-field players a word of their figure set) and place the figure
// themselves.
void UNI_create(DisplayObject* object, const void*)
{
    std::memset(object->instance, 0, sizeof(UniformCharacter));
    UniformCharacter* c = UNI_instance(object);
    c->dirt = 0.0f;
    // The fields set from here on are those whose starting value matters beyond the cleared
    // memory, such as the scale, which would otherwise shrink the figure to nothing.
    c->word = -1;
    c->emitter = nullptr;
    c->head.scale = 256;
    ANIM_initcharacter(object);
    ANIM_clearchains(object);
    UNI_charactercount++;
}

void UNI_destroy(DisplayObject* object)
{
    UniformCharacter* c = UNI_instance(object);
    if (c->number) TEX_free(c->number);
    c->number = nullptr;
    // A puff still in the air would hold its emitter until the particles stop.
    if (c->emitter) PART_destroyemitter(c->emitter);
    c->emitter = nullptr;
}

int32_t UNI_update(DisplayObject*)
{
    return 0;
}

void UNI_draw(DisplayObject* object, OrderingTable* table)
{
    RENDER_adddrawcallback(table, UNI_drawcallback, object, UNI_LAYER);
}

// ---- queries and options -------------------------------------------------------------

JointScale UNI_jointscale(const DisplayObject* object)
{
    // The scale word (256 normal) times 1 / 4.8.
    constexpr int32_t UNI_TOFIELD = 13653;
    // 13653 is 65536 / 4.8 rounded down, so the normal scale of 256 gives 53.
    const int32_t scale = int32_t((int64_t{UNI_instance(object)->head.scale} * UNI_TOFIELD) >> 16);
    return {scale, {0x10000, 0x10000, 0x10000}};
}

uint32_t UNI_wasdrawn(const DisplayObject* object)
{
    // Answers from the head point's screen test, not from whether triangles were emitted.
    return UNI_instance(object)->offscreen ? 0 : 1;
}

uint32_t UNI_isculled(const DisplayObject* object)
{
    return UNI_instance(object)->culled;
}

uint32_t UNI_lodlevel(const DisplayObject* object)
{
    // Written only when a level is chosen, so a figure culled by distance still reports its
    // previous one.
    return UNI_instance(object)->level;
}

void UNI_setparticles(int32_t flag)
{
    UNI_particles = flag;
}

void UNI_framereset()
{
    // Makes the next callback restart the shadow depth even if the frame parity has not changed.
    lastframe = UNI_NOFRAME;
}
