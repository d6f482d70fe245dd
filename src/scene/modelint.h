// What the model files, model objects and model drawing share inside the
// scene: float fields of file bytes and the checked truncation to integers.
// They are inline: the drawing reads a float field for every corner of every
// face it draws.
#pragma once

#include "platform/bytes.h"
#include "scene/matrix.h"

#include <cstdint>

// The little-endian float at p, and its store.
inline float MODEL_float(const uint8_t* p)
{
    return MTX_asfloat(static_cast<int32_t>(BYTES_le32(p)));
}

inline void MODEL_putfloat(uint8_t* p, float value)
{
    BYTES_putle32(p, static_cast<uint32_t>(MTX_asword(value)));
}

// Truncation toward zero; 0 for a value that no 32-bit integer holds.
inline int32_t MODEL_trunc(double value)
{
    if (!(value > -2147483648.0 && value < 2147483648.0)) return 0;
    return static_cast<int32_t>(value);
}
