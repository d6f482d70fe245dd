// The list control: the window over the grid, its cells and styles, the
// moves, one-row scrolls that move cells instead of redrawing them, paging,
// the arrows and scroll bars on the text prim's sub-prims.
#include "frontend/list.h"
#include "frontend/controls.h"
#include "frontend/helpers.h"
#include "frontend/menuctl.h"
#include "frontend/scrollbar.h"
#include "graphics/prm.h"
#include "input/mouse.h"
#include "input/pointer.h"
#include "platform/bytes.h"
#include "platform/heap.h"
#include "platform/report.h"
#include "scene/anim.h"

#include <cstdint>
#include <cstring>

namespace {

// Turns a window column into a table column. Frozen columns keep their place and the rest are
// offset: with one frozen column and firstcolumn 3, window column 2 is table column 5.
int32_t abscolumn(const ListState* list, int32_t column)
{
    return column < list->frozen ? column : column + list->firstcolumn;
}

// Gives the index of a window cell: the column's start plus the row, or the bare row when there
// are no column starts. Text slots count from 1, as textslot shows, while the values array is
// indexed directly with the same number.
int32_t cellindex(const ListState* list, int32_t column, int32_t row)
{
    return list->cellstarts ? list->cellstarts[column] + row : row;
}

// A width of 0 marks a column without text, whose cells go to the values array instead. Other
// widths are buffer sizes in bytes and include the closing zero.
uint32_t textwidth(const ListState* list, int32_t column)
{
    return list->widths ? list->widths[column] : 0;
}

// The slot's text pointer, or null outside the table.
const char** textslot(const ListState* list, int32_t index)
{
    const PrmStringTable* table = list->strings;
    if (!table || !table->texts || index < 1 || static_cast<uint32_t>(index) > table->count) return nullptr;
    return &table->texts[index - 1];
}

// Only the list writes its cell texts: the slot holds one of its buffers.
char* textcell(const ListState* list, int32_t index)
{
    const char** slot = textslot(list, index);
    return slot ? const_cast<char*>(*slot) : nullptr;
}

void movesound(const ListState* list)
{
    if (list->flags & UI_LISTMOVESOUND) MENU_soundmove();
}

// Passes on the row within the window, not the table row, so the bar can be placed against what is
// shown.
void callrow(ListState* list)
{
    if (list->rowroutine) list->rowroutine(list->cursorbar, list->cursorrow, list->user);
}

void callcolumn(ListState* list)
{
    if (list->columnroutine) list->columnroutine(list->cursorbar, list->cursorcolumn, list->user);
}

// Frees the cell block and empties the string slots that held its buffers:
// a later list over the same table may give fewer slots a buffer, and the
// prm must not draw a slot that points into freed memory.
void freecells(ListState* list)
{
    if (!list->cells) return;
    const PrmStringTable* table = list->strings;
    uintptr_t first = reinterpret_cast<uintptr_t>(list->cells);
    // Buffers are recognised by address: a slot pointing anywhere inside the block belongs to it,
    // and slots that hold other text, such as headers, are left alone.
    uintptr_t end = first + MEM_blocksize(list->cells);
    if (table && table->texts)
        for (uint32_t i = 0; i < table->count; i++) {
            uintptr_t text = reinterpret_cast<uintptr_t>(table->texts[i]);
            if (text >= first && text < end) table->texts[i] = nullptr;
        }
    MEM_free(0, list->cells);
    list->cells = nullptr;
}

// Allocates the cell block and gives each text cell's slot its buffer, which
// starts with the text the slot showed (blank for a new slot), so that the
// draw that follows renews only the slots whose text changes.
void makecells(ListState* list)
{
    // The old block stays allocated until the new buffers are filled, because the slots being
    // copied from still point into it.
    char* old = list->cells;
    list->cells = nullptr;
    uint32_t total = 0;
    for (int32_t c = 0; c < list->visiblecolumns; c++)
        total += textwidth(list, c) * list->visiblerows;
    if (total > 0) {
        list->cells = static_cast<char*>(MEM_allocorfail(0, total, "UI_listcells"));
        std::memset(list->cells, 0, total);
    }
    char* cell = list->cells;
    for (int32_t c = 0; c < list->visiblecolumns && total > 0; c++) {
        uint32_t width = textwidth(list, c);
        if (width == 0) continue;
        for (int32_t r = 0; r < list->visiblerows; r++, cell += width) {
            const char** slot = textslot(list, cellindex(list, c, r));
            if (!slot) continue;
            // The block was zeroed, so copying at most width - 1 bytes leaves a closing zero even
            // when the old text is longer.
            if (*slot) std::strncpy(cell, *slot, width - 1);
            *slot = cell;
        }
    }
    char* kept = list->cells;
    // The old block is put back just long enough for freecells to release it. Slots given a new
    // buffer no longer point into it, so only slots left without one are emptied.
    list->cells = old;
    freecells(list);
    list->cells = kept;
}

// Fills one window cell through its draw routine, as text or as a number. A cell beyond the
// table's rows or columns is blanked, which clears whatever an earlier window position left there.
void drawcell(ListState* list, int32_t column, int32_t row)
{
    int32_t index = cellindex(list, column, row);
    int32_t absolute = abscolumn(list, column);
    int32_t rowabs = list->firstrow + row;
    bool exists = rowabs < list->rows && absolute < list->columns;
    ListDrawRoutine routine = nullptr;
    // With UI_LISTONEDRAW the first routine serves the whole table and gets the table column as
    // its last argument. Otherwise each table column has its own routine and gets the cell index.
    if (list->draw) routine = list->draw[(list->flags & UI_LISTONEDRAW) ? 0 : absolute];
    int32_t fourth = (list->flags & UI_LISTONEDRAW) ? absolute : index;
    uint32_t width = textwidth(list, column);
    if (width) {
        char* cell = textcell(list, index);
        if (!cell) return;
        // The slot's text picture is made again only when the text changed:
        // a rebuild that redraws a table otherwise replaces every picture in
        // one frame, and the old ones stay until the frame's end.
        char before[UINT8_MAX + 1];
        // The comparison buffer holds 256 bytes, so a column's width must not exceed that.
        std::memcpy(before, cell, width);
        cell[0] = 0;
        if (exists && routine) routine(rowabs, cell, list->user, fourth);
        // Closes the text at the buffer's end, so the comparison and the prim see a bounded string
        // even if the routine filled the whole width.
        cell[width - 1] = 0;
        if (list->prim && std::strncmp(before, cell, width) != 0) prmReleaseSlot(list->prim, index);
    } else if (list->values) {
        list->values[index] = 0;
        if (exists && routine) routine(rowabs, &list->values[index], list->user, fourth);
    }
}

void drawrow(ListState* list, int32_t row)
{
    // Holds the table row being drawn while the draw routines run, so it has to be set before the
    // first cell.
    UI_listdrawrowvalue = list->firstrow + row;
    for (int32_t c = 0; c < list->visiblecolumns; c++)
        drawcell(list, c, row);
}

void drawcolumn(ListState* list, int32_t column)
{
    // Goes down one column, so the shared row value has to be renewed for each cell here, not once
    // as in drawrow.
    for (int32_t r = 0; r < list->visiblerows; r++) {
        UI_listdrawrowvalue = list->firstrow + r;
        drawcell(list, column, r);
    }
}

void drawheaders(ListState* list)
{
    if (list->headerslot == UI_NOHEADER || !list->headers) return;
    // Header slots cover the scrolled columns only: the first one belongs to the first column
    // after the frozen ones. The slot takes the header's own pointer, not a copy, so the header
    // strings must outlive their display.
    for (int32_t c = list->frozen; c < list->visiblecolumns; c++) {
        int32_t absolute = abscolumn(list, c);
        const char** slot = textslot(list, list->headerslot + c - list->frozen);
        if (!slot) continue;
        *slot = absolute < list->columns ? list->headers[absolute] : nullptr;
        // The pointer was replaced, so the picture made from the previous header has to go too.
        if (list->prim) prmReleaseSlot(list->prim, list->headerslot + c - list->frozen);
    }
}

void drawall(ListState* list)
{
    for (int32_t r = 0; r < list->visiblerows; r++)
        drawrow(list, r);
    drawheaders(list);
}

bool cursorbarshown(const ListState* list)
{
    return list->cursorbar && (list->cursorbar->flags & OBJ_VISIBLE);
}

void setstyle(ListState* list, int32_t index, int32_t style)
{
    if (list->prim) prmSetSlotColour(list->prim, index, style);
}

void applystyles(ListState* list)
{
    // With UI_LISTSTYLEWITHBAR the cursor colours appear only while the cursor bar is visible;
    // without that flag they do not depend on the bar.
    bool cursor = !(list->flags2 & UI_LISTSTYLEWITHBAR) || cursorbarshown(list);
    for (int32_t c = 0; c < list->visiblecolumns; c++) {
        if (textwidth(list, c) == 0) continue;
        for (int32_t r = 0; r < list->visiblerows; r++) {
            int32_t style = list->normalstyle;
            if (list->style) {
                // A style routine replaces the cursor highlighting altogether. Its UI_STYLEKEEP
                // answer leaves the slot's present colour and also bypasses the dimming below.
                uint32_t chosen = list->style(list->user, list->firstrow + r, abscolumn(list, c));
                if (chosen & UI_STYLEKEEP) continue;
                style = static_cast<int32_t>(chosen);
            } else if (cursor && (((list->flags & UI_LISTHICOLUMN) && c == list->cursorcolumn) ||
                                  ((list->flags & UI_LISTHIROW) && r == list->cursorrow))) {
                style = list->cursorstyle;
            }
            // Dimming comes last so that it overrides both the cursor style and a style routine's
            // choice.
            if (list->flags & UI_LISTDIM) style = list->dimstyle;
            setstyle(list, cellindex(list, c, r), style);
        }
    }
}

void updatebars(ListState* list)
{
    for (uint32_t i = 0; i < UI_LISTBARS; i++) {
        if (!list->bars[i]) continue;
        // Even bars follow the rows and odd ones the columns. Each bar was given the address of
        // its entry in barvalues, so the value is stored before the bar is updated.
        list->barvalues[i] = static_cast<int16_t>((i % 2) == 0 ? list->firstrow : list->firstcolumn);
        UI_scrollbarupdate(list->bars[i]);
    }
}

// One-row scroll: the texts of a text column move one slot along (with their
// text pictures), the slot that comes free takes the buffer that went out.
void shiftrows(ListState* list, bool down)
{
    // A one-row window has no text to keep; the drawrow call that follows in scrolled renews its
    // only row.
    int32_t n = list->visiblerows;
    if (n < 2) return;
    for (int32_t c = 0; c < list->visiblecolumns; c++) {
        // Here down means that the texts move down, which happens when the window moves up the
        // table.
        int32_t first = cellindex(list, c, 0), last = cellindex(list, c, n - 1);
        if (textwidth(list, c) == 0) {
            if (!list->values) continue;
            if (down)
                std::memmove(&list->values[first + 1], &list->values[first], sizeof(int32_t) * (n - 1));
            else
                std::memmove(&list->values[first], &list->values[first + 1], sizeof(int32_t) * (n - 1));
            continue;
        }
        // Picks the slot whose text leaves the window. In a five-row window shifted down, the
        // buffer of row 4 ends up in row 0, so no two slots share a buffer afterwards.
        const char** from = textslot(list, down ? last : first);
        if (!from || !textslot(list, down ? first : last)) continue;
        const char* freed = *from;
        if (list->prim) {
            prmMoveSlots(list->prim, down ? first : first + 1, down ? first + 1 : first, n - 1, 0);
        } else {
            // Without a prim there are no pictures to carry along, so moving the pointers is
            // enough. The ranges overlap, hence memmove.
            const char** base = textslot(list, first);
            if (down)
                std::memmove(base + 1, base, sizeof(const char*) * (n - 1));
            else
                std::memmove(base, base + 1, sizeof(const char*) * (n - 1));
        }
        *textslot(list, down ? first : last) = freed;
    }
}

// The window moved by one row: only the row that came in is drawn.
void scrolled(ListState* list, bool down)
{
    // The shift must come before the draw: the incoming row is written into the buffer that
    // shiftrows has just freed. Drawing first would overwrite a row that is still shown.
    callrow(list);
    shiftrows(list, down);
    drawrow(list, down ? 0 : list->visiblerows - 1);
    applystyles(list);
    updatebars(list);
}

// Moves the cursor up inside the window, or the window up with the cursor in place. Returns
// UI_NONE without a sound when the window is already at the top.
int32_t moveup(ListState* list)
{
    int32_t absolute = list->firstrow + list->cursorrow;
    // UI_LISTMARGIN keeps one row visible above the cursor. With firstrow 4 and cursorrow 1 the
    // window scrolls to 3; at table row 1 there is nothing left to scroll, so the cursor steps to
    // row 0.
    bool scroll = (list->flags & UI_LISTROWSCROLL) || list->cursorrow == 0 ||
                  ((list->flags & UI_LISTMARGIN) && list->cursorrow == 1 && absolute != 1);
    if (scroll) {
        if (list->firstrow == 0) return UI_NONE;
        list->firstrow--;
        scrolled(list, true);
    } else {
        list->cursorrow--;
        callrow(list);
        applystyles(list);
    }
    movesound(list);
    return UI_LISTUP;
}

// Mirror of moveup, with the extra case of a table shorter than its window.
int32_t movedown(ListState* list)
{
    int32_t absolute = list->firstrow + list->cursorrow;
    int32_t last = list->visiblerows - 1;
    // With 20 rows, 5 visible, firstrow 3 and cursorrow 3, the margin makes the window scroll. At
    // table row 18 the window already shows 15 to 19, so the cursor steps onto the last row
    // instead.
    bool scroll = (list->flags & UI_LISTROWSCROLL) || list->cursorrow >= last ||
                  ((list->flags & UI_LISTMARGIN) && list->cursorrow == last - 1 && absolute != list->rows - 2);
    if (scroll) {
        if (list->firstrow + list->visiblerows >= list->rows) return UI_NONE;
        list->firstrow++;
        scrolled(list, false);
    } else {
        // Reached when the window has rows to spare; it keeps the cursor off the blank ones past
        // the table's end.
        if (absolute + 1 >= list->rows) return UI_NONE;
        list->cursorrow++;
        callrow(list);
        applystyles(list);
    }
    movesound(list);
    return UI_LISTDOWN;
}

// A sideways scroll redraws every cell of the scrolled columns, since column widths can differ and
// buffers cannot be handed along as in shiftrows. The headers move with them.
void columnsmoved(ListState* list)
{
    for (int32_t c = list->frozen; c < list->visiblecolumns; c++)
        drawcolumn(list, c);
    drawheaders(list);
}

// The cursor walks through the scrolled columns and pushes the window once it stands on the first
// of them, so it does not step into the frozen ones.
int32_t moveleft(ListState* list)
{
    // When every visible column is frozen there is nothing to walk through, which is the state
    // UI_listinit sets up.
    if (list->visiblecolumns <= list->frozen) return UI_NONE;
    if ((list->flags & UI_LISTCOLSCROLL) || list->cursorcolumn <= list->frozen) {
        if (list->firstcolumn == 0) return UI_NONE;
        list->firstcolumn--;
        columnsmoved(list);
        updatebars(list);
    } else {
        list->cursorcolumn--;
    }
    callcolumn(list);
    applystyles(list);
    movesound(list);
    return UI_LISTLEFT;
}

int32_t moveright(ListState* list)
{
    if (list->visiblecolumns <= list->frozen) return UI_NONE;
    if ((list->flags & UI_LISTCOLSCROLL) || list->cursorcolumn >= list->visiblecolumns - 1) {
        // The window already ends at the table's last column.
        if (list->visiblecolumns + list->firstcolumn >= list->columns) return UI_NONE;
        list->firstcolumn++;
        columnsmoved(list);
        updatebars(list);
    } else {
        // Guards a window wider than the table, whose last window columns stand for no table
        // column.
        if (abscolumn(list, list->cursorcolumn + 1) >= list->columns) return UI_NONE;
        list->cursorcolumn++;
    }
    callcolumn(list);
    applystyles(list);
    movesound(list);
    return UI_LISTRIGHT;
}

// Counts the window rows that have a table row behind them: 12 rows seen from row 10 through a
// five-row window give 2. UI_listpage uses it to put the cursor on the last real row.
int32_t visibleexisting(const ListState* list)
{
    int32_t shown = list->rows - list->firstrow;
    return shown < list->visiblerows ? shown : list->visiblerows;
}

ListState* stateof(Control* control)
{
    return static_cast<ListState*>(control->data);
}

// ---- pointer ------------------------------------------------------------------------

// The arrows: sub-prims 0 and 4 up, 1 and 5 down, 2 and 6 left, 3 and 7 right.
int32_t arrowpress(int32_t reference, int32_t, intptr_t value)
{
    auto* control = reinterpret_cast<Control*>(value);
    ListState* list = stateof(control);
    // Sub-prims 4 to 7 repeat the directions of 0 to 3, so the low two bits pick the direction.
    // This relies on the codes for up, down, left and right being consecutive in that order.
    int32_t code = UI_UP + (reference & 3);
    Control* focus = UI_focus();
    bool focused = focus == control || (list->owner && focus == list->owner);
    if ((control->flags & UI_PASSIVE) && (list->flags2 & UI_LISTBARSALWAYS)) {
        // The window scrolls without the cursor moving.
        uint8_t flags = list->flags;
        // The scroll flag is forced for this one event and put back right after, so the event has
        // to be handled inside the call rather than queued.
        list->flags |= code <= UI_DOWN ? UI_LISTROWSCROLL : UI_LISTCOLSCROLL;
        UI_deliverevent(control, code);
        list->flags = flags;
    } else if (focused) {
        UI_postevent(0, code, control);
    } else if (UI_canfocus(control)) {
        // A press on the arrow of an unfocused list only brings it the focus; the cursor does not
        // move until the next press.
        UI_setfocus(control);
    }
    return 1;
}

int32_t arrowenter(int32_t, int32_t, intptr_t)
{
    MOUSE_setshape(1);
    return 1;
}

int32_t arrowleave(int32_t, int32_t, intptr_t)
{
    MOUSE_setshape(0);
    return 1;
}

void installarrows(Control* control, ListState* list)
{
    if (!list->prim) return;
    PrmInstance* instance = PRM_instance(list->prim);
    for (uint32_t i = 0; i < UI_LISTARROWS; i++) {
        SubPrim* sub = prmFindSubPrim(instance, static_cast<int32_t>(i));
        if (!sub) continue;
        // Only the first four arrows are remembered in the list; the second set just gets the
        // pointer routines.
        if (i < 4) list->arrows[i] = sub;
        PrimOverride record;
        prmClearOverride(&record);
        record.enter = arrowenter;
        record.leave = arrowleave;
        record.press = arrowpress;
        record.flags = PRM_ITEMENABLED;
        // The control travels in the record's value, from which arrowpress gets it back.
        record.value = reinterpret_cast<intptr_t>(control);
        for (uint32_t item = 0; item < sub->itemcount; item++)
            prmSetOverride(sub, static_cast<int32_t>(item), &record);
    }
}

// The window row under the pointer, from its y within the rows' item, or -1.
int32_t rowunder(const ListState* list, int32_t key)
{
    const PointerContext* context = MOUSE_context();
    PrmInstance* instance = PRM_instance(list->prim);
    // Called with a null record, this serves as a lookup of the item under the key, whose position
    // and height are needed below.
    const PrimOverride* record = prmSetOverrideByKey(&instance->head, key, nullptr);
    if (!context || !record || !record->item || list->visiblerows == 0) return -1;
    int32_t top = (prmGetGroupPosition(instance, -1) >> 16) + BYTES_les16(record->item + PRM_ITEMY);
    int32_t height = BYTES_le16(record->item + PRM_ITEMHEIGHT);
    if (height <= 0 || context->y < top || context->y >= top + height) return -1;
    // The offset is scaled to rows: 45 pixels into a 100-pixel item with five rows gives 45 * 5 /
    // 100 = 2. The offset is below the height, so the result stays below visiblerows.
    return (context->y - top) * list->visiblerows / height;
}

// Pressing on a row moves the cursor there (with a row routine) and the
// focus to the list; a focused text entry sees select first.
void rowpressed(Control* control, int32_t key)
{
    ListState* list = stateof(control);
    int32_t row = rowunder(list, key);
    // Blank window rows past the table's end do not take the cursor, though the press still goes
    // on to the focus step.
    if (row >= 0 && list->rowroutine && list->firstrow + row < list->rows) {
        list->cursorrow = static_cast<uint8_t>(row);
        callrow(list);
        applystyles(list);
    }
    Control* focus = UI_focus();
    if (focus == control || !UI_canfocus(control)) return;
    if (focus && focus->type == UI_TEXTENTRY) UI_deliverevent(focus, UI_SELECT);
    UI_setfocus(control);
}

int32_t rowpress(int32_t, int32_t key, intptr_t value)
{
    rowpressed(reinterpret_cast<Control*>(value), key);
    return 1;
}

// A second press soon after the first selects the row.
int32_t rowclick(int32_t, int32_t key, intptr_t value)
{
    auto* control = reinterpret_cast<Control*>(value);
    rowpressed(control, key);
    // Select is posted after rowpressed has moved the cursor, so it applies to the row that was
    // pressed.
    UI_postevent(0, UI_SELECT, control);
    return 1;
}

// Puts the row routines on the items of the prim's head, not on its sub-prims, which carry the
// arrows. The list must have a prim here.
void installrows(Control* control, ListState* list)
{
    PrmInstance* instance = PRM_instance(list->prim);
    PrimOverride record;
    prmClearOverride(&record);
    record.press = rowpress;
    record.secondpress = rowclick;
    record.flags = PRM_ITEMENABLED;
    record.value = reinterpret_cast<intptr_t>(control);
    for (uint32_t item = 0; item < instance->head.itemcount; item++)
        prmSetOverride(&instance->head, static_cast<int32_t>(item), &record);
}

// Takes the window position back from the bars. It reads all of them instead of asking which one
// moved, since updatebars keeps the others equal to the present position.
void barmoved(ScrollBar*, intptr_t user)
{
    auto* control = reinterpret_cast<Control*>(user);
    ListState* list = stateof(control);
    for (uint32_t i = 0; i < UI_LISTBARS; i++) {
        if (!list->bars[i]) continue;
        // A negative value would wrap to a huge row once stored unsigned.
        int16_t value = list->barvalues[i] < 0 ? 0 : list->barvalues[i];
        if (i % 2 == 0)
            list->firstrow = static_cast<uint16_t>(value);
        else
            list->firstcolumn = static_cast<uint16_t>(value);
    }
    // If the new window position puts the cursor past the last row, it returns to the window's
    // first row.
    if (list->firstrow + list->cursorrow >= list->rows) list->cursorrow = 0;
    UI_listrebuild(list);
    if (list->owner && list->owner->type == UI_MENU) UI_menufollowlist(list->owner);
}

// The furthest first row or column the window can have. It is negative when the window is larger
// than the table, so callers clamp it to 0.
int32_t barrange(const ListState* list, uint32_t bar)
{
    return bar % 2 == 0 ? list->rows - list->visiblerows : list->columns - list->visiblecolumns;
}

void makebars(Control* control, ListState* list)
{
    if (!list->prim) return;
    for (uint32_t i = 0; i < UI_LISTBARS; i++) {
        ScrollBarSetup desc;
        desc.prim = list->prim;
        // Track and thumb are neighbouring sub-prims: bar 0 uses UI_LISTBARPRIM and the next one,
        // bar 1 the two after that.
        desc.track = static_cast<int16_t>(UI_LISTBARPRIM + 2 * i);
        desc.thumb = static_cast<int16_t>(desc.track + 1);
        desc.step = i % 2 == 0 ? list->visiblerows : list->visiblecolumns;
        // The bar is handed the address of this entry, so the list state must stay where it is
        // while its bars exist.
        desc.value = &list->barvalues[i];
        int32_t range = barrange(list, i);
        desc.maximum = static_cast<int16_t>(range > 0 ? range : 0);
        desc.flags =
            static_cast<uint16_t>((i % 2 == 0 ? UI_BARVERTICAL : UI_BARHORIZONTAL) | (range > 0 ? 0 : UI_BARNORANGE));
        desc.routine = barmoved;
        desc.user = reinterpret_cast<intptr_t>(control);
        list->bars[i] = UI_scrollbarcreate(&desc);
    }
    updatebars(list);
}

// ---- type operations ---------------------------------------------------------------------

void listcreate(Control* control, const void* desc)
{
    // The description is the list state itself. The control keeps the pointer and writes through
    // it, so the caller must pass a modifiable state that outlives the control.
    auto* list = static_cast<ListState*>(const_cast<void*>(desc));
    control->data = list;
    callrow(list);
    callcolumn(list);
    // The buffers must exist before drawall, which leaves out text cells whose slot has none.
    makecells(list);
    drawall(list);
    applystyles(list);
    // Creation clears the owner, so an owning control has to be set afterwards.
    list->owner = nullptr;
    installarrows(control, list);
    if (list->prim) installrows(control, list);
    makebars(control, list);
}

void listdestroy(Control* control)
{
    ListState* list = stateof(control);
    if (!list) return;
    // Releases what creation made, the cell block and the bars; the state itself stays with the
    // caller.
    freecells(list);
    for (ScrollBar*& bar : list->bars) {
        UI_scrollbardestroy(bar);
        bar = nullptr;
    }
}

int32_t listevent(Control* control, int32_t code)
{
    ListState* list = stateof(control);
    // A focus event is delivered alone: one the list does not handle must not
    // make it walk on to moves still queued from the frame.
    if ((code == UI_FOCUSGAINED || code == UI_FOCUSLOST) && !(list->flags2 & UI_LISTFOCUSEVENTS)) return UI_UNUSED;
    // Walks the queued events up to the first one the list handles and returns there, so one call
    // makes at most one move.
    for (InputEvent* event = UI_firstevent(); event; event = UI_nextevent(event)) {
        int32_t code = event->code;
        int32_t result = UI_NONE;
        switch (code) {
        case UI_UP:
            result = moveup(list);
            break;
        case UI_DOWN:
            result = movedown(list);
            break;
        case UI_LEFT:
            result = moveleft(list);
            break;
        case UI_RIGHT:
            result = moveright(list);
            break;
        case UI_PAGEUP:
            // Paging ends with UI_NONE in both directions and pushes no list event, unlike the
            // single-step moves.
            UI_listpage(list, false);
            UI_listconsistent(list);
            return UI_NONE;
        case UI_PAGEDOWN:
            result = UI_listpagedown(list);
            UI_listconsistent(list);
            return result;
        case UI_FOCUSGAINED:
            if (!(list->flags2 & UI_LISTFOCUSEVENTS)) continue;
            for (ScrollBar* bar : list->bars)
                UI_scrollbaractivate(bar, 1);
            if (list->cursorbar) OBJ_show(list->cursorbar);
            // Scrolling to the present position clamps the cursor if the table shrank meanwhile
            // and calls the row and column routines. It draws nothing, hence the rebuild after it.
            UI_listscrollto(list, list->firstrow + list->cursorrow, abscolumn(list, list->cursorcolumn));
            UI_listrebuild(list);
            return code;
        case UI_FOCUSLOST:
            if (!(list->flags2 & UI_LISTFOCUSEVENTS)) continue;
            // UI_LISTBARSALWAYS keeps the bars active without the focus, which also lets the
            // arrows of a passive list scroll.
            if (!(list->flags2 & UI_LISTBARSALWAYS))
                for (ScrollBar* bar : list->bars)
                    UI_scrollbaractivate(bar, 0);
            if (list->cursorbar) OBJ_hide(list->cursorbar);
            // Gives the cursor row the normal colour, so an unfocused list shows no highlighted
            // row.
            UI_listhighlightrow(list, list->firstrow + list->cursorrow, list->normalstyle);
            return code;
        default:
            continue;
        }
        // A completed move is announced as a list event from the same controller, so others can
        // follow the cursor. A move stopped at the table's edge announces nothing but still ends
        // the walk.
        if (result != UI_NONE) UI_pushevent(event->controller, result, control);
        UI_listconsistent(list);
        return result;
    }
    return UI_UNUSED;
}

// Scrolls one part of the window (rows, or the scrolled columns) so that
// index is inside it; the new first and cursor.
void scrollpart(int32_t index, int32_t count, int32_t visible, int32_t* first, int32_t* cursor)
{
    // The upper clamp comes first so that a count of 0 ends at index 0, not -1. With 20 entries
    // and 5 visible from 0, index 10 gives first 10 and cursor 0, while index 18 gives first 15
    // and cursor 3.
    if (index >= count) index = count - 1;
    if (index < 0) index = 0;
    if (index < *first) {
        *first = index;
        *cursor = 0;
    } else if (index < *first + visible) {
        *cursor = index - *first;
    } else if (index + visible > count) {
        *first = count > visible ? count - visible : 0;
        *cursor = index - *first;
    } else {
        *first = index;
        *cursor = 0;
    }
}

} // namespace

