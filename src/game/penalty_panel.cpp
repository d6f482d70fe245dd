// The penalty decision panel: the penalty, the fouling player and what
// accepting and declining lead to, chosen by the offended side's controller
// or its coach; the choice hands the penalty back to be applied or declined.
#include "game/penaltypanel.h"

#include "frontend/helpers.h"
#include "game/eventqueue.h"
#include "game/fieldtext.h"
#include "game/lineup.h"
#include "game/penalty.h"
#include "game/playbyplay.h"
#include "game/rules.h"
#include "game/state.h"
#include "game/team.h"
#include "graphics/prm.h"
#include "input/ctrl.h"
#include "input/pointer.h"
#include "league/season.h"
#include "onfield/actor.h"
#include "onfield/penaltykind.h"
#include "onfield/playcall.h"
#include "platform/framestate.h"

#include <cstdio>
#include <cstring>

// Lets the side that was fouled against choose between accepting and declining a penalty, then
// hands the answer on. The choice event opens the panel, which gathers the play and the
// enforcement into a PanelSituation, words both outcomes and puts up two overlays. A step per
// frame then reads the deciding controller or asks the computer's coach, moves the marker and,
// after a short pause, closes the panel and calls PEN_apply or PEN_decline. This one record is the
// state these functions share, and the strings given to the overlays point into its text buffers.
PenaltyPanel MSG_penaltypanelstate = {};

namespace {

constexpr int32_t YARD = 1 << 20;
// Spots along the field are measured from midfield at 0, with 1 << 20 units to the yard, so the
// goal lines lie at -50 and +50 yards.
constexpr int32_t GOAL = 50 * YARD;
constexpr int32_t POINTERCONTEXT = 9;
constexpr int32_t HEADERDEPTH = 5, CHOICEDEPTH = 4;
// Counted in frame ticks. A computer side answers once the count has run from 30 to below -120, so
// after more than 150 ticks.
constexpr int32_t OPENCOUNT = 30, CHOSENCOUNT = 20, COMPUTERWAIT = -120;
constexpr int16_t DECLINEANSWER = 254;

// This table and the buffers it points into have static storage, so the pointers given to the
// overlays stay valid after the opening call returns.
const char* texts[6] = {};
PrmStringTable strings = {6, texts};

// "1ST", "2ND" ...
void ordinal(int32_t n, char* out, size_t size)
{
    std::snprintf(out, size, "%d%s", n, MSG_ordinal(n));
}

// The end-of-half and end-of-game line when no time is left, or null.
const char* endline(const PanelSituation& s)
{
    if (s.timeleft > 0) return nullptr;
    if (s.period == 2) return "END OF HALF";
    if (s.period != 4 && s.period != 5) return nullptr;
    if (!s.levelscores) return "END OF GAME";
    // A level score leads to overtime except for kinds 2 and 4, and for a season game before week
    // 17 that has already played period 5. A tied week 10 season game gives OVERTIME after period
    // 4 and END OF GAME after period 5.
    const bool nomore = (s.period == 5 && s.kind == GAMEKIND_SEASON && s.week < 17) || s.kind == 2 || s.kind == 4;
    return nomore ? "END OF GAME" : "OVERTIME";
}

// The down line with the spot, yards to the marker or 10 on a new first down.
void downspot(const PanelSituation& s, int32_t down, int32_t spot, bool newfirst, char* out, size_t size)
{
    int32_t yards;
    // The distance is replaced by -1 when the goal line comes first: a new first down within ten
    // yards of it, or a marker on or past it. Otherwise the distance is rounded up, so a marker at
    // 10 yards with the ball at 6.5 leaves 3.5, given as 4.
    if (newfirst)
        yards = spot >= GOAL - 10 * YARD ? -1 : 10;
    else
        yards = s.firstdown >= GOAL ? -1 : (s.firstdown - spot + YARD - 1) / YARD;
    // Yard lines count up to 50 from either goal: a spot of -20 yards is the own 30, +15 is the
    // other side's 35, and midfield counts as the own 50.
    const int32_t yardline = spot <= 0 ? (spot + GOAL) / YARD : (GOAL - spot) / YARD;
    MSG_downspotline(down, yards, spot <= 0 ? s.ownteam : s.otherteam, yardline, out, size);
}

} // namespace

