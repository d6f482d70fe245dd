// The pause menu in pigskin3d on the demo data set: the keyboard takes the
// home side on the controller selection, calls its plays with its select key
// every second of the game's own time, and at a dead ball opens the pause box
// with ESC; the keys in the box are timed by the seeded game, so every run
// plays the same.  The runs are cut short by PIGSKIN_FRAMES.
#include "devdata/demoset.h"
#include "frontend/feprims.h"
#include "frontend/records/usersettings.h"
#include "support/golden.h"
#include "support/ppm.h"
#include "support/program_folder.h"
#include "support/program_walk.h"
#include "support/support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr uint32_t RUNSECONDS = 200; // real time
constexpr uint32_t SEED = 1;

// A key pressed at ms of the game's time, held for 100 ms.
std::string press(uint32_t ms, const std::string& key)
{
    return "game " + std::to_string(ms) + " keyboard down " + key + "\ngame " + std::to_string(ms + 100) +
           " keyboard up " + key + "\n";
}

// Keys pressed one after another from ms, gap ms apart.
std::string presses(uint32_t ms, uint32_t gap, const std::vector<std::string>& keys)
{
    std::string text;
    for (const std::string& key : keys) {
        text += press(ms, key);
        ms += gap;
    }
    return text;
}

// The keyboard's token to the home side, then the select key (D) every
// second of the game's time over the spans given (from, to), which leave the
// menus' moments free.
std::string homeside(const std::vector<std::pair<uint32_t, uint32_t>>& selecting, const std::string& extra)
{
    std::string text = "device keyboard keyboard\ndevice mouse mouse\n"
                       "2500 keyboard down SPACE\n2600 keyboard up SPACE\n"
                       "4000 keyboard down LEFT\n4100 keyboard up LEFT\n"
                       "5000 keyboard down SPACE\n5100 keyboard up SPACE\n";
    for (const auto& [from, to] : selecting)
        for (uint32_t ms = from; ms <= to; ms += 1000)
            text += press(ms, "D");
    return text + extra;
}

// The report lines of a run with these prefixes, in order.
struct MenuRun {
    int code = -1;
    std::vector<std::string> lines;
    size_t count(const std::string& prefix) const
    {
        size_t n = 0;
        for (const std::string& line : lines)
            n += line.rfind(prefix, 0) == 0 ? 1 : 0;
        return n;
    }
    // The first line with the prefix at or after index from; npos none.
    size_t find(const std::string& prefix, size_t from = 0) const
    {
        for (size_t i = from; i < lines.size(); ++i)
            if (lines[i].rfind(prefix, 0) == 0) return i;
        return std::string::npos;
    }
};

class PauseMenu : public ::testing::Test {
protected:
    void SetUp() override
    {
        set = support::make_temp_dir("pausemenu");
        ASSERT_EQ(support::run_command(support::shell_quoted(DEMODATA_PROGRAM) + " " + support::shell_quoted(set)), 0);
    }
    void TearDown() override { fs::remove_all(set); }

    MenuRun play(const std::string& input, uint32_t frames, uint32_t seconds = RUNSECONDS, uint32_t seed = SEED,
                 const std::string& extra = "")
    {
        support::write_file(set / "input.txt", std::vector<uint8_t>(input.begin(), input.end()));
        const std::string environment =
            "PIGSKIN_CLOCK=virtual PIGSKIN_LOG=1 PIGSKIN_VIDEO=headless PIGSKIN_HOME=" + support::shell_quoted(set) +
            " PIGSKIN_DISC=" + support::shell_quoted(set / devdata::DEMO_DISC) +
            " PIGSKIN_INPUT=" + support::shell_quoted(set / "input.txt") + " PIGSKIN_SEED=" + std::to_string(seed) +
            " PIGSKIN_FRAMES=" + std::to_string(frames) + extra;
        const support::ProgramRun program = support::run_program(GAME_PROGRAM, environment, set / "log.txt", seconds);
        MenuRun out;
        out.code = program.code;
        std::istringstream lines(program.log);
        for (std::string line; std::getline(lines, line);)
            for (const char* prefix : {"SCREEN ", "PLAY ", "SNAP ", "TIMEOUT ", "GAME ", "SUBS ", "DRIVE ", "SCORING "})
                if (line.rfind(prefix, 0) == 0) out.lines.push_back(line);
        return out;
    }

    fs::path set;
};

constexpr uint32_t PAUSEAT = 27000; // the dead ball after the kick-off

// The screens entered from the pause on, in order.
std::vector<std::string> screensafterpause(const MenuRun& run)
{
    std::vector<std::string> screens;
    for (size_t i = run.find("SCREEN PAUSED"); i < run.lines.size(); ++i)
        if (run.lines[i].rfind("SCREEN ", 0) == 0) screens.push_back(run.lines[i].substr(7));
    return screens;
}

// The share of every fourth point of every fourth row that differs between
// two dumped frames.
double differingframes(const fs::path& a, const fs::path& b)
{
    support::PpmImage one, two;
    if (!support::ppm_read(a, support::PpmKind::binary, &one) || !support::ppm_read(b, support::PpmKind::binary, &two))
        return 0;
    uint32_t points = 0, differ = 0;
    for (uint32_t y = 0; y < one.height && y < two.height; y += 4)
        for (uint32_t x = 0; x < one.width && x < two.width; x += 4) {
            ++points;
            differ += one.rgb[size_t(y) * one.width + x] != two.rgb[size_t(y) * two.width + x] ? 1 : 0;
        }
    return points == 0 ? 0 : static_cast<double>(differ) / points;
}

// A part of an image, rows top down.
std::vector<uint32_t> cropped(const support::PpmImage& image, uint32_t x, uint32_t y, uint32_t width, uint32_t height)
{
    std::vector<uint32_t> part;
    for (uint32_t row = y; row < y + height && row < image.height; ++row)
        for (uint32_t column = x; column < x + width && column < image.width; ++column)
            part.push_back(image.rgb[size_t(row) * image.width + column]);
    return part;
}

// The QUIT GAME box at 640 x 480: its question, YES and CANCEL in bands 16
// high from (450, 200), the bar on the entry chosen.
constexpr uint32_t QUITBOXX = 440, QUITBOXY = 184, QUITBOXWIDTH = 160, QUITBOXHEIGHT = 80;

// The entry under the bar in a frame, -1 when the box is not up: one point
// of each entry's band, the bar's unlike the two others, which are alike.
// The box is see-through, so the bar shows lighter or darker than the other
// bands by what lies behind it.
int32_t quitbarrow(const support::PpmImage& image)
{
    uint32_t shade[3];
    for (uint32_t entry = 0; entry < 3; ++entry) {
        const uint32_t rgb = image.rgb[size_t(208 + 16 * entry) * image.width + 452];
        shade[entry] = (rgb >> 16 & 0xFF) + (rgb >> 8 & 0xFF) + (rgb & 0xFF);
    }
    for (uint32_t entry = 0; entry < 3; ++entry)
        if (shade[entry] != shade[(entry + 1) % 3] && shade[(entry + 1) % 3] == shade[(entry + 2) % 3])
            return static_cast<int32_t>(entry);
    return -1;
}

