// A season in the whole program on the demo set: the test-only entry starts
// it from the main menu, the week menu opens the standings and the players'
// statistics, the game list simulates the regular season through week 16 and
// each playoff week and the all-star game in turn, the season's end declines
// the restart, the week menu shows the most valuable player and closes the
// season's work, and the season is saved through SAVE / LOAD (the first and
// the all-star week's menus and the week-20 list against golden frames).
// The saved file is read by a reader of its own and written again byte for
// byte by a second run.  A season the launcher plays at once is saved,
// loaded, resumed and saved again unchanged.  A user's week-1 game is played
// on the field and booked.
#include "frontend/frontoffice.h"
#include "frontend/statscreens.h"
#include "frontend/usersettings.h"
#include "frontend/week.h"
#include "game/state.h"
#include "game/team.h"
#include "league/pythonreader.h"
#include "league/season.h"
#include "league/seasonint.h"
#include "plays/playbook.h"
#include "support/league_run.h"
#include "support/save_writer.h"
#include "support/screen_shots.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Key = support::WalkKey;
using V = std::vector<long>;

constexpr uint32_t FRAMES = 14000;
constexpr uint32_t SIMULATION = 3000;     // a playoff round
constexpr uint32_t REGULARSEASON = 12000; // weeks 0-16
// A screen whose league-wide ranking is built while it slides in: a key
// pressed before it is ready is not seen.
constexpr uint32_t RANKED = 2500;
// The main menu settles again after a file's box and the entry's launcher
// pushes the resumed week menu, which slides in.
constexpr uint32_t RESUMED = 2500;
// A run that loads a file, resumes the season, saves it again and quits: a
// frame limit past its keys.
constexpr uint32_t RELOADFRAMES = 4000;
// A user's game of 15-second quarters and the front end after it.
constexpr uint16_t QUARTER = 15;
constexpr uint32_t GAMEFRAMES = 7000;
// The team schedule's visit and the week menu after it.
constexpr uint32_t SCHEDULEFRAMES = 1500;

std::vector<Key> seasonwalk()
{
    std::vector<Key> keys = {
        {"DOWN"},
        {"DOWN"},
        {"DOWN"},                                // TEAM STANDINGS
        {"RETURN", "TEAMstandings"},             //
        {"ESCAPE", "WEEK !"},                    // the cursor kept
        {"DOWN"},                                // STATISTICS: INDIVIDUAL STATS
        {"RETURN", "PLAYERstats", 100, RANKED},  //
        {"ESCAPE", "WEEK !"},                    // the cursor kept
        {"SPACE", "PLAYweek"},                   // the week menu's SPACEBAR
        {"LEFT"},                                // week 0 wraps to week 16
        {"SPACE", nullptr, 100, 1000},           // "SIMULATE ALL GAMES THROUGH" ...
        {"UP"},                                  // YES
        {"RETURN", nullptr, 100, REGULARSEASON}, // weeks 0-16
    };
    for (int week = 17; week <= 21; week++) {
        keys.push_back({"RIGHT"});                            // the new current week
        keys.push_back({"SPACE", nullptr, 100, 1000});        // "SIMULATE ALL GAMES?"
        keys.push_back({"UP"});                               // YES
        keys.push_back({"RETURN", nullptr, 100, SIMULATION}); // the round
    }
    keys.push_back({"SPACE", nullptr, 100, 1000}); // "RESTART THE SEASON" / "WITH NEW SCHEDULES?"
    keys.push_back({"RETURN", "KELDA bowl"});      // NO, and back to the week menu
    keys.push_back({"DOWN"});                      // PLAYER AWARDS
    keys.push_back({"RETURN", "LEAGUEmvp"});       // from week 20 the most valuable player
    keys.push_back({"ESCAPE", "KELDA bowl"});
    for (int n = 0; n < 5; n++)
        keys.push_back({"UP"});             // back to TEAM SELECT, where the next run's menu starts
    keys.push_back({"ESCAPE", "MAINmenu"}); // the season's work closed
    support::walk_filetype(keys, support::WALK_SEASONFILES);
    support::walk_savenew(keys);
    keys.push_back({"UP"}); // GAME STYLE, where the next run's main menu starts
    support::walk_quit(keys);
    return keys;
}

