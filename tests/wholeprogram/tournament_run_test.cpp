// A tournament in the whole program on the demo set: the test-only entry
// runs the tournament's launcher from the main menu; eight entries, one name
// typed, the teams stepped, picked from the pop-up and accepted; the tree
// opened (TOURNEYteams and TOURNEYtree against golden frames); the
// tournament saved through SAVE / LOAD as a TOURNAMENT file, which the
// stand-alone reader checks, a second run loads, continues and saves again
// the same, and pigskin3d itself loads (and refuses a copy of it with 12
// entries).  A game
// of the bracket coming back to the front end is booked and shows the tree,
// and the first one is played on the field by the computer to its end.
#include "devdata/demoset.h"
#include "devdata/savedgame_writer.h"
#include "frontend/filekinds.h"
#include "frontend/saveslot.h"
#include "frontend/tour.h"
#include "game/records/setup.h"
#include "game/records/state.h"
#include "game/records/team.h"
#include "league/pythonreader.h"
#include "league/season.h"
#include "league/tour.h"
#include "platform/bytes.h"
#include "platform/rand.h"
#include "support/league_run.h"
#include "support/save_writer.h"
#include "support/screen_shots.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Key = support::WalkKey;
using V = std::vector<long>;

constexpr uint32_t FRAMES = 6000;
constexpr uint32_t BOX = 1000; // a box's rules and its answer
constexpr uint32_t ENTRIES = 8;
constexpr uint32_t TREE = 3000; // the tree slides in, settles and is kept
// The main menu settles again after a file's box and the entry's launcher
// pushes TOURNAMENTmenu, which slides in.
constexpr uint32_t RESUMED = 2500;
constexpr uint32_t GAMEFRAMES = 600; // a game's last seconds, then the tree

// SAVE / LOAD (the cursor is on the row above), the tournament kind, LOAD,
// the one file, its box answered.
std::vector<Key> loadkeys()
{
    std::vector<Key> keys;
    support::walk_filetype(keys, support::WALK_TOURNAMENTFILES);
    support::walk_loadfile(keys);
    return keys;
}

std::vector<Key> setupwalk()
{
    std::vector<Key> keys = {
        {"RETURN", "TOURNEYnames"},   // "8"
        {"RETURN"},                   // the first entry's name edited
        {"J"},                        //
        {"O"},                        //
        {"E"},                        //
        {"RETURN"},                   // kept
        {"SPACE", nullptr, 100, BOX}, // "ARE ALL NAMES" / "ENTERED CORRECTLY?"
        {"UP"},                       // YES
        {"RETURN", "TOURNEYteams"},   //
        {"LEFT"},                     // the active entry's team back
        {"RIGHT"},                    // and on again
        {"RETURN"},                   // the pop-up of the free teams
        {"ESCAPE"},                   // closed, the team kept
        {"SPACE"},                    // accepted; the next entry drawn
    };
    for (uint32_t n = 2; n < ENTRIES; n++)
        keys.push_back({"SPACE"});                        // each next entry keeps the free team it starts with
    keys.push_back({"SPACE", nullptr, 100, BOX});         // the last: "ARE ALL TEAMS" / "ENTERED CORRECTLY?"
    keys.push_back({"UP"});                               // YES
    keys.push_back({"RETURN", "TOURNAMENTmenu"});         //
    keys.push_back({"RETURN", "TOURNEYtree", 100, TREE}); // TOURNAMENT TREE, shown a while
    keys.push_back({"ESCAPE", "TOURNAMENTmenu"});         //
    keys.push_back({"ESCAPE", "MAINmenu"});               // the tournament's work written back
    support::walk_filetype(keys, support::WALK_TOURNAMENTFILES);
    support::walk_savenew(keys);
    support::walk_quit(keys);
    return keys;
}

// The "SEAS" chunk's place in a saved file, 0 without one.
size_t seaschunkat(const std::vector<uint8_t>& file)
{
    for (size_t at : support::save_chunkplaces(file))
        if (std::equal(file.begin() + static_cast<std::ptrdiff_t>(at),
                       file.begin() + static_cast<std::ptrdiff_t>(at + 4), "SEAS"))
            return at;
    return 0;
}

// The frames of the set-up walk kept for their golden images: TOURNEYteams
// settled with its first entry drawn, and the 8-entry TOURNEYtree.
std::vector<support::ScreenShot> shots;

