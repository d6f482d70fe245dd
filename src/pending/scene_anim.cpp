// Placeholder until the paired animations are built: no paired tackle fits,
// and the game's stadium is a plain one (footing 1.0, no flags).
#include "graphics/object.h"
#include "pending/trace.h"
#include "scene/anim.h"
#include "scene/pair.h"
#include "scene/stadium.h"

int32_t ANIM_celebrationready(int32_t kind)
{
    PENDING_note("ANIM_celebrationready(%d)", kind);
    return 1;
}

void PAIR_createscratch(DisplayLayer*)
{
    PENDING_note("PAIR_createscratch");
}

int32_t PAIR_choosetackle(ActorRecord*, ActorRecord*)
{
    return -1;
}

int32_t PAIR_starttackle(ActorRecord*, ActorRecord*, int32_t index)
{
    PENDING_note("PAIR_starttackle(%d)", index);
    return 0;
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
