// pigskinsw's top: the window procedure, game main and the splash screens.
#pragma once

#include "host/window.h"

#include <cstdint>

intptr_t APP_windowproc(HostWindow* window, uint32_t message, uintptr_t wparam, intptr_t lparam);
// The game thread's body; returns after shutdown.
void APP_gamemain();
// Shows eight pictures from first on in two rows of four, 640 x 480 x 16;
// flag 1 also calls the display hook first.
void APP_splash(int32_t first, int32_t ignored, int32_t flag);
