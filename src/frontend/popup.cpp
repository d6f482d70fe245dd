// Popup menus: the choice popup a menu item opens over its row, run by a menu
// control of its own, and the free popup that the mouse's controller slot
// drives entry by entry.  One popup menu exists at a time.
#include "frontend/popup.h"
#include "frontend/controls.h"
#include "frontend/helpers.h"
#include "game/state.h"
#include "graphics/display.h"
#include "graphics/prm.h"
#include "input/mouse.h"
#include "platform/heap.h"
#include "scene/frame.h"
#include "scene/view.h"

namespace {

// Set by UI_popupopen and UI_popupcreatefree once the popup is built, and cleared in destroyparts
// or UI_popupclose. The menu callbacks below get no popup argument and find theirs here.
PopupMenu* current = nullptr;

constexpr uint8_t UI_POPUPSPECFLAGS = UI_MENUSOUNDS | UI_MENUKEEPHOTSPOTS;
constexpr uint8_t UI_POPUPITEMFLAGS = 0x10;
constexpr uint8_t UI_POPUPKIND80 = 0x80;
constexpr uint8_t UI_POPUPKIND40 = 0x40;
constexpr ControllerButtons UI_POPUPCHOOSE = 0x40000000u; // button 2
constexpr ControllerButtons UI_POPUPCANCEL = 0x20000000u; // button 3
constexpr uint32_t UI_GAMEPOPUPSOFF = 0x4000;             // the game's flag: popups ignore input
constexpr int32_t UI_POPUPROWSTEP = 16;                   // a frame with a single entry slot

int32_t xof(int32_t position)
{
    // The cast sign-extends the low half, so a popup part left of the origin keeps its negative x.
    return static_cast<int16_t>(position & 0xFFFF);
}

int32_t yof(int32_t position)
{
    return position >> 16;
}

int32_t pack(int32_t x, int32_t y)
{
    // Masking x keeps the sign bits of a negative x out of the y half: pack(-2, 5) is 0x0005FFFE,
    // which xof and yof split back into -2 and 5.
    return static_cast<int32_t>((static_cast<uint32_t>(y) << 16) | (static_cast<uint32_t>(x) & 0xFFFF));
}

PrmInstance* frameof(const PopupMenu* popup)
{
    return PRM_instance(popup->frame);
}

SubPrim* entrysub(const PopupMenu* popup, int32_t index)
{
    return prmFindSubPrim(frameof(popup), UI_POPUPFIRSTSLOT + index);
}

void showsub(SubPrim* sub, bool shown)
{
    if (!sub) return;
    if (shown)
        sub->flags |= PRM_VISIBLE;
    else
        sub->flags &= static_cast<uint8_t>(~PRM_VISIBLE);
}

// The entry sub-prims from slot 21 until one is missing, at most the lines.
int32_t countentries(PrmInstance* frame)
{
    // A gap ends the count: with sub-prims 21, 22 and 24 the result is 2. The cap keeps an entry
    // index within the popup's texts array.
    int32_t count = 0;
    while (count < static_cast<int32_t>(UI_POPUPLINES) && prmFindSubPrim(frame, UI_POPUPFIRSTSLOT + count))
        count++;
    return count;
}

int32_t rowstep(const PopupMenu* popup)
{
    // The step is measured between the frame's first two entries, so each frame prim sets its own
    // row height.
    PrmInstance* frame = frameof(popup);
    if (entrysub(popup, 1))
        return yof(prmGetSubPrimPosition(frame, UI_POPUPFIRSTSLOT + 1)) -
               yof(prmGetSubPrimPosition(frame, UI_POPUPFIRSTSLOT));
    return UI_POPUPROWSTEP;
}

// The top above the first entry, the bottom parts just below the last shown
// one, the entries past it hidden.
void placeparts(PopupMenu* popup, int32_t shown)
{
    PrmInstance* frame = frameof(popup);
    // Everything is placed relative to the first entry. With that entry at y 100, a step of 16 and
    // 3 shown, the top goes to 82 and the bottom parts to 148.
    int32_t first = prmGetSubPrimPosition(frame, UI_POPUPFIRSTSLOT);
    if (SubPrim* top = prmFindSubPrim(frame, UI_POPUPTOP)) {
        int32_t at = prmGetSubPrimPosition(frame, top->reference);
        prmSetSubPrimPosition(frame, top->reference, pack(xof(at), yof(first) - UI_POPUPTOPGAP));
    }
    // With nothing shown the bottom still stays one row below the first entry, so the frame does
    // not collapse.
    int32_t lasty = yof(first) + rowstep(popup) * (shown > 0 ? shown : 1);
    const int32_t bottoms[3] = {UI_POPUPBOTTOM, UI_POPUPBOTTOMPARTS[0], UI_POPUPBOTTOMPARTS[1]};
    for (int32_t reference : bottoms) {
        if (!prmFindSubPrim(frame, reference)) continue;
        int32_t at = prmGetSubPrimPosition(frame, reference);
        prmSetSubPrimPosition(frame, reference, pack(xof(at), lasty));
    }
    for (int32_t i = 0; i < static_cast<int32_t>(UI_POPUPLINES); i++)
        showsub(entrysub(popup, i), i < shown);
}

void moveto(DisplayObject* object, int32_t position)
{
    if (!object) return;
    object->x = xof(position);
    object->y = yof(position);
}

// The view, layer, frame and highlight every popup has; null when the frame
// has no entry slot.
PopupMenu* makepopup(uint16_t frameprim, uint16_t highlightprim)
{
    auto* popup = static_cast<PopupMenu*>(MEM_allocorfail(0, sizeof(PopupMenu), "UI_popupopen"));
    *popup = {};
    // The frame gets a pointer to these lines, which lie inside the popup's own allocation, so the
    // popup's memory must outlive the frame object.
    popup->lines = {UI_POPUPLINES, popup->texts};
    popup->view = VIEW_create(UI_POPUPVIEWPRIORITY, UI_POPUPVIEWLOG2BUCKETS);
    popup->layer = OBJ_createlayer(0, 0, nullptr);
    if (popup->view) {
        VIEW_setposition(popup->view, 0, 0);
        VIEW_setsize(popup->view, DISP_width(), DISP_height());
        VIEW_activate(popup->view);
        VIEW_setdisplaylayer(popup->view, popup->layer);
    }
    PrmCreate create;
    create.prim = frameprim;
    create.strings = &popup->lines;
    create.depth = UI_POPUPFRAMEDEPTH;
    popup->frame = OBJ_create(popup->layer, PRM_TYPE, &create);
    // A prim number of 0 means no highlight. The pointer then stays null, and the code that uses
    // it has to test for that.
    if (highlightprim) {
        PrmCreate high;
        high.prim = highlightprim;
        high.depth = UI_POPUPHIGHLIGHTDEPTH;
        popup->highlight = OBJ_create(popup->layer, PRM_TYPE, &high);
    }
    return popup;
}

void destroyparts(PopupMenu* popup)
{
    // Objects go before the layer they were created in, and the popup's memory goes last. The
    // items, the menu control and a free popup's own set are not released here; the callers do
    // that first.
    if (popup->frame) OBJ_destroy(popup->layer, popup->frame);
    if (popup->highlight) OBJ_destroy(popup->layer, popup->highlight);
    if (popup->layer) OBJ_destroylayer(popup->layer);
    if (popup->view) VIEW_destroy(popup->view);
    if (current == popup) current = nullptr;
    MEM_free(0, popup);
}

// ---- the choice popup ---------------------------------------------------------------------

// The highlight over the entry on the popup menu's cursor row.
void popupdraw(MenuState* menu, MenuItem* item, int32_t row, DisplayObject* node)
{
    PopupMenu* popup = current;
    if (!popup) return;
    if (popup->ownerdraw) popup->ownerdraw(menu, item, row, node);
    if (!popup->highlight) return;
    // Rows count through the whole set while sub-prims count shown entries: row 5 with first row 3
    // is window 2, sub-prim 23. A row without a sub-prim leaves the highlight where it was.
    int32_t window = row - menu->list.firstrow;
    if (!entrysub(popup, window)) return;
    int32_t at = prmGetSubPrimPosition(frameof(popup), UI_POPUPFIRSTSLOT + window);
    moveto(popup->highlight, pack(xof(at), yof(at) - 2));
    OBJ_show(popup->highlight);
}

// Select on an entry: the owner's item takes the choice, and the popup closes.
void choose(MenuItem*)
{
    PopupMenu* popup = current;
    if (!popup || !popup->owner) return;
    Control* owner = popup->owner;
    // The row is an index into the full set, not into the shown part, so it can be stored as the
    // choice directly.
    int32_t row = UI_menucursorrow(popup->menu);
    if (owner->type == UI_MENU) {
        auto* ownermenu = static_cast<MenuState*>(owner->data);
        MenuItem* item = UI_menucurrentitem(owner);
        if (item && item->choices && row < item->choices->count) {
            // The choice is stored before the routine runs, so the routine already finds the new
            // value in the set.
            item->choices->current = static_cast<uint8_t>(row);
            if (item->kind & UI_ITEMCALL) {
                if (ChoiceRoutine routine = item->choices->entries[row].routine) routine(UI_NONE);
            }
            if (ownermenu->menuspec->flags & UI_MENUSOUNDS) MENU_soundmove();
            UI_menuredrawitem(owner, item);
        }
    }
    // An owner that is not a menu gets just this event. The popup is freed last because the row
    // and the owner are read from it above.
    UI_pushevent(0, UI_POPUPCHOICE, owner);
    UI_popupfree(popup);
}

int32_t closeclick(int32_t, int32_t, intptr_t)
{
    // UI_popupopen installs this as the press routine of the frame's item 0. A free popup is left
    // alone.
    if (current && !current->free) UI_popupfree(current);
    return 2;
}

} // namespace

