// The quick simulator and the schedule generator as the season calls them.
#pragma once

#include <cstdint>

// Simulates the game of a schedule slot: the points of each quarter and
// overtime go into the row (home then visitors, 10 bytes); the slot's scores
// are left alone.
void QSIM_playgame(uint8_t* slot, uint8_t* row);
// Tests: when set, gives the slot's points in place of the simulation.
extern void (*QSIM_testgame)(uint8_t* slot, uint8_t* row);
// A new 17-week schedule (variant 0..14) and a season start on it; the
// season kind, the team list and the user teams are kept.  Refused with a
// report, the built-in schedule then standing, unless the 30 league teams
// form six divisions of five.
void SCHED_generate(uint32_t variant);
