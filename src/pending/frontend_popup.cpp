// Placeholder until the popup menus are built: no popup is ever open, and
// closing one does nothing.
#include "frontend/popup.h"

PopupMenu* UI_popup()
{
    return nullptr;
}

void UI_popupclose(PopupMenu*) {}

// No popup opens, which the menus also meet with a set of fewer than 2
// entries.
PopupMenu* UI_popupopen(uint16_t, ChoiceSet*, int32_t, Control*, int32_t)
{
    return nullptr;
}

Control* UI_popupowner(const PopupMenu*)
{
    return nullptr;
}
