// Scroll lists: a list control with its own state over a text prim of the
// screen, a cursor bar when the screen gives a row routine, and the arrows of
// one of two arrow sets.
#include "frontend/controls.h"
#include "frontend/toolkit.h"
#include "graphics/prm.h"
#include "platform/heap.h"

namespace {

// Builds a scrolling list from a caller's spec and ties its parts together: the ListState with
// window, cursor and columns, the control that owns focus, the text prim, and an optional cursor
// bar. The ScrollList is the caller's storage and holds the pointers to these parts; the other
// functions reach the state through the control's data pointer. MENU_freescrolllist releases the
// parts but not the ScrollList itself.
constexpr uint8_t MENU_LISTFLAGS2 = 0x03;
constexpr uint32_t MENU_ARROWSETS = 2;

} // namespace

ListState* MENU_liststate(const ScrollList* widget)
{
    return widget && widget->list ? static_cast<ListState*>(widget->list->data) : nullptr;
}

Control* MENU_createscrolllist(const ScrollListSpec* desc, ScrollList* widget)
{
    if (!desc || !widget) return nullptr;
    *widget = {};
    MENU_fillslots(MENU_SHAREDSLOTS);
    auto* list = static_cast<ListState*>(MEM_allocorfail(0, sizeof(ListState), "MENU_createscrolllist"));
    UI_listinit(list, desc->visiblerows, desc->columns, desc->rows);
    // The initial row opens the window; near the end the window starts
    // earlier and the cursor sits lower.
    int32_t first = desc->initialrow;
    int32_t cursor = 0;
    // Rows the window would show past the end. With 20 rows, 5 visible and initial row 18 this is
    // 3, so the window opens at 15 with the cursor on its row 3. A list shorter than the window
    // opens at 0, and an empty one ends with both at 0.
    int32_t beyond = first + desc->visiblerows - desc->rows;
    if (beyond > 0) {
        first -= beyond;
        if (first < 0) first = 0;
        cursor = desc->initialrow - first;
        if (cursor > beyond) cursor = beyond;
        if (first + cursor > desc->rows - 1) cursor = desc->rows - 1 - first;
        if (cursor < 0) cursor = 0;
    }
    list->firstrow = static_cast<uint16_t>(first);
    list->cursorrow = static_cast<uint8_t>(cursor);
    list->cursorstyle = desc->cursorstyle;
    list->flags = static_cast<uint8_t>(desc->flags & 0xFF);
    // The spec packs two flag bytes into one word; the high one always gains the two low bits, so
    // 0x0410 gives flags 0x10 and flags2 0x07.
    list->flags2 = static_cast<uint8_t>((desc->flags >> 8) | MENU_LISTFLAGS2);
    list->rowroutine = desc->rowroutine;
    list->draw = desc->draw;
    list->widths = desc->widths;
    list->cellstarts = desc->cellstarts;
    list->headerslot = desc->headerslot;
    list->headers = desc->headers;
    list->strings = desc->cells;
    widget->firstslot = desc->cellstarts ? desc->cellstarts[0] : 1;
    widget->slide = desc->slide;

    widget->text = MENU_createprim(desc->cells, desc->textprim, MENU_TEXTDEPTH);
    list->prim = widget->text;
    if (desc->slide) MENU_highlightmove(widget->text, desc->slide, 1);
    if (desc->rowroutine) {
        widget->cursorbar = MENU_createprim(desc->cells, desc->cursorbarprim, MENU_BARDEPTH);
        if (widget->cursorbar) {
            widget->cursorbar->y = MENU_textoriginy();
            OBJ_hide(widget->cursorbar);
        }
        list->cursorbar = widget->cursorbar;
    }
    if (desc->columnsetup == 1) {
        list->columns = desc->columncount;
        list->firstcolumn = desc->firstcolumn;
        list->cursorcolumn = desc->cursorcolumn;
        list->frozen = desc->frozen;
    }
    widget->hook = static_cast<ScrollListHook*>(MEM_allocorfail(0, sizeof(ScrollListHook), "MENU_createscrolllist"));
    *widget->hook = {SCREEN_workarea(), widget};
    list->user = reinterpret_cast<intptr_t>(widget->hook);
    widget->list = UI_createcontrol(UI_LIST, list);
    // The arrows come from the arrow set the screen chose.
    for (SubPrim*& arrow : list->arrows)
        arrow = nullptr;
    // Arrow set 1 uses sub-prim references 4 to 7. A set number out of range, or a missing text
    // prim, leaves the four arrows null.
    if (desc->arrowset < MENU_ARROWSETS && widget->text) {
        PrmInstance* instance = PRM_instance(widget->text);
        for (int32_t i = 0; i < 4; i++)
            list->arrows[i] = prmFindSubPrim(instance, 4 * desc->arrowset + i);
    }
    UI_setfocus(widget->list);
    return widget->list;
}

void MENU_listbarrow(DisplayObject* bar, int32_t cursorrow, intptr_t user)
{
    const auto* hook = reinterpret_cast<const ScrollListHook*>(user);
    if (!hook || !hook->widget) return;
    // Rows count from 0 within the window: with firstslot 1, cursor row 3 lands on slot 4.
    MENU_placenode(bar, hook->widget->firstslot + cursorrow, hook->widget->text);
}

void MENU_setlistrows(ScrollList* widget, int32_t rows, int32_t columns)
{
    if (ListState* list = MENU_liststate(widget)) UI_listsetsize(list, rows, columns);
}

void MENU_listcursoroff(ScrollList* widget)
{
    if (!widget) return;
    if (widget->cursorbar) OBJ_hide(widget->cursorbar);
    if (widget->slide) MENU_highlightmove(widget->text, widget->slide, 0);
}

void MENU_freescrolllist(ScrollList* widget)
{
    if (!widget) return;
    MENU_freeprim(widget->text);
    widget->text = nullptr;
    MENU_freeprim(widget->cursorbar);
    widget->cursorbar = nullptr;
    if (widget->hook) MEM_free(0, widget->hook);
    widget->hook = nullptr;
    if (widget->list) {
        // The state is reachable only through the control, so its pointer must be fetched before
        // the control is removed.
        ListState* list = MENU_liststate(widget);
        UI_removecontrol(widget->list);
        MEM_free(0, list);
    }
    widget->list = nullptr;
}

void MENU_listshowcolumn(ScrollList* widget, int32_t column)
{
    ListState* list = MENU_liststate(widget);
    if (!list || column < 0 || column >= list->columns) return;
    int32_t scrolled = list->visiblecolumns - list->frozen;
    bool visible = column < list->frozen ||
                   (column >= list->frozen + list->firstcolumn && column < list->frozen + list->firstcolumn + scrolled);
    if (visible) return;
    // Makes the wanted column the first one after the frozen ones, then limits it so the window
    // doesn't run past the last column. With 10 columns, 5 visible and 2 frozen, column 9 asks for
    // 7 but gets 5, showing 7 to 9 beside the frozen pair.
    int32_t first = column - list->frozen;
    int32_t last = list->columns - list->visiblecolumns;
    if (last < first) first = last;
    if (first < 0) first = 0;
    list->firstcolumn = static_cast<uint16_t>(first);
    UI_listrebuild(list);
}
