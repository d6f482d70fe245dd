// The QUIT button's visibility: message boxes hide it while they are open.
#include "frontend/helpers.h"
#include "graphics/object.h"

QuitButton* FE_quitbutton = nullptr;

void UI_showquitbutton(QuitButton* button)
{
    if (button && button->object) OBJ_show(button->object);
}

void UI_hidequitbutton(QuitButton* button)
{
    if (button && button->object) OBJ_hide(button->object);
}
