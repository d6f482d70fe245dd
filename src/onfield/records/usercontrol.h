// The record of user control that the pointer reads: a controller's on-field
// button layout.
#pragma once

#include "input/ctrl.h"

// Per action A0..A7: the controller bits that fire it.
struct ButtonLayout {
    ControllerButtons actions[8];
};
