// A scripted player calls plays on the play-calling screen: pigskin3d on
// the demo data set under the virtual clock with seed 1, SPACEBAR on the
// main menu, the keyboard's token moved to one side and SPACEBAR again; keys
// timed by the game's own clock.  With the token on the home side (the
// kick-off's receivers) the keyboard picks the return from its play page
// and, at the first scrimmage down, a family, a set and the page's second
// play, snapping the ball after it; the computer calls the other side.  Each
// call is reported with both plays, the picked run is played (its hand-off
// and its carrier's run in the play-by-play) and the next call waits for
// the keyboard; there the player pauses, quits the game from the pause menu
// and the program from the main menu; a second run gives the same frames,
// and the first down's family list is held against its golden image.
// In ARCADE the sides open on their play pages: the keyboard on the kicking
// side kicks off and, at the first down, picks its defence with one key; on
// the receiving side it returns the kick-off and gets its first down's call.
#include "devdata/demoset.h"
#include "support/golden.h"
#include "support/ppm.h"
#include "support/program_folder.h"
#include "support/support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr uint32_t RUNSECONDS = 170; // real time
constexpr uint32_t FRAMES = 400;     // ARCADE: the game's time past the second call
constexpr uint32_t DUMPEVERY = 50;
constexpr uint32_t FAMILYFRAMES = 400; // the first down's family list is up

// One key pressed at ms of the game's time, held 200 ms.
std::string gamekey(uint32_t ms, const char* key)
{
    return "game " + std::to_string(ms) + " keyboard down " + key + "\ngame " + std::to_string(ms + 200) +
           " keyboard up " + key + "\n";
}

// The menus: GAME STYLE to ARCADE (its row is the cursor's first) when
// asked, SPACEBAR, the keyboard's token to the home side (LEFT) or the
// visitors (RIGHT), SPACEBAR.
std::string menukeys(bool arcade, const char* token)
{
    std::string text = "device keyboard keyboard\ndevice mouse mouse\n";
    if (arcade) text += "2000 keyboard down RIGHT\n2100 keyboard up RIGHT\n";
    return text + "2500 keyboard down SPACE\n2600 keyboard up SPACE\n4000 keyboard down " + token +
           "\n4100 keyboard up " + token + "\n5000 keyboard down SPACE\n5100 keyboard up SPACE\n";
}

// ESC at ms of the game's time, then QUIT GAME (the last of the pause
// menu's eleven items) and YES in its box; the main menu comes back.  The
// host clock stands still while the seeded game runs, so the main menu's
// ESC, YES and RETURN ("QUIT THE GAME?") are timed by it: they come after
// the game however long it lasted.
std::string quitkeys(uint32_t ms)
{
    std::string text = gamekey(ms, "ESCAPE");
    for (uint32_t row = 0; row < 10; ++row)
        text += gamekey(ms + 1500 + 500 * row, "DOWN");
    text += gamekey(ms + 7000, "RETURN") + gamekey(ms + 9000, "DOWN") + gamekey(ms + 10000, "RETURN");
    return text + "8000 keyboard down ESCAPE\n8100 keyboard up ESCAPE\n9000 keyboard down DOWN\n"
                  "9100 keyboard up DOWN\n10000 keyboard down RETURN\n10100 keyboard up RETURN\n";
}

struct PickRun {
    int code = -1;
    std::vector<std::string> calls, plays, balls, screens, ends;
    std::vector<std::string> pbp;       // the plays' play-by-play lines
    std::vector<size_t> playsaftercall; // the PLAY lines seen before each call
};

