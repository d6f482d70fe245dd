// The menu control: items with labels and choice sets, a cursor that skips
// disabled items and may wrap, left and right cycling choices, select running
// actions and popups, and the rows' pointer hot spots.
#include "frontend/menuctl.h"
#include "frontend/controls.h"
#include "frontend/helpers.h"
#include "frontend/popup.h"
#include "frontend/scrollbar.h"
#include "graphics/display.h"
#include "graphics/prm.h"
#include "input/mouse.h"
#include "input/pointer.h"
#include "platform/heap.h"
#include "platform/report.h"
#include "platform/task.h"
#include "scene/frame.h"

#include <cstdio>
#include <cstring>

// A slider on a menu row: what its arrows step.
struct RowSlider {
    // A copy of the caller's setup taken at creation. Its value member still points at the
    // caller's variable, so that variable must stay valid while the arrows can be pressed.
    ScrollBarSetup desc;
    ScrollBar* bar;
    // Links the records in MenuState::sliders, newest first; menudestroy frees the whole chain.
    RowSlider* next;
};

namespace {

// One set of flags shared by every menu, set through UI_setmenuflags. It governs wrapping in
// movecursor, the result of a sideways press that changes nothing, and the joining of two-part
// choice texts.
uint32_t menuflags = 0;

constexpr uint8_t UI_STYLENORMAL = 0;
constexpr uint8_t UI_STYLECURSOR = 1;
constexpr uint8_t UI_STYLEDIM = 3;
constexpr uint16_t UI_ROWNODEPRIORITY = 2; // the placement task

MenuState* stateof(Control* control)
{
    return static_cast<MenuState*>(control->data);
}

ItemNode* nodeof(MenuState* menu, const MenuItem* item)
{
    for (ItemNode* node = menu->first; node; node = node->next)
        if (node->item == item) return node;
    return nullptr;
}

// The row here is the item's index in the MenuSpec's array, as builditems numbers it, not a
// position in the visible window. Callers holding a window position must add list.firstrow first.
// Null is the normal answer for a row past the last item.
ItemNode* nodeatrow(MenuState* menu, int32_t row)
{
    for (ItemNode* node = menu->first; node; node = node->next)
        if (node->row == row) return node;
    return nullptr;
}

ItemNode* lastnode(MenuState* menu)
{
    ItemNode* node = menu->first;
    while (node && node->next)
        node = node->next;
    return node;
}

// Reports an item that is not in the menu; such calls do nothing.
ItemNode* finditem(MenuState* menu, const MenuItem* item, const char* operation)
{
    ItemNode* node = item ? nodeof(menu, item) : nullptr;
    if (!node) APP_report("%s: the item is not in the menu", operation);
    return node;
}

// A disabled item without UI_ITEMSKIP can still hold the cursor; select and sideways then refuse
// to act on it.
bool skipped(const ItemNode* node)
{
    return !node->enabled && (node->item->flags & UI_ITEMSKIP);
}

// A menu with a single item stays silent, since its cursor has nowhere to go.
void soundmove(const MenuState* menu)
{
    if ((menu->menuspec->flags & UI_MENUSOUNDS) && menu->capacity > 1) MENU_soundmove();
}

void soundselect(const MenuState* menu)
{
    if (menu->menuspec->flags & UI_MENUSOUNDS) MENU_soundselect();
}

// The choice is written back into the caller's MenuSpec, which outlives this control. A menu
// created again from the same spec therefore starts on the item last selected.
void remember(MenuState* menu, MenuItem* item)
{
    if (menu->menuspec->flags & UI_MENUREMEMBER) menu->menuspec->selected = item;
}

void callchoice(const ChoiceEntry& entry, int32_t code)
{
    if (entry.routine) entry.routine(code);
}

// Copies up to size - 1 bytes of text to the end of out.
void append(char* out, uint32_t size, const char* text)
{
    size_t used = std::strlen(out);
    // Returning here when the buffer is full keeps size - used from wrapping below zero. With size
    // 8 and "MENU " already in out, 3 bytes remain, so two more characters and the terminator fit.
    if (used + 1 >= size) return;
    std::snprintf(out + used, size - used, "%s", text);
}

// Setting bit 0x20 turns 'A' (0x41) into 'a' (0x61) and leaves digits and spaces as they are,
// because they already have that bit.
void lowercase(char* text)
{
    for (; *text; text++)
        *text = static_cast<char>(*text | 0x20);
}

// Column 0 is the label and column 1 the choice. With UI_ITEMCHOICELABEL the choice text replaces
// the label in column 0 and column 1 stays empty. The output is always terminated, even when there
// is nothing to show.
void itemtext(const MenuState* menu, const ItemNode* node, int32_t column, char* out, uint32_t size)
{
    out[0] = 0;
    const MenuItem* item = node->item;
    bool choice = (item->kind & UI_ITEMCHOICE) && item->choices && item->choices->count;
    bool inlabel = choice && (item->kind & UI_ITEMCHOICELABEL);
    // Null when the current index is outside the set; UI_choicetext turns that into an empty
    // string.
    const ChoiceEntry* entry = choice ? UI_itemchoiceentry(item) : nullptr;
    if (column == 0) {
        if (inlabel)
            UI_choicetext(entry, item->kind, 0, out, size);
        else if (item->label)
            append(out, size, item->label);
    } else if (choice && !inlabel) {
        UI_choicetext(entry, item->kind, 0, out, size);
    }
    // Lowering is done once here for both labels and choices, which is why the UI_choicetext calls
    // above pass 0 for specflags.
    if (menu->menuspec->flags & UI_MENULOWER) lowercase(out);
}

// The cell must have room for UI_CELLTEXT bytes. For a row without an item the cell is left
// untouched.
void drawcolumn(int32_t row, void* cell, intptr_t user, int32_t column)
{
    auto* menu = reinterpret_cast<MenuState*>(user);
    ItemNode* node = nodeatrow(menu, row);
    if (node) itemtext(menu, node, column, static_cast<char*>(cell), UI_CELLTEXT);
}

void drawlabel(int32_t row, void* cell, intptr_t user, int32_t)
{
    drawcolumn(row, cell, user, 0);
}

// For the log: the row the cursor came to, and a choice changed sideways,
// by their texts ("MENU cursor SYSTEM SETTINGS", "MENU choice SCREEN RES
// 1024 X 768"), so that a script can wait on what it asked for.
void reportcursor(const MenuState* menu)
{
    // An empty menu has no cursor and so nothing to report.
    if (!menu->cursor) return;
    char label[UI_CELLTEXT];
    itemtext(menu, menu->cursor, 0, label, sizeof label);
    APP_report("MENU cursor %s\n", label);
}

void reportchoice(const MenuState* menu)
{
    if (!menu->cursor) return;
    char label[UI_CELLTEXT], choice[UI_CELLTEXT];
    itemtext(menu, menu->cursor, 0, label, sizeof label);
    itemtext(menu, menu->cursor, 1, choice, sizeof choice);
    APP_report("MENU choice %s %s\n", label, choice);
}

void drawchoice(int32_t row, void* cell, intptr_t user, int32_t)
{
    drawcolumn(row, cell, user, 1);
}

// Indexed by column: the label first, the choice second. A two-column menu needs both entries.
const ListDrawRoutine MENU_DRAW[2] = {drawlabel, drawchoice};

bool cursorbarshown(const MenuState* menu)
{
    const DisplayObject* bar = menu->list.cursorbar;
    return bar && (bar->flags & OBJ_VISIBLE);
}

// Disabled is tested before the cursor, so a disabled row stays dim even with the cursor on it.
// The cursor row gets its own style only while a visible cursor bar exists; otherwise it looks
// like any other row.
uint32_t rowstyle(intptr_t user, int32_t row, int32_t)
{
    auto* menu = reinterpret_cast<MenuState*>(user);
    ItemNode* node = nodeatrow(menu, row);
    if (!node) return UI_STYLENORMAL;
    if (!node->enabled) return UI_STYLEDIM;
    if (node == menu->cursor) return cursorbarshown(menu) ? UI_STYLECURSOR : UI_STYLENORMAL;
    return UI_STYLENORMAL;
}

// The row nodes mark the rows the cursor is not on, so the node at cursorrow is hidden and the
// rest are shown. The index is a position in the visible window, matching list.cursorrow.
void shownodes(MenuState* menu, int32_t cursorrow)
{
    for (int32_t i = 0; i < menu->rownodecount; i++) {
        DisplayObject* node = menu->rownodes[i];
        if (!node) continue;
        if (i == cursorrow)
            OBJ_hide(node);
        else
            OBJ_show(node);
    }
}

// The list's row callback. It reads menu->cursor, so code that moves the cursor sets that field
// before it makes the list move.
void rowmoved(DisplayObject* node, int32_t cursorrow, intptr_t user)
{
    auto* menu = reinterpret_cast<MenuState*>(user);
    shownodes(menu, cursorrow);
    if (menu->drawroutine && menu->cursor) menu->drawroutine(menu, menu->cursor->item, menu->cursor->row, node);
}

// The list under the cursor's row, rebuilt.
void scrolltocursor(MenuState* menu)
{
    if (menu->cursor) UI_listscrollto(&menu->list, menu->cursor->row, 0);
    UI_listrebuild(&menu->list);
}

// Clears cursor and saved along with the chain, since both point into the nodes given back. With
// saved null, the next focusgained looks for the MenuSpec's selected item again.
void freenodes(MenuState* menu)
{
    for (ItemNode* node = menu->first; node;) {
        ItemNode* next = node->next;
        MEM_poolgive(menu->pool, node);
        node = next;
    }
    menu->first = menu->cursor = menu->saved = nullptr;
}

// The item chain from the MenuSpec's array (or the existing chain, keeping each
// enabled byte), the cursor on the initially selected item.
void builditems(MenuState* menu, bool rebuild)
{
    uint8_t enabled[256];
    // Every item starts enabled; a rebuild then overwrites the entries of rows that already had a
    // node. Rows are stored in eight bits, so 256 entries cover every value a node's row can have.
    std::memset(enabled, 1, sizeof enabled);
    if (rebuild)
        for (ItemNode* node = menu->first; node; node = node->next)
            enabled[node->row] = node->enabled;
    // The enabled bytes had to be copied out above, because the nodes holding them go back to the
    // pool here and are taken from it again below.
    freenodes(menu);
    MenuSpec* menuspec = menu->menuspec;
    ItemNode* last = nullptr;
    for (uint32_t i = 0; i < menu->count; i++) {
        auto* node = static_cast<ItemNode*>(MEM_pooltake(menu->pool));
        // If the pool runs out, the menu simply keeps the items linked so far.
        if (!node) break;
        MenuItem* item = &menuspec->items[i];
        *node = {last, nullptr, enabled[i], item, static_cast<uint8_t>(i)};
        // A choice shown in its own column, and not opened as a popup, is marked coloured. The
        // flag is set in the caller's MenuItem itself, so it remains after this menu is gone.
        if ((item->kind & UI_ITEMCHOICE) && item->choices && !(item->kind & (UI_ITEMCHOICELABEL | UI_ITEMPOPUP)))
            item->kind |= UI_ITEMCOLOURED;
        if (last)
            last->next = node;
        else
            menu->first = node;
        last = node;
        if (item == menuspec->selected) menu->cursor = node;
    }
    // With no selected item, or one not in the array, the cursor starts on the first item. It
    // stays null only when the chain is empty.
    if (!menu->cursor) menu->cursor = menu->first;
}

// Called after builditems, because the last step scrolls to the cursor that builditems chose. The
// list keeps pointers to widths and columnstarts inside the MenuState, so it must not outlive the
// menu.
void setuplist(MenuState* menu)
{
    MenuSpec* menuspec = menu->menuspec;
    ListState* list = &menu->list;
    UI_listinit(list, menuspec->visiblerows, 1, menu->capacity > 0 ? menu->capacity : 1);
    list->widths = menu->widths;
    list->cellstarts = menu->columnstarts;
    list->draw = MENU_DRAW;
    list->flags = UI_LISTHIROW;
    list->normalstyle = UI_STYLENORMAL;
    list->dimstyle = UI_STYLEDIM;
    list->cursorstyle = UI_STYLECURSOR;
    list->style = rowstyle;
    list->rowroutine = rowmoved;
    list->prim = menuspec->prim;
    list->strings = menuspec->prim ? PRM_instance(menuspec->prim)->strings : nullptr;
    // The draw, style and row callbacks get this value back and cast it to MenuState, so it must
    // stay the menu and not the control.
    list->user = reinterpret_cast<intptr_t>(menu);
    if (menuspec->flags & UI_MENUTWOCOLUMNS) list->columns = list->visiblecolumns = list->frozen = 2;
    if (menu->cursor) UI_listscrollto(list, menu->cursor->row, 0);
}

// ---- pointer ------------------------------------------------------------------------

Control* controlof(intptr_t value)
{
    return reinterpret_cast<Control*>(value);
}

// Turns a hot spot's slot reference into an item row. With firstslot 10 and the list scrolled to
// firstrow 3, reference 12 gives 3 + 12 - 10 = row 5.
ItemNode* rownode(MenuState* menu, int32_t reference)
{
    return nodeatrow(menu, menu->list.firstrow + reference - menu->menuspec->firstslot);
}

// Moves the cursor to the row under the pointer, but only while this control has the focus;
// without it only the pointer shape changes. Disabled rows get shape 2 and never take the cursor,
// whether or not they have UI_ITEMSKIP.
int32_t rowenter(int32_t reference, int32_t, intptr_t value)
{
    Control* control = controlof(value);
    MenuState* menu = stateof(control);
    ItemNode* node = rownode(menu, reference);
    if (!node) return 1;
    if (!node->enabled) {
        MOUSE_setshape(2);
        return 1;
    }
    // Comparing with the current cursor avoids a rebuild and another move sound when the pointer
    // comes back to the same row.
    if (UI_focus() == control && node != menu->cursor) {
        menu->cursor = node;
        scrolltocursor(menu);
        VIEW_cleartransient();
        soundmove(menu);
    }
    MOUSE_setshape(1);
    return 1;
}

int32_t rowleave(int32_t, int32_t, intptr_t)
{
    MOUSE_setshape(0);
    return 1;
}

// Takes the focus if the control may have it, then posts a select event instead of acting
// directly, so pointer and keys both go through select(). That function acts on menu->cursor,
// which rowenter moves to the row under the pointer.
int32_t rowpress(int32_t reference, int32_t, intptr_t value)
{
    Control* control = controlof(value);
    MenuState* menu = stateof(control);
    if (UI_focus() != control && UI_canfocus(control) && !(control->flags & UI_PASSIVE)) UI_setfocus(control);
    ItemNode* node = rownode(menu, reference);
    if (node && node->enabled) UI_postevent(0, UI_SELECT, control);
    return 1;
}

int32_t arrowpress(int32_t reference, int32_t, intptr_t value)
{
    // The same test as reference < UI_ROWARROWRIGHT: left-arrow slots lie below that base,
    // right-arrow slots from it upwards.
    bool left = reference - UI_ROWARROWLEFT < UI_ROWARROWRIGHT - UI_ROWARROWLEFT;
    UI_postevent(0, left ? UI_CHOICEPREVIOUS : UI_CHOICENEXT, controlof(value));
    return 1;
}

// Applies one record to every item of the sub-primitive. A reference the picture does not contain
// is ignored, so callers need not know which rows or arrows were drawn.
void sethotspot(PrmInstance* instance, int32_t reference, const PrimOverride& record)
{
    SubPrim* sub = prmFindSubPrim(instance, reference);
    if (!sub) return;
    for (uint32_t item = 0; item < sub->itemcount; item++)
        prmSetOverride(sub, static_cast<int32_t>(item), &record);
}

// Gives each visible row its pointer callbacks, and adds arrow hot spots for items that ask for
// them. The control pointer is stored in the records as their value, which the callbacks cast
// back.
void registerrows(Control* control, MenuState* menu)
{
    MenuSpec* menuspec = menu->menuspec;
    // Hot spots left from before are dropped unless the MenuSpec asks to keep them, as when
    // several controls share a screen.
    if (!(menuspec->flags & UI_MENUKEEPHOTSPOTS)) {
        MOUSE_clearhotspots();
        if (PointerContext* context = MOUSE_context())
            context->flags = static_cast<uint16_t>((context->flags | MOUSE_WAKE) & ~MOUSE_SHOWN);
    }
    if (!menuspec->prim) return;
    PrmInstance* instance = PRM_instance(menuspec->prim);
    PrimOverride record;
    prmClearOverride(&record);
    record.flags = PRM_ITEMENABLED;
    record.value = reinterpret_cast<intptr_t>(control);
    for (int32_t r = 0; r < menuspec->visiblerows; r++) {
        record.enter = rowenter;
        record.leave = rowleave;
        record.press = rowpress;
        sethotspot(instance, menuspec->firstslot + r, record);
        ItemNode* node = nodeatrow(menu, r);
        if (!node || !(node->item->flags & UI_ITEMARROWS) || (node->item->flags & UI_ITEMNOARROWS)) continue;
        // The one record is reused for the arrows, so the row's enter and leave routines are
        // cleared here and set again at the top of the next turn.
        record.enter = nullptr;
        record.leave = nullptr;
        record.press = arrowpress;
        sethotspot(instance, r + UI_ROWARROWLEFT, record);
        sethotspot(instance, r + UI_ROWARROWRIGHT, record);
    }
}

// ---- events -----------------------------------------------------------------------------

// Up (towards the first item) or down, skipping disabled items of flag 0x02,
// wrapping with the module flag.
void movecursor(Control* control, MenuState* menu, InputEvent* event, bool up)
{
    ItemNode* start = menu->cursor;
    if (!start) return;
    // First and last items yield null here, which the code below takes as having run off the end.
    auto step = [up](ItemNode* node) { return up ? node->previous : node->next; };
    int32_t steps = 1;
    ItemNode* node = step(start);
    // Counts the rows passed over, because the list moves one row per event. From row 2 with rows
    // 3 and 4 skipped, node ends at row 5 and steps at 3, so the list gets three down events.
    while (node && skipped(node)) {
        node = step(node);
        steps++;
    }
    bool moved = false;
    if (node) {
        // Set before the events are delivered, since rowstyle and rowmoved read it when the list
        // calls them.
        menu->cursor = node;
        for (int32_t i = 0; i < steps; i++)
            UI_deliverevent(menu->listcontrol, up ? UI_UP : UI_DOWN);
        moved = true;
    } else if (menuflags & UI_MENUWRAP) {
        // Wrapping starts from the far end and walks on in the same direction. It always stops,
        // because at the latest it comes back to start, and in that case nothing moves.
        node = up ? lastnode(menu) : menu->first;
        while (node != start && skipped(node))
            node = step(node);
        if (node != start) {
            menu->cursor = node;
            // The list jumps straight to the new row through scrolltocursor instead of stepping,
            // so the event is used up here.
            UI_removeevent(event);
            scrolltocursor(menu);
            moved = true;
        }
    } else if (start == (up ? menu->first : lastnode(menu))) {
        // At the end itself the list is told too, which does nothing there.
        UI_deliverevent(menu->listcontrol, up ? UI_UP : UI_DOWN);
    }
    (void)control;
    if (moved) {
        soundmove(menu);
        reportcursor(menu);
    }
}

// Returns the code the control reports for this press: the direction, UI_ITEMSIDEWAYS for items of
// kind UI_ITEMEVENT, or UI_NONE when nothing could change and the module flag asks for silence.
int32_t sideways(Control* control, MenuState* menu, const InputEvent* event, bool left)
{
    ItemNode* node = menu->cursor;
    int32_t result = left ? UI_LEFT : UI_RIGHT;
    if (!node) return result;
    MenuItem* item = node->item;
    if (item->kind & UI_ITEMEVENT) result = UI_ITEMSIDEWAYS;
    if (item->kind & UI_ITEMSOUND) MENU_soundmove();
    ChoiceSet* set = item->choices;
    // An item that both calls and opens a popup is not cycled sideways; its choice changes only
    // through the popup.
    bool changeable = (item->kind & UI_ITEMCHOICE) && set && set->count &&
                      (item->kind & (UI_ITEMCALL | UI_ITEMPOPUP)) != (UI_ITEMCALL | UI_ITEMPOPUP);
    if (node->enabled && changeable) {
        // The index wraps at both ends. With three choices, right from 2 gives 0 and left from 0
        // gives 2.
        if (left)
            set->current = static_cast<uint8_t>(set->current == 0 ? set->count - 1 : set->current - 1);
        else
            set->current = static_cast<uint8_t>(set->current + 1 >= set->count ? 0 : set->current + 1);
        // Runs after current has changed, so the routine sees the new choice. The menu is still
        // used below, so the routine must not destroy it.
        if (item->kind & UI_ITEMCALL) callchoice(set->entries[set->current], result);
        if ((menu->menuspec->flags & UI_MENUSOUNDS) && set->count > 1) MENU_soundmove();
        int32_t announce = (item->flags & UI_ITEMARROWS) ? (left ? UI_CHOICEPREVIOUS : UI_CHOICENEXT) : UI_POPUPCHOICE;
        UI_pushevent(event->controller, announce, control);
        UI_listdraw(&menu->list);
        reportchoice(menu);
    } else if ((menuflags & UI_MENUPLAINNONE) && result != UI_ITEMSIDEWAYS) {
        result = UI_NONE;
    }
    return result;
}

// Where a popup's current entry goes: the cursor row's choice text (its label
// in a one-column menu), y << 16 | x; the row's hot spot before it is drawn.
int32_t rowposition(MenuState* menu)
{
    if (!menu->menuspec->prim || !menu->cursor) return 0;
    // The cursor's row is relative to the whole menu, while slots belong to the visible window, so
    // firstrow is taken off.
    int32_t window = menu->cursor->row - menu->list.firstrow;
    int32_t column = menu->list.columns > 1 ? 1 : 0;
    int32_t position = 0;
    if (UI_slotposition(menu->menuspec->prim, menu->columnstarts[column] + window, &position)) return position;
    return prmGetSubPrimPosition(PRM_instance(menu->menuspec->prim), menu->menuspec->firstslot + window);
}

// Three outcomes: an item without choices runs its action, one with enough choices opens a popup
// if a popup position is set, and the rest call the current choice's routine unless UI_ITEMNOCALL
// is set. A disabled cursor item does nothing.
void select(Control* control, MenuState* menu, InputEvent* event)
{
    ItemNode* node = menu->cursor;
    if (!node || !node->enabled) return;
    MenuItem* item = node->item;
    ChoiceSet* set = item->choices;
    if (!set) {
        // Remembered before the action runs, and nothing here touches the menu after it returns.
        remember(menu, item);
        if (item->action) {
            soundselect(menu);
            item->action(item);
        }
        return;
    }
    bool popupkind = item->kind & UI_ITEMPOPUP;
    // A position of zero or less means no popup, and menucreate starts both at -1. A popup item
    // with a single choice falls through to the direct call below.
    if (popupkind && menu->popupx > 0 && set->count > 1) {
        set->current = 0;
        remember(menu, item);
        if (UI_popupopen(static_cast<uint16_t>(menu->popupx), set, rowposition(menu), control, 1)) {
            soundselect(menu);
            // The event is used up only when the popup really opened.
            UI_removeevent(event);
        }
    } else if (!popupkind && menu->choicepopupx > 0 && set->count >= 2) {
        if (UI_popupopen(static_cast<uint16_t>(menu->choicepopupx), set, rowposition(menu), control, 0)) {
            soundselect(menu);
            UI_removeevent(event);
        }
    } else if (!(item->flags & UI_ITEMNOCALL)) {
        remember(menu, item);
        soundselect(menu);
        if (set->count) callchoice(set->entries[set->current], UI_SELECT);
    }
}

void focusgained(MenuState* menu)
{
    int32_t row = menu->list.cursorrow;
    if (row < menu->rownodecount && menu->rownodes[row]) OBJ_hide(menu->rownodes[row]);
    // A null saved means the menu has not lost the focus since its items were built. Only then is
    // the remembered item looked up, from the cursor onwards; on a later return the cursor stays
    // where it was.
    if (!menu->saved) {
        ItemNode* node = menu->cursor;
        while (node && node->item != menu->menuspec->selected)
            node = node->next;
        if (node) menu->cursor = node;
        // The list follows the cursor, found or not.
        if (menu->cursor) UI_listscrollto(&menu->list, menu->cursor->row, 0);
    }
    VIEW_cleartransient();
    menu->saved = nullptr;
    UI_deliverevent(menu->listcontrol, UI_FOCUSGAINED);
}

void focuslost(MenuState* menu)
{
    int32_t row = menu->list.cursorrow;
    if (row < menu->rownodecount && menu->rownodes[row]) OBJ_show(menu->rownodes[row]);
    ItemNode* cursor = menu->cursor;
    // With no cursor, rowstyle gives the row its ordinary style, so this redraw takes the
    // highlight off. The cursor is put back straight afterwards.
    menu->cursor = nullptr;
    if (cursor) UI_listredrawrow(&menu->list, cursor->row);
    menu->cursor = cursor;
    menu->saved = cursor;
    UI_deliverevent(menu->listcontrol, UI_FOCUSLOST);
}

bool popupofthis(Control* control)
{
    PopupMenu* popup = UI_popup();
    return popup && UI_popupowner(popup) == control;
}

// Walks the queued events. Up and down are handled and the walk goes on, while sideways, select,
// focus and escape end it at once. The result is the code of the last event looked at, or the code
// passed in when the queue is empty.
int32_t menuevent(Control* control, int32_t code)
{
    MenuState* menu = stateof(control);
    int32_t result = code;
    for (InputEvent* event = UI_firstevent(); event;) {
        // Fetched first, because movecursor may remove the current event from the queue.
        InputEvent* next = UI_nextevent(event);
        result = event->code;
        switch (event->code) {
        case UI_UP:
        case UI_DOWN:
            movecursor(control, menu, event, event->code == UI_UP);
            break;
        case UI_LEFT:
        case UI_RIGHT:
            return sideways(control, menu, event, event->code == UI_LEFT);
        case UI_SELECT:
            select(control, menu, event);
            return result;
        case UI_FOCUSGAINED:
            focusgained(menu);
            return result;
        case UI_FOCUSLOST:
            focuslost(menu);
            return result;
        case UI_ESC:
            if (popupofthis(control)) {
                soundselect(menu);
                UI_popupclose(UI_popup());
                return UI_NONE;
            }
            return result;
        case UI_BUTTON5:
        case UI_BUTTON6:
        case UI_BUTTON7:
        case UI_BUTTON8:
        case 8:
        case UI_NEXTCONTROL:
        case UI_PAUSE:
            // While this menu's popup is open these events are swallowed, so they cannot leave the
            // screen or change the focus behind it.
            if (popupofthis(control)) {
                UI_removeevent(event);
                return UI_NONE;
            }
            break;
        default:
            break;
        }
        event = next;
    }
    return result;
}

// The order matters: the pool comes before the items, the items before the list that scrolls to
// the cursor, and the list before the hot spots that look up rows.
void menucreate(Control* control, const void* desc)
{
    auto* menu = static_cast<MenuState*>(MEM_allocorfail(0, sizeof(MenuState), "UI_menucreate"));
    *menu = {};
    control->data = menu;
    menu->control = control;
    // The const is cast away because the menu writes to the spec: remember() stores the selected
    // item, and builditems sets item flags.
    menu->menuspec = static_cast<MenuSpec*>(const_cast<void*>(desc));
    menu->capacity = menu->count = menu->menuspec->count;
    // At least one block is asked for, so an empty menu still gets a valid pool.
    menu->pool = MEM_poolcreate(0, menu->capacity > 0 ? menu->capacity : 1, sizeof(ItemNode));
    if (!menu->pool) APP_report("UI_menucreate: no item pool");
    menu->columnstarts[0] = menu->menuspec->firstslot;
    menu->columnstarts[1] = menu->menuspec->secondslot;
    menu->widths[0] = menu->widths[1] = UI_CELLTEXT;
    menu->popupx = menu->choicepopupx = -1;
    if (menu->pool) builditems(menu, false);
    setuplist(menu);
    menu->listcontrol = UI_createcontrol(UI_LIST, &menu->list);
    // The inner list must not take the focus itself; the menu control holds it and passes movement
    // and focus events on.
    menu->listcontrol->flags |= UI_NOFOCUS;
    menu->list.owner = control;
    registerrows(control, menu);
}

void menudestroy(Control* control)
{
    MenuState* menu = stateof(control);
    if (!menu) return;
    // Goes first, since the list control works on the ListState embedded in the menu freed below.
    if (menu->listcontrol) UI_removecontrol(menu->listcontrol);
    for (int32_t i = 0; i < menu->rownodecount; i++)
        if (menu->rownodes[i]) OBJ_destroy(menu->rownodelayer, menu->rownodes[i]);
    if (menu->rownodes) MEM_free(0, menu->rownodes);
    // A placement task still waiting would otherwise run on the freed menu.
    if (menu->placetask) TASK_remove(menu->placetask);
    if (menu->pool) MEM_pooldestroy(menu->pool);
    for (RowSlider* slider = menu->sliders; slider;) {
        RowSlider* next = slider->next;
        MEM_free(0, slider);
        slider = next;
    }
    MEM_free(0, menu);
    control->data = nullptr;
}

// Rebuilds the nodes from the MenuSpec, keeping which rows are enabled. The cursor returns to the
// spec's selected item, or to the first one, not to where it stood.
Control* menurefresh(Control* control)
{
    MenuState* menu = stateof(control);
    if (menu->pool) builditems(menu, true);
    scrolltocursor(menu);
    return control;
}

} // namespace

