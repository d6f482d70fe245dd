// pigskinsw's frame: every active viewport's camera, display layer and
// table drawn straight into the locked surface, then the on-screen text,
// the pacing and the present, the frame's game ticks, the root layer's end
// and the system tasks.
#include "scene/frame.h"
#include "graphics/display.h"
#include "graphics/object.h"
#include "graphics/win2d.h"
#include "platform/app.h"
#include "platform/task.h"
#include "platform/tick.h"
#include "scene/framestate.h"
#include "scene/hooks.h"
#include "scene/matrix.h"
#include "scene/proj.h"
#include "scene/view.h"
#include "softbuild/display.h"
#include "softbuild/field.h"
#include "softbuild/otable.h"
#include "softbuild/text.h"

namespace {

constexpr int32_t NEAR_FIXED = 225;
constexpr float NEAR_FLOAT = 100.0f;
constexpr uint16_t VIEW_MAXTICKS = 15; // longer stalls do not move the game on further

// (-coordinate) << 16 in 32 bits.
int32_t VIEW_eyeword(int16_t coordinate)
{
    return static_cast<int32_t>(static_cast<uint32_t>(-int32_t{coordinate}) << 16);
}

void VIEW_drawviewport(Viewport* view)
{
    VIEW_setupcamera(view);
    SoftOrderingTable* table = SW_table(view->table);
    if (!view->layer || !table) return;
    RENDER_resetcallbacks();
    SW_cleartable(table);
    OBJ_drawlayer(view->layer, view->table);
    if (view->flags2 & VIEW_CAMERA) SW_sortdepthlist(table);
    // A frame a fixed-step run does not show is laid out but not drawn.
    if (DISP_settings.present) SW_drawtable(table);
}

} // namespace

void VIEW_setupcamera(Viewport* view)
{
    PROJ_clipright = view->right;
    PROJ_clipbottom = view->bottom;
    if (view->flags2 & VIEW_CAMERA) {
        // The callback may move and turn the camera for this frame.
        if (view->camera) view->camera(view);
        PROJ_setnearplane(NEAR_FIXED, NEAR_FLOAT);
        MTX_beginframe();
        MTX_rotatex(view->anglex);
        MTX_rotatey(view->angley);
        MTX_rotatez(view->anglez);
        const FixVec eye = {VIEW_eyeword(view->worldx), VIEW_eyeword(view->worldy), VIEW_eyeword(view->worldz)};
        MTX_translate(&eye);
        view->groundtop = FIELD_groundtop();
    }
    if (view->flags & VIEW_MARK) VIEW_groundfill(view);
}

void VIEW_groundfill(const Viewport* view)
{
    // The surface is filled by a blit, which runs unlocked.
    winUnlock();
    if (view->groundfill && view->groundtop < static_cast<int32_t>(DISP_height())) {
        int32_t top = view->groundtop > 0 ? view->groundtop : view->y;
        const int32_t rect[4] = {view->x, top, view->x + view->width, view->y + view->height};
        if (rect[1] < rect[3]) SW_fillrect(view->groundcolour, 0, 0, rect);
    }
    SW_locksurface();
}

void VIEW_renderframe()
{
    VIEW_frameparity ^= 1;
    VIEW_current = &VIEW_root;
    if (AppState == APP_QUITREQUESTED && SCENE_hooks.quitcheck) SCENE_hooks.quitcheck();
    SW_beginframe();
    SW_locksurface();
    for (Viewport* view = &VIEW_root; view; view = view->next) {
        VIEW_current = view;
        if (view->flags & VIEW_ACTIVE) VIEW_drawviewport(view);
    }
    VIEW_current = nullptr;
    winUnlock();
    SW_drawtextlist();
    DISP_waitframe();

    auto ticks = static_cast<uint16_t>(DISP_gameticks - VIEW_tickstamp);
    VIEW_tickstamp = DISP_gameticks;
    VIEW_frameticks = ticks < 1 ? 1 : ticks > VIEW_MAXTICKS ? VIEW_MAXTICKS : ticks;

    if (OBJ_rootlayer) VIEW_renewroot(true);
    TASK_runsystemtasks(0);
}
