// The SUBSTITUTIONS screen in the whole program on the demo set, pushed over
// the main menu with the profile screens' scene under it, as they open it:
// the first item switches
// between AUTO and MANUAL, only MANUAL opens the other items, GLOBAL
// OFFENSE and OFFENSE open their screens and come back, and AUTO closes the
// items again.  The option lists draw each item's choice beside its label
// (SUBSTITUTIONS' mode, GLOBALoffense's position); the formation list, whose
// groups drop their formations down from the label, has one column.
#include "frontend/profilescreens.h"
#include "game/state.h"
#include "game/subs.h"
#include "game/subsint.h"
#include "support/game_entry.h"
#include "support/menu_columns.h"
#include "support/profiles.h"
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
    {"RIGHT"}, // HB
    {"ESCAPE", "SUBSTITUTIONS", 100, support::WALK_SCREENGAP},
    {"DOWN"}, // the menu opens again on its first item
    {"DOWN"},
    {"DOWN"},
    {"RETURN", "OFFENSIVE subs", 100, support::WALK_SCREENGAP},
    {"ESCAPE", "SUBSTITUTIONS", 100, support::WALK_SCREENGAP},
    {"RIGHT"}, // AUTO (the menu opens on its first item again)
    {"ESCAPE", "MAINmenu", 100, support::WALK_SCREENGAP},
};

// The profile screens' scene (the profile's team and its books) while
// SUBSTITUTIONS and its screens run, as PROFILEoptions keeps it, taken down
// again once the main menu is back.
void profilescene(Task*)
{
    const bool built = FE_sceneflags & FE_SCENEBUILT;
    if (SCREEN_current() == &SUBS_screen && !built) {
        PROF_select(0);
        FE_scenebuild(0);
    } else if (SCREEN_current() == &FE_mainmenuscreen && built) {
        PROF_deselect();
        FE_scenetear(1);
    }
}

TEST_F(GameEntry, SubstitutionsSwitchToManualAndOpenTheirScreens)
{
    script(support::walk_script("device keyboard keyboard\n", KEYS, std::size(KEYS)));
    std::vector<support::MenuWatch> menus = {{"SUBSTITUTIONS"}, {"GLOBALoffense"}, {"OFFENSIVE subs"}};
    EXPECT_EQ(screen(FRAMES, &SUBS_screen,
                     [&menus] {
                         GAME_state.lineupsource[0] = 1;
                         support::make_profiles({"SUBS"});
                         TASK_add(profilescene, 1, 0);
                         support::menuwatch(&menus);
                     }),
              0);
    support::menuwatches = nullptr;
    EXPECT_FALSE(FE_sceneflags & FE_SCENEBUILT);
    PROF_resetstore();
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

    struct Case {
        const char* title;
        int32_t columns;
        std::vector<std::vector<std::string>> shown; // the choice column, look by look
    };
    const Case cases[] = {
        {"SUBSTITUTIONS",
         2,
         {{"AUTO", "", "", "", "", ""}, {"MANUAL", "", "", "", "", ""}, {"AUTO", "", "", "", "", ""}}},
        {"GLOBALoffense", 2, {{"QB"}, {"HB"}}},
        {"OFFENSIVE subs", 1, {{"", ""}}}, // formations drop down from the label
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        const support::MenuWatch& watch = menus[i];
        ASSERT_FALSE(watch.looks.empty()) << c.title << " was not seen";
        std::vector<std::vector<std::string>> shown;
        for (const support::MenuColumns& look : watch.looks) {
            EXPECT_EQ(look.columns, c.columns) << c.title;
            if (c.columns == 2) EXPECT_EQ(look.shown, look.choices) << c.title;
            shown.push_back(look.shown);
        }
        EXPECT_EQ(shown, c.shown) << c.title;
    }
    EXPECT_EQ(menus[2].looks[0].labels, (std::vector<std::string>{"PRO", "SPECIAL"})) << "the demo offence's groups";
}

} // namespace
