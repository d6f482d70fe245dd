// Game main as a whole program run: the start-up and shutdown orders, the
// splash screens, the heap size by memory, the fatal starts, and the mode
// loop's hand-overs.
#include "support/apprun.h"

#include "frontend/frontend.h"
#include "frontend/menuctl.h"
#include "graphics/object.h"
#include "graphics/picture.h"
#include "platform/archive.h"
#include "scene/frame.h"
#include "support/profiles.h"
#include "support/support.h"

namespace {

using Entries = std::vector<std::string>;

// The last entry of a 2124-byte directory.
constexpr int32_t PIX_LASTENTRY = support::PIX01_DIRECTORY / 12 - 1;

// One step of the start-up or the shutdown.  While a placeholder stands in for
// the service, the step is seen as the call the placeholder notes; a service
// built for real is seen through the state it leaves, looked at after every
// noted call.  A real service without such a state cannot be seen here.
struct Step {
    const char* name;
    const char* entry; // the start of the noted call, or null
    int probe;         // a Watch probe, or NONE
};

// In the order of game main's own lists: marks first seen at the same call come in
// this order, since their order among themselves cannot be seen.
enum Probe {
    NONE = -1,
    HEAP,
    RUNNING,
    DISPLAY,
    TIMER,
    STORE,
    PROFILES,
    MENUFLAGS,
    INPUT,
    DISPLAYGONE,
    HEAPGONE,
    TIMERGONE,
    PROBES
};

const char* const PROBE_MARKS[PROBES] = {"[heap]",         "[running]",   "[display]",       "[timer]",
                                         "[store]",        "[profiles]",  "[menu flags 22]", "[input]",
                                         "[display gone]", "[heap gone]", "[timer gone]"};

// Game main's start-up and shutdown, in order.
const Step STARTUP[] = {
    {"heap 0", nullptr, HEAP},
    {"running", nullptr, RUNNING},
    {"palette table", "PAL_init", NONE},
    {"task list", "TASK_init", NONE},
    {"display", "DISP_start", DISPLAY},
    {"tick timer", nullptr, TIMER},
    {"sound probe", "SND_probe", NONE},
    {"file layers", "DISC_init", NONE},
    {"front-end start-up hook", "FE_stubhook", NONE},
    {"archive manager", "ARC_init", NONE},
    {"first splash screen", "FE_preloadteampics(", NONE},
    {"second splash screen", "FE_preloadteampics(", NONE},
    {"saved-data store", "SAVE_openstore", STORE},
    {"profiles", nullptr, PROFILES},
    {"menu flags", nullptr, MENUFLAGS},
    {"input", "CTRL_init", INPUT},
    {"press-only mask", "CTRL_setpressmask(0xC080000)", NONE},
    {"settings file", "SAVE_loadsettingsfile", NONE},
    {"its hook", "FE_stubpassint(0)", NONE},
    {"front-end mode", "FE_mode(", NONE},
};

const Step SHUTDOWN[] = {
    {"settings file", "SAVE_savesettingsfile", NONE},
    {"front-end shutdown hook", "FE_stubhook", NONE},
    {"disc file system", "DISC_shutdown", NONE},
    {"render core and input", "DISP_shutdown", DISPLAYGONE},
    {"palette table", "PAL_shutdown", NONE},
    {"heap 0", nullptr, HEAPGONE},
    {"tick timer", nullptr, TIMERGONE},
};

// Watches the program's state from the game thread: each probe is latched the
// first time it holds and marked before the noted call at which it was seen.
class Watch {
public:
    std::function<void(const std::string&)> observer()
    {
        return [this](const std::string&) { look(notes++); };
    }

    // The trace with the marks merged in, "[probe]" before the call at which
    // it was first seen; the marks seen after the run come last.
    Entries merged(const Entries& trace)
    {
        look(trace.size());
        Entries out;
        for (size_t i = 0; i <= trace.size(); i++) {
            for (int p = 0; p < PROBES; p++)
                if (seenat[p] == i) out.push_back(PROBE_MARKS[p]);
            if (i < trace.size()) out.push_back(trace[i]);
        }
        return out;
    }

private:
    static constexpr size_t UNSEEN = SIZE_MAX;

