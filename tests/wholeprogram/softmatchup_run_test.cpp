// pigskinsw on the demo data set with a settings file of 800 x 600 starts a
// game from the main menu (SPACEBAR on the main menu and on the controller
// selection): the front end's loading screen at 640 x 480, the two matchup
// frames at 800 x 600 (the 640 x 480 layout at (80, 60)) and the game's
// loading screen at 800 x 600, then the game; the run ends at its frame
// count with exit 0.  pigskin3d on the same script and settings shows the
// same screens: the matchup (drawn at 640 x 480 before its switch) and the
// loading screens look alike; pigskinsw's own frames are its goldens.
#include "devdata/demoset.h"
#include "support/golden.h"
#include "support/likeness.h"
#include "support/ppm.h"
#include "support/program_folder.h"
#include "support/program_walk.h"
#include "support/support.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr uint32_t RUNSECONDS = 400; // real time
constexpr uint32_t SETTINGSFRAMES = 30;
constexpr uint32_t FRAMES = 360;
constexpr uint32_t FRONTLOADINGFRAME = 9;            // after the eight splash frames
constexpr uint64_t BYTES640 = 15 + 640u * 480u * 3u; // a dumped 640 x 480 frame
constexpr uint64_t BYTES800 = 15 + 800u * 600u * 3u;

fs::path framepath(const fs::path& dump, uint32_t frame)
{
    char name[32];
    std::snprintf(name, sizeof name, "frame%06u.ppm", frame);
    return dump / name;
}

// The frames of one size, in order.
std::vector<uint32_t> framesof(const fs::path& dump, uint64_t bytes, uint32_t last)
{
    std::vector<uint32_t> out;
    for (uint32_t frame = 1; frame <= last; frame++) {
        std::error_code error;
        if (fs::file_size(framepath(dump, frame), error) == bytes) out.push_back(frame);
    }
    return out;
}

support::PpmImage frame(const fs::path& dump, uint32_t number)
{
    support::PpmImage image;
    EXPECT_TRUE(support::ppm_read(framepath(dump, number), support::PpmKind::binary, &image)) << number;
    return image;
}

// The 640 x 480 part of an 800 x 600 frame at (80, 60).
support::PpmImage middle(const support::PpmImage& image)
{
    support::PpmImage out;
    out.width = 640;
    out.height = 480;
    for (uint32_t y = 0; y < 480; y++)
        for (uint32_t x = 0; x < 640; x++)
            out.rgb.push_back(image.rgb[size_t(y + 60) * image.width + x + 80]);
    return out;
}

struct ProgramFrames {
    support::GameRun run;
    fs::path dump;
};

ProgramFrames runat800(const std::string& program, const fs::path& home, const fs::path& disc)
{
    ProgramFrames out;
    const support::GameRun first = support::run_game(program, home, disc, "", "", SETTINGSFRAMES, RUNSECONDS);
    EXPECT_EQ(first.code, 0) << first.log;
    EXPECT_TRUE(support::ask_screensize(home, 800, 600)) << "no user settings in " << home;
    out.dump = home / "frames";
    out.run = support::run_game(program, home, disc, support::walk_spacetwice(), out.dump, FRAMES, RUNSECONDS);
    return out;
}

TEST(SoftMatchupRun, ShowsTheMatchupAndTheGamesLoadingScreenAt800x600LikeTheOtherProgram)
{
    const fs::path soft = support::make_temp_dir("softmatchup");
    const fs::path hard = support::make_temp_dir("softmatchup3d");
    for (const fs::path& set : {soft, hard})
        ASSERT_EQ(support::run_command(support::shell_quoted(DEMODATA_PROGRAM) + " " + support::shell_quoted(set)), 0);

    const ProgramFrames sw = runat800(SOFT_PROGRAM, soft / devdata::DEMO_SWFOLDER, soft / devdata::DEMO_DISC);
    EXPECT_EQ(sw.run.code, 0) << sw.run.log;
    EXPECT_EQ(sw.run.screens.front(), "MAINmenu") << sw.run.log;
    EXPECT_NE(sw.run.log.find("GAME START"), std::string::npos) << sw.run.log;
    const std::vector<uint32_t> large = framesof(sw.dump, BYTES800, FRAMES);
    const std::vector<uint32_t> small = framesof(sw.dump, BYTES640, FRAMES);
    ASSERT_GE(large.size(), 3u) << "two matchup frames and the game's loading screen";
    EXPECT_EQ(small.size() + large.size(), FRAMES) << "every frame 640 x 480 or 800 x 600";
    ASSERT_FALSE(small.empty());
    EXPECT_LT(small.back(), large.front()) << "the front end at 640 x 480, then the game at 800 x 600";

    // pigskinsw's screens: the front end's loading screen first drawn, the
    // matchup (two frames alike) and the game's loading screen.
    const support::PpmImage frontloading = frame(sw.dump, FRONTLOADINGFRAME);
    const support::PpmImage matchup = frame(sw.dump, large[0]);
    EXPECT_EQ(matchup.rgb, frame(sw.dump, large[1]).rgb) << "the matchup stays two frames";
    const support::PpmImage loading = frame(sw.dump, large[2]);
    const fs::path golden = fs::path(__FILE__).parent_path() / "golden";
    support::expectgoldensampled(golden, "soft_frontloading", frontloading.rgb, 640, 480);
    support::expectgoldensampled(golden, "soft_matchup800", matchup.rgb, 800, 600);
    support::expectgoldensampled(golden, "soft_loading800", loading.rgb, 800, 600);

    // pigskin3d's: the matchup and its game's loading screen are its last
    // two frames at 640 x 480, before its game's display.
    const ProgramFrames hw = runat800(GAME_PROGRAM, hard, hard / devdata::DEMO_DISC);
    EXPECT_EQ(hw.run.code, 0) << hw.run.log;
    const std::vector<uint32_t> hwlarge = framesof(hw.dump, BYTES800, FRAMES);
    ASSERT_FALSE(hwlarge.empty()) << hw.run.log;
    ASSERT_GT(hwlarge.front(), FRONTLOADINGFRAME + 2);
    struct Pair {
        const char* what;
        support::PpmImage mine, theirs;
        std::vector<support::LikenessMask> masks;
    };
    const std::vector<support::LikenessMask> pictures = {
        {40, 60, 160, 100, "the team pictures, in the game colours here"},
        {400, 60, 520, 100, "the team pictures, in the game colours here"},
        {40, 200, 160, 240, "the logos, in the game colours here"},
        {400, 200, 520, 240, "the logos, in the game colours here"},
    };
    const Pair pairs[] = {
        {"front-end loading screen", frontloading, frame(hw.dump, FRONTLOADINGFRAME), {}},
        {"matchup", middle(matchup), frame(hw.dump, hwlarge.front() - 2), pictures},
        {"game's loading screen", middle(loading), frame(hw.dump, hwlarge.front() - 1), pictures},
    };
    for (const Pair& pair : pairs) {
        const support::Likeness l = support::likeness(pair.mine, pair.theirs, pair.masks);
        EXPECT_TRUE(l.alike) << pair.what << ": " << support::describe(l);
    }

    for (const fs::path& set : {soft, hard})
        fs::remove_all(set);
}

} // namespace
