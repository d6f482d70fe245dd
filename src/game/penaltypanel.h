// The penalty decision panel: opened by the choice event after a penalty
// that gives the offended side a choice, stepped each frame until the choice
// is made, then handing the penalty back to be applied or declined.
#pragma once

#include "game/present.h"

#include <cstddef>
#include <cstdint>

constexpr int32_t MSG_PENALTYHEADERPRIM = 200;
constexpr int32_t MSG_PENALTYCHOICEPRIM = 208;
// The selection: also the marker's y.
constexpr int32_t MSG_PENALTYACCEPT = 373;
constexpr int32_t MSG_PENALTYDECLINE = 393;
// The marker: the choice prim's sub-prim of this reference, moved to the
// selection's y.
constexpr int32_t MSG_PENALTYMARKER = 1;

struct PenaltyPanel {
    bool open;
    int32_t header, choice; // overlay slots, -1 none
    int32_t selection, shown;
    bool chosen;
    int32_t decision; // 0 accept, 1 decline
    int32_t countdown;
    bool human;
    int32_t controller;
    uint32_t buttons; // the deciding controller's last buttons
    int32_t fouling;  // the side that fouled
    char line[32];    // "#23 DEFENSE"
    char accept[48], decline[48];
};
extern PenaltyPanel MSG_penaltypanelstate;

// What the two choices lead to, worked out from the play and the enforcement.
struct PanelSituation {
    int16_t acceptresult; // -2 a safety
    uint16_t acceptflags; // 0x02 replay the down, 0x04 turnover on downs, 0x08 a new first down
    int16_t accepteddown;
    int32_t acceptedspot;
    int16_t declineddown;
    int32_t declinedspot;
    uint16_t declineflags; // 0x04 turnover on downs, 0x08 first down, 0x10 no down to show
    int16_t points;        // what the play scored: 6, 3, 2, 1, -2 or 0
    int16_t currentdown;
    bool offencefouled;
    int16_t period, timeleft;
    bool levelscores;
    int16_t kind, week;
    int32_t firstdown;     // the marker
    const char* ownteam;   // the yard lines of the offence's half are named by it
    const char* otherteam; // and those of the other half by the defence
};
void MSG_penaltyoutcomes(const PanelSituation& situation, char* accept, char* decline, size_t size);

void MSG_penaltypanel(int32_t yardline, int32_t accepteddown, int32_t acceptedspot, int32_t declineddown,
                      int32_t declinedspot);
void MSG_penaltypanelstep();
// 1 selects ACCEPT, 2 DECLINE, 4 chooses the selection (1 when chosen).
int32_t MSG_penaltychoice(int32_t bits);
void MSG_penaltyhighlight();
// Takes the panel down without a choice (the pause menu's overlay removal).
void MSG_penaltyclose();
// The on-field event that opens the panel.
void MSG_penaltychoiceevent(FieldEvent* event);
