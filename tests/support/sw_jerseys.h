// pigskinsw's players in a dumped frame of the demo game: the pixels in the
// jersey colours of the demo saved game's two teams.
#pragma once

#include "devdata/demoset.h"
#include "devdata/swfigure_writer.h"
#include "support/ppm.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <set>

namespace support {

inline size_t swjerseypixels(const PpmImage& image)
{
    std::set<uint32_t> jerseys;
    for (uint8_t team : devdata::DEMO_SAVEDTEAMS) {
        const std::array<uint8_t, 3> c = devdata::demo_swjersey(team);
        jerseys.insert(uint32_t{c[0]} << 16 | uint32_t{c[1]} << 8 | c[2]);
    }
    return static_cast<size_t>(
        std::count_if(image.rgb.begin(), image.rgb.end(), [&](uint32_t p) { return jerseys.count(p) != 0; }));
}

} // namespace support
