// The backdrop object (display type 14): it takes part in drawing with a draw
// callback but puts nothing on the screen.
#pragma once

#include <cstdint>

struct DisplayObject;
struct OrderingTable;

constexpr uint32_t SCENE_BACKDROPBYTES = 2; // instance bytes, never read or written

void SCENE_backdropcreate(DisplayObject* object, const void* parameters);
void SCENE_backdropdestroy(DisplayObject* object);
// The screen manager calls it directly as well.
int32_t SCENE_backdropupdate(DisplayObject* object);
// Hangs SCENE_backdropcallback with the object on layer 0 of the table.
void SCENE_backdropdraw(DisplayObject* object, OrderingTable* table);
// Reads the screen size and draws nothing.
void SCENE_backdropcallback(void* object);
