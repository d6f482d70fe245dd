// Glyph sets and text objects: reading glyphs with their bounds checked, text
// widths, byte glyphs drawn only wholly inside, bit glyphs clipped per pixel
// and mirrored, label textures and their widths, the sample string, and the
// label's plate and text at its anchor's projected point.
#include "devdata/demoset.h"
#include "devdata/glyph_writer.h"
#include "graphics/displaykind.h"
#include "graphics/framepool.h"
#include "graphics/hw/ordertable.h"
#include "graphics/objtypes.h"
#include "graphics/texpage.h"
#include "graphics/textobj.h"
#include "platform/heap.h"
#include "scene/matrix.h"
#include "scene/view.h"
#include "support/golden.h"
#include "support/heap_fixture.h"
#include "support/screen_fixtures.h"

#include <gtest/gtest.h>

#include <bit>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using devdata::GlyphDesc;
using devdata::GlyphKind;

// A 4-bit buffer of width x height pixels, read back as rows of hex digits
// ('.' for 0).
struct Buffer {
    int32_t width, height;
    std::vector<uint8_t> bytes;
    Buffer(int32_t w, int32_t h) : width(w), height(h), bytes(static_cast<size_t>((w + 1) / 2 * h), 0) {}
    std::vector<std::string> rows() const
    {
        std::vector<std::string> out;
        const int32_t pitch = (width + 1) / 2;
        for (int32_t y = 0; y < height; ++y) {
            std::string row;
            for (int32_t x = 0; x < width; ++x) {
                const uint8_t b = bytes[y * pitch + x / 2];
                const uint32_t v = (x & 1) ? b & 0x0F : b >> 4;
                row += v ? "0123456789abcdef"[v] : '.';
            }
            out.push_back(row);
        }
        return out;
    }
};

GlyphSet setof(const std::vector<uint8_t>& bytes)
{
    return {bytes.data(), static_cast<uint32_t>(bytes.size())};
}

// ---- glyph sets --------------------------------------------------------------------

TEST(GlyphSetTest, GlyphsAreFoundByTheirOffsets)
{
    const auto bytes =
        devdata::make_glyph_set({{1, -2, {"12", "34"}}, {0, 0, {"5"}}, {-3, 4, {"678"}}}, GlyphKind::bytes);
    const GlyphSet set = setof(bytes);
    EXPECT_EQ(GLYPH_count(&set), 3u);
    Glyph g;
    ASSERT_TRUE(GLYPH_get(&set, 2, &g));
    EXPECT_EQ(g.xoffset, -3);
    EXPECT_EQ(g.yoffset, 4);
    EXPECT_EQ(g.width, 3);
    EXPECT_EQ(g.height, 1);
    EXPECT_EQ(g.pixels[0], 6);
    EXPECT_EQ(g.available, 3u);
    ASSERT_TRUE(GLYPH_get(&set, 0, &g));
    EXPECT_EQ(g.pixels[3], 4);
    EXPECT_FALSE(GLYPH_get(&set, 3, &g));
    EXPECT_FALSE(GLYPH_get(&set, -1, &g));
    EXPECT_FALSE(GLYPH_get(nullptr, 0, &g));
}

