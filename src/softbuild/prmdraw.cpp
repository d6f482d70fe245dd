// pigskinsw's draw of prm objects: the layout walk (texts, sub-prims, queued
// pictures), the collecting walk that fills the primitive list, and the
// primitives drawn with this program's rectangle and triangle fillers.
#include "softbuild/prmdraw.h"

#include "graphics/objtypes.h"
#include "graphics/ordertable.h"
#include "graphics/picture.h"
#include "graphics/prmint.h"
#include "platform/bytes.h"
#include "platform/report.h"
#include "raster/setup.h"

#include <algorithm>

namespace {

// The head's spare word: set once the object's too many commands were
// reported.
constexpr uint16_t PRM_TOOMANYREPORTED = 0x0001;

// A queued picture travels inside the callback's object pointer: bits 0-15 hold y, 16-31 x, 32-47
// the picture number plus one, and bit 48 says that the picture's own position is added. This
// needs 64-bit pointers.
constexpr uint64_t PRM_QUEUEDOWNPOSITION = uint64_t{1} << 48;

// Shared by all prm objects: PRM_drawprims fills and empties it within one call, so that call must
// not be nested.
PrmPrimitive PRM_list[SW_PRMPRIMITIVES];

// A screen coordinate: stream value plus origins, held at the edge of the
// vertex's range rather than wrapped onto the screen.
int16_t PRM_screen(int64_t value)
{
    // For example 40000 becomes 32767, where a plain cast would give -25536.
    return static_cast<int16_t>(std::clamp<int64_t>(value, INT16_MIN, INT16_MAX));
}

SoftRgb PRM_readrgb(const uint8_t* p)
{
    return {p[0], p[1], p[2]};
}

// Calls visit(command, length) for each command of the stream; sub-prim
// commands walk the next sub-prim (one level deep) through walk.
template <typename Visit, typename Walk>
void PRM_walk(PrmInstance* instance, const SubPrim* prim, bool nested, Visit visit, Walk walk)
{
    // A hidden prim contributes nothing, and its sub-prim commands are not reached either.
    if (!(prim->flags & PRM_VISIBLE) || !prim->stream) return;
    uint32_t counter = 0;
    for (uint32_t at = PRM_STREAMSKIP, length; at < prim->streambytes; at += length) {
        const uint8_t* command = prim->stream + at;
        length = PRM_commandbytes(command, prim->streambytes - at);
        // A zero length cannot advance the position, so it ends the walk instead of looping for
        // ever.
        if (!length) break;
        if (!(command[0] & PRM_CMDTEXT) && (command[0] & PRM_SHAPEMASK) == PRM_CMDSUBPRIM) {
            // A sub-prim's own command 12 would walk the object's sub-prims
            // again, without end.
            if (!nested && counter < instance->subprimcount) {
                // Sub-prims are matched by order: the third sub-prim command takes subprims[2].
                // The counter advances even for a hidden sub-prim, which keeps the later ones
                // matched; commands beyond the count are skipped.
                const SubPrim* sub = &instance->subprims[counter++];
                walk(sub);
            }
            continue;
        }
        visit(command);
    }
}

void PRM_queuepicture(PrmInstance* instance, const uint8_t* command, int32_t x, int32_t y, OrderingTable* table)
{
    const PrmPictureTable* pictures = PRM_globalpictures;
    const uint32_t index = command[5];
    if (!pictures || !pictures->pictures || index >= pictures->count || !pictures->pictures[index]) return;
    DisplayObject* picture = pictures->pictures[index];
    // Packing the position lets one picture be queued several times in a frame at different places
    // without extra records. Index 2 at x -5, y 10 packs to 0x3FFFB000A.
    uint64_t packed = uint64_t{index + 1} << 32 | uint64_t{static_cast<uint16_t>(x)} << 16 | static_cast<uint16_t>(y);
    if (instance->head.flags & PRM_PICTURERELATIVE) packed |= PRM_QUEUEDOWNPOSITION;
    const int32_t bucket =
        instance->head.flags & PRM_PICTUREDEPTH ? instance->head.depth : int32_t{PIC_instance(picture)->depth};
    RENDER_adddrawcallback(table, prmDrawQueuedPicture, reinterpret_cast<void*>(static_cast<uintptr_t>(packed)),
                           static_cast<uint32_t>(bucket));
}

// One drawing command into the next entry: colours into the walk's current
// colours, corners with the origin added.
void PRM_collect(const uint8_t* command, int32_t left, int32_t top, SoftRgb colours[4], PrmPrimitive* entry)
{
    const uint8_t first = command[0];
    const uint32_t code = first & PRM_SHAPEMASK;
    const uint32_t count = PRM_shapecolours(code);
    const uint8_t* p = command + 1;
    // A kept colour has no bytes in the stream, so p moves only past colours that are present; a
    // wrong step here would misread the corners that follow.
    if (!(first & PRM_KEEPFIRST)) colours[0] = PRM_readrgb(p), p += 3;
    if (count >= 2 && !(first & PRM_KEEPSECOND)) colours[1] = PRM_readrgb(p), p += 3;
    if (count == 4) colours[2] = PRM_readrgb(p), colours[3] = PRM_readrgb(p + 3), p += 6;
    int32_t x[4], y[4];
    // Codes below 16 store left, top, right and bottom, expanded clockwise from the top left: 10,
    // 20, 50, 40 gives (10,20), (50,20), (50,40), (10,40). Other codes store four x, y pairs.
    if (code < 16) {
        const int32_t l = BYTES_les16(p), t = BYTES_les16(p + 2), r = BYTES_les16(p + 4), b = BYTES_les16(p + 6);
        x[0] = l, y[0] = t, x[1] = r, y[1] = t, x[2] = r, y[2] = b, x[3] = l, y[3] = b;
    } else {
        for (int i = 0; i < 4; ++i)
            x[i] = BYTES_les16(p + 4 * i), y[i] = BYTES_les16(p + 4 * i + 2);
    }
    entry->command = first;
    // Copied by value, because later commands go on changing the walk's colours.
    std::copy(colours, colours + 4, entry->colours);
    for (int i = 0; i < 4; ++i)
        entry->corners[i] = {PRM_screen(int64_t{left} + x[i]), PRM_screen(int64_t{top} + y[i]), 0, 0};
}

// The corner colours of a gradient or four-colour kind (kinds 16 and up
// as the rectangle kind 16 below), by colour number.
const uint8_t* PRM_cornercolours(uint32_t kind)
{
    // Entries follow the corner order top left, top right, bottom right, bottom left, so 0, 0, 1,
    // 1 puts the first colour along the top and the second along the bottom.
    static constexpr uint8_t down[4] = {0, 0, 1, 1}, across[4] = {0, 1, 1, 0}, back[4] = {1, 0, 0, 1},
                             up[4] = {1, 1, 0, 0}, four[4] = {0, 1, 2, 3};
    // Kind 22 is looked up as 6 and runs downwards; kinds above 25 stay unchanged and fall to the
    // four-colour order.
    switch (kind >= 16 && kind <= 25 ? kind - 16 : kind) {
    case 1:
    case 6:
    case 9:
        return down;
    case 2:
    case 7:
    case 8:
        return across;
    case 3:
        return back;
    case 4:
        return up;
    default:
        return four;
    }
}

void PRM_drawentry(const PrmPrimitive& e, bool wide)
{
    const uint32_t kind = e.command & PRM_SHAPEMASK;
    const SoftRgb& c1 = e.colours[0];
    const uint8_t* order = PRM_cornercolours(kind);
    const SoftRgb* corners[4] = {&e.colours[order[0]], &e.colours[order[1]], &e.colours[order[2]],
                                 &e.colours[order[3]]};
    const SoftVertex* p = e.corners;
    switch (kind) {
    // The colour is packed with red in the low byte: red 0x10, green 0x20, blue 0x30 gives
    // 0x302010.
    case 0:
        (wide ? SW_flatrect16 : SW_flatrect8)(p, uint32_t{c1.red} | uint32_t{c1.green} << 8 | uint32_t{c1.blue} << 16);
        return;
    case 5:
        if (wide)
            SW_darkenrect16(p);
        else
            SW_shaderect8(p, 3);
        return;
    case 16:
    case 21:
        if (wide) {
            SW_flattri16(&p[0], &p[1], &p[2], &c1);
            SW_flattri16(&p[2], &p[3], &p[0], &c1);
        } else {
            // Looked up once, so both halves of the quad get the same index.
            const uint8_t index = SW_colourindexof(c1.red, c1.green, c1.blue);
            SW_flattri8(&p[0], &p[1], &p[2], index);
            SW_flattri8(&p[2], &p[3], &p[0], index);
        }
        return;
    default:
        break;
    }
    if (kind < 16) {
        (wide ? SW_shadedrect16 : SW_shadedrect8)(p, corners);
        return;
    }
    // The gouraud fillers write a colour word into each vertex: copies.
    SoftColourVertex v[4];
    for (int i = 0; i < 4; ++i)
        v[i] = {p[i].x, p[i].y, 0, 0, 0};
    const auto tri = wide ? SW_shadedtri16 : SW_shadedtri8;
    tri(&v[0], &v[1], &v[2], corners[0], corners[1], corners[2]);
    // The second triangle meets the first along corners 2 and 0 with the same two colours, so the
    // shading joins there.
    tri(&v[2], &v[3], &v[0], corners[2], corners[3], corners[0]);
}

void PRM_drawprims(void* object, bool wide)
{
    auto* display = static_cast<DisplayObject*>(object);
    PrmInstance* instance = PRM_instance(display);
    uint32_t count = 0;
    // Set again because the callback runs after other objects may have put their own origin into
    // PRM_regs during layout.
    PRM_regs.originx = display->x;
    PRM_regs.originy = display->y;
    if (!prmCollectPrims(instance, &instance->head, 0, 0, false, PRM_list, &count) &&
        !(instance->head.spare & PRM_TOOMANYREPORTED)) {
        // The mark stays on the object, so its overflow is reported once and not at each draw.
        instance->head.spare |= PRM_TOOMANYREPORTED;
        APP_report("prmDrawPrims - MORE THAN %u DRAWING COMMANDS\n", static_cast<unsigned>(SW_PRMPRIMITIVES));
    }
    // Entries are drawn from the last collected to the first, so the first command in the stream
    // ends up on top.
    while (count > 0)
        PRM_drawentry(PRM_list[--count], wide);
}

} // namespace

