// Pieces the host file system's files share: the state lock, name
// resolution through the drive table, and the kernel error codes.
#pragma once

#include "host/hostfs.h"

#include <mutex>
#include <string>
#include <string_view>

namespace hostfs {

// Guards the drive table, the current directory and the open-file registry.
std::mutex& state_lock();

constexpr size_t NONE = static_cast<size_t>(-1);

// A name taken through the drive table.
struct Resolved {
    std::string full; // the full path in the kernel's form
    HostDriveInfo drive;
    std::string host;      // the host path
    size_t components = 0; // path components below the drive's root
    size_t missing = NONE; // index of the first component that does not exist
    bool trailing = false; // the name ended with a separator
};

// Resolves a name; with wildcard_last the last component may hold '*' and
// '?'.  False with the error set for invalid names, names on no drive, a
// missing drive or a drive with no medium.
bool resolve(const char* name, bool wildcard_last, Resolved* out);

// Sets the calling thread's error and returns false.
bool fail(uint32_t code);
uint32_t error_from_errno(int err);

std::string host_join(const std::string& dir, const std::string& name);
int icompare(std::string_view a, std::string_view b);
inline bool iequal(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && icompare(a, b) == 0;
}
// Characters the kernel never allows in a name component.
bool valid_component(std::string_view component, bool wildcards);

} // namespace hostfs
