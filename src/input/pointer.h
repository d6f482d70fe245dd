// The mouse pointer's shapes and pointer contexts, as the loading screen
// restarts them when it ends.
#pragma once

#include <cstdint>

// The pointer context the loading screen pushes for itself.
constexpr int32_t MOUSE_LOADINGCONTEXT = 6;
constexpr int32_t MOUSE_ANYCONTEXT = 15;

// Loads the cursor shapes and builds the default pointer context for the
// current display size.
void MOUSE_init();
// Drops all hot spots, frees the shapes and pops every context.
void MOUSE_shutdown();
// Pops the current context when its mode is the one given (15: any).
void MOUSE_popcontext(int32_t mode);
// The mode (0-13) of the current context, -1 when there is none.
int32_t MOUSE_contextmode();