TEST_F(PauseMenu, OneRunTakesATimeoutChangesTheSettingsLiveAndOpensHalftimeOnce)
{
    // At the dead ball before the second quarter's last plays: CALL TIMEOUT
    // (the second item) closes the box and the timeout is taken once it is
    // down.  A second pause at the same dead ball (it once drew the field from
    // a prim set the first had freed: the run crashed at its first frame)
    // goes to SETTINGS, the tenth item: CAMERA VIEW, the tenth row of
    // GAMEsettings, where DOWN shows the next view in the frames the screen
    // presents and RETURN keeps it; PENALTY LEVELS, the eleventh row, where
    // RIGHT raises a level on the copy and ESC drops it; then RESUME.  Play
    // goes on to the end of the half, which opens the halftime menu once.
    // The settings file written at the run's end tells what was kept.
    ASSERT_EQ(play("device keyboard keyboard\n", 30).code, 0); // writes the settings file
    std::vector<uint8_t> before;
    ASSERT_TRUE(support::edit_usersettings(set, [&](uint8_t* uset) { before.assign(uset, uset + USET_BYTES); }));
    constexpr uint32_t AT = 254500, AGAIN = AT + 5000;
    std::string keys = press(AT, "ESCAPE") + press(AT + 1500, "DOWN") + press(AT + 2500, "RETURN");
    // In the second box CALL TIMEOUT is disabled (the timeout was just
    // taken) and the cursor passes it: SETTINGS is eight rows down.
    keys += press(AGAIN, "ESCAPE") + presses(AGAIN + 1500, 500, std::vector<std::string>(8, "DOWN"));
    keys += press(AGAIN + 6500, "RETURN") + presses(AGAIN + 8000, 500, std::vector<std::string>(9, "DOWN"));
    keys += press(AGAIN + 13000, "RETURN") + press(AGAIN + 16000, "DOWN") + press(AGAIN + 19000, "RETURN");
    keys += presses(AGAIN + 21000, 500, std::vector<std::string>(10, "DOWN")) + press(AGAIN + 26500, "RETURN");
    keys += press(AGAIN + 29000, "RIGHT") + press(AGAIN + 31000, "ESCAPE") + press(AGAIN + 33000, "ESCAPE") +
            press(AGAIN + 35000, "SPACE");
    // This run's own course: CAMERAsettings is presented from frame 610
    // and shows the next view by frame 615; the half ends before frame 800.
    constexpr uint32_t FIRSTVIEW = 610, NEXTVIEW = 615;
    const fs::path dump = set / "frames";
    const MenuRun run =
        play(homeside({{2000, AT - 1000}, {AGAIN + 38000, 500000}}, keys), 800, RUNSECONDS, SEED,
             " PIGSKIN_DUMP=" + support::shell_quoted(dump) + " PIGSKIN_DUMP_FROM=" + std::to_string(FIRSTVIEW) +
                 " PIGSKIN_DUMP_TO=" + std::to_string(NEXTVIEW));
    ASSERT_EQ(run.code, 0);
    EXPECT_EQ(screensafterpause(run),
              (std::vector<std::string>{"PAUSED - player x", "PAUSED - player !", "GAMEsettings", "CAMERAsettings",
                                        "GAMEsettings", "PENALTYlevels", "GAMEsettings", "PAUSED - player !",
                                        "HALFTIMEinfo"}))
        << "the title's player is written as a glyph once the box is up";
    const size_t first = run.find("SCREEN PAUSED"), second = run.find("SCREEN PAUSED - player !");
    ASSERT_NE(second, std::string::npos);
    ASSERT_GT(first, 0u);
    EXPECT_EQ(run.lines[first - 1].rfind("PLAY 11 Q2 ", 0), 0u)
        << "a dead ball, the half's last plays to come: " << run.lines[first - 1];
    EXPECT_EQ(run.find("TIMEOUT "), run.find("TIMEOUT 0 2", first)) << "side 0 has 2 timeouts left";
    EXPECT_LT(run.find("TIMEOUT 0 2", first), second) << "taken once the first box was down";
    EXPECT_EQ(run.count("TIMEOUT "), 1u);
    const size_t resumed = run.find("SCREEN PAUSED - player !", second + 1);
    ASSERT_NE(resumed, std::string::npos);
    const size_t halftime = run.find("SCREEN HALFTIMEinfo");
    EXPECT_LT(run.find("PLAY ", resumed), halftime) << "play went on to the end of the half";
    EXPECT_LT(run.find("SNAP ", resumed), halftime) << "the ball was snapped after the menus";
    EXPECT_EQ(run.count("SCREEN HALFTIMEinfo"), 1u) << "the halftime menu opens once";
    // The list covers a tenth of the screen: the rest is the field seen
    // through the camera.
    char firstview[32], nextview[32];
    std::snprintf(firstview, sizeof firstview, "frame%06u.ppm", FIRSTVIEW);
    std::snprintf(nextview, sizeof nextview, "frame%06u.ppm", NEXTVIEW);
    EXPECT_GT(differingframes(dump / firstview, dump / nextview), 0.4) << "the view under the cursor is seen at once";
    std::vector<uint8_t> after;
    ASSERT_TRUE(support::edit_usersettings(set, [&](uint8_t* uset) { after.assign(uset, uset + USET_BYTES); }));
    EXPECT_EQ(after[USET_CAMERAVIEW], before[USET_CAMERAVIEW] + 1) << "the view the cursor moved to was kept";
    EXPECT_EQ(
        std::vector<uint8_t>(after.begin() + USET_PENALTIES, after.begin() + USET_PENALTIES + USET_PENALTYKINDS),
        std::vector<uint8_t>(before.begin() + USET_PENALTIES, before.begin() + USET_PENALTIES + USET_PENALTYKINDS))
        << "ESC left the stored levels as they were";
}

TEST_F(PauseMenu, AGlobalSwapInTheSubstitutionsIsMadeAndPlayGoesOn)
{
    // SUBSTITUTIONS is the fifth item (INSTANT REPLAY has a play to show);
    // MANUAL, GLOBAL OFFENSE, the list focused (TAB), the first quarterback
    // marked out and the next one chosen in, then back to the box and RESUME.
    std::string keys = presses(PAUSEAT, 1000, {"ESCAPE", "DOWN", "DOWN", "DOWN", "DOWN"});
    keys += presses(PAUSEAT + 5000, 2500,
                    {"RETURN", "LEFT", "DOWN", "RETURN", "TAB", "RETURN", "RETURN", "ESCAPE", "ESCAPE", "SPACE"});
    const MenuRun run = play(homeside({{2000, PAUSEAT - 1000}, {PAUSEAT + 31000, 90000}}, keys), 700);
    ASSERT_EQ(run.code, 0);
    EXPECT_EQ(screensafterpause(run), (std::vector<std::string>{"PAUSED - player x", "SUBSTITUTIONS", "GLOBALoffense",
                                                                "SUBSTITUTIONS", "PAUSED - player !"}));
    const size_t swap = run.find("SUBS SWAP 0 offence ");
    ASSERT_NE(swap, std::string::npos) << "the two players changed places";
    EXPECT_NE(run.find("PLAY ", swap), std::string::npos) << "play went on after the menu";
    // The home side's next snap is taken by the quarterback chosen in.
    int out = -1, in = -1, snapper = -1;
    ASSERT_EQ(std::sscanf(run.lines[swap].c_str(), "SUBS SWAP 0 offence %d %d", &out, &in), 2);
    const size_t snap = run.find("SNAP 0 ", swap);
    ASSERT_NE(snap, std::string::npos);
    ASSERT_EQ(std::sscanf(run.lines[snap].c_str(), "SNAP 0 %d", &snapper), 1);
    EXPECT_EQ(snapper, in) << run.lines[swap];
}

