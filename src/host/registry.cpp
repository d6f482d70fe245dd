// The registry stand-in: the program's key and its "3D_DEVICE" value, read
// from PIGSKIN_3D_DEVICE unless a test has put another value in its place.
#include "host/registry.h"

#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <strings.h>

namespace {

// The one handle HOST_regopenkey gives out. Query and close only compare against it, so opening
// allocates nothing, and closing twice succeeds both times.
constexpr HostRegKey kProgramKey = 0x5A0001;

struct Value {
    const char* name;
    const char* variable;
};

// The values of the program's key and the settings they come from.
constexpr Value kValues[] = {{"3D_DEVICE", "PIGSKIN_3D_DEVICE"}};

std::mutex g_mutex;
// Guarded by g_mutex. Keys use the spelling in kValues rather than the caller's, so "3d_device"
// and "3D_DEVICE" share one entry.
std::map<std::string, std::string> g_overrides;

// The value's text, or nothing when it does not exist (unset or empty).
std::optional<std::string> lookup(const char* name)
{
    for (const Value& v : kValues) {
        if (strcasecmp(v.name, name) != 0) continue;
        std::string text;
        std::lock_guard lock(g_mutex);
        auto found = g_overrides.find(v.name);
        // An override that is present wins even when its text is empty; it then hides the
        // environment and the value counts as missing.
        if (found != g_overrides.end()) {
            text = found->second;
        } else {
            const char* env = std::getenv(v.variable);
            text = env ? env : "";
        }
        if (text.empty()) return std::nullopt;
        return text;
    }
    return std::nullopt;
}

} // namespace

uint32_t HOST_regopenkey(HostRegKey root, const char* subkey, uint32_t, uint32_t, HostRegKey* out)
{
    if (!out) return HOST_ERROR_INVALID_HANDLE;
    *out = 0;
    if (root != HOST_HKEY_LOCAL_MACHINE || !subkey || !*subkey) return HOST_ERROR_FILE_NOT_FOUND;
    *out = kProgramKey;
    return HOST_ERROR_SUCCESS;
}

uint32_t HOST_regqueryvalue(HostRegKey key, const char* name, uint32_t* type, uint8_t* data, uint32_t* size)
{
    if (key != kProgramKey) return HOST_ERROR_INVALID_HANDLE;
    if (!name) return HOST_ERROR_FILE_NOT_FOUND;
    std::optional<std::string> value = lookup(name);
    if (!value) return HOST_ERROR_FILE_NOT_FOUND;
    // The terminating zero is counted, so a four-character value needs 5 bytes.
    auto needed = static_cast<uint32_t>(value->size() + 1);
    if (type) *type = HOST_REG_SZ;
    if (!data) {
        if (size) *size = needed;
        return HOST_ERROR_SUCCESS;
    }
    if (!size) return HOST_ERROR_INVALID_PARAMETER;
    // The same variable brings the capacity in and takes the needed length out, so it is read
    // before it is overwritten. With room for 4 and 5 needed, the caller gets 5 back,
    // HOST_ERROR_MORE_DATA and an untouched buffer.
    uint32_t room = *size;
    *size = needed;
    if (room < needed) return HOST_ERROR_MORE_DATA;
    std::memcpy(data, value->c_str(), needed);
    return HOST_ERROR_SUCCESS;
}

uint32_t HOST_regclosekey(HostRegKey key)
{
    return key == kProgramKey ? HOST_ERROR_SUCCESS : HOST_ERROR_INVALID_HANDLE;
}

void HOST_regsetvalue(const char* name, const char* value)
{
    if (!name) return;
    for (const Value& v : kValues) {
        if (strcasecmp(v.name, name) != 0) continue;
        std::lock_guard lock(g_mutex);
        // Empty text is stored, not erased: erasing would let lookup fall through to the
        // environment.
        if (value)
            g_overrides[v.name] = value;
        else
            g_overrides.erase(v.name);
    }
}