// What the game thread saw: each league position's conference and division
// once the season began.
struct Seen {
    uint8_t conference[SEAS_POSITIONS] = {};
    uint8_t division[SEAS_POSITIONS] = {};
};
Seen seen;

void launchandlearn()
{
    SEAS_launch();
    for (uint32_t p = 0; p < SEAS_POSITIONS; p++) {
        seen.conference[p] = SEAS_conferenceof(p);
        seen.division[p] = SEAS_divisionof(p);
    }
}

// The frames kept for their golden images: the week menu of week 1 and of
// the all-star game, and the game list of week 20 once it is played.
std::vector<support::ScreenShot> shots;

void launchlearnandwatch()
{
    shots = {{"WEEK !", 30},
             {"KELDA bowl", 30},
             {"PLAYweek", 20, [] { return FE_gamelistweek() == SEAS_FINALWEEK && SEAS_week() > SEAS_FINALWEEK; }}};
    support::screenshotswatch(&shots);
    launchandlearn();
}

class SeasonRun : public support::LeagueRun {
protected:
    // The walk's run from a season record as a fresh program has it; the
    // bytes of the one season file the save folder then holds, taken out of it.
    std::vector<uint8_t> runwalk(const std::vector<Key>& keys, void (*launcher)(), int visit = 1)
    {
        std::memset(SEAS_record, 0, sizeof SEAS_record);
        seen = {};
        EXPECT_EQ(runkeys(keys, FRAMES, launcher, visit), 0);
        return takesaved(".SEA0");
    }
};