// A drive summary's arrow as a frame shows it: one patch of one of the arrow
// colours (pure yellow, blue, red and white for runs, passes, penalties and
// the other kinds), left of the summary's panel.
struct ArrowPatch {
    uint32_t colour = 0;
    uint32_t pixels = 0;
    int32_t x = 0, y = 0;        // the middle
    int32_t left = 0, right = 0; // the columns it spans
};

std::vector<ArrowPatch> arrowpatches(const fs::path& frame)
{
    constexpr uint32_t PANELLEFT = 420, SMALLEST = 20;
    support::PpmImage image;
    if (!support::ppm_read(frame, support::PpmKind::binary, &image)) return {};
    const auto arrowcolour = [](uint32_t c) {
        return c == 0xFFFF00 || c == 0x0000FF || c == 0xFF0000 || c == 0xFFFFFF;
    };
    const uint32_t width = std::min(image.width, PANELLEFT);
    std::vector<uint8_t> seen(size_t(image.width) * image.height, 0);
    std::vector<ArrowPatch> patches;
    for (uint32_t y0 = 0; y0 < image.height; ++y0)
        for (uint32_t x0 = 0; x0 < width; ++x0) {
            const size_t at = size_t(y0) * image.width + x0;
            if (seen[at] != 0 || !arrowcolour(image.rgb[at])) continue;
            ArrowPatch patch;
            patch.colour = image.rgb[at];
            patch.left = patch.right = int32_t(x0);
            int64_t sumx = 0, sumy = 0;
            std::vector<size_t> open{at};
            seen[at] = 1;
            while (!open.empty()) {
                const size_t p = open.back();
                open.pop_back();
                const uint32_t x = uint32_t(p % image.width), y = uint32_t(p / image.width);
                ++patch.pixels;
                sumx += x;
                sumy += y;
                patch.left = std::min(patch.left, int32_t(x));
                patch.right = std::max(patch.right, int32_t(x));
                const size_t next[4] = {x > 0 ? p - 1 : p, x + 1 < width ? p + 1 : p, y > 0 ? p - image.width : p,
                                        y + 1 < image.height ? p + image.width : p};
                for (size_t n : next)
                    if (seen[n] == 0 && image.rgb[n] == patch.colour) {
                        seen[n] = 1;
                        open.push_back(n);
                    }
            }
            if (patch.pixels < SMALLEST) continue;
            patch.x = int32_t(sumx / patch.pixels);
            patch.y = int32_t(sumy / patch.pixels);
            patches.push_back(patch);
        }
    return patches;
}

// The drive summary's panel in a frame (the demo prim's box, 420-630 x
// 60-420): the points not of the box's own colour (taken at its right edge,
// where nothing is written) above the play's lines and in them, and the
// rows of the play's two lines themselves; and the same of the mouse strip
// under the box (420-630 x 424-456, of the box's colour), with its up and
// down buttons, the scroll bar's thumb and the help and leave spots.
struct PanelText {
    uint32_t figurepoints = 0, linepoints = 0, strippoints = 0;
    std::vector<uint32_t> lines, strip;
};

PanelText paneltext(const fs::path& frame)
{
    constexpr uint32_t LEFT = 422, RIGHT = 628, TOP = 62, LINESTOP = 340, BOTTOM = 418;
    constexpr uint32_t STRIPTOP = 426, STRIPBOTTOM = 454;
    PanelText text;
    support::PpmImage image;
    if (!support::ppm_read(frame, support::PpmKind::binary, &image) || image.width <= RIGHT ||
        image.height <= STRIPBOTTOM)
        return text;
    const uint32_t box = image.rgb[size_t(TOP) * image.width + RIGHT];
    for (uint32_t y = TOP; y < BOTTOM; ++y)
        for (uint32_t x = LEFT; x < RIGHT; ++x) {
            const uint32_t c = image.rgb[size_t(y) * image.width + x];
            (y < LINESTOP ? text.figurepoints : text.linepoints) += c != box ? 1 : 0;
            if (y >= LINESTOP) text.lines.push_back(c);
        }
    for (uint32_t y = STRIPTOP; y < STRIPBOTTOM; ++y)
        for (uint32_t x = LEFT; x < RIGHT; ++x) {
            const uint32_t c = image.rgb[size_t(y) * image.width + x];
            text.strippoints += c != box ? 1 : 0;
            text.strip.push_back(c);
        }
    return text;
}

// A framed picture or box in a frame: its outline (left, top, width and
// height) all of one colour, other than the colour at its inner corner
// inside a border of that thickness, and the points inside the border that
// differ from that corner's colour (its writing).
struct Framed {
    bool outlined = false;
    uint32_t written = 0;
};

Framed framedbox(const fs::path& frame, uint32_t left, uint32_t top, uint32_t width, uint32_t height,
                 uint32_t border = 1)
{
    Framed box;
    support::PpmImage image;
    if (!support::ppm_read(frame, support::PpmKind::binary, &image) || image.width < left + width ||
        image.height < top + height)
        return box;
    const auto at = [&](uint32_t x, uint32_t y) { return image.rgb[size_t(y) * image.width + x]; };
    const uint32_t right = left + width - 1, bottom = top + height - 1;
    const uint32_t edge = at(left, top), inner = at(left + border, top + border);
    box.outlined = edge != inner;
    for (uint32_t x = left; x <= right; ++x)
        box.outlined = box.outlined && at(x, top) == edge && at(x, bottom) == edge;
    for (uint32_t y = top; y <= bottom; ++y)
        box.outlined = box.outlined && at(left, y) == edge && at(right, y) == edge;
    for (uint32_t y = top + border; y + border <= bottom; ++y)
        for (uint32_t x = left + border; x + border <= right; ++x)
            box.written += at(x, y) != inner ? 1 : 0;
    return box;
}

