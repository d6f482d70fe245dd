// pigskinsw's uploads into pictures: new pixels read in the picture's own
// depth (2 x width bytes a row at 16 bits), a colour-bank change that uploads
// a text picture's kept image in the new colours, and FLIC frames taken as
// game-palette indices at 8 bits and converted through their palette at 16.
#include "devdata/font_writer.h"
#include "graphics/flic.h"
#include "graphics/font.h"
#include "graphics/image.h"
#include "graphics/objtypes.h"
#include "graphics/palette.h"
#include "graphics/picture.h"
#include "platform/heap.h"
#include "raster/setup.h"
#include "softbuild/texstore.h"
#include "support/heap_fixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A test first picks a depth with sixteenbit or eightbit, gets its pieces from makepieces or from
// the call under test, then reads texels straight out of the texture pages. The helpers share the
// one object and instance, so a test that wants pieces of another shape has to free the old ones
// first.
class SoftPictureUpload : public ::testing::Test {
protected:
    DisplayObject object = {};
    PictureInstance instance = {};

    void SetUp() override
    {
        support::heap_start(16 << 20);
        PAL_init();
        object.instance = &instance;
        // -1 is the handle for no palette, which the zero left by the initialiser is not.
        instance.palette = -1;
    }
    void TearDown() override
    {
        // The textures are given back while their pages still exist, and the heap stops last
        // because the pieces were allocated from it.
        freepieces();
        SW_freepages();
        PAL_shutdown();
        support::heap_stop(true);
    }
    // 16-bit pages and a 5:6:5 display without a display: its format is set here.
    void sixteenbit()
    {
        RAST_targetdepth = 8;
        // The argument 1 gives the 16-bit pages that texel16 reads, where eightbit passes 0; the
        // target depth is 8 during this call and becomes 16 only after it.
        SW_initpages(1);
        RAST_targetdepth = 16;
        display_format16 = {};
        display_format16.bits = 16;
        display_format16.kind = PF_MASKED;
        display_format16.redmask = 0xF800;
        display_format16.greenmask = 0x07E0;
        display_format16.bluemask = 0x001F;
        display_format16.palette = -1;
    }
    void eightbit()
    {
        RAST_targetdepth = 8;
        SW_initpages(0);
    }
    // Pieces of a picture as wide and high as given, cut as pictures are.
    void makepieces(uint16_t width, uint16_t height)
    {
        // The tail pointer keeps the pieces in the order of the cuts, so piece(n) is the nth cut.
        // The first piece overwrites instance.pieces, so a list still hanging there would be lost.
        ImagePiece** tail = &instance.pieces;
        for (const PicturePiece& cut : PIC_cut(width, height)) {
            auto* piece = static_cast<ImagePiece*>(MEM_alloc(0, sizeof(ImagePiece)));
            *piece = {TEX_create(cut.width, cut.height, 0, nullptr), cut.x, cut.y, cut.width, cut.height, nullptr};
            ASSERT_NE(piece->texture, nullptr);
            *tail = piece;
            tail = &piece->next;
        }
    }
    void freepieces()
    {
        // Each piece is unlinked before it is freed and the list ends up empty, so TearDown can
        // call this again after a test has done so.
        while (ImagePiece* piece = instance.pieces) {
            instance.pieces = piece->next;
            TEX_free(piece->texture);
            MEM_free(0, piece);
        }
    }
    const ImagePiece* piece(uint32_t n) const
    {
        // Counts from 0 and gives null past the end, which lets a test check that there is no
        // further piece.
        const ImagePiece* p = instance.pieces;
        while (p && n--)
            p = p->next;
        return p;
    }
    static uint16_t texel16(const ImagePiece* p, uint32_t x, uint32_t y)
    {
        // A page row is 256 texels and the texture may start anywhere in the page: texel (2, 1) of
        // a texture at (10, 4) is entry 5 * 256 + 12 = 1292.
        return SW_page16(p->texture->page)[(p->texture->y + y) * 256 + p->texture->x + x];
    }
    static uint8_t texel8(const ImagePiece* p, uint32_t x, uint32_t y)
    {
        return SW_page8(p->texture->page)[(p->texture->y + y) * 256 + p->texture->x + x];
    }
    // A 1-5-5-5 colour as a 5:6:5 display holds it.
    static uint16_t as565(uint16_t colour)
    {
        uint16_t out = 0;
        EXPECT_EQ(IMG_convertnamed(&colour, "a1 r5 g5 b5", &out, "r5 g6 b5", 1), 1);
        return out;
    }
};

