// The math hook tables with a stand-in math library registered under the library's name.
#include "host/module.h"
#include "scene/matrix.h"

#include <gtest/gtest.h>

namespace {

// What the stand-in library saw.
struct FakeLibrary {
    int32_t answer = 1; // its processor check
    int checks = 0;
    int initcalls = 0;
    int lightinitcalls = 0;
    int transcalls = 0;
    // The library is handed the stack's base and the address of its level, so base[*index] is the
    // top matrix at the time of the call.
    Matrix* base = nullptr;
    int32_t* index = nullptr;
    Matrix* lightbase = nullptr;
    int32_t* lightindex = nullptr;
};

// Global because the hooks are plain functions with no context argument; SetUp clears it before
// each test.
FakeLibrary fake;

// Zero means the processor does not suit the library; tests set the answer before the first frame
// asks for it.
int32_t fake_check()
{
    ++fake.checks;
    return fake.answer;
}

void fake_vecmultrans(const FloatVec* src, FloatVec* dst, int32_t count)
{
    ++fake.transcalls;
    // The library must compute what the built-in routine computes; it finds the top through InitDll's words.
    const Matrix& top = fake.base[*fake.index];
    for (int32_t i = 0; i < count; ++i) {
        // The point is copied and the result gathered in r before dst is written, so src and dst
        // may be the same array.
        const float p[3] = {src[i].x, src[i].y, src[i].z};
        float r[3];
        for (int j = 0; j < 3; ++j)
            r[j] = p[0] * MTX_asfloat(top.w[j]) + p[1] * MTX_asfloat(top.w[3 + j]) + p[2] * MTX_asfloat(top.w[6 + j]) +
                   MTX_asfloat(top.w[9 + j]);
        dst[i] = {r[0], r[1], r[2]};
    }
}

// These two are never called; the tests just compare their addresses with the hook slots.
void fake_matrotx(float) {}
void fake_lightrotz(float) {}

// Keeps the address of the level, not its value, because pushes and pops change the level between
// two calls of this routine.
void fake_init(Matrix* base, int32_t* index)
{
    ++fake.initcalls;
    fake.base = base;
    fake.index = index;
}

void fake_lightinit(Matrix* base, int32_t* index)
{
    ++fake.lightinitcalls;
    fake.lightbase = base;
    fake.lightindex = index;
}

// Turns a routine of any signature into the untyped pointer that an export table holds.
template <typename Routine>
void* address(Routine routine)
{
    return reinterpret_cast<void*>(routine);
}

// A library without "FMatRotZ" and "FLMatRotX": those slots keep their built-in routines.
const HostModuleExport full_exports[] = {
    {"AMDCPUID", address(fake_check)},
    {"FVecMulTrans", address(fake_vecmultrans)},
    {"FMatRotX", address(fake_matrotx)},
    {"InitDll", address(fake_init)},
    {"FLMatRotZ", address(fake_lightrotz)},
    {"InitLDll", address(fake_lightinit)},
    {nullptr, nullptr},
};

// Exports a usable routine but no check, so nothing can approve the library.
const HostModuleExport no_check_exports[] = {
    {"FVecMulTrans", address(fake_vecmultrans)},
    {"InitDll", address(fake_init)},
    {nullptr, nullptr},
};

// Passes the check but offers no way to learn where the stacks are.
const HostModuleExport no_init_exports[] = {
    {"AMDCPUID", address(fake_check)},
    {"FVecMulTrans", address(fake_vecmultrans)},
    {nullptr, nullptr},
};

// Hooks, module registration and the record of what was tried are all global, so each test starts
// and ends with a library reset. TearDown unregisters the module first, which keeps it from being
// found by a later test.
class MathLibraryTest : public ::testing::Test {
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
    // Compares addresses, so a slot left pointing into a library fails even if its routine
    // computes the same values.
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
        EXPECT_EQ(MTX_lighthooks.FLMatRotY, MTX_flmatroty);
        EXPECT_EQ(MTX_lighthooks.FLMatRotZ, MTX_flmatrotz);
    }
    // The two stacks look for the library separately, so both must begin a frame before both hook
    // tables are settled.
    static void frame()
    {
        MTX_beginframe();
        MTX_beginlightframe();
    }
};

TEST_F(MathLibraryTest, WithoutTheLibraryTheBuiltInRoutinesStay)
{
    frame();
    frame();
    expect_builtin();
    // The built-in check answers zero.
    EXPECT_EQ(MTX_amdcpuid(), 0);
    EXPECT_EQ(MTX_level(), 0);
    EXPECT_EQ(MTX_lightlevel(), 0);
}

