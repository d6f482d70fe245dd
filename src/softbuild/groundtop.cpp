// pigskinsw's top screen row of the ground, which the camera set-up hands to
// the ground fill and the sky.
#include "graphics/display.h"
#include "scene/matrix.h"
#include "scene/proj.h"
#include "softbuild/field.h"

#include <algorithm>

namespace {

constexpr int32_t EDGE = 5760 << 16; // the ground's corners, world units either way
constexpr int32_t BELOW = 20;        // rows below the screen when no corner is in front

} // namespace

int32_t FIELD_groundtop()
{
    const FixVec corners[4] = {{-EDGE, -EDGE, 0}, {EDGE, -EDGE, 0}, {EDGE, EDGE, 0}, {-EDGE, EDGE, 0}};
    ProjectedVertex projected[4];
    PROJ_transformproject(corners, projected, 4);
    int32_t top = int32_t{DISP_height()} + BELOW;
    for (const ProjectedVertex& p : projected)
        if (p.clip == PROJ_INFRONT) top = std::min(top, p.sy >> 16);
    return top;
}
