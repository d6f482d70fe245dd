// Every packet type that draws: its vertices (positions, colours in the order
// its layout gives them, texels with or without the half-texel offset) and
// the states it sets; the types that draw nothing change nothing.
#include "graphics/packet.h"
#include "render_fixture.h"

#include <cmath>
#include <cstring>
#include <functional>

namespace {

using namespace support;

// Builds packets in raw byte buffers, sends them through the renderer and compares the recorded
// vertices and hardware states with hand-worked values. cases() makes a table pairing a packet
// type and a function that fills its bytes with the wanted vertices; the small helpers build
// fixed-point points, expected corners and the triangle order of lines and quads. The first test
// runs that table from deliberately different states, flushes, and only then reads the recording.
// Two further tests cover types that must leave the state record and the recording alone, and a
// mirrored sprite whose packet must survive being drawn twice.
class PacketDrawTest : public RenderTest {};

// 600 in 16.16 fixed point. The vertex checks expect z = 600 / 30000 and rhw = 1 / 600 from it.
constexpr int32_t DEPTH = 600 << 16;

PacketPoint P(int x, int y)
{
    return {x << 16, y << 16, DEPTH};
}

// Texels are whole numbers in 16 bits, unlike the positions. The casts are needed because brace
// initialisation does not narrow an int variable.
PacketTexPoint T(int x, int y, int u, int v)
{
    return {x << 16, y << 16, static_cast<int16_t>(u), static_cast<int16_t>(v), DEPTH};
}

// No two components are equal, so a swapped channel or a colour on the wrong corner shows up. The
// fourth component is alpha and goes to the top byte: C0 becomes 0x44112233.
const PacketColour C0 = {0x11, 0x22, 0x33, 0x44}, C1 = {0x55, 0x66, 0x77, 0x88}, C2 = {0x99, 0xAA, 0xBB, 0xCC},
                   C3 = {0xDD, 0xEE, 0xF0, 0x01};
// As drawn: with their alpha, or opaque.
constexpr uint32_t A0 = 0x44112233, A1 = 0x88556677, A2 = 0xCC99AABB, A3 = 0x01DDEEF0;
[[maybe_unused]] constexpr uint32_t O0 = 0xFF112233, O1 = 0xFF556677, O2 = 0xFF99AABB, O3 = 0xFFDDEEF0;
// BLACK has alpha 0 too: the black textured types are expected to send a vertex colour of zero,
// not 0xFF000000.
constexpr uint32_t WHITE = 0xFFFFFFFF, BLACK = 0;

// The four corners every quad case uses, and texels for them.
const int QX[4] = {10, 50, 48, 12}, QY[4] = {20, 22, 60, 58}, QU[4] = {1, 30, 29, 2}, QV[4] = {2, 3, 40, 41};

// An expected vertex. Texels are compared only in cases that name a texture page, so untextured
// corners may leave them at 0.
struct Want {
    float x, y;
    uint32_t colour;
    float u = 0, v = 0;
};

std::vector<Want> tri(Want a, Want b, Want c)
{
    return {a, b, c};
}

// Two triangles share the diagonal from corner 0 to corner 2: first 0, 1, 2, then 3, 0, 2.
// Vertices are compared by their place in the list, so a change of order fails the test even if
// the same area is covered.
std::vector<Want> quad(Want p0, Want p1, Want p2, Want p3)
{
    return {p0, p1, p2, p3, p0, p2};
}

// A line's band: its corners lie about each end.
std::vector<Want> line(Want a, Want b)
{
    // Two triangles, a b b and a a b. Each vertex is matched to the end it lies near: its colour
    // exactly, its position within a tolerance.
    return {a, b, b, a, a, b};
}

std::vector<Want> operator+(std::vector<Want> a, const std::vector<Want>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Quad corner i with a colour and texels (offset added).
Want Q(int i, uint32_t colour, float offset = -1)
{
    // A negative offset means no texels. Otherwise it is added to both: corner 0 has texel (1, 2),
    // which an offset of 0.5 turns into (1.5, 2.5) and an offset of 0 leaves alone.
    if (offset < 0) return {float(QX[i]), float(QY[i]), colour};
    return {float(QX[i]), float(QY[i]), colour, QU[i] + offset, QV[i] + offset};
}

// One row of the table. The defaults fit an untextured packet that is not a line; rows are
// positional, so a line row has to spell out -1, 0, 1 to reach isline.
struct Case {
    const char* what;
    uint8_t type;
    std::function<void(uint8_t*)> fill;
    std::vector<Want> want;
    int32_t page = -1; // -1: untextured
    uint32_t filter = 0, addressing = 1;
    bool isline = false;
};

template <typename Packet>
std::function<void(uint8_t*)> as(std::function<void(Packet*)> fill)
{
    // The lambda holds its own copy of fill, so a row stays usable after cases() has returned. The
    // cast checks nothing: the buffer must be big enough for Packet and whatever fill writes after
    // it.
    return [fill](uint8_t* bytes) { fill(reinterpret_cast<Packet*>(bytes)); };
}

void points4(PacketPoint* points)
{
    for (int i = 0; i < 4; i++)
        points[i] = P(QX[i], QY[i]);
}

void texpoints4(PacketTexPoint* points)
{
    for (int i = 0; i < 4; i++)
        points[i] = T(QX[i], QY[i], QU[i], QV[i]);
}

std::vector<Case> cases()
{
    std::vector<Case> list;
    list.push_back({"line", PACKET_LINE, as<PacketLine>([](PacketLine* p) {
                        p->points[0] = P(10, 20), p->points[1] = P(50, 22);
                        p->colours[0] = C0, p->colours[1] = C1;
                    }),
                    line(Q(0, A0), Q(1, A1)), -1, 0, 1, true});
    // Three lines close the outline, 0-1, 1-2 and 2-0, giving 18 vertices. Unlike the plain line
    // above, the outline drops the packet's alpha, hence the O colours.
    list.push_back({"triangle outline", PACKET_TRIANGLEOUTLINE, as<PacketTriangleOutline>([](PacketTriangleOutline* p) {
                        for (int i = 0; i < 3; i++)
                            p->points[i] = P(QX[i], QY[i]);
                        p->colours[0] = C0, p->colours[1] = C1, p->colours[2] = C2;
                    }),
                    line(Q(0, O0), Q(1, O1)) + line(Q(1, O1), Q(2, O2)) + line(Q(2, O2), Q(0, O0)), -1, 0, 1, true});
    list.push_back({"flat triangle", PACKET_FLATTRIANGLE, as<PacketFlatTriangle>([](PacketFlatTriangle* p) {
                        for (int i = 0; i < 3; i++)
                            p->points[i] = P(QX[i], QY[i]);
                        p->colour = C0;
                    }),
                    tri(Q(0, A0), Q(1, A0), Q(2, A0))});
    list.push_back({"Gouraud triangle", PACKET_GOURAUDTRIANGLE, as<PacketGouraudTriangle>([](PacketGouraudTriangle* p) {
                        for (int i = 0; i < 3; i++)
                            p->points[i] = P(QX[i], QY[i]);
                        p->colours[0] = C0, p->colours[1] = C1, p->colours[2] = C2;
                    }),
                    tri(Q(0, A0), Q(1, A1), Q(2, A2))});
    auto textriangle = [](PacketTexTriangle* p) {
        p->page = 7;
        for (int i = 0; i < 3; i++)
            p->points[i] = T(QX[i], QY[i], QU[i], QV[i]);
    };
    list.push_back({"textured triangle", PACKET_TEXTRIANGLE, as<PacketTexTriangle>(textriangle),
                    tri(Q(0, WHITE, 0.5f), Q(1, WHITE, 0.5f), Q(2, WHITE, 0.5f)), 7});
    list.push_back({"textured triangle in black, bilinear", PACKET_TEXTRIANGLEBLACK,
                    as<PacketTexTriangle>([textriangle](PacketTexTriangle* p) {
                        // The shared fill runs first and the flag is added after it. That flag
                        // alone should raise the expected filter from 0 to 1.
                        textriangle(p);
                        p->head.flags1 = PACKET_BILINEAR;
                    }),
                    tri(Q(0, BLACK, 0.5f), Q(1, BLACK, 0.5f), Q(2, BLACK, 0.5f)), 7, 1});
    list.push_back({"textured Gouraud triangle", PACKET_TEXGOURAUDTRIANGLE,
                    as<PacketTexGouraudTriangle>([](PacketTexGouraudTriangle* p) {
                        p->page = 3;
                        for (int i = 0; i < 3; i++)
                            p->points[i] = T(QX[i], QY[i], QU[i], QV[i]);
                        p->colours[0] = C0, p->colours[1] = C1, p->colours[2] = C2;
                    }),
                    tri(Q(0, A0, 0.5f), Q(1, A1, 0.5f), Q(2, A2, 0.5f)), 3});
    // Four lines of six vertices in a single opaque colour; the last one runs from corner 3 back
    // to corner 0.
    list.push_back(
        {"quad outline", PACKET_QUADOUTLINE, as<PacketQuad>([](PacketQuad* p) {
             points4(p->points);
             p->colour = C2;
         }),
         line(Q(0, O2), Q(1, O2)) + line(Q(1, O2), Q(2, O2)) + line(Q(2, O2), Q(3, O2)) + line(Q(3, O2), Q(0, O2)), -1,
         0, 1, true});
    // Two type codes read the same packet and must give the same vertices, so one row is made for
    // each.
    for (uint8_t type : {PACKET_FLATQUAD, PACKET_FLATQUAD2})
        list.push_back({"flat quad", type, as<PacketQuad>([](PacketQuad* p) {
                            points4(p->points);
                            p->colour = C1;
                        }),
                        quad(Q(0, A1), Q(1, A1), Q(2, A1), Q(3, A1))});
    // Shared by the two Gouraud quad types, which differ only in the corners that take the third
    // and fourth colours. With the crossed type C3 lands on corner 2 and C2 on corner 3.
    auto gouraudquad = [](PacketGouraudQuad* p) {
        points4(p->points);
        p->colours[0] = C0, p->colours[1] = C1, p->colours[2] = C2, p->colours[3] = C3;
    };
    list.push_back({"Gouraud quad, colours of P0, P1, P3, P2", PACKET_GOURAUDQUADCROSSED,
                    as<PacketGouraudQuad>(gouraudquad), quad(Q(0, A0), Q(1, A1), Q(2, A3), Q(3, A2))});
    list.push_back({"Gouraud quad, colours in point order", PACKET_GOURAUDQUAD, as<PacketGouraudQuad>(gouraudquad),
                    quad(Q(0, A0), Q(1, A1), Q(2, A2), Q(3, A3))});
    // Two colours serve four corners. Top to bottom, corners 0 and 1 take C0 and corners 2 and 3
    // take C1; left to right, corners 0 and 3 take C0 and corners 1 and 2 take C1.
    auto shaded = [](PacketShadedQuad* p) {
        points4(p->points);
        p->colours[0] = C0, p->colours[1] = C1;
    };
    list.push_back({"quad shaded top to bottom", PACKET_SHADEDQUADV, as<PacketShadedQuad>(shaded),
                    quad(Q(0, O0), Q(1, O0), Q(2, O1), Q(3, O1))});
    list.push_back({"quad shaded left to right", PACKET_SHADEDQUADH, as<PacketShadedQuad>(shaded),
                    quad(Q(0, O0), Q(1, O1), Q(2, O1), Q(3, O0))});
    list.push_back({"quad shaded top to bottom with alpha", PACKET_SHADEDQUADVALPHA, as<PacketShadedQuad>(shaded),
                    quad(Q(0, A0), Q(1, A0), Q(2, A1), Q(3, A1))});
    list.push_back({"quad shaded left to right with alpha", PACKET_SHADEDQUADHALPHA, as<PacketShadedQuad>(shaded),
                    quad(Q(0, A0), Q(1, A1), Q(2, A1), Q(3, A0))});
    // With this flags word the texels are expected without the half-texel offset and the filter as
    // 1.
    list.push_back({"textured quad, flags word 0x1002", PACKET_TEXQUAD, as<PacketTexQuad>([](PacketTexQuad* p) {
                        const uint8_t word[2] = {0x02, 0x10}; // 0x1002, little-endian
                        // Only the first two header bytes are written, so the type at byte 5,
                        // stored before the fill runs, is kept.
                        std::memcpy(&p->head, word, 2);
                        p->page = 12;
                        texpoints4(p->points);
                    }),
                    quad(Q(0, WHITE, 0), Q(1, WHITE, 0), Q(2, WHITE, 0), Q(3, WHITE, 0)), 12, 1});
    // The packet is otherwise complete, with a page and texels, so the skip flag is the only
    // reason for an empty vertex list.
    list.push_back({"textured quad that is skipped",
                    PACKET_TEXQUAD,
                    as<PacketTexQuad>([](PacketTexQuad* p) {
                        p->head.flags1 = PACKET_SKIP;
                        p->page = 12;
                        texpoints4(p->points);
                    }),
                    {}});
    // The mirror flag is expected as addressing 2 instead of 1, in u and v alike.
    list.push_back({"textured quad in black, mirrored addressing", PACKET_TEXQUADBLACK,
                    as<PacketTexQuad>([](PacketTexQuad* p) {
                        p->head.flags2 = PACKET_MIRROR;
                        p->page = 2;
                        texpoints4(p->points);
                    }),
                    quad(Q(0, BLACK, 0.5f), Q(1, BLACK, 0.5f), Q(2, BLACK, 0.5f), Q(3, BLACK, 0.5f)), 2, 0, 2});
    list.push_back({"textured Gouraud quad", PACKET_TEXGOURAUDQUAD,
                    as<PacketTexGouraudQuad>([](PacketTexGouraudQuad* p) {
                        p->page = 40;
                        texpoints4(p->points);
                        p->colours[0] = C0, p->colours[1] = C1, p->colours[2] = C2, p->colours[3] = C3;
                    }),
                    quad(Q(0, A0, 0.5f), Q(1, A1, 0.5f), Q(2, A2, 0.5f), Q(3, A3, 0.5f)), 40});
    auto sprite = [](PacketSprite* p) {
        p->page = 5;
        // The low 16 bits are the fraction: 0x8000 is one half, so x is 100.5. It shows that a
        // sprite's position is not rounded to whole pixels.
        p->x = 100 << 16 | 0x8000;
        p->y = 50 << 16;
        p->u = 8, p->v = 16;
        p->depth = DEPTH;
        p->width = 20, p->height = 10;
    };
    // The size is added to positions and texels alike: x runs from 100.5 to 120.5 while u runs
    // from 8 to 28. No half-texel offset is expected here.
    list.push_back({"upright sprite", PACKET_SPRITE, as<PacketSprite>(sprite),
                    quad({100.5f, 50, WHITE, 8, 16}, {120.5f, 50, WHITE, 28, 16}, {120.5f, 60, WHITE, 28, 26},
                         {100.5f, 60, WHITE, 8, 26}),
                    5});
    // Mirroring keeps the anchor at 100.5 and runs the width the other way, in x and in u: 100.5 -
    // 20 = 80.5 and 8 - 20 = -12. The sprite moves to the left of its anchor.
    list.push_back({"upright sprite mirrored in x", PACKET_SPRITE, as<PacketSprite>([sprite](PacketSprite* p) {
                        sprite(p);
                        p->head.flags1 = PACKET_MIRRORX;
                    }),
                    quad({100.5f, 50, WHITE, 8, 16}, {80.5f, 50, WHITE, -12, 16}, {80.5f, 60, WHITE, -12, 26},
                         {100.5f, 60, WHITE, 8, 26}),
                    5});
    // Scales have 8 fraction bits, so 512 is 2.0 and 256 is 1.0. The hot offset is scaled too:
    // left is 200 - 8 x 2 = 184 and right is 184 + 16 x 2 = 216; top is 100 - 8 = 92 and bottom 92
    // + 8 = 100.
    auto scaled = [](PacketScaledSprite* p) {
        p->page = 6;
        p->x = 200 << 16, p->y = 100 << 16;
        p->u = 4, p->v = 6;
        p->depth = DEPTH;
        p->width = 16, p->height = 8;
        p->hotx = -8, p->hoty = -8;
        p->scalex = 512, p->scaley = 256;
    };
    // Texel edges are drawn in by 0.4980859375 at both ends: u goes from 4 + 0.498 to 4 + 16 -
    // 0.498, v from 6 + 0.498 to 6 + 8 - 0.498.
    const float ua = 4.4980859375f, ub = 19.5019140625f, va = 6.4980859375f, vb = 13.5019140625f;
    list.push_back(
        {"scaled sprite", PACKET_SCALEDSPRITE, as<PacketScaledSprite>(scaled),
         quad({184, 92, WHITE, ua, va}, {216, 92, WHITE, ub, va}, {216, 100, WHITE, ub, vb}, {184, 100, WHITE, ua, vb}),
         6});
    // Here the rectangle stays at 184 to 216 by 92 to 100 and only its corners trade places, while
    // the texels keep their order. The upright sprite instead moves to the other side of its
    // anchor.
    list.push_back(
        {"scaled sprite mirrored in x and y", PACKET_SCALEDSPRITE,
         as<PacketScaledSprite>([scaled](PacketScaledSprite* p) {
             scaled(p);
             p->head.flags1 = PACKET_MIRRORX | PACKET_MIRRORY;
         }),
         quad({216, 100, WHITE, ua, va}, {184, 100, WHITE, ub, va}, {184, 92, WHITE, ub, vb}, {216, 92, WHITE, ua, vb}),
         6});
    list.push_back({"Gouraud triangle list", PACKET_TRIANGLELIST,
                    [](uint8_t* bytes) {
                        auto* p = reinterpret_cast<PacketTriangleList*>(bytes);
                        p->count = 2;
                        // The records follow the header directly. Record r starts at corner r, so
                        // the second triangle uses corners 1, 2 and 3; a wrong record size or a
                        // count read as 1 would show.
                        auto* records = reinterpret_cast<PacketGouraudRecord*>(p + 1);
                        for (int r = 0; r < 2; r++) {
                            for (int i = 0; i < 3; i++)
                                records[r].points[i] = P(QX[i + r], QY[i + r]);
                            records[r].colours[0] = C0, records[r].colours[1] = C1, records[r].colours[2] = C2;
                        }
                    },
                    tri(Q(0, A0), Q(1, A1), Q(2, A2)) + tri(Q(1, A0), Q(2, A1), Q(3, A2))});
    list.push_back(
        {"textured Gouraud triangle list", PACKET_TEXTRIANGLELIST,
         [](uint8_t* bytes) {
             auto* p = reinterpret_cast<PacketTexTriangleList*>(bytes);
             p->page = 9;
             p->count = 2;
             // One page in the header serves both records. The colours run backwards, C3, C2, C1,
             // so that they differ from the untextured list.
             auto* records = reinterpret_cast<PacketTexGouraudRecord*>(p + 1);
             for (int r = 0; r < 2; r++) {
                 for (int i = 0; i < 3; i++)
                     records[r].points[i] = T(QX[i + r], QY[i + r], QU[i + r], QV[i + r]);
                 records[r].colours[0] = C3, records[r].colours[1] = C2, records[r].colours[2] = C1;
             }
         },
         tri(Q(0, A3, 0.5f), Q(1, A2, 0.5f), Q(2, A1, 0.5f)) + tri(Q(1, A3, 0.5f), Q(2, A2, 0.5f), Q(3, A1, 0.5f)), 9});
    return list;
}

TEST_F(PacketDrawTest, EveryDrawingTypeMakesItsVerticesAndStates)
{
    ready();
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.what);
        // Another page and filter first, so every state the packet needs must change.
        RENDER_setstate(RS_TEXTURE, 63);
        RENDER_setstate(RS_TEXTURED, 5);
        RENDER_setstate(RS_FILTER, 7);
        RENDER_setstate(RS_ADDRESSU, 7);
        RENDER_setstate(RS_ADDRESSV, 7);
        // Drops whatever the state changes or the case before may have recorded, so only this
        // packet's vertices are counted.
        recording.draws.clear();
        std::vector<uint8_t> bytes(256, 0);
        // The packet type is byte 5 of the header. The rest starts at zero, so flags that a case
        // does not set are off.
        bytes[5] = c.type;
        c.fill(bytes.data());
        RENDER_dispatchpacket(reinterpret_cast<RenderPacket*>(bytes.data()));
        RENDER_flushall();

        auto v = recording.vertices();
        // An assertion that stops the test, because the loop below indexes both lists by the same
        // i.
        ASSERT_EQ(v.size(), c.want.size());
        for (size_t i = 0; i < v.size(); i++) {
            SCOPED_TRACE(i);
            // A line's corners lie 0.5657 pixel along and across from its ends.
            float near = c.isline ? 0.81f : 1e-4f;
            // 0.5657 along and 0.5657 across combine to 0.8 pixel (0.5657 x 1.4142), so no axis
            // can be further off than that, whatever the slope; hence 0.81 for lines.
            EXPECT_NEAR(v[i].x, c.want[i].x, near);
            EXPECT_NEAR(v[i].y, c.want[i].y, near);
            EXPECT_EQ(v[i].colour, c.want[i].colour);
            EXPECT_FLOAT_EQ(v[i].z, 600.0f / 30000.0f);
            EXPECT_FLOAT_EQ(v[i].rhw, 1.0f / 600.0f);
            EXPECT_EQ(v[i].specular, 0u);
            if (c.page >= 0) {
                EXPECT_FLOAT_EQ(v[i].u, c.want[i].u);
                EXPECT_FLOAT_EQ(v[i].v, c.want[i].v);
            }
        }
        // A skipped packet has no wanted states, so the test does not look at them.
        if (c.want.empty()) continue;
        // Untextured packets must switch texturing off and drop the texture; filter and addressing
        // do not matter then and are not compared.
        if (c.page < 0) {
            EXPECT_EQ(recording.hardware[RS_TEXTURE], RENDER_NOTEXTURE);
            EXPECT_EQ(recording.hardware[RS_TEXTURED], 0u);
        } else {
            EXPECT_EQ(recording.hardware[RS_TEXTURE], static_cast<uint32_t>(c.page));
            EXPECT_EQ(recording.hardware[RS_TEXTURED], 1u);
            EXPECT_EQ(recording.hardware[RS_FILTER], c.filter);
            EXPECT_EQ(recording.hardware[RS_ADDRESSU], c.addressing);
            EXPECT_EQ(recording.hardware[RS_ADDRESSV], c.addressing);
        }
    }
}