TEST_F(MathLibraryTest, ALibraryThatPassesItsCheckReplacesWhatItExports)
{
    HOST_registermodule("PELMATH", full_exports);
    frame();
    EXPECT_EQ(fake.checks, 2); // once for each stack
    EXPECT_EQ(MTX_hooks.AMDCPUID, fake_check);
    EXPECT_EQ(MTX_hooks.FVecMulTrans, fake_vecmultrans);
    EXPECT_EQ(MTX_hooks.FMatRotX, fake_matrotx);
    EXPECT_EQ(MTX_hooks.FMatRotZ, MTX_fmatrotz); // not exported: the built-in one stays
    EXPECT_EQ(MTX_hooks.FVecMul, MTX_fvecmul);
    EXPECT_EQ(MTX_lighthooks.FLMatRotZ, fake_lightrotz);
    EXPECT_EQ(MTX_lighthooks.FLMatRotX, MTX_flmatrotx);
    EXPECT_EQ(fake.initcalls, 1);
    EXPECT_EQ(fake.lightinitcalls, 1);

    // Every frame tells the library where the stacks are; the check is not asked again.
    frame();
    EXPECT_EQ(fake.checks, 2);
    EXPECT_EQ(fake.initcalls, 2);
    EXPECT_EQ(fake.lightinitcalls, 2);

    // The library finds the top matrix through the words InitDll gave it.
    MTX_push();
    const FixVec move = {0x10000, 0x20000, 0x30000};
    MTX_translate(&move);
    EXPECT_EQ(&fake.base[*fake.index], MTX_top());
    EXPECT_EQ(&fake.lightbase[*fake.lightindex], MTX_lighttop());
    // The words must hold float bits before a float routine reads them.
    MTX_tofloat();
    const FloatVec origin = {0, 0, 0};
    FloatVec out;
    // Transforming the origin leaves the translation alone: (1, 2, 3).
    MTX_hooks.FVecMulTrans(&origin, &out, 1);
    EXPECT_EQ(fake.transcalls, 1);
    EXPECT_FLOAT_EQ(out.x, 1.0f);
    EXPECT_FLOAT_EQ(out.z, 3.0f);
    MTX_pop();
}

TEST_F(MathLibraryTest, ALibraryWhoseCheckAnswersZeroIsReleasedAndNotTriedAgain)
{
    fake.answer = 0;
    HOST_registermodule("PELMATH", full_exports);
    MTX_beginframe();
    EXPECT_EQ(fake.checks, 1);
    expect_builtin();
    MTX_beginlightframe(); // the light stack makes its own single try
    EXPECT_EQ(fake.checks, 2);
    // Three more frames on both stacks would add six checks if a refusal were not remembered.
    for (int i = 0; i < 3; ++i)
        frame();
    EXPECT_EQ(fake.checks, 2);
    EXPECT_EQ(fake.initcalls, 0);
    EXPECT_EQ(fake.lightinitcalls, 0);
    expect_builtin();
}

TEST_F(MathLibraryTest, ALibraryWithoutAProcessorCheckIsNotUsed)
{
    HOST_registermodule("PELMATH", no_check_exports);
    frame();
    frame();
    // FVecMulTrans is exported, yet its slot stays built in.
    expect_builtin();
    EXPECT_EQ(fake.initcalls, 0);
}

TEST_F(MathLibraryTest, ALibraryWithoutInitDllIsUsedWithoutBeingTold)
{
    HOST_registermodule("PELMATH", no_init_exports);
    frame();
    frame();
    // Compared but not called: without InitDll the fake has no stack base, and the call would read
    // through a null pointer.
    EXPECT_EQ(MTX_hooks.FVecMulTrans, fake_vecmultrans);
    EXPECT_EQ(fake.initcalls, 0);
    // One check for each stack in the first frame, none in the second.
    EXPECT_EQ(fake.checks, 2);
}

TEST_F(MathLibraryTest, ResetPutsTheBuiltInRoutinesBack)
{
    HOST_registermodule("PELMATH", full_exports);
    frame();
    MTX_resetlibrary();
    expect_builtin();
    HOST_unregistermodule("PELMATH");
    // With the module gone, the search in this frame finds nothing and the slots keep what the
    // reset restored.
    frame();
    expect_builtin();
}

} // namespace
