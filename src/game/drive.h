// DRIVE SUMMARY of the pause menu: the current drive shown on the frozen
// field as one coloured arrow per play, a camera following the chosen play,
// and a panel with the drive's figures and the chosen play's description.
#pragma once

#include "game/pstat.h"
#include "graphics/prm.h"
#include "onfield/records/camera.h"

#include <cstdint>

struct DisplayObject;
struct ScrollBar;

constexpr int32_t DRIVE_MAXPLAYS = 30;
constexpr int32_t DRIVE_FIELDS = 16;
constexpr int32_t DRIVE_FIELDBYTES = 35;
constexpr int32_t DRIVE_LINEBYTES = 60;
constexpr int32_t DRIVE_TEXTWIDTH = 210;
constexpr int32_t DRIVE_YARD = 1 << 20; // field units
// Chosen: the help box's prim in the in-game prim set, its wrapped lines as
// slots 1-10.
constexpr uint16_t DRIVE_HELPPRIM = 5500;

// Where a play's arrow lies and how it looks (field units, triangle corners:
// 0 and 1 the base at the play's start, 2 and 3 the tip).
struct DriveArrow {
    int32_t x, starty, tipy;
    int32_t cameramark;   // start + half the yards
    int32_t cameraoffset; // handed to the camera when the play is chosen
    uint8_t red, green, blue;
};
// The arrow of a play that starts at starty (field units) in column index.
DriveArrow DRIVE_arrowof(const DrivePlayEntry& entry, int32_t index, int32_t starty);

struct DriveSummary {
    CameraRecord camera; // the main camera as it was
    DisplayObject* panel;
    const PrmPictureTable* savedpictures;
    char fields[DRIVE_FIELDS][DRIVE_FIELDBYTES];
    char playtext[2][DRIVE_LINEBYTES];
    uint8_t playcount; // entries of the drive log shown
    uint8_t start;     // the start yard line 0-100
    uint8_t team;
    uint8_t spare;
    DrivePlayEntry current;
    DisplayObject* arrows[DRIVE_MAXPLAYS];
    DriveArrow geometry[DRIVE_MAXPLAYS];
    DrivePlayEntry plays[DRIVE_MAXPLAYS]; // oldest first
    DisplayObject* backdrop;
    ScrollBar* bar;  // over the plays, on the panel
    int16_t barplay; // the play the bar stands on
    int16_t selected;
    uint8_t exit;
    uint8_t mirrored;    // the main view was mirrored before
    uint8_t controlmode; // the controllers' mode before (given back at the end)
    uint32_t pointerevents;
    int32_t panelx; // the panel's slide offset
    int32_t blinkticks;
    // The panel's string and picture tables.
    const char* texts[DRIVE_FIELDS];
    PrmStringTable strings;
    DisplayObject* pictures[4];
    PrmPictureTable picturetable;
};

// Fills the record's plays, count, team and start from the drive log, then
// its text fields: 0 plays, 1 total yards, 2 drive time, 3-4 the play text,
// 5 runs, 6 passes, 7 penalties, 8 result, 9-11 rushing, passing and
// penalty yards, 12 " " or "PUNT"; 0-12 start as "-", 13-15 empty.
void DRIVE_fillfields(DriveSummary* drive);
// The two lines of the play's description (wrapped at DRIVE_TEXTWIDTH).
void DRIVE_playtext(DriveSummary* drive, int32_t play);
// The arrows of every play laid out from the start yard line.
void DRIVE_arrows(DriveSummary* drive);

// The showing itself, one pass of the pause run: the record on heap 0, the
// modal loop, and everything undone again.  Null when the drive has no play.
DriveSummary* DRIVE_build();
void DRIVE_run(DriveSummary* drive);
void DRIVE_free(DriveSummary* drive);
// Moves the choice to another play (stays on the first and the last).
void DRIVE_select(DriveSummary* drive, int32_t play);
// The help box, shown while the help button (or the mouse button that
// asked for it) is held; sound 39 before and after.
void DRIVE_help();

// ANDs (set 0) or ORs (set 1) mask into the scene flags of both sides'
// players, the officials, the ball and its shadow and (without bit 0x1 in the
// mask) the first-down line and the flag.
void PAUSE_setobjectflags(int32_t mask, int32_t set);
