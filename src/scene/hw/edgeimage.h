// pigskin3d's edge-pointer image: one texture of five arrow cells, and the
// pointers' draw callback.
#pragma once

#include "graphics/texpage.h"

#include <cstdint>

struct EdgeImage {
    Texture* texture;
    uint16_t width, height;
    uint32_t bucket;
};

extern EdgeImage* EDGE_image;

void EDGE_drawcallback(void* object);
