// A fantasy league in the whole program on the demo set: the test-only entry
// runs the draft's launcher from the main menu; four teams, all the
// computer's, draft by themselves; the league's week screen simulates every
// week up to the final (the final's week screen against a golden frame), the
// reset is declined, the standings open, and the league is saved through
// SAVE / LOAD as a FANTASY DRAFT file, which a reader of its own checks, a
// second run loads and saves again the same, and pigskin3d itself loads
// too.  A draft with a user's team ends its first round on the round
// summary (against a golden frame).  A game of a league the computer drafted
// is played on the field by the computer and booked.
#include "frontend/fantasy.h"
#include "frontend/filekinds.h"
#include "frontend/saveslot.h"
#include "frontend/usersettings.h"
#include "game/state.h"
#include "league/draft.h"
#include "league/fantasy.h"
#include "league/pythonreader.h"
#include "league/season.h"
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

constexpr uint32_t FRAMES = 14000;
constexpr uint32_t DRAFTTIME = 20000; // the nicknames and 192 picks, one a frame
constexpr uint32_t WEEKTIME = 1500;   // a simulated week of one or two games
constexpr uint32_t WEEKS = 7;
// A game of 15-second quarters and the front end after it.
constexpr uint16_t QUARTER = 15;
constexpr uint32_t GAMEFRAMES = 7000;

std::vector<Key> draftwalk()
{
    std::vector<Key> keys = {
        {"RETURN", "FANTASYname entry"},                          // "4"
        {"RIGHT"},                                                // team 1 to CPU
        {"SPACE", "FANTASYteam select"},                          // the nicknames, by the computer
        {support::WALK_WAIT, "FANTASYdraft"},                     // the board by itself
        {support::WALK_WAIT, "FANTASYmain menu", 100, DRAFTTIME}, // the draft's end
        {"SPACE", "PLAYweek"},                                    // PLAY WEEK
    };
    for (uint32_t week = 0; week < WEEKS; week++) {
        if (week > 0) keys.push_back({"RIGHT"});            // the new current week
        keys.push_back({"SPACE", nullptr, 100, 1000});      // "SIMULATE ALL GAMES?"
        keys.push_back({"UP"});                             // YES
        keys.push_back({"RETURN", nullptr, 100, WEEKTIME}); // the week
    }
    keys.push_back({"SPACE", nullptr, 100, 1000});  // "RESET FANTASY SEASON?"
    keys.push_back({"RETURN"});                     // NO: SPACEBAR stays
    keys.push_back({"ESCAPE", nullptr, 100, 1000}); // the box again
    keys.push_back({"RETURN", "FANTASYmain menu"}); // NO: ESC goes back
    keys.push_back({"DOWN"});                       // TEAM STANDINGS
    keys.push_back({"RETURN", "TEAMstandings"});
    keys.push_back({"ESCAPE", "FANTASYmain menu"});
    keys.push_back({"ESCAPE", "MAINmenu"}); // the league's work written back
    support::walk_filetype(keys, support::WALK_FANTASYFILES);
    support::walk_savenew(keys);
    support::walk_quit(keys);
    return keys;
}

// SAVE / LOAD (the cursor is on the row above), the fantasy kind, LOAD, the
// one file, its box answered.
std::vector<Key> loadkeys()
{
    std::vector<Key> keys;
    support::walk_filetype(keys, support::WALK_FANTASYFILES, support::WALK_LISTTIME);
    support::walk_loadfile(keys);
    return keys;
}

