// pigskinsw on the demo data set (its own program folder, the shared disc
// folder) goes 600 frames into the seeded demo game (SPACEBAR on the main
// menu and on the controller selection) and exits cleanly.  Its own scene
// set-up makes every field surface, model and pointer image in this
// program's layouts: nothing is reported by the scene's create operations.  The game's 8-bit
// frames show the game palette's colours, not black, and the field's flat
// green (the demo settings leave field detail off) below the horizon, and
// the players in their teams' jerseys.  A frame of its first punt in flight
// is kept as a golden.
#include "devdata/demoset.h"
#include "support/golden.h"
#include "support/ppm.h"
#include "support/program_folder.h"
#include "support/program_walk.h"
#include "support/support.h"
#include "support/sw_jerseys.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr uint32_t RUNSECONDS = 300; // real time
constexpr uint32_t FRAMES = 600;
constexpr uint32_t DUMPEVERY = 60; // the last two dumps are in the game, not the play calling

// A report without the entry number it names.
std::string kind(const std::string& line)
{
    const size_t entry = line.find(" (ENTRY ");
    std::string text = entry == std::string::npos ? line : line.substr(0, entry);
    while (!text.empty() && (std::isdigit(static_cast<unsigned char>(text.back())) || text.back() == ' '))
        text.pop_back();
    return text;
}

TEST(SoftGameRun, GoesSixHundredFramesIntoTheDemoGameWithItsOwnSceneQuietly)
{
    const fs::path set = support::make_temp_dir("softgame");
    ASSERT_EQ(support::run_command(support::shell_quoted(DEMODATA_PROGRAM) + " " + support::shell_quoted(set)), 0);
    const std::string input = support::walk_spacetwice();
    support::write_file(set / "input.txt", std::vector<uint8_t>(input.begin(), input.end()));
    const std::string environment = "PIGSKIN_CLOCK=virtual PIGSKIN_LOG=1 PIGSKIN_VIDEO=headless PIGSKIN_HOME=" +
                                    support::shell_quoted(set / devdata::DEMO_SWFOLDER) +
                                    " PIGSKIN_DISC=" + support::shell_quoted(set / devdata::DEMO_DISC) +
                                    " PIGSKIN_INPUT=" + support::shell_quoted(set / "input.txt") +
                                    " PIGSKIN_SEED=1 PIGSKIN_FRAMES=" + std::to_string(FRAMES) +
                                    " PIGSKIN_DUMP=" + support::shell_quoted(set / "frames") +
                                    " PIGSKIN_DUMP_EVERY=" + std::to_string(DUMPEVERY);
    const support::ProgramRun run =
        support::run_program(SOFT_PROGRAM, environment, set / devdata::DEMO_SWFOLDER / "log.txt", RUNSECONDS);
    EXPECT_EQ(run.code, 0) << run.log;
    EXPECT_NE(run.log.find("GAME START"), std::string::npos) << run.log;

    std::set<std::string> seen;
    std::istringstream lines(run.log);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("FIELD_", 0) == 0 || line.rfind("MODEL_", 0) == 0 || line.rfind("WX_", 0) == 0 ||
            line.rfind("UNI_", 0) == 0 || line.rfind("FX_", 0) == 0)
            seen.insert(kind(line));
    EXPECT_TRUE(seen.empty()) << (seen.empty() ? "" : *seen.begin());
    EXPECT_EQ(run.log.find("ERROR"), std::string::npos) << run.log;

    // The in-game frames: many colours, and black at most where the field's
    // surroundings are; the players, in their jerseys, are on the field.
    int fieldframes = 0;
    size_t jerseys = 0;
    for (uint32_t frame : {FRAMES - DUMPEVERY, FRAMES}) {
        char name[32];
        std::snprintf(name, sizeof name, "frame%06u.ppm", frame);
        support::PpmImage image;
        ASSERT_TRUE(support::ppm_read(set / "frames" / name, support::PpmKind::binary, &image)) << name;
        const std::set<uint32_t> colours(image.rgb.begin(), image.rgb.end());
        const auto black = std::count(image.rgb.begin(), image.rgb.end(), 0u);
        EXPECT_GE(colours.size(), 16u) << name;
        EXPECT_LT(black * 2, static_cast<std::ptrdiff_t>(image.rgb.size())) << name;
        // The lower half is mostly the field's flat green (game colour 109),
        // unless the play-calling screen has come over it.
        const auto lower = image.rgb.begin() + static_cast<std::ptrdiff_t>(image.rgb.size() / 2);
        const auto field = std::count(lower, image.rgb.end(), 0x1E5018u);
        if (field * 5 > (image.rgb.end() - lower) * 2) ++fieldframes;
        jerseys = std::max(jerseys, support::swjerseypixels(image));
    }
    EXPECT_GE(fieldframes, 1) << "neither in-game frame shows the field";
    EXPECT_GT(jerseys, 1000u) << "neither in-game frame shows the players' jerseys";
    fs::remove_all(set);
}

// The first punt of the game of seed 2 in the air: the ball coming down to
// the mark of its landing at the returner's feet, past the punt team's
// coverage.
TEST(SoftGameRun, ShowsTheFirstPuntInFlight)
{
    constexpr uint32_t PUNTFRAME = 509;
    const fs::path set = support::make_temp_dir("softpunt");
    ASSERT_EQ(support::run_command(support::shell_quoted(DEMODATA_PROGRAM) + " " + support::shell_quoted(set)), 0);
    const std::string input = support::walk_spacetwice();
    support::write_file(set / "input.txt", std::vector<uint8_t>(input.begin(), input.end()));
    const std::string environment = "PIGSKIN_CLOCK=virtual PIGSKIN_LOG=1 PIGSKIN_VIDEO=headless PIGSKIN_HOME=" +
                                    support::shell_quoted(set / devdata::DEMO_SWFOLDER) +
                                    " PIGSKIN_DISC=" + support::shell_quoted(set / devdata::DEMO_DISC) +
                                    " PIGSKIN_INPUT=" + support::shell_quoted(set / "input.txt") +
                                    " PIGSKIN_SEED=2 PIGSKIN_FRAMES=" + std::to_string(PUNTFRAME + 1) +
                                    " PIGSKIN_DUMP=" + support::shell_quoted(set / "frames") +
                                    " PIGSKIN_DUMP_FROM=" + std::to_string(PUNTFRAME) +
                                    " PIGSKIN_DUMP_TO=" + std::to_string(PUNTFRAME);
    const support::ProgramRun run =
        support::run_program(SOFT_PROGRAM, environment, set / devdata::DEMO_SWFOLDER / "log.txt", RUNSECONDS);
    EXPECT_EQ(run.code, 0) << run.log;
    const size_t call = run.log.rfind("PLAYCALL ");
    ASSERT_NE(call, std::string::npos);
    EXPECT_EQ(run.log.substr(call, run.log.find('\n', call) - call), "PLAYCALL offence 13 PUNT defence 8 PUNT RETURN")
        << "the play in the frame is a punt";
    char name[32];
    std::snprintf(name, sizeof name, "frame%06u.ppm", PUNTFRAME);
    support::PpmImage image;
    ASSERT_TRUE(support::ppm_read(set / "frames" / name, support::PpmKind::binary, &image)) << name;
    support::expectgoldensampled(fs::path(__FILE__).parent_path() / "golden", "soft_punt509", image.rgb, image.width,
                                 image.height);
    fs::remove_all(set);
}

} // namespace
