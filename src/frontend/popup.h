// The small windows over a screen: the choice popup menu of a menu item, the
// free popup menu driven by the mouse's controller slot, and the popup panel
// (control type 3) of a few text lines with buttons or a text entry.  Each
// draws in a viewport of its own above the screen; one popup menu at a time.
#pragma once

#include "frontend/menuctl.h"
#include "frontend/screen.h"
#include "frontend/textentry.h"

#include <cstdint>

struct Control;
struct ChoiceSet;
struct DisplayLayer;
struct DisplayObject;
struct Viewport;

constexpr uint32_t UI_POPUPLINES = 12;              // strings of a popup's frame
constexpr int32_t UI_POPUPFIRSTSLOT = 21;           // the string slot of the first shown entry
constexpr int32_t UI_POPUPTOP = 0;                  // the frame's top and bottom sub-prims
constexpr int32_t UI_POPUPBOTTOM = 1;               //
constexpr int32_t UI_POPUPBOTTOMPARTS[2] = {9, 13}; // moved with the bottom
constexpr int32_t UI_POPUPMARGIN = 36;              // the last entry stays this far above the display's bottom
constexpr int32_t UI_POPUPTOPGAP = 18;              // the top sub-prim sits this far above the first entry
constexpr int16_t UI_POPUPFREEX = 450;              // where the free popup's frame goes
constexpr int16_t UI_POPUPFREEY = 200;
constexpr uint16_t UI_POPUPVIEWPRIORITY = 13;
constexpr uint16_t UI_POPUPVIEWLOG2BUCKETS = 5;
constexpr int16_t UI_POPUPFRAMEDEPTH = 7;
constexpr int16_t UI_POPUPHIGHLIGHTDEPTH = 6;

struct PopupMenu {
    DisplayObject* frame;     // prm object; string slots 21.. show the entries
    DisplayObject* highlight; // prm object over the current entry
    MenuDrawRoutine ownerdraw;
    int16_t firstx, firsty; // the position of string slot 21
    int16_t visible;        // entries shown
    int16_t firstvisible;   // the first entry shown
    ChoiceSet* choices;     // the set shown; the free popup's own
    MessageLines lines;     // UI_POPUPLINES strings of the frame
    const char* texts[UI_POPUPLINES];
    MenuSpec menuspec; // the popup's own menu (choice popups)
    MenuItem* items;
    Control* menu;
    Control* owner; // the menu or list it was opened from
    Viewport* view;
    DisplayLayer* layer;
    uint8_t kind80; // the entries are drawn as kind 0x80 items
    uint8_t free;   // 1 for the free popup
};

// The open popup menu, or null.
PopupMenu* UI_popup();
// A popup menu of the set's choices with the frame prim, its current choice
// at the row position (y << 16 | x) of the owner's item; kind80 draws the
// entries as kind-0x80 items.  Null, opening nothing, for a set of fewer than
// 2 entries or a frame without entry slots; an open popup is closed first.
PopupMenu* UI_popupopen(uint16_t frame, ChoiceSet* choices, int32_t position, Control* owner, int32_t kind80);
// Frees a choice popup: the focus goes back to its owner when its menu had it.
void UI_popupfree(PopupMenu* popup);
// The control whose item opened the popup.
Control* UI_popupowner(const PopupMenu* popup);
// The choice popup's own menu control (null for the free popup).
Control* UI_popupmenu(const PopupMenu* popup);

// The free popup: pushes pointer context 10, the frame at (450, 200), no
// entries yet (the frame's entry slots are hidden until filled).
PopupMenu* UI_popupcreatefree(uint16_t frame, uint16_t highlight);
// Shows the next entry slot with the text; its routine runs when it is chosen.
void UI_popupaddentry(PopupMenu* popup, const char* text, PopupRoutine routine);
// Once a frame: reads the mouse slot's mask and moves, chooses or closes.  The
// chosen routine's result once the popup has closed, else the mask read.
int32_t UI_popupstep();
// Closes the popup (null: none), popping its pointer context.
void UI_popupclose(PopupMenu* popup);

// ---- the popup panel (control type 3) ----------------------------------------------------

struct PanelSpec;
using PanelAction = void (*)(Control* control, int32_t value);

constexpr uint16_t UI_PANELKIND = 0x03;
constexpr uint16_t UI_PANELTEXTENTRY = 1;
constexpr uint16_t UI_PANELBUTTONS = 2;
constexpr uint16_t UI_PANELUPDOWNONLY = 0x04; // every event but up and down is ignored
constexpr uint16_t UI_PANELTEXTFIRST = 0x08;  // select finishes the text, then the buttons work
constexpr uint16_t UI_PANELCLOSEOTHERS = 0x10;

constexpr uint32_t UI_PANELLINES = 6; // three text lines, three button labels
constexpr uint32_t UI_PANELLONGLINE = 29;
constexpr uint16_t UI_PANELBOXPRIM = 1616;
constexpr uint16_t UI_PANELENTRYPRIM = 1624;
constexpr uint16_t UI_PANELHIGHLIGHTPRIM = 880;
constexpr uint16_t UI_PANELTEXTPRIM = 1896;
constexpr int32_t UI_PANELENTRYSLOT = 4; // the text-entry kind shows its text in string slot 4
extern const uint16_t UI_paneltextprims[8];
extern const uint16_t UI_panelframeprims[8];

// Static data of the caller; the panel writes its lines' count and clears
// the text-first flag at creation.
struct PanelSpec {
    uint16_t flags;         // UI_PANELKIND bits, UI_PANEL*
    uint8_t buttons;        // 0-3
    uint8_t spare;          // 0xFF
    PanelAction actions[4]; // buttons 0, 1, 2 and ESC
    MessageLines lines;     // set to {6, texts}
    const char* texts[UI_PANELLINES];
    uint8_t initialbutton;
    char* text; // the text entry's buffer
    uint16_t length;
    uint8_t font;
};

// The state of a panel control.
struct PanelState {
    int16_t button;
    DisplayObject* frame;
    DisplayObject* textobject;
    DisplayObject* highlight;
    DisplayObject* entryline;
    Control* child; // the text entry, or the panel itself
    PanelSpec* desc;
    Viewport* view;
    DisplayLayer* layer;
    TextEntry entry; // the text entry's creation record (kind 1)
    int16_t entryx;  // the text's x origin
    // The text-entry kind's strings: the lines, the entry text, the labels.
    const char* entrytexts[UI_PANELLINES + 1];
    MessageLines entrylines;
};

// The text prim and frame prim of a buttons panel: by the button count
// (clamped to 3), plus 3 when a text line is longer than 29 characters.
int32_t UI_panelprimindex(const PanelSpec* desc);
