// The loading screen as the front end drives it around its own set-up and
// teardown (the screen and its thread are the program top's).
#pragma once

#include <cstdint>

// Shows the loading screen and starts its thread.
void LOAD_start();
// Progress += 10.
void LOAD_step();
// Ends the thread, draws 100 % and frees its pictures.
void LOAD_stop();
// The main-set prim of the matchup screen: pictures 1..4 the first team's
// logo and helmet, then the second's; text slots 1..16 the teams' records.
constexpr uint16_t LOAD_MATCHUPPRIM = 3128;
// Draws the matchup screen when the next mode starts or resumes a game; the
// value, or 0 for practice.
int32_t LOAD_matchup(int32_t value);