// The launcher of the set-up walk: the entries are drawn from a known seed,
// and the shots are watched for.
void launchandwatch()
{
    shots = {{"TOURNEYteams", 30}, {"TOURNEYtree", 40}};
    support::screenshotswatch(&shots);
    RAND_setseed(1);
    TOUR_launch();
}

class TournamentRun : public support::LeagueRun {
protected:
    void TearDown() override
    {
        support::screenshots = nullptr;
        std::memset(TOUR_record, 0, sizeof TOUR_record);
        SEAS_clearmarkers();
        TOUR_namesaccepted = TOUR_teamsaccepted = 0;
        LeagueRun::TearDown();
    }
};

// The saved tournament as the stand-alone reader sees it: eight entries on
// eight different teams, the first named "JOE", the others "A"; the first
// round pairing neighbours, nothing played, and no champion.
void checktournamentfile(const fs::path& file)
{
    leaguetest::Lines lines = leaguetest::readwithpython("seasonchunk.py", file);
    if (lines.empty()) GTEST_SKIP() << "python3 is not available";
    for (const auto& [what, values] : lines)
        ASSERT_NE(what.rfind("error", 0), 0u) << what;
    EXPECT_EQ(lines["tournament magic"], (V{SEAS_MARKTOURNAMENT, ENTRIES, 0}));
    EXPECT_EQ(lines.count("name 0_JOE"), 1u);
    std::set<long> teams;
    for (uint32_t e = 0; e < ENTRIES; e++) {
        const V& entry = lines["entry " + std::to_string(e)]; // team, name length
        ASSERT_EQ(entry.size(), 2u) << e;
        teams.insert(entry[0]);
        if (e > 0) EXPECT_EQ(lines.count("name " + std::to_string(e) + "_A"), 1u) << e;
    }
    EXPECT_EQ(teams.size(), size_t{ENTRIES}) << "no team held twice";
    for (long s = 0; s < 7; s++) {
        const V& slot = lines["slot " + std::to_string(s)];
        ASSERT_EQ(slot.size(), 6u) << s;
        EXPECT_EQ(slot[0], s < 4 ? 2 * s : 255) << s;
        EXPECT_EQ(slot[1], s < 4 ? 2 * s + 1 : 255) << s;
        EXPECT_EQ(slot[4], 0) << s << ": unplayed";
    }
    EXPECT_EQ(lines["champion 0"], V{255});
    EXPECT_EQ(lines["setting 0"].size(), 2u);
}

