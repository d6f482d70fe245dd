// The play-calling screen in the demo game: pigskin3d on the demo data set
// under the virtual clock with seed 1, the computer on both sides.  Every
// PLAYCALL line names both calls and every play was called (a call whose
// period runs out first is made again for the next period's first play).
// The sampled frames in which the screen stands slid in (both windows'
// boards at their corners) are found by what they show: the second such
// call shows both sides' windows as the golden image keeps them (every
// fourth point of the two windows, so that what stands on the field around
// them does not matter), and the first shows the offence's play window with
// its diagrams whole.
#include "devdata/demoset.h"
#include "support/golden.h"
#include "support/ppm.h"
#include "support/program_folder.h"
#include "support/support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr uint32_t RUNSECONDS = 170;
constexpr uint32_t FRAMES = 470;
constexpr uint32_t DUMPEVERY = 10;
// The demo screen's window colours at the windows' top left corners when
// slid in: the defence's board above, the offence's below.
constexpr uint32_t DEFENCEBOARD = 0x181c5a, OFFENCEBOARD = 0x5a1c18;
// The windows' places: both stand centred on their diagrams' boxes, the
// offence's reaching lower.
constexpr uint32_t WINDOWLEFT = 128, WINDOWRIGHT = 620;
constexpr uint32_t DEFENCETOP = 40, DEFENCEBOTTOM = 240, OFFENCETOP = 260, OFFENCEBOTTOM = 474;

support::PpmImage dumped(const fs::path& dump, uint32_t frame)
{
    support::PpmImage image;
    char name[32];
    std::snprintf(name, sizeof name, "frame%06u.ppm", frame);
    EXPECT_TRUE(support::ppm_read(dump / name, support::PpmKind::binary, &image)) << name;
    return image;
}

bool slidin(const support::PpmImage& frame)
{
    return frame.width == 640 && frame.height == 480 && frame.rgb[40 * 640 + WINDOWLEFT + 2] == DEFENCEBOARD &&
           frame.rgb[260 * 640 + WINDOWLEFT + 2] == OFFENCEBOARD;
}

// The first sampled frame of each opening of the screen that shows it
// slid in.
std::vector<uint32_t> slidinframes(const fs::path& dump)
{
    std::vector<uint32_t> out;
    bool before = false;
    for (uint32_t frame = DUMPEVERY; frame <= FRAMES; frame += DUMPEVERY) {
        const bool in = slidin(dumped(dump, frame));
        if (in && !before) out.push_back(frame);
        before = in;
    }
    return out;
}

TEST(PlayCallRun, EachCallIsReportedAndTheScreenShowsBothSides)
{
    const fs::path set = support::make_temp_dir("playcallrun");
    ASSERT_EQ(support::run_command(support::shell_quoted(DEMODATA_PROGRAM) + " " + support::shell_quoted(set)), 0);
    support::write_file(set / "input.txt", [] {
        std::string s = "device keyboard keyboard\ndevice mouse mouse\n";
        for (uint32_t at : {2500u, 5000u})
            s += std::to_string(at) + " keyboard down SPACE\n" + std::to_string(at + 100) + " keyboard up SPACE\n";
        return std::vector<uint8_t>(s.begin(), s.end());
    }());
    const fs::path dump = set / "frames";
    const std::string environment =
        "PIGSKIN_CLOCK=virtual PIGSKIN_LOG=1 PIGSKIN_VIDEO=headless PIGSKIN_HOME=" + support::shell_quoted(set) +
        " PIGSKIN_DISC=" + support::shell_quoted(set / devdata::DEMO_DISC) +
        " PIGSKIN_INPUT=" + support::shell_quoted(set / "input.txt") +
        " PIGSKIN_SEED=1 PIGSKIN_FRAMES=" + std::to_string(FRAMES) + " PIGSKIN_DUMP=" + support::shell_quoted(dump) +
        " PIGSKIN_DUMP_EVERY=" + std::to_string(DUMPEVERY);
    support::ProgramRun run = support::run_program(GAME_PROGRAM, environment, set / "log.txt", RUNSECONDS);
    ASSERT_EQ(run.code, 0);

    // "PLAYCALL offence <word> <name> defence <word> <name>", then the play.
    std::vector<std::string> calls;
    uint32_t plays = 0;
    bool waiting = false;
    std::istringstream lines(run.log);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("PLAYCALL offence ", 0) == 0) {
            EXPECT_NE(line.find(" defence "), std::string::npos) << line;
            calls.push_back(line);
            waiting = true;
        }
        if (line.rfind("PLAY ", 0) == 0) {
            EXPECT_TRUE(waiting) << "a play nobody called: " << line;
            waiting = false;
            ++plays;
        }
    }
    ASSERT_GE(calls.size(), 2u);
    EXPECT_NE(calls[0].find("KICK RETURN"), std::string::npos) << calls[0];
    EXPECT_NE(calls[0].find("KICK OFF"), std::string::npos) << calls[0];
    EXPECT_GE(plays, 1u);

    const std::vector<uint32_t> openings = slidinframes(dump);
    ASSERT_GE(openings.size(), 2u) << "two calls seen slid in";
    support::PpmImage frame = dumped(dump, openings[1]);
    std::vector<uint32_t> points;
    for (const auto& [top, bottom] : {std::pair{DEFENCETOP, DEFENCEBOTTOM}, std::pair{OFFENCETOP, OFFENCEBOTTOM}})
        for (uint32_t y = top; y < bottom; y += 4)
            for (uint32_t x = WINDOWLEFT; x < WINDOWRIGHT; x += 4)
                points.push_back(frame.rgb[size_t(y) * frame.width + x]);
    support::expectgolden(fs::path(__FILE__).parent_path() / "golden", "playcall_windows", points,
                          (WINDOWRIGHT - WINDOWLEFT) / 4,
                          (DEFENCEBOTTOM - DEFENCETOP + OFFENCEBOTTOM - OFFENCETOP + 3) / 4);

    // The offence's play window whole: its three diagrams on their boards,
    // the nine play names, the button labels and the flip indicator.
    frame = dumped(dump, openings[0]);
    std::vector<uint32_t> window;
    for (uint32_t y = OFFENCETOP; y < OFFENCEBOTTOM; ++y)
        for (uint32_t x = WINDOWLEFT; x < WINDOWRIGHT; ++x)
            window.push_back(frame.rgb[size_t(y) * frame.width + x]);
    support::expectgolden(fs::path(__FILE__).parent_path() / "golden", "playcall_playwindow", window,
                          WINDOWRIGHT - WINDOWLEFT, OFFENCEBOTTOM - OFFENCETOP);
    fs::remove_all(set);
}

} // namespace
