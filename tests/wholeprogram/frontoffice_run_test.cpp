// The front office in the whole program on the demo set: roster mode from
// the main menu, a trade kept in the settings; and from the season's
// week menu a trade between the first two teams of the league (the second
// found with the team-change key), a free agent signed, a player created for
// the team and one released; the season saved through SAVE / LOAD and its
// roster edits read back by the stand-alone reader.
#include "devdata/demoset.h"
#include "devdata/roster_writer.h"
#include "frontend/filekinds.h"
#include "frontend/frontoffice.h"
#include "frontend/week.h"
#include "league/roster.h"
#include "league/stats.h"
#include "support/frontend_walk.h"
#include "support/game_entry.h"
#include "support/program_walk.h"
#include "support/screen_shots.h"
#include "support/support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

using support::GameEntry;
using Key = support::WalkKey;

constexpr uint32_t FRAMES = 4000;
constexpr uint32_t FIRSTKEY = 5000; // the main menu has run the launcher and the week menu settled
constexpr uint32_t BOX = 1000;      // a box's rules and its answer

std::vector<Key> officewalk()
{
    return {
        {"UP"}, // FRONT OFFICE, the week menu's last row
        {"RETURN", "FRONToffice"},
        {"RETURN", "TRADEplayer"},
        {"RETURN"},                    // the first team's first player to give
        {"RSHIFT"},                    // the league's second team
        {"RETURN", nullptr, 100, BOX}, // its first player: "TRADE ~A FOR ~B?"
        {"UP"},                        // YES
        {"RETURN"},                    //
        {"ESCAPE", "FRONToffice"},     //
        {"DOWN"},                      // SIGN PLAYER
        {"RETURN", "SIGNplayer"},      //
        {"RETURN", nullptr, 100, BOX}, // the first free agent: "SIGN PLAYER?"
        {"UP"},                        // YES
        {"RETURN"},                    //
        {"ESCAPE", "FRONToffice"},     //
        {"DOWN"},                      // RELEASE PLAYER
        {"DOWN"},                      // REORDER ROSTER
        {"DOWN"},                      // CREATE PLAYER
        {"RETURN", "CREATEplayer"},    // for the first team
        {"DOWN"},                      // NAME
        {"RETURN"},                    // typed
        {"Z"},                         //
        {"E"},                         //
        {"D"},                         //
        {"RETURN"},                    // kept
        {"SPACE", "CREATEplayer"},     // the ratings
        {"SPACE", nullptr, 100, BOX},  // "CREATE ~A AT AN ANNUAL SALARY OF ~B?"
        {"RETURN", "FRONToffice"},     // SAVE AND EXIT
        {"UP"},                        // REORDER ROSTER
        {"UP"},                        // RELEASE PLAYER
        {"RETURN", "RELEASEplayer"},   //
        {"PGDN"},                      // a later player of the roster
        {"RETURN", nullptr, 100, BOX}, // "RELEASE" / "~A?"
        {"UP"},                        // YES
        {"RETURN"},                    //
        {"ESCAPE", "FRONToffice"},     //
        {"ESCAPE", "WEEK !"},          //
        {"ESCAPE", "MAINmenu"},        // the season's work closed
        {"DOWN"},                      // SAVE / LOAD
        {"RETURN", "GAMEinfo"},        // FILE TYPE: ALL
        {"LEFT"},                      // REPLAY ... SEASON
        {"LEFT"},
        {"LEFT"},
        {"LEFT"},
        {"LEFT"},
        {"LEFT"},
        {"DOWN"},                                         // SAVE NEW
        {"RETURN", nullptr, 100, support::WALK_LOADTIME}, // "SEASON" / "SAVED CORRECTLY."
        {"RETURN"},                                       // OK
        {"ESCAPE", "MAINmenu"},
        {"ESCAPE"}, // "QUIT THE GAME?"
        {"DOWN"},   // YES
        {"RETURN"}, // the program ends
    };
}

std::string walkinput(const std::vector<Key>& keys)
{
    return support::walk_keyboard(FIRSTKEY, keys);
}

// The reader's lines by their first two words.
std::map<std::string, std::vector<long>> readwithpython(const char* script, const std::filesystem::path& file)
{
    std::map<std::string, std::vector<long>> lines;
    std::filesystem::path tool = std::filesystem::path(PIGSKIN_SOURCE_DIR) / "tests" / "tools" / script;
    std::string command = "python3 '" + tool.string() + "' '" + file.string() + "'";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return lines;
    char buffer[2048];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) {
        std::istringstream in(buffer);
        std::string what, which;
        in >> what >> which;
        long v;
        std::vector<long> values;
        while (in >> v)
            values.push_back(v);
        lines[what + " " + which] = values;
    }
    pclose(pipe);
    return lines;
}

class FrontOfficeRun : public GameEntry {
protected:
    // The one file of the program folder whose extension begins so, or empty.
    std::filesystem::path savedfile(const char* extension) const
    {
        std::vector<std::filesystem::path> files;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(programfolder))
            if (entry.path().extension().string().rfind(extension, 0) == 0) files.push_back(entry.path());
        EXPECT_EQ(files.size(), 1u) << extension;
        return files.size() == 1 ? files[0] : std::filesystem::path();
    }
};

void rostermode()
{
    FO_launch(1);
}

