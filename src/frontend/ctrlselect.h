// Team and controller selection before a game ("CONTROLLERselect"), the
// configuration screens of a controller and of a keyboard, and the file
// screens that the main menu and the front end's game start open.
#pragma once

#include <cstdint>

struct ScreenDescriptor;

// ---- team and controller selection ----------------------------------------------------

constexpr uint32_t FE_SELECTTOKENS = 8; // controllers shown
constexpr uint8_t FE_SELECTLEFT = 4;
constexpr uint8_t FE_SELECTMIDDLE = 2;
constexpr uint8_t FE_SELECTRIGHT = 1;
constexpr uint8_t FE_SELECTPOSITION = 0x07;
constexpr uint8_t FE_SELECTLOCKED = 0x08; // choosing a profile: the token stays
constexpr uint8_t FE_SELECTREDRAW = 0x60;
constexpr int32_t FE_SELECTMENUGAME = 8;
constexpr int32_t FE_SELECTONEPLAYER = 1; // one controller, on the left side only

extern const ScreenDescriptor FE_selectscreen;         // games started from the menus
extern const ScreenDescriptor FE_practiceselectscreen; // practice (game kind 11)

// The controller-select machine of the front end's game start: 28.
int32_t FE_controllerselect();
// The controller-select mode (8 for a game started from the menus).
void FE_setselectmode(int32_t mode);
int32_t FE_selectmode();
void FE_selectenter(void* work);
int32_t FE_selectrun(void* work, struct Control* focus, int32_t event);
void FE_selectexit(void* work);
// Moves token n of the states one step (direction < 0 left, > 0 right): 1
// when the move was refused or done, 0 when the token is not shown.
int32_t FE_selectmove(uint8_t* states, int32_t token, int32_t direction);
// The controllers on a side.
int32_t FE_selectcount(const uint8_t* states);
// The next profile index from the slot's (step +1 or -1, wrapping over the
// profiles and "NONE" last), skipping profiles other controllers hold.
int32_t FE_selectprofile(int32_t slot, const uint8_t* states, int32_t step);
// The screen's state bytes and profile choices (FE_SELECTTOKENS each), the
// controller slot of each token, and the number of tokens.
uint8_t* FE_selectstates();
int16_t* FE_selectprofiles();
uint8_t* FE_selectslots();
int32_t FE_selecttokens();

// ---- controller configuration ----------------------------------------------------------

// The configuration screens of a controller slot and of the first or second
// keyboard (n 1 or 2); 28.
int32_t FE_configcontroller(int32_t slot);
int32_t FE_configkeyboard(int32_t n);

// ---- the file screens --------------------------------------------------------------------

// The GAME INFO file screen; 28.
int32_t FE_filesgameinfo();
// The file screen set up as the save-and-exit entry ("SAVEandEXIT"), which
// a pass of game kind 10 starts on; null when there is none.
const ScreenDescriptor* FE_saveandexitscreen();