void prmDrawObject(DisplayObject* object, OrderingTable* table)
{
    PrmInstance* instance = PRM_instance(object);
    // Children are shifted by the movement since the last draw: from x 100 to 110 they move by 10.
    // Before the first build the head holds no drawn position to compare with.
    if ((instance->head.flags & PRM_BUILT) && (object->x != instance->head.x || object->y != instance->head.y))
        PRM_movechildren(instance, object->x - instance->head.x, object->y - instance->head.y);
    PRM_regs.originx = object->x;
    PRM_regs.originy = object->y;
    prmLayoutWalk(instance, &instance->head, 0, 0, table, false);
    OBJ_drawlayer(instance->children, table);
    instance->head.flags |= PRM_BUILT;
    instance->head.x = static_cast<int16_t>(object->x);
    instance->head.y = static_cast<int16_t>(object->y);
    // Registered after the layout walk, and a bucket runs its newest record first, so the shapes
    // are drawn before, and thus beneath, a picture the walk queued in the same bucket.
    RENDER_adddrawcallback(table, RAST_targetdepth == 8 ? prmDrawPrims8 : prmDrawPrims16, object,
                           static_cast<uint32_t>(int32_t{instance->head.depth}));
}

// Handles texts and pictures; plain shapes pass through untouched and are picked up by
// prmCollectPrims when the callback runs. Sub-prim offsets are relative to the object, which is
// enough for one level of nesting.
void prmLayoutWalk(PrmInstance* instance, const SubPrim* prim, int32_t x, int32_t y, OrderingTable* table, bool nested)
{
    const int32_t left = PRM_regs.originx + instance->screenx + x;
    const int32_t top = PRM_regs.originy + instance->screeny + y;
    PRM_walk(
        instance, prim, nested,
        [&](const uint8_t* command) {
            if (command[0] & PRM_CMDTEXT)
                PRM_drawtext(instance, command);
            else if ((command[0] & PRM_SHAPEMASK) == PRM_CMDPICTURE)
                PRM_queuepicture(instance, command, left + BYTES_les16(command + 1), top + BYTES_les16(command + 3),
                                 table);
        },
        [&](const SubPrim* sub) { prmLayoutWalk(instance, sub, sub->x, sub->y, table, true); });
}

