// The prm layer: prim sets (small programs of 2D drawing commands kept in an
// archive entry), prm objects (display type 1) that run a prim every frame,
// their sub-prims, items, overrides and string slots, and prm strings
// (display type 2).
#pragma once

#include "graphics/object.h"
#include "platform/archive.h"

#include <cstdint>

struct OrderingTable;

constexpr uint32_t PRM_TYPE = 1;       // display-object type of a prm object
constexpr uint32_t PRM_STRINGTYPE = 2; // display-object type of a prm string

constexpr uint32_t PRM_STACKSIZE = 32;         // prm objects that can be stacked at once
constexpr uint32_t PRM_TAG = 0x50474350;       // 'PCGP' read as a little-endian word
constexpr uint16_t PRM_ALTERNATE = 0x8000;     // reference bit: the alternate set
constexpr int32_t PRM_ALTENTRY = 62;           // entry of the alternate set in the main set's archive
constexpr uint32_t PRM_ITEMBYTES = 10;         // one item of an item table
constexpr uint32_t PRM_STREAMSKIP = 4;         // unread bytes at the head of a command stream
constexpr uint32_t PRM_ITEMTABLESKIP = 4;      // unread bytes at the head of an item table
constexpr uint8_t PRM_END = 255;               // ends a command stream
constexpr uint16_t PRM_KEYNEEDSOVERRIDE = 100; // items from this key on are placed only when enabled

// 'PCGP' block layout.
constexpr uint32_t PRM_BLOCKSTREAM = 4;
constexpr uint32_t PRM_BLOCKITEMS = 8;
constexpr uint32_t PRM_BLOCKBYTES = 12;

// Command codes (the first byte of a command) that are not drawing shapes.
constexpr uint8_t PRM_CMDSUBPRIM = 12;
constexpr uint8_t PRM_CMDPICTURE = 15;
constexpr uint8_t PRM_CMDTEXTBOX = 30;
constexpr uint8_t PRM_CMDTEXT = 0x80;
// Drawing-command bits.
constexpr uint8_t PRM_SHAPEMASK = 0x1F;
constexpr uint8_t PRM_KEEPSECOND = 0x20; // no second colour follows
constexpr uint8_t PRM_KEEPFIRST = 0x40;  // no first colour follows
// Text-command bits.
constexpr uint8_t PRM_TEXTSTYLE = 0x03;
constexpr uint8_t PRM_TEXTSOURCE = 0x0C;
constexpr uint8_t PRM_TEXTINLINE = 0x00;
constexpr uint8_t PRM_TEXTGLOBAL = 0x04;
constexpr uint8_t PRM_TEXTOWN = 0x08;
constexpr uint8_t PRM_TEXTNONE = 0x0C;
constexpr uint8_t PRM_TEXTCOLOURSET = 0x10;
constexpr uint8_t PRM_TEXTCENTRE = 0x20;
constexpr uint8_t PRM_TEXTRIGHT = 0x40;

// Prm object flags.
constexpr uint8_t PRM_BUILT = 0x01;
constexpr uint8_t PRM_VISIBLE = 0x02;
constexpr uint8_t PRM_PICTUREDEPTH = 0x04;    // command-15 pictures take the object's depth
constexpr uint8_t PRM_PICTURERELATIVE = 0x08; // command-15 pictures are placed from their own position

// Slot flags.
constexpr uint8_t PRM_SLOTPICTURE = 0x80; // the slot's text picture exists
constexpr uint8_t PRM_SLOTCHANGED = 0x40; // re-place and recolour the picture at the next draw
constexpr uint8_t PRM_SLOTCOLOURED = 0x20;
constexpr uint8_t PRM_SLOTCOLOURSET = 0x0F;

// Depth of every corner a prim draws (16.16: 600.0).
constexpr int32_t PRM_CORNERDEPTH = 600 << 16;

