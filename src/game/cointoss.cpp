// The coin toss's two state machines and their mailboxes: the display side
// times the panel, the coin and the result; the input side calls and chooses
// for a human or the computer.  Each reads its own mailbox once a frame.
#include "game/cointoss.h"
#include "game/fieldmode.h"
#include "game/modes.h"
#include "game/pregame.h"
#include "game/state.h"
#include "input/ctrl.h"
#include "onfield/usercontrol.h"
#include "platform/framestate.h"
#include "platform/mode.h"
#include "platform/rand.h"
#include "platform/report.h"
#include "platform/task.h"
#include "sound/crowd.h"

#include <algorithm>
#include <cstring>

// Runs the toss as a handshake: one side posts a message and moves on, the other waits in a state
// that takes only that kind. TOSS_step slides the panel in, starts the flip, fixes the call, shows
// the result and slides the panel out, while TOSS_input draws the coin's outcome, reads the
// choosers and works out the winner. Both count ticks from VIEW_frameticks. The results end up in
// GAME_state's tosskicker and tossend, and the last display state schedules GAME_playstart and
// hands the mode to GAME_frame. A mailbox holds one message, so a new post replaces an unread one.
TossMailbox TOSS_todisplay;
TossMailbox TOSS_toinput;
int32_t TOSS_displaystate;
int32_t TOSS_inputstate;
uint8_t TOSS_inputon;
uint32_t TOSS_clock;
TossPanel* TOSS_panel;
TossChooser* TOSS_chooser;

namespace {

// From PANELABOVE to its place is 240 pixels, so the panel needs 40 ticks to slide in and 40 to
// slide out.
constexpr int32_t SLIDE = 6; // panel pixels a tick
constexpr int32_t PANELABOVE = -240;
constexpr int32_t FLIPCALL = 16; // the flip frame at which the call stands
constexpr int32_t DECISION = 180;
constexpr int32_t STEP = 30;
constexpr ControllerButtons CHOOSERMASK = CTRL_UP | CTRL_DOWN | CTRL_BUTTON2 | CTRL_BUTTON9;
constexpr ControllerButtons DIRECTIONS = CTRL_UP | CTRL_DOWN | CTRL_LEFT | CTRL_RIGHT;
constexpr int16_t PERIOD_ABANDONED = 7;
constexpr int16_t GAMEKIND_ATTRACT = GAMEKIND_DEMO;

bool anybutton(ControllerButtons mask, int32_t slots)
{
    for (int32_t slot = 0; slot < slots && slot < static_cast<int32_t>(CTRL_SLOTS); ++slot)
        if ((CTRL_slots[slot].state & mask) != 0) return true;
    return false;
}

// The first listed controller that plays for the team, or the computer.
int16_t teamcontroller(int32_t team)
{
    // The loop has no bound of its own: it relies on USER_listslot giving USER_NONE at the end of
    // the list.
    for (uint32_t index = 0;; ++index) {
        const uint8_t slot = USER_listslot(index);
        if (slot == USER_NONE) return TOSS_COMPUTER;
        if (USER_slotteam(slot) == team) return slot;
    }
}

// Both timers restart with every new choice, so time spent on an earlier one does not shorten it.
// The range is inclusive at both ends.
void setchooser(int32_t lowest, int32_t highest, int32_t current, int16_t controller)
{
    TossChooser& c = *TOSS_chooser;
    c.lowest = lowest;
    c.highest = highest;
    c.option = current;
    c.decisiontimer = DECISION;
    c.steptimer = STEP;
    c.controller = controller;
    c.human = controller != TOSS_COMPUTER ? 1 : 0;
}

// States 6, 13 and 15 of the display side: the highlighted option follows
// the input side.
void followoption(bool fouroptions)
{
    uint8_t option = 0;
    if (TOSS_take(&TOSS_todisplay, TOSSMSG_OPTION, &option)) {
        // The choose button is heard as the confirm cue, a move as the move cue.
        if (option == TOSS_CHOOSEBUTTON) {
            CROWD_cueright();
        } else {
            CROWD_cueleft();
            if (TOSS_panel) TOSS_panel->option = option;
        }
    }
    // Runs on every call, with or without a message, so the marker is refreshed each frame.
    TOSS_highlight(fouroptions);
}

// States 7 and 9 of the input side: a choice made ends the step.
bool choosing()
{
    const int32_t result = TOSS_choose(TOSS_chooser);
    // TOSS_CHOOSE and TOSS_NOTHING are both negative, so a result of 0 or more is always an option
    // number. The choice itself goes out as READY, without the option, because the display side
    // already holds the last one posted.
    if (result == TOSS_CHOOSE) {
        TOSS_post(&TOSS_todisplay, TOSSMSG_READY);
        return true;
    }
    if (result >= 0) {
        const uint8_t option = static_cast<uint8_t>(result);
        TOSS_post(&TOSS_todisplay, TOSSMSG_OPTION, &option, 1);
    }
    return false;
}

// "TOSS call <c> outcome <o> winner <w> kick <k> end <e>": the call 0 heads,
// 1 tails, -1 for a skipped toss.
void report(const TossPanel* panel)
{
    // A call of 255 means none was made. Otherwise it is option 4 or 5, and taking off 4 gives the
    // 0 or 1 that the outcome also uses.
    const bool called = panel != nullptr && panel->call != 255;
    APP_report("TOSS call %d outcome %d winner %d kick %d end %d\n", called ? panel->call - 4 : -1,
               called ? panel->outcome : -1, called ? panel->winner : -1, GAME_state.tosskicker, GAME_state.tossend);
}

// The chooser while the toss runs.
TossChooser chooserrecord;

} // namespace

