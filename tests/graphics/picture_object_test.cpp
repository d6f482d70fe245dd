// Picture objects: the textures an image is cut into, the packets a drawn
// picture emits, text pictures, copies, the palette setters, and pictures
// loaded from the selected archive.
#include "devdata/archive_writer.h"
#include "devdata/flc_writer.h"
#include "devdata/font_writer.h"
#include "devdata/picture_writer.h"
#include "graphics/d3d.h"
#include "graphics/displaykind.h"
#include "graphics/flic.h"
#include "graphics/font.h"
#include "graphics/framepool.h"
#include "graphics/hw/ordertable.h"
#include "graphics/objtypes.h"
#include "graphics/picture.h"
#include "graphics/texpage.h"
#include "host/cmdline.h"
#include "platform/archive.h"
#include "platform/disc.h"
#include "platform/fileop.h"
#include "platform/filetest.h"
#include "platform/heap.h"
#include "scene/frame.h"
#include "scene/view.h"
#include "support/heap_fixture.h"
#include "support/image_fixtures.h"
#include "support/screen_fixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

using devdata::picture_entry;
using devdata::sample_picture;

// One picture object outside the object layer: its record and instance.
struct Picture {
    // The object record comes first and points at the instance beside it, which is how the PIC_
    // functions reach the instance from the object they are given.
    DisplayObject object = {};
    PictureInstance instance = {};
    Picture() { object.instance = &instance; }
    // A copied record would keep pointing at the first one's instance, so copying is ruled out.
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;
};

// A packet and the bucket it was found in. The packet is not copied: a result of draw() has to be
// read before the next draw(), which starts by resetting the packets.
struct Quad {
    uint32_t bucket;
    const PacketTexQuad* packet;
};

// Follows the next links, so the result has the list's own order. The cutting test relies on that
// order when it compares pieces by index.
std::vector<const ImagePiece*> piecesof(const PictureInstance& instance)
{
    std::vector<const ImagePiece*> out;
    for (const ImagePiece* piece = instance.pieces; piece; piece = piece->next)
        out.push_back(piece);
    return out;
}

// Pictures drawn into one ordering table through a viewport of their own;
// textures in software pages (8-8-8-8, no device needed).
class PictureObjects : public support::GraphicsHeapTest {
protected:
    void SetUp() override
    {
        GraphicsHeapTest::SetUp();
        savedkind = DISP_kind;
        savedcaps = D3D_devicecaps;
        DISP_kind = DISP_KIND_SOFTWARE;
        HeapStats stats;
        ASSERT_TRUE(MEM_stats(&stats));
        // Counted before TEX_init and before any picture exists, so that TearDown can compare
        // against it once the textures are shut down again.
        usedblocks = stats.usedblocks;
        ASSERT_EQ(TEX_init(TEX_RESIDENTBUDGET), 1u);
        table = support::viewtable_open(&view, 32, 14);
        ASSERT_NE(table, nullptr);
        // One game tick a draw unless a test sets its own number. The animation tests change it.
        VIEW_frameticks = 1;
    }

    void TearDown() override
    {
        // Pictures go while the texture and palette modules still run, since destroying one gives
        // its textures and palette back to them.
        for (auto& picture : pictures)
            PIC_destroy(&picture->object);
        pictures.clear();
        support::viewtable_close(table);
        TEX_shutdown();
        // The page and palette tables grow and stay grown: only what is left
        // beyond them is the pictures' (palettes, texture records, pieces).
        PAL_shutdown();
        // The palette module is left initialised, as it was found, but with its tables back at
        // their starting size so that their growth does not count.
        PAL_init();
        HeapStats stats;
        ASSERT_TRUE(MEM_stats(&stats));
        // Any block a picture failed to free shows up here, so every test in this fixture is also
        // a leak test.
        EXPECT_EQ(stats.usedblocks, usedblocks) << "the pictures left blocks behind";
        DISP_kind = savedkind;
        D3D_devicecaps = savedcaps;
        GraphicsHeapTest::TearDown();
    }

    // Each record is allocated on its own, so the reference returned stays good when the vector
    // grows. The pointers inside the creation record are the caller's and must be good during the
    // call.
    Picture& create(const PictureCreate& create)
    {
        pictures.push_back(std::make_unique<Picture>());
        Picture& picture = *pictures.back();
        PIC_create(&picture.object, &create);
        return picture;
    }

    // A picture made from entry bytes in memory.
    Picture& frommemory(const std::vector<uint8_t>& bytes, uint16_t flags = 0, int16_t x = 0, int16_t y = 0)
    {
        PictureCreate record;
        // The caller's flags are added to PIC_FROMMEMORY, so a test passes only what differs from
        // a plain picture in memory.
        record.flags = uint16_t(PIC_FROMMEMORY | flags);
        record.data = bytes.data();
        record.datasize = uint32_t(bytes.size());
        record.x = x;
        record.y = y;
        // Depth 3 is the bucket that the quad test later expects its packets in.
        record.depth = 3;
        return create(record);
    }

    // Destroys a picture before the test ends. It also leaves the list, so TearDown does not
    // destroy it a second time, and the caller's reference is dead afterwards.
    void destroy(Picture& picture)
    {
        PIC_destroy(&picture.object);
        auto at = std::find_if(pictures.begin(), pictures.end(), [&](auto& p) { return p.get() == &picture; });
        pictures.erase(at);
    }

