// The library loader's stand-in: modules are looked up in a table of built-in
// modules by name, and nothing outside the program is ever loaded.
#include "host/module.h"

#include <cctype>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <string>

struct HostModule {
    const HostModuleExport* exports; // null once unregistered
};

namespace {

std::mutex g_modulelock;
// Records are kept for the life of the program, so a handle stays safe to use
// after its module is unregistered (it then finds no exports).
std::map<std::string, std::unique_ptr<HostModule>> g_modules;

// "PELMATH.dll", "pelmath" and "PelMath.DLL" all name the same module.
std::string module_key(const char* name)
{
    std::string key;
    for (const char* p = name; *p; ++p)
        key += static_cast<char>(std::tolower(static_cast<unsigned char>(*p)));
    if (key.size() > 4 && key.compare(key.size() - 4, 4, ".dll") == 0) key.resize(key.size() - 4);
    return key;
}

} // namespace

void HOST_registermodule(const char* name, const HostModuleExport* exports)
{
    if (!name || !exports) return;
    std::lock_guard<std::mutex> hold(g_modulelock);
    std::unique_ptr<HostModule>& slot = g_modules[module_key(name)];
    if (!slot) slot = std::make_unique<HostModule>();
    slot->exports = exports;
}

void HOST_unregistermodule(const char* name)
{
    if (!name) return;
    std::lock_guard<std::mutex> hold(g_modulelock);
    auto found = g_modules.find(module_key(name));
    if (found != g_modules.end()) found->second->exports = nullptr;
}

HostModule* HOST_loadlibrary(const char* name)
{
    if (!name) return nullptr;
    std::lock_guard<std::mutex> hold(g_modulelock);
    auto found = g_modules.find(module_key(name));
    if (found == g_modules.end() || !found->second->exports) return nullptr;
    return found->second.get();
}

void* HOST_getprocaddress(HostModule* module, const char* name)
{
    if (!module || !name) return nullptr;
    std::lock_guard<std::mutex> hold(g_modulelock);
    if (!module->exports) return nullptr;
    for (const HostModuleExport* entry = module->exports; entry->name; ++entry)
        if (std::strcmp(entry->name, name) == 0) return entry->address;
    return nullptr;
}

void HOST_freelibrary(HostModule*)
{
    // Built-in modules are never unloaded; the handle simply stops being used.
}
