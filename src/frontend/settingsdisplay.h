// The checks of the loaded user settings against the display, which each
// program makes its own way.
#pragma once

#include <cstdint>

// Called by FE_loadsettings on the live record after the controllers.
void FE_checkdisplaysettings(uint8_t* live);