void TOSS_post(TossMailbox* box, uint8_t kind, const uint8_t* payload, uint8_t length)
{
    // Longer payloads are cut to the 10 bytes the box holds.
    length = std::min<uint8_t>(length, sizeof box->payload);
    box->kind = kind;
    box->length = length;
    if (length != 0 && payload != nullptr) std::memcpy(box->payload, payload, length);
}

bool TOSS_take(TossMailbox* box, uint8_t kind, uint8_t* payload)
{
    // A message of another kind stays in the box for the state that waits for it. The caller's
    // buffer must have room for the posted length, since that many bytes are copied.
    if (box->kind != kind) return false;
    if (payload != nullptr && box->length != 0) std::memcpy(payload, box->payload, box->length);
    box->kind = 0;
    return true;
}

void TOSS_skipwords(int32_t code)
{
    // Bit 0 is the kicking team and bit 1 clears the end: code 0 gives kicker 0 and end 1, code 3
    // gives kicker 1 and end 0.
    GAME_state.tosskicker = static_cast<int16_t>(code & 1);
    GAME_state.tossend = static_cast<int16_t>((code & 2) != 0 ? 0 : 1);
}

void TOSS_choicewords(int32_t option, int32_t winner)
{
    // Options 1 and 2 settle the kick and leave tossend alone; the others settle the end and set
    // the kicker to -1, which tells TOSS_lastwords what is still open. With winner 1, option 1
    // makes team 0 kick and option 2 makes team 1 kick.
    switch (option) {
    case 0:
        GAME_state.tosskicker = -1;
        GAME_state.tossend = 1;
        break;
    case 1:
        GAME_state.tosskicker = static_cast<int16_t>(1 - winner);
        break;
    case 2:
        GAME_state.tosskicker = static_cast<int16_t>(winner);
        break;
    default:
        GAME_state.tosskicker = -1;
        GAME_state.tossend = 0;
        break;
    }
}

void TOSS_lastwords(int32_t option, int32_t winner)
{
    // Must run after the winner's words are set. With winner 1 and the kicker still -1, option 4
    // makes team 1 kick, so the other team receives; option 5 makes team 0 kick.
    if (GAME_state.tosskicker == -1)
        GAME_state.tosskicker = static_cast<int16_t>(option == 4 ? winner : 1 - winner);
    else
        GAME_state.tossend = static_cast<int16_t>(option == 4 ? 1 : 0);
}