    // The packets one draw of the picture puts into the table, by bucket, left
    // edge first.
    std::vector<Quad> draw(Picture& picture)
    {
        // Emptying the buckets and the packet memory first makes the result this draw's packets
        // alone, whatever was drawn before.
        RENDER_resetbuckets(table);
        RENDER_resetpackets();
        PIC_drawcallback(&picture.object);
        std::vector<Quad> out;
        // A bucket's chain ends at the shared sentinel packet or at null, so both are tested for
        // before a packet is read.
        for (uint32_t bucket = 0; bucket < table->buckets; bucket++)
            for (const RenderPacket* p = table->bucket[bucket]; p && p != RENDER_sentinel(); p = RENDER_nextpacket(p))
                out.push_back({bucket, reinterpret_cast<const PacketTexQuad*>(p)});
        // Orders by the top edge of the first corner and then by its left edge. Pieces are cut row
        // by row, left to right, so quad i then belongs to piece i, whatever order the table was
        // filled in.
        std::sort(out.begin(), out.end(), [](const Quad& a, const Quad& b) {
            return std::pair(a.packet->points[0].y, a.packet->points[0].x) <
                   std::pair(b.packet->points[0].y, b.packet->points[0].x);
        });
        return out;
    }

    // A texel of a texture as its software page holds it (0xAARRGGBB).
    static uint32_t texel(const Texture* texture, uint32_t x, uint32_t y)
    {
        const TexturePage* page = TEX_page(texture->page);
        const auto* memory = static_cast<const uint32_t*>(TEX_pagememory(texture->page));
        // The texture's x and y are its place in the page, and a row of the page is page->width
        // texels long. In a page 256 wide, texel (3, 1) of a texture at (8, 4) is 5 * 256 + 11 =
        // 1291.
        return memory[(texture->y + y) * page->width + texture->x + x];
    }

    // A 1-5-5-5 colour as a software page holds it.
    static uint32_t as8888(uint16_t colour)
    {
        uint32_t out = 0;
        // The module's own converter is used, so the expected value follows the same rounding and
        // alpha rule as the pages. The result 1 is the one colour converted.
        EXPECT_EQ(IMG_convertnamed(&colour, "a1 r5 g5 b5", &out, "a8 r8 g8 b8", 1), 1);
        return out;
    }

    // Reads the entry as 32 bits. A handle without a palette fails the test and gives 0 instead of
    // reading through null.
    static uint32_t palentry(PaletteHandle palette, uint32_t index)
    {
        const PaletteDesc* desc = PAL_get(palette);
        EXPECT_NE(desc, nullptr);
        return desc ? static_cast<const uint32_t*>(desc->entries)[index] : 0;
    }

    // Sixteen entries of a colour table from first on, as a palette of them holds them.
    static std::vector<uint32_t> reference(const uint16_t* colours, uint32_t first)
    {
        std::vector<uint8_t> bytes;
        for (uint32_t i = 0; i < 16; i++) {
            // The palette source is a byte stream with the low byte first: 0x7C00 goes in as 0x00,
            // 0x7C.
            bytes.push_back(uint8_t(colours[first + i]));
            bytes.push_back(uint8_t(colours[first + i] >> 8));
        }
        // The masks are those of a 1-5-5-5 colour, red, green, blue and alpha. Making a real
        // palette from the colours lets a test compare entries without repeating the conversion.
        PaletteDesc desc = {0x7C00, 0x03E0, 0x001F, 0x8000, 16, 16, bytes.data()};
        PaletteHandle palette = PAL_create(&desc);
        std::vector<uint32_t> out;
        for (uint32_t i = 0; i < 16; i++)
            out.push_back(palentry(palette, i));
        // Only the values leave the function. The temporary palette is released so that it does
        // not disturb the block count in TearDown.
        PAL_release(palette);
        return out;
    }

    OrderingTable* table = nullptr;
    Viewport view = {};
    std::vector<std::unique_ptr<Picture>> pictures;

private:
    uint8_t savedkind = 0;
    uint32_t savedcaps = 0;
    uint32_t usedblocks = 0;
};

// An image size and depth with the pieces it should be cut into, in list order.
struct CutCase {
    uint16_t width, height, bits;
    std::vector<PicturePiece> pieces;
};

