// The play-calling screen as game flow runs it, and the screen's values that
// game flow, the rules and the pause menus read or write.
#pragma once

#include <cstdint>

struct DisplayLayer;

// Builds the screen on the layer with the archive of its pictures.
void PCALL_create(DisplayLayer* parent, uint16_t archive);
// Closes the screen when its windows are up, then frees what create made.
void PCALL_destroy();
// One frame of the screen while its state word is not 0.
void PCALL_frame();
// A stoppage closes a screen that is opening, sliding in, choosing or paused
// (states 1-4) and lengthens the whistle delay by extra game ticks.
void PCALL_forceclose(int32_t extra);
// The extra ticks: a whistle's (also the whistle path's and a timeout's), and
// a halt's.
constexpr int32_t WHISTLE_CLOSETICKS = 50;
constexpr int32_t HALT_CLOSETICKS = 30;

// The screen's shared values.
constexpr uint16_t PCALL_FLIPPED = 0x2000;
struct PlayCallShared {
    uint16_t flip;             // PCALL_FLIPPED: the offence's play is mirrored
    uint16_t outcomes[2];      // side states at the last finish (defence, offence)
    int16_t pausingcontroller; // the controller that paused during play calling
    int16_t clockrestart;      // 1: the screen stopped a running game clock
    uint8_t suspended;         // 1 once the screen closes and while a pause has it down
    int16_t practicepicks[4];  // offence play word and formation, defence play word and formation
};
extern PlayCallShared PCALL_shared;