// A run of the game with the input; frames 0: no frame limit (the script
// ends the program).
PickRun pickgame(const fs::path& set, const std::string& input, const fs::path& dump, uint32_t frames = FRAMES,
                 uint32_t every = DUMPEVERY)
{
    support::write_file(set / "input.txt", std::vector<uint8_t>(input.begin(), input.end()));
    std::string environment =
        "PIGSKIN_CLOCK=virtual PIGSKIN_LOG=1 PIGSKIN_VIDEO=headless PIGSKIN_HOME=" + support::shell_quoted(set) +
        " PIGSKIN_DISC=" + support::shell_quoted(set / devdata::DEMO_DISC) +
        " PIGSKIN_INPUT=" + support::shell_quoted(set / "input.txt") +
        " PIGSKIN_SEED=1 PIGSKIN_DUMP=" + support::shell_quoted(dump) + " PIGSKIN_DUMP_EVERY=" + std::to_string(every);
    if (frames != 0) environment += " PIGSKIN_FRAMES=" + std::to_string(frames);
    const support::ProgramRun program = support::run_program(GAME_PROGRAM, environment, set / "log.txt", RUNSECONDS);
    PickRun out;
    out.code = program.code;
    std::istringstream lines(program.log);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("PLAYCALL ", 0) == 0) {
            out.calls.push_back(line);
            out.playsaftercall.push_back(out.plays.size());
        }
        if (line.rfind("PLAY ", 0) == 0) out.plays.push_back(line);
        // The play-by-play of the plays; an injury's report is no play.
        if (line.rfind("PBP ", 0) == 0 && line.rfind("PBP INJURY REPORT: ", 0) != 0) out.pbp.push_back(line);
        if (line.rfind("BALL ", 0) == 0) out.balls.push_back(line);
        if (line.rfind("SCREEN ", 0) == 0) out.screens.push_back(line.substr(7));
        if (line.rfind("GAME END ", 0) == 0) out.ends.push_back(line);
    }
    return out;
}

// Every dumped frame, in order.
std::vector<std::vector<uint8_t>> frames(const fs::path& dump)
{
    std::vector<fs::path> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(dump))
        names.push_back(entry.path());
    std::sort(names.begin(), names.end());
    std::vector<std::vector<uint8_t>> out;
    for (const fs::path& name : names)
        out.push_back(support::read_file(name));
    return out;
}

// The first dumped frame whose offence window stands slid in on its family
// list: its board at the window's corner and in the first diagram's place
// (a play page draws a diagram there).  An empty image when there is none.
constexpr uint32_t OFFENCEBOARD = 0x5a1c18;
support::PpmImage familyframe(const fs::path& dump)
{
    std::vector<fs::path> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(dump))
        names.push_back(entry.path());
    std::sort(names.begin(), names.end());
    for (const fs::path& name : names) {
        support::PpmImage image;
        if (!support::ppm_read(name, support::PpmKind::binary, &image) || image.width != 640 || image.height != 480)
            continue;
        if (image.rgb[260 * 640 + 130] == OFFENCEBOARD && image.rgb[350 * 640 + 236] == OFFENCEBOARD) return image;
    }
    return {};
}

class PlayCallPick : public ::testing::Test {
protected:
    void SetUp() override
    {
        set = support::make_temp_dir("playcallpick");
        ASSERT_EQ(support::run_command(support::shell_quoted(DEMODATA_PROGRAM) + " " + support::shell_quoted(set)), 0);
    }
    void TearDown() override { fs::remove_all(set); }
    fs::path set;
};

TEST_F(PlayCallPick, TheKeyboardCallsTheReturnAndAScrimmagePlayWhichRuns)
{
    // The select key every second of the game's time from 2.8 s to 41 s:
    // the return (its family, then the page's middle play), the first down's
    // family, set and second play, then the snap; the third call opens after
    // the run and is up when ESC comes at 52 s.
    std::string keys = menukeys(false, "LEFT");
    for (uint32_t ms = 2800; ms <= 41000; ms += 1000)
        keys += gamekey(ms, "D");
    keys += quitkeys(52000);
    const PickRun first = pickgame(set, keys, set / "first", 0);
    ASSERT_EQ(first.code, 0) << "the program quit from its main menu";
    EXPECT_EQ(first.screens,
              (std::vector<std::string>{"MAINmenu", "CONTROLLERselect", "PAUSED - player x", "MAINmenu"}));
    ASSERT_EQ(first.ends.size(), 1u);
    EXPECT_EQ(first.ends[0].rfind("GAME END 7 ", 0), 0u) << "the game quit: " << first.ends[0];
    ASSERT_EQ(first.calls.size(), 2u) << "the third call waits for the keyboard";
    EXPECT_EQ(first.calls[0], "PLAYCALL offence 15 KICK RETURN defence 6 KICK OFF");
    EXPECT_EQ(first.calls[1], "PLAYCALL offence 1 RUN 1 defence 1 COVER 1");
    EXPECT_EQ(first.playsaftercall, (std::vector<size_t>{0, 1})) << "each play called before it runs";
    ASSERT_EQ(first.plays.size(), 2u) << "nothing more was played while the third call waited";
    ASSERT_EQ(first.pbp.size(), 2u);
    EXPECT_EQ(first.pbp[1], "PBP K. TALMAL RUNS FOR A SHORT GAIN.") << "the run's carrier";
    ASSERT_GE(first.balls.size(), 2u);
    EXPECT_NE(first.balls[1].find(" handoff "), std::string::npos) << "the picked run's hand-off: " << first.balls[1];

    const PickRun second = pickgame(set, keys, set / "second", 0);
    EXPECT_EQ(second.code, 0);
    EXPECT_EQ(second.calls, first.calls);
    EXPECT_EQ(second.plays, first.plays);
    EXPECT_EQ(second.screens, first.screens);
    const std::vector<std::vector<uint8_t>> dumped = frames(set / "first");
    EXPECT_GE(dumped.size(), 10u);
    EXPECT_TRUE(frames(set / "second") == dumped) << "the same frames";

    // The first down's family list in the keyboard's window, from a run
    // whose keyboard calls the return and then waits on the list, cut short:
    // its family's title and its formation's marks and labels inside the
    // cursor box (the golden image keeps every second point of the window).
    std::string waiting = menukeys(false, "LEFT") + gamekey(2800, "D") + gamekey(3800, "D");
    EXPECT_EQ(pickgame(set, waiting, set / "family", FAMILYFRAMES, 10).code, 0);
    const support::PpmImage family = familyframe(set / "family");
    ASSERT_EQ(family.width, 640u) << "the offence's family list was seen";
    std::vector<uint32_t> window;
    for (uint32_t y = 260; y < 474; y += 2)
        for (uint32_t x = 128; x < 620; x += 2)
            window.push_back(family.rgb[size_t(y) * family.width + x]);
    support::expectgolden(fs::path(__FILE__).parent_path() / "golden", "playcall_familylist", window, 246, 107);
}

