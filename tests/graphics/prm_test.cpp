// Tests of the prm layer: the command-stream table, colour reuse, sub-prims,
// texts and their alignment, moving texts with their object, string slots,
// the prm stack, item positions and overrides, and refusing bad prim sets.
#include "graphics/prmint.h"
#include "prm_fixture.h"

#include <cstring>

namespace {

using namespace prmtest;
using devdata::bare_prim;
using devdata::block_prim;

// All twelve channel values differ, so a swapped channel or colour shows up. They are even as
// well, so halving them loses nothing.
const PrimColour C1 = {10, 20, 30}, C2 = {40, 50, 60}, C3 = {70, 80, 90}, C4 = {100, 110, 120};

PacketColour opaque(PrimColour c)
{
    return {c.red, c.green, c.blue, 255};
}
// The colour is kept and only the alpha drops to zero: this is the faded end of a gradient.
PacketColour clear(PrimColour c)
{
    return {c.red, c.green, c.blue, 0};
}
// The half-transparent shapes halve the channels as well as the alpha, so C1 becomes (5, 10, 15,
// 128).
PacketColour halved(PrimColour c)
{
    return {static_cast<uint8_t>(c.red >> 1), static_cast<uint8_t>(c.green >> 1), static_cast<uint8_t>(c.blue >> 1),
            128};
}

// The colours of a quad packet by its type.
std::vector<PacketColour> colours(const RenderPacket* packet)
{
    // The type tells which struct the packet really is and so how many colours may be read: one,
    // four, or two for all the rest. A new packet type with another layout needs its own case,
    // since the default would read it as a two-colour quad.
    switch (packet->type) {
    case PACKET_FLATQUAD:
    case PACKET_FLATQUAD2:
        return {reinterpret_cast<const PacketQuad*>(packet)->colour};
    case PACKET_GOURAUDQUADCROSSED:
    case PACKET_GOURAUDQUAD: {
        const auto* q = reinterpret_cast<const PacketGouraudQuad*>(packet);
        return {q->colours, q->colours + 4};
    }
    default: {
        const auto* q = reinterpret_cast<const PacketShadedQuad*>(packet);
        return {q->colours, q->colours + 2};
    }
    }
}

const PacketPoint* corners(const RenderPacket* packet)
{
    // Reads every quad type through PacketQuad, so it depends on the points lying at the same
    // place in all the quad structs.
    return reinterpret_cast<const PacketQuad*>(packet)->points;
}

std::string describe(const std::vector<PacketColour>& list)
{
    // Lists are compared as text, such as "(10,20,30,255)", so that a failed check prints the
    // colours themselves.
    std::string out;
    for (const PacketColour& c : list)
        out += "(" + std::to_string(c.red) + "," + std::to_string(c.green) + "," + std::to_string(c.blue) + "," +
               std::to_string(c.alpha) + ")";
    return out;
}

using PrmCommands = PrmTest;

TEST_F(PrmCommands, EveryShapeCodeGivesItsPacketAndColours)
{
    struct Case {
        uint8_t shape;
        uint8_t packet;
        std::vector<PacketColour> colours;
    };
    // The colours are listed in packet order, which is not always stream order. Shapes 1 to 4 fade
    // from an opaque C1 or C2 to a clear partner: shape 3 makes the second colour the opaque one
    // and puts it first, while shape 4 keeps C1 opaque but puts it last.
    const std::vector<Case> cases = {
        {0, PACKET_FLATQUAD, {opaque(C1)}},
        {1, PACKET_SHADEDQUADVALPHA, {opaque(C1), clear(C2)}},
        {2, PACKET_SHADEDQUADHALPHA, {opaque(C1), clear(C2)}},
        {3, PACKET_SHADEDQUADHALPHA, {opaque(C2), clear(C1)}},
        {4, PACKET_SHADEDQUADVALPHA, {clear(C2), opaque(C1)}},
        {5, PACKET_FLATQUAD2, {halved(C1)}},
        {6, PACKET_SHADEDQUADV, {opaque(C1), opaque(C2)}},
        {7, PACKET_SHADEDQUADH, {opaque(C1), opaque(C2)}},
        {8, PACKET_SHADEDQUADH, {opaque(C1), opaque(C2)}},
        {9, PACKET_SHADEDQUADV, {opaque(C1), opaque(C2)}},
        {10, PACKET_GOURAUDQUADCROSSED, {opaque(C1), opaque(C2), opaque(C3), opaque(C4)}},
        {11, PACKET_GOURAUDQUAD, {halved(C1), halved(C2), halved(C3), halved(C4)}},
    };
    // Each shape as a rectangle and as four corners, at an object placed at (3, 4).
    std::map<uint32_t, PrimDesc> prims;
    // Each case makes two prims, the rectangle at an even index and the four corners at the odd
    // one after it. The drawing loop relies on this when it takes i / 2 as the case and i % 2 as
    // the form.
    uint32_t index = 0;
    for (const Case& c : cases) {
        const std::vector<PrimColour> all = {C1, C2, C3, C4};
        std::vector<PrimColour> given(all.begin(), all.begin() + static_cast<ptrdiff_t>(c.colours.size()));
        // The four-corner code is the shape plus 16, except for the last two. Shape 11 uses 26,
        // which the sum would give to shape 10, and shape 10 uses 29; codes 27 and 28 draw
        // nothing.
        uint8_t quadshape = c.shape == 10 ? 29 : c.shape == 11 ? 26 : static_cast<uint8_t>(c.shape + 16);
        prims[index++].stream = PrimStream().rect(c.shape, given, 10, 20, 110, 70).bytes();
        prims[index++].stream = PrimStream().quad(quadshape, given, {5, 6, 50, 7, 48, 60, 4, 58}).bytes();
    }
    load(prims);
    const int32_t D = PRM_CORNERDEPTH;
    for (uint32_t i = 0; i < index; i++) {
        const Case& c = cases[i / 2];
        SCOPED_TRACE("shape " + std::to_string(c.shape) + (i % 2 ? " as four corners" : " as a rectangle"));
        DisplayObject* object = create(static_cast<uint16_t>(4 * i));
        object->x = 3;
        object->y = 4;
        draw(object);
        std::vector<RenderPacket*> drawn = packets(102);
        ASSERT_EQ(drawn.size(), 1u);
        EXPECT_EQ(drawn[0]->type, c.packet);
        EXPECT_EQ(describe(colours(drawn[0])), describe(c.colours));
        const PacketPoint* p = corners(drawn[0]);
        // The object's (3, 4) is added to each corner. The rectangle (10, 20)-(110, 70) becomes
        // (13, 24)-(113, 74), listed from the top left by way of the top right; the quad's first
        // corner (5, 6) becomes (8, 10).
        std::vector<int32_t> want = i % 2 ? std::vector<int32_t>{8, 10, 53, 11, 51, 64, 7, 62}
                                          : std::vector<int32_t>{13, 24, 113, 24, 113, 74, 13, 74};
        for (int k = 0; k < 4; k++) {
            // Packet points are 16.16 fixed point, so whole pixels sit in the upper 16 bits.
            EXPECT_EQ(p[k].x, want[2 * k] << 16) << "corner " << k;
            EXPECT_EQ(p[k].y, want[2 * k + 1] << 16) << "corner " << k;
            EXPECT_EQ(p[k].depth, D);
        }
        OBJ_destroy(screen, object);
    }
}

// Corners whose place leaves the 16.16 range are held at its ends.
TEST_F(PrmCommands, CornersFarOffTheScreenAreHeldAtTheRange)
{
    std::map<uint32_t, PrimDesc> prims;
    // These are the ends of the 16-bit range that a command can hold, so adding any offset pushes
    // one side out of range.
    prims[0].stream = PrimStream().rect(0, {C1}, -32768, -32768, 32767, 32767).bytes();
    load(prims);
    DisplayObject* object = create(0);
    object->x = 3;
    object->y = -3;
    draw(object);
    std::vector<RenderPacket*> drawn = packets(102);
    ASSERT_EQ(drawn.size(), 1u);
    const PacketPoint* p = corners(drawn[0]);
    // -32768 + 3 = -32765 still fits. For y, -32768 - 3 = -32771 does not and is held at
    // INT32_MIN; without the hold it would wrap round to the far side of the screen. At the
    // opposite corner x is the one that overflows and y, 32764, fits.
    EXPECT_EQ(p[0].x, (-32765) * 65536);
    EXPECT_EQ(p[0].y, INT32_MIN);
    EXPECT_EQ(p[2].x, INT32_MAX);
    EXPECT_EQ(p[2].y, 32764 * 65536);
    OBJ_destroy(screen, object);
}

TEST_F(PrmCommands, ColourBitsKeepThePreviousColoursAndLengthsFollowThem)
{
    PrimStream stream;
    // The first and second colours carry over from command to command. They run (C1, C2), then
    // (C1, C3), then (C4, C3), and stay so: the quad keeps both, and its own C1 and C2 fill the
    // third and fourth places. A kept colour takes no bytes in the stream.
    stream.rect(1, {C1, C2}, 0, 0, 1, 1)
        .rect(2, {C3}, 0, 0, 1, 1, PRM_KEEPFIRST)           // first kept, second C3
        .rect(6, {C4}, 0, 0, 1, 1, PRM_KEEPSECOND)          // first C4, second kept
        .rect(0, {}, 0, 0, 1, 1, PRM_KEEPFIRST)             // C4
        .quad(29, {C1, C2}, {0, 0, 1, 0, 1, 1, 0, 1}, 0x60) // third and fourth always given
        .rect(7, {}, 2, 3, 4, 5, 0x60);
    load({{0, bare_prim(stream)}});
    DisplayObject* object = create(0);
    draw(object);
    std::vector<RenderPacket*> drawn = packets(102);
    ASSERT_EQ(drawn.size(), 6u);
    EXPECT_EQ(describe(colours(drawn[1])), describe({opaque(C1), clear(C3)}));
    EXPECT_EQ(describe(colours(drawn[2])), describe({opaque(C4), opaque(C3)}));
    EXPECT_EQ(describe(colours(drawn[3])), describe({opaque(C4)}));
    EXPECT_EQ(describe(colours(drawn[4])), describe({opaque(C4), opaque(C3), opaque(C1), opaque(C2)}));
    EXPECT_EQ(describe(colours(drawn[5])), describe({opaque(C4), opaque(C3)}));
    // The last rectangle's corners come after every shortened command, so one wrong length earlier
    // would show here as shifted numbers.
    EXPECT_EQ(corners(drawn[5])[2].x, 4 << 16);
    EXPECT_EQ(corners(drawn[5])[2].y, 5 << 16);
}

TEST_F(PrmCommands, EmptyStreamsTextBoxesAndIdleCodesDrawNothing)
{
    PrimStream idle;
    // The rectangle comes last on purpose: it is drawn properly only if each idle code and the
    // text box were stepped over by their exact lengths.
    idle.nothing(13).nothing(14).nothing(27).nothing(28).nothing(31).textbox(1, 2, 3, 4).rect(0, {C1}, 0, 0, 5, 5);
    load({{0, bare_prim(PrimStream())}, {1, bare_prim(idle)}});
    DisplayObject* empty = create(0);
    draw(empty);
    EXPECT_TRUE(packets(102).empty());
    DisplayObject* object = create(4);
    draw(object);
    ASSERT_EQ(packets(102).size(), 1u) << "only the rectangle after the idle commands";
    EXPECT_EQ(describe(colours(packets(102)[0])), describe({opaque(C1)}));
    EXPECT_TRUE(reports().empty());
}

TEST_F(PrmCommands, TheScreenOffsetCentresA640By480Layout)
{
    DISP_settings.width = 800;
    DISP_settings.height = 600;
    load({{0, bare_prim(PrimStream().rect(0, {C1}, 10, 20, 30, 40))}});
    DisplayObject* object = create(0);
    int16_t x = 0, y = 0;
    prmGetScreenOffset(object, &x, &y);
    // The offset is half of what the screen has beyond 640 by 480: (800 - 640) / 2 = 80 and (600 -
    // 480) / 2 = 60.
    EXPECT_EQ(x, 80);
    EXPECT_EQ(y, 60);
    draw(object);
    ASSERT_EQ(packets(102).size(), 1u);
    EXPECT_EQ(corners(packets(102)[0])[0].x, 90 << 16);
    EXPECT_EQ(corners(packets(102)[0])[0].y, 80 << 16);
    // An offset set by hand replaces the centring for this object from its next draw on, so the
    // corner goes from 10 + 80 = 90 back to 10.
    prmSetScreenOffset(object, 0, 0);
    draw(object);
    EXPECT_EQ(corners(packets(102)[0])[0].x, 10 << 16);
}

TEST_F(PrmCommands, SubPrimsAreMadeAndDrawnInStreamOrder)
{
    const PrimColour colour[3] = {{1, 0, 0}, {2, 0, 0}, {3, 0, 0}};
    PrimStream main;
    main.subprim(0, 7, 100, 0).rect(0, {C1}, 0, 0, 10, 10).subprim(1, 8, 200, 5).subprim(2, 9, 300, -5);
    std::map<uint32_t, PrimDesc> alternate;
    for (uint8_t n = 0; n < 3; n++) {
        PrimStream sub;
        sub.rect(0, {colour[n]}, 0, 0, 5, 5);
        // A sub-prim's own command 12 must not run the object's sub-prims again.
        if (n == 2) sub.subprim(0, 1, 0, 0);
        alternate[devdata::altindex(n)].stream = sub.bytes();
    }
    load({{0, bare_prim(main)}}, alternate);
    DisplayObject* object = create(0, 40);
    PrmInstance* instance = PRM_instance(object);
    // Three and not four: the command inside the last alternate prim is not followed when the
    // object is made.
    ASSERT_EQ(instance->subprimcount, 3u);
    const int16_t xs[3] = {100, 200, 300}, ys[3] = {0, 5, -5};
    for (uint32_t n = 0; n < 3; n++) {
        const SubPrim& sub = instance->subprims[n];
        // Alternate prims are referred to from 0x8000 up, 8 apart. The reference is the number the
        // stream gives, 7, 8 and 9, and is what the lookups search for.
        EXPECT_EQ(sub.prim, 0x8000 + 8 * n);
        EXPECT_EQ(sub.reference, 7 + n);
        EXPECT_EQ(sub.flags, PRM_VISIBLE);
        EXPECT_EQ(sub.x, xs[n]);
        EXPECT_EQ(sub.y, ys[n]);
        // Sub-prims take the depth that the object's own packets use, 40 + 2. All four packets
        // thus share a bucket, and their order in it is the order of the stream.
        EXPECT_EQ(sub.depth, 42);
        EXPECT_NE(sub.stream, nullptr);
    }
    draw(object);
    std::vector<RenderPacket*> drawn = packets(42);
    ASSERT_EQ(drawn.size(), 4u);
    EXPECT_EQ(describe(colours(drawn[0])), describe({opaque(colour[0])}));
    EXPECT_EQ(corners(drawn[0])[0].x, 100 << 16);
    EXPECT_EQ(describe(colours(drawn[1])), describe({opaque(C1)}));
    EXPECT_EQ(describe(colours(drawn[2])), describe({opaque(colour[1])}));
    EXPECT_EQ(corners(drawn[2])[0].y, 5 << 16);
    EXPECT_EQ(describe(colours(drawn[3])), describe({opaque(colour[2])}));
    EXPECT_EQ(corners(drawn[3])[0].x, 300 << 16);

    // A hidden sub-prim draws nothing; the others keep their places.
    instance->subprims[1].flags = 0;
    draw(object);
    ASSERT_EQ(packets(42).size(), 3u);
    // The hidden sub-prim's command must still be counted while drawing. Otherwise the last
    // command would take the hidden record and the third sub-prim would vanish as well.
    EXPECT_EQ(describe(colours(packets(42)[2])), describe({opaque(colour[2])}));
}

TEST_F(PrmCommands, AnotherAlternateSetReplacesTheFirst)
{
    load({{0, bare_prim(PrimStream())}}, {{0, bare_prim(PrimStream())}});
    ASSERT_EQ(PRM_altset.entry, 62);
    // There is one place for an alternate set, so loading another has to release the archive entry
    // of the old one as well as replace the pointer.
    const uint8_t* alternate = prmLoadAltPrims(archive, 59);
    ASSERT_NE(alternate, nullptr);
    EXPECT_EQ(PRM_altset.data, alternate);
    EXPECT_EQ(PRM_altset.entry, 59);
    EXPECT_EQ(ARC_entrystate(archive, 62), 0u) << "the first alternate set is released";
}

TEST_F(PrmCommands, SubPrimLookupsAndPlacing)
{
    load({{0, bare_prim(PrimStream().subprim(0, 7, 100, 0).subprim(1, 8, 200, 5))}},
         {{devdata::altindex(0), bare_prim(PrimStream())}, {devdata::altindex(1), bare_prim(PrimStream())}});
    DisplayObject* object = create(0);
    PrmInstance* instance = PRM_instance(object);
    object->x = 20;
    object->y = 30;
    // prmGetSubPrim goes by index, with -1 for the object's own record, while prmFindSubPrim goes
    // by the reference from the stream. Index 1 and reference 8 are the same sub-prim here.
    EXPECT_EQ(prmGetSubPrim(instance, -1), &instance->head);
    EXPECT_EQ(prmGetSubPrim(instance, 1), &instance->subprims[1]);
    EXPECT_EQ(prmGetSubPrim(instance, 2), nullptr);
    EXPECT_EQ(prmFindSubPrim(instance, 8), &instance->subprims[1]);
    EXPECT_EQ(prmFindSubPrim(instance, 9), nullptr);
    // Packed as y and x: 30 + 5 = 35 and 20 + 200 = 220. An unknown reference gives the object's
    // own place, so the result does not tell whether the sub-prim exists.
    EXPECT_EQ(prmGetSubPrimPosition(instance, 8), (35 << 16) | 220);
    EXPECT_EQ(prmGetSubPrimPosition(instance, 99), (30 << 16) | 20);
    EXPECT_EQ(prmSetSubPrimPosition(instance, 8, (50 << 16) | 250), &instance->subprims[1]);
    // The position handed in is on the screen, but the record keeps an offset from the object: 250
    // - 20 = 230 and 50 - 30 = 20.
    EXPECT_EQ(instance->subprims[1].x, 230);
    EXPECT_EQ(instance->subprims[1].y, 20);
    EXPECT_EQ(prmSetSubPrimPosition(instance, 99, 0), nullptr);
    std::vector<std::string> said = reports();
    // One report in all: moving a sub-prim that does not exist is reported, while the failed
    // lookups before it are silent.
    ASSERT_EQ(said.size(), 1u);
    EXPECT_NE(said[0].find("Sub-Prim with reference 99 does not exist"), std::string::npos);

    // From the last sub-prim to the first, then the object itself.
    static std::vector<int32_t> seen;
    seen.clear();
    // The routine can capture nothing, so it writes to the static list. Returning 1 does not stop
    // the walk, and 1 is also what the walk returns.
    auto routine = [](uint16_t, int32_t index, intptr_t) -> int32_t {
        seen.push_back(index);
        return 1;
    };
    EXPECT_EQ(prmForEachSubPrim(instance, routine, 0), 1);
    EXPECT_EQ(seen, (std::vector<int32_t>{1, 0, -1}));
}

} // namespace