TEST_F(PacketDrawTest, TypesWithoutARoutineDrawAndSetNothing)
{
    ready();
    for (uint32_t type : {5u, 18u, 21u, 22u, 25u, 26u, 27u, 28u, 31u, 200u, 255u}) {
        SCOPED_TRACE(type);
        // The fill is not zero, so a routine that wrongly took one of these types would find set
        // flags, coordinates and counts to act on.
        std::vector<uint8_t> bytes(256, 0x7F);
        bytes[5] = static_cast<uint8_t>(type);
        // The whole state record is copied and compared byte for byte after both entry points have
        // run, so a change to any state counts.
        StateRecord before = RENDER_current;
        RENDER_dispatchpacket(reinterpret_cast<RenderPacket*>(bytes.data()));
        RENDER_drawpacket(reinterpret_cast<RenderPacket*>(bytes.data()));
        EXPECT_EQ(std::memcmp(&before, &RENDER_current, sizeof before), 0);
    }
    // One flush after the loop is enough: vertices queued by any of the types would appear in the
    // recording now.
    RENDER_flushall();
    EXPECT_TRUE(recording.draws.empty());
}

TEST_F(PacketDrawTest, ASpriteIsMirroredWithoutChangingItsPacket)
{
    ready();
    PacketSprite packet = {};
    packet.head.type = PACKET_SPRITE;
    packet.head.flags1 = PACKET_MIRRORX | PACKET_MIRRORY;
    packet.x = 10 << 16, packet.y = 10 << 16, packet.depth = DEPTH;
    packet.width = 4, packet.height = 3;
    RENDER_drawpacket(&packet.head);
    // The second draw shows whether the first left the packet alone: a width negated in place
    // would send this one towards larger x.
    RENDER_drawpacket(&packet.head);
    int32_t width = packet.width, height = packet.height; // packed: copied out for gtest
    EXPECT_EQ(width, 4);
    EXPECT_EQ(height, 3);
    RENDER_flushall();
    auto v = recording.vertices();
    ASSERT_EQ(v.size(), 12u);
    // Vertex 2 is the corner opposite the anchor: 10 - 4 = 6 and 10 - 3 = 7. Vertex 8 is the same
    // corner of the second draw, six vertices on.
    EXPECT_EQ(v[2].x, 6.0f) << "towards smaller x";
    EXPECT_EQ(v[2].y, 7.0f) << "towards smaller y";
    EXPECT_EQ(v[8].x, 6.0f) << "drawn twice, the same way";
}

} // namespace