// The season file as a reader of its own sees it: every team's 16 games,
// balanced wins, losses and points, seeds that lead their divisions and
// conferences, the bracket round by round and the all-star game.
void checkseasonfile(const fs::path& file)
{
    leaguetest::Lines lines = leaguetest::readwithpython("seasonchunk.py", file);
    if (lines.empty()) GTEST_SKIP() << "python3 is not available";
    for (const auto& [what, values] : lines)
        ASSERT_NE(what.rfind("error", 0), 0u) << what;
    EXPECT_EQ(lines["season magic"], (V{0xA55A, 300, SEAS_LASTWEEK, 0}));
    long wins = 0, losses = 0, scored = 0, allowed = 0;
    long value[SEAS_POSITIONS];
    for (uint32_t p = 0; p < SEAS_POSITIONS; p++) {
        const V& s = lines["standing " + std::to_string(p)];
        ASSERT_EQ(s.size(), 11u) << p;
        EXPECT_EQ(s[0] + s[1] + s[2], 16) << p << ": won, lost, tied";
        wins += s[0];
        losses += s[1];
        scored += s[9];
        allowed += s[10];
        value[p] = 2 * s[0] + s[2];
    }
    EXPECT_EQ(wins, losses);
    EXPECT_EQ(scored, allowed);

    // Seeds: conference 1's six, then conference 0's; {position, 2 x wins +
    // ties, losses}.
    long seed[2][7] = {};
    for (uint32_t n = 0; n < 12; n++) {
        const V& s = lines["seed " + std::to_string(n)];
        ASSERT_EQ(s.size(), 3u) << n;
        uint32_t conference = n < 6 ? 1 : 0, rank = n % 6 + 1;
        ASSERT_LT(s[0], long(SEAS_POSITIONS)) << n;
        EXPECT_EQ(seen.conference[s[0]], conference) << n;
        EXPECT_EQ(s[1], value[s[0]]) << n;
        seed[conference][rank] = s[0];
    }
    for (uint32_t conference = 0; conference < 2; conference++) {
        const long* c = seed[conference];
        // Seeds 1-3 lead their own divisions, the wild cards the rest.
        for (uint32_t rank = 1; rank <= 3; rank++)
            for (uint32_t p = 0; p < SEAS_POSITIONS; p++)
                if (seen.conference[p] == conference && seen.division[p] == seen.division[c[rank]]) {
                    EXPECT_GE(value[c[rank]], value[p]) << "seed " << rank << " of conference " << conference;
                }
        EXPECT_NE(seen.division[c[1]], seen.division[c[2]]);
        EXPECT_NE(seen.division[c[2]], seen.division[c[3]]);
        EXPECT_NE(seen.division[c[1]], seen.division[c[3]]);
        for (uint32_t rank = 4; rank <= 6; rank++)
            for (uint32_t p = 0; p < SEAS_POSITIONS; p++) {
                bool seeded = std::count(c + 1, c + 7, long(p)) > 0;
                if (seen.conference[p] == conference && !seeded) {
                    EXPECT_GE(value[c[rank]], value[p]) << "wild card";
                }
            }
        for (uint32_t rank = 1; rank < 3; rank++)
            EXPECT_GE(value[c[rank]], value[c[rank + 1]]);
        for (uint32_t rank = 4; rank < 6; rank++)
            EXPECT_GE(value[c[rank]], value[c[rank + 1]]);
    }

    // The bracket: {home, visitors} of each game and its winner.
    auto game = [&](int week, int slot) {
        const V& g = lines["playoff " + std::to_string(week) + "_" + std::to_string(slot)];
        EXPECT_EQ(g.size(), 5u) << week << " " << slot;
        if (g.size() != 5) return V{-1, -1, -1};
        EXPECT_EQ(g[4], SLOT_FINAL) << week << " " << slot;
        return V{g[0], g[1], g[2] > g[3] ? g[0] : g[1]};
    };
    long champion[2];
    for (uint32_t conference = 0; conference < 2; conference++) {
        const long* c = seed[conference];
        int first = conference == 1 ? 0 : 2; // the conference's first slot in weeks 17 and 18
        V three = game(17, first), four = game(17, first + 1);
        EXPECT_EQ(three[0], c[3]);
        EXPECT_EQ(three[1], c[6]);
        EXPECT_EQ(four[0], c[4]);
        EXPECT_EQ(four[1], c[5]);
        V one = game(18, first), two = game(18, first + 1);
        EXPECT_EQ(one[0], c[1]);
        EXPECT_EQ(two[0], c[2]);
        EXPECT_EQ(one[1], three[2] == c[6] ? three[2] : four[2]) << "seed 1 meets the lowest seed left";
        EXPECT_EQ(two[1], three[2] == c[6] ? four[2] : three[2]);
        V final = game(19, conference == 1 ? 0 : 1);
        if (one[2] == c[1]) {
            EXPECT_EQ(final[0], one[2]);
            EXPECT_EQ(final[1], two[2]);
        } else {
            EXPECT_EQ(final[0], two[2]);
            EXPECT_EQ(final[1], one[2]);
        }
        champion[conference] = final[2];
    }
    V bowl = game(20, 0);
    EXPECT_EQ(bowl[0], champion[0]);
    EXPECT_EQ(bowl[1], champion[1]);
    V allstar = game(21, 0);
    EXPECT_EQ(allstar[0], 95);
    EXPECT_EQ(allstar[1], 94);
    for (int week = 17; week <= 21; week++) {
        int games = week == 17 || week == 18 ? 4 : week == 19 ? 2 : 1;
        EXPECT_EQ(lines.count("playoff " + std::to_string(week) + "_" + std::to_string(games)), 0u) << week;
    }
}

