// The pause run in the whole program on the demo set: a pause key pressed
// during a game opens "PAUSED - player" over the frozen field, SPACEBAR
// resumes (the key still down may pause again), and play goes on with everything the run took down put back.
#include "game/fieldtext.h"
#include "game/pause.h"
#include "game/state.h"
#include "support/game_entry.h"

#include <gtest/gtest.h>

namespace {

using support::GameEntry;

constexpr uint32_t FRAMES = 400;

TEST_F(GameEntry, APauseKeyOpensThePauseBoxAndSpacebarResumes)
{
    // ESC (the field's pause key) once the game runs, SPACEBAR in the box.
    script("device keyboard keyboard\n"
           "3000 keyboard down ESCAPE\n3100 keyboard up ESCAPE\n"
           "4000 keyboard down SPACE\n4100 keyboard up SPACE\n");
    std::vector<uint8_t> image = devdata::demo_savedgame();
    image[0] = 1;
    EXPECT_EQ(resume(FRAMES, image), 0);
    EXPECT_EQ(logged("GAME START 8 resume 1"), 1u);
    EXPECT_GE(logged("SCREEN PAUSED - player"), 1u);
    EXPECT_EQ(logged("OUTSIDE ITS SET"), 0u) << "the paused scene draws its prims";
    EXPECT_EQ(logged("GAME END 1 "), 1u) << "play went on to the run's end";
    EXPECT_EQ(PAUSE_state.menuup, 0);
    EXPECT_EQ(PAUSE_state.iconsremoved, 0);
    EXPECT_EQ(PAUSE_state.timeoutside, PAUSE_NOTIMEOUT);
}

} // namespace
