// The substitution screens' lists in pigskin3d on the demo data set: the
// keyboard takes the home side, calls its plays and pauses after the
// kick-off; UP from RESUME GAME round to SUBSTITUTIONS (past no row the game
// may grey), MANUAL, then GLOBAL OFFENSE, or OFFENSE and a change of the
// first formation group's choice.  GLOBAL OFFENSE's list shows each
// quarterback's jersey number, name, fatigue bar, position, weight, height
// and ratings in columns of their own, the formation screen's list each
// slot's position and its player's; the names stand in the wide column and
// end before the fatigue column begins, where each row's bar picture stands;
// the formation screen's title and the formation's name under it stand
// apart.  The home team starts the game tired, each player by his roster
// slot, so that the lists' rows show bars of several kinds.  The text goldens
// keep only the lists' and titles' text, so the paused field behind them
// does not matter; one golden keeps GLOBAL OFFENSE's list as drawn, bars and
// field.  At 800 x 600 and 1024 x 768 the 640 x 480 layout stands centred on
// the screen: its lists' and titles' text is the same as at 640 x 480, and
// GLOBAL OFFENSE's list as drawn is kept at each size.
#include "devdata/demoset.h"
#include "devdata/savedgame_writer.h"
#include "frontend/feprims.h"
#include "platform/bytes.h"
#include "support/golden.h"
#include "support/ppm.h"
#include "support/program_folder.h"
#include "support/program_walk.h"
#include "support/support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace subslist {

namespace fs = std::filesystem;

constexpr uint32_t RUNSECONDS = 300; // real time
constexpr uint32_t FRAMES = 600;     // GLOBALoffense has been up for a while
// The list's rows in the 640 x 480 layout: ten of 20 pixels, the first
// text's bottom at 250, its cells from x 16 to the table's right edge.
constexpr uint32_t LISTX = 16, LISTY = 232, LISTWIDTH = 596, LISTHEIGHT = 200, ROWSTEP = 20;
// The list's text colours, which are also the subtitle's and the title's.
// CURSORTEXT is taken as text on the row under the cursor alone, below the
// row's first 8 lines (its text stands lower): the white of the field's
// lines and players behind the lists is that colour too.
constexpr uint32_t TEXT = 0x42DBFF, CURSORTEXT = 0xFFFBFF;
// The screen's title and subtitle, top left, their text alone.
constexpr uint32_t TITLESX = 16, TITLESY = 10, TITLESWIDTH = 384, TITLESHEIGHT = 60;

struct Size {
    uint32_t width, height;
    const char* suffix; // of the golden of the list as drawn
    // ESC's time, the game's: after the kick-off, when the play-calling
    // screen has slid in (the seeded game takes its own course at each size).
    uint32_t pauseat;
};

constexpr Size SIZES[] = {{640, 480, "", 24000}, {800, 600, "800", 26000}, {1024, 768, "1024", 26000}};

std::string press(uint32_t ms, const std::string& key)
{
    return "game " + std::to_string(ms) + " keyboard down " + key + "\ngame " + std::to_string(ms + 100) +
           " keyboard up " + key + "\n";
}

// The keys from the pause at pauseat to SUBSTITUTIONS in MANUAL, then these.
std::string subsscript(uint32_t pauseat, const std::string& then)
{
    std::string text = "device keyboard keyboard\ndevice mouse mouse\n"
                       "2500 keyboard down SPACE\n2600 keyboard up SPACE\n"
                       "4000 keyboard down LEFT\n4100 keyboard up LEFT\n"
                       "5000 keyboard down SPACE\n5100 keyboard up SPACE\n";
    for (uint32_t ms = 2000; ms < pauseat - 1000; ms += 1000)
        text += press(ms, "D");
    text += press(pauseat, "ESCAPE");
    // Seven UP from RESUME GAME: QUIT GAME, SETTINGS, ... SUBSTITUTIONS.
    for (uint32_t k = 0; k < 7; ++k)
        text += press(pauseat + 1500 + 400 * k, "UP");
    return text + press(pauseat + 5000, "RETURN") + press(pauseat + 6500, "RIGHT") + then;
}

struct ListShot {
    std::string log;
    std::vector<uint32_t> text;   // the list's text alone, white on black
    std::vector<uint32_t> colour; // the list's place as drawn
    support::PpmImage frame;
};

