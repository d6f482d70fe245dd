// pigskinsw's model objects: create (loaded, or a copy of a template sharing
// its file), destroy, the draw that keys the depth-sorted record or hangs
// the model on its bucket, and the setters the game calls; the settings of
// the other program's lighting, layers and translucency do nothing here.
#include "graphics/objtypes.h"
#include "graphics/ordertable.h"
#include "platform/build.h"
#include "platform/bytes.h"
#include "scene/anim.h"
#include "scene/model.h"
#include "scene/view.h"
#include "softbuild/model.h"
#include "softbuild/otable.h"

#include <cstring>

const uint32_t MODEL_instancebytes = sizeof(SoftModelInstance);
DisplayObject* MODEL_twotexturemodel = nullptr;
Texture* MODEL_secondtexture = nullptr;

namespace {

// About 0.8333 in 16.16.
constexpr int32_t DEFAULTSCALE = 0xD555;
constexpr uint32_t POINTBYTES = 12;

int32_t toworld(int32_t value)
{
    // The product needs 64 bits before the shift: 0x18000 times 0x20000 is 0x300000000, which
    // comes back to 0x30000.
    return static_cast<int32_t>(static_cast<int64_t>(value) * BUILD_variant.worldunits >> 16);
}

// The world position from the object's field position, and the depth of its
// projected origin (16.16).
int32_t place(DisplayObject* object, SoftModelInstance* m)
{
    m->position[0] = toworld(object->x);
    m->position[1] = toworld(object->y);
    m->position[2] = toworld(object->z);
    if (VIEW_current && VIEW_isflipped(VIEW_current)) {
        // A flipped view negates x and y and leaves z alone. The subtraction is unsigned so that
        // the lowest int32 value wraps instead of overflowing.
        m->position[0] = static_cast<int32_t>(0u - static_cast<uint32_t>(m->position[0]));
        m->position[1] = static_cast<int32_t>(0u - static_cast<uint32_t>(m->position[1]));
    }
    const FixPoint origin = {m->position[0], m->position[1], m->position[2], 0};
    FixPoint screen{};
    PROJ_projectpoints(&origin, &screen, 1);
    // The key keeps only the whole part of the depth; callers that need the fraction use the
    // return value.
    m->depthkey = static_cast<int16_t>(screen.z >> 16);
    return screen.z;
}

} // namespace

// A template of the model type is copied whole, sharing its file; otherwise the entry is loaded.
// With no parameters, or a file that is refused, the instance has a null file and draws nothing.
void MODEL_create(DisplayObject* object, const void* parameters)
{
    SoftModelInstance* m = MODEL_soft(object);
    const auto* record = static_cast<const ModelCreate*>(parameters);
    if (record && record->templ && record->templ->type == MODEL_TYPE) {
        *m = *MODEL_soft(record->templ);
        m->flags |= SWMODEL_COPY;
        // Counted here because MODEL_destroy frees the file only when the count reaches 0.
        if (m->file) ++m->file->users;
        // The copied pointer is the template's record, so it only tells whether one is needed. The
        // copy gets its own, or destroying both would remove the same record twice.
        m->record = m->record ? SW_adddepthcallback(MODEL_sorteddraw, object, 0) : nullptr;
        return;
    }
    *m = {};
    m->scale[0] = m->scale[1] = m->scale[2] = DEFAULTSCALE;
    if (!record) return;
    m->archive = record->archive;
    m->entry = static_cast<uint16_t>(record->entry);
    m->file = MODEL_load(record->archive, static_cast<int32_t>(record->entry));
}

void MODEL_destroy(DisplayObject* object)
{
    SoftModelInstance* m = MODEL_soft(object);
    // The record points at this object, so it has to go before the instance does.
    if (m->record) SW_removedepthcallback(m->record);
    m->record = nullptr;
    // A template's file lives on with its copies and goes with the last.
    if (m->file && --m->file->users == 0) MODEL_unload(m->file);
    m->file = nullptr;
}

int32_t MODEL_update(DisplayObject*)
{
    return 0;
}

// Draws nothing itself, but arranges for MODEL_sorteddraw to be called later, either from the
// bucket or from the depth-sorted list. A bucket other than 0 wins even if the instance has a
// record.
void MODEL_draw(DisplayObject* object, OrderingTable* table)
{
    SoftModelInstance* m = MODEL_soft(object);
    if (!m->file) return;
    // Only a placed model takes its position from the object; one that was merely attached to a
    // figure keeps the position it was given. This comes first because it also sets the depth key
    // used below.
    if (m->flags & SWMODEL_PLACED) place(object, m);
    if (m->bucket != 0) {
        RENDER_adddrawcallback(table, MODEL_sorteddraw, object, m->bucket);
        return;
    }
    // Never placed: no record to carry its depth, so it is not drawn.
    if (!m->record) return;
    // The record is registered once and kept; each draw only renews its key and marks it pending.
    m->record->key = m->depthkey;
    m->record->pending = 1;
}