PopupMenu* UI_popup()
{
    return current;
}

Control* UI_popupowner(const PopupMenu* popup)
{
    return popup ? popup->owner : nullptr;
}

Control* UI_popupmenu(const PopupMenu* popup)
{
    return popup ? popup->menu : nullptr;
}

PopupMenu* UI_popupopen(uint16_t frame, ChoiceSet* choices, int32_t position, Control* owner, int32_t kind80)
{
    // This test comes before the open popup is closed, so a refused set leaves that popup
    // standing.
    if (!choices || choices->count < 2 || !choices->entries) return nullptr;
    if (current) UI_popupclose(current);
    uint16_t highlight = 0;
    MenuState* ownermenu = owner && owner->type == UI_MENU ? static_cast<MenuState*>(owner->data) : nullptr;
    ListState* ownerlist = ownermenu                         ? &ownermenu->list
                           : owner && owner->type == UI_LIST ? static_cast<ListState*>(owner->data)
                                                             : nullptr;
    // The highlight reuses the prim of the owner's own cursor bar. An owner without one, or no
    // owner at all, gives a popup without a highlight.
    if (ownerlist && ownerlist->cursorbar) highlight = PRM_instance(ownerlist->cursorbar)->head.prim;
    PopupMenu* popup = makepopup(frame, highlight);
    PrmInstance* instance = frameof(popup);
    int32_t visible = countentries(instance);
    // No menu or items exist yet and current is not set, so destroying the parts is enough.
    if (visible == 0) {
        destroyparts(popup);
        return nullptr;
    }
    current = popup;
    popup->owner = owner;
    // The set is borrowed from the caller and must stay valid while the popup is open;
    // UI_popupfree does not release it.
    popup->choices = choices;
    popup->kind80 = kind80 ? 1 : 0;
    popup->ownerdraw = ownermenu ? ownermenu->drawroutine : nullptr;
    // Hidden until popupdraw has put it over a row.
    if (popup->highlight) OBJ_hide(popup->highlight);

    PrimOverride record;
    prmClearOverride(&record);
    record.press = closeclick;
    record.flags = PRM_ITEMENABLED;
    if (instance->head.itemcount) prmSetOverride(&instance->head, 0, &record);

    // Layout: the current choice visible and at the owner's row.
    int32_t count = choices->count;
    // A stored choice outside the set falls back to entry 0.
    int32_t chosen = choices->current < count ? choices->current : 0;
    // Starts the list so that the choice is in the last row if it would not fit: choice 5 with 4
    // rows gives first entry 2.
    int32_t first = chosen >= visible ? chosen - visible + 1 : 0;
    int32_t at = prmGetSubPrimPosition(instance, UI_POPUPFIRSTSLOT + chosen - first);
    // The whole frame shifts by the distance between the chosen row and the owner's row, so the
    // two coincide.
    popup->frame->x += xof(position) - xof(at);
    popup->frame->y += yof(position) - yof(at);
    // The display's bottom less the margin, in the 640 x 480 layout.
    int32_t limit = DISP_height() - UI_POPUPMARGIN - (DISP_height() - 480) / 2;
    // Rows below the limit are dropped from the bottom, but one is kept. On a display 600 high the
    // limit is 600 - 36 - 60 = 504.
    while (visible > 1 && yof(prmGetSubPrimPosition(instance, UI_POPUPFIRSTSLOT + visible - 1)) > limit)
        visible--;
    // A frame with more slots than the set has entries is cut down to the set.
    while (visible > 1 && first + visible > count)
        visible--;
    // Dropping rows can push the choice out of the shown part: choice 3 with first 0 and 2 rows
    // left moves first to 2.
    if (chosen - first >= visible) first = chosen - visible + 1;
    int32_t firstat = prmGetSubPrimPosition(instance, UI_POPUPFIRSTSLOT);
    popup->firstx = static_cast<int16_t>(xof(firstat));
    popup->firsty = static_cast<int16_t>(yof(firstat));
    popup->visible = static_cast<int16_t>(visible);
    popup->firstvisible = static_cast<int16_t>(first);
    placeparts(popup, visible);

    // The popup's own menu over the entries.
    popup->items = static_cast<MenuItem*>(MEM_allocorfail(0, sizeof(MenuItem) * count, "UI_popupopen"));
    bool listowner = owner && owner->type == UI_LIST;
    for (int32_t i = 0; i < count; i++) {
        MenuItem& item = popup->items[i];
        item = {};
        item.label = choices->entries[i].text;
        item.kind = kind80 ? UI_POPUPKIND80 : UI_POPUPKIND40;
        item.flags = UI_POPUPITEMFLAGS;
        // Entries opened from a list run their own actions; for other owners choose stores the
        // result and closes the popup.
        item.action = listowner ? choices->entries[i].action : choose;
    }
    MenuSpec& menuspec = popup->menuspec;
    menuspec = {};
    menuspec.flags = UI_POPUPSPECFLAGS;
    menuspec.unused2 = 0xFF;
    menuspec.prim = popup->frame;
    menuspec.firstslot = 1;
    menuspec.secondslot = 2;
    menuspec.visiblerows = static_cast<uint8_t>(visible);
    menuspec.count = static_cast<uint8_t>(count);
    menuspec.items = popup->items;
    menuspec.selected = &popup->items[chosen];
    popup->menu = UI_createcontrol(UI_MENU, &menuspec);
    popup->menu->flags |= UI_MODAL | UI_TEMPORARY;
    auto* menu = static_cast<MenuState*>(popup->menu->data);
    UI_listscrollto(&menu->list, first, 0);
    // The layout's first row and cursor row are written over what the scroll left, before the
    // rebuild. Choice 5 with first 2 puts the cursor on row 3.
    menu->list.firstrow = static_cast<uint16_t>(first);
    menu->list.cursorrow = static_cast<uint8_t>(chosen - first);
    UI_listrebuild(&menu->list);
    UI_menusetdrawroutine(popup->menu, popupdraw, popup->highlight, 1);
    UI_setfocus(popup->menu);
    return popup;
}

