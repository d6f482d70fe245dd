// Giving a player to a human controller and back, and the automatic switch
// to a new carrier while no controller is in the game.
#include "game/state.h"
#include "onfield/user.h"
#include "onfield_fixture.h"

namespace {

using onfieldtest::FieldTest;

uint16_t resumed(ActorRecord* actor)
{
    actor->scratch[7] = 99;
    return 0;
}

TEST_F(FieldTest, ATakenControllerLeavesItsFormerPlayerToTheComputer)
{
    rig->setup(onfieldtest::basic_config());
    ActorRecord* first = offence(3);
    ActorRecord* second = offence(4);
    EXPECT_EQ(USER_takecontrol(first, 2), 2);
    EXPECT_EQ(first->controller, 66);
    EXPECT_EQ(ACT_controlled[2], first);
    first->flags |= ACTF_HUMANSUSPENDED;
    first->handlers.resume = resumed;
    second->holdticks = 9;
    EXPECT_EQ(USER_takecontrol(second, 2), 2);
    EXPECT_EQ(first->controller, 0);
    EXPECT_EQ(first->flags & ACTF_HUMANSUSPENDED, 0);
    EXPECT_EQ(first->scratch[7], 99);
    EXPECT_EQ(second->controller, 66);
    EXPECT_EQ(second->holdticks, 0);
    EXPECT_EQ(ACT_controlled[2], second);
    EXPECT_EQ(USER_takecontrol(second, 8), 0) << "controllers 0..7 only";

    USER_releasecontrol(second);
    EXPECT_EQ(second->controller, 0);
    USER_releasecontrol(nullptr);

    // No controller is in the game yet: the new carrier stays the computer's.
    GAME_play.flags |= PLAY_HUMANOFFENCE;
    USER_autoswitch(first);
    EXPECT_EQ(first->controller, 0);
}

} // namespace