TEST(GlyphSetTest, DamagedSetsGiveNoGlyphs)
{
    auto bytes = devdata::make_glyph_set({{0, 0, {"11"}}, {0, 0, {"22"}}}, GlyphKind::bytes);
    Glyph g;
    // The count promises more offsets than the block holds.
    auto longcount = bytes;
    longcount[0] = 200;
    GlyphSet set = setof(longcount);
    EXPECT_EQ(GLYPH_count(&set), 0u);
    EXPECT_FALSE(GLYPH_get(&set, 0, &g));
    // An offset beyond the block, and one whose header is cut short.
    auto faroff = bytes;
    faroff[4] = 0xF0;
    set = setof(faroff);
    EXPECT_TRUE(GLYPH_get(&set, 0, &g));
    EXPECT_FALSE(GLYPH_get(&set, 1, &g));
    set = {bytes.data(), static_cast<uint32_t>(bytes.size() - 4)};
    EXPECT_FALSE(GLYPH_get(&set, 1, &g));
    // One byte short of its pixels: found, but drawn by nobody.
    set = {bytes.data(), static_cast<uint32_t>(bytes.size() - 1)};
    ASSERT_TRUE(GLYPH_get(&set, 1, &g));
    EXPECT_LT(g.available, GLYPH_bytepixels(&g));
    Buffer buffer(8, 8);
    EXPECT_EQ(prmDrawByteGlyph(2, 2, 8, 8, buffer.bytes.data(), &set, 1), 1);
    EXPECT_EQ(buffer.rows(), Buffer(8, 8).rows());
    EXPECT_EQ(prmDrawByteGlyph(2, 2, 8, 8, buffer.bytes.data(), &set, 9), 0);
    // Too short even for the count.
    set = {bytes.data(), 1};
    EXPECT_EQ(GLYPH_count(&set), 0u);
}

TEST(GlyphSetTest, CharactersMapToGlyphs)
{
    const struct {
        char c;
        int32_t glyph;
    } cases[] = {{'A', 0},  {'Z', 25}, {'0', 26},        {'9', 35},        {'-', 36},
                 {'.', 37}, {'a', 37}, {' ', GLYPH_GAP}, {'\'', GLYPH_GAP}};
    for (const auto& c : cases)
        EXPECT_EQ(GLYPH_index(c.c), c.glyph) << c.c;
}

uint32_t widthbycode(uint32_t code)
{
    return code % 4 + 2; // A 2, B 3, C 4, D 5, E 2, ...
}

TEST(GlyphSetTest, TextWidthsSumTheAdvances)
{
    const auto bytes = devdata::make_label_font(9, 5, widthbycode);
    const GlyphSet set = setof(bytes);
    const struct {
        const char* text;
        int32_t extra, offset, width;
    } cases[] = {
        {"", 0, 9, 0},       {"ABCD", 0, 9, 2 + 3 + 4 + 5}, {"A B", 0, 9, 2 + 2 + 3}, {"A'B", 3, 9, 2 + 5 + 3},
        {"1-", 0, 9, 5 + 2}, // glyphs 27 and 36
        {"a", 0, 9, 3},      // the fallback glyph, 37
        {"A", 0, 0, 0},      // glyph 0 of this set is a blank symbol
        {"A", 0, 50, 0},     // beyond the set: no advance
    };
    for (const auto& c : cases)
        EXPECT_EQ(prmGlyphTextWidth(c.text, &set, c.extra, c.offset), c.width) << c.text << " " << c.offset;
}

// ---- drawing glyphs ----------------------------------------------------------------

class GlyphDrawTest : public ::testing::Test {
protected:
    void TearDown() override { GLYPH_textcolour = 0; }
};

TEST_F(GlyphDrawTest, ByteGlyphsAddTheTextColourWithTheEvenPixelHigh)
{
    const auto bytes = devdata::make_glyph_set({{1, -2, {"12.", "3.4"}}}, GlyphKind::bytes);
    const GlyphSet set = setof(bytes);
    Buffer buffer(6, 4);
    GLYPH_textcolour = 2;
    EXPECT_EQ(prmDrawByteGlyph(2, 3, 6, 4, buffer.bytes.data(), &set, 0), 2);
    EXPECT_EQ(buffer.rows(), (std::vector<std::string>{"......", "...34.", "...5.6", "......"}));
    EXPECT_EQ(buffer.bytes[4], 0x03); // pixels 2, 3 of row 1
    EXPECT_EQ(buffer.bytes[5], 0x40); // pixels 4, 5: the even pixel in the high nibble
    // The sum keeps four bits: 1 + 15 is 0.
    GLYPH_textcolour = 15;
    Buffer wrap(6, 4);
    prmDrawByteGlyph(2, 3, 6, 4, wrap.bytes.data(), &set, 0);
    EXPECT_EQ(wrap.rows()[1], "....1.");
}

