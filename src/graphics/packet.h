// Render packets: the fixed-layout drawing records that draw code puts into
// ordering tables, 31 types after one 12-byte header, and their drawing.
// The layouts are byte-exact (packed): producers and the packet buffer count
// in these sizes, on any build.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr uint32_t RENDER_PACKETTYPES = 31;

// The bytes RENDER_allocpacket takes for each type.
extern const uint8_t RENDER_PACKETSIZE[RENDER_PACKETTYPES];

// Header flag bits.
constexpr uint8_t PACKET_PRODUCED = 0x02; // flags0: set by the picture and sprite producers
constexpr uint8_t PACKET_MIRRORX = 0x01;  // flags1, types 23 and 24
constexpr uint8_t PACKET_MIRRORY = 0x02;  // flags1, types 23 and 24
constexpr uint8_t PACKET_BILINEAR = 0x10; // flags1: else point sampling
constexpr uint8_t PACKET_SKIP = 0x40;     // flags1, type 17: draw nothing
constexpr uint8_t PACKET_MIRROR = 0x01;   // flags2: mirrored texture addressing, else wrapped

// Packet types by what they draw.
enum : uint8_t {
    PACKET_LINE = 0,
    PACKET_TRIANGLEOUTLINE = 1,
    PACKET_FLATTRIANGLE = 2,
    PACKET_GOURAUDTRIANGLE = 3,
    PACKET_TEXTRIANGLE = 4,
    PACKET_TEXTRIANGLEBLACK = 6,
    PACKET_TEXGOURAUDTRIANGLE = 7,
    PACKET_QUADOUTLINE = 8,
    PACKET_FLATQUAD = 9,
    PACKET_GOURAUDQUADCROSSED = 10, // colours of P0, P1, P3, P2
    PACKET_SHADEDQUADV = 11,        // top to bottom, opaque
    PACKET_SHADEDQUADH = 12,        // left to right, opaque
    PACKET_FLATQUAD2 = 13,
    PACKET_GOURAUDQUAD = 14,
    PACKET_SHADEDQUADVALPHA = 15,
    PACKET_SHADEDQUADHALPHA = 16,
    PACKET_TEXQUAD = 17, // texel corners without the half-texel offset
    PACKET_TEXQUADBLACK = 19,
    PACKET_TEXGOURAUDQUAD = 20,
    PACKET_SPRITE = 23,
    PACKET_SCALEDSPRITE = 24,
    PACKET_TRIANGLELIST = 29,
    PACKET_TEXTRIANGLELIST = 30,
};

#pragma pack(push, 1)

struct RenderPacket {
    uint8_t flags0;
    uint8_t flags1;
    uint8_t flags2;
    uint8_t unused3;
    uint8_t byte4; // neither cleared at allocation nor read here
    uint8_t type;
    uint16_t key; // higher keys are drawn first within a bucket
    // The ordering table's link to the next packet of its bucket.  32 bits, so
    // that every layout keeps its size on a 64-bit build.
    uint32_t next;
};

// 16.16 fixed point; x and y in pixels.
struct PacketPoint {
    int32_t x;
    int32_t y;
    int32_t depth;
};

struct PacketTexPoint {
    int32_t x;
    int32_t y;
    int16_t u; // texels of the page
    int16_t v;
    int32_t depth;
};

// Drawn with its alpha; a colour whose fourth byte is unused is drawn opaque.
struct PacketColour {
    uint8_t red;
    uint8_t green;
    uint8_t blue;
    uint8_t alpha;
};

struct PacketLine {
    RenderPacket head;
    PacketPoint points[2];
    PacketColour colours[2];
};

struct PacketTriangleOutline {
    RenderPacket head;
    PacketPoint points[3];
    PacketColour colours[3]; // opaque
    uint8_t spare;
};

struct PacketFlatTriangle {
    RenderPacket head;
    PacketPoint points[3];
    PacketColour colour;
};

struct PacketGouraudTriangle {
    RenderPacket head;
    PacketPoint points[3];
    PacketColour colours[3];
};

// Types 4 and 6.
struct PacketTexTriangle {
    RenderPacket head;
    uint16_t page;
    uint16_t spare;
    PacketTexPoint points[3];
};

struct PacketTexGouraudTriangle {
    RenderPacket head;
    uint16_t page;
    PacketTexPoint points[3];
    PacketColour colours[3];
};

// Types 8 (opaque outline), 9 and 13.
struct PacketQuad {
    RenderPacket head;
    PacketPoint points[4];
    PacketColour colour;
};

