// Pre-snap controls and the computer's decisions between the call and the
// snap.
#pragma once

#include <cstdint>

// The computer calls the plays of the sides without a human controller.
void GAME_cpucallplays();
// The pre-snap step of one frame: the computer's snap schedule.
void GAME_presnap();
// The side is set at the line: its pre-snap controls run.
void GAME_sideready(int32_t side);
// A side's human timeout buttons.
void GAME_timeoutbuttons(int32_t side);
// The computer's timeout decisions.
void GAME_cputimeouts();
