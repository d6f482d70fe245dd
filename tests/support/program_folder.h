// A program folder for whole-program runs: the data archives the start-up
// opens, as small fixtures.  Later subsystems that open more data at start-up
// add their archives here.
#pragma once

#include <filesystem>
#include <string>

namespace support {

// Writes the archives into a folder: "holding.dat" (with the force-feedback
// project of the game's effects).
void fill_program_folder(const std::filesystem::path& folder);
// A fresh temporary folder filled as above.
std::filesystem::path make_program_folder(const std::string& name);

} // namespace support
