// The replay in the running program on the demo set: a replay file the
// fixture writer put in the save folder, loaded through SAVE / LOAD, starts a
// game of its own, shows in the viewer until ESC and gives the main menu
// back; then the machine test of DETAIL SETTINGS plays "holding.dat"'s
// recorded play until its measurements end and reports on the detail screen.
//
// The games of the run are seeded, so they step their own time and the host
// clock that times the menu keys stands still while they play: the viewer's
// ESC is timed by the replay game's own clock, and each key after a game is
// due some host time after the key that started it, which the game's loading
// screens and the menus' slides take up.
//
// A replay whose line of scrimmage and first down lie at the 32-bit ends is
// refused by its check, in the file screens of both programs and as the
// machine test's recorded play.
#include "devdata/demoset.h"
#include "platform/bytes.h"
#include "support/frontend_walk.h"
#include "support/irsv_writer.h"
#include "support/program_folder.h"
#include "support/program_walk.h"
#include "support/save_writer.h"
#include "support/support.h"

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Key = support::WalkKey;

constexpr uint32_t RUNSECONDS = 560; // real time, on a loaded machine
constexpr uint32_t LOADTIME = support::WALK_LOADTIME;
// Host time from the key that starts a game to the menu after it: the
// screens sliding out, the game's loading screen, and the front end's own.
constexpr uint32_t GAMETIME = 14000;
// The viewer's ESC, in the replay game's own time.
constexpr uint32_t VIEWERESC = 3000;
// A bound on the presented frames: the quit comes at about 2,950 (the menus
// present every frame, the seeded games one in 20).
constexpr uint32_t FRAMES = 3400;

const Key WALK[] = {
    {"DOWN"},                              // SAVE / LOAD
    {"RETURN", "GAMEinfo"},                // FILE TYPE: ALL
    {"LEFT"},                              // REPLAY
    {"DOWN"},                              // LOAD (a replay is not saved from the front end)
    {"RETURN"},                            // the replay files
    {"RETURN", nullptr, 100, LOADTIME},    // "PLAY": "REPLAY" / "LOADED CORRECTLY."
    {"RETURN", "MAINmenu", 100, GAMETIME}, // OK: the replay's own game, the viewer until ESC
    {"DOWN"},
    {"DOWN"}, // SYSTEM SETTINGS
    {"RETURN", "SYSTEMoptions"},
    {"DOWN"},
    {"DOWN"}, // DETAIL SETTINGS
    {"RETURN", "DETAILsetting"},
    {"DOWN"},
    {"DOWN"},
    {"DOWN"},
    {"DOWN"},
    {"DOWN"},
    {"DOWN"},
    {"DOWN"},                                   // AUTO DETECT
    {"RETURN"},                                 // "YOUR MACHINE WILL NOW BE TESTED TO SET" on CANCEL
    {"UP"},                                     // OK
    {"RETURN", "DETAILsetting", 100, GAMETIME}, // the test plays, the detail screen and its box again
    {"RETURN"},                                 // OK
    {"ESCAPE"},                                 // the detail screen takes one more after its box
    {"ESCAPE", "SYSTEMoptions"},
    {"ESCAPE", "MAINmenu"},
    {"ESCAPE"}, // "QUIT THE GAME?"
    {"DOWN"},   // YES
    {"RETURN"}, // the program ends
};

size_t count(const std::string& log, const std::string& what)
{
    size_t n = 0;
    for (size_t at = log.find(what); at != std::string::npos; at = log.find(what, at + 1))
        ++n;
    return n;
}

TEST(ReplayRun, AReplayFileAndTheMachineTestPlayThroughTheViewer)
{
    fs::path set = support::make_temp_dir("replaywalk");
    ASSERT_EQ(support::run_command(support::shell_quoted(DEMODATA_PROGRAM) + " " + support::shell_quoted(set)), 0);
    std::vector<support::SaveChunk> chunks = support::save_chunks({{"IRSV", 117902}, {"DATE", 4}}, 5);
    chunks[0].data = support::demo_replay();
    support::write_file(set / "save" / "PLAY.IRS0", support::make_save(chunks).bytes);

    std::string script = support::walk_script(support::frontend_walkdevices(), WALK, std::size(WALK));
    script += "game " + std::to_string(VIEWERESC) + " keyboard down ESCAPE\n";
    script += "game " + std::to_string(VIEWERESC + 100) + " keyboard up ESCAPE\n";
    support::GameRun run =
        support::run_game(GAME_PROGRAM, set, set / devdata::DEMO_DISC, script, {}, FRAMES, RUNSECONDS);
    EXPECT_EQ(run.code, 0) << run.log;
    EXPECT_EQ(run.screens, support::walk_screens(WALK, std::size(WALK))) << run.log;
    // The file's game, then the machine test's, each shown and torn down.
    EXPECT_EQ(count(run.log, "GAME START 9 resume 1"), 1u) << run.log;
    EXPECT_EQ(count(run.log, "GAME START 13 resume 1"), 1u) << run.log;
    EXPECT_EQ(count(run.log, "REPLAY_load - "), 0u) << run.log;
    // Every measurement reached the frame rate wanted: the highest step.
    EXPECT_EQ(count(run.log, "REPLAY machine test done: players 3 shadows 1"), 1u) << run.log;
    fs::remove_all(set);
}

