// The on-screen QUIT button of the front end and the games.
#pragma once

struct QuitButton;

// The button record (a "QUIT" prm object whose click runs the quit request),
// or null when there is none.
QuitButton* UI_createquitbutton();
void UI_freequitbutton(QuitButton* button);
