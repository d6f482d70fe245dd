// The demo game as a user starts it: pigskin3d on the demo data set under the
// virtual clock with a seed, SPACEBAR on the main menu and again on the
// controller selection (no controller moved), plays the saved game of the
// set from its kick-off to the final whistle with the computer on both sides
// and returns to the main menu.  Its plays, score and digest are the ones
// pinned in tests/game/demogame_pinned.txt (re-pinned only by a commit that
// says why); every PLAY line keeps the rules' invariants and the TOTALS line
// agrees with them; its tackles hurt players, each reported with play going
// on, and a foul is flagged; a sampled frame shows the field; the game's
// highlights come between its plays and their
// sampled frames carry the corner picture over the field; the play-calling
// screen's sampled frames show the field behind its windows; another seed
// plays another game.
//
// Other seeds: PIGSKIN_DEMOGAME_SEEDS="2 3 4" ctest -R DemoGame plays a whole
// game with each and checks the invariants of its PLAY lines too.
#include "devdata/demoset.h"
#include "support/golden.h"
#include "support/play_lines.h"
#include "support/playcall_field.h"
#include "support/ppm.h"
#include "support/program_folder.h"
#include "support/program_walk.h"
#include "support/support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using support::expectinvariants;
using support::parseplay;
using support::PlayLine;
using support::readpinned;

constexpr uint32_t RUNSECONDS = 280; // real time: a hang guard within the CTest limit
const fs::path PINNEDFILE = fs::path(PIGSKIN_SOURCE_DIR) / "tests" / "game" / "demogame_pinned.txt";
// A seed whose game scores a touchdown and its try, punts on fourth downs,
// flags fouls and hurts a player.
constexpr uint32_t SEED = 4;
constexpr uint32_t OTHERSEED = 7;               // its first plays come within the short run
constexpr uint32_t MARGIN = 240;                // presented frames beyond the pinned count
constexpr uint32_t DUMPEVERY = 12;              // the sampled frames: two of the highlights span one
constexpr uint32_t SHORTFRAMES = 600;           // a run cut short after a few plays
constexpr char PUNTFRAME[] = "frame000468.ppm"; // the first punt fielded by its returner

struct Game {
    int code = -1;
    std::vector<std::string> lines; // the lines this test reads, in order
    std::vector<PlayLine> plays;
    std::vector<size_t> highlights; // the plays reported before each "REPLAY highlight" line
    std::string end;                // the "GAME END" line
    std::string totals;             // the "TOTALS" line before it
    fs::path dump;
    // The lines of the hurt and the flagged, the injury reports and the
    // snaps, with the plays reported before each.
    std::vector<std::pair<size_t, std::string>> injuries, reports, penalties, snaps;
    uint32_t pregame = 0;             // "TITLE", "INTRO" and "TOSS" lines: a resumed game has none
    uint32_t recaps = 0;              // "RECAP" lines
    std::vector<std::string> kicking; // the lines the kicking game is read from
};

Game play(const fs::path& set, uint32_t seed, uint32_t frames, bool dump)
{
    support::write_file(set / "input.txt", [] {
        std::string s = support::walk_spacetwice();
        return std::vector<uint8_t>(s.begin(), s.end());
    }());
    Game game;
    std::string environment =
        "PIGSKIN_CLOCK=virtual PIGSKIN_LOG=1 PIGSKIN_VIDEO=headless PIGSKIN_HOME=" + support::shell_quoted(set) +
        " PIGSKIN_DISC=" + support::shell_quoted(set / devdata::DEMO_DISC) +
        " PIGSKIN_INPUT=" + support::shell_quoted(set / "input.txt") + " PIGSKIN_SEED=" + std::to_string(seed) +
        " PIGSKIN_FRAMES=" + std::to_string(frames);
    if (dump) {
        game.dump = set / ("frames" + std::to_string(seed));
        environment +=
            " PIGSKIN_DUMP=" + support::shell_quoted(game.dump) + " PIGSKIN_DUMP_EVERY=" + std::to_string(DUMPEVERY);
    }
    support::ProgramRun run = support::run_program(GAME_PROGRAM, environment, set / "log.txt", RUNSECONDS);
    game.code = run.code;
    std::istringstream lines(run.log);
    for (std::string line; std::getline(lines, line);) {
        PlayLine p;
        if (parseplay(line, &p)) {
            game.plays.push_back(p);
            game.lines.push_back("PLAY");
        } else if (line.rfind("SCREEN ", 0) == 0 || line.rfind("GAME ", 0) == 0) {
            game.lines.push_back(line);
        }
        if (line.rfind("REPLAY highlight ", 0) == 0) game.highlights.push_back(game.plays.size());
        if (line.rfind("INJURY ", 0) == 0) game.injuries.emplace_back(game.plays.size(), line);
        if (line.rfind("PBP INJURY REPORT: ", 0) == 0) game.reports.emplace_back(game.plays.size(), line);
        if (line.rfind("PENALTY ", 0) == 0) game.penalties.emplace_back(game.plays.size(), line);
        if (line.rfind("SNAP ", 0) == 0) game.snaps.emplace_back(game.plays.size(), line);
        for (const char* prefix : {"TITLE ", "INTRO ", "TOSS "})
            if (line.rfind(prefix, 0) == 0) ++game.pregame;
        if (line.rfind("RECAP ", 0) == 0) ++game.recaps;
        if (support::kickingline(line)) game.kicking.push_back(line);
        if (line.rfind("GAME END", 0) == 0) game.end = line;
        if (line.rfind("TOTALS ", 0) == 0) game.totals = line;
    }
    return game;
}