const ControlTypeOps UI_menuops = {menucreate, menudestroy, menuevent, menurefresh};

void UI_setmenuflags(uint32_t flags)
{
    menuflags = flags;
}

uint32_t UI_menuflags()
{
    return menuflags;
}

// Gives a slot's position relative to a 640 by 480 area centred on the display, packed as y << 16
// | x. On an 800 by 600 display, a string at (400, 300) becomes (320, 240), or 0x00F00140. Returns
// false and leaves out alone for a slot outside 1 to ownslots, an empty slot, or one without a
// position.
bool UI_slotposition(DisplayObject* prim, int32_t slot, int32_t* out)
{
    const PrmInstance* instance = PRM_instance(prim);
    if (slot < 1 || static_cast<uint32_t>(slot) > instance->ownslots || !instance->ownpictures[slot]) return false;
    int32_t xy[2] = {0, 0};
    if (prmLStringGetPosition(prim, slot, xy) != 0) return false;
    int32_t x = xy[0] - (DISP_width() - 640) / 2;
    int32_t y = xy[1] - (DISP_height() - 480) / 2;
    *out = static_cast<int32_t>(static_cast<uint32_t>(y) << 16 | (static_cast<uint32_t>(x) & 0xFFFF));
    return true;
}

void UI_choicetext(const ChoiceEntry* entry, uint8_t kind, uint8_t specflags, char* out, uint32_t size)
{
    out[0] = 0;
    if (!entry || !entry->text) return;
    append(out, size, entry->text);
    // Such an entry holds two strings back to back, the second starting right after the first
    // one's terminator. Setting UI_ITEMJOINED on an entry with only one string would read past it.
    if ((kind & UI_ITEMJOINED) && (kind & UI_ITEMCHOICE) && (kind & UI_ITEMCHOICELABEL)) {
        const char* second = entry->text + std::strlen(entry->text) + 1;
        // With UI_MENUJOIN these two first parts are joined to the second without a space, forming
        // one word.
        bool tight = (menuflags & UI_MENUJOIN) &&
                     (std::strcmp(entry->text, "HURR") == 0 || std::strcmp(entry->text, "KNOCK") == 0);
        if (!tight) append(out, size, " ");
        append(out, size, second);
    }
    if (specflags & UI_MENULOWER) lowercase(out);
}

