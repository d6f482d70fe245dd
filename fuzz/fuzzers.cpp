// One program for all of a link group's fuzz targets: it runs the target its
// name says (fuzz_<name>, a link to it), so that the build links one program
// instead of one a target.  Each target's file is compiled with its entry
// renamed to fuzztarget_<name> and its start-up, if it has one, to
// fuzzinit_<name>; the build writes their table (fuzzers_table.h).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

typedef int (*FuzzTarget)(const uint8_t* data, size_t size);

typedef int (*FuzzInit)(int* argc, char*** argv);

struct NamedTarget {
    const char* name;
    FuzzTarget run;
    FuzzInit init; // null for a target without a start-up of its own
};

} // namespace

#include "fuzzers_table.h"

namespace {

FuzzTarget chosen = nullptr;

// The target a program name names: its last path part without "fuzz_".
const NamedTarget* targetcalled(const char* program)
{
    const char* slash = std::strrchr(program, '/');
    const char* base = slash ? slash + 1 : program;
    if (std::strncmp(base, "fuzz_", 5) != 0) return nullptr;
    for (const NamedTarget& target : FUZZ_TARGETS)
        if (std::strcmp(base + 5, target.name) == 0) return &target;
    return nullptr;
}

} // namespace

// The target's own start-up runs here, before the first input: libFuzzer
// times each input (-timeout), not this.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    const NamedTarget* target = *argc > 0 ? targetcalled((*argv)[0]) : nullptr;
    if (target) {
        chosen = target->run;
        return target->init ? target->init(argc, argv) : 0;
    }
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
