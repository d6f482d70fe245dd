// pigskinsw's weather (display type 13): the sky as a grid of unscaled
// screen tiles that scroll with the camera, and rain and snow as particles
// in a fixed 55 x 55 grid, drawn as streaks or small squares, splashing
// where they land and respawned at the top.
#pragma once

#include "graphics/object.h"

#include <cstdint>

struct Texture;

struct SoftWeatherInstance {
    uint32_t unused;
    uint8_t kind;      // WX_SKY, WX_RAIN, WX_SNOW or another value
    uint8_t parameter; // the create record's further byte
    uint8_t cleared[2];
    Texture* texture; // from the image entry, or null
};

// 16.16 world units.  z 0 is an empty cell; while the particle falls z is
// above 8.0 and state is its kind 0-7; on the ground z is the splash frame
// 1-7 and state a sub-frame counter.
struct WeatherParticle {
    int32_t x, y, z;
    uint32_t state;
};

constexpr uint32_t WX_CELLS = 55;         // a side of the grid; row and column 54 unused
constexpr uint32_t WX_QUADRANTCELLS = 27; // a side of a quadrant
constexpr uint32_t WX_SKYBUCKET = 31;
constexpr uint32_t WX_PARTICLEBUCKET = 23;
constexpr uint8_t WX_RAININDEX = 12; // the streaks' palette index

extern WeatherParticle WX_particles[WX_CELLS][WX_CELLS];

// The sky's tiles: columns and rows (4, 5 over 640 pixels wide, 6 over
// 800) and the screen row the tiles hang from before the camera moves them.
struct SkyTiling {
    uint8_t columns, rows;
    uint16_t base;
};
extern SkyTiling WX_skytiling;

// Empties the grid and fills quadrant 0 from 3025 random attempts.
void WX_placeparticles();
void WX_drawsky(void* object);
void WX_drawrain(void* object);
void WX_drawsnow(void* object);
// One frame of a quadrant (0-3): move, draw, splash and respawn.
void WX_drawquadrant(SoftWeatherInstance* weather, uint32_t quadrant, bool snow);
