// Weather (display type 13) as both programs share it: the enable and
// camera-relative flags and the wind vector the draws read.
#include "scene/weather.h"

#include "game/records/setup.h"
#include "scene/fixmath.h"

uint8_t WX_enabled = 0;
uint8_t WX_focus = 0;
int32_t WX_windx = 0, WX_windy = 0;

void WX_enable(uint32_t flag)
{
    WX_enabled = flag != 0;
}

void WX_setfocus(uint32_t flag)
{
    WX_focus = flag != 0;
}

void WX_setwind()
{
    const int64_t strength = GAME_conditions.windstrength;
    WX_windx = int32_t(FIX_cos(GAME_conditions.winddirection) * strength);
    WX_windy = int32_t(FIX_sin(GAME_conditions.winddirection) * strength);
}
