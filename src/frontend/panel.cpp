// The popup panel (control type 3): a framed box of up to three lines with up
// to three buttons, or with a text entry, in a view of its own; it keeps the
// focus until it is answered.
#include "frontend/controls.h"
#include "frontend/helpers.h"
#include "frontend/popup.h"
#include "graphics/display.h"
#include "graphics/prm.h"
#include "input/mouse.h"
#include "platform/heap.h"
#include "scene/view.h"

#include <cstring>
#include <initializer_list>

// Builds a modal popup, runs it and takes it down through the control operations in UI_panelops.
// panelcreate allocates a PanelState with its own view and layer, makes the prims, takes the focus
// and claims the pointer. panelevent then empties the event queue itself, moves the highlight
// between buttons and runs the chosen action. A text-entry panel starts with a child control
// holding the focus and goes over to its buttons on SELECT. paneldestroy undoes the setup, child
// first and the state last.
const uint16_t UI_paneltextprims[8] = {800, 808, 792, 784, 768, 776, 760, 752};
// Runs parallel to UI_paneltextprims: the index from UI_panelprimindex picks a text prim and its
// matching frame.
const uint16_t UI_panelframeprims[8] = {856, 848, 864, 872, 824, 816, 832, 840};

namespace {

constexpr int16_t UI_PANELDEPTH = 7;
constexpr int16_t UI_PANELFRAMEDEPTH = 12;
constexpr int16_t UI_PANELHIGHLIGHTDEPTH = 6;
constexpr int32_t UI_PANELFIRSTBUTTON = 4; // string slot of button 0
constexpr uint16_t UI_PANELENTRYFLAGS = UI_TEXTCLOSES | UI_TEXTPASSON;
constexpr int32_t UI_PANELENTRYSPOT = 21;       // the entry's sub-prims: 21 and 22
constexpr int32_t UI_PANELBUTTONSPOT = 21;      // the button sub-prims of a buttons box
constexpr int32_t UI_PANELENTRYBUTTONSPOT = 31; // and of the text-entry kind

PanelState* stateof(Control* control)
{
    return static_cast<PanelState*>(control->data);
}

// Looks at the three message lines, not the button texts; a line of exactly UI_PANELLONGLINE
// characters does not count as long.
bool haslongline(const PanelSpec* desc)
{
    for (uint32_t i = 0; i < 3; i++)
        if (desc->texts[i] && std::strlen(desc->texts[i]) > UI_PANELLONGLINE) return true;
    return false;
}

// Objects made here belong to the panel's layer, and paneldestroy must destroy them on that same
// layer.
DisplayObject* makeprim(PanelState* panel, uint16_t prim, const PrmStringTable* strings, int16_t depth)
{
    PrmCreate create;
    create.prim = prim;
    create.strings = strings;
    create.depth = depth;
    return OBJ_create(panel->layer, PRM_TYPE, &create);
}

uint16_t kindof(const PanelSpec* desc)
{
    return desc->flags & UI_PANELKIND;
}

// The string slot of a button.
int32_t buttonslot(const PanelState* panel, int32_t button)
{
    // A text-entry panel has the typed text in a slot ahead of the buttons, which moves them up by
    // one: button 1 is slot 5 in a buttons box and slot 6 in a text-entry box.
    return UI_PANELFIRSTBUTTON + button + (kindof(panel->desc) == UI_PANELTEXTENTRY ? 1 : 0);
}

void movehighlight(PanelState* panel)
{
    if (!panel->highlight || !panel->textobject) return;
    int32_t at = 0;
    // The highlight goes to the button's text slot if it has a position, otherwise to the button's
    // sub-prim, for example 22 for button 1 of a buttons box. If neither exists, it stays where it
    // is.
    if (!UI_slotposition(panel->textobject, buttonslot(panel, panel->button), &at)) {
        int32_t spot = kindof(panel->desc) == UI_PANELTEXTENTRY ? UI_PANELENTRYBUTTONSPOT : UI_PANELBUTTONSPOT;
        SubPrim* sub = prmFindSubPrim(PRM_instance(panel->textobject), spot + panel->button);
        if (!sub) return;
        at = prmGetSubPrimPosition(PRM_instance(panel->textobject), sub->reference);
    }
    panel->highlight->x = static_cast<int16_t>(at & 0xFFFF);
    panel->highlight->y = at >> 16;
}

void restyle(PanelState* panel, int32_t from, int32_t to)
{
    if (!panel->textobject) return;
    // The old button is cleared before the new one is coloured, so a call with both the same
    // leaves that button coloured. panelevent relies on this when it enters the button stage.
    prmSetSlotColour(panel->textobject, buttonslot(panel, from), 0);
    prmSetSlotColour(panel->textobject, buttonslot(panel, to), 1);
    panel->button = static_cast<int16_t>(to);
    movehighlight(panel);
}

// The value is the panel control that panelcreate put in the override. Once the buttons have taken
// over, child is the panel itself and a click does nothing more.
int32_t entryclick(int32_t, int32_t, intptr_t value)
{
    auto* control = reinterpret_cast<Control*>(value);
    PanelState* panel = stateof(control);
    if (panel->child && panel->child != control) {
        UI_setfocus(panel->child);
        UI_postevent(0, UI_SELECT, panel->child);
    }
    return 2;
}

int32_t entryhover(int32_t, int32_t, intptr_t)
{
    MOUSE_setshape(1);
    return 1;
}

void closeothers(Control* control)
{
    for (Control* other = UI_manager->controls; other;) {
        Control* next = other->next;
        if (other != control && other->type == UI_PANEL) {
            PanelState* panel = stateof(other);
            // A text-entry child is a control of its own and is removed before its panel.
            if (panel && panel->child && panel->child != other && UI_present(panel->child))
                UI_removecontrol(panel->child);
            UI_removecontrol(other);
            // Removing a panel can take other controls with it, so the saved next pointer may be
            // stale. Starting over from the head is correct because the panel just removed is no
            // longer in the list.
            next = UI_manager->controls; // the list changed under us
        }
        other = next;
    }
}

void panelcreate(Control* control, const void* desc)
{
    // The spec is written to and its address is kept, so it must be writable and outlive the
    // panel.
    auto* box = static_cast<PanelSpec*>(const_cast<void*>(desc));
    box->lines = {UI_PANELLINES, box->texts};
    // This flag is running state kept in the spec. It is cleared here so that a spec used a second
    // time does not start with the value its last panel left.
    box->flags &= static_cast<uint16_t>(~UI_PANELTEXTFIRST);
    if (box->buttons > 3) box->buttons = 3;
    auto* panel = static_cast<PanelState*>(MEM_allocorfail(0, sizeof(PanelState), "UI_panelcreate"));
    *panel = {};
    control->data = panel;
    panel->desc = box;
    // A start button the box does not have becomes button 0.
    panel->button = box->initialbutton < box->buttons ? box->initialbutton : 0;
    panel->view = VIEW_create(UI_POPUPVIEWPRIORITY, UI_POPUPVIEWLOG2BUCKETS);
    panel->layer = OBJ_createlayer(0, 0, nullptr);
    if (panel->view) {
        VIEW_setposition(panel->view, 0, 0);
        VIEW_setsize(panel->view, DISP_width(), DISP_height());
        VIEW_activate(panel->view);
        VIEW_setdisplaylayer(panel->view, panel->layer);
    }
    UI_expireevents();
    UI_raisecontrol(control);
    if (box->flags & UI_PANELCLOSEOTHERS) closeothers(control);

    Control* child = nullptr;
    if (kindof(box) == UI_PANELTEXTENTRY) {
        panel->frame = makeprim(panel, UI_PANELBOXPRIM, &box->lines, UI_PANELDEPTH);
        panel->entryline = makeprim(panel, UI_PANELENTRYPRIM, nullptr, UI_PANELHIGHLIGHTDEPTH);
        panel->highlight = makeprim(panel, UI_PANELHIGHLIGHTPRIM, nullptr, UI_PANELHIGHLIGHTDEPTH);
        OBJ_hide(panel->highlight);
        // Rebuilds the string table with the typed text in between: lines stay at 0 to 2, the text
        // goes to 3, and texts[3], the first button, moves to 4. That makes it one longer than
        // UI_PANELLINES.
        for (uint32_t i = 0; i < 3; i++)
            panel->entrytexts[i] = box->texts[i];
        panel->entrytexts[3] = box->text;
        for (uint32_t i = 3; i < UI_PANELLINES; i++)
            panel->entrytexts[i + 1] = box->texts[i];
        panel->entrylines = {UI_PANELLINES + 1, panel->entrytexts};
        panel->textobject = makeprim(panel, UI_PANELTEXTPRIM, &panel->entrylines, UI_PANELDEPTH);
        // With buttons present, the first SELECT ends the typing and does not press a button.
        if (box->buttons > 0) box->flags |= UI_PANELTEXTFIRST;
        TextEntry& entry = panel->entry;
        entry = {};
        entry.prim = panel->textobject;
        entry.cursor = panel->entryline;
        entry.slot = static_cast<uint16_t>(UI_PANELENTRYSLOT - 1);
        entry.textslot = &panel->entrytexts[3];
        entry.text = box->text;
        entry.length = box->length;
        entry.font = box->font;
        entry.flags = UI_PANELENTRYFLAGS;
        int32_t at = prmGetSubPrimPosition(PRM_instance(panel->textobject), UI_PANELENTRYSPOT);
        panel->entryx = static_cast<int16_t>(at & 0xFFFF);
        // The entry keeps this pointer, which is why the x position is stored in the panel state
        // and not in a local.
        entry.xorigin = &panel->entryx;
        // Without a text buffer or length there is no entry control, and the panel takes the
        // events itself.
        if (box->text && box->length > 0) {
            child = UI_createcontrol(UI_TEXTENTRY, &entry);
            PrimOverride record;
            prmClearOverride(&record);
            record.press = entryclick;
            record.enter = entryhover;
            record.flags = PRM_ITEMENABLED;
            record.value = reinterpret_cast<intptr_t>(control);
            PrmInstance* instance = PRM_instance(panel->textobject);
            // Each item of both entry sub-prims gets the override, so a click on either leads back
            // to this panel.
            for (int32_t reference : {UI_PANELENTRYSPOT, UI_PANELENTRYSPOT + 1}) {
                SubPrim* sub = prmFindSubPrim(instance, reference);
                for (uint32_t item = 0; sub && item < sub->itemcount; item++)
                    prmSetOverride(sub, static_cast<int32_t>(item), &record);
            }
        }
    } else {
        int32_t index = UI_panelprimindex(box);
        panel->textobject = makeprim(panel, UI_paneltextprims[index], &box->lines, UI_PANELDEPTH);
        panel->frame = makeprim(panel, UI_panelframeprims[index], nullptr, UI_PANELFRAMEDEPTH);
        if (box->buttons > 0) {
            panel->highlight = makeprim(panel, UI_PANELHIGHLIGHTPRIM, nullptr, UI_PANELHIGHLIGHTDEPTH);
            prmSetSlotColour(panel->textobject, buttonslot(panel, panel->button), 1);
            movehighlight(panel);
            MENU_soundmove();
        }
    }

    // The three flags are off while the focus is handed out and go back on once panel or child has
    // it.
    control->flags &= static_cast<uint8_t>(~(UI_NOFOCUS | UI_MODAL | UI_TEMPORARY));
    UI_setfocus(control);
    CTRL_pollrepeat();
    if (child) {
        UI_raisecontrol(child);
        UI_setfocus(child);
        panel->child = child;
    } else {
        // A child equal to the panel means there is no separate entry control; the comparisons
        // with control elsewhere test for this.
        panel->child = control;
    }
    control->flags |= UI_NOFOCUS | UI_MODAL | UI_TEMPORARY;

    UI_hidequitbutton(FE_quitbutton);
    MOUSE_clearhotspots();
    if (PointerContext* context = MOUSE_context()) {
        context->flags |= MOUSE_OWNPRIMS;
        context->primset = PRM_instance(panel->textobject);
    }
}

void paneldestroy(Control* control)
{
    PanelState* panel = stateof(control);
    if (!panel) return;
    control->data = nullptr; // events delivered while the child goes are not the panel's
    if (PointerContext* context = MOUSE_context()) {
        // The pointer's prims are cleared only if they are still this panel's, so a set put there
        // by someone else survives.
        if (context->primset == PRM_instance(panel->textobject)) context->primset = nullptr;
        context->flags &= static_cast<uint16_t>(~MOUSE_OWNPRIMS);
    }
    MOUSE_clearhotspots();
    // The child works on panel->entry and the text object, so it must go before both. Its pointer
    // is cleared first, so nothing reached during the removal finds it in the state.
    if (panel->child && panel->child != control && UI_present(panel->child)) {
        Control* child = panel->child;
        panel->child = nullptr;
        UI_removecontrol(child);
    }
    // Objects go before their layer, the layer before the view that shows it, and the state that
    // holds the pointers last.
    for (DisplayObject* object : {panel->frame, panel->textobject, panel->highlight, panel->entryline})
        if (object) OBJ_destroy(panel->layer, object);
    OBJ_destroylayer(panel->layer);
    if (panel->view) VIEW_destroy(panel->view);
    MEM_free(0, panel);
    UI_showquitbutton(FE_quitbutton);
}

void callaction(Control* control, PanelState* panel, int32_t which)
{
    // Actions 0 to 2 belong to the buttons and 3 to ESC; an empty entry means the panel just
    // closes.
    PanelAction action = panel->desc->actions[which];
    if (action) action(control, 0);
}

int32_t panelevent(Control* control, int32_t code)
{
    PanelState* panel = stateof(control);
    // Focus changes are delivered at the queue's head and taken out again by
    // the deliverer.
    if (!panel || code == UI_FOCUSGAINED || code == UI_FOCUSLOST) return UI_NONE;
    PanelSpec* box = panel->desc;
    bool ends = false;
    while (!ends) {
        // Takes events from the queue until it is empty or the panel ends, so one call may handle
        // several; the code passed in serves the focus check alone. The event's code is copied
        // before the event is removed.
        InputEvent* event = UI_firstevent();
        if (!event) break;
        int32_t code = event->code;
        UI_removeevent(event);
        bool textfirst = (box->flags & UI_PANELTEXTFIRST) != 0;
        if (box->buttons > 0 && !textfirst && (code == UI_UP || code == UI_DOWN)) {
            int32_t last = box->buttons - 1;
            // The choice wraps round: with three buttons, UP on 0 goes to 2 and DOWN on 2 goes to
            // 0.
            int32_t next = code == UI_UP ? (panel->button == 0 ? last : panel->button - 1)
                                         : (panel->button == last ? 0 : panel->button + 1);
            restyle(panel, panel->button, next);
            MENU_soundmove();
            continue;
        }
        // In such a box ESC and SELECT are dropped, so no key closes it from here.
        if (box->flags & UI_PANELUPDOWNONLY) continue;
        if (code == UI_ESC) {
            callaction(control, panel, 3);
            ends = true;
        } else if (code == UI_SELECT) {
            if (textfirst) {
                if (panel->highlight) OBJ_show(panel->highlight);
                box->flags &= static_cast<uint16_t>(~UI_PANELTEXTFIRST);
                restyle(panel, panel->button, panel->button);
                MENU_soundmove();
                // From now on the panel counts as its own child: UP and DOWN move between the
                // buttons, and the next SELECT presses one.
                panel->child = control;
            } else {
                // A box without buttons still answers SELECT, with action 0.
                if (box->buttons == 0) panel->button = 0;
                callaction(control, panel, panel->button);
                ends = true;
            }
            MENU_soundselect();
        }
    }
    // The action may already have removed this control, for instance by opening a panel that
    // closes the others. Its state may then be freed, so neither panel nor box may be used after
    // an action.
    if (ends && UI_present(control)) UI_removecontrol(control);
    return UI_NONE;
}

} // namespace

const ControlTypeOps UI_panelops = {panelcreate, paneldestroy, panelevent, nullptr};

// Buttons count 0 to 3, plus 3 when a line is long: two buttons give 2 with short lines and 5 with
// a long one.
int32_t UI_panelprimindex(const PanelSpec* desc)
{
    int32_t buttons = desc->buttons > 3 ? 3 : desc->buttons;
    return buttons + (haslongline(desc) ? 3 : 0);
}
