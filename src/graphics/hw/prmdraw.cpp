// pigskin3d's prm draw: the type's draw operation hangs a callback on layer 3
// that runs the prim's command stream into the ordering table: shapes as
// packets, sub-prims, pictures drawn at once and texts.
#include "graphics/framepool.h"
#include "graphics/hw/ordertable.h"
#include "graphics/objtypes.h"
#include "graphics/picture.h"
#include "graphics/prmint.h"
#include "scene/view.h"

#include <algorithm>
#include <cstdint>

namespace {

// How a shape's colours go into its packet.
enum PrmFill : uint8_t {
    FILL_NONE,
    FILL_FLAT,        // first, alpha 255
    FILL_FLATHALF,    // first halved, alpha 128
    FILL_FIRSTSOLID,  // first alpha 255, second alpha 0
    FILL_SECONDSOLID, // second alpha 255, first alpha 0
    FILL_SECONDCLEAR, // second alpha 0, first alpha 255
    FILL_BOTH,        // first, second, alpha 255
    FILL_FOUR,        // four colours, alpha 255
    FILL_FOURHALF,    // four colours halved, alpha 128
};

// The colours count drives parsing as well as drawing: it decides how many colour bytes are read
// before the corners, so a wrong count would shift every corner that follows in the command.
struct PrmShape {
    uint8_t packet;
    uint8_t colours; // colours the command carries
    PrmFill fill;
};

// By shape code; codes 16-31 are the same shapes given by four corners.
constexpr PrmShape PRM_shapes[16] = {
    {PACKET_FLATQUAD, 1, FILL_FLAT},
    {PACKET_SHADEDQUADVALPHA, 2, FILL_FIRSTSOLID},
    {PACKET_SHADEDQUADHALPHA, 2, FILL_FIRSTSOLID},
    {PACKET_SHADEDQUADHALPHA, 2, FILL_SECONDSOLID},
    {PACKET_SHADEDQUADVALPHA, 2, FILL_SECONDCLEAR},
    {PACKET_FLATQUAD2, 1, FILL_FLATHALF},
    {PACKET_SHADEDQUADV, 2, FILL_BOTH},
    {PACKET_SHADEDQUADH, 2, FILL_BOTH},
    {PACKET_SHADEDQUADH, 2, FILL_BOTH},
    {PACKET_SHADEDQUADV, 2, FILL_BOTH},
    {PACKET_GOURAUDQUADCROSSED, 4, FILL_FOUR},
    {PACKET_GOURAUDQUAD, 4, FILL_FOURHALF},
    {0, 0, FILL_NONE},
    {0, 0, FILL_NONE},
    {0, 0, FILL_NONE},
    {0, 0, FILL_NONE},
};

// Maps a code to its table row. Codes 16 to 25 use rows 0 to 9, but 26 uses row 11 and 29 uses row
// 10, so subtracting 16 is not enough for those two. Codes without a shape get FILL_NONE, which
// makes the caller draw nothing.
const PrmShape& PRM_shape(uint32_t code)
{
    // Static because the function returns a reference to it.
    static constexpr PrmShape none = {0, 0, FILL_NONE};
    switch (code) {
    case 16:
    case 17:
    case 18:
    case 19:
    case 20:
    case 21:
    case 22:
    case 23:
    case 24:
    case 25:
        return PRM_shapes[code - 16];
    case 26:
        return PRM_shapes[11];
    case 29:
        return PRM_shapes[10];
    default:
        return code < 12 ? PRM_shapes[code] : none;
    }
}

// Works on a copy, so the colour registers keep their full values for later commands that reuse
// them. Halved with alpha 128, (200, 100, 51) becomes (100, 50, 25, 128).
PacketColour PRM_colour(PacketColour colour, uint8_t alpha, bool halve)
{
    if (halve) {
        colour.red >>= 1;
        colour.green >>= 1;
        colour.blue >>= 1;
    }
    colour.alpha = alpha;
    return colour;
}

// The stream carries no alpha; the 0 is a placeholder until PRM_colour sets the value the fill
// needs.
PacketColour PRM_readcolour(const uint8_t* p)
{
    return {p[0], p[1], p[2], 0};
}

// A screen coordinate in 16.16 fixed point; corners far off the screen are
// held at the edge of the range rather than wrapped onto it.
int32_t PRM_fixed(int64_t pixels)
{
    // Whole pixels from -32768 to 32767 fit. 40000 * 65536 is 2621440000, which is past INT32_MAX
    // and is held there; the product must be 64-bit for the clamp to see it.
    return static_cast<int32_t>(std::clamp<int64_t>(pixels * 65536, INT32_MIN, INT32_MAX));
}

// One drawing command: colours into the registers, corners, the packet.
void PRM_shapecommand(const SubPrim* prim, const uint8_t* command, int32_t left, int32_t top)
{
    uint32_t code = command[0] & PRM_SHAPEMASK;
    const PrmShape& shape = PRM_shape(code);
    // Leaves before the registers are touched, so a code without a shape cannot change the colours
    // that later commands keep.
    if (shape.fill == FILL_NONE) return;
    PacketColour* colours = PRM_regs.colours;
    const uint8_t* p = command + 1;
    // A kept colour takes no bytes in the stream, so p moves only when a colour is read. The
    // register then still holds what an earlier command left, possibly one from another prim, as
    // nothing here resets it between prims.
    if (!(command[0] & PRM_KEEPFIRST)) {
        colours[0] = PRM_readcolour(p);
        p += 3;
    }
    if (shape.colours >= 2 && !(command[0] & PRM_KEEPSECOND)) {
        colours[1] = PRM_readcolour(p);
        p += 3;
    }
    // The third and fourth colours have no keep bit and are read each time. With nothing kept,
    // code 10 reads 1 + 12 + 8 = 21 bytes and code 29, with four corners, 1 + 12 + 16 = 29.
    if (shape.colours == 4) {
        colours[2] = PRM_readcolour(p);
        colours[3] = PRM_readcolour(p + 3);
        p += 6;
    }
    int32_t x[4], y[4];
    // Low codes store only left, top, right, bottom: 10, 20, 30, 40 gives the corners (10,20),
    // (30,20), (30,40), (10,40). The higher codes store an x, y pair for each corner in packet
    // order.
    if (code < 16) {
        int32_t l = BYTES_les16(p), t = BYTES_les16(p + 2);
        int32_t r = BYTES_les16(p + 4), b = BYTES_les16(p + 6);
        x[0] = l, y[0] = t, x[1] = r, y[1] = t, x[2] = r, y[2] = b, x[3] = l, y[3] = b;
    } else {
        for (int i = 0; i < 4; i++) {
            x[i] = BYTES_les16(p + 4 * i);
            y[i] = BYTES_les16(p + 4 * i + 2);
        }
    }
    RenderPacket* packet = RENDER_allocpacket(PRM_regs.table, shape.packet);
    // The corners are written through PacketQuad whatever the packet type, which relies on the
    // shaded and gouraud quads having their points at the same offset.
    PacketPoint* points = reinterpret_cast<PacketQuad*>(packet)->points;
    for (int i = 0; i < 4; i++)
        points[i] = {PRM_fixed(left + int64_t{x[i]}), PRM_fixed(top + int64_t{y[i]}), PRM_CORNERDEPTH};
    switch (shape.fill) {
    case FILL_FLAT:
    case FILL_FLATHALF:
        reinterpret_cast<PacketQuad*>(packet)->colour =
            shape.fill == FILL_FLAT ? PRM_colour(colours[0], 255, false) : PRM_colour(colours[0], 128, true);
        break;
    case FILL_FOUR:
    case FILL_FOURHALF:
        for (int i = 0; i < 4; i++)
            reinterpret_cast<PacketGouraudQuad*>(packet)->colours[i] =
                shape.fill == FILL_FOUR ? PRM_colour(colours[i], 255, false) : PRM_colour(colours[i], 128, true);
        break;
    default: {
        PacketColour* out = reinterpret_cast<PacketShadedQuad*>(packet)->colours;
        switch (shape.fill) {
        case FILL_FIRSTSOLID:
            out[0] = PRM_colour(colours[0], 255, false), out[1] = PRM_colour(colours[1], 0, false);
            break;
        case FILL_SECONDSOLID:
            out[0] = PRM_colour(colours[1], 255, false), out[1] = PRM_colour(colours[0], 0, false);
            break;
        // The same colour and alpha pairs as FILL_FIRSTSOLID with the two packet slots exchanged,
        // so the fade runs the other way.
        case FILL_SECONDCLEAR:
            out[0] = PRM_colour(colours[1], 0, false), out[1] = PRM_colour(colours[0], 255, false);
            break;
        default:
            out[0] = PRM_colour(colours[0], 255, false), out[1] = PRM_colour(colours[1], 255, false);
            break;
        }
    }
    }
    // The depth is that of the prim being run, so a sub-prim's shapes are inserted at its own
    // depth and not at the object's.
    RENDER_insert(PRM_regs.table, packet, static_cast<uint32_t>(static_cast<int32_t>(prim->depth)));
}

// Command 15: a picture of the global table drawn at once at the command's place.
void PRM_picturecommand(const PrmInstance* instance, const uint8_t* command, int32_t left, int32_t top)
{
    const PrmPictureTable* table = PRM_globalpictures;
    uint32_t index = command[5];
    if (!table || index >= table->count || !table->pictures || !table->pictures[index]) return;
    DisplayObject* picture = table->pictures[index];
    // Uses the object's depth even when the command belongs to a sub-prim. Unlike the position,
    // the depth is not put back afterwards.
    if (instance->head.flags & PRM_PICTUREDEPTH) PIC_setdepth(picture, instance->head.depth);
    // Copied by value, because the picture's position is overwritten below and must be restored
    // from this.
    PicturePosition own = *PIC_getposition(picture);
    int32_t x = left + BYTES_les16(command + 1);
    int32_t y = top + BYTES_les16(command + 3);
    // With left 100, a command x of 20 and an own x of 5, the picture is placed at 125 when
    // relative and at 120 otherwise.
    if (instance->head.flags & PRM_PICTURERELATIVE) x += own.x, y += own.y;
    PIC_setposition(picture, static_cast<int16_t>(x), static_cast<int16_t>(y));
    // Called directly and not queued through PIC_draw: a queued callback would run after the
    // position is restored and draw the picture in the wrong place.
    PIC_drawcallback(picture);
    PIC_setposition(picture, own.x, own.y);
}

void PRM_drawthunk(void* object)
{
    PRM_drawcallback(static_cast<DisplayObject*>(object));
}

} // namespace

