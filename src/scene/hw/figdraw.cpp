// Drawing sprite figures: the view direction, the frame for it, and the
// packets: a scaled sprite standing at the figure's point (type 6) or a
// textured quad lying on the ground, turned by the heading (type 11).
#include "graphics/framepool.h"
#include "graphics/hw/ordertable.h"
#include "graphics/objtypes.h"
#include "graphics/render.h"
#include "scene/hw/figint.h"
#include "scene/matrix.h"
#include "scene/proj.h"
#include "scene/view.h"

#include <cmath>

namespace {

// Draws sprite figures in two stages: FIG_draw and FIG_drawflat merely register a callback, and
// the callbacks build the packets for VIEW_current when they run. Both take heading or animation
// over from a template, reduce view angle and heading to one of eight directions, look up the
// frame word for it and compare that with the word stored in the figure to see whether another
// frame is needed. Then they project the figure and insert one packet into the view's table.
constexpr int32_t FIG_WORLDSCALE = 0x4CCCC; // field units to world units, 4.8 in 16.16
constexpr int32_t FIG_NEAREST = 0xE10000;   // upright figures at this depth or nearer are not drawn
constexpr int32_t FIG_FLATNEAREST = 0x10000;
constexpr uint32_t FIG_UPRIGHTLAYER = 7;
constexpr uint32_t FIG_FLATLAYER = 5;
constexpr uint32_t FIG_FLATKEYBUCKET = 4;
constexpr uint32_t FIG_FLATBUCKET = 2047;
constexpr uint8_t FIG_FLAGS0 = PACKET_PRODUCED;
constexpr uint8_t FIG_FLAGS1 = PACKET_BILINEAR;
constexpr uint32_t FIG_ALPHANOTZERO = 6; // alpha compare code: texels of alpha 0 are not drawn

// The product is formed in 64 bits because from 6827 upwards it no longer fits in 32. The factor
// lies just under 4.8 and the shift rounds down, so 100 gives 479.
int32_t FIG_toworld(int32_t value)
{
    return static_cast<int32_t>(static_cast<int64_t>(value) * FIG_WORLDSCALE >> 16);
}

// Negating through unsigned makes the lowest int32_t wrap to itself instead of overflowing.
int32_t FIG_negate(int32_t value)
{
    return static_cast<int32_t>(0u - static_cast<uint32_t>(value));
}

// The view direction 0..7 of a figure; x and y negated in a flipped view.
uint32_t FIG_direction(const Viewport* view, uint16_t heading, int32_t* x, int32_t* y)
{
    const uint32_t d = static_cast<uint16_t>(view->anglez - heading);
    // Adding 256 centres each 512-unit sector on its direction. With anglez 1024 and heading 0,
    // 1280 >> 9 is 2, and -2 & 7 gives direction 6; a flipped view subtracts 4 more, half a turn,
    // and gives 2.
    int32_t direction = -static_cast<int32_t>(((d + 256) & 0xFFFF) >> 9);
    if (VIEW_isflipped(view)) {
        *x = FIG_negate(*x);
        *y = FIG_negate(*y);
        direction -= 4;
    }
    return static_cast<uint32_t>(direction) & 7;
}

// The template's heading and animation for a copy.
void FIG_follow(DisplayObject* object, FigureInstance* figure, bool heading)
{
    if (!figure->templateobject) return;
    // A flat figure without FIG_FACECAMERA keeps its own heading; the animation is taken over in
    // either case.
    if (heading) figure->script.heading = FIG_instance(figure->templateobject)->script.heading;
    object->value = figure->templateobject->value;
}

int32_t FIG_screenfactor(double value)
{
    // Drops eight fraction bits and caps the result, so 25600.0 gives 100 and anything reaching
    // 0x8000 gives 0x7FFF.
    auto factor = static_cast<int64_t>(value) >> 8;
    return factor >= 0x8000 ? 0x7FFF : static_cast<int32_t>(factor);
}

} // namespace

// A palette or colour set since the frame was decoded (a figure made before
// its palette existed, say): the frame decoded again as the figure now shows.
void FIG_redecode(DisplayObject* object, FigureInstance* figure)
{
    // Copies and caching figures are left alone: a copy's texture belongs to its template, and a
    // cached one to the cache.
    if (!(figure->flags & FIG_CHANGED) || (figure->flags & (FIG_COPY | FIG_CACHE))) return;
    figure->flags &= static_cast<uint8_t>(~FIG_CHANGED);
    if (figure->texture) TEX_free(figure->texture);
    // FIG_uploadframe frees a texture it still finds in the figure, so the pointer must be cleared
    // once the texture is freed.
    figure->texture = nullptr;
    FIG_selectframe(object, figure->frameword);
}