// Roster mode, reached from the main menu: CUSTOM TEAMS offered, the first
// players of the first two teams traded with no season (no deadline, played
// or injury rules), and the menus left back to the main menu.  (First in the
// file: the menu's remembered item is still TRADE PLAYER.)
TEST_F(FrontOfficeRun, RosterModeTradesFromTheMainMenuWithNoSeason)
{
    std::vector<Key> keys = {
        {"RETURN", "TRADEplayer"},     //
        {"RETURN"},                    // the first team's first player to give
        {"RSHIFT"},                    // the second team
        {"RETURN", nullptr, 100, BOX}, // its first player: "TRADE ~A FOR ~B?"
        {"UP"},                        // YES
        {"RETURN"},                    //
        {"ESCAPE", "FRONToffice"},     //
        {"ESCAPE", "MAINmenu"},        // the edits written back
        {"ESCAPE"},                    // "QUIT THE GAME?"
        {"DOWN"},                      // YES
        {"RETURN"},                    // the program ends
    };
    script(walkinput(keys));
    EXPECT_EQ(launch(FRAMES, rostermode), 0);
    std::vector<std::string> expected = {"MAINmenu", "FRONToffice"};
    for (const Key& key : keys)
        if (key.enters) expected.push_back(key.enters);
    EXPECT_EQ(screenlines(), expected);
    EXPECT_EQ(FO_rostermode, 1);
    EXPECT_TRUE(FO_itemenabled(FO_CUSTOMTEAMS));

    // The edits reach the settings file the program's end writes: the two
    // first players on each other's rows, with their positions.
    std::filesystem::path settings = set / "save" / FE_SETTINGSNAME;
    ASSERT_TRUE(std::filesystem::exists(settings)) << "the settings file written at the end";
    auto rost = readwithpython("rosteredits.py", settings);
    if (rost.empty()) GTEST_SKIP() << "python3 cannot run the reader";
    EXPECT_EQ(rost.count("error no"), 0u);
    devdata::RosterArchive league = devdata::demo_league();
    ASSERT_EQ(rost["row 0"].size(), ROSTER_SLOTS);
    ASSERT_EQ(rost["row 1"].size(), ROSTER_SLOTS);
    EXPECT_EQ(rost["row 0"][0], league.teams[1].keys[0]);
    EXPECT_EQ(rost["row 1"][0], league.teams[0].keys[0]);
    EXPECT_EQ(rost["positions 1"][0], league.players[league.teams[0].keys[0]].position & PLAYER_POSITIONMASK);
}

// TRADEplayer's frame in its second stage: the first team's player to give
// chosen, the second team shown for the player to take.
std::vector<support::ScreenShot> shots;

void launchandwatch()
{
    shots = {{"TRADEplayer", 10, [] {
                  const TradeState& trade = TRADE_current();
                  return trade.stage == 1 && trade.team[1] != trade.team[0];
              }}};
    support::screenshotswatch(&shots);
    SEAS_launch();
}

TEST_F(FrontOfficeRun, ATradeASigningACreatedAndAReleasedPlayerReachTheSavedSeason)
{
    std::vector<Key> keys = officewalk();
    script(walkinput(keys));
    EXPECT_EQ(launch(FRAMES, launchandwatch), 0);
    support::screenshots = nullptr;
    support::expectshot(std::filesystem::path(__FILE__).parent_path() / "golden", shots[0], "trade_player");
    std::vector<std::string> expected = {"MAINmenu", "WEEK !"};
    for (const Key& key : keys)
        if (key.enters) expected.push_back(key.enters);
    EXPECT_EQ(screenlines(), expected);

    std::filesystem::path season = savedfile(".SEA0");
    ASSERT_FALSE(season.empty()) << "the season saved";
    auto rost = readwithpython("rosteredits.py", season);
    auto stat = readwithpython("statchunk.py", season);
    if (rost.empty()) GTEST_SKIP() << "python3 cannot run the readers";
    EXPECT_EQ(rost.count("error no"), 0u);
    EXPECT_EQ(stat.count("error no"), 0u);
    EXPECT_EQ(stat.count("marker " + std::to_string(STAT_BUILTMARKER)), 1u);

    devdata::RosterArchive league = devdata::demo_league();
    const std::vector<long>& first = rost["row 0"];
    const std::vector<long>& second = rost["row 1"];
    ASSERT_EQ(first.size(), ROSTER_SLOTS);
    ASSERT_EQ(second.size(), ROSTER_SLOTS);
    // The two first players changed teams and positions with them.
    EXPECT_EQ(first[0], league.teams[1].keys[0]);
    EXPECT_EQ(second[0], league.teams[0].keys[0]);
    EXPECT_EQ(rost["positions 1"][0], league.players[league.teams[0].keys[0]].position & PLAYER_POSITIONMASK);
    // The first free agent signed onto the first team and off the list; the
    // created player after him; the released player last on the list.
    long signedkey = static_cast<long>(league.firstfreeagent);
    std::vector<long> onteam(first.begin(), first.end());
    std::vector<long> before(league.teams[0].keys.begin(), league.teams[0].keys.end());
    before.push_back(league.teams[1].keys[0]);
    EXPECT_NE(std::find(onteam.begin(), onteam.end(), signedkey), onteam.end());
    EXPECT_NE(std::find(onteam.begin(), onteam.end(), long{ROSTER_CREATEDKEY}), onteam.end());
    ASSERT_EQ(rost["created 0"].size(), 4u);
    EXPECT_EQ(rost["created 0"][3], 3) << "the typed name's length";
    bool listed = false;
    for (const auto& [words, values] : rost)
        if (words.rfind("free ", 0) == 0) {
            listed = true;
            EXPECT_EQ(std::find(values.begin(), values.end(), signedkey), values.end());
            ASSERT_FALSE(values.empty());
            long released = values.back();
            EXPECT_EQ(std::find(onteam.begin(), onteam.end(), released), onteam.end());
            EXPECT_NE(std::find(before.begin(), before.end(), released), before.end()) << "a player of the team";
        }
    EXPECT_TRUE(listed);
}

} // namespace
