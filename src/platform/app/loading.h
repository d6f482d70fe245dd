// The loading screen: its thread keeps a progress bar and a blinking caption
// on the screen while the game thread loads; also the matchup screen and the
// screen capture that the in-game layout is drawn over.
//
// "loaddata.dat" (a 552-byte directory) holds the pictures as image entries:
// bytes 0-3 unused, width u16 at 4, height u16 at 6, bits per pixel u16 at 8
// (8 or 16), then the rows (width x bits / 8 bytes each).  16-bit pixels are
// 1-5-5-5 with the top bit set for opaque.  An 8-bit entry takes its colours
// from the 256 1-5-5-5 words that follow its rows, as picture entries carry
// them; an entry too short to hold them is drawn in a grey ramp (index i is
// grey level i).  An entry of another depth, or too short for its rows, gives
// no texture and its element is left out.
#pragma once

#include "platform/archive.h"

#include <cstdint>

struct Texture;

// The thread message that stops the loading thread (any message does).
constexpr uint32_t LOAD_STOPMESSAGE = 1044;
constexpr uint32_t LOAD_DIRECTORY = 552;
constexpr uint32_t LOAD_TILES = 8; // 160 x 240 each, 4 columns x 2 rows
constexpr uint32_t LOAD_TILEWIDTH = 160;
constexpr uint32_t LOAD_TILEHEIGHT = 240;
constexpr uint32_t LOAD_HEADERBYTES = 10;
// Progress is counted in steps of this much up to 100.
constexpr uint16_t LOAD_STEP = 10;
// The blink counter counts units of this many milliseconds; the caption
// switches once it is above LOAD_BLINKUNITS.
constexpr uint32_t LOAD_UNITMS = 16;
constexpr int8_t LOAD_BLINKUNITS = 45;
// The matchup screen's text slots, each LOAD_TEXTBYTES long.
constexpr uint32_t LOAD_TEXTSLOTS = 17;
constexpr uint32_t LOAD_TEXTBYTES = 30;
// Teams 0..LOAD_HISTORYTEAMS-1 have a record in the built-in history table.
constexpr uint32_t LOAD_HISTORYTEAMS = 94;
constexpr uint32_t LOAD_HISTORYBYTES = 14;

// Shows the loading screen (front-end or in-game layout) and starts its
// thread; returns once the thread runs.  Refused (nothing happens) while a
// loading thread runs already.
void LOAD_start();
// Progress += 10; callers make at most ten steps.
void LOAD_step();
// Ends the thread, draws the final state at 100, frees the pictures and
// restores the user's display mode (unless the front end runs next).
void LOAD_stop();
// Resumes (flag non-zero) or suspends (flag 0) the loading thread when it
// exists.  Suspension is a state, not a count: a second suspend does nothing,
// and one resume lets the thread go on.  A suspend returns once the thread is
// held at its suspend gate, where it holds no lock.
void LOAD_suspendthread(int32_t flag);
// The loading-screen steps of the pause check: hold the loading thread and
// restore the texture pages, or restore the pages and let the thread go on.
void LOAD_suspend();
void LOAD_resume();
// Tests: called with "LOAD_suspend" or "LOAD_resume" as each step begins, so
// the pause handshake's order can be followed (pigskinsw's "LOAD_start" too,
// so that its place after a display switch can be seen).
extern void (*LOAD_stephook)(const char* step);
// Draws the matchup screen into every display buffer when the in-game layout
// applies; the value, or 0 for practice.
int32_t LOAD_matchup(int32_t value);
// Copies the screen now shown into the loading screen's tiles (in-game layout
// only); the value.
int32_t LOAD_capture(int32_t value);
// The matchup screen's texts: slot n (1-16) is texts[n - 1].
struct MatchupText {
    char texts[LOAD_TEXTSLOTS - 1][LOAD_TEXTBYTES];
};
// Fills the slots, each preset to "NA", from the records of the two teams of
// the next game; a side without a record keeps "NA".
void LOAD_matchuptext(MatchupText* slots);

// ---- the parts of the screen (used by the routines above) ------------------------

// Whether the in-game layout applies now (the mode slot and the game kind).
bool LOAD_ingamelayout();
void LOAD_setupfront();
void LOAD_setupgame();
// A texture of the entry's picture, or null; header, when given, gets the
// entry's first 10 bytes.
Texture* LOAD_loadtexture(ArchiveHandle archive, int32_t entry, uint8_t* header);
// Draws the screen with the current progress and blink state.
void LOAD_draw();
// Moves the blink counter on by the time passed since the last call.
void LOAD_blinktime();
uint32_t LOAD_thread(void* unused);

// ---- inspection (tests) ----------------------------------------------------------

struct LoadStatus {
    bool running;   // a loading thread exists
    bool suspended; // held by LOAD_suspendthread
    bool ingame;    // the in-game layout is shown
    uint16_t progress;
    uint8_t drawnprogress;
    int8_t blinkcounter;
    uint8_t blinkremainder;
    uint8_t blink;
    uint32_t lasttick;
    uint32_t draws;   // LOAD_draw calls that drew, since the last start
    bool drawing;     // the thread is drawing a new progress
    int32_t barright; // the bar's right edge at the last draw, 16.16
    uint32_t tiles;   // tile slots that hold a texture
};
LoadStatus LOAD_status();
// Tests: moves the blink state as LOAD_start leaves it, without a thread.
void LOAD_setblinkcounter(int8_t counter, uint32_t now);
