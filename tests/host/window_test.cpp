// Tests of the program window: sends run on the window thread before the
// sender goes on, posts keep their order, a waiting window thread wakes for
// them and for thread messages, injected events and the end of the window or its thread fail cleanly.
#include "host/clock.h"
#include "host/window.h"
#include "hosttest.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using hosttest::eventually;
using hosttest::TestThread;

constexpr uint32_t kTimes3 = HOST_WM_USER + 1; // answers wparam * 3
constexpr uint32_t kNote = HOST_WM_USER + 2;   // only recorded
constexpr uint32_t kLeave = HOST_WM_USER + 3;  // the window thread waits for event wparam, if any, and ends

struct Seen {
    uint32_t message;
    uintptr_t wparam;
    uint32_t thread;
};

std::mutex g_mutex;
std::vector<Seen> g_seen;
// How the window thread waits on an empty queue: 0 yields, else
// HOST_waitmessage with this bound.
std::atomic<uint32_t> g_waitms{0};

std::vector<Seen> seen_messages()
{
    std::lock_guard lock(g_mutex);
    return g_seen;
}

intptr_t test_wndproc(HostWindow* window, uint32_t message, uintptr_t wparam, intptr_t lparam)
{
    {
        std::lock_guard lock(g_mutex);
        g_seen.push_back(Seen{message, wparam, HOST_currentthreadid()});
    }
    switch (message) {
    case kTimes3:
        return static_cast<intptr_t>(wparam * 3);
    case HOST_WM_CLOSE:
        return HOST_defwindowproc(window, message, wparam, lparam);
    case HOST_WM_DESTROY:
        HOST_postquitmessage(0);
        return 0;
    default:
        return 0;
    }
}

// A window thread that makes the window and pumps until WM_QUIT or kLeave.
class WindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        {
            std::lock_guard lock(g_mutex);
            g_seen.clear();
        }
        created_ = HOST_eventcreate(true, false);
        leaving_ = HOST_eventcreate(true, false);
        thread_ = std::make_unique<TestThread>([this] {
            window_ = HOST_windowcreate("KorvakPC", "KorvakPC", 640, 480, test_wndproc);
            HOST_eventset(created_);
            HostMsg msg;
            for (;;) {
                if (!HOST_peekmessage(&msg)) {
                    if (uint32_t ms = g_waitms.load())
                        HOST_waitmessage(ms);
                    else
                        HOST_yield();
                    continue;
                }
                if (msg.message == HOST_WM_QUIT) return static_cast<uint32_t>(msg.wparam) + 100;
                if (msg.window == nullptr && msg.message == kNote) {
                    // A thread message: recorded as the procedure records.
                    std::lock_guard lock(g_mutex);
                    g_seen.push_back(Seen{kNote, msg.wparam, HOST_currentthreadid()});
                    continue;
                }
                if (msg.message == kLeave) {
                    HOST_eventset(leaving_);
                    if (msg.wparam) HOST_eventwait(reinterpret_cast<HostEvent*>(msg.wparam), HOST_INFINITE);
                    return 0u;
                }
                HOST_dispatchmessage(&msg);
            }
        });
        HOST_eventwait(created_, HOST_INFINITE);
        ASSERT_NE(window_.load(), nullptr);
    }
    void TearDown() override
    {
        HOST_windowpost(window_, kLeave, 0, 0);
        thread_.reset();
        HOST_eventclose(created_);
        HOST_eventclose(leaving_);
    }

    HostEvent* created_ = nullptr;
    HostEvent* leaving_ = nullptr;
    std::atomic<HostWindow*> window_{nullptr};
    std::unique_ptr<TestThread> thread_;
};

