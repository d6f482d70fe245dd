// What the files of the prm layer share among themselves: the loaded prim
// sets, the prm stack, the global tables and the interpreter's registers.
#pragma once

#include "graphics/packet.h"
#include "graphics/prm.h"
#include "platform/bytes.h"

#include <cstdint>

struct OrderingTable;

// One loaded prim set: a pinned archive entry.
struct PrimSet {
    ArchiveHandle archive = ARC_NONE;
    int32_t entry = -1;
    const uint8_t* data = nullptr;
    uint32_t size = 0;
    bool told = false; // a damaged prim of the set was told once
};

// A prim a reference selects, checked against its set.
struct PrimView {
    const uint8_t* data = nullptr; // block or bare stream
    const uint8_t* stream = nullptr;
    uint32_t streambytes = 0;
    const uint8_t* itemtable = nullptr; // null: no items
    uint16_t itemcount = 0;
};

extern PrimSet PRM_mainset, PRM_altset;
extern DisplayObject* PRM_stack[PRM_STACKSIZE];
extern uint32_t PRM_stackcount;
extern const PrmStringTable* PRM_globalstrings;
extern const PrmPictureTable* PRM_globalpictures;
extern int32_t PRM_fonts[4];

// The interpreter's registers.
struct PrmRegisters {
    PacketColour colours[4];
    int32_t originx, originy;
    int32_t textx, texty;
    OrderingTable* table; // where the prim being run draws
};
extern PrmRegisters PRM_regs;

// False (reported under who) when the reference, its block, its item table or
// its command stream does not fit in its set.
bool PRM_resolve(uint16_t prim, PrimView* view, const char* who);
// Overrides for the items of a prim, each pointing at its item; null without items.
PrimOverride* PRM_makeoverrides(const PrimView& view);
// The sub-prim array of an object from its stream: count and array (null without any).
void PRM_buildsubprims(PrmInstance* instance);
void PRM_freesubprims(PrmInstance* instance);
// The slot arrays of the object's own and the global table.
void PRM_makeownslots(PrmInstance* instance);
void PRM_makeglobalslots(PrmInstance* instance);
void PRM_freeownslots(PrmInstance* instance);
void PRM_freeglobalslots(PrmInstance* instance);
// Colours a drawing command of the code (command byte & PRM_SHAPEMASK)
// reads: 1, 2 or 4; 0 for a code that is not a drawing shape.
uint32_t PRM_shapecolours(uint32_t code);
// Moves every text picture of the object by (dx, dy).
void PRM_movechildren(PrmInstance* instance, int32_t dx, int32_t dy);
// Runs a stream (object or sub-prim head) at position (px, py).
void PRM_run(PrmInstance* instance, const SubPrim* prim, int32_t px, int32_t py, bool nested);
// Gives a text picture to the root layer, to be destroyed after the frame.
void PRM_discard(PrmInstance* instance, DisplayObject* picture);
