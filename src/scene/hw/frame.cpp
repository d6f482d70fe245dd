// The frame render of pigskin3d: every active viewport through its camera,
// display layer and ordering table, then presentation, frame pacing, the pause
// handshake, the frame's game ticks, the end of the root layer's objects and
// the system tasks.
#include "scene/frame.h"
#include "graphics/display.h"
#include "graphics/hw/ordertable.h"
#include "graphics/object.h"
#include "input/ctrl.h"
#include "platform/app.h"
#include "platform/tick.h"
#include "scene/framestate.h"
#include "scene/hooks.h"

namespace {

constexpr uint16_t VIEW_MAXTICKS = 15; // longer stalls do not move the game on further

void VIEW_drawviewport(Viewport* view)
{
    VIEW_setupcamera(view);
    if (view->layer && view->table) {
        RENDER_resetcallbacks();
        RENDER_clearcallbacks(view->table);
        OBJ_drawlayer(view->layer, view->table);
        RENDER_drawtable(view->table);
    }
    if (view->flags2 & VIEW_FADING) VIEW_fadestep(view);
}

} // namespace

void VIEW_renderframe()
{
    VIEW_current = &VIEW_root;
    VIEW_frameparity ^= 1;
    if (AppState == APP_QUITREQUESTED && SCENE_hooks.quitcheck) SCENE_hooks.quitcheck();
    const Viewport& root = VIEW_root;
    CTRL_nullquery(static_cast<int32_t>(0xFF000000u | root.red << 16 | root.green << 8 | root.blue));
    DISP_present();
    RENDER_resetpackets();

    for (Viewport* view = &VIEW_root; view; view = view->next) {
        VIEW_current = view;
        if (view->flags & VIEW_ACTIVE) VIEW_drawviewport(view);
    }
    VIEW_current = nullptr;

    DISP_present();
    DISP_waitframe();
    APP_pausecheck();

    auto ticks = static_cast<uint16_t>(DISP_gameticks - VIEW_tickstamp);
    VIEW_tickstamp = DISP_gameticks;
    VIEW_frameticks = ticks < 1 ? 1 : ticks > VIEW_MAXTICKS ? VIEW_MAXTICKS : ticks;

    // What was linked to the root layer was shown for the last time.
    if (OBJ_rootlayer) VIEW_renewroot(true);
    TASK_runsystemtasks(0);
}