TEST_F(PauseMenu, TheDriveSummaryStepsThroughTheDrivesPlaysAndEscReturnsToTheBox)
{
    // With seed 49 the home side's first drive is a run for -2 yards, one
    // for -1 and one for 2 yards; the pause comes at the dead ball after the
    // third play.  DRIVE SUMMARY
    // is the eighth item.  DOWN, once the camera has settled on the first
    // play, moves to the second play; F1 held for two seconds shows the
    // help; ESC goes back to the box on DRIVE SUMMARY, which RETURN opens
    // again on the first play; ESC, and SPACEBAR resumes.
    constexpr uint32_t AT = 82000, DRIVESEED = 49;
    std::string keys = press(AT, "ESCAPE") + presses(AT + 1500, 500, std::vector<std::string>(7, "DOWN"));
    keys += press(AT + 6000, "RETURN") + press(AT + 16000, "DOWN");
    keys += "game " + std::to_string(AT + 24500) + " keyboard down F1\ngame " + std::to_string(AT + 26500) +
            " keyboard up F1\n";
    keys += press(AT + 28000, "ESCAPE") + press(AT + 30000, "RETURN") + press(AT + 33000, "ESCAPE") +
            press(AT + 35000, "SPACE");
    // A seeded game presents one frame a second of its time, in which the
    // chosen arrow's blinking shows as runs of a few frames in and out: the
    // first showing's frames are presented from 429 on, the camera already
    // over the first play, whose arrow is out in 435-436, before DOWN; after
    // it the second play's arrow is out in 442-443, and the help box is up in
    // 447-448.
    constexpr uint32_t DUMPFROM = 428, DUMPTO = 448, FIRSTSHOWN = 429;
    constexpr uint32_t BEFOREDOWN[2] = {435, 436}, AFTERDOWN[2] = {442, 443}, HELPUP[2] = {447, 448};
    const fs::path dump = set / "frames";
    const MenuRun run =
        play(homeside({{2000, AT - 1000}, {AT + 37000, 300000}}, keys), 700, RUNSECONDS, DRIVESEED,
             " PIGSKIN_DUMP=" + support::shell_quoted(dump) + " PIGSKIN_DUMP_FROM=" + std::to_string(DUMPFROM) +
                 " PIGSKIN_DUMP_TO=" + std::to_string(DUMPTO));
    ASSERT_EQ(run.code, 0);
    // The game goes on into the third quarter, which opens the halftime
    // menu once.
    EXPECT_EQ(screensafterpause(run), (std::vector<std::string>{"PAUSED - player x", "PAUSED - player !",
                                                                "PAUSED - player !", "HALFTIMEinfo"}));
    const size_t first = run.find("SCREEN PAUSED"), back = run.find("SCREEN PAUSED - player !");
    ASSERT_NE(back, std::string::npos);
    const size_t one = run.find("DRIVE 1/3 ", first), two = run.find("DRIVE 2/3 ", first);
    ASSERT_LT(one, two) << "one step a play, the first play first";
    ASSERT_NE(two, std::string::npos);
    EXPECT_NE(run.lines[one].find("RUN BY "), std::string::npos) << run.lines[one];
    EXPECT_NE(run.lines[one].find(" FOR -2 YARDS."), std::string::npos) << run.lines[one];
    EXPECT_NE(run.lines[two].find(" FOR -1 YARDS."), std::string::npos) << run.lines[two];
    EXPECT_LT(two, back);
    EXPECT_EQ(run.count("DRIVE "), 4u) << "DOWN moved once, F1 showed the help once, and the second showing opened "
                                          "on the first play";
    EXPECT_EQ(run.count("DRIVE HELP"), 1u);
    EXPECT_NE(run.find("DRIVE 1/", two), std::string::npos) << "the box came back on DRIVE SUMMARY";
    EXPECT_NE(run.find("PLAY ", back), std::string::npos) << "play went on";

    // The frames: one arrow for each of the three runs, yellow, never more.
    const auto framepath = [&](uint32_t frame) {
        char name[32];
        std::snprintf(name, sizeof name, "frame%06u.ppm", frame);
        return dump / name;
    };
    size_t most = 0;
    for (uint32_t frame = DUMPFROM; frame <= DUMPTO; ++frame) {
        const std::vector<ArrowPatch> patches = arrowpatches(framepath(frame));
        EXPECT_LE(patches.size(), 3u) << "frame " << frame;
        most = std::max(most, patches.size());
    }
    EXPECT_EQ(most, 3u) << "a frame shows all three arrows";
    // The chosen play's arrow blinks, the others stand: before DOWN the
    // first run's arrow is out of some frames, leaving the second's and the
    // last's; after it the second's, leaving the first's and the last's.  The
    // last run's arrow stands in all of them, and the camera, which follows
    // the chosen play's mark, moved it on the screen.
    // The run arrows in a frame, top down (the drive's plays are drawn in
    // their order down the screen).
    const auto runarrows = [&](uint32_t frame) {
        std::vector<ArrowPatch> runs;
        for (const ArrowPatch& p : arrowpatches(framepath(frame)))
            if (p.colour == 0xFFFF00) runs.push_back(p);
        std::sort(runs.begin(), runs.end(), [](const ArrowPatch& a, const ArrowPatch& b) { return a.y < b.y; });
        return runs;
    };
    // A run's arrow is a wedge, its point the way the run went: the middle
    // of its points lies off the middle of its span, away from the point.
    const auto pointing = [](const ArrowPatch& p) { return p.x * 2 - (p.left + p.right); };
    ArrowPatch lastbefore[2], secondbefore[2], firstafter[2], lastafter[2];
    for (int i = 0; i < 2; ++i) {
        const std::vector<ArrowPatch> before = runarrows(BEFOREDOWN[i]), after = runarrows(AFTERDOWN[i]);
        ASSERT_EQ(before.size(), 2u) << "before DOWN the first run's arrow is out, frame " << BEFOREDOWN[i];
        secondbefore[i] = before[0];
        lastbefore[i] = before[1];
        ASSERT_EQ(after.size(), 2u) << "after DOWN the second run's arrow is out, frame " << AFTERDOWN[i];
        firstafter[i] = after[0];
        lastafter[i] = after[1];
        // The first and the last run went two yards (one back, one on):
        // their arrows are as long, and the last run's stands as large as
        // before DOWN; the one-yard loss between them is the shorter mark.
        EXPECT_LT(std::max(firstafter[i].pixels, lastafter[i].pixels) * 7,
                  std::min(firstafter[i].pixels, lastafter[i].pixels) * 8)
            << "two two-yard arrows, frame " << AFTERDOWN[i];
        EXPECT_LT(std::max(lastafter[i].pixels, lastbefore[i].pixels) * 7,
                  std::min(lastafter[i].pixels, lastbefore[i].pixels) * 8)
            << "the last run's arrow, frame " << AFTERDOWN[i];
        EXPECT_GT(lastbefore[i].pixels * 2, secondbefore[i].pixels * 3)
            << "the one-yard loss's arrow is the shorter, frame " << BEFOREDOWN[i];
        // The losses point back, the gain on.
        EXPECT_LT(pointing(firstafter[i]) * pointing(lastafter[i]), 0)
            << "the loss and the gain point opposite ways, frame " << AFTERDOWN[i];
        EXPECT_LT(pointing(secondbefore[i]) * pointing(lastbefore[i]), 0) << "frame " << BEFOREDOWN[i];
        EXPECT_GT(pointing(lastbefore[i]) * pointing(lastafter[i]), 0) << "frame " << AFTERDOWN[i];
    }
    EXPECT_NEAR(lastbefore[0].x, lastbefore[1].x, 2) << "the camera had settled before DOWN";
    // It had from the first frame shown: it does not fly there from the
    // ball's spot in the game.
    for (uint32_t frame = FIRSTSHOWN; frame < BEFOREDOWN[0]; ++frame) {
        const std::vector<ArrowPatch> runs = runarrows(frame);
        if (runs.empty()) {
            ADD_FAILURE() << "frame " << frame << " shows no run arrow";
            continue;
        }
        EXPECT_NEAR(runs.back().x, lastbefore[0].x, 3) << "frame " << frame;
        EXPECT_NEAR(runs.back().y, lastbefore[0].y, 3) << "frame " << frame;
    }
    EXPECT_NEAR(lastafter[0].x, lastafter[1].x, 2) << "and again after it";
    const int32_t dx = lastafter[1].x - lastbefore[1].x, dy = lastafter[1].y - lastbefore[1].y;
    EXPECT_GT(dx * dx + dy * dy, 16 * 16) << "the camera followed the second play's mark";
    // The panel shows its labels and the drive's figures, and the chosen
    // play's description, written anew for the second play.
    const PanelText before = paneltext(framepath(BEFOREDOWN[1])), after = paneltext(framepath(AFTERDOWN[0]));
    EXPECT_GT(before.figurepoints, 800u) << "the labels and figures are written on the panel";
    EXPECT_EQ(after.figurepoints, before.figurepoints) << "the drive's figures stay";
    EXPECT_GT(before.linepoints, 150u) << "the play's description is written under them";
    EXPECT_TRUE(after.lines != before.lines) << "the second play's lines replace the first's";
    // Under the panel the mouse strip: its buttons, the thumb and the help
    // and leave spots; the thumb followed DOWN.
    EXPECT_GT(before.strippoints, 250u) << "the mouse strip is drawn";
    EXPECT_TRUE(after.strip != before.strip) << "the scroll bar's thumb followed the step";
    // The backdrop, a framed picture over the panel's top right, from the
    // first frames on; the help box, its lines written, while F1 is held
    // only.
    for (uint32_t frame : {BEFOREDOWN[0], AFTERDOWN[1]})
        EXPECT_TRUE(framedbox(framepath(frame), 566, 24, 64, 32).outlined) << "frame " << frame;
    for (uint32_t frame = AFTERDOWN[1]; frame <= DUMPTO; ++frame) {
        const Framed help = framedbox(framepath(frame), 66, 96, 508, 268, 4);
        const bool held = frame == HELPUP[0] || frame == HELPUP[1];
        EXPECT_EQ(help.outlined, held) << "frame " << frame;
        if (held) EXPECT_GT(help.written, 1000u) << "the help's lines, frame " << frame;
    }
}

