// The controller screens on the demo data set as a user meets them: pigskin3d,
// driven by a scripted keyboard with a known gamepad attached, shows the
// gamepad's picture and its button rows' glyphs on CONTROLLERconfig, and the
// ten pictures of CONTROLLERselect, each where the screen's prim draws its
// picture slot.  The demo pictures are framed in white, so a slot left empty
// shows no frame at its rectangle.
#include "devdata/demoset.h"
#include "support/ppm.h"
#include "support/program_folder.h"
#include "support/support.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

constexpr uint32_t RUNSECONDS = 300; // real time

// The machine: a keyboard, a mouse and a gamepad of a model the
// configuration screen draws (known by its product name).
constexpr char DEVICES[] = "device keyboard keyboard\n"
                           "device mouse mouse\n"
                           "device pad1 gamepad buttons 10 name Gravis GamePad Pro\n";

// Each key is held 100 ms; a screen settles 1300 ms after its key.  The main
// menu settles before 2500 ms.
std::string keys(const std::vector<std::pair<uint32_t, const char*>>& presses)
{
    std::string text = DEVICES;
    for (const auto& [at, key] : presses) {
        text += std::to_string(at) + " keyboard down " + key + "\n";
        text += std::to_string(at + 100) + " keyboard up " + key + "\n";
    }
    return text;
}

// The game on the demo set with that script, cut after `frames` frames; the
// last frame dumped.
support::PpmImage lastframe(const fs::path& set, const std::string& script, uint32_t frames, std::string* log)
{
    support::write_file(set / "input.txt", std::vector<uint8_t>(script.begin(), script.end()));
    fs::path dump = set / "frames";
    std::string environment =
        "PIGSKIN_CLOCK=virtual PIGSKIN_LOG=1 PIGSKIN_VIDEO=headless PIGSKIN_HOME=" + support::shell_quoted(set) +
        " PIGSKIN_DISC=" + support::shell_quoted(set / devdata::DEMO_DISC) +
        " PIGSKIN_INPUT=" + support::shell_quoted(set / "input.txt") + " PIGSKIN_DUMP=" + support::shell_quoted(dump) +
        " PIGSKIN_FRAMES=" + std::to_string(frames);
    support::ProgramRun run = support::run_program(GAME_PROGRAM, environment, set / "log.txt", RUNSECONDS);
    EXPECT_EQ(run.code, 0) << run.log;
    *log = run.log;
    char name[32];
    std::snprintf(name, sizeof name, "frame%06u.ppm", frames);
    support::PpmImage image;
    EXPECT_TRUE(support::ppm_read(dump / name, support::PpmKind::binary, &image)) << name;
    fs::remove_all(dump);
    return image;
}

struct Rect {
    const char* what;
    int32_t x, y, w, h;
};

// Whether the rectangle's four edges are (nearly all) white: a demo picture's
// frame drawn there.
bool framed(const support::PpmImage& image, const Rect& r)
{
    uint32_t white = 0, all = 0;
    auto look = [&](int32_t x, int32_t y) {
        if (x < 0 || y < 0 || x >= int32_t(image.width) || y >= int32_t(image.height)) return;
        uint32_t c = image.rgb[size_t(y) * image.width + size_t(x)];
        all++;
        if ((c >> 16 & 0xFF) >= 0xE0 && (c >> 8 & 0xFF) >= 0xE0 && (c & 0xFF) >= 0xE0) white++;
    };
    for (int32_t x = r.x; x < r.x + r.w; x++)
        look(x, r.y), look(x, r.y + r.h - 1);
    for (int32_t y = r.y + 1; y < r.y + r.h - 1; y++)
        look(r.x, y), look(r.x + r.w - 1, y);
    return all == uint32_t(2 * r.w + 2 * r.h - 4) && white * 10 >= all * 9;
}

void expectframed(const support::PpmImage& image, const std::vector<Rect>& rects)
{
    ASSERT_EQ(image.width, 640u);
    for (const Rect& r : rects)
        EXPECT_TRUE(framed(image, r)) << r.what << " at " << r.x << "," << r.y;
}

bool hasscreen(const std::string& log, const std::string& title)
{
    return log.find("SCREEN " + title + "\n") != std::string::npos;
}

} // namespace

TEST(ControllerScreensRun, ShowTheirPicturesOnTheDemoSet)
{
    fs::path set = support::make_temp_dir("controllerscreens");
    ASSERT_EQ(support::run_command(support::shell_quoted(DEMODATA_PROGRAM) + " " + support::shell_quoted(set)), 0);
    std::string log;

    // SYSTEM SETTINGS, CONFIGURE CONTROLLER, the gamepad (second in the
    // popup, after the keyboard): its button rows with the pad's picture
    // right of the menu and each row's glyph at the row's end.
    support::PpmImage config = lastframe(
        set,
        keys({{2500, "DOWN"}, {2900, "DOWN"}, {3300, "RETURN"}, {4800, "RETURN"}, {5200, "DOWN"}, {5600, "RETURN"}}),
        400, &log);
    ASSERT_TRUE(hasscreen(log, "CONTROLLERconfig")) << log;
    std::vector<Rect> pad = {{"the pad's outline", 476 + 6, 110 + 14, 148, 68}};
    for (int32_t b = 0; b < 8; b++)
        pad.push_back({"a button row's glyph", 448, 110 + 22 * (2 + b) - 7, 20, 20});
    expectframed(config, pad);

    // SPACE on the main menu: the demo game's controller selection, with the
    // five team pictures at the panels' feet and the five fixed pictures down
    // the left edge.
    support::PpmImage select = lastframe(set, keys({{2500, "SPACE"}}), 230, &log);
    ASSERT_TRUE(hasscreen(log, "CONTROLLERselect")) << log;
    std::vector<Rect> pictures = {{"a team picture", 256, 384, 128, 48},
                                  {"a team picture", 96, 384, 128, 48},
                                  {"a team picture", 416, 384, 128, 48},
                                  {"a team picture", 96, 330, 128, 48},
                                  {"a team picture", 416, 330, 128, 48}};
    for (int32_t k = 0; k < 5; k++)
        pictures.push_back({"a fixed picture", 8, 112 + 44 * k, 64, 32});
    expectframed(select, pictures);
    fs::remove_all(set);
}
