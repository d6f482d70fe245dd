// The headless Direct3D screen of the golden image tests.
#include "support/d3d_screen.h"

#include "graphics/d3d.h"
#include "graphics/display.h"
#include "graphics/displaykind.h"
#include "graphics/object.h"
#include "graphics/render.h"
#include "graphics/texpage.h"
#include "host/clock.h"
#include "host/ddmachine.h"
#include "host/framesink.h"
#include "platform/app.h"
#include "scene/view.h"

namespace support {

void D3DScreen::start(uint16_t w, uint16_t h)
{
    width = w;
    height = h;
    // The clock's mode is read before it is switched, so that stop can give it back.
    wasvirtual = HOST_clockisvirtual();
    HOST_clocksetvirtual(true, 1000);
    HOST_ddresetmachine();
    HostDisplayDevice primary = HOST_displaydevicedefault();
    // The screen's own size is added to the default modes in 16 bits, the mode that open asks for.
    primary.modes.push_back(HostDisplayMode{width, height, 16});
    HOST_ddsetprimary(primary);
    HOST_framereset();
    // Saved before anything below or in open changes them; stop therefore needs a start before it.
    savedstate = AppState;
    savedkind = DISP_kind;
    savedwidth = DISP_settings.width;
    savedheight = DISP_settings.height;
    AppState = APP_RUNNING;
    DISP_settings.present = 1;
    DISP_settings.fixedmode = 0;
    VIEW_current = nullptr;
}

bool D3DScreen::open()
{
    // The display kind is chosen before the textures and the render core start. A failure returns
    // at once and undoes nothing; the clean-up is left to stop.
    DISP_kind = DISP_KIND_DIRECT3D;
    if (TEX_init(TEX_RESIDENTBUDGET) != 1) return false;
    // Only the low byte of the result counts as the answer.
    if ((RENDER_init(RENDER_BACKEND_D3D) & 0xFF) != 1) return false;
    DisplayModeRequest request = {1, width, height, 16};
    DISP_settings.width = width;
    DISP_settings.height = height;
    return RENDER_setmode(&request) == 1;
}

void D3DScreen::stop()
{
    // The layers are shut down before the machine beneath them is reset, and the saved state is
    // put back after that.
    OBJ_shutdown();
    VIEW_shutdown();
    RENDER_shutdown();
    TEX_shutdown();
    D3D_close();
    HOST_ddresetmachine();
    HOST_framereset();
    AppState = savedstate;
    DISP_kind = savedkind;
    DISP_settings.width = savedwidth;
    DISP_settings.height = savedheight;
    HOST_clocksetvirtual(wasvirtual, 0);
}

std::vector<uint32_t> lastpresentedframe()
{
    HostFrame frame;
    std::vector<uint32_t> rgb;
    if (!HOST_framelast(&frame)) return rgb;
    for (uint32_t y = 0; y < frame.height; y++)
        for (uint32_t x = 0; x < frame.width; x++)
            rgb.push_back(HOST_framergb(frame, x, y));
    return rgb;
}

std::vector<uint32_t> D3DScreen::lastframe() const
{
    std::vector<uint32_t> rgb = lastpresentedframe();
    // A frame with another pixel count is treated as none: a 640 x 480 screen takes only 307200
    // pixels.
    if (rgb.size() != size_t{width} * height) rgb.clear();
    return rgb;
}

} // namespace support
