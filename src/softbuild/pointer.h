// pigskinsw's edge pointers (display type 4): the image set kept as raw
// copies of its five archive entries (one per arrow direction, 10-byte header
// then 8-bit texels), each pointer's own texture of the set's size into
// which the image it needs is uploaded through its colour's palette, and the
// arrow drawn as two textured triangles at once.
#pragma once

#include "graphics/object.h"
#include "graphics/palette.h"
#include "platform/archive.h"
#include "scene/edge.h"

#include <cstdint>

struct Texture;

constexpr uint32_t SW_POINTERIMAGES = 5;
constexpr uint32_t SW_POINTERHEADER = 10;
constexpr uint32_t SW_POINTERBUCKET = 12;

struct SoftPointerSet {
    uint8_t* images[SW_POINTERIMAGES]; // raw entries, null when missing or refused
    uint16_t width, height;            // of the last image: every pointer texture's size
};

// The set while a game runs, else null.
extern SoftPointerSet* SW_pointerset;

struct SoftEdgePointer {
    EdgePointer edge; // the setters' fields
    Texture* texture; // null when the set has no size or the store no room
    uint8_t image;    // the set's image in the texture, EDGE_NOIMAGE none
    PaletteHandle palette;
};

extern const uint32_t SW_pointerbytes;

SoftEdgePointer* SW_pointer(DisplayObject* object);
// A raw heap copy of one image entry, or null (with a report) when the entry
// is missing, not 8-bit or shorter than its texels.
uint8_t* FX_loadimage(ArchiveHandle archive, int32_t entry);
// Type 4's create, destroy and draw; the draw callback registered at bucket 12.
void EDGE_destroy(DisplayObject* object);
void FX_drawpointer(void* object);
