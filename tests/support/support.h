// Shared helpers for the test programs: temporary folders and fixture files.
// Tests may use POSIX through these helpers; the game code never does.
#pragma once

#include "devdata/putle.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace support {

// A fresh, empty folder under the system's temporary folder.
std::filesystem::path make_temp_dir(const std::string& name);

void write_file(const std::filesystem::path& path, const std::vector<uint8_t>& bytes);
std::vector<uint8_t> read_file(const std::filesystem::path& path);

// The demo data set in `dir`, as devdata::demo_write writes it: a copy of the
// set the build wrote once (the folder PIGSKIN_TEST_DEMOSET names, which CTest
// gives every test), or written afresh without one.  Drawing the set takes a
// test some 2 s of processor time under the sanitizers; the copy a tenth.
bool write_demo_set(const std::filesystem::path& dir, std::string* error);

// Little-endian appenders for fixture writers (those of the game-file writers).
using devdata::put_le16;
using devdata::put_le32;

} // namespace support
