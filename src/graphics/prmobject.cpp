// Prm objects (display type 1): creating and destroying them on the prm
// stack, their sub-prims, overrides and slot arrays.
#include "graphics/display.h"
#include "graphics/objtypes.h"
#include "graphics/ordertable.h"
#include "graphics/picture.h"
#include "graphics/prmint.h"
#include "platform/heap.h"
#include "platform/report.h"

#include <cstring>

// Creates and destroys prm objects, keeps them on a stack that gives each one an index, and builds
// the arrays that hang off an instance. PRM_create resolves the object's prim to a command stream,
// scans that stream for sub-prim commands, and then allocates overrides and string slots;
// PRM_destroy gives all of this back. The stack and the global string and picture tables are
// shared by the whole prm layer, and they can be set aside with prmSaveStack and put back with
// prmRestoreStack. Changes of prim or string table go through prmRefresh, which drops the text
// pictures already made.
const uint32_t PRM_instancebytes = sizeof(PrmInstance);

// Places 0 to PRM_stackcount - 1 are filled without gaps, and the stackindex of a stacked object
// is its place here. PRM_destroy keeps both true by moving the top object into a freed place.
DisplayObject* PRM_stack[PRM_STACKSIZE];
uint32_t PRM_stackcount;
const PrmStringTable* PRM_globalstrings;
const PrmPictureTable* PRM_globalpictures;
int32_t (*PRM_hotspothook)(int32_t index, int32_t newindex) = nullptr;

namespace {

// Stack index of an object that did not fit on the prm stack.
constexpr uint32_t PRM_UNSTACKED = 0xFFFFFFFFu;

void* PRM_zeroed(uint32_t bytes)
{
    void* block = MEM_alloc(0, bytes);
    if (block) std::memset(block, 0, bytes);
    return block;
}

void PRM_free(void* block)
{
    // Null is skipped here, so partly built instances can be torn down by the same calls as
    // complete ones.
    if (block) MEM_free(0, block);
}

// The slot arrays of one string table: count + 1 flag bytes and picture words.
void PRM_makeslots(const PrmStringTable* table, uint8_t** flags, DisplayObject*** pictures, uint32_t* count)
{
    *flags = nullptr;
    *pictures = nullptr;
    *count = 0;
    if (!table) return;
    // Slots are numbered from 1, so a table of 3 texts gets 4 flag bytes and 4 picture pointers,
    // with element 0 left over.
    uint32_t slots = table->count;
    *flags = static_cast<uint8_t*>(PRM_zeroed(slots + 1));
    *pictures = static_cast<DisplayObject**>(PRM_zeroed((slots + 1) * sizeof(DisplayObject*)));
    if (*flags && *pictures) {
        *count = slots;
        return;
    }
    // Either both arrays exist or neither does. If one allocation fails the other is given back
    // and the count stays 0, which keeps loops over the slots from touching a null array.
    PRM_free(*flags);
    PRM_free(*pictures);
    *flags = nullptr;
    *pictures = nullptr;
}

void PRM_freeslots(uint8_t** flags, DisplayObject*** pictures, uint32_t* count)
{
    PRM_free(*flags);
    PRM_free(*pictures);
    *flags = nullptr;
    *pictures = nullptr;
    *count = 0;
}

// Renews only the stream and its length from the head's current prim reference; overrides and item
// counts are left alone.
void PRM_resolvehead(SubPrim* head, const char* who)
{
    PrimView view;
    PRM_resolve(head->prim, &view, who);
    head->stream = view.stream;
    head->streambytes = view.streambytes;
}

} // namespace

// The records point into the prim set's own item table instead of copying it, so they depend on
// that set staying loaded.
PrimOverride* PRM_makeoverrides(const PrimView& view)
{
    if (!view.itemcount) return nullptr;
    auto* overrides = static_cast<PrimOverride*>(MEM_alloc(0, view.itemcount * sizeof(PrimOverride)));
    if (!overrides) return nullptr;
    // The items follow 4 unread bytes and a 16-bit count: the first is at byte 6, the second at
    // 16, the third at 26.
    const uint8_t* item = view.itemtable + PRM_ITEMTABLESKIP + 2;
    for (uint32_t i = 0; i < view.itemcount; i++, item += PRM_ITEMBYTES) {
        overrides[i] = {};
        overrides[i].item = item;
    }
    return overrides;
}

