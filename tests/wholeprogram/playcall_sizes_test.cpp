// The play-calling screen at 640 x 480, 800 x 600 and 1024 x 768 in pigskin3d
// on the demo data set: the keyboard takes the home side and calls its plays
// with its select key every second of the game's time; at the halftime menu
// SPACE takes the game back to the field.  The screen's 640 x 480 layout
// stands centred on the wider screens, and the first call after halftime is
// drawn in the field's fonts as the first call of the game is (the halftime
// menu once left the texts in its own large font).  Each call is kept as two
// goldens: the header strip and the two window titles whole, and the layout
// at every eighth point.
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

namespace playcallsizes {

namespace fs = std::filesystem;

constexpr uint32_t RUNSECONDS = 300; // real time
constexpr uint32_t DUMPEVERY = 5;
// The windows' boards at their corners when slid in, and the halftime
// menu's backdrop band at the layout's top left.
constexpr uint32_t DEFENCEBOARD = 0x181c5a, OFFENCEBOARD = 0x5a1c18, PAUSEBAND = 0x182863;
constexpr uint32_t WINDOWLEFT = 128; // both windows stand centred on their diagrams' boxes

struct Size {
    uint32_t width, height;
    uint32_t halftime; // the game's time (ms) at which the halftime menu stands
    uint32_t frames;   // the run's length: past the first call after halftime
};

std::string press(uint32_t ms, const std::string& key)
{
    return "game " + std::to_string(ms) + " keyboard down " + key + "\ngame " + std::to_string(ms + 100) +
           " keyboard up " + key + "\n";
}

// The keyboard's token to the home side, D each second (the halftime menu
// takes no notice of it), and SPACE in the menu.
std::string script(uint32_t halftime)
{
    std::string text = "device keyboard keyboard\ndevice mouse mouse\n"
                       "2500 keyboard down SPACE\n2600 keyboard up SPACE\n"
                       "4000 keyboard down LEFT\n4100 keyboard up LEFT\n"
                       "5000 keyboard down SPACE\n5100 keyboard up SPACE\n";
    for (uint32_t ms = 2000; ms < halftime + 100000; ms += 1000) {
        text += press(ms, "D");
        if (ms < halftime && halftime < ms + 1000) text += press(halftime, "SPACE");
    }
    return text;
}

uint32_t at(const support::PpmImage& frame, uint32_t x, uint32_t y)
{
    return frame.rgb[size_t(y) * frame.width + x];
}

void sizes(const Size& size)
{
    const fs::path set = support::make_temp_dir("playcallsizes");
    ASSERT_EQ(support::run_command(support::shell_quoted(DEMODATA_PROGRAM) + " " + support::shell_quoted(set)), 0);
    const fs::path disc = set / devdata::DEMO_DISC;
    if (size.width != 640) {
        // A first run writes the settings file the screen size goes into.
        ASSERT_EQ(support::run_game(GAME_PROGRAM, set, disc, "", "", 30, RUNSECONDS).code, 0);
        ASSERT_TRUE(
            support::ask_screensize(set, static_cast<uint16_t>(size.width), static_cast<uint16_t>(size.height)));
    }
    const std::string input = script(size.halftime);
    support::write_file(set / "input.txt", std::vector<uint8_t>(input.begin(), input.end()));
    const fs::path dump = set / "frames";
    const std::string environment =
        "PIGSKIN_CLOCK=virtual PIGSKIN_LOG=1 PIGSKIN_VIDEO=headless PIGSKIN_HOME=" + support::shell_quoted(set) +
        " PIGSKIN_DISC=" + support::shell_quoted(disc) + " PIGSKIN_INPUT=" + support::shell_quoted(set / "input.txt") +
        " PIGSKIN_SEED=1 PIGSKIN_FRAMES=" + std::to_string(size.frames) +
        " PIGSKIN_DUMP=" + support::shell_quoted(dump) + " PIGSKIN_DUMP_EVERY=" + std::to_string(DUMPEVERY);
    const support::ProgramRun run = support::run_program(GAME_PROGRAM, environment, set / "log.txt", RUNSECONDS);
    ASSERT_EQ(run.code, 0) << run.log;
    const size_t halftime = run.log.find("SCREEN HALFTIMEinfo");
    ASSERT_NE(halftime, std::string::npos) << "the half ended";
    ASSERT_NE(run.log.find("PLAYCALL ", halftime), std::string::npos) << "a call after halftime";

    // The first sampled frame of the game's first call that shows the
    // windows slid in, and the first after the halftime menu.
    const uint32_t x0 = (size.width - 640) / 2, y0 = (size.height - 480) / 2;
    uint32_t first = 0, afterhalf = 0;
    bool menu = false;
    support::PpmImage frames[2];
    for (uint32_t frame = DUMPEVERY; frame <= size.frames && afterhalf == 0; frame += DUMPEVERY) {
        char name[32];
        std::snprintf(name, sizeof name, "frame%06u.ppm", frame);
        support::PpmImage image;
        if (!support::ppm_read(dump / name, support::PpmKind::binary, &image) || image.width != size.width) continue;
        ASSERT_EQ(image.height, size.height);
        if (at(image, x0 + 5, y0 + 5) == PAUSEBAND) menu = true;
        const bool slidin = at(image, x0 + WINDOWLEFT + 2, y0 + 40) == DEFENCEBOARD &&
                            at(image, x0 + WINDOWLEFT + 2, y0 + 260) == OFFENCEBOARD;
        if (!slidin) continue;
        if (first == 0) {
            first = frame;
            frames[0] = image;
        } else if (menu) {
            afterhalf = frame;
            frames[1] = image;
        }
    }
    ASSERT_NE(first, 0u) << "the first call seen slid in";
    ASSERT_NE(afterhalf, 0u) << "a call after the halftime menu seen slid in";

    const fs::path golden = fs::path(__FILE__).parent_path() / "golden";
    const char* names[2] = {"playcall_first", "playcall_afterhalf"};
    for (int i = 0; i < 2; ++i) {
        const support::PpmImage& image = frames[i];
        const std::string name = std::string(names[i]) + std::to_string(size.width);
        // The header strips with their labels, then the defence's and the
        // offence's titles side by side, whole.
        constexpr uint32_t HEADER = 40, TITLE = 20, TITLELEFT = 214, TITLEWIDTH = 320;
        std::vector<uint32_t> texts;
        for (uint32_t y = 0; y < HEADER; ++y)
            for (uint32_t x = 0; x < 640; ++x)
                texts.push_back(at(image, x0 + x, y0 + y));
        for (uint32_t y = 0; y < TITLE; ++y)
            for (uint32_t top : {40u, 260u})
                for (uint32_t x = TITLELEFT; x < TITLELEFT + TITLEWIDTH; ++x)
                    texts.push_back(at(image, x0 + x, y0 + top + y));
        support::expectgolden(golden, name + "_texts", texts, 640, HEADER + TITLE);
        std::vector<uint32_t> layout;
        for (uint32_t y = 0; y < 480; y += 8)
            for (uint32_t x = 0; x < 640; x += 8)
                layout.push_back(at(image, x0 + x, y0 + y));
        support::expectgolden(golden, name + "_layout", layout, 80, 60);
    }
    fs::remove_all(set);
}

TEST(PlayCallSizes, At640x480)
{
    sizes({640, 480, 312500, 740});
}

TEST(PlayCallSizes, At800x600)
{
    sizes({800, 600, 322500, 790});
}

TEST(PlayCallSizes, At1024x768)
{
    sizes({1024, 768, 311500, 740});
}

} // namespace playcallsizes
