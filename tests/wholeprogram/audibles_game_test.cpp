// Audibles set during a game and called at the line: pigskin3d on the demo
// data set under the virtual clock with a seed, the keyboard on the home
// side.  At the line before the first down's snap the pause menu's SETTINGS
// -> SET AUDIBLES -> OFFENSE puts the first play of the first formation's set
// on button 2 (flipped with the flip key, or plain), the screens are left back
// to the game, and the keyboard's audible key (S) with button 2 (D) calls it;
// D snaps.  The runs are cut short by PIGSKIN_FRAMES.
#include "devdata/demoset.h"
#include "support/program_folder.h"
#include "support/support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr uint32_t RUNSECONDS = 300; // real time
constexpr uint32_t SEED = 1;
constexpr uint32_t FRAMES = 520;

// A key pressed at game time ms (100 ms down).
std::string press(uint32_t ms, const char* key)
{
    return "game " + std::to_string(ms) + " keyboard down " + key + "\ngame " + std::to_string(ms + 100) +
           " keyboard up " + key + "\n";
}

// The keyboard's token to the home side; by the game's time D every second
// (the kick-off return and the first down's play called), then at the line
// the pause key and the menus' keys a second apart: the pause box's SETTINGS
// (two up from RESUME GAME), GAMEsettings' SET AUDIBLES (two up), OFFENSE in
// the box; on SETaudibles the first formation, its set, (the flip,) the
// first play onto button 2; SPACEBAR through the three screens back to the
// game; then the audible key, button 2 and the snap.
std::string script(bool flip)
{
    std::string text = "device keyboard keyboard\ndevice mouse mouse\n"
                       "2500 keyboard down SPACE\n2600 keyboard up SPACE\n"
                       "4000 keyboard down LEFT\n4100 keyboard up LEFT\n"
                       "5000 keyboard down SPACE\n5100 keyboard up SPACE\n";
    for (uint32_t ms = 2000; ms <= 26000; ms += 1000)
        text +=
            "game " + std::to_string(ms) + " keyboard down D\ngame " + std::to_string(ms + 200) + " keyboard up D\n";
    const std::pair<uint32_t, const char*> keys[] = {
        {29000, "ESCAPE"}, {31000, "UP"},     {32000, "UP"},     {33000, "RETURN"}, {35000, "UP"},
        {36000, "UP"},     {37000, "RETURN"}, {37600, "UP"},     {38200, "RETURN"}, {40000, "RETURN"},
        {41000, "RETURN"}, {42000, "RSHIFT"}, {43000, "RETURN"}, {44000, "RETURN"}, {45000, "SPACE"},
        {47000, "SPACE"},  {49000, "SPACE"},  {51000, "S"},      {52000, "D"},      {54000, "D"},
    };
    for (const auto& [ms, key] : keys)
        if (flip || std::string(key) != "RSHIFT") text += press(ms, key);
    return text;
}

struct AudibleRun {
    int code = -1;
    std::vector<std::string> audibles, balls, plays, screens, calls;
};

AudibleRun play(const fs::path& set, const std::string& input)
{
    support::write_file(set / "input.txt", std::vector<uint8_t>(input.begin(), input.end()));
    const std::string environment =
        "PIGSKIN_CLOCK=virtual PIGSKIN_LOG=1 PIGSKIN_VIDEO=headless PIGSKIN_HOME=" + support::shell_quoted(set) +
        " PIGSKIN_DISC=" + support::shell_quoted(set / devdata::DEMO_DISC) +
        " PIGSKIN_INPUT=" + support::shell_quoted(set / "input.txt") + " PIGSKIN_SEED=" + std::to_string(SEED) +
        " PIGSKIN_FRAMES=" + std::to_string(FRAMES);
    const support::ProgramRun program = support::run_program(GAME_PROGRAM, environment, set / "log.txt", RUNSECONDS);
    AudibleRun out;
    out.code = program.code;
    std::istringstream lines(program.log);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("AUDIBLE ", 0) == 0) out.audibles.push_back(line);
        if (line.rfind("BALL ", 0) == 0) out.balls.push_back(line);
        if (line.rfind("PLAY ", 0) == 0) out.plays.push_back(line);
        if (line.rfind("SCREEN ", 0) == 0) out.screens.push_back(line);
        if (line.rfind("PLAYCALL ", 0) == 0) out.calls.push_back(line);
    }
    return out;
}

// The entry of a BALL line that follows the word, or "" when it has none.
std::string entry(const std::string& line, const std::string& word)
{
    const size_t at = line.find(" " + word + " ");
    if (at == std::string::npos) return "";
    const size_t from = at + word.size() + 2;
    return line.substr(from, line.find(' ', from) - from);
}

class AudiblesGame : public ::testing::Test {
protected:
    void SetUp() override
    {
        set = support::make_temp_dir("audiblesgame");
        ASSERT_EQ(support::run_command(support::shell_quoted(DEMODATA_PROGRAM) + " " + support::shell_quoted(set)), 0);
    }
    void TearDown() override { fs::remove_all(set); }
    fs::path set;
};

TEST_F(AudiblesGame, AnAudibleSetInThePauseMenuIsCalledAtTheLine)
{
    const AudibleRun plain = play(set, script(false));
    const AudibleRun flipped = play(set, script(true));
    for (const AudibleRun* run : {&plain, &flipped}) {
        ASSERT_EQ(run->code, 0);
        // The screens' titles (the pause box's names its player).
        std::vector<std::string> screens;
        for (const std::string& line : run->screens)
            screens.push_back(line.substr(7, line.find(' ', 7) - 7));
        const std::vector<std::string> expected = {"MAINmenu",    "CONTROLLERselect", "PAUSED", "GAMEsettings",
                                                   "SETaudibles", "GAMEsettings",     "PAUSED"};
        EXPECT_EQ(screens, expected);
        ASSERT_GE(run->calls.size(), 2u);
        EXPECT_EQ(run->calls[1], "PLAYCALL offence 1 RUN 1 defence 3 BLITZ 0") << "the first down's call";
    }
    // Offence (1), slot 4 (button 2), the play and its formation (0, the
    // first of the first formation's set); bit 13 marks the flip.
    EXPECT_EQ(plain.audibles, std::vector<std::string>{"AUDIBLE 1 4 0 0"});
    EXPECT_EQ(flipped.audibles, std::vector<std::string>{"AUDIBLE 1 4 8192 0"});
    // The first down was snapped and its ball handed to the back, in both.
    ASSERT_GE(plain.balls.size(), 2u);
    ASSERT_GE(flipped.balls.size(), 2u);
    EXPECT_EQ(entry(plain.balls[1], "snap"), "0,-20") << plain.balls[1];
    EXPECT_EQ(entry(flipped.balls[1], "snap"), "0,-20") << flipped.balls[1];
    EXPECT_NE(entry(plain.balls[1], "taken"), "") << plain.balls[1];
    EXPECT_NE(entry(flipped.balls[1], "taken"), "") << flipped.balls[1];
    EXPECT_NE(plain.balls[1], flipped.balls[1]) << "the flipped call runs another way";
    // The offence's play word is the audible's (the first down's call was
    // RUN 1), as the next down's screen reports it.
    ASSERT_GE(plain.calls.size(), 3u);
    ASSERT_GE(flipped.calls.size(), 3u);
    EXPECT_EQ(plain.calls[2].rfind("PLAYCALL offence 0 RUN 0 ", 0), 0u) << plain.calls[2];
    EXPECT_EQ(flipped.calls[2].rfind("PLAYCALL offence 8192 RUN 0 ", 0), 0u) << flipped.calls[2];
}

} // namespace
