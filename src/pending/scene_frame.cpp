// Placeholder until the viewports are built: no viewport exists and nothing is
// drawn; the frame render keeps its order of quit check, frame pacing, pause
// handshake, frame ticks and system tasks.
#include "game/setup.h"
#include "graphics/display.h"
#include "pending/trace.h"
#include "platform/app.h"
#include "platform/tick.h"
#include "scene/frame.h"

Viewport VIEW_root = {};
uint32_t VIEW_tickstamp = 1;

void VIEW_init(const ViewportInit* init)
{
    PENDING_note("VIEW_init(%u,%u)", init->width, init->height);
}

void VIEW_shutdown()
{
    PENDING_note("VIEW_shutdown");
}

Viewport* VIEW_create(uint16_t priority, uint16_t log2buckets)
{
    PENDING_note("VIEW_create(%u,%u)", priority, log2buckets);
    return nullptr;
}

void VIEW_destroy(Viewport*)
{
    PENDING_note("VIEW_destroy");
}

Viewport* VIEW_setdisplaylayer(Viewport* view, DisplayLayer*)
{
    PENDING_note("VIEW_setdisplaylayer");
    return view;
}

void VIEW_setbackground(Viewport* view, uint8_t red, uint8_t green, uint8_t blue)
{
    PENDING_note("VIEW_setbackground(%s,%u,%u,%u)", view == &VIEW_root ? "root" : "view", red, green, blue);
}

void VIEW_setposition(Viewport*, uint16_t x, uint16_t y)
{
    PENDING_note("VIEW_setposition(%u,%u)", x, y);
}

void VIEW_setsize(Viewport*, uint16_t width, uint16_t height)
{
    PENDING_note("VIEW_setsize(%u,%u)", width, height);
}

void VIEW_renderframe()
{
    if (AppState == APP_QUITREQUESTED) PAUSE_check();
    DISP_present();
    DISP_waitframe();
    APP_pausecheck();
    uint16_t ticks = static_cast<uint16_t>(DISP_gameticks - VIEW_tickstamp);
    VIEW_tickstamp = DISP_gameticks;
    VIEW_frameticks = ticks < 1 ? 1 : ticks > 15 ? 15 : ticks;
    TASK_runsystemtasks(0);
}

void VIEW_syncdraw() {}
