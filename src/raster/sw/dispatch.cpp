// pigskinsw's packet entry points, on compact packets: 16-bit vertices of 4,
// 6 or 8 bytes behind the 12-byte head, drawn with this program's fillers
// and blits or the span set-up.  Outlines and flat triangles draw only on an
// 8-bit target; a line packet draws nothing.
#include "raster/dispatch.h"
#include "platform/bytes.h"
#include "raster/packetcore.h"
#include "raster/setup.h"
#include "softbuild/blit.h"
#include "softbuild/fill.h"

namespace {

const uint8_t* bytes(const RenderPacket* packet)
{
    return RAST_packetbytes(packet);
}

bool wide()
{
    return RAST_widetarget();
}

// Vertex i of a given size from the data's start, as the fillers' vertex.
SoftVertex vertex(const RenderPacket* packet, uint32_t size, uint32_t i, uint32_t start = RAST_PACKETDATA)
{
    const uint8_t* p = bytes(packet) + start + i * size;
    SoftVertex v = {BYTES_les16(p), BYTES_les16(p + 2), 0, 0};
    // The shortest vertices end after x and y. Reading on would take bytes of the next vertex or
    // of a colour, so u and v stay 0 for them.
    if (size >= RAST_COMPACTVERTEX) {
        v.u = p[4];
        v.v = p[5];
    }
    return v;
}

// Colour i behind n vertices of a size; its red, green and blue in order.
const uint8_t* colourat(const RenderPacket* packet, uint32_t vertices, uint32_t size, uint32_t i)
{
    // Colours are 4 bytes apart behind the last vertex, so the vertex count and size must match
    // the packet type: after four 6-byte vertices, colour 1 lies 28 bytes into the data.
    return bytes(packet) + RAST_PACKETDATA + vertices * size + 4 * i;
}

const SoftRgb* rgb(const uint8_t* colour)
{
    // The result points into the packet itself, so the packet must stay in place until the filler
    // returns.
    return reinterpret_cast<const SoftRgb*>(colour);
}

uint16_t page(const RenderPacket* packet)
{
    return BYTES_le16(bytes(packet) + RAST_PACKETDATA);
}

// Where the textured types' vertices start: behind the page word and its
// two bytes, or right behind the page word in the lit types.
constexpr uint32_t SLOTSAFTERPAD = RAST_PACKETDATA + 4;
// The two bytes skipped in the other textured types are not always idle: the levelled packets keep
// their shade there and the modulated quad its curve row.
constexpr uint32_t SLOTSAFTERPAGE = RAST_PACKETDATA + 2;

// The span set-up over the packet's triangles (one, or the quad's two).
void setup(const RenderPacket* packet, uint8_t mode, uint32_t corners, bool dither)
{
    // The mode goes first, as the triangles below are handed over without it.
    RAST_packetsetupmode(packet, mode, dither);
    const bool lit = mode == RAST_MODESHADE;
    SoftSetupVertex v[4];
    for (uint32_t i = 0; i < corners; ++i) {
        const uint8_t* p =
            bytes(packet) + (lit ? SLOTSAFTERPAGE : SLOTSAFTERPAD) + i * (lit ? RAST_LITVERTEX : RAST_COMPACTVERTEX);
        // Only lit vertices carry a light word behind u and v; the others pass 0.
        v[i] = {BYTES_les16(p), BYTES_les16(p + 2), p[4], p[5], lit ? BYTES_le16(p + 6) : uint16_t{0}};
    }
    RAST_triangle(&v[0], &v[1], &v[2], page(packet));
    // The second triangle shares the diagonal between corners 2 and 0 with the first, so the two
    // halves cover the quad.
    if (corners == 4) RAST_triangle(&v[2], &v[3], &v[0], page(packet));
}

void quadvertices(const RenderPacket* packet, SoftVertex v[4])
{
    for (uint32_t i = 0; i < 4; ++i)
        v[i] = vertex(packet, RAST_COMPACTVERTEX, i);
}

// 8-bit quads: two flat triangles, the second in its own index (the third
// byte of its colour).
void flatquad8(const RenderPacket* packet, uint32_t first, uint32_t second)
{
    SoftVertex v[4];
    quadvertices(packet, v);
    // first and second are colour slots in the packet, not palette indices; the index is read from
    // the slot.
    SW_flattri8(&v[0], &v[1], &v[2], colourat(packet, 4, RAST_COMPACTVERTEX, first)[2]);
    SW_flattri8(&v[2], &v[3], &v[0], colourat(packet, 4, RAST_COMPACTVERTEX, second)[2]);
}

// 16-bit shaded quads: the rectangle filler when the corners make an upright
// rectangle, else two gouraud triangles; colours by corner.
void shadedorrect(const RenderPacket* packet, const uint32_t corners[4])
{
    SoftVertex v[4];
    quadvertices(packet, v);
    const SoftRgb* colours[4];
    // corners maps each vertex to a colour slot, so a packet with two colours can serve four
    // vertices by naming a slot twice.
    for (uint32_t i = 0; i < 4; ++i)
        colours[i] = rgb(colourat(packet, 4, RAST_COMPACTVERTEX, corners[i]));
    // The corners must run round the rectangle with edge 0-1 level: (10,10), (50,10), (50,30),
    // (10,30) passes. The same rectangle begun down its side, (10,10), (10,30), (50,30), (50,10),
    // fails and goes to the triangles.
    if (v[0].x == v[3].x && v[1].x == v[2].x && v[0].y == v[1].y && v[2].y == v[3].y) {
        SW_shadedrect16(v, colours);
        return;
    }
    SoftColourVertex c[4];
    for (uint32_t i = 0; i < 4; ++i)
        c[i] = {v[i].x, v[i].y, v[i].u, v[i].v, 0};
    // Each triangle takes the colours of its own corners, so both have the same colours at the
    // ends of the shared diagonal.
    SW_shadedtri16(&c[0], &c[1], &c[2], colours[0], colours[1], colours[2]);
    SW_shadedtri16(&c[2], &c[3], &c[0], colours[2], colours[3], colours[0]);
}

void twocolourquad(const RenderPacket* packet, bool vertical)
{
    // An 8-bit target cannot show the gradient here: each half is flat in one of the two colours,
    // and the direction makes no difference.
    if (!wide()) {
        flatquad8(packet, 0, 1);
        return;
    }
    // The tables give the colour slot of each corner. VERTICAL puts colour 0 on edge 0-1 and
    // colour 1 on edge 2-3; HORIZONTAL puts colour 0 on corners 0 and 3 and colour 1 on corners 1
    // and 2.
    static constexpr uint32_t VERTICAL[4] = {0, 0, 1, 1}, HORIZONTAL[4] = {0, 1, 1, 0};
    shadedorrect(packet, vertical ? VERTICAL : HORIZONTAL);
}

void outline(const RenderPacket* packet, uint32_t corners)
{
    if (wide()) return;
    SoftVertex v[4];
    for (uint32_t i = 0; i < corners; ++i)
        v[i] = vertex(packet, RAST_LINEVERTEX, i);
    // Outlines take their index from the first byte of the colour, where the flat fills take the
    // third.
    const uint8_t index = colourat(packet, corners, RAST_LINEVERTEX, 0)[0];
    // The modulo closes the figure: with 3 corners the last line runs from 2 back to 0.
    for (uint32_t i = 0; i < corners; ++i)
        SW_line8(&v[i], &v[(i + 1) % corners], index);
}

// The sprite fields as this program's blit record: whole pixels, texels of
// the page.
SpriteBlit blit(const RenderPacket* packet)
{
    const SpritePrim s = RAST_packetspriteof(packet);
    // Positions lose their 16 fraction bits by a shift, which rounds down, so -0.5 becomes -1 and
    // not 0. Texel positions keep their low 8 bits, which stay within a 256-texel page.
    return {s.flags,
            s.page,
            static_cast<int16_t>(s.x >> 16),
            static_cast<int16_t>(s.y >> 16),
            static_cast<uint8_t>(s.u),
            static_cast<uint8_t>(s.v),
            static_cast<int16_t>(s.width),
            static_cast<int16_t>(s.height),
            static_cast<int16_t>(s.hotx),
            static_cast<int16_t>(s.hoty),
            static_cast<int16_t>(s.scalex),
            static_cast<int16_t>(s.scaley)};
}

bool keyed(const RenderPacket* packet)
{
    return RAST_packetflags(packet) & RAST_PACKETKEYED;
}

} // namespace

