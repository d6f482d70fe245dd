// The camera of a viewport (clip limits, view rectangle, camera and light
// matrices) and the viewport fades.
#include "graphics/render.h"
#include "scene/frame.h"
#include "scene/matrix.h"
#include "scene/proj.h"

namespace {

constexpr int32_t NEAR_FIXED = 225;
constexpr float NEAR_FLOAT = 100.0f;
// The light direction frame: X 3840, Y 512, Z 0 (4096 a turn).
constexpr int32_t LIGHT_X = 3840;
constexpr int32_t LIGHT_Y = 512;
constexpr int32_t LIGHT_Z = 0;

// (-coordinate) << 16 in 32 bits.
int32_t VIEW_eyeword(int16_t coordinate)
{
    return static_cast<int32_t>(static_cast<uint32_t>(-int32_t{coordinate}) << 16);
}

} // namespace

void VIEW_setupcamera(Viewport* view)
{
    PROJ_clipright = view->right;
    PROJ_clipbottom = view->bottom;
    RENDER_setviewrect(view->x, view->y, view->right, view->bottom);
    if (!(view->flags2 & VIEW_CAMERA)) return;
    // The callback may move and turn the camera for this frame.
    if (view->camera) view->camera(view);
    PROJ_setnearplane(NEAR_FIXED, NEAR_FLOAT);
    MTX_beginframe();
    MTX_beginlightframe();
    MTX_rotatex(view->anglex);
    MTX_rotatey(view->angley);
    MTX_rotatez(view->anglez);
    MTX_lightrotatex(LIGHT_X);
    MTX_lightrotatey(LIGHT_Y);
    MTX_lightrotatez(LIGHT_Z);
    const FixVec eye = {VIEW_eyeword(view->worldx), VIEW_eyeword(view->worldy), VIEW_eyeword(view->worldz)};
    MTX_translate(&eye);
}

uint32_t VIEW_isfading(const Viewport* view)
{
    return (view->flags2 & VIEW_FADING) ? 1 : 0;
}

void VIEW_fadetick(Viewport* view)
{
    int32_t level = view->fadelevel;
    int32_t step = view->fadestep;
    if (step < 0 && level == 0) {
        view->flags &= static_cast<uint8_t>(~VIEW_ACTIVE);
        view->flags2 &= static_cast<uint8_t>(~VIEW_FADING);
    } else if (step >= 0 && level == 255) {
        view->flags2 &= static_cast<uint8_t>(~VIEW_FADING);
    }
    if (step < 0)
        level = level > -step ? level + step : 0;
    else
        level = 255 - level > step ? level + step : 255;
    view->fadelevel = static_cast<uint8_t>(level);
}

void VIEW_fadestep(Viewport* view)
{
    for (uint32_t tick = 0; tick < VIEW_frameticks; tick++)
        if (view->fademode <= 1) VIEW_fadetick(view);
}