// Works in two passes over the stream, one to count the sub-prim commands and one to fill an array
// of exactly that size. The head's stream and depth must be set beforehand, and the instance must
// not hold an array already, since the old one would not be freed.
void PRM_buildsubprims(PrmInstance* instance)
{
    const SubPrim& head = instance->head;
    uint32_t count = 0;
    for (uint32_t at = PRM_STREAMSKIP, length; at < head.streambytes; at += length) {
        length = PRM_commandbytes(head.stream + at, head.streambytes - at);
        if (!length) break;
        // The text bit has to be tested first: 0x8C is a text command although its low five bits
        // are 12, while 0x2C is a sub-prim command with a colour bit set.
        if (!(head.stream[at] & PRM_CMDTEXT) && (head.stream[at] & PRM_SHAPEMASK) == PRM_CMDSUBPRIM) count++;
    }
    if (!count) return;
    auto* subprims = static_cast<SubPrim*>(MEM_alloc(0, count * sizeof(SubPrim)));
    if (!subprims) return;
    uint32_t made = 0;
    for (uint32_t at = PRM_STREAMSKIP, length; at < head.streambytes && made < count; at += length) {
        const uint8_t* command = head.stream + at;
        length = PRM_commandbytes(command, head.streambytes - at);
        if (!length) break;
        if ((command[0] & PRM_CMDTEXT) || (command[0] & PRM_SHAPEMASK) != PRM_CMDSUBPRIM) continue;
        SubPrim& sub = subprims[made++];
        sub = {};
        // Sub-prims are taken from the alternate set: prim number 5 gives 0x8000 + 40 = 0x8028.
        sub.prim = static_cast<uint16_t>(PRM_ALTERNATE + 8 * command[1]);
        sub.reference = command[2];
        sub.flags = PRM_VISIBLE;
        sub.x = BYTES_les16(command + 3);
        sub.y = BYTES_les16(command + 5);
        sub.depth = head.depth;
        PrimView view;
        // A sub-prim that cannot be resolved keeps its place with a null stream, so an array index
        // still matches the order of the commands in the stream.
        if (PRM_resolve(sub.prim, &view, "PRM_create")) {
            sub.stream = view.stream;
            sub.streambytes = view.streambytes;
            sub.overrides = PRM_makeoverrides(view);
            // The item count is set only when the records exist, so it never exceeds the array
            // behind it.
            if (sub.overrides) sub.itemcount = view.itemcount;
        }
    }
    instance->subprims = subprims;
    instance->subprimcount = made;
}

void PRM_freesubprims(PrmInstance* instance)
{
    for (uint32_t i = 0; i < instance->subprimcount; i++)
        PRM_free(instance->subprims[i].overrides);
    PRM_free(instance->subprims);
    instance->subprims = nullptr;
    instance->subprimcount = 0;
}

void PRM_makeownslots(PrmInstance* instance)
{
    PRM_makeslots(instance->strings, &instance->ownflags, &instance->ownpictures, &instance->ownslots);
}

void PRM_makeglobalslots(PrmInstance* instance)
{
    PRM_makeslots(PRM_globalstrings, &instance->globalflags, &instance->globalpictures, &instance->globalslots);
}

void PRM_freeownslots(PrmInstance* instance)
{
    PRM_freeslots(&instance->ownflags, &instance->ownpictures, &instance->ownslots);
}

void PRM_freeglobalslots(PrmInstance* instance)
{
    PRM_freeslots(&instance->globalflags, &instance->globalpictures, &instance->globalslots);
}

// The picture must leave the object's own layer before it is linked to another. Without a root
// layer there is nothing to hold it, and it is destroyed at once.
void PRM_discard(PrmInstance* instance, DisplayObject* picture)
{
    OBJ_unlink(instance->children, picture);
    if (OBJ_rootlayer)
        OBJ_link(OBJ_rootlayer, picture);
    else
        OBJ_destroyunlinked(picture);
}