TEST_F(GlyphDrawTest, ByteGlyphsDrawOnlyWhollyInside)
{
    const auto bytes = devdata::make_glyph_set({{0, 0, {"##", "##"}}}, GlyphKind::bytes);
    const GlyphSet set = setof(bytes);
    const struct {
        int32_t x, y;
        bool drawn;
    } cases[] = {{0, 0, true}, {4, 2, true}, {-1, 0, false}, {5, 0, false}, {0, -1, false}, {0, 3, false}};
    for (const auto& c : cases) {
        Buffer buffer(6, 4);
        EXPECT_EQ(prmDrawByteGlyph(c.x, c.y, 6, 4, buffer.bytes.data(), &set, 0), 2);
        EXPECT_EQ(buffer.rows() != Buffer(6, 4).rows(), c.drawn) << c.x << "," << c.y;
    }
}

TEST_F(GlyphDrawTest, BitGlyphsClipPerPixelAndSpareTheBottomRows)
{
    const auto bytes = devdata::make_glyph({-1, -1, {"#.#.#.#.##", "##########", ".#........"}}, GlyphKind::bits);
    Glyph glyph;
    ASSERT_TRUE(GLYPH_read(bytes.data(), static_cast<uint32_t>(bytes.size()), &glyph));
    EXPECT_EQ(glyph.width, 10);
    Buffer buffer(8, 7);
    GLYPH_textcolour = 2;
    prmDrawGlyph(0, 1, 8, 7, buffer.bytes.data(), &glyph);
    // Column -1 and rows from height - 4 = 3 on are cut.
    EXPECT_EQ(buffer.rows(), (std::vector<std::string>{".3.3.3.3", "33333333", "3.......", "........", "........",
                                                       "........", "........"}));
    // Mirrored: column i lands at x + x offset - i.
    Buffer mirrored(8, 7);
    GLYPH_textcolour = 0;
    prmDrawGlyphMirrored(6, 1, 8, 7, mirrored.bytes.data(), &glyph);
    EXPECT_EQ(mirrored.rows(), (std::vector<std::string>{".1.1.1..", "111111..", "....1...", "........", "........",
                                                         "........", "........"}));
    // Bit glyphs whose bits are cut short draw nothing.
    glyph.available = 1;
    Buffer none(8, 7);
    prmDrawGlyph(0, 1, 8, 7, none.bytes.data(), &glyph);
    EXPECT_EQ(none.rows(), Buffer(8, 7).rows());
}

TEST_F(GlyphDrawTest, MirroredByteGlyphsRunLeftFromTheirStart)
{
    const auto bytes = devdata::make_glyph_set({{0, 0, {"123"}}}, GlyphKind::bytes);
    const GlyphSet set = setof(bytes);
    Buffer buffer(6, 1);
    EXPECT_EQ(PRM_drawbyteglyphmirrored(3, 0, 6, 1, buffer.bytes.data(), &set, 0), 1);
    EXPECT_EQ(buffer.rows()[0], ".321..");
    Buffer outside(6, 1);
    PRM_drawbyteglyphmirrored(1, 0, 6, 1, outside.bytes.data(), &set, 0);
    EXPECT_EQ(outside.rows()[0], "......");
}

// ---- text objects ----------------------------------------------------------------------

TEST(TextSampleTest, LettersThenTheLaterCharacters)
{
    const struct {
        int32_t length;
        const char* text;
    } cases[] = {{3, "ABCNOPQRST"}, {0, "KLMNOPQRST"}, {10, "ABCDEFGHIJ"}, {12, "ABCDEFGHIJ"}, {-2, "KLMNOPQRST"}};
    for (const auto& c : cases)
        EXPECT_STREQ(TXT_samplestring(c.length), c.text) << c.length;
}

uint32_t fourwide(uint32_t)
{
    return 4;
}
uint32_t twowide(uint32_t)
{
    return 2;
}

class TextObjectTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        support::heap_start();
        PAL_init();
        savedkind = DISP_kind;
        DISP_kind = DISP_KIND_SOFTWARE; // pages without a device
        ASSERT_EQ(TEX_init(TEX_RESIDENTBUDGET), 1u);
        OBJ_settypetable(&OBJ_gametypetable);
        layer = OBJ_createlayer(0, 0, nullptr);
        fonta = devdata::make_label_font(9, 5, fourwide);
        fontb = devdata::make_label_font(0, 3, twowide);
        const GlyphSet a = setof(fonta), b = setof(fontb);
        TXT_init(&a, &b);
    }

    void TearDown() override
    {
        support::viewtable_close(table);
        OBJ_shutdown();
        TEX_shutdown();
        DISP_kind = savedkind;
        PAL_shutdown();
        support::heap_stop(true);
    }

    DisplayObject* label()
    {
        DisplayObject* object = OBJ_create(layer, TXT_TYPE, nullptr);
        EXPECT_NE(object, nullptr);
        return object;
    }

    static TextObjectInstance* instance(DisplayObject* object)
    {
        return static_cast<TextObjectInstance*>(object->instance);
    }

    // The palette index behind a texel of the label's texture, told by its
    // blue channel (TXT_setpalette gave entry i the blue value i).
    static uint32_t index(const TextObjectInstance* text, uint32_t x, uint32_t y)
    {
        const TexturePage* page = TEX_page(text->texture->page);
        const uint32_t bytes = IMG_storagebits(page->format.bits) / 8;
        const uint8_t* texel = page->memory + ((text->texture->y + y) * page->width + text->texture->x + x) * bytes;
        uint32_t value = 0;
        for (uint32_t i = 0; i < bytes; ++i)
            value |= static_cast<uint32_t>(texel[i]) << (8 * i);
        return (value & page->format.bluemask) >> std::countr_zero(page->format.bluemask) >> 3;
    }

    static void greys(DisplayObject* object)
    {
        uint16_t colours[16];
        for (uint16_t i = 0; i < 16; ++i)
            colours[i] = static_cast<uint16_t>(i << 10);
        TXT_setpalette(object, colours);
    }

    // The columns of row y whose texel is not the background.
    static std::string inked(const TextObjectInstance* text, uint32_t y)
    {
        std::string row;
        for (uint32_t x = 0; x < text->width; ++x)
            row += index(text, x, y) ? '#' : '.';
        return row;
    }

    // The projection set-up of a 640 x 480 viewport whose camera looks down z
    // from depth away, and an ordering table to draw into.
    void viewat(int32_t depth)
    {
        view = Viewport{nullptr, 320, 640, 480, 0, 0, 640, 480};
        table = support::viewtable_open(&view, 2048, 14);
        ASSERT_NE(table, nullptr);
        MTX_beginframe();
        const FixVec away = {0, 0, depth};
        MTX_translate(&away);
    }

    // Draws the object through its type and its callbacks; the packets of
    // the label bucket in the order they were inserted.
    std::vector<RenderPacket*> draw(DisplayObject* object)
    {
        OBJ_draw(object, table);
        for (DrawCallback* c = table->layer[TXT_LAYER].callbacks; c; c = c->next)
            c->routine(c->object);
        std::vector<RenderPacket*> packets;
        for (RenderPacket* p = table->bucket[TXT_BUCKET]; p != RENDER_sentinel(); p = RENDER_nextpacket(p))
            packets.insert(packets.begin(), p);
        return packets;
    }

    uint8_t savedkind = 0;
    DisplayLayer* layer = nullptr;
    std::vector<uint8_t> fonta, fontb;
    OrderingTable* table = nullptr;
    Viewport view{nullptr, 0, 0, 0, 0, 0, 0, 0};
};

TEST_F(TextObjectTest, CreateGivesAnEmptyLabelWithItsOwnPalette)
{
    DisplayObject* object = label();
    object->x = 5;
    const TextObjectInstance* text = instance(object);
    EXPECT_EQ(text->texture, nullptr);
    EXPECT_EQ(text->anchor, nullptr);
    ASSERT_NE(PAL_get(text->palette), nullptr);
    EXPECT_EQ(PAL_get(text->palette)->count, 16u);
    const PaletteHandle palette = text->palette;
    TXT_settext(object, "AB", 0);
    OBJ_destroy(layer, object);
    EXPECT_EQ(PAL_get(palette), nullptr);
}

