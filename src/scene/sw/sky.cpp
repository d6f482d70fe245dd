// pigskinsw's sky of the game scene: the sky object of this program's sky
// pictures and the clear colour by conditions; none indoors.
#include "graphics/object.h"
#include "platform/heap.h"
#include "scene/sceneint.h"
#include "scene/stadium.h"
#include "scene/view.h"
#include "scene/weather.h"

namespace {

// The holding archive's sky picture and the clear colour: night first, then
// rain, wind, snow, else a clear day.
SkyChoice skychoice()
{
    if (SCENE_night()) return {46, 66, 41, 8};
    switch (GAME_state.weather) {
    case WEATHER_RAIN:
        return {43, 115, 123, 140};
    case WEATHER_WIND:
        return {44, 206, 206, 198};
    case WEATHER_SNOW:
        return {45, 198, 198, 206};
    default:
        return {42, 173, 214, 239};
    }
}

} // namespace

void SCENE_setsky()
{
    SCENE_objects.sky = nullptr;
    if ((SCENE_stadiumrow()->flags & STADIUM_OPENAIR) == 0) {
        VIEW_setbackground(&VIEW_root, 0, 0, 0);
        return;
    }
    const SkyChoice choice = skychoice();
    const WeatherCreate sky = {SCENE_holdingarchive(), choice.entry, WX_SKY, 0};
    SCENE_objects.sky = OBJ_create(SCENE_layer, WX_TYPE, &sky);
    VIEW_setbackground(&VIEW_root, choice.red, choice.green, choice.blue);
    MEM_flushdeferred();
}
