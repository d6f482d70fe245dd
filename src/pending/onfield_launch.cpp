// Placeholder until the kick launches are built: each is noted and sends the
// ball on a plain flight (a punt 40 yards, a place kick 30 yards at the goal
// posts, a kickoff 50 yards toward -y) so the kicking plays run on.
#include "game/state.h"
#include "graphics/object.h"
#include "onfield/ball.h"
#include "onfield/launch.h"
#include "onfield/phys.h"
#include "onfield/play.h"
#include "pending/trace.h"

namespace {

constexpr int32_t YARD = 0x100000;

void fly(FieldVector offset, int32_t speed)
{
    BALL_aim(offset, speed);
    if (ONF_play.ball != nullptr) PHYS_predictlanding(ONF_play.ball, &ONF_play.landing);
}

} // namespace

void LAUNCH_punt(ActorRecord*)
{
    PENDING_note("LAUNCH_punt");
    bool back = (GAME_play.flags & PLAY_FREEKICK) != 0;
    fly({0, (back ? -40 : 40) * YARD}, 250);
}

void LAUNCH_fieldgoal(ActorRecord*)
{
    PENDING_note("LAUNCH_fieldgoal");
    fly({0, 65 * YARD - (ONF_play.ball != nullptr ? ONF_play.ball->y : 0)}, 250);
}

void LAUNCH_kickoff(ActorRecord*, int32_t kind)
{
    PENDING_note("LAUNCH_kickoff %d", kind);
    fly({0, -50 * YARD}, 250);
}
