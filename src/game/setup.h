// The game set-up words and game conditions that the front end fills in for
// the next game, and the quit prompt of the on-field modes.
#pragma once

#include "game/records/setup.h"
#include <cstdint>

// Answers a quit request (AppState 4): asks the user and sets AppState to 3
// (quit) or 2 (go on).  The result is not used.
uint16_t PAUSE_check();

struct ControllerSlot;
// Opens the pause menu for the controller.
void PAUSE_openfor(ControllerSlot* slot);
