// User profiles for the tests: a store of named profiles, and the file a
// profile's bytes make.
#pragma once

#include "plays/profile.h"

#include <cstdint>
#include <string>
#include <vector>

namespace support {

// Empties the store and makes one profile per name, none current.
void make_profiles(const std::vector<std::string>& names);
// A PLAYBOOK PROFILE file: the save header and one "USPR" chunk.
std::vector<uint8_t> profile_file(const UserProfile& profile);

} // namespace support
