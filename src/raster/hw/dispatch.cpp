// pigskin3d's packet entry points: each reads its type's fields at fixed
// offsets (32-bit 16.16 screen vertices, 16-byte texture slots) and calls the
// fillers or the span set-up.
#include "raster/dispatch.h"
#include "platform/bytes.h"
#include "raster/fill.h"
#include "raster/fillint.h"
#include "raster/packetcore.h"

namespace {

const uint8_t* bytes(const RenderPacket* packet)
{
    return RAST_packetbytes(packet);
}

uint8_t flags(const RenderPacket* packet)
{
    return RAST_packetflags(packet);
}

// Chooses the 16-bit branch of the triangle and quad types. The line and sprite types ask
// RAST_packetforced about the packet instead.
bool wide()
{
    return RAST_widetarget();
}

int32_t le32s(const uint8_t* p)
{
    return static_cast<int32_t>(BYTES_le32(p));
}

// Screen vertex i of the data, whose vertices start at offset 12.
RasterVertex screenvertex(const RenderPacket* packet, uint32_t i)
{
    const uint8_t* p = bytes(packet) + RAST_PACKETDATA + i * RAST_SCREENVERTEX;
    // Texel and depth fields stay zero because the flat, gouraud and line fillers read x and y
    // alone.
    return {le32s(p), le32s(p + 4), 0, 0, 0};
}

// The same snapped to whole pixels, for the line filler.
RasterVertex linevertex(const RenderPacket* packet, uint32_t i)
{
    RasterVertex v = screenvertex(packet, i);
    // The line fillers take whole pixels and apply no shift of their own, so 16.16 values passed
    // on unsnapped would be walked as pixel numbers.
    v.x = RAST_snap(v.x);
    v.y = RAST_snap(v.y);
    return v;
}

// The colour at a byte offset as 0x00BBGGRR; its palette index at 8 bits.
uint32_t colour(const RenderPacket* packet, uint32_t offset)
{
    return BYTES_le32(bytes(packet) + offset) & 0xFFFFFF;
}
uint8_t colourindex(const RenderPacket* packet, uint32_t offset)
{
    // The index shares the word with the colour: it is the byte that colour() returns in bits 16
    // to 23, so a word of 0x00230000 gives index 0x23.
    return bytes(packet)[offset + 2];
}

// Offsets of the colours behind n screen vertices.
constexpr uint32_t colourat(uint32_t vertices, uint32_t i)
{
    return RAST_PACKETDATA + vertices * RAST_SCREENVERTEX + 4 * i;
}

// Slot layout for the 16-bit textured fillers: 32-bit x and y, 16-bit texel column and row, then a
// 32-bit word, which fills the 16 bytes.
RasterVertex texvertex(const RenderPacket* packet, uint32_t slots, uint32_t i)
{
    const uint8_t* p = bytes(packet) + slots + i * RAST_TEXVERTEX;
    return {le32s(p), le32s(p + 4), BYTES_les16(p + 8), BYTES_les16(p + 10), le32s(p + 12)};
}

// Steps through the same slots as texvertex but reads a narrower layout from their first ten
// bytes: 16-bit x and y, four single bytes and a 16-bit word. The two layouts overlap, so a packet
// must be written in the one that its drawing branch reads.
SetupVertex setupvertex(const RenderPacket* packet, uint32_t slots, uint32_t i)
{
    const uint8_t* p = bytes(packet) + slots + i * RAST_TEXVERTEX;
    return {BYTES_les16(p), BYTES_les16(p + 2), p[4], p[5], {p[6], p[7]}, BYTES_le16(p + 8)};
}

uint16_t page(const RenderPacket* packet)
{
    return BYTES_le16(bytes(packet) + RAST_PACKETDATA);
}

// The textured types' slot offsets.
constexpr uint32_t kSlotsAfterPad = 16;  // page and two bytes
// No pad follows the page here: 12 + 2 = 14, where the other textured types start at 12 + 4 = 16.
constexpr uint32_t kSlotsAfterPage = 14; // types 7 and 20

// The span set-up over the packet's triangles (one, or the quad's two).
void setup(const RenderPacket* packet, uint8_t mode, uint32_t slots, uint32_t corners, bool dither)
{
    // Mode and flags travel in globals, not arguments, so they have to be set before the first
    // RAST_triangle.
    RAST_packetsetupmode(packet, mode, dither);
    SetupVertex v[4];
    for (uint32_t i = 0; i < corners; ++i)
        v[i] = setupvertex(packet, slots, i);
    RAST_triangle(&v[0], &v[1], &v[2], page(packet));
    // Corners run round the quad, so 2-3-0 is the half across the diagonal from 0-1-2 and both
    // halves share the edge 0-2.
    if (corners == 4) RAST_triangle(&v[2], &v[3], &v[0], page(packet));
}

// Takes one colour per corner, in corner order. An upright rectangle goes to the rectangle filler,
// which blends from all four colours; other shapes are split into triangles 0-1-2 and 2-3-0, each
// blending only its own three.
void shadedorrect(const RenderPacket* packet, const uint32_t colours[4])
{
    RasterVertex v[4];
    for (uint32_t i = 0; i < 4; ++i)
        v[i] = screenvertex(packet, i);
    // The comparison is exact in 16.16: a corner off by even a fraction of a pixel sends the quad
    // to the triangles.
    if (v[0].x == v[3].x && v[1].x == v[2].x && v[0].y == v[1].y && v[2].y == v[3].y) {
        const RasterVertex* corners[4] = {&v[0], &v[1], &v[2], &v[3]};
        RAST_shadedrect16(corners, colours);
        return;
    }
    RAST_shadedtri16(&v[0], &v[1], &v[2], colours[0], colours[1], colours[2]);
    RAST_shadedtri16(&v[2], &v[3], &v[0], colours[2], colours[3], colours[0]);
}

// 8-bit quads: two flat triangles, the second in its own index.
void flatquad8(const RenderPacket* packet, uint8_t first, uint8_t second)
{
    RasterVertex v[4];
    for (uint32_t i = 0; i < 4; ++i)
        v[i] = screenvertex(packet, i);
    RAST_flattri8(&v[0], &v[1], &v[2], first);
    RAST_flattri8(&v[2], &v[3], &v[0], second);
}

// Reads only the first two colour words. On an 8-bit target there is no gradient and the direction
// has no effect: each triangle is flat in one of the two indices.
void twocolourquad(const RenderPacket* packet, bool vertical)
{
    const uint32_t a = colour(packet, colourat(4, 0)), b = colour(packet, colourat(4, 1));
    if (!wide()) {
        flatquad8(packet, colourindex(packet, colourat(4, 0)), colourindex(packet, colourat(4, 1)));
        return;
    }
    // With corners top-left, top-right, bottom-right, bottom-left, a-a-b-b puts a along the top
    // and b along the bottom, while a-b-b-a puts a on the left and b on the right.
    const uint32_t vcolours[4] = {a, a, b, b}, hcolours[4] = {a, b, b, a};
    shadedorrect(packet, vertical ? vcolours : hcolours);
}

} // namespace

