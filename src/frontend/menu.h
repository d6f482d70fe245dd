// The menu toolkit's modal message boxes, the key-entry and busy boxes, the
// message templates with their word wrap, and the screen-title hooks.
#pragma once

#include "frontend/screen.h"

#include <cstdint>

// A modal box of up to three text lines and up to three buttons; null lines
// and labels are left out.  An in-memory record: the 32-byte record's fields in
// their order.
struct MessageBoxSpec {
    const char* lines[3];
    const char* buttons[3];
    uint16_t flags; // MENU_BOX*; bits 0-1 the button chosen at first
    uint16_t unused;
    uint16_t boxprim;    // with MENU_BOXOWNPRIMS
    uint16_t cursorprim; // with MENU_BOXOWNPRIMS
};

constexpr uint16_t MENU_BOXSELECTION = 0x03;
constexpr uint16_t MENU_BOXSILENT = 0x04;   // no cursor-move and no closing sound
constexpr uint16_t MENU_BOXESCKEEPS = 0x08; // ESC answers the selected button instead of -1
constexpr uint16_t MENU_BOXWAITKEY = 0x10;  // the key box answers a key
constexpr uint16_t MENU_BOXOWNPRIMS = 0x40; // the caller's box and cursor prims, no backdrop

constexpr uint32_t MENU_LONGLINE = 30; // a line this long takes the wide box
constexpr uint16_t MENU_CURSORPRIM = 880;
constexpr int32_t MENU_BUTTONSUBPRIM = 21; // the mouse sub-prim of button 0
constexpr int16_t MENU_CURSORDEPTH = 6;
constexpr int16_t MENU_BOXDEPTH = 7;
constexpr int16_t MENU_BACKDROPDEPTH = 12;
constexpr uint16_t MENU_BOXVIEWPRIORITY = 15;
constexpr uint16_t MENU_BOXVIEWLOG2BUCKETS = 5;

// The index of the chosen button (0, 1 or 2), or -1 when the box was left
// without a choice (ESC, or the program quitting).  Without the control
// manager or the prim set the host's message box asks instead.
int32_t MENU_messagebox(MessageBoxSpec* desc);
// One frame of a box's own loop: poll, tasks, render.
void MENU_boxframe();
// Every line and label null, the flags 0.
void MENU_clearmessagebox(MessageBoxSpec* desc);
// The three lines and no buttons, only while the front end runs (else 0):
// with MENU_BOXWAITKEY the code of the next key pressed, else the first event
// code other than none.
int32_t MENU_keybox(MessageBoxSpec* desc);
// The busy box with the box record's lines, only while the front end runs; a second
// open closes the first.
void MENU_busyopen(MessageBoxSpec* desc);
void MENU_busyclose();

// ---- message templates ---------------------------------------------------------------------

// The arguments of a template: "~A" is texts[0] ... up to count.
struct TemplateArgs {
    int32_t count;
    const char* const* texts;
};

// Expands the template ("~c" is argument c - 64; a missing or null argument
// drops the placeholder) and wraps it into lines of at most width pixels in
// the font; '|' breaks a line; what does not fit in the array is dropped.
void MENU_formatlines(const char* text, const TemplateArgs* args, MessageLines* lines, int32_t width, int32_t font);
// Frees every line and sets it to null.
void MENU_freelines(MessageLines* lines);

// ---- screen titles ----------------------------------------------------------------------------

constexpr uint16_t MENU_TITLEPRIM = 128;
// The subtitle has a prim of its own, so that it stands apart from the title.
constexpr uint16_t MENU_SUBTITLEPRIM = 132;
constexpr int16_t MENU_TITLEDEPTH = 6;
constexpr int16_t MENU_SUBTITLEDEPTH = 7;
constexpr int16_t MENU_TITLESLIDE = 640; // the titles slide in from this far left
constexpr uint32_t MENU_BANNERSLOT = 12;

// The screen manager's title hooks: after a screen is entered, before one is
// entered (and on a quit), on every jump, when the manager goes.
void MENU_titleenter(ScreenManager* manager);
void MENU_titleleave(ScreenManager* manager);
void MENU_titlechange(ScreenManager* manager);
void MENU_titleremove(ScreenManager* manager);
void MENU_titlereset();
// Empties the title's text when there is a title.
void MENU_titleclear(int32_t value);
// A slide of a title node (or any object) on the manager's slide list.
SlideEntry* MENU_animate(const SlideSpec* request);
// The title nodes, for inspection.
DisplayObject* MENU_titlenode();
DisplayObject* MENU_subtitlenode();
