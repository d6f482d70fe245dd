// pigskinsw's box draw: the outline's callbacks on the box's bucket draw the
// shared walks' lines straight into the locked surface with the two-colour
// line fillers, centred on the screen.
#include "softbuild/boxdraw.h"

#include "graphics/objtypes.h"
#include "graphics/ordertable.h"
#include "platform/framestate.h"
#include "raster/setup.h"
#include "softbuild/display.h"
#include "softbuild/fill.h"

#include <algorithm>

namespace {

constexpr int32_t BOX_LAYOUTWIDTH = 640;
constexpr int32_t BOX_LAYOUTHEIGHT = 480;

BoxPrimInstance* BOX_instance(const DisplayObject* object)
{
    return static_cast<BoxPrimInstance*>(object->instance);
}

// A 16.16 layout value on a screen of the given size: the layout centred.
int16_t BOX_centre(int32_t value, uint32_t screen, int32_t layout)
{
    const int64_t at = (int64_t{value} + (int64_t{static_cast<int32_t>(screen) - layout} << 15)) >> 16;
    return static_cast<int16_t>(std::clamp<int64_t>(at, INT16_MIN, INT16_MAX));
}

void BOX_line(void*, int32_t x1, int32_t y1, int32_t x2, int32_t y2, BoxColour a, BoxColour b)
{
    BOX_drawline(x1, y1, x2, y2, a, b);
}

} // namespace

void BOX_draw(DisplayObject* object, OrderingTable* table)
{
    const BoxPrimInstance* box = BOX_instance(object);
    if (box->kind == BOX_PLAIN)
        RENDER_adddrawcallback(table, BOX_drawoutline, object, box->depth);
    else if (box->kind == BOX_MARCHING)
        RENDER_adddrawcallback(table, BOX_drawrunning, object, box->depth);
}

void BOX_drawoutline(void* object)
{
    BOX_walkoutline(BOX_instance(static_cast<DisplayObject*>(object)), BOX_line, nullptr);
}

void BOX_drawrunning(void* object)
{
    BOX_walkrunning(BOX_instance(static_cast<DisplayObject*>(object)), VIEW_frameticks, BOX_line, nullptr);
}

void BOX_drawline(int32_t x1, int32_t y1, int32_t x2, int32_t y2, BoxColour a, BoxColour b)
{
    const uint32_t w = SW_display.width, h = SW_display.height;
    SoftLinePacket line{};
    line.ends[0] = {BOX_centre(x1, w, BOX_LAYOUTWIDTH), BOX_centre(y1, h, BOX_LAYOUTHEIGHT), 0, 0};
    line.ends[1] = {BOX_centre(x2, w, BOX_LAYOUTWIDTH), BOX_centre(y2, h, BOX_LAYOUTHEIGHT), 0, 0};
    line.colours[0][0] = a.red, line.colours[0][1] = a.green, line.colours[0][2] = a.blue;
    line.colours[1][0] = b.red, line.colours[1][1] = b.green, line.colours[1][2] = b.blue;
    if (RAST_targetdepth == 16)
        SW_shadedline16(&line);
    else
        SW_shadedline8(&line);
}
