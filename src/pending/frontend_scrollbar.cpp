// Placeholder until the scroll bars are built: no bar is ever created (as
// for a bar whose sub-prims are missing), and every operation accepts null.
#include "frontend/scrollbar.h"

ScrollBar* UI_scrollbarcreate(const ScrollBarSpec*)
{
    return nullptr;
}

int32_t UI_scrollbarupdate(ScrollBar*)
{
    return 0;
}

void UI_scrollbardestroy(ScrollBar*) {}
void UI_scrollbarsetrange(ScrollBar*, int16_t, int16_t) {}
void UI_scrollbaractivate(ScrollBar*, int32_t) {}
