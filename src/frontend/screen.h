// The screen manager: the state machine every menu screen runs on (enter,
// slides, the frame's event, help, leave for the next screen), the stack of
// descriptors, the screen's work area and object slots, and the slide list.
#pragma once

#include "frontend/records/screen.h"
#include "graphics/prm.h"

#include <cstdint>

struct Control;
struct ControlManager;
struct Pool;
struct ScreenManager;
struct Viewport;

// Machine states.
constexpr uint8_t SCREEN_LEAVE = 0;
constexpr uint8_t SCREEN_ENTER = 1;
constexpr uint8_t SCREEN_ENTERED = 2;
constexpr uint8_t SCREEN_RUNNING = 3;
constexpr uint8_t SCREEN_LEAVING = 4;
constexpr uint8_t SCREEN_HELP = 5;
constexpr uint8_t SCREEN_MODAL = 6;
constexpr uint8_t SCREEN_ENDED = 7;
constexpr uint8_t SCREEN_PAUSED = 8;

constexpr uint32_t SCREEN_STACKSIZE = 10;
constexpr uint32_t SCREEN_SLIDES = 25;
constexpr uint32_t SCREEN_BASESLOTS = 16;
constexpr uint32_t SCREEN_HELPLINES = 11;
constexpr uint32_t SCREEN_HELPSWAPS = 4; // slot-table entries the help box's pictures take
constexpr uint16_t SCREEN_VIEWPRIORITY = 14;
constexpr uint16_t SCREEN_VIEWLOG2BUCKETS = 4;
// The press-only mask of the menus: buttons 1-4, 7-10, PAGE UP, PAGE DOWN and
// bits 0, 1, 17 and 18 report once per press; directions and buttons 5 and 6 repeat.
constexpr uint32_t SCREEN_PRESSMASK = 0xF30FC003u;
// What a run routine answers when it handled the event.
constexpr int32_t SCREEN_HANDLED = 28;

// ---- the slide list --------------------------------------------------------------------

// Slide kinds: 0-1 move the object's x, 2-3 its y; others arrive at once.
constexpr uint8_t SCREEN_SLIDEX = 0;
constexpr uint8_t SCREEN_SLIDEY = 2;
constexpr int32_t SCREEN_SLIDESTEPLIMIT = 64;

struct SlideEntry {
    SlideEntry* previous;
    SlideEntry* next;
    SlideEntry* parent;
    SlideEntry* child; // the first child entry (none are made in this game)
    DisplayObject* object;
    int16_t target;
    int16_t word; // -1
    uint8_t kind;
    uint8_t extra; // kept for the hooks
};

// What SCREEN_addslide takes.
struct SlideSpec {
    DisplayObject* object;
    int16_t target;
    uint8_t kind;
    uint8_t extra;
};

struct SlideList {
    SlideEntry* first;
    Pool* pool; // SCREEN_SLIDES entries
    uint8_t busy;
    void (*beforestep)(uint8_t leaving, SlideEntry* entry);
    void (*afterstep)(SlideEntry* entry, int32_t arrived);
};

// ---- the manager ---------------------------------------------------------------------------

using ScreenHook = void (*)(ScreenManager* manager);
using ScreenEntryHook = void (*)(ScreenManager* manager, const ScreenDescriptor* screen);
using ScreenLeaveHook = void (*)(ScreenManager* manager, const ScreenDescriptor* current, const ScreenDescriptor* next);

// The lines of a template or help text: texts[0..count-1], each a heap string
// or null, owned until MENU_freelines.  It is the string table of the prm
// object that shows them.
using MessageLines = PrmStringTable;

