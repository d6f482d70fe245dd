// A fatal error on the game thread while the loading screen shows: the
// loading thread draws through the display device, so it is held at its gate
// before the device is let go, and it stays held while the program ends.  And
// one while the front end's display lists are up, which a fatal end leaves.
#include "support/apprun.h"

#include "devdata/loaddata_writer.h"
#include "graphics/object.h"
#include "graphics/picture.h"
#include "input/pointer.h"
#include "platform/app/loadint.h"
#include "scene/view.h"
#include "scene/viewint.h"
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

// The game thread ends at a fatal error without taking down the viewports
// and display layers it had up: they live in the heap, and the run's end
// takes them down while that stands.  The next run in the process then sets
// up its own (its splash screens) from nothing and ends as usual.
TEST_F(AppRunTest, ARunEndedByAFatalErrorLeavesNoDisplayListsForTheNext)
{
    ASSERT_EQ(run(0, at("FE_mode",
                        [] {
                            static constexpr ViewportInit views = {640, 480, 16, 7, 0, 0, 600, 0};
                            VIEW_init(&views);
                            VIEW_create(4, 5);
                            OBJ_settypetable(&OBJ_fetypetable);
                            OBJ_createlayer(0, PIC_TYPE, nullptr);
                            APP_fatal("The %s went missing.\n", "data");
                        })),
              1);
    EXPECT_EQ(HOST_msgboxtaken(), std::vector<std::string>{"Fatal Error: The data went missing.\n"});
    ASSERT_NE(VIEW_pool, nullptr);
    ASSERT_NE(OBJ_layers, nullptr);
    endrun();
    EXPECT_EQ(VIEW_pool, nullptr);
    EXPECT_EQ(VIEW_root.next, nullptr);
    EXPECT_EQ(OBJ_typetable, nullptr);
    EXPECT_EQ(OBJ_layers, nullptr);
    EXPECT_EQ(run(12), 0);
    EXPECT_TRUE(shutdowndone());
}

} // namespace
