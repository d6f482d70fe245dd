// What the demo game writes over the field, as its report lines and sampled
// frames show it: one play-by-play line for every play, of the play's kind,
// the banners of the game in order, and the scoreboard box in its colour.
#include "devdata/demoset.h"
#include "support/ppm.h"
#include "support/program_folder.h"
#include "support/support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr uint32_t FRAMES = 1100;
constexpr uint32_t RUNSECONDS = 170;
constexpr uint32_t DUMPEVERY = 25;
// A seed whose whole game, a touchdown and a fumble in it, ends within the run.
constexpr uint32_t SEED = 17;

// The pixels of the scoreboard's box in the demo prim, clear of its texts.
bool showsscoreboard(const fs::path& file)
{
    support::PpmImage image;
    if (!support::ppm_read(file, support::PpmKind::binary, &image) || image.width < 640 || image.height < 480)
        return false;
    uint32_t hits = 0, total = 0;
    for (uint32_t y = 10; y < 62; y += 4)
        for (uint32_t x = 236; x < 246; x += 2) {
            const uint32_t p = image.rgb[size_t(y) * image.width + x];
            const int r = p >> 16 & 0xFF, g = p >> 8 & 0xFF, b = p & 0xFF;
            ++total;
            if (std::abs(r - devdata::DEMO_SCOREBOARDRED) < 24 && std::abs(g - devdata::DEMO_SCOREBOARDGREEN) < 24 &&
                std::abs(b - devdata::DEMO_SCOREBOARDBLUE) < 24)
                ++hits;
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
    for (const fs::directory_entry& entry : fs::directory_iterator(dump))
        (showsscoreboard(entry.path()) ? withboard : without)++;
    EXPECT_GT(withboard, 0u);
    EXPECT_GT(without, 0u);
}

} // namespace
