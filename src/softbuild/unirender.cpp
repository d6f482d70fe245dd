// pigskinsw's player figure draw (display type 7): the figure's level of
// detail and box test, the reuse of its cache image, the pose skinned joint
// by joint into projected vertices, the screen box its image fills, and the
// pairs of engaged figures drawn together; the type's operations.
#include "graphics/object.h"
#include "graphics/objtypes.h"
#include "platform/build.h"
#include "platform/bytes.h"
#include "platform/heap.h"
#include "scene/fixmath.h"
#include "scene/frame.h"
#include "scene/matrix.h"
#include "scene/uniint.h"
#include "scene/view.h"
#include "softbuild/texstore.h"
#include "softbuild/uniform.h"

#include <algorithm>
#include <cstring>

const uint32_t UNI_instancebytes = sizeof(SoftUniformCharacter);
UniformFrameBox UNI_framebox = {};

namespace {

constexpr int32_t ONE = 0x10000;
constexpr int32_t UNI_HEADLIFT = 96 * ONE;             // the reference point above the feet
constexpr int32_t UNI_BOXCENTRE[3] = {0, 0, 80 * ONE}; // the box test's box about the root
constexpr int32_t UNI_BOXHALF[3] = {64 * ONE, 48 * ONE, 80 * ONE};
constexpr int32_t UNI_WIDEN = 25 * ONE, UNI_BELOW = 24 * ONE, UNI_ABOVE = 20 * ONE;
constexpr int32_t UNI_QUARTER = 1024, UNI_HALF = 2048;

SoftUniformCharacter* UNI_character(DisplayObject* object)
{
    return static_cast<SoftUniformCharacter*>(object->instance);
}

int32_t UNI_toworld(int32_t value)
{
    return static_cast<int32_t>(int64_t{value} * BUILD_variant.worldunits >> 16);
}

int32_t UNI_clamp32(int64_t v)
{
    return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

// A camera-space point on the screen as 16.16 x, y; points at or behind
// the camera plane are divided as if at depth 1.0.
void UNI_screen16(const FixVec& c, int32_t* x, int32_t* y)
{
    const Viewport* v = VIEW_current;
    const int64_t z = c.z > ONE ? c.z : ONE;
    const int64_t cx = std::clamp<int64_t>(c.x, -(int64_t{1} << 30), int64_t{1} << 30);
    const int64_t cy = std::clamp<int64_t>(c.y, -(int64_t{1} << 30), int64_t{1} << 30);
    *x = UNI_clamp32(cx * v->focal * ONE / z + (int64_t{v->width >> 1} << 16));
    *y = UNI_clamp32(cy * v->focal * ONE / z + (int64_t{v->height >> 1} << 16));
}

// A point through the top matrix to whole screen pixels and its depth.
void UNI_projectpoint(const FixVec& point, int32_t out[3], FixVec* camera = nullptr)
{
    FixVec c;
    MTX_transformpoint(&point, &c);
    if (camera) *camera = c;
    int32_t x, y;
    UNI_screen16(c, &x, &y);
    out[0] = x >> 16;
    out[1] = y >> 16;
    out[2] = c.z >> 16;
}

void UNI_extend(UniformScreenBox& box, const int32_t p[3])
{
    box.minx = std::min(box.minx, p[0]);
    box.maxx = std::max(box.maxx, p[0]);
    box.miny = std::min(box.miny, p[1]);
    box.maxy = std::max(box.maxy, p[1]);
    box.minz = std::min(box.minz, p[2]);
    box.maxz = std::max(box.maxz, p[2]);
}

UniformScreenBox UNI_pointbox(const int32_t p[3])
{
    return {p[0], p[1], p[2], p[0], p[1], p[2]};
}

// The box test: the eight corners of the box about the root projected, the
// screen box made of them; the count of those outside the screen.
uint32_t UNI_figureoutcount(const Viewport* view)
{
    const int32_t left = -1, right = view->width + 1, top = -1, bottom = view->height + 1;
    uint32_t outside = 0;
    for (uint32_t k = 0; k < 8; k++) {
        const FixVec corner = {UNI_BOXCENTRE[0] + ((k & 1) ? UNI_BOXHALF[0] : -UNI_BOXHALF[0]),
                               UNI_BOXCENTRE[1] + ((k & 2) ? UNI_BOXHALF[1] : -UNI_BOXHALF[1]),
                               UNI_BOXCENTRE[2] + ((k & 4) ? UNI_BOXHALF[2] : -UNI_BOXHALF[2])};
        int32_t p[3];
        UNI_projectpoint(corner, p);
        if (k == 0)
            UNI_framebox.box = UNI_pointbox(p);
        else
            UNI_extend(UNI_framebox.box, p);
        if (p[0] < left || p[0] > right || p[1] < top || p[1] > bottom) outside++;
    }
    return outside;
}

// The screen box of a reused image: the root point and the entry's corners
// projected with the figure's matrix.
void UNI_cachedscreenbox(const SoftFigureCacheEntry* entry)
{
    const int32_t root[3] = {UNI_framebox.rootx, UNI_framebox.rooty, UNI_framebox.rootz};
    UNI_framebox.box = UNI_pointbox(root);
    for (const auto& corner : entry->corners) {
        const FixVec c = {corner[0], corner[1], corner[2]};
        int32_t p[3];
        UNI_projectpoint(c, p);
        UNI_extend(UNI_framebox.box, p);
    }
}

void UNI_rotatezyx(int32_t z, int32_t y, int32_t x)
{
    MTX_rotatez(z & 0xFFF);
    MTX_rotatey(y & 0xFFF);
    MTX_rotatex(x & 0xFFF);
}

void UNI_extendskeleton(SoftUniformCharacter* f)
{
    FixVec origin;
    MTX_gettranslation(&origin);
    const int32_t p[3] = {origin.x, origin.y, origin.z};
    for (int k = 0; k < 3; k++) {
        f->boxmin[k] = std::min(f->boxmin[k], p[k]);
        f->boxmax[k] = std::max(f->boxmax[k], p[k]);
    }
}

// One part-list entry's vertices through the top matrix into the figure's
// projected vertices at the same indices.
void UNI_projectpart(SoftUniformCharacter* f, const FigureLod& lod, uint32_t first, uint32_t count)
{
    for (uint32_t i = first; i < first + count && i < lod.vertexcount; i++) {
        const FixVec p = {lod.positions[i * 3], lod.positions[i * 3 + 1], lod.positions[i * 3 + 2]};
        FixVec c;
        MTX_transformpoint(&p, &c);
        int32_t* out = f->projected + i * 3;
        UNI_screen16(c, &out[0], &out[1]);
        out[2] = c.z;
    }
}

// The joints in order, each hung from the nearest open joint above it, its
// parts posed between their rest angles and the joint's by their weights.
void UNI_skin(SoftUniformCharacter* f, const FigureLod& lod, ByteSpan model, const uint8_t* skeleton,
              const BlendedPose& pose)
{
    const uint32_t parts = BYTES_le32(model, size_t(lod.mesh) + 24);
    const uint32_t table = BYTES_le32(model, size_t(lod.mesh) + 28);
    int32_t level = -1;
    for (uint32_t j = 0; j < SWUNI_JOINTS; j++) {
        const int32_t depth = int32_t(UNI_jointdepth(skeleton, j));
        while (level >= depth) {
            MTX_pop();
            level--;
        }
        MTX_push();
        level++;
        const FixVec offset = UNI_jointoffset(skeleton, j);
        MTX_translate(&offset);
        UNI_extendskeleton(f);
        const int16_t* angle = pose.angles[j];
        if (j < parts) {
            const size_t record = size_t(table) + size_t(j) * SWUNI_JOINTPARTBYTES;
            const int32_t rest[3] = {int16_t(BYTES_le16(model, record + 4)), int16_t(BYTES_le16(model, record + 6)),
                                     int16_t(BYTES_le16(model, record + 8))};
            for (size_t list = BYTES_le32(model, record); list != 0; list += 6) {
                const uint32_t count = BYTES_le16(model, list);
                if (count == 0) break;
                const int32_t first = BYTES_le16(model, list + 2), weight = BYTES_le16(model, list + 4);
                int32_t a[3];
                for (int k = 0; k < 3; k++)
                    a[k] = rest[k] + (int32_t(angle[k]) - rest[k]) * weight / 256;
                MTX_push();
                UNI_rotatezyx(a[2], a[1], a[0]);
                UNI_projectpart(f, lod, uint32_t(first), count);
                MTX_pop();
            }
        }
        UNI_rotatezyx(angle[2], angle[1], angle[0]);
    }
    while (level-- >= 0)
        MTX_pop();
}

// The skeleton box widened, its corners turned into offsets from the root in
// world axes, and the screen box made of them and the root point.
void UNI_screenbox(SoftUniformCharacter* f, const Viewport* view, const FixVec& world, const FixVec& rootcamera)
{
    const int32_t lo[3] = {f->boxmin[0] - UNI_WIDEN, f->boxmin[1] - UNI_BELOW, f->boxmin[2]};
    const int32_t hi[3] = {f->boxmax[0] + UNI_WIDEN, f->boxmax[1] + UNI_ABOVE, f->boxmax[2]};
    MTX_pushidentity();
    MTX_rotatez((-int32_t{view->anglez}) & 0xFFF);
    MTX_rotatey((-int32_t{view->angley}) & 0xFFF);
    MTX_rotatex((-int32_t{view->anglex}) & 0xFFF);
    for (uint32_t k = 0; k < 8; k++) {
        const FixVec c = {((k & 1) ? hi[0] : lo[0]) - rootcamera.x, ((k & 2) ? hi[1] : lo[1]) - rootcamera.y,
                          ((k & 4) ? hi[2] : lo[2]) - rootcamera.z};
        FixVec out;
        MTX_rotatevector(&c, &out);
        UNI_framebox.corners[k][0] = out.x;
        UNI_framebox.corners[k][1] = out.y;
        UNI_framebox.corners[k][2] = out.z;
    }
    MTX_pop();
    MTX_push();
    MTX_translate(&world);
    const int32_t root[3] = {UNI_framebox.rootx, UNI_framebox.rooty, UNI_framebox.rootz};
    UNI_framebox.box = UNI_pointbox(root);
    for (const auto& corner : UNI_framebox.corners) {
        const FixVec c = {corner[0], corner[1], corner[2]};
        int32_t p[3];
        UNI_projectpoint(c, p);
        UNI_extend(UNI_framebox.box, p);
    }
    MTX_pop();
}

// Rows a figure in the air lifts its shadow by: the screen distance between
// its point on the ground and its position.
int32_t UNI_shadowlift(const FixVec& world)
{
    if (world.z <= 0) return 0;
    const FixVec ground = {world.x, world.y, 0};
    FixVec a, b;
    MTX_transformpoint(&ground, &a);
    MTX_transformpoint(&world, &b);
    int32_t ax, ay, bx, by;
    UNI_screen16(a, &ax, &ay);
    UNI_screen16(b, &bx, &by);
    return static_cast<int32_t>(std::abs(int64_t{ay} - by) >> 16);
}

void UNI_shadow(SoftUniformCharacter* f, int32_t lift)
{
    UNI_drawshadow(f->cache, UNI_framebox.box, UNI_framebox.rootx, UNI_framebox.rooty, UNI_soft.sine, lift);
}

// A partner's draw state as this frame sees it: one that began waiting in
// an earlier frame, whose partner never came, waits no longer.
uint8_t UNI_partnerstate(SoftUniformCharacter* p)
{
    if ((p->drawstate == 2 || p->drawstate == 3) && p->waitframe != UNI_soft.framecount) p->drawstate = 0;
    return p->drawstate;
}

// A waiting partner whose figure is not drawn in this frame is drawn alone.
void UNI_releasepartner(SoftUniformCharacter* f, DisplayObject* ball)
{
    if (!f->partner) return;
    SoftUniformCharacter* p = UNI_character(f->partner);
    const uint8_t state = UNI_partnerstate(p);
    if (state != 2 && state != 3) return;
    const bool focus = p->drawstate == 3;
    p->drawstate = 0;
    UNI_drawpair(p, nullptr, focus ? ball : nullptr);
}

void UNI_skip(SoftUniformCharacter* f, DisplayObject* ball)
{
    f->drawstate = 1;
    UNI_releasepartner(f, ball);
}

// The partner the figure is drawn with: none when it is hidden.
SoftUniformCharacter* UNI_partner(SoftUniformCharacter* f)
{
    if (!f->partner || !(f->partner->flags & OBJ_VISIBLE)) return nullptr;
    return UNI_character(f->partner);
}

bool UNI_room(SoftUniformCharacter* f, uint32_t vertices)
{
    if (f->projectedsize >= vertices) return true;
    if (f->projected) MEM_free(0, f->projected);
    f->projected = static_cast<int32_t*>(MEM_alloc(0, vertices * 3 * sizeof(int32_t)));
    f->projectedsize = f->projected ? vertices : 0;
    return f->projected != nullptr;
}

// The posed figure from its projected vertices: into its cache image, then
// on the screen alone or with its partner.
void UNI_present(SoftUniformCharacter* f, bool focus, DisplayObject* ball, int32_t lift)
{
    SoftUniformCharacter* p = UNI_partner(f);
    const bool paired = p && UNI_partnerstate(p) != 1;
    SoftFigureCacheEntry* entry = UNI_rendercache(f, f->projected, UNI_framebox.box, paired);
    if (entry) std::memcpy(entry->corners, UNI_framebox.corners, sizeof entry->corners);
    UNI_shadow(f, lift);
    if (paired && p->drawstate == 0) {
        f->drawstate = focus ? 3 : 2;
        f->waitframe = UNI_soft.framecount;
        if (!UNI_appendshared(f, f->projected)) {
            f->drawstate = 0;
            UNI_drawgroups(f, f->projected, focus ? ball : nullptr);
        }
        return;
    }
    if (paired) {
        const bool partnerfocus = p->drawstate == 3;
        f->drawstate = 0;
        p->drawstate = 0;
        if (!UNI_appendshared(f, f->projected)) {
            UNI_drawpair(p, nullptr, partnerfocus ? ball : nullptr);
            UNI_drawgroups(f, f->projected, focus ? ball : nullptr);
            return;
        }
        UNI_drawpair(f, p, (partnerfocus || focus) ? ball : nullptr);
        return;
    }
    if (!entry || (entry->flags & SWUNI_CACHETOOBIG) || focus)
        UNI_drawgroups(f, f->projected, focus ? ball : nullptr);
    else
        UNI_drawcache(entry, UNI_framebox.box);
}

} // namespace

void UNI_render(DisplayObject* object, bool focus, DisplayObject* ball)
{
    SoftUniformCharacter* f = UNI_character(object);
    const Viewport* view = VIEW_current;
    f->drawstate = 0;
    f->onscreen = 0;
    if (!view) return;
    FixVec world = {UNI_toworld(object->x), UNI_toworld(object->y), UNI_toworld(object->z)};
    const int32_t heading = ANIM_getheading(&f->head.anim);
    int32_t turn = -heading - UNI_HALF;
    if (VIEW_isflipped(view)) {
        world.x = -world.x;
        world.y = -world.y;
        turn = -heading;
    }
    turn &= 0xFFF;

    // The level of detail by the reference point's depth and the distance.
    const FixVec head = {world.x, world.y, world.z + UNI_HEADLIFT};
    FixVec reference;
    MTX_transformpoint(&head, &reference);
    f->reference[0] = reference.x;
    f->reference[1] = reference.y;
    f->reference[2] = reference.z;
    f->depth = reference.z;
    const int64_t dx = int16_t((world.x >> 16) - view->worldx), dy = int16_t((world.y >> 16) - view->worldy),
                  dz = int16_t((world.z >> 16) - view->worldz);
    f->lodslot = int8_t(UNI_selectlod(f->kind, f->depth, dx * dx + dy * dy + dz * dz));
    const FigureLod* lod = f->lodslot >= 0 ? &UNI_soft.lods[f->kind][f->lodslot] : nullptr;
    const ByteSpan model =
        f->kind < SWUNI_KINDS ? ByteSpan{UNI_soft.model[f->kind], UNI_soft.modelsize[f->kind]} : ByteSpan{};
    if (!lod || !lod->vertexcount || !model.data || !UNI_room(f, lod->vertexcount)) {
        f->lodslot = -1;
        UNI_skip(f, ball);
        UNI_soft.drawn++;
        return;
    }

    FixVec rootcamera;
    int32_t root[3];
    UNI_projectpoint(world, root, &rootcamera);
    UNI_framebox.rootx = root[0];
    UNI_framebox.rooty = root[1];
    UNI_framebox.rootz = root[2];
    const int32_t lift = UNI_soft.shadows ? UNI_shadowlift(world) : 0;

    MTX_push();
    MTX_translate(&world);
    if (UNI_figureoutcount(view) == 8) {
        MTX_pop();
        UNI_skip(f, ball);
        UNI_soft.drawn++;
        return;
    }
    f->onscreen = 1;
    if (UNI_cachereusable(f, focus)) {
        UNI_cachedscreenbox(f->cache);
        MTX_pop();
        f->cache->flags |= SWUNI_CACHEUSED;
        UNI_shadow(f, lift);
        UNI_drawcache(f->cache, UNI_framebox.box);
        UNI_soft.drawn++;
        return;
    }

    // The pose: blended root and angles, the look-at chains applied.
    const uint8_t* skeleton = ANIM_skeleton(&f->head.anim);
    BlendedPose pose;
    if (!skeleton || !UNI_blendpose(object, &pose)) {
        MTX_pop();
        f->onscreen = 0;
        UNI_skip(f, ball);
        UNI_soft.drawn++;
        return;
    }
    f->blend = uint16_t(ANIM_getblend(&f->head.anim));
    ANIM_applychains(object, pose.angles);
    MTX_rotatex(UNI_QUARTER);
    MTX_rotatey(turn);
    MTX_rotatez(0);
    MTX_scale(f->scale, f->scale, f->scale);
    MTX_scale(f->stretchx, f->stretchy, f->stretchz);
    const FixVec rootoffset = {pose.root[0] * ONE, pose.root[1] * ONE, pose.root[2] * ONE};
    MTX_translate(&rootoffset);
    FixVec origin;
    MTX_gettranslation(&origin);
    f->boxmin[0] = f->boxmax[0] = origin.x;
    f->boxmin[1] = f->boxmax[1] = origin.y;
    f->boxmin[2] = f->boxmax[2] = origin.z;
    std::fill(f->projected, f->projected + size_t(lod->vertexcount) * 3, 0);
    UNI_skin(f, *lod, model, skeleton, pose);
    MTX_pop();

    UNI_screenbox(f, view, world, rootcamera);
    UNI_present(f, focus, ball, lift);
    UNI_soft.drawn++;
}

void UNI_sorteddraw(void* data)
{
    auto* object = static_cast<DisplayObject*>(data);
    const Viewport* view = VIEW_current;
    if (!view) return;
    if (UNI_soft.frame != VIEW_frameparity) {
        UNI_soft.frame = VIEW_frameparity;
        UNI_soft.framecount++;
        UNI_cacheframe();
        UNI_soft.sine = FIX_sin(view->anglex & 0xFFF);
    }
    const UniformFocus focus = UNI_focus ? UNI_focus() : UniformFocus{};
    const bool isfocus = focus.actor && object->user == focus.actor;
    UNI_render(object, isfocus, focus.ball);
}

void UNI_framereset()
{
    UNI_soft.frame = SWUNI_NEWFRAME;
}

// ---- display type 7 --------------------------------------------------------------------

// The create record is not read: callers hand over records of their own
// (a word of their figure set) and place the figure themselves.
void UNI_create(DisplayObject* object, const void*)
{
    std::memset(object->instance, 0, sizeof(SoftUniformCharacter));
    SoftUniformCharacter* f = UNI_character(object);
    ANIM_initcharacter(object);
    ANIM_clearchains(object);
    f->head.scale = 256;
    f->lodslot = -1;
    f->stretchx = f->stretchy = f->stretchz = ONE;
    UNI_room(f, UNI_soft.largest);
    f->record = SW_adddepthcallback(UNI_sorteddraw, object, 0);
}

void UNI_destroy(DisplayObject* object)
{
    SoftUniformCharacter* f = UNI_character(object);
    UNI_cachedetach(f);
    // A partner left linked to a gone figure would draw through it.
    if (f->partner && f->partner->instance) {
        SoftUniformCharacter* p = UNI_character(f->partner);
        if (p->partner == object) p->partner = nullptr;
    }
    f->partner = nullptr;
    if (f->projected) MEM_free(0, f->projected);
    f->projected = nullptr;
    f->projectedsize = 0;
    if (f->numbertexture) TEX_free(f->numbertexture);
    f->numbertexture = nullptr;
    if (f->record) SW_removedepthcallback(f->record);
    f->record = nullptr;
}

int32_t UNI_update(DisplayObject*)
{
    return 0;
}

void UNI_draw(DisplayObject* object, OrderingTable*)
{
    SoftUniformCharacter* f = UNI_character(object);
    if (!f->record) return;
    f->record->key = static_cast<int16_t>(std::clamp(f->depth >> 16, -32768, 32767));
    f->record->pending = 1;
}
