// Tests of the FLIC player: the chunk decoders against the writer's encoders
// and against damaged chunks, whole animations decoded frame by frame, the
// textures of animated pictures, looping and the end, and animations
// streamed over archive entries.
#include "devdata/flc_writer.h"
#include "graphics/displaykind.h"
#include "graphics/flic.h"
#include "graphics/object.h"
#include "graphics/texpage.h"
#include "host/cmdline.h"
#include "host/window.h"
#include "platform/archive.h"
#include "platform/disc.h"
#include "platform/fileop.h"
#include "platform/filetest.h"
#include "platform/heap.h"
#include "platform/rawfile.h"
#include "support/heap_fixture.h"
#include "support/image_fixtures.h"

#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <vector>

namespace {

using devdata::FlcAnimation;
using devdata::FlcChunk;
using devdata::FlcFrame;
using devdata::FlcPixels;

std::vector<uint8_t> flc_of(const FlcAnimation& animation)
{
    return devdata::make_flc(animation.width, animation.height, animation.frames);
}

// ---- chunk decoders ---------------------------------------------------------------

using Decoder = bool (*)(uint8_t*, uint32_t, uint32_t, const uint8_t*, uint32_t);

// DELTAFLC is reached through the default, so any other type would silently get that decoder as
// well; callers pass only the four picture chunk types.
Decoder decoder_of(uint16_t type)
{
    switch (type) {
    case devdata::FLC_BYTERUN:
        return FLIC_byterun;
    case devdata::FLC_COPY:
        return FLIC_copy;
    case devdata::FLC_DELTAFLI:
        return FLIC_deltafli;
    default:
        return FLIC_deltaflc;
    }
}

// Every encoder's chunk turns the frame before into the frame it was made
// from, on odd widths and on rows wider than one skip byte reaches.
TEST(FlicChunks, DecodeWhatTheEncodersWrote)
{
    struct Size {
        uint16_t width, height;
    } sizes[] = {{64, 40}, {7, 5}, {33, 12}, {600, 6}};
    const uint16_t kinds[] = {devdata::FLC_BYTERUN, devdata::FLC_COPY, devdata::FLC_DELTAFLI, devdata::FLC_DELTAFLC};
    for (const Size& size : sizes) {
        FlcAnimation animation = devdata::flc_animation(size.width, size.height, 6);
        // The count starts at 1 because the two delta encoders need a frame before the one they
        // encode.
        for (size_t k = 1; k < animation.pixels.size(); ++k) {
            const FlcPixels& before = animation.pixels[k - 1];
            const FlcPixels& after = animation.pixels[k];
            for (uint16_t kind : kinds) {
                FlcChunk chunk = kind == devdata::FLC_BYTERUN ? devdata::flc_byterun(after, size.width, size.height)
                                 : kind == devdata::FLC_COPY  ? devdata::flc_copy(after)
                                 : kind == devdata::FLC_DELTAFLI
                                     ? devdata::flc_deltafli(before, after, size.width, size.height)
                                     : devdata::flc_deltaflc(before, after, size.width, size.height);
                // Decoding starts from the earlier frame because a delta leaves unchanged pixels
                // alone. The byte run and copy chunks have to replace all of those old pixels to
                // give the same result.
                FlcPixels pixels = before;
                ASSERT_TRUE(decoder_of(kind)(pixels.data(), size.width, size.height, chunk.data.data(),
                                             uint32_t(chunk.data.size())))
                    << kind << " " << size.width << "x" << size.height << " frame " << k;
                EXPECT_EQ(pixels, after) << kind << " " << size.width << "x" << size.height << " frame " << k;
            }
        }
    }
}

// A chunk cut anywhere short fails, and never reads past what it was given
// (the sanitizer sees to that: each prefix is copied into a block of its own).
TEST(FlicChunks, TruncatedChunksFail)
{
    const uint16_t width = 23, height = 9;
    FlcAnimation animation = devdata::flc_animation(width, height, 3);
    const FlcPixels& before = animation.pixels[1];
    const FlcPixels& after = animation.pixels[2];
    std::vector<std::pair<uint16_t, FlcChunk>> chunks = {
        {devdata::FLC_BYTERUN, devdata::flc_byterun(after, width, height)},
        {devdata::FLC_COPY, devdata::flc_copy(after)},
        {devdata::FLC_DELTAFLI, devdata::flc_deltafli(before, after, width, height)},
        {devdata::FLC_DELTAFLC, devdata::flc_deltaflc(before, after, width, height)},
    };
    for (const auto& [kind, chunk] : chunks) {
        // The cuts run from 0, an empty chunk, to one byte less than the whole, so even a chunk
        // that lacks only its last byte has to be refused.
        for (size_t cut = 0; cut < chunk.data.size(); ++cut) {
            std::vector<uint8_t> part(chunk.data.begin(), chunk.data.begin() + cut);
            FlcPixels pixels = before;
            EXPECT_FALSE(decoder_of(kind)(pixels.data(), width, height, part.data(), uint32_t(cut)))
                << kind << " cut at " << cut;
        }
    }
    std::vector<uint8_t> palette(FLIC_PALETTEBYTES);
    // One packet with skip 0 and two colours is enough here: the cuts fall in the packet count, in
    // the packet's own two bytes and in the six colour bytes.
    FlcChunk colours = devdata::flc_colours(devdata::FLC_COLOUR256, {{0, 2, {1, 2, 3, 4, 5, 6}}});
    for (size_t cut = 0; cut < colours.data.size(); ++cut) {
        std::vector<uint8_t> part(colours.data.begin(), colours.data.begin() + cut);
        EXPECT_FALSE(FLIC_colours(palette.data(), part.data(), uint32_t(cut), 256)) << cut;
    }
}

// Packets that would write outside their row or the frame are refused.
TEST(FlicChunks, PacketsOutsideTheFrameFail)
{
    const uint32_t width = 8, height = 4;
    struct Case {
        const char* what;
        Decoder decode;
        std::vector<uint8_t> data;
    } cases[] = {
        {"byte run longer than its row", FLIC_byterun, {1, 10, 7}},
        {"byte copy longer than its row", FLIC_byterun, {1, uint8_t(-9), 1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {"lines below the frame", FLIC_deltafli, {3, 0, 2, 0, 0, 0}},
        {"first line below the frame", FLIC_deltafli, {5, 0, 0, 0}},
        {"byte delta skip past the row", FLIC_deltafli, {0, 0, 1, 0, 1, 9, 1, 5}},
        {"byte delta copy past the row", FLIC_deltafli, {0, 0, 1, 0, 1, 6, 3, 1, 2, 3}},
        {"line skip below the frame", FLIC_deltaflc, {1, 0, uint8_t(0x10000 - 4), 0xFF, 0, 0}},
        {"word copy past the row", FLIC_deltaflc, {1, 0, 1, 0, 6, 2, 1, 2, 3, 4}},
        {"word repeat past the row", FLIC_deltaflc, {1, 0, 1, 0, 0, uint8_t(-5), 1, 2}},
        {"undefined line word", FLIC_deltaflc, {1, 0, 0x00, 0x40, 0, 0}},
        {"more lines than the frame", FLIC_deltaflc, {5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"copy shorter than the frame", FLIC_copy, std::vector<uint8_t>(width * height - 1, 1)},
    };
    // Each case gets a fresh zeroed frame of exactly 32 bytes, so a write beyond the last line
    // also leaves the block, where a sanitizer can see it.
    for (const Case& c : cases) {
        FlcPixels pixels(width * height, 0);
        EXPECT_FALSE(c.decode(pixels.data(), width, height, c.data.data(), uint32_t(c.data.size()))) << c.what;
    }
    // The last-pixel word of an odd width, alone on its line.
    FlcPixels pixels(7 * 2, 0);
    std::vector<uint8_t> last = {1, 0, uint8_t(0x10000 - 1), 0xFF, 0x2A, 0x80, 0, 0};
    ASSERT_TRUE(FLIC_deltaflc(pixels.data(), 7, 2, last.data(), uint32_t(last.size())));
    EXPECT_EQ(pixels[13], 0x2A);
}

TEST(FlicChunks, PalettePackets)
{
    std::vector<uint8_t> rgb = devdata::flc_testpalette();
    // Count 0 means 256 colours in a type 4 chunk and 64 in a type 11 chunk.
    std::vector<uint8_t> palette(FLIC_PALETTEBYTES, 0xEE);
    // The filler 0xEE in the palette makes any colour that the packet failed to write show up in
    // the comparison with the full palette.
    FlcChunk full = devdata::flc_colours(devdata::FLC_COLOUR256, {{0, 0, rgb}});
    ASSERT_TRUE(FLIC_colours(palette.data(), full.data.data(), uint32_t(full.data.size()), 256));
    EXPECT_EQ(palette, rgb);

    std::vector<uint8_t> sixtyfour(rgb.begin(), rgb.begin() + 64 * 3);
    palette.assign(FLIC_PALETTEBYTES, 0xEE);
    FlcChunk small = devdata::flc_colours(devdata::FLC_COLOUR64, {{0, 0, sixtyfour}});
    ASSERT_TRUE(FLIC_colours(palette.data(), small.data.data(), uint32_t(small.data.size()), 64));
    EXPECT_TRUE(std::equal(sixtyfour.begin(), sixtyfour.end(), palette.begin())); // copied as they are
    // Byte 192 is the first one after 64 colours of three bytes; the filler left there shows that
    // count 0 did not mean 256 in this chunk type.
    EXPECT_EQ(palette[64 * 3], 0xEE);

    // Skips move the colour index on; a packet past colour 255 is refused.
    palette.assign(FLIC_PALETTEBYTES, 0);
    // A skip counts from the colour after the previous packet. The first packet writes colour 2,
    // at byte 6, which leaves the index at 3; skipping 3 more gives colour 6, at byte 18.
    FlcChunk skips = devdata::flc_colours(devdata::FLC_COLOUR256, {{2, 1, {9, 8, 7}}, {3, 1, {6, 5, 4}}});
    ASSERT_TRUE(FLIC_colours(palette.data(), skips.data.data(), uint32_t(skips.data.size()), 256));
    EXPECT_EQ(std::vector<uint8_t>(palette.begin() + 6, palette.begin() + 9), (std::vector<uint8_t>{9, 8, 7}));
    EXPECT_EQ(std::vector<uint8_t>(palette.begin() + 18, palette.begin() + 21), (std::vector<uint8_t>{6, 5, 4}));
    // Skip 250 with 10 colours would fill 250 to 259, four past the last colour the palette has
    // room for.
    FlcChunk over = devdata::flc_colours(devdata::FLC_COLOUR256, {{250, 10, std::vector<uint8_t>(30, 1)}});
    EXPECT_FALSE(FLIC_colours(palette.data(), over.data.data(), uint32_t(over.data.size()), 256));
}

// ---- the player on its own ------------------------------------------------------------

class FlicPlayerTest : public support::GraphicsHeapTest {
protected:
    // The player came from MEM_alloc, so it has to be given back before the base fixture is torn
    // down. Clearing the pointer keeps it from being freed twice.
    void TearDown() override
    {
        if (player) FLIC_freeplayer(player);
        player = nullptr;
        GraphicsHeapTest::TearDown();
    }

    // Zeroes the block before FLIC_open so that no field starts with leftover heap contents. The
    // tests keep the bytes in a local until they end, because later frames are decoded without the
    // data being passed in again.
    FlicPlayer* open(const std::vector<uint8_t>& bytes)
    {
        player = static_cast<FlicPlayer*>(MEM_alloc(0, sizeof(FlicPlayer)));
        std::memset(player, 0, sizeof(FlicPlayer));
        FLIC_open(bytes.data(), uint32_t(bytes.size()), player);
        return player;
    }

    // The next frame of the data, as the frame step finds it.
    uint32_t next()
    {
        // The offset has to move past the frame just decoded before FLIC_decodeframe runs, or the
        // same frame would be decoded again. Unlike FLIC_advance, this neither loops nor checks
        // for the end, so callers must stop at the last frame themselves.
        player->stream->offset += player->stream->lastsize;
        ++player->frame;
        return FLIC_decodeframe(player);
    }

    // Copies width times height bytes out of the player's decode buffer, so a comparison covers
    // the whole frame, not just what the last delta touched.
    FlcPixels pixels() const
    {
        return FlcPixels(player->pixels, player->pixels + player->stream->width * player->stream->height);
    }

    FlicPlayer* player = nullptr;
};

TEST_F(FlicPlayerTest, DecodesTheFramesItWasBuiltFrom)
{
    FlcAnimation animation = devdata::flc_animation(64, 40, 10);
    // An unknown chunk type is skipped by its size.
    animation.frames[3].chunks.insert(animation.frames[3].chunks.begin(), FlcChunk{99, {1, 2, 3, 4, 5}});
    // The inserted chunk changes only the encoded frames, not the expected pictures, so frame 4
    // must still decode to the same pixels.
    std::vector<uint8_t> bytes = flc_of(animation);
    open(bytes);
    EXPECT_EQ(player->framecount, 10);
    EXPECT_EQ(player->stream->width, 64);
    EXPECT_EQ(player->stream->height, 40);
    EXPECT_EQ(player->stream->frame1, devdata::FLC_HEADERBYTES);
    // The second offset lies one encoded frame after the first. A looping animation returns there,
    // not to the first frame.
    EXPECT_EQ(player->stream->frame2, devdata::FLC_HEADERBYTES + devdata::flc_frame(animation.frames[0]).size());
    EXPECT_EQ(player->frame, 0);
    // Opening already decodes the first frame, which is why both change flags, the palette and the
    // pixels are there before the first call to next().
    EXPECT_EQ(player->flags & (FLIC_PIXELSCHANGED | FLIC_PALETTECHANGED), FLIC_PIXELSCHANGED | FLIC_PALETTECHANGED);
    EXPECT_EQ(std::vector<uint8_t>(player->palette, player->palette + FLIC_PALETTEBYTES), animation.palette);
    EXPECT_EQ(pixels(), animation.pixels[0]);
    for (size_t k = 1; k < animation.pixels.size(); ++k) {
        EXPECT_EQ(next(), 0u);
        ASSERT_EQ(player->frame, int16_t(k));
        EXPECT_EQ(pixels(), animation.pixels[k]) << k;
    }
    // Having decoded the last frame, the window stands exactly at the end of the data, so the
    // sizes of the frames add up with nothing left over.
    EXPECT_EQ(player->stream->window->position, bytes.size());
}

TEST_F(FlicPlayerTest, BlackAndMarkers)
{
    FlcAnimation animation = devdata::flc_animation(16, 8, 1);
    std::vector<FlcFrame> frames = animation.frames;
    // The marker text travels in the frame's own header, so a frame can carry picture chunks and a
    // marker together, or a marker with no chunks at all, as the next one does.
    frames.push_back(FlcFrame{{devdata::flc_black()}, "LOADNEXT"});
    frames.push_back(FlcFrame{{}, "LOADLAST"});
    std::vector<uint8_t> bytes = devdata::make_flc(16, 8, frames);
    open(bytes);
    // The return value holds just the marker even though the pixels went black. Picture changes
    // are reported in the player's flags, and ordinary frames return 0.
    EXPECT_EQ(next(), FLIC_LOADNEXT);
    EXPECT_EQ(pixels(), FlcPixels(16 * 8, 0));
    EXPECT_TRUE(player->flags & FLIC_LOADNEXT);
    // Clearing the flags here makes the equality below strict: any change bit set by the empty
    // frame would make it fail.
    player->flags = 0;
    EXPECT_EQ(next(), FLIC_LOADLAST);
    EXPECT_EQ(player->flags, FLIC_LOADLAST); // an empty frame changes nothing
}

// ---- animated pictures ---------------------------------------------------------------------

// An animated picture set up as PIC_create sets one up, without the object
// layer around it.
struct Animated {
    DisplayObject object{};
    PictureInstance instance{};

    // A palette of -1 stands for none, since 0 is a valid palette number. The fixtures release the
    // picture at teardown even if a test never called make(), and the release must not give back a
    // palette it does not hold.
    Animated() { instance.palette = -1; }

    // Overwrites the instance and the object, so a picture that was made before has to be released
    // first or what it owns is lost. The default flags play from the bytes passed in, which must
    // then outlive the picture; a streamed picture passes empty bytes and an archive entry
    // instead.
    void make(const std::vector<uint8_t>& bytes, uint16_t flags = PIC_ANIMATED | PIC_FROMMEMORY, int32_t entry = 0)
    {
        instance = PictureInstance{};
        instance.palette = -1;
        instance.flags = flags;
        instance.entry = entry;
        object = DisplayObject{};
        // The link has to be in place before PIC_makeanimation, and later calls such as
        // FLIC_advance are given only the object and find the instance through it.
        object.instance = &instance;
        PictureCreate create;
        create.picture = entry;
        create.flags = flags;
        create.x = 12;
        create.y = 34;
        create.depth = 5;
        // An empty vector's data() need not be null, so the streamed case passes a null pointer
        // explicitly.
        create.data = bytes.empty() ? nullptr : bytes.data();
        create.datasize = uint32_t(bytes.size());
        PIC_makeanimation(&object, &instance, &create);
    }

    // Some tests release the picture themselves and the fixture then does so again, so PIC_release
    // must leave the instance in a state that stands a second call.
    void release() { PIC_release(&instance); }

    // Reads the decoded frame, not the textures. A test that must know what was uploaded uses
    // texels() or expect_shows() instead.
    FlcPixels pixels() const
    {
        const FlicStream* stream = instance.player->stream;
        return FlcPixels(instance.player->pixels, instance.player->pixels + stream->width * stream->height);
    }
};

// The palette index each texel of a texture shows: the pages are 8-8-8-8 and
// the test palette's red is the index.
FlcPixels texels(const Texture* texture)
{
    // Rows are stepped by the width of the whole page, not of the texture, because a texture is a
    // rectangle within its page. Shifting by 16 and keeping eight bits picks red: 0xFF2A1507 gives
    // 0x2A.
    uint32_t width = 0, height = 0;
    EXPECT_EQ(TEX_pagesize(texture->page, &width, &height), 1u);
    const auto* page = static_cast<const uint32_t*>(TEX_pagememory(texture->page));
    FlcPixels out;
    for (uint32_t y = 0; y < texture->height; ++y)
        for (uint32_t x = 0; x < texture->width; ++x)
            out.push_back(uint8_t(page[(texture->y + y) * width + texture->x + x] >> 16));
    return out;
}

// The rectangle of a frame that a piece shows.
FlcPixels part(const FlcPixels& frame, uint32_t width, const ImagePiece* piece)
{
    // Collects row by row in the same order as texels(), so the two results compare directly. In a
    // frame 320 wide, a piece at x 256 starts at index 256 and its second row at 576.
    FlcPixels out;
    for (uint32_t y = 0; y < piece->height; ++y)
        for (uint32_t x = 0; x < piece->width; ++x)
            out.push_back(frame[(piece->y + y) * width + piece->x + x]);
    return out;
}

class FlicPictureTest : public support::SoftwarePagesTest {
protected:
    // The picture goes first because its textures have to be released while the texture pages it
    // uses are still there.
    void TearDown() override
    {
        picture.release();
        SoftwarePagesTest::TearDown();
    }

    // Every piece shows its own part of the frame.
    void expect_shows(const FlcPixels& frame, const char* when)
    {
        // The frame's row length is in cutwidth; the instance's width is 1 for an animated picture
        // and would pick the wrong pixels.
        uint32_t width = picture.instance.cutwidth;
        for (const ImagePiece* piece = picture.instance.pieces; piece; piece = piece->next) {
            ASSERT_NE(piece->texture, nullptr);
            EXPECT_EQ(texels(piece->texture), part(frame, width, piece)) << when << ", piece at " << piece->x;
        }
    }

    Animated picture;
};

// At 320 pixels the frame is cut at column 256, which leaves a second piece of 64. The test then
// steps through the frames to see that an advance updates both pieces in place.
TEST_F(FlicPictureTest, WideFrameIsTwoPiecesBothRefreshed)
{
    FlcAnimation animation = devdata::flc_animation(320, 200, 4);
    std::vector<uint8_t> bytes = flc_of(animation);
    picture.make(bytes);
    const PictureInstance& instance = picture.instance;
    EXPECT_EQ(instance.bits, 8);
    // Width and height stay at 1 here, while the size in pixels is kept in cutwidth and cutheight.
    EXPECT_EQ(instance.width, 1);
    EXPECT_EQ(instance.height, 1);
    EXPECT_EQ(instance.cutwidth, 320);
    EXPECT_EQ(instance.cutheight, 200);
    EXPECT_EQ(instance.rowlength, 320);
    EXPECT_EQ(instance.x, 12);
    EXPECT_EQ(instance.y, 34);
    EXPECT_EQ(instance.depth, 5);
    // A new picture is hidden until PIC_startanimation sets this to 1.
    EXPECT_EQ(instance.shown, 0);
    EXPECT_TRUE(instance.flags & PIC_SELFMARKED);
    EXPECT_NE(instance.colours, nullptr);
    EXPECT_TRUE(instance.options & PIC_OPTOWNSPALETTE);
    EXPECT_GE(instance.palette, 0);
    EXPECT_EQ(picture.object.motion[0], 1);
    EXPECT_EQ(picture.object.motion[1], 1);

    const ImagePiece* first = instance.pieces;
    ASSERT_NE(first, nullptr);
    ASSERT_NE(first->next, nullptr);
    EXPECT_EQ(first->next->next, nullptr);
    EXPECT_EQ(first->x, 0);
    EXPECT_EQ(first->width, 256);
    EXPECT_EQ(first->height, 200);
    EXPECT_EQ(first->next->x, 256);
    EXPECT_EQ(first->next->width, 64);
    expect_shows(animation.pixels[0], "frame 1");
    // Making the picture already showed the first frame, so three steps cover the remaining ones.
    for (int frame = 1; frame < 4; ++frame) {
        uint32_t result = FLIC_advance(&picture.object);
        EXPECT_EQ(result & FLIC_ENDED, 0u);
        EXPECT_TRUE(result & FLIC_PIXELSCHANGED);
        EXPECT_EQ(instance.pieces, first); // refreshed, not made again
        expect_shows(animation.pixels[frame], "a later frame");
    }
}

TEST_F(FlicPictureTest, LoopsToTheFrameTwoOffset)
{
    // Frame 2 is a full frame, so that it follows frame 10 as it follows frame 1.
    FlcAnimation animation = devdata::flc_animation(
        40, 24, 10, {devdata::FLC_BYTERUN, devdata::FLC_DELTAFLC, devdata::FLC_DELTAFLI, devdata::FLC_COPY});
    std::vector<uint8_t> bytes = flc_of(animation);
    picture.make(bytes);
    // The flags are replaced, not added to: the change bits left by the first frame are gone
    // afterwards, as the equality below requires.
    PIC_setplayflags(&picture.object, FLIC_LOOP);
    FlicPlayer* player = picture.instance.player;
    EXPECT_EQ(player->flags, FLIC_LOOP);
    for (int frame = 1; frame < 10; ++frame) {
        EXPECT_EQ(FLIC_advance(&picture.object) & FLIC_ENDED, 0u);
        EXPECT_EQ(player->frame, frame);
        EXPECT_EQ(picture.pixels(), animation.pixels[frame]) << frame;
    }
    // The tenth step wraps to index 1, not 0. Frame 1 is shown only once, so the frame at the
    // second offset must not depend on it.
    for (int frame = 1; frame < 4; ++frame) {
        EXPECT_EQ(FLIC_advance(&picture.object) & FLIC_ENDED, 0u);
        EXPECT_EQ(player->frame, frame);
        EXPECT_EQ(picture.pixels(), animation.pixels[frame]) << "again " << frame;
    }
    expect_shows(animation.pixels[3], "after the loop");
}

// With five frames, four steps reach the last one and the fifth finds no more data. The end is
// recorded as frame -1, but the decoded pixels and the textures keep the last picture.
TEST_F(FlicPictureTest, StopsAfterTheLastFrameWithoutLoop)
{
    FlcAnimation animation = devdata::flc_animation(40, 24, 5);
    std::vector<uint8_t> bytes = flc_of(animation);
    picture.make(bytes);
    FlicPlayer* player = picture.instance.player;
    for (int frame = 1; frame < 5; ++frame)
        EXPECT_EQ(FLIC_advance(&picture.object) & FLIC_ENDED, 0u);
    uint32_t result = FLIC_advance(&picture.object);
    EXPECT_EQ(result & FLIC_ENDED, FLIC_ENDED);
    // The low byte of the result repeats the player's flags, so a caller can read both from one
    // value.
    EXPECT_EQ(result & 0xFF, player->flags);
    EXPECT_EQ(player->frame, -1);
    EXPECT_EQ(picture.pixels(), animation.pixels[4]);
    expect_shows(animation.pixels[4], "at the end");

    // Further steps decode and upload nothing.
    std::memset(player->pixels, 0, 40 * 24);
    // The decode buffer was just filled with zeros, so an upload in this step would turn the
    // textures to index 0. That they still show the last frame proves that nothing was sent.
    EXPECT_EQ(FLIC_advance(&picture.object) & FLIC_ENDED, FLIC_ENDED);
    EXPECT_EQ(player->frame, -1);
    expect_shows(animation.pixels[4], "after the end");
}

// Outside data: frames that do not fit the data, chunks that run past their
// frame, and headers that cannot be played end the animation where it is.
TEST_F(FlicPictureTest, DamagedDataEndsTheAnimation)
{
    FlcAnimation animation = devdata::flc_animation(24, 16, 6);
    const std::vector<uint8_t> good = flc_of(animation);
    // Adds up the header and the first three encoded frames, which gives the byte where the fourth
    // one starts. The cases below damage fields at fixed distances from it.
    size_t frame3 = devdata::FLC_HEADERBYTES;
    for (int k = 0; k < 3; ++k)
        frame3 += devdata::flc_frame(animation.frames[k]).size();
    // Writes a 32-bit value with its lowest byte first, the order in which the format stores sizes
    // and offsets.
    auto set32 = [](std::vector<uint8_t>& b, size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            b[at + i] = uint8_t(v >> (8 * i));
    };
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        // With 0, opening itself fails and the picture is ended from the start. With 3, the frame
        // shown by make() counts as the first and two steps follow.
        int playable; // frames that decode before the damage
    };
    std::vector<Case> cases;
    cases.push_back({"file cut inside frame 4", {good.begin(), good.begin() + frame3 + 30}, 3});
    cases.push_back({"frame 4 larger than the file", good, 3});
    // The size is close to the top of the signed 32-bit range, so adding the frame's offset to it
    // overflows in signed arithmetic; a bounds check has to compare without such a sum.
    set32(cases.back().bytes, frame3, 0x7FFFFFF0);
    cases.push_back({"chunk running past frame 4", good, 3});
    // The chunk starts after the frame header but claims the size of the whole frame, so it runs
    // over the end by exactly the header's length.
    set32(cases.back().bytes, frame3 + devdata::FLC_FRAMEHEADERBYTES,
          uint32_t(devdata::flc_frame(animation.frames[3]).size()));
    cases.push_back({"chunk of size 0 in frame 4", good, 3});
    // A chunk of size 0 would leave the reader at the same place, so it has to be refused rather
    // than stepped over.
    set32(cases.back().bytes, frame3 + devdata::FLC_FRAMEHEADERBYTES, 0);
    cases.push_back({"frame 4 claims more chunks", good, 3});
    // Byte 6 of a frame header is the low byte of the chunk count; the frame's size is unchanged,
    // so the claimed chunks have no room.
    cases.back().bytes[frame3 + 6] = 9;
    cases.push_back({"stream marker without streaming", good, 3});
    // Stepping back by the third frame's size reaches its start, and 8 bytes into its header is
    // where a marker goes. The third frame itself still plays; the step after it ends the
    // animation because there is no entry to load.
    std::memcpy(cases.back().bytes.data() + frame3 - devdata::flc_frame(animation.frames[2]).size() + 8, "LOADNEXT", 8);
    cases.push_back({"header cut short", {good.begin(), good.begin() + 100}, 0});
    cases.push_back({"frame 1 outside the file", good, 0});
    // Byte 80 holds the offset of the first frame. At 0xFFFFFFF0, adding a 16-byte frame header
    // wraps to 0 in 32 bits, so a check on that sum alone would pass.
    set32(cases.back().bytes, 80, 0xFFFFFFF0);
    cases.push_back({"no pixels", good, 0});
    // Bytes 8 and 9 are the width, and a width of 0 leaves a frame without pixels.
    cases.back().bytes[8] = cases.back().bytes[9] = 0;
    cases.push_back({"frame size below its header", good, 0});
    // Four bytes is less than the frame header itself, so taking the header off this size would
    // give a negative remainder.
    set32(cases.back().bytes, devdata::FLC_HEADERBYTES, 4);

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> bytes = c.bytes; // exactly the damaged size, for the sanitizer
        picture.make(bytes);
        FlicPlayer* player = picture.instance.player;
        ASSERT_NE(player, nullptr);
        if (c.playable == 0) {
            EXPECT_EQ(player->frame, -1);
        } else {
            for (int frame = 1; frame < c.playable; ++frame)
                ASSERT_EQ(FLIC_advance(&picture.object) & FLIC_ENDED, 0u);
            EXPECT_EQ(picture.pixels(), animation.pixels[c.playable - 1]);
        }
        // This step is the one that meets the damage. The second call afterwards checks that an
        // ended animation stays ended and does not try the data again.
        EXPECT_EQ(FLIC_advance(&picture.object) & FLIC_ENDED, FLIC_ENDED);
        EXPECT_EQ(player->frame, -1);
        EXPECT_EQ(FLIC_advance(&picture.object) & FLIC_ENDED, FLIC_ENDED);
        // Each round has to release its picture, since the next make() overwrites the instance.
        picture.release();
    }
}

TEST_F(FlicPictureTest, TimerFlagsAndStrips)
{
    FlcAnimation animation = devdata::flc_animation(32, 16, 2);
    std::vector<uint8_t> bytes = flc_of(animation);
    picture.make(bytes);
    EXPECT_EQ(PIC_startanimation(&picture.object, 3), &picture.instance);
    // Both timer fields take the new value; a picture starts with 1 in each.
    EXPECT_EQ(picture.object.motion[0], 3);
    EXPECT_EQ(picture.object.motion[1], 3);
    EXPECT_EQ(picture.instance.shown, 1);
    EXPECT_EQ(PIC_passvalue(-77), -77);

    PIC_setplayflags(&picture.object, 0x05);
    EXPECT_EQ(picture.instance.player->flags, 0x05);

    // Frame 2 of a strip of three 32 x 16 frames goes into the first piece.
    FlcPixels strip(32 * 16 * 3);
    // Frame by frame the values lie in 0 to 6, 50 to 56 and 100 to 106, so an upload of the wrong
    // frame cannot match by chance.
    for (size_t i = 0; i < strip.size(); ++i)
        strip[i] = uint8_t(i / (32 * 16) * 50 + i % 7);
    // The frame number counts from 0, so 2 selects bytes 1024 to 1535 of the strip, each frame
    // being 32 * 16 = 512 bytes.
    PIC_uploadimage(strip.data(), &picture.object, 2);
    FlcPixels third(strip.begin() + 2 * 32 * 16, strip.end());
    EXPECT_EQ(texels(picture.instance.pieces->texture), third);
}

// The whole way: an animated picture made and destroyed through the object
// layer leaves nothing behind.
TEST_F(FlicPictureTest, MadeAndDestroyedAsADisplayObject)
{
    // A small table of its own, with only the picture type filled in and a pool of two, keeps the
    // object layer's share of the heap small and fixed.
    DisplayObjectTypeTable table{};
    table.objects = 4;
    table.layers = 2;
    table.types[PIC_TYPE] = OBJ_fetypetable.types[PIC_TYPE];
    table.types[PIC_TYPE].poolcount = 2;
    OBJ_settypetable(&table);
    // The palette table grows with its first palette and stays grown.
    PaletteDesc one = {0xFF, 0xFF00, 0xFF0000, 0, 1, 24, nullptr};
    PAL_release(PAL_create(&one));
    // The baseline is taken after the object pools are set up and the palette table has grown, so
    // those blocks are in both counts and only the picture's own blocks could make a difference.
    HeapStats ready;
    ASSERT_TRUE(MEM_stats(&ready));

    FlcAnimation animation =
        devdata::flc_animation(300, 20, 4, {devdata::FLC_BYTERUN, devdata::FLC_DELTAFLI, devdata::FLC_DELTAFLC});
    std::vector<uint8_t> bytes = flc_of(animation);
    PictureCreate create;
    create.flags = PIC_ANIMATED | PIC_FROMMEMORY;
    create.data = bytes.data();
    create.datasize = uint32_t(bytes.size());
    DisplayObject* object = OBJ_createunlinked(PIC_TYPE, &create);
    ASSERT_NE(object, nullptr);
    PictureInstance* instance = PIC_instance(object);
    EXPECT_EQ(instance->shown, 0);
    ASSERT_NE(instance->player, nullptr);
    PIC_setplayflags(object, FLIC_LOOP);
    PIC_startanimation(object, 2);
    EXPECT_EQ(instance->shown, 1);
    for (int step = 0; step < 5; ++step)
        EXPECT_EQ(FLIC_advance(object) & FLIC_ENDED, 0u);
    // Frames 2, 3, 4, then the frame-2 offset twice: frames 2 and 3.
    const ImagePiece* piece = instance->pieces;
    ASSERT_NE(piece, nullptr);
    ASSERT_NE(piece->next, nullptr);
    // The frame is 300 wide, so the second piece shows columns 256 to 299. Checking it shows that
    // the last step refreshed more than the first piece.
    EXPECT_EQ(texels(piece->next->texture), part(animation.pixels[2], 300, piece->next));

    OBJ_destroyunlinked(object);
    HeapStats after;
    // The count is taken before OBJ_shutdown, because the baseline was taken with the pools still
    // allocated.
    ASSERT_TRUE(MEM_stats(&after));
    OBJ_shutdown();
    // Palettes and pages leave their tables grown; the rest is gone.
    EXPECT_EQ(after.usedblocks, ready.usedblocks);
}

// ---- streamed animations --------------------------------------------------------------------

class FlicStreamTest : public filetest::DriveT {
protected:
    void SetUp() override
    {
        DriveT::SetUp();
        filetest::startheaparchives("pigskin3d.exe", true);
        // The display kind is a global, so it is saved here. It is set before TEX_init and put
        // back only after TEX_shutdown, so the texture layer sees one kind for its whole life.
        savedkind = DISP_kind;
        DISP_kind = DISP_KIND_SOFTWARE;
        ASSERT_EQ(TEX_init(TEX_RESIDENTBUDGET), 1u);
        savedarchive = PIC_getarchive();
    }
    void TearDown() override
    {
        // The picture goes first: its textures, its buffers and the archive entries read into them
        // all depend on what the lines below take down.
        picture.release();
        PIC_setarchive(savedarchive);
        TEX_shutdown();
        DISP_kind = savedkind;
        filetest::stopheaparchives(true, true);
        DriveT::TearDown();
    }

    // Writes the entries after a first entry the animation does not use, opens
    // the archive and selects it.
    ArchiveHandle archive(const std::vector<std::vector<uint8_t>>& entries)
    {
        // The extra entry takes number 0, so entries[0] becomes archive entry 1, the number the
        // tests pass to make().
        std::vector<devdata::ArchiveMember> members = {devdata::stored_member({1, 2, 3, 4})};
        for (const auto& entry : entries)
            members.push_back(devdata::stored_member(entry));
        devdata::ArchiveImage image = devdata::make_archive(members);
        put("anim.dat", image.bytes);
        ArchiveHandle handle = ARC_open("anim.dat", image.directorybytes);
        EXPECT_NE(handle, ARC_NONE);
        PIC_setarchive(handle);
        return handle;
    }

    Animated picture;
    uint8_t savedkind = 0;
    ArchiveHandle savedarchive = 0;
};

TEST_F(FlicStreamTest, PlaysAcrossEntries)
{
    FlcAnimation animation = devdata::flc_animation(64, 32, 7);
    // The seven frames are split 3, 2 and 2 over entries 1, 2 and 3. There are only two buffers,
    // so the third entry can be loaded only once the first is finished.
    ArchiveHandle handle = archive(devdata::flc_streamentries(animation, {3, 2, 2}));
    picture.make({}, PIC_ANIMATED | PIC_STREAMED, 1);
    PictureInstance& instance = picture.instance;
    FlicPlayer* player = instance.player;
    ASSERT_NE(player, nullptr);
    ASSERT_NE(instance.flicbuffers[0], nullptr);
    ASSERT_NE(instance.flicbuffers[1], nullptr);
    EXPECT_EQ(player->framecount, 7);
    // Opening has already asked for entries 1 and 2, one for each buffer, so 3 is the next to
    // load.
    EXPECT_EQ(player->stream->nextentry, 3);
    EXPECT_EQ(picture.pixels(), animation.pixels[0]);
    // Both entries were read into the picture's own buffers.
    EXPECT_TRUE(ARC_entrystate(handle, 1) & ARC_CALLERMEMORY);
    EXPECT_TRUE(ARC_entrystate(handle, 2) & ARC_CALLERMEMORY);

    struct Step {
        uint32_t marker;   // in the result
        uint16_t playing;  // buffer index after the step
        int32_t nextentry; // after the step
    } steps[] = {
        {0, 0, 3},             // frame 2
        {FLIC_LOADNEXT, 0, 3}, // frame 3 ends entry 1
        {0, 1, 4},             // frame 4 from entry 2; entry 3 loads into the buffer entry 1 left
        {FLIC_LOADLAST, 1, 4}, // frame 5 ends entry 2, and entry 3 is the last
        {0, 0, 4},             // frame 6 from entry 3; entry 2's buffer is freed
        {0, 0, 4},             // frame 7
    };
    for (size_t k = 0; k < std::size(steps); ++k) {
        SCOPED_TRACE(k + 1);
        uint32_t result = FLIC_advance(&picture.object);
        // A marker is reported on the last frame of an entry, one step before the buffer changes,
        // so the result and the buffer index never move in the same step here.
        EXPECT_EQ(result & (FLIC_LOADNEXT | FLIC_LOADLAST | FLIC_ENDED), steps[k].marker);
        EXPECT_EQ(player->frame, int16_t(k + 1));
        EXPECT_EQ(instance.flicframe, steps[k].playing);
        EXPECT_EQ(player->stream->nextentry, steps[k].nextentry);
        EXPECT_EQ(picture.pixels(), animation.pixels[k + 1]);
        // Step 3 is the first to play from entry 2. Entry 1 must be released before its buffer is
        // filled again, or the archive would still list it as loaded in memory that now holds
        // entry 3.
        if (k == 2) {
            EXPECT_EQ(ARC_entrystate(handle, 1), 0u); // given back before its buffer was reused
            EXPECT_TRUE(ARC_entrystate(handle, 3) & ARC_CALLERMEMORY);
        }
        // No entry is left to load after the third, so once its first frame plays the other buffer
        // has no further use and is freed at once.
        if (k == 4) {
            EXPECT_EQ(instance.flicbuffers[1], nullptr);
            EXPECT_EQ(ARC_entrystate(handle, 2), 0u);
        }
    }
    EXPECT_EQ(FLIC_advance(&picture.object) & FLIC_ENDED, FLIC_ENDED);
    picture.release();
    EXPECT_EQ(instance.flicbuffers[0], nullptr);
    EXPECT_EQ(ARC_entrystate(handle, 3), 0u); // the archive no longer points at freed buffers
}

// A later entry larger than the buffers were made for is not read into them;
// the animation ends where it would need it.
TEST_F(FlicStreamTest, EntryTooLargeForTheBuffersEndsTheAnimation)
{
    FlcAnimation animation =
        devdata::flc_animation(64, 32, 7, {devdata::FLC_DELTAFLI, devdata::FLC_COPY, devdata::FLC_COPY});
    std::vector<std::vector<uint8_t>> entries = devdata::flc_streamentries(animation, {2, 1, 4});
    // Guards the test's own premise: a buffer holds the first entry's size rounded up to a
    // multiple of 4, for example 1001 to 1004, plus the slack. If the last entry fitted into that,
    // the refusal would not be tested.
    ASSERT_GT(entries[2].size(), ((entries[0].size() + 3) & ~size_t{3}) + FLIC_STREAMSLACK);
    ArchiveHandle handle = archive(entries);
    picture.make({}, PIC_ANIMATED | PIC_STREAMED, 1);
    // Entry 1 holds two frames and entry 2 only one, so this step ends the first and the next step
    // ends the second.
    EXPECT_EQ(FLIC_advance(&picture.object) & FLIC_LOADNEXT, FLIC_LOADNEXT);
    EXPECT_EQ(FLIC_advance(&picture.object) & (FLIC_LOADLAST | FLIC_ENDED), FLIC_LOADLAST);
    EXPECT_EQ(picture.pixels(), animation.pixels[2]);
    // State 0 shows that the large entry was not loaded. The frame before it still played
    // normally; only the step that needs the entry ends the animation, and the picture stays as it
    // was.
    EXPECT_EQ(ARC_entrystate(handle, 3), 0u);
    EXPECT_EQ(FLIC_advance(&picture.object) & FLIC_ENDED, FLIC_ENDED);
    EXPECT_EQ(picture.pixels(), animation.pixels[2]);
}

// A streamed animation whose first entry is missing is an ended picture.
TEST_F(FlicStreamTest, MissingEntryIsAnEndedPicture)
{
    // The archive holds nothing but entry 0, so asking for entry 5 fails.
    archive({});
    picture.make({}, PIC_ANIMATED | PIC_STREAMED, 5);
    // A player is made all the same, so later calls have one to look at. Frame -1 marks it as
    // ended, and with no frame decoded there are no pieces, which both the step and the release
    // have to accept.
    ASSERT_NE(picture.instance.player, nullptr);
    EXPECT_EQ(picture.instance.player->frame, -1);
    EXPECT_EQ(picture.instance.pieces, nullptr);
    EXPECT_EQ(FLIC_advance(&picture.object) & FLIC_ENDED, FLIC_ENDED);
}

} // namespace