TEST_F(PauseMenu, TheHalftimeMenusScoringSummaryListsTheFirstHalfsScores)
{
    // The halftime menu, up well before these keys come, opens SCORING
    // SUMMARY (its seventh item): one SCORING line for each score of the
    // half, none when the half ended 0-0 (the demo game's does).
    constexpr uint32_t AT = 400000;
    const std::string keys = presses(AT, 500, std::vector<std::string>(6, "DOWN")) + press(AT + 4000, "RETURN");
    const MenuRun run = play(homeside({{2000, AT + 100000}}, keys), 2300, 900);
    ASSERT_EQ(run.code, 0);
    const size_t halftime = run.find("SCREEN HALFTIMEinfo");
    ASSERT_NE(halftime, std::string::npos);
    EXPECT_EQ(run.count("SCREEN HALFTIMEinfo"), 1u) << "the halftime menu opens once";
    const size_t summary = run.find("SCREEN SCORINGsummary", halftime);
    ASSERT_NE(summary, std::string::npos);
    // The score of the half: the last PLAY line before the menu.
    int home = 0, away = 0;
    for (size_t i = 0; i < halftime; ++i)
        if (run.lines[i].rfind("PLAY ", 0) == 0) {
            const size_t dash = run.lines[i].rfind('-');
            const size_t space = run.lines[i].rfind(' ', dash);
            ASSERT_EQ(std::sscanf(run.lines[i].c_str() + space + 1, "%d-%d", &home, &away), 2) << run.lines[i];
        }
    const size_t rows = run.count("SCORING ");
    if (home + away == 0) {
        EXPECT_EQ(rows, 0u);
    } else {
        ASSERT_GE(rows, 1u);
        EXPECT_EQ(run.lines[summary + 1].rfind("SCORING ", 0), 0u) << "the rows follow the screen";
    }
}

TEST_F(PauseMenu, TheHalftimeReplaysKeyHintsAreDrawnInTheFieldsFontInsideTheirPanel)
{
    // The halftime menu stands at 330 s of the game's time: INSTANT REPLAY
    // (its sixth item) plays the last play, whose controls panel writes its
    // key hints in the field's small font as a replay from the pause box
    // does; ESC leaves the replay, SPACE the menu.  In the field's large
    // font the two hint rows ran over each other and far out of the panel.
    constexpr uint32_t AT = 332000;
    std::string keys = presses(AT, 400, std::vector<std::string>(5, "DOWN")) + press(AT + 2500, "RETURN");
    keys += press(AT + 10000, "ESCAPE") + press(AT + 13000, "SPACE");
    constexpr uint32_t DUMPFROM = 650, DUMPTO = 700;
    const fs::path dump = set / "frames";
    const MenuRun run =
        play(homeside({{2000, AT - 3000}}, keys), DUMPTO, RUNSECONDS, SEED,
             " PIGSKIN_DUMP=" + support::shell_quoted(dump) + " PIGSKIN_DUMP_FROM=" + std::to_string(DUMPFROM) +
                 " PIGSKIN_DUMP_TO=" + std::to_string(DUMPTO));
    ASSERT_EQ(run.code, 0);
    const size_t halftime = run.find("SCREEN HALFTIMEinfo");
    ASSERT_NE(halftime, std::string::npos);
    EXPECT_EQ(run.count("SCREEN HALFTIMEinfo"), 2u) << "the menu came back after the replay";
    // The panel (its dark ground at the top, x 168 to 463, y 4 to 57) and
    // its hints' light blue: every hint pixel of the screen's top band in
    // the panel.
    constexpr uint32_t PANEL = 0x080818, HINT = 0x42dbff, PANELLEFT = 168, PANELRIGHT = 464, BAND = 70;
    uint32_t shown = 0;
    for (uint32_t frame = DUMPFROM; frame <= DUMPTO; ++frame) {
        char name[32];
        std::snprintf(name, sizeof name, "frame%06u.ppm", frame);
        support::PpmImage image;
        if (!support::ppm_read(dump / name, support::PpmKind::binary, &image) || image.width != 640) continue;
        // The panel's corners: its ground at the top left and bottom right.
        if (image.rgb[size_t(6) * image.width + 170] != PANEL || image.rgb[size_t(56) * image.width + 460] != PANEL)
            continue;
        ++shown;
        uint32_t inside = 0, outside = 0;
        for (uint32_t y = 0; y < BAND; ++y)
            for (uint32_t x = 0; x < image.width; ++x)
                if (image.rgb[size_t(y) * image.width + x] == HINT)
                    ++(x >= PANELLEFT && x < PANELRIGHT ? inside : outside);
        EXPECT_GT(inside, 500u) << "the hints are written, frame " << frame;
        EXPECT_EQ(outside, 0u) << "hint pixels out of the panel, frame " << frame;
    }
    EXPECT_GE(shown, 2u) << "frames of the replay with its panel";
}