struct ScreenManager {
    const ScreenDescriptor** stack; // SCREEN_STACKSIZE entries
    const ScreenDescriptor* current;
    const ScreenDescriptor* next; // null: the machine ends after leaving
    void* work;
    uint8_t state;         // SCREEN_LEAVE, ...
    uint8_t previousstate; // after help, leaving and pause
    int8_t stacktop;       // -1 when empty
    int8_t inputcontroller;
    ControlManager* controls;
    MessageLines helplines;
    const char* helptexts[SCREEN_HELPLINES];
    uint8_t slotcount;
    uint8_t firstfreed; // the slot-table entry from which shutdown frees objects
    // The object slots: count is the slot count + 1, pictures[n + 1] slot n.
    // Installed as the prm layer's global picture table while the manager lives.
    PrmPictureTable slots;
    const PrmPictureTable* previouspictures;
    Viewport* view; // priority 14, drawing layer2d
    Viewport* root; // the viewport given at creation
    DisplayLayer* screenlayer;
    DisplayLayer* layer2d; // help overlay, popups
    DisplayObject* helpobject;
    uint8_t modalresult;
    uint16_t rowstep;
    DisplayObject* extra;
    int16_t modalcontroller; // -1: the input controller
    ScreenEntryHook entryhook;
    ScreenLeaveHook leavehook;
    ScreenHook enteredhook;
    ScreenHook beforeentryhook; // also on a quit
    ScreenHook jumphook;        // every push, replace and pop
    ScreenHook destroyhook;
    ScreenHook framehook;
    uint16_t worksize;
    SlideList slides;
    DisplayObject* helpsaved[SCREEN_HELPSWAPS];
};

// The one manager, or null.
extern ScreenManager* SCREEN_manager;
// Set by the QUIT and CHAT buttons on pointer actions outside them: the right
// click on the background asks for help.
extern uint8_t SCREEN_pointerhelp;

ScreenManager* SCREEN_create(Viewport* view, DisplayLayer* layer, const ScreenDescriptor* first, uint32_t extraslots,
                             uint32_t worksize, uint32_t events);
// Steps the machine until it ends, then destroys it; the final state.
uint8_t SCREEN_run();
uint8_t SCREEN_step();
void SCREEN_destroy();

void SCREEN_push(const ScreenDescriptor* screen);
void SCREEN_replace(const ScreenDescriptor* screen);
void SCREEN_back();
void SCREEN_pushonly(const ScreenDescriptor* screen);
void SCREEN_droptop();
void SCREEN_unstack(const ScreenDescriptor* screen);
void SCREEN_pause();

// The running screen's descriptor; null without a screen manager.
const ScreenDescriptor* SCREEN_current();
void* SCREEN_workarea();
// The running screen's object slots: count is the slot count + 1 and
// pictures[n] is slot n - 1 (pictures[0] is not a slot); null without a
// manager.  The same table serves the prm layer as its global picture table.
PrmPictureTable* SCREEN_objects();
void SCREEN_setinputcontroller(int32_t slot);
// 0xFF without a manager.
uint8_t SCREEN_inputcontroller();
// Creates an unlinked picture of entry `picture` of the current picture
// archive (depth = flags & 0x0F) into object slot n + 1 and shows it; flag
// SCREEN_ANIMATED makes it a looping animation started with period 120.
void SCREEN_addobject(int32_t picture, uint32_t n, uint32_t flags);
void SCREEN_removeobject(uint32_t n);
void SCREEN_setfirstslot(uint32_t slot);
void SCREEN_setbghooks(ScreenEntryHook entry, ScreenLeaveHook leave);
void SCREEN_settitlehooks(ScreenHook entered, ScreenHook beforeentry, ScreenHook jump, ScreenHook destroy);

constexpr uint32_t SCREEN_ANIMATED = 0x80;

// The slide list of the running manager.
SlideEntry* SCREEN_addslide(const SlideSpec* request);
void SCREEN_startslides();
uint8_t SCREEN_stepslides();
int32_t SCREEN_slidecoord(SlideEntry* entry);
// The list's own set-up and teardown.
void SCREEN_createslides(SlideList* list);
void SCREEN_destroyslides(SlideList* list);
