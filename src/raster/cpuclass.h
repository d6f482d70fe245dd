// Processor classes: the processor's family and packed-integer (MMX) support
// turned into class numbers for the sound kernels and the span templates.
#pragma once

#include <cstdint>

// 1, 2 or 4; 0 before the first detection.
extern uint32_t RAST_soundclass;
// 1 when the processor reports MMX, else 0.
extern uint32_t RAST_mmx;
// 1, 2, 4 or 8 (only the low byte is used); 1 before the first detection.
extern uint32_t RAST_spanclass;

// Sets RAST_soundclass and RAST_mmx.
void CPU_soundclass();
// Sets RAST_spanclass.
void CPU_spanclass();
