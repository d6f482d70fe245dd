// Fixtures of the portrait, screen-picture and backdrop tests: a front-end
// type table whose pictures are spies (the archives they read are written by
// devdata/portrait_writer.h).
#pragma once

#include "graphics/object.h"

#include <cstdint>
#include <vector>

namespace support {

// What a spy picture was made from.
struct SpyPicture {
    DisplayObject* object;
    int32_t picture;
    int16_t depth, x, y;
    uint16_t flags;
    const uint8_t* data;
    uint32_t datasize;
    uint8_t firstbyte; // data[0] when data was given
};

// The front-end type table with type 0 replaced: create copies the create
// record's entry, depth, position and flags into the picture instance and
// notes them; an animated picture gets a FLIC player of spy_framecount frames
// that decodes nothing (tests move its frame by hand); destroy counts.
const DisplayObjectTypeTable* spy_typetable();
extern std::vector<SpyPicture> spy_created;
extern uint32_t spy_destroyed;
extern uint16_t spy_framecount;
void spy_reset();
// The note of the spy picture made last as `object`, or null.
const SpyPicture* spy_find(const DisplayObject* object);

// Whether the object is in the layer.
bool layer_holds(const DisplayLayer* layer, const DisplayObject* object);

} // namespace support
