// Drawing pictures: one textured screen quad per piece, placed and scaled in
// 16.16, and the animation timer of animated pictures.
#include "graphics/hw/ordertable.h"
#include "graphics/objtypes.h"
#include "graphics/picture.h"
#include "graphics/texpage.h"
#include "scene/frame.h"
#include "scene/view.h"

#include <algorithm>
#include <cstdint>

namespace {

constexpr uint32_t PIC_DRAWLAYER = 2;
constexpr int32_t PIC_SCREENDEPTH = 600 << 16;
// A 16.16 product that keeps 16 fraction bits.
int64_t PIC_scaled(int64_t value, int32_t scale)
{
    return value * scale >> 16;
}

// Corners are summed wide and held to the packet's 16.16 range: a picture
// placed and scaled from data may lie anywhere.
int32_t PIC_corner(int64_t value)
{
    return int32_t(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

void PIC_drawroutine(void* object)
{
    PIC_drawcallback(static_cast<DisplayObject*>(object));
}

void PIC_emit(OrderingTable* table, const PictureInstance* instance, int64_t x, int64_t y, const ImagePiece* piece)
{
    const Texture* texture = piece->texture;
    auto* packet = reinterpret_cast<PacketTexQuad*>(RENDER_allocpacket(table, PACKET_TEXQUAD));
    int64_t left = x * 65536 + PIC_scaled(int64_t(piece->x) << 16, instance->xscale);
    int64_t top = y * 65536 + PIC_scaled(int64_t(piece->y) << 16, instance->yscale);
    int32_t right = PIC_corner(left + PIC_scaled(int64_t(piece->width) << 16, instance->xscale));
    int32_t bottom = PIC_corner(top + PIC_scaled(int64_t(piece->height) << 16, instance->yscale));
    int16_t u0 = int16_t(texture->x);
    int16_t u1 = int16_t(u0 + piece->width);
    int16_t v0 = int16_t(texture->y % 256);
    int16_t v1 = int16_t(v0 + piece->height);
    // Upside down: the rectangle stays where it is and its rows are read the other way.
    if (instance->options & PIC_OPTUPSIDEDOWN) {
        int16_t swap = v0;
        v0 = v1;
        v1 = swap;
    }
    packet->page = texture->page;
    packet->spare = 0;
    packet->points[0] = {PIC_corner(left), PIC_corner(top), u0, v0, PIC_SCREENDEPTH};
    packet->points[1] = {right, PIC_corner(top), u1, v0, PIC_SCREENDEPTH};
    packet->points[2] = {right, bottom, u1, v1, PIC_SCREENDEPTH};
    packet->points[3] = {PIC_corner(left), bottom, u0, v1, PIC_SCREENDEPTH};
    packet->head.flags0 |= PACKET_PRODUCED;
    if (instance->flags & PIC_PACKETFLAG) packet->head.flags1 |= PACKET_BILINEAR;
    RENDER_insert(table, &packet->head, uint32_t(int32_t(instance->depth)));
}

} // namespace

void PIC_draw(DisplayObject* object, OrderingTable* table)
{
    RENDER_adddrawcallback(table, PIC_drawroutine, object, PIC_DRAWLAYER);
}

void PIC_drawcallback(DisplayObject* object)
{
    const PictureInstance* instance = object ? PIC_instance(object) : nullptr;
    if (!instance || !instance->shown) return;
    OrderingTable* table = VIEW_current ? VIEW_current->table : nullptr;
    if (table) {
        int64_t x = int64_t{instance->x} + object->x;
        int64_t y = int64_t{instance->y} + object->y;
        for (const ImagePiece* piece = instance->pieces; piece; piece = piece->next)
            if (piece->texture) PIC_emit(table, instance, x, y, piece);
    }
    if (instance->flags & PIC_ANIMATED) PIC_animate(object);
}
