// User profiles for the tests: a store of named profiles, and the file a
// profile's bytes make.
#pragma once

#include "plays/profile.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace support {

// Empties the store and makes one profile per name, none current.
void make_profiles(const std::vector<std::string>& names);
// A PLAYBOOK PROFILE file: the save header and one "USPR" chunk.
std::vector<uint8_t> profile_file(const UserProfile& profile);
// The file "<name>.PRO0" somewhere under the folder when it holds the
// profile's bytes (the copy the game made before it set the saved flag, or
// after); empty when there is none or it holds others.
std::filesystem::path profile_savedfile(const std::filesystem::path& folder, const std::string& name,
                                        const UserProfile& profile);

} // namespace support