// The demo game starts from the default saved game of "holding.dat" (entry
// 88, after a header of 24 bytes): its home team's players are given a
// fatigue of 13 times their roster slot, modulo 50, in their in-game records
// (the first byte of four a player, from 3213 in the team's record; the home
// team's record is the image's first, after its present byte).
void tirehometeam(const fs::path& set)
{
    constexpr uint32_t ENTRY = 88, HEADER = 24, PRESENT = 1, PLAYERGAME = 3213, ROSTER = 55;
    std::vector<uint8_t> holding = support::read_file(set / "holding.dat");
    ASSERT_GE(holding.size(), ENTRY * 12 + 8);
    const uint32_t at = BYTES_le32(holding.data() + ENTRY * 12) + HEADER + PRESENT;
    ASSERT_EQ(BYTES_le32(holding.data() + ENTRY * 12 + 4), HEADER + devdata::kSavedGameBytes);
    ASSERT_LE(size_t(at) + devdata::kSavedTeamBytes, holding.size());
    for (uint32_t slot = 0; slot < ROSTER; ++slot)
        holding[at + PLAYERGAME + 4 * slot] = static_cast<uint8_t>(13 * slot % 50);
    support::write_file(set / "holding.dat", holding);
}

// Runs the game at the screen size with the keys after the pause up to frame
// frames and keeps the list's text of that frame (the row cursorrow under the
// cursor, -1 none), and the frame with the layout's 640 x 480 cut from it.
void listshot(const Size& size, const std::string& then, uint32_t frames, int32_t cursorrow, ListShot* shot)
{
    const fs::path set = support::make_temp_dir("subslist");
    ASSERT_EQ(support::run_command(support::shell_quoted(DEMODATA_PROGRAM) + " " + support::shell_quoted(set)), 0);
    const fs::path disc = set / devdata::DEMO_DISC, dump = set / "frames";
    if (size.width != 640) {
        // A first run writes the settings file the screen size goes into.
        ASSERT_EQ(support::run_game(GAME_PROGRAM, set, disc, "", "", 30, RUNSECONDS).code, 0);
        ASSERT_TRUE(
            support::ask_screensize(set, static_cast<uint16_t>(size.width), static_cast<uint16_t>(size.height)));
    }
    ASSERT_NO_FATAL_FAILURE(tirehometeam(set));
    const std::string script = subsscript(size.pauseat, then);
    support::write_file(set / "input.txt", std::vector<uint8_t>(script.begin(), script.end()));
    const std::string environment =
        "PIGSKIN_CLOCK=virtual PIGSKIN_LOG=1 PIGSKIN_VIDEO=headless PIGSKIN_HOME=" + support::shell_quoted(set) +
        " PIGSKIN_DISC=" + support::shell_quoted(disc) + " PIGSKIN_INPUT=" + support::shell_quoted(set / "input.txt") +
        " PIGSKIN_SEED=1 PIGSKIN_FRAMES=" + std::to_string(frames) + " PIGSKIN_DUMP=" + support::shell_quoted(dump) +
        " PIGSKIN_DUMP_FROM=" + std::to_string(frames) + " PIGSKIN_DUMP_TO=" + std::to_string(frames);
    const support::ProgramRun run = support::run_program(GAME_PROGRAM, environment, set / "log.txt", RUNSECONDS);
    ASSERT_EQ(run.code, 0) << run.log;
    shot->log = run.log;
    char name[32];
    std::snprintf(name, sizeof name, "frame%06u.ppm", frames);
    support::PpmImage whole;
    ASSERT_TRUE(support::ppm_read(dump / name, support::PpmKind::binary, &whole));
    ASSERT_EQ(whole.width, size.width);
    ASSERT_EQ(whole.height, size.height);
    support::PpmImage frame;
    frame.width = 640;
    frame.height = 480;
    const uint32_t x0 = (size.width - 640) / 2, y0 = (size.height - 480) / 2;
    for (uint32_t y = 0; y < 480; ++y)
        for (uint32_t x = 0; x < 640; ++x)
            frame.rgb.push_back(whole.rgb[size_t(y0 + y) * whole.width + x0 + x]);
    for (uint32_t y = LISTY; y < LISTY + LISTHEIGHT; ++y)
        for (uint32_t x = LISTX; x < LISTX + LISTWIDTH; ++x)
            shot->colour.push_back(frame.rgb[size_t(y) * frame.width + x]);
    for (uint32_t y = LISTY; y < LISTY + LISTHEIGHT; ++y)
        for (uint32_t x = LISTX; x < LISTX + LISTWIDTH; ++x) {
            const uint32_t rgb = frame.rgb[size_t(y) * frame.width + x];
            const bool cursor = cursorrow >= 0 && (y - LISTY) / ROWSTEP == static_cast<uint32_t>(cursorrow) &&
                                (y - LISTY) % ROWSTEP >= 8;
            shot->text.push_back(rgb == TEXT || (cursor && rgb == CURSORTEXT) ? 0xFFFFFF : 0);
        }
    shot->frame = frame;
    fs::remove_all(set);
}

