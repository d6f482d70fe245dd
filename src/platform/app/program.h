// The window thread both programs run from WinMain to the end: the program
// state reset, the window, the game thread, the message pump and the wait
// for the game thread at the end.  Each program gives its window procedure
// and its game thread's body.
#pragma once

#include "host/window.h"

#include <cstdint>

struct AppProgram {
    HostWndProc windowproc;
    void (*gamemain)();
};

// Runs the program's window thread until WM_QUIT; the exit code.
int APP_runprogram(const AppProgram* program, int show);
// WM_DESTROY, served once whether it comes from game main, a fatal error or
// the window's own destruction: the clean-up list runs and the pump ends.
void APP_windowdestroyed();
// WM_CLOSE: once the program has quit the window goes, before that a quit is
// asked for.
void APP_windowclose(HostWindow* window);
