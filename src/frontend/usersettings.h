// The live user settings: the "USET" chunk of the settings file, kept as its
// stored bytes (little-endian fields at fixed offsets).
#pragma once

#include <cstdint>

constexpr uint32_t USET_BYTES = 6740;
constexpr uint32_t USET_SCREENWIDTH = 46;  // u16
constexpr uint32_t USET_SCREENHEIGHT = 48; // u16
constexpr uint32_t USET_SCREENSIZE = 50;   // i16: the screen-size choice, -1 for none

struct UserSettings {
    uint8_t bytes[USET_BYTES];
};

// The live copy.
extern UserSettings FE_usersettings;

// The GAME STYLE option: 0 "TRADITIONAL", 1 "ARCADE".
uint8_t OPT_playstyle();