// The lines that matter, with runs of PLAY lines folded into one.
std::vector<std::string> folded(const Game& game)
{
    std::vector<std::string> out;
    for (const std::string& line : game.lines)
        if (out.empty() || line != "PLAY" || out.back() != "PLAY") out.push_back(line);
    return out;
}

// The game's totals agree with one another and with the PLAY lines: team
// passing yards are the passers' yards less the sack yards, total offense is
// passing plus rushing, the scoring ring's newest entry carries the final
// score, and each score of the last 30 PLAY lines has a ring entry of its kind.
void expecttotals(const Game& game, const std::string& what)
{
    std::istringstream words(game.totals);
    std::string word;
    words >> word;
    ASSERT_EQ(word, "TOTALS") << what << ": no TOTALS line";
    for (int side = 0; side < 2; ++side) {
        std::map<std::string, int> v;
        words >> word >> v["side"];
        for (const char* key : {"total", "pass", "rush", "passers", "sacks"}) {
            words >> word >> v[key];
            EXPECT_EQ(word, key) << what;
        }
        EXPECT_EQ(v["side"], side) << what;
        EXPECT_EQ(v["pass"], v["passers"] + v["sacks"]) << what << " side " << side << ": passing yards";
        EXPECT_EQ(v["total"], v["pass"] + v["rush"]) << what << " side " << side << ": total offense";
    }
    int count = -1, last[2] = {-1, -1};
    std::string ring, lastword, scores, kindsword, kinds;
    words >> ring >> count >> lastword >> scores >> kindsword >> kinds;
    ASSERT_EQ(ring, "ring") << what;
    ASSERT_EQ(std::sscanf(scores.c_str(), "%d-%d", &last[0], &last[1]), 2) << what;
    const PlayLine* final = game.plays.empty() ? nullptr : &game.plays.back();
    if (count > 0 && final != nullptr) {
        EXPECT_EQ(last[0], final->scores[0]) << what << ": the ring's newest entry";
        EXPECT_EQ(last[1], final->scores[1]) << what << ": the ring's newest entry";
    }
    // Scores by kind: touchdowns (1-6, 12), field goals (7), safeties (8).
    std::map<std::string, int> inring, onlines;
    std::istringstream list(kinds);
    for (std::string k; std::getline(list, k, ',');) {
        const int kind = std::atoi(k.c_str());
        inring[kind == 7 ? "fg" : kind == 8 ? "safety" : "td"]++;
    }
    const size_t from = game.plays.size() > 30 ? game.plays.size() - 30 : 0;
    for (size_t i = from; i < game.plays.size(); ++i) {
        const int r = game.plays[i].result;
        if (r == 6 || r == -6) onlines["td"]++;
        if (r == 3) onlines["fg"]++;
        if (r == -2) onlines["safety"]++;
    }
    for (const auto& [kind, n] : onlines)
        EXPECT_GE(inring[kind], n) << what << ": " << kind << " scores without ring entries";
}

