// The system cursor over the game window.  The game only ever removes it (the
// pointer layer draws its own), so the headless stand-in keeps no cursor and
// counts the calls.
#pragma once

#include <cstdint>

struct HostCursor; // opaque: no cursor is ever made

// Sets the window's cursor (null: none); the previous cursor, always null.
HostCursor* HOST_setcursor(HostCursor* cursor);
// The calls of HOST_setcursor since the program started or the last reset.
uint32_t HOST_cursorcalls();
void HOST_cursorreset();