// A table of text pointers: slots 1..count.  The prm layer reads the texts
// each time a slot's text picture is made.
struct PrmStringTable {
    uint32_t count = 0;
    const char** texts = nullptr; // texts[slot - 1], null for an empty slot
};

// The pictures command 15 draws: index n selects pictures[n].
struct PrmPictureTable {
    uint32_t count = 0;
    DisplayObject** pictures = nullptr; // null entries draw nothing
};

struct DragItem;

// The pointer routines installed on an item: (group reference, item key, the
// record's user value), and the drag routines (group reference, item key,
// the drag item).
using PrimItemRoutine = int32_t (*)(int32_t reference, int32_t key, intptr_t value);
using PrimDragRoutine = int32_t (*)(int32_t reference, int32_t key, DragItem* item);

// Per item of a prim: what the pointer's users install on it.  The prm layer
// only copies these records and tests the enabled bit.
struct PrimOverride {
    const uint8_t* item = nullptr;         // the item's rectangle record {key, x, y, width, height} in the prim set
    DragItem* drag = nullptr;              // the drag item the item starts or accepts
    PrimItemRoutine enter = nullptr;       // on entering, and every tick with PRM_ITEMSTAY
    PrimItemRoutine leave = nullptr;       //
    PrimItemRoutine press = nullptr;       //
    PrimItemRoutine secondpress = nullptr; // a second press of button 1 soon after the first
    PrimDragRoutine drop = nullptr;        // on a drop target
    int32_t flags = 0;                     // PRM_OVERRIDEENABLED, PRM_ITEM*
    intptr_t value = 0;                    // the user value
};
constexpr int32_t PRM_OVERRIDEENABLED = 0x01; // a key-100 item is placed
constexpr int32_t PRM_ITEMSTAY = 0x02;        // the enter routine runs every tick the pointer stays
constexpr int32_t PRM_ITEMENABLED = 0x04;     // enabled by itself
constexpr int32_t PRM_ITEMBUTTON2 = 0x08;     // reacts to button 2 instead of button 1
constexpr int32_t PRM_ITEMDRAGSOURCE = 0x10;
constexpr int32_t PRM_ITEMDROPTARGET = 0x20;

// The rectangle record of an item: 16-bit fields.
constexpr uint32_t PRM_ITEMKEY = 0;
constexpr uint32_t PRM_ITEMX = 2; // relative to the item group's screen position
constexpr uint32_t PRM_ITEMY = 4;
constexpr uint32_t PRM_ITEMWIDTH = 6;
constexpr uint32_t PRM_ITEMHEIGHT = 8;

struct SubPrim {
    uint16_t prim; // PRM_ALTERNATE + 8 x the command's prim number
    uint8_t reference;
    uint8_t flags; // PRM_VISIBLE (and for the object PRM_BUILT, PRM_PICTUREDEPTH, PRM_PICTURERELATIVE)
    int16_t x, y;  // offsets from the prm object
    int16_t depth;
    uint16_t spare;
    const uint8_t* stream; // null when the prim could not be had: draws nothing
    uint32_t streambytes;  // checked length, end byte included
    PrimOverride* overrides;
    uint16_t itemcount;
};

// The create record of a prm object (display type 1).
struct PrmCreate {
    uint16_t prim = 0;
    const PrmStringTable* strings = nullptr;
    const PrmPictureTable* pictures = nullptr;
    int32_t unused = 0;
    int16_t depth = 0;
};

// The instance data of a prm object.  An in-memory record only.  It begins
// with the fields a sub-prim has, so that sub-prim index -1 can stand for the
// object itself; there x and y are the object's position at the last draw.
struct PrmInstance {
    SubPrim head; // reference 255; depth: create depth + 2, the bucket of every packet
    uint32_t subprimcount;
    SubPrim* subprims;
    uint32_t stackindex;
    const PrmStringTable* strings;
    const PrmPictureTable* pictures;
    DisplayLayer* children;  // the object's text pictures: childlayer
    DisplayLayer childlayer; // kept out of the layer list, so only its object destroys it
    uint8_t* ownflags;       // ownslots + 1 bytes
    uint8_t* globalflags;    // globalslots + 1 bytes
    DisplayObject** globalpictures;
    DisplayObject** ownpictures;
    uint32_t ownslots, globalslots;
    int16_t screenx, screeny; // centres 640 x 480 layouts
    DisplayObject* object;    // the display object that owns this instance
};