    void look(size_t at)
    {
        HeapStats stats;
        bool heap = MEM_stats(&stats);
        bool now[PROBES] = {heap,
                            AppState == APP_RUNNING,
                            RENDER_device.state == RENDER_READY,
                            TICK_rate == GAME_TICKRATE,
                            GAME_moderecord.storeopen == 1,
                            PROF_count() == 1,
                            UI_menuflags() == 22,
                            CTRL_started == 1,
                            seenat[DISPLAY] != UNSEEN && RENDER_device.state == RENDER_CLOSED,
                            seenat[HEAP] != UNSEEN && !heap,
                            seenat[TIMER] != UNSEEN && TICK_rate == 0};
        for (int p = 0; p < PROBES; p++)
            if (seenat[p] == UNSEEN && now[p]) seenat[p] = at;
    }

    size_t notes = 0;
    size_t seenat[PROBES] = {UNSEEN, UNSEEN, UNSEEN, UNSEEN, UNSEEN, UNSEEN, UNSEEN, UNSEEN, UNSEEN, UNSEEN, UNSEEN};
};

// Walks the steps through the merged trace in order; the problems found.
Entries checkorder(const Entries& merged, const std::vector<Step>& steps)
{
    auto matches = [](const Step& step, const std::string& item) {
        if (step.probe != NONE && item == PROBE_MARKS[step.probe]) return true;
        return step.entry && item.rfind(step.entry, 0) == 0;
    };
    Entries problems;
    size_t cursor = 0;
    for (const Step& step : steps) {
        auto from = [&](size_t start) {
            return std::find_if(merged.begin() + static_cast<ptrdiff_t>(start), merged.end(),
                                [&](const std::string& item) { return matches(step, item); });
        };
        auto found = from(cursor);
        if (found != merged.end()) {
            cursor = static_cast<size_t>(found - merged.begin()) + 1;
        } else if (from(0) != merged.end()) {
            problems.push_back(std::string(step.name) + ": out of order");
        } else if (step.probe != NONE) {
            problems.push_back(std::string(step.name) + ": never seen");
        }
    }
    return problems;
}

class GameMainTest : public AppRunTest {};

} // namespace

// A 20-frame run: eight frames of splash screens, twelve of the front end,
// then shutdown in order and a clean exit.
TEST_F(GameMainTest, StartsUpAndShutsDownInOrder)
{
    UI_setmenuflags(0); // seen when game main sets them
    // One profile file in the save folder: the store holds it after start-up.
    support::make_profiles({"WATCH"});
    support::write_file(programfolder / "save" / "WATCH.PRO0", support::profile_file(*PROF_get(0)));
    PROF_resetstore();
    Watch watch;
    ASSERT_EQ(run(20, watch.observer()), 0);
    Entries merged = watch.merged(trace);

    std::vector<Step> steps(std::begin(STARTUP), std::end(STARTUP));
    steps.insert(steps.end(), std::begin(SHUTDOWN), std::end(SHUTDOWN));
    EXPECT_EQ(checkorder(merged, steps), Entries{}) << ::testing::PrintToString(merged);
    EXPECT_EQ(only({"FE_mode("}).size(), 12u);
    EXPECT_TRUE(shutdowndone());
    EXPECT_EQ(AppState, APP_QUIT);
    EXPECT_EQ(APP_gamethreadid(), 0u);
    EXPECT_EQ(HOST_mainwindow(), nullptr);
}

