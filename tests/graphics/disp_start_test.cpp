// Display start and shutdown over the installed back end, mode changes that
// keep the requested size, the device identity, and the fatal starts.
#include "graphics/displaykind.h"
#include "input/ctrl.h"
#include "render_fixture.h"

#include <cstring>

namespace {

using namespace support;

class DispStartTest : public RenderTest {
protected:
    void TearDown() override
    {
        // The refusal switch is a global, so it is cleared even when a test left it set; otherwise
        // a later DISP_start would be refused too.
        DISP_refusestart = false;
        RenderTest::TearDown();
    }
};

TEST_F(DispStartTest, StartsAt640x480AndShutsDown)
{
    // Stale values go in first, so the checks below show that the start overwrote them: the width
    // goes from 1 to 640, the ticks from 77 to 0 and CTRL_started from 1 to 0.
    DISP_settings.width = 1;
    DISP_gameticks = 77;
    CTRL_started = 1;
    EXPECT_EQ(DISP_start(nullptr), 1u);
    EXPECT_EQ(DISP_kind, DISP_KIND_DIRECT3D);
    EXPECT_EQ(RENDER_device.state, RENDER_READY);
    EXPECT_EQ(RENDER_device.index, RENDER_BACKEND_D3D);
    EXPECT_EQ(DISP_width(), 640);
    EXPECT_EQ(DISP_height(), 480);
    EXPECT_EQ(DISP_settings.depth, 16);
    EXPECT_EQ(DISP_settings.present, 1u);
    EXPECT_EQ(DISP_settings.fixedmode, 0u);
    EXPECT_EQ(DISP_gameticks, 0u);
    EXPECT_EQ(CTRL_started, 0);
    EXPECT_EQ(trace(), (Entries{"TEX_startbackend"}));

    int32_t x, y, w, h;
    DISP_getrect(&x, &y, &w, &h);
    EXPECT_EQ(x | y, 0);
    EXPECT_EQ(w, 640);
    EXPECT_EQ(h, 480);
    EXPECT_EQ(DISP_present(), 1);
    EXPECT_EQ(DISP_hook(42), 42);
    EXPECT_EQ(DISP_modeavailable(800, 600, 16, 1), 1u);

    DISP_shutdown();
    EXPECT_EQ(RENDER_device.state, RENDER_CLOSED);
    EXPECT_EQ(trace(), (Entries{"TEX_releasebackend"}));
}

TEST_F(DispStartTest, AModeThatCannotBeSetKeepsItsSize)
{
    ASSERT_EQ(DISP_start(nullptr), 1u);
    // Refusing the texture back end stops the mode change partway: the new size is already stored,
    // but the state stays at RENDER_TEXTURES until a later DISP_setmode succeeds.
    TEX_refusebackend = true;
    EXPECT_EQ(DISP_setmode(1024, 768, 16), 0u);
    EXPECT_EQ(DISP_width(), 1024);
    EXPECT_EQ(DISP_height(), 768);
    EXPECT_EQ(RENDER_device.state, RENDER_TEXTURES);
    TEX_refusebackend = false;
    EXPECT_EQ(DISP_setmode(800, 600, 16), 1u);
    EXPECT_EQ(DISP_width(), 800);
    EXPECT_EQ(RENDER_device.request.width, 800u);
    EXPECT_EQ(RENDER_device.state, RENDER_READY);
}

TEST_F(DispStartTest, TheDeviceIdentityOfThePrimaryDriverIsNotSet)
{
    ASSERT_EQ(DISP_start(nullptr), 1u);
    DisplayGuid guid;
    // The filler makes every byte nonzero, so a result of 0 can only come from DISP_getdeviceguid
    // having overwritten it. Setting byte 15 alone then shows that the last byte counts as well.
    std::memset(guid.bytes, 0x5A, sizeof guid.bytes);
    DISP_getdeviceguid(&guid);
    EXPECT_EQ(DISP_guidisset(guid), 0u);
    guid.bytes[15] = 1;
    EXPECT_EQ(DISP_guidisset(guid), 1u);
}

using DispStartDeathTest = DispStartTest;

TEST_F(DispStartDeathTest, ARefusedBackEndOrFirstModeIsFatal)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    DISP_refusestart = true;
    EXPECT_EXIT(DISP_start(nullptr), testing::ExitedWithCode(1), "Unable to Initialize Hardware");
    // The exit happened in the child process, so this process still holds the flag. It must be
    // cleared for the second start to get as far as the refused mode.
    DISP_refusestart = false;
    TEX_refusebackend = true;
    EXPECT_EXIT(DISP_start(nullptr), testing::ExitedWithCode(1), "Unable to Initialize Display");
}

} // namespace
