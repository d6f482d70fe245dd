// pigskinsw's front end beside pigskin3d's: the walk's first screens (the
// main menu, its help, SYSTEMoptions, SOUNDoptions and the quit box) look
// alike in both programs by the likeness check, which refuses the main menu
// moved by two pixels or with one of its prm rectangles left out; pigskinsw's
// own frames of those screens match its golden images; and the whole walk
// of pigskin3d's test, with this program's DETAILsetting rows, gives the same
// screens and keeps its changes.
#include "devdata/demoset.h"
#include "frontend/usersettings.h"
#include "support/frontend_walk.h"
#include "support/golden.h"
#include "support/likeness.h"
#include "support/ppm.h"
#include "support/program_folder.h"
#include "support/program_walk.h"
#include "support/save_writer.h"
#include "support/support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr uint32_t RUNSECONDS = 400; // real time

// What differs between the programs by design is left out of the check:
// a darkening prm rectangle (kind 5) halves the screen under it in
// pigskinsw and blends half its own colour in pigskin3d, so the chosen
// row's highlight, the sound sliders' markers and the box's buttons differ.
using Masks = std::vector<support::LikenessMask>;
constexpr const char* DARKENING = "a darkening rectangle: halved here, half its colour in pigskin3d";

// The frames of the short walk's screens, each settled before the next key.
struct Shown {
    uint32_t frame;
    const char* name;
    Masks masks;
};
const Shown SCREENS[] = {
    {120, "main_menu", {{136, 152, 304, 168, DARKENING}}},      // settled, before the first key
    {170, "main_menu_help", {}},                                // F1 held
    {354, "system_options", {{136, 168, 304, 184, DARKENING}}}, // just before DOWN
    {462, "sound_options", {{136, 148, 304, 164, DARKENING}, {284, 148, 396, 230, DARKENING}}}, // just before RIGHT
    {684, "quit_box", {{248, 252, 392, 304, DARKENING}}}, // "QUIT THE GAME?" settled
};
constexpr uint32_t LASTFRAME = 700;

fs::path framepath(const fs::path& dump, uint32_t frame)
{
    char name[32];
    std::snprintf(name, sizeof name, "frame%06u.ppm", frame);
    return dump / name;
}

support::PpmImage frame(const fs::path& dump, uint32_t number)
{
    support::PpmImage image;
    EXPECT_TRUE(support::ppm_read(framepath(dump, number), support::PpmKind::binary, &image)) << number;
    return image;
}

// The image moved right by n pixels, the left columns repeated.
support::PpmImage moved(const support::PpmImage& image, uint32_t n)
{
    support::PpmImage out = image;
    for (uint32_t y = 0; y < image.height; ++y)
        for (uint32_t x = 0; x < image.width; ++x)
            out.rgb[size_t(y) * image.width + x] = image.rgb[size_t(y) * image.width + (x >= n ? x - n : 0)];
    return out;
}

fs::path demoset(const std::string& name)
{
    fs::path set = support::make_temp_dir(name);
    EXPECT_EQ(support::run_command(support::shell_quoted(DEMODATA_PROGRAM) + " " + support::shell_quoted(set)), 0);
    return set;
}

support::GameRun run(const std::string& program, const fs::path& set, const std::vector<support::WalkKey>& walk,
                     const fs::path& dump, uint32_t frames)
{
    const std::string script = support::walk_script(support::frontend_walkdevices(), walk.data(), walk.size());
    return support::run_game(program, set, set / devdata::DEMO_DISC, script, dump, frames, RUNSECONDS);
}

// Leaves the main menu's title panel out: its darkening rectangle (16, 10)
// to (400, 44) of the front end's prim set in "holding.dat" gets no width.
void dropthetitlepanel(const fs::path& set)
{
    std::vector<uint8_t> holding = support::read_file(set / "holding.dat");
    const std::vector<uint8_t> panel = {5, 0, 0, 0, 16, 0, 10, 0, 400 & 0xFF, 400 >> 8, 44, 0};
    auto at = std::search(holding.begin(), holding.end(), panel.begin(), panel.end());
    ASSERT_NE(at, holding.end());
    ASSERT_EQ(std::search(at + 1, holding.end(), panel.begin(), panel.end()), holding.end());
    at[8] = 16, at[9] = 0;
    support::write_file(set / "holding.dat", holding);
}