TEST_F(TextObjectTest, TextureWidthsFollowTheText)
{
    DisplayObject* object = label();
    // Widths of font A's glyphs are 4; the texture holds the text plus 2.
    const struct {
        const char* text;
        uint16_t width;
    } cases[] = {{"", 16}, {"ABC", 16}, {"ABCDE", 32}, {"ABCDEFGHIJKLMNO", 64}, {"ABCDEFGHIJKLMNOPQRSTUVWXYZ", 64}};
    for (const auto& c : cases) {
        TXT_settext(object, c.text, 0);
        const TextObjectInstance* text = instance(object);
        ASSERT_NE(text->texture, nullptr) << c.text;
        EXPECT_EQ(text->width, c.width) << c.text;
        EXPECT_EQ(text->height, TXT_HEIGHT);
        EXPECT_EQ(text->texture->width, c.width);
        EXPECT_EQ(text->texture->height, TXT_HEIGHT);
    }
    TXT_settext(object, nullptr, 0);
    EXPECT_EQ(instance(object)->texture, nullptr);
}

TEST_F(TextObjectTest, TextIsCentredOnItsBaseline)
{
    DisplayObject* object = label();
    greys(object);
    // 20 pixels of text: 5 glyphs of 4, a 32-pixel texture, the text from x 7.
    TXT_settext(object, "HELLO", 0);
    const TextObjectInstance* text = instance(object);
    ASSERT_EQ(text->width, 32);
    const std::string ink = ".......####################.....";
    EXPECT_EQ(inked(text, 0), std::string(32, '.'));
    for (uint32_t y = 1; y <= 5; ++y)
        EXPECT_EQ(inked(text, y), ink) << y;
    EXPECT_EQ(inked(text, 6), std::string(32, '.'));
    // Font A's glyph for 'H' is glyph 9 + 7, whose pixels hold 7 % 15 + 1.
    EXPECT_EQ(index(text, 7, 1), 8u);
    // A space only advances.
    TXT_settext(object, "H H", 0);
    EXPECT_EQ(inked(instance(object), 3), "....####..####..");
}

TEST_F(TextObjectTest, LongTextsAreCutAtTheTextureEdge)
{
    DisplayObject* object = label();
    greys(object);
    // 16 glyphs of 4 are 66 with the margin: a 64-pixel texture from x 2, and
    // the glyph that would cross the right edge is left out whole.
    TXT_settext(object, "ABCDEFGHIJKLMNOP", 0);
    const TextObjectInstance* text = instance(object);
    ASSERT_EQ(text->width, 64);
    EXPECT_EQ(inked(text, 2), ".." + std::string(60, '#') + "..");
}

TEST_F(TextObjectTest, FontBIsChosenByTheFlag)
{
    DisplayObject* object = label();
    greys(object);
    TXT_settext(object, "AB", TXT_FONTB);
    const TextObjectInstance* text = instance(object);
    EXPECT_EQ(text->flags & TXT_FONTB, TXT_FONTB);
    // Two glyphs of 2 and the margin: 6 of 16, the text from x 7, 3 rows high.
    EXPECT_EQ(inked(text, 2), "................");
    EXPECT_EQ(inked(text, 3), ".......####.....");
    EXPECT_EQ(inked(text, 5), ".......####.....");
    EXPECT_EQ(index(text, 7, 4), 1u); // glyph 0, no offset
}

