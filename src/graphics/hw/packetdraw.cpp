// The draw routines of the render packets: each turns its packet into render
// states and screen-space primitives.
#include "graphics/packet.h"
#include "graphics/render.h"

#include <initializer_list>
#include <utility>

namespace {

// Draws one render packet at a time. RENDER_dispatchpacket uses the packet's type as an index into
// ROUTINES, and the routine found there reads the packet as its own layout, sets the texture
// states, converts the fixed-point coordinates and packed colours into ScreenVertex values and
// hands them to RENDER_emit. The states come before the vertices, because each packet relies on
// its own settings and not on what the packet before it left behind. The routines read their
// packets without changing them, so a packet can be drawn again.
constexpr uint32_t WHITE = 0xFFFFFFFFu;
// The whole word is 0, so the black variants have an alpha of 0 as well.
constexpr uint32_t BLACK = 0;
// Added to both u and v by the textured triangles and by the black and Gouraud textured quads; the
// plain textured quad passes 0 instead.
constexpr float HALFTEXEL = 0.5f;

float RENDER_fixed(int64_t value)
{
    // The division is done in double, which holds any 32-bit coordinate exactly, so rounding
    // happens once, in the step to float. For example 0x18000 is 98304, and 98304 / 65536 gives
    // 1.5.
    return static_cast<float>(static_cast<double>(value) / 65536.0);
}

uint32_t RENDER_colour(const PacketColour& colour)
{
    // Alpha is made unsigned before its shift, since 128 or more moved up by 24 would reach the
    // sign bit of an int. Alpha 128 with red 255 and no green or blue gives 0x80FF0000.
    return static_cast<uint32_t>(colour.alpha) << 24 | colour.red << 16 | colour.green << 8 | colour.blue;
}

uint32_t RENDER_opaque(const PacketColour& colour)
{
    // The packet's own alpha is ignored here, so the outlines and the shaded quads without alpha
    // come out with alpha 255 whatever it holds.
    return 0xFF000000u | colour.red << 16 | colour.green << 8 | colour.blue;
}

// A screen vertex from 16.16 coordinates.
ScreenVertex RENDER_vertex(int32_t x, int32_t y, int32_t depth, uint32_t colour, float u = 0.0f, float v = 0.0f)
{
    float d = RENDER_fixed(depth);
    // Depth 30000.0 maps to 1, and the next value is the reciprocal: a depth of 0x20000 is 2.0 and
    // gives 0.5. The packet's depth must not be 0, or the reciprocal has no finite value.
    return {RENDER_fixed(x), RENDER_fixed(y), d / 30000.0f, 1.0f / d, colour, 0, u, v};
}

ScreenVertex RENDER_pointvertex(const PacketPoint& point, uint32_t colour)
{
    return RENDER_vertex(point.x, point.y, point.depth, colour);
}

ScreenVertex RENDER_texvertex(const PacketTexPoint& point, uint32_t colour, float offset)
{
    return RENDER_vertex(point.x, point.y, point.depth, colour, point.u + offset, point.v + offset);
}

void RENDER_untextured()
{
    RENDER_setstate(RS_TEXTURE, RENDER_NOTEXTURE);
    RENDER_setstate(RS_TEXTURED, 0);
}

// Sets every texture state that a textured packet depends on, including the filter and addressing
// values for packets without those flags, so that a bilinear or mirrored packet does not affect
// the next one.
void RENDER_textured(const RenderPacket& head, uint16_t page)
{
    RENDER_setstate(RS_TEXTURE, page);
    RENDER_setstate(RS_TEXTURED, 1);
    RENDER_setstate(RS_FILTER, (head.flags1 & PACKET_BILINEAR) ? 1 : 0);
    uint32_t addressing = (head.flags2 & PACKET_MIRROR) ? 2 : 1;
    RENDER_setstate(RS_ADDRESSU, addressing);
    RENDER_setstate(RS_ADDRESSV, addressing);
}

// The caller must pass as many vertices as the mode takes, 2 for a line, 3 for a triangle and 4
// for a quad, because the copy runs to the end of the list and does not look at the mode.
void RENDER_emit(uint32_t mode, std::initializer_list<ScreenVertex> vertices)
{
    ScreenVertex* out = RENDER_beginprims(mode);
    for (const ScreenVertex& vertex : vertices)
        *out++ = vertex;
    RENDER_endprims();
}

void RENDER_line(const ScreenVertex& a, const ScreenVertex& b)
{
    RENDER_emit(RENDER_LINE, {a, b});
}

void RENDER_drawline(RenderPacket* packet)
{
    auto* p = reinterpret_cast<PacketLine*>(packet);
    RENDER_untextured();
    RENDER_line(RENDER_pointvertex(p->points[0], RENDER_colour(p->colours[0])),
                RENDER_pointvertex(p->points[1], RENDER_colour(p->colours[1])));
}

void RENDER_drawtriangleoutline(RenderPacket* packet)
{
    auto* p = reinterpret_cast<PacketTriangleOutline*>(packet);
    RENDER_untextured();
    ScreenVertex corners[3];
    for (int i = 0; i < 3; i++)
        corners[i] = RENDER_pointvertex(p->points[i], RENDER_opaque(p->colours[i]));
    // The remainder closes the outline: the lines run 0 to 1, 1 to 2 and 2 back to 0.
    for (int i = 0; i < 3; i++)
        RENDER_line(corners[i], corners[(i + 1) % 3]);
}

void RENDER_drawflattriangle(RenderPacket* packet)
{
    auto* p = reinterpret_cast<PacketFlatTriangle*>(packet);
    RENDER_untextured();
    uint32_t colour = RENDER_colour(p->colour);
    RENDER_emit(RENDER_TRIANGLE, {RENDER_pointvertex(p->points[0], colour), RENDER_pointvertex(p->points[1], colour),
                                  RENDER_pointvertex(p->points[2], colour)});
}

void RENDER_gouraudtriangle(const PacketPoint* points, const PacketColour* colours)
{
    RENDER_emit(RENDER_TRIANGLE, {RENDER_pointvertex(points[0], RENDER_colour(colours[0])),
                                  RENDER_pointvertex(points[1], RENDER_colour(colours[1])),
                                  RENDER_pointvertex(points[2], RENDER_colour(colours[2]))});
}

void RENDER_drawgouraudtriangle(RenderPacket* packet)
{
    auto* p = reinterpret_cast<PacketGouraudTriangle*>(packet);
    RENDER_untextured();
    RENDER_gouraudtriangle(p->points, p->colours);
}

void RENDER_textriangle(RenderPacket* packet, uint32_t colour)
{
    auto* p = reinterpret_cast<PacketTexTriangle*>(packet);
    RENDER_textured(p->head, p->page);
    RENDER_emit(RENDER_TRIANGLE,
                {RENDER_texvertex(p->points[0], colour, HALFTEXEL), RENDER_texvertex(p->points[1], colour, HALFTEXEL),
                 RENDER_texvertex(p->points[2], colour, HALFTEXEL)});
}

void RENDER_drawtextriangle(RenderPacket* packet)
{
    RENDER_textriangle(packet, WHITE);
}

void RENDER_drawtextriangleblack(RenderPacket* packet)
{
    RENDER_textriangle(packet, BLACK);
}

void RENDER_texgouraudtriangle(const PacketTexPoint* points, const PacketColour* colours)
{
    RENDER_emit(RENDER_TRIANGLE, {RENDER_texvertex(points[0], RENDER_colour(colours[0]), HALFTEXEL),
                                  RENDER_texvertex(points[1], RENDER_colour(colours[1]), HALFTEXEL),
                                  RENDER_texvertex(points[2], RENDER_colour(colours[2]), HALFTEXEL)});
}

void RENDER_drawtexgouraudtriangle(RenderPacket* packet)
{
    auto* p = reinterpret_cast<PacketTexGouraudTriangle*>(packet);
    RENDER_textured(p->head, p->page);
    RENDER_texgouraudtriangle(p->points, p->colours);
}

void RENDER_drawquadoutline(RenderPacket* packet)
{
    auto* p = reinterpret_cast<PacketQuad*>(packet);
    RENDER_untextured();
    uint32_t colour = RENDER_opaque(p->colour);
    ScreenVertex corners[4];
    for (int i = 0; i < 4; i++)
        corners[i] = RENDER_pointvertex(p->points[i], colour);
    for (int i = 0; i < 4; i++)
        RENDER_line(corners[i], corners[(i + 1) % 4]);
}

// A quad with a colour for each of its corners, in point order.
void RENDER_colouredquad(const PacketPoint* points, const uint32_t colours[4])
{
    RENDER_emit(RENDER_QUAD, {RENDER_pointvertex(points[0], colours[0]), RENDER_pointvertex(points[1], colours[1]),
                              RENDER_pointvertex(points[2], colours[2]), RENDER_pointvertex(points[3], colours[3])});
}

void RENDER_drawflatquad(RenderPacket* packet)
{
    auto* p = reinterpret_cast<PacketQuad*>(packet);
    RENDER_untextured();
    uint32_t colour = RENDER_colour(p->colour);
    const uint32_t colours[4] = {colour, colour, colour, colour};
    RENDER_colouredquad(p->points, colours);
}

void RENDER_drawgouraudquadcrossed(RenderPacket* packet)
{
    auto* p = reinterpret_cast<PacketGouraudQuad*>(packet);
    RENDER_untextured();
    const PacketColour* c = p->colours;
    // The last two colours change places: point 2 takes colour 3 and point 3 takes colour 2.
    // RENDER_drawgouraudquad reads the same layout without the exchange, so the two cannot stand
    // in for each other.
    const uint32_t colours[4] = {RENDER_colour(c[0]), RENDER_colour(c[1]), RENDER_colour(c[3]), RENDER_colour(c[2])};
    RENDER_colouredquad(p->points, colours);
}

void RENDER_drawgouraudquad(RenderPacket* packet)
{
    auto* p = reinterpret_cast<PacketGouraudQuad*>(packet);
    RENDER_untextured();
    const PacketColour* c = p->colours;
    const uint32_t colours[4] = {RENDER_colour(c[0]), RENDER_colour(c[1]), RENDER_colour(c[2]), RENDER_colour(c[3])};
    RENDER_colouredquad(p->points, colours);
}

// Two colours: the first for P0 and P1 (top to bottom) or P0 and P3 (left to right).
void RENDER_shadedquad(RenderPacket* packet, bool vertical, bool alpha)
{
    auto* p = reinterpret_cast<PacketShadedQuad*>(packet);
    RENDER_untextured();
    uint32_t first = alpha ? RENDER_colour(p->colours[0]) : RENDER_opaque(p->colours[0]);
    uint32_t second = alpha ? RENDER_colour(p->colours[1]) : RENDER_opaque(p->colours[1]);
    const uint32_t vertically[4] = {first, first, second, second};
    // The points run around the quad, so the second colour goes to the neighbours P1 and P2, and
    // P3 returns to the first.
    const uint32_t horizontally[4] = {first, second, second, first};
    RENDER_colouredquad(p->points, vertical ? vertically : horizontally);
}

void RENDER_drawshadedquadv(RenderPacket* packet)
{
    RENDER_shadedquad(packet, true, false);
}

void RENDER_drawshadedquadh(RenderPacket* packet)
{
    RENDER_shadedquad(packet, false, false);
}

void RENDER_drawshadedquadvalpha(RenderPacket* packet)
{
    RENDER_shadedquad(packet, true, true);
}

void RENDER_drawshadedquadhalpha(RenderPacket* packet)
{
    RENDER_shadedquad(packet, false, true);
}

void RENDER_texquad(RenderPacket* packet, uint32_t colour, float offset)
{
    auto* p = reinterpret_cast<PacketTexQuad*>(packet);
    RENDER_textured(p->head, p->page);
    RENDER_emit(RENDER_QUAD,
                {RENDER_texvertex(p->points[0], colour, offset), RENDER_texvertex(p->points[1], colour, offset),
                 RENDER_texvertex(p->points[2], colour, offset), RENDER_texvertex(p->points[3], colour, offset)});
}

void RENDER_drawtexquad(RenderPacket* packet)
{
    // The skip flag is tested before any state is set, so a skipped packet leaves the render
    // states untouched. The black variant does not test it.
    if (packet->flags1 & PACKET_SKIP) return;
    RENDER_texquad(packet, WHITE, 0.0f);
}

void RENDER_drawtexquadblack(RenderPacket* packet)
{
    RENDER_texquad(packet, BLACK, HALFTEXEL);
}

void RENDER_drawtexgouraudquad(RenderPacket* packet)
{
    auto* p = reinterpret_cast<PacketTexGouraudQuad*>(packet);
    RENDER_textured(p->head, p->page);
    const PacketTexPoint* t = p->points;
    const PacketColour* c = p->colours;
    RENDER_emit(RENDER_QUAD, {RENDER_texvertex(t[0], RENDER_colour(c[0]), HALFTEXEL),
                              RENDER_texvertex(t[1], RENDER_colour(c[1]), HALFTEXEL),
                              RENDER_texvertex(t[2], RENDER_colour(c[2]), HALFTEXEL),
                              RENDER_texvertex(t[3], RENDER_colour(c[3]), HALFTEXEL)});
}

// The mirror flags turn the size negative, so the sprite runs towards smaller
// x or y from its corner (its texels with it).  The packet itself is left as
// it is.
void RENDER_drawsprite(RenderPacket* packet)
{
    auto* p = reinterpret_cast<PacketSprite*>(packet);
    // With x 100, u 32 and a width of 16, a mirrored sprite gets a width of -16: it runs from x
    // 100 to 84 while u runs from 32 to 16.
    int32_t width = (p->head.flags1 & PACKET_MIRRORX) ? -p->width : p->width;
    int32_t height = (p->head.flags1 & PACKET_MIRRORY) ? -p->height : p->height;
    RENDER_textured(p->head, p->page);
    float x = RENDER_fixed(p->x), y = RENDER_fixed(p->y), d = RENDER_fixed(p->depth);
    float u = p->u, v = p->v, w = static_cast<float>(width), h = static_cast<float>(height);
    // Width and height are whole pixels, not 16.16 values, so they are added after the corner has
    // been converted. That is why the vertices are built here and not by RENDER_vertex, which
    // takes fixed-point input.
    auto corner = [&](float cx, float cy, float cu, float cv) {
        return ScreenVertex{cx, cy, d / 30000.0f, 1.0f / d, WHITE, 0, cu, cv};
    };
    RENDER_emit(RENDER_QUAD, {corner(x, y, u, v), corner(x + w, y, u + w, v), corner(x + w, y + h, u + w, v + h),
                              corner(x, y + h, u, v + h)});
}

// The quad spans the centres of the first and last texels, pulled out a little.
void RENDER_drawscaledsprite(RenderPacket* packet)
{
    constexpr double PULL = 0.0019140625;
    auto* p = reinterpret_cast<PacketScaledSprite*>(packet);
    RENDER_textured(p->head, p->page);
    // A scale of 256 means full size, since 256 * 256 is 65536, one pixel in 16.16. At scale 384,
    // 16 texels give 16 * 384 * 256 = 1572864, which is 24 pixels. The product is formed in 64
    // bits and narrowed after the addition, so the final coordinate has to fit in 32 bits.
    auto scaled = [](int32_t texels, int32_t scale) { return static_cast<int64_t>(texels) * scale * 256; };
    auto x0 = static_cast<int32_t>(p->x + scaled(p->hotx, p->scalex));
    auto y0 = static_cast<int32_t>(p->y + scaled(p->hoty, p->scaley));
    auto x1 = static_cast<int32_t>(x0 + scaled(p->width, p->scalex));
    auto y1 = static_cast<int32_t>(y0 + scaled(p->height, p->scaley));
    // Swapping the edges after both are known flips the image inside the same rectangle, unlike
    // RENDER_drawsprite, where a mirrored sprite extends to the other side of its corner.
    if (p->head.flags1 & PACKET_MIRRORX) std::swap(x0, x1);
    if (p->head.flags1 & PACKET_MIRRORY) std::swap(y0, y1);
    // For u 0 and a width of 16 this gives about 0.498 and 15.502, just outside the texel centres
    // at 0.5 and 15.5.
    auto ua = static_cast<float>(p->u + 0.5 - PULL), ub = static_cast<float>(p->u + p->width - 1 + 0.5 + PULL);
    auto va = static_cast<float>(p->v + 0.5 - PULL), vb = static_cast<float>(p->v + p->height - 1 + 0.5 + PULL);
    int32_t d = p->depth;
    RENDER_emit(RENDER_QUAD, {RENDER_vertex(x0, y0, d, WHITE, ua, va), RENDER_vertex(x1, y0, d, WHITE, ub, va),
                              RENDER_vertex(x1, y1, d, WHITE, ub, vb), RENDER_vertex(x0, y1, d, WHITE, ua, vb)});
}

void RENDER_drawtrianglelist(RenderPacket* packet)
{
    auto* p = reinterpret_cast<PacketTriangleList*>(packet);
    RENDER_untextured();
    // The triangle records lie directly behind the header in the packet, so the packet's memory
    // must reach past the header by count records. A count of 0 sets the states and draws nothing.
    auto* records = reinterpret_cast<const PacketGouraudRecord*>(p + 1);
    for (uint32_t i = 0; i < p->count; i++)
        RENDER_gouraudtriangle(records[i].points, records[i].colours);
}

void RENDER_drawtextrianglelist(RenderPacket* packet)
{
    auto* p = reinterpret_cast<PacketTexTriangleList*>(packet);
    // The page and flags of the header hold for the whole list, so they are set once, ahead of the
    // loop.
    RENDER_textured(p->head, p->page);
    auto* records = reinterpret_cast<const PacketTexGouraudRecord*>(p + 1);
    for (uint32_t i = 0; i < p->count; i++)
        RENDER_texgouraudtriangle(records[i].points, records[i].colours);
}

using PacketRoutine = void (*)(RenderPacket* packet);

// A routine's position is its packet type, so an entry must not be moved or removed without
// changing the types that producers write. Null marks a type that draws nothing. Types 9 and 13
// share the flat quad routine, and the list ends with the textured triangle list as type 30.
const PacketRoutine ROUTINES[RENDER_PACKETTYPES] = {
    RENDER_drawline,
    RENDER_drawtriangleoutline,
    RENDER_drawflattriangle,
    RENDER_drawgouraudtriangle,
    RENDER_drawtextriangle,
    nullptr,
    RENDER_drawtextriangleblack,
    RENDER_drawtexgouraudtriangle,
    RENDER_drawquadoutline,
    RENDER_drawflatquad,
    RENDER_drawgouraudquadcrossed,
    RENDER_drawshadedquadv,
    RENDER_drawshadedquadh,
    RENDER_drawflatquad,
    RENDER_drawgouraudquad,
    RENDER_drawshadedquadvalpha,
    RENDER_drawshadedquadhalpha,
    RENDER_drawtexquad,
    nullptr,
    RENDER_drawtexquadblack,
    RENDER_drawtexgouraudquad,
    nullptr,
    nullptr,
    RENDER_drawsprite,
    RENDER_drawscaledsprite,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    RENDER_drawtrianglelist,
    RENDER_drawtextrianglelist,
};

} // namespace

void RENDER_dispatchpacket(RenderPacket* packet)
{
    // The range check has to come before the table is read, because the type is taken from the
    // packet as it stands. Ordered packets arrive here through RENDER_drawbuckets, and
    // RENDER_insert calls it directly for those it draws at once.
    if (!packet || packet->type >= RENDER_PACKETTYPES) return;
    if (PacketRoutine routine = ROUTINES[packet->type]) routine(packet);
}

void RENDER_drawpacket(RenderPacket* packet)
{
    RENDER_dispatchpacket(packet);
}
