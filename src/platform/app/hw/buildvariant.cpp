// The build variant of pigskin3d.
#include "onfield/markers.h"
#include "platform/app/gamemain.h"
#include "platform/build.h"
#include "scene/model.h"
#include "scene/uniform.h"

namespace {

// Each entry of the cart's two 16-colour runs takes the next one's colour.
void turncartpalette(DisplayObject* cart)
{
    MODEL_cyclepalette(cart, 0, 15);
    MODEL_cyclepalette(cart, 16, 31);
}

} // namespace

constinit const BuildVariant BUILD_variant = {
    0x4CCCC, // 4.8
    76.8f,
    2,
    true,
    nullptr,
    false,
    "portrait.dat",
    false,
    nullptr,
    true,
    0,
    0,
    7 << 16,
    nullptr,
    false,
    false,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    127,
    true,
    false,
    -26214,
    0,
    true,
    false,
    {41, 55},
    true,
    nullptr,
    nullptr,
    false,
    true,
    nullptr,
    USER_MARKERPALETTEENTRY,
    false,
    0xB851E, // 11.52
    turncartpalette,
    2,
    12,
    false,
    LOAD_finishmode,
    UNI_freenumber,
};
