// The record of a menu screen: its descriptor (three routines, a few texts,
// the backdrop word and flags) and the descriptor flags.
#pragma once

#include <cstdint>

struct Control;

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
    uint16_t backdrop;       // first picture of the front-end backdrop; SCREEN_DEFAULTBACKDROP for the default
    uint8_t inputcontroller; // the slot whose events the screen reads; 0xFF every slot
    uint8_t spare;
    uint32_t flags; // SCREEN_ESC*, ...
};

constexpr uint16_t SCREEN_DEFAULTBACKDROP = 0xFFFF;

// Descriptor flags.
constexpr uint32_t SCREEN_ESCENDS = 0x100;   // ESC pushes the screen and ends the machine
constexpr uint32_t SCREEN_ESCSTAYS = 0x200;  // ESC reaches the run routine and nothing else happens
constexpr uint32_t SCREEN_SKIPDRAW = 0x400;  // the next frame is not drawn (cleared then)
constexpr uint32_t SCREEN_REDETECT = 0x1000; // the controllers are detected again after every event
constexpr uint32_t SCREEN_NOHELP = 0x080000;
