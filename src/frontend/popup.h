// The popup menus as the pointer and the control manager see them.
#pragma once

struct PopupMenu;

// The open popup menu, or null.
PopupMenu* UI_popup();
// Closes the popup (null: none), popping its pointer context.
void UI_popupclose(PopupMenu* popup);
