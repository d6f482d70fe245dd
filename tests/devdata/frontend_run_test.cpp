// The front end as a user meets it: pigskin3d on the demo data set under the
// virtual clock shows the main menu (against a golden frame), writes the
// default settings at shutdown, and a run that changes nothing writes the
// same "USET" back; a scripted walk through the help, the option screens, the
// controller list and the demo game's start keeps its changes.
#include "devdata/demoset.h"
#include "frontend/usersettings.h"
#include "support/golden.h"
#include "support/support.h"

#include <gtest/gtest.h>

#include <algorithm>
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

constexpr uint32_t RUNSECONDS = 400; // real time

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
    // A run that never ends (a lost ESC) fails instead of holding the tests.
    run.code = runcommand("env " + environment + " timeout " + std::to_string(RUNSECONDS) + " " + quoted(GAME_PROGRAM) +
                          " 2>" + quoted(set / "log.txt"));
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

// Every fourth point of every fourth row of a dumped frame (keeps the golden
// files small), against the golden image of that name.
void expectgoldenframe(const fs::path& dump, uint32_t frame, const std::string& golden)
{
    std::vector<uint32_t> rgb;
    uint32_t width = 0, height = 0;
    char name[32];
    std::snprintf(name, sizeof name, "frame%06u.ppm", frame);
    ASSERT_TRUE(readframe(dump / name, &rgb, &width, &height)) << name;
    std::vector<uint32_t> points;
    for (uint32_t y = 0; y < height; y += 4)
        for (uint32_t x = 0; x < width; x += 4)
            points.push_back(rgb[size_t(y) * width + x]);
    support::expectgolden(fs::path(__FILE__).parent_path() / "golden", golden, points, width / 4, height / 4);
}

// ---- the walk ---------------------------------------------------------------------------------

// One key of the walk: pressed, held, released, and then time for what it
// does; a key that brings up a screen names it and waits for its slides.
struct Key {
    const char* name;
    const char* enters = nullptr; // the "SCREEN" line it causes
    uint32_t hold = 100;          // milliseconds
    uint32_t after = 0;           // milliseconds before the next key; 0: the usual time
};

constexpr uint32_t FIRSTKEY = 2500;    // input starts during the loading screen; the menu has settled
constexpr uint32_t KEYGAP = 300;       // a move or a change on the same screen
constexpr uint32_t SCREENGAP = 1300;   // the old screen slides out, the new one in
constexpr uint32_t HELPHOLD = 600;     // help shows while F1 is held
constexpr uint32_t MATCHUP = 4000;     // the demo game's start, its matchup and the menu again
constexpr uint32_t SETTLEDFRAME = 120; // the main menu settled, before the first key
constexpr uint32_t HELPFRAME = 170;    // F1 held

// The walk through the front end, from the main menu to the program's end.
const Key WALK[] = {
    {"F1", nullptr, HELPHOLD}, // the main menu's help
    {"RIGHT"},                 // GAME STYLE: ARCADE
    {"DOWN"},                  // SAVE / LOAD
    {"DOWN"},                  // SYSTEM SETTINGS
    {"RETURN", "SYSTEMoptions"},
    {"DOWN"}, // SOUND OPTIONS
    {"RETURN", "SOUNDoptions"},
    {"RIGHT"},                   // the music one step louder
    {"RETURN", "SYSTEMoptions"}, // kept
    {"DOWN"},
    {"DOWN"}, // DETAIL SETTINGS
    {"RETURN", "DETAILsetting"},
    {"DOWN"},
    {"DOWN"},
    {"DOWN"},
    {"DOWN"},                        // SHADOWS
    {"RIGHT"},                       // off
    {"ESCAPE", "SYSTEMoptions"},     // kept
    {"RETURN", "KEYBOARDconfigure"}, // CONFIGURE CONTROLLER: the keyboard's keys
    {"ESCAPE", "SYSTEMoptions"},     // closed again
    {"ESCAPE", "MAINmenu"},
    {"SPACE", "CONTROLLERselect"},       // the demo game: who plays which side
    {"RIGHT"},                           // the keyboard to a side
    {"SPACE", "MAINmenu", 100, MATCHUP}, // the demo game's start, through the matchup, back
    {"ESCAPE"},                          // "QUIT THE GAME?"
    {"DOWN"},                            // YES
    {"RETURN"},                          // the program ends
};