void RAST_packetline(const RenderPacket*) {}

void RAST_packettrioutline(const RenderPacket* packet)
{
    outline(packet, 3);
}

void RAST_packetflattri(const RenderPacket* packet)
{
    if (wide()) return;
    const SoftVertex v[3] = {vertex(packet, RAST_LINEVERTEX, 0), vertex(packet, RAST_LINEVERTEX, 1),
                             vertex(packet, RAST_LINEVERTEX, 2)};
    SW_flattri8(&v[0], &v[1], &v[2], colourat(packet, 3, RAST_LINEVERTEX, 0)[2]);
}

void RAST_packetshadedtri(const RenderPacket* packet)
{
    SoftColourVertex v[3];
    for (uint32_t i = 0; i < 3; ++i) {
        const SoftVertex s = vertex(packet, RAST_COMPACTVERTEX, i);
        // The vertices of this type have room for u and v, but the fill has no texture, so they
        // are dropped.
        v[i] = {s.x, s.y, 0, 0, 0};
    }
    const uint8_t* c[3] = {colourat(packet, 3, RAST_COMPACTVERTEX, 0), colourat(packet, 3, RAST_COMPACTVERTEX, 1),
                           colourat(packet, 3, RAST_COMPACTVERTEX, 2)};
    if (wide()) {
        SW_shadedtri16(&v[0], &v[1], &v[2], rgb(c[0]), rgb(c[1]), rgb(c[2]));
        return;
    }
    const SoftVertex f[3] = {{v[0].x, v[0].y, 0, 0}, {v[1].x, v[1].y, 0, 0}, {v[2].x, v[2].y, 0, 0}};
    // Without gouraud on 8-bit targets, the whole triangle takes the index of the first corner's
    // colour.
    SW_flattri8(&f[0], &f[1], &f[2], c[0][2]);
}

