// The application state that every layer reads: the state the window thread
// and the game thread share, the program window, the pause handshake while the
// program is inactive, and the fatal-error path.  The program entry and the
// window procedure are the program's top (platform/app/winmain.h).
#pragma once

#include "host/window.h"

#include <atomic>
#include <cstdint>

// AppState values.
enum : int32_t {
    APP_STARTING = 0,
    APP_INACTIVE = 1, // the window thread holds the pause lock
    APP_RUNNING = 2,
    APP_QUIT = 3,           // the mode loop ends and shutdown runs
    APP_QUITREQUESTED = 4,  // a window close arrived while running; the user is asked
    APP_BACKTOFRONTEND = 5, // the mode loop reinstalls the front-end mode
};

// What the services hold while the program pauses or a system box is up; the
// layers that own each step set it when their file is linked in (null: there
// is nothing of that kind to hold).
struct AppHolds {
    void (*displaysuspend)(); // releases the display device to the mode
    void (*displayresume)();  // takes the device back
    void (*restorepages)();   // gives back the texture pages' surfaces
    void (*loadsuspend)();    // restores the pages, then holds the loading screen's thread
    void (*loadresume)();     // restores the pages once more and lets the thread go on
};
extern AppHolds APP_holds;

// Written by both threads; each writer stores a whole value.
extern std::atomic<int32_t> AppState;

// Called by the game thread with 0 before it waits while the program is
// inactive and with 1 when it goes on; the sound engine installs its driver
// stop and restart here while the driver runs.
using AppPauseRoutine = void (*)(int32_t resumed);
extern std::atomic<AppPauseRoutine> APP_pausehook;

// The program window, null while there is none.
extern std::atomic<HostWindow*> APP_window;

// Messages of the window procedure beyond the system's.
constexpr uint32_t APP_WM_SOUNDDRIVER = 0x8200; // lParam 0 starts the sound driver, 1 stops it
constexpr uint32_t APP_WM_ERRORBOX = 0x12;      // sent with an error text in wParam
constexpr uint32_t APP_WM_LOCALHOST = 1025;     // named network events: not served

constexpr int APP_SW_SHOWDEFAULT = 10;
constexpr uint32_t APP_FATAL_BYTES = 1024; // the fatal-error text buffer

// The window's activation: inactive takes the pause lock (once), active
// gives it back and sets AppState 2 whatever it was.
void APP_activate(int32_t active);
// A window close while running: AppState 2 becomes 4 (1); otherwise 0.
int APP_requestquit();
// The game thread's safe point: while the program is inactive it releases the
// device, calls the pause hook, waits for reactivation and takes all back.
void APP_pausecheck();
// Holds the calling thread at its suspend gate while the program is inactive;
// the activation (or the end of the program) lets it go on.  Returns at once
// while the program is active.
void APP_waitactive();
// Shows the "ErrorBox" dialog with the text, then ends the program; nothing
// for a null text.
void APP_errorbox(HostWindow* window, const char* text);

// printf-style; shows the text in a "Fatal Error" box and ends the program.
// Returns only when called on a thread other than the game thread while the
// window exists (the program then ends through the window thread).  A null
// format keeps the text already in the buffer.
void APP_fatal(const char* format, ...) __attribute__((format(printf, 1, 2)));

// ---- inspection (tests) -------------------------------------------------------

// The game thread's identifier, 0 while there is none.
uint32_t APP_gamethreadid();
// Whether the pause lock is free now (tried from the calling thread, which
// must not be the window thread).
bool APP_pauselockfree();
