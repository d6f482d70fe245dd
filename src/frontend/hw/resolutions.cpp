// The screen sizes pigskin3d offers: the stored answer, or a look at the
// display (trying the modes when a display identifier is stored).
#include "frontend/frontend.h"
#include "frontend/mainmenu.h"
#include "frontend/menu.h"
#include "frontend/usersettings.h"
#include "graphics/display.h"
#include "platform/app.h"

#include <cstring>

namespace {

constexpr int32_t MODETICKS = 120;

// Runs front-end frames until the game ticks have passed.
void waitticks(int32_t ticks)
{
    uint32_t start = DISP_gameticks;
    while (static_cast<int32_t>(DISP_gameticks - start) < ticks && AppState != APP_QUIT)
        FE_frame();
}

} // namespace

int32_t FE_detectresolutions()
{
    int16_t known = static_cast<int16_t>(USET_u16(USET_SCREENSIZE));
    if (known != -1) return known;
    int32_t width = 640;
    DisplayGuid stored;
    std::memcpy(stored.bytes, FE_usersettings.bytes + USET_DISPLAYID, USET_DISPLAYIDBYTES);
    if (DISP_guidisset(stored)) {
        MessageBoxSpec box;
        MENU_clearmessagebox(&box);
        box.lines[0] = "PLEASE WAIT....";
        box.lines[1] = "DETERMINING SUPPORTED";
        box.lines[2] = "SCREEN RESOLUTIONS.";
        MENU_busyopen(&box);
        waitticks(MODETICKS);
        if (DISP_setmode(1024, 768, 16))
            width = 1024;
        else if (DISP_setmode(800, 600, 16))
            width = 800;
        DISP_setmode(640, 480, 16);
        waitticks(MODETICKS);
        MENU_busyclose();
    } else if (DISP_modeavailable(1024, 768, 16, 1)) {
        width = 1024;
    } else if (DISP_modeavailable(800, 600, 16, 1)) {
        width = 800;
    }
    USET_setu16(USET_SCREENSIZE, static_cast<uint16_t>(width));
    return width;
}