void PRM_create(DisplayObject* object, const void* parameters)
{
    auto* instance = PRM_instance(object);
    *instance = PrmInstance{};
    // Without a create record the defaults apply: prim 0, no tables, depth 0.
    PrmCreate none;
    const auto* create = parameters ? static_cast<const PrmCreate*>(parameters) : &none;
    instance->object = object;
    instance->head.reference = 255;
    instance->head.prim = create->prim;
    instance->strings = create->strings;
    instance->pictures = create->pictures;
    PrimView view;
    PRM_resolve(create->prim, &view, "PRM_create");
    instance->head.stream = view.stream;
    instance->head.streambytes = view.streambytes;

    if (PRM_stackcount < PRM_STACKSIZE) {
        instance->stackindex = PRM_stackcount;
        PRM_stack[PRM_stackcount++] = object;
    } else {
        // This index is above any stack count, so PRM_destroy finds no place to free for such an
        // object; the object is otherwise set up like the rest.
        instance->stackindex = PRM_UNSTACKED;
        APP_report("PRM_create - PRM STACK FULL\n");
    }

    instance->head.flags = PRM_VISIBLE;
    // Points into the instance itself, so an instance must not be copied or moved in memory.
    instance->children = &instance->childlayer;
    // Set before the sub-prims are built, because each of them copies this depth.
    instance->head.depth = static_cast<int16_t>(create->depth + 2);
    PRM_buildsubprims(instance);
    instance->head.overrides = PRM_makeoverrides(view);
    if (instance->head.overrides) instance->head.itemcount = view.itemcount;
    PRM_makeglobalslots(instance);
    PRM_makeownslots(instance);

    object->x = object->y = object->z = 0;
    // Half of what the screen has beyond 640 x 480: at 800 x 600 the offset is (80, 60).
    instance->screenx = static_cast<int16_t>((DISP_width() - 640) / 2);
    instance->screeny = static_cast<int16_t>((DISP_height() - 480) / 2);
}

void PRM_destroy(DisplayObject* object)
{
    auto* instance = PRM_instance(object);
    uint32_t freed = instance->stackindex;
    // The place must also hold this very object, because the stack may have been emptied by
    // prmSaveStack and filled with others since.
    if (freed < PRM_stackcount && PRM_stack[freed] == object) {
        uint32_t top = --PRM_stackcount;
        // With five objects and place 1 freed, the object at 4 moves to 1 and place 4 is cleared.
        // When the top itself is freed it is copied onto itself, so the clearing has to come last
        // or the line between would read a null object.
        PRM_stack[freed] = PRM_stack[top];
        PRM_instance(PRM_stack[freed])->stackindex = freed;
        PRM_stack[top] = nullptr;
        if (PRM_hotspothook) {
            // The freed index is dropped before the moved object's hotspots are re-keyed to it;
            // the other way round the moved ones would be dropped too.
            PRM_hotspothook(static_cast<int32_t>(freed), -1);
            if (top != freed) PRM_hotspothook(static_cast<int32_t>(top), static_cast<int32_t>(freed));
        }
    }
    DisplayLayer* children = instance->children;
    while (children && children->first)
        OBJ_destroy(children, children->first);
    PRM_free(instance->head.overrides);
    instance->head.overrides = nullptr;
    PRM_freesubprims(instance);
    PRM_freeownslots(instance);
    PRM_freeglobalslots(instance);
}

// ---- the prm stack and its tables ------------------------------------------------------

struct PrmSavedStack {
    DisplayObject* stack[PRM_STACKSIZE];
    uint32_t count;
    const PrmStringTable* strings;
    const PrmPictureTable* pictures;
};

// Empties the stack so that new objects start at index 0, but leaves the global tables in force.
// Saved objects keep their stackindex, which fits again after the restore. When the allocation
// fails the stack stays as it was and null is returned, which prmRestoreStack ignores.
PrmSavedStack* prmSaveStack()
{
    auto* saved = static_cast<PrmSavedStack*>(MEM_alloc(0, sizeof(PrmSavedStack)));
    if (!saved) {
        APP_report("prmSaveStack - ALLOC FAILED\n");
        return nullptr;
    }
    std::memcpy(saved->stack, PRM_stack, sizeof PRM_stack);
    saved->count = PRM_stackcount;
    saved->strings = PRM_globalstrings;
    saved->pictures = PRM_globalpictures;
    std::memset(PRM_stack, 0, sizeof PRM_stack);
    PRM_stackcount = 0;
    return saved;
}

void prmRestoreStack(PrmSavedStack* saved)
{
    if (!saved) return;
    // Replaces whatever is stacked at this moment, and the saved record is freed, so it can be
    // restored only once.
    std::memcpy(PRM_stack, saved->stack, sizeof PRM_stack);
    PRM_stackcount = saved->count;
    PRM_globalstrings = saved->strings;
    PRM_globalpictures = saved->pictures;
    MEM_free(0, saved);
    // The sets may have been loaded again meanwhile.
    for (uint32_t i = 0; i < PRM_stackcount; i++) {
        PrmInstance* instance = PRM_instance(PRM_stack[i]);
        PRM_resolvehead(&instance->head, "prmRestoreStack");
        for (uint32_t s = 0; s < instance->subprimcount; s++)
            PRM_resolvehead(&instance->subprims[s], "prmRestoreStack");
    }
}