TEST_F(PauseMenu, TheScoringSummaryAfterAScoreShowsItsRow)
{
    // The computer plays both sides (the keyboard only pauses); with seed 5
    // side 0 returns the opening kick-off to its own 43 and scores on the
    // drive's third play, a long pass; ESC after the highlight of it (an ESC
    // in the highlight would only skip it: at 124 s it falls in it) opens the
    // box before the try.  SCORING SUMMARY is the ninth item; ESC goes back
    // to the box and SPACEBAR resumes.
    constexpr uint32_t AT = 128000, SCORINGSEED = 5;
    std::string keys = press(AT, "ESCAPE") + presses(AT + 1500, 500, std::vector<std::string>(8, "DOWN"));
    keys += press(AT + 6000, "RETURN") + press(AT + 9000, "ESCAPE") + press(AT + 11000, "SPACE");
    const MenuRun run = play(support::walk_spacetwice() + keys, 560, RUNSECONDS, SCORINGSEED);
    ASSERT_EQ(run.code, 0);
    EXPECT_EQ(screensafterpause(run),
              (std::vector<std::string>{"PAUSED - player x", "SCORINGsummary", "PAUSED - player !"}));
    const size_t paused = run.find("SCREEN PAUSED"), summary = run.find("SCREEN SCORINGsummary");
    ASSERT_NE(summary, std::string::npos);
    // The score so far: the last PLAY line before the pause.
    std::string score;
    for (size_t i = 0; i < paused; ++i)
        if (run.lines[i].rfind("PLAY ", 0) == 0) {
            const size_t dash = run.lines[i].rfind('-');
            score = run.lines[i].substr(run.lines[i].rfind(' ', dash) + 1);
            score = score.substr(0, score.find(' '));
        }
    ASSERT_EQ(score, "6-0") << "side 0 scored before the pause";
    ASSERT_EQ(run.count("SCORING "), 1u) << "one row for the one score";
    const std::string& row = run.lines[summary + 1];
    EXPECT_EQ(row.rfind("SCORING 1ST QTR | ", 0), 0u) << row;
    EXPECT_NE(row.find(" | 6-0 | "), std::string::npos) << "the score after it: " << row;
    // The drive that led to it runs from its own 43, where the return left
    // the ball: 57 yards to the goal line (not 30 from the kicking line, nor
    // 55 to the try's spot, 2 yards short of it).
    EXPECT_EQ(row.substr(row.rfind(" | ") + 3), "3 PLAY 57 YD DRIVE") << row;
    EXPECT_NE(run.find("PLAY ", run.find("SCREEN PAUSED - player !")), std::string::npos) << "play went on";
}

TEST_F(PauseMenu, QuitGameYesInTheSecondQuarterEndsTheGameAndTheMainMenuComesBack)
{
    // The pause at the dead ball after the second quarter's first play
    // (PLAY 8, ended at 180.5 s of the game's time).
    // QUIT GAME is the last of the eleven items.  Its box opens on its
    // question, so DOWN goes to YES; the RETURN that opened the box, still
    // down, once answered it at once (and before that the keyboard could not
    // answer it at all: the run waited in the box to its last frame).
    constexpr uint32_t AT = 182500;
    std::string keys = press(AT, "ESCAPE");
    keys += presses(AT + 1500, 500, std::vector<std::string>(10, "DOWN"));
    keys += press(AT + 7000, "RETURN") + press(AT + 9000, "DOWN") + press(AT + 10000, "RETURN");
    const MenuRun run = play(homeside({{2000, AT - 1000}}, keys), 620);
    ASSERT_EQ(run.code, 0);
    const size_t paused = run.find("SCREEN PAUSED");
    ASSERT_NE(paused, std::string::npos);
    ASSERT_GT(paused, 0u);
    EXPECT_EQ(run.lines[paused - 1].substr(0, 10), "PLAY 8 Q2 ") << "in the second quarter";
    const size_t end = run.find("GAME END ");
    ASSERT_NE(end, std::string::npos);
    EXPECT_GT(end, paused);
    EXPECT_EQ(run.lines[end].rfind("GAME END 7 ", 0), 0u) << run.lines[end];
    EXPECT_EQ(run.find("PLAY ", paused), std::string::npos) << "no play after YES";
    EXPECT_NE(run.find("SCREEN MAINmenu", end), std::string::npos) << "the front end took the frame back";
}

TEST_F(PauseMenu, TheQuitBoxsBarLiesOnTheChosenEntryAndCancelGoesOnWithTheGame)
{
    // QUIT GAME's box opens on its question; DOWN goes to YES and to CANCEL,
    // the bar on each in turn (it lay one row lower: RETURN under it on YES
    // cancelled and on CANCEL quit).  RETURN on CANCEL closes the box, SPACE
    // leaves the pause and the game goes on.  The box with its bar on each
    // entry is kept as a golden.
    constexpr uint32_t AT = 254000, OPEN = 261000, FROM = 592;
    std::string keys = press(AT, "ESCAPE") + presses(AT + 1500, 500, std::vector<std::string>(10, "DOWN"));
    keys += press(OPEN, "RETURN") + press(OPEN + 1500, "DOWN") + press(OPEN + 3000, "DOWN");
    keys += press(OPEN + 4500, "RETURN") + press(OPEN + 6500, "SPACE");
    const fs::path dump = set / "frames";
    const MenuRun run =
        play(homeside({{2000, AT - 1000}, {OPEN + 8000, 400000}}, keys), 660, RUNSECONDS, SEED,
             " PIGSKIN_DUMP=" + support::shell_quoted(dump) + " PIGSKIN_DUMP_FROM=" + std::to_string(FROM) +
                 " PIGSKIN_DUMP_TO=" + std::to_string(FROM + 300));
    ASSERT_EQ(run.code, 0);
    const size_t paused = run.find("SCREEN PAUSED");
    ASSERT_NE(paused, std::string::npos);
    EXPECT_NE(run.find("PLAY ", paused), std::string::npos) << "the game went on after CANCEL";
    EXPECT_EQ(run.find("GAME END 7"), std::string::npos) << "CANCEL does not end the game";
    // The last frame of each bar's place, in the order the keys moved it.
    std::vector<int32_t> order;
    support::PpmImage last[3];
    for (uint32_t frame = FROM; frame <= FROM + 300; ++frame) {
        char name[32];
        std::snprintf(name, sizeof name, "frame%06u.ppm", frame);
        support::PpmImage image;
        if (!support::ppm_read(dump / name, support::PpmKind::binary, &image) || image.width != 640) continue;
        const int32_t row = quitbarrow(image);
        if (row < 0 && !order.empty()) break; // the box closed
        if (row < 0) continue;
        if (order.empty() || order.back() != row) order.push_back(row);
        last[row] = image;
    }
    ASSERT_EQ(order, (std::vector<int32_t>{0, 1, 2})) << "the question, YES, CANCEL";
    const char* names[3] = {"quit_box_question", "quit_box_yes", "quit_box_cancel"};
    for (uint32_t row = 0; row < 3; ++row)
        support::expectgolden(fs::path(__FILE__).parent_path() / "golden", names[row],
                              cropped(last[row], QUITBOXX, QUITBOXY, QUITBOXWIDTH, QUITBOXHEIGHT), QUITBOXWIDTH,
                              QUITBOXHEIGHT);
}

