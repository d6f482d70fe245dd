// One frame of the screen machine: the quit check, the step of the current
// state, and the frame's end (tasks, drawing, the repeat poll, one random draw).
#include "frontend/controls.h"
#include "frontend/help.h"
#include "frontend/helpers.h"
#include "frontend/popup.h"
#include "frontend/screen.h"
#include "game/setup.h"
#include "host/log.h"
#include "input/ctrl.h"
#include "input/mouse.h"
#include "platform/app.h"
#include "platform/rand.h"
#include "platform/report.h"
#include "platform/task.h"
#include "scene/frame.h"

#include <algorithm>

namespace {

// The help overlay was opened by the pointer: it closes when both pointer
// buttons are up, not when button 4 is released.
uint8_t helpbypointer = 0;

constexpr uint16_t GAME_KINDQUIT = 7;

// Event code to the run routine, at the head of a fresh queue.
void SCREEN_tell(ScreenManager* manager, int32_t code)
{
    const ScreenDescriptor* screen = manager->current;
    if (!screen->run) return;
    UI_expireevents();
    UI_pushevent(0, code, nullptr);
    screen->run(manager->work, nullptr, code);
}

// The help section for the kind of controller that spoke last.
int32_t SCREEN_helpsection()
{
    const InputEvent* last = UI_lastevent();
    uint8_t kind = CTRL_getkind(last->controller);
    if (kind == CTRL_KINDMOUSE) return 1;
    if (kind == CTRL_KINDJOYSTICK || kind == CTRL_KINDGAMEPAD) return 2;
    return 0;
}

// Shows the focused control's help whole, or the screen's section; whether an
// overlay is up.
bool SCREEN_showhelp(ScreenManager* manager, Control* focus)
{
    const ScreenDescriptor* screen = manager->current;
    if (screen->flags & SCREEN_NOHELP) return false;
    if (focus && focus->help) {
        HELP_show(manager, focus->help);
        return true;
    }
    if (screen->help) {
        HELP_showsection(manager, screen->help, SCREEN_helpsection());
        return true;
    }
    return false;
}

bool SCREEN_pointerpressed()
{
    const PointerContext* context = MOUSE_context();
    return context && (context->events & MOUSE_B1PRESSED) == MOUSE_B1PRESSED;
}

bool SCREEN_pointerup()
{
    const PointerContext* context = MOUSE_context();
    return !context || !(context->events & (MOUSE_B1DOWN | MOUSE_B2DOWN));
}

void SCREEN_escape(ScreenManager* manager, Control* focus)
{
    const ScreenDescriptor* screen = manager->current;
    if (screen->run) screen->run(manager->work, focus, UI_ESC);
    if (screen->flags & SCREEN_ESCSTAYS) return;
    // ESC ends the machine (the screen stays on the stack), or goes back; on
    // the first screen going back asks the window to close.
    if (screen->flags & SCREEN_ESCENDS)
        SCREEN_push(nullptr);
    else
        SCREEN_back();
    MENU_soundselect();
}

void SCREEN_running(ScreenManager* manager)
{
    const ScreenDescriptor* screen = manager->current;
    Control* focus = nullptr;
    int32_t code = UI_dispatch(manager->inputcontroller, &focus);
    if (SCREEN_pointerhelp && SCREEN_pointerpressed() && !UI_popup()) {
        helpbypointer = 1;
        code = UI_HELP;
    }
    if (code == UI_ESC) {
        SCREEN_escape(manager, focus);
    } else if (code == UI_HELP) {
        if (SCREEN_showhelp(manager, focus)) {
            manager->previousstate = SCREEN_RUNNING;
            manager->state = SCREEN_HELP;
        }
        if (screen->run) screen->run(manager->work, focus, UI_HELP);
    } else if (screen->run) {
        screen->run(manager->work, focus, code);
    }
    if (screen->flags & SCREEN_REDETECT) CTRL_init();
}

void SCREEN_helpshown(ScreenManager* manager)
{
    bool close;
    if (!helpbypointer) {
        close = HELP_held() != UI_HELP;
    } else {
        close = SCREEN_pointerhelp && SCREEN_pointerup();
        if (close) helpbypointer = 0;
    }
    if (!close) return;
    HELP_hide(manager);
    manager->state = manager->previousstate;
}

void SCREEN_modal(ScreenManager* manager)
{
    int32_t slot = manager->modalcontroller == -1 ? manager->inputcontroller : manager->modalcontroller;
    Control* focus = nullptr;
    if (UI_dispatch(slot, &focus) != UI_HELP) return;
    if (SCREEN_showhelp(manager, focus)) {
        manager->previousstate = SCREEN_MODAL;
        manager->state = SCREEN_HELP;
    }
}

// The machine stops at once: exit and leave run, the slots are forgotten.
void SCREEN_quit(ScreenManager* manager)
{
    manager->state = SCREEN_ENDED;
    if (manager->beforeentryhook) manager->beforeentryhook(manager);
    if (manager->current->exit) manager->current->exit(manager->work);
    if (manager->leavehook) manager->leavehook(manager, manager->current, nullptr);
    for (uint32_t entry = 1; entry < manager->slots.count; entry++)
        manager->slots.pictures[entry] = nullptr;
    GAME_setup.kind = GAME_KINDQUIT;
}

void SCREEN_state(ScreenManager* manager)
{
    const ScreenDescriptor* screen = manager->current;
    switch (manager->state) {
    case SCREEN_LEAVE:
        MOUSE_clearhotspots();
        if (SCREEN_stepslides()) break;
        if (screen->exit) screen->exit(manager->work);
        if (!manager->next) {
            manager->state = SCREEN_ENDED;
            if (manager->leavehook) manager->leavehook(manager, screen, nullptr);
        } else {
            manager->state = SCREEN_ENTER;
            if (manager->leavehook) manager->leavehook(manager, screen, manager->next);
            manager->current = manager->next;
            manager->inputcontroller = static_cast<int8_t>(manager->current->inputcontroller);
        }
        break;
    case SCREEN_ENTER:
        APP_report("SCREEN %s\n", screen->title ? screen->title : "");
        HOST_setplace(screen->title);
        if (manager->beforeentryhook) manager->beforeentryhook(manager);
        std::fill_n(static_cast<uint8_t*>(manager->work), manager->worksize, uint8_t(0xFF));
        if (manager->entryhook) manager->entryhook(manager, screen);
        if (manager->enteredhook) manager->enteredhook(manager);
        screen->enter(manager->work);
        SCREEN_tell(manager, UI_SCREENENTERED);
        SCREEN_startslides();
        manager->state = SCREEN_ENTERED;
        break;
    case SCREEN_ENTERED:
        if (SCREEN_stepslides()) break;
        manager->state = SCREEN_RUNNING;
        SCREEN_tell(manager, UI_SCREENREADY);
        break;
    case SCREEN_RUNNING:
        SCREEN_running(manager);
        break;
    case SCREEN_LEAVING:
        if (screen->run) {
            UI_popupclose(UI_popup());
            SCREEN_tell(manager, UI_SCREENLEAVING);
        }
        SCREEN_startslides();
        manager->state = SCREEN_LEAVE;
        break;
    case SCREEN_HELP:
        SCREEN_helpshown(manager);
        break;
    case SCREEN_MODAL:
        SCREEN_modal(manager);
        break;
    case SCREEN_PAUSED:
        if (SCREEN_stepslides()) break;
        manager->state = manager->previousstate;
        if (screen->run) {
            UI_expireevents();
            UI_pushevent(0, UI_SCREENRESUMED, nullptr);
            screen->run(manager->work, UI_focus(), UI_SCREENRESUMED);
        }
        break;
    default:
        break;
    }
}

} // namespace

uint8_t SCREEN_step()
{
    ScreenManager* manager = SCREEN_manager;
    if (!manager) return SCREEN_ENDED;
    int32_t app = AppState;
    // An ended machine has nothing left to stop.
    if (manager->state > SCREEN_ENTER && manager->state != SCREEN_ENDED &&
        (app == APP_QUIT || (app == APP_QUITREQUESTED && PAUSE_check()))) {
        SCREEN_quit(manager);
        return SCREEN_ENDED;
    }
    SCREEN_state(manager);

    if (manager->framehook) manager->framehook(manager);
    TASK_tick();
    TASK_run();
    // Screens set the skip flag on their own (writable) descriptors.
    auto* screen = const_cast<ScreenDescriptor*>(manager->current);
    if ((screen->flags & SCREEN_SKIPDRAW) || manager->state == SCREEN_ENDED) {
        if (screen->flags & SCREEN_SKIPDRAW) screen->flags &= ~SCREEN_SKIPDRAW;
    } else {
        VIEW_renderframe();
    }
    CTRL_pollrepeat();
    RAND_next();
    return manager->state;
}
