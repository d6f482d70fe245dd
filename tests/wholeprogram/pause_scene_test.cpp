// The paused scene in both programs on the demo data set, at 640 x 480,
// 800 x 600 and 1024 x 768: the keyboard takes the home side, calls its
// plays and pauses once the kick-off has been returned; the frame the run
// ends on shows the pause box over the field inside the backdrop's bands and
// badge, and on the wider screens its four margins round them.  The field and the menu inside the bands move
// with every change of play, so the goldens hold the frame with that window
// blanked: what is left is the backdrop and the title over it.  GAME STATS,
// opened from the box, at 640 x 480, 800 x 600 and 1024 x 768: its layout
// centred on the screen, the two teams' names apart, each over its column.
#include "devdata/demoset.h"
#include "frontend/feprims.h"
#include "support/golden.h"
#include "support/ppm.h"
#include "support/program_folder.h"
#include "support/program_walk.h"
#include "support/support.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace pausescene {

namespace fs = std::filesystem;

constexpr uint32_t RUNSECONDS = 300; // real time
constexpr uint32_t FRAMES = 600;     // the pause box has been up for a while
constexpr uint32_t PAUSEAT = 26000;  // the game's time: the kick-off returned
constexpr uint32_t TEXT = 0x42DBFF;  // the statistics screens' text colour

std::string press(uint32_t ms, const std::string& key)
{
    return "game " + std::to_string(ms) + " keyboard down " + key + "\ngame " + std::to_string(ms + 100) +
           " keyboard up " + key + "\n";
}

// The keyboard's token to the home side, its plays called with D each second
// of the game's time, ESC at `pauseat`, and then the keys in the pause box.
std::string pausescript(uint32_t pauseat, const std::string& then)
{
    std::string text = "device keyboard keyboard\ndevice mouse mouse\n"
                       "2500 keyboard down SPACE\n2600 keyboard up SPACE\n"
                       "4000 keyboard down LEFT\n4100 keyboard up LEFT\n"
                       "5000 keyboard down SPACE\n5100 keyboard up SPACE\n";
    for (uint32_t ms = 2000; ms < PAUSEAT - 1000; ms += 1000)
        text += press(ms, "D");
    return text + press(pauseat, "ESCAPE") + then;
}

struct Case {
    const char* program;
    const char* name; // of the golden
    bool soft;
    uint32_t width, height;
    // ESC's time: a run whose play-calling screen still slides in then
    // (the pause waits for it) presses it a second later.
    uint32_t pauseat = PAUSEAT;
};

// Runs the case's program at its screen size with the keys after the pause
// and keeps its log and the frame the run ends on.
void pausedrun(const Case& c, const std::string& then, std::string* log, support::PpmImage* frame)
{
    const fs::path set = support::make_temp_dir("pausescene");
    ASSERT_EQ(support::run_command(support::shell_quoted(DEMODATA_PROGRAM) + " " + support::shell_quoted(set)), 0);
    const fs::path home = c.soft ? set / devdata::DEMO_SWFOLDER : set, disc = set / devdata::DEMO_DISC;
    if (c.width != 640) {
        // A first run writes the settings file the screen size goes into.
        ASSERT_EQ(support::run_game(c.program, home, disc, "", "", 30, RUNSECONDS).code, 0);
        ASSERT_TRUE(support::ask_screensize(home, static_cast<uint16_t>(c.width), static_cast<uint16_t>(c.height)));
    }
    const fs::path dump = set / "frames";
    const std::string script = pausescript(c.pauseat, then);
    support::write_file(home / "input.txt", std::vector<uint8_t>(script.begin(), script.end()));
    const std::string environment =
        "PIGSKIN_CLOCK=virtual PIGSKIN_LOG=1 PIGSKIN_VIDEO=headless PIGSKIN_HOME=" + support::shell_quoted(home) +
        " PIGSKIN_DISC=" + support::shell_quoted(disc) + " PIGSKIN_INPUT=" + support::shell_quoted(home / "input.txt") +
        " PIGSKIN_SEED=1 PIGSKIN_FRAMES=" + std::to_string(FRAMES) + " PIGSKIN_DUMP=" + support::shell_quoted(dump) +
        " PIGSKIN_DUMP_FROM=" + std::to_string(FRAMES) + " PIGSKIN_DUMP_TO=" + std::to_string(FRAMES);
    const support::ProgramRun run = support::run_program(c.program, environment, home / "log.txt", RUNSECONDS);
    ASSERT_EQ(run.code, 0) << run.log;
    *log = run.log;
    char name[32];
    std::snprintf(name, sizeof name, "frame%06u.ppm", FRAMES);
    ASSERT_TRUE(support::ppm_read(dump / name, support::PpmKind::binary, frame));
    ASSERT_EQ(frame->width, c.width);
    ASSERT_EQ(frame->height, c.height);
    fs::remove_all(set);
}

