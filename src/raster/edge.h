// The set-up's internal vertices and edge records, and the tables the edge
// set-up reads: the reciprocals of heights and the powers of two.
#pragma once

#include <cstdint>

constexpr uint32_t RAST_RECIPROCALS = 8192;

// 8192 reciprocals: entry 0 is 2.0, entry n is 1 / n.
extern const float* const RAST_reciprocals;
// 2^s for s = 0 to 31.
extern const float* const RAST_powers;

// A corner in 16.16: x and y in pixels, u and v in texels, shade a level.
struct InternalVertex {
    int32_t x, y;
    int32_t u, v;
    uint32_t shade;
};

// Event kinds of the edge chain.
constexpr uint8_t RAST_EVENTEND = 0;
constexpr uint8_t RAST_EVENTLEFT = 1;
constexpr uint8_t RAST_EVENTRIGHT = 2;
constexpr uint8_t RAST_EVENTNONE = 3;
constexpr uint8_t RAST_EVENTSTOP = 4;
constexpr uint8_t RAST_EVENTLEFTSHADE = 5;
constexpr uint8_t RAST_EVENTRIGHTSHADE = 6;
constexpr uint8_t RAST_EVENTNONESHADE = 7;

struct EdgeRecord {
    uint8_t kind;
    EdgeRecord* next;
    int32_t starty;
    uint32_t dy; // 16.16, lower - upper
    int64_t dx;
    float rdy; // 1 / dy in sub-pixel rows
    int32_t x, xstep;
    int32_t u, v;
    int32_t k;                  // whole part of the x step
    int32_t ustep[2], vstep[2]; // for column changes k and k + 1
    int32_t shade, shadestep;
};

// Start y, dx, dy, x and 1/dy of the edge from upper to lower.  The index of
// 1/dy is (dy >> (16 - RAST_subpixelbits)) & 8191; its bits above 8191 are ORed
// into *overflow, telling the caller that the table does not hold this height.
void RAST_edgesetup(const InternalVertex* upper, EdgeRecord* edge, const InternalVertex* lower, uint32_t* overflow);
