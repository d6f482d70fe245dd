// The control manager's event queue: the map from controller bits to event
// codes, posting and removing events, their expiry, and reading the
// controllers into the queue.
#include "frontend/controls.h"
#include "input/mouse.h"
#include "platform/heap.h"

// Turns controller bits into queued menu events and ages them out again. Events come from a pool
// and hang in a doubly linked list whose head, tail and count live in the control manager. A read
// first expires the old events, then posts one event at the tail for each table row that matches
// the mask, in table order; pushed events go in at the head instead. The row with code -1 ends
// each walk over the table.
const InputEventMap UI_eventmap[] = {
    {CTRL_BUTTON4, UI_HELP},    {CTRL_BUTTON3, UI_ESC},       {CTRL_BUTTON1, UI_NEXTCONTROL},
    {CTRL_UP, UI_UP},           {CTRL_DOWN, UI_DOWN},         {CTRL_LEFT, UI_LEFT},
    {CTRL_RIGHT, UI_RIGHT},     {CTRL_BUTTON2, UI_SELECT},    {CTRL_PAUSE, UI_PAUSE},
    {CTRL_BUTTON5, UI_BUTTON5}, {CTRL_BUTTON6, UI_BUTTON6},   {CTRL_BUTTON7, UI_BUTTON7},
    {CTRL_BUTTON8, UI_BUTTON8}, {CTRL_BUTTON9, UI_BUTTON9},   {CTRL_ANYKEY, UI_KEY},
    {CTRL_PAGEUP, UI_PAGEUP},   {CTRL_PAGEDOWN, UI_PAGEDOWN}, {0xFFFFFFFFu, -1},
};

namespace {

// A fresh event, or null when the queue is full.  The pool has no empty
// check of its own: the count guards it.
InputEvent* UI_takeevent(uint16_t controller, int32_t code, Control* target, uint16_t aged)
{
    ControlManager* manager = UI_manager;
    if (manager->count >= manager->capacity) return nullptr;
    auto* event = static_cast<InputEvent*>(MEM_pooltake(manager->pool));
    if (!event) return nullptr;
    *event = {};
    event->controller = controller;
    event->target = target;
    event->code = code;
    event->aged = aged;
    manager->count++;
    return event;
}

InputEvent* UI_linkhead(InputEvent* event)
{
    // Passes on the null of a full queue, so both push functions return null in that case.
    if (!event) return nullptr;
    ControlManager* manager = UI_manager;
    // The previous link is still null from UI_takeevent, as the head's must be.
    event->next = manager->head;
    if (manager->head) manager->head->previous = event;
    manager->head = event;
    if (!manager->tail) manager->tail = event;
    return event;
}

} // namespace

int32_t UI_eventforbuttons(ControllerButtons mask)
{
    // The last matching row wins: a mask that fits the UI_UP and UI_SELECT rows and none after
    // them gives UI_SELECT. UI_postbuttons would queue both.
    int32_t code = UI_NONE;
    for (const InputEventMap* row = UI_eventmap; row->code != -1; row++)
        if (mask & row->mask) code = row->code;
    return code;
}

void UI_expireevents()
{
    // Without a control manager there is no queue to age (a box shown
    // before the menus are up).
    if (!UI_manager) return;
    // An event marked 1 is removed and one marked 0 is only marked, so it lasts until the next
    // expiry. Removal returns the following event, which keeps the walk going.
    for (InputEvent* event = UI_manager->head; event;) {
        if (event->aged == 1) {
            event = UI_removeevent(event);
        } else {
            event->aged = 1;
            event = event->next;
        }
    }
}

InputEvent* UI_firstevent()
{
    return UI_manager ? UI_manager->head : nullptr;
}

InputEvent* UI_nextevent(const InputEvent* event)
{
    return event->next;
}

InputEvent* UI_postevent(uint16_t controller, int32_t code, Control* target)
{
    InputEvent* event = UI_takeevent(controller, code, target, 1);
    if (!event) return nullptr;
    ControlManager* manager = UI_manager;
    event->previous = manager->tail;
    if (manager->tail) manager->tail->next = event;
    manager->tail = event;
    if (!manager->head) manager->head = event;
    return event;
}

InputEvent* UI_pushevent(uint16_t controller, int32_t code, Control* target)
{
    return UI_linkhead(UI_takeevent(controller, code, target, 1));
}

InputEvent* UI_pushstickyevent(uint16_t controller, int32_t code, Control* target)
{
    // Starting at 0 lets the event outlive one expiry; posted and plainly pushed events start at 1
    // and go at the first.
    return UI_linkhead(UI_takeevent(controller, code, target, 0));
}

InputEvent* UI_removeevent(InputEvent* event)
{
    ControlManager* manager = UI_manager;
    // With nothing counted, the event is only blanked, neither unlinked nor returned to the pool,
    // and the count cannot drop below zero.
    if (manager->count == 0) {
        event->code = UI_NONE;
        return nullptr;
    }
    // Read before the event goes back to the pool, after which its links must not be used.
    InputEvent* next = event->next;
    if (event->previous) event->previous->next = next;
    if (next) next->previous = event->previous;
    if (manager->head == event) manager->head = next;
    if (manager->tail == event) manager->tail = event->previous;
    MEM_poolgive(manager->pool, event);
    manager->count--;
    return next;
}

void UI_postbuttons(ControllerButtons mask, uint16_t controller)
{
    for (const InputEventMap* row = UI_eventmap; row->code != -1; row++)
        if (mask & row->mask) UI_postevent(controller, row->code, nullptr);
}

int32_t UI_readcontrollers(int32_t slot)
{
    const PointerContext* context = MOUSE_context();
    // During a drag the controllers are not read and the queue does not age; only the hotspots are
    // updated.
    if (!context || !context->drag) {
        // Expiry must precede posting, since new events start at age 1 and would be removed at
        // once.
        UI_expireevents();
        for (uint32_t i = 0; i < CTRL_slotcount; i++) {
            if (slot != -1 && static_cast<int32_t>(i) != slot) continue;
            ControllerButtons mask = CTRL_getbuttons(static_cast<int32_t>(i));
            if (mask) UI_postbuttons(mask, static_cast<uint16_t>(i));
        }
        // The keyboard drives the menus whichever controller a screen listens to.
        uint8_t keyboard = CTRL_findkeyboard();
        // Skips a keyboard the loop has already read, which would post its events twice. With slot
        // 0 and the keyboard at 2 it is read here; with slot 2 or -1 it is not.
        if (keyboard != 0xFF && keyboard != slot && slot != -1) {
            ControllerButtons mask = CTRL_getbuttons(keyboard);
            if (mask) UI_postbuttons(mask, keyboard);
        }
    }
    return MOUSE_updatehotspots();
}