MenuItem* UI_menucurrentitem(Control* control)
{
    MenuState* menu = stateof(control);
    return menu->cursor ? menu->cursor->item : nullptr;
}

// Returns the row in the whole menu, and 0 also for an empty menu, so 0 alone does not prove that
// an item exists.
int32_t UI_menucursorrow(Control* control)
{
    MenuState* menu = stateof(control);
    return menu->cursor ? menu->cursor->row : 0;
}

int32_t UI_menulistcursorrow(Control* control)
{
    return stateof(control)->list.cursorrow;
}

MenuItem* UI_menuitematrow(Control* control, int32_t row)
{
    ItemNode* node = nodeatrow(stateof(control), row);
    return node ? node->item : nullptr;
}

// Disabling the cursor's item moves the cursor to the first item from the top that it may rest on.
// If there is none, the cursor stays and only its bar is hidden.
void UI_menuenableitem(Control* control, MenuItem* item, int32_t enabled)
{
    MenuState* menu = stateof(control);
    ItemNode* node = finditem(menu, item, "UI_menuenableitem");
    if (!node) return;
    node->enabled = static_cast<uint8_t>(enabled);
    if (enabled) {
        int32_t style = node == menu->cursor && cursorbarshown(menu) ? UI_STYLECURSOR : UI_STYLENORMAL;
        UI_listhighlightrow(&menu->list, node->row, style);
        return;
    }
    UI_listhighlightrow(&menu->list, node->row, UI_STYLEDIM);
    if (node != menu->cursor) return;
    ItemNode* first = menu->first;
    while (first && !first->enabled && (first->item->flags & UI_ITEMSKIP))
        first = first->next;
    if (first) {
        menu->cursor = first;
        scrolltocursor(menu);
    } else if (menu->list.cursorbar) {
        OBJ_hide(menu->list.cursorbar);
    }
}