// Display type 2: recolours entries 0-15 of a picture every frame.
struct PrmStringInstance {
    DisplayObject* picture;
    uint16_t words[2];
    const uint16_t* colours; // 16 entries, 5-5-5 with red in the low bits
};
using PrmStringCreate = PrmStringInstance;

// What prmSaveStack keeps.
struct PrmSavedStack;

inline PrmInstance* PRM_instance(DisplayObject* object)
{
    return static_cast<PrmInstance*>(object->instance);
}

// ---- prim sets ---------------------------------------------------------------------

// Pins the entry as the main set (releasing the previous one), clears the
// global string and picture tables and, when no alternate set is loaded, pins
// entry 62 of the same archive as the alternate set.  The set, or null.
const uint8_t* prmLoadPrims(ArchiveHandle archive, int32_t entry);
const uint8_t* prmLoadAltPrims(ArchiveHandle archive, int32_t entry);
// 1 while a main prim set is loaded, else 0.
int32_t prmPrimsLoaded();
void prmFreePrims();

// The data a reference selects (a 'PCGP' block or a bare stream), or null.
const uint8_t* prmGetPrimData(uint16_t prim);
// The prim's command stream, or null when the reference or the prim is bad.
const uint8_t* prmGetPrim(uint16_t prim);
// The checked bytes of a prim's stream (end byte included); 0 with a null stream.
uint32_t PRM_primbytes(uint16_t prim);
// The item table (4 unread bytes, 16-bit count, items); an empty default for
// a prim without a 'PCGP' block or with a bad one.
const uint8_t* prmGetItemTable(uint16_t prim);
const uint8_t* prmGetItems(uint16_t prim);
uint16_t PRM_itemcount(uint16_t prim);
// The key of an item (its first 16 bits).
uint16_t PRM_itemkey(const uint8_t* item);

// ---- the prm stack and global tables --------------------------------------------------

PrmSavedStack* prmSaveStack();
void prmRestoreStack(PrmSavedStack* saved);
void prmSetGlobalStrings(const PrmStringTable* strings);
int32_t prmGetStackCount();
PrmInstance* prmGetStackObject(int32_t index);
// The pointer keys its hotspots by prm stack index: when PRM_destroy frees a
// place it asks the pointer to drop that index's hotspots (newindex -1) and to
// re-key the top object's, moved into the freed place.  Set by
// input/mousespots.cpp; null, there are no hotspots to re-key.
extern int32_t (*PRM_hotspothook)(int32_t index, int32_t newindex);
// The previous table.
const PrmPictureTable* prmSetGlobalPictures(const PrmPictureTable* pictures);
void prmSetTextFonts(int32_t style0, int32_t style1, int32_t style2, int32_t style3);
// The font slot text of the style (0-3, PRM_TEXTSTYLE) is drawn in.
int32_t prmGetTextFont(int32_t style);

// ---- prm objects --------------------------------------------------------------------

void prmSetObjectStrings(DisplayObject* object, const PrmStringTable* strings);
PrmInstance* prmSetObjectPictures(DisplayObject* object, const PrmPictureTable* pictures);
void prmSetPrim(DisplayObject* object, uint16_t prim);
void prmRefresh(DisplayObject* object);
PrmInstance* prmSetScreenOffset(DisplayObject* object, int16_t x, int16_t y);
void prmGetScreenOffset(DisplayObject* object, int16_t* x, int16_t* y);
void prmSetFlags(DisplayObject* object, uint8_t bits);

