// The screen manager's life and its stack: creation with its viewport, layer,
// work area and object slots, the run to the end, destruction, and the moves
// between screens.
#include "frontend/screen.h"

#include "frontend/controls.h"
#include "graphics/display.h"
#include "graphics/picture.h"
#include "graphics/portrait.h"
#include "input/ctrl.h"
#include "platform/app.h"
#include "platform/heap.h"
#include "platform/report.h"
#include "scene/view.h"

#include <cstring>

// Builds and tears down the single screen manager and moves between screens by changing its state.
// Push, replace and back only record the next descriptor and mark the machine as leaving; later
// SCREEN_step calls play the slides out, run the exit and make the next screen current. The caller
// therefore returns normally, with its screen still current. Apart from SCREEN_create, calls made
// without a manager do nothing or answer null, 0xFF or SCREEN_ENDED.
ScreenManager* SCREEN_manager = nullptr;
uint8_t SCREEN_pointerhelp = 0;

namespace {

// A jump: the state to come back to, then the leaving state and the hook.
void SCREEN_jump(ScreenManager* manager)
{
    manager->previousstate = manager->state;
    manager->state = SCREEN_LEAVING;
    if (manager->jumphook) manager->jumphook(manager);
}

bool SCREEN_stackpush(ScreenManager* manager, const ScreenDescriptor* screen)
{
    // stacktop is the index of the top entry, -1 when empty. With 10 entries the last push takes
    // index 9; the next one sees 9 + 1 >= 10 and is refused.
    if (manager->stacktop + 1 >= static_cast<int32_t>(SCREEN_STACKSIZE)) {
        APP_report("SCREEN_push - STACK FULL\n");
        return false;
    }
    manager->stack[++manager->stacktop] = screen;
    return true;
}

void SCREEN_freeslot(ScreenManager* manager, uint32_t entry)
{
    if (entry >= manager->slots.count) return;
    OBJ_destroyunlinked(manager->slots.pictures[entry]);
    manager->slots.pictures[entry] = nullptr;
}

} // namespace

ScreenManager* SCREEN_create(Viewport* view, DisplayLayer* layer, const ScreenDescriptor* first, uint32_t extraslots,
                             uint32_t worksize, uint32_t events)
{
    CTRL_setpressmask(SCREEN_PRESSMASK);
    auto* manager = static_cast<ScreenManager*>(MEM_allocorfail(0, sizeof(ScreenManager), "SCREEN_create"));
    *manager = {};
    SCREEN_manager = manager;
    manager->controls = UI_createcontrols(events);
    SCREEN_createslides(&manager->slides);
    manager->stack = static_cast<const ScreenDescriptor**>(
        MEM_allocorfail(0, SCREEN_STACKSIZE * sizeof(ScreenDescriptor*), "SCREEN_create"));
    manager->worksize = static_cast<uint16_t>(worksize);
    // A work size of 0 still allocates one byte, so the pointer stays valid while the fills, which
    // use the stored size, touch nothing.
    manager->work = MEM_allocorfail(0, worksize ? worksize : 1, "SCREEN_create");

    manager->state = SCREEN_ENTER;
    manager->stacktop = -1;
    manager->current = first;
    // 0xFF is held as -1 in the signed field; SCREEN_inputcontroller casts it back to 0xFF.
    manager->inputcontroller = static_cast<int8_t>(first ? first->inputcontroller : 0xFF);
    manager->modalcontroller = -1;
    manager->slotcount = SCREEN_BASESLOTS;
    manager->helplines = {SCREEN_HELPLINES, manager->helptexts};

    manager->root = view;
    manager->screenlayer = layer;
    manager->layer2d = OBJ_createlayer(0, 0, nullptr);
    manager->view = VIEW_create(SCREEN_VIEWPRIORITY, SCREEN_VIEWLOG2BUCKETS);
    if (manager->view) {
        VIEW_setposition(manager->view, 0, 0);
        VIEW_setsize(manager->view, static_cast<uint16_t>(DISP_width()), static_cast<uint16_t>(DISP_height()));
        VIEW_activate(manager->view);
        VIEW_setdisplaylayer(manager->view, manager->layer2d);
    }
    std::memset(manager->work, 0xFF, manager->worksize);

    // Entry 0 is not a slot, hence one entry more than slots: 8 extra slots give 16 + 8 = 24 slots
    // and 25 entries, with slot 0 at index 1. The count is kept in 8 bits, so extraslots may be at
    // most 239.
    manager->slotcount = static_cast<uint8_t>(manager->slotcount + extraslots);
    uint32_t entries = manager->slotcount + 1u;
    manager->slots.count = entries;
    manager->slots.pictures =
        static_cast<DisplayObject**>(MEM_allocorfail(0, entries * sizeof(DisplayObject*), "SCREEN_create"));
    std::memset(manager->slots.pictures, 0, entries * sizeof(DisplayObject*));
    manager->firstfreed = 1;
    // The table that was installed before is kept so that SCREEN_destroy can put it back.
    manager->previouspictures = prmSetGlobalPictures(&manager->slots);
    return manager;
}

