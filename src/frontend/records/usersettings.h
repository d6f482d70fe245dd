// The user settings record: the "USET" chunk of the settings file kept in
// memory as its stored bytes, with its field offsets, and the "CODE" chunk's
// sizes.
#pragma once

#include <cstdint>

constexpr uint32_t USET_BYTES = 6740;
// Field offsets of the record (u8 unless marked).
constexpr uint32_t USET_FIRSTBYTE = 0;
constexpr uint32_t USET_QUARTERLENGTH = 1; // u16 seconds
constexpr uint32_t USET_CAMERAVIEW = 3;
constexpr uint32_t USET_SKILL = 4;
constexpr uint32_t USET_INJURIES = 5;
constexpr uint32_t USET_COMMENTARY = 6;
constexpr uint32_t USET_FATIGUE = 7;
constexpr uint32_t USET_SALARYCAP = 8;
constexpr uint32_t USET_TRADEDEADLINE = 9;
constexpr uint32_t USET_PRESETS = 10;
constexpr uint32_t USET_VOLUME1 = 11; // background music
constexpr uint32_t USET_VOLUME2 = 12; // game effects
constexpr uint32_t USET_VOLUME3 = 13;
constexpr uint32_t USET_VOLUME4 = 14;
constexpr uint32_t USET_OUTPUTMODE = 15;
constexpr uint32_t USET_PASSING = 16;
constexpr uint32_t USET_ONEBUTTON = 17;
constexpr uint32_t USET_SPARE = 18;
constexpr uint32_t USET_PENALTIES = 19; // 19 levels, kinds 0..18
constexpr uint32_t USET_PENALTYKINDS = 19;
constexpr uint32_t USET_PLAYERS = 38;
constexpr uint32_t USET_STADIUM = 39;
constexpr uint32_t USET_WEATHER = 40;
constexpr uint32_t USET_SHADOWS = 41;
constexpr uint32_t USET_FIELD = 42;
constexpr uint32_t USET_AUDIORATE = 43; // 0..3, USET_RATEUNSET not chosen yet
constexpr uint32_t USET_SIDELINES = 44;
constexpr uint32_t USET_FOCUSSTOP = 45;
constexpr uint32_t USET_SCREENWIDTH = 46;  // u16
constexpr uint32_t USET_SCREENHEIGHT = 48; // u16
constexpr uint32_t USET_SCREENSIZE = 50;   // i16: the largest supported width, -1 unknown
constexpr uint32_t USET_DISPLAYID = 52;    // 16 bytes
constexpr uint32_t USET_DISPLAYIDBYTES = 16;
constexpr uint32_t USET_CONTROLLERS = 68; // 16 records of USET_CONTROLLERBYTES
constexpr uint32_t USET_CONTROLLERBYTES = 416;
constexpr uint32_t USET_NAMEBYTES = 128; // the product name, zero-terminated; 0xFF first: no record
constexpr uint32_t USET_KEYMAPAT = 128;  // within a controller record: the 288-byte on-field key map
constexpr uint32_t USET_CONFIGS = 6724;  // 16 button configurations 0..4
constexpr uint32_t USET_SLOTS = 16;
constexpr uint8_t USET_NORECORD = 0xFF;
constexpr uint8_t USET_RATEUNSET = 0xFF;
constexpr uint8_t USET_CONFIGCOUNT = 5; // "A".."E"
constexpr uint32_t USET_NAMECOMPARE = 127;

// "CODE": a count and up to 15 scrambled 12-byte entries.
constexpr uint32_t CODE_BYTES = 184;
constexpr uint32_t CODE_CLEARBYTES = 181;
constexpr uint32_t CODE_ENTRIES = 15;
constexpr uint32_t CODE_ENTRYBYTES = 12;

struct UserSettings {
    uint8_t bytes[USET_BYTES];
};

// The live copy.
extern UserSettings FE_usersettings;
