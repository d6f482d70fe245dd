// The control manager's per-frame dispatch: repeat acceleration, ESC and
// next control, and the focused control's share of the frame's events.
#include "frontend/controls.h"
#include "frontend/helpers.h"
#include "frontend/popup.h"
#include "scene/frame.h"

namespace {

InputEvent UI_lastcopy = {};

constexpr int16_t UI_REPEATSTART = 8;  // the repeat delay of a fresh code
constexpr uint16_t UI_REPEATSTEP = 30; // ticks of holding per step faster

int32_t UI_eventop(Control* control, int32_t code)
{
    uint8_t type = control->type < UI_TYPES ? control->type : UI_PLAIN;
    return UI_manager->ops[type]->event(control, code);
}

// A direction held down repeats faster and faster; anything else, or a pause,
// starts again at the slow rate.
void UI_accelerate(int32_t code)
{
    ControlManager* manager = UI_manager;
    int32_t delay = CTRL_repeatdelay;
    if (code == static_cast<int16_t>(manager->lastcode)) {
        if (manager->gapticks > 3 * delay + 2) {
            manager->runticks = 0;
            delay = UI_REPEATSTART;
        } else if (code >= UI_UP && code <= UI_RIGHT && manager->runticks > UI_REPEATSTEP) {
            if (delay > 1) delay--;
            manager->runticks = 0;
        }
        manager->gapticks = 0;
    } else {
        manager->runticks = 0;
        manager->lastcode = static_cast<uint16_t>(code);
        delay = UI_REPEATSTART;
    }
    CTRL_repeatdelay = static_cast<int16_t>(delay);
}

// ESC: the menus, text entries and panels see it first; a temporary control
// that keeps it is closed; the screen gets the result.
void UI_escape(Control* focus, uint16_t controller)
{
    ControlManager* manager = UI_manager;
    int32_t code = UI_ESC;
    UI_expireevents();
    if (focus->type == UI_MENU || focus->type == UI_TEXTENTRY || focus->type == UI_PANEL) {
        InputEvent* event = UI_postevent(controller, UI_ESC, focus);
        uint8_t type = focus->type;
        code = UI_eventop(focus, UI_ESC);
        if (event && type != UI_PANEL) UI_removeevent(event);
        // A text entry or panel may have removed itself on ESC.
        if (!UI_present(focus)) {
            UI_postevent(controller, code, nullptr);
            return;
        }
    }
    PopupMenu* popup = UI_popup();
    if (code == UI_ESC && popup && UI_popupmenu(popup) == focus) {
        // The popup's own menu: the whole popup closes and the owner has the focus again.
        UI_popupclose(popup);
        MENU_soundselect();
        code = UI_TEMPCLOSED;
    } else if (code == UI_ESC && (focus->flags & UI_TEMPORARY) && focus != manager->controls) {
        UI_removecontrol(focus);
        MENU_soundselect();
        code = UI_TEMPCLOSED;
    }
    UI_postevent(controller, code, nullptr);
}

// Next control: the focus moves to the next control that takes it, wrapping.
void UI_nextcontrol(Control* focus, Control** outfocus)
{
    ControlManager* manager = UI_manager;
    if (focus->flags & UI_MODAL) {
        UI_eventop(focus, UI_NEXTCONTROL);
        return;
    }
    Control* choice = focus->next ? focus->next : manager->controls;
    while (choice && choice != focus && (choice->flags & UI_NOFOCUS))
        choice = choice->next ? choice->next : manager->controls;
    if (!choice || choice == focus) return;
    UI_expireevents();
    MENU_soundselect();
    UI_setfocus(choice);
    if (outfocus) *outfocus = manager->focus;
}

} // namespace

const InputEvent* UI_lastevent()
{
    return &UI_lastcopy;
}

int32_t UI_dispatch(int32_t slot, Control** outfocus)
{
    ControlManager* manager = UI_manager;
    Control* focus = manager->focus;
    if (outfocus) *outfocus = focus;
    UI_readcontrollers(slot);
    manager->runticks = static_cast<uint16_t>(manager->runticks + VIEW_frameticks);
    manager->gapticks = static_cast<uint16_t>(manager->gapticks + VIEW_frameticks);

    const InputEvent* first = manager->head;
    if (!first) return UI_NONE;
    UI_lastcopy = *first;
    UI_lastcopy.previous = UI_lastcopy.next = nullptr;
    int32_t code = first->code;
    uint16_t controller = first->controller;
    UI_accelerate(code);
    if (!focus) return code;

    for (const InputEvent* event = first->next; event; event = event->next)
        if (event->code == UI_ESC) code = UI_ESC; // ESC wins over the rest of the frame

    switch (code) {
    case UI_ESC:
        UI_escape(focus, controller);
        break;
    case UI_NEXTCONTROL:
        UI_nextcontrol(focus, outfocus);
        break;
    case UI_HELP:
        break; // the screen manager shows the help
    default:
        UI_eventop(focus, code);
        break;
    }
    return manager->head ? manager->head->code : UI_NONE;
}
