// The event filters a screen's run routine passes its frame code through:
// the screen's leaving, entering and readiness show and hide the widgets'
// cursor bars; codes 16-19 come back as 3-6 for the screen's own switch.
#include "frontend/controls.h"
#include "frontend/toolkit.h"

namespace {

constexpr int32_t MENU_FILTERBASE = 13;
constexpr int32_t MENU_STYLEPLAIN = 0;
constexpr int32_t MENU_STYLECURSOR = 1;

// The highlight is drawn through the menu on the current item, whatever that is at the time. A
// widget without a menu, or a menu without a current item, draws nothing.
void optiondrawcursor(OptionList* widget, int32_t style)
{
    if (!widget->menu) return;
    if (MenuItem* item = UI_menucurrentitem(widget->menu)) UI_menudrawitem(widget->menu, item, style);
}

// cursorrow counts from the first visible row, while the highlight takes a row of the whole list,
// so the two are added: with firstrow 10 and cursorrow 3, row 13 is painted.
void listdrawcursor(ScrollList* widget, int32_t style)
{
    ListState* list = MENU_liststate(widget);
    if (list) UI_listhighlightrow(list, list->firstrow + list->cursorrow, style);
}

void showbar(DisplayObject* bar, bool shown)
{
    if (!bar) return;
    if (shown)
        OBJ_show(bar);
    else
        OBJ_hide(bar);
}

bool focused(Control* control)
{
    return control && UI_focus() == control;
}

} // namespace

// Codes handled in the cases are used up and give UI_NONE. Other codes go on to the screen less
// 13, so 25 comes back as 12, and a null widget shifts its code in the same way.
int32_t MENU_optionlistevent(OptionList* widget, int32_t code)
{
    if (!widget) return code - MENU_FILTERBASE;
    switch (code) {
    case UI_SCREENLEAVING:
        // Runs before the shared hiding below, so leaving does what entering does plus the slide
        // out. MENU_highlightmove ignores a slide kind that is neither x nor y, so no check is
        // needed here.
        MENU_highlightmove(widget->text, widget->slide, 0);
        [[fallthrough]];
    case UI_SCREENENTERED:
        showbar(widget->cursorbar, false);
        optiondrawcursor(widget, MENU_STYLEPLAIN);
        return UI_NONE;
    case UI_SCREENREADY:
        showbar(widget->cursorbar, true);
        optiondrawcursor(widget, MENU_STYLECURSOR);
        return UI_NONE;
    case UI_NEXTCONTROL:
        if (widget->cursorbar) {
            showbar(widget->cursorbar, true);
            optiondrawcursor(widget, MENU_STYLECURSOR);
        }
        return UI_NONE;
    default:
        return code - MENU_FILTERBASE;
    }
}

// Stricter than the option list's filter: a code without a case gives UI_NONE instead of a shifted
// code, and so does a null widget.
int32_t MENU_scrolllistevent(ScrollList* widget, int32_t code)
{
    if (!widget) return UI_NONE;
    ListState* list = MENU_liststate(widget);
    switch (code) {
    case UI_SCREENLEAVING:
        showbar(widget->cursorbar, false);
        if (widget->slide) MENU_highlightmove(widget->text, widget->slide, 0);
        listdrawcursor(widget, MENU_STYLEPLAIN);
        return UI_NONE;
    case UI_SCREENENTERED:
        showbar(widget->cursorbar, false);
        listdrawcursor(widget, MENU_STYLEPLAIN);
        return UI_NONE;
    case UI_SCREENREADY:
        if (!widget->cursorbar) return UI_NONE;
        showbar(widget->cursorbar, true);
        // The routines get the bar and the cursor's row and column within the visible part, not
        // the row in the whole list that listdrawcursor works out.
        if (list && list->rowroutine) list->rowroutine(widget->cursorbar, list->cursorrow, list->user);
        if (list && list->columnroutine) list->columnroutine(widget->cursorbar, list->cursorcolumn, list->user);
        listdrawcursor(widget, MENU_STYLECURSOR);
        return UI_NONE;
    // These four are the only codes a scroll list hands on to the screen.
    case UI_SCREENRESUMED:
    case UI_TEMPCLOSED:
    case UI_HELP:
    case UI_ESC:
        return code - MENU_FILTERBASE;
    case UI_NEXTCONTROL:
        showbar(widget->cursorbar, true);
        listdrawcursor(widget, MENU_STYLECURSOR);
        return UI_NONE;
    default:
        return UI_NONE;
    }
}

namespace {

// One widget of a combined filter: an option list or a scroll list.
struct Widget {
    OptionList* options;
    ScrollList* list;
};

// With both pointers null the scroll list's filter runs and gives UI_NONE. A null option list in a
// combined filter therefore does not shift the code as MENU_optionlistevent does by itself.
int32_t filterone(const Widget& w, int32_t code)
{
    return w.options ? MENU_optionlistevent(w.options, code) : MENU_scrolllistevent(w.list, code);
}

Control* controlof(const Widget& w)
{
    return w.options ? w.options->menu : w.list ? w.list->list : nullptr;
}

// The order of the array matters: the first widget gets the focus when the screen is ready, and it
// alone decides the result of codes without a case here. The array needs at least one widget.
int32_t filterall(const Widget* widgets, int32_t count, int32_t code)
{
    switch (code) {
    case UI_SCREENLEAVING:
        for (int32_t i = 0; i < count; i++) {
            filterone(widgets[i], code);
            if (widgets[i].options) MENU_cursorbaroff(widgets[i].options);
        }
        return UI_NONE;
    case UI_SCREENREADY:
        filterone(widgets[0], code);
        // The others are sent UI_SCREENENTERED in place of the ready code because that hides their
        // bars and paints their cursors plain, leaving one visible cursor.
        for (int32_t i = 1; i < count; i++)
            filterone(widgets[i], UI_SCREENENTERED);
        if (Control* first = controlof(widgets[0])) UI_setfocus(first);
        return UI_NONE;
    case UI_NEXTCONTROL:
        // The widget that now has the focus shows its cursor, the others not.
        for (int32_t i = 0; i < count; i++)
            filterone(widgets[i], focused(controlof(widgets[i])) ? UI_NEXTCONTROL : UI_SCREENENTERED);
        return UI_NONE;
    case UI_SCREENENTERED:
        for (int32_t i = 0; i < count; i++)
            filterone(widgets[i], code);
        return UI_NONE;
    default:
        // With an option list first, the unhandled codes reach the screen shifted; with a scroll
        // list first, just the four it lets through do.
        return filterone(widgets[0], code);
    }
}

} // namespace

int32_t MENU_optionscrollevent(OptionList* options, ScrollList* list, int32_t code)
{
    const Widget widgets[2] = {{options, nullptr}, {nullptr, list}};
    return filterall(widgets, 2, code);
}

int32_t MENU_twoscrollevent(ScrollList* first, ScrollList* second, int32_t code)
{
    const Widget widgets[2] = {{nullptr, first}, {nullptr, second}};
    return filterall(widgets, 2, code);
}

int32_t MENU_optiontwoscrollevent(OptionList* options, ScrollList* first, ScrollList* second, int32_t code)
{
    const Widget widgets[3] = {{options, nullptr}, {nullptr, first}, {nullptr, second}};
    return filterall(widgets, 3, code);
}

int32_t MENU_optionscrolloptionevent(OptionList* options, ScrollList* list, OptionList* second, int32_t code)
{
    const Widget widgets[3] = {{options, nullptr}, {nullptr, list}, {second, nullptr}};
    return filterall(widgets, 3, code);
}
