// Drawing pictures: one textured screen quad per piece, placed and scaled in
// 16.16, and the animation timer of animated pictures.
#include "graphics/hw/ordertable.h"
#include "graphics/objtypes.h"
#include "graphics/picture.h"
#include "graphics/texpage.h"
#include "scene/frame.h"
#include "scene/view.h"

namespace {

constexpr uint32_t PIC_DRAWLAYER = 2;
constexpr int32_t PIC_SCREENDEPTH = 600 << 16;
// A 16.16 product that keeps 16 fraction bits.
int32_t PIC_scaled(int64_t value, int32_t scale)
{
    return int32_t(value * scale >> 16);
}

void PIC_drawroutine(void* object)
{
    PIC_drawcallback(static_cast<DisplayObject*>(object));
}

void PIC_emit(OrderingTable* table, const PictureInstance* instance, int32_t x, int32_t y, const ImagePiece* piece)
{
    const Texture* texture = piece->texture;
    auto* packet = reinterpret_cast<PacketTexQuad*>(RENDER_allocpacket(table, PACKET_TEXQUAD));
    int32_t left = int32_t(uint32_t(x) << 16) + PIC_scaled(int64_t(piece->x) << 16, instance->xscale);
    int32_t top = int32_t(uint32_t(y) << 16) + PIC_scaled(int64_t(piece->y) << 16, instance->yscale);
    int32_t right = left + PIC_scaled(int64_t(piece->width) << 16, instance->xscale);
    int32_t bottom = top + PIC_scaled(int64_t(piece->height) << 16, instance->yscale);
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
    packet->points[0] = {left, top, u0, v0, PIC_SCREENDEPTH};
    packet->points[1] = {right, top, u1, v0, PIC_SCREENDEPTH};
    packet->points[2] = {right, bottom, u1, v1, PIC_SCREENDEPTH};
    packet->points[3] = {left, bottom, u0, v1, PIC_SCREENDEPTH};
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
        int32_t x = instance->x + object->x;
        int32_t y = instance->y + object->y;
        for (const ImagePiece* piece = instance->pieces; piece; piece = piece->next)
            if (piece->texture) PIC_emit(table, instance, x, y, piece);
    }
    if (instance->flags & PIC_ANIMATED) PIC_animate(object);
}