int32_t UI_menuitemenabled(Control* control, MenuItem* item)
{
    ItemNode* node = finditem(stateof(control), item, "UI_menuitemenabled");
    return node ? node->enabled : 0;
}

void UI_menudrawitem(Control* control, MenuItem* item, int32_t style)
{
    MenuState* menu = stateof(control);
    ItemNode* node = finditem(menu, item, "UI_menudrawitem");
    if (node) UI_listhighlightrow(&menu->list, node->row, style);
}

void UI_menuredrawitem(Control* control, MenuItem* item)
{
    MenuState* menu = stateof(control);
    ItemNode* node = finditem(menu, item, "UI_menuredrawitem");
    if (node) UI_listredrawrow(&menu->list, node->row);
}

// Places the cursor without sound or log line and without checking that the item is enabled.
void UI_menusetcursor(Control* control, MenuItem* item)
{
    MenuState* menu = stateof(control);
    ItemNode* node = finditem(menu, item, "UI_menusetcursor");
    if (!node) return;
    menu->cursor = node;
    scrolltocursor(menu);
}

// The opposite of scrolltocursor: the menu's cursor is taken from the list's position. cursorrow
// counts within the window, hence the added firstrow.
void UI_menufollowlist(Control* control)
{
    MenuState* menu = stateof(control);
    ItemNode* node = nodeatrow(menu, menu->list.firstrow + menu->list.cursorrow);
    if (node) menu->cursor = node;
}