TEST_F(SeasonRun, AWholeSeasonIsSimulatedFromTheWeekMenuToTheAllStarGame)
{
    const std::vector<Key> keys = seasonwalk();
    std::vector<uint8_t> first = runwalk(keys, launchlearnandwatch);
    support::screenshots = nullptr;
    EXPECT_EQ(screenlines(), support::walk_screens(keys, {"MAINmenu", "WEEK !"}));
    const fs::path goldens = fs::path(__FILE__).parent_path() / "golden";
    support::expectshot(goldens, shots[0], "season_week_one");
    support::expectshot(goldens, shots[1], "season_kelda_bowl");
    support::expectshot(goldens, shots[2], "season_final_list");
    for (int week = 0; week <= 21; week++)
        EXPECT_EQ(logged("SEASON WEEK " + std::to_string(week) + " "), 1u) << week;
    EXPECT_EQ(logged("SEASON CHAMPION"), 1u);
    const uint8_t* bowl = SEAS_weekslot(SEAS_FINALWEEK, 0);
    uint8_t champion = bowl[SLOT_HOMESCORE] > bowl[SLOT_VISITORSCORE] ? bowl[SLOT_HOME] : bowl[SLOT_VISITORS];
    EXPECT_EQ(logged("SEASON CHAMPION " + std::to_string(SEAS_rosterteam(champion)) + " "), 1u)
        << "the champion won week 20";
    ASSERT_FALSE(first.empty());
    checkseasonfile(saved(".SEA0"));

    // The same walk again, from a season record as a fresh program has it.
    std::vector<uint8_t> again = runwalk(keys, launchandlearn);
    EXPECT_EQ(screenlines(), support::walk_screens(keys, {"MAINmenu", "WEEK !"}));
    EXPECT_TRUE(again == first) << "a second run writes the same file";
}

// SAVE / LOAD (the cursor is on the row above), the season kind, LOAD, the
// one file, its box answered.
std::vector<Key> loadkeys()
{
    std::vector<Key> keys;
    support::walk_filetype(keys, support::WALK_SEASONFILES, support::WALK_LISTTIME);
    support::walk_loadfile(keys);
    return keys;
}

// The launcher of a season played to its end at once: a new season, every
// week simulated as the game list simulates it, without frames.
void launchplayed()
{
    SEAS_launch();
    for (uint32_t week = SEAS_week();;) {
        FE_gamelistplayweek();
        if (SEAS_week() == week) break;
        week = SEAS_week();
    }
}

// A season played by the launcher, saved through SAVE / LOAD, loaded again
// and resumed by the entry at the main menu's second visit (the same roster:
// nothing is offered), then left with ESC and saved again through SAVE / LOAD
// as a new file before the program quits: the season record is the file's
// "SEAS" chunk byte for byte, and the new file's six chunks are the loaded
// one's.  pigskin3d itself loads the file too.
TEST_F(SeasonRun, ASavedSeasonIsLoadedResumedAndSavedAgainUnchanged)
{
    std::vector<Key> keys = {{"ESCAPE", "MAINmenu"}}; // out of the played season's week menu
    support::walk_filetype(keys, support::WALK_SEASONFILES);
    support::walk_savenew(keys);
    support::walk_quit(keys);
    const std::vector<uint8_t> first = runwalk(keys, launchplayed);
    EXPECT_EQ(screenlines(), support::walk_screens(keys, {"MAINmenu", "KELDA bowl"}));
    EXPECT_EQ(logged("SEASON CHAMPION"), 1u);
    ASSERT_FALSE(first.empty());
    const std::vector<uint8_t> chunk = support::save_chunkdata(first, "SEAS");
    ASSERT_EQ(chunk.size(), size_t{SEAS_RECORDBYTES_ALL});
    putback(".SEA0");

    keys = loadkeys();
    keys.push_back({support::WALK_WAIT, nullptr, 100, RESUMED}); // the week menu over the main menu's second visit
    keys.push_back({"ESCAPE", "MAINmenu", 100, RESUMED});        // out of the resumed week menu
    support::walk_filetype(keys, support::WALK_SEASONFILES, support::WALK_LISTTIME);
    support::walk_savenew(keys);
    support::walk_quit(keys);
    std::memset(SEAS_record, 0, sizeof SEAS_record);
    EXPECT_EQ(runkeys(keys, RELOADFRAMES, SEAS_launch, 2), 0);
    EXPECT_EQ(logged("SEAS_load SEASON ACCEPTED"), 1u);
    EXPECT_EQ(screenlines(), (std::vector<std::string>{"MAINmenu", "GAMEinfo", "MAINmenu", "KELDA bowl", "MAINmenu",
                                                       "GAMEinfo", "MAINmenu"}));
    EXPECT_EQ(logged("SEASON WEEK"), 0u) << "nothing played";
    EXPECT_TRUE(std::equal(chunk.begin(), chunk.end(), SEAS_record)) << "the season as the file holds it";

    // The new file beside the loaded one, chunk for chunk the same.
    EXPECT_EQ(support::save_chunkplaces(first).size(), 6u);
    expectsamechunks(first, newfile(".SEA"));

    // pigskin3d itself.
    keys = loadkeys();
    support::walk_quit(keys);
    support::GameRun run = support::run_game(GAME_PROGRAM, set, set / devdata::DEMO_DISC,
                                             support::walk_keyboard(support::LEAGUE_FIRSTKEY, keys), {}, 0, 300);
    EXPECT_EQ(run.code, 0);
    EXPECT_NE(run.log.find("SEAS_load SEASON ACCEPTED"), std::string::npos);
}

