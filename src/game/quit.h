// The on-screen QUIT button of the front end and the in-game menus, and the
// per-frame pause and device check its middle hot spot runs.
#pragma once

#include <cstdint>

struct QuitButton;

// Prim 2320 over the main view with its "QUIT" string; null without memory.
QuitButton* UI_createquitbutton();
void UI_destroyquitbutton(QuitButton* button);

// The button's sub-prims: three hot spots and the highlight each lights.
constexpr int32_t QUIT_PRIM = 2320;
constexpr int32_t QUIT_SPOTESC = 21;
constexpr int32_t QUIT_SPOTPAUSE = 22;
constexpr int32_t QUIT_SPOTSPACE = 23;
constexpr int32_t QUIT_LIGHTESC = 24;
constexpr int32_t QUIT_LIGHTPAUSE = 25;
constexpr int32_t QUIT_LIGHTSPACE = 26;

// The pointer routines of the hot spots (value: the hot spot's sub-prim).
int32_t UI_quitenter(int32_t reference, int32_t key, intptr_t value);
int32_t UI_quitleave(int32_t reference, int32_t key, intptr_t value);
int32_t UI_quitclick(int32_t reference, int32_t key, intptr_t value);
