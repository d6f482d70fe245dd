// The popup menus as the pointer and the control manager see them.
#pragma once

#include <cstdint>

struct PopupMenu;

// The open popup menu, or null.
PopupMenu* UI_popup();
// Closes the popup (null: none), popping its pointer context.
void UI_popupclose(PopupMenu* popup);

struct Control;
struct ChoiceSet;

// A popup menu of the set's choices at the row position (y << 16 | x) for
// the owner's item, or null (a set of fewer than 2 entries opens none).
PopupMenu* UI_popupopen(uint16_t frame, ChoiceSet* choices, int32_t position, Control* owner, int32_t popupkind);
// The control whose item opened the popup.
Control* UI_popupowner(const PopupMenu* popup);
