// The window's key messages: a key pressed or released on a keyboard becomes
// WM_KEYDOWN / WM_KEYUP for the window procedure, or WM_SYSKEYDOWN /
// WM_SYSKEYUP while Alt is held (and for Alt and F10 themselves), with the
// virtual-key code in wParam and the scan code, extended bit, Alt bit and
// transition bits in lParam, as the system sends them.  Both back ends send
// them: the desktop's key events and the input script's.
#pragma once

#include <cstdint>

// The virtual-key code of a DirectInput key code; 0 when it has none.
uint32_t HOST_keyvirtual(uint32_t code);
// The message a key change gives with the Alt keys held as they are now, and
// its lParam; false when the key has no virtual-key code.
bool HOST_keymessagefor(uint32_t code, bool down, uint32_t* message, intptr_t* lparam);
// Posts that message to the program window (nothing without one) and keeps
// track of the Alt keys.
void HOST_keymessage(uint32_t code, bool down);
// Forgets the held Alt keys (tests, and a window that lost the focus).
void HOST_keymessagereset();
