// The figure pigskinsw draws with its polygons and the ball among them: the
// replay's ball carrier while a replay plays, else the ball carrier, else
// the last one.  The figure draw asks through UNI_focus, defined here with
// its answer so that the answer is part of every program that draws figures.
#include "game/replay.h"
#include "onfield/records/play.h"
#include "softbuild/uniform.h"

namespace {

UniformFocus SW_focus()
{
    const ActorRecord* actor = nullptr;
    if (REPLAY_isactive())
        actor = REPLAY_focusactor();
    else
        actor = ONF_play.carrier ? ONF_play.carrier : ONF_play.lastcarrier;
    return {actor, ONF_play.ball};
}

} // namespace

UniformFocus (*UNI_focus)() = SW_focus;