TEST_F(SoftPictureUpload, NewPixelsAreReadInThePicturesOwnDepth)
{
    // 16 bits: 2 x width bytes a row, the second piece from byte 2 x 256.
    sixteenbit();
    instance.bits = 16;
    instance.width = 300;
    instance.height = 2;
    makepieces(300, 2);
    std::vector<uint16_t> wide(300 * 2);
    // The largest value is 599 * 37 = 22163, so the mask cuts nothing and all 600 texels differ; a
    // wrong row length or start shows as a wrong colour.
    for (uint32_t i = 0; i < wide.size(); i++)
        wide[i] = static_cast<uint16_t>((i * 37) & 0x7FFF);
    PIC_uploadimage(reinterpret_cast<const uint8_t*>(wide.data()), &object, 5);
    ASSERT_NE(piece(1), nullptr);
    EXPECT_EQ(piece(1)->x, 256);
    EXPECT_EQ(texel16(piece(0), 255, 0), as565(wide[255]));
    // Row 1 of the second piece starts at source texel 300 + 256 = 556, which is byte 1112 of the
    // image.
    EXPECT_EQ(texel16(piece(1), 0, 1), as565(wide[300 + 256]));
    EXPECT_EQ(texel16(piece(1), 43, 1), as565(wide[300 + 299]));
    // makepieces starts a new list, so the 300-wide pieces must go before the 16-wide picture is
    // made.
    freepieces();

    // 4 bits: width / 2 bytes a row, through the picture's palette.
    std::vector<uint8_t> colours(32);
    for (uint32_t i = 0; i < 16; i++) {
        // Each entry is two bytes, low byte first: entry 1 is 0x0402 and entry 15 is 0x3C1E, so no
        // two of the sixteen are alike.
        colours[2 * i] = static_cast<uint8_t>(i * 2);
        colours[2 * i + 1] = static_cast<uint8_t>(i << 2);
    }
    PaletteDesc desc = {0x7C00, 0x03E0, 0x001F, 0x8000, 16, 16, colours.data()};
    instance.palette = PAL_create(&desc);
    instance.bits = 4;
    instance.width = 16;
    makepieces(16, 2);
    // The high nibble is the left texel: 0x12 gives indices 1 and 2. Row 0 ends with 0xF0, so
    // texel 15 is index 0, and row 1 starts at byte 8 with 0x0F, indices 0 and 15.
    const uint8_t nibbles[16] = {0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0xDE, 0xF0,
                                 0x0F, 0xED, 0xCB, 0xA9, 0x87, 0x65, 0x43, 0x21};
    PIC_uploadimage(nibbles, &object, 0);
    auto colour = [&](uint32_t index) {
        return static_cast<uint16_t>(colours[2 * index] | colours[2 * index + 1] << 8);
    };
    EXPECT_EQ(texel16(piece(0), 0, 0), as565(colour(1)));
    EXPECT_EQ(texel16(piece(0), 1, 0), as565(colour(2)));
    EXPECT_EQ(texel16(piece(0), 15, 0), as565(colour(0)));
    EXPECT_EQ(texel16(piece(0), 0, 1), as565(colour(0)));
    EXPECT_EQ(texel16(piece(0), 1, 1), as565(colour(15)));
    PAL_release(instance.palette);
}