// Only queues the work; the stream is read when the callback runs, so the object must still exist
// then.
void PRM_draw(DisplayObject* object, OrderingTable* table)
{
    RENDER_adddrawcallback(table, PRM_drawthunk, object, 3);
}

// Runs one prim's stream; the object's own head is run first, and its sub-prims come back through
// here with their offsets. It needs the table and origin that PRM_drawcallback puts in PRM_regs.
void PRM_run(PrmInstance* instance, const SubPrim* prim, int32_t px, int32_t py, bool nested)
{
    if (!(prim->flags & PRM_VISIBLE) || !prim->stream) return;
    int32_t left = PRM_regs.originx + px + instance->screenx;
    int32_t top = PRM_regs.originy + py + instance->screeny;
    uint32_t counter = 0;
    for (uint32_t at = PRM_STREAMSKIP, length; at < prim->streambytes; at += length) {
        const uint8_t* command = prim->stream + at;
        length = PRM_commandbytes(command, prim->streambytes - at);
        // A zero length would never advance the position, so it ends the stream.
        if (!length) break;
        // Tested before the shape bits, so the low bits of a text command are not taken for a
        // shape code.
        if (command[0] & PRM_CMDTEXT) {
            PRM_drawtext(instance, command);
            continue;
        }
        switch (command[0] & PRM_SHAPEMASK) {
        case PRM_CMDSUBPRIM:
            // Sub-prims are one level deep: a sub-prim's own command 12 would
            // run the object's sub-prims again, without end.
            if (!nested && counter < instance->subprimcount) {
                // Sub-prims are taken in array order, one for each command. A hidden one still
                // uses up its turn, since visibility is tested inside PRM_run; skipping it here
                // would pair later commands with the wrong sub-prims.
                const SubPrim* sub = &instance->subprims[counter++];
                PRM_run(instance, sub, sub->x, sub->y, true);
            }
            break;
        case PRM_CMDPICTURE:
            PRM_picturecommand(instance, command, left, top);
            break;
        case PRM_CMDTEXTBOX:
            break;
        default:
            PRM_shapecommand(prim, command, left, top);
            break;
        }
    }
}

void PRM_drawcallback(DisplayObject* object)
{
    // Returning here leaves the recorded position alone, so a move made meanwhile still reaches
    // the children at the next draw.
    if (!VIEW_current || !VIEW_current->table) return;
    PrmInstance* instance = PRM_instance(object);
    PRM_regs.table = VIEW_current->table;
    PRM_regs.originx = object->x;
    PRM_regs.originy = object->y;
    // The head holds the position of the last draw, so children move by the difference: from x 100
    // to 110 they shift by 10. Before the first run there is no such position to compare with,
    // hence the PRM_BUILT test.
    if ((instance->head.flags & PRM_BUILT) && (object->x != instance->head.x || object->y != instance->head.y))
        PRM_movechildren(instance, object->x - instance->head.x, object->y - instance->head.y);
    PRM_run(instance, &instance->head, 0, 0, false);
    OBJ_drawlayer(instance->children, PRM_regs.table);
    instance->head.flags |= PRM_BUILT;
    // Recorded only after the move above has used the old values; stored earlier, the difference
    // would be zero and the children would stay behind.
    instance->head.x = static_cast<int16_t>(object->x);
    instance->head.y = static_cast<int16_t>(object->y);
}
