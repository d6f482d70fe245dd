// The test-only game entry: game main's mode loop run in the test process on
// the demo data set, beginning with a new game (the test fills the set-up), a
// resumed saved game (the test writes the image) or the front end; once the
// game gives the frame back, the front end runs.  No program contains it.
#pragma once

#include "devdata/demoset.h"
#include "frontend/femode.h"
#include "frontend/mainmenu.h"
#include "frontend/screen.h"
#include "frontend/usersettings.h"
#include "game/savedgame.h"
#include "game/setup.h"
#include "game/start.h"
#include "game/state.h"
#include "host/hostfs.h"
#include "host/log.h"
#include "input/ctrl.h"
#include "platform/heap.h"
#include "platform/task.h"
#include "scene/hooks.h"
#include "scene/stadium.h"
#include "support/scriptrun.h"
#include "support/support.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace support {

// What the entry installs first, and what the test sets on the game thread
// just before (game main has put the set-up to its start values by then).
inline ModeRoutine gameentrystart = nullptr;
inline std::function<void()> gameentryprepare;

// A routine the entry installs in place of GAME_start when the front end
// starts a game (a game's start empties the task list: such a routine runs
// GAME_start and then adds the test's tasks); null none.
inline ModeRoutine gameentrygamestart = nullptr;

// A launcher the entry runs on the game thread the n-th time (from 1) MAINmenu
// runs, so that a file can be loaded through the menus first; null none.
inline void (*gameentrylauncher)() = nullptr;
inline int gameentrylaunchat = 1;
inline int gameentrymainvisits = 0;
inline bool gameentryonmain = false;

// Each frame of the screen machine: counts MAINmenu's visits once running.
inline void gameentrylaunchtask(Task*)
{
    bool running = SCREEN_manager && SCREEN_current() == &FE_mainmenuscreen && SCREEN_manager->state == SCREEN_RUNNING;
    if (running && !gameentryonmain && ++gameentrymainvisits == gameentrylaunchat && gameentrylauncher)
        gameentrylauncher();
    gameentryonmain = running;
}

// The first fault the game heap's own check found after a front end's run,
// empty while it holds.
inline std::string gameentryheapfault;

inline intptr_t gameentrymode(int32_t slots)
{
    GAME_frontend = FE_mode;
    GAME_moderecord.mode = FE_mode;
    ModeRoutine start = gameentrystart;
    gameentrystart = nullptr;
    // A game started at once skips the front end's hand-over, which gives
    // the game the user's options (skill, fatigue, injuries, penalty levels):
    // without it the game would play with what an earlier run of the process
    // left.  The test's own set-up comes after, as its menus' would.
    if (start != nullptr && start != FE_mode) FE_applyoptions();
    if (gameentryprepare) gameentryprepare();
    gameentryprepare = nullptr;
    if (gameentrylauncher && (start == nullptr || start == FE_mode)) {
        TASK_removebyroutine(gameentrylaunchtask);
        TASK_add(gameentrylaunchtask, 1, 0);
    }
    if (start == nullptr || start == FE_mode) {
        const intptr_t result = FE_mode(slots);
        // The game heap as the front end's screens leave it, one after
        // another: a block one of them freed while it was still in use
        // shows here, whatever ran before in the process.
        if (const char* broken = MEM_check(); broken != nullptr && gameentryheapfault.empty())
            gameentryheapfault = broken;
        if (gameentrygamestart != nullptr && GAME_moderecord.mode == GAME_start)
            GAME_moderecord.mode = gameentrygamestart;
        return result;
    }
    GAME_moderecord.mode = start;
    return 0;
}

// The screen the entry pushes over the main menu once it runs (game
// thread), then null.
inline const ScreenDescriptor* gameentryscreen = nullptr;

inline void gameentrypush(Task*)
{
    if (gameentryscreen == nullptr || SCREEN_manager == nullptr) return;
    if (SCREEN_current() != &FE_mainmenuscreen || SCREEN_manager->state != SCREEN_RUNNING) return;
    const ScreenDescriptor* screen = gameentryscreen;
    gameentryscreen = nullptr;
    SCREEN_push(screen);
}

