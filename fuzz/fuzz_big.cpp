// BIG directories: the form, the header fields, every entry by number and
// by its own name, and a list lookup, on hostile archive bytes.
#include "platform/big.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The archive is read where it lies: an exact copy shows every read past it.
    std::vector<uint8_t> bytes(data, data + size);
    const uint8_t* base = bytes.data();
    auto length = static_cast<uint32_t>(bytes.size());
    if (bigform(base, length) == 0) return 0;
    bigdirsize(base, length);
    uint32_t count = bigcount(base, length);

    std::string list;
    char name[64];
    for (int32_t number = 0; number < 64 && static_cast<uint32_t>(number) <= count; number++) {
        uint32_t offset = 0, entrysize = 0;
        const char* found = bigfind(base, length, nullptr, number, &offset, &entrysize);
        bigentrybynumber(base, length, number);
        if (!bigentryname(base, length, number, name, sizeof name) || found == nullptr) continue;
        bigfind(base, length, name, 0, &offset, &entrysize);
        bigentryoffset(base, length, name);
        bigentrybyname(base, length, name);
        if (std::strchr(name, ',') == nullptr) list += std::string(list.empty() ? "" : ",") + name;
    }
    list += ",MISSING";
    std::vector<const uint8_t*> out(65);
    locatebigs(base, length, list.c_str(), out.data());
    return 0;
}
