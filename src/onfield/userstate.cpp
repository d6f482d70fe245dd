// The on-field control state: the controllers in the game and their teams,
// button layouts, one-button flags, presets, the hands-off option, and the
// per-frame copy of the masks with the input gate.
#include "frontend/popup.h"
#include "game/state.h"
#include "input/keymap.h"
#include "input/mouse.h"
#include "onfield/actor.h"
#include "onfield/camera.h"
#include "onfield/markers.h"
#include "onfield/play.h"
#include "onfield/usercontrol.h"
#include "platform/report.h"

#include <cstring>

// Keeps the shared state of the human controllers and applies changes to it.
// GAME_state.activecontrollers lists the controllers in use, and the loops here walk it through
// USER_listslot until USER_NONE. A new list waits in the pending arrays until USER_requestreassign
// raises the flag and USER_reassign applies it, then refreshes what depends on the list. In a
// frame, USER_pollfield has to fill the current masks first, because the press tests and
// USER_inputgate compare them with the previous ones.
UserControlState USER_state = {};

namespace {

// The position in the row is the UserAction and the entry is its button bit, so under FIRST action
// 2 reads CTRL_BUTTON4.
constexpr ButtonLayout FIRST = {
    {CTRL_BUTTON1, CTRL_BUTTON2, CTRL_BUTTON4, CTRL_BUTTON3, CTRL_BUTTON5, CTRL_BUTTON6, CTRL_BUTTON8, CTRL_BUTTON7}};
constexpr ButtonLayout SECOND = {
    {CTRL_BUTTON3, CTRL_BUTTON2, CTRL_BUTTON4, CTRL_BUTTON1, CTRL_BUTTON5, CTRL_BUTTON6, CTRL_BUTTON7, CTRL_BUTTON8}};
constexpr ButtonLayout THIRD = {
    {CTRL_BUTTON3, CTRL_BUTTON2, CTRL_BUTTON4, CTRL_BUTTON1, CTRL_BUTTON5, CTRL_BUTTON6, CTRL_BUTTON8, CTRL_BUTTON7}};
constexpr ButtonLayout FOURTH = {
    {CTRL_BUTTON1, CTRL_BUTTON2, CTRL_BUTTON4, CTRL_BUTTON3, CTRL_BUTTON5, CTRL_BUTTON6, CTRL_BUTTON7, CTRL_BUTTON8}};
constexpr ButtonLayout ONEBUTTON = {
    {CTRL_BUTTON2, CTRL_BUTTON2, CTRL_BUTTON2, CTRL_BUTTON2, CTRL_BUTTON2, CTRL_BUTTON2, CTRL_BUTTON2, CTRL_BUTTON2}};

// The layout index that plays one-button style on the configuration screen.
constexpr uint8_t ONEBUTTONCONFIG = 4;

// Layout bytes already reported as out of range (one report per value).
bool badlayoutreported[256] = {};

} // namespace

// Index 4 points at FIRST: its one-button play comes from the flag set in USER_setonebuttonflags,
// not from the table. At index 9 all eight actions read CTRL_BUTTON2.
const ButtonLayout* const USER_layouts[USER_LAYOUTS] = {&FIRST, &SECOND, &THIRD, &FOURTH, &FIRST,
                                                        &FIRST, &SECOND, &THIRD, &FOURTH, &ONEBUTTON};

void USER_reset()
{
    uint8_t layouts[CTRL_SLOTS];
    std::memcpy(layouts, USER_state.layouts, sizeof layouts);
    const uint8_t handsoff = USER_state.handsoff;
    const uint8_t singletarget = USER_state.singletarget;
    const uint8_t passlead = USER_state.passlead;
    const uint8_t presetoption = USER_state.presetoption;
    // This also drops a waiting reassignment and the button history, so a press held across the
    // reset counts as new.
    USER_state = {};
    // The settings' bytes survive a new game.
    std::memcpy(USER_state.layouts, layouts, sizeof layouts);
    USER_state.handsoff = handsoff;
    USER_state.singletarget = singletarget;
    USER_state.passlead = passlead;
    USER_state.presetoption = presetoption;
    // The wipe leaves zeros, and zero is a valid slot, so "nobody" has to be written as USER_NONE.
    USER_state.picked = USER_NONE;
    std::memset(USER_state.presets, USER_NONE, sizeof USER_state.presets);
    std::memset(USER_state.pending, USER_NONE, sizeof USER_state.pending);
}

// ---- the list ------------------------------------------------------------------

uint8_t USER_listslot(uint32_t index)
{
    // Both the end of the array and the first out-of-range byte read as USER_NONE, which is what
    // stops the loops over the list; entries after a gap are not reached.
    if (index >= USER_CONTROLLERS) return USER_NONE;
    const uint8_t slot = GAME_state.activecontrollers[index];
    return slot < USER_CONTROLLERS ? slot : USER_NONE;
}

int32_t USER_slotteam(uint32_t slot)
{
    return slot < CTRL_SLOTS ? GAME_state.controllerside[slot] : -1;
}

