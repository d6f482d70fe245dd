// Every screen the main menu reaches, walked as a user walks it: RETURN on
// every enabled row of each, what that opens answered or closed, and ESC back,
// on the demo data set under the virtual clock.  The screens come in the order
// the keys give (a lost key shows as a wrong screen), nothing crashes or is
// reported by the sanitizers, and the program ends with exit code 0.  The walk
// is cut into parts, each a run of the program and a test of its own.
#include "devdata/demoset.h"
#include "support/program_walk.h"
#include "support/support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

using support::WalkKey;
using Walk = std::vector<WalkKey>;

constexpr uint32_t RUNSECONDS = 400; // real time; a run whose quit was lost fails
constexpr uint32_t HOLD = 60;        // milliseconds a key is held
constexpr uint32_t MOVE = 140;       // then to the next key on the same screen
constexpr uint32_t BOX = 300;        // a box or a popup opens or closes
constexpr uint32_t SLIDE = 1100;     // the old screen slides out, the new one in
constexpr uint32_t MATCHUP = 4000;   // the demo game's start, its matchup and the menu again

// The machine: a keyboard, a mouse and a gamepad the configuration knows by
// its name, so that its screen shows a button row for each button.
constexpr char PADNAME[] = "Gravis GamePad Pro";
constexpr uint32_t PADBUTTONS = 10;

WalkKey key(const char* name, uint32_t after = MOVE)
{
    return {name, nullptr, HOLD, after};
}

WalkKey screen(const char* name, const char* enters, uint32_t after = SLIDE)
{
    return {name, enters, HOLD, after};
}

Walk operator+(Walk a, const Walk& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

Walk times(size_t n, const Walk& keys)
{
    Walk out;
    for (size_t i = 0; i < n; i++)
        out = out + keys;
    return out;
}

// From the main menu (the cursor on GAME STYLE) to SYSTEMoptions (the cursor
// on CONFIGURE CONTROLLER), and from SYSTEMoptions back and out: ESC on the
// main menu asks "QUIT THE GAME?", DOWN and RETURN answer QUIT.
const Walk TOSYSTEM = {key("DOWN"), key("DOWN"), screen("RETURN", "SYSTEMoptions")};
const Walk QUIT = {key("ESCAPE", BOX), key("DOWN", BOX), key("RETURN", 2000)};
const Walk SYSTEMQUIT = Walk{screen("ESCAPE", "MAINmenu")} + QUIT;

// Runs the walk on a fresh demo set.
void walk(const std::string& name, const Walk& keys)
{
    fs::path set = support::make_temp_dir(name);
    std::string error;
    ASSERT_TRUE(support::write_demo_set(set, &error)) << error;
    // A walk through the demo game goes through its start and comes back:
    // the game's last seconds will do.
    ASSERT_TRUE(support::demo_lastseconds(set, 20));
    std::string script = support::walk_script(support::walk_devices(PADNAME, PADBUTTONS), keys.data(), keys.size());
    support::GameRun run = support::run_game(GAME_PROGRAM, set, set / devdata::DEMO_DISC, script, {}, 0, RUNSECONDS);
    EXPECT_EQ(run.code, 0) << run.log;
    EXPECT_EQ(run.screens, support::walk_screens(keys.data(), keys.size())) << run.log;
    EXPECT_EQ(run.log.find("runtime error"), std::string::npos) << run.log;
    EXPECT_EQ(run.log.find("Sanitizer"), std::string::npos) << run.log;
    fs::remove_all(set);
}

} // namespace