int32_t UI_itemchoice(const MenuItem* item)
{
    return item && item->choices ? item->choices->current : 0;
}

// Null for a missing set, a set without entries, or a current index not below count, which also
// covers an empty set.
ChoiceEntry* UI_itemchoiceentry(const MenuItem* item)
{
    if (!item || !item->choices || !item->choices->entries || item->choices->current >= item->choices->count)
        return nullptr;
    return &item->choices->entries[item->choices->current];
}

// An index outside the set is ignored without a report. The entry's routine is not called, so a
// caller that wants its effect must produce it itself.
void UI_menusetchoice(Control* control, int32_t row, int32_t index)
{
    MenuState* menu = stateof(control);
    ItemNode* node = nodeatrow(menu, row);
    if (!node) {
        APP_report("UI_menusetchoice: no item at row %d", row);
        return;
    }
    ChoiceSet* set = node->item->choices;
    if (!set || index < 0 || index >= set->count) return;
    set->current = static_cast<uint8_t>(index);
    UI_listredrawrow(&menu->list, row);
}

// Returns the picture the list draws in: the MenuSpec's, unless UI_listscrollbarcreate has put
// another in its place.
DisplayObject* UI_menucursornode(Control* control)
{
    return stateof(control)->list.prim;
}

void UI_menusetpopuppos(Control* control, int32_t popupx, int32_t choicepopupx)
{
    MenuState* menu = stateof(control);
    menu->popupx = static_cast<int16_t>(popupx);
    menu->choicepopupx = static_cast<int16_t>(choicepopupx);
}