int32_t USER_countcontrollers()
{
    int32_t n = 0;
    while (USER_listslot(static_cast<uint32_t>(n)) != USER_NONE)
        ++n;
    return n;
}

int32_t USER_controllerindex(int32_t slot)
{
    for (uint32_t i = 0; USER_listslot(i) != USER_NONE; ++i)
        if (USER_listslot(i) == slot) return static_cast<int32_t>(i);
    return -1;
}

// The flags are indexed by place in the list, not by slot: with the list {2, 0}, slot 0 owns
// onebutton[1]. Null means the slot is not listed.
uint8_t* USER_controllerflag(int32_t slot)
{
    const int32_t index = USER_controllerindex(slot);
    return index < 0 ? nullptr : &USER_state.onebutton[index];
}

bool USER_teamhashuman(int32_t team)
{
    for (uint32_t i = 0; USER_listslot(i) != USER_NONE; ++i)
        if (USER_slotteam(USER_listslot(i)) == team) return true;
    return false;
}

void USER_markhumanteams()
{
    // Both bits are cleared first so that a team whose last controller left loses its human mark.
    GAME_play.flags &= ~(PLAY_HUMANOFFENCE | PLAY_HUMANDEFENCE);
    if (USER_teamhashuman(GAME_play.offence)) GAME_play.flags |= PLAY_HUMANOFFENCE;
    if (USER_teamhashuman(GAME_play.defence)) GAME_play.flags |= PLAY_HUMANDEFENCE;
}

void USER_setonebuttonflags()
{
    // Style 2 gives one-button play to the whole list whatever the layouts say; otherwise the flag
    // follows each controller's own layout.
    if (GAME_state.style == 2) {
        for (uint32_t i = 0; USER_listslot(i) != USER_NONE; ++i)
            USER_state.onebutton[i] = 1;
        return;
    }
    std::memset(USER_state.onebutton, 0, sizeof USER_state.onebutton);
    for (uint32_t i = 0; USER_listslot(i) != USER_NONE; ++i)
        if (USER_state.layouts[USER_listslot(i)] == ONEBUTTONCONFIG) USER_state.onebutton[i] = 1;
}

void USER_requestreassign()
{
    USER_state.reassign = 1;
}

void USER_reassign()
{
    if (!USER_state.reassign) return;
    std::memset(GAME_state.activecontrollers, USER_NONE, sizeof GAME_state.activecontrollers);
    // The pending list ends at its first out-of-range byte. Its sides are indexed by slot, unlike
    // the list itself.
    for (uint32_t i = 0; i < USER_CONTROLLERS && USER_state.pending[i] < USER_CONTROLLERS; ++i) {
        const uint8_t slot = USER_state.pending[i];
        GAME_state.activecontrollers[i] = slot;
        GAME_state.controllerside[slot] = USER_state.pendingside[slot];
    }
    USER_state.reassign = 0;
    if (USER_countcontrollers() > 1) {
        GAME_play.playerlock = 0;
        CAM_settarget(ONF_play.ball);
    }
    // These steps read the new list, so they come after it is written. Presets go because they are
    // stored by slot, and a slot may now belong to the other team.
    USER_markhumanteams();
    USER_clearpresets();
    USER_setonebuttonflags();
    USER_savefieldmaps();
    USER_cursorcolours();
}

void USER_savepresets()
{
    if (USER_state.presetoption != 1 || GAME_play.down == -1) return;
    for (uint32_t i = 0; USER_listslot(i) != USER_NONE; ++i) {
        const uint8_t slot = USER_listslot(i);
        const ActorRecord* actor = ACT_controlled[slot];
        if (actor == nullptr) continue;
        // Offence and defence are remembered apart, so a controller gets back the right player of
        // each unit when USER_assigncontrollers reads the preset.
        const int32_t side = USER_slotteam(slot) == GAME_play.offence ? 0 : 1;
        USER_state.presets[slot][side] = actor->slot;
    }
}

void USER_clearpresets()
{
    std::memset(USER_state.presets, USER_NONE, sizeof USER_state.presets);
}

void USER_setpresetoption(int32_t value)
{
    USER_state.presetoption = static_cast<uint8_t>(value);
}

// ---- layouts -------------------------------------------------------------------

const ButtonLayout* USER_buttonlayout(int32_t slot)
{
    if (slot < 0 || slot >= static_cast<int32_t>(CTRL_SLOTS)) return USER_layouts[0];
    const uint8_t layout = USER_state.layouts[slot];
    if (layout < USER_LAYOUTS) return USER_layouts[layout];
    // The layout is looked up for each action test, so without this flag one bad byte would flood
    // the report.
    if (!badlayoutreported[layout]) {
        badlayoutreported[layout] = true;
        APP_report("USER_buttonlayout - LAYOUT %u OUT OF RANGE, LAYOUT 0 USED\n", layout);
    }
    return USER_layouts[0];
}

bool USER_action(int32_t slot, ControllerButtons mask, UserAction a)
{
    return (mask & USER_buttonlayout(slot)->actions[a]) != 0;
}

// ---- hands-off -----------------------------------------------------------------

