// Writes the saved game in progress ("SVGM", 23,098 bytes): the present byte,
// the two in-game team records and the situation between plays, every value
// at its offset of the image.
#pragma once

#include "devdata/roster_writer.h"

#include <cstdint>
#include <vector>

namespace devdata {

constexpr uint32_t kSavedGameBytes = 23098;
constexpr uint32_t kSavedTeamBytes = 11490;
// The period and the clock seconds left in it (16 bits each).
constexpr uint32_t kSavedGamePeriodAt = 23023, kSavedGameTimeLeftAt = 23027;

// One side of the image: its team id, its playbook entries of "ig.dat" and
// its roster (team record head, keys and player records) from a league.
struct SavedSide {
    uint8_t team = 0;
    uint32_t offencebook = 0; // archive entries
    uint32_t defencebook = 0;
    RosterTeam roster;                 // the head and the keys
    std::vector<RosterPlayer> players; // by roster slot, at most 55
    int16_t score = 0;
    int16_t timeouts = 3;
};

struct SavedGameDesc {
    uint8_t present = 0;
    SavedSide sides[2];
    uint8_t lineupsource[2] = {1, 1};
    int16_t offence = 0, defence = 1;
    int16_t winddirection = 0, windspeed = 0;
    int16_t period = 1;
    int16_t timeleft = 60;
    int16_t quarterlength = 60;
    int16_t down = -1;
    int32_t firstdown = 0; // 12.20 yards
    int16_t tossend = 0, tosskicker = 1;
    int16_t stadium = 0, weather = 0, night = 0;
    int32_t ballspotx = 0, line = 0; // 12.20 yards
    uint32_t flags = 0;
    std::vector<uint8_t> controllers; // at most 8; the list ends with 0xFF
    uint8_t sides16[16] = {};         // the side of each controller slot
};

std::vector<uint8_t> write_savedgame(const SavedGameDesc& desc);

} // namespace devdata