// Whether a row of the list has text between x0 and x1.
bool lit(const std::vector<uint32_t>& text, uint32_t row, int32_t x0, int32_t x1)
{
    for (uint32_t y = ROWSTEP * row; y < ROWSTEP * (row + 1); ++y)
        for (int32_t x = x0; x < x1; ++x)
            if (text[size_t(y) * LISTWIDTH + static_cast<uint32_t>(x) - LISTX] != 0) return true;
    return false;
}

// Rows of the list: text in each of the columns before the fatigue column (a
// wide name column among them), none in the fatigue column, whose bar is a
// picture, and a blank gap of 6 pixels before each next column.
void expectcolumns(const std::vector<uint32_t>& text, uint32_t rows, int16_t (*columnx)(int32_t), int32_t fatigue)
{
    constexpr int32_t GAP = 6;
    for (uint32_t row = 0; row < rows; ++row)
        for (int32_t column = 0; column <= fatigue; ++column) {
            EXPECT_EQ(lit(text, row, columnx(column), columnx(column + 1) - GAP), column < fatigue)
                << "row " << row << " column " << column;
            EXPECT_FALSE(lit(text, row, columnx(column + 1) - GAP, columnx(column + 1)))
                << "row " << row << ": column " << column << " runs into the next";
        }
}

// Each listed row's fatigue bar in the fatigue column, its grey frame's
// corners at their places, and no bar on the rows below the list; the
// players' different fatigue shows as three kinds of bar at least.
void expectbars(const std::vector<uint32_t>& colour, uint32_t rows, int16_t (*columnx)(int32_t), int32_t fatigue)
{
    constexpr uint32_t FRAME = 0x8C8E8C; // the demo bars' frame
    constexpr uint32_t FIRSTTEXT = 250;  // the bottom of the first row's text
    const uint32_t x = static_cast<uint32_t>(columnx(fatigue)) - LISTX;
    std::set<std::vector<uint32_t>> kinds;
    for (uint32_t row = 0; row < FE_STATSROWS; ++row) {
        const uint32_t y = FIRSTTEXT - static_cast<uint32_t>(FE_FATIGUEBARRISE) - LISTY + ROWSTEP * row;
        const uint32_t right = x + static_cast<uint32_t>(FE_FATIGUEBARWIDTH) - 1;
        const uint32_t bottom = y + static_cast<uint32_t>(FE_FATIGUEBARHEIGHT) - 1;
        EXPECT_EQ(colour[size_t(y) * LISTWIDTH + x] == FRAME, row < rows) << "row " << row;
        EXPECT_EQ(colour[size_t(bottom) * LISTWIDTH + right] == FRAME, row < rows) << "row " << row;
        if (row >= rows) continue;
        std::vector<uint32_t> bar;
        for (uint32_t by = y; by <= bottom; ++by)
            bar.insert(bar.end(), colour.begin() + long(size_t(by) * LISTWIDTH + x),
                       colour.begin() + long(size_t(by) * LISTWIDTH + right + 1));
        kinds.insert(bar);
    }
    EXPECT_GE(kinds.size(), 3u) << "the rows' bars tell their players' fatigue apart";
}

void globaloffense(const Size& size)
{
    const uint32_t at = size.pauseat;
    ListShot shot;
    listshot(size, press(at + 7500, "DOWN") + press(at + 8500, "RETURN"), FRAMES, -1, &shot);
    ASSERT_NE(shot.log.find("SCREEN GLOBALoffense"), std::string::npos) << shot.log;
    const size_t list = shot.log.find("SUBS LIST QB ");
    ASSERT_NE(list, std::string::npos);
    const int rows = std::stoi(shot.log.substr(list + 13));
    ASSERT_GT(rows, 0);
    expectcolumns(shot.text, static_cast<uint32_t>(rows), FE_substablecolumnx, FE_SUBSFATIGUECOLUMN);
    expectbars(shot.colour, static_cast<uint32_t>(rows), FE_substablecolumnx, FE_SUBSFATIGUECOLUMN);
    const fs::path golden = fs::path(__FILE__).parent_path() / "golden";
    support::expectgolden(golden, "global_offense_list", shot.text, LISTWIDTH, LISTHEIGHT);
    support::expectgolden(golden, std::string("global_offense_bars") + size.suffix, shot.colour, LISTWIDTH, LISTHEIGHT);
}

