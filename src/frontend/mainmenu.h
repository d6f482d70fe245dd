// The main menu and the option screens it leads to: SYSTEMoptions,
// SOUNDoptions, GAMEoptions and the detail settings, with the game start of
// the demo and the screen-resolution detection.
#pragma once

#include "frontend/screen.h"

#include <cstdint>

struct Control;
struct MenuSpec;

extern const ScreenDescriptor FE_mainmenuscreen;
extern const ScreenDescriptor FE_systemscreen;
extern const ScreenDescriptor FE_soundscreen;
extern const ScreenDescriptor FE_gameoptionsscreen;
extern const ScreenDescriptor FE_detailscreen;
extern const ScreenDescriptor FE_detailingamescreen;

struct ChoiceSet;
// The GAME MODE row's choices.
ChoiceSet* FE_mainmodes();

// The main menu's handlers.
void FE_mainenter(void* work);
int32_t FE_mainrun(void* work, Control* control, int32_t event);
void FE_mainexit(void* work);
// The main menu's roster step: the newest roster file selected again, the
// roster edits stored into the current save slot and, while a league record
// is active, the league slot's edits loaded.
void FE_mainrosters();
// Restore mode (first != 0): the GAME STYLE and QTR LENGTH rows from the
// GAMEoptions backup; refresh mode: the backup from the rows, the rows
// redrawn and enabled as the demo allows.
void FE_mainstate(int32_t mode, int32_t first, Control* list);
constexpr int32_t FE_MAINRESTORE = 0;
constexpr int32_t FE_MAINREFRESH = 1;

// The START GAME action: the default saved game of entry 88 of "holding.dat"
// into the game's save slot, then the controller select; 28.
int32_t FE_startgame();
// The same start without loading the default game record.
int32_t FE_startsavedgame();
int32_t FE_systemsettings();
int32_t FE_soundsettings();
int32_t FE_gameoptions();
int32_t FE_detailsettings();
int32_t FE_detailingame();
// The largest supported screen width (640, 800 or 1024), found once.
int32_t FE_detectresolutions();
// The option fields of the user settings into the GAMEoptions rows, and back.
void FE_gameoptionsget();
void FE_gameoptionsput();

// The controller list of "CONFIGURE CONTROLLER": the entry text of a product
// name at a 1-based position ("%d - %s", shortened, at most 27 characters).
void FE_controllerentrytext(int32_t position, const char* product, char* out);
constexpr uint32_t FE_ENTRYCHARS = 27;

// The main menu's menu control while it is up, or null.
Control* FE_mainmenu();