// Kept as the front-end tests keep their golden frames.
void expectgoldenframe(const support::PpmImage& image, const std::string& golden)
{
    support::expectgoldensampled(fs::path(__FILE__).parent_path() / "golden", "soft_" + golden, image.rgb, image.width,
                                 image.height);
}

TEST(SoftFrontEndRun, TheWalksFirstScreensLookAsInPigskin3d)
{
    const std::vector<support::WalkKey> walk = support::frontend_shortwalk();
    fs::path soft = demoset("softfront"), hard = demoset("softfront3d"), cut = demoset("softfrontcut");
    dropthetitlepanel(cut);

    support::GameRun sw = run(SOFT_PROGRAM, soft, walk, soft / "frames", LASTFRAME);
    EXPECT_EQ(sw.code, 0) << sw.log;
    support::GameRun hw = run(GAME_PROGRAM, hard, walk, hard / "frames", LASTFRAME);
    EXPECT_EQ(hw.code, 0) << hw.log;
    EXPECT_EQ(sw.screens, hw.screens) << sw.log;
    EXPECT_EQ(sw.screens, support::walk_screens(walk.data(), walk.size()));
    support::GameRun without = run(SOFT_PROGRAM, cut, {}, cut / "frames", SCREENS[0].frame);
    EXPECT_EQ(without.code, 0) << without.log;

    for (const Shown& shown : SCREENS) {
        const support::PpmImage mine = frame(soft / "frames", shown.frame);
        const support::PpmImage theirs = frame(hard / "frames", shown.frame);
        const support::Likeness like = support::likeness(mine, theirs, shown.masks);
        EXPECT_TRUE(like.alike) << shown.name << ": " << support::describe(like);
        expectgoldenframe(mine, shown.name);
    }
    const support::PpmImage menu = frame(soft / "frames", SCREENS[0].frame);
    const support::PpmImage theirs = frame(hard / "frames", SCREENS[0].frame);
    const support::Likeness shifted = support::likeness(moved(menu, 2), theirs, SCREENS[0].masks);
    EXPECT_FALSE(shifted.alike) << "moved by 2 pixels: " << support::describe(shifted);
    const support::Likeness missing =
        support::likeness(frame(cut / "frames", SCREENS[0].frame), theirs, SCREENS[0].masks);
    EXPECT_FALSE(missing.alike) << "without the title panel: " << support::describe(missing);

    for (const fs::path& set : {soft, hard, cut})
        fs::remove_all(set);
}

// The settings file's "USET" chunk: the chunks follow a 12-byte header,
// each {tag, length (its 12-byte header included), sum} and its data.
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

// pigskin3d's whole walk with this program's seven DETAILsetting rows:
// SHADOWS off and SCREEN RES at 800 X 600 are kept in the settings file.  The
// seeded demo game on the way starts in its last seconds and plays to its end
// in fixed steps.
TEST(SoftFrontEndRun, TheWholeWalkGivesTheSameScreensAndKeepsItsChanges)
{
    fs::path set = demoset("softwalk");
    ASSERT_TRUE(support::demo_lastseconds(set, 20));
    // The saved game the walk loads, as pigskin3d's walk prepares it.
    std::vector<support::SaveChunk> chunks = support::save_chunks({{"SVGM", 23098}, {"DATE", 4}}, 5);
    chunks[0].data = devdata::demo_savedgame();
    chunks[0].data[0] = 1;
    support::write_file(set / "save" / "WALK.SAV", support::make_save(chunks).bytes);

    const std::vector<support::WalkKey> walk = support::frontend_walk(support::frontend_detailrowssoft());
    support::GameRun sw = run(SOFT_PROGRAM, set, walk, {}, 0);
    EXPECT_EQ(sw.code, 0) << sw.log;
    // The "SCREEN" lines of pigskin3d's walk, in its order.
    EXPECT_EQ(sw.screens, support::walk_screens(walk.data(), walk.size())) << sw.log;
    const std::vector<uint8_t> uset = usetof(set);
    ASSERT_EQ(uset.size(), USET_BYTES);
    EXPECT_EQ(uset[USET_PLAYERS], 1);
    EXPECT_EQ(uset[USET_SHADOWS], 0);
    EXPECT_EQ(uset[USET_SCREENWIDTH] | uset[USET_SCREENWIDTH + 1] << 8, 800);
    fs::remove_all(set);
}

} // namespace