void MSG_penaltyoutcomes(const PanelSituation& s, char* accept, char* decline, size_t size)
{
    // Accepting.
    if (s.acceptresult == -2) {
        std::snprintf(accept, size, "SAFETY");
    } else if ((s.acceptflags & 0x04) != 0) {
        std::snprintf(accept, size, "TURNOVER ON DOWNS");
    } else if (s.accepteddown == 0) {
        std::snprintf(accept, size, "RETRY EXTRA POINT");
    } else {
        // A replay needs a down of at least 1 to name, as in REPEAT 3RD DOWN; below that the text
        // speaks of the turnover instead.
        if ((s.acceptflags & 0x02) != 0) {
            char n[8];
            ordinal(s.currentdown, n, sizeof n);
            if (s.currentdown >= 1)
                std::snprintf(accept, size, "REPEAT %s DOWN", n);
            else
                std::snprintf(accept, size, "REVERSE TURNOVER");
        } else {
            downspot(s, s.accepteddown, s.acceptedspot, (s.acceptflags & 0x08) != 0, accept, size);
        }
        // Expired time replaces the down text only when the offence fouled. The safety, turnover
        // and extra point texts above are not touched by it.
        if (const char* end = s.offencefouled ? endline(s) : nullptr) std::snprintf(accept, size, "%s", end);
    }
    // Declining.
    const char* scored = nullptr;
    switch (s.points) {
    case 6:
        scored = "TOUCHDOWN";
        break;
    case 3:
        scored = "FIELD GOAL";
        break;
    case 2:
        scored = "2 PT GOOD";
        break;
    case 1:
        scored = "EP GOOD";
        break;
    case -2:
        scored = "SAFETY";
        break;
    default:
        break;
    }
    // Each later test applies only if nothing before it matched, so a score outranks expired time,
    // which outranks a turnover on downs. Here expired time counts whichever side fouled.
    if (scored == nullptr) scored = endline(s);
    if (scored == nullptr && (s.declineflags & 0x04) != 0) scored = "TURNOVER ON DOWNS";
    if (scored == nullptr && (s.declineddown == -1 || (s.declineflags & 0x10) != 0 || s.currentdown == 0))
        scored = "EP NO GOOD";
    if (scored != nullptr)
        std::snprintf(decline, size, "%s", scored);
    else
        downspot(s, s.declineddown, s.declinedspot, (s.declineflags & 0x08) != 0, decline, size);
}

