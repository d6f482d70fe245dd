// The set-up's per-triangle state, shared by the set-up, its row loops and
// the span catalogue (whose patch lists read the split steps from here).
#pragma once

#include "raster/spans.h"

#include <cstddef>
#include <cstdint>
#include <vector>

struct SetupState {
    const uint8_t* page;
    double dudx, dvdx;  // texels per pixel
    int32_t dudy, dvdy; // 16.16 texels per row
    uint32_t dudxfrac, dvdxfrac;
    uint8_t dudxwhole, dvdxwhole;
    const uint8_t* shadetable;
    const uint8_t* curverow;
    SpanSlot slots[RAST_SPANSLOTS];
    // Row starts (row x pitch) and the height and pitch they were built for.
    std::vector<ptrdiff_t> rows;
    int32_t rowpitch;
};

extern SetupState RAST_setup;

// value rounded half to even, taken modulo 2^32 (what reading the low word
// of a rounded double gives); 0 for a value that is not finite.
int32_t RAST_round32(double value);

// The row loops of the catalogue: 16-bit target, horizontal clipping, and the
// running shade of mode 3.
template <bool Wide, bool Clip, bool Shade>
void RAST_rowloop(EdgeRecord* left, EdgeRecord* right, int32_t firstrow, int32_t rows);

// The edge events: each starts its edge at the first whole row it covers
// (and at row 0 for an edge that starts above it).
void RAST_startleftedge(EdgeRecord* edge);
void RAST_startrightedge(EdgeRecord* edge);
void RAST_startleftshadeedge(EdgeRecord* edge);
void RAST_startrightshadeedge(EdgeRecord* edge);

// 16.16 helpers that wrap as the 32-bit registers of the set-up do.
inline int32_t RAST_add32(int32_t a, int32_t b)
{
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

// The first whole row or column at or after a 16.16 value.
inline int32_t RAST_ceilwhole(int32_t value)
{
    return static_cast<int32_t>((int64_t{value} + 0xFFFF) >> 16);
}