// The saved league as a reader of its own sees it: four computer teams with
// distinct fantasy ids and named, 48 rounds drafted (the counter stops at
// 47: the draft ends at its last pick), every team's 48 keys in
// their groups' slots with each minimum met, the group weeks final with
// standings that tally the games and balance, a seeding list that is a
// permutation, and the final between the group's first two, recorded.
void checkleaguefile(const fs::path& file)
{
    leaguetest::Lines lines = leaguetest::readwithpython("seasonchunk.py", file);
    if (lines.empty()) GTEST_SKIP() << "python3 is not available";
    for (const auto& [what, values] : lines)
        ASSERT_NE(what.rfind("error", 0), 0u) << what;
    EXPECT_EQ(lines["fantasy magic"], (V{SEAS_MARKFANTASY, 4, 6}));
    // The last pick ends the draft before its round would advance.
    EXPECT_EQ(lines["rounds 0"], V{DRAFT_ROUNDS - 1});
    std::set<long> ids;
    for (uint32_t t = 0; t < 4; t++) {
        const V& team = lines["team " + std::to_string(t)]; // human, id, strategy, done, name length
        ASSERT_EQ(team.size(), 5u) << t;
        EXPECT_EQ(team[0], 0) << t << ": the computer's";
        EXPECT_GE(team[1], long(DRAFT_FIRSTID)) << t;
        EXPECT_LT(team[1], long(DRAFT_FIRSTID + DRAFT_NICKNAMES)) << t;
        ids.insert(team[1]);
        EXPECT_LT(team[2], long(DRAFT_STRATEGIES)) << t;
        EXPECT_EQ(team[3], 1) << t << ": every minimum reached";
        EXPECT_GT(team[4], 0) << t;
        EXPECT_LT(team[4], long(DRAFT_NAMEBYTES)) << t;

        const V& drafted = lines["drafted " + std::to_string(t)]; // total, elsewhere, past, by group
        ASSERT_EQ(drafted.size(), 3u + DRAFT_GROUPS) << t;
        EXPECT_EQ(drafted[0], long(DRAFT_SLOTSPERTEAM)) << t;
        EXPECT_EQ(drafted[1], 0) << t << ": keys in another group's slots";
        EXPECT_EQ(drafted[2], 0) << t << ": keys past the groups' slots";
        for (uint32_t g = 0; g < DRAFT_GROUPS; g++) {
            EXPECT_GE(drafted[3 + g], DRAFT_groups[g].minimum) << t << " " << DRAFT_groups[g].name;
            EXPECT_LE(drafted[3 + g], DRAFT_groups[g].maximum) << t << " " << DRAFT_groups[g].name;
        }
    }
    EXPECT_EQ(ids.size(), 4u) << "no fantasy id twice";

    // The group weeks' games tallied against the standings.
    long tally[4][5] = {}; // won, lost, tied, for, against
    for (int week = 0; week < 6; week++)
        for (int g = 0; g < 2; g++) {
            const V& game = lines["game " + std::to_string(week) + "_" + std::to_string(g)];
            ASSERT_EQ(game.size(), 5u) << week << " " << g;
            EXPECT_EQ(game[4], SLOT_FINAL) << week << " " << g;
            ASSERT_LT(game[0], 4);
            ASSERT_LT(game[1], 4);
            for (int side = 0; side < 2; side++) {
                long* t = tally[game[side]];
                long own = game[2 + side], other = game[3 - side];
                t[own > other ? 0 : own < other ? 1 : 2]++;
                t[3] += own;
                t[4] += other;
            }
        }
    long value[4], wins = 0, losses = 0;
    for (uint32_t t = 0; t < 4; t++) {
        const V& s = lines["standing " + std::to_string(t)];
        ASSERT_EQ(s.size(), 5u) << t;
        EXPECT_EQ(s, V(tally[t], tally[t] + 5)) << t << ": the standings tally the group games";
        EXPECT_EQ(s[0] + s[1] + s[2], 6) << t;
        value[t] = 2 * s[0] + s[2];
        wins += s[0];
        losses += s[1];
    }
    EXPECT_EQ(wins, losses);
    V seeds = lines["seeds 0"];
    std::sort(seeds.begin(), seeds.end());
    EXPECT_EQ(seeds, (V{0, 1, 2, 3}));

    const V& final = lines["game 6_0"];
    ASSERT_EQ(final.size(), 5u);
    EXPECT_EQ(final[4], SLOT_FINAL) << "the final's winner recorded";
    ASSERT_LT(final[0], 4);
    ASSERT_LT(final[1], 4);
    EXPECT_NE(final[0], final[1]);
    for (long t = 0; t < 4; t++)
        if (t != final[0] && t != final[1]) {
            EXPECT_GE(value[final[0]], value[t]) << "the final is the group's first two";
            EXPECT_GE(value[final[1]], value[t]) << "the final is the group's first two";
        }
}

// The week screen's frame once the final is played, kept for its golden
// image.
std::vector<support::ScreenShot> shots;

void launchandwatch()
{
    shots = {{"PLAYweek", 20, [] { return FE_fantweekshown() == WEEKS - 1 && FANT_leagueover(); }}};
    support::screenshotswatch(&shots);
    DRAFT_launch();
}

class FantasyRun : public support::LeagueRun {
protected:
    std::vector<uint8_t> runwalk(const std::vector<Key>& keys, void (*launcher)(), int visit = 1)
    {
        std::memset(SEAS_record, 0, sizeof SEAS_record);
        std::memset(DRAFT_record, 0, sizeof DRAFT_record);
        EXPECT_EQ(runkeys(keys, FRAMES, launcher, visit), 0);
        return takesaved(".DFT0");
    }
};

