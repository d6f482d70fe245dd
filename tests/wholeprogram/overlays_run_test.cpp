// What the demo game writes over the field, as its report lines and sampled
// frames show it: one play-by-play line for every play, of the play's kind,
// the banners of the game in order, and the scoreboard box in its colour.
// The scoreboard in both programs at 640 x 480, 800 x 600 and 1024 x 768: at
// the screen's top left, the teams' pictures in its slots, every text inside
// its frame; kept as a golden with the figures that change by the second
// (clock, play clock, down, distance, ball on) blanked.
#include "devdata/demoset.h"
#include "support/golden.h"
#include "support/ppm.h"
#include "support/program_folder.h"
#include "support/program_walk.h"
#include "support/support.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace overlaysrun {

namespace fs = std::filesystem;

constexpr uint32_t FRAMES = 1100;
constexpr uint32_t RUNSECONDS = 170;
constexpr uint32_t DUMPEVERY = 25;
// A seed whose whole game, a touchdown and a fumble in it, ends within the run.
constexpr uint32_t SEED = 17;

constexpr int32_t BOXLEFT = devdata::DEMO_SCOREBOARDLEFT, BOXTOP = devdata::DEMO_SCOREBOARDTOP,
                  BOXRIGHT = devdata::DEMO_SCOREBOARDRIGHT, BOXBOTTOM = devdata::DEMO_SCOREBOARDBOTTOM;

uint32_t pixel(const support::PpmImage& image, int32_t x, int32_t y)
{
    return image.rgb[size_t(y) * image.width + size_t(x)];
}

bool closeto(uint32_t p, uint8_t red, uint8_t green, uint8_t blue)
{
    return std::abs(int(p >> 16 & 0xFF) - red) < 24 && std::abs(int(p >> 8 & 0xFF) - green) < 24 &&
           std::abs(int(p & 0xFF) - blue) < 24;
}

// The scoreboard's box in a column clear of its texts, right of the
// visitors' score and of the ball's yard line, inside its light frame
// (pigskinsw draws its colours from a palette: there the box is near-black).
bool showsscoreboard(const support::PpmImage& image, bool soft = false)
{
    if (image.width < 640 || image.height < 480) return false;
    uint32_t hits = 0, total = 0;
    for (int32_t y = BOXTOP + 2; y < BOXBOTTOM - 1; y += 4) {
        const uint32_t f = pixel(image, BOXLEFT - 1, y);
        const bool light = (f >> 16 & 0xFF) > 120 && (f >> 8 & 0xFF) > 120 && (f & 0xFF) > 120;
        for (int32_t x = BOXRIGHT - 10; x < BOXRIGHT - 2; x += 2) {
            const uint32_t p = pixel(image, x, y);
            ++total;
            const bool box = soft ? (p >> 16 & 0xFF) < 40 && (p >> 8 & 0xFF) < 40 && (p & 0xFF) < 48
                                  : closeto(p, devdata::DEMO_SCOREBOARDRED, devdata::DEMO_SCOREBOARDGREEN,
                                            devdata::DEMO_SCOREBOARDBLUE);
            if (box && light) ++hits;
        }
    }
    return hits * 2 > total;
}

class OverlaysRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        set = support::make_temp_dir("overlaysrun");
        ASSERT_EQ(support::run_command(support::shell_quoted(DEMODATA_PROGRAM) + " " + support::shell_quoted(set)), 0);
    }
    void TearDown() override { fs::remove_all(set); }
    fs::path set;
};

