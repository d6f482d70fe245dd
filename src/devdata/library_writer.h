// The play editor's assignment library ("holding.dat" entry 86) written from
// its parts: scripts, groups of variants, a choice list per player class,
// the class table's rows and the names.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace devdata {

struct LibraryScript {
    uint8_t glyph = 0;
    uint8_t name = 0;
    // Entries as opcode and argument bytes; the writer marks the last one.
    std::vector<std::vector<uint8_t>> entries;
};
struct LibraryGroup {
    uint8_t name = 0;
    std::vector<uint16_t> scripts; // one per variant
};
struct LibraryChoice {
    uint16_t group = 0;
    int16_t role = -1; // -2 a pass route, other negatives no ball, 0 or more a carrier
};
struct LibraryDesc {
    std::vector<LibraryScript> scripts;
    std::vector<LibraryGroup> groups;
    std::vector<std::vector<LibraryChoice>> classes;
    std::vector<std::array<uint8_t, 11>> rows; // the class of each player slot, per editor class
    std::vector<std::string> names;
};

// The entry: the 28-byte header, the script, group and class lists and what
// they point at, then the class table, then the name list and its names.
std::vector<uint8_t> write_library(const LibraryDesc& library);

} // namespace devdata
