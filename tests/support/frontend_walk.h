// The front-end walk both programs take: from the main menu through the
// help, the option screens (each program's own DETAILsetting rows), both
// configuration screens, the demo game's start and a saved game loaded from
// the save folder, to the program's end; and the machine it runs on.
#pragma once

#include "support/program_walk.h"

#include <string>
#include <vector>

namespace support {

constexpr uint32_t WALK_HELPHOLD = 600; // help shows while F1 is held
constexpr uint32_t WALK_MATCHUP = 4000; // the demo game's start, its matchup and the menu again

// The machine of the walk: a keyboard, a mouse and a gamepad of a model the
// configuration knows by its product name (in any letter case).
constexpr char WALK_PADNAME[] = "Gravis GamePad Pro";
constexpr uint32_t WALK_PADBUTTONS = 10;
constexpr uint32_t WALK_PADSLOT = 2; // behind the keyboard's and the mouse's
std::string frontend_walkdevices();

// The keys between DETAILsetting's entry and the return to SYSTEMoptions.
// pigskin3d: SHADOWS (the fourth row down) off.
std::vector<WalkKey> frontend_detailrows3d();
// pigskinsw's seven rows: SHADOWS (row 3) off, SCREEN RES (row 4) to
// 800 X 600; AUTO DETECT below is disabled.
std::vector<WalkKey> frontend_detailrowssoft();

// The whole walk with the given DETAILsetting keys; SPACEBAR twice on the
// main menu starts the demo game, which the computer plays to its end (a
// seeded run plays it within the matchup's time).
std::vector<WalkKey> frontend_walk(const std::vector<WalkKey>& detailrows);

// The walk's first keys: the help, SYSTEMoptions and SOUNDoptions (the music
// one step louder, kept), back to MAINmenu and ESC to "QUIT THE GAME?".
std::vector<WalkKey> frontend_shortwalk();

} // namespace support
