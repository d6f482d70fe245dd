// Scroll bars: a thumb sub-prim travelling along a track sub-prim of a prm
// object, bound to a 16-bit value.
#pragma once

#include <cstdint>

struct DisplayObject;
struct ScrollBar;

using ScrollBarRoutine = void (*)(ScrollBar* bar, intptr_t user);

// The creation record a caller fills.
struct ScrollBarSpec {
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

// The bar, or null when its sub-prims are missing.  Every other operation
// accepts null.
ScrollBar* UI_scrollbarcreate(const ScrollBarSpec* desc);
int32_t UI_scrollbarupdate(ScrollBar* bar);
void UI_scrollbardestroy(ScrollBar* bar);
// Changes the range (a maximum not above the minimum hides the thumb).
void UI_scrollbarsetrange(ScrollBar* bar, int16_t minimum, int16_t maximum);
// Makes the bar follow the pointer (1) or not (0).
void UI_scrollbaractivate(ScrollBar* bar, int32_t active);
