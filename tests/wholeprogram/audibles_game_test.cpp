// Audibles set during a game and called at the line: pigskin3d on the demo
// data set under the virtual clock with a seed, the keyboard on the home
// side.  At the line before the first down's snap the pause menu's SETTINGS
// -> SET AUDIBLES -> OFFENSE puts the first play of the first formation's set
// on button 2 (flipped with the flip key, or plain), the screens are left back
// to the game, and the keyboard's audible key (S) with button 2 (D) calls it;
// D snaps.  The runs are cut short by PIGSKIN_FRAMES.  The set's offensive
// books are the demo books with a first formation whose mirrored spot set is
// the plain one reflected and whose first play gives slots 10 and 9 the
// scripts of 6 and 7, so that its flipped run is the plain run reflected;
// its defensive books stand deep and still, so that the computer's call,
// which no flip reflects, meets neither run.
#include "devdata/archive_writer.h"
#include "devdata/demoset.h"
#include "devdata/playbook_writer.h"
#include "platform/bytes.h"
#include "support/program_folder.h"
#include "support/support.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr uint32_t RUNSECONDS = 300; // real time
constexpr uint32_t SEED = 1;
constexpr uint32_t FRAMES = 500;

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
// game; then, once the offence has come to the line (an audible is called
// only there), the audible key, button 2 and the snap.
std::string script(bool flip)
{
    std::string text = "device keyboard keyboard\ndevice mouse mouse\n"
                       "2500 keyboard down SPACE\n2600 keyboard up SPACE\n"
                       "4000 keyboard down LEFT\n4100 keyboard up LEFT\n"
                       "5000 keyboard down SPACE\n5100 keyboard up SPACE\n";
    for (uint32_t ms = 2000; ms <= 30000; ms += 1000)
        text +=
            "game " + std::to_string(ms) + " keyboard down D\ngame " + std::to_string(ms + 200) + " keyboard up D\n";
    const std::pair<uint32_t, const char*> keys[] = {
        {35000, "ESCAPE"}, {37000, "UP"},     {38000, "UP"},     {39000, "RETURN"}, {41000, "UP"},
        {42000, "UP"},     {43000, "RETURN"}, {43600, "UP"},     {44200, "RETURN"}, {46000, "RETURN"},
        {47000, "RETURN"}, {48000, "RSHIFT"}, {49000, "RETURN"}, {50000, "RETURN"}, {51000, "SPACE"},
        {53000, "SPACE"},  {55000, "SPACE"},  {60000, "S"},      {61000, "D"},      {67000, "D"},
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

// Demo book b with the mirror showing.  The mirrored spot set reflects each
// back and receiver on his own spot (each at a depth of his own, so that the
// walks across do not meet), while the line, whose five blockers run one script, keeps
// its spots; the first play's slots 10 and 9 run the scripts of 6 and 7, the
// pairs whose queues the mirror exchanges.
devdata::PlaybookDesc mirroredbook(int32_t b)
{
    devdata::PlaybookDesc book = devdata::demo_playbookdesc(false, b, false);
    devdata::FormationLayout& layout = book.formations[0].layout;
    const devdata::SpotOffset backs[6] = {{0, -24}, {16, -96}, {-72, -40}, {-104, -144}, {88, -120}, {-112, -64}};
    layout.haslineup = true;
    for (uint32_t slot = 0; slot < 11; ++slot) {
        if (slot >= 5) layout.spots[slot] = backs[slot - 5];
        layout.lineup[slot] = layout.spots[slot];
        if (slot >= 5) layout.lineup[slot].x = static_cast<int16_t>(-layout.spots[slot].x);
    }
    devdata::PlayScript& run = book.plays[0].script;
    run.slots[10] = run.slots[6];
    run.slots[9] = run.slots[7];
    return book;
}

// Defensive book b whose scrimmage fronts stand ten yards deeper than the
// demo's and whose scrimmage plays keep every player still, so that no
// defender reaches the backfield before the hand-off, whatever the
// computer calls.
devdata::PlaybookDesc standingdefence(int32_t b)
{
    constexpr uint16_t SPECIAL = 0x6000;
    constexpr int16_t DEEPER = 160;
    devdata::PlaybookDesc book = devdata::demo_playbookdesc(true, b, false);
    for (devdata::BookPlay& play : book.plays)
        if ((play.script.word & SPECIAL) != SPECIAL)
            for (auto& slot : play.script.slots)
                slot = {{0}};
    for (devdata::BookFormation& formation : book.formations)
        if (formation.prefix == "BASE")
            for (devdata::SpotOffset& spot : formation.layout.spots)
                spot.y = static_cast<int16_t>(spot.y - DEEPER);
    return book;
}

// "ig.dat" of the set again, its offensive books the mirrored ones and its
// defensive books the standing ones.
void installmirroredbooks(const fs::path& set)
{
    const std::vector<uint8_t> archive = support::read_file(set / "ig.dat");
    ASSERT_GE(archive.size(), size_t{devdata::DEMO_IGENTRIES * devdata::ARCHIVE_ENTRYBYTES});
    std::vector<devdata::ArchiveMember> members;
    for (uint32_t entry = 0; entry < devdata::DEMO_IGENTRIES; ++entry) {
        const uint8_t* at = archive.data() + entry * devdata::ARCHIVE_ENTRYBYTES;
        const uint32_t offset = BYTES_le32(at), size = BYTES_le32(at + 4);
        ASSERT_EQ(BYTES_le32(at + 8), 0u) << "stored entries";
        ASSERT_LE(size_t{offset} + size, archive.size());
        members.push_back(devdata::stored_member({archive.begin() + offset, archive.begin() + offset + size}));
    }
    for (int32_t b = 0; b < 31; ++b)
        members[devdata::DEMO_OFFENCEBOOKS + static_cast<uint32_t>(b)] =
            devdata::stored_member(devdata::write_playbook(mirroredbook(b)));
    for (int32_t b = 0; b < 3; ++b)
        members[devdata::DEMO_DEFENCEBOOKS + static_cast<uint32_t>(b)] =
            devdata::stored_member(devdata::write_playbook(standingdefence(b)));
    support::write_file(set / "ig.dat", devdata::make_archive(members).bytes);
}

class AudiblesGame : public ::testing::Test {
protected:
    void SetUp() override
    {
        set = support::make_temp_dir("audiblesgame");
        ASSERT_EQ(support::run_command(support::shell_quoted(DEMODATA_PROGRAM) + " " + support::shell_quoted(set)), 0);
        ASSERT_NO_FATAL_FAILURE(installmirroredbooks(set));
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
        EXPECT_EQ(run->calls[1], "PLAYCALL offence 1 RUN 1 defence 2 COVER 2") << "the first down's call";
    }
    // Offence (1), slot 4 (button 2), the play and its formation (0, the
    // first of the first formation's set); bit 13 marks the flip.
    EXPECT_EQ(plain.audibles, std::vector<std::string>{"AUDIBLE 1 4 0 0"});
    EXPECT_EQ(flipped.audibles, std::vector<std::string>{"AUDIBLE 1 4 8192 0"});
    // The first down was snapped and its ball handed to the back, in both.
    ASSERT_GE(plain.balls.size(), 2u);
    ASSERT_GE(flipped.balls.size(), 2u);
    EXPECT_EQ(entry(plain.balls[1], "snap"), "0,-31") << plain.balls[1];
    EXPECT_EQ(entry(flipped.balls[1], "snap"), "0,-31") << flipped.balls[1];
    EXPECT_NE(entry(plain.balls[1], "taken"), "") << plain.balls[1];
    EXPECT_NE(entry(flipped.balls[1], "taken"), "") << flipped.balls[1];
    EXPECT_NE(plain.balls[1], flipped.balls[1]) << "the flipped call runs another way";
    // The flipped run is the plain one reflected about the ball's spot (the
    // return left it off the middle of the field): the quarterback hands off
    // on the spot and the back takes the ball across the spot from where he
    // took it.  The logged points are the ball's, which rides a figure's
    // ball hand; an exchange takes the variant of its clip for the side the
    // stance picks, but the demo banks give each clip one variant and their
    // skeleton one ball hand, so in both runs the ball sits in the same
    // hand: each point lies a few 1/16 yard to the same side of the mirror,
    // within a yard.
    int32_t spot = 0;
    ASSERT_EQ(std::sscanf(plain.balls[1].c_str(), "BALL 2 spot %d", &spot), 1) << plain.balls[1];
    ASSERT_EQ(flipped.balls[1].rfind("BALL 2 spot " + std::to_string(spot) + " ", 0), 0u) << flipped.balls[1];
    for (const char* word : {"handoff", "taken"}) {
        int32_t px = 0, py = 0, fx = 0, fy = 0;
        ASSERT_EQ(std::sscanf(entry(plain.balls[1], word).c_str(), "%d,%d", &px, &py), 2) << plain.balls[1];
        ASSERT_EQ(std::sscanf(entry(flipped.balls[1], word).c_str(), "%d,%d", &fx, &fy), 2) << flipped.balls[1];
        px -= spot;
        fx -= spot;
        if (std::string(word) == "taken") EXPECT_GT(std::abs(px), 16) << "off the spot";
        EXPECT_LE(std::abs(fx + px), 16) << word << ": " << plain.balls[1] << " / " << flipped.balls[1];
        EXPECT_LE(std::abs(fy - py), 16) << word << ": " << plain.balls[1] << " / " << flipped.balls[1];
    }
    // The offence's play word is the audible's (the first down's call was
    // RUN 1), as the next down's screen reports it.
    ASSERT_GE(plain.calls.size(), 3u);
    ASSERT_GE(flipped.calls.size(), 3u);
    EXPECT_EQ(plain.calls[2].rfind("PLAYCALL offence 0 RUN 0 ", 0), 0u) << plain.calls[2];
    EXPECT_EQ(flipped.calls[2].rfind("PLAYCALL offence 8192 RUN 0 ", 0), 0u) << flipped.calls[2];
}

} // namespace
