// A key held from the front end into a game, in the whole program on the
// demo set (the test-only game entry): SPACE, which starts the demo game from
// CONTROLLER SELECT and is the field's pause key too, stays down through the
// game's start and its first field task, each of which sets the field's
// press-only mask; held, it opens no pause box.  Let go and pressed again, it
// opens the box as any press does.
#include "game/pause.h"
#include "host/inputscript.h"
#include "platform/task.h"
#include "support/game_entry.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

namespace {

using support::GameEntry;

constexpr uint32_t FRAMES = 500;
// The game's own times (ms) of the release and of the press after it: the
// release after the game's first field task, which comes in its first
// ticks, and before the first play call's windows have slid in (while they
// are up the pause button is not press-only: held, it pauses).
constexpr uint32_t RELEASEAT = 1000, PRESSAT = 2000;
constexpr size_t NONE = ~size_t{0};

// The script's events not played yet when the pause box first came up.
size_t leftatpause = NONE;

void watchpause(Task*)
{
    if (PAUSE_state.menuup != 0 && leftatpause == NONE) leftatpause = HOST_inputscriptpending();
}

TEST_F(GameEntry, AKeyHeldFromTheFrontEndIntoTheGameIsNoPauseUntilPressedAgain)
{
    seedgames();
    // SPACE on MAINmenu; on CONTROLLERselect LEFT (the keyboard to the home
    // side), then SPACE, which starts the game and stays down; the rest is
    // timed by the game's clock.
    script("device keyboard keyboard\ndevice mouse mouse\n"
           "2500 keyboard down SPACE\n2600 keyboard up SPACE\n"
           "5000 keyboard down LEFT\n5100 keyboard up LEFT\n"
           "6000 keyboard down SPACE\n"
           "game " +
           std::to_string(RELEASEAT) + " keyboard up SPACE\ngame " + std::to_string(PRESSAT) +
           " keyboard down SPACE\ngame " + std::to_string(PRESSAT + 100) + " keyboard up SPACE\n");
    leftatpause = NONE;
    const support::OnBallMade watching([] { TASK_add(watchpause, 1, 0); });
    ASSERT_EQ(frontend(FRAMES), 0);
    EXPECT_EQ(logged("GAME START 8 resume 1"), 1u);
    EXPECT_EQ(screenlines(), (std::vector<std::string>{"MAINmenu", "CONTROLLERselect", "PAUSED - player x"}));
    // The box came with the press after the release: of the script's events
    // only that press's release, if any, was still to come.
    EXPECT_LE(leftatpause, 1u) << "the held key opened the box";
}

} // namespace
