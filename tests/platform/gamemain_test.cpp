// Game main as a whole program run: the start-up and shutdown orders, the
// heap size by memory, the fatal starts, and the mode loop's hand-overs.
#include "apprun.h"

#include "frontend/frontend.h"
#include "platform/gamemain.h"
#include "scene/frame.h"

namespace {

using Entries = std::vector<std::string>;

// One splash screen as the placeholders see it: eight pictures in two rows of
// four over a 640 x 480 display.
Entries splash(int first, bool hookfirst)
{
    Entries out = {"VIEW_init(640,480)",    "VIEW_setbackground(root,0,0,0)", "VIEW_create(4,5)",
                   "VIEW_setposition(0,0)", "VIEW_setsize(640,480)",          "OBJ_settypetable(front end)",
                   "OBJ_createlayer(0,0)",  "VIEW_setdisplaylayer",           "PIC_openarchive(pix01.dat,2124)",
                   "FE_preloadteampics(1)"};
    for (int k = 0; k < 8; k++)
        out.push_back("OBJ_create(picture " + std::to_string(first + k) + " at " + std::to_string(k % 4 * 160) + "," +
                      std::to_string(k / 4 * 240) + ")");
    if (hookfirst) out.push_back("DISP_hook(0)");
    out.push_back("DISP_hook(0)");
    out.insert(out.end(), 8, "OBJ_destroy");
    out.insert(out.end(), {"PIC_closearchive", "OBJ_shutdown", "VIEW_destroy", "VIEW_shutdown"});
    return out;
}

Entries startup()
{
    Entries out = {"DISP_start",
                   "[heap]",
                   "[running]",
                   "SND_probe",
                   "[timer]",
                   "DISC_init(30,1,12,12)",
                   "DISC_createlist(30)",
                   "DISC_addroot()",
                   "DISC_listaddroot(0,0)",
                   "DISC_addroot(rosters\\)",
                   "DISC_listaddroot(0,1)",
                   "FE_stubhook",
                   "ARC_init(32)"};
    for (const Entries& part : {splash(142, false), splash(134, true)})
        out.insert(out.end(), part.begin(), part.end());
    out.insert(out.end(),
               {"SAVE_openstore(KV98,32)", "SAVE_createimage(SEAS)", "SAVE_createimage(AREC)", "SAVE_createimage(SVGM)",
                "SAVE_createimage(IRSV)", "SAVE_createimage(CTEM)", "PROF_loadall", "UI_setmenuflags(22)", "CTRL_init",
                "CTRL_setpressmask(0xC080000)", "ARC_init(32)", "SAVE_loadsettingsfile", "FE_stubpassint(0)"});
    return out;
}

const Entries SHUTDOWN = {"SAVE_savesettingsfile", "FE_stubhook", "DISC_shutdown", "DISP_shutdown"};

// After a placeholder entry, marks the services built for real that have come
// up by then.
std::function<void(const std::string&)> statemarks()
{
    struct Seen {
        bool heap = false, running = false, timer = false;
    };
    auto seen = std::make_shared<Seen>();
    return [seen](const std::string&) {
        HeapStats stats;
        auto mark = [](bool& seen, bool now, const char* name) {
            if (seen || !now) return;
            seen = true;
            PENDING_mark(name);
        };
        mark(seen->heap, MEM_stats(&stats), "[heap]");
        mark(seen->running, AppState == APP_RUNNING, "[running]");
        mark(seen->timer, TICK_rate == GAME_TICKRATE, "[timer]");
    };
}

} // namespace

class GameMainTest : public AppRunTest {};

// A 20-frame run: eight frames of splash screens, twelve of the front end,
// then shutdown in order and a clean exit.
TEST_F(GameMainTest, StartsUpAndShutsDownInOrder)
{
    ASSERT_EQ(run(20, statemarks()), 0);

    Entries expected = startup();
    expected.insert(expected.end(), 12, "FE_mode(0)");
    expected.insert(expected.end(), SHUTDOWN.begin(), SHUTDOWN.end());
    EXPECT_EQ(trace, expected);

    HeapStats stats;
    EXPECT_FALSE(MEM_stats(&stats)) << "heap 0 outlived the run";
    EXPECT_EQ(TICK_rate, 0u) << "the tick timer outlived the run";
    EXPECT_EQ(AppState, APP_QUIT);
    EXPECT_EQ(APP_gamethreadid(), 0u);
    EXPECT_EQ(HOST_mainwindow(), nullptr);
}

// Without a frame limit the front end's placeholder ends the run by leaving
// no next mode.
TEST_F(GameMainTest, AnEmptyModeSlotEndsTheRun)
{
    ASSERT_EQ(run(0), 0);
    EXPECT_EQ(count("FE_mode(0)"), 300u);
    EXPECT_EQ(slice("SAVE_savesettingsfile"), SHUTDOWN);
}

TEST_F(GameMainTest, HeapSizeFollowsPhysicalMemory)
{
    struct Case {
        uint64_t memory;
        uint32_t heap;
    };
    for (Case c : {Case{GAME_LARGEMEMORY, MEM_LARGE_SIZE}, Case{GAME_LARGEMEMORY - 1, MEM_DEFAULT_SIZE},
                   Case{512ull << 20, MEM_LARGE_SIZE}, Case{16u << 20, MEM_DEFAULT_SIZE}}) {
        SCOPED_TRACE(c.memory);
        HOST_setphysicalmemory(c.memory);
        uint32_t arena = 0;
        ASSERT_EQ(run(1, at("DISP_start",
                            [&arena] {
                                HeapStats stats;
                                if (MEM_stats(&stats)) arena = stats.arena;
                            })),
                  0);
        EXPECT_EQ(MEM_config.size, c.heap);
        EXPECT_LE(arena, c.heap);
        EXPECT_GT(arena, c.heap - 0x100000) << "heap 0 was not made with the configured size";
    }
}

