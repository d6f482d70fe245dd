// The on-field popup of commands that the mouse's controller opens: the
// command table, what a side may give when, and what each command does.
#include "frontend/helpers.h"
#include "frontend/popup.h"
#include "game/audible.h"
#include "game/rules.h"
#include "game/setup.h"
#include "game/state.h"
#include "input/ctrl.h"
#include "input/mouse.h"
#include "input/pointer.h"
#include "onfield/assign.h"

#include <cstdio>

namespace {

constexpr int32_t AUDIBLES = 3;
constexpr int32_t FIRSTAUDIBLE = 6;     // while the game's current play is unset
constexpr int32_t FIRSTAUDIBLELATE = 3; // once it is set
constexpr int32_t RECEIVERSCONTEXT = 11;
constexpr int32_t HANDLED = 28;
constexpr uint8_t CHOSEN = 1; // the side's play-call state before the snap

// The labels; the three audibles are written when a popup opens.
char audibletexts[AUDIBLES][24] = {"AUDIBLE 0", "AUDIBLE 1", "AUDIBLE 2"};
const char* const LABELS[FE_COMMANDS] = {
    "",        "PAUSE GAME",     audibletexts[0], audibletexts[1], audibletexts[2], "ORIGINAL PLAY",
    "TIMEOUT", "VIEW RECEIVERS", "BUMP COVERAGE", "D-LINE SHIFT",
};

// The entries shown to each side, in order, ended by 0.
const int32_t OFFENCE[] = {FE_CMDPAUSE,        FE_CMDRECEIVERS, FE_CMDAUDIBLE0, FE_CMDAUDIBLE0 + 1,
                           FE_CMDAUDIBLE0 + 2, FE_CMDORIGINAL,  FE_CMDTIMEOUT,  0};
const int32_t DEFENCE[] = {FE_CMDPAUSE,    FE_CMDBUMP,         FE_CMDSHIFT,
                           FE_CMDAUDIBLE0, FE_CMDAUDIBLE0 + 1, FE_CMDAUDIBLE0 + 2,
                           FE_CMDORIGINAL, FE_CMDTIMEOUT,      0};

bool practice()
{
    return GAME_state.kind == GAMEKIND_PRACTICE;
}

// The side has chosen and the snap is pending.
bool presnap(int32_t side)
{
    return GAME_play.choicestate[side] == CHOSEN && (GAME_play.flags & PLAY_PRESNAP);
}

bool pending(int32_t side)
{
    return GAME_pendingplays[side] != -1;
}

// The routine of each entry runs the command for the mouse's controller.
template <int32_t Entry>
int32_t command(int32_t)
{
    int32_t slot = MOUSE_getcontrollerslot();
    int32_t side = FE_controllerside(slot);
    if (side >= 0) FE_commandrun(Entry, side, slot);
    return HANDLED;
}

const PopupRoutine ROUTINES[FE_COMMANDS] = {command<0>, command<1>, command<2>, command<3>, command<4>,
                                            command<5>, command<6>, command<7>, command<8>, command<9>};

} // namespace

const char* FE_commandlabel(int32_t entry)
{
    return entry > 0 && entry < FE_COMMANDS ? LABELS[entry] : "";
}

int32_t FE_controllerside(int32_t slot)
{
    if (slot < 0 || slot >= static_cast<int32_t>(CTRL_SLOTS)) return -1;
    for (uint8_t listed : GAME_state.activecontrollers) {
        if (listed == 0xFF) break;
        if (listed != slot) continue;
        uint8_t side = GAME_state.controllerside[slot];
        return side <= 1 ? side : -1;
    }
    return -1;
}

int32_t FE_commandavailable(int32_t entry, int32_t side)
{
    if (side < 0 || side > 1) return 0;
    switch (entry) {
    case FE_CMDPAUSE:
        return 1;
    case FE_CMDAUDIBLE0:
    case FE_CMDAUDIBLE0 + 1:
    case FE_CMDAUDIBLE0 + 2:
        return presnap(side) && !practice();
    case FE_CMDORIGINAL:
        return presnap(side) && !practice() && GAME_originalplays[side] != -1 && pending(side);
    case FE_CMDTIMEOUT:
        return RULE_cancalltimeout(side) && !practice();
    case FE_CMDRECEIVERS:
        return presnap(side) && pending(side);
    case FE_CMDBUMP:
    case FE_CMDSHIFT:
        // Practice has no defensive adjustments.
        return presnap(side) && pending(side) && !practice();
    default:
        return 0;
    }
}

void FE_commandrun(int32_t entry, int32_t side, int32_t slot)
{
    switch (entry) {
    case FE_CMDPAUSE:
        if (slot < 0 || slot >= static_cast<int32_t>(CTRL_SLOTS)) return;
        CTRL_slots[slot].state = CTRL_PAUSE;
        PAUSE_openfor(&CTRL_slots[slot]);
        break;
    case FE_CMDAUDIBLE0:
    case FE_CMDAUDIBLE0 + 1:
    case FE_CMDAUDIBLE0 + 2: {
        int32_t first = GAME_currentplay == -1 ? FIRSTAUDIBLE : FIRSTAUDIBLELATE;
        GAME_callaudible(side, first + entry - FE_CMDAUDIBLE0);
        break;
    }
    case FE_CMDORIGINAL:
        GAME_originalplay(side);
        break;
    case FE_CMDTIMEOUT:
        if (RULE_cancalltimeout(side) && !GAME_notimeout) RULE_calltimeout(side);
        break;
    case FE_CMDRECEIVERS:
        MOUSE_pushcontext(0, RECEIVERSCONTEXT);
        break;
    case FE_CMDBUMP:
        if (ASGN_alignment)
            ASGN_defalignoff();
        else
            ASGN_defalignon();
        break;
    case FE_CMDSHIFT:
        ASGN_defnextvariant();
        break;
    default:
        break;
    }
}

void FE_controllerpopup(int32_t slot)
{
    int32_t side = FE_controllerside(slot);
    if (side < 0 || (GAME_state.flags & FE_NOFIELDPOPUPS)) return;
    const int32_t* entries = side == GAME_play.offence ? OFFENCE : side == GAME_play.defence ? DEFENCE : nullptr;
    if (!entries) return;
    PopupMenu* popup = UI_popupcreatefree(FE_COMMANDFRAMEPRIM, FE_COMMANDHIGHLIGHTPRIM);
    for (int32_t n = 0; n < AUDIBLES; n++)
        std::snprintf(audibletexts[n], sizeof audibletexts[n], "AUDIBLE %d", n);
    for (const int32_t* entry = entries; *entry; entry++)
        if (FE_commandavailable(*entry, side)) UI_popupaddentry(popup, LABELS[*entry], ROUTINES[*entry]);
}

namespace {

// Button 2 on the field with the ball dead opens the slot's command popup.
[[maybe_unused]] const bool pointerhookset = [] {
    MOUSE_modehooks.controllerpopup = FE_controllerpopup;
    return true;
}();

} // namespace
