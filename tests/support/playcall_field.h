// The play-calling screen in a dumped frame of a whole game: whether it stands
// slid in (both windows' boards at their top left corners, on the 640 x 480
// layout centred on the screen) and how much of what shows of the field
// around and between its windows is grass.  The screen's camera looks at the
// field behind the windows; one looking away leaves the sky or the stands
// there.
#pragma once

#include "support/ppm.h"

#include <cstdint>

namespace support {

// The windows' board colours at their corners when slid in: the defence's
// board above, the offence's below.  Both windows stand from x 128 to 620
// (centred on their diagrams' boxes), the defence's from y 40 to 240, the
// offence's from 260 to 474.
constexpr uint32_t PLAYCALL_WINDOWLEFT = 128, PLAYCALL_WINDOWRIGHT = 620;
struct PlayCallBoards {
    uint32_t defence, offence;
};
constexpr PlayCallBoards PLAYCALL_BOARDS3D = {0x181c5a, 0x5a1c18};
constexpr PlayCallBoards PLAYCALL_BOARDSSW = {0x101012, 0x550000};

inline bool playcallshown(const PpmImage& frame, const PlayCallBoards& boards)
{
    if (frame.width < 640 || frame.height < 480) return false;
    const uint32_t x0 = (frame.width - 640) / 2, y0 = (frame.height - 480) / 2;
    const auto at = [&](uint32_t x, uint32_t y) { return frame.rgb[size_t(y0 + y) * frame.width + x0 + x]; };
    return at(PLAYCALL_WINDOWLEFT + 2, 40) == boards.defence && at(PLAYCALL_WINDOWLEFT + 2, 260) == boards.offence;
}

// The share of grass green in the layout's strips beside the windows (20
// columns on each side, from the defence window's top to the offence
// window's bottom) and in the gap between the windows.
inline double playcallfieldgrass(const PpmImage& frame)
{
    if (frame.width < 640 || frame.height < 480) return 0;
    const uint32_t x0 = (frame.width - 640) / 2, y0 = (frame.height - 480) / 2;
    uint32_t grass = 0, counted = 0;
    const auto count = [&](uint32_t x, uint32_t y) {
        const uint32_t p = frame.rgb[size_t(y0 + y) * frame.width + x0 + x];
        const uint32_t r = p >> 16 & 0xFF, g = p >> 8 & 0xFF, b = p & 0xFF;
        grass += g > r + 20 && g > b + 20 ? 1 : 0;
        ++counted;
    };
    for (uint32_t y = 40; y < 460; ++y)
        for (uint32_t x = 0; x < 20; ++x) {
            count(PLAYCALL_WINDOWLEFT - 20 + x, y);
            count(PLAYCALL_WINDOWRIGHT + x, y);
        }
    for (uint32_t y = 242; y < 258; ++y)
        for (uint32_t x = PLAYCALL_WINDOWLEFT; x < PLAYCALL_WINDOWRIGHT; ++x)
            count(x, y);
    return double(grass) / double(counted);
}

} // namespace support
