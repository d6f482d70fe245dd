// The built-in module table that stands in for the library loader.
#include "host/module.h"

#include <gtest/gtest.h>

namespace {

// Only the addresses of the two functions are compared; they are never called. Their different
// results keep them apart even where a linker merges identical functions.
int answer_one()
{
    return 1;
}

int answer_two()
{
    return 2;
}

// The pair of nulls ends the table, as no length is passed along with it.
const HostModuleExport kFirst[] = {
    {"Check", reinterpret_cast<void*>(answer_one)},
    {nullptr, nullptr},
};
const HostModuleExport kSecond[] = {
    {"Check", reinterpret_cast<void*>(answer_two)},
    {"Other", reinterpret_cast<void*>(answer_one)},
    {nullptr, nullptr},
};

TEST(Module, NamesIgnoreCaseAndTheDllEnding)
{
    HOST_registermodule("TestLib", kFirst);
    // The lookup drops case and a ".dll" ending, so four spellings reach one module.
    for (const char* name : {"TestLib", "testlib", "TESTLIB.DLL", "testlib.dll"}) {
        HostModule* module = HOST_loadlibrary(name);
        ASSERT_NE(module, nullptr) << name;
        EXPECT_EQ(HOST_getprocaddress(module, "Check"), reinterpret_cast<void*>(answer_one));
        EXPECT_EQ(HOST_getprocaddress(module, "check"), nullptr); // export names are exact
        HOST_freelibrary(module);
    }
    EXPECT_EQ(HOST_loadlibrary("testlib2.dll"), nullptr);
    EXPECT_EQ(HOST_loadlibrary("glide2x.dll"), nullptr);
    // Taking off the ending leaves no name at all, which must not match anything.
    EXPECT_EQ(HOST_loadlibrary(".dll"), nullptr);
    EXPECT_EQ(HOST_loadlibrary(nullptr), nullptr);
    EXPECT_EQ(HOST_getprocaddress(nullptr, "Check"), nullptr);
    // The table is shared by the process, so the entry is removed for the tests that follow.
    HOST_unregistermodule("TestLib");
}

TEST(Module, ReplacingAndUnregistering)
{
    // Registered with the ending and loaded without it: the name is normalised on both sides.
    HOST_registermodule("swap.dll", kFirst);
    HostModule* module = HOST_loadlibrary("SWAP");
    ASSERT_NE(module, nullptr);
    HOST_registermodule("Swap", kSecond);
    EXPECT_EQ(HOST_getprocaddress(HOST_loadlibrary("swap"), "Check"), reinterpret_cast<void*>(answer_two));
    // "Other" is only in the second table, so a handle from before the replacement sees the new
    // exports. A handle refers to the module's entry and not to the table it was loaded with.
    EXPECT_EQ(HOST_getprocaddress(module, "Other"), reinterpret_cast<void*>(answer_one));

    HOST_unregistermodule("swap");
    // Unregistering hides the name from loading, while the old handle can still be passed in and
    // gives null.
    EXPECT_EQ(HOST_loadlibrary("swap"), nullptr);
    EXPECT_EQ(HOST_getprocaddress(module, "Check"), nullptr); // an old handle finds nothing
}

} // namespace