TEST_F(OverlaysRun, EveryPlayHasItsLineAndTheBannersComeInOrder)
{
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
        " PIGSKIN_INPUT=" + support::shell_quoted(set / "input.txt") + " PIGSKIN_SEED=" + std::to_string(SEED) +
        " PIGSKIN_FRAMES=" + std::to_string(FRAMES) + " PIGSKIN_DUMP=" + support::shell_quoted(dump) +
        " PIGSKIN_DUMP_EVERY=" + std::to_string(DUMPEVERY);
    support::ProgramRun run = support::run_program(GAME_PROGRAM, environment, set / "log.txt", RUNSECONDS);
    ASSERT_EQ(run.code, 0);

    // A play's line is shown before the next play is set up, which reports it.
    std::vector<std::string> banners;
    std::string pbp;
    uint32_t plays = 0, paired = 0;
    std::istringstream lines(run.log);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("BANNER ", 0) == 0) banners.push_back(line.substr(7));
        // A single-game record's panel follows its play's line in the same panel.
        // A penalty's line ("HOLDING ON #4 OFFENSE.") comes beside the play's, or alone for a foul
        // before the snap; an injury's report follows the play in which the player was hurt, and
        // late in a half with the clock running the timeout it costs the hurt side follows the report.
        const bool record = line.rfind("PBP LONGEST ", 0) == 0 || line.rfind("PBP MOST ", 0) == 0 ||
                            line.rfind("PBP HIGHEST ", 0) == 0 || line.find(" ON #") != std::string::npos ||
                            line.rfind("PBP INJURY REPORT:", 0) == 0 || line.find(" A TIMEOUT. ") != std::string::npos;
        if (line.rfind("PBP ", 0) == 0 && !record) {
            EXPECT_TRUE(pbp.empty()) << "two lines for one play: " << pbp << " / " << line;
            pbp = line.substr(4);
        }
        if (line.rfind("PLAY ", 0) != 0) continue;
        ++plays;
        std::istringstream words(line);
        std::string tag, number, quarter, clock, downs, spot, digest;
        int offence = 0, result = 0;
        words >> tag >> number >> quarter >> clock >> downs >> spot >> offence >> result;
        EXPECT_FALSE(pbp.empty()) << line;
        if (!pbp.empty()) ++paired;
        const bool touchdown = pbp.rfind("TOUCHDOWN! ", 0) == 0;
        // The defence's touchdown (a fumble or an interception returned) is the offence's -6.
        EXPECT_EQ(touchdown, result == 6 || result == -6) << line << " / " << pbp;
        // A run names its runner: the name comes before RUNS.
        const size_t runs = pbp.find(" RUNS FOR ");
        EXPECT_TRUE(runs == std::string::npos || runs > (touchdown ? 11u : 0u)) << pbp;
        pbp.clear();
    }
    EXPECT_GT(plays, 10u); // the whole demo game (14 plays pinned)
    EXPECT_EQ(paired, plays);

    // The game's own banners, in order.
    std::vector<std::string> periods;
    for (const std::string& banner : banners)
        if (banner.rfind("END OF", 0) == 0 || banner == "HALFTIME" || banner == "TWO MINUTE WARNING")
            periods.push_back(banner);
    ASSERT_FALSE(periods.empty());
    EXPECT_EQ(periods.front(), "END OF 1ST QUARTER");
    EXPECT_EQ(periods.back(), "END OF GAME");
    const std::vector<std::string> order = {"END OF 1ST QUARTER", "HALFTIME", "END OF 3RD QUARTER", "END OF GAME"};
    size_t next = 0;
    for (const std::string& banner : periods)
        if (next < order.size() && banner == order[next]) ++next;
    EXPECT_EQ(next, order.size()) << "banners out of order";

    // Sampled frames: some show the scoreboard's box, others (live plays) do not.
    uint32_t withboard = 0, without = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(dump)) {
        support::PpmImage image;
        const bool read = support::ppm_read(entry.path(), support::PpmKind::binary, &image);
        (read && showsscoreboard(image) ? withboard : without)++;
    }
    EXPECT_GT(withboard, 0u);
    EXPECT_GT(without, 0u);
}

struct BoardCase {
    const char* program;
    bool soft;
    uint32_t width, height;
    const char* name; // of the golden
};