void UI_popupfree(PopupMenu* popup)
{
    if (!popup) return;
    // UI_popupclose sends choice popups here and this sends free ones there. Both test the same
    // flag, so the calls cannot bounce back and forth.
    if (popup->free) {
        UI_popupclose(popup);
        return;
    }
    if (popup->menu && UI_present(popup->menu)) {
        // Whether the menu has the focus must be asked before it is removed. The owner gets the
        // focus only if it is still present.
        bool focused = UI_focus() == popup->menu;
        Control* menu = popup->menu;
        popup->menu = nullptr;
        UI_removecontrol(menu);
        if (focused && popup->owner && UI_present(popup->owner)) UI_setfocus(popup->owner);
    }
    // The menu control was built over these items, so they are freed after it is removed.
    if (popup->items) MEM_free(0, popup->items);
    destroyparts(popup);
    MOUSE_clearhotspots();
}

// ---- the free popup -----------------------------------------------------------------------

PopupMenu* UI_popupcreatefree(uint16_t frame, uint16_t highlight)
{
    if (current) UI_popupclose(current);
    // The old popup is closed before this push, since closing a free popup pops a context and
    // would otherwise take the new one. The new popup becomes current only afterwards, so the
    // closepopup hook cannot close it during its own push.
    MOUSE_pushcontext(1, MOUSE_MODEPOPUP);
    PopupMenu* popup = makepopup(frame, highlight);
    current = popup;
    popup->free = 1;
    PrmInstance* instance = frameof(popup);
    int32_t slots = countentries(instance);
    // For a free popup this is the capacity, not the number of entries filled so far.
    popup->visible = static_cast<int16_t>(slots);
    for (int32_t i = 0; i < slots; i++)
        showsub(entrysub(popup, i), false);
    popup->choices = static_cast<ChoiceSet*>(MEM_allocorfail(0, sizeof(ChoiceSet), "UI_popupcreatefree"));
    *popup->choices = {};
    // At least one entry is allocated even for a frame without slots. The entries are not cleared;
    // the set's count tells which are valid.
    popup->choices->entries = static_cast<ChoiceEntry*>(
        MEM_allocorfail(0, sizeof(ChoiceEntry) * (slots > 0 ? slots : 1), "UI_popupcreatefree"));
    popup->frame->x = UI_POPUPFREEX;
    popup->frame->y = UI_POPUPFREEY;
    int32_t first = prmGetSubPrimPosition(instance, UI_POPUPFIRSTSLOT);
    popup->firstx = static_cast<int16_t>(xof(first));
    popup->firsty = static_cast<int16_t>(yof(first));
    if (popup->highlight) {
        PrmInstance* high = PRM_instance(popup->highlight);
        if (high->subprimcount) high->subprims[0].y = static_cast<int16_t>(high->subprims[0].y - 4);
        moveto(popup->highlight, first);
    }
    return popup;
}

