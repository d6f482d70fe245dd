// The display settings every program keeps: the screen size, the display's
// hooks and the hook of the splash screens.
#include "graphics/display.h"

DisplaySettings DISP_settings = {640, 480, 16, 1, 0, 3, 20, 0, 0, 0, 0};
constinit DisplayHooks DISP_hooks = {};

int32_t DISP_hook(int32_t value)
{
    return value;
}

uint16_t DISP_width()
{
    return static_cast<uint16_t>(DISP_settings.width);
}

uint16_t DISP_height()
{
    return static_cast<uint16_t>(DISP_settings.height);
}

void DISP_getrect(int32_t* x, int32_t* y, int32_t* width, int32_t* height)
{
    *x = 0;
    *y = 0;
    *width = static_cast<int32_t>(DISP_settings.width);
    *height = static_cast<int32_t>(DISP_settings.height);
}