const ControlTypeOps UI_listops = {listcreate, listdestroy, listevent, nullptr};

// Checks that the cursor stands on an existing row. It reports a breach but repairs nothing.
bool UI_listconsistent(const ListState* list)
{
    if (list->rows >= 1 && list->firstrow + list->cursorrow < list->rows) return true;
    APP_report("list: window %u + cursor %u outside %u rows", list->firstrow, list->cursorrow, list->rows);
    return false;
}

// Starts with every column visible and frozen, so left and right do nothing until the caller
// lowers the visible and frozen counts. The window's row and column counts are stored in 8 bits,
// the table's in 16.
void UI_listinit(ListState* list, int32_t visiblerows, int32_t columns, int32_t rows)
{
    *list = {};
    list->rows = static_cast<uint16_t>(rows);
    list->visiblerows = static_cast<uint8_t>(visiblerows);
    list->columns = static_cast<uint16_t>(columns);
    list->visiblecolumns = static_cast<uint8_t>(columns);
    list->frozen = static_cast<uint8_t>(columns);
    list->headerslot = UI_NOHEADER;
}

// Brings a table cell into the window and sets the cursor on it, without drawing; the caller has
// to rebuild the list for the texts to follow.
void UI_listscrollto(ListState* list, int32_t row, int32_t column)
{
    int32_t first = list->firstrow, cursor = list->cursorrow;
    scrollpart(row, list->rows, list->visiblerows, &first, &cursor);
    list->firstrow = static_cast<uint16_t>(first);
    list->cursorrow = static_cast<uint8_t>(cursor);
    // A frozen column is visible at any scroll position, so only the cursor changes. A negative
    // column leaves the cursor column as it was.
    if (column < list->frozen) {
        if (column >= 0) list->cursorcolumn = static_cast<uint8_t>(column);
    } else {
        // The scrolled part is handled on its own, counted from the first unfrozen column. With 1
        // frozen, 4 visible and 10 in all, column 9 gives firstcolumn 6 and cursorcolumn 3, and 3
        // + 6 is 9 again.
        int32_t scrolled = list->visiblecolumns - list->frozen;
        first = list->firstcolumn;
        cursor = list->cursorcolumn - list->frozen;
        scrollpart(column - list->frozen, list->columns - list->frozen, scrolled, &first, &cursor);
        list->firstcolumn = static_cast<uint16_t>(first);
        list->cursorcolumn = static_cast<uint8_t>(list->frozen + cursor);
    }
    callrow(list);
    callcolumn(list);
    updatebars(list);
    UI_listconsistent(list);
}

