// The list's page-down step of pigskin3d: a window less one row, the cursor
// to the last visible row.
#include "frontend/controls.h"
#include "frontend/list.h"

int32_t UI_listpagedown(ListState* list)
{
    UI_listpage(list, true);
    return UI_NONE;
}