int32_t USER_handsoff()
{
    return USER_state.handsoff;
}

void USER_sethandsoff(int32_t value)
{
    USER_state.handsoff = static_cast<uint8_t>(value);
}

void USER_savefieldmaps()
{
    if (!USER_state.handsoff) return;
    for (uint32_t i = 0; USER_listslot(i) != USER_NONE; ++i) {
        const uint8_t slot = USER_listslot(i);
        // A copy is taken, so later edits of the live map do not reach it; with no map, the
        // earlier copy stays.
        if (const KeyMap* map = CTRL_getkeymap(slot, CTRL_MODEFIELD)) USER_state.savedmaps[slot] = *map;
    }
}

// ---- per frame -----------------------------------------------------------------

void USER_pollfield()
{
    for (uint32_t i = 0; USER_listslot(i) != USER_NONE; ++i) {
        const uint8_t slot = USER_listslot(i);
        ControllerButtons mask = slot < CTRL_slotcount ? CTRL_getbuttons(slot) : 0;
        if (slot < CTRL_slotcount && CTRL_isanalog(slot)) {
            int32_t x = 16, y = 16;
            CTRL_getstick(slot, &x, &y);
            // The stick rests at 16, 16. Once off centre it replaces the pad's direction bits: x
            // 20, y 16 leaves just CTRL_RIGHT. At rest the pad's own bits stand.
            if (x != 16 || y != 16) {
                mask &= ~USER_DIRECTIONS;
                if (x < 16) mask |= CTRL_LEFT;
                if (x > 16) mask |= CTRL_RIGHT;
                if (y < 16) mask |= CTRL_UP;
                if (y > 16) mask |= CTRL_DOWN;
            }
        }
        // While a popup is up the mouse belongs to it, so its clicks must not reach the field.
        if (static_cast<int32_t>(slot) == MOUSE_getcontrollerslot() && UI_popup() != nullptr) mask = 0;
        USER_state.current[slot] = mask;
    }
}

uint32_t USER_actorslot(const ActorRecord* actor)
{
    return actor->controller & 0x3F;
}

ControllerButtons USER_newlypressed(uint32_t slot)
{
    if (slot >= USER_CONTROLLERS) return 0;
    const ControllerButtons pressed = USER_state.current[slot] & ~USER_state.previous[slot];
    // Reading consumes the press: a second call before the next poll returns 0.
    USER_state.previous[slot] = USER_state.current[slot];
    return pressed;
}

int32_t USER_anyinput(const ActorRecord* actor)
{
    const uint32_t slot = USER_actorslot(actor);
    if (slot >= USER_CONTROLLERS) return 0;
    // Directions are taken out of the previous mask, so a held direction counts as input in every
    // call, while a held button counts just until the previous mask catches up.
    const ControllerButtons fresh = USER_state.current[slot] & ~(USER_state.previous[slot] & ~USER_DIRECTIONS);
    return (fresh & USER_TAKEOVERBITS) != 0 ? 1 : 0;
}

const uint8_t* USER_activelist()
{
    return GAME_state.activecontrollers;
}

int32_t USER_controllerteam(int32_t slot)
{
    return slot >= 0 ? USER_slotteam(static_cast<uint32_t>(slot)) : -1;
}

void USER_inputgate(ActorRecord* actor)
{
    const uint32_t slot = USER_actorslot(actor);
    if (slot >= USER_CONTROLLERS) return;
    if (USER_state.handsoff || (GAME_play.flags & PLAY_CONTROLSUSPENDED) != 0) {
        actor->flags &= ~ACTF_HUMANSUSPENDED;
        // Under hands-off the history keeps up, so old presses do not fire later. With suspended
        // controls it stays behind, and a button still held afterwards reads as new.
        if (USER_state.handsoff) USER_state.previous[slot] = USER_state.current[slot];
        return;
    }
    // On input the previous mask is left alone so that USER_newlypressed can still report the
    // press. Without input it is synced, which records releases and lets the same button count
    // again.
    if (USER_anyinput(actor) != 0)
        actor->flags |= ACTF_HUMANSUSPENDED;
    else
        USER_state.previous[slot] = USER_state.current[slot];
}

int32_t USER_mousereleased(const ActorRecord* actor)
{
    const int32_t slot = static_cast<int32_t>(USER_actorslot(actor));
    if (slot != MOUSE_getcontrollerslot() || slot >= static_cast<int32_t>(CTRL_slotcount)) return 0;
    // This asks the device, not USER_state.current, because a popup zeroes that mask and would
    // look like a release.
    return (CTRL_getbuttons(slot) & CTRL_MOUSESTICK) == 0 ? 1 : 0;
}

namespace {

// The pointer's modes read the hands-off option and the mouse slot's layout.
[[maybe_unused]] const bool pointerhookset = [] {
    // The initialiser of this constant runs at program start, so the hooks are set without any
    // call from elsewhere.
    MOUSE_modehooks.handsoff = USER_handsoff;
    MOUSE_modehooks.buttonlayout = USER_buttonlayout;
    return true;
}();

} // namespace