void TOSS_step()
{
    TossPanel* panel = TOSS_panel;
    const int32_t ticks = VIEW_frameticks;
    TOSS_clock += static_cast<uint32_t>(ticks);
    // A skip is accepted only while the panel is up and not yet closing; state 17 then runs in
    // this same call.
    if (TOSS_displaystate > 0 && TOSS_displaystate < 17) {
        uint8_t code = 0;
        // A plain SKIP has no payload, so code stays 0 and the demo gets kicker 0 and end 1.
        if (TOSS_take(&TOSS_todisplay, TOSSMSG_SKIP) || TOSS_take(&TOSS_todisplay, TOSSMSG_SKIPWITH, &code)) {
            TOSS_skipwords(code & 3);
            TOSS_displaystate = 17;
        }
    }
    switch (TOSS_displaystate) {
    case 0:
        TOSS_open();
        TOSS_displaystate = 1;
        break;
    case 1:
        if (TOSS_take(&TOSS_todisplay, TOSSMSG_READY)) TOSS_displaystate = 2;
        break;
    case 2:
        // Clamped at 0, so a frame of many ticks cannot carry the panel past its place and the
        // test below is sure to be met.
        panel->offset = std::min(panel->offset + SLIDE * ticks, 0);
        TOSS_placepanel();
        if (panel->offset == 0) {
            TOSS_highlight(false);
            TOSS_post(&TOSS_toinput, TOSSMSG_STARTCALL);
            TOSS_displaystate = 3;
        }
        break;
    case 3:
        if (TOSS_take(&TOSS_todisplay, TOSSMSG_OUTCOME, &panel->outcome)) TOSS_displaystate = 4;
        break;
    case 4:
        TOSS_startflip();
        TOSS_post(&TOSS_toinput, TOSSMSG_READY);
        TOSS_displaystate = 5;
        break;
    case 5:
        if (TOSS_take(&TOSS_todisplay, TOSSMSG_READY)) TOSS_displaystate = 6;
        break;
    case 6: {
        followoption(false);
        const int32_t frame = TOSS_flipframe();
        // Pictures of 16 frames or fewer end before the call would stand.
        if (frame < 0) APP_report("TOSS_step - THE FLIP ENDED BEFORE FRAME %d\n", FLIPCALL);
        // The call is whatever option is highlighted at this moment; pressing the choose button
        // earlier does not fix it.
        if (frame >= FLIPCALL || frame < 0) {
            panel->call = static_cast<uint8_t>(panel->option);
            TOSS_post(&TOSS_toinput, TOSSMSG_CALLOVER);
            TOSS_displaystate = 7;
        }
        break;
    }
    case 7:
        // Checked from the next call on, even when the flip has already ended, so CALLOVER can be
        // read before LANDED takes its place in the box.
        if (TOSS_flipframe() < 0) {
            TOSS_post(&TOSS_toinput, TOSSMSG_LANDED);
            TOSS_displaystate = 8;
        }
        break;
    case 8:
        if (TOSS_take(&TOSS_todisplay, TOSSMSG_WINNER, &panel->winner)) TOSS_displaystate = 9;
        break;
    case 9:
        TOSS_showresult();
        TOSS_displaystate = 10;
        break;
    case 10:
        // The deadline is an absolute value of TOSS_clock, which is why the clock advances in
        // every state.
        if (TOSS_clock > panel->deadline) {
            TOSS_post(&TOSS_toinput, TOSSMSG_SHOWN);
            TOSS_displaystate = 11;
        }
        break;
    case 11:
        if (TOSS_take(&TOSS_todisplay, TOSSMSG_READY)) TOSS_displaystate = 12;
        break;
    case 12:
        TOSS_openchoice();
        TOSS_displaystate = 13;
        break;
    case 13:
        // Here the choice arrives as READY, not as an option of 255, so the confirm cue is played
        // here instead of in followoption.
        if (TOSS_take(&TOSS_todisplay, TOSSMSG_READY)) {
            CROWD_cueright();
            TOSS_displaystate = 14;
            break;
        }
        followoption(true);
        break;
    case 14:
        TOSS_post(&TOSS_toinput, TOSSMSG_READY);
        TOSS_applychoice();
        TOSS_displaystate = 15;
        break;
    case 15:
        if (TOSS_take(&TOSS_todisplay, TOSSMSG_READY)) {
            TOSS_displaystate = 16;
            break;
        }
        followoption(false);
        break;
    case 16:
        TOSS_hideoptions();
        panel->offset -= SLIDE * ticks;
        TOSS_placepanel();
        // The last words wait until the panel is fully out of view. A skipped toss never gets
        // here, so its words from TOSS_skipwords stand.
        if (panel->offset <= PANELABOVE) {
            TOSS_lastwords(panel->option, panel->winner);
            TOSS_displaystate = 17;
        }
        break;
    case 17:
        // Reads the panel, so it has to come before TOSS_close.
        report(panel);
        TOSS_close();
        TOSS_post(&TOSS_toinput, TOSSMSG_FINISHED);
        TOSS_displaystate = 18;
        break;
    case 18:
        if (TOSS_take(&TOSS_todisplay, TOSSMSG_READY)) TOSS_displaystate = 19;
        break;
    case 19:
        TASK_add(GAME_playstart, 10, 120);
        // Back to 0 so that the next toss starts by opening its panel.
        TOSS_displaystate = 0;
        GAME_moderecord.mode = GAME_frame;
        break;
    default:
        break;
    }
}

