// The game's own RETRY/CANCEL box for disc and file errors, shown once the
// front end's controls exist.
#include "platform/app/discgamebox.h"

#include "frontend/controls.h"
#include "frontend/menu.h"
#include "graphics/prm.h"
#include "platform/disc_internal.h"
#include "platform/heap.h"

#include <cctype>

// The box with the text in capitals as its first line.
int32_t DISC_gamebox(const char* text)
{
    if (!prmPrimsLoaded() || !UI_hascontrols()) return DISC_NOGAMEBOX;
    char* upper = DISC_heapcopy(text);
    MessageBoxSpec desc;
    MENU_clearmessagebox(&desc);
    if (upper)
        for (char* c = upper; *c; c++)
            *c = static_cast<char>(std::toupper(static_cast<unsigned char>(*c)));
    desc.lines[0] = upper ? upper : text;
    desc.buttons[0] = "RETRY";
    desc.buttons[1] = "CANCEL";
    int32_t chosen = MENU_messagebox(&desc);
    MEM_free(0, upper);
    if (chosen == 0) return DISC_RETRY;
    if (chosen == 1) return DISC_CANCEL;
    return DISC_NOCHOICE;
}
