// The loading screen's drawing in pigskin3d, and its suspension with the
// texture pages while the program is paused or a system message box is up.
#include "graphics/display.h"
#include "graphics/texpage.h"
#include "platform/app.h"
#include "platform/app/loadint.h"
#include "scene/frame.h"

namespace {

// The services hold the loading screen through these while the program
// pauses or a system box is up.
[[maybe_unused]] const bool holdsset = [] {
    APP_holds.loadsuspend = LOAD_suspend;
    APP_holds.loadresume = LOAD_resume;
    return true;
}();

// The bar's right edge for the progress: the fraction is taken in 16.16
// fixed point, truncated.
int32_t LOAD_barright(uint16_t progress)
{
    const LoadScreen& s = LOAD_screen;
    auto fraction = static_cast<int32_t>(progress * 0.01 * 65536.0);
    return s.barleft + s.barwidth * fraction;
}

} // namespace

void LOAD_draw()
{
    LoadScreen& s = LOAD_screen;
    if (!s.caption) return;
    VIEW_current = &VIEW_root;
    VIEW_frameparity ^= 1;
    DISP_present();
    LOAD_setuproot();
    RENDER_drawpacket(&s.captionpacket.head);

    int32_t right = LOAD_barright(s.progress);
    s.bar.points[1].x = right;
    s.bar.points[2].x = right;
    RENDER_drawpacket(&s.bar.head);
    s.barright = right;

    if (s.blink == 0) {
        if (s.blinka) RENDER_drawpacket(&s.blinkapacket.head);
    } else {
        if (s.blinkb) RENDER_drawpacket(&s.blinkbpacket.head);
    }
    DISP_present();
    DISP_waitframe();
    s.draws++;
}

void LOAD_suspend()
{
    if (LOAD_stephook) LOAD_stephook("LOAD_suspend");
    // The thread is held before the pages change under its draws.
    LOAD_suspendthread(0);
    TEX_restorepages();
}

void LOAD_resume()
{
    if (LOAD_stephook) LOAD_stephook("LOAD_resume");
    TEX_restorepages();
    LOAD_suspendthread(1);
}
