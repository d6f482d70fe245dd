// The loading screen: its thread draws while the game thread loads.
#pragma once

#include <cstdint>

// The loading-screen steps of the pause check: restore the texture pages, then
// suspend or resume the loading thread.
void LOAD_suspend();
void LOAD_resume();
// Copies the screen now shown into the loading screen's tiles; the value, or
// the back end's result.
int32_t LOAD_capture(int32_t value);
