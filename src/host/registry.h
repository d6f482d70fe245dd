// The registry stand-in: the program's key under HKEY_LOCAL_MACHINE with the
// one value the game reads, the string "3D_DEVICE" (the preferred Direct3D
// device's driver name), which comes from PIGSKIN_3D_DEVICE; unset or empty,
// the value does not exist.  Results are the kernel's error codes.
#pragma once

#include "host/errors.h"

#include <cstdint>

using HostRegKey = uintptr_t;

constexpr HostRegKey HOST_HKEY_LOCAL_MACHINE = 0x80000002u;

constexpr uint32_t HOST_KEY_READ = 0x20019;
constexpr uint32_t HOST_REG_SZ = 1;

// Opens the program's key: any sub-key of HOST_HKEY_LOCAL_MACHINE names it.
uint32_t HOST_regopenkey(HostRegKey root, const char* subkey, uint32_t options, uint32_t access, HostRegKey* out);
// Reads a value as RegQueryValueEx does: with data null only *size is set;
// *size is the value's length with its terminating zero, and a buffer too
// small gives HOST_ERROR_MORE_DATA.  type may be null.
uint32_t HOST_regqueryvalue(HostRegKey key, const char* name, uint32_t* type, uint8_t* data, uint32_t* size);
uint32_t HOST_regclosekey(HostRegKey key);

// Tests: replaces the value of name ("3D_DEVICE"); an empty text removes it;
// null goes back to the environment.
void HOST_regsetvalue(const char* name, const char* value);
