// pigskin3d's sky of the game scene: the sky object and the clear colour by
// conditions.
#include "graphics/object.h"
#include "platform/heap.h"
#include "scene/sceneint.h"
#include "scene/stadium.h"
#include "scene/view.h"
#include "scene/weather.h"

void SCENE_setsky()
{
    SCENE_objects.sky = nullptr;
    if ((SCENE_stadiumrow()->flags & STADIUM_OPENAIR) == 0) {
        VIEW_setbackground(&VIEW_root, 0, 0, 0);
        return;
    }
    const SkyChoice choice = SCENE_skychoice();
    const WeatherCreate sky = {SCENE_holdingarchive(), choice.entry, WX_SKY, 0};
    SCENE_objects.sky = OBJ_create(SCENE_layer, WX_TYPE, &sky);
    VIEW_setbackground(&VIEW_root, choice.red, choice.green, choice.blue);
    MEM_flushdeferred();
}