// The share of a frame's pixels that are grass green.
double greenshare(const fs::path& file)
{
    support::PpmImage image;
    if (!support::ppm_read(file, support::PpmKind::binary, &image) || image.rgb.empty()) return 0;
    const auto green = std::count_if(image.rgb.begin(), image.rgb.end(), [](uint32_t p) {
        const uint32_t r = p >> 16 & 0xFF, g = p >> 8 & 0xFF, b = p & 0xFF;
        return g > r + 20 && g > b + 20;
    });
    return double(green) / double(image.rgb.size());
}

// Whether a sampled frame carries the highlight's corner picture (the set's
// 96 x 32 red "REPLAY" panel with its white frame, 32 pixels in from the
// bottom right corner).
bool showscorner(const fs::path& file)
{
    constexpr uint32_t W = 96, H = 32, INSET = 32;
    support::PpmImage image;
    if (!support::ppm_read(file, support::PpmKind::binary, &image) || image.width < W + INSET ||
        image.height < H + INSET)
        return false;
    const uint32_t left = image.width - INSET - W, top = image.height - INSET - H;
    const auto at = [&](uint32_t x, uint32_t y) { return image.rgb[size_t(y) * image.width + x]; };
    const auto white = [&](uint32_t x, uint32_t y) { return (at(x, y) & 0xF0F0F0) == 0xF0F0F0; };
    const auto red = [&](uint32_t x, uint32_t y) {
        const uint32_t c = at(x, y), r = c >> 16 & 0xFF, g = c >> 8 & 0xFF, b = c & 0xFF;
        return r >= 48 && r > 2 * g && r > 2 * b;
    };
    if (!white(left, top) || !white(left + W - 1, top + H - 1)) return false;
    for (uint32_t y = top + 3; y < top + H - 3; y += 4)
        if (!red(left + 4, y) || !red(left + W - 5, y)) return false;
    return true;
}

// The demo saved game's tackles hurt players and its fouls are flagged: each
// injury is reported before the next play's line, play goes on after it, and
// the hurt player takes no other snap in that period (he left the depth
// chart); a flag's yards keep the invariants above.
void expectinjuries(const Game& game)
{
    const std::regex injury("INJURY ([01]) (\\d+) (\\d+)");
    const std::regex penalty("PENALTY (\\d+) ([01]) (accept|decline)");
    const std::regex snap("SNAP ([01]) (\\d+) .*");
    ASSERT_FALSE(game.injuries.empty()) << "no tackle of the demo game hurt a player";
    EXPECT_FALSE(game.penalties.empty()) << "no foul of the demo game was flagged";
    for (const auto& [plays, line] : game.penalties)
        EXPECT_TRUE(std::regex_match(line, penalty)) << line;
    for (const auto& [plays, line] : game.injuries) {
        std::smatch hurt;
        ASSERT_TRUE(std::regex_match(line, hurt, injury)) << line;
        bool reported = false;
        for (const auto& report : game.reports)
            reported = reported || report.first == plays;
        EXPECT_TRUE(reported) << line << ": no injury report before play " << plays + 1 << "'s line";
        ASSERT_LT(plays + 1, game.plays.size()) << line << ": play stopped after it";
        const int period = game.plays[plays].period;
        for (const auto& [later, snapline] : game.snaps) {
            std::smatch taker;
            if (later <= plays || game.plays[std::min(later, game.plays.size() - 1)].period != period ||
                !std::regex_match(snapline, taker, snap))
                continue;
            EXPECT_FALSE(taker[1] == hurt[1] && taker[2] == hurt[2])
                << line << ": the hurt player snapped play " << later + 1 << " in the same period";
        }
    }
}

class DemoGame : public ::testing::Test {
protected:
    void SetUp() override
    {
        set = support::make_temp_dir("demogame");
        ASSERT_EQ(support::run_command(support::shell_quoted(DEMODATA_PROGRAM) + " " + support::shell_quoted(set)), 0);
    }
    void TearDown() override { fs::remove_all(set); }
    fs::path set;
};