void formation(const Size& size)
{
    // OFFENSE, the fourth item; RIGHT on the formation list's first group
    // changes its choice, which opens that formation.
    constexpr uint32_t FORMATIONFRAMES = 900;
    const uint32_t at = size.pauseat;
    std::string keys;
    for (uint32_t k = 0; k < 3; ++k)
        keys += press(at + 8000 + 800 * k, "DOWN");
    ListShot shot;
    listshot(size, keys + press(at + 11000, "RETURN") + press(at + 14000, "RIGHT"), FORMATIONFRAMES, 0, &shot);
    ASSERT_NE(shot.log.find("SCREEN NONGLOBALoff"), std::string::npos) << shot.log;
    expectcolumns(shot.text, FE_STATSROWS, FE_formationcolumnx, FE_FORMATIONFATIGUECOLUMN);
    expectbars(shot.colour, FE_STATSROWS, FE_formationcolumnx, FE_FORMATIONFATIGUECOLUMN);
    const fs::path golden = fs::path(__FILE__).parent_path() / "golden";
    support::expectgolden(golden, "formation_list", shot.text, LISTWIDTH, LISTHEIGHT);
    // The title and under it the formation's name, each in a bar of its own.
    std::vector<uint32_t> titles;
    for (uint32_t y = TITLESY; y < TITLESY + TITLESHEIGHT; ++y)
        for (uint32_t x = TITLESX; x < TITLESX + TITLESWIDTH; ++x) {
            const uint32_t rgb = shot.frame.rgb[size_t(y) * shot.frame.width + x];
            titles.push_back(rgb == TEXT || rgb == CURSORTEXT ? 0xFFFFFF : 0);
        }
    support::expectgolden(golden, "formation_titles", titles, TITLESWIDTH, TITLESHEIGHT);
}

// OFFENSE's formation list, RETURN on its first group, PRO: the group's
// formations open in a popup over the list, the current one (I FORM) on
// PRO's row with the list's bar on it, SPLIT and SHOTGUN under it, and the
// popup's bands hide the list's rows under them (PRO and SPECIAL).  The
// popup was drawn under the list, its entries and the rows through each
// other, and 8 pixels above PRO's row.  Every text point over the list's
// place is an entry's, on the entries' rows; the popup as drawn is kept as a
// golden.
void formationpopup(const Size& size)
{
    constexpr uint32_t POPUPFRAMES = 900;
    constexpr uint32_t PROTOP = 92, ENTRYSTEP = 16, TEXTHEIGHT = 7, ENTRIES = 3;
    constexpr uint32_t AREAX = 130, AREAY = 72, AREAWIDTH = 180, AREAHEIGHT = 68;
    const uint32_t at = size.pauseat;
    std::string keys;
    for (uint32_t k = 0; k < 3; ++k)
        keys += press(at + 8000 + 800 * k, "DOWN");
    ListShot shot;
    listshot(size, keys + press(at + 11000, "RETURN") + press(at + 14000, "RETURN"), POPUPFRAMES, -1, &shot);
    ASSERT_NE(shot.log.find("SCREEN OFFENSIVE subs"), std::string::npos) << shot.log;
    EXPECT_EQ(shot.log.find("SCREEN NONGLOBALoff"), std::string::npos) << "RETURN opens the popup, no formation";
    std::vector<uint32_t> area;
    uint32_t entrypoints[ENTRIES] = {}, stray = 0;
    for (uint32_t y = AREAY; y < AREAY + AREAHEIGHT; ++y)
        for (uint32_t x = AREAX; x < AREAX + AREAWIDTH; ++x) {
            const uint32_t rgb = shot.frame.rgb[size_t(y) * shot.frame.width + x];
            area.push_back(rgb);
            if (rgb != TEXT && rgb != CURSORTEXT) continue;
            const uint32_t entry = (y - std::min(y, PROTOP)) / ENTRYSTEP;
            if (y >= PROTOP && entry < ENTRIES && (y - PROTOP) % ENTRYSTEP < TEXTHEIGHT)
                ++entrypoints[entry];
            else
                ++stray;
        }
    for (uint32_t entry = 0; entry < ENTRIES; ++entry)
        EXPECT_GT(entrypoints[entry], 40u) << "entry " << entry;
    EXPECT_EQ(stray, 0u) << "text off the entries' rows: the list's rows show";
    support::expectgolden(fs::path(__FILE__).parent_path() / "golden", "formation_popup", area, AREAWIDTH, AREAHEIGHT);
}

TEST(SubsList, GlobalOffenseListsTheNamesInTheirOwnColumnBeforeTheFatigue)
{
    globaloffense(SIZES[0]);
}

TEST(SubsList, GlobalOffenseAt800x600)
{
    globaloffense(SIZES[1]);
}

TEST(SubsList, GlobalOffenseAt1024x768)
{
    globaloffense(SIZES[2]);
}

TEST(SubsList, TheFormationScreenListsTheNamesInTheirOwnColumnBeforeTheFatigue)
{
    formation(SIZES[0]);
}

TEST(SubsList, TheFormationScreenAt800x600)
{
    formation(SIZES[1]);
}

TEST(SubsList, TheFormationScreenAt1024x768)
{
    formation(SIZES[2]);
}

TEST(SubsList, TheFormationPopupCoversTheListsRows)
{
    formationpopup(SIZES[0]);
}

} // namespace subslist
