// On-field cursors, labels and receiver icons: a coloured marker under each
// human controller's player and one under the ball carrier, the edge
// pointers toward them, name, number or position labels, the icons over the
// receivers that show their throw buttons, and the landing marker of a ball
// in flight.
#pragma once

#include "platform/archive.h"

#include <cstdint>

struct DisplayLayer;
struct DisplayObject;

constexpr uint32_t USER_CURSORS = 9; // 0..7 by list position, 8 the carrier
constexpr uint32_t USER_CARRIERCURSOR = 8;
constexpr uint32_t USER_POINTERS = 8;
constexpr uint32_t USER_LABELS = 14; // 0..8 the cursors', 9..13 the receivers'
constexpr uint32_t USER_ICONS = 5;
constexpr uint8_t USER_NOLABEL = 0xFF;

// The "holding.dat" entries of the labels and markers.
constexpr int32_t USER_LABELFONTENTRY = 69;
constexpr int32_t USER_LABELFONTDATAENTRY = 70;
constexpr int32_t USER_LABELPALETTEENTRY = 73; // 16 colours, 15-bit
// Ten palettes of 16 colours (15-bit), 32 bytes each: the icons' and the
// landing marker's, then one for each cursor (pigskin3d's entry; pigskinsw
// reads its own, BUILD_variant.cursorentry).
constexpr int32_t USER_MARKERPALETTEENTRY = 83;
constexpr int32_t USER_SWCURSORENTRY = 89;
constexpr uint32_t USER_PALETTEBYTES = 32;
constexpr uint32_t USER_MARKERPALETTES = 10;

// Sprite animations of the markers and icons.
constexpr uint16_t USER_ANIMICON = 256; // 256..264 the button glyphs
constexpr uint16_t USER_ANIMMARKER = 265;
constexpr uint16_t USER_ANIMARROW = 266;
constexpr uint16_t USER_ANIMCARRIER = 267;
constexpr uint16_t USER_ANIMLANDING = 268; // 268..271 by the ticks of flight left

// Label modes (others hide the labels).
constexpr int16_t USER_LABELNAME = 0;
constexpr int16_t USER_LABELNUMBER = 1;
constexpr int16_t USER_LABELPOSITION = 3;

struct UserMarkers {
    DisplayObject* cursors[USER_CURSORS];
    DisplayObject* pointers[USER_POINTERS];
    DisplayObject* arrows[2]; // the arrow shape and the plain marker
    DisplayObject* icons[USER_ICONS];
    DisplayObject* landing;
    DisplayObject* labelgroup;
    DisplayObject* labels[USER_LABELS];
    DisplayObject* namelabels[USER_ICONS + 1]; // receivers and passer on special plays
    uint8_t cursorids[USER_CURSORS];           // label id (team x 11 + slot) or USER_NOLABEL
    int16_t labelids[USER_LABELS];             // -1 none
    uint8_t iconslots[USER_ICONS];             // receiver slot of each icon
    uint8_t iconbuttons[USER_ICONS];           // the button number each shows
    uint16_t cursorshape[USER_CURSORS];        // current animation
    uint16_t landingshape;
    uint8_t colours[USER_CURSORS][3];      // each cursor's colour bytes
    uint8_t palettes[USER_MARKERPALETTES]; // figure palette slots of the cursor entry
    // pigskinsw: each colour slot's carrier cursor (the carrier cursor above
    // is one of them) and the controller each slot serves (USER_NOLABEL none).
    DisplayObject* slotcarriers[USER_CURSORS];
    uint8_t controllers[USER_CURSORS];
    uint8_t carrierid;     // the carrier's id, USER_NOLABEL none
    uint8_t carriercolour; // cursor whose colour the carrier cursor shows (8 default)
    uint8_t namelabelsmade;
    int16_t indicators; // 1 on
    int16_t labelmode;
    ArchiveHandle archive;
    uint16_t labelpalette[16];
};

extern UserMarkers USER_markers;
// The cursor colours by list position, then the carrier cursor's default.
extern const uint8_t USER_CURSORCOLOURS[USER_CURSORS][3];

// Game start: the cursors, pointers, arrows, icons and landing marker in the
// layer (the palettes from entry 83 of the open "holding.dat"), then the
// labels beside them (entries 69, 70 and 73).  Missing or short entries leave
// palette slot 0 and no label font.
void USER_createmarkers(DisplayLayer* layer);
void USER_createlabels();
DisplayLayer* USER_markerlayer();
// Forgets the objects (the layers free them).
void USER_freemarkers();

void USER_showindicators();
int32_t USER_hideindicators(int32_t value);
void USER_updatemarkers();
void USER_setlabelmode(int32_t mode);
void USER_clearlabels();
// The text of a label id in the label mode; false when the mode hides it.
bool USER_labeltext(int32_t id, int32_t mode, char* out, uint32_t size);

void USER_showreceivericons();
int32_t USER_removereceivericons(int32_t value);
void USER_receiverbuttons();
// Each program's own (onfield/hw, onfield/sw): the cursors of the active
// controllers by list position; the carrier cursor in the colour of cursor
// index (8 the default); a cursor's shape for a controller index (-1 none).
void USER_cursorcolours();
void USER_cursorcolour(int32_t index);
void USER_setplayercursor(int32_t cursor, int32_t controller);
// The shape a cursor takes: the arrow for a mouse steering outside the kick
// meter, else the plain marker (the carrier's for cursor 8).
uint16_t USER_cursorshape(int32_t cursor, int32_t controller);

// The per-frame routines of the objects.
void USER_cursorframe(DisplayObject* cursor);
void USER_pointerframe(DisplayObject* pointer);
void USER_landingframe(DisplayObject* marker);
void USER_iconframe(DisplayObject* icon);
