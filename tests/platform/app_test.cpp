// The application shell under a running program: the AppState transitions of
// the window procedure, the pause handshake with the game thread, the error
// box, and a fatal error without a window.
#include "support/apprun.h"

#include "sound/engine.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace {

using Entries = std::vector<std::string>;

class AppTest : public AppRunTest {};

struct Step {
    const char* what;
    int32_t before; // AppState set first; -1 keeps it
    uint32_t message;
    uintptr_t wparam;
    int32_t after;
    bool lockfree; // the pause lock after the message
};

// Each message is sent from the game thread, so the window thread has served
// it when the send returns.
const Step STEPS[] = {
    {"close while running asks", APP_RUNNING, HOST_WM_CLOSE, 0, APP_QUITREQUESTED, true},
    {"a second close changes nothing", -1, HOST_WM_CLOSE, 0, APP_QUITREQUESTED, true},
    {"a close while inactive changes nothing", APP_INACTIVE, HOST_WM_CLOSE, 0, APP_INACTIVE, true},
    {"deactivation takes the lock", APP_RUNNING, HOST_WM_ACTIVATE, 0, APP_INACTIVE, false},
    {"deactivating again", -1, HOST_WM_ACTIVATE, 0, APP_INACTIVE, false},
    {"one activation gives the lock back", -1, HOST_WM_ACTIVATE, 1, APP_RUNNING, true},
    {"activation without deactivation", -1, HOST_WM_ACTIVATE, 1, APP_RUNNING, true},
    {"activation sets running from any state", APP_BACKTOFRONTEND, HOST_WM_ACTIVATE, 1, APP_RUNNING, true},
    {"a quit request", APP_RUNNING, HOST_WM_CLOSE, 0, APP_QUITREQUESTED, true},
    {"deactivated with the request pending", -1, HOST_WM_ACTIVATE, 0x10000, APP_INACTIVE, false},
    {"reactivation loses the request", -1, HOST_WM_ACTIVATE, 0x20001, APP_RUNNING, true},
};

} // namespace

TEST_F(AppTest, WindowMessagesDriveTheAppState)
{
    struct Seen {
        int32_t state;
        bool lockfree;
    };
    std::vector<Seen> seen;
    bool alivebeforeclose = false;
    bool goneafterclose = false;
    ASSERT_EQ(run(0, at("FE_mode",
                        [&] {
                            for (const Step& step : STEPS) {
                                if (step.before >= 0) AppState = step.before;
                                send(step.message, step.wparam);
                                seen.push_back({AppState, APP_pauselockfree()});
                            }
                            // A close once the quit is decided ends the program
                            // through the window's destruction.
                            AppState = APP_QUIT;
                            alivebeforeclose = HOST_mainwindow() != nullptr;
                            send(HOST_WM_CLOSE);
                            goneafterclose = HOST_mainwindow() == nullptr;
                        })),
              0);
    ASSERT_EQ(seen.size(), std::size(STEPS));
    for (size_t i = 0; i < seen.size(); i++) {
        SCOPED_TRACE(STEPS[i].what);
        EXPECT_EQ(seen[i].state, STEPS[i].after);
        EXPECT_EQ(seen[i].lockfree, STEPS[i].lockfree);
    }
    EXPECT_TRUE(alivebeforeclose);
    EXPECT_TRUE(goneafterclose);
    // The game thread still left its loop and shut down.
    EXPECT_EQ(only({"FE_mode("}).size(), 1u);
    EXPECT_TRUE(shutdowndone());
}

// Messages that change nothing, the snapshot key, and the sound driver's stop
// (which takes its pause hook away).
TEST_F(AppTest, WindowProcedureServesItsMessages)
{
    std::vector<intptr_t> results;
    bool hookremoved = false;
    ASSERT_EQ(run(10, at("FE_mode",
                         [&] {
                             results.push_back(send(HOST_WM_SETCURSOR));
                             results.push_back(send(APP_WM_ERRORBOX, 0)); // no text: nothing
                             results.push_back(send(APP_WM_LOCALHOST, 0, 0x10000));
                             results.push_back(send(HOST_WM_SYSKEYDOWN, 'C'));
                             results.push_back(send(HOST_WM_SYSKEYDOWN, 'X'));
                             results.push_back(send(0x200)); // a mouse message
                             APP_pausehook = SND_pausehook;
                             results.push_back(send(APP_WM_SOUNDDRIVER, 0, 1));
                             hookremoved = APP_pausehook.load() == nullptr;
                         })),
              0);
    EXPECT_EQ(results, (std::vector<intptr_t>{1, 0, 0, 0, 0, 0, 0}));
    EXPECT_TRUE(hookremoved);
    EXPECT_TRUE(HOST_msgboxtaken().empty());
}

