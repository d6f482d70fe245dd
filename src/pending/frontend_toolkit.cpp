// Placeholder until the menu toolkit is built: option lists are a text prim
// and a menu control without a cursor bar or slides, the event filter only
// maps the codes, and the shared pictures fill the screen's empty slots.
#include "frontend/controls.h"
#include "frontend/screen.h"
#include "frontend/screenpics.h"
#include "frontend/toolkit.h"
#include "graphics/object.h"
#include "graphics/prm.h"

namespace {

int32_t originx = 0, originy = 0;

} // namespace

void MENU_settextorigin(int32_t x, int32_t y)
{
    originx = x;
    originy = y;
}

int32_t MENU_textoriginx()
{
    return originx;
}

int32_t MENU_textoriginy()
{
    return originy;
}

DisplayObject* MENU_createprim(MessageLines* strings, uint16_t prim, int16_t depth)
{
    // Without a screen manager there is no layer to hold the prim, so the caller gets null.
    if (!SCREEN_manager) return nullptr;
    PrmCreate create;
    create.prim = prim;
    create.strings = strings;
    create.depth = depth;
    return OBJ_create(SCREEN_manager->screenlayer, PRM_TYPE, &create);
}

void MENU_freeprim(DisplayObject* object)
{
    if (!object || !SCREEN_manager) return;
    // The object moves from the screen's layer to the root layer; it is not destroyed here.
    OBJ_unlink(SCREEN_manager->screenlayer, object);
    OBJ_link(OBJ_rootlayer, object);
}

void MENU_initslots(intptr_t* table, int32_t count)
{
    // Entry 0 holds the count, so the table needs count + 1 entries.
    table[0] = count;
    for (int32_t i = 1; i <= count; i++)
        table[i] = 0;
}

void MENU_fillslots(int32_t n)
{
    PrmPictureTable* slots = SCREEN_objects();
    if (!slots) return;
    // Picture k goes into slot k + 1: with a count of 97 the last k is 95. Occupied slots keep
    // their picture.
    for (int32_t k = 0; k < n && uint32_t(k + 1) < slots->count; k++)
        if (!slots->pictures[k + 1]) slots->pictures[k + 1] = FE_screenpicture(uint32_t(k));
}

Control* MENU_createoptionlist(const OptionListSpec* desc)
{
    MENU_fillslots(static_cast<int32_t>(MENU_SHAREDSLOTS));
    OptionList* widget = desc->widget;
    *widget = {};
    widget->text = MENU_createprim(desc->strings, desc->textprim, MENU_TEXTDEPTH);
    // The prim goes into the caller's menu spec before the control is created from that spec.
    desc->menuspec->prim = widget->text;
    widget->menu = UI_createcontrol(0, desc->menuspec);
    UI_setfocus(widget->menu);
    return widget->menu;
}

void MENU_freeoptionlist(OptionList* widget)
{
    if (widget->menu) UI_removecontrol(widget->menu);
    if (widget->second) UI_removecontrol(widget->second);
    // Clearing the widget afterwards makes a second call harmless, as each pointer is then null.
    MENU_freeprim(widget->text);
    *widget = {};
}

int32_t MENU_optionlistevent(OptionList*, int32_t code)
{
    // Codes 16 to 19 become 3 to 6; others pass unchanged.
    return code >= 16 && code <= 19 ? code - 13 : code;
}
