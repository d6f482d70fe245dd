// The program entry, the window thread and its window procedure.
#pragma once

#include "host/window.h"

#include <cstdint>

// The program entry: runs the window thread until the program ends; the exit
// code (0, or 1 after a fatal error).
int WinMain(void* instance, void* previous, const char* commandline, int show);
// Opens the window and starts the game thread; 1 when both exist, else 0.
int APP_start(int show);
intptr_t APP_wndproc(HostWindow* window, uint32_t message, uintptr_t wparam, intptr_t lparam);
