// Placeholder until animation, player figures and the paired animations are
// built: every clip starts at once (nothing is drawn), a character's heading
// is kept in its instance, the look-at block in the actor only counts down,
// and the game's stadium is a plain one (footing 1.0, no flags).
#include "onfield/actor.h"
#include "pending/trace.h"
#include "platform/framestate.h"
#include "scene/anim.h"
#include "scene/pair.h"
#include "scene/stadium.h"

struct AnimState {
    int32_t heading;
};

AnimState* ANIM_characterstate(DisplayObject* character)
{
    return static_cast<AnimState*>(character->instance);
}

int32_t ANIM_play(DisplayObject*, int32_t, const AnimContext*)
{
    return 1;
}

void ANIM_playdirect(DisplayObject*, int32_t) {}

int32_t ANIM_getheading(const AnimState* state)
{
    return state != nullptr ? state->heading : 0;
}

void ANIM_setheading(AnimState* state, int32_t angle)
{
    if (state != nullptr) state->heading = angle & 0xFFF;
}

void ANIM_setspeed(DisplayObject*, int32_t) {}

void ANIM_lookatupdate(ActorRecord* actor)
{
    LookAtState& lookat = actor->lookat;
    if (lookat.chain == nullptr || lookat.remaining == 0x7FFF) return;
    lookat.remaining = static_cast<int16_t>(lookat.remaining - VIEW_frameticks);
    if (lookat.remaining <= 0) lookat = {};
}

void ANIM_lookatdetach(ActorRecord* actor)
{
    actor->lookat = {};
}

void ANIM_lookatclear(ActorRecord* actor)
{
    actor->lookat = {};
}

void UNI_setdirt(DisplayObject*, float) {}

int32_t ANIM_celebrationready(int32_t kind)
{
    PENDING_note("ANIM_celebrationready(%d)", kind);
    return 1;
}

void PAIR_createscratch(DisplayLayer*)
{
    PENDING_note("PAIR_createscratch");
}

void PAIR_freescratch()
{
    PENDING_note("PAIR_freescratch");
}

const StadiumRecord* SCENE_stadiumrow()
{
    static const StadiumRecord PLAIN = {0, 0x10000};
    return &PLAIN;
}