TEST_F(PictureObjects, ImagesAreCutIntoTexturesOfTheirPieces)
{
    // No piece is over 256 on a side, and the remainder goes to the last column or row: 300 is 256
    // + 44 and 600 is 256 + 256 + 88. The pieces run left to right and then down.
    const CutCase cases[] = {
        {300, 200, 8, {{0, 0, 256, 200}, {256, 0, 44, 200}}},
        {600,
         300,
         16,
         {{0, 0, 256, 256},
          {256, 0, 256, 256},
          {512, 0, 88, 256},
          {0, 256, 256, 44},
          {256, 256, 256, 44},
          {512, 256, 88, 44}}},
        {20, 10, 4, {{0, 0, 20, 10}}},
    };
    for (const CutCase& c : cases) {
        SCOPED_TRACE(c.width);
        devdata::PictureData data = sample_picture(c.width, c.height, c.bits);
        std::vector<uint8_t> bytes = picture_entry(data);
        Picture& picture = frommemory(bytes);
        EXPECT_EQ(picture.instance.width, c.width);
        EXPECT_EQ(picture.instance.height, c.height);
        EXPECT_EQ(picture.instance.bits, c.bits);
        EXPECT_EQ(picture.instance.shown, 0);
        // Only the 4 and 8 bit pictures have a palette and own it. A 16 bit picture has a negative
        // handle and no ownership bit.
        EXPECT_EQ(picture.instance.palette >= 0, c.bits != 16);
        EXPECT_EQ((picture.instance.options & PIC_OPTOWNSPALETTE) != 0, c.bits != 16);
        std::vector<const ImagePiece*> pieces = piecesof(picture.instance);
        // This stops the test on a wrong count, because the loop below indexes both lists
        // together.
        ASSERT_EQ(pieces.size(), c.pieces.size());
        for (size_t i = 0; i < pieces.size(); i++) {
            const ImagePiece& piece = *pieces[i];
            const PicturePiece& want = c.pieces[i];
            EXPECT_EQ(piece.x, want.x);
            EXPECT_EQ(piece.y, want.y);
            EXPECT_EQ(piece.width, want.width);
            EXPECT_EQ(piece.height, want.height);
            ASSERT_NE(piece.texture, nullptr);
            EXPECT_EQ(piece.texture->width, want.width);
            EXPECT_EQ(piece.texture->height, want.height);
            // The piece's last texel is the image's pixel at the piece's far corner.
            uint32_t x = uint32_t(want.x) + want.width - 1, y = uint32_t(want.y) + want.height - 1;
            // The sample image's pixel value at (x, y). The first piece of the 300 by 200 image
            // ends at (255, 199), which gives 255 + 597 = 852, and its low eight bits select
            // palette entry 84.
            uint32_t value = x + 3 * y;
            // A 16 bit pixel is the value with the top bit set, so 1020 at (255, 255) becomes
            // 0x83FC. For 4 bits only the low four count: (19, 9) gives 46, which is entry 14.
            uint32_t colour = c.bits == 16 ? as8888(uint16_t(0x8000 | (value & 0x7FFF)))
                                           : palentry(picture.instance.palette, value & (c.bits == 4 ? 15 : 255));
            EXPECT_EQ(texel(piece.texture, want.width - 1u, want.height - 1u), colour);
        }
    }
}

TEST_F(PictureObjects, EachPieceIsOneQuadAtThePicturesBucket)
{
    std::vector<uint8_t> bytes = picture_entry(sample_picture(300, 200, 8));
    Picture& picture = frommemory(bytes, 0, 10, 20);
    picture.object.x = 5;
    picture.object.y = 7;
    // Nothing is drawn until PIC_show, even though the picture already has its pieces.
    EXPECT_TRUE(draw(picture).empty()) << "a new picture is hidden";
    PIC_show(&picture.object);

    struct Case {
        const char* what;
        uint8_t options;
        // Scales are 16.16 fixed point: 0x10000 is one, 0x8000 a half and 0x20000 two.
        int32_t xscale, yscale;
        uint16_t flags;
    };
    const Case cases[] = {
        {"plain", 0, 0x10000, 0x10000, 0},
        {"scaled", PIC_OPTSCALED, 0x8000, 0x20000, 0},
        {"upside down", PIC_OPTUPSIDEDOWN, 0x10000, 0x10000, 0},
        {"filtered", 0, 0x10000, 0x10000, PIC_PACKETFLAG},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Only the two bits under test are replaced. The same byte holds others, such as the
        // palette ownership bit, which has to survive for the palette to be released later.
        picture.instance.options =
            uint8_t((picture.instance.options & ~(PIC_OPTSCALED | PIC_OPTUPSIDEDOWN)) | c.options);
        picture.instance.xscale = c.xscale;
        picture.instance.yscale = c.yscale;
        picture.instance.flags = c.flags;
        std::vector<Quad> quads = draw(picture);
        std::vector<const ImagePiece*> pieces = piecesof(picture.instance);
        ASSERT_EQ(quads.size(), 2u);
        // The picture's own position and its object's are added, 10 + 5 and 20 + 7, in 16.16.
        int32_t x = 15 << 16, y = 27 << 16;
        for (size_t i = 0; i < 2; i++) {
            const PacketTexQuad& q = *quads[i].packet;
            const ImagePiece& piece = *pieces[i];
            EXPECT_EQ(quads[i].bucket, 3u);
            EXPECT_EQ(q.head.type, PACKET_TEXQUAD);
            EXPECT_EQ(q.head.flags0, PACKET_PRODUCED);
            EXPECT_EQ(q.head.flags1, c.flags ? PACKET_BILINEAR : 0);
            EXPECT_EQ(q.page, piece.texture->page);
            // A whole number of pixels times a 16.16 scale is already 16.16. At half width the
            // second piece starts at 15 + 256 / 2 = 143 and, being 44 wide, ends at 143 + 22 =
            // 165.
            int32_t left = x + int32_t(int64_t(piece.x) * c.xscale);
            int32_t top = y + int32_t(int64_t(piece.y) * c.yscale);
            int32_t right = left + int32_t(int64_t(piece.width) * c.xscale);
            int32_t bottom = top + int32_t(int64_t(piece.height) * c.yscale);
            // The corners run from the top left to the top right, bottom right and bottom left.
            // The texel list below has to use the same order.
            const int32_t corners[4][2] = {{left, top}, {right, top}, {right, bottom}, {left, bottom}};
            // The packet's v counts within a block of 256 rows while u is the column in the page,
            // so a texture at row 300 starts at v 44. Reading the page memory, as texel() does,
            // needs the full row instead.
            int16_t u0 = int16_t(piece.texture->x), v0 = int16_t(piece.texture->y % 256);
            int16_t u1 = int16_t(u0 + piece.width), v1 = int16_t(v0 + piece.height);
            // Turning a picture over swaps only the v values, and the corners stay where they are.
            if (c.options & PIC_OPTUPSIDEDOWN) std::swap(v0, v1);
            const int16_t texels[4][2] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
            for (int k = 0; k < 4; k++) {
                EXPECT_EQ(q.points[k].x, corners[k][0]) << k;
                EXPECT_EQ(q.points[k].y, corners[k][1]) << k;
                EXPECT_EQ(q.points[k].u, texels[k][0]) << k;
                EXPECT_EQ(q.points[k].v, texels[k][1]) << k;
                // This is the depth in the corners, the same for all pictures here. The picture's
                // own depth of 3 only chose the bucket.
                EXPECT_EQ(q.points[k].depth, 600 << 16) << k;
            }
        }
    }
    // The quads of a scaled picture meet where its pieces meet.
    picture.instance.xscale = 0x8000;
    std::vector<Quad> quads = draw(picture);
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_EQ(quads[0].packet->points[1].x, quads[1].packet->points[0].x);
}