void UI_popupaddentry(PopupMenu* popup, const char* text, PopupRoutine routine)
{
    if (!popup || !popup->free) return;
    ChoiceSet* set = popup->choices;
    // Entries beyond the frame's slots are dropped silently, which also keeps the texts index in
    // range.
    if (set->count >= popup->visible) return;
    showsub(entrysub(popup, set->count), true);
    set->entries[set->count] = {text, 0, nullptr, nullptr, routine};
    // Three numberings meet here: entry 2 has its text in texts[2], its string slot is 3 and its
    // sub-prim is 23.
    popup->texts[set->count] = text;
    prmReleaseSlot(popup->frame, set->count + 1);
    set->count++;
    // Runs after the count has grown, so the bottom parts move down below the new entry.
    placeparts(popup, set->count);
    prmSetSlotColour(popup->frame, set->current + 1, 1);
    if (popup->highlight)
        moveto(popup->highlight, prmGetSubPrimPosition(frameof(popup), UI_POPUPFIRSTSLOT + set->current));
}

int32_t UI_popupstep()
{
    PopupMenu* popup = current;
    if (!popup || !popup->free) return 0;
    int32_t slot = MOUSE_getcontrollerslot();
    // Without a valid controller slot the mask is 0 and the popup simply stays open.
    ControllerButtons mask = slot >= 0 && slot < static_cast<int32_t>(CTRL_SLOTS) ? CTRL_slots[slot].state : 0;
    ChoiceSet* set = popup->choices;
    bool close = false;
    PopupRoutine chosen = nullptr;
    // With this flag set the popup closes without a choice and the input is not looked at.
    if (GAME_state.flags & UI_GAMEPOPUPSOFF) {
        close = true;
    } else {
        int32_t was = set->current;
        int32_t now = was;
        if ((mask & CTRL_UP) && now > 0) now--;
        // The cursor stops at both ends instead of wrapping round.
        if ((mask & CTRL_DOWN) && now + 1 < set->count) now++;
        // The move is worked out first, so down and button 2 in one frame from row 1 choose entry
        // 2. Button 2 wins over button 3, and an empty popup closes with no routine.
        if (mask & UI_POPUPCHOOSE) {
            close = true;
            if (set->count) chosen = set->entries[now].closed;
        } else if (mask & UI_POPUPCANCEL) {
            close = true;
        }
        if (now != was) {
            set->current = static_cast<uint8_t>(now);
            prmSetSlotColour(popup->frame, was + 1, 0);
            prmSetSlotColour(popup->frame, now + 1, 1);
            if (popup->highlight)
                moveto(popup->highlight, prmGetSubPrimPosition(frameof(popup), UI_POPUPFIRSTSLOT + now));
        }
    }
    if (!close) return static_cast<int32_t>(mask);
    // Clears the buttons that closed the popup, so a later reader of this slot does not take them
    // as a new press.
    if (slot >= 0 && slot < static_cast<int32_t>(CTRL_SLOTS)) CTRL_slots[slot].state = 0;
    UI_popupclose(popup);
    // The routine was copied out of the set because the close frees the entries. It runs with no
    // popup current, so it can open another one.
    return chosen ? chosen(UI_NONE) : 0;
}

void UI_popupclose(PopupMenu* popup)
{
    if (!popup) return;
    if (!popup->free) {
        UI_popupfree(popup);
        return;
    }
    // Cleared before the context is popped, so code run by the pop finds no popup and cannot close
    // this one twice.
    if (current == popup) current = nullptr;
    MOUSE_popcontext(MOUSE_MODEPOPUP);
    if (popup->choices) {
        // The entries array hangs off the set, so it is freed first. Only a free popup reaches
        // this point, and it owns both.
        MEM_free(0, popup->choices->entries);
        MEM_free(0, popup->choices);
    }
    destroyparts(popup);
}

namespace {

// A new pointer context closes the popup the pointer was in.
[[maybe_unused]] const bool pointerhookset = [] {
    // Installed during static initialisation; the bool exists just to run this. The popup is
    // looked up when the hook is called, and with none open UI_popupclose returns at once.
    MOUSE_modehooks.closepopup = [] { UI_popupclose(UI_popup()); };
    return true;
}();

} // namespace
