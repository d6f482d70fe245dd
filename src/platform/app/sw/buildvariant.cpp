// The build variant of pigskinsw.
#include "onfield/markers.h"
#include "platform/build.h"
#include "scene/stadium.h"
#include "softbuild/objtypes.h"
#include "softbuild/uniform.h"
#include "softbuild/variants.h"

namespace {

// The kick meter's bars in the game colour table's red.
constexpr uint8_t METERBARS[3] = {206, 16, 12};

} // namespace

constinit const BuildVariant BUILD_variant = {
    0x40000, // 4.0
    64.0f,
    1,
    false,
    SW_switchtables,
    true,
    SW_portraitname,
    true,
    SW_viewdepthlist,
    false,
    1,
    1,
    0x9999,
    SW_nearmodel,
    true,
    true,
    SW_unpairfigure,
    SW_linkfigures,
    SW_getpartner,
    SW_setpartner,
    255,
    false,
    true,
    -34734, // the 8.8 scale 120
    0x40,   // frames turned into game-palette indices
    false,  // the flag keeps slot 0
    true,
    {48, 49},
    false,
    METERBARS,
    SW_unlinkfigures,
    true,
    false,
    SCENE_applydetail,
    USER_SWCURSORENTRY,
    true,
    0x99999, // 9.6
    nullptr,
    7,
    13,
    true,
    nullptr,
    // A figure keeps its number texture through a replay file's reload; the
    // numbers change at its next dressing.
    nullptr,
};