// A deactivation holds the game thread at its next pause check: the device
// and the sound driver are let go (hook 0), and only after the reactivation
// does the game take them back (hook 1, then the device) and go on.
TEST_F(AppTest, DeactivationHoldsTheGameThreadUntilReactivation)
{
    // Once the game thread is past the steps before the lock, a user comes
    // back a little later.  A game thread that did not wait would pass
    // "hook 1" before that.
    std::atomic<bool> atlock{false};
    std::thread reactivator([&atlock] {
        while (!atlock)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        PENDING_mark("reactivating");
        HOST_injectactivate(true);
    });
    AppPauseRoutine hook = [](int32_t resumed) {
        PENDING_mark((resumed ? "hook 1, device " : "hook 0, device ") + std::to_string(RENDER_device.state));
    };
    auto deactivate = at("FE_preloadteampics", [hook] {
        APP_pausehook = hook;
        send(HOST_WM_ACTIVATE, 0);
    });
    int code = run(12, [&](const std::string& entry) {
        deactivate(entry);
        if (entry == "LOAD_suspend") atlock = true;
        if (entry == "LOAD_resume") PENDING_mark("device " + std::to_string(RENDER_device.state));
    });
    atlock = true; // whatever happened, the helper ends
    reactivator.join();
    ASSERT_EQ(code, 0);
    const std::string released = std::to_string(RENDER_SUSPENDED);
    EXPECT_EQ(only({"hook", "LOAD_", "reactivating", "device"}),
              (Entries{"hook 0, device " + released, "LOAD_suspend", "reactivating", "hook 1, device " + released,
                       "LOAD_resume", "device " + std::to_string(RENDER_READY)}));
}

// The error box shows the sender's text and ends the program through the
// window's destruction; the game stops with it.
TEST_F(AppTest, ErrorBoxShowsItsTextAndEndsTheProgram)
{
    ASSERT_EQ(run(0, at("FE_mode",
                        [] {
                            std::string text = "THE DISC IS GONE";
                            send(APP_WM_ERRORBOX, reinterpret_cast<uintptr_t>(text.c_str()));
                            text.assign(text.size(), '?'); // the box kept its own copy
                        })),
              0);
    EXPECT_EQ(HOST_msgboxtaken(), std::vector<std::string>{"FYI Korvak PC: THE DISC IS GONE"});
    EXPECT_LT(only({"FE_mode("}).size(), 300u);
    EXPECT_TRUE(shutdowndone());
}

// A fatal error on a thread other than the game thread shows its box there
// and ends the program through the window; the game thread is told to quit
// and shuts down on its way out.
TEST_F(AppTest, FatalErrorOnAnotherThreadEndsTheProgram)
{
    // The game thread waits for the worker, so it sees the quit at its next
    // loop test.
    ASSERT_EQ(run(0, at("FE_mode", [] { std::thread([] { APP_fatal("Worker %d failed.\n", 7); }).join(); })), 1);
    EXPECT_EQ(HOST_msgboxtaken(), std::vector<std::string>{"Fatal Error: Worker 7 failed.\n"});
    EXPECT_EQ(only({"FE_mode("}).size(), 1u);
    EXPECT_TRUE(shutdowndone());
    EXPECT_EQ(APP_gamethreadid(), 0u);
}

// Without a window (before it exists, or in a program without one) a fatal
// error shows its box and ends the program at once.
TEST(AppFatal, WithoutWindowEndsAtOnce)
{
    std::string style = GTEST_FLAG_GET(death_test_style);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(APP_fatal("No %s today.\n", "window"), ::testing::ExitedWithCode(1), "Fatal Error\\] No window today.");
    GTEST_FLAG_SET(death_test_style, style);
}
