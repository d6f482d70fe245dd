// What the files of the sprite figures share among themselves.
#pragma once

#include "graphics/object.h"
#include "scene/figure.h"

inline FigureInstance* FIG_instance(DisplayObject* object)
{
    return static_cast<FigureInstance*>(object->instance);
}

// Pushes the current frame word with the game tick into the frame history.
void FIG_pushhistory(FigureInstance* figure);
// Offsets and size of the figure from a frame word's record; nothing when
// the set has no such record.
void FIG_takeframe(FigureInstance* figure, uint32_t word);