TEST_F(PictureObjects, ANegativeDepthGoesToTheLastBucket)
{
    std::vector<uint8_t> bytes = picture_entry(sample_picture(8, 8, 8));
    Picture& picture = frommemory(bytes);
    PIC_show(&picture.object);
    // Replaces the depth of 3 given at creation. A negative depth is not used as an index but
    // stands for the highest bucket.
    PIC_setdepth(&picture.object, -1);
    std::vector<Quad> quads = draw(picture);
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_EQ(quads[0].bucket, table->buckets - 1);
}

// The animation timer runs only while the picture is shown, by 60 a game tick.
TEST_F(PictureObjects, AHiddenPictureEmitsNothingAndItsTimerStands)
{
    std::vector<uint8_t> bytes = picture_entry(sample_picture(8, 8, 16));
    Picture& picture = frommemory(bytes);
    // The flag is set by hand on a still picture, which has a timer but no frames. The period of
    // 1000 is longer than the time that passes, so no animation step falls due.
    picture.instance.flags |= PIC_ANIMATED;
    picture.object.motion[0] = 1000;
    picture.object.motion[1] = 1000;
    VIEW_frameticks = 3;
    EXPECT_TRUE(draw(picture).empty());
    EXPECT_EQ(picture.object.motion[0], 1000);

    PIC_show(&picture.object);
    EXPECT_EQ(draw(picture).size(), 1u);
    // Three ticks of 60 are taken off once, by the one draw made while the picture was shown.
    EXPECT_EQ(picture.object.motion[0], 1000 - 180);
    PIC_hide(&picture.object);
    EXPECT_TRUE(draw(picture).empty());
    EXPECT_EQ(picture.object.motion[0], 1000 - 180);
    // No animation was ever loaded, so the flag is taken off again before TearDown destroys the
    // picture.
    picture.instance.flags &= uint16_t(~PIC_ANIMATED);
}

// Each time the remaining time is used up the period is added and the
// animation steps once: 60 a game tick against a period of 100.
TEST_F(PictureObjects, AnAnimationStepsEachTimeItsPeriodIsUsedUp)
{
    std::vector<uint8_t> flc = devdata::make_flc(16, 8, devdata::flc_animation(16, 8, 8).frames);
    PictureCreate record;
    record.flags = PIC_ANIMATED | PIC_FROMMEMORY;
    record.data = flc.data();
    record.datasize = uint32_t(flc.size());
    Picture& picture = create(record);
    ASSERT_NE(picture.instance.player, nullptr);
    // A new animation starts with one unit left and a period of one. PIC_startanimation then sets
    // the real period.
    EXPECT_EQ(picture.object.motion[0], 1);
    EXPECT_EQ(picture.object.motion[1], 1);
    PIC_startanimation(&picture.object, 100);
    // Read after the start, since the steps below are counted from the frame the animation is on
    // then.
    int16_t start = picture.instance.player->frame;

    struct Step {
        uint16_t ticks;
        int32_t remaining;
        int16_t steps; // since the start
    };
    // From 100, one tick leaves 40. The next gives -20, and adding the period makes 80 with one
    // step. Five ticks take off 300, which gives -220, and three additions bring it back to 80, so
    // the total is four steps.
    for (Step step : {Step{1, 40, 0}, Step{1, 80, 1}, Step{5, 80, 4}}) {
        VIEW_frameticks = step.ticks;
        EXPECT_EQ(draw(picture).size(), 1u);
        EXPECT_EQ(picture.object.motion[0], step.remaining);
        EXPECT_EQ(picture.instance.player->frame, start + step.steps);
    }
    // Five ticks are still set, so an unchanged timer and frame show that hiding the picture stops
    // both.
    PIC_hide(&picture.object);
    EXPECT_TRUE(draw(picture).empty());
    EXPECT_EQ(picture.object.motion[0], 80);
    EXPECT_EQ(picture.instance.player->frame, start + 4);
}

