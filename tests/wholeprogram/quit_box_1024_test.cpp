// The QUIT GAME box at 1024 x 768 in both programs on the demo data set: a
// first run writes the settings file, which then asks for SCREEN RES 1024 X
// 768; the keyboard takes the home side, calls its plays and pauses in the
// second quarter.  UP from RESUME GAME goes round to QUIT GAME whichever
// rows the game has greyed (at this size the seeded game takes another
// course than at 640 x 480, and pauses where CALL TIMEOUT and INSTANT REPLAY
// are greyed, so the ten DOWNs of the 640 runs end on CONTROLLER SELECT).
// The box opens on its question, centred on the wider screen; DOWN goes to
// YES and to CANCEL, RETURN on CANCEL closes the box and leaves the pause box
// up, RETURN opens the box again and RETURN on YES ends the game.  The box
// with its bar on each entry of the first opening is kept as a golden.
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

namespace quitbox1024 {

namespace fs = std::filesystem;

constexpr uint32_t RUNSECONDS = 300; // real time
constexpr uint32_t WIDTH = 1024, HEIGHT = 768;
constexpr uint32_t FRAMES = 600, FROM = 380; // the pause and the box lie between
// The 640 x 480 layout's box, centred on the screen: its question, YES and
// CANCEL in bands 16 high, the bar's shade on the entry chosen unlike the
// other two (over the field it is lighter, over the stands darker).
constexpr uint32_t LEFT = (WIDTH - 640) / 2, TOP = (HEIGHT - 480) / 2;
constexpr uint32_t BOXX = LEFT + 440, BOXY = TOP + 184, BOXWIDTH = 160, BOXHEIGHT = 80;
constexpr uint32_t BARX = LEFT + 452, BARY = TOP + 208, BARSTEP = 16;

std::string press(uint32_t ms, const std::string& key)
{
    return "game " + std::to_string(ms) + " keyboard down " + key + "\ngame " + std::to_string(ms + 100) +
           " keyboard up " + key + "\n";
}

std::string quitscript()
{
    constexpr uint32_t AT = 98000, GAP = 1500;
    std::string text = "device keyboard keyboard\ndevice mouse mouse\n"
                       "2500 keyboard down SPACE\n2600 keyboard up SPACE\n"
                       "4000 keyboard down LEFT\n4100 keyboard up LEFT\n"
                       "5000 keyboard down SPACE\n5100 keyboard up SPACE\n";
    for (uint32_t ms = 2000; ms <= AT - 1000; ms += 1000)
        text += press(ms, "D");
    text += press(AT, "ESCAPE");
    uint32_t ms = AT;
    for (const char* key : {"UP", "RETURN", "DOWN", "DOWN", "RETURN", "RETURN", "DOWN", "RETURN"})
        text += press(ms += GAP, key);
    return text;
}

// Whether the box stands in a frame: its entries' text, light blue but for
// the entry under the bar, fills the box's text area in part.
bool boxup(const support::PpmImage& image)
{
    constexpr uint32_t TEXTCOUNT = 100;
    uint32_t count = 0;
    for (uint32_t y = BOXY + 12; y < BOXY + 64; ++y)
        for (uint32_t x = BOXX + 14; x < BOXX + 140; ++x) {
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
        const uint32_t rgb = image.rgb[size_t(BARY + BARSTEP * entry) * image.width + BARX];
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
    for (uint32_t y = BOXY; y < BOXY + BOXHEIGHT; ++y)
        for (uint32_t x = BOXX; x < BOXX + BOXWIDTH; ++x)
            part.push_back(image.rgb[size_t(y) * image.width + x]);
    return part;
}

void quitbox(const std::string& program, bool soft, const std::string& prefix)
{
    const fs::path set = support::make_temp_dir("quitbox1024");
    ASSERT_EQ(support::run_command(support::shell_quoted(DEMODATA_PROGRAM) + " " + support::shell_quoted(set)), 0);
    const fs::path home = soft ? set / devdata::DEMO_SWFOLDER : set, disc = set / devdata::DEMO_DISC;
    // A first run writes the settings file the screen size goes into.
    ASSERT_EQ(support::run_game(program, home, disc, "", "", 30, RUNSECONDS).code, 0);
    ASSERT_TRUE(support::ask_screensize(home, WIDTH, HEIGHT));
    const std::string script = quitscript();
    support::write_file(home / "input.txt", std::vector<uint8_t>(script.begin(), script.end()));
    const fs::path dump = set / "frames";
    const std::string environment =
        "PIGSKIN_CLOCK=virtual PIGSKIN_LOG=1 PIGSKIN_VIDEO=headless PIGSKIN_HOME=" + support::shell_quoted(home) +
        " PIGSKIN_DISC=" + support::shell_quoted(disc) + " PIGSKIN_INPUT=" + support::shell_quoted(home / "input.txt") +
        " PIGSKIN_SEED=1 PIGSKIN_FRAMES=" + std::to_string(FRAMES) + " PIGSKIN_DUMP=" + support::shell_quoted(dump) +
        " PIGSKIN_DUMP_FROM=" + std::to_string(FROM) + " PIGSKIN_DUMP_TO=" + std::to_string(FRAMES);
    const support::ProgramRun run = support::run_program(program, environment, home / "log.txt", RUNSECONDS);
    ASSERT_EQ(run.code, 0) << run.log;
    const size_t paused = run.log.find("SCREEN PAUSED");
    ASSERT_NE(paused, std::string::npos) << run.log;
    EXPECT_EQ(run.log.find("SCREEN ", paused + 1), run.log.find("SCREEN MAINmenu", paused))
        << "no screen of the pause box opened before the game ended";
    const size_t end = run.log.find("GAME END ", paused);
    ASSERT_NE(end, std::string::npos);
    EXPECT_EQ(run.log.compare(end, 11, "GAME END 7 "), 0) << run.log.substr(end, 40);
    EXPECT_NE(run.log.find("SCREEN MAINmenu", end), std::string::npos) << "the front end took the frame back";
    std::vector<int32_t> order;
    support::PpmImage last[3];
    for (uint32_t frame = FROM; frame <= FRAMES; ++frame) {
        char name[32];
        std::snprintf(name, sizeof name, "frame%06u.ppm", frame);
        support::PpmImage image;
        if (!support::ppm_read(dump / name, support::PpmKind::binary, &image) || image.width != WIDTH) continue;
        const int32_t row = barrow(image);
        if (row < 0 || (!order.empty() && order.back() == row)) continue;
        order.push_back(row);
        if (order.size() <= 3) last[row] = image;
    }
    ASSERT_EQ(order, (std::vector<int32_t>{0, 1, 2, 0, 1})) << "the question, YES, CANCEL; the question, YES";
    const char* names[3] = {"quit_box_question", "quit_box_yes", "quit_box_cancel"};
    for (uint32_t row = 0; row < 3; ++row)
        support::expectgolden(fs::path(__FILE__).parent_path() / "golden", prefix + names[row] + "1024", box(last[row]),
                              BOXWIDTH, BOXHEIGHT);
    fs::remove_all(set);
}

TEST(QuitBox1024, Pigskin3dsBoxLiesOnTheWiderScreenGoesOnAfterCancelAndEndsTheGameOnYes)
{
    quitbox(GAME_PROGRAM, false, "");
}

TEST(QuitBox1024, PigskinswsBoxLiesOnTheWiderScreenGoesOnAfterCancelAndEndsTheGameOnYes)
{
    quitbox(SOFT_PROGRAM, true, "soft_");
}

} // namespace quitbox1024