TEST_F(PlayCallPick, InArcadeTheSidesOpenOnTheirPlayPages)
{
    // The select key every second from 2.8 s to 26.8 s: the kick-off's page
    // and its kick, then the defence's page at the first down (its second
    // cover) with one key, while the computer calls a pass that the cover
    // breaks up.
    std::string keys = menukeys(true, "RIGHT");
    for (uint32_t ms = 2800; ms <= 26800; ms += 1000)
        keys += gamekey(ms, "D");
    const PickRun arcade = pickgame(set, keys, set / "arcade");
    ASSERT_EQ(arcade.code, 0);
    ASSERT_GE(arcade.calls.size(), 2u);
    EXPECT_EQ(arcade.calls[0], "PLAYCALL offence 15 KICK RETURN defence 6 KICK OFF");
    EXPECT_EQ(arcade.calls[1], "PLAYCALL offence 8194 PASS 2 defence 1 COVER 1");
    ASSERT_GE(arcade.plays.size(), 2u);
    ASSERT_GE(arcade.balls.size(), 2u);
    EXPECT_NE(arcade.balls[1].find(" pass "), std::string::npos) << "the computer's pass: " << arcade.balls[1];
    ASSERT_GE(arcade.pbp.size(), 2u);
    EXPECT_NE(arcade.pbp[1].find("PASS INCOMPLETE! PLAY BROKEN UP BY "), std::string::npos) << arcade.pbp[1];
}

// With the keyboard on the receiving side the kick-off is kicked while an
// official still walks to the tee: the ball is the players' (the return is
// run to its tackle) and the first down's call opens (the select key,
// pressed on to 60 s, picks it).
TEST_F(PlayCallPick, InArcadeTheReceivingSideReturnsTheKickoff)
{
    std::string keys = menukeys(true, "LEFT");
    for (uint32_t ms = 2000; ms <= 60000; ms += 1000)
        keys += gamekey(ms, "D");
    const PickRun arcade = pickgame(set, keys, set / "receiving");
    ASSERT_EQ(arcade.code, 0);
    ASSERT_GE(arcade.calls.size(), 2u) << "the call after the kick-off";
    EXPECT_EQ(arcade.calls[0], "PLAYCALL offence 15 KICK RETURN defence 6 KICK OFF");
    ASSERT_GE(arcade.plays.size(), 1u);
    EXPECT_NE(arcade.plays[0].find(" 1&10 "), std::string::npos)
        << "a first down after the return: " << arcade.plays[0];
    ASSERT_GE(arcade.pbp.size(), 1u);
    EXPECT_NE(arcade.pbp[0].find("KICKOFF RETURNED"), std::string::npos) << arcade.pbp[0];
}

} // namespace
