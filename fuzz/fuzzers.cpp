// One program for all of a link group's fuzz targets: it runs the target its
// name says (fuzz_<name>, a link to it), so that the build links one program
// instead of one a target.  Each target's file is compiled with its entry
// renamed to fuzztarget_<name>; the build writes their table (fuzzers_table.h).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

typedef int (*FuzzTarget)(const uint8_t* data, size_t size);

struct NamedTarget {
    const char* name;
    FuzzTarget run;
};

} // namespace

#include "fuzzers_table.h"

namespace {

FuzzTarget chosen = nullptr;

// The target a program name names: its last path part without "fuzz_".
FuzzTarget targetcalled(const char* program)
{
    const char* slash = std::strrchr(program, '/');
    const char* base = slash ? slash + 1 : program;
    if (std::strncmp(base, "fuzz_", 5) != 0) return nullptr;
    for (const NamedTarget& target : FUZZ_TARGETS)
        if (std::strcmp(base + 5, target.name) == 0) return target.run;
    return nullptr;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    chosen = *argc > 0 ? targetcalled((*argv)[0]) : nullptr;
    if (chosen) return 0;
    std::fprintf(stderr, "run this program as fuzz_<target>, a link to it; its targets:");
    for (const NamedTarget& target : FUZZ_TARGETS)
        std::fprintf(stderr, " %s", target.name);
    std::fprintf(stderr, "\n");
    std::exit(2);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return chosen(data, size);
}
