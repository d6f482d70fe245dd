// A run cut short by PIGSKIN_FRAMES says, without PIGSKIN_LOG, where it
// ended: pigskin3d on the demo data set under the virtual clock, left at the
// main menu, and watching the demo game (SPACEBAR on the main menu and on the
// controller selection), where the line gives the quarter and the score.
#include "devdata/demoset.h"
#include "support/program_folder.h"
#include "support/support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>

namespace {

namespace fs = std::filesystem;

constexpr uint32_t LIMITSECONDS = 170; // real time

struct LimitRun {
    const char* name;
    const char* input; // the script, empty for none
    uint32_t frames;
    const char* line; // what standard error holds, as a pattern
};

class FrameLimit : public ::testing::Test {
protected:
    void SetUp() override
    {
        set = support::make_temp_dir("framelimit");
        ASSERT_EQ(support::run_command(support::shell_quoted(DEMODATA_PROGRAM) + " " + support::shell_quoted(set)), 0);
    }
    void TearDown() override { fs::remove_all(set); }
    fs::path set;
};

TEST_F(FrameLimit, TheRunEndsWithOneLineNamingItsScreenAndInAGameTheQuarterAndScore)
{
    const LimitRun cases[] = {
        {"at the main menu", "", 600, "PIGSKIN_FRAMES: ended after 600 frames at MAINmenu\n"},
        // The game's first frames come after some 345 of the front end; then
        // each shown frame is the twentieth of the game's fixed steps.
        {"watching the demo game",
         "device keyboard keyboard\ndevice mouse mouse\n2500 keyboard down SPACE\n2600 keyboard up SPACE\n"
         "5000 keyboard down SPACE\n5100 keyboard up SPACE\n",
         400, "PIGSKIN_FRAMES: ended after 400 frames on the field, in a game, Q1 0:[0-5][0-9], HOME 0 - AWAY 0\n"},
    };
    for (const LimitRun& c : cases) {
        SCOPED_TRACE(c.name);
        std::string environment = "PIGSKIN_CLOCK=virtual PIGSKIN_LOG= PIGSKIN_VIDEO=headless PIGSKIN_AUDIO=null "
                                  "PIGSKIN_SEED=1 PIGSKIN_HOME=" +
                                  support::shell_quoted(set) +
                                  " PIGSKIN_DISC=" + support::shell_quoted(set / devdata::DEMO_DISC) +
                                  " PIGSKIN_FRAMES=" + std::to_string(c.frames);
        if (c.input[0] != 0) {
            const std::string input = c.input;
            support::write_file(set / "input.txt", std::vector<uint8_t>(input.begin(), input.end()));
            environment += " PIGSKIN_INPUT=" + support::shell_quoted(set / "input.txt");
        }
        const support::ProgramRun run = support::run_program(GAME_PROGRAM, environment, set / "log.txt", LIMITSECONDS);
        EXPECT_EQ(run.code, 0) << run.log;
        EXPECT_TRUE(std::regex_match(run.log, std::regex(c.line))) << run.log;
    }
}

} // namespace
