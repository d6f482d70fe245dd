// The control manager: the controls of a menu screen, the focus, and the
// event codes made from the controller masks each frame, kept in a short
// queue that the controls read.
#pragma once

#include "input/ctrl.h"

#include <cstdint>

struct Pool;

// ---- event codes ----------------------------------------------------------------------

using EventCode = int16_t;

constexpr EventCode UI_UP = 0;
constexpr EventCode UI_DOWN = 1;
constexpr EventCode UI_LEFT = 2;
constexpr EventCode UI_RIGHT = 3;
constexpr EventCode UI_BUTTON5 = 4;
constexpr EventCode UI_BUTTON6 = 5;
constexpr EventCode UI_BUTTON7 = 6;
constexpr EventCode UI_BUTTON8 = 7;
constexpr EventCode UI_SELECT = 9;
constexpr EventCode UI_FOCUSGAINED = 11;
constexpr EventCode UI_FOCUSLOST = 12;
constexpr EventCode UI_SCREENLEAVING = 13;
constexpr EventCode UI_SCREENENTERED = 14;
constexpr EventCode UI_SCREENREADY = 15;
constexpr EventCode UI_SCREENRESUMED = 16;
constexpr EventCode UI_TEMPCLOSED = 17; // a temporary control was closed by ESC
constexpr EventCode UI_HELP = 18;
constexpr EventCode UI_ESC = 19;
constexpr EventCode UI_NEXTCONTROL = 20;
constexpr EventCode UI_LISTUP = 21;
constexpr EventCode UI_LISTDOWN = 22;
constexpr EventCode UI_LISTLEFT = 23;
constexpr EventCode UI_LISTRIGHT = 24;
constexpr EventCode UI_ITEMSIDEWAYS = 25;
constexpr EventCode UI_UNUSED = 26;
constexpr EventCode UI_NONE = 28;
constexpr EventCode UI_POPUPCHOICE = 29;
constexpr EventCode UI_CHOICEPREVIOUS = 30;
constexpr EventCode UI_CHOICENEXT = 31;
constexpr EventCode UI_PAUSE = 33;
constexpr EventCode UI_BUTTON9 = 34;
constexpr EventCode UI_KEY = 35;
constexpr EventCode UI_PAGEUP = 36;
constexpr EventCode UI_PAGEDOWN = 37;

// One row of the map from controller bits to event codes; a code of -1 ends it.
struct InputEventMap {
    ControllerButtons mask;
    EventCode code;
};
extern const InputEventMap UI_eventmap[];

struct Control;

// One queue entry, from the manager's pool.
struct InputEvent {
    InputEvent* previous;
    InputEvent* next;
    uint16_t controller; // the slot that produced it (0 for the framework's own)
    Control* target;     // the control it concerns, or null
    int32_t code;        // an EventCode
    uint16_t aged;       // 0 fresh, 1 removed at the next expiry
};

// ---- controls ---------------------------------------------------------------------------

constexpr uint8_t UI_MENU = 0;
constexpr uint8_t UI_LIST = 1;
constexpr uint8_t UI_TEXTENTRY = 2;
constexpr uint8_t UI_PANEL = 3;
constexpr uint8_t UI_PLAIN = 4;
constexpr uint32_t UI_TYPES = 5;

// Control flags.
constexpr uint8_t UI_NOFOCUS = 0x01;   // never takes the focus by cycling or clicks
constexpr uint8_t UI_MODAL = 0x02;     // keeps the focus
constexpr uint8_t UI_TEMPORARY = 0x04; // ESC removes it
constexpr uint8_t UI_RANDOM = 0x08;    // fed random controller bits
constexpr uint8_t UI_PASSIVE = 0x10;   // pointer clicks do not move the focus to it

struct Control {
    Control* previous;
    Control* next; // in creation order
    uint8_t type;  // UI_MENU, ...
    uint8_t flags; // UI_NOFOCUS, ...
    void* data;    // the type's own state
    const char* help;
};

// The operations of one control type.
struct ControlTypeOps {
    void (*create)(Control* control, const void* desc);
    void (*destroy)(Control* control);
    int32_t (*event)(Control* control, int32_t code);
    Control* (*refresh)(Control* control); // null: none
};
// The rows by type.
using ControlTypeTable = const ControlTypeOps* const[UI_TYPES];
extern ControlTypeTable UI_typeops;
// The rows of the types built elsewhere, and the plain type's.
extern const ControlTypeOps UI_menuops, UI_listops, UI_textentryops, UI_panelops, UI_plainops;

struct ControlManager {
    const ControlTypeOps* const* ops;
    Control* focus;
    Control* controls;
    uint16_t randomelapsed;
    uint16_t randominterval;
    uint16_t randommaximum, randomminimum;
    ControllerButtons randommask;
    uint16_t lastcode; // the first queued code of the last dispatch that changed it
    uint16_t runticks; // since the repeat delay was last changed
    uint16_t gapticks; // since an event with the last code was last seen
    Pool* pool;
    uint16_t capacity;
    uint16_t count;
    InputEvent* head;
    InputEvent* tail;
};

// The current manager, or null.
extern ControlManager* UI_manager;

ControlManager* UI_createcontrols(uint32_t capacity);
void UI_destroycontrols();
int32_t UI_hascontrols();
// Whether the control is still in the manager's list.
bool UI_present(const Control* control);
int32_t UI_active();

Control* UI_createcontrol(uint8_t type, const void* desc);
void UI_removecontrol(Control* control);
void UI_setfocus(Control* control);
Control* UI_dropfocus();
Control* UI_focus();
int32_t UI_canfocus(const Control* control);
// Operation 0 sets the flags, 1 ORs, 2 XORs, 3 clears the value's bits.
Control* UI_controlflags(Control* control, uint8_t value, int32_t operation);
void UI_sethelp(Control* control, const char* help);
void UI_raisecontrol(Control* control);
int32_t UI_sendevent(Control* control, int32_t code);
Control* UI_refreshcontrol(Control* control);
// Delivers one event: put at the head of the queue while the control's event
// operation runs, then taken out again; the operation's result.
int32_t UI_deliverevent(Control* control, int32_t code);

// ---- events -------------------------------------------------------------------------------

// The per-frame step: reads the controllers (slot, or every slot for -1),
// hands the frame's events to the focus and answers the first queued code.
// focus gets the focus of entry, or the new one after next control.
int32_t UI_dispatch(int32_t slot, Control** focus);
int32_t UI_readcontrollers(int32_t slot);
int32_t UI_eventforbuttons(ControllerButtons mask);
void UI_expireevents();
InputEvent* UI_firstevent();
InputEvent* UI_nextevent(const InputEvent* event);
InputEvent* UI_postevent(uint16_t controller, int32_t code, Control* target);
InputEvent* UI_pushevent(uint16_t controller, int32_t code, Control* target);
InputEvent* UI_pushstickyevent(uint16_t controller, int32_t code, Control* target);
InputEvent* UI_removeevent(InputEvent* event);
const InputEvent* UI_lastevent();
// Posts one event for every map row whose bit the mask has.
void UI_postbuttons(ControllerButtons mask, uint16_t controller);
