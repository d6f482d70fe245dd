// The play editor as the pointer sees it: its on-field menu.
#pragma once

#include <cstdint>

// Opens the editor's on-field menu (only while the editor runs in practice).
void EDIT_buildfieldmenu();
// 1 while the editor is in its create mode, else 0.
int32_t EDIT_createmode();
