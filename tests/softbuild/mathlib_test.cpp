// pigskinsw's math library start: looked for on the first frame only, kept
// when its processor check answers non-zero, its seven routines and start
// routine taken where it has them; never a z-only product or a light hook.
#include "host/module.h"
#include "scene/matrix.h"

#include <gtest/gtest.h>

namespace {

struct FakeLibrary {
    int32_t answer = 1;
    int checks = 0;
    int initcalls = 0;
    Matrix* base = nullptr;
    int32_t* index = nullptr;
};

// Global because the exported routines are plain functions with no context argument; SetUp puts it
// back to a passing library.
FakeLibrary fake;

int32_t fake_check()
{
    ++fake.checks;
    return fake.answer;
}
// These bodies stay empty because the tests compare only the addresses held in the hooks.
void fake_vec(const FloatVec*, FloatVec*, int32_t) {}
void fake_vectrans(const FloatVec*) {}
void fake_scale(float, float, float) {}
void fake_rot(float) {}
void fake_init(Matrix* base, int32_t* index)
{
    ++fake.initcalls;
    fake.base = base;
    fake.index = index;
}

// The export table holds untyped pointers, so routines of differing signatures all go through this
// cast.
template <typename Routine>
void* address(Routine routine)
{
    return reinterpret_cast<void*>(routine);
}

// Everything the other program's library offers; "FMatRotZ" is missing.
const HostModuleExport exports[] = {
    {"AMDCPUID", address(fake_check)},
    {"FVecMul", address(fake_vec)},
    {"FVecMulZonly", address(fake_vec)},
    {"FVecMulTrans", address(fake_vec)},
    {"FVecTrans", address(fake_vectrans)},
    {"FMatScale", address(fake_scale)},
    {"FMatRotX", address(fake_rot)},
    {"FMatRotY", address(fake_rot)},
    {"FLMatRotX", address(fake_rot)},
    {"InitDll", address(fake_init)},
    {nullptr, nullptr},
};

// The library is looked for once and the outcome remembered, so it is reset before each test.
// TearDown unregisters the module before its own reset, leaving neither the module nor hooks into
// it for the next test.
class SoftMathLibraryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        fake = FakeLibrary{};
        MTX_resetlibrary();
    }
    void TearDown() override
    {
        HOST_unregistermodule("PELMATH");
        MTX_resetlibrary();
    }
    // Passes only when all nine matrix hooks and the light hook hold the program's own routines.
    static void expect_builtin()
    {
        EXPECT_EQ(MTX_hooks.FVecMul, MTX_fvecmul);
        EXPECT_EQ(MTX_hooks.FVecMulZonly, MTX_fvecmulzonly);
        EXPECT_EQ(MTX_hooks.FVecMulTrans, MTX_fvecmultrans);
        EXPECT_EQ(MTX_hooks.FVecTrans, MTX_fvectrans);
        EXPECT_EQ(MTX_hooks.FMatScale, MTX_fmatscale);
        EXPECT_EQ(MTX_hooks.FMatRotX, MTX_fmatrotx);
        EXPECT_EQ(MTX_hooks.FMatRotY, MTX_fmatroty);
        EXPECT_EQ(MTX_hooks.FMatRotZ, MTX_fmatrotz);
        EXPECT_EQ(MTX_hooks.AMDCPUID, MTX_amdcpuid);
        EXPECT_EQ(MTX_lighthooks.FLMatRotX, MTX_flmatrotx);
    }
};

TEST_F(SoftMathLibraryTest, WithoutTheLibraryLaterFramesDoNotLookAgain)
{
    // This frame uses up the single look while no module is registered.
    MTX_beginframe();
    // A library that turns up later is never looked at.
    HOST_registermodule("PELMATH", exports);
    for (int i = 0; i < 3; ++i)
        MTX_beginframe();
    MTX_beginlightframe();
    EXPECT_EQ(fake.checks, 0);
    EXPECT_EQ(fake.initcalls, 0);
    expect_builtin();
    EXPECT_EQ(MTX_level(), 0);
}

TEST_F(SoftMathLibraryTest, ALibraryThatPassesFillsTheSevenSlotsItHasAndIsToldWhereTheStackIs)
{
    HOST_registermodule("PELMATH", exports);
    MTX_beginframe();
    MTX_beginlightframe();
    EXPECT_EQ(fake.checks, 1);
    EXPECT_EQ(MTX_hooks.AMDCPUID, fake_check);
    EXPECT_EQ(MTX_hooks.FVecMul, fake_vec);
    EXPECT_EQ(MTX_hooks.FVecMulTrans, fake_vec);
    EXPECT_EQ(MTX_hooks.FVecTrans, fake_vectrans);
    EXPECT_EQ(MTX_hooks.FMatScale, fake_scale);
    EXPECT_EQ(MTX_hooks.FMatRotX, fake_rot);
    EXPECT_EQ(MTX_hooks.FMatRotY, fake_rot);
    // Not exported: the built-in routine stays; never replaced here.
    EXPECT_EQ(MTX_hooks.FMatRotZ, MTX_fmatrotz);
    // The library exports this name and FLMatRotX too, yet both hooks keep the built-in routines.
    EXPECT_EQ(MTX_hooks.FVecMulZonly, MTX_fvecmulzonly);
    EXPECT_EQ(MTX_lighthooks.FLMatRotX, MTX_flmatrotx);
    EXPECT_EQ(fake.initcalls, 1);
    MTX_beginframe();
    EXPECT_EQ(fake.checks, 1);
    // The start routine runs again on the second frame, while the check is not repeated.
    EXPECT_EQ(fake.initcalls, 2);
    // The index is read through the stored pointer now, after both frames, so base and index must
    // still lead to the current top of the stack.
    EXPECT_EQ(&fake.base[*fake.index], MTX_top());
}

TEST_F(SoftMathLibraryTest, ALibraryWhoseCheckAnswersZeroIsReleasedAndTheBuiltInsStay)
{
    // Set after SetUp's reset and before the first frame, which is when the check is asked.
    fake.answer = 0;
    HOST_registermodule("PELMATH", exports);
    for (int i = 0; i < 3; ++i)
        MTX_beginframe();
    // Three frames make one check: a refusal is remembered just as a pass is.
    EXPECT_EQ(fake.checks, 1);
    EXPECT_EQ(fake.initcalls, 0);
    expect_builtin();
}

} // namespace