// Also makes the node the list's cursor bar, which rowstyle checks for visibility. Only a redraw
// of exactly 1 updates the row nodes and calls the routine at once; otherwise it first runs when
// the list next reports a row.
void UI_menusetdrawroutine(Control* control, MenuDrawRoutine routine, DisplayObject* node, int32_t redraw)
{
    MenuState* menu = stateof(control);
    menu->drawroutine = routine;
    menu->list.cursorbar = node;
    if (redraw != 1) return;
    shownodes(menu, menu->list.cursorrow);
    if (routine && menu->cursor) routine(menu, menu->cursor->item, menu->cursor->row, node);
}

namespace {

// A single slot, so the task serves one menu at a time.
MenuState* placing = nullptr; // the menu whose row nodes the task places

// Places each row node at its row's string position minus the offset; false
// while a row's string has no position yet.
bool placenodes(MenuState* menu)
{
    bool all = true;
    for (int32_t i = 0; i < menu->rownodecount; i++) {
        int32_t xy[2] = {0, 0};
        DisplayObject* node = menu->rownodes[i];
        if (!node) continue;
        // Row nodes follow the label column's slots, one slot per row from firstslot.
        if (!menu->menuspec->prim || prmLStringGetPosition(menu->menuspec->prim, menu->columnstarts[0] + i, xy) != 0) {
            all = false;
            continue;
        }
        node->x = static_cast<int16_t>(xy[0] - menu->rownodeoffset);
        node->y = static_cast<int16_t>(xy[1]);
    }
    return all;
}

// Tries again each time it runs until every row has a position, then clears the menu's pending
// flag and removes itself.
void placetask(Task* task)
{
    if (!placing || placenodes(placing)) {
        if (placing) {
            placing->flags &= static_cast<uint8_t>(~1u);
            placing->placetask = nullptr;
        }
        placing = nullptr;
        TASK_remove(task);
    }
}

} // namespace

