// pigskinsw's texture store: where areas go (down the first column of the
// last page first), how many cells they take, what freeing and a restart
// give back, and a full store that answers null without marking a cell.
#include "graphics/palette.h"
#include "raster/setup.h"
#include "softbuild/texstore.h"
#include "support/heap_fixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class SoftStoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        support::heap_start(16 << 20);
        PAL_init();
        // 8-bit texels need no display for their formats.
        RAST_targetdepth = 8;
        SW_initpages(0);
    }
    void TearDown() override
    {
        SW_freepages();
        PAL_shutdown();
        support::heap_stop(true);
    }
    static uint32_t usedcells(uint32_t page)
    {
        uint32_t used = 0;
        for (uint32_t i = 0; i < SW_CELLSPERPAGE; i++)
            used += SW_store.cellmap[page * SW_CELLSPERPAGE + i];
        return used;
    }
};

TEST_F(SoftStoreTest, AreasArePlacedDownEachColumnOfTheLastPageFirst)
{
    struct Case {
        uint32_t width, height;
        uint16_t x, y, page;
        uint32_t cells31; // used cells of page 31 afterwards
    };
    // Sixteen 16 x 16 fill the first column of page 31; the seventeenth
    // starts the second.
    std::vector<Case> cases;
    for (uint16_t i = 0; i < 16; i++)
        cases.push_back({16, 16, 0, static_cast<uint16_t>(i * 16), 31, i + 1u});
    cases.push_back({16, 16, 16, 0, 31, 17});
    cases.push_back({17, 17, 16, 16, 31, 21}); // 2 x 2 cells, the record says 17 x 17
    cases.push_back({0, 0, 0, 0, 31, 21});     // no cells
    cases.push_back({256, 256, 0, 0, 30, 21}); // a whole page: page 31 is partly used
    cases.push_back({1, 256, 48, 0, 31, 37});  // a column of 16 cells, past the 2 x 2
    for (const Case& c : cases) {
        Texture* t = TEX_create(c.width, c.height, 0, nullptr);
        ASSERT_NE(t, nullptr) << c.width << " x " << c.height;
        EXPECT_EQ(t->x, c.x) << c.width << " x " << c.height;
        EXPECT_EQ(t->y, c.y) << c.width << " x " << c.height;
        EXPECT_EQ(t->page, c.page) << c.width << " x " << c.height;
        EXPECT_EQ(t->width, c.width);
        EXPECT_EQ(t->height, c.height);
        EXPECT_EQ(usedcells(31), c.cells31) << c.width << " x " << c.height;
    }
    EXPECT_EQ(usedcells(30), 256u);
}

TEST_F(SoftStoreTest, FreeingGivesBackExactlyTheCellsAndARestartClearsAll)
{
    Texture* a = TEX_create(40, 20, 0, nullptr); // 3 x 2 cells
    Texture* b = TEX_create(16, 16, 0, nullptr);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(usedcells(31), 7u);
    uint8_t* texels = SW_store.pages[a->page];
    texels[0] = 9;
    TEX_free(a);
    EXPECT_EQ(usedcells(31), 1u);
    EXPECT_EQ(texels[0], 9); // the texels stay
    Texture* c = TEX_create(16, 16, 0, nullptr);
    EXPECT_EQ(c->x, 0);
    EXPECT_EQ(c->y, 0);

    SW_freepages();
    SW_initpages(0);
    for (uint32_t page = 0; page < SW_PAGES; page++) {
        EXPECT_EQ(usedcells(page), 0u);
        const uint8_t* p = SW_page8(static_cast<uint16_t>(page));
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % 65536, 0u);
        EXPECT_EQ(std::count(p, p + 65536, 0), 65536);
    }
}

TEST_F(SoftStoreTest, ATextureOfAnEarlierPageSetFreedLaterChangesNothing)
{
    // The front end's pictures outlive the game display's page restart;
    // freeing them afterwards must leave the new pages' textures alone.
    Texture* old = TEX_create(16, 16, 0, nullptr);
    ASSERT_NE(old, nullptr);
    SW_freepages();
    EXPECT_EQ(TEX_free(old), 0u) << "a stopped store frees nothing";
    SW_initpages(0);
    Texture* now = TEX_create(16, 16, 0, nullptr);
    ASSERT_NE(now, nullptr);
    EXPECT_EQ(usedcells(31), 1u);
    // The same record may be handed out again: it is live now, not void.
    if (now != old) {
        EXPECT_EQ(TEX_free(old), 0u);
        EXPECT_EQ(usedcells(31), 1u);
    }
    EXPECT_EQ(TEX_free(now), 1u);
    EXPECT_EQ(TEX_free(now), 0u) << "a second free of a record does nothing";
    EXPECT_EQ(usedcells(31), 0u);
}