TEST_F(TournamentRun, AnEightEntryTournamentIsSetUpSavedLoadedAndContinued)
{
    const std::vector<Key> keys = setupwalk();
    EXPECT_EQ(runkeys(keys, FRAMES, launchandwatch), 0);
    EXPECT_EQ(screenlines(), support::walk_screens(keys, {"MAINmenu"}));
    const fs::path goldens = fs::path(__FILE__).parent_path() / "golden";
    support::expectshot(goldens, shots[0], "tourney_teams");
    support::expectshot(goldens, shots[1], "tourney_tree8");
    EXPECT_EQ(logged("TOURNAMENT START 8"), 1u);
    ASSERT_FALSE(takesaved(".TRN0").empty());
    checktournamentfile(saved(".TRN0"));
    std::vector<uint8_t> first(TOUR_record, TOUR_record + TOUR_RECORDBYTES);

    // The file loaded through SAVE / LOAD, continued by the entry at the
    // main menu's second visit on TOURNAMENTmenu (both set-up flags set),
    // left, and saved again through SAVE / LOAD as a new file.
    putback(".TRN0");
    std::memset(TOUR_record, 0, sizeof TOUR_record);
    SEAS_clearmarkers();
    TOUR_namesaccepted = TOUR_teamsaccepted = 0;
    std::vector<Key> again = loadkeys();
    again.push_back({support::WALK_WAIT, nullptr, 100, RESUMED}); // TOURNAMENTmenu over the main menu's second visit
    again.push_back({"ESCAPE", "MAINmenu"});                      // TOURNAMENTmenu left
    support::walk_filetype(again, support::WALK_TOURNAMENTFILES);
    support::walk_savenew(again);
    support::walk_quit(again);
    EXPECT_EQ(runkeys(again, FRAMES, TOUR_launch, 2), 0);
    EXPECT_EQ(logged("SEAS_load TOURNAMENT ACCEPTED"), 1u);
    EXPECT_EQ(screenlines(), (std::vector<std::string>{"MAINmenu", "GAMEinfo", "MAINmenu", "TOURNAMENTmenu", "MAINmenu",
                                                       "GAMEinfo", "MAINmenu"}));
    EXPECT_EQ(std::vector<uint8_t>(TOUR_record, TOUR_record + TOUR_RECORDBYTES), first)
        << "the tournament as the file holds it";
    expectsamechunks(support::read_file(saved(".TRN0")), newfile(".TRN"));

    // pigskin3d itself loads the file, and refuses a copy resealed with 12 entries.
    std::vector<Key> load = loadkeys();
    support::walk_quit(load);
    const std::string input = support::walk_keyboard(support::LEAGUE_FIRSTKEY, load);
    support::GameRun run = support::run_game(GAME_PROGRAM, set, set / devdata::DEMO_DISC, input, {}, 0, 300);
    EXPECT_EQ(run.code, 0);
    EXPECT_NE(run.log.find("SEAS_load TOURNAMENT ACCEPTED"), std::string::npos) << run.log;

    std::vector<uint8_t> bad = support::read_file(savedat);
    size_t at = seaschunkat(bad);
    ASSERT_NE(at, 0u);
    bad[at + support::kSaveHeaderBytes + TOUR_COUNTAT] = 12;
    support::put_le32_at(
        bad, at + support::kSaveChunkSumAt,
        support::byte_sum(bad.data() + at + support::kSaveHeaderBytes,
                          support::get_le32_at(bad, at + support::kSaveChunkLengthAt) - support::kSaveHeaderBytes));
    support::reseal_save(bad);
    support::write_file(savedat, bad);
    run = support::run_game(GAME_PROGRAM, set, set / devdata::DEMO_DISC, input, {}, 0, 300);
    EXPECT_EQ(run.code, 0);
    EXPECT_NE(run.log.find("SEAS_load - TOURNAMENT ENTRY COUNT REFUSED"), std::string::npos) << run.log;
    EXPECT_EQ(run.log.find("SEAS_load TOURNAMENT ACCEPTED"), std::string::npos);
}

// Eight entries with both set-up flags, the first two on the teams given
// (entry a the visitors, entry b at home), the others on teams of their own;
// the first round pairs neighbours and is current.
void eightentries(uint8_t visitors, uint8_t home)
{
    std::memset(TOUR_record, 0, sizeof TOUR_record);
    BYTES_putle16(TOUR_record, SEAS_MARKTOURNAMENT);
    TOUR_record[TOUR_COUNTAT] = ENTRIES;
    BYTES_putle16(TOUR_record + TOUR_QUARTERAT, 300);
    for (uint32_t i = 0; i < ENTRIES; i++) {
        TOUR_entry(i)[0] = static_cast<uint8_t>('A' + i);
        TOUR_entry(i)[TOUR_ENTRYTEAM] = static_cast<uint8_t>(i == 0 ? visitors : i == 1 ? home : 20 + i);
    }
    for (uint32_t s = 0; s < TOUR_SLOTS; s++) {
        uint8_t* slot = TOUR_slot(s);
        slot[BRACKET_A] = s < 4 ? static_cast<uint8_t>(2 * s) : BRACKET_NOENTRY;
        slot[BRACKET_B] = s < 4 ? static_cast<uint8_t>(2 * s + 1) : BRACKET_NOENTRY;
        slot[BRACKET_MADE] = 1;
    }
    TOUR_syncteams();
    TOUR_setstartflags();
    FE_saveslot = FE_saveslots[FE_KIND_SEASON];
    GAME_setup.kind = static_cast<uint16_t>(GAMEKIND_TOURNAMENT);
}

