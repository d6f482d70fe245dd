// What the option screens share with the main menu.
#pragma once

#include <cstdint>

struct ChoiceEntry;

// The entries of the "CONFIGURE CONTROLLER" popup (built by the main menu).
void FE_setcontrollerlist(ChoiceEntry* entries, uint8_t count);
// SOUND TYPE's choices by output mode, and back.
int32_t FE_soundtypeindex(int32_t outputmode);
int32_t FE_soundtypemode(int32_t index);
// The four volume values of SOUNDoptions while it is up (null otherwise).
int16_t* FE_soundvalues();
// A volume row's LEFT (2) or RIGHT (3): the value moves by 1 within 0..127;
// a change sounds the cursor move and is shown and applied at once.
void FE_soundstep(int32_t row, int32_t code);