// A new season whose games have 15-second quarters: the season takes its
// quarter length from the game options when it begins.
void launchshortquarters()
{
    USET_setu16(USET_QUARTERLENGTH, QUARTER);
    GAME_state.quarterlength = QUARTER;
    SEAS_launch();
}

// The game list as the user picks the first game and its playbooks: its
// marker on the cursor's row, the focus on the home side's choice.
std::vector<support::ScreenShot> pickshots;
void launchshortquarterswatched()
{
    pickshots = {{"PLAYweek", 20, [] {
                      const uint8_t* game = SEAS_weekslot(0, 0);
                      return FE_gamelistpicked(0) && FE_gamelistfocus() == GLIST_FOCUSHOME &&
                             FE_gamelistbook(0, 1) == int16_t((SEAS_rosterteam(game[SLOT_HOME]) + 29) % 30);
                  }}};
    support::screenshotswatch(&pickshots);
    launchshortquarters();
}

// The user's week-1 game: the game list's first game is marked as a user's
// with ENTER; TAB takes the focus to its away team's playbook, which RIGHT
// turns to the next team's, and TAB again to the home team's, which LEFT
// turns to the previous team's; SPACEBAR hands the game to CONTROLLERselect,
// where every token stays in the middle, so that the computer plays both
// sides on the field with the books chosen.  The week's other games are
// simulated first; the game's score is booked on its return, which advances
// the week, and the game list shows again over the week menu.  The run ends
// by its frame count on the game list.
TEST_F(SeasonRun, AUsersWeekOneGameIsPlayedOnTheFieldAndBooked)
{
    seedgames();
    const std::vector<Key> keys = {
        {"SPACE", "PLAYweek"},                    // the week menu's SPACEBAR
        {"RETURN"},                               // the first game is the user's
        {"TAB"},                                  // the away team's playbook
        {"RIGHT"},                                // the next team's book
        {"TAB"},                                  // the home team's playbook
        {"LEFT", nullptr, 100, 1500},             // the previous team's book; the frame kept
        {"SPACE", "CONTROLLERselect", 100, 2500}, // it slides in
        {"SPACE"},                                // no token on a side
    };
    std::memset(SEAS_record, 0, sizeof SEAS_record);
    EXPECT_EQ(runkeys(keys, GAMEFRAMES, launchshortquarterswatched), 0);
    support::screenshots = nullptr;
    support::expectshot(fs::path(__FILE__).parent_path() / "golden", pickshots[0], "season_pick_game");
    unsigned week = 99, home = 0, visitors = 0;
    auto user = std::find_if(log.begin(), log.end(),
                             [](const std::string& line) { return line.rfind("SEASON USER GAME ", 0) == 0; });
    ASSERT_NE(user, log.end()) << "the user's game handed to the field";
    ASSERT_EQ(std::sscanf(user->c_str(), "SEASON USER GAME %u %u %u", &week, &home, &visitors), 3) << *user;
    EXPECT_EQ(week, 0u);
    EXPECT_EQ(logged("GAME START 1 "), 1u);
    auto end =
        std::find_if(log.begin(), log.end(), [](const std::string& line) { return line.rfind("GAME END ", 0) == 0; });
    ASSERT_NE(end, log.end()) << "the game ended";
    int period = 0, homescore = 0, visitorscore = 0;
    ASSERT_EQ(std::sscanf(end->c_str(), "GAME END %d %d-%d", &period, &homescore, &visitorscore), 3) << *end;
    EXPECT_EQ(period, 8) << "the clock ran out";
    // Each side played the book chosen for it: the demo teams' own books are
    // numbered as the teams are.
    EXPECT_EQ(GAME_teams[0].offencebook, uint32_t(PLAY_OFFENCEBOOKS) + (home + 29) % 30) << "home: the previous team's";
    EXPECT_EQ(GAME_teams[1].offencebook, uint32_t(PLAY_OFFENCEBOOKS) + (visitors + 1) % 30) << "away: the next team's";
    EXPECT_EQ(logged("SEASON GAME 0 BOOKED " + std::to_string(homescore) + "-" + std::to_string(visitorscore)), 1u);

    // The slot final with the game's score, the week advanced, the game list
    // the front end's first screen after the game.
    const uint8_t* played = nullptr;
    for (uint32_t s = 0; s < SEAS_WEEKSLOTS; s++) {
        const uint8_t* slot = SEAS_weekslot(0, s);
        if (slot[SLOT_HOME] != SLOT_NOTEAM && SEAS_rosterteam(slot[SLOT_HOME]) == home &&
            SEAS_rosterteam(slot[SLOT_VISITORS]) == visitors)
            played = slot;
    }
    ASSERT_NE(played, nullptr);
    EXPECT_EQ(played[SLOT_STATE] & 0x0F, SLOT_FINAL);
    EXPECT_EQ(played[SLOT_HOMESCORE], homescore);
    EXPECT_EQ(played[SLOT_VISITORSCORE], visitorscore);
    EXPECT_EQ(SEAS_week(), 1u) << "the week advanced";
    EXPECT_EQ(logged("SEASON WEEK 0 "), 1u);
    std::vector<std::string> after;
    for (auto line = end; line != log.end(); ++line)
        if (line->rfind("SCREEN ", 0) == 0) after.push_back(line->substr(7, line->find('\n') - 7));
    EXPECT_EQ(after, std::vector<std::string>{"PLAYweek"});
}

} // namespace