TEST_F(SoftPictureUpload, ABankChangeUploadsTheKeptTextImageInItsColours)
{
    sixteenbit();
    // The slot table is global and outlives a test, so its flags are cleared before the font is
    // loaded.
    for (FontSlot& slot : FONT_slots)
        slot.flags = 0;
    devdata::FontSpec desc;
    desc.lineheight = 2;
    for (int16_t& width : desc.widths)
        width = 4;
    desc.glyphs['A'] = {"#.#.", "1.2."};
    // The 256 colours all differ, so a texel drawn from the wrong bank is seen: entry 15 is
    // 0x3E58, while entry 63, the same texel in bank 3, is 0x05D8.
    for (uint32_t k = 0; k < 256; k++)
        desc.colours[k] = static_cast<uint16_t>((k * 0x0421 + k * 7) & 0x7FFF);
    std::vector<uint8_t> font = devdata::make_font(desc);
    int32_t slot = FONT_loadbytes(-1, font.data(), static_cast<uint32_t>(font.size()));
    ASSERT_GE(slot, 0);

    PictureCreate create;
    create.flags = PIC_TEXT;
    create.text = "A";
    create.font = static_cast<int16_t>(slot);
    PIC_create(&object, &create);
    ASSERT_NE(instance.textimage, nullptr);
    ASSERT_NE(instance.pieces, nullptr);
    EXPECT_EQ(instance.width, 8);
    const uint16_t* colours = instance.colours;
    ASSERT_NE(colours, nullptr);
    // In the glyph rows '#' is index 15, '.' is index 0 and a digit is its own index; the picture
    // starts in bank 0.
    EXPECT_EQ(texel16(piece(0), 0, 0), as565(colours[15]));

    const Texture* before = piece(0)->texture;
    PIC_setpalettebank(&object, 3);
    EXPECT_EQ(instance.colourset, 3);
    EXPECT_EQ(piece(0)->texture, before); // the same area, drawn again
    // A bank is 16 colours, so bank 3 starts at 48 and '#' becomes entry 63.
    EXPECT_EQ(texel16(piece(0), 0, 0), as565(colours[48 + 15]));
    EXPECT_EQ(texel16(piece(0), 1, 0), as565(colours[48]));
    EXPECT_EQ(texel16(piece(0), 0, 1), as565(colours[48 + 1]));
    EXPECT_EQ(texel16(piece(0), 2, 1), as565(colours[48 + 2]));
    // A bank past the table changes nothing.
    PIC_setpalettebank(&object, 16);
    // Bank 16 would start at entry 256, one past the last colour.
    EXPECT_EQ(instance.colourset, 3);
    EXPECT_EQ(texel16(piece(0), 0, 0), as565(colours[48 + 15]));

    PIC_destroy(&object); // frees the kept image with the pieces
    EXPECT_EQ(instance.textimage, nullptr);
    FONT_free(slot);
}

TEST_F(SoftPictureUpload, FlicFramesAreIndicesAtEightBitsAndConvertedAtSixteen)
{
    std::vector<uint8_t> frame(300 * 3);
    // The step of 13 is odd, so any 256 texels in a row hold every index once; texel 299 is 3888
    // mod 256 = 48.
    for (uint32_t i = 0; i < frame.size(); i++)
        frame[i] = static_cast<uint8_t>(i * 13 + 1);
    std::vector<uint8_t> rgb(256 * 3);
    for (uint32_t i = 0; i < rgb.size(); i++)
        rgb[i] = static_cast<uint8_t>(i * 5);
    FlicStream stream = {};
    stream.width = 300;
    stream.height = 3;
    FlicPlayer player = {};
    player.pixels = frame.data();
    player.palette = rgb.data();
    player.stream = &stream;

    for (uint32_t depth : {8u, 16u}) {
        SCOPED_TRACE(depth);
        if (depth == 8)
            eightbit();
        else
            sixteenbit();
        FLIC_maketextures(&player, &instance);
        ASSERT_NE(piece(1), nullptr);
        EXPECT_EQ(piece(1)->x, 256);
        EXPECT_EQ(piece(1)->width, 44);
        EXPECT_EQ(piece(2), nullptr);
        // A later frame goes into the same textures.
        const Texture* first = piece(0)->texture;
        // This texel, 860 in the frame, was filled with 173, so 77 can only come from the later
        // upload.
        frame[2 * 300 + 260] = 77;
        FLIC_maketextures(&player, &instance);
        EXPECT_EQ(piece(0)->texture, first);
        // The samples are the first texel, the end of row 0 in the second piece, row 1 in the
        // first piece, and the changed texel, which is column 4 of the second piece.
        for (uint32_t at : {0u, 299u, 300u + 17u, 2 * 300u + 260u}) {
            const ImagePiece* p = piece(at % 300 >= 256 ? 1 : 0);
            uint32_t x = at % 300 - static_cast<uint32_t>(p->x), y = at / 300;
            uint8_t index = frame[at];
            if (depth == 8) {
                EXPECT_EQ(texel8(p, x, y), index) << at;
            } else {
                // Index 48 has r, g, b of 208, 213, 218; cut to 26, 53 and 27 they make 0xD6BB.
                uint8_t r = rgb[3 * index], g = rgb[3 * index + 1], b = rgb[3 * index + 2];
                EXPECT_EQ(texel16(p, x, y), static_cast<uint16_t>((r >> 3) << 11 | (g >> 2) << 5 | b >> 3)) << at;
            }
        }
        // The next depth needs pages of its own kind, so the pieces and then the pages are dropped
        // before the loop goes round.
        freepieces();
        SW_freepages();
    }
}

} // namespace
