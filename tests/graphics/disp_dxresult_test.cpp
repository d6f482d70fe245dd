// DirectX result names through their chain of tables, and the interface release.
#include "graphics/dxresult.h"

#include <gtest/gtest.h>

#include <string>

namespace fake {

// An interface the release helper can take, counting its releases.
struct Interface {
    // A count rather than a flag, so that a second release would be noticed.
    int released = 0;
};

// Declared beside Interface so that the release template finds it through its argument's
// namespace.
uint32_t HOST_dxrelease(Interface* object)
{
    object->released++;
    return 0;
}

} // namespace fake

namespace {

TEST(DxResultNames, EachTableNamesItsCodesAndPassesTheRestOn)
{
    struct Case {
        uint32_t code;
        const char* all; // DX_resultname
        const char* d3d; // DX_d3dresultname
        const char* dd;  // DX_ddresultname
    };
    const char* NONE = "unrecognized error code";
    // Zero shows the order of the chain: DX_resultname gives DI_OK, so DirectInput is asked first,
    // then Direct3D, then DirectDraw. A code shared by several tables takes the name of the first
    // one asked.
    const Case cases[] = {
        {0x887601C2, "DDERR_SURFACELOST", "DDERR_SURFACELOST", "DDERR_SURFACELOST"},
        {0x12345678, NONE, NONE, NONE},
        {0, "DI_OK", "D3D_OK", "DD_OK"},
        {0x8007000E, "DIERR_OUTOFMEMORY", "DDERR_OUTOFMEMORY", "DDERR_OUTOFMEMORY"},
        {0x80070057, "DIERR_INVALIDPARAM", "DDERR_INVALIDPARAMS", "DDERR_INVALIDPARAMS"},
        {0x80004001, "DIERR_UNSUPPORTED", "DDERR_UNSUPPORTED", "DDERR_UNSUPPORTED"},
        {0x800401F0, "DDERR_NOTINITIALIZED", "DDERR_NOTINITIALIZED", "DDERR_NOTINITIALIZED"},
        {12, "DI_TRUNCATEDANDRESTARTED", NONE, NONE},
        {0x80070007, "E_PENDING", NONE, NONE},
        {0x80070002, "DIERR_NOTFOUND", NONE, NONE},
        {0x800704DF, "DIERR_ALREADYINITIALIZED", NONE, NONE},
        {0x80040208, "DIERR_EFFECTPLAYING", NONE, NONE},
        {0x887602BC, "D3DERR_BADMAJORVERSION", "D3DERR_BADMAJORVERSION", NONE},
        {0x88760307, "D3DERR_NOCURRENTVIEWPORT", "D3DERR_NOCURRENTVIEWPORT", NONE},
        {0x88760005, "DDERR_ALREADYINITIALIZED", "DDERR_ALREADYINITIALIZED", "DDERR_ALREADYINITIALIZED"},
        {0x887602BB, "DDERR_DEVICEDOESNTOWNSURFACE", "DDERR_DEVICEDOESNTOWNSURFACE", "DDERR_DEVICEDOESNTOWNSURFACE"},
        {0x887601AE, "DDERR_SURFACEBUSY", "DDERR_SURFACEBUSY", "DDERR_SURFACEBUSY"},
        {0x8876021C, "DDERR_WASSTILLDRAWING", "DDERR_WASSTILLDRAWING", "DDERR_WASSTILLDRAWING"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.code);
        EXPECT_STREQ(DX_resultname(c.code), c.all);
        EXPECT_STREQ(DX_d3dresultname(c.code), c.d3d);
        EXPECT_STREQ(DX_ddresultname(c.code), c.dd);
    }
}

TEST(DxResultNames, TheTablesHoldTheirCounts)
{
    // Counts the codes with a name of their own, both ends included. The upper end must be below
    // 0xFFFFFFFF, or the counter would wrap and the loop never end. The name is made a string to
    // compare the text and not the pointers.
    auto named = [](const char* (*lookup)(uint32_t), uint32_t from, uint32_t to) {
        int count = 0;
        for (uint32_t code = from; code <= to; code++)
            count += std::string(lookup(code)) != "unrecognized error code";
        return count;
    };
    // DirectDraw: DD_OK, 5 common codes and 102 of its own; Direct3D: D3D_OK and 54.
    EXPECT_EQ(named(DX_ddresultname, 0x88760000, 0x887602BB), 102);
    // The range holds 76 codes, so 22 of them must stay without a name. An extra entry fails the
    // count as surely as a lost one.
    EXPECT_EQ(named(DX_d3dresultname, 0x887602BC, 0x88760307), 54);
    EXPECT_EQ(named(DX_resultname, 0x80040200, 0x8004020F), 9);
    EXPECT_EQ(named(DX_resultname, 0, 15), 7);
}

TEST(ComRelease, ReleasesOnceAndClearsThePointer)
{
    fake::Interface object;
    fake::Interface* pointer = &object;
    // The address of the pointer is passed, so the helper can set the caller's own variable to
    // null after the release.
    EXPECT_EQ(DISP_comrelease(&pointer), 1u);
    EXPECT_EQ(object.released, 1);
    EXPECT_EQ(pointer, nullptr);
    EXPECT_EQ(DISP_comrelease(&pointer), 1u) << "a null interface: nothing to call";
    // Still 1: the cleared pointer kept the second call away from the object.
    EXPECT_EQ(object.released, 1);
    // Null in place of the pointer's address is the one case that gives 0. The type is spelled out
    // because nullptr offers nothing to deduce it from.
    EXPECT_EQ(DISP_comrelease<fake::Interface>(nullptr), 0u);
}

} // namespace
