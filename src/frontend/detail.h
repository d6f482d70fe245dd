// The detail settings (front-end and in-game screens) and the machine test
// that picks the player detail by the frame rate of a recorded replay.
#pragma once

#include "frontend/usersettings.h"

#include <cstdint>

constexpr uint32_t FE_TESTSTEPS = 7;
constexpr uint32_t FE_TESTFRAMES = 12;
constexpr uint32_t FE_TESTIGNORED = 4; // the first frames of a measurement
constexpr uint32_t FE_TESTRATES = 8;
constexpr int32_t FE_TESTRETRIES = 3;
constexpr uint32_t FE_TESTMEMORY = 0x200000; // texture memory that high detail wants more than
constexpr uint32_t FE_REPLAYBYTES = 117902;  // the "IRSV" chunk the test plays
constexpr uint32_t FE_REPLAYENTRY = 87;      // of "holding.dat"
constexpr int16_t FE_GAMEKINDMACHINETEST = 13;

// One step of the test: a PLAYERS level and the SHADOWS flag.
struct TestStep {
    uint8_t players;
    uint8_t shadows;
};
extern const TestStep FE_teststeps[FE_TESTSTEPS];

struct MachineTest {
    uint8_t done, secondchance, running;
    int32_t step;
    int32_t retries;
    uint32_t frames[FE_TESTFRAMES];
    uint32_t framecount;
    float rates[FE_TESTRATES];
    uint32_t ratecount;
    uint32_t lasttime; // host clock of the previous frame
    UserSettings backup;
};
extern MachineTest FE_test;

// The AUTO DETECT action: asks, writes the recorded play into the replay
// slot, backs the settings up and ends the screen machine for the replay.
void FE_machinetest();
void FE_machinetestreset();
// Once a frame from the test mode: 1 while the test goes on, 0 when it ended.
int32_t FE_machinetestframe();
// The same with the frame's milliseconds given.
int32_t FE_machinetestframetime(uint32_t milliseconds);
void FE_machinetestapply();
void FE_machinetestrestore();
const TestStep* FE_machineteststep();

// What both programs' DETAILsetting screens share: the help text, the
// message boxes and the screen sizes.
inline constexpr const char* FE_DETAILHELP = "UP/DOWN = CHOOSE A SETTING.|LEFT/RIGHT = CHANGE IT.|"
                                             "SPACEBAR OR ESC = KEEP THE SETTINGS AND GO BACK.@~4|~5@~3";
// A box of up to three lines and two buttons (flags as MessageBoxSpec's);
// the button chosen.
int32_t FE_detailbox(const char* a, const char* b, const char* c, const char* first, const char* second,
                     uint16_t flags);
// Stores screen size 0 (640 x 480), 1 (800 x 600) or 2 (1024 x 768); any
// other index stores 640 x 480.
void FE_setscreensize(int32_t index);

// Whether the game heap is the large one (14 MB).
bool FE_largeheap();
