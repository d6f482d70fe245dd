// pigskinsw's answers to what the shared game code asks of a player figure:
// its dress from the shared look record, the joint routines' scale (a
// quarter of the figure's scale, then its stretch), whether it was on the
// screen, the game's uniform set-up handed to this program's loader, and the
// settings this program's figures do not have (dirt shades, uniform
// palettes, breath particles).
#include "graphics/object.h"
#include "scene/uniform.h"
#include "softbuild/uniform.h"

int32_t UNI_particles = 0;

namespace {

const SoftUniformCharacter* UNI_character(const DisplayObject* object)
{
    return static_cast<const SoftUniformCharacter*>(object->instance);
}

} // namespace

// The scene set-up's call: the sides' teams and uniform words, the officials'
// set with words 0 and 1.
void UNI_loaduniforms(ArchiveHandle models, const uint8_t*, const int32_t teams[UNI_KINDS],
                      const uint8_t variants[UNI_KINDS])
{
    const uint16_t sides[SWUNI_KINDS] = {uint16_t(teams[0]), uint16_t(teams[1]), 0, 0};
    const uint16_t flags[SWUNI_KINDS] = {variants[0], variants[1], variants[2], variants[3]};
    UNI_loaduniforms(models, sides, flags);
}

// A side's team changed (a replay file's teams): this program's side reload.
void UNI_reloadteam(int32_t kind, int32_t team, uint8_t variant)
{
    if (kind < 0 || kind >= int32_t(SWUNI_KINDS) || team < 0) return;
    UNI_reloadside(kind, uint16_t(team), variant);
}

// Figures are drawn in the kind textures' own colours: no uniform palettes.
PaletteHandle UNI_cleanpalette(int32_t, int32_t)
{
    return -1;
}

JointScale UNI_jointscale(const DisplayObject* character)
{
    const SoftUniformCharacter* f = UNI_character(character);
    return {static_cast<int32_t>(int64_t{f->scale} * 0x4000 >> 16), {f->stretchx, f->stretchy, f->stretchz}};
}

// The shared look becomes this program's appearance: the same name, variant,
// kind and number, the size as the height in inches (72 normal).
void UNI_dressplayer(DisplayObject* character, const UniformLook* look)
{
    const AppearanceRecord record = {look->name, look->variant, look->kind, look->size, 0, look->number};
    UNI_setappearance(character, &record);
}

// Uniforms keep one shade here: dirt is neither kept nor drawn.
void UNI_setdirt(DisplayObject*, float) {}

void UNI_setdirtbyte(DisplayObject*, uint8_t) {}

float UNI_getdirt(const DisplayObject*)
{
    return 0.0f;
}

int32_t UNI_scale(const DisplayObject* character)
{
    return UNI_character(character)->head.scale;
}

uint32_t UNI_wasdrawn(const DisplayObject* character)
{
    return UNI_character(character)->onscreen;
}

void UNI_setparticles(int32_t flag)
{
    UNI_particles = flag;
}
