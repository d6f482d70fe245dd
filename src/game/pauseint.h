// What the pause run's files share: the run's own values, the descriptors of
// the menus, the initial item and the practice rebuild.
#pragma once

#include "frontend/records/screen.h"
#include "graphics/prm.h"
#include "platform/archive.h"

#include <cstdint>

struct PauseRun {
    uint8_t sceneform;               // 0 pause, 1 halftime: the focus camera's mode
    uint8_t kickmeterstopped;        // the kick meter is restarted afterwards
    const PrmPictureTable* pictures; // the global picture table before the menu
    ArchiveHandle archive;           // the picture archive before the menu
    ArchiveHandle menuarchive;       // "pix01.dat" while the scene is up
    uint8_t archiveopen;
    // The practice values copied when the scene was built.
    uint8_t practicedefence, practicemode, practicebook;
    uint8_t halftimeshown;
    uint8_t halftimepending; // the halftime commentary is awaited
};
extern PauseRun PAUSE_current;

// Items a menu can open on again.
constexpr int32_t PAUSE_ITEMRESUME = 0;
constexpr int32_t PAUSE_ITEMREPLAY = 1;
constexpr int32_t PAUSE_ITEMDRIVE = 2;
void PAUSE_setinitial(int32_t item);

// The descriptor of a menu kind, its flags writable for the run.
ScreenDescriptor* PAUSE_descriptor(uint8_t kind);
extern ScreenDescriptor PAUSE_halftimescreen;
// The input-controller byte of the in-game screens: the pauser's on the
// game's own screens.
void PAUSE_setcontrollers(uint8_t controller);
// Closes the menu's picture archive, if open, and selects the previous one.
void PAUSE_restorearchive();
// The low byte of the offence's offensive playbook entry.
uint8_t PAUSE_offencebook();
// The drill set up again after a practice setting changed in the menu
// (mode: the control mode copied before the menu).
void PAUSE_practicerebuild(uint8_t copiedmode);
// The glyph the title font draws for a digit.
char PAUSE_glyph(int32_t digit);

// Ball spot limits: the hash marks and the goal lines less one field unit.
constexpr int32_t PAUSE_HASHX = 0x2C0000;
constexpr int32_t PAUSE_LINELIMIT = 0x31FFFFF;
// Set while the ball is re-spotted for a practice drill.
extern uint8_t GAME_practicehold;
// The play stopped for the play-editor menu: the ball loose where it is.
void RULE_stopforeditor();

// The pieces of other screens and presentations the menus run.
void RECAP_close();
// The between-play info box closed at once.
void PAUSE_closeinfobox();
// A new menu run: no timeout chosen yet.
void PAUSE_newrun();
// The launchers of the screens the menus open.
void PAUSE_openscoring();
void PAUSE_openscoreboard();
void PAUSE_opensettings();
// The practice pause and the play-editor menu.
ScreenDescriptor* PAUSE_practicescreen();
ScreenDescriptor* PAUSE_editorscreen();
// The input-controller byte of the sub-screens the pauser uses.
void PAUSE_setsubcontrollers(uint8_t controller);
