// A profile's custom playbook and audibles made through the whole program on
// the demo set, with the keyboard and the mouse: a new profile, CUSTOM
// PLAYBOOKS with a formation, a set and three plays (two dragged with the
// mouse, one placed with the keys) stored through UPDATE, SET AUDIBLES ->
// OFFENSE with a play on button 1, and the profile saved to its file.  Then
// pigskin3d on a fresh demo set with that file in its save folder loads her
// audibles and custom tables as saved (no repair of them reported); the
// keyboard's token takes her on the home side, and the first down's
// play-calling screen offers her formation's set with her three plays only
// (its PLAYCALL line and a dumped frame of its page).
#include "devdata/demoset.h"
#include "frontend/profilescreens.h"
#include "plays/profile.h"
#include "support/frontend_walk.h"
#include "support/game_entry.h"
#include "support/ppm.h"
#include "support/profiles.h"
#include "support/program_folder.h"
#include "support/program_walk.h"
#include "support/support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace {

using support::GameEntry;
using support::WalkKey;

constexpr uint32_t FRAMES = 2600;
constexpr uint32_t GAMEFRAMES = 450; // pigskin3d's run, to the first down's call
constexpr uint32_t RUNSECONDS = 300; // real time
constexpr uint32_t PAGEFRAME = 432;  // the first down's screen on her set's page
constexpr uint32_t DRAGTIME = 1000;  // a drag of the mouse and its settling

// PLAYBOOKeditor's places (138 pixels apart, 128 by 78): the stock plays'
// row and the custom row below it.
constexpr int32_t PLACELEFT = 182, PLACESTEP = 138, STOCKTOP = 220, CUSTOMTOP = 340;
constexpr int32_t PLACEMIDX = 64, PLACEMIDY = 39;

const WalkKey KEYS[] = {
    // EDITprofile: the name "ALICE", SPACEBAR accepts.
    {"RETURN"},
    {"A"},
    {"L"},
    {"I"},
    {"C"},
    {"E"},
    {"RETURN"},
    {"SPACE", "PROFILEoptions", 100, support::WALK_SCREENGAP},
    // CUSTOM PLAYBOOKS: the first family's set; the mouse drags its first
    // play into the open place, then its second into the next; the keys
    // place its third.
    {"RETURN", "PLAYBOOKeditor", 100, support::WALK_SCREENGAP},
    {"RETURN"},
    {"RETURN"},
    {support::WALK_WAIT, nullptr, 0, DRAGTIME},
    {support::WALK_WAIT, nullptr, 0, DRAGTIME},
    {"RIGHT"},
    {"RETURN"},
    {"RIGHT"},
    {"RETURN"},
    // Back to the formations, the prompt, UPDATE.
    {"ESCAPE"},
    {"ESCAPE"},
    {"ESCAPE"},
    {"UP"},
    {"UP"},
    {"RETURN", "PROFILEoptions", 100, support::WALK_SCREENGAP},
    // SET AUDIBLES, OFFENSE; the first play on button 1.
    {"DOWN"},
    {"DOWN"},
    {"RETURN"},
    {"RETURN", "SETaudibles", 100, support::WALK_SCREENGAP},
    {"RETURN"},
    {"RETURN"},
    {"RETURN"},
    {"LEFT"},
    {"RETURN"},
    {"ESCAPE"},
    {"ESCAPE"},
    {"ESCAPE", "PROFILEoptions", 100, support::WALK_SCREENGAP},
    // ESC, YES: PLAYBOOKprofile; SAVE PROFILE, ALICE, NEW FILE, the result.
    {"ESCAPE"},
    {"RETURN", "PLAYBOOKprofile", 100, support::WALK_SCREENGAP},
    {"RETURN"},
    {"RETURN"},
    {"RETURN", nullptr, 100, support::WALK_LOADTIME},
    {"RETURN"},
};

