// The Direct3D display's start and shutdown and its display-mode changes.
#include "graphics/d3d.h"
#include "graphics/display.h"
#include "graphics/displaykind.h"
#include "graphics/render.h"
#include "host/clock.h"
#include "platform/app.h"

#include <cstring>

// Starts and stops the Direct3D display and changes its mode by way of the render core. DISP_start
// sets the pacing defaults, initialises the back end, asks for 640 by 480 at 16 bits and then
// resets the frame clock; a failure in either render call is reported through APP_fatal and gives
// 0. The size and the pacing live in the shared DISP_settings.
uint32_t DISP_start(const void*)
{
    DisplaySettings& display = DISP_settings;
    DISP_kind = DISP_KIND_DIRECT3D;
    display.present = 1;
    display.fixedstep = 3;
    display.interval = 20;
    display.fixedmode = 0;

    // Only the low byte of the result counts as the answer, so 0x100 would be a failure.
    if ((RENDER_init(RENDER_BACKEND_D3D) & 0xFF) == 0) {
        APP_fatal("Unable to Initialize Hardware.\n");
        return 0;
    }
    display.depth = 16;
    display.width = 640;
    display.height = 480;
    DisplayModeRequest request = {1, 640, 480, 16};
    if ((RENDER_setmode(&request) & 0xFF) == 0) {
        APP_fatal("Unable to Initialize Display.\n");
        return 0;
    }

    // The first frame counts from here, not from whenever the clock started.
    DISP_gameticks = 0;
    display.lasttick = HOST_tickcount();
    display.remainder = 0;
    display.shown = 0;
    if (DISP_hooks.controllersrestart) DISP_hooks.controllersrestart();
    return 1;
}

void DISP_shutdown()
{
    RENDER_shutdown();
    if (DISP_hooks.devicesshutdown) DISP_hooks.devicesshutdown();
}

uint32_t DISP_setmode(uint32_t width, uint32_t height, uint32_t depth)
{
    // The settings are written before the request, so code run by RENDER_setmode already sees the
    // new size.
    DISP_settings.width = width;
    DISP_settings.height = height;
    DISP_settings.depth = static_cast<uint16_t>(depth);
    DisplayModeRequest request = {1, width, height, depth};
    return RENDER_setmode(&request) & 0xFF;
}

uint32_t DISP_modeavailable(uint32_t width, uint32_t height, uint32_t depth, uint32_t)
{
    return RENDER_modeavailable(width, height, depth);
}

int32_t DISP_present()
{
    return 1;
}

void DISP_getdeviceguid(DisplayGuid* out)
{
    // Cleared first, so that without a Direct3D device identifier the result is all zeros, which
    // DISP_guidisset reports as not set.
    std::memset(out->bytes, 0, sizeof out->bytes);
    if (DISP_kind != DISP_KIND_DIRECT3D) return;
    if (const uint8_t* guid = D3D_deviceguid()) std::memcpy(out->bytes, guid, sizeof out->bytes);
}

uint32_t DISP_guidisset(DisplayGuid guid)
{
    for (uint8_t byte : guid.bytes)
        if (byte) return 1;
    return 0;
}

uint32_t DISP_initrender()
{
    return RENDER_init(RENDER_BACKEND_D3D) & 0xFF;
}

void DISP_endframe()
{
    RENDER_endframe();
}