TEST_F(FantasyRun, AComputerDraftedLeagueIsPlayedToItsFinalAndSaved)
{
    const std::vector<Key> keys = draftwalk();
    std::vector<uint8_t> first = runwalk(keys, launchandwatch);
    support::screenshots = nullptr;
    EXPECT_EQ(screenlines(), support::walk_screens(keys, {"MAINmenu"}));
    support::expectshot(fs::path(__FILE__).parent_path() / "golden", shots[0], "fantasy_final_week");
    EXPECT_EQ(logged("DRAFT FINISHED 192 PICKS"), 1u);
    EXPECT_EQ(logged("FANTASY GAME "), 13u) << "12 group games and the final";
    ASSERT_FALSE(first.empty());
    std::vector<uint8_t> chunk = support::save_chunkdata(first, "SEAS");
    ASSERT_EQ(chunk.size(), size_t{SEAS_RECORDBYTES_ALL});
    EXPECT_EQ(chunk[0] | chunk[1] << 8, SEAS_MARKFANTASY);
    EXPECT_EQ(DRAFT_checkrecord(chunk.data()), nullptr);
    EXPECT_EQ(chunk[DRAFT_WEEKAT], 6) << "the final's week";
    const uint8_t* final = chunk.data() + DRAFT_SCHEDULEAT + 6 * 12;
    EXPECT_EQ(final[SLOT_STATE], SLOT_FINAL) << "the final is recorded";
    long wins = 0, losses = 0;
    for (uint32_t t = 0; t < 4; t++) {
        const uint8_t* s = chunk.data() + DRAFT_STANDINGSAT + 13 * t;
        EXPECT_EQ(s[0] + s[1] + s[2], 6) << "team " << t << ": the group games only";
        wins += s[0];
        losses += s[1];
    }
    EXPECT_EQ(wins, losses);
    checkleaguefile(saved(".DFT0"));

    // The file loaded through SAVE / LOAD, the league resumed by the entry
    // at the main menu's second visit, left, and saved again through SAVE /
    // LOAD as a new file; then the program quits.
    putback(".DFT0");
    std::vector<Key> again = loadkeys();
    again.push_back({support::WALK_WAIT, nullptr, 100, 2500}); // the league's menu over the main menu's second visit
    again.push_back({"ESCAPE", "MAINmenu", 100, 2500});        // resumed: ESC leaves it
    support::walk_filetype(again, support::WALK_FANTASYFILES, support::WALK_LISTTIME);
    support::walk_savenew(again);
    support::walk_quit(again);
    std::memset(DRAFT_record, 0, sizeof DRAFT_record);
    EXPECT_EQ(runkeys(again, FRAMES, DRAFT_launch, 2), 0);
    EXPECT_EQ(logged("SEAS_load FANTASY ACCEPTED"), 1u);
    EXPECT_EQ(screenlines(), (std::vector<std::string>{"MAINmenu", "GAMEinfo", "MAINmenu", "FANTASYmain menu",
                                                       "MAINmenu", "GAMEinfo", "MAINmenu"}));
    EXPECT_TRUE(std::equal(chunk.begin(), chunk.begin() + DRAFT_RECORDBYTES, DRAFT_record))
        << "the league as the file holds it";
    expectsamechunks(first, newfile(".DFT"));

    // pigskin3d itself.
    std::vector<Key> load = loadkeys();
    support::walk_quit(load);
    support::GameRun run = support::run_game(GAME_PROGRAM, set, set / devdata::DEMO_DISC,
                                             support::walk_keyboard(support::LEAGUE_FIRSTKEY, load), {}, 0, 300);
    EXPECT_EQ(run.code, 0);
    EXPECT_NE(run.log.find("SEAS_load FANTASY ACCEPTED"), std::string::npos);
}

// The draft with the first team a user's: its nickname accepted, its
// first pick made from the board, and the round summary shown once the
// computer's teams have picked the rest of the round (the frame kept for its
// golden image); then the computer finishes the draft and the program quits
// from the main menu.
std::vector<support::ScreenShot> summary;

void launchhumandraft()
{
    summary = {{"FANTASYdraft", 20, FE_draftsummaryshown}};
    support::screenshotswatch(&summary);
    RAND_setseed(1);
    DRAFT_launch();
}

TEST_F(FantasyRun, AUsersFirstRoundEndsOnTheRoundSummary)
{
    std::vector<Key> keys = {
        {"RETURN", "FANTASYname entry"},                // "4"
        {"SPACE", "FANTASYteam select"},                //
        {"SPACE", "FANTASYdraft", 100, 3000},           // team 1's nickname; the computer's by themselves
        {"RETURN", nullptr, 100, 2000},                 // team 1's first pick: the summary ends the round
        {"SPACE"},                                      // the board again
        {"SPACE", nullptr, 100, 1000},                  // "DO YOU WANT TO LET" / "THE CPU FINISH?"
        {"UP"},                                         // YES
        {"RETURN", "FANTASYmain menu", 100, DRAFTTIME}, // the draft's end
        {"ESCAPE", "MAINmenu"},                         //
    };
    support::walk_quit(keys);
    std::memset(SEAS_record, 0, sizeof SEAS_record);
    std::memset(DRAFT_record, 0, sizeof DRAFT_record);
    EXPECT_EQ(runkeys(keys, FRAMES, launchhumandraft), 0);
    support::screenshots = nullptr;
    EXPECT_EQ(screenlines(), support::walk_screens(keys, {"MAINmenu"}));
    EXPECT_EQ(logged("FANTASYdraft PICK "), 1u) << "the user's one pick";
    EXPECT_EQ(logged("DRAFT FINISHED 192 PICKS"), 1u);
    support::expectshot(fs::path(__FILE__).parent_path() / "golden", summary[0], "fantasy_round_summary");
}

