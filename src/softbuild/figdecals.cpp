// pigskinsw's field decals (the marks left where players went down): each
// drawn at once as two textured triangles, one cell of its image's 4 x 2
// grid turned by the decal's quarter-turn orientation, while it lies at a
// useful depth; and the teardown of the field-effect set.
#include "raster/fill.h"
#include "raster/setup.h"
#include "scene/fieldmark.h"
#include "scene/proj.h"
#include "scene/view.h"
#include "softbuild/field.h"
#include "softbuild/figure.h"

namespace {

constexpr uint8_t DECAL_FLAGS = RAST_KEYED | RAST_CLIPX;

} // namespace

bool FIELD_drawdecal(const FieldMark& mark)
{
    FixPoint screen[4];
    int16_t uv[4][2];
    if (!FIELD_markquad(mark, screen, uv)) return false;
    SoftSetupVertex v[4];
    for (int n = 0; n < 4; n++)
        v[n] = {int16_t(screen[n].x >> 16), int16_t(screen[n].y >> 16), uint8_t(uv[n][0]), uint8_t(uv[n][1]), 0};
    RAST_mode = RAST_MODECOPY;
    RAST_flags = DECAL_FLAGS;
    const uint16_t page = FIELD_images[mark.kind].texture->page;
    RAST_triangle(&v[0], &v[1], &v[2], page);
    RAST_triangle(&v[0], &v[2], &v[3], page);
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
