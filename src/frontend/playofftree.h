// "PLAYOFFtree": the season's playoff bracket, shown before a playoff game is
// played, with the user's game blinking.
#pragma once

#include <cstdint>

struct Control;
struct ScreenDescriptor;

extern const ScreenDescriptor FE_playofftreescreen;

void FE_treeenter(void* work);
int32_t FE_treerun(void* work, Control* focus, int32_t event);
void FE_treeexit(void* work);
// 1 when the tree was last left with SPACEBAR or ENTER (play the selected
// game), 0 when with ESC.
int32_t FE_treeplay();
// The scroll stop the tree stands at or moves to (0-6), the bracket's offset
// in the window, and the game that blinks (-1 none) with whether its helmets
// are shown now.
int32_t FE_treestop();
int32_t FE_treeoffset();
int32_t FE_treeselected();
int32_t FE_treeblinkon();
// The score text a place shows ("" until its game is final).
const char* FE_treescore(uint32_t place);

constexpr int32_t FE_TREESTOPS = 7;
constexpr int32_t FE_TREESCROLLSTEP = 30;  // pixels a frame at most
constexpr uint32_t FE_TREEBLINKTICKS = 44; // the helmets switch when more have passed