TEST_F(DemoGame, PlaysToTheFinalWhistle)
{
    const support::Pinned pinned = readpinned(PINNEDFILE);
    ASSERT_GT(pinned.frames, 0u) << "tests/game/demogame_pinned.txt";
    Game game = play(set, SEED, pinned.frames + MARGIN, true);
    ASSERT_EQ(game.code, 0);
    const std::vector<std::string> expected = {
        "SCREEN MAINmenu", "SCREEN CONTROLLERselect", "GAME START 8 resume 1 seed " + std::to_string(SEED), "PLAY",
        game.end,          "SCREEN MAINmenu"};
    EXPECT_EQ(folded(game), expected);
    EXPECT_EQ(game.end.rfind("GAME END 8 ", 0), 0u) << game.end;
    EXPECT_EQ(game.end, support::pinnedend(pinned));
    EXPECT_EQ(game.plays.size(), pinned.plays);
    expectinvariants(game.plays, "seed " + std::to_string(SEED));
    expecttotals(game, "seed " + std::to_string(SEED));
    support::expectkicks(game.kicking, game.plays, "seed " + std::to_string(SEED));
    expectinjuries(game);
    // The saved game resumes at its kick-off: no pre-game, no toss; its
    // touchdown is recapped.
    EXPECT_EQ(game.pregame, 0u);
    EXPECT_GE(game.recaps, 1u);

    // A sampled frame of the game shows the field: mostly grass.
    double best = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(game.dump))
        best = std::max(best, greenshare(entry.path()));
    EXPECT_GT(best, 0.6) << "no sampled frame shows the field";
    // The play-calling screen's camera looks at the field behind its
    // windows (on a field turned end for end it once looked half a turn
    // away, at the sky or the stands): grass beside and between the windows
    // in each sampled frame that shows the screen.
    uint32_t calls = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(game.dump)) {
        support::PpmImage frame;
        if (!support::ppm_read(entry.path(), support::PpmKind::binary, &frame) ||
            !support::playcallshown(frame, support::PLAYCALL_BOARDS3D))
            continue;
        ++calls;
        EXPECT_GT(support::playcallfieldgrass(frame), 0.5) << entry.path().filename() << ": the field behind the calls";
    }
    EXPECT_GE(calls, 10u) << "sampled frames of the play-calling screen";
    // A punt fielded: the returner with the ball, his name under him.
    support::PpmImage punt;
    ASSERT_TRUE(support::ppm_read(game.dump / PUNTFRAME, support::PpmKind::binary, &punt));
    support::expectgoldensampled(fs::path(__FILE__).parent_path() / "golden", "demogame_punt468", punt.rgb, punt.width,
                                 punt.height);

    // The touchdown and the other notable plays are shown again between
    // plays, the game going on after each; a highlight's frames show the
    // field under the corner picture (its camera once stood below the field
    // and showed only the sky): a third of grass at least, an end zone's
    // painted ground taking much of the rest.
    ASSERT_FALSE(game.highlights.empty()) << "the game's touchdown is a highlight";
    for (size_t after : game.highlights) {
        EXPECT_GT(after, 0u) << "a highlight follows a play";
        EXPECT_LT(after, game.plays.size()) << "play goes on after a highlight";
    }
    uint32_t cornered = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(game.dump))
        if (showscorner(entry.path())) {
            ++cornered;
            EXPECT_GT(greenshare(entry.path()), 0.33) << entry.path().filename() << ": a highlight shows the field";
        }
    EXPECT_GT(cornered, 0u) << "a sampled frame of a highlight carries the corner picture";

    // Another seed, cut short, plays another game from its first plays on.
    Game other = play(set, OTHERSEED, SHORTFRAMES, false);
    ASSERT_EQ(other.code, 0);
    ASSERT_GE(other.plays.size(), 3u);
    bool differs = false;
    for (size_t i = 0; i < 3; ++i)
        differs = differs || other.plays[i].digest != game.plays[i].digest;
    EXPECT_TRUE(differs) << "seed " << OTHERSEED << "'s first three plays are seed " << SEED << "'s";
}

TEST_F(DemoGame, OtherSeedsKeepTheInvariants)
{
    const char* seeds = std::getenv("PIGSKIN_DEMOGAME_SEEDS");
    if (seeds == nullptr || *seeds == 0) GTEST_SKIP() << "PIGSKIN_DEMOGAME_SEEDS names none";
    const support::Pinned pinned = readpinned(PINNEDFILE);
    std::istringstream list(seeds);
    for (uint32_t seed = 0; list >> seed;) {
        Game game = play(set, seed, 2 * pinned.frames, false);
        ASSERT_EQ(game.code, 0) << "seed " << seed;
        EXPECT_EQ(game.end.rfind("GAME END 8 ", 0), 0u) << "seed " << seed << ": " << game.end;
        expectinvariants(game.plays, "seed " + std::to_string(seed));
        expecttotals(game, "seed " + std::to_string(seed));
    }
}

} // namespace
