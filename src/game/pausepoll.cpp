// The pause poll: which human paused (or lost a controller) and for which
// side, and the menu kind the pause opens.
#include "frontend/helpers.h"
#include "game/pause.h"
#include "game/setup.h"
#include "game/state.h"
#include "input/ctrl.h"
#include "plays/editor.h"
#include "plays/playcalling.h"
#include "sound/fx.h"

// Decides whether play may be interrupted now and by whom, then starts the menu run. findpauser
// picks the controller and records its side, PAUSE_poll chooses the menu kind, and PAUSE_run reads
// both from PAUSE_state, so they must be set before it is called. In play-call state 3 no run
// starts here; the pauser is handed over through PCALL_shared instead. PAUSE_openfor goes straight
// to a run for a known controller, without the poll's checks.
PauseState PAUSE_state = {0, PAUSE_NOTIMEOUT, 0, 0, PAUSE_ANYCONTROLLER, 0, 0, 0, 0, 0};

namespace {

constexpr int32_t PAUSESOUND = 36;
constexpr int32_t PAUSEVOLUME = 70;
constexpr int32_t PAUSEPAN = 2048;
constexpr uint8_t NONE = 0xFF;

bool pressed(uint32_t slot)
{
    return slot < CTRL_SLOTS && (CTRL_slots[slot].state & PAUSE_BUTTON) != 0;
}

// The pauser, or NONE; the side byte follows a listed controller.
uint8_t findpauser()
{
    const uint8_t* list = GAME_state.activecontrollers;
    uint8_t pauser = NONE;
    // Does not stop at a match, so when several controllers qualify the last one in the list wins.
    for (uint32_t i = 0; i < CTRL_SLOTS && list[i] != NONE; ++i) {
        const uint8_t slot = list[i];
        if (slot >= CTRL_SLOTS) continue;
        if (pressed(slot) || CTRL_isvalid(slot) == 0) {
            pauser = slot;
            PAUSE_state.side = GAME_state.controllerside[slot];
        }
    }
    // Only with no active human listed may any connected slot pause, and then for side 0.
    if (pauser == NONE && list[0] == NONE) {
        for (uint32_t slot = 0; slot < CTRL_slotcount && slot < CTRL_SLOTS; ++slot)
            if (pressed(slot)) {
                pauser = static_cast<uint8_t>(slot);
                PAUSE_state.side = 0;
            }
    }
    // A waiting warning box opens the pause without a press, as the first listed human or slot 0;
    // the side stays as it was.
    if (pauser == NONE && FRAME_boxpending() != 0) pauser = list[0] != NONE ? list[0] : 0;
    return pauser;
}

bool editorsession()
{
    return GAME_state.practiceeditor == 1 || GAME_state.practiceeditor == 2;
}

} // namespace

int32_t PAUSE_poll(int32_t value)
{
    const int16_t callstate = GAME_play.playcallstate;
    if (callstate != 0 && callstate != 3 && callstate != 11) return value;
    if (GAME_state.period == 7) return value;
    const uint8_t pauser = findpauser();
    if ((GAME_play.flags & PAUSE_HALFTIMEUP) != 0 || pauser == NONE) return value;
    SND_playfx(PAUSESOUND, PAUSEVOLUME, PAUSEPAN);
    // Moves the state on to 4, so the next poll returns early and does not pause twice.
    if (callstate == 3) {
        GAME_play.playcallstate = 4;
        PCALL_shared.pausingcontroller = pauser;
        PAUSE_state.kind = GAME_state.kind == GAMEKIND_PRACTICE ? PAUSE_KINDPRACTICE : PAUSE_KINDPAUSE;
        return value;
    }
    if (GAME_state.kind == GAMEKIND_PRACTICE && editorsession()) {
        EDIT_showplay(0);
        PAUSE_state.kind = PAUSE_KINDEDITOR;
    } else if (GAME_state.kind == GAMEKIND_PRACTICE) {
        EDIT_showoverlay(0);
        PAUSE_state.kind = PAUSE_KINDPRACTICE;
    } else {
        PAUSE_state.kind = PAUSE_KINDPAUSE;
    }
    PAUSE_run(pauser);
    return value;
}

void PAUSE_openfor(ControllerSlot* slot)
{
    if (slot == nullptr) return;
    // The index is the distance from the start of CTRL_slots, so the pointer must lie in that
    // array.
    const auto index = static_cast<uint8_t>(slot - CTRL_slots);
    PAUSE_state.controller = index;
    if (index < CTRL_SLOTS) PAUSE_state.side = GAME_state.controllerside[index];
    PAUSE_state.kind = GAME_state.kind == GAMEKIND_PRACTICE ? PAUSE_KINDPRACTICE : PAUSE_KINDPAUSE;
    PAUSE_run(index);
}
