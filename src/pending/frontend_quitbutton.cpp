// Placeholder until the in-game menu helpers are built: there is no QUIT
// button, and showing or hiding none does nothing.
#include "frontend/helpers.h"
#include "pending/trace.h"

QuitButton* FE_quitbutton = nullptr;

void UI_showquitbutton(QuitButton* button)
{
    PENDING_note("UI_showquitbutton(%s)", button ? "button" : "null");
}

void UI_hidequitbutton(QuitButton* button)
{
    PENDING_note("UI_hidequitbutton(%s)", button ? "button" : "null");
}
