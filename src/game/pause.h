// The pause, halftime and post-game menus and the frame-rate monitor as the
// on-field mode calls them.
#pragma once

#include <cstdint>

// Opens a pause run when a human presses pause; returns value otherwise.
int32_t PAUSE_poll(int32_t value);
// Runs the in-game menu of the kind set for the controller (255 none).
void PAUSE_run(int32_t controller);
// The halftime menu, once the halftime commentary has ended.
void HALFTIME_run();
// The frame-rate monitor: reset at the game start, stepped every frame.
void FRAME_resetmonitor();
void FRAME_monitor();
// The in-game statistics screens' launchers: GAME stats (the two teams'
// totals) and STATS (one side's players ranked).
void PAUSE_opengamestats();
void PAUSE_openstats();
