// The backdrop object: its type operations and its draw callback, which draws
// nothing.
#include "scene/backdrop.h"
#include "graphics/display.h"
#include "graphics/ordertable.h"

void SCENE_backdropcreate(DisplayObject*, const void*) {}

void SCENE_backdropdestroy(DisplayObject*) {}

int32_t SCENE_backdropupdate(DisplayObject*)
{
    return 0;
}

void SCENE_backdropdraw(DisplayObject* object, OrderingTable* table)
{
    RENDER_adddrawcallback(table, SCENE_backdropcallback, object, 0);
}

void SCENE_backdropcallback(void*)
{
    // The screen size is read and not used: nothing is drawn.
    [[maybe_unused]] uint16_t width = DISP_width();
    [[maybe_unused]] uint16_t height = DISP_height();
}