TEST_F(SoftStoreTest, AFullStoreAnswersNullAndMarksNoForeignCell)
{
    std::vector<Texture*> pages;
    for (uint32_t i = 0; i < SW_PAGES; i++)
        pages.push_back(TEX_create(256, 256, 0, nullptr));
    for (Texture* t : pages)
        ASSERT_NE(t, nullptr);
    std::vector<uint8_t> before(SW_store.cellmap, SW_store.cellmap + SW_PAGES * SW_CELLSPERPAGE);
    EXPECT_EQ(TEX_create(16, 16, 0, nullptr), nullptr);
    EXPECT_EQ(std::vector<uint8_t>(SW_store.cellmap, SW_store.cellmap + SW_PAGES * SW_CELLSPERPAGE), before);
    // A page with room for a strip but not for a page: the failed search
    // marks nothing, neither there nor at the top left of page 31.
    TEX_free(pages[5]);
    ASSERT_NE(TEX_create(32, 256, 0, nullptr), nullptr);
    before.assign(SW_store.cellmap, SW_store.cellmap + SW_PAGES * SW_CELLSPERPAGE);
    EXPECT_EQ(TEX_create(256, 256, 0, nullptr), nullptr);
    EXPECT_EQ(TEX_create(300, 16, 0, nullptr), nullptr); // wider than a page
    EXPECT_EQ(std::vector<uint8_t>(SW_store.cellmap, SW_store.cellmap + SW_PAGES * SW_CELLSPERPAGE), before);
}

TEST_F(SoftStoreTest, UploadsConvertIntoTheAreaOfThePage)
{
    Texture* t = TEX_create(3, 2, 0, nullptr);
    ASSERT_NE(t, nullptr);
    const uint8_t indices[6] = {1, 2, 3, 4, 5, 6};
    EXPECT_EQ(TEX_upload(t, indices, 3, &page_format8), 1u);
    const uint8_t* page = SW_page8(t->page);
    EXPECT_EQ(page[t->y * 256 + t->x], 1);
    EXPECT_EQ(page[t->y * 256 + t->x + 2], 3);
    EXPECT_EQ(page[(t->y + 1) * 256 + t->x], 4);
    EXPECT_EQ(page[(t->y + 1) * 256 + t->x + 3], 0); // outside the area
}

TEST_F(SoftStoreTest, AFillWritesWholeWordsFromTheAlignedLeftEdgeInsideThePage)
{
    struct Case {
        uint16_t x, y;
        uint32_t width, rows;
        uint32_t firstbyte, bytes, lastrow; // bytes of the pattern a row, from firstbyte
    };
    const Case cases[] = {
        {16, 32, 5, 2, 16, 8, 33},        // ceil(5 / 4) = 2 words
        {18, 0, 4, 1, 16, 4, 0},          // x rounded down to a multiple of 4
        {240, 250, 64, 20, 240, 16, 255}, // cut at the page's right and bottom edges
    };
    for (const Case& c : cases) {
        SW_freepages();
        SW_initpages(0);
        Texture t = {};
        t.x = c.x;
        t.y = c.y;
        t.page = 4;
        TEX_fill(&t, 0xA1B2C3D4, c.width, c.rows);
        const uint8_t* page = SW_page8(4);
        const uint8_t pattern[4] = {0xD4, 0xC3, 0xB2, 0xA1};
        uint32_t written = 0;
        for (uint32_t y = 0; y < 256; y++)
            for (uint32_t x = 0; x < 256; x++) {
                bool inside = y >= c.y && y <= c.lastrow && x >= c.firstbyte && x < c.firstbyte + c.bytes;
                uint8_t want = inside ? pattern[(x - c.firstbyte) % 4] : 0;
                if (page[y * 256 + x] != want) ADD_FAILURE() << c.x << "," << c.y << ": texel " << x << "," << y;
                written += inside;
            }
        EXPECT_EQ(written, c.bytes * (c.lastrow - c.y + 1));
    }
    EXPECT_EQ(std::count(SW_page8(3), SW_page8(3) + 65536, 0), 65536); // the page before is untouched
}

} // namespace
