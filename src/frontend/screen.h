// The screen manager's face to the rest of the game: the running screen's
// descriptor and its table of display-object slots.
#pragma once

#include "graphics/prm.h"

#include <cstdint>

struct Control;
struct ScreenManager;

// A menu screen: three routines, a few texts, the backdrop word and flags.
// An in-memory record of static data; it keeps its field order but takes the
// host's pointer size.
struct ScreenDescriptor {
    void (*enter)(void* work);
    int32_t (*run)(void* work, Control* focus, int32_t event);
    void (*exit)(void* work);
    const char* help;
    const char* title;
    const char* subtitle;
    uint16_t backdrop; // first picture of the front-end backdrop; SCREEN_DEFAULTBACKDROP for the default
    uint8_t inputcontroller;
    uint8_t spare;
    uint32_t flags;
};

constexpr uint16_t SCREEN_DEFAULTBACKDROP = 0xFFFF;

// The running screen's descriptor; null without a screen manager.
const ScreenDescriptor* SCREEN_current();
// The running screen's object slots: count is the slot count + 1 and
// pictures[n] is slot n (pictures[0] is not a slot).  The same table serves
// the prm layer as its global picture table.
PrmPictureTable* SCREEN_objects();
// Creates an unlinked picture of entry `picture` of the current picture
// archive (depth = flags & 0x0F) into object slot n + 1 and shows it; flag
// SCREEN_ANIMATED makes it a looping animation started with period 120.
void SCREEN_addobject(int32_t picture, uint32_t n, uint32_t flags);

constexpr uint32_t SCREEN_ANIMATED = 0x80;
