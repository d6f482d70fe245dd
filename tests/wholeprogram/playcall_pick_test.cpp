// A scripted player calls plays on the play-calling screen: pigskin3d on
// the demo data set under the virtual clock with seed 1, SPACEBAR on the
// main menu, the keyboard's token moved to one side and SPACEBAR again; keys
// timed by the game's own clock.  With the token on the home side (the
// kick-off's receivers) the keyboard picks the return from its play page
// and, at the first scrimmage down, a family, a set and the page's second
// play, snapping the ball after it; the computer calls the other side.  Each
// call is reported with both plays, the picked run is played (its carrier
// stopped in the play-by-play) and the next call waits for the keyboard
// when the run is cut short; a second run gives the same frames.  In ARCADE
// the sides open on their play pages: the keyboard on the kicking side
// kicks off and, at the first down, picks its defence with one key; on the
// receiving side it returns the kick-off and gets its first down's call.
#include "devdata/demoset.h"
#include "support/program_folder.h"
#include "support/support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr uint32_t RUNSECONDS = 170; // real time
constexpr uint32_t FRAMES = 400;     // the game's time past the third call's opening, short of its delay of game
constexpr uint32_t DUMPEVERY = 50;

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

struct PickRun {
    int code = -1;
    std::vector<std::string> calls, plays, pbp, balls;
    std::vector<size_t> playsaftercall; // the PLAY lines seen before each call
};

PickRun pickgame(const fs::path& set, const std::string& input, const fs::path& dump)
{
    support::write_file(set / "input.txt", std::vector<uint8_t>(input.begin(), input.end()));
    const std::string environment =
        "PIGSKIN_CLOCK=virtual PIGSKIN_LOG=1 PIGSKIN_VIDEO=headless PIGSKIN_HOME=" + support::shell_quoted(set) +
        " PIGSKIN_DISC=" + support::shell_quoted(set / devdata::DEMO_DISC) +
        " PIGSKIN_INPUT=" + support::shell_quoted(set / "input.txt") +
        " PIGSKIN_SEED=1 PIGSKIN_FRAMES=" + std::to_string(FRAMES) + " PIGSKIN_DUMP=" + support::shell_quoted(dump) +
        " PIGSKIN_DUMP_EVERY=" + std::to_string(DUMPEVERY);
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
        if (line.rfind("PBP ", 0) == 0) out.pbp.push_back(line);
        if (line.rfind("BALL ", 0) == 0) out.balls.push_back(line);
    }
    return out;
}

std::vector<std::vector<uint8_t>> frames(const fs::path& dump)
{
    std::vector<std::vector<uint8_t>> out;
    for (uint32_t frame = DUMPEVERY; frame <= FRAMES; frame += DUMPEVERY) {
        char name[32];
        std::snprintf(name, sizeof name, "frame%06u.ppm", frame);
        out.push_back(support::read_file(dump / name));
    }
    return out;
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
    // The select key every second of the game's time from 2.5 s to 39.5 s:
    // the return (its family, then the page's middle play), the first down's
    // family, set and second play, then the snap at 39.5 s; the third call
    // opens after the run.
    std::string keys = menukeys(false, "LEFT");
    for (uint32_t ms = 2500; ms <= 39500; ms += 1000)
        keys += gamekey(ms, "D");
    const PickRun first = pickgame(set, keys, set / "first");
    ASSERT_EQ(first.code, 0);
    ASSERT_EQ(first.calls.size(), 2u) << "the third call waits for the keyboard";
    EXPECT_EQ(first.calls[0], "PLAYCALL offence 15 KICK RETURN defence 6 KICK OFF");
    EXPECT_EQ(first.calls[1], "PLAYCALL offence 1 RUN 1 defence 1 COVER 1");
    EXPECT_EQ(first.playsaftercall, (std::vector<size_t>{0, 1})) << "each play called before it runs";
    ASSERT_EQ(first.plays.size(), 2u);
    ASSERT_EQ(first.pbp.size(), 2u);
    EXPECT_NE(first.pbp[1].find(" IS STOPPED BY "), std::string::npos) << "the run's carrier: " << first.pbp[1];
    ASSERT_GE(first.balls.size(), 2u);
    EXPECT_NE(first.balls[1].find(" handoff "), std::string::npos) << "the picked run's hand-off: " << first.balls[1];

    const PickRun second = pickgame(set, keys, set / "second");
    EXPECT_EQ(second.code, 0);
    EXPECT_EQ(second.calls, first.calls);
    EXPECT_EQ(second.plays, first.plays);
    EXPECT_TRUE(frames(set / "second") == frames(set / "first")) << "the same frames";
}

TEST_F(PlayCallPick, InArcadeTheSidesOpenOnTheirPlayPages)
{
    // The select key every second from 2.7 s to 26.7 s: the kick-off's page
    // and its kick, then the defence's page at the first down (its second
    // cover) with one key, while the computer calls a pass.
    std::string keys = menukeys(true, "RIGHT");
    for (uint32_t ms = 2700; ms <= 26700; ms += 1000)
        keys += gamekey(ms, "D");
    const PickRun arcade = pickgame(set, keys, set / "arcade");
    ASSERT_EQ(arcade.code, 0);
    ASSERT_GE(arcade.calls.size(), 2u);
    EXPECT_EQ(arcade.calls[0], "PLAYCALL offence 15 KICK RETURN defence 6 KICK OFF");
    EXPECT_EQ(arcade.calls[1], "PLAYCALL offence 6 PASS 6 defence 1 COVER 1");
    ASSERT_GE(arcade.plays.size(), 2u);
    ASSERT_GE(arcade.pbp.size(), 2u);
    EXPECT_NE(arcade.pbp[1].find(" PASS "), std::string::npos) << "the computer's pass: " << arcade.pbp[1];
}

// With the keyboard on the receiving side the kick-off is kicked while an
// official still walks to the tee: the ball is the players' (the return is
// run to its tackle) and the first down's call opens.
TEST_F(PlayCallPick, InArcadeTheReceivingSideReturnsTheKickoff)
{
    std::string keys = menukeys(true, "LEFT");
    for (uint32_t ms = 2000; ms <= 26000; ms += 1000)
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