// Changes the table's size and pulls window and cursor back inside it; a negative argument leaves
// that dimension alone.
void UI_listsetsize(ListState* list, int32_t rows, int32_t columns)
{
    if (rows >= 0) {
        // An empty table is kept as one row, so the cursor has a row to stand on. The draw
        // routines must therefore cope with row 0 of an empty table.
        if (rows == 0) {
            rows = 1;
            list->firstrow = 0;
            list->cursorrow = 0;
        }
        list->rows = static_cast<uint16_t>(rows);
        // Shrinking from 30 rows to 12 with 5 visible pulls firstrow from 20 back to 7, so the
        // window ends on the last row.
        if (list->firstrow + list->visiblerows > rows)
            list->firstrow = static_cast<uint16_t>(rows > list->visiblerows ? rows - list->visiblerows : 0);
        // Runs after firstrow is settled, because it depends on it. With 3 rows in a five-row
        // window, cursorrow 4 becomes 2.
        if (list->firstrow + list->cursorrow >= rows) list->cursorrow = static_cast<uint8_t>(rows - 1 - list->firstrow);
    }
    if (columns >= 0) {
        if (columns == 0) {
            columns = 1;
            list->firstcolumn = 0;
            list->cursorcolumn = 0;
        }
        list->columns = static_cast<uint16_t>(columns);
        int32_t scrolled = columns - list->visiblecolumns;
        if (list->firstcolumn > (scrolled > 0 ? scrolled : 0))
            list->firstcolumn = static_cast<uint16_t>(scrolled > 0 ? scrolled : 0);
        if (abscolumn(list, list->cursorcolumn) >= columns) list->cursorcolumn = 0;
    }
    for (uint32_t i = 0; i < UI_LISTBARS; i++) {
        // The ranges are renewed before the rebuild, whose updatebars then places the thumbs
        // against the new limits.
        int32_t range = barrange(list, i);
        UI_scrollbarsetrange(list->bars[i], 0, static_cast<int16_t>(range > 0 ? range : 0));
    }
    UI_listrebuild(list);
    UI_listconsistent(list);
}

