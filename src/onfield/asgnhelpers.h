// Short helpers the assignment handlers share: an actor's scratch words, the
// arguments of his current entry, the game's random draw and the live-ball
// test. Handler files take the ones they use with `using`.
#pragma once

#include "game/state.h"
#include "onfield/actor.h"
#include "platform/rand.h"

#include <cstdint>

namespace asgn {

inline int32_t& s(ActorRecord* actor, int i)
{
    return actor->scratch[i];
}

inline uint8_t arg(const ActorRecord* actor, int i)
{
    return actor->queue[0].args[i];
}

// RAND_range (n) as a signed value.
inline int32_t rnd(int32_t n)
{
    return static_cast<int32_t>(RAND_range(static_cast<uint32_t>(n)));
}

inline bool balllive()
{
    return (GAME_play.flags & PLAY_BALLLIVE) != 0;
}

} // namespace asgn