TEST_F(PauseMenu, PigskinswsQuitBoxGoesOnAfterCancelAndEndsTheGameOnYes)
{
    // The same box in pigskinsw: RETURN on CANCEL leaves the pause box up,
    // the box opened again and RETURN on YES ends the game.  The bar lies on
    // the question, YES, CANCEL, then the question and YES again; the box
    // with the bar on each entry of its first opening is kept as a golden.
    // pigskinsw's own course: the pause comes at a dead ball of its first
    // quarter; the box's frames are 427-451 (one a second of the game's time: the bar on
    // YES is given two seconds, so that a frame shows it).
    constexpr uint32_t AT = 89000, OPEN = 96000, FROM = 427, TO = 451;
    std::string keys = press(AT, "ESCAPE") + presses(AT + 1500, 500, std::vector<std::string>(10, "DOWN"));
    keys += press(OPEN, "RETURN") + presses(OPEN + 1500, 1000, {"DOWN", "DOWN", "RETURN"});
    keys += press(OPEN + 6000, "RETURN") + press(OPEN + 7500, "DOWN") + press(OPEN + 9500, "RETURN");
    const std::string input = homeside({{2000, AT - 1000}}, keys);
    support::write_file(set / "input.txt", std::vector<uint8_t>(input.begin(), input.end()));
    const std::string environment =
        "PIGSKIN_CLOCK=virtual PIGSKIN_LOG=1 PIGSKIN_VIDEO=headless PIGSKIN_HOME=" +
        support::shell_quoted(set / devdata::DEMO_SWFOLDER) +
        " PIGSKIN_DISC=" + support::shell_quoted(set / devdata::DEMO_DISC) +
        " PIGSKIN_INPUT=" + support::shell_quoted(set / "input.txt") + " PIGSKIN_SEED=" + std::to_string(SEED) +
        " PIGSKIN_FRAMES=900" + " PIGSKIN_DUMP=" + support::shell_quoted(set / "frames") +
        " PIGSKIN_DUMP_FROM=" + std::to_string(FROM) + " PIGSKIN_DUMP_TO=" + std::to_string(TO);
    const support::ProgramRun program =
        support::run_program(SOFT_PROGRAM, environment, set / devdata::DEMO_SWFOLDER / "log.txt", RUNSECONDS);
    ASSERT_EQ(program.code, 0) << program.log;
    const size_t paused = program.log.find("SCREEN PAUSED");
    ASSERT_NE(paused, std::string::npos);
    const size_t end = program.log.find("GAME END ", paused);
    ASSERT_NE(end, std::string::npos);
    EXPECT_EQ(program.log.compare(end, 11, "GAME END 7 "), 0) << program.log.substr(end, 40);
    EXPECT_NE(program.log.find("SCREEN MAINmenu", end), std::string::npos) << "the front end took the frame back";
    std::vector<int32_t> order;
    support::PpmImage last[3];
    for (uint32_t frame = FROM; frame <= TO; ++frame) {
        char name[32];
        std::snprintf(name, sizeof name, "frame%06u.ppm", frame);
        support::PpmImage image;
        if (!support::ppm_read(set / "frames" / name, support::PpmKind::binary, &image) || image.width != 640) continue;
        const int32_t row = quitbarrow(image);
        if (row < 0 || (!order.empty() && order.back() == row)) continue;
        // Before the box opens the three sampled pixels are the field's,
        // which can pass for a bar: the box opens on its question.
        if (order.empty() && row != 0) continue;
        order.push_back(row);
        if (order.size() <= 3) last[row] = image;
    }
    ASSERT_EQ(order, (std::vector<int32_t>{0, 1, 2, 0, 1})) << "the question, YES, CANCEL; the question, YES";
    const char* names[3] = {"soft_quit_box_question", "soft_quit_box_yes", "soft_quit_box_cancel"};
    for (uint32_t row = 0; row < 3; ++row)
        support::expectgolden(fs::path(__FILE__).parent_path() / "golden", names[row],
                              cropped(last[row], QUITBOXX, QUITBOXY, QUITBOXWIDTH, QUITBOXHEIGHT), QUITBOXWIDTH,
                              QUITBOXHEIGHT);
}

TEST_F(PauseMenu, GameStatsShowsARunForALossAsNegativeYardsUnderTheTwoNames)
{
    // Side 0 has run for a loss of 2 yards by the pause after the second
    // quarter's PLAY 12: STATISTICS (the seventh item, five rows down, as
    // CALL TIMEOUT is greyed at this dead ball) and GAME STATS show it as
    // -2, the teams' names over their columns apart, the title in its small
    // capitals.
    constexpr uint32_t AT = 286000;
    std::string keys = press(AT, "ESCAPE") + presses(AT + 1500, 500, std::vector<std::string>(5, "DOWN"));
    keys += press(AT + 5000, "RETURN") + press(AT + 7000, "RETURN");
    const fs::path dump = set / "frames";
    const MenuRun run = play(homeside({{2000, AT - 1000}}, keys), 642, RUNSECONDS, SEED,
                             " PIGSKIN_DUMP=" + support::shell_quoted(dump) + " PIGSKIN_DUMP_FROM=642");
    ASSERT_EQ(run.code, 0);
    EXPECT_EQ(screensafterpause(run), (std::vector<std::string>{"PAUSED - player x", "STATISTICS", "GAMEstats"}));
    support::PpmImage image;
    ASSERT_TRUE(support::ppm_read(dump / "frame000642.ppm", support::PpmKind::binary, &image));
    const fs::path golden = fs::path(__FILE__).parent_path() / "golden";
    support::expectgolden(golden, "game_stats_title", cropped(image, 16, 10, 200, 34), 200, 34);
    support::expectgolden(golden, "game_stats_yards", cropped(image, 16, 214, 500, 140), 500, 140);
}

TEST_F(PauseMenu, FiftyPositionChangesInGlobalOffenseListOnlyThePositionsPlayers)
{
    // SUBSTITUTIONS (the fifth item), MANUAL, GLOBAL OFFENSE; RIGHT steps the
    // position fifty times round the ten.  Each list holds only the side's
    // players of that position, and no display object runs short.
    constexpr uint32_t AT = 92000, STEPS = 50;
    std::string keys = press(AT, "ESCAPE") + presses(AT + 1500, 500, std::vector<std::string>(4, "DOWN"));
    keys += press(AT + 4000, "RETURN") + press(AT + 5500, "RIGHT") + press(AT + 6500, "DOWN");
    keys += press(AT + 7500, "RETURN") + presses(AT + 9000, 300, std::vector<std::string>(STEPS, "RIGHT"));
    const MenuRun run = play(homeside({{2000, AT - 1000}}, keys), 700, RUNSECONDS, SEED);
    ASSERT_EQ(run.code, 0);
    EXPECT_EQ(run.count("SCREEN GLOBALoffense"), 1u);
    EXPECT_EQ(run.count("SUBS LIST "), STEPS + 1) << "the first list and one for each step";
    for (const std::string& line : run.lines) {
        if (line.rfind("SUBS LIST ", 0) != 0) continue;
        std::istringstream words(line.substr(10));
        std::string position, listed;
        int count = 0;
        words >> position >> count;
        EXPECT_GT(count, 0) << line;
        for (int i = 0; i < count && words >> listed; ++i)
            EXPECT_EQ(listed, position) << line;
    }
    std::ifstream log(set / "log.txt");
    const std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text.find("NO FREE OBJECT"), std::string::npos);
}

TEST_F(PauseMenu, TheInGameSettingsCaptionTheirChoices)
{
    // SETTINGS, the tenth item: GAMEsettings' nine choices stand beside the
    // captions its prim writes (the labels of the rows are blank).
    constexpr uint32_t AT = 92000;
    std::string keys = press(AT, "ESCAPE") + presses(AT + 1500, 500, std::vector<std::string>(9, "DOWN"));
    keys += press(AT + 7000, "RETURN");
    const fs::path dump = set / "frames";
    const MenuRun run = play(homeside({{2000, AT - 1000}}, keys), 460, RUNSECONDS, SEED,
                             " PIGSKIN_DUMP=" + support::shell_quoted(dump) + " PIGSKIN_DUMP_FROM=460");
    ASSERT_EQ(run.code, 0);
    EXPECT_EQ(screensafterpause(run), (std::vector<std::string>{"PAUSED - player x", "GAMEsettings"}));
    support::PpmImage image;
    ASSERT_TRUE(support::ppm_read(dump / "frame000460.ppm", support::PpmKind::binary, &image));
    support::expectgolden(fs::path(__FILE__).parent_path() / "golden", "game_settings",
                          cropped(image, 130, 80, 400, 300), 400, 300);
}