void UI_menumakerownodes(Control* control, DisplayLayer* layer, uint16_t prim, int32_t count, int32_t rowstep)
{
    MenuState* menu = stateof(control);
    // Row nodes are made once per menu; later calls change nothing.
    if (menu->rownodes || count <= 0) return;
    (void)rowstep;
    menu->rownodes =
        static_cast<DisplayObject**>(MEM_allocorfail(0, sizeof(DisplayObject*) * count, "UI_menurownodes"));
    menu->rownodecount = static_cast<uint8_t>(count);
    menu->rownodelayer = layer;
    for (int32_t i = 0; i < count; i++) {
        PrmCreate create;
        create.prim = prim;
        menu->rownodes[i] = OBJ_create(layer, PRM_TYPE, &create);
    }
}

void UI_menuplacerownodes(Control* control, int32_t offset)
{
    MenuState* menu = stateof(control);
    menu->rownodeoffset = static_cast<int16_t>(offset);
    // The task is needed only if some position is still missing, and bit 0 of flags keeps a second
    // one from being added.
    if (placenodes(menu) || (menu->flags & 1)) return;
    placing = menu;
    menu->placetask = TASK_add(placetask, UI_ROWNODEPRIORITY, 0);
    if (menu->placetask) menu->flags |= 1;
}

