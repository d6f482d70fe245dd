// The front end as a user meets it: pigskin3d on the demo data set under the
// virtual clock shows the main menu (against a golden frame), writes the
// default settings at shutdown, and a run that changes nothing writes the
// same "USET" back.
#include "devdata/demoset.h"
#include "frontend/usersettings.h"
#include "support/golden.h"
#include "support/support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

int runcommand(const std::string& command)
{
    int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string quoted(const fs::path& path)
{
    return "'" + path.string() + "'";
}

struct GameRun {
    int code = -1;
    std::vector<std::string> screens; // the "SCREEN" lines in order
    std::string log;
};

GameRun rungame(const fs::path& set, const std::string& keys, const fs::path& dump, uint32_t frames = 0)
{
    support::write_file(set / "input.txt", std::vector<uint8_t>(keys.begin(), keys.end()));
    std::string environment = "PIGSKIN_CLOCK=virtual PIGSKIN_LOG=1 PIGSKIN_VIDEO=headless PIGSKIN_HOME=" + quoted(set) +
                              " PIGSKIN_DISC=" + quoted(set / devdata::DEMO_DISC) +
                              " PIGSKIN_INPUT=" + quoted(set / "input.txt");
    if (!dump.empty()) environment += " PIGSKIN_DUMP=" + quoted(dump);
    if (frames) environment += " PIGSKIN_FRAMES=" + std::to_string(frames);
    GameRun run;
    run.code = runcommand("env " + environment + " " + quoted(GAME_PROGRAM) + " 2>" + quoted(set / "log.txt"));
    std::vector<uint8_t> log = support::read_file(set / "log.txt");
    run.log.assign(log.begin(), log.end());
    std::istringstream lines(run.log);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("SCREEN ", 0) == 0) run.screens.push_back(line.substr(7));
    return run;
}

// The "USET" chunk of the settings file: the chunks follow a 12-byte header,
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

// A binary PPM frame as 0x00RRGGBB pixels.
bool readframe(const fs::path& path, std::vector<uint32_t>* rgb, uint32_t* width, uint32_t* height)
{
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int most = 0;
    in >> magic >> *width >> *height >> most;
    in.get();
    if (magic != "P6" || most != 255) return false;
    std::vector<uint8_t> bytes(size_t(*width) * *height * 3);
    in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(bytes.size()));
    rgb->resize(size_t(*width) * *height);
    for (size_t i = 0; i < rgb->size(); i++)
        (*rgb)[i] = uint32_t(bytes[3 * i]) << 16 | uint32_t(bytes[3 * i + 1]) << 8 | bytes[3 * i + 2];
    return bool(in);
}

constexpr uint32_t GOLDENFRAME = 300; // the main menu has settled by then

} // namespace

TEST(FrontEndRun, ShowsTheMainMenuAndKeepsTheSettings)
{
    fs::path set = support::make_temp_dir("frontendrun");
    ASSERT_EQ(runcommand(quoted(DEMODATA_PROGRAM) + " " + quoted(set)), 0);

    // The main menu as it first settles, in a run that ends after its frames.
    fs::path dump = set / "frames";
    GameRun first = rungame(set, "", dump, GOLDENFRAME);
    EXPECT_EQ(first.code, 0) << first.log;
    EXPECT_EQ(first.screens, std::vector<std::string>{"MAINmenu"});
    std::vector<uint32_t> rgb;
    uint32_t width = 0, height = 0;
    char name[32];
    std::snprintf(name, sizeof name, "frame%06u.ppm", GOLDENFRAME);
    ASSERT_TRUE(readframe(dump / name, &rgb, &width, &height));
    // Every fourth point of every fourth row keeps the golden file small.
    std::vector<uint32_t> points;
    for (uint32_t y = 0; y < height; y += 4)
        for (uint32_t x = 0; x < width; x += 4)
            points.push_back(rgb[size_t(y) * width + x]);
    support::expectgolden(fs::path(__FILE__).parent_path() / "golden", "main_menu", points, width / 4, height / 4);
    fs::remove_all(dump);

    // The defaults were written at shutdown, at their offsets.
    std::vector<uint8_t> uset = usetof(set);
    ASSERT_EQ(uset.size(), USET_BYTES);
    EXPECT_EQ(uset[USET_QUARTERLENGTH] | uset[USET_QUARTERLENGTH + 1] << 8, 300);
    EXPECT_EQ(uset[USET_VOLUME1], 70);
    EXPECT_EQ(uset[USET_SHADOWS], 1);
    EXPECT_EQ(uset[USET_SCREENWIDTH] | uset[USET_SCREENWIDTH + 1] << 8, 640);

    // A second run that changes nothing loads them and writes the same record back.
    GameRun second = rungame(set, "", {}, GOLDENFRAME);
    EXPECT_EQ(second.code, 0) << second.log;
    EXPECT_EQ(second.screens, std::vector<std::string>{"MAINmenu"});
    EXPECT_EQ(usetof(set), uset);
    fs::remove_all(set);
}
