// The application shell's own state, shared between its files.
#pragma once

#include <atomic>
#include <cstdint>

// The code of the quit message: 1 once a fatal error has been met.
extern std::atomic<int> APP_exitcode;
// Set by the game thread right before its last message to the window: it ends
// at once after it.  Without it the window thread waits for the game thread
// only a while, since the game may be stuck anywhere (after a fatal error on
// another thread, say).
extern std::atomic<bool> APP_gameleaving;
// The game thread's identifier, 0 while there is none (APP_gamethreadid).
extern std::atomic<uint32_t> APP_gamethreadnum;

// Runs one step of the holds when its owner set it.
inline void APP_hold(void (*step)())
{
    if (step) step();
}

// The window thread gives back the pause lock if it holds it (at the end of
// the program).
void APP_releasepause();
// Forgets a pause lock held by an earlier run (at the start of WinMain).
void APP_resetpause();
