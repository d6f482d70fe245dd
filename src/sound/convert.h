// Sample converters, the output stages of both kernel sets, the mix-buffer
// clears and the stereo-to-mono sum of the reverb path.
#pragma once

#include <cstdint>

// The 8-bit conversion table: entry b = (b as a signed byte) * 256.0.
extern float KERN_s8table[256];
void KERN_builds8table();

void KERN_s16tofloat(int32_t count, const uint8_t* source, float* destination);
void KERN_s8tofloat(int32_t count, const uint8_t* source, float* destination);
void KERN_stereotomono(int32_t frames, const float* source, float* destination);

// Output stages: one block of the mix buffer (16-bit half-scale stereo in the
// integer set, float stereo in the floating-point set) to an output format.
void KERN_output8monoint(int32_t frames, void* mix, void* output);
void KERN_output8stereoint(int32_t frames, void* mix, void* output);
void KERN_output16monoint(int32_t frames, void* mix, void* output);
void KERN_output16stereoint(int32_t frames, void* mix, void* output);
void KERN_output8monofloat(int32_t frames, void* mix, void* output);
void KERN_output8stereofloat(int32_t frames, void* mix, void* output);
void KERN_output16monofloat(int32_t frames, void* mix, void* output);
void KERN_output16stereofloat(int32_t frames, void* mix, void* output);

void KERN_clearint(void* buffer, int32_t words);
void KERN_clearfloat(void* buffer, int32_t words);
// Releasing the processor's packed-register state has no meaning here; both
// sets' end routines do nothing.
void KERN_endint();
void KERN_endfloat();