// Types 10 and 14.
struct PacketGouraudQuad {
    RenderPacket head;
    PacketPoint points[4];
    PacketColour colours[4];
};

// Types 11, 12 (opaque) and 15, 16.
struct PacketShadedQuad {
    RenderPacket head;
    PacketPoint points[4];
    PacketColour colours[2];
};

// Types 17 and 19.
struct PacketTexQuad {
    RenderPacket head;
    uint16_t page;
    uint16_t spare;
    PacketTexPoint points[4];
};

struct PacketTexGouraudQuad {
    RenderPacket head;
    uint16_t page;
    PacketTexPoint points[4];
    PacketColour colours[4];
};

// An upright sprite, one texel a pixel.
struct PacketSprite {
    RenderPacket head;
    uint16_t page;
    uint16_t spare;
    int32_t x; // 16.16
    int32_t y;
    int16_t u;
    int16_t v;
    int32_t depth;  // 16.16
    int32_t width;  // whole pixels
    int32_t height; //
    uint8_t unused[16];
};

// A sprite scaled about its hot spot.
struct PacketScaledSprite {
    RenderPacket head;
    uint16_t page;
    uint16_t spare;
    int32_t x; // 16.16
    int32_t y;
    int16_t u;
    int16_t v;
    int32_t depth;  // 16.16
    int32_t width;  // texels
    int32_t height; //
    int32_t unused40;
    int32_t hotx; // texels
    int32_t hoty;
    int32_t unused52;
    int32_t scalex; // 8.8, 256 = 1.0
    int32_t scaley;
    uint8_t unused64[4];
};

struct PacketGouraudRecord {
    PacketPoint points[3];
    PacketColour colours[3];
};

struct PacketTexGouraudRecord {
    PacketTexPoint points[3];
    PacketColour colours[3];
};

// Type 29: count records of PacketGouraudRecord follow.
struct PacketTriangleList {
    RenderPacket head;
    uint16_t count;
};

// Type 30: count records of PacketTexGouraudRecord follow.
struct PacketTexTriangleList {
    RenderPacket head;
    uint16_t page;
    uint16_t count;
};

#pragma pack(pop)

static_assert(sizeof(RenderPacket) == 12);
static_assert(sizeof(PacketTexPoint) == 16);
static_assert(sizeof(PacketLine) == 44);
static_assert(sizeof(PacketTriangleOutline) == 61);
static_assert(sizeof(PacketFlatTriangle) == 52);
static_assert(sizeof(PacketGouraudTriangle) == 60);
static_assert(sizeof(PacketTexTriangle) == 64 && offsetof(PacketTexTriangle, points) == 16);
static_assert(sizeof(PacketTexGouraudTriangle) == 74 && offsetof(PacketTexGouraudTriangle, points) == 14);
static_assert(sizeof(PacketQuad) == 64);
static_assert(sizeof(PacketGouraudQuad) == 76);
static_assert(sizeof(PacketShadedQuad) == 68);
static_assert(sizeof(PacketTexQuad) == 80 && offsetof(PacketTexQuad, points) == 16);
static_assert(sizeof(PacketTexGouraudQuad) == 94 && offsetof(PacketTexGouraudQuad, colours) == 78);
static_assert(sizeof(PacketSprite) == 56 && offsetof(PacketSprite, depth) == 28);
static_assert(sizeof(PacketScaledSprite) == 68 && offsetof(PacketScaledSprite, hotx) == 44 &&
              offsetof(PacketScaledSprite, scalex) == 56);
static_assert(sizeof(PacketGouraudRecord) == 48 && sizeof(PacketTexGouraudRecord) == 60);
static_assert(sizeof(PacketTriangleList) == 14 && sizeof(PacketTexTriangleList) == 16);

// The bytes of a triangle list of count records.
constexpr uint32_t RENDER_trianglelistbytes(uint32_t count)
{
    return sizeof(PacketTriangleList) + count * sizeof(PacketGouraudRecord);
}
constexpr uint32_t RENDER_textrianglelistbytes(uint32_t count)
{
    return sizeof(PacketTexTriangleList) + count * sizeof(PacketTexGouraudRecord);
}

// Draws one packet by its type as states and primitives; types without a
// draw routine draw nothing.
void RENDER_dispatchpacket(RenderPacket* packet);
// The same, for callers outside ordering tables.
void RENDER_drawpacket(RenderPacket* packet);
