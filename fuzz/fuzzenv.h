// What the fuzz targets stand on: a temporary folder (removed at exit)
// mounted as drive T: with the program folder "T:\game\" and its "rosters"
// and "save" folders, an empty title disc in drive F:, heap 0, the file layer, the disc roots and the archive
// slots, as game start sets them up; and the input written as a file there.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace fuzzenv {

// Starts everything once per process; later calls do nothing.
void start();
// The host path of a file of the program folder ("rosters/x.dat", "save/X").
std::string hostpath(const std::string& relative);
// The game's own path of that file ("T:\\game\\rosters\\x.dat"), the form the
// host's file layer takes once the drives are mounted.
std::string gamepath(const std::string& relative);
// Writes the input as that file of the program folder.
void put(const std::string& relative, const uint8_t* data, size_t size);
// Removes the file again.
void remove(const std::string& relative);

// A save store with the settings image and a season image in the league
// slot, the current slot the settings', and the demo roster open, as a
// season's screens find them; answers the league slot.
int16_t leagueopen();
// Releases the league's work and the store again.
void leagueclose();

// An entry of the demo archives that the game's scene set-up reads: its
// archive's name, its number and its bytes.
struct SceneEntry {
    const char* archive;
    uint32_t entry;
    std::vector<uint8_t> bytes;
};
// Every such entry of "holding.dat", "model01.dat", "igt.dat" and
// "sprites.dat" (the teams 0 and 1), in one fixed order.
const std::vector<SceneEntry>& sceneentries();

} // namespace fuzzenv
