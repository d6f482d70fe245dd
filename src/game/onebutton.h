// One-button control during plays: the human controllers keep only the pause
// and timeout actions while the ball is live and the computer plays their
// sides; their key maps come back after the play.
#pragma once

#include <cstdint>

// Disables every key-map entry of the listed controllers but pause and
// timeout and clears the human-side play-state bits; returns value.  Does
// nothing while one-button mode is off.
int32_t CTRL_restrictonebutton(int32_t value);
// Copies the listed controllers' key maps back from the backup and marks the
// human sides again; nothing while the mode is off.
void CTRL_restoreonebutton();
// 1 when a listed controller plays the side, else 0.
int32_t GAME_sidecontrolled(int32_t side);
