// The menu helpers that other layers call: the menu sounds, the mouse
// controller's on-field popup of commands, text formatters and lookups, the
// QUIT button's visibility, and the empty hooks with their fixed answers.
#pragma once

#include <cstdint>

struct Control;
struct DisplayObject;
struct DisplayLayer;
struct PrmStringTable;

// The cursor-move click and the select click of every menu, list and box.
void MENU_soundmove();
void MENU_soundselect();
// The select click on a higher note (nothing calls it).
void MENU_soundselectnote();

// ---- the on-field popup of commands -------------------------------------------------------

enum : int32_t {
    FE_CMDPAUSE = 1,
    FE_CMDAUDIBLE0 = 2, // 2-4: "AUDIBLE 0" .. "AUDIBLE 2"
    FE_CMDORIGINAL = 5,
    FE_CMDTIMEOUT = 6,
    FE_CMDRECEIVERS = 7,
    FE_CMDBUMP = 8,
    FE_CMDSHIFT = 9,
    FE_COMMANDS = 10, // entry 0 is not used
};
constexpr uint16_t FE_COMMANDFRAMEPRIM = 640;
constexpr uint16_t FE_COMMANDHIGHLIGHTPRIM = 648;
// The game flag that keeps on-field popups shut.
constexpr uint32_t FE_NOFIELDPOPUPS = 0x4000;

// Opens the on-field popup menu of the controller (the mouse's, from its
// pointer modes) with the commands its side may give now, when that
// controller plays for a side and popups are allowed.
void FE_controllerpopup(int32_t slot);
// The side (0 or 1) the controller slot plays for in the game, or -1.
int32_t FE_controllerside(int32_t slot);
// Whether the side may give the command now (1) or not (0).
int32_t FE_commandavailable(int32_t entry, int32_t side);
// Gives the command for the side from the controller slot.
void FE_commandrun(int32_t entry, int32_t side, int32_t slot);
// The label of an entry ("PAUSE GAME", "AUDIBLE 1", ...), "" for none.
const char* FE_commandlabel(int32_t entry);

// ---- formatters and lookups ------------------------------------------------------------------

// Feet, an apostrophe, the inches and a double quote ("6'2\"") into buffer;
// the buffer.
char* FE_heighttext(int32_t inches, char* buffer);
// Cuts characters from the end of the text until it is at most width pixels
// wide in the font, or only its first character is left; the text.
char* FE_fittext(char* text, int32_t width, int32_t font);
// For kinds 2 and 5: value x 65536 over the power of ten just above it; 0
// for other kinds.
int32_t FE_scalebymagnitude(int32_t value, int32_t kind);
// 1 when the side's player in the roster slot plays a back's position.
int32_t FE_isbackposition(int32_t side, int32_t rosterslot);
// The first controller slot whose state has a bit of the mask, or 0.
int32_t FE_firstslotwith(uint32_t mask);
// From a 54-byte player record: the portrait number and the record's byte 0.
int32_t FE_playerportrait(const uint8_t* player);
int32_t FE_playerbyte(const uint8_t* player);

// ---- the QUIT button ---------------------------------------------------------------------------

// The on-screen QUIT button; message boxes hide it while they are open.
struct QuitButton {
    DisplayObject* object; // its prm object
    // Where it hangs and the strings block it shows ({1, "QUIT"}).
    DisplayLayer* layer = nullptr;
    PrmStringTable* strings = nullptr;
};
// The button, null while there is none.
extern QuitButton* FE_quitbutton;
void UI_showquitbutton(QuitButton* button);
void UI_hidequitbutton(QuitButton* button);

// ---- the empty hooks ----------------------------------------------------------------------------
// They stand where a remote-play session would act; the callers rely only on
// their fixed answers.  FE_stubhook and FE_stubpassint, which game main
// calls, are declared in frontend.h.

int32_t FE_stubpass(int32_t value);
int32_t FE_stubpass2(int32_t value);
int32_t FE_stubpass3(int32_t value);
int32_t FE_stubhookarg(int32_t value);
int32_t FE_stubteam(int32_t team, int32_t count, int32_t flag);
// How often FE_stubteam has been asked: the team pickers step on their own.
extern uint32_t FE_stubteamcalls;
int32_t FE_stubfalse(int32_t value);
int32_t FE_stubtrue(int32_t a, int32_t b, int32_t c);
int32_t FE_stubone();
int32_t FE_stubzero(int32_t a, int32_t b, int32_t c, int32_t d);
int32_t FE_stubzero2();
int32_t FE_stubcheck();
int32_t FE_stubfrontoffice();
int32_t FE_stubminusone(int32_t side);
void FE_stubvoid();
void FE_stubvoid2();
void FE_stubweekhook();
// The original's hooks that took their arguments off the stack: plain functions.
void FE_stubdouble(int32_t a, int32_t b);
void FE_stubtriple(int32_t a, int32_t b, int32_t c);
// Screen run routines answering 28 and 9.
int32_t FE_stubrun28(void* work, Control* focus, int32_t event);
int32_t FE_stubrun9(void* work, Control* focus, int32_t event);
// The enter and exit slots of screens that do nothing there.
void FE_stubscreen(void* work);
int32_t FE_stubrange(const int32_t* word);
void FE_stubempty();