// Sub-prims: index or reference -1 gives the object itself (its head); null
// when out of range or absent.
SubPrim* prmGetSubPrim(PrmInstance* instance, int32_t index);
SubPrim* prmFindSubPrim(PrmInstance* instance, int32_t reference);
// y << 16 | x: the object's position plus the sub-prim's offsets.
int32_t prmGetSubPrimPosition(PrmInstance* instance, int32_t reference);
// Sets the offsets that put the sub-prim at the absolute position (for -1,
// moves the object); null, reported, when there is no such sub-prim.
SubPrim* prmSetSubPrimPosition(PrmInstance* instance, int32_t reference, int32_t position);
// Calls the routine for the sub-prims from the last while it returns above 0,
// then for the object (index -1); the last result.
using PrmSubPrimRoutine = int32_t (*)(uint16_t prim, int32_t index, intptr_t user);
int32_t prmForEachSubPrim(PrmInstance* instance, PrmSubPrimRoutine routine, intptr_t user);
// y << 16 | x of an item with the screen offset; 0 for a key of 100 or more
// whose item is missing or whose override is not enabled.
int32_t prmGetItemPosition(PrmInstance* instance, int32_t reference, int32_t key);
// y << 16 | x of an item group (the object for -1) with the screen offset.
int32_t prmGetGroupPosition(PrmInstance* instance, int32_t reference);

// Item groups: the sub-prims from the last to the first, then the object
// itself (group -1).  For one object, or for every stacked object from the
// top of the stack down.
using PrmGroupRoutine = void (*)(PrmInstance* instance, int32_t group, void* user);
void prmForEachGroup(PrmInstance* instance, PrmGroupRoutine routine, void* user);
void prmForEachStackGroup(PrmGroupRoutine routine, void* user);
// A copy, in the layer, of the first picture the item group's stream places
// (command 15 through the global picture table), at that place; null when
// the group places none.
DisplayObject* prmMakeGroupImage(PrmInstance* instance, int32_t reference, DisplayLayer* layer);

// Overrides, on the object (its head) or on a sub-prim.
PrimOverride* prmClearOverride(PrimOverride* record);
void prmSetOverride(SubPrim* prim, int32_t index, const PrimOverride* record);
// The item's override, or null when no item has the key.
PrimOverride* prmSetOverrideByKey(SubPrim* prim, int32_t key, const PrimOverride* record);

// String slots.
void prmReleaseSlot(DisplayObject* object, int32_t slot);
void prmReleaseGlobalSlot(DisplayObject* object, int32_t slot);
void prmReleaseGlobalSlotAll(int32_t slot);
void prmSetSlotColour(DisplayObject* object, int32_t slot, int32_t colourset);
void prmSetGlobalSlotColour(DisplayObject* object, int32_t slot, int32_t colourset);
void prmMoveSlot(DisplayObject* object, int32_t from, int32_t to, int32_t global);
void prmMoveSlots(DisplayObject* object, int32_t from, int32_t to, int32_t count, int32_t global);
// The address of the slot's text pointer (own table, or the global table for
// a null object); null for a slot outside the table.
const char** prmGetSlotText(DisplayObject* object, int32_t slot);
// 0 with the own slot picture's position in xy[0], xy[1]; 1 (reported) when it has none.
int32_t prmLStringGetPosition(DisplayObject* object, int32_t slot, int32_t* xy);
DisplayObject* prmHook(DisplayObject* picture, int32_t count);

// ---- drawing ------------------------------------------------------------------------

// Registered by PRM_draw on layer 3 of the ordering table.
void PRM_drawcallback(DisplayObject* object);
// One text command of the stream at command; the current table and origin.
void PRM_drawtext(PrmInstance* instance, const uint8_t* command);
// The length of the command at command with bytes left in the stream; 0 when it
// does not fit (or is the end byte).
uint32_t PRM_commandbytes(const uint8_t* command, uint32_t left);