namespace {

// The team schedule left on a team: the front office and the scouting
// report start from it.  The week menu's cursor starts on TEAM SELECT; the
// run ends by its frame count on the week menu.
TEST_F(SeasonRun, TheTeamScheduleHandsItsTeamToTheScoutingReportAndTheFrontOffice)
{
    const std::vector<Key> keys = {
        {"DOWN"},
        {"DOWN"},                   // TEAM SCHEDULE
        {"RETURN", "TEAMschedule"}, //
        {"RIGHT"},                  // the next team
        {"RIGHT"},                  // and the next
        {"ESCAPE", "WEEK !"},
    };
    const uint32_t first = FE_teamscheduleteam();
    std::memset(SEAS_record, 0, sizeof SEAS_record);
    EXPECT_EQ(runkeys(keys, SCHEDULEFRAMES, SEAS_launch), 0);
    EXPECT_EQ(screenlines(), support::walk_screens(keys, {"MAINmenu", "WEEK !"}));
    const uint32_t viewed = (first + 2) % SEAS_POSITIONS;
    EXPECT_EQ(FE_teamscheduleteam(), viewed);
    EXPECT_EQ(SCOUT_team(0), SEAS_rosterteam(viewed)) << "the scouting report's first team";
    EXPECT_EQ(FO_team, SEAS_rosterteam(viewed)) << "the front office's team";
}

} // namespace
