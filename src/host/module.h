// The library loader: a table of built-in modules by name.  Loading any other
// name finds nothing; no external code is ever loaded.
#pragma once

struct HostModule; // opaque

struct HostModuleExport {
    const char* name;
    void* address;
};

// Registers a built-in module under name (case-insensitive); its exports end
// with a {nullptr, nullptr} entry.  Registering a name again replaces it.
void HOST_registermodule(const char* name, const HostModuleExport* exports);
void HOST_unregistermodule(const char* name);

// Null when no module has that name (with or without a ".dll" ending).
HostModule* HOST_loadlibrary(const char* name);
void* HOST_getprocaddress(HostModule* module, const char* name);
void HOST_freelibrary(HostModule* module);