void RAST_packettexturedtri(const RenderPacket* packet)
{
    if (!wide()) {
        // Textured triangles on an 8-bit target go through the span set-up in copy mode, with
        // dither passed as false; the textured quad passes true.
        setup(packet, RAST_MODECOPY, 3, false);
        return;
    }
    const SoftVertex v[3] = {vertex(packet, RAST_COMPACTVERTEX, 0, SLOTSAFTERPAD),
                             vertex(packet, RAST_COMPACTVERTEX, 1, SLOTSAFTERPAD),
                             vertex(packet, RAST_COMPACTVERTEX, 2, SLOTSAFTERPAD)};
    (keyed(packet) ? SW_keyedtri16 : SW_texturedtri16)(&v[0], &v[1], &v[2], page(packet));
}

void RAST_packetlevelledtri(const RenderPacket* packet)
{
    // The shade is handed over in a global, so it must be set before setup draws. It is the second
    // of the two bytes behind the page word, and it keeps its value after the call.
    RAST_fixedshade = bytes(packet)[RAST_PACKETDATA + 3];
    setup(packet, RAST_MODEFIXEDSHADE, 3, true);
}

void RAST_packetlittri(const RenderPacket* packet)
{
    setup(packet, RAST_MODESHADE, 3, true);
}

void RAST_packetquadoutline(const RenderPacket* packet)
{
    outline(packet, 4);
}

void RAST_packetflatquad(const RenderPacket* packet)
{
    if (!wide()) {
        // Both halves name colour 0, so the quad comes out in one index.
        flatquad8(packet, 0, 0);
        return;
    }
    SoftVertex v[4];
    quadvertices(packet, v);
    const SoftRgb* colour = rgb(colourat(packet, 4, RAST_COMPACTVERTEX, 0));
    SW_flattri16(&v[0], &v[1], &v[2], colour);
    SW_flattri16(&v[2], &v[3], &v[0], colour);
}

void RAST_packetshadedquad(const RenderPacket* packet)
{
    if (!wide()) {
        // On 8-bit targets the second half, corners 2, 3 and 0, takes the colour of corner 3 and
        // the first half that of corner 0.
        flatquad8(packet, 0, 3);
        return;
    }
    static constexpr uint32_t CORNERS[4] = {0, 1, 2, 3};
    shadedorrect(packet, CORNERS);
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
        setup(packet, RAST_MODECOPY, 4, true);
        return;
    }
    SoftVertex v[4];
    for (uint32_t i = 0; i < 4; ++i)
        v[i] = vertex(packet, RAST_COMPACTVERTEX, i, SLOTSAFTERPAD);
    auto filler = &SW_texturedtri16;
    // The shadow flag is tested first, so a packet that is both shadow and keyed is drawn by the
    // shadow filler.
    if (bytes(packet)[RAST_PACKETFLAGS2] & RAST_PACKETSHADOW)
        filler = &SW_shadowtri16;
    else if (keyed(packet))
        filler = &SW_keyedtri16;
    filler(&v[0], &v[1], &v[2], page(packet));
    filler(&v[2], &v[3], &v[0], page(packet));
}

void RAST_packetlevelledquad(const RenderPacket* packet)
{
    RAST_fixedshade = bytes(packet)[RAST_PACKETDATA + 3];
    setup(packet, RAST_MODEFIXEDSHADE, 4, true);
}

void RAST_packetlitquad(const RenderPacket* packet)
{
    setup(packet, RAST_MODESHADE, 4, true);
}

void RAST_packetmodulatequad(const RenderPacket* packet)
{
    // The curve row is the first byte behind the page word and, like the fixed shade, a global
    // that setup's drawing needs set beforehand.
    RAST_curverow = bytes(packet)[RAST_PACKETDATA + 2];
    setup(packet, RAST_MODEMODULATE, 4, true);
}

void RAST_packetsprite(const RenderPacket* packet)
{
    const SpriteBlit s = blit(packet);
    // The pixel size follows RAST_packetforced here, where the triangle and quad routines ask
    // wide(). The blit record lives on the stack, for the length of the call.
    if (RAST_packetforced(packet))
        (keyed(packet) ? SW_blitkey16 : SW_blit16)(&s);
    else
        (keyed(packet) ? SW_blitkey8 : SW_blit8)(&s);
}

void RAST_packetscaledsprite(const RenderPacket* packet)
{
    const SpriteBlit s = blit(packet);
    // The record is the same as for unscaled sprites; only these blits are picked for scalex and
    // scaley.
    if (RAST_packetforced(packet))
        (keyed(packet) ? SW_scaledblitkey16 : SW_scaledblit16)(&s);
    else
        (keyed(packet) ? SW_scaledblitkey8 : SW_scaledblit8)(&s);
}
