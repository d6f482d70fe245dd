// Placeholder until the menu toolkit is built: a box asked is left without a
// choice.
#include "frontend/menu.h"
#include "pending/trace.h"

int32_t MENU_messagebox(MessageBoxSpec* desc)
{
    PENDING_note("MENU_messagebox(%s)", desc && desc->lines[0] ? desc->lines[0] : "");
    return -1;
}

void MENU_clearmessagebox(MessageBoxSpec* desc)
{
    *desc = MessageBoxSpec{};
}
