// User profiles for the tests.
#include "support/profiles.h"

#include "support/save_writer.h"

namespace support {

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

} // namespace support
