// pigskinsw on the demo data set with a settings file of 800 x 600 starts a
// game from the main menu (SPACEBAR on the main menu and on the controller
// selection): the front end's loading screen at 640 x 480, the two matchup
// frames at 800 x 600 (the 640 x 480 layout at (80, 60)) and the game's
// loading screen at 800 x 600, then the game; the run ends at its frame
// count with exit 0.  pigskin3d on the same script and settings shows the
// same screens: the matchup (drawn at 640 x 480 before its switch) and the
// loading screens look alike; pigskinsw's own frames are its goldens.  The
// two programs' first in-game frames at 800 x 600 show the same layout: the
// same kinds of pixel where both draw alike, and the edges of the scene and of
// the play-calling windows on the same rows and columns (windows moved 8 or
// 20 px, or a scene left in the top-left 640 x 480, fail).
#include "devdata/demoset.h"
#include "support/golden.h"
#include "support/likeness.h"
#include "support/ppm.h"
#include "support/program_folder.h"
#include "support/program_walk.h"
#include "support/support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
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

// The first in-game frame of a run at 800 x 600: the first large one whose
// lower half is mostly the field (the loading screen's is black).
uint32_t firstgameframe(const fs::path& dump, const std::vector<uint32_t>& large)
{
    for (uint32_t number : large) {
        const support::PpmImage image = frame(dump, number);
        const auto lower = image.rgb.begin() + static_cast<std::ptrdiff_t>(image.rgb.size() / 2);
        const auto grass = std::count_if(lower, image.rgb.end(), [](uint32_t p) {
            return support::likenesskind(p) == support::LikenessKind::grass;
        });
        if (grass * 10 > (image.rgb.end() - lower) * 3) return number;
    }
    return 0;
}

// The 640 x 480 layout of a frame, centred on its screen.
support::PpmImage layout(const support::PpmImage& image)
{
    support::PpmImage out;
    out.width = 640;
    out.height = 480;
    const uint32_t x0 = (image.width - 640) / 2, y0 = (image.height - 480) / 2;
    for (uint32_t y = 0; y < 480; ++y)
        for (uint32_t x = 0; x < 640; ++x)
            out.rgb.push_back(image.rgb[size_t(y0 + y) * image.width + x0 + x]);
    return out;
}

// The rows (or, across, the columns) on which a strong edge (a channel sum
// changing by more than 60 from the row before) runs over 30 % of the frame:
// the window borders, the stands' line, the field's edges.
std::vector<uint32_t> edgelines(const support::PpmImage& image, bool across)
{
    const uint32_t lines = across ? image.width : image.height, length = across ? image.height : image.width;
    auto at = [&](uint32_t line, uint32_t k) {
        return image.rgb[across ? size_t(k) * image.width + line : size_t(line) * image.width + k];
    };
    std::vector<uint32_t> out;
    for (uint32_t line = 1; line < lines; line++) {
        uint32_t strong = 0;
        for (uint32_t k = 0; k < length; k++) {
            const uint32_t a = at(line, k), b = at(line - 1, k);
            int32_t change = 0;
            for (int shift = 0; shift < 24; shift += 8)
                change += std::abs(int32_t(a >> shift & 0xFF) - int32_t(b >> shift & 0xFF));
            strong += change > 60;
        }
        if (strong * 10 > length * 3) out.push_back(line);
    }
    return out;
}

// Whether every edge line of each frame has one of the other's within 4 px
// (the programs' window tables put the windows up to 3 px apart); a line
// within 4 px of the frame's end may have its partner past the end (the
// offence's window reaches down to 474, so its edge leaves the frame while
// the window slides in).
bool sameedges(const support::PpmImage& a, const support::PpmImage& b)
{
    for (bool across : {false, true}) {
        const std::vector<uint32_t> mine = edgelines(a, across), theirs = edgelines(b, across);
        const uint32_t end = across ? a.width : a.height;
        auto covered = [end](const std::vector<uint32_t>& lines, const std::vector<uint32_t>& by) {
            return std::all_of(lines.begin(), lines.end(), [&](uint32_t line) {
                return line + 4 >= end || std::any_of(by.begin(), by.end(), [&](uint32_t other) {
                           return line <= other + 4 && other <= line + 4;
                       });
            });
        };
        if (mine.empty() || !covered(mine, theirs) || !covered(theirs, mine)) return false;
    }
    return true;
}

// The rows top to bottom - 1 of an image moved down by `by`.
support::PpmImage movedrows(support::PpmImage image, uint32_t top, uint32_t bottom, uint32_t by)
{
    for (uint32_t y = bottom; y-- > top;)
        std::copy_n(image.rgb.begin() + std::ptrdiff_t(y) * image.width, image.width,
                    image.rgb.begin() + std::ptrdiff_t(y + by) * image.width);
    return image;
}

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

    // The first in-game frames: the play-calling screen's 640 x 480 layout,
    // centred on the screen, compared inside it.  Left out: the field beside,
    // between and below the windows (each program's own sky, stands and
    // players, whose first positions are each program's own).  No weather
    // here: no particles.
    const uint32_t swgame = firstgameframe(sw.dump, large), hwgame = firstgameframe(hw.dump, hwlarge);
    ASSERT_NE(swgame, 0u) << "no in-game frame of pigskinsw";
    ASSERT_NE(hwgame, 0u) << "no in-game frame of pigskin3d";
    const support::PpmImage swfirst = layout(frame(sw.dump, swgame)), hwfirst = layout(frame(hw.dump, hwgame));
    const std::vector<support::LikenessMask> ingame = {
        {0, 0, 640, 38, "the sky above the windows"},         {0, 0, 128, 480, "the field left of the windows"},
        {620, 0, 640, 480, "the field right of the windows"}, {0, 236, 640, 266, "the field between the windows"},
        {0, 470, 640, 480, "the field below the windows"},
    };
    const support::Likeness kinds = support::kindlikeness(swfirst, hwfirst, ingame, 0.93);
    EXPECT_TRUE(kinds.alike) << "first in-game frames " << swgame << ", " << hwgame << ": " << support::describe(kinds);
    EXPECT_TRUE(sameedges(swfirst, hwfirst)) << "first in-game frames " << swgame << ", " << hwgame;
    for (uint32_t by : {8u, 20u})
        EXPECT_FALSE(sameedges(swfirst, movedrows(hwfirst, 30, 240, by))) << "the top window moved " << by << " px";

    if (!::testing::Test::HasFailure())
        for (const fs::path& set : {soft, hard})
            fs::remove_all(set);
}

} // namespace
