// The demo game in pigskinsw as a user starts it, with a settings file of
// 800 x 600: the demo data set under the virtual clock with seed 2, SPACEBAR
// on the main menu and on the controller selection, the saved game of the
// set played from its kick-off to the final whistle with the computer on
// both sides, the main menu again, and the program quit from it.  Its plays, score and digest are
// pinned in tests/wholeprogram/softdemogame_pinned.txt, this program's
// replay regression (re-pinned only by a commit that says why); every PLAY
// line keeps the rules' invariants; no frame has more sorted draw records
// than their pool holds and no reported allocation fails; the game's sampled
// frames are 800 x 600 and show the field and the sky, a third of them at
// least the players in their jerseys, one of them as this program's own
// sampled golden, and those of the play-calling screen the field behind its
// windows; the main menu comes back at 640 x 480.
//
// The digest differs from pigskin3d's on the same seed because the two
// programs draw random numbers differently in the scene: the players' first
// positions (two lines in every game here), the weather particles, the
// two-endpoint line and the players' breath.  The game logic draws the same.
#include "devdata/demoset.h"
#include "support/golden.h"
#include "support/play_lines.h"
#include "support/playcall_field.h"
#include "support/ppm.h"
#include "support/program_folder.h"
#include "support/program_walk.h"
#include "support/support.h"
#include "support/sw_jerseys.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr uint32_t RUNSECONDS = 500; // real time
constexpr uint32_t SETTINGSFRAMES = 30;
constexpr uint32_t MARGIN = 240;   // presented frames beyond the pinned count
constexpr uint32_t QUITAT = 9000;  // script milliseconds: the second SPACE's, and the menu's return after it
constexpr uint32_t DUMPEVERY = 50; // the sampled frames
constexpr char GOLDENFRAME[] = "frame000650.ppm"; // a play under way before the goal posts, an official behind it
const fs::path PINNEDFILE = fs::path(PIGSKIN_SOURCE_DIR) / "tests" / "wholeprogram" / "softdemogame_pinned.txt";

// The size of a sampled frame, the share of its pixels that are grass green,
// the share of its top quarter's that are sky blue and its pixels in the
// teams' jersey colours.
struct Shown {
    uint32_t width = 0, height = 0;
    double grass = 0, sky = 0;
    size_t jerseys = 0;
};

Shown look(const fs::path& file)
{
    support::PpmImage image;
    Shown shown;
    if (!support::ppm_read(file, support::PpmKind::binary, &image)) return shown;
    shown.width = image.width;
    shown.height = image.height;
    uint32_t grass = 0, sky = 0;
    const size_t topquarter = image.rgb.size() / 4;
    for (size_t i = 0; i < image.rgb.size(); ++i) {
        const uint32_t rgb = image.rgb[i];
        const int r = int(rgb >> 16 & 0xFF), g = int(rgb >> 8 & 0xFF), b = int(rgb & 0xFF);
        if (g > r + 20 && g > b + 20) ++grass;
        if (i < topquarter && b > r + 40 && b > g + 10) ++sky;
    }
    shown.grass = image.rgb.empty() ? 0 : double(grass) / double(image.rgb.size());
    shown.sky = topquarter ? double(sky) / double(topquarter) : 0;
    shown.jerseys = support::swjerseypixels(image);
    return shown;
}

