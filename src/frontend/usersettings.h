// The live user settings: the "USET" chunk of the settings file, kept as its
// stored bytes (little-endian fields at fixed offsets).
#pragma once

#include <cstdint>

constexpr uint32_t USET_BYTES = 6740;
constexpr uint32_t USET_SCREENWIDTH = 46;  // u16
constexpr uint32_t USET_SCREENHEIGHT = 48; // u16
constexpr uint32_t USET_SCREENSIZE = 50;   // i16: the screen-size choice, -1 for none
// Option bytes of the game's scene.
constexpr uint32_t USET_PLAYERS = 38;       // player-figure detail 0-3
constexpr uint32_t USET_STADIUMDETAIL = 39; // 1 = high
constexpr uint32_t USET_WEATHER = 40;       // 0 = rain and snow draw nothing
constexpr uint32_t USET_SHADOWS = 41;
constexpr uint32_t USET_FIELD = 42;     // the grass surface's detail
constexpr uint32_t USET_SIDELINES = 44; // 0 = the sideline figures stay hidden

struct UserSettings {
    uint8_t bytes[USET_BYTES];
};

// The live copy.
extern UserSettings FE_usersettings;

// The GAME STYLE option: 0 "TRADITIONAL", 1 "ARCADE".
uint8_t OPT_playstyle();