void pausedframe(const Case& c)
{
    std::string log;
    support::PpmImage frame;
    ASSERT_NO_FATAL_FAILURE(pausedrun(c, "", &log, &frame));
    ASSERT_NE(log.find("SCREEN PAUSED - player"), std::string::npos) << log;
    // The field shows through the window inside the bands (grass in a good
    // share of it), which is then blanked.
    const uint32_t x0 = (c.width - 640) / 2, y0 = (c.height - 480) / 2;
    uint32_t grass = 0, window = 0;
    for (uint32_t y = y0 + FE_PAUSEBANDHEIGHT; y < y0 + 480 - FE_PAUSEBANDHEIGHT; ++y)
        for (uint32_t x = x0 + FE_PAUSESIDEWIDTH; x < x0 + 640 - FE_PAUSESIDEWIDTH; ++x) {
            uint32_t& p = frame.rgb[size_t(y) * frame.width + x];
            const uint32_t r = p >> 16 & 0xFF, g = p >> 8 & 0xFF, b = p & 0xFF;
            grass += g > r + 20 && g > b + 20 ? 1 : 0;
            ++window;
            p = 0;
        }
    EXPECT_GT(double(grass) / double(window), 0.25) << c.name << ": the field shows through the window";
    support::expectgoldensampled(fs::path(__FILE__).parent_path() / "golden", c.name, frame.rgb, frame.width,
                                 frame.height);
}

// GAME STATS from the pause box: five UP from RESUME GAME go round to
// STATISTICS whichever rows the game has greyed (QUIT GAME, SETTINGS, SCORING
// SUMMARY, DRIVE SUMMARY), RETURN opens it on GAME STATS and RETURN that.
// The 640 x 480 layout, centred on the screen, is kept with its text alone
// (the paused field behind it does not matter): the heading, the teams'
// names over their columns and the rows.
void gamestats(const Case& c)
{
    std::string keys;
    for (uint32_t k = 0; k < 5; ++k)
        keys += press(c.pauseat + 1500 + 400 * k, "UP");
    keys += press(c.pauseat + 5000, "RETURN") + press(c.pauseat + 7000, "RETURN");
    std::string log;
    support::PpmImage frame;
    ASSERT_NO_FATAL_FAILURE(pausedrun(c, keys, &log, &frame));
    const size_t paused = log.find("SCREEN PAUSED");
    ASSERT_NE(paused, std::string::npos) << log;
    ASSERT_NE(log.find("SCREEN STATISTICS", paused), std::string::npos) << log;
    ASSERT_NE(log.find("SCREEN GAMEstats", paused), std::string::npos) << log;
    const uint32_t x0 = (c.width - 640) / 2, y0 = (c.height - 480) / 2;
    std::vector<uint32_t> layout;
    for (uint32_t y = y0; y < y0 + 480; ++y)
        for (uint32_t x = x0; x < x0 + 640; ++x)
            layout.push_back(frame.rgb[size_t(y) * frame.width + x] == TEXT ? 0xFFFFFF : 0);
    support::expectgolden(fs::path(__FILE__).parent_path() / "golden", c.name, layout, 640, 480);
}

TEST(PauseScene, InPigskin3dAt640x480)
{
    pausedframe({GAME_PROGRAM, "pause_scene640", false, 640, 480, PAUSEAT + 1000});
}

TEST(PauseScene, InPigskin3dAt800x600)
{
    pausedframe({GAME_PROGRAM, "pause_scene800", false, 800, 600, PAUSEAT + 1000});
}

TEST(PauseScene, InPigskin3dAt1024x768)
{
    pausedframe({GAME_PROGRAM, "pause_scene1024", false, 1024, 768});
}

TEST(PauseScene, InPigskinswAt640x480)
{
    pausedframe({SOFT_PROGRAM, "soft_pause_scene640", true, 640, 480});
}

TEST(PauseScene, InPigskinswAt800x600)
{
    pausedframe({SOFT_PROGRAM, "soft_pause_scene800", true, 800, 600});
}

TEST(PauseScene, InPigskinswAt1024x768)
{
    pausedframe({SOFT_PROGRAM, "soft_pause_scene1024", true, 1024, 768, PAUSEAT + 1000});
}

TEST(PauseScene, GameStatsInPigskin3dAt640x480)
{
    gamestats({GAME_PROGRAM, "game_stats640", false, 640, 480, PAUSEAT + 1000});
}

TEST(PauseScene, GameStatsInPigskin3dAt800x600)
{
    gamestats({GAME_PROGRAM, "game_stats800", false, 800, 600, PAUSEAT + 1000});
}

TEST(PauseScene, GameStatsInPigskin3dAt1024x768)
{
    gamestats({GAME_PROGRAM, "game_stats1024", false, 1024, 768});
}

} // namespace pausescene