void prmSetGlobalStrings(const PrmStringTable* strings)
{
    PRM_globalstrings = strings;
    for (uint32_t i = 0; i < PRM_stackcount; i++) {
        DisplayObject* object = PRM_stack[i];
        // The refresh clears the slots through the old arrays, so it must run before they are
        // freed. The new arrays take their size from the table stored above.
        prmRefresh(object);
        PRM_freeglobalslots(PRM_instance(object));
        PRM_makeglobalslots(PRM_instance(object));
    }
}

int32_t prmGetStackCount()
{
    return static_cast<int32_t>(PRM_stackcount);
}

PrmInstance* prmGetStackObject(int32_t index)
{
    if (index < 0 || static_cast<uint32_t>(index) >= PRM_stackcount) return nullptr;
    return PRM_instance(PRM_stack[index]);
}

const PrmPictureTable* prmSetGlobalPictures(const PrmPictureTable* pictures)
{
    // Handing back the previous table lets a caller put it back later. No slot arrays depend on
    // pictures, so no object is refreshed.
    const PrmPictureTable* previous = PRM_globalpictures;
    PRM_globalpictures = pictures;
    return previous;
}

// ---- one object -------------------------------------------------------------------

void prmSetObjectStrings(DisplayObject* object, const PrmStringTable* strings)
{
    PrmInstance* instance = PRM_instance(object);
    // Same order as for the global table: clear the old slots, free them, then size new ones from
    // the new table.
    prmRefresh(object);
    PRM_freeownslots(instance);
    instance->strings = strings;
    PRM_makeownslots(instance);
}

PrmInstance* prmSetObjectPictures(DisplayObject* object, const PrmPictureTable* pictures)
{
    PrmInstance* instance = PRM_instance(object);
    instance->pictures = pictures;
    return instance;
}

void prmSetPrim(DisplayObject* object, uint16_t prim)
{
    PrmInstance* instance = PRM_instance(object);
    instance->head.prim = prim;
    PRM_resolvehead(&instance->head, "prmSetPrim");
    // Texts made for the former prim are dropped.
    prmRefresh(object);
}

// Pictures and slot entries are cleared together, since a slot left pointing at a discarded
// picture would refer to one the object no longer owns. Discarding unlinks the first child, which
// is what ends the loop.
void prmRefresh(DisplayObject* object)
{
    PrmInstance* instance = PRM_instance(object);
    instance->head.flags &= static_cast<uint8_t>(~PRM_BUILT);
    while (instance->children->first)
        PRM_discard(instance, instance->children->first);
    // Counts down to slot 1; with no slots the body does not run and the null arrays are not
    // touched.
    for (uint32_t slot = instance->ownslots; slot >= 1; slot--) {
        instance->ownflags[slot] = 0;
        instance->ownpictures[slot] = nullptr;
    }
    for (uint32_t slot = instance->globalslots; slot >= 1; slot--) {
        instance->globalflags[slot] = 0;
        instance->globalpictures[slot] = nullptr;
    }
}

PrmInstance* prmSetScreenOffset(DisplayObject* object, int16_t x, int16_t y)
{
    PrmInstance* instance = PRM_instance(object);
    // The texts already made stand where the old offset placed them: they go
    // with the panel, as they go with the object when it moves (a window
    // sliding away by its offset left its texts behind).
    if (instance->children) PRM_movechildren(instance, x - instance->screenx, y - instance->screeny);
    // Stored only after the move, which needs the old offset: going from 80 to 100 shifts the
    // texts by 20.
    instance->screenx = x;
    instance->screeny = y;
    return instance;
}

void prmGetScreenOffset(DisplayObject* object, int16_t* x, int16_t* y)
{
    const PrmInstance* instance = PRM_instance(object);
    *x = instance->screenx;
    *y = instance->screeny;
}

void prmSetFlags(DisplayObject* object, uint8_t bits)
{
    // Bits are only added here; PRM_BUILT is taken away by prmRefresh.
    PRM_instance(object)->head.flags |= bits;
}
