// Which display the texture manager, the image helpers and the palettes serve.
#pragma once

#include <cstdint>

constexpr uint8_t DISP_KIND_2D = 0; // the DirectDraw 2D display
constexpr uint8_t DISP_KIND_GLIDE = 1;
constexpr uint8_t DISP_KIND_NONE = 2;
constexpr uint8_t DISP_KIND_DIRECT3D = 3;
constexpr uint8_t DISP_KIND_SOFTWARE = 4; // software texture pages

// Set by display start; none until then.
extern uint8_t DISP_kind;
