// The pause, halftime and post-game menus, the frame-rate monitor and the
// practice hooks as the on-field mode calls them.
#pragma once

#include <cstdint>

struct Task;

// The in-game menus' state, one record for the whole game.
struct PauseState {
    uint8_t iconsremoved; // 1 while the receiver icons were taken down for the menu
    uint8_t timeoutside;  // 2 none chosen; else the side whose timeout is called afterwards
    uint8_t kind;         // PAUSE_KIND*
    uint8_t side;         // the pausing controller's side
    uint8_t controller;   // the pausing controller, 255 any
    uint8_t replay;       // PAUSE_REPLAY*
    uint8_t selector;     // the sub-screens' side: 0 offence, 1 defence
    uint8_t drivesummary; // 1 when DRIVE SUMMARY was chosen
    uint8_t menuup;       // 1 while an in-game menu runs
    uint8_t formation;    // chosen on the substitution screens
};
extern PauseState PAUSE_state;

constexpr uint8_t PAUSE_KINDPAUSE = 1;
constexpr uint8_t PAUSE_KINDPOSTGAME = 2;
constexpr uint8_t PAUSE_KINDPRACTICE = 3;
constexpr uint8_t PAUSE_KINDEDITOR = 4;
constexpr uint8_t PAUSE_NOTIMEOUT = 2;
constexpr uint8_t PAUSE_ANYCONTROLLER = 255;
constexpr uint8_t PAUSE_REPLAYRECORDED = 1;
constexpr uint8_t PAUSE_REPLAYFILE = 2;
// The pause button of a controller's state.
constexpr uint32_t PAUSE_BUTTON = 0x80000;
// Play-state bit set while the halftime menu runs: no pause opens.
constexpr uint32_t PAUSE_HALFTIMEUP = 0x10000;

// Opens a pause run when a human presses pause; returns value.
int32_t PAUSE_poll(int32_t value);
// Runs the in-game menu of the kind set for the controller (255 any).
void PAUSE_run(int32_t controller);
// The halftime menu, once the halftime commentary has ended.
void HALFTIME_run();
// The halftime speech's wait task.
void HALFTIME_waitspeech(Task* task);
// 1 once the halftime menu has been shown in this game.
int32_t HALFTIME_shown();
// Forgets a shown halftime menu (the game's start).
void HALFTIME_reset();

// The paused scene around a menu run (form 0 pause, 1 halftime).
void PAUSE_buildscene();
void PAUSE_freescene();

// The frame-rate monitor: reset at the game start, stepped every frame.
void FRAME_resetmonitor();
void FRAME_monitor();
// Enabled again (the detail settings were used).
void FRAME_armmonitor();
// 1 while a warning box waits for the pause menu.
int32_t FRAME_boxpending();
// Shows the waiting box and forgets it.
void FRAME_showpending();

// The in-game statistics screens' launchers: GAME stats (the two teams'
// totals) and STATS (one side's players ranked).
void PAUSE_opengamestats();
void PAUSE_openstats();

// The practice hooks of the on-field mode.
void GAME_practicesetup();
void GAME_practiceframe();
void GAME_practicerespot();
void GAME_practicenewplay();