TEST_F(GameEntry, ACustomPlaybookAndAudiblesAreStoredInTheProfile)
{
    std::string walk = support::walk_script("device keyboard keyboard\ndevice mouse mouse\n", KEYS, std::size(KEYS));
    // The drags in the keys' two waits.
    const size_t first =
        size_t(std::find_if(std::begin(KEYS), std::end(KEYS), [](const WalkKey& key) { return key.name[0] == 0; }) -
               std::begin(KEYS));
    for (int32_t k = 0; k < 2; ++k) {
        const int32_t x = PLACELEFT + PLACESTEP * k + PLACEMIDX;
        walk += support::walk_drag(support::walk_pressat(KEYS, first + size_t(k)), x, STOCKTOP + PLACEMIDY, x,
                                   CUSTOMTOP + PLACEMIDY);
    }
    script(walk);
    PROF_resetstore();
    EXPECT_EQ(screen(FRAMES, &FE_editprofilescreen), 0);
    std::vector<std::string> screens;
    for (const std::string& line : log)
        if (line.rfind("SCREEN ", 0) == 0) screens.push_back(line.substr(7, line.find('\n') - 7));
    const std::vector<std::string> expected = {"MAINmenu",       "EDITprofile", "PROFILEoptions", "PLAYBOOKeditor",
                                               "PROFILEoptions", "SETaudibles", "PROFILEoptions", "PLAYBOOKprofile"};
    EXPECT_EQ(screens, expected);
    EXPECT_EQ(logged("AUDIBLE 1 3 "), 1u) << "button 1";
    // PLAYBOOKprofile holds her, no longer current.
    ASSERT_NE(PROF_get(0), nullptr);
    const UserProfile& alice = *PROF_get(0);
    EXPECT_EQ(alice.bytes[PROF_CUSTOMFLAGAT], 1);
    EXPECT_EQ(alice.bytes[PROF_CUSTOMCOUNTAT], 3) << "the formations, the family's sets, the set's plays";
    EXPECT_EQ(alice.bytes[PROF_CUSTOMBASEAT], 2);
    // The set's plays: two dragged by the mouse, the third placed by the
    // keys, each a different stock play.
    ASSERT_EQ(alice.bytes[PROF_NODESAT + 4], 3) << "three plays";
    const uint32_t at = PROF_ENTRIESAT + 2u * alice.bytes[PROF_NODESAT + 5];
    const uint8_t plays[3] = {alice.bytes[at + 1], alice.bytes[at + 3], alice.bytes[at + 5]};
    EXPECT_TRUE(plays[0] != plays[1] && plays[1] != plays[2] && plays[0] != plays[2])
        << int(plays[0]) << " " << int(plays[1]) << " " << int(plays[2]);
    // Button 1's play and formation, offence's column of slot 3.
    int play = -1, formation = -1;
    for (const std::string& line : log)
        if (line.rfind("AUDIBLE 1 3 ", 0) == 0) std::sscanf(line.c_str(), "AUDIBLE 1 3 %d %d", &play, &formation);
    EXPECT_EQ(alice.bytes[PROF_AUDIBLEPLAYSAT + 14] | alice.bytes[PROF_AUDIBLEPLAYSAT + 15] << 8, play);
    EXPECT_EQ(alice.bytes[PROF_AUDIBLEFORMATIONSAT + 14] | alice.bytes[PROF_AUDIBLEFORMATIONSAT + 15] << 8, formation);
    // The saved file holds these bytes.
    const std::filesystem::path file = support::profile_savedfile(set, "ALICE", alice);
    ASSERT_FALSE(file.empty());
    const std::vector<uint8_t> bytes = support::read_file(file);

    // The second run: pigskin3d loads her file at start-up.  On
    // CONTROLLERselect the keyboard's token goes left, is locked (RETURN)
    // and takes the first profile (RIGHT from NONE); SPACEBAR starts the
    // game.  By the game's time D calls the kick-off return; at the first
    // down D chooses the formation and the set, DOWN pages the plays and D
    // calls the page's middle play.  Her set holds two plays, so paging
    // stays on its one page (RUN 1 in the middle); the stock set's second
    // page has SPIKE there.
    const std::filesystem::path home = support::make_temp_dir("customplaybookrun");
    ASSERT_EQ(support::run_command(support::shell_quoted(DEMODATA_PROGRAM) + " " + support::shell_quoted(home)), 0);
    const std::filesystem::path placed = home / std::filesystem::relative(file, set);
    std::filesystem::create_directories(placed.parent_path());
    std::filesystem::copy_file(file, placed);
    std::string input = "device keyboard keyboard\ndevice mouse mouse\n";
    for (const auto& [ms, key] : {std::pair<uint32_t, const char*>{2500, "SPACE"},
                                  {4000, "LEFT"},
                                  {4500, "RETURN"},
                                  {5000, "RIGHT"},
                                  {6000, "SPACE"}})
        input += std::to_string(ms) + " keyboard down " + key + "\n" + std::to_string(ms + 100) + " keyboard up " +
                 key + "\n";
    auto press = [&input](uint32_t ms, const char* key) {
        input += "game " + std::to_string(ms) + " keyboard down " + key + "\ngame " + std::to_string(ms + 200) +
                 " keyboard up " + key + "\n";
    };
    for (uint32_t ms = 2000; ms <= 20000; ms += 1000)
        press(ms, "D");
    press(30000, "D");
    press(31000, "D");
    press(32000, "DOWN");
    press(33000, "D");
    support::write_file(home / "input.txt", std::vector<uint8_t>(input.begin(), input.end()));
    const std::string environment =
        "PIGSKIN_CLOCK=virtual PIGSKIN_LOG=1 PIGSKIN_VIDEO=headless PIGSKIN_HOME=" + support::shell_quoted(home) +
        " PIGSKIN_DISC=" + support::shell_quoted(home / devdata::DEMO_DISC) +
        " PIGSKIN_INPUT=" + support::shell_quoted(home / "input.txt") +
        " PIGSKIN_SEED=1 PIGSKIN_FRAMES=" + std::to_string(GAMEFRAMES) +
        " PIGSKIN_DUMP=" + support::shell_quoted(home / "frames") + " PIGSKIN_DUMP_EVERY=" + std::to_string(PAGEFRAME);
    const support::ProgramRun run = support::run_program(GAME_PROGRAM, environment, home / "log.txt", RUNSECONDS);
    EXPECT_EQ(run.code, 0);
    std::vector<std::string> runscreens, calls;
    std::istringstream lines(run.log);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("SCREEN ", 0) == 0) runscreens.push_back(line.substr(7));
        if (line.rfind("PLAYCALL ", 0) == 0) calls.push_back(line);
    }
    EXPECT_EQ(runscreens, (std::vector<std::string>{"MAINmenu", "CONTROLLERselect"}));
    ASSERT_EQ(calls.size(), 2u) << run.log;
    EXPECT_EQ(calls[0], "PLAYCALL offence 15 KICK RETURN defence 6 KICK OFF");
    EXPECT_EQ(calls[1], "PLAYCALL offence 1 RUN 1 defence 3 BLITZ 0") << "her set's plays only";
    EXPECT_EQ(support::read_file(placed), bytes) << "the start-up only reads her file";
    // Its start-up loads the file's profile chunk as it stands and repairs a
    // loaded profile only with a report: with none, the loaded profile holds
    // the bytes the first run saved (the file holds them, above), her audibles
    // (bytes 24-95) and custom tables (2,586-3,859) among them.
    EXPECT_EQ(run.log.find("PROF_check"), std::string::npos) << run.log;
    EXPECT_EQ(run.log.find("PROF_load"), std::string::npos) << run.log;
    // The page's first column names the previous, the shown and the next
    // page's play, one line each: with one page of two plays the three lines
    // are the same (the stock set's five plays give three names).
    char name[32];
    std::snprintf(name, sizeof name, "frame%06u.ppm", PAGEFRAME);
    support::PpmImage frame;
    ASSERT_TRUE(support::ppm_read(home / "frames" / name, support::PpmKind::binary, &frame));
    ASSERT_EQ(frame.width, 640u);
    ASSERT_EQ(frame.height, 480u);
    auto line = [&frame](uint32_t top) {
        std::vector<uint32_t> pixels;
        for (uint32_t y = top; y < top + 7; ++y)
            for (uint32_t x = 206; x < 266; ++x)
                pixels.push_back(frame.rgb[size_t(y) * frame.width + x]);
        return pixels;
    };
    // The three lines stand 12 rows apart below the diagram's box, clear of
    // its highlight; the window's board beside them, left of the boxes.
    const std::vector<uint32_t> shown = line(411);
    const uint32_t window = frame.rgb[size_t(380) * frame.width + 140];
    EXPECT_GT(std::count_if(shown.begin(), shown.end(), [window](uint32_t p) { return p != window; }), 0)
        << "the shown page's first play is named";
    EXPECT_EQ(line(399), shown);
    EXPECT_EQ(line(423), shown);
    std::filesystem::remove_all(home);
}

} // namespace
