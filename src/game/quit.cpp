// The on-screen QUIT button: a prim over the main view whose three hot spots
// send ESC, run the pause check or send SPACEBAR to the running screen.
#include "game/quit.h"

#include "frontend/controls.h"
#include "frontend/filekinds.h"
#include "frontend/frontend.h"
#include "frontend/helpers.h"
#include "frontend/screen.h"
#include "game/setup.h"
#include "game/state.h"
#include "graphics/object.h"
#include "graphics/prm.h"
#include "platform/app.h"
#include "platform/heap.h"
#include "scene/hooks.h"
#include "scene/view.h"

namespace {

constexpr uint16_t STYLE = 9;
constexpr int32_t LABELSLOT = 1;

// The strings block of one button, allocated with it.
struct QuitStrings {
    PrmStringTable table;
    const char* text;
};

// The button the pointer routines act on: the last one created.
QuitButton* active = nullptr;

SubPrim* subprim(int32_t reference)
{
    if (active == nullptr || active->object == nullptr) return nullptr;
    return prmFindSubPrim(PRM_instance(active->object), reference);
}

// The highlight a hot spot lights, or 0.
int32_t lightof(int32_t spot)
{
    switch (spot) {
    case QUIT_SPOTESC:
        return QUIT_LIGHTESC;
    case QUIT_SPOTPAUSE:
        return QUIT_LIGHTPAUSE;
    case QUIT_SPOTSPACE:
        return QUIT_LIGHTSPACE;
    default:
        return 0;
    }
}

void highlight(int32_t spot, bool on)
{
    SubPrim* light = subprim(lightof(spot));
    if (light != nullptr) light->flags = on ? (light->flags | PRM_VISIBLE) : (light->flags & ~PRM_VISIBLE);
    if (spot == QUIT_SPOTPAUSE && active != nullptr && active->object != nullptr)
        prmSetSlotColour(active->object, LABELSLOT, on ? 1 : 0);
}

// An event to the focused control, else to the running screen itself.  The
// focused control gets it as a key's: queued for it, so that the frame's
// dispatch (which a click is part of) gives it to the control and hands what
// the control leaves of it to the screen; a list, which takes no ESC, would
// otherwise keep the screen from ever seeing the button's ESC.
void sendevent(int32_t code)
{
    if (Control* focus = UI_focus()) {
        UI_postevent(0, code, focus);
        return;
    }
    const ScreenDescriptor* screen = SCREEN_current();
    if (screen != nullptr && screen->run != nullptr) screen->run(SCREEN_workarea(), nullptr, code);
}

// The main view: the front end's while it runs, else the game's.
Viewport* mainview()
{
    return FE_viewports.main != nullptr ? FE_viewports.main : GAME_mainview;
}

} // namespace

QuitButton* UI_createquitbutton()
{
    Viewport* view = mainview();
    DisplayLayer* layer = view != nullptr ? VIEW_getdisplaylayer(view) : nullptr;
    if (layer == nullptr) return nullptr;
    auto* button = static_cast<QuitButton*>(MEM_alloc(0, sizeof(QuitButton)));
    auto* strings = static_cast<QuitStrings*>(MEM_alloc(0, sizeof(QuitStrings)));
    if (button == nullptr || strings == nullptr) {
        if (button != nullptr) MEM_free(0, button);
        if (strings != nullptr) MEM_free(0, strings);
        return nullptr;
    }
    strings->text = "QUIT";
    strings->table.count = 1;
    strings->table.texts = &strings->text;
    button->layer = layer;
    button->strings = &strings->table;
    PrmCreate create;
    create.prim = static_cast<uint16_t>(QUIT_PRIM);
    create.strings = &strings->table;
    create.depth = static_cast<int16_t>(STYLE);
    button->object = OBJ_create(layer, PRM_TYPE, &create);
    active = button;
    if (button->object == nullptr) return button;
    PrmInstance* instance = PRM_instance(button->object);
    for (int32_t spot : {QUIT_SPOTESC, QUIT_SPOTSPACE, QUIT_SPOTPAUSE}) {
        SubPrim* sub = prmFindSubPrim(instance, spot);
        if (sub == nullptr) continue;
        PrimOverride record;
        prmClearOverride(&record);
        record.enter = UI_quitenter;
        record.leave = UI_quitleave;
        record.press = UI_quitclick;
        record.flags = PRM_ITEMENABLED;
        record.value = spot;
        for (uint32_t item = 0; item < sub->itemcount; item++)
            prmSetOverride(sub, static_cast<int32_t>(item), &record);
    }
    for (int32_t light : {QUIT_LIGHTESC, QUIT_LIGHTPAUSE, QUIT_LIGHTSPACE})
        if (SubPrim* sub = prmFindSubPrim(instance, light)) sub->flags &= static_cast<uint8_t>(~PRM_VISIBLE);
    prmSetSlotColour(button->object, LABELSLOT, 0);
    return button;
}

void UI_destroyquitbutton(QuitButton* button)
{
    if (button == nullptr) return;
    if (active == button) active = nullptr;
    if (button->object != nullptr) OBJ_destroy(button->layer, button->object);
    MEM_free(0, reinterpret_cast<QuitStrings*>(button->strings));
    MEM_free(0, button);
}

int32_t UI_quitenter(int32_t, int32_t, intptr_t value)
{
    if (SCREEN_current() == nullptr) return 1;
    const int32_t spot = static_cast<int32_t>(value);
    if (lightof(spot) != 0)
        highlight(spot, true);
    else
        SCREEN_pointerhelp = 1;
    return 1;
}

int32_t UI_quitleave(int32_t, int32_t, intptr_t value)
{
    if (SCREEN_current() == nullptr || AppState == APP_QUIT) return 1;
    highlight(static_cast<int32_t>(value), false);
    SCREEN_pointerhelp = 0;
    return 1;
}

int32_t UI_quitclick(int32_t, int32_t, intptr_t value)
{
    if (SCREEN_current() == nullptr) return 2;
    const int32_t spot = static_cast<int32_t>(value);
    highlight(spot, true);
    if (spot == QUIT_SPOTESC) {
        sendevent(UI_ESC);
    } else if (spot == QUIT_SPOTPAUSE) {
        MENU_soundselect();
        PAUSE_check();
    } else if (spot == QUIT_SPOTSPACE) {
        sendevent(UI_PAUSE);
    }
    return 2;
}

uint16_t PAUSE_check()
{
    return static_cast<uint16_t>(FE_quitrequest());
}

namespace {

// The frame render asks the quit question.
[[maybe_unused]] const bool scenehookset = [] {
    SCENE_hooks.quitcheck = PAUSE_check;
    return true;
}();

} // namespace