// Forced packets go to the 16-bit line filler; the others go to RAST_line8, whose body is empty,
// so they leave no pixels.
void RAST_packetline(const RenderPacket* packet)
{
    if (!RAST_packetforced(packet)) {
        const RasterVertex a = linevertex(packet, 0), b = linevertex(packet, 1);
        RAST_line8(&a, &b, colourindex(packet, colourat(2, 0)));
        return;
    }
    const RasterVertex a = linevertex(packet, 0), b = linevertex(packet, 1);
    RAST_line16(&a, &b, colour(packet, colourat(2, 0)));
}

void RAST_packettrioutline(const RenderPacket* packet)
{
    if (!wide()) return;
    const RasterVertex v[3] = {linevertex(packet, 0), linevertex(packet, 1), linevertex(packet, 2)};
    // Each side is one solid colour, that of the corner it starts from; the modulo closes the
    // outline from corner 2 back to 0.
    for (uint32_t i = 0; i < 3; ++i)
        RAST_line16(&v[i], &v[(i + 1) % 3], colour(packet, colourat(3, i)));
}

void RAST_packetflattri(const RenderPacket* packet)
{
    const RasterVertex v[3] = {screenvertex(packet, 0), screenvertex(packet, 1), screenvertex(packet, 2)};
    if (wide())
        RAST_flattri16(&v[0], &v[1], &v[2], colour(packet, colourat(3, 0)));
    else
        RAST_flattri8(&v[0], &v[1], &v[2], colourindex(packet, colourat(3, 0)));
}

// At 8 bits the triangle is flat in the first corner's index and the other two colours are
// ignored.
void RAST_packetshadedtri(const RenderPacket* packet)
{
    const RasterVertex v[3] = {screenvertex(packet, 0), screenvertex(packet, 1), screenvertex(packet, 2)};
    if (wide())
        RAST_shadedtri16(&v[0], &v[1], &v[2], colour(packet, colourat(3, 0)), colour(packet, colourat(3, 1)),
                         colour(packet, colourat(3, 2)));
    else
        RAST_flattri8(&v[0], &v[1], &v[2], colourindex(packet, colourat(3, 0)));
}

void RAST_packettexturedtri(const RenderPacket* packet)
{
    // The span set-up reads the narrow slot layout. With false for dither, RAST_packetsetupmode
    // adds neither RAST_WIDE nor RAST_DITHER.
    if (!wide()) {
        setup(packet, RAST_MODECOPY, kSlotsAfterPad, 3, false);
        return;
    }
    const RasterVertex v[3] = {texvertex(packet, kSlotsAfterPad, 0), texvertex(packet, kSlotsAfterPad, 1),
                               texvertex(packet, kSlotsAfterPad, 2)};
    if (flags(packet) & RAST_PACKETKEYED)
        RAST_keyedtri16(&v[0], &v[1], &v[2], page(packet));
    else
        RAST_texturedtri16(&v[0], &v[1], &v[2], page(packet));
}

