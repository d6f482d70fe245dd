// The screens of team and controller selection and of controller
// configuration that the main menu and the front end's game start open.
#pragma once

#include <cstdint>

struct ScreenDescriptor;

// The controller-select machine of the front end's game start: 28.
int32_t FE_controllerselect();
// The controller-select mode (8 for a game started from the menus).
void FE_setselectmode(int32_t mode);
// The configuration screens of a controller slot and of the first or second
// keyboard (n 1 or 2); 28.
int32_t FE_configcontroller(int32_t slot);
int32_t FE_configkeyboard(int32_t n);
// The GAME INFO file screen; 28.
int32_t FE_filesgameinfo();
// The file screen set up as the save-and-exit entry ("SAVEandEXIT"), which
// a pass of game kind 10 starts on; null when there is none.
const ScreenDescriptor* FE_saveandexitscreen();