// A seeded game of the program given (pigskin3d or pigskinsw) run with the
// keyboard's input to its frame frames, that frame read.
support::PpmImage lastframe(const fs::path& set, bool soft, const std::string& input, uint32_t frames)
{
    support::PpmImage image;
    const fs::path home = soft ? set / devdata::DEMO_SWFOLDER : set;
    support::write_file(set / "input.txt", std::vector<uint8_t>(input.begin(), input.end()));
    const std::string environment =
        "PIGSKIN_CLOCK=virtual PIGSKIN_LOG=1 PIGSKIN_VIDEO=headless PIGSKIN_HOME=" + support::shell_quoted(home) +
        " PIGSKIN_DISC=" + support::shell_quoted(set / devdata::DEMO_DISC) +
        " PIGSKIN_INPUT=" + support::shell_quoted(set / "input.txt") + " PIGSKIN_SEED=" + std::to_string(SEED) +
        " PIGSKIN_FRAMES=" + std::to_string(frames) + " PIGSKIN_DUMP=" + support::shell_quoted(set / "frames") +
        " PIGSKIN_DUMP_FROM=" + std::to_string(frames) + " PIGSKIN_DUMP_TO=" + std::to_string(frames);
    const support::ProgramRun program =
        support::run_program(soft ? SOFT_PROGRAM : GAME_PROGRAM, environment, home / "log.txt", RUNSECONDS);
    EXPECT_EQ(program.code, 0) << program.log;
    char name[32];
    std::snprintf(name, sizeof name, "frame%06u.ppm", frames);
    EXPECT_TRUE(support::ppm_read(set / "frames" / name, support::PpmKind::binary, &image)) << program.log;
    return image;
}

// The points of a part of a frame in one of the menus' text colours (a row's
// and the cursor row's, and a row's as pigskinsw draws it).
uint32_t menutextpoints(const support::PpmImage& image, uint32_t x0, uint32_t y0, uint32_t x1, uint32_t y1)
{
    constexpr uint32_t TEXT = 0x42DBFF, CURSORTEXT = 0xFFFBFF, SOFTTEXT = 0x33FFFF;
    uint32_t points = 0;
    for (uint32_t y = y0; y < y1 && y < image.height; ++y)
        for (uint32_t x = x0; x < x1 && x < image.width; ++x) {
            const uint32_t c = image.rgb[size_t(y) * image.width + x];
            points += c == TEXT || c == CURSORTEXT || c == SOFTTEXT ? 1 : 0;
        }
    return points;
}

TEST_F(PauseMenu, TheDriveSummarysNoPlaysBoxStandsOverThePauseBoxsRows)
{
    // At the dead ball after the kick-off the home side's drive has no play:
    // DRIVE SUMMARY (four UP from RESUME GAME) opens its box, THERE ARE NO
    // PLAYS / IN THE CURRENT DRIVE. with OK, over the pause box's rows from
    // INSTANT REPLAY to SCORING SUMMARY.  pigskin3d drew it under them: the
    // rows and the box's bar on DRIVE SUMMARY showed through it.  Left of
    // its lines and its OK the box holds no text; the box is kept as a
    // golden in both programs.
    constexpr uint32_t AT = 30000, FRAMES = 700;
    constexpr uint32_t BOXX = 136, BOXY = 146, BOXWIDTH = 368, BOXHEIGHT = 148;
    std::string keys = press(AT, "ESCAPE") + presses(AT + 1500, 400, std::vector<std::string>(4, "UP"));
    keys += press(AT + 4000, "RETURN");
    const std::string input = homeside({{2000, AT - 1000}}, keys);
    for (const bool soft : {false, true}) {
        const support::PpmImage image = lastframe(set, soft, input, FRAMES);
        ASSERT_EQ(image.width, 640u);
        EXPECT_GT(menutextpoints(image, 250, 150, 500, 200), 200u) << "the box's two lines, soft " << soft;
        EXPECT_EQ(menutextpoints(image, 142, 152, 250, 288), 0u)
            << "the pause box's rows through the box, soft " << soft;
        support::expectgolden(fs::path(__FILE__).parent_path() / "golden",
                              soft ? "soft_drive_no_plays_box" : "drive_no_plays_box",
                              cropped(image, BOXX, BOXY, BOXWIDTH, BOXHEIGHT), BOXWIDTH, BOXHEIGHT);
    }
}

TEST_F(PauseMenu, PlayerStatsWritesEachColumnsLabelInTwoLinesOverItsColumn)
{
    // STATISTICS (five UP from RESUME GAME), PLAYER STATS (its second item):
    // PASSING's eight columns over the table, each label's two lines (PASS
    // over COMP, TIMES over SACKD) within its column, clear of the next one
    // and of the table's right edge, on the table's panel: the labels in one
    // line ran into each other (PASS COMP into PASS ATT) and TIMES SACKD past
    // the edge.  The headers are kept as a golden in both programs.
    constexpr uint32_t AT = 30000, FRAMES = 700, GAP = 4, TABLERIGHT = 612;
    constexpr uint32_t BANDX = 16, BANDY = 204, BANDWIDTH = 600, BANDHEIGHT = 30;
    constexpr uint32_t SECONDLINE = 220; // the second lines' texts from here down
    std::string keys = press(AT, "ESCAPE") + presses(AT + 1500, 400, std::vector<std::string>(5, "UP"));
    keys += press(AT + 4500, "RETURN") + press(AT + 6000, "DOWN") + press(AT + 6500, "RETURN");
    const std::string input = homeside({{2000, AT - 1000}}, keys);
    for (const bool soft : {false, true}) {
        const support::PpmImage image = lastframe(set, soft, input, FRAMES);
        ASSERT_EQ(image.width, 640u);
        const uint32_t top = BANDY, bottom = BANDY + BANDHEIGHT;
        for (int32_t c = 1; c < FE_STATSCOLUMNS; ++c) {
            const auto left = static_cast<uint32_t>(FE_statscolumnx(c));
            const uint32_t next = c + 1 < FE_STATSCOLUMNS ? static_cast<uint32_t>(FE_statscolumnx(c + 1)) : TABLERIGHT;
            // PCT and INT are labels of one line, next to their columns.
            const bool twolines = c != 3 && c != 7;
            EXPECT_EQ(menutextpoints(image, left, top, next - GAP, SECONDLINE) > 0, twolines)
                << "column " << c << " soft " << soft;
            EXPECT_GT(menutextpoints(image, left, SECONDLINE, next - GAP, bottom), 0u)
                << "column " << c << " soft " << soft;
            EXPECT_EQ(menutextpoints(image, next - GAP, top, next, bottom), 0u)
                << "column " << c << " runs into the next, soft " << soft;
        }
        EXPECT_EQ(menutextpoints(image, TABLERIGHT, top, 640, bottom), 0u) << "soft " << soft;
        support::expectgolden(fs::path(__FILE__).parent_path() / "golden",
                              soft ? "soft_player_stats_headers" : "player_stats_headers",
                              cropped(image, BANDX, BANDY, BANDWIDTH, BANDHEIGHT), BANDWIDTH, BANDHEIGHT);
    }
}

} // namespace
