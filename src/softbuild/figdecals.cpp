// pigskinsw's field decals (the marks left where players went down): each
// drawn at once as two textured triangles, one cell of its image's 4 x 2
// grid turned by the decal's quarter-turn orientation, while it lies at a
// useful depth; and the teardown of the field-effect set.
#include "raster/fill.h"
#include "raster/setup.h"
#include "scene/fieldmark.h"
#include "scene/hooks.h"
#include "scene/proj.h"
#include "scene/view.h"
#include "softbuild/field.h"
#include "softbuild/figure.h"

namespace {

// The average depth of the four corners must lie in [225.0, 3840.0].
constexpr int64_t DECAL_NEAREST = int64_t{4 * 225} << 16, DECAL_FARTHEST = int64_t{4 * 3840} << 16;
constexpr int32_t DECAL_WORLD = 0x40000; // 4.0 world units a field unit
constexpr uint8_t DECAL_FLAGS = RAST_KEYED | RAST_CLIPX;

} // namespace

void FIELD_decaluv(const FieldMark& mark, const FieldMarkImage& image, int16_t out[4][2])
{
    const int16_t u0 = int16_t(mark.u + 1), u1 = int16_t(mark.u + image.width / 4 - 1);
    const int16_t v0 = int16_t(mark.v + 1), v1 = int16_t(mark.v + image.height / 2 - 1);
    const int16_t corners[4][4][2] = {
        {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}},
        {{u1, v0}, {u0, v0}, {u0, v1}, {u1, v1}},
        {{u0, v1}, {u1, v1}, {u1, v0}, {u0, v0}},
        {{u1, v1}, {u0, v1}, {u0, v0}, {u1, v0}},
    };
    for (int n = 0; n < 4; n++) {
        out[n][0] = corners[mark.orientation & 3][n][0];
        out[n][1] = corners[mark.orientation & 3][n][1];
    }
}

bool FIELD_drawdecal(const FieldMark& mark)
{
    const SceneHooks& replay = SCENE_hooks;
    if (replay.replayviewing && replay.replayviewing() && replay.replaytick &&
        int64_t{mark.tick} > int64_t{replay.replaytick()})
        return false;
    if (mark.kind >= FIELD_MARKKINDS) return false;
    const FieldMarkImage& image = FIELD_images[mark.kind];
    if (!image.texture) return false;
    const int32_t cx = int32_t(int64_t{mark.x} * DECAL_WORLD), cy = int32_t(int64_t{mark.y} * DECAL_WORLD);
    const int32_t s = int32_t{mark.size} << 16;
    const FixPoint corners[4] = {
        {cx - s, cy - s, 0, 0}, {cx + s, cy - s, 0, 0}, {cx + s, cy + s, 0, 0}, {cx - s, cy + s, 0, 0}};
    FixPoint screen[4];
    PROJ_projectpoints(corners, screen, 4);
    int64_t sum = 0;
    for (const FixPoint& p : screen)
        sum += p.z;
    if (sum < DECAL_NEAREST || sum > DECAL_FARTHEST) return false;
    int16_t uv[4][2];
    FIELD_decaluv(mark, image, uv);
    SoftSetupVertex v[4];
    for (int n = 0; n < 4; n++)
        v[n] = {int16_t(screen[n].x >> 16), int16_t(screen[n].y >> 16), uint8_t(uv[n][0]), uint8_t(uv[n][1]), 0};
    RAST_mode = RAST_MODECOPY;
    RAST_flags = DECAL_FLAGS;
    RAST_triangle(&v[0], &v[1], &v[2], image.texture->page);
    RAST_triangle(&v[0], &v[2], &v[3], image.texture->page);
    return true;
}

void FIELD_drawdecals(void*)
{
    if (!VIEW_current) return;
    for (uint32_t i = 0; i < FIELD_markcount(); i++)
        if (const FieldMark* mark = FIELD_mark(i)) FIELD_drawdecal(*mark);
}

// The decal images' textures go with the marks; their palettes are the
// shared loader's and go with them.
void FIELD_freedecaltextures()
{
    FIELD_marksstop();
}

void FIELD_freedecals()
{
    FIELD_freedecaltextures();
}
