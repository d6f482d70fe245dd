// The demo game with the keyboard on the home side: pigskin3d on the demo data
// set under the virtual clock, SPACEBAR on the main menu, LEFT on the
// controller selection (the keyboard's token to the home side) and SPACEBAR
// again.  The home side calls its own plays, so with no key pressed the
// play-calling screen waits for its kick-off return while a computer-only
// game of the same frames plays on; with the timeout key held from the start
// the home side takes its first timeout at the first dead ball; with its
// select key pressed every second of the game's own time (script lines timed
// by the game), it calls its plays and the game plays on, the same way every
// run; at the line its snap waits for its snap key, and a signal call, the
// snap and the timeout key are taken from it.  The runs are cut short by
// PIGSKIN_FRAMES.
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
constexpr uint32_t SEED = 1;
constexpr uint32_t FRAMES = 500;

// The key presses at ms after the input starts; extra lines follow them.
std::string keys(bool lefttoken, const std::string& extra)
{
    std::string text =
        "device keyboard keyboard\ndevice mouse mouse\n2500 keyboard down SPACE\n2600 keyboard up SPACE\n";
    if (lefttoken) text += "4000 keyboard down LEFT\n4100 keyboard up LEFT\n";
    text += "5000 keyboard down SPACE\n5100 keyboard up SPACE\n" + extra;
    return text;
}

// The select key (D) pressed every second of the game's time from 2 s to
// 120 s: the side calls its plays and snaps the ball with it, and after a
// play the officials may spot the ball a good many seconds into the next.
std::string selecting()
{
    std::string text;
    for (int ms = 2000; ms <= 120000; ms += 1000)
        text +=
            "game " + std::to_string(ms) + " keyboard down D\ngame " + std::to_string(ms + 200) + " keyboard up D\n";
    return text;
}

// A key pressed at ms of the game's time, held 200 ms.
std::string gamekey(uint32_t ms, const char* key)
{
    return "game " + std::to_string(ms) + " keyboard down " + key + "\ngame " + std::to_string(ms + 200) +
           " keyboard up " + key + "\n";
}

// The select key every second of the game's time from 2.8 s to 31.8 s: the
// kick-off's return and, at the first scrimmage down, a family, a set and
// the page's second play, all picked before the ball is spotted for it.
std::string calling()
{
    std::string text;
    for (uint32_t ms = 2800; ms <= 31800; ms += 1000)
        text += gamekey(ms, "D");
    return text;
}

struct GameRun {
    int code = -1;
    std::vector<std::string> plays, timeouts, calls, snaps, pbp;
    std::vector<size_t> snapsbeforetimeout; // the SNAP lines seen before each timeout
    std::string end;
};

GameRun playgame(const fs::path& set, const std::string& input)
{
    support::write_file(set / "input.txt", std::vector<uint8_t>(input.begin(), input.end()));
    const std::string environment =
        "PIGSKIN_CLOCK=virtual PIGSKIN_LOG=1 PIGSKIN_VIDEO=headless PIGSKIN_HOME=" + support::shell_quoted(set) +
        " PIGSKIN_DISC=" + support::shell_quoted(set / devdata::DEMO_DISC) +
        " PIGSKIN_INPUT=" + support::shell_quoted(set / "input.txt") + " PIGSKIN_SEED=" + std::to_string(SEED) +
        " PIGSKIN_FRAMES=" + std::to_string(FRAMES);
    const support::ProgramRun program = support::run_program(GAME_PROGRAM, environment, set / "log.txt", RUNSECONDS);
    GameRun out;
    out.code = program.code;
    std::istringstream lines(program.log);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("PLAY ", 0) == 0) out.plays.push_back(line);
        if (line.rfind("TIMEOUT ", 0) == 0) {
            out.timeouts.push_back(line);
            out.snapsbeforetimeout.push_back(out.snaps.size());
        }
        if (line.rfind("SNAP ", 0) == 0) out.snaps.push_back(line);
        if (line.rfind("PBP ", 0) == 0) out.pbp.push_back(line);
        if (line.rfind("PLAYCALL ", 0) == 0) out.calls.push_back(line);
        if (line.rfind("GAME END", 0) == 0) out.end = line;
    }
    return out;
}

class HumanSide : public ::testing::Test {
protected:
    void SetUp() override
    {
        set = support::make_temp_dir("humanside");
        ASSERT_EQ(support::run_command(support::shell_quoted(DEMODATA_PROGRAM) + " " + support::shell_quoted(set)), 0);
    }
    void TearDown() override { fs::remove_all(set); }
    fs::path set;
};