// Skips both the bucket and the depth-sorted list.
void MODEL_drawnow(DisplayObject* object)
{
    SoftModelInstance* m = MODEL_soft(object);
    if (m->flags & SWMODEL_PLACED) place(object, m);
    MODEL_sorteddraw(object);
}

// Also stores the new position and depth key in the instance.
int32_t MODEL_updatedepth(DisplayObject* object)
{
    SoftModelInstance* m = MODEL_soft(object);
    return (m->flags & SWMODEL_PLACED) ? place(object, m) : 0;
}

// Must be called at least once before MODEL_draw can use the depth-sorted list. Further calls add
// no second record, and the position itself is read from the object later, by place.
void MODEL_setdirty(DisplayObject* object)
{
    SoftModelInstance* m = MODEL_soft(object);
    m->flags |= SWMODEL_PLACED;
    if (!m->record) m->record = SW_adddepthcallback(MODEL_sorteddraw, object, 0);
}

void UNI_attachmodel(DisplayObject* figure, DisplayObject* model, const int16_t angles[3], const int32_t position[3])
{
    SoftModelInstance* m = MODEL_soft(model);
    // The sizes are taken from the members, because the array parameters are really pointers.
    std::memcpy(m->angles, angles, sizeof m->angles);
    std::memcpy(m->position, position, sizeof m->position);
    const int32_t heading = ANIM_getheading(ANIM_characterstate(figure));
    // A 12-bit turn: heading 0 gives 2048, and heading 1024 gives 5120, which the mask brings back
    // to 1024.
    m->carriedangle = static_cast<int16_t>((4096 - heading + 2048) & 0xFFF);
    m->flags |= SWMODEL_CARRIED;
}

void UNI_detachmodel(DisplayObject* model)
{
    MODEL_soft(model)->flags &= static_cast<uint8_t>(~SWMODEL_CARRIED);
}

// MODEL_sorteddraw applies these about x, then y, then z.
void MODEL_setangles(DisplayObject* object, int16_t x, int16_t y, int16_t z)
{
    SoftModelInstance* m = MODEL_soft(object);
    m->angles[0] = x;
    m->angles[1] = y;
    m->angles[2] = z;
}

void MODEL_getangles(DisplayObject* object, int16_t* x, int16_t* y, int16_t* z)
{
    const SoftModelInstance* m = MODEL_soft(object);
    *x = m->angles[0];
    *y = m->angles[1];
    *z = m->angles[2];
}

// In 16.16, so 0x10000 is full size; replaces the default set at creation.
void MODEL_setscale(DisplayObject* object, int32_t x, int32_t y, int32_t z)
{
    SoftModelInstance* m = MODEL_soft(object);
    m->scale[0] = x;
    m->scale[1] = y;
    m->scale[2] = z;
}

void MODEL_getscale(DisplayObject* object, int32_t* x, int32_t* y, int32_t* z)
{
    const SoftModelInstance* m = MODEL_soft(object);
    *x = m->scale[0];
    *y = m->scale[1];
    *z = m->scale[2];
}

void MODEL_setbucket(DisplayObject* object, uint32_t bucket)
{
    MODEL_soft(object)->bucket = bucket;
}

void MODEL_getpoints(DisplayObject* object, int32_t a[3], int32_t b[3], uint32_t index)
{
    const SoftModelFile* f = MODEL_soft(object)->file;
    // A file without points has a count of 0, so its zero offset is never followed.
    if (!f || index >= f->pointcount) {
        std::memset(a, 0, 3 * sizeof(int32_t));
        std::memset(b, 0, 3 * sizeof(int32_t));
        return;
    }
    // Skips the count word; each point is six signed 16-bit values, three for a and then three for
    // b.
    const uint8_t* p = f->bytes + f->offsets[SWMODEL_POINTS] + 4 + POINTBYTES * index;
    // Model units as 16.16, a quarter of each.
    for (int k = 0; k < 3; ++k) {
        // A stored 4 becomes 65536, which is 1.0. Even -32768 stays within 32 bits.
        a[k] = int32_t{BYTES_les16(p + 2 * k)} * 16384;
        b[k] = int32_t{BYTES_les16(p + 6 + 2 * k)} * 16384;
    }
}

void MODEL_getpoint(DisplayObject* object, int32_t position[3], int32_t vector[3], uint8_t index)
{
    MODEL_getpoints(object, position, vector, index);
}

// Gives the y last stored by place or UNI_attachmodel, rounded down, so moving the object shows
// here only after the next draw or depth update.
int32_t MODEL_worldy(DisplayObject* object)
{
    return MODEL_soft(object)->position[1] >> 16;
}

// This program draws no model translucent, lit, culled by flag or by layer.
void MODEL_settranslucent(DisplayObject*, bool) {}

// Stores nothing and hands back the low byte: 0x1FF gives 0xFF.
uint32_t MODEL_setalpha(DisplayObject*, uint32_t alpha)
{
    return alpha & 0xFF;
}

void MODEL_setlayer(DisplayObject*, uint32_t) {}

void MODEL_clearflags(DisplayObject*, uint32_t) {}

void MODEL_setrendervalue(DisplayObject*, float) {}