TEST_F(TextObjectTest, PalettesAreSetAndCopied)
{
    DisplayObject* a = label();
    DisplayObject* b = label();
    uint16_t colours[16];
    for (uint16_t i = 0; i < 16; ++i)
        colours[i] = static_cast<uint16_t>(0x7FFF - i);
    TXT_setpalette(a, colours);
    EXPECT_TRUE(instance(a)->flags & TXT_PALETTECHANGED);
    const auto* entries = static_cast<const uint32_t*>(PAL_get(instance(a)->palette)->entries);
    EXPECT_EQ(entries[0], 0u);          // the background: transparent black
    EXPECT_EQ(entries[1], 0xFFF0F8F8u); // red in the low bits of 0x7FFE
    TXT_copypalette(a, b);
    const auto* copied = static_cast<const uint32_t*>(PAL_get(instance(b)->palette)->entries);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(copied[i], entries[i]) << i;
}

TEST_F(TextObjectTest, LabelsDrawAPlateAndTheDoubledText)
{
    viewat(100 << 16);
    DisplayObject* anchor = OBJ_create(layer, TXT_TYPE, nullptr); // any object will do as an anchor
    ASSERT_NE(anchor, nullptr);
    anchor->x = anchor->y = 0;
    anchor->z = 7 << 16;
    DisplayObject* object = label();
    TXT_settext(object, "ABCDE", 0);
    TXT_setanchor(object, anchor);
    const TextObjectInstance* text = instance(object);
    ASSERT_EQ(text->width, 32);

    const auto packets = draw(object);
    ASSERT_EQ(packets.size(), 2u);
    // The anchor's whole z (7) is taken as 7 / 65536 of a unit: the point
    // stays at depth 100.  It projects to the centre, (320, 240).
    const int32_t depth = (100 << 16) + 7;
    ASSERT_EQ(packets[0]->type, PACKET_FLATQUAD2);
    const auto* plate = reinterpret_cast<const PacketQuad*>(packets[0]);
    const int32_t left = (320 - 32) << 16, top = (240 + 14) << 16;
    const int32_t right = (320 - 32 + 62) << 16, bottom = (240 + 14 + 14) << 16;
    EXPECT_EQ(plate->points[0].x, left);
    EXPECT_EQ(plate->points[0].y, top);
    EXPECT_EQ(plate->points[1].x, right);
    EXPECT_EQ(plate->points[2].y, bottom);
    EXPECT_EQ(plate->points[3].x, left);
    EXPECT_EQ(plate->points[3].y, bottom);
    for (const PacketPoint& p : plate->points)
        EXPECT_EQ(p.depth, depth + (5 << 16));
    EXPECT_EQ(plate->colour.alpha, TXT_PLATEALPHA);
    EXPECT_EQ(plate->colour.red + plate->colour.green + plate->colour.blue, 0);

    ASSERT_EQ(packets[1]->type, PACKET_SCALEDSPRITE);
    const auto* sprite = reinterpret_cast<const PacketScaledSprite*>(packets[1]);
    EXPECT_EQ(sprite->head.flags0, 0x02);
    EXPECT_EQ(sprite->head.flags1, 0x10);
    EXPECT_EQ(sprite->page, text->texture->page);
    EXPECT_EQ(sprite->x, left);
    EXPECT_EQ(sprite->y, top);
    EXPECT_EQ(sprite->u, text->texture->x);
    EXPECT_EQ(sprite->v, text->texture->y % 256);
    EXPECT_EQ(sprite->depth, depth);
    EXPECT_EQ(sprite->width, 31);
    EXPECT_EQ(sprite->height, 6);
    EXPECT_EQ(sprite->hotx, 0);
    EXPECT_EQ(sprite->scalex, 512);
    EXPECT_EQ(sprite->scaley, 512);
}