uint8_t SCREEN_run()
{
    ScreenManager* manager = SCREEN_manager;
    if (!manager) return SCREEN_ENDED;
    manager->state = SCREEN_ENTER;
    while (SCREEN_step() != SCREEN_ENDED) {}
    SCREEN_destroy();
    // The manager is freed by now, so its state can no longer be read.
    return SCREEN_ENDED;
}

void SCREEN_destroy()
{
    ScreenManager* manager = SCREEN_manager;
    if (!manager) return;
    UI_destroycontrols();
    SCREEN_destroyslides(&manager->slides);
    MEM_free(0, manager->stack);
    MEM_free(0, manager->work);
    // This hook runs after the controls, slides, stack and work area are gone but before the slots
    // are emptied, so it may still use the object slots and nothing of the former.
    if (manager->destroyhook) manager->destroyhook(manager);
    // Objects in entries below firstfreed are left undestroyed; 0 counts as 1 because entry 0 is
    // not a slot.
    for (uint32_t entry = manager->firstfreed ? manager->firstfreed : 1; entry < manager->slots.count; entry++)
        SCREEN_freeslot(manager, entry);
    if (manager->helpobject) {
        OBJ_destroy(manager->layer2d, manager->helpobject);
        manager->helpobject = nullptr;
    }
    if (manager->view) VIEW_destroy(manager->view);
    OBJ_destroylayer(manager->layer2d);
    // Must come before the table is freed, or the global picture table would point at released
    // memory.
    prmSetGlobalPictures(manager->previouspictures);
    MEM_free(0, manager->slots.pictures);
    MEM_free(0, manager);
    SCREEN_manager = nullptr;
}

void SCREEN_push(const ScreenDescriptor* screen)
{
    ScreenManager* manager = SCREEN_manager;
    // If the stack is full the whole jump is dropped, so no screen opens without a way back.
    if (!manager || !SCREEN_stackpush(manager, manager->current)) return;
    manager->next = screen;
    SCREEN_jump(manager);
}

void SCREEN_replace(const ScreenDescriptor* screen)
{
    ScreenManager* manager = SCREEN_manager;
    if (!manager) return;
    manager->next = screen;
    SCREEN_jump(manager);
}

void SCREEN_back()
{
    ScreenManager* manager = SCREEN_manager;
    if (!manager) return;
    // Nothing to go back to: the state is left alone, and the machine ends through the quit check
    // in SCREEN_step.
    if (manager->stacktop < 0) {
        // Sent, not posted: a second close in the same frame finds the quit
        // only requested, and the window is never destroyed under the screens.
        HOST_windowsend(APP_window, HOST_WM_CLOSE, 0, 0);
        return;
    }
    manager->next = manager->stack[manager->stacktop--];
    SCREEN_jump(manager);
}

void SCREEN_pushonly(const ScreenDescriptor* screen)
{
    // No jump takes place; the screen is only placed where a later SCREEN_back will find it.
    if (SCREEN_manager) SCREEN_stackpush(SCREEN_manager, screen);
}

void SCREEN_droptop()
{
    if (SCREEN_manager && SCREEN_manager->stacktop >= 0) SCREEN_manager->stacktop--;
}