// The checker itself: a step met before its predecessor, or a real service
// that never showed its state, is reported.
TEST(GameMainOrder, CheckerFindsDisorderAndMissingSteps)
{
    std::vector<Step> steps = {{"a", "A", NONE}, {"b", "B", NONE}, {"heap", nullptr, HEAP}, {"c", "C", NONE}};
    EXPECT_EQ(checkorder({"A", "[heap]", "B", "C"}, steps), Entries{"heap: out of order"});
    EXPECT_EQ(checkorder({"B", "A", "[heap]", "C"}, steps), Entries{"b: out of order"});
    EXPECT_EQ(checkorder({"A", "B", "C"}, steps), Entries{"heap: never seen"});
    EXPECT_EQ(checkorder({"A", "[heap]", "C"}, steps), Entries{}); // b is real and unseen
}

// Each splash screen opens "pix01.dat" as the picture archive and hands it to
// the team-select preloader, draws through one full-screen viewport on the
// front-end object types, and leaves nothing of this behind.  What its
// pictures show is the splash test's.
TEST_F(GameMainTest, SplashScreensOpenThePictureArchiveAndCloseItAgain)
{
    const uint32_t firstbytes = uint32_t(support::splash_entry(support::SPLASH_FIRST).size());
    Entries seen;
    auto look = [&](const std::string& entry) {
        if (entry.rfind("FE_preloadteampics(", 0) == 0) {
            ArchiveHandle handle = PIC_getarchive();
            const Viewport* view = VIEW_root.next;
            std::string text = entry == "FE_preloadteampics(" + std::to_string(handle) + ")" ? "preloader" : "?";
            if (ARC_findbyname("pix01.dat") == handle) text += " pix01";
            if (ARC_entrysize(handle, support::SPLASH_FIRST) == firstbytes) text += " pictures";
            if (ARC_entrysize(handle, PIX_LASTENTRY) == 0 && ARC_entrysize(handle, PIX_LASTENTRY + 1) == 0)
                text += " 177 entries";
            if (OBJ_typetable == &OBJ_fetypetable) text += " front-end types";
            if (view)
                text += " priority " + std::to_string(view->priority) + " at " + std::to_string(view->x) + "," +
                        std::to_string(view->y) + " size " + std::to_string(view->width) + "x" +
                        std::to_string(view->height) + (view->next ? " and more" : "");
            seen.push_back(text);
        } else if (seen.size() == 2) {
            // The first call noted after the second splash screen.
            seen.push_back(std::string("after: ") + (ARC_findbyname("pix01.dat") == ARC_NONE ? "closed" : "open") +
                           " selected " + std::to_string(PIC_getarchive()) + (VIEW_root.next ? " a viewport" : "") +
                           (OBJ_typetable ? " object types" : ""));
        }
    };
    ASSERT_EQ(run(20, look), 0);
    const std::string screen = "preloader pix01 pictures 177 entries front-end types priority 4 at 0,0 size 640x480";
    EXPECT_EQ(seen, (Entries{screen, screen, "after: closed selected 0"}));
    EXPECT_EQ(VIEW_root.next, nullptr) << "a splash viewport was left behind";
}