// Opens the panel, or does nothing if it is already up, so a choice in progress is kept. The
// yardline argument carries a side number: bit 0 picks the team that names the negative half of
// the field. The pending penalty, the enforcement and the rules' result are read here and must be
// filled in beforehand.
void MSG_penaltypanel(int32_t yardline, int32_t accepteddown, int32_t acceptedspot, int32_t declineddown,
                      int32_t declinedspot)
{
    PenaltyPanel& p = MSG_penaltypanelstate;
    if (p.open) return;
    p = {};
    p.open = true;
    // This push and the hold set below are undone together in MSG_penaltyclose.
    MOUSE_pushcontext(1, POINTERCONTEXT);
    const PendingPenalty& pending = *PEN_pendingrecord();
    p.fouling = pending.team & 1;
    MSG_sethold(1);
    // Who fouled, seen from the side on offence (turned while the field is).
    bool offencefouled = p.fouling == GAME_play.offence;
    if ((GAME_play.flags & PLAY_TURNOVER) != 0) offencefouled = !offencefouled;
    std::snprintf(p.line, sizeof p.line, "#%u %s", LINEUP_playernumber(p.fouling, pending.slot),
                  offencefouled ? "OFFENSE" : "DEFENSE");
    PanelSituation s = {};
    s.acceptresult = PEN_enforcement.result;
    s.acceptflags = PEN_enforcement.flags;
    s.accepteddown = static_cast<int16_t>(accepteddown);
    s.acceptedspot = acceptedspot;
    s.declineddown = static_cast<int16_t>(declineddown);
    s.declinedspot = declinedspot;
    s.declineflags = RULE_result.flags;
    s.points = RULE_result.result;
    s.currentdown = GAME_play.down;
    s.offencefouled = offencefouled;
    s.period = GAME_state.period;
    s.timeleft = GAME_state.timeleft;
    s.levelscores = GAME_teams[0].score == GAME_teams[1].score;
    s.kind = GAME_state.kind;
    s.week = SEAS_week();
    s.firstdown = GAME_play.firstdown;
    char own[24], other[24];
    MSG_teamname(yardline & 1, own, sizeof own);
    MSG_teamname(1 - (yardline & 1), other, sizeof other);
    s.ownteam = own;
    s.otherteam = other;
    MSG_penaltyoutcomes(s, p.accept, p.decline, sizeof p.accept);
    texts[0] = p.line;
    texts[1] = pending.kind < PENALTY_KINDS ? PEN_kinds[pending.kind].name : "";
    texts[2] = "ACCEPT";
    texts[3] = p.accept;
    texts[4] = "DECLINE";
    texts[5] = p.decline;
    p.header = MSG_addoverlay(MSG_PENALTYHEADERPRIM, &strings, HEADERDEPTH);
    p.choice = MSG_addoverlay(MSG_PENALTYCHOICEPRIM, &strings, CHOICEDEPTH);
    // The offended side decides.
    const int32_t deciding = 1 - p.fouling;
    const int32_t controller = deciding == GAME_play.offence ? CAI_offencecontroller : CAI_defencecontroller;
    // Values from 0x40 up mark a person's controller and the low six bits number it: 0x42 is
    // controller 2.
    p.human = controller >= 0x40;
    p.controller = controller & 0x3F;
    if (p.human) {
        // Detaches the controller from the deciding side's players on the field, as its buttons
        // now work the panel.
        for (int32_t f = 0; f < 11; ++f)
            if (ActorRecord* a = ACT_lookup(deciding, f);
                a != nullptr && (a->controller & 0x3F) == p.controller && a->controller >= 0x40)
                a->controller = 0;
        // Buttons already down become the baseline, so one held over from the play is not taken as
        // a press.
        p.buttons = CTRL_getbuttons(p.controller);
    }
    p.countdown = OPENCOUNT;
    p.selection = p.shown = MSG_PENALTYACCEPT;
    MSG_penaltyhighlight();
}

void MSG_penaltyhighlight()
{
    PenaltyPanel& p = MSG_penaltypanelstate;
    if (DisplayObject* choice = MSG_overlayobject(p.choice)) {
        prmReleaseSlot(choice, 1);
        // The marker keeps its x and goes to the selection's line.
        PrmInstance* instance = PRM_instance(choice);
        if (prmFindSubPrim(instance, MSG_PENALTYMARKER) != nullptr) {
            // A position packs y in the high 16 bits and x in the low 16. With x at 100, selecting
            // DECLINE (393) gives 0x01890064.
            const uint32_t x = static_cast<uint32_t>(prmGetSubPrimPosition(instance, MSG_PENALTYMARKER)) & 0xFFFF;
            prmSetSubPrimPosition(instance, MSG_PENALTYMARKER,
                                  static_cast<int32_t>(static_cast<uint32_t>(p.selection) << 16 | x));
        }
    }
    // Updated even when the overlay or its marker is missing, so the step does not try again on
    // each frame.
    p.shown = p.selection;
}

