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

// A free popup entry's routine: called with 28 once the popup has closed.
using PopupRoutine = int32_t (*)(int32_t code);

// The free popup: pushes pointer context 10, the frame at (450, 200), no
// entries yet (the frame's entry slots are hidden until filled).
PopupMenu* UI_popupcreatefree(uint16_t frame, uint16_t highlight);
// Shows the next entry slot with the text; its routine runs when it is chosen.
void UI_popupaddentry(PopupMenu* popup, const char* text, PopupRoutine routine);
// Once a frame: reads the mouse slot's mask and moves, chooses or closes.  The
// chosen routine's result once the popup has closed, else the mask read.
int32_t UI_popupstep();
