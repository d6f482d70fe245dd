// User profiles for the tests.
#include "support/profiles.h"

#include "support/save_writer.h"
#include "support/support.h"

namespace support {

// Builds profile fixtures through the store's own calls and recognises saved files by rebuilding
// the bytes they should hold. The store is shared state: making profiles throws away what was
// there, and each new profile is named while it is still the current one, so creating and naming
// must stay paired.
void make_profiles(const std::vector<std::string>& names)
{
    PROF_resetstore();
    for (const std::string& name : names) {
        PROF_new();
        PROF_setname(name.c_str());
    }
    PROF_deselect();
}

std::vector<uint8_t> profile_file(const UserProfile& profile)
{
    return make_save({{"USPR", std::vector<uint8_t>(profile.bytes, profile.bytes + PROF_BYTES)}}).bytes;
}

std::filesystem::path profile_savedfile(const std::filesystem::path& folder, const std::string& name,
                                        const UserProfile& profile)
{
    std::filesystem::path file;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        if (entry.path().filename() == name + ".PRO0") file = entry.path();
    if (file.empty()) return {};
    UserProfile before = profile;
    // The flag is cleared in a copy, so the caller's profile stays as it was and both forms can be
    // compared.
    before.bytes[PROF_SAVEDAT] = 0;
    const std::vector<uint8_t> bytes = read_file(file);
    return bytes == profile_file(before) || bytes == profile_file(profile) ? file : std::filesystem::path();
}

} // namespace support