void FIG_draw(DisplayObject* object, OrderingTable* table)
{
    RENDER_adddrawcallback(table, FIG_drawcallback, object, FIG_UPRIGHTLAYER);
}

void FIG_drawflat(DisplayObject* object, OrderingTable* table)
{
    RENDER_adddrawcallback(table, FIG_flatcallback, object, FIG_FLATLAYER);
}

void FIG_drawcallback(void* data)
{
    auto* object = static_cast<DisplayObject*>(data);
    FigureInstance* figure = FIG_instance(object);
    const Viewport* view = VIEW_current;
    if (!view || !view->table) return;
    FIG_follow(object, figure, true);

    // The position is copied first because FIG_direction negates x and y in a flipped view, and
    // the object's own must stay as they are.
    figure->x = object->x;
    figure->y = object->y;
    figure->z = object->z;
    const uint32_t direction = FIG_direction(view, figure->script.heading, &figure->x, &figure->y);
    const uint32_t index = static_cast<uint32_t>(object->value) * 8 + direction;
    const bool copy = (figure->flags & FIG_COPY) != 0;
    const bool delayed = (figure->flags & FIG_DELAYED) != 0;
    uint16_t word = 0;
    const bool known = SPR_frameword(figure->script.set, index, &word);
    // An undelayed copy decodes nothing: it takes offsets and size from the frame here and borrows
    // the template's texture further down.
    if (copy && !delayed && known) FIG_takeframe(figure, word);

    FixPoint point = {FIG_toworld(figure->x), FIG_toworld(figure->y), figure->z, 0};
    FixPoint screen;
    PROJ_projectpoints(&point, &screen, 1);
    // Leaving here, before any frame is chosen, means a figure this near neither decodes nor adds
    // to its history. It also keeps f + 1.0 below well away from zero.
    if (screen.z <= FIG_NEAREST) return;

    if (delayed) {
        FIG_delayedframe(object);
    } else if (known && ((word ^ figure->frameword) & FIG_FRAMEMASK)) {
        if (!copy) FIG_selectframe(object, word);
        // Pushed only when the frame changes, so a stamp is the tick at which that frame began to
        // show.
        if (figure->flags & FIG_HISTORY) FIG_pushhistory(figure);
    }

    const double f = screen.z / 65536.0;
    // The scale falls with depth, 256 standing for full size. At depth 999.0 b is 569; with size
    // and widthscale 256 and a view scale of 1, wide is 569 as well, about 2.2 pixels to a texel.
    const auto b = static_cast<int64_t>((f + 32767.0) / (f + 1.0) * (1.0 / 3885.0) * 65536.0);
    const int64_t s = (int64_t{figure->size} * b) >> 8;
    const int32_t wide = FIG_screenfactor(static_cast<double>(s) * figure->widthscale * view->scalex);
    const int32_t high = FIG_screenfactor(static_cast<double>(s) * figure->heightscale * view->scaley);

    FIG_redecode(object, figure);
    const Texture* texture = copy && !delayed ? FIG_instance(figure->templateobject)->texture : figure->texture;
    if (!texture) return;
    auto* sprite = reinterpret_cast<PacketScaledSprite*>(RENDER_allocpacket(view->table, PACKET_SCALEDSPRITE));
    sprite->head.flags0 = FIG_FLAGS0;
    sprite->head.flags1 = FIG_FLAGS1;
    sprite->page = texture->page;
    sprite->spare = 0;
    sprite->x = screen.x;
    sprite->y = screen.y;
    sprite->u = static_cast<int16_t>(texture->x & 0xFF);
    sprite->v = static_cast<int16_t>(texture->y & 0xFF);
    sprite->depth = screen.z;
    sprite->width = figure->width;
    sprite->height = figure->height;
    sprite->unused40 = 0;
    sprite->hotx = figure->xoffset;
    sprite->hoty = figure->yoffset;
    sprite->unused52 = 0;
    sprite->scalex = wide;
    sprite->scaley = high;
    sprite->head.key = static_cast<uint16_t>(screen.z >> 16);
    if ((figure->frameword & FIG_MIRROR) || (figure->flags2 & FIG_MIRRORED)) {
        // Mirrored about the figure's point: the image moves left by its
        // screen width (in whole pixels) and two.
        sprite->head.flags1 |= PACKET_MIRRORX;
        sprite->hotx = -figure->xoffset;
        // For width 40 and scale 569 this is 88 + 2 = 90 pixels, shifted up 16 bits below because
        // screen.x is 16.16.
        const int32_t shift = ((figure->width * wide) >> 8) + 2;
        sprite->x = static_cast<int32_t>(static_cast<uint32_t>(screen.x) - (static_cast<uint32_t>(shift) << 16));
    }
    RENDER_setstate(RS_ALPHAREF, 0);
    RENDER_setstate(RS_ALPHACOMPARE, FIG_ALPHANOTZERO);
    RENDER_insert(view->table, &sprite->head, FIG_uprightbucket);
}

