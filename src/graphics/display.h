// Display start, screen size and frame pacing: starts the display, answers the
// screen size, paces the frames and counts the game ticks.
#pragma once

#include <cstdint>

// Game ticks (17 ms of clock time each) since the display started.
extern uint32_t DISP_gameticks;

// Starts the display at 640 x 480 x 16; the record is not read.  1, or the
// program ends through the fatal-error path.
uint32_t DISP_start(const void* record);
void DISP_shutdown();
// An empty hook that screens call; returns its value.
int32_t DISP_hook(int32_t value);
uint16_t DISP_width();
uint16_t DISP_height();
int32_t DISP_present();
// Waits until at least one game tick has passed since the last frame, then
// ends the frame.
void DISP_waitframe();
// The snapshot key of the window procedure.
void DISP_snapshotkey();

// Tests: makes the next display start refuse, as a machine without a usable
// 3D device does.
extern bool DISP_refusestart;
