// The game's own RETRY/CANCEL box, which the program's top hands to the disc
// layer as its DISC_gameboxhook.
#pragma once

#include <cstdint>

// DISC_RETRY, DISC_CANCEL or DISC_NOCHOICE; DISC_NOGAMEBOX before the front
// end's controls exist.
int32_t DISC_gamebox(const char* text);
