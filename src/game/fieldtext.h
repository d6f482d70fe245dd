// The on-field text layer of game flow as the on-field code calls it: overlay
// prims drawn over the game.
#pragma once

#include <cstdint>

struct DisplayObject;
struct PrmStringTable;

// The first free overlay slot showing the prim with the strings in the style,
// -1 when none is free.
int32_t TEXT_addoverlay(int32_t prim, const PrmStringTable* strings, int32_t style);
// The display object of an overlay slot, or null.
DisplayObject* TEXT_overlayobject(int32_t slot);
// Frees the slot and parks its object.
void TEXT_removeoverlay(int32_t slot);