TEST_F(PictureObjects, PackingMarkerIsHonouredOnlyUnderTheFlagsThatAskForIt)
{
    devdata::PictureData data = sample_picture(40, 30, 8);
    // The packed entry is made before the marker is changed, so the two entries differ in their
    // marker as well as in their packing.
    std::vector<uint8_t> packed = devdata::packed_picture_entry(data);
    data.marker = 0;
    std::vector<uint8_t> plainzero = picture_entry(data);
    struct Case {
        const std::vector<uint8_t>* bytes;
        uint16_t flags;
        uint16_t width; // 0: no picture
    };
    const Case cases[] = {
        {&packed, 0, 40},                  // in memory: the marker is checked
        {&packed, PIC_NEVERPACKED, 0},     // read as plain, the stream is no picture
        {&plainzero, PIC_NEVERPACKED, 40}, // a plain entry whose marker happens to be 0
        {&plainzero, PIC_CHECKPACKED, 0},  // taken for a stream, which it is not
        {&packed, PIC_KEEPENTRY, 40},      //
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        Picture& picture = frommemory(*c.bytes, c.flags);
        EXPECT_EQ(picture.instance.width, c.width);
        // A refused entry leaves a width of 0 and no pieces, while an accepted one is 40 wide and
        // fits a single piece.
        EXPECT_EQ(piecesof(picture.instance).size(), c.width ? 1u : 0u);
    }

    // Without a size the plain entry's own is read; a packed stream without one is refused.
    PictureCreate record;
    record.flags = PIC_FROMMEMORY | PIC_NEVERPACKED;
    // The size is left unset from here on. A plain entry can do without it, and a packed stream
    // cannot.
    record.data = plainzero.data();
    EXPECT_EQ(create(record).instance.width, 40);
    record.flags = PIC_FROMMEMORY;
    record.data = packed.data();
    EXPECT_EQ(piecesof(create(record).instance).size(), 0u);
}

TEST_F(PictureObjects, DamagedPicturesAreEmpty)
{
    std::vector<uint8_t> bytes = picture_entry(sample_picture(16, 16, 8));
    // One missing byte refuses the whole picture. It is not loaded in part.
    bytes.pop_back();
    Picture& cut = frommemory(bytes);
    EXPECT_EQ(cut.instance.pieces, nullptr);
    // An empty picture may still be shown and drawn, and it just emits no packets.
    PIC_show(&cut.object);
    EXPECT_TRUE(draw(cut).empty());

    devdata::PictureData odd = sample_picture(16, 16, 8);
    // A depth of 24 bits is not accepted, even with the data in full.
    odd.bits = 24;
    std::vector<uint8_t> deep = picture_entry(odd);
    EXPECT_EQ(frommemory(deep).instance.pieces, nullptr);

    PictureCreate record;
    record.flags = PIC_FROMMEMORY;
    EXPECT_EQ(create(record).instance.pieces, nullptr); // no data at all
}

// Adds a small font to the picture fixture. Only A and B have shapes, with different widths and
// colour indices, so a single texel tells which glyph was drawn where.
class TextPictures : public PictureObjects {
protected:
    void SetUp() override
    {
        PictureObjects::SetUp();
        // Marks every slot free, so the load below, which names no slot, lands in slot 0 as
        // asserted.
        for (FontSlot& slot : FONT_slots)
            slot.flags = 0;
        savedkerning = FONT_kerning;
        // Without kerning the width of a text is the plain sum of its glyph widths.
        FONT_kerning = 0;
        devdata::FontSpec desc;
        desc.lineheight = 3;
        desc.cellwidth = 8;
        for (int16_t& width : desc.widths)
            width = 4;
        // Widths are indexed from the space character, 32, while glyphs are indexed by the
        // character itself.
        desc.widths['A' - 32] = 6;
        desc.widths['B' - 32] = 7;
        desc.glyphs['A'] = {"######", "#....#", "######"};
        desc.glyphs['B'] = {"7777777", "7.....7", "7777777"};
        // The factor 0x0421 puts k into red, green and blue alike for k up to 31, and the mask
        // drops the top bit. All 256 entries come out different, entry 15 being 0x3DEF and entry
        // 37 being 0x18C5, so a palette taken from the wrong offset is noticed.
        for (uint32_t k = 0; k < 256; ++k)
            desc.colours[k] = uint16_t(k * 0x0421 & 0x7FFF);
        // Held in a member, so the bytes last until TearDown has freed the font.
        fontbytes = devdata::make_font(desc);
        slot = FONT_loadbytes(-1, fontbytes.data(), uint32_t(fontbytes.size()));
        ASSERT_EQ(slot, 0);
    }

    void TearDown() override
    {
        // Text pictures point at the font's colour table, so they go before the font does. The
        // font in turn is freed before the base TearDown, which counts blocks against a number
        // taken before the font was loaded.
        for (auto& picture : pictures)
            PIC_destroy(&picture->object);
        pictures.clear();
        FONT_free(slot);
        FONT_kerning = savedkerning;
        PictureObjects::TearDown();
    }

