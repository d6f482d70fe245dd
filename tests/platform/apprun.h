// Runs the whole program in the test process: WinMain on the test's thread as
// the window thread, the game thread behind it, under the virtual clock, with
// the placeholder calls recorded.
#pragma once

#include "graphics/display.h"
#include "host/clock.h"
#include "host/memory.h"
#include "host/mmtimer.h"
#include "host/settings.h"
#include "host/window.h"
#include "pending/trace.h"
#include "platform/app.h"
#include "platform/heap.h"
#include "platform/task.h"
#include "platform/thrd.h"
#include "platform/tick.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class AppRunTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        wasvirtual = HOST_clockisvirtual();
        saved = HOST_settings();
        HOST_clocksetvirtual(true, 1000);
        HOST_msgboxtaken();
        // The test's own thread, not the game thread, is the first user of the
        // thread layer in this test program (its tests rely on that).
        THRD_iscurrent(nullptr);
    }

    void TearDown() override
    {
        PENDING_taken();
        DISP_refusestart = false;
        HOST_timefailsetevent(false);
        HOST_setphysicalmemory(0);
        // A run that ended through a fatal error left the services up that
        // shutdown would have taken down.
        TASK_shutdown();
        MEM_destroy();
        TICK_stop();
        HOST_setsettings(saved);
        HOST_clocksetvirtual(wasvirtual, 0);
    }

    // Runs the program to its end with PIGSKIN_FRAMES = frames (0: no limit);
    // the observer runs on the noting thread after each placeholder call.
    int run(uint32_t frames, std::function<void(const std::string&)> observer = nullptr)
    {
        HostSettings settings = saved;
        settings.frames = frames;
        settings.virtual_clock = true;
        HOST_setsettings(settings);
        PENDING_record(std::move(observer));
        int code = WinMain(nullptr, nullptr, "", APP_SW_SHOWDEFAULT);
        trace = PENDING_taken();
        return code;
    }

    // Runs once, at the first entry that starts with prefix.
    static std::function<void(const std::string&)> at(const std::string& prefix, std::function<void()> action)
    {
        auto done = std::make_shared<bool>(false);
        return [prefix, action, done](const std::string& entry) {
            if (*done || entry.rfind(prefix, 0) != 0) return;
            *done = true;
            action();
        };
    }

    size_t count(const std::string& entry) const { return std::count(trace.begin(), trace.end(), entry); }

    // The entries from the first that equals from (included) to the first
    // that equals to (excluded), or to the end.
    std::vector<std::string> slice(const std::string& from, const std::string& to = "") const
    {
        auto begin = std::find(trace.begin(), trace.end(), from);
        auto end = to.empty() ? trace.end() : std::find(begin, trace.end(), to);
        return {begin, end};
    }

    static intptr_t send(uint32_t message, uintptr_t wparam = 0, intptr_t lparam = 0)
    {
        return HOST_windowsend(APP_window, message, wparam, lparam);
    }

    std::vector<std::string> trace;

private:
    bool wasvirtual = false;
    HostSettings saved;
};
