// The menu helpers that other layers call: the menu sounds and the mouse
// controller's on-field popup.
#pragma once

#include <cstdint>

// The cursor-move click and the select click of every menu, list and box.
void MENU_soundmove();
void MENU_soundselect();
// Opens the on-field popup menu of the controller (the mouse's, from its
// pointer modes), when that controller plays and popups are allowed.
void FE_controllerpopup(int32_t slot);

// The on-screen QUIT button, null while there is none; message boxes hide it
// while they are open.
struct QuitButton;
extern QuitButton* FE_quitbutton;
void UI_showquitbutton(QuitButton* button);
void UI_hidequitbutton(QuitButton* button);