    Picture& text(const char* words)
    {
        PictureCreate record;
        record.flags = PIC_TEXT;
        record.text = words;
        record.font = int16_t(slot);
        record.x = 100;
        record.y = 50;
        record.depth = 7;
        return create(record);
    }

    std::vector<uint8_t> fontbytes;
    int32_t slot = -1;

private:
    int32_t savedkerning = 0;
};

TEST_F(TextPictures, TextMeasuredThirteenWideIsCutAndDrawnSixteen)
{
    // A is 6 wide and B is 7.
    ASSERT_EQ(FONT_textwidth(slot, "AB"), 13);
    Picture& picture = text("AB");
    const PictureInstance& instance = picture.instance;
    EXPECT_EQ(instance.bits, 4);
    // The measured 13 is rounded up to 16, and the three extra columns hold colour 0.
    EXPECT_EQ(instance.width, 16);
    EXPECT_EQ(instance.cutwidth, 16);
    EXPECT_EQ(instance.rowlength, 16);
    EXPECT_EQ(instance.height, 3);
    EXPECT_EQ(instance.colours, FONT_slots[slot].displaycolours);
    EXPECT_EQ(instance.font, slot);
    EXPECT_NE(instance.flags & PIC_SELFMARKED, 0);
    ASSERT_NE(instance.text, nullptr);
    EXPECT_STREQ(instance.text, "AB");

    std::vector<const ImagePiece*> pieces = piecesof(instance);
    ASSERT_EQ(pieces.size(), 1u);
    EXPECT_EQ(pieces[0]->width, 16);
    // The text starts with the first sixteen colours of the font's table.
    std::vector<uint32_t> palette = reference(instance.colours, 0);
    for (uint32_t i = 0; i < 16; i++)
        EXPECT_EQ(palentry(instance.palette, i), palette[i]) << i;
    // If these two colours were equal, the texel checks below could not tell A from B.
    EXPECT_NE(palette[15], palette[7]);
    // A '#' is drawn in colour 15, a digit in its own colour and a dot in colour 0. A fills
    // columns 0 to 5 and B starts at 6, so column 7 of row 1 is inside B's outline and column 14
    // is past the 13 measured.
    EXPECT_EQ(texel(pieces[0]->texture, 0, 0), palette[15]); // A's '#'
    EXPECT_EQ(texel(pieces[0]->texture, 7, 1), palette[0]);  // inside B
    EXPECT_EQ(texel(pieces[0]->texture, 6, 0), palette[7]);  // B
    EXPECT_EQ(texel(pieces[0]->texture, 14, 0), palette[0]); // past the text

    PIC_show(&picture.object);
    std::vector<Quad> quads = draw(picture);
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_EQ(quads[0].bucket, 7u);
    EXPECT_EQ(quads[0].packet->points[1].x - quads[0].packet->points[0].x, 16 << 16);
    EXPECT_EQ(quads[0].packet->points[2].y - quads[0].packet->points[1].y, 3 << 16);
}

// A device without indexed textures gets the text drawn again in the new
// colours; one with them keeps its textures and changes only the palette.
TEST_F(TextPictures, PaletteOffsetTakesSixteenColoursFromTheTable)
{
    for (uint32_t caps : {0u, D3DCAPS_PALETTISED}) {
        SCOPED_TRACE(caps);
        D3D_devicecaps = caps;
        Picture& picture = text("AB");
        // Kept only to compare addresses. Without indexed textures the record may be replaced, so
        // it is not read through afterwards.
        const Texture* before = picture.instance.pieces->texture;
        PIC_setpaletteoffset(&picture.object, 37);
        // The set is the offset divided by 16 without the remainder, 37 / 16 = 2, but the colours
        // start at 37 exactly and run to 52.
        EXPECT_EQ(picture.instance.colourset, 2);
        const uint16_t* colours = picture.instance.colours;
        std::vector<uint32_t> want = reference(colours, 37);
        EXPECT_EQ(palentry(picture.instance.palette, 15), want[15]);
        EXPECT_EQ(palentry(picture.instance.palette, 0), want[0]);
        ASSERT_EQ(piecesof(picture.instance).size(), 1u);
        const Texture* after = picture.instance.pieces->texture;
        if (caps) {
            EXPECT_EQ(after, before) << "the textures were made again";
        } else {
            // Without indexed textures the texels hold finished colours, so a new palette alone
            // would not show. Texel (0, 0) belongs to A, so it must now have entry 37 + 15 = 52 of
            // the table.
            EXPECT_EQ(texel(after, 0, 0), want[15]) << "the text was not drawn again";
        }
        // A bank is sixteen colours, so bank 3 starts at entry 48.
        PIC_setpalettebank(&picture.object, 3);
        EXPECT_EQ(picture.instance.colourset, 3);
        EXPECT_EQ(palentry(picture.instance.palette, 1), reference(colours, 48)[1]);
        // An offset whose sixteen entries would pass the table changes nothing.
        PIC_setpaletteoffset(&picture.object, 250);
        // 250 + 16 is 266, past the 256 entries, so the call is refused and the set stays 3 rather
        // than becoming 15.
        EXPECT_EQ(picture.instance.colourset, 3);
        // The second pass starts with a text of its own, and a texture from the first pass cannot
        // be mistaken for its own.
        destroy(picture);
    }
}