int32_t TOSS_choose(TossChooser* chooser)
{
    TossChooser& c = *chooser;
    // A human chooser whose controller is out of range falls through to the computer's timing, so
    // the toss cannot stall.
    if (c.human != 0 && c.controller >= 0 && c.controller < static_cast<int16_t>(CTRL_SLOTS)) {
        const ControllerButtons buttons = CTRL_slots[c.controller].state & (CTRL_UP | CTRL_DOWN | CTRL_BUTTON2);
        // The tests are for equality, so two buttons held together count as nothing. Moves wrap:
        // in the range 0 to 3, up from 0 gives 3.
        if (buttons == CTRL_BUTTON2) return TOSS_CHOOSE;
        if (buttons == CTRL_UP)
            c.option = c.option - 1 < c.lowest ? c.highest : c.option - 1;
        else if (buttons == CTRL_DOWN)
            c.option = c.option + 1 > c.highest ? c.lowest : c.option + 1;
        else
            return TOSS_NOTHING;
        return c.option;
    }
    const int32_t ticks = VIEW_frameticks;
    c.decisiontimer -= ticks;
    if (TOSS_inputstate == 7) {
        // The computer winner always receives: its highlight stays on RECEIVE.
        if (c.decisiontimer > 0) return TOSS_NOTHING;
        c.decisiontimer = DECISION;
        return TOSS_CHOOSE;
    }
    c.steptimer -= ticks;
    // Tested before the step timer, so the computer decides after 180 ticks at the latest, however
    // its random steps fall.
    if (c.decisiontimer <= 0) {
        c.decisiontimer = DECISION;
        return TOSS_CHOOSE;
    }
    if (c.steptimer > 0) return TOSS_NOTHING;
    const uint32_t r = RAND_next() & 0xFFFF;
    c.steptimer = STEP + static_cast<int32_t>(RAND_range(15));
    // Splits 0 to 65535 into near thirds: up, down or choose. With only options 4 and 5, up and
    // down both swap them.
    if (r < 21845)
        c.option = c.option - 1 < c.lowest ? c.highest : c.option - 1;
    else if (r < 43690)
        c.option = c.option + 1 > c.highest ? c.lowest : c.option + 1;
    else
        return TOSS_CHOOSE;
    return c.option;
}