TEST_F(TextObjectTest, TheFlagsAndTheFlippedViewMoveTheLabel)
{
    viewat(100 << 16);
    DisplayObject* anchor = OBJ_create(layer, TXT_TYPE, nullptr);
    // 10 field units across: 48 world units, 48 x 320 / 100 pixels right of
    // the centre; flipped, as far left.
    anchor->x = 10 << 16;
    DisplayObject* object = label();
    TXT_settext(object, "AB", TXT_LOWER);
    TXT_setanchor(object, anchor);
    auto packets = draw(object);
    ASSERT_EQ(packets.size(), 2u);
    const auto* sprite = reinterpret_cast<const PacketScaledSprite*>(packets[1]);
    const int32_t across = static_cast<int32_t>((static_cast<int64_t>(10 << 16) * 0x4CCCC >> 16) * 320 / (100 << 16));
    EXPECT_NEAR(sprite->x >> 16, 320 + across - 16, 1);
    EXPECT_EQ(sprite->y >> 16, 240 + 30);

    RENDER_resetbuckets(table);
    RENDER_clearcallbacks(table);
    VIEW_setflipped(&view);
    packets = draw(object);
    ASSERT_EQ(packets.size(), 2u);
    sprite = reinterpret_cast<const PacketScaledSprite*>(packets[1]);
    EXPECT_NEAR(sprite->x >> 16, 320 - across - 16, 1);
}

TEST_F(TextObjectTest, NothingIsDrawnAtOrBelowTheDepthLimit)
{
    const struct {
        int32_t depth;
        size_t packets;
    } cases[] = {{10 << 16, 0}, {(10 << 16) + 1, 2}, {5 << 16, 0}, {-(40 << 16), 0}};
    for (const auto& c : cases) {
        viewat(c.depth);
        DisplayObject* anchor = OBJ_create(layer, TXT_TYPE, nullptr);
        DisplayObject* object = label();
        TXT_settext(object, "A", 0);
        TXT_setanchor(object, anchor);
        EXPECT_EQ(draw(object).size(), c.packets) << c.depth;
        OBJ_destroy(layer, object);
        OBJ_destroy(layer, anchor);
        support::viewtable_close(table);
        table = nullptr;
    }
}

TEST_F(TextObjectTest, LabelsWithoutTextOrAnchorDrawNothing)
{
    viewat(100 << 16);
    DisplayObject* anchor = OBJ_create(layer, TXT_TYPE, nullptr);
    DisplayObject* object = label();
    TXT_setanchor(object, anchor);
    EXPECT_TRUE(draw(object).empty()); // no text
    DisplayObject* other = label();
    TXT_settext(other, "A", 0);
    EXPECT_TRUE(draw(other).empty()); // no anchor
    // A hidden label hangs no callback.
    RENDER_clearcallbacks(table);
    TXT_setanchor(other, anchor);
    OBJ_hide(other);
    OBJ_draw(other, table);
    EXPECT_EQ(table->layer[TXT_LAYER].callbacks, nullptr);
}

TEST_F(TextObjectTest, TheDemoLabelsShowTheInitialsPointAndTheFootOfL)
{
    // The demo set's label fonts as the game's start gives them: a name
    // with its initial's point and an L, in the label's visible rows (the
    // texture is drawn without its last row and column), doubled as the
    // field draws it.
    const std::vector<uint8_t> demoa = devdata::demo_labelfont(true), demob = devdata::demo_labelfont(false);
    const GlyphSet a = setof(demoa), b = setof(demob);
    TXT_init(&a, &b);
    DisplayObject* object = label();
    greys(object);
    TXT_settext(object, "K. TALMAL", 0);
    const TextObjectInstance* text = instance(object);
    ASSERT_NE(text->texture, nullptr);
    const uint32_t width = text->width - 1u, height = text->height - 1u;
    // Under the point and along the foot of each L the last visible row is
    // inked; nothing stands in the row the label does not show.
    EXPECT_EQ(inked(text, height), std::string(text->width, '.'));
    const std::string foot = inked(text, height - 1);
    // K, the point, a gap, T, A, L, M, A, L.
    EXPECT_EQ(foot.substr(foot.find('#')), "#...#..##.......#...#...#.#####.#...#.#...#.#####.......") << foot;
    std::vector<uint32_t> rgb;
    for (uint32_t y = 0; y < 2 * height; ++y)
        for (uint32_t x = 0; x < 2 * width; ++x)
            rgb.push_back(index(text, x / 2, y / 2) ? 0xFFFFFFu : 0x202020u);
    support::expectgolden(std::filesystem::path(__FILE__).parent_path() / "golden", "demo_label_name", rgb, 2 * width,
                          2 * height);
}

} // namespace
