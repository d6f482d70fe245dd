// The front-end mode's own globals and the helpers the front-end screens
// share: the views, layers, fonts and archives of one front-end pass, the
// shared screen pictures and the backdrop, the helmets, the GAMEoptions
// backup, the screen-machine helpers, team lookups and text formatters.
#pragma once

#include "platform/archive.h"

#include <cstdint>

struct DisplayLayer;
struct DisplayObject;
struct Viewport;

constexpr uint32_t FE_HELMETS = 126; // the helmet-entry count word (125) + 1
constexpr uint32_t FE_TEAMPICS = 5;
constexpr uint32_t FE_TEAMORDER = 16;

// What one front-end pass builds (valid while FE_mode runs).
struct FrontEnd {
    Viewport* viewa; // priority 4, the display's size; draws layer1
    Viewport* viewb; // priority 10, 640 x 480; draws layer2
    DisplayLayer* layer1;
    DisplayLayer* layer2;
    int32_t fonts[3]; // F1, F2, F3 (font numbers)
    ArchiveHandle pictures, helmets, ig, holding;
    DisplayObject* helmetsource;
    DisplayObject** helmettable; // FE_HELMETS entries
    int32_t backdroppicture;     // the backdrop's entry, for its release
    uint8_t sliding;             // a backdrop slide task runs
    uint8_t variant;             // the background variant, 0 or 1
    uint8_t backgroundanim;      // the background may start its idle animations
    uint32_t flags;              // the front-end flag word
    uint8_t ingame;              // the in-game flag byte
};
extern FrontEnd FE_state;

// The GAMEoptions backup: kept between passes.
struct GameOptionsBackup {
    uint16_t quarterlength;
    uint8_t style;
    uint8_t modeindex; // the main menu's GAME MODE row
};
extern GameOptionsBackup FE_backup;
// The front-end stage word and the controller-select stage word.
extern int16_t FE_stage;
extern int16_t FE_selectstage;
// The team order list reset by a fresh front end.
extern uint8_t FE_teamorder[FE_TEAMORDER];
// The presentation's home-team line and stadium text of the next game.
extern char FE_hometeamline[128];
extern char FE_stadiumtext[64];

// ---- screen-machine helpers -----------------------------------------------------------------

// SCREEN_back; 28.
int32_t FE_back();
// Ends the screen machine (a push of no screen); 28.
int32_t FE_pushnone();

// ---- shared screen pictures and the backdrop ------------------------------------------------

// Creates the 33 shared screen pictures and the backdrop (picture 64 in layer1).
void FE_loadscreenpictures();
void FE_freescreenpictures();
void FE_hidescreenpictures();
// The stpix entry of each shared slot.
extern const int8_t FE_screenpicentries[33];
void FE_setbackdrop(int32_t picture);
void FE_setbackdropstill(int32_t picture);
void FE_backdropslideout();
void FE_backdropslidein();
void FE_slideoutobject(DisplayObject* object);
void FE_slideinobject(DisplayObject* object);
int32_t FE_sliding();

// ---- lookups and formatters -----------------------------------------------------------------

// The picture entry of a team picture (kind 1 logos, else the large pictures
// of the front end or of the game).
int32_t FE_teamimageindex(int32_t team, int32_t kind);
// The team-select pictures of the current picture archive, loaded once; freed.
void FE_freeteampics();
// The pictures block: FE_TEAMPICS pointers, then the pictures (null when not loaded).
uint8_t* FE_teampicsblock();
// "$140K", "$1.015M": a money amount of units of 35 thousand (at least 4).
void FE_moneytext(int32_t units, char* out);
// The winning fraction of {wins, losses, ties} in thousandths (".500"),
// in a shared buffer.
const char* FE_winpercenttext(const uint8_t* record);
// True when nothing would be lost, or the user chose CONTINUE.
bool FE_confirmerase();
