// Placeholder until the file screens are built: no save slot is chosen.
#include "frontend/saveslot.h"

int16_t FE_saveslot = -1;