// The demo's replay with its line of scrimmage and first down at the 32-bit ends.
std::vector<uint8_t> offfieldreplay()
{
    std::vector<uint8_t> image = devdata::demo_savedgame();
    image[0] = 1; // a game in progress
    support::ReplayDesc desc = support::demo_replaydesc();
    desc.line = INT32_MIN;
    desc.firstdown = INT32_MAX;
    return support::write_replayfile(image, desc);
}

// The walk to the replay files and the load of the one there; its failure
// box is answered and the run ends by its frames.
const Key LOADWALK[] = {
    {"DOWN"},                           // SAVE / LOAD
    {"RETURN", "GAMEinfo"},             // FILE TYPE: ALL
    {"LEFT"},                           // REPLAY
    {"DOWN"},                           // LOAD
    {"RETURN"},                         // the replay files
    {"RETURN", nullptr, 100, LOADTIME}, // "LOAD FAILED. UNABLE TO" / "READ FILE."
    {"RETURN"},                         // OK
};
// The machine test of DETAIL SETTINGS, whose recorded play is refused: the
// detail screen comes back.
const Key TESTWALK[] = {
    {"DOWN"},
    {"DOWN"}, // SYSTEM SETTINGS
    {"RETURN", "SYSTEMoptions"},
    {"DOWN"},
    {"DOWN"}, // DETAIL SETTINGS
    {"RETURN", "DETAILsetting"},
    {"DOWN"},
    {"DOWN"},
    {"DOWN"},
    {"DOWN"},
    {"DOWN"},
    {"DOWN"},
    {"DOWN"},                                   // AUTO DETECT
    {"RETURN"},                                 // "YOUR MACHINE WILL NOW BE TESTED TO SET" on CANCEL
    {"UP"},                                     // OK
    {"RETURN", "DETAILsetting", 100, GAMETIME}, // the recorded play is refused
};
constexpr uint32_t REFUSEDFRAMES = 2400; // the walks and the box, then the run ends

// A replay file, or the machine test's recorded play in "holding.dat", whose
// spots lie at the 32-bit ends is refused by its check: the file screen says
// LOAD FAILED in both programs, and the machine test (pigskin3d's: pigskinsw
// shows AUTO DETECT disabled) says which entry it refused and never starts
// its game; nothing overflows on the way (the sanitizers would end the run).
TEST(ReplayRun, AReplayWithItsSpotsOffTheFieldIsRefused)
{
    fs::path set = support::make_temp_dir("replayrefused");
    ASSERT_EQ(support::run_command(support::shell_quoted(DEMODATA_PROGRAM) + " " + support::shell_quoted(set)), 0);
    std::vector<support::SaveChunk> chunks = support::save_chunks({{"IRSV", 117902}, {"DATE", 4}}, 5);
    chunks[0].data = offfieldreplay();
    const std::vector<uint8_t> file = support::make_save(chunks).bytes;
    const std::string loadscript = support::walk_script(support::frontend_walkdevices(), LOADWALK, std::size(LOADWALK));
    for (const auto& [program, home] : {std::pair{GAME_PROGRAM, set}, std::pair{SOFT_PROGRAM, set / "sw"}}) {
        SCOPED_TRACE(program);
        support::write_file(home / "save" / "PLAY.IRS0", file);
        support::GameRun run =
            support::run_game(program, home, set / devdata::DEMO_DISC, loadscript, {}, REFUSEDFRAMES, RUNSECONDS);
        EXPECT_EQ(run.code, 0) << run.log;
        EXPECT_EQ(count(run.log, "REPLAY_load - SPOT -2147483648 AT 12 OFF THE FIELD"), 1u) << run.log;
        EXPECT_EQ(count(run.log, "GAME START"), 0u) << run.log;
        EXPECT_EQ(count(run.log, "runtime error"), 0u) << run.log;
    }

    // The machine test's play, stored in place of the packed one.
    std::vector<uint8_t> holding = support::read_file(set / "holding.dat");
    const std::vector<uint8_t> replay = offfieldreplay();
    const auto end = static_cast<uint32_t>(holding.size());
    BYTES_putle32(holding.data() + 87 * 12, end);
    BYTES_putle32(holding.data() + 87 * 12 + 4, static_cast<uint32_t>(replay.size()));
    BYTES_putle32(holding.data() + 87 * 12 + 8, 0);
    holding.insert(holding.end(), replay.begin(), replay.end());
    support::write_file(set / "holding.dat", holding);
    fs::remove(set / "save" / "PLAY.IRS0");
    support::GameRun run =
        support::run_game(GAME_PROGRAM, set, set / devdata::DEMO_DISC,
                          support::walk_script(support::frontend_walkdevices(), TESTWALK, std::size(TESTWALK)), {},
                          REFUSEDFRAMES, RUNSECONDS);
    EXPECT_EQ(run.code, 0) << run.log;
    EXPECT_EQ(count(run.log, "Data archive \"holding.dat\" is damaged: entry 87: REPLAY_load - SPOT -2147483648 AT 12 "
                             "OFF THE FIELD; the machine test is not run\n"),
              1u)
        << run.log;
    EXPECT_EQ(count(run.log, "GAME START"), 0u) << run.log;
    EXPECT_EQ(count(run.log, "runtime error"), 0u) << run.log;
    fs::remove_all(set);
}

} // namespace
