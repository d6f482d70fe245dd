// A program folder for whole-program runs: the data archives the start-up
// opens, as small fixtures.  Later subsystems that open more data at start-up
// add their archives here.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace support {

// The splash pictures of "pix01.dat": entries 134 to 149 (two screens of
// eight).  Each is SPLASH_WIDTH x SPLASH_HEIGHT pixels, its left half in
// splash_colour(entry, 0) and its right half in splash_colour(entry, 1), at
// 4, 8 or 16 bits per pixel by entry % 3; every other entry is empty.
constexpr uint32_t PIX01_DIRECTORY = 2124;
constexpr int32_t SPLASH_FIRST = 134;
constexpr int32_t SPLASH_COUNT = 16;
constexpr uint16_t SPLASH_WIDTH = 40;
constexpr uint16_t SPLASH_HEIGHT = 30;

// An opaque 1-5-5-5 colour, different for every entry and half.
uint16_t splash_colour(int32_t entry, int half);
// The picture entry of a splash picture.
std::vector<uint8_t> splash_entry(int32_t entry);
std::vector<uint8_t> pix01_archive();

// The pointer's cursor shapes, "mouse1.dat" (a 48-byte directory): entries 0-3
// are MOUSE1_SIDE-pixel square 4-bit pictures, each a different outline on a
// transparent background (palette entry 0).
constexpr uint32_t MOUSE1_DIRECTORY = 48;
constexpr uint16_t MOUSE1_SIDE = 16;
std::vector<uint8_t> mouse1_archive();

// Writes the archives into a folder: "holding.dat" (with the force-feedback
// project of the game's effects), "pix01.dat" and "mouse1.dat" (above).
void fill_program_folder(const std::filesystem::path& folder);
// A fresh temporary folder filled as above.
std::filesystem::path make_program_folder(const std::string& name);

// A whole program run as a user starts it, through the shell.
struct ProgramRun {
    int code = -1;   // the exit code; -1 when the program did not exit (a signal)
    std::string log; // its standard error
};
// Runs the program with the environment's settings ("NAME=value ...", the
// values quoted for the shell) and ends it after that many seconds (exit
// code 124), its standard error kept in the log file.
ProgramRun run_program(const std::string& program, const std::string& environment, const std::filesystem::path& logfile,
                       uint32_t seconds);
// Runs a shell command: its exit code, -1 when it did not exit (a signal).
int run_command(const std::string& command);
// A path quoted for the shell.
std::string shell_quoted(const std::filesystem::path& path);

} // namespace support
