// The help overlay: the help texts' sections for keyboard, mouse and joystick,
// their phrase references, and the box of wrapped lines shown while the help
// input is held.
#pragma once

#include "frontend/menu.h"

#include <cstdint>

constexpr uint32_t HELP_PHRASES = 15;
constexpr uint32_t HELP_GLYPHS = 12;
constexpr uint32_t HELP_BYTES = 500; // the expanded section, terminator included
constexpr int32_t HELP_WIDTH = 500;
constexpr uint16_t HELP_PRIM = 8;
constexpr int16_t HELP_DEPTH = 2;
constexpr int32_t HELP_SOUND = 39;
constexpr int32_t HELP_SOUNDVOLUME = 105;
constexpr int32_t HELP_SOUNDPAN = 16;
// The slot-table entries whose pictures the help box replaces.
constexpr uint32_t HELP_SWAPENTRIES[SCREEN_HELPSWAPS] = {19, 20, 25, 26};

extern const char* const HELP_phrases[HELP_PHRASES];
// The one-character texts the menu font draws as arrows and button marks,
// as the arguments of the help texts' "~A".."~L".
extern const TemplateArgs HELP_glyphs;

// Section 0 (keyboard), 1 (mouse) or 2 (joystick) of the text with its
// phrase references expanded, cut to HELP_BYTES - 1 characters.
void HELP_extract(char* output, const char* text, int32_t section);
// Shows the text as it is.
void HELP_show(ScreenManager* manager, const char* text);
void HELP_showsection(ScreenManager* manager, const char* text, int32_t section);
// UI_HELP while help is held on any controller, else UI_ESC.
int32_t HELP_held();
void HELP_hide(ScreenManager* manager);