void TOSS_input(int32_t slots)
{
    TossChooser* c = TOSS_chooser;
    // Tested on every call, before any choice is read, so a controller that setchooser copied from
    // callerteam or otherteam is also caught. TOSS_COMPUTER is negative and passes.
    if (c != nullptr && c->controller >= slots) {
        c->controller = TOSS_COMPUTER;
        c->human = 0;
    }
    // The attract demo skips the toss; a button also ends the demo.
    if (GAME_state.kind == GAMEKIND_ATTRACT && TOSS_inputstate > 0 && TOSS_inputstate < 10) {
        if (anybutton(~DIRECTIONS, slots)) GAME_state.period = PERIOD_ABANDONED;
        TOSS_post(&TOSS_todisplay, TOSSMSG_SKIP);
        TOSS_inputstate = 10;
        return;
    }
    switch (TOSS_inputstate) {
    case 0:
        TOSS_chooser = c = &chooserrecord;
        *c = {};
        // Team 1 makes the call, so a winner of 1 means the caller won.
        c->callerteam = teamcontroller(1);
        c->otherteam = teamcontroller(0);
        setchooser(4, 5, 4, c->callerteam);
        CTRL_setpressmask(CHOOSERMASK);
        TOSS_post(&TOSS_todisplay, TOSSMSG_READY);
        TOSS_inputstate = 1;
        break;
    case 1:
        // Pause skips the toss only in this state, before the call has started. It is tested
        // first; a STARTCALL left in the box is later replaced by FINISHED.
        if (anybutton(CTRL_PAUSE, slots)) {
            const uint8_t code = static_cast<uint8_t>(RAND_range(4));
            TOSS_post(&TOSS_todisplay, TOSSMSG_SKIPWITH, &code, 1);
            TOSS_inputstate = 10;
        } else if (TOSS_take(&TOSS_toinput, TOSSMSG_STARTCALL)) {
            const uint8_t outcome = static_cast<uint8_t>((RAND_next() >> 5) & 1);
            TOSS_post(&TOSS_todisplay, TOSSMSG_OUTCOME, &outcome, 1);
            c->outcome = outcome;
            TOSS_inputstate = 2;
        }
        break;
    case 2:
        if (TOSS_take(&TOSS_toinput, TOSSMSG_READY)) {
            TOSS_post(&TOSS_todisplay, TOSSMSG_READY);
            TOSS_refereeflip();
            TOSS_inputstate = 3;
        }
        break;
    case 3:
        if (TOSS_take(&TOSS_toinput, TOSSMSG_CALLOVER)) {
            TOSS_inputstate = 4;
        } else {
            const int32_t result = TOSS_choose(c);
            if (result != TOSS_NOTHING) {
                // Choosing does not end this state: it is sent as option 255 for its cue, and the
                // highlight can still move until CALLOVER.
                const uint8_t option = result == TOSS_CHOOSE ? TOSS_CHOOSEBUTTON : static_cast<uint8_t>(result);
                TOSS_post(&TOSS_todisplay, TOSSMSG_OPTION, &option, 1);
            }
        }
        break;
    case 4:
        if (TOSS_take(&TOSS_toinput, TOSSMSG_LANDED)) {
            // Option 4 matches outcome 0 and option 5 outcome 1. A call of 5 with outcome 1 gives
            // winner 1, and the winner's controller makes the next choice.
            c->winner = static_cast<uint8_t>(c->option - 4 == c->outcome ? 1 : 0);
            c->controller = c->winner == 1 ? c->callerteam : c->otherteam;
            TOSS_post(&TOSS_todisplay, TOSSMSG_WINNER, &c->winner, 1);
            TOSS_inputstate = 5;
        }
        break;
    case 5:
        if (TOSS_take(&TOSS_toinput, TOSSMSG_SHOWN)) {
            TOSS_post(&TOSS_todisplay, TOSSMSG_READY);
            TOSS_inputstate = 6;
        }
        break;
    case 6:
        // Starts on option 1, the one the computer takes when its decision timer runs out.
        setchooser(0, 3, 1, c->controller);
        TOSS_inputstate = 7;
        break;
    case 7:
        if (choosing()) TOSS_inputstate = 8;
        break;
    case 8:
        if (TOSS_take(&TOSS_toinput, TOSSMSG_READY)) {
            // Waits for the display side to finish with the first choice, then gives the remaining
            // one to the team that lost the toss.
            setchooser(4, 5, 4, c->winner == 1 ? c->otherteam : c->callerteam);
            TOSS_inputstate = 9;
        }
        break;
    case 9:
        if (choosing()) TOSS_inputstate = 10;
        break;
    case 10:
        // Normal and skipped tosses both end here, so the press mask is cleared either way.
        if (TOSS_take(&TOSS_toinput, TOSSMSG_FINISHED)) {
            CTRL_setpressmask(0);
            TOSS_post(&TOSS_todisplay, TOSSMSG_READY);
            TOSS_inputstate = 11;
        }
        break;
    case 11:
        TOSS_inputstate = 12;
        break;
    case 12:
        TOSS_inputstate = 0;
        TOSS_inputon = 0;
        TOSS_chooser = nullptr;
        break;
    default:
        break;
    }
}

void TOSS_reset()
{
    // The panel is closed only if one is open, so this can be called with no toss running.
    if (TOSS_panel != nullptr) TOSS_close();
    TOSS_chooser = nullptr;
    TOSS_displaystate = TOSS_inputstate = 0;
    TOSS_inputon = 0;
    // Emptied so that a leftover message, such as a READY, cannot push the next toss ahead of its
    // other side.
    TOSS_todisplay = {};
    TOSS_toinput = {};
}