// Paging moves the window by visible rows - 1 (1 when one row is visible),
// clamped to 0 .. rows - visible rows; the cursor goes to the first visible
// row on page up and to the last on page down.  When the window is already at
// that end, the cursor moves to the end row instead.
void UI_listpage(ListState* list, bool down)
{
    int32_t step = list->visiblerows > 1 ? list->visiblerows - 1 : 1;
    int32_t lastfirst = list->rows > list->visiblerows ? list->rows - list->visiblerows : 0;
    int32_t first = list->firstrow;
    if (down) {
        // With 20 rows, 5 visible and firstrow 13, the step of 4 would reach 17, so the window
        // stops at 15 and the cursor lands on row 19.
        if (first < lastfirst) first = first + step < lastfirst ? first + step : lastfirst;
        list->firstrow = static_cast<uint16_t>(first);
        list->cursorrow = static_cast<uint8_t>(visibleexisting(list) - 1);
    } else {
        if (first > 0) first = first - step > 0 ? first - step : 0;
        list->firstrow = static_cast<uint16_t>(first);
        list->cursorrow = 0;
    }
    UI_listscrolled(list);
}

void UI_listscrolled(ListState* list)
{
    updatebars(list);
    UI_listrebuild(list);
    movesound(list);
}

// Renews buffers, texts, headers, colours and bars from the list's present fields. Call it after
// changing widths, window position or the data behind the draw routines; makecells carries the old
// texts over, so unchanged cells keep their pictures.
void UI_listrebuild(ListState* list)
{
    callrow(list);
    callcolumn(list);
    makecells(list);
    drawall(list);
    applystyles(list);
    updatebars(list);
}

