// The list's page-down step of pigskinsw: a full window down, stopping at the
// last page, where the cursor goes to the last visible row.  A step that
// leaves the first row where it was redraws nothing and plays no sound.
#include "frontend/controls.h"
#include "frontend/list.h"

int32_t UI_listpagedown(ListState* list)
{
    const int32_t rows = list->rows, top = list->firstrow, visible = list->visiblerows;
    if (visible > rows) {
        UI_listpage(list, true);
        return UI_NONE;
    }
    int32_t first = visible == 1 ? top + 1 : top + visible - 1;
    if (first > rows - visible) {
        first = rows - visible;
        list->cursorrow = static_cast<uint8_t>(visible - 1);
    }
    if (first == top) return UI_NONE;
    list->firstrow = static_cast<uint16_t>(first);
    UI_listscrolled(list);
    return UI_NONE;
}