// For resume: the keyboard plays the home side, the only human, in the
// image's list and in the controller selection the game start builds its
// list from (its controller slot written in once the game thread knows it).
inline void gameentrykeyboardhome(uint8_t* image)
{
    constexpr uint32_t CONTROLLERS = 23073, SIDES = 23082;
    const uint8_t slot = CTRL_findkeyboard();
    std::memset(GAME_state.controllers, 0xFF, sizeof GAME_state.controllers);
    if (slot >= 16) return;
    GAME_state.controllers[slot] = 0;
    image[CONTROLLERS] = slot;
    image[CONTROLLERS + 1] = 0xFF;
    image[SIDES + slot] = 0;
}

// For resume: no controller plays, in the image's list nor in the selection;
// the computer calls both sides' plays, as in the demo game.
inline void gameentrycomputers(uint8_t* image)
{
    constexpr uint32_t CONTROLLERS = 23073;
    std::memset(GAME_state.controllers, 0xFF, sizeof GAME_state.controllers);
    image[CONTROLLERS] = 0xFF;
}

// Runs a routine of the test when the game's start makes its ball: the start
// has emptied the task list by then, so a task the routine adds stays.  Once
// only, unless asked for every ball; the hook goes back with the guard.
class OnBallMade {
public:
    explicit OnBallMade(void (*routine)(), bool everyball = false)
    {
        made = SCENE_hooks.createball;
        run = routine;
        every = everyball;
        done = false;
        SCENE_hooks.createball = [](DisplayLayer* parent, const ModelCreate* record) {
            made(parent, record);
            if (done && !every) return;
            done = true;
            run();
        };
    }
    ~OnBallMade() { SCENE_hooks.createball = made; }
    OnBallMade(const OnBallMade&) = delete;
    OnBallMade& operator=(const OnBallMade&) = delete;

private:
    static inline void (*made)(DisplayLayer*, const ModelCreate*) = nullptr;
    static inline void (*run)() = nullptr;
    static inline bool every = false, done = false;
};

// Run is the program's own run, as for ScriptedRunOn.
template <class Run>
class GameEntryOn : public ScriptedRunOn<Run> {
protected:
    void SetUp() override
    {
        original = HOST_settings();
        set = make_temp_dir("gameentry");
        std::string error;
        ASSERT_TRUE(support::write_demo_set(set, &error)) << error;
        // The program's own folder of the set (Run::HOMEFOLDER, "" the set).
        const std::filesystem::path home = *Run::HOMEFOLDER != '\0' ? set / Run::HOMEFOLDER : set;
        HostSettings settings = original;
        settings.home = home.string();
        settings.disc = (set / devdata::DEMO_DISC).string();
        settings.disc_label = devdata::DEMO_DISC;
        HOST_setsettings(settings);
        HOST_fsreset();
        // The app run's set-up fills its program folder, here the set, with
        // small archives of its own: the demo set's are put back over them, so
        // that a game has its prims and the menus their pictures.
        const char* const kept[] = {"holding.dat", "pix01.dat", "mouse1.dat"};
        std::vector<std::vector<uint8_t>> bytes;
        for (const char* name : kept)
            bytes.push_back(read_file(home / name));
        ScriptedRunOn<Run>::SetUp();
        for (size_t i = 0; i < bytes.size(); ++i)
            write_file(home / kept[i], bytes[i]);
        GAME_frontend = gameentrymode;
        HOST_logcapture(true);
    }
    void TearDown() override
    {
        HOST_logcapture(false);
        EXPECT_EQ(gameentryheapfault, "") << "the game heap after the front end's screens";
        gameentryheapfault.clear();
        gameentrystart = nullptr;
        gameentryprepare = nullptr;
        gameentryscreen = nullptr;
        gameentrylauncher = nullptr;
        gameentrygamestart = nullptr;
        ScriptedRunOn<Run>::TearDown();
        SCENE_secondtexture = nullptr;
        GAME_frontend = FE_mode;
        HOST_setsettings(original);
        HOST_fsreset();
        std::filesystem::remove_all(set);
    }

