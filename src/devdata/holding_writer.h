// Force-feedback effect projects in the
// stand-in library's format, and a "holding.dat" that carries one at entry 85.
#pragma once

#include "host/media.h" // HostGuid

#include <cstdint>
#include <string>
#include <vector>

namespace devdata {

struct FFPart {
    HostGuid type{};
    int32_t magnitude = 10000;
    uint32_t duration = 100000; // microseconds
    uint32_t period = 0;
    uint32_t direction = 0; // hundredths of a degree
    uint32_t gain = 10000;
};

struct FFEffect {
    std::string name; // up to 31 characters
    std::vector<FFPart> parts;
};

// The project block: header, effect records, then every effect's parts in turn.
std::vector<uint8_t> ff_project(const std::vector<FFEffect>& effects);
// The effects the game plays, each with the part types it looks for.
std::vector<FFEffect> ff_gameeffects();

constexpr uint32_t kHoldingEntries = 90;
constexpr uint32_t kHoldingProjectEntry = 85;
// "holding.dat" with the project stored at entry 85 and the other entries
// empty.
std::vector<uint8_t> holding_archive(const std::vector<uint8_t>& project);

} // namespace devdata