TEST_F(WindowTest, CreateSendsCreateOnTheWindowThread)
{
    EXPECT_EQ(HOST_mainwindow(), window_.load());
    std::vector<Seen> seen = seen_messages();
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen[0].message, HOST_WM_CREATE);
    EXPECT_EQ(seen[0].thread, thread_->id());
    // One program window: a second one is refused while this one lives.
    EXPECT_EQ(HOST_windowcreate("KorvakPC", "KorvakPC", 640, 480, test_wndproc), nullptr);
}

TEST_F(WindowTest, SendReturnsOnlyAfterTheProcedureRanOnTheWindowThread)
{
    // Several senders at once, each waiting for its own answer.
    std::vector<std::unique_ptr<TestThread>> senders;
    for (uint32_t s = 0; s < 4; ++s)
        senders.push_back(std::make_unique<TestThread>([this, s] {
            for (uint32_t i = 0; i < 25; ++i) {
                uintptr_t value = s * 1000 + i;
                if (HOST_windowsend(window_, kTimes3, value, 0) != static_cast<intptr_t>(value * 3)) return 1u;
                // The procedure ran, on the window thread, before the send returned.
                std::vector<Seen> seen = seen_messages();
                bool found = false;
                for (const Seen& entry : seen)
                    found |= entry.message == kTimes3 && entry.wparam == value && entry.thread == thread_->id();
                if (!found) return 2u;
            }
            return 0u;
        }));
    for (auto& sender : senders)
        EXPECT_EQ(sender->join(), 0u);
}

// A window thread that waits for its messages with a long bound.
class WaitingWindowTest : public WindowTest {
protected:
    void SetUp() override
    {
        g_waitms = 5000;
        WindowTest::SetUp();
    }
    void TearDown() override
    {
        WindowTest::TearDown();
        g_waitms = 0;
    }
};

// A post or a send ends the wait at once, and the wait never moves the
// virtual clock.
TEST_F(WaitingWindowTest, APostOrASendEndsTheWait)
{
    bool wasvirtual = HOST_clockisvirtual();
    HOST_clocksetvirtual(true, 1000);
    auto start = std::chrono::steady_clock::now();
    for (uintptr_t i = 0; i < 20; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2)); // the window thread waits again
        if (i % 2)
            ASSERT_EQ(HOST_windowsend(window_, kTimes3, i, 0), static_cast<intptr_t>(i * 3));
        else
            ASSERT_TRUE(HOST_windowpost(window_, kNote, i, 0));
    }
    ASSERT_TRUE(eventually([] {
        size_t notes = 0;
        for (const Seen& entry : seen_messages())
            notes += entry.message == kNote;
        return notes == 10;
    }));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2)) << "nothing waited out its bound";
    EXPECT_EQ(HOST_tickcount(), 1000u);
    HOST_clocksetvirtual(wasvirtual);
}

// A thread message posted to the window thread ends its wait as well.
TEST_F(WaitingWindowTest, AThreadMessageEndsTheWait)
{
    auto start = std::chrono::steady_clock::now();
    for (uintptr_t i = 0; i < 10; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2)); // the window thread waits again
        ASSERT_TRUE(HOST_threadpost(thread_->id(), kNote, i, 0));
    }
    ASSERT_TRUE(eventually([] {
        size_t notes = 0;
        for (const Seen& entry : seen_messages())
            notes += entry.message == kNote;
        return notes == 10;
    }));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2)) << "nothing waited out its bound";
}

TEST_F(WindowTest, PostsArriveInOrder)
{
    for (uintptr_t i = 0; i < 100; ++i)
        ASSERT_TRUE(HOST_windowpost(window_, kNote, i, 0));
    ASSERT_TRUE(HOST_windowpost(window_, kNote, 1000, 0));
    ASSERT_TRUE(eventually([] {
        std::vector<Seen> seen = seen_messages();
        return !seen.empty() && seen.back().wparam == 1000;
    }));
    std::vector<uintptr_t> order;
    for (const Seen& entry : seen_messages())
        if (entry.message == kNote) order.push_back(entry.wparam);
    ASSERT_EQ(order.size(), 101u);
    for (uintptr_t i = 0; i < 100; ++i)
        EXPECT_EQ(order[i], i);
}

