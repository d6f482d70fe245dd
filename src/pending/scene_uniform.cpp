// Placeholder until the player figures are built: the offset is added to the
// figure's position unturned and unscaled, a pose has no root offset, and
// every figure counts as drawn.
#include "graphics/object.h"
#include "pending/trace.h"
#include "scene/uniform.h"

void UNI_figureoffset(DisplayObject* character, FixVec* vector)
{
    PENDING_note("UNI_figureoffset(%d,%d,%d)", vector->x, vector->y, vector->z);
    vector->x = static_cast<int32_t>(static_cast<uint32_t>(character->x) + (static_cast<uint32_t>(vector->x) << 12));
    vector->y = static_cast<int32_t>(static_cast<uint32_t>(character->y) + (static_cast<uint32_t>(vector->y) << 12));
    vector->z = static_cast<int32_t>(static_cast<uint32_t>(character->z) + (static_cast<uint32_t>(vector->z) << 12));
}

FixVec UNI_rootoffset(DisplayObject*)
{
    return {0, 0, 0};
}

// Until the player figures draw, every figure counts as drawn.
uint32_t UNI_wasdrawn(const DisplayObject*)
{
    return 1;
}

// Until the uniforms are built: the set-up and its end are noted, the
// options kept nowhere, a joint stands at the figure's own position, and no
// clean palette is loaded.
void UNI_loaduniforms(ArchiveHandle, const uint8_t*, const int32_t teams[UNI_KINDS], const uint8_t variants[UNI_KINDS])
{
    PENDING_note("UNI_loaduniforms(%d,%d,%d,%d,%u,%u,%u,%u)", teams[0], teams[1], teams[2], teams[3], variants[0],
                 variants[1], variants[2], variants[3]);
}

void UNI_freeuniforms()
{
    PENDING_note("UNI_freeuniforms");
}

void UNI_setshadows(int32_t flag)
{
    PENDING_note("UNI_setshadows(%d)", flag);
}

void UNI_setdetail(int32_t level)
{
    PENDING_note("UNI_setdetail(%d)", level);
}

int32_t UNI_jointposition(DisplayObject* character, int32_t, FixVec* position, int16_t angles[3])
{
    *position = {character->x, character->y, character->z};
    angles[0] = angles[1] = angles[2] = 0;
    return 1;
}

PaletteHandle UNI_cleanpalette(int32_t, int32_t)
{
    return -1;
}

void UNI_dressplayer(DisplayObject*, const UniformLook* look)
{
    PENDING_note("UNI_dressplayer(%u,%u,%u)", look->kind, look->variant, look->number);
}
