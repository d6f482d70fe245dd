// The SUBSTITUTIONS screen in the whole program on the demo set, pushed over
// the main menu as the profile screens open it: the first item switches
// between AUTO and MANUAL, only MANUAL opens the other items, GLOBAL
// OFFENSE and OFFENSE open their screens and come back, and AUTO closes the
// items again.
#include "game/state.h"
#include "game/subs.h"
#include "game/subsint.h"
#include "support/game_entry.h"
#include "support/program_walk.h"

#include <gtest/gtest.h>

namespace {

using support::GameEntry;
using support::WalkKey;

constexpr uint32_t FRAMES = 1200;

const WalkKey KEYS[] = {
    {"LEFT"}, // MANUAL
    {"DOWN"},
    {"RETURN", "GLOBALoffense", 100, support::WALK_SCREENGAP},
    {"ESCAPE", "SUBSTITUTIONS", 100, support::WALK_SCREENGAP},
    {"DOWN"}, // the menu opens again on its first item
    {"DOWN"},
    {"DOWN"},
    {"RETURN", "OFFENSIVE subs", 100, support::WALK_SCREENGAP},
    {"ESCAPE", "SUBSTITUTIONS", 100, support::WALK_SCREENGAP},
    {"RIGHT"}, // AUTO (the menu opens on its first item again)
};

TEST_F(GameEntry, SubstitutionsSwitchToManualAndOpenTheirScreens)
{
    script(support::walk_script("device keyboard keyboard\n", KEYS, std::size(KEYS)));
    EXPECT_EQ(screen(FRAMES, &SUBS_screen, [] { GAME_state.lineupsource[0] = 1; }), 0);
    std::vector<std::string> screens;
    for (const std::string& line : log)
        if (line.rfind("SCREEN ", 0) == 0) screens.push_back(line.substr(7, line.find('\n') - 7));
    std::vector<std::string> expected = {"MAINmenu", "SUBSTITUTIONS"};
    for (const WalkKey& key : KEYS)
        if (key.enters) expected.emplace_back(key.enters);
    EXPECT_EQ(screens, expected);
    // MANUAL let the cursor reach the other items; AUTO again closes them.
    EXPECT_EQ(SUBS_isauto(0), 1);
    EXPECT_EQ(SUBS_itemenabled(0), 1);
    for (int32_t item = 1; item < 6; ++item)
        EXPECT_EQ(SUBS_itemenabled(item), 0) << "AUTO: item " << item;
}

} // namespace
