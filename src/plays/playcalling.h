// The play-calling screen as game flow runs it.
#pragma once

#include <cstdint>

struct DisplayLayer;

// Builds the screen on the layer with the archive of its pictures.
void PCALL_create(DisplayLayer* parent, uint16_t archive);
void PCALL_free();
// One frame of the screen while its state word is not 0.
void PCALL_frame();