// The bits are handled in order, selection before confirmation, so a single call with 6 moves to
// DECLINE and chooses it. Choosing only records the decision and starts the closing pause; the
// step carries it out.
int32_t MSG_penaltychoice(int32_t bits)
{
    PenaltyPanel& p = MSG_penaltypanelstate;
    if ((bits & 1) != 0 && p.selection != MSG_PENALTYACCEPT) {
        p.selection = MSG_PENALTYACCEPT;
        MENU_soundmove();
    }
    if ((bits & 2) != 0 && p.selection != MSG_PENALTYDECLINE) {
        p.selection = MSG_PENALTYDECLINE;
        MENU_soundmove();
    }
    if ((bits & 4) == 0) return 0;
    MENU_soundselect();
    p.chosen = true;
    p.decision = p.selection == MSG_PENALTYDECLINE ? 1 : 0;
    p.countdown = CHOSENCOUNT;
    return 1;
}

void MSG_penaltyclose()
{
    PenaltyPanel& p = MSG_penaltypanelstate;
    if (!p.open) return;
    MOUSE_popcontext(POINTERCONTEXT);
    if (p.header >= 0) MSG_removeoverlay(p.header);
    if (p.choice >= 0) MSG_removeoverlay(p.choice);
    p.open = false;
    MSG_sethold(0);
}

void MSG_penaltypanelstep()
{
    PenaltyPanel& p = MSG_penaltypanelstate;
    if (!p.open) return;
    if (p.chosen) {
        p.countdown -= VIEW_frameticks;
        // The choice stays visible until the count drops below zero: at 2 ticks a frame, 20
        // reaches 0 after ten frames and the eleventh acts.
        if (p.countdown >= 0) return;
        const bool declined = p.decision == 1;
        // The panel goes down first, so the penalty is applied or declined with the hold released
        // and the panel free to open again.
        MSG_penaltyclose();
        if (declined)
            PEN_decline();
        else
            PEN_apply();
        return;
    }
    p.countdown -= VIEW_frameticks;
    if (p.countdown < 0) {
        if (p.human) {
            // Resetting to zero lets the next frame with ticks pass the test again, so input is
            // read from then on.
            p.countdown = 0;
            const ControllerButtons now = CTRL_getbuttons(p.controller);
            const ControllerButtons pressed = now & ~p.buttons;
            p.buttons = now;
            int32_t bits = 0;
            if ((pressed & CTRL_UP) != 0) bits |= 1;
            if ((pressed & CTRL_DOWN) != 0) bits |= 2;
            if ((pressed & CTRL_BUTTON2) != 0) bits |= 4;
            if (bits != 0) MSG_penaltychoice(bits);
        } else if (p.countdown < COMPUTERWAIT) {
            // The side meant by "offence": the current one when the play
            // scored what the enforcement does not keep, else the flag's.
            const int32_t offence =
                RULE_result.result != PEN_enforcement.result ? GAME_play.offence : PEN_pendingrecord()->offence;
            const bool asoffence = 1 - p.fouling == offence;
            const int16_t answer = asoffence ? CAI_offencedecision(4) : CAI_defencedecision(4);
            // 6 selects DECLINE and confirms it; 4 confirms the selection as it stands, which is
            // ACCEPT from the opening unless something moved it.
            MSG_penaltychoice(answer == DECLINEANSWER ? 6 : 4);
        }
    }
    if (p.selection != p.shown) MSG_penaltyhighlight();
}

void MSG_penaltychoiceevent(FieldEvent* event)
{
    const PenaltyEnforcement& e = PEN_enforcement;
    MSG_penaltypanel(GAME_play.offence, e.nextdown, e.nexty, RULE_result.nextdown, event->args[2]);
    // No display time: the panel's hold keeps the queue (and the next play)
    // waiting until the choice is made.
    event->ticks = 0;
}
