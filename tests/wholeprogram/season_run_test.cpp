// A season in the whole program on the demo set: the test-only entry starts
// it from the main menu, the game list simulates the regular season through
// week 16 and each playoff week and the all-star game in turn, the season's
// end declines the restart, the week menu closes the season's work and the
// season is saved through SAVE / LOAD.
#include "frontend/week.h"
#include "league/season.h"
#include "support/frontend_walk.h"
#include "support/game_entry.h"
#include "support/program_walk.h"
#include "support/support.h"

#include <filesystem>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using support::GameEntry;
using Key = support::WalkKey;

constexpr uint32_t FRAMES = 6000;
constexpr uint32_t FIRSTKEY = 5000; // the main menu has run the launcher and the week menu settled
constexpr uint32_t SIMULATION = 2500;

// SAVE / LOAD, the season kind, a new file, its box answered, back.
void savekeys(std::vector<Key>& keys)
{
    keys.push_back({"DOWN"});               // SAVE / LOAD
    keys.push_back({"RETURN", "GAMEinfo"}); // FILE TYPE: ALL
    for (int n = 0; n < 6; n++)
        keys.push_back({"LEFT"});                                     // REPLAY ... SEASON
    keys.push_back({"DOWN"});                                         // SAVE NEW
    keys.push_back({"RETURN", nullptr, 100, support::WALK_LOADTIME}); // "SEASON" / "SAVED CORRECTLY."
    keys.push_back({"RETURN"});                                       // OK
    keys.push_back({"ESCAPE", "MAINmenu"});
}

std::vector<Key> seasonwalk()
{
    std::vector<Key> keys = {
        {"SPACE", "PLAYweek"},                // the week menu's SPACEBAR
        {"LEFT"},                             // week 0 wraps to week 16
        {"SPACE", nullptr, 100, 1000},        // "SIMULATE ALL GAMES THROUGH" ...
        {"UP"},                               // YES
        {"RETURN", nullptr, 100, SIMULATION}, // weeks 0-16
    };
    for (int week = 17; week <= 21; week++) {
        keys.push_back({"RIGHT"});                            // the new current week
        keys.push_back({"SPACE", nullptr, 100, 1000});        // "SIMULATE ALL GAMES?"
        keys.push_back({"UP"});                               // YES
        keys.push_back({"RETURN", nullptr, 100, SIMULATION}); // the round
    }
    keys.push_back({"SPACE", nullptr, 100, 1000}); // "RESTART THE SEASON" / "WITH NEW SCHEDULES?"
    keys.push_back({"RETURN", "KELDA bowl"});      // NO, and back to the week menu
    keys.push_back({"ESCAPE", "MAINmenu"});        // the season's work closed
    savekeys(keys);
    keys.push_back({"ESCAPE"}); // "QUIT THE GAME?"
    keys.push_back({"DOWN"});   // YES
    keys.push_back({"RETURN"}); // the program ends
    return keys;
}

std::string walkinput(const std::vector<Key>& keys)
{
    std::string text = "device keyboard keyboard\n";
    uint32_t at = FIRSTKEY;
    for (const Key& key : keys) {
        text += std::to_string(at) + " keyboard down " + key.name + "\n";
        text += std::to_string(at + key.hold) + " keyboard up " + key.name + "\n";
        at += key.after ? key.after : key.enters ? support::WALK_SCREENGAP : support::WALK_KEYGAP;
    }
    return text;
}

class SeasonRun : public GameEntry {};

TEST_F(SeasonRun, AWholeSeasonIsSimulatedFromTheWeekMenuToTheAllStarGame)
{
    std::vector<Key> keys = seasonwalk();
    script(walkinput(keys));
    EXPECT_EQ(launch(FRAMES, SEAS_launch), 0);
    std::vector<std::string> screens;
    for (const std::string& line : log)
        if (line.rfind("SCREEN ", 0) == 0) screens.push_back(line.substr(7, line.find('\n') - 7));
    std::vector<std::string> expected = {"MAINmenu", "WEEK !"};
    for (const Key& key : keys)
        if (key.enters) expected.push_back(key.enters);
    EXPECT_EQ(screens, expected);
    for (int week = 0; week <= 21; week++)
        EXPECT_EQ(logged("SEASON WEEK " + std::to_string(week) + " "), 1u) << week;
    EXPECT_EQ(logged("SEASON CHAMPION"), 1u);
    EXPECT_EQ(SEAS_week(), SEAS_LASTWEEK);
    const uint8_t* allstar = SEAS_weekslot(SEAS_LASTWEEK, 0);
    EXPECT_EQ(allstar[SLOT_HOME], 95);
    EXPECT_EQ(allstar[SLOT_VISITORS], 94);
    EXPECT_EQ(allstar[SLOT_STATE] & 0x0F, SLOT_FINAL);
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(programfolder))
        if (entry.path().extension() == ".SEA0") files.push_back(entry.path());
    ASSERT_EQ(files.size(), 1u) << "the season saved";
    EXPECT_GT(support::read_file(files[0]).size(), 0u);
}

} // namespace
