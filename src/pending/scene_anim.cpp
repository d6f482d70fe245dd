// Placeholder until player figures, sprite figures, models and the paired
// animations are built: a figure's heading and a model's angles are kept in
// its instance, a move of a character's root leaves it where it is, the root
// offset of a pose is zero, and the game's stadium is a plain one (footing
// 1.0, no flags).
#include "graphics/object.h"
#include "pending/trace.h"
#include "scene/anim.h"
#include "scene/pair.h"
#include "scene/stadium.h"
#include "scene/uni.h"

namespace {
struct SpriteHeading {
    int32_t heading;
};
struct ModelAngles {
    uint16_t angles[3];
};
} // namespace

FixVec UNI_figureoffset(DisplayObject* character, const FixVec*)
{
    return {character->x, character->y, character->z};
}

FixVec UNI_rootoffset(DisplayObject*)
{
    return {0, 0, 0};
}

int32_t FIG_getheading(const DisplayObject* sprite)
{
    return sprite->instance != nullptr ? static_cast<const SpriteHeading*>(sprite->instance)->heading : 0;
}

void FIG_setheading(DisplayObject* sprite, int32_t angle)
{
    if (sprite->instance != nullptr) static_cast<SpriteHeading*>(sprite->instance)->heading = angle & 0xFFF;
}

void MODEL_getangles(const DisplayObject* model, uint16_t out[3])
{
    const auto* held = static_cast<const ModelAngles*>(model->instance);
    for (int i = 0; i < 3; ++i)
        out[i] = held != nullptr ? held->angles[i] : 0;
}

void MODEL_setangles(DisplayObject* model, const uint16_t in[3])
{
    auto* held = static_cast<ModelAngles*>(model->instance);
    if (held == nullptr) return;
    for (int i = 0; i < 3; ++i)
        held->angles[i] = in[i] & 0xFFF;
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
