// Game main: the game thread's start-up, the mode loop and the shutdown.
#pragma once

#include "platform/archive.h"
#include "platform/mode.h"

#include <cstdint>

// 24 MB of physical memory or more raise heap 0 from 9 MB to 14 MB.
constexpr uint64_t GAME_LARGEMEMORY = 0x1800000;
constexpr uint32_t GAME_TASKS = 16;      // task records, the list head included
constexpr uint32_t GAME_TICKRATE = 100;  // timer ticks a second
constexpr uint32_t GAME_SPLASHMS = 3000; // each splash screen is held this long
constexpr uint32_t GAME_PRESSONLY = 0xC080000;
constexpr uint32_t GAME_MENUFLAGS = 22;
constexpr uint32_t GAME_ARCREQUESTS = 32;

// The body of the game thread; returns after shutdown.
void GAME_main();
// The start values of the next game and of the front end's globals.
void GAME_startvalues();
// Each frame: poll the controllers, run the mode, run the due tasks, until the
// mode slot empties or the program quits.
void GAME_modeloop();
// Brings up the files: FILE_, the disc file system and the install-folder roots.
void GAME_startfiles();
// Shows eight pictures from first on in two rows of four; flag 1 also calls
// the display hook first.
void GAME_splash(int32_t first, int32_t ignored, int32_t flag);
// Opens the saved-data store and the images of the front end's file kinds.
void GAME_openstore();
// The mode that ends a loading transition: ends the argument list and
// installs the mode the transition was for.
intptr_t LOAD_finishmode(int32_t slots);

// The front-end mode that game main installs first and returns to (FE_mode);
// the tests of game main give it a stand-in of their own.
extern ModeRoutine GAME_frontend;
// What each splash screen hands its picture archive to (FE_preloadteampics).
extern void (*GAME_splashpreload)(ArchiveHandle archive);