// Without a frame limit the front end's placeholder ends the run by leaving
// no next mode.
TEST_F(GameMainTest, AnEmptyModeSlotEndsTheRun)
{
    ASSERT_EQ(run(0), 0);
    EXPECT_EQ(only({"FE_mode("}).size(), 300u);
    EXPECT_TRUE(shutdowndone());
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
        ASSERT_EQ(run(1, at("FE_preloadteampics(",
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
// the box, nothing after the failed step and no shutdown, and the window
// thread ends the program with exit code 1.  The timer refuses for want of its
// multimedia timer or of its tick thread (the thread creation right after the
// display's start is refused).
TEST_F(GameMainTest, RefusedDisplayOrTimerIsFatal)
{
    struct Case {
        const char* what;
        bool display, timer, tickthread;
        const char* text;
        uint32_t devicestate; // the display as the failed start-up left it
    };
    void (*restart)() = DISP_hooks.controllersrestart;
    for (Case c : {Case{"display", true, false, false, "Unable to Initialize Hardware.\n", RENDER_CLOSED},
                   Case{"timer", false, true, false, "MM Timer failed - try restarting.\n", RENDER_READY},
                   Case{"tick thread", false, false, true, "MM Timer failed - try restarting.\n", RENDER_READY}}) {
        SCOPED_TRACE(c.what);
        DISP_refusestart = c.display;
        HOST_timefailsetevent(c.timer);
        DISP_hooks.controllersrestart = c.tickthread ? [] { HOST_threadfailcreate(1); } : restart;
        EXPECT_EQ(run(0), 1);
        DISP_hooks.controllersrestart = restart;
        EXPECT_EQ(HOST_msgboxtaken(), std::vector<std::string>{std::string("Fatal Error: ") + c.text});
        EXPECT_EQ(RENDER_device.state, c.devicestate);
        EXPECT_EQ(TICK_rate, 0u);
        EXPECT_EQ(only({"FE_preloadteampics("}).size(), 0u) << "the start-up went on";
        HeapStats stats;
        EXPECT_TRUE(MEM_stats(&stats)) << "the shutdown ran";
        EXPECT_EQ(AppState, APP_QUIT);
        EXPECT_EQ(APP_gamethreadid(), 0u);
        endrun();
    }
}

// A mode that clears the mode slot still gets that frame's task run; then the
// loop ends and shutdown follows.
TEST_F(GameMainTest, ClearedModeSlotEndsTheLoopAfterTheTaskRun)
{
    static int calls;
    calls = 0;
    ModeRoutine mode = [](int32_t slots) -> intptr_t {
        int n = ++calls;
        PENDING_mark("mode " + std::to_string(n) + (slots == CTRL_slotcount ? "" : ", wrong slot count"));
        VIEW_frameticks = 1;
        TASK_tick();
        if (n == 1) TASK_add([](Task*) { PENDING_mark("task"); }, 1, 0);
        if (n == 3) GAME_moderecord.mode = nullptr;
        return 0;
    };
    ASSERT_EQ(run(0, at("FE_mode", [mode] { GAME_moderecord.mode = mode; })), 0);
    EXPECT_EQ(only({"mode", "task"}), (Entries{"mode 1", "mode 2", "task", "mode 3", "task"}));
    EXPECT_EQ(calls, 3);
    EXPECT_TRUE(shutdowndone());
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
    Entries seen = only({"FE_mode", "other mode"});
    for (std::string& entry : seen)
        entry = entry.substr(0, entry.find('(')); // the slot count does not matter here
    EXPECT_EQ(seen, (Entries{"FE_mode", "other mode", "FE_mode", "FE_mode", "FE_mode"}));
    EXPECT_EQ(AppState, APP_QUIT);
}

// The end of a loading transition: the argument list gets its -1 terminator
// (at slot 0 for an empty list), the count is reset and the waiting mode is
// installed; the front end's hook leaves slots 0-3 as they are.
TEST(LoadFinishMode, EndsTheArgumentListAndInstallsTheNextMode)
{
    ModeRoutine next = [](int32_t) -> intptr_t { return 0; };
    struct Case {
        int32_t count;
        std::vector<int32_t> first;
    };
    for (Case c : {Case{0, {-1, 11, 12, 13}}, Case{3, {10, 11, 12, -1}}, Case{8, {10, 11, 12, 13}}}) {
        SCOPED_TRACE(c.count);
        ModeRecord& modes = GAME_moderecord;
        for (int32_t i = 0; i < 9; i++)
            modes.args[i] = 10 + i;
        modes.count = c.count;
        modes.mode = LOAD_finishmode;
        modes.next = next;
        PENDING_record();
        EXPECT_EQ(LOAD_finishmode(2), reinterpret_cast<intptr_t>(next));
        PENDING_taken();
        EXPECT_EQ(std::vector<int32_t>(modes.args, modes.args + 4), c.first);
        EXPECT_EQ(modes.args[c.count], -1);
        EXPECT_EQ(modes.count, 0);
        EXPECT_EQ(modes.mode, next);
    }
    GAME_moderecord = {};
}