// The program at the case's size from the kick-off to the first plays: the
// first sampled frame that shows the scoreboard is checked and kept.
void boardframe(const BoardCase& c)
{
    constexpr uint32_t BOARDFRAMES = 700, BOARDFROM = 300, BOARDEVERY = 10, BOARDSECONDS = 300;
    const fs::path set = support::make_temp_dir("scoreboard");
    ASSERT_EQ(support::run_command(support::shell_quoted(DEMODATA_PROGRAM) + " " + support::shell_quoted(set)), 0);
    const fs::path home = c.soft ? set / devdata::DEMO_SWFOLDER : set, disc = set / devdata::DEMO_DISC;
    if (c.width != 640) {
        // A first run writes the settings file the screen size goes into.
        ASSERT_EQ(support::run_game(c.program, home, disc, "", "", 30, BOARDSECONDS).code, 0);
        ASSERT_TRUE(support::ask_screensize(home, static_cast<uint16_t>(c.width), static_cast<uint16_t>(c.height)));
    }
    const std::string script = "device keyboard keyboard\ndevice mouse mouse\n2500 keyboard down SPACE\n"
                               "2600 keyboard up SPACE\n5000 keyboard down SPACE\n5100 keyboard up SPACE\n";
    support::write_file(home / "input.txt", std::vector<uint8_t>(script.begin(), script.end()));
    const fs::path dump = set / "frames";
    const std::string environment =
        "PIGSKIN_CLOCK=virtual PIGSKIN_LOG=1 PIGSKIN_VIDEO=headless PIGSKIN_HOME=" + support::shell_quoted(home) +
        " PIGSKIN_DISC=" + support::shell_quoted(disc) + " PIGSKIN_INPUT=" + support::shell_quoted(home / "input.txt") +
        " PIGSKIN_SEED=" + std::to_string(SEED) + " PIGSKIN_FRAMES=" + std::to_string(BOARDFRAMES) +
        " PIGSKIN_DUMP=" + support::shell_quoted(dump) + " PIGSKIN_DUMP_EVERY=" + std::to_string(BOARDEVERY) +
        " PIGSKIN_DUMP_FROM=" + std::to_string(BOARDFROM);
    const support::ProgramRun run = support::run_program(c.program, environment, home / "log.txt", BOARDSECONDS);
    ASSERT_EQ(run.code, 0) << run.log;
    support::PpmImage frame;
    bool found = false;
    for (uint32_t n = BOARDFROM; n <= BOARDFRAMES && !found; n += BOARDEVERY) {
        char name[32];
        std::snprintf(name, sizeof name, "frame%06u.ppm", n);
        // The front end before the game stands at 640 x 480.
        if (!support::ppm_read(dump / name, support::PpmKind::binary, &frame) || frame.width != c.width) continue;
        ASSERT_EQ(frame.height, c.height);
        found = showsscoreboard(frame, c.soft);
    }
    ASSERT_TRUE(found) << c.name << ": no sampled frame shows the scoreboard";

    // The frame round the box is whole (no text crosses it), and so is the
    // box's own margin inside it.
    const uint32_t framecolour = pixel(frame, BOXLEFT - 1, BOXTOP - 1), boxcolour = pixel(frame, BOXLEFT, BOXTOP);
    EXPECT_NE(framecolour, boxcolour);
    uint32_t broken = 0, margin = 0;
    for (int32_t y = BOXTOP - 2; y < BOXBOTTOM + 2; ++y)
        for (int32_t x = BOXLEFT - 2; x < BOXRIGHT + 2; ++x) {
            const bool ring = x < BOXLEFT || x >= BOXRIGHT || y < BOXTOP || y >= BOXBOTTOM;
            const bool inside = !ring && (x < BOXLEFT + 2 || x >= BOXRIGHT - 2 || y < BOXTOP + 2 || y >= BOXBOTTOM - 2);
            if (ring && pixel(frame, x, y) != framecolour) ++broken;
            if (inside && pixel(frame, x, y) != boxcolour) ++margin;
        }
    EXPECT_EQ(broken, 0u) << c.name << ": pixels of the frame round the box covered";
    EXPECT_EQ(margin, 0u) << c.name << ": pixels of the box's margin covered";

    // Each team's picture fills its slot (96 x 24 from 4 pixels in).
    for (int32_t emblemx : devdata::DEMO_SCOREBOARDEMBLEMX) {
        const int32_t left = BOXLEFT + emblemx;
        uint32_t picture = 0;
        for (int32_t y = BOXTOP + 4; y < BOXTOP + 28; ++y)
            for (int32_t x = left; x < left + 96; ++x)
                picture += pixel(frame, x, y) != boxcolour ? 1u : 0u;
        EXPECT_GT(picture, 96u * 24u * 3u / 4u) << c.name << ": the team picture at x " << left;
    }

    // The box and its frame, the lower row's changing figures (right of the
    // quarter) blanked: the texts there in the figures' colour, near white.
    std::vector<uint32_t> board;
    for (int32_t y = BOXTOP - 2; y < BOXBOTTOM + 2; ++y)
        for (int32_t x = BOXLEFT - 2; x < BOXRIGHT + 2; ++x) {
            const uint32_t p = pixel(frame, x, y);
            const bool white = (p >> 16 & 0xFF) > 224 && (p >> 8 & 0xFF) > 224 && (p & 0xFF) > 224;
            const bool changing = y > BOXTOP + 34 && y < BOXBOTTOM && x >= BOXLEFT + 58 && x < BOXRIGHT && white;
            board.push_back(changing ? boxcolour : p);
        }
    support::expectgolden(fs::path(__FILE__).parent_path() / "golden", c.name, board, uint32_t(BOXRIGHT - BOXLEFT + 4),
                          uint32_t(BOXBOTTOM - BOXTOP + 4));
    fs::remove_all(set);
}

TEST(ScoreboardSizes, InPigskin3dAt640x480)
{
    boardframe({GAME_PROGRAM, false, 640, 480, "scoreboard640"});
}

TEST(ScoreboardSizes, InPigskin3dAt800x600)
{
    boardframe({GAME_PROGRAM, false, 800, 600, "scoreboard800"});
}

TEST(ScoreboardSizes, InPigskin3dAt1024x768)
{
    boardframe({GAME_PROGRAM, false, 1024, 768, "scoreboard1024"});
}

TEST(ScoreboardSizes, InPigskinswAt640x480)
{
    boardframe({SOFT_PROGRAM, true, 640, 480, "soft_scoreboard640"});
}

TEST(ScoreboardSizes, InPigskinswAt800x600)
{
    boardframe({SOFT_PROGRAM, true, 800, 600, "soft_scoreboard800"});
}

TEST(ScoreboardSizes, InPigskinswAt1024x768)
{
    boardframe({SOFT_PROGRAM, true, 1024, 768, "soft_scoreboard1024"});
}

} // namespace overlaysrun