// The main menu's rows (GAME STYLE changes nothing on RETURN), SAVE / LOAD
// with the settings file in the list (FILE TYPE and DELETE, its question
// answered CANCEL), and the controller selection that SPACEBAR opens.
TEST(ScreenWalk, MainMenuFilesAndControllerSelection)
{
    Walk keys = {
        key("RETURN"), // GAME STYLE
        key("DOWN"),
        screen("RETURN", "GAMEinfo"), // SAVE / LOAD, the cursor on FILE TYPE
        key("RETURN"),                // the list of files takes the focus
        key("RETURN", BOX),           // the settings file: FILE TYPE has nothing to do with it
        key("DOWN"),                  // DELETE, the one command the settings file allows
        key("RETURN"),                // the list
        key("RETURN", BOX),           // "DO YOU REALLY WANT TO DELETE THIS FILE?"
        key("RETURN", BOX),           // CANCEL
        screen("ESCAPE", "MAINmenu"),
        screen("SPACE", "CONTROLLERselect"),
        key("RETURN"),
        screen("ESCAPE", "MAINmenu"),
        screen("SPACE", "CONTROLLERselect"),  // again, to start the demo game
        screen("SPACE", "MAINmenu", MATCHUP), // the computer plays its last seconds, back
    };
    walk("walkmain", keys + QUIT);
}

// KEYBOARDconfigure through the CONFIGURE CONTROLLER popup: each function row
// asks for a new key and is given the one it has, then DEFAULT.  The four
// rows whose keys the menus use too (LSHIFT, ESCAPE, RETURN, SPACE) are
// refused with "SELECT ANOTHER?", answered with ESC.
TEST(ScreenWalk, KeyboardConfiguration)
{
    Walk keys = TOSYSTEM + Walk{key("RETURN", BOX), screen("RETURN", "KEYBOARDconfigure")};
    keys = keys + Walk{key("RETURN"), key("DOWN")}; // CONTEXT; SECOND KEYBOARD is off (one keyboard)
    for (const char* name : {"S", "D", "F", "E", "W", "R", "LSHIFT", "V", "ESCAPE", "T", "RETURN", "SPACE"}) {
        std::string menukey = name;
        keys = keys + Walk{key("DOWN"), key("RETURN", BOX), key(name, BOX)};
        if (menukey == "LSHIFT" || menukey == "ESCAPE" || menukey == "RETURN" || menukey == "SPACE")
            keys.push_back(key("ESCAPE", BOX));
    }
    keys = keys + Walk{key("DOWN"), key("RETURN"), screen("ESCAPE", "SYSTEMoptions")} + SYSTEMQUIT;
    walk("walkkeyboard", keys);
}

// CONTROLLERconfig of the gamepad: CONTEXT, each button row's popup of
// effects opened and closed, LOAD DEFAULTS and ONE BUTTON; then
// DETAILsetting's rows (RETURN changes none of them).
TEST(ScreenWalk, ControllerConfigurationAndDetailSettings)
{
    Walk keys = TOSYSTEM + Walk{key("RETURN", BOX), key("DOWN", BOX), screen("RETURN", "CONTROLLERconfig")};
    keys = keys + Walk{key("RETURN")} + times(8, {key("DOWN"), key("RETURN", BOX), key("ESCAPE", BOX)});
    keys = keys + Walk{key("DOWN"), key("RETURN")} + times(11, {key("UP")}) + Walk{key("RETURN")};
    keys = keys + Walk{screen("ESCAPE", "SYSTEMoptions")};
    keys = keys + Walk{key("DOWN"), key("DOWN"), screen("RETURN", "DETAILsetting"), key("RETURN")};
    keys = keys + times(6, {key("DOWN"), key("RETURN")}) + Walk{screen("ESCAPE", "SYSTEMoptions")} + SYSTEMQUIT;
    walk("walkcontroller", keys);
}

// SOUNDoptions: RETURN on any row keeps the settings and goes back, so each
// row is reached from SYSTEMoptions anew.
TEST(ScreenWalk, SoundOptions)
{
    Walk keys = TOSYSTEM;
    for (size_t row = 0; row < 5; row++) {
        keys = keys + Walk{key("DOWN"), screen("RETURN", "SOUNDoptions")} + times(row, {key("DOWN")});
        keys.push_back(screen("RETURN", "SYSTEMoptions"));
    }
    walk("walksound", keys + SYSTEMQUIT);
}
