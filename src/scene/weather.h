// Weather (display type 13): the sky and rain and snow kept in a fixed grid
// of cells inside a box around the field.  Both programs share the create
// record, the flags and the wind; the rest of this header is pigskin3d's (a
// sky dome that drifts with the wind, and its flake grid).
#pragma once

#include "graphics/object.h"
#include "platform/archive.h"

#include <cstdint>

struct Texture;

constexpr uint32_t WX_TYPE = 13;
constexpr uint8_t WX_SKY = 0;
constexpr uint8_t WX_RAIN = 1;
constexpr uint8_t WX_SNOW = 2;
constexpr uint32_t WX_SKYLAYER = 13;
constexpr uint32_t WX_FLAKELAYER = 7;
constexpr uint32_t WX_GRID = 75;     // cells a side; 74 used
constexpr uint32_t WX_QUADRANT = 37; // cells a side of a quadrant

struct WeatherCreate {
    ArchiveHandle archive;
    uint16_t entry;
    uint8_t kind; // low 7 bits
    uint8_t parameter;
};

struct WeatherInstance {
    uint16_t spare;
    uint8_t kind;
    uint8_t parameter;
    uint8_t cleared[2];
    Texture* texture;
};

struct SkyPoint {
    float x, y, height, alpha;
};

struct SkyBlock {
    SkyPoint points[121];
    float speedu, speedv, offsetu, offsetv;
};

// 16.16 world units; height 0 = empty.  The word is the texture frame while
// falling, and timer | frame << 16 once landed.
struct FlakeCell {
    int32_t x, y, height;
    uint32_t word;
};

extern uint8_t WX_enabled;
extern uint8_t WX_focus;
extern int32_t WX_windx, WX_windy;
extern SkyBlock* WX_sky;
extern FlakeCell WX_flakegrid[WX_GRID][WX_GRID];

void WX_enable(uint32_t flag);
void WX_setfocus(uint32_t flag);
void WX_setwind();
void WX_seedflakes();

void WX_skycallback(void* object);
void WX_raincallback(void* object);
void WX_snowcallback(void* object);
// One frame of a quadrant (0-3) of rain or snow.
void WX_flakes(WeatherInstance* instance, uint32_t quadrant, bool snow);