// Redraws just the cursor's row, for a change in that row's data while the window stays put.
void UI_listdraw(ListState* list)
{
    drawrow(list, list->cursorrow);
    applystyles(list);
    callrow(list);
}

void UI_listredrawrow(ListState* list, int32_t row)
{
    // A row outside the window needs nothing now; it is drawn from current data when it scrolls
    // in.
    if (row < list->firstrow || row >= list->firstrow + list->visiblerows) return;
    if (row == list->firstrow + list->cursorrow) {
        UI_listdraw(list);
        return;
    }
    drawrow(list, row - list->firstrow);
    applystyles(list);
}

// Colours one table row directly, without changing any list field, so the next applystyles
// overwrites it.
void UI_listhighlightrow(ListState* list, int32_t row, int32_t style)
{
    if (row < list->firstrow || row >= list->firstrow + list->visiblerows) return;
    for (int32_t c = 0; c < list->visiblecolumns; c++)
        if (textwidth(list, c)) setstyle(list, cellindex(list, c, row - list->firstrow), style);
}

// The value becomes the normal style; slots take it up at the next applystyles, not here.
void UI_setlistcursorstyle(Control* control, int32_t style)
{
    stateof(control)->normalstyle = static_cast<uint8_t>(style);
}

// Reports the cursor as a window row and as table row and column. Results the caller does not want
// are passed as null.
void UI_listcursor(const ListState* list, int32_t* windowrow, int32_t* row, int32_t* column)
{
    if (windowrow) *windowrow = list->cursorrow;
    if (row) *row = list->firstrow + list->cursorrow;
    if (column) *column = abscolumn(list, list->cursorcolumn);
}

// Lines up two lists side by side by copying the horizontal window position; the target keeps its
// own cursor column, and the rebuild moves its bars as well.
void UI_listsynccolumns(Control* source, Control* target)
{
    ListState* to = stateof(target);
    to->firstcolumn = stateof(source)->firstcolumn;
    UI_listrebuild(to);
}
