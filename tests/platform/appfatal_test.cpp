// A fatal error on the game thread while the loading screen shows: the
// loading thread draws through the display device, so it is held at its gate
// before the device is let go, and it stays held while the program ends.
#include "support/apprun.h"

#include "devdata/loaddata_writer.h"
#include "input/pointer.h"
#include "platform/app/loadint.h"
#include "support/support.h"

namespace {

class FatalWhileLoadingTest : public AppRunTest {
protected:
    void SetUp() override
    {
        AppRunTest::SetUp();
        support::write_file(programfolder / "loaddata.dat", devdata::make_loaddata(devdata::loaddata_entries()));
        devicerelease = APP_holds.displaysuspend;
        APP_holds.displaysuspend = notedrelease;
    }

    void TearDown() override
    {
        APP_holds.displaysuspend = devicerelease;
        // The held thread ends; the stop's return to the user's screen starts
        // the pointer again, which the heap's end must not outlive.
        if (LOAD_status().running) LOAD_stop();
        MOUSE_shutdown();
        AppRunTest::TearDown();
    }

    // Each release of the device notes whether the loading thread was held.
    static void notedrelease()
    {
        PENDING_mark(LOAD_status().suspended ? "device released, loading thread held"
                                             : "device released, loading thread free");
        devicerelease();
    }

    static inline void (*devicerelease)() = nullptr;
};

TEST_F(FatalWhileLoadingTest, TheLoadingThreadIsHeldBeforeTheDeviceGoesAndStaysHeld)
{
    ASSERT_EQ(run(0, at("FE_mode",
                        [] {
                            LOAD_start();
                            LOAD_step(); // the thread has something to draw
                            APP_fatal("The %s went missing.\n", "data");
                        })),
              1);
    EXPECT_EQ(HOST_msgboxtaken(), std::vector<std::string>{"Fatal Error: The data went missing.\n"});
    // The game thread and then the box's thread let the device go; the loading
    // thread is never let go again.
    const std::string held = "device released, loading thread held";
    EXPECT_EQ(only({"LOAD_", "device"}), (std::vector<std::string>{"LOAD_suspend", held, held}));
    LoadStatus status = LOAD_status();
    EXPECT_TRUE(status.running && status.suspended);
    EXPECT_TRUE(HOST_threadatgate(LOAD_screen.thread));
    EXPECT_EQ(APP_gamethreadid(), 0u);
}

} // namespace
