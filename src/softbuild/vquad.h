// pigskinsw's draws of the scene's flat objects: vertex-list quads (display
// type 9) and text objects (display type 5).
#pragma once

#include "graphics/object.h"
#include "graphics/textobj.h"
#include "softbuild/otable.h"

#include <cstdint>

// Vertex-list quads hang on this bucket of the view's table.
constexpr uint32_t VQUAD_BUCKET = 19;

void VQUAD_draw(DisplayObject* object, OrderingTable* table);
// Both triangles of the quad with the 8-bit flat filler; a projected corner
// at depth 128.0 or nearer drops the whole quad.
void VQUAD_drawcallback(void* object);

// The text object of this program: the shared record, then the depth it
// was last drawn at and its record in the depth-sorted list.
struct SoftTextObjectInstance {
    TextObjectInstance text;
    int16_t depthkey;
    SortedDrawCallback* record;
};