void SCREEN_unstack(const ScreenDescriptor* screen)
{
    ScreenManager* manager = SCREEN_manager;
    if (!manager) return;
    int32_t kept = 0;
    // Compacts in place, keeping the order. Of four entries with matches at 0 and 2, those at 1
    // and 3 move to 0 and 1 and stacktop becomes 1; if all match it becomes -1, the empty value.
    for (int32_t i = 0; i <= manager->stacktop; i++)
        if (manager->stack[i] != screen) manager->stack[kept++] = manager->stack[i];
    manager->stacktop = static_cast<int8_t>(kept - 1);
}

void SCREEN_pause()
{
    ScreenManager* manager = SCREEN_manager;
    // A second pause would overwrite previousstate with SCREEN_PAUSED, and the machine could not
    // find its way back once the slides end.
    if (!manager || manager->state == SCREEN_PAUSED) return;
    manager->previousstate = manager->state;
    manager->state = SCREEN_PAUSED;
    SCREEN_startslides();
}

const ScreenDescriptor* SCREEN_current()
{
    return SCREEN_manager ? SCREEN_manager->current : nullptr;
}

void* SCREEN_workarea()
{
    return SCREEN_manager ? SCREEN_manager->work : nullptr;
}

PrmPictureTable* SCREEN_objects()
{
    return SCREEN_manager ? &SCREEN_manager->slots : nullptr;
}

void SCREEN_setinputcontroller(int32_t slot)
{
    if (SCREEN_manager) SCREEN_manager->inputcontroller = static_cast<int8_t>(slot);
}

uint8_t SCREEN_inputcontroller()
{
    return SCREEN_manager ? static_cast<uint8_t>(SCREEN_manager->inputcontroller) : 0xFF;
}

void SCREEN_addobject(int32_t picture, uint32_t n, uint32_t flags)
{
    ScreenManager* manager = SCREEN_manager;
    uint32_t entry = n + 1;
    if (!manager || entry >= manager->slots.count) return;
    // The old object goes first, so a failed creation leaves the slot empty.
    SCREEN_freeslot(manager, entry);
    PictureCreate create;
    create.picture = picture;
    create.depth = static_cast<int16_t>(flags & 0x0F);
    if (flags & SCREEN_ANIMATED) create.flags = PIC_ANIMATED;
    DisplayObject* object = OBJ_createunlinked(PIC_TYPE, &create);
    manager->slots.pictures[entry] = object;
    if (!object) return;
    if (flags & SCREEN_ANIMATED) {
        PIC_setplayflags(object, 1);
        PIC_startanimation(object, 120);
    } else {
        PIC_show(object);
    }
}

void SCREEN_removeobject(uint32_t n)
{
    if (SCREEN_manager) SCREEN_freeslot(SCREEN_manager, n + 1);
}

void SCREEN_setfirstslot(uint32_t slot)
{
    // Takes a table entry, not a slot number: unlike n in SCREEN_addobject it is not shifted by
    // one.
    if (SCREEN_manager) SCREEN_manager->firstfreed = static_cast<uint8_t>(slot);
}

void SCREEN_setbghooks(ScreenEntryHook entry, ScreenLeaveHook leave)
{
    if (!SCREEN_manager) return;
    SCREEN_manager->entryhook = entry;
    SCREEN_manager->leavehook = leave;
}

void SCREEN_settitlehooks(ScreenHook entered, ScreenHook beforeentry, ScreenHook jump, ScreenHook destroy)
{
    if (!SCREEN_manager) return;
    // All four are replaced together, so a null removes a hook. On entry the order is
    // beforeentryhook, the background entryhook, enteredhook, then the screen's own enter.
    SCREEN_manager->enteredhook = entered;
    SCREEN_manager->beforeentryhook = beforeentry;
    SCREEN_manager->jumphook = jump;
    SCREEN_manager->destroyhook = destroy;
}

namespace {

// The pictures reach the running screen's object slots through these.
[[maybe_unused]] const bool screenhooksset = [] {
    // Set during static initialisation, before a manager exists; the table is looked up on each
    // call, so it is null until then.
    PIC_screenhooks.screentable = []() -> PrmPictureTable* { return SCREEN_objects(); };
    PIC_screenhooks.addobject = SCREEN_addobject;
    return true;
}();

} // namespace
