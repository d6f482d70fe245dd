// Runs the whole program in the test process: WinMain on the test's thread as
// the window thread, the game thread behind it, under the virtual clock, in a
// program folder of its own, with the placeholder calls recorded.
#pragma once

#include "frontend/femode.h"
#include "frontend/frontend.h"
#include "graphics/display.h"
#include "graphics/object.h"
#include "graphics/render.h"
#include "host/clock.h"
#include "host/memory.h"
#include "host/mmtimer.h"
#include "host/settings.h"
#include "host/thread.h"
#include "host/window.h"
#include "input/ctrl.h"
#include "platform/app.h"
#include "platform/app/gamemain.h"
#include "platform/app/loading.h"
#include "platform/app/winmain.h"
#include "platform/heap.h"
#include "platform/task.h"
#include "platform/thrd.h"
#include "platform/tick.h"
#include "scene/frame.h"
#include "scene/view.h"
#include "scene/viewint.h"
#include "support/program_folder.h"
#include "support/trace.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// The loading screen's pause steps go into the call record beside the
// placeholders, so the handshake's order shows there.
inline void noteloadingstep(const char* step)
{
    PENDING_note("%s", step);
}

// The front end these runs stand on: each call is one frame noted as
// "FE_mode(slots)" (back in the front end when asked), and after 300 of them
// no next mode is left, which ends the run.  Game main is under test here,
// not the front end's screens.
inline uint32_t apprunframes = 0;
constexpr uint32_t APPRUN_FRONTENDFRAMES = 300;

inline intptr_t apprunfrontend(int32_t slots)
{
    PENDING_note("FE_mode(%d)", slots);
    if (AppState == APP_BACKTOFRONTEND) AppState = APP_RUNNING;
    TASK_tick();
    VIEW_renderframe();
    if (++apprunframes >= APPRUN_FRONTENDFRAMES) {
        apprunframes = 0;
        GAME_moderecord.mode = nullptr;
    }
    return 0;
}

// The splash screens' preloader, noted as "FE_preloadteampics(archive)".
inline void apprunpreload(ArchiveHandle archive)
{
    PENDING_note("FE_preloadteampics(%u)", archive);
    FE_preloadteampics(archive);
}

// The run of either program: AppRunTest below for pigskin3d, a fixture of
// pigskinsw's tests for it; each takes its own display down.
class AppRunBase : public ::testing::Test {
protected:
    void SetUp() override
    {
        wasvirtual = HOST_clockisvirtual();
        saved = HOST_settings();
        workdir = std::filesystem::current_path();
        // Every run of the test starts in the same program folder: a fresh one,
        // or the one a derived fixture has set (given the start-up's archives).
        if (saved.home.empty()) {
            programfolder = support::make_program_folder("app");
        } else {
            programfolder = saved.home;
            support::fill_program_folder(programfolder);
        }
        HOST_clocksetvirtual(true, 1000);
        HOST_msgboxtaken();
        // The test's own thread, not the game thread, is the first user of the
        // thread layer in this test program (its tests rely on that).
        THRD_iscurrent(nullptr);
        LOAD_stephook = noteloadingstep;
        GAME_frontend = apprunfrontend;
        GAME_splashpreload = apprunpreload;
    }

    void TearDown() override
    {
        endrun();
        LOAD_stephook = nullptr;
        GAME_frontend = FE_mode;
        GAME_splashpreload = FE_preloadteampics;
        HOST_setsettings(saved);
        HOST_clocksetvirtual(wasvirtual, 0);
        // The program makes its folder the current directory.
        std::filesystem::current_path(workdir);
    }

    // Runs the program to its end with PIGSKIN_FRAMES = frames (0: no limit);
    // the observer runs on the noting thread after each placeholder call.
    int run(uint32_t frames, std::function<void(const std::string&)> observer = nullptr)
    {
        HostSettings settings = saved;
        settings.home = programfolder.string();
        settings.frames = frames;
        settings.virtual_clock = true;
        if (adjust) adjust(settings);
        HOST_setsettings(settings);
        // What an earlier run in this process left behind.
        GAME_moderecord = {};
        CTRL_started = 0;
        apprunframes = 0;
        PENDING_record(std::move(observer));
        int code = WinMain(nullptr, nullptr, "", APP_SW_SHOWDEFAULT);
        trace = PENDING_taken();
        return code;
    }

    // Takes down what a run that ended through a fatal error left up (the
    // services shutdown would have stopped), and the test's switches.
    void endrun()
    {
        PENDING_taken();
        FE_freeteampics();
        HOST_timefailsetevent(false);
        HOST_threadfailcreate(0);
        HOST_setphysicalmemory(0);
        // The display lists a fatal end left up live in the heap: they go
        // while it stands, as the front end's end takes them down, so that
        // the next run's set-up finds none to let go.
        if (OBJ_typetable != nullptr) OBJ_shutdown();
        if (VIEW_pool != nullptr || VIEW_root.table != nullptr) VIEW_shutdown();
        stopdisplay();
        TASK_shutdown();
        MEM_destroy();
        TICK_stop();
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

    // The entries that start with one of the prefixes, in order.
    std::vector<std::string> only(std::initializer_list<const char*> prefixes) const
    {
        std::vector<std::string> out;
        for (const std::string& entry : trace)
            for (const char* prefix : prefixes)
                if (entry.rfind(prefix, 0) == 0) {
                    out.push_back(entry);
                    break;
                }
        return out;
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

    // Takes the program's display down after a run that did not.
    virtual void stopdisplay() = 0;

    std::vector<std::string> trace;
    std::filesystem::path programfolder;
    // Changes the settings of each run (a derived fixture's own settings).
    std::function<void(HostSettings&)> adjust;

private:
    bool wasvirtual = false;
    HostSettings saved;
    std::filesystem::path workdir;
};

// pigskin3d's run.
class AppRunTest : public AppRunBase {
protected:
    // The program's folder in the demo set: the set's own.
    static constexpr const char* HOMEFOLDER = "";

    void stopdisplay() override
    {
        DISP_refusestart = false;
        DISP_shutdown();
    }

    // Whether everything shutdown takes down is down.
    static bool shutdowndone()
    {
        HeapStats stats;
        return !MEM_stats(&stats) && TICK_rate == 0 && RENDER_device.state == RENDER_CLOSED;
    }
};