TEST_F(HumanSide, TheHomeSidesSnapWaitsForTheKeyboardAndItsTimeoutKeyIsReported)
{
    const GameRun computer = playgame(set, keys(false, ""));
    ASSERT_EQ(computer.code, 0);
    ASSERT_GE(computer.plays.size(), 4u) << "the computer-only game plays on in these frames";

    const GameRun waiting = playgame(set, keys(true, ""));
    ASSERT_EQ(waiting.code, 0);
    EXPECT_TRUE(waiting.plays.empty()) << "the home side's call of the kick-off return waits for its keys";
    EXPECT_TRUE(waiting.timeouts.empty());

    // T is the keyboard's timeout key; held, it calls the first timeout the
    // rules allow, at the dead ball before the kick-off.
    const GameRun timeout = playgame(set, keys(true, "5200 keyboard down T\n"));
    ASSERT_EQ(timeout.code, 0);
    ASSERT_FALSE(timeout.timeouts.empty());
    EXPECT_EQ(timeout.timeouts[0], "TIMEOUT 0 2");
    EXPECT_LE(timeout.plays.size(), 1u);
}

// At the first scrimmage down the keyboard's side has called its play; its
// snap then waits for its snap key (D) until the play clock runs out, with
// no key the delay of game comes instead.  With the keys, the side makes a
// signal call (F) at the line, snaps the ball with D, and its timeout key
// (T), held from then on, takes its first timeout at the dead ball after
// the play.
TEST_F(HumanSide, AtTheLineTheSnapWaitsForItsKeyAndTheTimeoutKeyStopsTheNextDeadBall)
{
    const GameRun waiting = playgame(set, keys(true, calling()));
    ASSERT_EQ(waiting.code, 0);
    ASSERT_GE(waiting.calls.size(), 2u);
    EXPECT_EQ(waiting.calls[1].rfind("PLAYCALL offence 1 RUN 1 ", 0), 0u)
        << "the keyboard's call: " << waiting.calls[1];
    EXPECT_TRUE(waiting.snaps.empty()) << waiting.snaps[0];
    EXPECT_EQ(waiting.plays.size(), 1u) << "only the kick-off was played";
    ASSERT_GE(waiting.pbp.size(), 2u);
    EXPECT_EQ(waiting.pbp[1], "PBP DELAY OF GAME ON #60 OFFENSE.");

    std::string line = calling() + gamekey(36800, "F");
    for (uint32_t ms = 38800; ms <= 40800; ms += 1000)
        line += gamekey(ms, "D");
    const GameRun snapped = playgame(set, keys(true, line + "game 42000 keyboard down T\n"));
    ASSERT_EQ(snapped.code, 0);
    ASSERT_GE(snapped.calls.size(), 2u);
    EXPECT_EQ(snapped.calls[1], waiting.calls[1]);
    ASSERT_FALSE(snapped.snaps.empty());
    EXPECT_EQ(snapped.snaps[0].rfind("SNAP 0 ", 0), 0u) << "the keyboard's side snapped: " << snapped.snaps[0];
    ASSERT_EQ(snapped.plays.size(), 2u);
    ASSERT_EQ(snapped.timeouts.size(), 1u);
    EXPECT_EQ(snapped.timeouts[0], "TIMEOUT 0 2");
    EXPECT_EQ(snapped.snapsbeforetimeout[0], 1u) << "the timeout came at the dead ball after the snapped play";
}

TEST_F(HumanSide, KeysTimedByTheGameCallTheKeyboardSidesPlaysTheSameWayEveryRun)
{
    const GameRun first = playgame(set, keys(true, selecting()));
    ASSERT_EQ(first.code, 0);
    ASSERT_FALSE(first.calls.empty());
    EXPECT_EQ(first.calls[0], "PLAYCALL offence 15 KICK RETURN defence 6 KICK OFF")
        << "the keyboard side's kick-off return, picked by its select key";
    EXPECT_GE(first.plays.size(), 2u) << "the game plays on past the kick-off";

    const GameRun second = playgame(set, keys(true, selecting()));
    EXPECT_EQ(second.calls, first.calls);
    EXPECT_EQ(second.plays, first.plays);
    EXPECT_EQ(second.end, first.end);
}

} // namespace
