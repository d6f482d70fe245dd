// What the line-play files share: the play-state tests, the geometry of a
// pair and the reference point the matching measures from.
#pragma once

#include "game/state.h"
#include "onfield/actor.h"
#include "onfield/line.h"
#include "onfield/phys.h"
#include "platform/framestate.h"
#include "platform/rand.h"

#include <cstdint>

namespace line {

constexpr int32_t YARD = 0x100000;

inline int32_t rnd(int32_t n)
{
    return static_cast<int32_t>(RAND_range(static_cast<uint32_t>(n)));
}
inline int32_t ticks()
{
    return VIEW_frameticks;
}
inline int32_t absolute(int32_t v)
{
    return v < 0 ? -v : v;
}
// The size of the turn between two headings, 0..2048.
inline int32_t turn(int32_t a, int32_t b)
{
    return absolute(ANGLE_fold(a, b));
}

inline bool flag(uint32_t bits)
{
    return (GAME_play.flags & bits) != 0;
}
inline bool passplay()
{
    return flag(PLAY_PASSPLAY);
}
inline bool kickplay()
{
    return flag(PLAY_KICKPLAY);
}
// Past the line of scrimmage; the kicks set the same bit.
inline bool pastline()
{
    return flag(PLAY_CROSSEDLINE);
}
inline bool hasdown()
{
    return GAME_play.down != -1;
}
inline bool mirrored()
{
    return flag(PLAY_TURNOVER);
}
inline bool balllive()
{
    return flag(PLAY_BALLLIVE);
}
inline bool handoffplay()
{
    return BLOCK_state.handoff != 0;
}

inline FieldVector at(const ActorRecord* actor)
{
    return {actor->figure->x, actor->figure->y};
}
inline FieldVector between(FieldVector from, FieldVector to)
{
    return {to.x - from.x, to.y - from.y};
}
inline int32_t anglefrom(const ActorRecord* from, const ActorRecord* to)
{
    return PHYS_vectorangle(between(at(from), at(to)));
}
inline int32_t distance(const ActorRecord* a, const ActorRecord* b)
{
    return PHYS_vectorlength(between(at(a), at(b)));
}
inline uint8_t front(const ActorRecord* actor)
{
    return actor->queue[0].opcode;
}
inline int32_t naturalposition(const ActorRecord* actor)
{
    return actor->ownposition & 0x3F;
}
inline bool upright(const ActorRecord* actor)
{
    return actor->reachbottom != 0;
}

// The point the matching (scoring false) or the match score (true) measures from.
FieldVector reference(bool scoring);

} // namespace line
