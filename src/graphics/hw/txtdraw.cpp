// pigskin3d's draw of text objects: the label's plate and its doubled text
// at the projected point of its anchor.
#include "graphics/framepool.h"
#include "graphics/hw/ordertable.h"
#include "graphics/objtypes.h"
#include "graphics/texpage.h"
#include "graphics/textobj.h"
#include "scene/proj.h"
#include "scene/view.h"

#include <algorithm>
#include <cstdint>

namespace {

constexpr int32_t TXT_WORLDSCALE = 0x4CCCC;  // field units to world units, 4.8 in 16.16
constexpr int32_t TXT_NEAREST = 10 << 16;    // labels nearer than this are not drawn
constexpr int32_t TXT_PLATEBEHIND = 5 << 16; // the plate sits this far behind the text
constexpr int32_t TXT_RAISE = 14;            // rows below the anchor's point
constexpr int32_t TXT_LOWERED = 30;          //  under TXT_LOWER
constexpr int32_t TXT_SCALE = 512;           // 2.0 in 8.8
constexpr uint8_t TXT_TEXTFLAGS0 = PACKET_PRODUCED;
constexpr uint8_t TXT_TEXTFLAGS1 = PACKET_BILINEAR;

// The 64-bit product cannot overflow before the shift. 10 field units give 10 * 314572 >> 16 = 47,
// and negative results round down.
int32_t TXT_toworld(int32_t value)
{
    return static_cast<int32_t>(static_cast<int64_t>(value) * TXT_WORLDSCALE >> 16);
}

// Subtracts in unsigned arithmetic, so INT32_MIN wraps to itself instead of being a signed
// overflow.
int32_t TXT_negate(int32_t value)
{
    return static_cast<int32_t>(0u - static_cast<uint32_t>(value));
}

// A whole pixel position as 16.16; it is multiplied in 64 bits because the position may be
// negative or large.
int32_t TXT_fixed(int32_t value)
{
    return static_cast<int32_t>(static_cast<int64_t>(value) * 65536);
}

void TXT_plate(OrderingTable* table, int32_t sx, int32_t sy, int32_t depth, const TextObjectInstance* text)
{
    auto* plate = reinterpret_cast<PacketQuad*>(RENDER_allocpacket(table, PACKET_FLATQUAD2));
    const int32_t left = TXT_fixed(sx), top = TXT_fixed(sy);
    // Twice the text's size, to match the text's scale of 2.0. With sx 100 and width 50 the right
    // edge is 100 + 2 * 49 = 198.
    const int32_t right = TXT_fixed(sx + 2 * (text->width - 1)), bottom = TXT_fixed(sy + 2 * text->height);
    plate->points[0] = {left, top, depth};
    plate->points[1] = {right, top, depth};
    plate->points[2] = {right, bottom, depth};
    plate->points[3] = {left, bottom, depth};
    plate->colour = {0, 0, 0, TXT_PLATEALPHA};
    RENDER_insert(table, &plate->head, TXT_BUCKET);
}

void TXT_text(OrderingTable* table, int32_t sx, int32_t sy, int32_t depth, const TextObjectInstance* text)
{
    auto* sprite = reinterpret_cast<PacketScaledSprite*>(RENDER_allocpacket(table, PACKET_SCALEDSPRITE));
    sprite->head.flags0 = TXT_TEXTFLAGS0;
    sprite->head.flags1 = TXT_TEXTFLAGS1;
    sprite->page = text->texture->page;
    sprite->spare = 0;
    sprite->x = TXT_fixed(sx);
    sprite->y = TXT_fixed(sy);
    sprite->u = static_cast<int16_t>(text->texture->x);
    // Only the row modulo 256 is kept: a texture at y 300 gives v 44.
    sprite->v = static_cast<int16_t>(text->texture->y % 256);
    sprite->depth = depth;
    sprite->width = text->width - 1;
    sprite->height = text->height - 1;
    sprite->unused40 = 0;
    sprite->hotx = sprite->hoty = 0;
    sprite->unused52 = 0;
    sprite->scalex = sprite->scaley = TXT_SCALE;
    RENDER_insert(table, &sprite->head, TXT_BUCKET);
}

} // namespace

// Projects and draws nothing yet. TXT_drawcallback reads the object when the callback runs, so the
// object and its instance must still exist then.
void TXT_draw(DisplayObject* object, OrderingTable* table)
{
    RENDER_adddrawcallback(table, TXT_drawcallback, object, TXT_LAYER);
}

// Packets go to the table of the view current at this moment, not to the one TXT_draw was given.
void TXT_drawcallback(void* object)
{
    const auto* text = static_cast<const TextObjectInstance*>(static_cast<DisplayObject*>(object)->instance);
    const Viewport* view = VIEW_current;
    if (!text->texture || !text->anchor || !view || !view->table) return;

    // The anchor's point in world units, on the ground: its z keeps only the
    // whole part, read as 16.16.
    FixPoint point = {TXT_toworld(text->anchor->x), TXT_toworld(text->anchor->y), text->anchor->z >> 16, 0};
    // Negating both ground axes turns the point half way round the origin.
    if (VIEW_isflipped(view)) {
        point.x = TXT_negate(point.x);
        point.y = TXT_negate(point.y);
    }
    FixPoint screen;
    PROJ_projectpoints(&point, &screen, 1);
    if (screen.z <= TXT_NEAREST) return;

    // The text is drawn at double size, so stepping left by its single width centres it: width 40
    // at column 300 starts at 260.
    const int32_t sx = (screen.x >> 16) - text->width;
    const int32_t sy = (screen.y >> 16) + ((text->flags & TXT_LOWER) ? TXT_LOWERED : TXT_RAISE);
    // Added in 64 bits and clamped, so the plate of a very distant label gets the greatest depth
    // instead of wrapping to a negative one.
    const auto behind = static_cast<int32_t>(std::min<int64_t>(int64_t{screen.z} + TXT_PLATEBEHIND, INT32_MAX));
    TXT_plate(view->table, sx, sy, behind, text);
    TXT_text(view->table, sx, sy, screen.z, text);
}
