// Shared by the projection files: the near planes and the fixed-point arithmetic of the projection.
#pragma once

#include "platform/divide.h"
#include "scene/proj.h"
#include "scene/view.h"

#include <cstdint>

extern int32_t PROJ_near; // 16.16
extern float PROJ_nearf;

// focal / z in 16.16.
inline int32_t PROJ_factor(uint16_t focal, int32_t z)
{
    return DIV_sdiv64(static_cast<int64_t>(focal) << 32, z);
}

// (value x k) >> 16 plus the centre; the 32-bit result wraps like the register it models.
inline int32_t PROJ_toscreen(int64_t value, int32_t k, int32_t centre)
{
    const int64_t scaled = static_cast<int64_t>(static_cast<uint64_t>(value) * static_cast<uint64_t>(k)) >> 16;
    return static_cast<int32_t>(static_cast<uint32_t>(scaled) + static_cast<uint32_t>(centre));
}

// Half the viewport's width and height in 16.16.
inline int32_t PROJ_centrex(const Viewport* view)
{
    return static_cast<int32_t>(view->width) * 0x8000;
}
inline int32_t PROJ_centrey(const Viewport* view)
{
    return static_cast<int32_t>(view->height) * 0x8000;
}
