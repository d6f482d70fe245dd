// Edge pointers: their setters and the placement of an arrow on the edge of
// the free box (each program's image set and draw: scene/hw/edgedraw.cpp,
// softbuild/pointer.cpp).
#include "scene/edge.h"

#include "graphics/display.h"
#include "platform/build.h"
#include "scene/proj.h"
#include "scene/uniform.h"
#include "scene/view.h"

#include <algorithm>

// Works out where an arrow at the screen's edge goes for a target outside a free box. The setters
// fill the pointer's target, figure and half sizes, which EDGE_locate reads when it projects the
// target into the current view. EDGE_place then turns the screen point into a direction and a
// position, and EDGE_corners turns those into a quad for drawing.
EdgePointer* EDGE_instance(DisplayObject* object)
{
    return static_cast<EdgePointer*>(object->instance);
}

void SCENE_setpointertarget(DisplayObject* pointer, DisplayObject* target)
{
    EDGE_instance(pointer)->target = target;
}

void EDGE_setfigure(DisplayObject* pointer, DisplayObject* figure)
{
    EDGE_instance(pointer)->figure = figure;
}

void EDGE_setbox(DisplayObject* pointer, int16_t a, int16_t b)
{
    int32_t dx = 0, dy = 0;
    if (BUILD_variant.pointercentred) {
        dx = (DISP_width() - 640) / 2;
        dy = (DISP_height() - 480) / 2;
    }
    // On an 800 pixel wide display with the centred variant, a = 100 gives 200 + 80 = 280.
    EDGE_instance(pointer)->halfwidth = int16_t(2 * a + dx);
    EDGE_instance(pointer)->halfheight = int16_t(2 * b + dy);
}

uint32_t EDGE_place(int32_t x, int32_t y, const EdgeBox& box, int32_t quarter, int32_t* ax, int32_t* ay)
{
    // The output is left as it was for a target so counted.
    if (BUILD_variant.pointerscreen && x >= 0 && x <= 640 && y >= 0 && y <= 480) return EDGE_INSIDE;
    const int32_t L = box.left, R = box.right, T = box.top, B = box.bottom;
    // The arrow moves inward as the target gets farther away, up to a quarter of the image width.
    // With quarter 16 and divisor 8, a distance of 80 moves it 10 pixels and 240 moves it 16, not
    // 30.
    auto in = [quarter](int32_t distance, int32_t divisor) { return std::min(quarter, distance / divisor); };
    uint32_t direction;
    // The comparisons are strict, so a point exactly on the box's border counts as inside.
    // Directions run clockwise from 0 at the top.
    if (x < L || x > R) {
        const bool left = x < L;
        *ax = left ? L + in(L - x, 8) : R - in(x - R, 8);
        if (y < T) {
            *ay = T + in(T - y, 16);
            direction = left ? 7 : 1;
        } else if (y > B) {
            *ay = B - in(y - B, 16);
            direction = left ? 5 : 3;
        } else {
            *ay = y;
            direction = left ? 6 : 2;
        }
    } else {
        *ax = x;
        if (y < T) {
            *ay = T + in(T - y, 4);
            // Straight above, the divisor is 4 rather than 16, so 40 pixels of distance move the
            // arrow 10 instead of 2.
            direction = 0;
        } else if (y > B) {
            *ay = B - in(y - B, 16);
            direction = 4;
        } else {
            *ay = y;
            direction = EDGE_INSIDE;
        }
    }
    return direction;
}

uint32_t EDGE_locate(DisplayObject* pointer, int32_t quarter)
{
    EdgePointer* p = EDGE_instance(pointer);
    const Viewport* v = VIEW_current;
    if (!v || !p->target) return EDGE_INSIDE;
    if (p->figure && UNI_wasdrawn(p->figure)) return EDGE_INSIDE;
    // A flipped view negates both field axes. The 64-bit scale keeps the products below from
    // overflowing before the shift.
    const int64_t scale = VIEW_isflipped(v) ? -int64_t{BUILD_variant.worldunits} : BUILD_variant.worldunits;
    const FixPoint point = {int32_t(scale * p->target->x >> 16), int32_t(scale * p->target->y >> 16), 0, 0};
    FixPoint screen;
    PROJ_projectpoints(&point, &screen, 1);
    int32_t sx = screen.x >> 16, sy = screen.y >> 16;
    // For a depth under 100 in 16.16 fixed point the projected x and y are dropped for a point 50
    // pixels below the view's bottom centre.
    if (screen.z < (100 << 16)) {
        sx = v->width / 2;
        sy = v->height + 50;
    }
    const int32_t hw = p->halfwidth + (DISP_width() - 640) / 2, hh = p->halfheight + (DISP_height() - 480) / 2;
    const int32_t cx = v->width / 2, cy = v->height / 2;
    const EdgeBox box = {cx - hw, cy - hh, cx + hw, cy + hh};
    int32_t ax = 0, ay = 0;
    const uint32_t direction = EDGE_place(sx, sy, box, quarter, &ax, &ay);
    // Returning here leaves the last placed position in the pointer.
    if (direction == EDGE_INSIDE) return direction;
    p->x = int16_t(ax);
    p->y = int16_t(ay);
    return direction;
}

EdgeCorners EDGE_corners(uint32_t direction, int32_t x, int32_t y, int32_t w, int32_t h, int32_t u0, int32_t v0)
{
    // Texel ends are inclusive while the corner positions are not: u0 = 64 and w = 32 give u1 =
    // 95, yet the quad spans 32 pixels. Mirroring swaps only u0 and u1.
    const int32_t u1 = u0 + w - 1, v1 = v0 + h - 1;
    const bool mirrored = direction >= 5;
    const int32_t left = x - w / 2, top = y - h / 2;
    return {{left, left + w, left + w, left},
            {top, top, top + h, top + h},
            {mirrored ? u1 : u0, mirrored ? u0 : u1, mirrored ? u0 : u1, mirrored ? u1 : u0},
            {v0, v0, v1, v1}};
}
