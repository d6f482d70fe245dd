// User control of on-field players as the pointer sees it: each controller's
// button layout and the hands-off option.
#pragma once

#include "input/ctrl.h"

#include <cstdint>

// Per action A0..A7: the controller bits that fire it.
struct ButtonLayout {
    ControllerButtons actions[8];
};

// The layout the controller in the slot plays with.
const ButtonLayout* USER_buttonlayout(int32_t slot);
// The hands-off game option (no human input reaches the players).
int32_t USER_handsoff();
