// Portrait slots, which read player portraits from "portrait.dat" in the
// background and show them in the current screen's object slots, and screen
// pictures, the menu screens' title pictures kept in "stpix.dat".
#pragma once

#include "graphics/picture.h"
#include "graphics/prm.h"
#include "platform/archive.h"
#include "platform/mode.h"

#include <cstdint>

struct Task;

constexpr uint32_t PIC_PORTRAITSLOTS = 2;
constexpr uint32_t PIC_PORTRAITBYTES = 0x7000;     // one slot's buffer: the largest portrait entry taken
constexpr uint32_t PIC_PORTRAITOBJECTSLOT = 34;    // slot n shows in object slot 34 + n
constexpr uint32_t PIC_PORTRAITDIRECTORY = 22584;  // directory bytes of "portrait.dat"
constexpr uint16_t PIC_PORTRAITFLAGS = 0x2000;     // picture flags of a portrait
constexpr uint16_t PIC_PORTRAITGAMEFLAGS = 0x2080; // the same while the game is on the field
constexpr int16_t PIC_PORTRAITDEPTH = 4;

// Slot status.
constexpr int16_t PIC_PORTRAITIDLE = 0;
constexpr int16_t PIC_PORTRAITREADING = -1;
constexpr int16_t PIC_PORTRAITREAD = 1;
constexpr int16_t PIC_PORTRAITSHOWN = 2;

struct PortraitSlot {
    uint8_t* buffer; // PIC_PORTRAITBYTES from heap 0
    Task* task;      // word 0: the slot number
    int16_t loaded;  // the entry whose read was started last, -1 none
    int16_t wanted;  // the entry the screen asked for last
    int16_t status;  // PIC_PORTRAITIDLE ...
    int16_t spare;
};

struct PortraitState {
    uint32_t count;
    ArchiveHandle archive;
    uint8_t openedhere; // "portrait.dat" was opened by the slots and is closed with them
    uint8_t active;
    PortraitSlot slots[PIC_PORTRAITSLOTS];
};

extern PortraitState PIC_portraits;

// Opens count (1 or 2) slots, and "portrait.dat" unless it is open already.
// Slots still open are closed first.
void PIC_openportraits(uint32_t count);
// Asks a slot to show a portrait entry.  While a read runs only the wish is
// noted; an entry larger than a slot's buffer is refused and the slot shows
// nothing.
void PIC_loadportraitslot(int32_t entry, uint32_t slot);
// Takes the portraits off the screen and frees the slots.
void PIC_closeportraits();
// The per-frame task of a slot: turns a finished read into the shown picture.
void PIC_portraittask(Task* task);
// What the pictures ask of the layers above them; the front end and the game
// flow set their parts from the files that hold the answers.  Null: no screen
// manager runs, no game runs.
struct PicScreenHooks {
    // The running screen's object slots while the front end runs or a screen
    // manager is active, else null.
    PrmPictureTable* (*screentable)();
    // Puts an entry of the selected archive into slot n of the running screen.
    void (*addobject)(int32_t picture, uint32_t n, uint32_t flags);
    // 1 while one of the game's on-field modes runs.
    int32_t (*ingame)(ModeRoutine mode);
};
extern PicScreenHooks PIC_screenhooks;

// The object-slot table the portraits go into: the running screen's while the
// front end runs or a screen manager is active, otherwise one of their own.
PrmPictureTable* PIC_portraittable();

constexpr uint32_t PIC_STPIXCOUNT = 40;
constexpr uint32_t PIC_STPIXDIRECTORY = 12; // "stpix.dat" holds one entry: the sub-archive

// Screen picture n is entry PIC_stpixentries[n] of the sub-archive.
extern const int32_t PIC_stpixentries[PIC_STPIXCOUNT];

// Opens "stpix.dat" and its entry 0 as a sub-archive, once.
void PIC_openstpix();
void PIC_closestpix();
// The sub-archive, or ARC_NONE while it is closed.
ArchiveHandle PIC_stpixarchive();
// An unlinked picture of screen picture n made with the caller's create
// record (its source is set and PIC_KEEPENTRY cleared); null for a number
// outside the table or when the archive cannot be opened.
DisplayObject* PIC_loadstpix(uint32_t n, PictureCreate* create);
// Puts screen picture n into object slot `slot` of the running screen.
void PIC_showstpix(uint32_t n, uint32_t slot, uint32_t flags);
