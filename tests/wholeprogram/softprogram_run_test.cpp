// pigskinsw on the demo data set under the virtual clock: it ends cleanly,
// every frame is 640 x 480, the front end reaches the main menu, the
// settings file keeps this program's players detail, and both splash
// screens match pigskin3d's within one 5-bit step per channel.
#include "devdata/demoset.h"
#include "frontend/usersettings.h"
#include "support/ppm.h"
#include "support/program_folder.h"
#include "support/program_walk.h"
#include "support/support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr uint32_t RUNSECONDS = 400; // real time
constexpr uint32_t FRAMES = 300;     // the main menu has settled by then
// The splash screens' frames: four of each.
constexpr uint32_t SPLASHFRAMES = 8;

support::GameRun run(const std::string& program, const fs::path& set, const fs::path& dump, uint32_t frames)
{
    return support::run_game(program, set, set / devdata::DEMO_DISC, "", dump, frames, RUNSECONDS);
}

std::vector<uint8_t> usetof(const fs::path& set)
{
    std::vector<uint8_t> file = support::read_file(set / "save" / "KRVK99 SETTINGS");
    size_t at = 12;
    while (at + 12 <= file.size()) {
        uint32_t length = uint32_t(file[at + 4]) | uint32_t(file[at + 5]) << 8 | uint32_t(file[at + 6]) << 16 |
                          uint32_t(file[at + 7]) << 24;
        if (length < 12 || at + length > file.size()) break;
        if (std::string(file.begin() + long(at), file.begin() + long(at + 4)) == "USET")
            return {file.begin() + long(at + 12), file.begin() + long(at + length)};
        at += length;
    }
    return {};
}

fs::path framepath(const fs::path& dump, uint32_t frame)
{
    char name[32];
    std::snprintf(name, sizeof name, "frame%06u.ppm", frame);
    return dump / name;
}

TEST(SoftProgramRun, ShowsBothSplashScreensAndReachesTheMainMenu)
{
    fs::path soft = support::make_temp_dir("softrun");
    fs::path hard = support::make_temp_dir("softrun3d");
    for (const fs::path& set : {soft, hard})
        ASSERT_EQ(support::run_command(support::shell_quoted(DEMODATA_PROGRAM) + " " + support::shell_quoted(set)), 0);

    support::GameRun sw = run(SOFT_PROGRAM, soft, soft / "frames", FRAMES);
    EXPECT_EQ(sw.code, 0) << sw.log;
    EXPECT_EQ(sw.screens, std::vector<std::string>{"MAINmenu"}) << sw.log;
    std::vector<uint8_t> uset = usetof(soft);
    ASSERT_EQ(uset.size(), USET_BYTES);
    EXPECT_EQ(uset[USET_PLAYERS], 1);

    uint32_t frames = 0;
    for (const auto& entry : fs::directory_iterator(soft / "frames")) {
        support::PpmImage image;
        ASSERT_TRUE(support::ppm_read(entry.path(), support::PpmKind::binary, &image)) << entry.path();
        EXPECT_EQ(image.width, 640u) << entry.path();
        EXPECT_EQ(image.height, 480u) << entry.path();
        frames++;
    }
    EXPECT_GE(frames, FRAMES);

    // pigskin3d's side is its splash frames only: the run ends after them.
    support::GameRun hw = run(GAME_PROGRAM, hard, hard / "frames", SPLASHFRAMES);
    ASSERT_EQ(hw.code, 0) << hw.log;
    for (uint32_t frame = 1; frame <= SPLASHFRAMES; frame++) {
        support::PpmImage a, b;
        ASSERT_TRUE(support::ppm_read(framepath(soft / "frames", frame), support::PpmKind::binary, &a)) << frame;
        ASSERT_TRUE(support::ppm_read(framepath(hard / "frames", frame), support::PpmKind::binary, &b)) << frame;
        ASSERT_EQ(a.rgb.size(), b.rgb.size());
        uint32_t worst = 0;
        for (size_t i = 0; i < a.rgb.size(); i++)
            for (uint32_t shift : {0u, 8u, 16u}) {
                int32_t d = std::abs(int32_t(a.rgb[i] >> shift & 255) - int32_t(b.rgb[i] >> shift & 255));
                worst = std::max(worst, uint32_t(d));
            }
        EXPECT_LE(worst, 8u) << "splash frame " << frame;
    }
    fs::remove_all(soft);
    fs::remove_all(hard);
}

} // namespace
