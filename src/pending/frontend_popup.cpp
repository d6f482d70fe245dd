// Placeholder until the popup menus are built: no popup is ever open, and
// closing one does nothing; the free popup's making and entries are noted.
#include "frontend/popup.h"
#include "pending/trace.h"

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

PopupMenu* UI_popupcreatefree(uint16_t frame, uint16_t highlight)
{
    PENDING_note("UI_popupcreatefree(%u,%u)", frame, highlight);
    return nullptr;
}

void UI_popupaddentry(PopupMenu*, const char* text, PopupRoutine)
{
    PENDING_note("UI_popupaddentry(%s)", text ? text : "null");
}

int32_t UI_popupstep()
{
    return 0;
}
