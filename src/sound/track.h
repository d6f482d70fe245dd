// The music-track player: up to 8 looping patches of one bank whose volumes
// and pitch bends follow one position that wanders between two bands, rises to
// markers and is blended with a level the game sets.
#pragma once

#include <cstdint>

#include "sound/engine.h"

constexpr int32_t TRK_PARTS = 8;
constexpr int32_t TRK_MARKERS = 16;
constexpr int32_t TRK_TABLEBYTES = 512; // volume and bend tables, signed bytes by position

// Track image fields (little-endian).
enum : uint32_t {
    TRK_START_MARKER = 6,
    TRK_WEIGHT = 7, // level weight in percent
    TRK_LOWER_BASE = 8,
    TRK_LOWER_RANGE = 10,
    TRK_FALL_BASE = 12,
    TRK_FALL_RANGE = 16,
    TRK_UPPER_BASE = 20,
    TRK_UPPER_RANGE = 22,
    TRK_RISE_BASE = 24,
    TRK_RISE_RANGE = 28,
    TRK_PATCHES = 32,     // 8 bytes, bit 7 set = no part
    TRK_MARKERTABLE = 40, // 16 markers of TRK_MARKERBYTES
    TRK_MARKERBYTES = 16,
    TRK_VOLUMETABLES = 296, // 8 offsets, each from the start of this field
    TRK_BENDTABLES = 328,   // 8 offsets, each from the start of this field
    TRK_HEADERBYTES = 360,
};
// Marker fields.
enum : uint32_t {
    TRK_MK_PRESENT = 0,
    TRK_MK_PATCH = 1,   // signed, negative = none
    TRK_MK_ADVANCE = 4, // signed 16-bit
    TRK_MK_POSITION = 6,
    TRK_MK_RISESTEP = 8,  // 16.16 per tick
    TRK_MK_FALLTIME = 12, // (value * 33) >> 16 ticks
};

enum : uint8_t {
    TRK_CLOSED = 0,
    TRK_SILENT = 1,
    TRK_PLAYING = 2,
    TRK_FADEDOUT = 3,
    TRK_FADINGOUT = 4,
};
// Motion states.
enum : uint8_t {
    TRK_TOMARKER = 0,
    TRK_AFTERMARKER = 1,
    TRK_RISING = 2,
    TRK_FALLING = 3,
};

struct TrackPlayer {
    const uint8_t* image;
    uint8_t state;
    int32_t bank;
    int32_t marker;
    uint8_t motion;
    int32_t position, target, step;       // 16.16
    int32_t volume, fadeStep, fadeTarget; // 16.16
    uint8_t savedVolume;
    int32_t parts; // parts up to the last that started
    int16_t level, targetLevel;
    int32_t weight; // level weight of 512
    int32_t index;  // the blended index, 0..511
    VoiceHandle voices[TRK_PARTS];
    uint8_t lastVolume[TRK_PARTS], lastBend[TRK_PARTS]; // 255 = none sent
    const int8_t* volumeTables[TRK_PARTS];
    const int8_t* bendTables[TRK_PARTS];
    // The legs' draws, made on the sound tick: a stream of the track's own,
    // taken from the game's seed when the track starts playing.
    uint32_t randomseed;
};
extern TrackPlayer TRK_player;

// Opens an image of imageBytes for the bank: 0, -8 when a table lies outside
// the image, -10.
int32_t TRK_open(int32_t bank, const uint8_t* image, uint32_t imageBytes);
int32_t TRK_play(int32_t volume);
int32_t TRK_marker(int32_t n);
int32_t TRK_level(int32_t level);
int32_t TRK_fadeout(int32_t ticks);
int32_t TRK_fadein(int32_t ticks);
int32_t TRK_setvolume(int32_t volume);
int32_t TRK_stop();
int32_t TRK_close();
// The tick function.
int32_t TRK_tick(int32_t unused);
