// pigskinsw's draw of prm objects (display type 1): the layout walk places
// texts, walks sub-prims and queues pictures; a callback on the prm's bucket
// collects the stream's shapes into the primitive list and draws them with
// this program's fillers, the first command of the stream on top.
#pragma once

#include "softbuild/fill.h"

#include <cstdint>

struct DisplayObject;
struct OrderingTable;
struct PrmInstance;
struct SubPrim;

// Drawing commands one prm object draws; the rest are skipped, reported
// once for the object.
constexpr uint32_t SW_PRMPRIMITIVES = 1024;

struct PrmPrimitive {
    uint8_t command;       // the command byte: its low five bits are the kind
    SoftRgb colours[4];    // the colours in force, those the kind reads
    SoftVertex corners[4]; // p0 to p3 on the screen (u and v unused)
};

// The type's draw operation.
void prmDrawObject(DisplayObject* object, OrderingTable* table);
// The first walk, from PRM_regs' origin (the object's position) and the
// offsets: texts placed, sub-prims walked, pictures queued on the
// table.  Sub-prims are one level deep (nested set for a sub-prim).
void prmLayoutWalk(PrmInstance* instance, const SubPrim* prim, int32_t x, int32_t y, OrderingTable* table, bool nested);
// The draw callback of a queued picture: global picture number + 1 in bits
// 32 to 47, the whole 16-bit x and y in bits 16 to 31 and 0 to 15, bit 48
// set when the picture is placed from its own position.
void prmDrawQueuedPicture(void* packed);
// The second walk: appends the stream's shapes, with the object's position
// (PRM_regs' origin) and the offsets added, to list from *count on (at most SW_PRMPRIMITIVES); false when some were
// left out.
bool prmCollectPrims(PrmInstance* instance, const SubPrim* prim, int32_t x, int32_t y, bool nested, PrmPrimitive* list,
                     uint32_t* count);
// Draw callbacks: the object's primitives through the 8-bit or 16-bit
// fillers.
void prmDrawPrims8(void* object);
void prmDrawPrims16(void* object);
