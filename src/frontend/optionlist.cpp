// Option lists: a menu control over a text prim of the screen, with a cursor
// bar in three looks that follows the cursor row, popup frames for its choice
// items and an optional slide-in.
#include "frontend/controls.h"
#include "frontend/screenpics.h"
#include "frontend/toolkit.h"
#include "graphics/display.h"
#include "graphics/picture.h"
#include "graphics/prm.h"

namespace {

// Builds a menu over a text prim and keeps a cursor bar on its cursor row. MENU_createoptionlist
// makes the text prim, the menu control and the bar, then registers optiondraw with the bar as its
// argument. At an item draw, optiondraw picks the bar's look from the item and moves the bar to
// the row's place in the text prim. The OptionList holds what was created until
// MENU_freeoptionlist takes it down.
constexpr uint8_t MENU_ITEMLOOK3 = 0x08; // item flag: the third look
constexpr uint8_t MENU_ITEMNOBAR = 0x10; // item flag: the shared bar picture is hidden
constexpr uint8_t MENU_ITEMCHOICEKIND = 0x40;
constexpr int32_t MENU_ROWSUBPRIM = 21;

// The looks are sub-prims 1 to 3 of the bar. With look 2, sub-prim 2 becomes visible and 1 and 3
// lose the flag, so two looks never show together; a look the bar lacks is skipped.
void showlook(DisplayObject* bar, int32_t look)
{
    PrmInstance* instance = PRM_instance(bar);
    for (int32_t reference = 1; reference <= 3; reference++) {
        SubPrim* sub = prmFindSubPrim(instance, reference);
        if (!sub) continue;
        if (reference == look)
            sub->flags |= PRM_VISIBLE;
        else
            sub->flags &= static_cast<uint8_t>(~PRM_VISIBLE);
    }
}

// The option list's item draw: the look, then the bar onto the cursor row.
void optiondraw(MenuState* menu, MenuItem* item, int32_t row, DisplayObject* bar)
{
    MENU_optionitemdraw(menu, item, row, bar);
    DisplayObject* prim = menu->menuspec->prim;
    if (!bar || !prim) return;
    // The window row counts from the list's first shown row: row 7 with firstrow 5 gives 2, looked
    // up as sub-prim 23.
    int32_t window = row - menu->list.firstrow;
    PrmInstance* instance = PRM_instance(prim);
    if (prmFindSubPrim(instance, window + MENU_ROWSUBPRIM)) {
        // One value holds both coordinates, x in the low 16 bits and y in the high ones:
        // 0x00300010 gives x 16 and y 48.
        int32_t at = prmGetSubPrimPosition(instance, window + MENU_ROWSUBPRIM);
        bar->x = static_cast<int16_t>(at & 0xFFFF);
        bar->y = at >> 16;
        return;
    }
    int32_t at = 0;
    // Without a row sub-prim, the row's text slot sets the height alone; x keeps its value.
    if (UI_slotposition(prim, menu->columnstarts[0] + window, &at)) bar->y = (at >> 16) - MENU_ROWOFFSET;
}

} // namespace

void MENU_optionitemdraw(MenuState*, MenuItem* item, int32_t, DisplayObject* bar)
{
    if (!item) return;
    if (bar) {
        // The third look wins over the choice look when an item has both marks.
        int32_t look = (item->flags & MENU_ITEMLOOK3) ? 3 : (item->kind & MENU_ITEMCHOICEKIND) ? 2 : 1;
        showlook(bar, look);
    }
    if (DisplayObject* picture = FE_screenpicture(MENU_NOBARSLOT)) {
        if (item->flags & MENU_ITEMNOBAR)
            PIC_hide(picture);
        else
            PIC_show(picture);
    }
}

Control* MENU_createoptionlist(const OptionListSpec* desc)
{
    if (!desc || !desc->widget || !desc->menuspec) return nullptr;
    OptionList* widget = desc->widget;
    *widget = {};
    MENU_fillslots(MENU_SHAREDSLOTS);
    widget->text = MENU_createprim(desc->strings, desc->textprim, MENU_TEXTDEPTH);
    // The menu control is created from this spec, so the prim must be in it first.
    desc->menuspec->prim = widget->text;
    widget->slide = desc->slide;
    if (desc->slide) MENU_highlightmove(widget->text, desc->slide, 1);
    widget->menu = UI_createcontrol(UI_MENU, desc->menuspec);
    UI_setfocus(widget->menu);
    widget->cursorbar = MENU_createprim(desc->strings, desc->cursorbarprim, MENU_BARDEPTH);
    if (widget->cursorbar) {
        widget->cursorbar->y = MENU_textoriginy();
        OBJ_hide(widget->cursorbar);
    }
    UI_menusetdrawroutine(widget->menu, optiondraw, widget->cursorbar, 1);
    UI_menusetpopuppos(widget->menu, desc->popupprims[0], desc->popupprims[1]);
    return widget->menu;
}

void MENU_freeoptionlist(OptionList* widget)
{
    if (!widget) return;
    MENU_freeprim(widget->cursorbar);
    widget->cursorbar = nullptr;
    if (widget->menu) UI_removecontrol(widget->menu);
    widget->menu = nullptr;
    // The text prim goes after the menu, which was created over it.
    MENU_freeprim(widget->text);
    widget->text = nullptr;
    if (widget->second) UI_removecontrol(widget->second);
    widget->second = nullptr;
}

void MENU_cursorbaroff(OptionList* widget)
{
    if (!widget) return;
    if (widget->text) MENU_animnode(widget->text, 0, SCREEN_SLIDEX, MENU_SLIDESPEED);
    if (widget->cursorbar) OBJ_hide(widget->cursorbar);
}