void prmDrawQueuedPicture(void* packed)
{
    const auto value = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(packed));
    const PrmPictureTable* pictures = PRM_globalpictures;
    const uint64_t number = value >> 32 & 0xFFFF;
    // The table is checked again because it may have changed between queueing and drawing. The
    // number counts from one, so zero means no picture.
    if (!number || !pictures || !pictures->pictures || number > pictures->count) return;
    DisplayObject* picture = pictures->pictures[number - 1];
    if (!picture) return;
    // Copied, not referenced, since the position is overwritten below and has to be put back for
    // later uses of the picture.
    const PicturePosition own = *PIC_getposition(picture);
    // The 16-bit casts bring back the sign: 0xFFFB becomes -5.
    int32_t x = static_cast<int16_t>(value >> 16 & 0xFFFF), y = static_cast<int16_t>(value & 0xFFFF);
    if (value & PRM_QUEUEDOWNPOSITION) x += own.x, y += own.y;
    PIC_setposition(picture, static_cast<int16_t>(x), static_cast<int16_t>(y));
    PIC_drawcallback(picture);
    PIC_setposition(picture, own.x, own.y);
}

// Returns false when commands were left out. The count is shared with the nested calls, so the
// limit covers the object and its sub-prims together.
bool prmCollectPrims(PrmInstance* instance, const SubPrim* prim, int32_t x, int32_t y, bool nested, PrmPrimitive* list,
                     uint32_t* count)
{
    const int32_t left = PRM_regs.originx + instance->screenx + x;
    const int32_t top = PRM_regs.originy + instance->screeny + y;
    // The colours in force carry over from command to command, into and out
    // of sub-prims; each object's walk starts from black.
    static SoftRgb colours[4];
    // A nested call must not reset these, or a sub-prim's kept colours would turn black.
    if (!nested) std::fill(std::begin(colours), std::end(colours), SoftRgb{0, 0, 0});
    bool complete = true;
    PRM_walk(
        instance, prim, nested,
        [&](const uint8_t* command) {
            if ((command[0] & PRM_CMDTEXT) || !PRM_shapecolours(command[0] & PRM_SHAPEMASK)) return;
            // The walk carries on after the list is full but adds nothing, so the earliest
            // commands are the ones kept.
            if (*count >= SW_PRMPRIMITIVES) {
                complete = false;
                return;
            }
            PRM_collect(command, left, top, colours, &list[(*count)++]);
        },
        [&](const SubPrim* sub) { complete &= prmCollectPrims(instance, sub, sub->x, sub->y, true, list, count); });
    return complete;
}

// A callback receives just the object, so the depth is fixed by which of the two routines
// prmDrawObject registers.
void prmDrawPrims8(void* object)
{
    PRM_drawprims(object, false);
}

void prmDrawPrims16(void* object)
{
    PRM_drawprims(object, true);
}
