// The text entry (control type 2): a one-line editor over a caller's text
// buffer, typed on a keyboard or cycled character by character through an
// alphabet with a joystick; and the small text helpers.
#pragma once

#include <cstdint>

struct Control;
struct DisplayObject;

// What a blank-first alphabet of null means.
constexpr char UI_TEXTALPHABET[] = " ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.";

// Flags.
constexpr uint16_t UI_TEXTOWNSLOT = 0x01;     // the prim's string slot is taken over while editing
constexpr uint16_t UI_TEXTPASSON = 0x02;      // every event goes on to the next control
constexpr uint16_t UI_TEXTCLOSES = 0x04;      // select and ESC remove the entry
constexpr uint16_t UI_TEXTSCROLLS = 0x10;     // the text scrolls inside the maximum width
constexpr uint16_t UI_TEXTRESTORESLOT = 0x20; // with 0x10: the slot's former text comes back at the end
constexpr uint16_t UI_TEXTLOSTCLOSES = 0x40;  // focus lost removes the entry
constexpr uint16_t UI_TEXTLOSTSTORES = 0x50;  // both: focus lost also stores the text

// The record a caller fills; the control keeps a copy of it as its state.
struct TextEntry {
    DisplayObject* prim;   // shows the text
    DisplayObject* cursor; // marks the character under the cursor
    DisplayObject* other;  // hidden while the entry has the focus
    uint16_t slot;         // the text shows in the prim's string slot slot + 1
    const char** textslot; // where the shown text lives
    const char* savedslot; // the slot's former text (0x20)
    char* text;            // the caller's buffer: at least length + 1 bytes
    char* backup;          // length + 1 bytes, restored by ESC
    uint16_t length;       // the longest text
    uint16_t position;     // the cursor
    uint16_t scroll;       // the first character shown (0x10)
    uint16_t width;        // the widest text shown in pixels (0x10)
    const char* alphabet;  // null: UI_TEXTALPHABET
    uint8_t font;
    int16_t* xorigin; // the x of the text's first character
    uint16_t flags;   // UI_TEXT*
};

// The state of a text-entry control.
TextEntry* UI_textentrystate(Control* control);
// Copies the text (up to the maximum length, to its end) into out and
// terminates it: out takes length + 1 bytes.
void UI_textentryresult(const TextEntry* entry, char* out);

// The length of a text (16 bits).
uint16_t UI_textlength(const char* text);
// The pixel width of the first count characters in the font slot; flag 0x01
// measures with the font's kerning.
int32_t UI_textwidth(const char* text, int32_t font, int32_t count, int32_t flags);
