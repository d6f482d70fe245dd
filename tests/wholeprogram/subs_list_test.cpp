// GLOBAL OFFENSE's depth list in pigskin3d on the demo data set: the
// keyboard takes the home side, calls its plays and pauses after the
// kick-off; UP from RESUME GAME round to SUBSTITUTIONS (past no row the game
// may grey), MANUAL, GLOBAL OFFENSE.  The list shows each quarterback's
// jersey number, name, fatigue, position, weight, height and ratings in
// columns of their own: the names stand in the wide column and end before
// the fatigue column begins.  The golden keeps only the list's text, so the
// paused field behind it does not matter.
#include "devdata/demoset.h"
#include "frontend/feprims.h"
#include "support/golden.h"
#include "support/ppm.h"
#include "support/program_folder.h"
#include "support/support.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace subslist {

namespace fs = std::filesystem;

constexpr uint32_t RUNSECONDS = 300; // real time
constexpr uint32_t FRAMES = 600;     // GLOBALoffense has been up for a while
constexpr uint32_t PAUSEAT = 24000;  // the game's time: after the kick-off
// The list's rows at 640 x 480: ten of 20 pixels, the first text's bottom at
// 250, its cells from x 16 to the table's right edge.
constexpr uint32_t LISTX = 16, LISTY = 232, LISTWIDTH = 596, LISTHEIGHT = 200, ROWSTEP = 20;
constexpr uint32_t TEXT = 0x42DBFF; // the list's text colour

std::string press(uint32_t ms, const std::string& key)
{
    return "game " + std::to_string(ms) + " keyboard down " + key + "\ngame " + std::to_string(ms + 100) +
           " keyboard up " + key + "\n";
}

std::string subsscript()
{
    std::string text = "device keyboard keyboard\ndevice mouse mouse\n"
                       "2500 keyboard down SPACE\n2600 keyboard up SPACE\n"
                       "4000 keyboard down LEFT\n4100 keyboard up LEFT\n"
                       "5000 keyboard down SPACE\n5100 keyboard up SPACE\n";
    for (uint32_t ms = 2000; ms < PAUSEAT - 1000; ms += 1000)
        text += press(ms, "D");
    text += press(PAUSEAT, "ESCAPE");
    // Seven UP from RESUME GAME: QUIT GAME, SETTINGS, ... SUBSTITUTIONS.
    for (uint32_t k = 0; k < 7; ++k)
        text += press(PAUSEAT + 1500 + 400 * k, "UP");
    return text + press(PAUSEAT + 5000, "RETURN") + press(PAUSEAT + 6500, "RIGHT") + press(PAUSEAT + 7500, "DOWN") +
           press(PAUSEAT + 8500, "RETURN");
}

TEST(SubsList, GlobalOffenseListsTheNamesInTheirOwnColumnBeforeTheFatigue)
{
    const fs::path set = support::make_temp_dir("subslist");
    ASSERT_EQ(support::run_command(support::shell_quoted(DEMODATA_PROGRAM) + " " + support::shell_quoted(set)), 0);
    const fs::path disc = set / devdata::DEMO_DISC, dump = set / "frames";
    const std::string script = subsscript();
    support::write_file(set / "input.txt", std::vector<uint8_t>(script.begin(), script.end()));
    const std::string environment =
        "PIGSKIN_CLOCK=virtual PIGSKIN_LOG=1 PIGSKIN_VIDEO=headless PIGSKIN_HOME=" + support::shell_quoted(set) +
        " PIGSKIN_DISC=" + support::shell_quoted(disc) + " PIGSKIN_INPUT=" + support::shell_quoted(set / "input.txt") +
        " PIGSKIN_SEED=1 PIGSKIN_FRAMES=" + std::to_string(FRAMES) + " PIGSKIN_DUMP=" + support::shell_quoted(dump) +
        " PIGSKIN_DUMP_FROM=" + std::to_string(FRAMES) + " PIGSKIN_DUMP_TO=" + std::to_string(FRAMES);
    const support::ProgramRun run = support::run_program(GAME_PROGRAM, environment, set / "log.txt", RUNSECONDS);
    ASSERT_EQ(run.code, 0) << run.log;
    const size_t list = run.log.find("SUBS LIST QB ");
    ASSERT_NE(run.log.find("SCREEN GLOBALoffense"), std::string::npos) << run.log;
    ASSERT_NE(list, std::string::npos);
    const int rows = std::stoi(run.log.substr(list + 13));
    ASSERT_GT(rows, 0);
    char name[32];
    std::snprintf(name, sizeof name, "frame%06u.ppm", FRAMES);
    support::PpmImage frame;
    ASSERT_TRUE(support::ppm_read(dump / name, support::PpmKind::binary, &frame));
    ASSERT_EQ(frame.width, 640u);
    // The list's text alone, white on black.
    std::vector<uint32_t> text;
    for (uint32_t y = LISTY; y < LISTY + LISTHEIGHT; ++y)
        for (uint32_t x = LISTX; x < LISTX + LISTWIDTH; ++x)
            text.push_back(frame.rgb[size_t(y) * frame.width + x] == TEXT ? 0xFFFFFF : 0);
    const auto lit = [&](uint32_t x, uint32_t row) {
        for (uint32_t y = LISTY + ROWSTEP * row; y < LISTY + ROWSTEP * (row + 1); ++y)
            if (text[size_t(y - LISTY) * LISTWIDTH + (x - LISTX)] != 0) return true;
        return false;
    };
    // Each listed row: a number, a name in the wide column, a blank gap
    // before the fatigue column and its figure in it.
    for (uint32_t row = 0; row < static_cast<uint32_t>(rows); ++row) {
        bool number = false, named = false, fatigue = false, gap = false;
        for (uint32_t x = FE_substablecolumnx(0); x < FE_substablecolumnx(1) - 4; ++x)
            number = number || lit(x, row);
        for (uint32_t x = FE_substablecolumnx(1); x < FE_substablecolumnx(2) - 6; ++x)
            named = named || lit(x, row);
        for (uint32_t x = FE_substablecolumnx(2) - 6; x < FE_substablecolumnx(2); ++x)
            gap = gap || lit(x, row);
        for (uint32_t x = FE_substablecolumnx(2); x < FE_substablecolumnx(3) - 6; ++x)
            fatigue = fatigue || lit(x, row);
        EXPECT_TRUE(number && named && fatigue) << "row " << row;
        EXPECT_FALSE(gap) << "row " << row << ": the name runs into the fatigue column";
    }
    support::expectgolden(fs::path(__FILE__).parent_path() / "golden", "global_offense_list", text, LISTWIDTH,
                          LISTHEIGHT);
    fs::remove_all(set);
}

} // namespace subslist
