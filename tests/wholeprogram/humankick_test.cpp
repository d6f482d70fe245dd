// A human kicks: a seeded demo game with the keyboard on the home side
// (SPACEBAR on the main menu, LEFT on the controller selection, SPACEBAR),
// keys timed by the game's own clock.  The select key (D) calls the plays
// and snaps the ball until the home side's fourth down deep in its own half;
// there the keyboard calls SPECIAL and PUNT (DOWN three times to the family,
// D for it and its set, S for the page's left play), snaps the ball with D
// and, once the punter holds it, fixes the meter's power with D: the punt is
// kicked with the meter.  Then the keyboard calls FIELD GOAL (D for the
// page's middle play) and kicks it the same way, far too long to reach the
// posts: in pigskin3d's game a clip by the kicking side gives the down again
// (its seed is one whose punt draws that foul); in pigskinsw's the field goal
// is kicked in a second game of the same seed, on the same fourth down.  The
// frames of the meter up at the line and of each ball in flight are held
// against golden images, in both programs: each runs its own course, so each
// has its own times.
// A pause during a live play and one at the line with the meter up answer
// their keys, and the kick after them is kicked with the meter.
#include "devdata/demoset.h"
#include "support/golden.h"
#include "support/ppm.h"
#include "support/program_folder.h"
#include "support/support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace humankicktest {
namespace {

namespace fs = std::filesystem;

constexpr uint32_t RUNSECONDS = 300;  // real time
constexpr uint32_t SEED = 1;          // the pauses' course
constexpr uint32_t FRAMES = 560;      // past the field goal's result
constexpr uint32_t KICKTAIL = 30;     // frames from a kick in flight past its result
constexpr uint32_t PAUSEFRAMES = 700; // past the punt after the two pauses

// The times of one program's course, in ms of the game's time, and the
// frames its goldens are taken from.
struct KickCourse {
    const char* name;
    bool soft;
    uint32_t seed;
    uint32_t selectuntil;        // D every second from 2 s up to here: the first three downs
    uint32_t puntcall, puntsnap; // the fourth down's family list is up; the punt formation is set
    uint32_t fieldgoalcall, fieldgoalsnap;
    uint32_t puntlock, fieldgoallock;                                // ms after each snap: the power fixed
    uint32_t puntmeter, puntflight, fieldgoalmeter, fieldgoalflight; // frames
    const char* clip;      // the clip's play-by-play line; none: the field goal is kicked in a game of its own
    const char* punt;      // the punt's play-by-play line
    const char* fieldgoal; // the field goal's
};

const KickCourse COURSES[] = {
    {"pigskin3d", false, 20, 80000, 82000, 95500, 122000, 134000, 1200, 700, 434, 436, 472, 476,
     "PBP CLIPPING ON #63 OFFENSE.",
     "PBP A PUNT OF 46 YARDS BY J. PAXKIN, RETURNED BY B. KINVAK FOR A GAIN OF 15 YARDS.",
     "PBP A FIELD GOAL ATTEMPT OF 106 YARDS BY H. QUIN IS NO GOOD!"},
    {"pigskinsw", true, 11, 88000, 90000, 110000, 90000, 110000, 1200, 700, 449, 453, 449, 452, nullptr,
     "PBP A PUNT OF 47 YARDS BY J. PAXKIN, RETURNED BY B. KINVAK FOR A GAIN OF 11 YARDS.",
     "PBP A FIELD GOAL ATTEMPT OF 96 YARDS BY H. QUIN IS NO GOOD!"},
};

// One key pressed at ms of the game's time, held 100 ms.
std::string gamekey(uint32_t ms, const char* key)
{
    return "game " + std::to_string(ms) + " keyboard down " + key + "\ngame " + std::to_string(ms + 100) +
           " keyboard up " + key + "\n";
}

// The SPECIAL family's kick from its play page (S the left play, D the
// middle one), one key a second from ms.
std::string callspecial(uint32_t ms, const char* play)
{
    std::string text;
    for (const char* key : {"DOWN", "DOWN", "DOWN", "D", "D", play}) {
        text += gamekey(ms, key);
        ms += 1000;
    }
    return text;
}

// SPACEBAR on the main menu, the keyboard's token to the home side, SPACEBAR;
// then the select key every second from 2 s up to `until`.
std::string selecting(uint32_t until)
{
    std::string text = "device keyboard keyboard\ndevice mouse mouse\n2500 keyboard down SPACE\n2600 keyboard up "
                       "SPACE\n4000 keyboard down LEFT\n4100 keyboard up LEFT\n5000 keyboard down SPACE\n5100 "
                       "keyboard up SPACE\n";
    for (uint32_t ms = 2000; ms < until; ms += 1000)
        text += gamekey(ms, "D");
    return text;
}

// A kick called, snapped and its power fixed lock ms after the snap.
std::string kick(uint32_t call, const char* play, uint32_t snap, uint32_t lock)
{
    return callspecial(call, play) + gamekey(snap, "D") + gamekey(snap + lock, "D");
}

struct KickRun {
    int code = -1;
    std::vector<std::string> lines; // the screens, the calls, the kicks and the play-by-play
};

// A run of the seeded game with the keys; `dump` adds the frame dump's settings.
KickRun playgame(const fs::path& set, bool soft, uint32_t seed, const std::string& input, uint32_t frames,
                 const std::string& dump)
{
    support::write_file(set / "input.txt", std::vector<uint8_t>(input.begin(), input.end()));
    const fs::path home = soft ? set / devdata::DEMO_SWFOLDER : set;
    const std::string environment =
        "PIGSKIN_CLOCK=virtual PIGSKIN_LOG=1 PIGSKIN_VIDEO=headless PIGSKIN_HOME=" + support::shell_quoted(home) +
        " PIGSKIN_DISC=" + support::shell_quoted(set / devdata::DEMO_DISC) +
        " PIGSKIN_INPUT=" + support::shell_quoted(set / "input.txt") + " PIGSKIN_SEED=" + std::to_string(seed) +
        " PIGSKIN_FRAMES=" + std::to_string(frames) + dump;
    const support::ProgramRun run =
        support::run_program(soft ? SOFT_PROGRAM : GAME_PROGRAM, environment, set / "log.txt", RUNSECONDS);
    KickRun out;
    out.code = run.code;
    std::istringstream lines(run.log);
    for (std::string line; std::getline(lines, line);)
        for (const char* prefix : {"SCREEN ", "CALL ", "KICK ", "PBP "})
            if (line.rfind(prefix, 0) == 0) out.lines.push_back(line);
    return out;
}

// The meter's corner of the screen, every second point.
std::vector<uint32_t> meterpart(const support::PpmImage& image)
{
    std::vector<uint32_t> part;
    for (uint32_t y = 360; y < 480; y += 2)
        for (uint32_t x = 200; x < 440; x += 2)
            part.push_back(image.rgb[size_t(y) * image.width + x]);
    return part;
}

class HumanKick : public ::testing::Test {
protected:
    void SetUp() override
    {
        set = support::make_temp_dir("humankick");
        ASSERT_EQ(support::run_command(support::shell_quoted(DEMODATA_PROGRAM) + " " + support::shell_quoted(set)), 0);
    }
    void TearDown() override { fs::remove_all(set); }
    fs::path set;
};

// The lines from the first that starts with `first`, as many as `count`.
std::vector<std::string> linesfrom(const std::vector<std::string>& lines, const std::string& first, size_t count)
{
    for (size_t i = 0; i < lines.size(); ++i)
        if (lines[i].rfind(first, 0) == 0)
            return {lines.begin() + static_cast<std::ptrdiff_t>(i),
                    lines.begin() + static_cast<std::ptrdiff_t>(std::min(lines.size(), i + count))};
    return {};
}

// The frame of a run's dump held against a golden: the meter's corner, or
// the whole frame sampled.
void expectshot(const fs::path& dump, const KickCourse& c, uint32_t frame, const char* what, bool meter)
{
    char file[32];
    std::snprintf(file, sizeof file, "frame%06u.ppm", frame);
    support::PpmImage image;
    ASSERT_TRUE(support::ppm_read(dump / file, support::PpmKind::binary, &image)) << file;
    ASSERT_EQ(image.width, 640u);
    const fs::path golden = fs::path(__FILE__).parent_path() / "golden";
    const std::string name = std::string("humankick_") + c.name + "_" + what;
    if (meter)
        support::expectgolden(golden, name, meterpart(image), 120, 60);
    else
        support::expectgoldensampled(golden, name, image.rgb, image.width, image.height);
}

// A game with the keys, its frames dumped from `from` to `to`, run on past
// the last kick's result.
KickRun kickgame(const fs::path& set, const KickCourse& c, const std::string& input, uint32_t from, uint32_t to)
{
    return playgame(set, c.soft, c.seed, input, std::min(FRAMES, to + KICKTAIL),
                    " PIGSKIN_DUMP=" + support::shell_quoted(set / "frames") +
                        " PIGSKIN_DUMP_FROM=" + std::to_string(from) + " PIGSKIN_DUMP_TO=" + std::to_string(to));
}

void kickswiththemeter(const fs::path& set, const KickCourse& c)
{
    // The keyboard's side (0) calls each kick on its fourth down; the
    // kicker it plays kicks (the long snap went to him or his holder).  A
    // clip called during the punt has the down played again.
    const std::string punt = selecting(c.selectuntil) + kick(c.puntcall, "S", c.puntsnap, c.puntlock);
    const std::string fieldgoal = kick(c.fieldgoalcall, "D", c.fieldgoalsnap, c.fieldgoallock);
    KickRun run = kickgame(set, c, c.clip != nullptr ? punt + fieldgoal : punt, c.puntmeter,
                           c.clip != nullptr ? c.fieldgoalflight : c.puntflight);
    ASSERT_EQ(run.code, 0);
    if (c.clip != nullptr)
        EXPECT_EQ(linesfrom(run.lines, "CALL 4 0 PUNT", 4),
                  (std::vector<std::string>{"CALL 4 0 PUNT", c.clip, "KICK punt 0 21 J. PAXKIN", c.punt}));
    else
        EXPECT_EQ(linesfrom(run.lines, "CALL 4 0 PUNT", 3),
                  (std::vector<std::string>{"CALL 4 0 PUNT", "KICK punt 0 21 J. PAXKIN", c.punt}));
    const fs::path dump = set / "frames";
    expectshot(dump, c, c.puntmeter, "meter_punt", true);
    expectshot(dump, c, c.puntflight, "flight_punt", false);
    if (c.clip == nullptr) {
        fs::remove_all(dump);
        run = kickgame(set, c, selecting(c.selectuntil) + fieldgoal, c.fieldgoalmeter, c.fieldgoalflight);
        ASSERT_EQ(run.code, 0);
    }
    EXPECT_EQ(linesfrom(run.lines, "CALL 4 0 FIELD GOAL", 3),
              (std::vector<std::string>{"CALL 4 0 FIELD GOAL", "KICK placekick 0 20 H. QUIN", c.fieldgoal}));
    expectshot(dump, c, c.fieldgoalmeter, "meter_fieldgoal", true);
    expectshot(dump, c, c.fieldgoalflight, "flight_fieldgoal", false);
}

TEST_F(HumanKick, Pigskin3dsKeyboardPuntsAndKicksAFieldGoalWithTheMeter)
{
    kickswiththemeter(set, COURSES[0]);
}

TEST_F(HumanKick, PigskinswsKeyboardPuntsAndKicksAFieldGoalWithTheMeter)
{
    kickswiththemeter(set, COURSES[1]);
}

// pigskin3d's course with two pauses.  ESC a second into the third down's
// run: the pause box answers DOWN (eight rows, to SCORING SUMMARY) and
// RETURN, ESC goes back to the box and ESC again resumes the play, which
// goes on to its tackle.  ESC at the fourth down's line with the meter up:
// the box comes and goes, the meter comes back, and the punt is kicked with
// it.  (While the kicker kicks the meter holds the pause off, as the
// halftime menu does.)
TEST_F(HumanKick, APauseInALivePlayAndOneAtTheKickersLineAnswerTheirKeys)
{
    std::string keys = selecting(72000) + gamekey(72300, "ESCAPE");
    for (uint32_t row = 0; row < 8; ++row)
        keys += gamekey(74000 + 500 * row, "DOWN");
    keys += gamekey(79000, "RETURN") + gamekey(82000, "ESCAPE") + gamekey(85000, "ESCAPE");
    keys += callspecial(106500, "S") + gamekey(123500, "ESCAPE") + gamekey(125500, "ESCAPE") + gamekey(127000, "D") +
            gamekey(128200, "D");
    const KickRun run = playgame(set, false, SEED, keys, PAUSEFRAMES, "");
    ASSERT_EQ(run.code, 0);
    EXPECT_EQ(linesfrom(run.lines, "CALL 3 0 ", 5),
              (std::vector<std::string>{"CALL 3 0 RUN 1", "SCREEN PAUSED - player x", "SCREEN SCORINGsummary",
                                        "SCREEN PAUSED - player !", "PBP K. TALMAL RUNS FOR A GAIN OF 2 YARDS."}));
    std::vector<std::string> screens; // the screens and calls from the third down's snap to the punt's
    for (const std::string& line : linesfrom(run.lines, "CALL 3 0 ", run.lines.size())) {
        if (line.rfind("PBP ", 0) != 0 && line.rfind("KICK ", 0) != 0) screens.push_back(line);
        if (line == "CALL 4 0 PUNT") break;
    }
    EXPECT_EQ(screens,
              (std::vector<std::string>{"CALL 3 0 RUN 1", "SCREEN PAUSED - player x", "SCREEN SCORINGsummary",
                                        "SCREEN PAUSED - player !", "SCREEN PAUSED - player !", "CALL 4 0 PUNT"}))
        << "the second box came at the line, before the snap";
    EXPECT_EQ(linesfrom(run.lines, "CALL 4 0 PUNT", 3),
              (std::vector<std::string>{
                  "CALL 4 0 PUNT", "KICK punt 0 21 J. PAXKIN",
                  "PBP A PUNT OF 44 YARDS BY J. PAXKIN, RETURNED BY B. KINVAK FOR A GAIN OF 13 YARDS."}));
}

} // namespace
} // namespace humankicktest