// The copy shares the source's textures and leaves the text to it: neither
// frees the other's.
TEST_F(TextPictures, ACopyLeavesTheTextToItsSource)
{
    Picture& source = text("AB");
    PictureCreate record;
    record.flags = PIC_COPY;
    record.source = &source.object;
    Picture& copy = create(record);
    EXPECT_EQ(copy.instance.text, nullptr);
    EXPECT_EQ(copy.instance.colours, source.instance.colours);
    PIC_setpaletteoffset(&copy.object, 16); // no text of its own to draw again
    EXPECT_EQ(piecesof(copy.instance).size(), 1u);
    // The copy goes first, and the source's string is read afterwards to show that it was not
    // freed along with it.
    destroy(copy);
    EXPECT_STREQ(source.instance.text, "AB");
    PIC_show(&source.object);
    EXPECT_EQ(draw(source).size(), 1u);
}

TEST_F(PictureObjects, DestroyingACopyKeepsTheSourcesTextures)
{
    std::vector<uint8_t> bytes = picture_entry(sample_picture(300, 20, 8));
    Picture& source = frommemory(bytes, 0, 1, 2);
    PictureCreate record;
    record.flags = PIC_COPY;
    record.source = &source.object;
    record.x = 30;
    record.y = 40;
    Picture& copy = create(record);
    // The source's link holds the address of the copy's instance as an integer, and -1 in the copy
    // marks the end of the chain.
    EXPECT_EQ(source.instance.copylink, reinterpret_cast<intptr_t>(&copy.instance));
    EXPECT_EQ(copy.instance.copylink, -1);
    EXPECT_EQ(copy.instance.x, 30);
    EXPECT_EQ(copy.instance.y, 40);
    EXPECT_EQ(copy.instance.width, 300);
    EXPECT_EQ(copy.instance.palette, source.instance.palette);
    std::vector<const ImagePiece*> mine = piecesof(copy.instance), theirs = piecesof(source.instance);
    ASSERT_EQ(mine.size(), 2u);
    ASSERT_EQ(theirs.size(), 2u);
    for (size_t i = 0; i < 2; i++) {
        // The copy has piece and texture records of its own, but they name the same place in the
        // same page. Destroying it may free the records and must leave the page's space alone.
        EXPECT_NE(mine[i], theirs[i]);
        EXPECT_NE(mine[i]->texture, theirs[i]->texture) << "the texture record is the copy's own";
        EXPECT_EQ(mine[i]->texture->page, theirs[i]->texture->page);
        EXPECT_EQ(mine[i]->texture->x, theirs[i]->texture->x);
    }
    // Read before the copy goes, to be compared with the same texel afterwards.
    uint32_t before = texel(theirs[1]->texture, 3, 4);
    uint16_t page = theirs[0]->texture->page;

    destroy(copy);
    EXPECT_NE(TEX_page(page), nullptr);
    EXPECT_EQ(texel(theirs[1]->texture, 3, 4), before);
    // The palette handle is shared as well, so it has to be still valid after the copy is
    // destroyed.
    EXPECT_GE(PAL_get(source.instance.palette) ? 1 : 0, 1) << "the copy released the source's palette";
    PIC_show(&source.object);
    EXPECT_EQ(draw(source).size(), 2u);
}

TEST_F(PictureObjects, ACopyOfNothingIsEmpty)
{
    PictureCreate record;
    // No source is set, which must give an empty picture instead of a failure.
    record.flags = PIC_COPY;
    Picture& copy = create(record);
    EXPECT_EQ(copy.instance.pieces, nullptr);
    PIC_show(&copy.object);
    EXPECT_TRUE(draw(copy).empty());
}

// Keeping the textures past the release step, with a colour table that is not
// the picture's, must not lose them with the instance.
TEST_F(PictureObjects, KeptTexturesGoWithThePicture)
{
    std::vector<uint8_t> bytes = picture_entry(sample_picture(300, 20, 4));
    // This one is left to TearDown, so its kept textures have to be freed by PIC_destroy.
    frommemory(bytes, PIC_KEEPTEXTURES | PIC_KEEPCOLOURS);
    Picture& other = frommemory(bytes, PIC_KEEPTEXTURES);
    // TearDown calls PIC_destroy on this picture too, so a second release must find nothing left
    // to free. That is why the handle and the ownership bit are checked below.
    PIC_release(&other.instance);
    EXPECT_EQ(other.instance.pieces, nullptr) << "they go with the colour table";
    EXPECT_EQ(other.instance.palette, -1);
    EXPECT_EQ(other.instance.options & PIC_OPTOWNSPALETTE, 0);
    // TearDown counts the blocks left.
}