void FIG_flatcallback(void* data)
{
    auto* object = static_cast<DisplayObject*>(data);
    FigureInstance* figure = FIG_instance(object);
    const Viewport* view = VIEW_current;
    if (!view || !view->table) return;
    FIG_follow(object, figure, (figure->flags & FIG_FACECAMERA) != 0);

    int32_t x = object->x, y = object->y;
    const uint32_t direction = FIG_direction(view, figure->script.heading, &x, &y);
    uint16_t word = 0;
    if (SPR_frameword(figure->script.set, static_cast<uint32_t>(object->value) * 8 + direction, &word) &&
        ((word ^ figure->frameword) & FIG_FRAMEMASK))
        FIG_selectframe(object, word);
    FIG_redecode(object, figure);
    const Texture* texture = figure->texture;
    if (!texture) return;

    const int32_t turn = (figure->flags & FIG_FACECAMERA) ? -int32_t{view->anglez} : figure->script.heading;
    // Half the width in 16.16: at scale 256 a width of 40 gives 1310720, which is 20.0.
    const auto hx = static_cast<int32_t>(int64_t{figure->widthscale} * figure->width * 128);
    const auto hy = static_cast<int32_t>(int64_t{figure->heightscale} * figure->height * 128);
    const int32_t corners[4][2] = {{x - hx, y + hy}, {x + hx, y + hy}, {x + hx, y - hy}, {x - hx, y - hy}};
    const int32_t cx = FIG_toworld(x), cy = FIG_toworld(y);
    FixPoint points[4];
    // The corners are turned as offsets from the figure's point, which is added back afterwards,
    // so the quad turns about that point. The push must be matched by the pop after the loop.
    MTX_pushidentity();
    MTX_rotatez(turn);
    for (int n = 0; n < 4; n++) {
        const FixVec offset = {FIG_toworld(corners[n][0]) - cx, FIG_toworld(corners[n][1]) - cy, 0};
        FixVec turned;
        MTX_transformpoint(&offset, &turned);
        points[n] = {turned.x + cx, turned.y + cy, 0, 0};
    }
    MTX_pop();
    FixPoint screen[4];
    PROJ_projectpoints(points, screen, 4);

    bool visible = false;
    // Summed in 64 bits, since four corner depths can exceed 32.
    int64_t depths = 0;
    for (const FixPoint& corner : screen) {
        visible = visible || (corner.x > 0 && int64_t{corner.x} < (int64_t{view->width} << 16) && corner.y > 0 &&
                              int64_t{corner.y} < (int64_t{view->height} << 16));
        depths += corner.z;
    }
    // A quad whose corners lie on average at or behind the projection's near
    // limit is not drawn.
    if (!visible || depths / 4 <= FIG_FLATNEAREST) return;

    auto* quad = reinterpret_cast<PacketTexGouraudQuad*>(RENDER_allocpacket(view->table, PACKET_TEXGOURAUDQUAD));
    quad->head.flags0 = FIG_FLAGS0;
    quad->head.flags1 = FIG_FLAGS1;
    quad->page = texture->page;
    const int16_t left = static_cast<int16_t>(texture->x & 0xFF), top = static_cast<int16_t>(texture->y & 0xFF);
    // The last texel is inclusive: left 16 and width 40 give right 55.
    const int16_t right = static_cast<int16_t>(left + figure->width - 1);
    const int16_t bottom = static_cast<int16_t>(top + figure->height - 1);
    const int16_t texels[4][2] = {{left, top}, {right, top}, {right, bottom}, {left, bottom}};
    for (int n = 0; n < 4; n++) {
        int32_t depth = screen[n].z;
        // Each serial step adds 2^21 to the doubled depth, so flat figures with neighbouring
        // serials at equal depth still get different values.
        if (RENDER_serialdepth)
            depth = static_cast<int32_t>(((figure->serial << 20) + static_cast<uint32_t>(depth)) * 2u);
        quad->points[n] = {screen[n].x, screen[n].y, texels[n][0], texels[n][1], depth};
        quad->colours[n] = {figure->c0, figure->c1, figure->c2, figure->alpha};
    }
    if (RENDER_depthkey) {
        // The key counts depth in steps of 16 units, taken from the first corner: 225.0 gives 14.
        quad->head.key = static_cast<uint16_t>(screen[0].z >> 20);
        RENDER_insert(view->table, &quad->head, FIG_FLATKEYBUCKET);
    } else {
        RENDER_insert(view->table, &quad->head, FIG_FLATBUCKET);
    }
}