// A display or a timer that refuses ends the start-up with its fatal text:
// the box, no further start-up and no shutdown, and the window thread ends
// the program with exit code 1.
TEST_F(GameMainTest, RefusedDisplayOrTimerIsFatal)
{
    struct Case {
        const char* what;
        bool display, timer;
        const char* text;
        const char* last; // the last placeholder reached before the fatal error
    };
    for (Case c : {Case{"display", true, false, "Unable to Initialize Hardware.\n", "DISP_start"},
                   Case{"timer", false, true, "MM Timer failed - try restarting.\n", "DISP_start"}}) {
        SCOPED_TRACE(c.what);
        DISP_refusestart = c.display;
        HOST_timefailsetevent(c.timer);
        EXPECT_EQ(run(0), 1);
        EXPECT_EQ(HOST_msgboxtaken(), std::vector<std::string>{std::string("Fatal Error: ") + c.text});
        ASSERT_FALSE(trace.empty());
        EXPECT_EQ(trace.back(), c.last);
        EXPECT_EQ(count("SND_probe"), 0u);
        EXPECT_EQ(count("DISP_shutdown"), 0u);
        EXPECT_EQ(AppState, APP_QUIT);
        EXPECT_EQ(APP_gamethreadid(), 0u);
        DISP_refusestart = false;
        HOST_timefailsetevent(false);
        TASK_shutdown();
        MEM_destroy();
    }
}

// A mode that clears the mode slot still gets that frame's task run; then the
// loop ends and shutdown follows.
TEST_F(GameMainTest, ClearedModeSlotEndsTheLoopAfterTheTaskRun)
{
    static int calls;
    calls = 0;
    auto task = [](Task*) { PENDING_mark("task"); };
    static TaskRoutine taskroutine;
    taskroutine = task;
    ModeRoutine mode = [](int32_t slots) -> intptr_t {
        int n = ++calls;
        PENDING_mark("mode " + std::to_string(n) + " with " + std::to_string(slots));
        VIEW_frameticks = 1;
        TASK_tick();
        if (n == 1) TASK_add(taskroutine, 1, 0);
        if (n == 3) GAME_moderecord.mode = nullptr;
        return 0;
    };
    ASSERT_EQ(run(0, at("FE_mode", [mode] { GAME_moderecord.mode = mode; })), 0);
    Entries expected = {"mode 1 with 0", "mode 2 with 0", "task", "mode 3 with 0", "task"};
    expected.insert(expected.end(), SHUTDOWN.begin(), SHUTDOWN.end());
    EXPECT_EQ(slice("mode 1 with 0"), expected);
}

// AppState 5 after a mode call puts the front-end mode back before the next
// frame; the front end then runs as usual.
TEST_F(GameMainTest, ReturnToFrontEndReinstallsTheFrontEndMode)
{
    ModeRoutine mode = [](int32_t) -> intptr_t {
        PENDING_mark("other mode");
        AppState = APP_BACKTOFRONTEND;
        return 0;
    };
    // Frames 1-8 are the splash screens, 9-12 the front end's.
    ASSERT_EQ(run(12, at("FE_mode", [mode] { GAME_moderecord.mode = mode; })), 0);
    EXPECT_EQ(slice("FE_mode(0)", "SAVE_savesettingsfile"),
              (Entries{"FE_mode(0)", "other mode", "FE_mode(0)", "FE_mode(0)", "FE_mode(0)"}));
    EXPECT_EQ(AppState, APP_QUIT);
}

// The end of a loading transition: the argument list gets its -1 terminator
// (at slot 0 for an empty list), the count is reset, the front end's hook sees
// slots 0-3 and the waiting mode is installed.
TEST(LoadFinishMode, EndsTheArgumentListAndInstallsTheNextMode)
{
    ModeRoutine next = [](int32_t) -> intptr_t { return 0; };
    struct Case {
        int32_t count;
        Entries hooks;
    };
    for (Case c : {Case{0, {"FE_stubpassint(-1)", "FE_stubpassint(11)", "FE_stubpassint(12)", "FE_stubpassint(13)"}},
                   Case{3, {"FE_stubpassint(10)", "FE_stubpassint(11)", "FE_stubpassint(12)", "FE_stubpassint(-1)"}},
                   Case{8, {"FE_stubpassint(10)", "FE_stubpassint(11)", "FE_stubpassint(12)", "FE_stubpassint(13)"}}}) {
        SCOPED_TRACE(c.count);
        ModeRecord& modes = GAME_moderecord;
        for (int32_t i = 0; i < 9; i++)
            modes.args[i] = 10 + i;
        modes.count = c.count;
        modes.mode = LOAD_finishmode;
        modes.next = next;
        PENDING_record();
        EXPECT_EQ(LOAD_finishmode(2), reinterpret_cast<intptr_t>(next));
        Entries expected = {"LOAD_capture(2)"};
        expected.insert(expected.end(), c.hooks.begin(), c.hooks.end());
        EXPECT_EQ(PENDING_taken(), expected);
        EXPECT_EQ(modes.args[c.count], -1);
        EXPECT_EQ(modes.count, 0);
        EXPECT_EQ(modes.mode, next);
    }
    GAME_moderecord = {};
}