TEST_F(WindowTest, InjectedActivationAndCloseComeThroughTheQueue)
{
    HOST_injectactivate(false);
    HOST_injectactivate(true);
    HOST_injectclose();
    EXPECT_EQ(thread_->join(), 100u); // WM_CLOSE -> destroy -> WM_DESTROY -> WM_QUIT(0)

    std::vector<std::pair<uint32_t, uintptr_t>> got;
    for (const Seen& entry : seen_messages())
        got.emplace_back(entry.message, entry.wparam);
    std::vector<std::pair<uint32_t, uintptr_t>> expected = {
        {HOST_WM_CREATE, 0},   {HOST_WM_ACTIVATEAPP, 0}, {HOST_WM_ACTIVATE, 0}, {HOST_WM_ACTIVATEAPP, 1},
        {HOST_WM_ACTIVATE, 1}, {HOST_WM_CLOSE, 0},       {HOST_WM_DESTROY, 0},
    };
    EXPECT_EQ(got, expected);

    // The destroyed window refuses everything, without a crash or a hang.
    EXPECT_EQ(HOST_mainwindow(), nullptr);
    EXPECT_FALSE(HOST_windowpost(window_, kNote, 0, 0));
    EXPECT_EQ(HOST_windowsend(window_, kTimes3, 1, 0), 0);
    HostMsg stale{window_, kTimes3, 1, 0};
    EXPECT_EQ(HOST_dispatchmessage(&stale), 0);
}

TEST_F(WindowTest, SendFailsOnceTheWindowThreadIsGone)
{
    // The window thread stops pumping and waits; a message sent meanwhile is
    // never served, and its sender is let go when the thread ends.
    HostEvent* release = HOST_eventcreate(true, false);
    HostEvent* sending = HOST_eventcreate(true, false);
    ASSERT_TRUE(HOST_windowpost(window_, kLeave, reinterpret_cast<uintptr_t>(release), 0));
    HOST_eventwait(leaving_, HOST_INFINITE);
    TestThread sender([&] {
        HOST_eventset(sending);
        return static_cast<uint32_t>(HOST_windowsend(window_, kTimes3, 7, 0));
    });
    HOST_eventwait(sending, HOST_INFINITE);
    HOST_eventset(release);
    EXPECT_EQ(thread_->join(), 0u);
    EXPECT_EQ(sender.join(), 0u);

    EXPECT_EQ(HOST_windowsend(window_, kTimes3, 7, 0), 0);
    EXPECT_FALSE(HOST_windowpost(window_, kNote, 0, 0));
    EXPECT_EQ(HOST_mainwindow(), nullptr);
    HOST_eventclose(release);
    HOST_eventclose(sending);
}

TEST(Window, QuitAndThreadMessagesOfOtherThreadsStayTheirs)
{
    HOST_postquitmessage(3);
    HostMsg msg;
    ASSERT_TRUE(HOST_peekmessage(&msg));
    EXPECT_EQ(msg.window, nullptr);
    EXPECT_EQ(msg.message, HOST_WM_QUIT);
    EXPECT_EQ(msg.wparam, 3u);
    EXPECT_EQ(HOST_dispatchmessage(&msg), 0);
    EXPECT_FALSE(HOST_peekmessage(&msg));
}

TEST(Window, CursorCountsAndScreenSize)
{
    int base = HOST_showcursor(true) - 1;
    EXPECT_EQ(HOST_showcursor(false), base);
    EXPECT_EQ(HOST_showcursor(false), base - 1);
    EXPECT_EQ(HOST_showcursor(true), base);
    int width = 0, height = 0;
    HOST_screensize(&width, &height);
    EXPECT_GT(width, 0);
    EXPECT_GT(height, 0);
}

} // namespace
