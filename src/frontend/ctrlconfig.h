// Controller configuration: the effects of each play context by button, the
// controller screen (effect rows, or button rows with the pad's picture for
// the two known gamepad models), the keyboard screen, the screen of the five
// fixed button configurations, and the in-game audible popup.
#pragma once

#include "input/ctrl.h"

#include <cstdint>

struct Control;
struct ScreenDescriptor;

constexpr int32_t FE_CONTEXTS = 4;     // "QB", "RECEIVE", "RUN", "DEFENSE"
constexpr int32_t FE_EFFECTS = 9;      // buttons 1-8 and "START"
constexpr uint32_t FE_FIRSTEDITED = 8; // the screens edit map entries 8-23
constexpr int32_t FE_KEYROWS = 12;     // the keyboard's function rows: entries 8-19
constexpr uint8_t FE_CONFIGONEBUTTON = 4;

// The output bit of effect e (0-7 buttons 1-8, 8 the pause).
extern const ControllerButtons FE_effectoutputs[FE_EFFECTS];
// The effect texts of a context (FE_EFFECTS each, "START" last).
extern const char* const FE_effecttexts[FE_CONTEXTS][FE_EFFECTS];

extern const ScreenDescriptor FE_controllerconfigscreen;
extern const ScreenDescriptor FE_keyboardconfigscreen;
extern ScreenDescriptor FE_configletterscreen; // "CONFIG controller XXXXX"

// Assigns the next raw button 1-9 pressed on the edited slot to the effect
// with that output (the effect that had it swaps buttons); button 3 aborts.
void FE_assignbutton(ControllerButtons effect);
// 1 when the controller screen may be left (every warning answered YES).
int32_t FE_configcheck();
// The key-entry box for function row `row` of the keyboard screen.
void FE_remapkey(int32_t row);
// Finds the first slot holding the select or pause bit and pushes the
// configuration-letter screen for it.
void FE_configbyselect();
// Sets up the configuration-letter screen for a slot (its title names the
// controller) without pushing it.
void FE_configletterfor(int32_t slot);
// The in-game popup of the eight audibles for a controller on a side.
void FE_audiblepopup(int32_t slot);

// For inspection: the slot edited, its map being edited, the context, the
// configuration letter (0..4) and whether the map changed.
int32_t FE_configslot();
KeyMap* FE_configmap();
// The keyboard screen's map being edited.
KeyMap* FE_keyboardmap();
int32_t FE_configcontext();
int32_t FE_configletter();
int32_t FE_configchanged();
// The source of the map entry with that output, as a raw button 1.. (0 none).
int32_t FE_configbuttonof(const KeyMap* map, ControllerButtons output);
