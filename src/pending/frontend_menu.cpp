// Placeholder until the menu framework is built: there is no control manager,
// and a box asked anyway is left without a choice.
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

int32_t UI_controlsexist()
{
    return 0;
}