TEST_F(PictureObjects, SettersChangeTheInstance)
{
    std::vector<uint8_t> bytes = picture_entry(sample_picture(8, 8, 16));
    Picture& picture = frommemory(bytes, 0, 1, 2);
    DisplayObject* object = &picture.object;
    // The setters return the instance, while the calls on the object itself return the object.
    EXPECT_EQ(PIC_setposition(object, -5, 300), &picture.instance);
    const PicturePosition* position = PIC_getposition(object);
    EXPECT_EQ(position->x, -5);
    EXPECT_EQ(position->y, 300);
    EXPECT_EQ(PIC_setdepth(object, 9), &picture.instance);
    EXPECT_EQ(PIC_getdepth(object), 9);
    PIC_flipvertical(object);
    EXPECT_EQ(picture.instance.options & PIC_OPTUPSIDEDOWN, PIC_OPTUPSIDEDOWN);
    PIC_unflipvertical(object);
    EXPECT_EQ(picture.instance.options & PIC_OPTUPSIDEDOWN, 0);
    EXPECT_EQ(PIC_hook(object), object);
    EXPECT_EQ(PIC_reservecount(41), 41u);
    // A null object is accepted and handed back.
    EXPECT_EQ(PIC_show(nullptr), nullptr);
    // The object record starts cleared but for its visible bit.
    EXPECT_EQ(picture.object.flags, OBJ_VISIBLE);
    // A still picture's timer is 0, unlike a loaded animation's, which starts at 1.
    EXPECT_EQ(picture.object.motion[0], 0);
}

// Pictures from the archive the selection names: "pix01.dat" on drive T.
class PictureArchives : public filetest::DriveT {
protected:
    void SetUp() override
    {
        DriveT::SetUp();
        std::filesystem::create_directories(dir / "game");
        // The program path puts the game in T:\game, the folder the test writes its archives to
        // and then opens them from by bare name.
        filetest::startheaparchives("\"T:\\game\\pigskin3d.exe\"", true);
        savedkind = DISP_kind;
        DISP_kind = DISP_KIND_SOFTWARE;
        ASSERT_EQ(TEX_init(TEX_RESIDENTBUDGET), 1u);
    }
    void TearDown() override
    {
        // The modules stop in the reverse of the order they started in, textures before the
        // archives and their heap.
        TEX_shutdown();
        DISP_kind = savedkind;
        filetest::stopheaparchives(true, false);
        // The selected archive outlasts a test, so it is set back to 0 for the next one.
        PIC_setarchive(0);
        DriveT::TearDown();
    }

    uint8_t savedkind = 0;
};

TEST_F(PictureArchives, OpensSelectsAndClosesTheArchiveAndReleasesEntries)
{
    devdata::PictureData data = sample_picture(12, 10, 8);
    // Entry 0 is a plain picture, entry 1 the same picture packed and entry 2 three bytes that are
    // no picture.
    std::vector<devdata::ArchiveMember> members = {devdata::stored_member(picture_entry(data)),
                                                   devdata::stored_member(devdata::packed_picture_entry(data)),
                                                   devdata::stored_member({1, 2, 3})};
    put("game/pix01.dat", devdata::make_archive(members).bytes);
    put("game/other.dat", devdata::make_archive({devdata::stored_member({9})}).bytes);
    // Opened first to take handle 0. The pictures' archive then gets another handle, which can be
    // told from the 0 that PIC_getarchive gives when none is selected.
    ArchiveHandle other = ARC_open("other.dat", 12);
    ASSERT_EQ(other, 0) << "a first archive takes slot 0";

    ArchiveHandle handle = PIC_openarchive(0, "pix01.dat", 36);
    ASSERT_NE(handle, ARC_NONE);
    EXPECT_EQ(PIC_getarchive(), handle);
    EXPECT_EQ(ARC_findbyname("pix01.dat"), handle);

    struct Case {
        int32_t entry;
        uint16_t flags;
        uint16_t width;
        bool kept;
    };
    const Case cases[] = {
        {0, 0, 12, false},
        {1, 0, 0, false}, // a packed entry is not checked without the flags
        {1, PIC_CHECKPACKED, 12, false},
        {1, PIC_KEEPENTRY, 12, true},   // checks the marker too, and keeps the entry
        {2, PIC_CHECKPACKED, 0, false}, // too short to be a picture
        {7, 0, 0, false},               // no such entry
    };
    for (const Case& c : cases) {
        // Puts entry and flags into one number, since entry 1 is tried three times with different
        // flags.
        SCOPED_TRACE(c.entry * 100 + c.flags);
        DisplayObject object = {};
        PictureInstance instance = {};
        object.instance = &instance;
        PictureCreate record;
        record.picture = c.entry;
        record.flags = c.flags;
        PIC_create(&object, &record);
        // The entry number is recorded even when loading fails, as for entry 7.
        EXPECT_EQ(instance.entry, c.entry);
        EXPECT_EQ(instance.width, c.width);
        // Checked before the release below, since only PIC_KEEPENTRY leaves the entry in memory
        // after the picture is made.
        EXPECT_EQ((ARC_entrystate(handle, c.entry) & ARC_INMEMORY) != 0, c.kept);
        PIC_destroy(&object);
        // Drops a kept entry, so that the next case starts with nothing loaded.
        ARC_release(handle, c.entry);
    }

    // Closing returns the handle that was closed and also clears the selection.
    EXPECT_EQ(PIC_closearchive(), int32_t(handle));
    EXPECT_EQ(PIC_getarchive(), 0);
    EXPECT_EQ(ARC_findbyname("pix01.dat"), ARC_NONE);
    EXPECT_EQ(ARC_findbyname("other.dat"), other) << "closing the pictures' archive closed another";
}

} // namespace
