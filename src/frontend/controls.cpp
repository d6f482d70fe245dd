// The control manager's controls: creating and removing them, the focus and
// its events, and the plain control type.
#include "frontend/controls.h"
#include "platform/app.h"
#include "platform/heap.h"

// Null before UI_createcontrols and after UI_destroycontrols. The presence, focus and active
// queries accept that; creating, removing and focusing controls need a manager.
ControlManager* UI_manager = nullptr;

namespace {

void UI_plaincreate(Control*, const void*) {}
void UI_plaindestroy(Control*) {}
int32_t UI_plainevent(Control*, int32_t)
{
    return UI_NONE;
}

// A type outside the table, such as 7, gets the plain operations instead of an index past its end.
const ControlTypeOps& UI_opsof(const Control* control)
{
    return *UI_manager->ops[control->type < UI_TYPES ? control->type : UI_PLAIN];
}

} // namespace

const ControlTypeOps UI_plainops = {UI_plaincreate, UI_plaindestroy, UI_plainevent, nullptr};

// Indexed by control type, so the order has to follow UI_MENU (0) to UI_PLAIN (4).
ControlTypeTable UI_typeops = {&UI_menuops, &UI_listops, &UI_textentryops, &UI_panelops, &UI_plainops};

ControlManager* UI_createcontrols(uint32_t capacity)
{
    auto* manager = static_cast<ControlManager*>(MEM_allocorfail(0, sizeof(ControlManager), "UI_createcontrols"));
    *manager = {};
    manager->ops = UI_typeops;
    manager->pool = MEM_poolcreate(0, capacity, sizeof(InputEvent));
    if (!manager->pool) APP_fatal("UI_createcontrols - ALLOC FAILED");
    manager->capacity = static_cast<uint16_t>(capacity);
    UI_manager = manager;
    return manager;
}

void UI_destroycontrols()
{
    ControlManager* manager = UI_manager;
    if (!manager) return;
    // Each control leaves the chain before its destroy runs, which may remove
    // the controls it made itself.
    while (Control* control = manager->controls) {
        manager->controls = control->next;
        if (control->next) control->next->previous = nullptr;
        // Dropped without UI_FOCUSLOST, so that no later destroy finds a focus pointing at freed
        // memory.
        if (manager->focus == control) manager->focus = nullptr;
        UI_opsof(control).destroy(control);
        MEM_free(0, control);
    }
    // The pool and manager go last, since a control's destroy may still use them.
    MEM_pooldestroy(manager->pool);
    MEM_free(0, manager);
    UI_manager = nullptr;
}

bool UI_present(const Control* control)
{
    if (!UI_manager || !control) return false;
    for (const Control* c = UI_manager->controls; c; c = c->next)
        if (c == control) return true;
    return false;
}

int32_t UI_hascontrols()
{
    return UI_manager ? 1 : 0;
}

int32_t UI_active()
{
    return UI_manager ? 1 : 0;
}

Control* UI_createcontrol(uint8_t type, const void* desc)
{
    auto* control = static_cast<Control*>(MEM_allocorfail(0, sizeof(Control), "UI_createcontrol"));
    *control = {};
    control->type = type;
    // Walks the links rather than the controls, so an empty list needs no case of its own. The
    // control is linked before its create runs; controls made in there therefore follow it.
    Control** tail = &UI_manager->controls;
    Control* last = nullptr;
    while (*tail) {
        last = *tail;
        tail = &last->next;
    }
    control->previous = last;
    *tail = control;
    UI_opsof(control).create(control, desc);
    return control;
}

void UI_removecontrol(Control* control)
{
    ControlManager* manager = UI_manager;
    // Runs while the control is still linked, unlike in UI_destroycontrols.
    UI_opsof(control).destroy(control);
    if (control->previous) control->previous->next = control->next;
    if (control->next) control->next->previous = control->previous;
    if (manager->controls == control) manager->controls = control->next;
    if (manager->focus == control) {
        // The focus passes to the head of the list, which is told so before the old control is
        // freed; the removed one gets no UI_FOCUSLOST.
        manager->focus = manager->controls;
        if (manager->focus) UI_deliverevent(manager->focus, UI_FOCUSGAINED);
    }
    MEM_free(0, control);
}

// Unlike UI_sendevent, makes the event visible in the queue during the call. If no entry could be
// pushed, the control still gets the code.
int32_t UI_deliverevent(Control* control, int32_t code)
{
    InputEvent* event = UI_pushevent(0, code, nullptr);
    int32_t result = UI_opsof(control).event(control, code);
    if (event) UI_removeevent(event);
    return result;
}

// A focused modal panel refuses the change. Otherwise the old control hears of its loss while it
// is still the focus, and the new one once it has become it; null leaves no focus.
void UI_setfocus(Control* control)
{
    ControlManager* manager = UI_manager;
    Control* focus = manager->focus;
    if (focus && focus->type == UI_PANEL && (focus->flags & UI_MODAL)) return;
    if (focus) UI_deliverevent(focus, UI_FOCUSLOST);
    manager->focus = control;
    if (control) UI_deliverevent(control, UI_FOCUSGAINED);
}

Control* UI_dropfocus()
{
    Control* focus = UI_manager->focus;
    if (focus && focus->type == UI_TEXTENTRY) {
        // A text entry loses the focus silently, without UI_FOCUSLOST. The previous focus is
        // returned, so a caller can restore it.
        UI_manager->focus = nullptr;
    } else {
        UI_setfocus(nullptr);
    }
    return focus;
}

Control* UI_focus()
{
    return UI_manager ? UI_manager->focus : nullptr;
}

int32_t UI_canfocus(const Control* control)
{
    if (control->flags & UI_NOFOCUS) return 0;
    // Here a modal focus of any type blocks, whereas UI_setfocus gives way to none but modal
    // panels.
    if (UI_manager->focus && (UI_manager->focus->flags & UI_MODAL)) return 0;
    return 1;
}

// With flags 0x05 and value 0x04, operation 0 gives 0x04, 1 gives 0x05, and 2 and 3 give 0x01;
// other operations change nothing.
Control* UI_controlflags(Control* control, uint8_t value, int32_t operation)
{
    switch (operation) {
    case 0:
        control->flags = value;
        break;
    case 1:
        control->flags |= value;
        break;
    case 2:
        control->flags ^= value;
        break;
    case 3:
        control->flags &= static_cast<uint8_t>(~value);
        break;
    default:
        break;
    }
    return control;
}

void UI_sethelp(Control* control, const char* help)
{
    control->help = help;
}

void UI_raisecontrol(Control* control)
{
    ControlManager* manager = UI_manager;
    // Without this return, relinking the head would make it its own next.
    if (manager->controls == control) return;
    if (control->previous) control->previous->next = control->next;
    if (control->next) control->next->previous = control->previous;
    control->previous = nullptr;
    control->next = manager->controls;
    if (manager->controls) manager->controls->previous = control;
    manager->controls = control;
}

int32_t UI_sendevent(Control* control, int32_t code)
{
    return UI_opsof(control).event(control, code);
}

Control* UI_refreshcontrol(Control* control)
{
    const ControlTypeOps& ops = UI_opsof(control);
    // Types without a refresh, such as the plain one, answer the control itself.
    return ops.refresh ? ops.refresh(control) : control;
}
