// The QUIT GAME box at 800 x 600 and 1024 x 768 in both programs on the
// demo data set: a first run writes the settings file, which then asks for
// the screen size; the keyboard takes the home side, calls its plays and
// pauses in the second quarter.  UP from RESUME GAME goes round to QUIT GAME
// whichever rows the game has greyed (at these sizes the seeded game takes
// another course than at 640 x 480, and may pause where CALL TIMEOUT and
// INSTANT REPLAY are greyed, so the ten DOWNs of the 640 runs would end on
// CONTROLLER SELECT).  The box opens on its question, centred on the wider
// screen; DOWN goes to YES and to CANCEL, RETURN on CANCEL closes the box and
// leaves the pause box up, RETURN opens the box again and RETURN on YES ends
// the game.  The box with its bar on each entry of the first opening is kept
// as a golden.
#include "devdata/demoset.h"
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

namespace quitboxwide {

namespace fs = std::filesystem;

constexpr uint32_t RUNSECONDS = 300; // real time
// The 640 x 480 layout's box, centred on the screen: its question, YES and
// CANCEL in bands 16 high, the bar's shade on the entry chosen unlike the
// other two (over the field it is lighter, over the stands darker).
constexpr uint32_t BOXX = 440, BOXY = 184, BOXWIDTH = 160, BOXHEIGHT = 80;
constexpr uint32_t BARX = 452, BARY = 208, BARSTEP = 16;

struct Case {
    const char* program;
    bool soft;
    uint32_t width, height;
    // ESC's time, the game's: in the second quarter of the case's own course,
    // at a dead ball where no player stands behind the box; and the frames
    // the pause and the box lie between (the run ends at the last).
    uint32_t at, from, frames;
};

// The layout's top left corner on the case's screen.
uint32_t left(const support::PpmImage& image)
{
    return (image.width - 640) / 2;
}

uint32_t top(const support::PpmImage& image)
{
    return (image.height - 480) / 2;
}

std::string press(uint32_t ms, const std::string& key)
{
    return "game " + std::to_string(ms) + " keyboard down " + key + "\ngame " + std::to_string(ms + 100) +
           " keyboard up " + key + "\n";
}

std::string quitscript(uint32_t at)
{
    constexpr uint32_t GAP = 1500;
    std::string text = "device keyboard keyboard\ndevice mouse mouse\n"
                       "2500 keyboard down SPACE\n2600 keyboard up SPACE\n"
                       "4000 keyboard down LEFT\n4100 keyboard up LEFT\n"
                       "5000 keyboard down SPACE\n5100 keyboard up SPACE\n";
    for (uint32_t ms = 2000; ms <= at - 1000; ms += 1000)
        text += press(ms, "D");
    text += press(at, "ESCAPE");
    uint32_t ms = at;
    for (const char* key : {"UP", "RETURN", "DOWN", "DOWN", "RETURN", "RETURN", "DOWN", "RETURN"})
        text += press(ms += GAP, key);
    return text;
}

// Whether the box stands in a frame: the pause box's red badge stands at the
// layout's top right (the play-calling screen's light blue texts may fill
// the box's place), and the box's entries' text, light blue but for the
// entry under the bar, fills its text area in part.
bool boxup(const support::PpmImage& image)
{
    constexpr uint32_t BADGEX = 600, BADGEY = 4, TEXTCOUNT = 100;
    const uint32_t badge = image.rgb[size_t(top(image) + BADGEY) * image.width + left(image) + BADGEX];
    if ((badge >> 16 & 0xFF) < 100 || (badge >> 8 & 0xFF) > 40 || (badge & 0xFF) > 40) return false;
    uint32_t count = 0;
    for (uint32_t y = top(image) + BOXY + 12; y < top(image) + BOXY + 64; ++y)
        for (uint32_t x = left(image) + BOXX + 14; x < left(image) + BOXX + 140; ++x) {
            const uint32_t rgb = image.rgb[size_t(y) * image.width + x];
            count += (rgb & 0xFF) > 200 && (rgb >> 8 & 0xFF) > 150 && (rgb >> 16 & 0xFF) < 140 ? 1 : 0;
        }
    return count >= TEXTCOUNT;
}

// The entry under the bar in a frame, -1 when the box is not up.
int32_t barrow(const support::PpmImage& image)
{
    if (!boxup(image)) return -1;
    uint32_t shade[3];
    for (uint32_t entry = 0; entry < 3; ++entry) {
        const uint32_t rgb = image.rgb[size_t(top(image) + BARY + BARSTEP * entry) * image.width + left(image) + BARX];
        shade[entry] = (rgb >> 16 & 0xFF) + (rgb >> 8 & 0xFF) + (rgb & 0xFF);
    }
    for (uint32_t entry = 0; entry < 3; ++entry)
        if (shade[entry] != shade[(entry + 1) % 3] && shade[(entry + 1) % 3] == shade[(entry + 2) % 3])
            return static_cast<int32_t>(entry);
    return -1;
}

std::vector<uint32_t> box(const support::PpmImage& image)
{
    std::vector<uint32_t> part;
    for (uint32_t y = top(image) + BOXY; y < top(image) + BOXY + BOXHEIGHT; ++y)
        for (uint32_t x = left(image) + BOXX; x < left(image) + BOXX + BOXWIDTH; ++x)
            part.push_back(image.rgb[size_t(y) * image.width + x]);
    return part;
}

void quitbox(const Case& c)
{
    const std::string program = c.program;
    const fs::path set = support::make_temp_dir("quitboxwide");
    ASSERT_EQ(support::run_command(support::shell_quoted(DEMODATA_PROGRAM) + " " + support::shell_quoted(set)), 0);
    const fs::path home = c.soft ? set / devdata::DEMO_SWFOLDER : set, disc = set / devdata::DEMO_DISC;
    // A first run writes the settings file the screen size goes into.
    ASSERT_EQ(support::run_game(program, home, disc, "", "", 30, RUNSECONDS).code, 0);
    ASSERT_TRUE(support::ask_screensize(home, static_cast<uint16_t>(c.width), static_cast<uint16_t>(c.height)));
    const std::string script = quitscript(c.at);
    support::write_file(home / "input.txt", std::vector<uint8_t>(script.begin(), script.end()));
    const fs::path dump = set / "frames";
    const std::string environment =
        "PIGSKIN_CLOCK=virtual PIGSKIN_LOG=1 PIGSKIN_VIDEO=headless PIGSKIN_HOME=" + support::shell_quoted(home) +
        " PIGSKIN_DISC=" + support::shell_quoted(disc) + " PIGSKIN_INPUT=" + support::shell_quoted(home / "input.txt") +
        " PIGSKIN_SEED=1 PIGSKIN_FRAMES=" + std::to_string(c.frames) + " PIGSKIN_DUMP=" + support::shell_quoted(dump) +
        " PIGSKIN_DUMP_FROM=" + std::to_string(c.from) + " PIGSKIN_DUMP_TO=" + std::to_string(c.frames);
    const support::ProgramRun run = support::run_program(program, environment, home / "log.txt", RUNSECONDS);
    ASSERT_EQ(run.code, 0) << run.log;
    const size_t paused = run.log.find("SCREEN PAUSED");
    ASSERT_NE(paused, std::string::npos) << run.log;
    EXPECT_LT(run.log.find("BANNER END OF 1ST QUARTER"), paused) << "the pause comes in the second quarter";
    EXPECT_EQ(run.log.find("SCREEN ", paused + 1), run.log.find("SCREEN MAINmenu", paused))
        << "no screen of the pause box opened before the game ended";
    const size_t end = run.log.find("GAME END ", paused);
    ASSERT_NE(end, std::string::npos);
    EXPECT_EQ(run.log.compare(end, 11, "GAME END 7 "), 0) << run.log.substr(end, 40);
    EXPECT_NE(run.log.find("SCREEN MAINmenu", end), std::string::npos) << "the front end took the frame back";
    std::vector<int32_t> order;
    support::PpmImage last[3];
    for (uint32_t frame = c.from; frame <= c.frames; ++frame) {
        char name[32];
        std::snprintf(name, sizeof name, "frame%06u.ppm", frame);
        support::PpmImage image;
        if (!support::ppm_read(dump / name, support::PpmKind::binary, &image) || image.width != c.width) continue;
        ASSERT_EQ(image.height, c.height);
        const int32_t row = barrow(image);
        if (row < 0 || (!order.empty() && order.back() == row)) continue;
        order.push_back(row);
        if (order.size() <= 3) last[row] = image;
    }
    ASSERT_EQ(order, (std::vector<int32_t>{0, 1, 2, 0, 1})) << "the question, YES, CANCEL; the question, YES";
    const char* names[3] = {"quit_box_question", "quit_box_yes", "quit_box_cancel"};
    for (uint32_t row = 0; row < 3; ++row)
        support::expectgolden(fs::path(__FILE__).parent_path() / "golden",
                              (c.soft ? "soft_" : "") + std::string(names[row]) + std::to_string(c.width),
                              box(last[row]), BOXWIDTH, BOXHEIGHT);
    fs::remove_all(set);
}

TEST(QuitBoxWide, InPigskin3dAt800x600)
{
    quitbox({GAME_PROGRAM, false, 800, 600, 253500, 468, 690});
}

TEST(QuitBoxWide, InPigskin3dAt1024x768)
{
    quitbox({GAME_PROGRAM, false, 1024, 768, 166000, 380, 600});
}

TEST(QuitBoxWide, InPigskinswAt800x600)
{
    quitbox({SOFT_PROGRAM, true, 800, 600, 166000, 380, 600});
}

TEST(QuitBoxWide, InPigskinswAt1024x768)
{
    quitbox({SOFT_PROGRAM, true, 1024, 768, 166000, 380, 600});
}

} // namespace quitboxwide
