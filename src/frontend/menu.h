// The menu toolkit's modal message boxes.
#pragma once

#include <cstdint>

// A modal box of up to three text lines and up to three buttons; null lines
// and labels are left out.
struct MessageBoxSpec {
    const char* lines[3];
    const char* buttons[3];
    uint32_t flags; // 0: the first button chosen at first, sound on
};

// The index of the chosen button (0, 1 or 2), or -1 when the box was left
// without a choice.
int32_t MENU_messagebox(MessageBoxSpec* desc);
// Every line and label null, the flags 0.
void MENU_clearmessagebox(MessageBoxSpec* desc);
