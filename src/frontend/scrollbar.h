// Scroll bars: a thumb sub-prim travelling along a track sub-prim of a prm
// object, bound to a 16-bit value.
#pragma once

#include "input/mouse.h"

#include <cstdint>

struct DisplayObject;
struct ScrollBar;
struct SubPrim;

using ScrollBarRoutine = void (*)(ScrollBar* bar, intptr_t user);

// The creation record a caller fills.
struct ScrollBarSetup {
    DisplayObject* prim = nullptr;
    int16_t track = 0; // sub-prim references
    int16_t thumb = 0;
    int32_t step = 1;
    int16_t* value = nullptr;
    int16_t minimum = 0, maximum = 0;
    uint16_t flags = 0; // UI_BAR*
    ScrollBarRoutine routine = nullptr;
    intptr_t user = 0;
};

constexpr uint16_t UI_BARHORIZONTAL = 0x01;
constexpr uint16_t UI_BARVERTICAL = 0x02;
constexpr uint16_t UI_BARNORANGE = 0x04;
constexpr uint16_t UI_BARSTRETCH = 0x08;
constexpr uint16_t UI_BARNOPOINTER = 0x10;
constexpr uint16_t UI_BARJUMP = 0x20;
constexpr uint16_t UI_BARSTEP = 0x40;

// The bar, from the game heap, owned by its creator.
struct ScrollBar {
    DisplayObject* prim;
    SubPrim* track;
    SubPrim* thumb;
    int32_t step;
    int32_t trackposition; // y << 16 | x of the track's start
    int32_t thumbposition; // y << 16 | x of the thumb at creation
    int16_t* value;
    int16_t minimum, maximum;
    uint16_t flags;
    int16_t thumbheight; // of the thumb prim's first item at creation (UI_BARSTRETCH)
    ScrollBarRoutine routine;
    intptr_t user;
    int16_t thumbrect[4]; // x, y, width, height of the thumb's first item
    int16_t tracklength;  // along the bar's axis
    uint8_t inactive;     // UI_scrollbaractivate (0): the pointer does nothing
    DragItem drag;        // the pointer context's drag record while dragged
};

// The bar, or null when its sub-prims are missing.  Every other operation
// accepts null.
ScrollBar* UI_scrollbarcreate(const ScrollBarSetup* desc);
int32_t UI_scrollbarupdate(ScrollBar* bar);
void UI_scrollbardestroy(ScrollBar* bar);
// Changes the range (a maximum not above the minimum hides the thumb).
void UI_scrollbarsetrange(ScrollBar* bar, int16_t minimum, int16_t maximum);
// Makes the bar follow the pointer (1) or not (0).
void UI_scrollbaractivate(ScrollBar* bar, int32_t active);
// Moves the track and the thumb by dx, dy pixels; the thumb keeps its value.
void UI_scrollbarmove(ScrollBar* bar, int32_t dx, int32_t dy);
