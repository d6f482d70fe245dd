// What the model files, model objects and model drawing share inside the
// scene: float fields of file bytes and the checked truncation to integers.
#pragma once

#include <cstdint>

// The little-endian float at p, and its store.
float MODEL_float(const uint8_t* p);
void MODEL_putfloat(uint8_t* p, float value);
// Truncation toward zero; 0 for a value that no 32-bit integer holds.
int32_t MODEL_trunc(double value);