// A bracket game ends and the front end comes back with game kind 5: the
// game is booked once, the next game becomes the current one, and the tree
// shows over TOURNAMENTmenu and the main menu.
TEST_F(TournamentRun, ABracketGameComingBackIsBookedAndTheTreeShows)
{
    support::gameentryprepare = [] {
        // The first game just played 21-14.
        eightentries(0, 1);
        GAME_setup.teams[0] = 1; // entry b at home
        GAME_setup.teams[1] = 0;
        GAME_state.period = 4;
        GAME_teams[0].score = 14;
        GAME_teams[1].score = 21;
    };
    std::vector<Key> keys = {{"ESCAPE", "TOURNAMENTmenu"}, {"ESCAPE", "MAINmenu"}};
    support::walk_quit(keys);
    startkeys(keys);
    EXPECT_EQ(frontend(FRAMES), 0);
    EXPECT_EQ(screenlines(), support::walk_screens(keys, {"TOURNEYtree"}));
    EXPECT_EQ(logged("TOURNAMENT GAME 0 BOOKED 21-14"), 1u) << "booked once";
    EXPECT_EQ(TOUR_slot(0)[BRACKET_STATE], SLOT_FINAL);
    EXPECT_EQ(TOUR_winner(0), 0u);
    EXPECT_EQ(TOUR_currentgame(), 1u) << "the next game selected";
}

// The demo set's saved game in its last seconds: the fourth quarter, the
// kick-off to come, the visitors ahead 10-7.
std::vector<uint8_t> lastseconds()
{
    constexpr uint32_t PERIOD = 23023, TIMELEFT = 23027, TEAMS = 1, SCORE = 11338;
    std::vector<uint8_t> image = devdata::demo_savedgame();
    image[0] = 1;
    BYTES_putle16(&image[PERIOD], 4);
    BYTES_putle16(&image[TIMELEFT], 8);
    BYTES_putle16(&image[TEAMS + SCORE], 7);
    BYTES_putle16(&image[TEAMS + devdata::kSavedTeamBytes + SCORE], 10);
    return image;
}

// The first bracket game on the field, played by the computer on both sides
// from its last seconds (the saved game's two teams are its entries): the
// game of kind 5 ends, the front end books its score, and the tree comes
// back with that score and the next game selected.  The run ends by its
// frame count on the tree.
TEST_F(TournamentRun, TheFirstBracketGameIsPlayedOnTheFieldAndComesBackToTheTree)
{
    seedgames();
    EXPECT_EQ(resume(GAMEFRAMES, lastseconds(),
                     [](uint8_t*) {
                         eightentries(devdata::DEMO_SAVEDTEAMS[1], devdata::DEMO_SAVEDTEAMS[0]);
                         // No controller plays: the computer has both sides.
                         std::memset(GAME_state.controllers, 0xFF, sizeof GAME_state.controllers);
                     }),
              0);
    EXPECT_EQ(logged("GAME START 5 resume 1"), 1u);
    auto end =
        std::find_if(log.begin(), log.end(), [](const std::string& line) { return line.rfind("GAME END ", 0) == 0; });
    ASSERT_NE(end, log.end()) << "the game ended";
    int period = 0, home = 0, visitors = 0;
    ASSERT_EQ(std::sscanf(end->c_str(), "GAME END %d %d-%d", &period, &home, &visitors), 3) << *end;
    EXPECT_EQ(period, 8) << "the clock ran out";
    EXPECT_GE(visitors, 10);
    EXPECT_GE(home, 7);

    // Booked once, entry a the visitors: their score first.
    const std::string booked = "TOURNAMENT GAME 0 BOOKED " + std::to_string(visitors) + "-" + std::to_string(home);
    EXPECT_EQ(logged(booked), 1u);
    EXPECT_EQ(TOUR_slot(0)[BRACKET_STATE], SLOT_FINAL);
    EXPECT_EQ(TOUR_winner(0), visitors > home ? 0u : 1u);
    EXPECT_EQ(TOUR_currentgame(), 1u);

    // The tree is the front end's first screen after the game; it shows the
    // score and has the next game selected.
    std::vector<std::string> after;
    for (auto line = end; line != log.end(); ++line)
        if (line->rfind("SCREEN ", 0) == 0) after.push_back(line->substr(7, line->find('\n') - 7));
    EXPECT_EQ(after, std::vector<std::string>{"TOURNEYtree"});
    EXPECT_EQ(std::string(TOUR_treetext(0, 2)), std::to_string(visitors));
    EXPECT_EQ(std::string(TOUR_treetext(0, 3)), std::to_string(home));
    EXPECT_EQ(TOUR_treeselected(), 1u);
}

} // namespace
