// Placeholder until game flow builds the QUIT button: there is none, and
// freeing none does nothing.
#include "game/quit.h"
#include "pending/trace.h"

QuitButton* UI_createquitbutton()
{
    PENDING_note("UI_createquitbutton");
    return nullptr;
}

void UI_freequitbutton(QuitButton*) {}