void RAST_packetlevelledtri(const RenderPacket* packet)
{
    // The level is the second byte after the page and must be stored before setup starts the
    // triangle. No depth branch is needed: passing true lets RAST_packetsetupmode add RAST_WIDE on
    // a wide target.
    RAST_fixedshade = bytes(packet)[RAST_PACKETDATA + 3];
    setup(packet, RAST_MODEFIXEDSHADE, kSlotsAfterPad, 3, true);
}

void RAST_packetlittri(const RenderPacket* packet)
{
    setup(packet, RAST_MODESHADE, kSlotsAfterPage, 3, true);
}

void RAST_packetquadoutline(const RenderPacket* packet)
{
    if (!wide()) return;
    const RasterVertex v[4] = {linevertex(packet, 0), linevertex(packet, 1), linevertex(packet, 2),
                               linevertex(packet, 3)};
    // All four sides share the first colour word, unlike the triangle outline.
    for (uint32_t i = 0; i < 4; ++i)
        RAST_line16(&v[i], &v[(i + 1) % 4], colour(packet, colourat(4, 0)));
}

void RAST_packetflatquad(const RenderPacket* packet)
{
    if (!wide()) {
        const uint8_t index = colourindex(packet, colourat(4, 0));
        flatquad8(packet, index, index);
        return;
    }
    RasterVertex v[4];
    for (uint32_t i = 0; i < 4; ++i)
        v[i] = screenvertex(packet, i);
    RAST_flattri16(&v[0], &v[1], &v[2], colour(packet, colourat(4, 0)));
    RAST_flattri16(&v[2], &v[3], &v[0], colour(packet, colourat(4, 0)));
}

void RAST_packetshadedquad(const RenderPacket* packet)
{
    if (!wide()) {
        // The second triangle takes corner 3's index, as that is the one corner the first triangle
        // does not touch.
        flatquad8(packet, colourindex(packet, colourat(4, 0)), colourindex(packet, colourat(4, 3)));
        return;
    }
    const uint32_t colours[4] = {colour(packet, colourat(4, 0)), colour(packet, colourat(4, 1)),
                                 colour(packet, colourat(4, 2)), colour(packet, colourat(4, 3))};
    shadedorrect(packet, colours);
}

void RAST_packetvgradquad(const RenderPacket* packet)
{
    twocolourquad(packet, true);
}

void RAST_packethgradquad(const RenderPacket* packet)
{
    twocolourquad(packet, false);
}

void RAST_packettexturedquad(const RenderPacket* packet)
{
    if (!wide()) {
        setup(packet, RAST_MODECOPY, kSlotsAfterPad, 4, true);
        return;
    }
    RasterVertex v[4];
    for (uint32_t i = 0; i < 4; ++i)
        v[i] = texvertex(packet, kSlotsAfterPad, i);
    auto filler = &RAST_texturedtri16;
    // The shadow bit is tested first, so a packet with both bits set is drawn by the shadow
    // filler.
    if (bytes(packet)[RAST_PACKETFLAGS2] & RAST_PACKETSHADOW)
        filler = &RAST_shadowtri16;
    else if (flags(packet) & RAST_PACKETKEYED)
        filler = &RAST_keyedtri16;
    filler(&v[0], &v[1], &v[2], page(packet));
    filler(&v[2], &v[3], &v[0], page(packet));
}

void RAST_packetlevelledquad(const RenderPacket* packet)
{
    RAST_fixedshade = bytes(packet)[RAST_PACKETDATA + 3];
    setup(packet, RAST_MODEFIXEDSHADE, kSlotsAfterPad, 4, true);
}

void RAST_packetlitquad(const RenderPacket* packet)
{
    setup(packet, RAST_MODESHADE, kSlotsAfterPage, 4, true);
}

void RAST_packetmodulatequad(const RenderPacket* packet)
{
    // The row comes from the first byte after the page, where the levelled types take their level
    // from the second. It too has to be in place before setup.
    RAST_curverow = bytes(packet)[RAST_PACKETDATA + 2];
    setup(packet, RAST_MODEMODULATE, kSlotsAfterPad, 4, true);
}

void RAST_packetsprite(const RenderPacket* packet)
{
    const SpritePrim s = RAST_packetspriteof(packet);
    const bool keyed = flags(packet) & RAST_PACKETKEYED;
    if (RAST_packetforced(packet))
        (keyed ? RAST_blitkey16 : RAST_blit16)(&s);
    else
        (keyed ? RAST_blitkey8 : RAST_blit8)(&s);
}

void RAST_packetscaledsprite(const RenderPacket* packet)
{
    // Both sprite types share one packet layout; only the family of fillers differs.
    const SpritePrim s = RAST_packetspriteof(packet);
    const bool keyed = flags(packet) & RAST_PACKETKEYED;
    if (RAST_packetforced(packet))
        (keyed ? RAST_scaledblitkey16 : RAST_scaledblit16)(&s);
    else
        (keyed ? RAST_scaledblitkey8 : RAST_scaledblit8)(&s);
}
