// One front-end frame for the modal waits (poll, render, tasks), and the
// full-screen busy overlay of one view, one layer and two prims.
#include "frontend/frontend.h"
#include "graphics/object.h"
#include "graphics/prm.h"
#include "input/ctrl.h"
#include "platform/heap.h"
#include "platform/task.h"
#include "scene/frame.h"
#include "scene/view.h"

namespace {

// Drives single frames for code that waits inside a call, and manages one overlay that covers the
// screen. A frame polls the input, renders, then advances and runs the tasks; without a main
// viewport only the polling remains. The static overlay pointer is both the owner of the overlay's
// parts and the sign that it is open.
constexpr uint16_t OVERLAYPRIORITY = 15;
constexpr uint16_t OVERLAYLOG2 = 5;
constexpr uint16_t OVERLAYBACKDROP = 888;
constexpr uint16_t OVERLAYFRAME = 896;
constexpr int16_t BACKDROPDEPTH = 2;
constexpr int16_t FRAMEDEPTH = 10;

struct Overlay {
    DisplayObject* backdrop;
    DisplayObject* frame;
    Viewport* view;
    DisplayLayer* layer;
};

Overlay* overlay = nullptr;

DisplayObject* overlayprim(DisplayLayer* layer, uint16_t prim, int16_t depth)
{
    PrmCreate create;
    create.prim = prim;
    create.depth = depth;
    return OBJ_create(layer, PRM_TYPE, &create);
}

} // namespace

void FE_frame()
{
    CTRL_pollrepeat();
    FE_refresh();
}

void FE_refresh()
{
    // Outside the front end there is nothing of it to draw.
    if (!FE_viewports.main) return;
    VIEW_renderframe();
    TASK_tick();
    TASK_run();
}

void FE_pollrefresh()
{
    CTRL_pollrepeat();
    FE_refresh();
}

bool FE_overlayopen()
{
    return overlay != nullptr;
}

void FE_openoverlay()
{
    // Opens do not nest: a second open does nothing, and one close ends the overlay.
    if (overlay || !FE_viewports.main) return;
    overlay = static_cast<Overlay*>(MEM_allocorfail(0, sizeof(Overlay), "FE_openoverlay"));
    overlay->view = VIEW_create(OVERLAYPRIORITY, OVERLAYLOG2);
    overlay->layer = OBJ_createlayer(0, PRM_TYPE, nullptr);
    // The view may be null; the layer and prims are still made, and the close tests for it.
    if (overlay->view) {
        VIEW_setposition(overlay->view, 0, 0);
        VIEW_setsize(overlay->view, VIEW_root.width, VIEW_root.height);
        VIEW_activate(overlay->view);
        VIEW_setdisplaylayer(overlay->view, overlay->layer);
    }
    overlay->backdrop = overlayprim(overlay->layer, OVERLAYBACKDROP, BACKDROPDEPTH);
    overlay->frame = overlayprim(overlay->layer, OVERLAYFRAME, FRAMEDEPTH);
}

void FE_closeoverlay()
{
    if (!overlay) return;
    // The prims go before the layer that holds them. The pointer is cleared last, which allows
    // another open.
    if (overlay->backdrop) OBJ_destroy(overlay->layer, overlay->backdrop);
    if (overlay->frame) OBJ_destroy(overlay->layer, overlay->frame);
    OBJ_destroylayer(overlay->layer);
    if (overlay->view) VIEW_destroy(overlay->view);
    MEM_free(0, overlay);
    overlay = nullptr;
}
