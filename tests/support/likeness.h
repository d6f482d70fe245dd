// Whether two frames show the same screen: both are reduced by 4 x 4 box
// averages, a cell agrees when each channel of the two averages is within
// 24, and the frames are alike when at least 98 % of the cells agree and the
// mean channel difference is at most 6 (other bounds may be given).  Masked
// rectangles are left out.
#pragma once

#include "support/ppm.h"

#include <cstdint>
#include <string>
#include <vector>

namespace support {

constexpr uint32_t LIKENESS_CELL = 4;
constexpr int32_t LIKENESS_CHANNEL = 24;   // most a channel of an agreeing cell differs
constexpr double LIKENESS_AGREEING = 0.98; // least share of agreeing cells
constexpr double LIKENESS_MEANDIFF = 6.0;  // most mean channel difference

// A part of the frame left out, in pixels: {left, top, right, bottom}, with
// why it differs.
struct LikenessMask {
    uint32_t left, top, right, bottom;
    const char* reason;
};

struct Likeness {
    uint32_t cells = 0;    // cells compared
    double agreeing = 0.0; // share of them that agree
    double meandiff = 0.0; // mean channel difference over them
    bool alike = false;    // both figures within their bounds
};

// The bounds a comparison holds two frames to.
struct LikenessBounds {
    int32_t channel = LIKENESS_CHANNEL;
    double agreeing = LIKENESS_AGREEING;
    double meandiff = LIKENESS_MEANDIFF;
};

// Frames of different sizes are not alike (no cells).  A cell touching a
// mask is left out.
Likeness likeness(const PpmImage& a, const PpmImage& b, const std::vector<LikenessMask>& masks = {},
                  const LikenessBounds& bounds = {});
std::string describe(const Likeness& l);

// The kind of a colour: grass green, light (lines, snow, white cloth), or
// anything else (figures, shadows, posts, end zones).
enum class LikenessKind { grass, light, other };
LikenessKind likenesskind(uint32_t rgb);
// Whether two frames show the same layout when their colours come from
// different art: the share of unmasked pixels of the same kind must reach
// agreeing (cells counts the pixels compared; meandiff stays 0).
Likeness kindlikeness(const PpmImage& a, const PpmImage& b, const std::vector<LikenessMask>& masks, double agreeing);

} // namespace support