// A league of four computer teams drafted on the game thread without
// frames, as the draft board's "let the CPU finish" drafts it, with
// 15-second quarters; the launcher then resumes it on FANTASYmain menu.
void launchdraftedleague()
{
    USET_setu16(USET_QUARTERLENGTH, QUARTER);
    GAME_state.quarterlength = QUARTER;
    RAND_setseed(1);
    BYTES_putle16(SEAS_record + SEAS_MAGICAT, 0);
    FE_saveslot = FE_saveslots[FE_KIND_DRAFT];
    DRAFT_newrecord(4);
    for (uint32_t t = 0; t < 4; t++) {
        DRAFT_record[DRAFT_HUMANAT + t] = 0;
        DRAFT_nicknames[t] = static_cast<uint8_t>(t);
        BYTES_putle16(DRAFT_record + DRAFT_IDSAT + 2 * t, static_cast<uint16_t>(DRAFT_FIRSTID + t));
    }
    if (DRAFT_begin() != 1) return;
    for (uint32_t steps = 0; DRAFT_cpustep() != 0 && steps < 2000; steps++) {}
    DRAFT_finish();
    DRAFT_launch();
}

// The league's first game: marked on the week screen with ENTER and handed
// to CONTROLLERselect with SPACEBAR, where every token stays in the middle,
// so that the computer plays both fantasy teams (which have no art in the
// demo set) on the field.  Back in the front end the game is booked in the
// league's schedule and standings, and the week screen shows again over the
// league's menu.  The run ends by its frame count on the week screen.
TEST_F(FantasyRun, ALeagueGameIsPlayedOnTheFieldByTheComputerAndBooked)
{
    seedgames();
    const std::vector<Key> keys = {
        {"SPACE", "PLAYweek"},                    // PLAY WEEK
        {"RETURN"},                               // the first game
        {"SPACE", "CONTROLLERselect", 100, 2500}, // it slides in
        {"SPACE"},                                // no token on a side
    };
    std::memset(SEAS_record, 0, sizeof SEAS_record);
    std::memset(DRAFT_record, 0, sizeof DRAFT_record);
    EXPECT_EQ(runkeys(keys, GAMEFRAMES, launchdraftedleague), 0);
    EXPECT_EQ(logged("DRAFT FINISHED 192 PICKS"), 1u);
    EXPECT_EQ(logged("FANTASY USER GAME 0 "), 1u);
    EXPECT_EQ(logged("GAME START 6 "), 1u);
    auto end =
        std::find_if(log.begin(), log.end(), [](const std::string& line) { return line.rfind("GAME END ", 0) == 0; });
    ASSERT_NE(end, log.end()) << "the game ended";
    int period = 0, home = 0, visitors = 0;
    ASSERT_EQ(std::sscanf(end->c_str(), "GAME END %d %d-%d", &period, &home, &visitors), 3) << *end;
    EXPECT_EQ(period, 8) << "the clock ran out";
    EXPECT_EQ(logged("FANTASY GAME 0 BOOKED " + std::to_string(home) + "-" + std::to_string(visitors)), 1u);

    // The first game final with its score, and in the standings.
    const uint8_t* game = FANT_slot(0, 0);
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game[SLOT_STATE], SLOT_FINAL);
    EXPECT_EQ(game[SLOT_HOMESCORE], home);
    EXPECT_EQ(game[SLOT_VISITORSCORE], visitors);
    long decisions = 0;
    for (uint32_t t = 0; t < 4; t++) {
        const uint8_t* s = DRAFT_record + DRAFT_STANDINGSAT + 13 * t;
        decisions += s[0] + s[1] + s[2];
    }
    EXPECT_EQ(decisions, 2) << "one game, two teams";
    std::vector<std::string> after;
    for (auto line = end; line != log.end(); ++line)
        if (line->rfind("SCREEN ", 0) == 0) after.push_back(line->substr(7, line->find('\n') - 7));
    EXPECT_EQ(after, std::vector<std::string>{"PLAYweek"});
}

} // namespace