// The input script of the walk.
std::string walkscript()
{
    std::string text;
    uint32_t at = FIRSTKEY;
    for (const Key& key : WALK) {
        text += std::to_string(at) + " keyboard down " + key.name + "\n";
        text += std::to_string(at + key.hold) + " keyboard up " + key.name + "\n";
        at += key.hold + (key.after ? key.after : key.enters ? SCREENGAP : KEYGAP);
    }
    return text;
}

// The "SCREEN" lines the walk gives, in order.
std::vector<std::string> walkscreens()
{
    std::vector<std::string> screens = {"MAINmenu"};
    for (const Key& key : WALK)
        if (key.enters) screens.push_back(key.enters);
    return screens;
}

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
    expectgoldenframe(dump, GOLDENFRAME, "main_menu");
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

TEST(FrontEndRun, AScriptedWalkKeepsItsChangesAndEndsTheProgram)
{
    fs::path set = support::make_temp_dir("frontendwalk");
    ASSERT_EQ(runcommand(quoted(DEMODATA_PROGRAM) + " " + quoted(set)), 0);
    std::string script = walkscript();

    // The walk's first frames: the settled main menu, then its help while F1
    // is held.  The run is the walk's own, cut short: the same frames.
    fs::path dump = set / "frames";
    GameRun start = rungame(set, script, dump, HELPFRAME);
    EXPECT_EQ(start.code, 0) << start.log;
    expectgoldenframe(dump, SETTLEDFRAME, "main_menu");
    expectgoldenframe(dump, HELPFRAME, "main_menu_help");
    fs::remove_all(dump);
    std::vector<uint8_t> defaults = usetof(set);
    ASSERT_EQ(defaults.size(), USET_BYTES);

    // The whole walk; ESC on the main menu ends the program.
    GameRun walk = rungame(set, script, {});
    EXPECT_EQ(walk.code, 0) << walk.log;
    EXPECT_EQ(walk.screens, walkscreens()) << walk.log;
    std::vector<uint8_t> walked = usetof(set);
    ASSERT_EQ(walked.size(), USET_BYTES);
    std::vector<uint8_t> expected = defaults;
    expected[USET_VOLUME1] = static_cast<uint8_t>(defaults[USET_VOLUME1] + 1);
    expected[USET_SHADOWS] = 0;
    expected[USET_FIELD] = 1; // the detail screen keeps the field at HIGH
    // The keyboard screen and the controller selection store the keyboard's
    // record in slot 0: its name, then its key map as the program builds it.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&walked[USET_CONTROLLERS])), "Keyboard");
    std::copy(walked.begin() + USET_CONTROLLERS, walked.begin() + USET_CONTROLLERS + USET_CONTROLLERBYTES,
              expected.begin() + USET_CONTROLLERS);
    for (uint32_t at = 0; at < USET_BYTES; at++)
        EXPECT_EQ(walked[at], expected[at]) << "offset " << at << ": the music one step louder and the shadows off";

    // A run that changes nothing writes the same record back.
    // ESC asks "QUIT THE GAME?"; DOWN and RETURN answer YES.
    GameRun again = rungame(set,
                            "1500 keyboard down ESCAPE\n1600 keyboard up ESCAPE\n"
                            "1900 keyboard down DOWN\n2000 keyboard up DOWN\n"
                            "2300 keyboard down RETURN\n2400 keyboard up RETURN\n",
                            {});
    EXPECT_EQ(again.code, 0) << again.log;
    EXPECT_EQ(again.screens, std::vector<std::string>{"MAINmenu"});
    EXPECT_EQ(usetof(set), walked);
    fs::remove_all(set);
}