TEST(SoftDemoGame, PlaysToTheFinalWhistleAt800x600AsPinned)
{
    const support::Pinned pinned = support::readpinned(PINNEDFILE);
    ASSERT_GT(pinned.frames, 0u) << PINNEDFILE;
    const fs::path set = support::make_temp_dir("softdemogame");
    ASSERT_EQ(support::run_command(support::shell_quoted(DEMODATA_PROGRAM) + " " + support::shell_quoted(set)), 0);
    const fs::path home = set / devdata::DEMO_SWFOLDER, disc = set / devdata::DEMO_DISC;
    const support::GameRun first = support::run_game(SOFT_PROGRAM, home, disc, "", "", SETTINGSFRAMES, RUNSECONDS);
    ASSERT_EQ(first.code, 0) << first.log;
    ASSERT_TRUE(support::ask_screensize(home, 800, 600));

    const fs::path dump = set / "frames";
    const std::string environment =
        "PIGSKIN_CLOCK=virtual PIGSKIN_LOG=1 PIGSKIN_VIDEO=headless PIGSKIN_HOME=" + support::shell_quoted(home) +
        " PIGSKIN_DISC=" + support::shell_quoted(disc) + " PIGSKIN_INPUT=" + support::shell_quoted(set / "input.txt") +
        " PIGSKIN_SEED=2 PIGSKIN_FRAMES=" + std::to_string(pinned.frames + MARGIN) +
        " PIGSKIN_DUMP=" + support::shell_quoted(dump) + " PIGSKIN_DUMP_EVERY=" + std::to_string(DUMPEVERY);
    // M1's two SPACE presses, then, once the game is over and the main menu
    // is back (the demo game takes none of the script's time), the quit box
    // answered YES.
    std::vector<support::WalkKey> quit;
    support::walk_quit(quit);
    const std::string quitkeys = support::walk_keyboard(QUITAT, quit);
    const std::string script = support::walk_spacetwice() + quitkeys.substr(quitkeys.find('\n') + 1);
    support::write_file(set / "input.txt", std::vector<uint8_t>(script.begin(), script.end()));
    const support::ProgramRun run = support::run_program(SOFT_PROGRAM, environment, home / "log.txt", RUNSECONDS);
    ASSERT_EQ(run.code, 0) << run.log;

    std::vector<std::string> folded;
    std::vector<support::PlayLine> plays;
    std::vector<std::string> kicking;
    std::string end;
    std::istringstream lines(run.log);
    for (std::string line; std::getline(lines, line);) {
        support::PlayLine p;
        std::string kept;
        if (support::parseplay(line, &p)) {
            plays.push_back(p);
            kept = "PLAY";
        } else if (line.rfind("SCREEN ", 0) == 0 || line.rfind("GAME ", 0) == 0) {
            kept = line;
        }
        if (line.rfind("GAME END", 0) == 0) end = line;
        if (support::kickingline(line)) kicking.push_back(line);
        if (!kept.empty() && (folded.empty() || kept != "PLAY" || folded.back() != "PLAY")) folded.push_back(kept);
    }
    const std::vector<std::string> expected = {
        "SCREEN MAINmenu", "SCREEN CONTROLLERselect", "GAME START 8 resume 1 seed 2", "PLAY", end, "SCREEN MAINmenu"};
    EXPECT_EQ(folded, expected);
    EXPECT_EQ(end, support::pinnedend(pinned));
    EXPECT_EQ(plays.size(), pinned.plays);
    support::expectinvariants(plays, "pigskinsw seed 2");
    support::expectkicks(kicking, plays, "pigskinsw seed 2");
    // The sorted draw records of a frame (figures, cursors, markers, models,
    // texts) never outgrow their pool in the whole game, and the heap never
    // refuses a block that is reported.
    for (const char* refusal : {"TOO MANY SORTED RECORDS", "OUT OF MEMORY", "ALLOC FAILED", "NO MEMORY", "no memory"})
        EXPECT_EQ(run.log.find(refusal), std::string::npos) << refusal;

    // The game's frames are 800 x 600 and one of them is mostly the field;
    // the last one is the main menu again at 640 x 480.
    std::vector<fs::path> frames;
    for (const fs::directory_entry& entry : fs::directory_iterator(dump))
        frames.push_back(entry.path());
    std::sort(frames.begin(), frames.end());
    ASSERT_FALSE(frames.empty());
    EXPECT_LT(frames.size(), (pinned.frames + MARGIN) / DUMPEVERY)
        << "the program ended by its frame count, not by the quit";
    uint32_t large = 0;
    double field = 0, sky = 0;
    uint32_t players = 0; // frames showing the players: over 1,500 jersey pixels
    uint32_t calls = 0;   // frames of the play-calling screen
    for (const fs::path& file : frames) {
        // The play-calling screen's camera looks at the field behind its
        // windows (on a field turned end for end it once looked half a turn
        // away, at the sky or the stands).
        support::PpmImage image;
        if (support::ppm_read(file, support::PpmKind::binary, &image) &&
            support::playcallshown(image, support::PLAYCALL_BOARDSSW)) {
            ++calls;
            EXPECT_GT(support::playcallfieldgrass(image), 0.5) << file.filename() << ": the field behind the calls";
        }
        const Shown shown = look(file);
        if (shown.width != 800) continue;
        EXPECT_EQ(shown.height, 600u) << file;
        ++large;
        field = std::max(field, shown.grass);
        sky = std::max(sky, shown.sky);
        players += shown.jerseys > 1500;
    }
    EXPECT_GE(large, 8u) << "the game's sampled frames are 800 x 600; " << set;
    EXPECT_GT(field, 0.6) << "no sampled frame shows the field";
    EXPECT_GE(calls, 2u) << "sampled frames of the play-calling screen";
    EXPECT_GT(sky, 0.02) << "no sampled frame shows the sky above the stands: " << sky;
    EXPECT_GE(players * 3, large) << "under a third of the game's sampled frames show the players in their jerseys";
    support::PpmImage golden;
    ASSERT_TRUE(support::ppm_read(dump / GOLDENFRAME, support::PpmKind::binary, &golden));
    support::expectgoldensampled(fs::path(__FILE__).parent_path() / "golden", "soft_demogame650", golden.rgb,
                                 golden.width, golden.height);
    const Shown last = look(frames.back());
    EXPECT_EQ(last.width, 640u) << frames.back();
    EXPECT_EQ(last.height, 480u) << frames.back();
    if (!::testing::Test::HasFailure()) fs::remove_all(set);
}

} // namespace