    // A new game from the set-up that fill writes; a start routine given is
    // installed instead of GAME_start (one that runs it).
    int startgame(uint32_t frames, std::function<void(GameSetup&)> fill, ModeRoutine start = GAME_start)
    {
        gameentrystart = start;
        gameentryprepare = [fill] {
            if (fill) fill(GAME_setup);
        };
        return runentry(frames);
    }
    // The saved game resumed from the image (a shorter one is zero-filled);
    // then, when given, runs on the game thread with the image in place
    // (the game's kind, the image's controller slots, ...).  A start routine
    // given is installed instead of the resume mode (one that runs it).
    int resume(uint32_t frames, const std::vector<uint8_t>& image, std::function<void(uint8_t*)> then = nullptr,
               ModeRoutine start = GAME_resumemode)
    {
        gameentrystart = start;
        gameentryprepare = [image, then] {
            uint8_t* buffer = GAME_savedgamebuffer();
            std::memset(buffer, 0, SAVEDGAME_BYTES);
            std::copy_n(image.begin(), std::min<size_t>(image.size(), SAVEDGAME_BYTES), buffer);
            GAME_setup.kind = 8;
            if (then) then(buffer);
        };
        return runentry(frames);
    }
    // The front end from its first screen (an input script drives it).
    int frontend(uint32_t frames)
    {
        gameentrystart = FE_mode;
        return runentry(frames);
    }
    // The same, the launcher run the n-th time MAINmenu runs.
    int launch(uint32_t frames, void (*launcher)(), int visit = 1)
    {
        gameentrylauncher = launcher;
        gameentrylaunchat = visit;
        gameentrymainvisits = 0;
        gameentryonmain = false;
        gameentrystart = FE_mode;
        return runentry(frames);
    }

    // The front end with a screen pushed over the main menu once that runs;
    // prepare runs on the game thread first (the front end's own values, a
    // profile made current, ...).
    int screen(uint32_t frames, const ScreenDescriptor* pushed, std::function<void()> prepare = nullptr)
    {
        gameentrystart = FE_mode;
        gameentryscreen = pushed;
        gameentryprepare = [prepare] {
            if (prepare) prepare();
            TASK_add(gameentrypush, 0, 0);
        };
        return runentry(frames);
    }

    // The games of the next runs are seeded: their time is the display's
    // fixed step, not what the other threads' waits make of the virtual clock,
    // so a loaded machine plays the same game as an idle one, and an input
    // script's `game` lines are timed by the game's own clock.
    void seedgames(uint32_t seed = 1)
    {
        this->adjust = [seed](HostSettings& settings) {
            settings.has_seed = true;
            settings.seed = seed;
        };
    }

    // The "SCREEN" lines of the last run, in order.
    std::vector<std::string> screenlines() const
    {
        std::vector<std::string> out;
        for (const std::string& line : log)
            if (line.rfind("SCREEN ", 0) == 0) out.push_back(line.substr(7, line.find('\n') - 7));
        return out;
    }

    // The logged lines that contain text, since the last run began.
    size_t logged(const std::string& text) const
    {
        return static_cast<size_t>(std::count_if(
            log.begin(), log.end(), [&](const std::string& line) { return line.find(text) != std::string::npos; }));
    }

    std::vector<std::string> log;
    // Runs after each placeholder call of the next run (see AppRunTest::run).
    std::function<void(const std::string&)> observer;
    HostSettings original;
    std::filesystem::path set;

private:
    int runentry(uint32_t frames)
    {
        // Each run's log on its own (a run's end may stop the capture).
        HOST_logcapture(true);
        // The grass's second texture outlives a game but not the program's
        // heap, which each run makes anew.
        SCENE_secondtexture = nullptr;
        GAME_frontend = gameentrymode;
        int code = this->run(frames, observer);
        log = HOST_logtaken();
        return code;
    }
};

using GameEntry = GameEntryOn<AppRunTest>;

} // namespace support
