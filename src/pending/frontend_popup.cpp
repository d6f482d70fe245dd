// Placeholder until the popup menus are built: no popup is ever open, and
// closing one does nothing.
#include "frontend/popup.h"

PopupMenu* UI_popup()
{
    return nullptr;
}

void UI_popupclose(PopupMenu*) {}
