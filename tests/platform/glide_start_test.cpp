// The Glide library at program start: WinMain loads it and nothing opens it;
// forced open on a run's game thread, its mode is set through the real window
// thread's window procedure.
#include "graphics/glide.h"
#include "support/apprun.h"

namespace {

// GLIDE_library and GLIDE_board are globals that outlive a test, so each test starts by clearing
// both and the host's Glide state. Teardown resets the Glide side before the base fixture takes
// the run apart.
class GlideStart : public AppRunTest {
protected:
    void SetUp() override
    {
        AppRunTest::SetUp();
        HOST_glidereset();
        GLIDE_library = {};
        GLIDE_board = {};
    }
    void TearDown() override
    {
        HOST_glidereset();
        GLIDE_board = {};
        AppRunTest::TearDown();
    }
};

TEST_F(GlideStart, ARunLoadsTheLibraryAndNeverOpensIt)
{
    ASSERT_EQ(run(1), 0);
    EXPECT_EQ(GLIDE_library.loaded, 1u);
    EXPECT_NE(GLIDE_library.module, nullptr);
    EXPECT_TRUE(HOST_glidecalls().empty()) << "not even the boards are asked for";
    EXPECT_EQ(RENDER_device.index, RENDER_BACKEND_D3D) << "display start chose Direct3D";
}

TEST_F(GlideStart, SetModeIsServedByTheWindowThread)
{
    uint32_t opened = 0;
    uint32_t result = 0;
    int32_t resolution = -1;
    bool windowopen = false;
    // The lambda runs inside the run, so it only records results; the expectations follow once run
    // has returned.
    ASSERT_EQ(run(0, at("FE_mode",
                        [&] {
                            // The machine needs its one board before GLIDE_open, whose result is
                            // expected to be 1.
                            HostGlideMachine machine;
                            machine.boards.push_back(HostGlideBoard{});
                            HOST_glidesetmachine(machine);
                            opened = GLIDE_open();
                            DisplayModeRequest request = {1, 800, 600, 16};
                            result = GLIDE_setmode(&request);
                            // Asked before GLIDE_close, while the window should still be open.
                            windowopen = HOST_glidewindowopen(&resolution);
                            GLIDE_close();
                            // Ends the run from within the hook.
                            AppState = APP_QUIT;
                        })),
              0);
    EXPECT_EQ(opened, 1u);
    EXPECT_EQ(result, 1u);
    EXPECT_TRUE(windowopen);
    // The 800 by 600 request arrives as resolution 8; the initial -1 would show that nothing was
    // written.
    EXPECT_EQ(resolution, 8);
}

} // namespace