// ---- the menu-row slider ---------------------------------------------------------------

namespace {

// Steps the value by one and stops at the limits, both of which are allowed values. With a maximum
// of 10, a right press at 10 gives 11 and is dropped without a redraw or a call.
int32_t sliderstep(int32_t reference, int32_t, intptr_t value)
{
    auto* slider = reinterpret_cast<RowSlider*>(value);
    bool left = reference < UI_ROWARROWRIGHT;
    ScrollBarSetup& desc = slider->desc;
    if (!desc.value) return 1;
    int32_t next = *desc.value + (left ? -1 : 1);
    if (next < desc.minimum || next > desc.maximum) return 1;
    *desc.value = static_cast<int16_t>(next);
    // The bar is updated before the caller's routine runs, so the routine finds bar and value in
    // agreement.
    UI_scrollbarupdate(slider->bar);
    if (desc.routine) desc.routine(slider->bar, desc.user);
    return 1;
}

} // namespace

ScrollBar* UI_listscrollbarcreate(Control* control, int32_t row, const ScrollBarSetup* desc)
{
    MenuState* menu = stateof(control);
    menu->list.prim = desc->prim;
    // The row's slots and the horizontal flag go into a copy, leaving the caller's setup unchanged
    // for use with another row.
    ScrollBarSetup bar = *desc;
    bar.track = static_cast<int16_t>(row + UI_ROWTRACK);
    bar.thumb = static_cast<int16_t>(row + UI_ROWTHUMB);
    bar.flags |= UI_BARHORIZONTAL;
    ScrollBar* made = UI_scrollbarcreate(&bar);
    // Without a picture there are no arrows to attach, so no record is made.
    if (!desc->prim) return made;
    // The row's arrows step the value; the record lives as long as the menu.
    auto* slider = static_cast<RowSlider*>(MEM_allocorfail(0, sizeof(RowSlider), "UI_listscrollbarcreate"));
    *slider = {bar, made, menu->sliders};
    menu->sliders = slider;
    PrimOverride record;
    prmClearOverride(&record);
    record.flags = PRM_ITEMENABLED;
    record.press = sliderstep;
    record.value = reinterpret_cast<intptr_t>(slider);
    PrmInstance* instance = PRM_instance(desc->prim);
    sethotspot(instance, row + UI_ROWARROWLEFT, record);
    sethotspot(instance, row + UI_ROWARROWRIGHT, record);
    return made;
}

int32_t UI_listscrollbarupdate(ScrollBar* bar)
{
    return UI_scrollbarupdate(bar);
}

void UI_listscrollbardestroy(ScrollBar* bar)
{
    UI_scrollbardestroy(bar);
}
