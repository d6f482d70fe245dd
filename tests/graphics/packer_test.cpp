// The rectangle packer of the texture pages: node splits and the choice of
// node, merging back on release, page sizes, and the page memory's alignment.
#include "graphics/displaykind.h"
#include "graphics/texpage.h"
#include "platform/heap.h"
#include "support/image_fixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace {

// The tests work on two levels. Some call PACK_alloc and PACK_find on a page or a hand-built node
// tree, where the exact rectangles can be checked; others go through TEX_create and TEX_free,
// where pages come and go with their textures.
class PackerTest : public support::SoftwarePagesTest {
protected:
    void SetUp() override
    {
        SoftwarePagesTest::SetUp();
        source = support::image_format("a1 r5 g5 b5");
    }
    void TearDown() override
    {
        // The flag is global; resetting it here also covers a test that stops early on a failed
        // assertion.
        TEX_manager.squareonly = 0;
        SoftwarePagesTest::TearDown();
    }

    uint32_t pages()
    {
        uint32_t n = 0;
        // Destroyed pages leave null slots behind, so pagecount alone would count too many.
        for (uint32_t i = 0; i < TEX_manager.pagecount; ++i)
            n += TEX_manager.pages[i] != nullptr;
        return n;
    }

    // Makes a page with no texture in it, so the packer starts from one undivided root node.
    TexturePage* newpage(uint32_t w, uint32_t h)
    {
        uint16_t index = TEX_newpage(&source, w, h, 0);
        EXPECT_NE(index, TEX_NOPAGE);
        return TEX_page(index);
    }

    PixelFormat source{};
};

struct Rect {
    uint32_t x, y, w, h;
};

Rect rectof(const PackNode* node)
{
    return {node->x, node->y, node->width, node->height};
}

bool operator==(const Rect& a, const Rect& b)
{
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

TEST_F(PackerTest, SplitsLeaveBelowAndRightNodesOnlyForRemaindersThatCount)
{
    TexturePage* page = newpage(256, 256);
    ASSERT_NE(page, nullptr);

    // The allocation takes over the free node itself and shrinks it, which is why the root comes
    // back. The remaining 256 - 10 = 246 rows become a new free node below.
    PackNode* first = PACK_alloc(page, 256, 10);
    ASSERT_EQ(first, page->root);
    EXPECT_TRUE(rectof(first) == (Rect{0, 0, 256, 10}));
    ASSERT_NE(first->below, nullptr);
    EXPECT_TRUE(rectof(first->below) == (Rect{0, 10, 256, 246}));
    EXPECT_TRUE(first->below->flags & PACK_FREE);
    EXPECT_EQ(first->right, nullptr) << "no width left over";

    PackNode* second = PACK_alloc(page, 250, 10);
    ASSERT_EQ(second, first->below);
    EXPECT_EQ(second->right, nullptr) << "a remainder of 6 stays inside the node";
    EXPECT_EQ(second->width, 256);

    // A width of 248 leaves 8 columns, enough for a node of their own, where the 6 above were not.
    // The right node is as high as its row, 10, while the node below keeps the full width of 256.
    PackNode* third = PACK_alloc(page, 248, 10);
    ASSERT_EQ(third, second->below);
    ASSERT_NE(third->right, nullptr);
    EXPECT_TRUE(rectof(third->right) == (Rect{248, 20, 8, 10}));
    EXPECT_TRUE(rectof(third) == (Rect{0, 20, 248, 10}));

    // A height remainder under 4 stays inside the node too.
    PackNode* fourth = PACK_alloc(page, 256, 223);
    // Three rows of 10 are used, so the free node starts at y = 30 and is 226 high. Taking 223
    // leaves 3, and the node keeps all 226.
    ASSERT_NE(fourth, nullptr);
    EXPECT_EQ(fourth->height, 226);
    EXPECT_EQ(fourth->below, nullptr);
    EXPECT_EQ(PACK_alloc(page, 9, 1), nullptr) << "only the 8 x 10 node is free";
    EXPECT_EQ(PACK_alloc(page, 8, 10), third->right);
}

TEST_F(PackerTest, TheSmallestFittingNodeWinsAndTiesGoRightThenToTheSubtree)
{
    TexturePage page{};
    page.root = PACK_newnode(0, 0, 64, 64);
    // Clearing the flags marks the root as taken, so the nodes linked under it are the only
    // candidates.
    page.root->flags = 0;
    PackNode* right = PACK_newnode(64, 0, 16, 16);
    PackNode* below = PACK_newnode(0, 64, 16, 16);
    PackNode* big = PACK_newnode(0, 80, 20, 20);
    right->parent = below->parent = page.root;
    page.root->right = right;
    page.root->below = below;
    below->below = big;
    big->parent = below;

    // Taking the 20 x 20 node first leaves two free nodes of 16 x 16, which makes the next two
    // requests a true tie.
    EXPECT_EQ(PACK_alloc(&page, 20, 20), big) << "the only node that fits";
    // The 2 spare rows are too few to split off, so the node is used whole and the next request
    // has to go to the other one.
    EXPECT_EQ(PACK_alloc(&page, 16, 14), right) << "equal areas: the right subtree wins";
    EXPECT_EQ(PACK_alloc(&page, 16, 14), below);

    // A node and a subtree candidate of equal area: the subtree's wins.
    PackNode* root = PACK_newnode(0, 0, 16, 16);
    PackNode* child = PACK_newnode(16, 0, 16, 16);
    root->right = child;
    child->parent = root;
    TexturePage other{};
    other.root = root;
    EXPECT_EQ(PACK_alloc(&other, 16, 16), child);
    // The pages are locals but their nodes come from PACK_newnode, so the trees have to be
    // destroyed by hand.
    PACK_destroy(&page, page.root);
    PACK_destroy(&other, other.root);
}

TEST_F(PackerTest, FindLocatesEveryTextureOfAPage)
{
    TexturePage* page = newpage(256, 256);
    std::vector<std::pair<Texture, PackNode*>> placed;
    for (uint32_t size : {30u, 70u, 12u, 100u, 40u, 5u, 64u}) {
        PackNode* node = PACK_alloc(page, size, size / 2 + 3);
        ASSERT_NE(node, nullptr);
        // The record holds the requested size, while the node may be larger by a remainder that
        // was not split off. PACK_find has to match the two all the same.
        Texture t{node->x, node->y, static_cast<uint16_t>(size), static_cast<uint16_t>(size / 2 + 3), -1, 0};
        placed.push_back({t, node});
    }
    // The search waits until all textures are placed, so it also shows that later splits leave
    // earlier nodes where they were.
    for (auto& [texture, node] : placed)
        EXPECT_EQ(PACK_find(page->root, &texture), node);
}

// Random creates and frees in random order: live textures never overlap,
// every page merges back into one root and goes when its last texture goes.
TEST_F(PackerTest, RandomAllocAndFreeMergeBackAndDestroyThePages)
{
    // The fixed seed makes a failing round repeat exactly.
    std::mt19937 random(1234);
    for (int round = 0; round < 8; ++round) {
        std::vector<Texture*> live;
        for (int i = 0; i < 150; ++i) {
            uint32_t w = 5 + random() % 64, h = 5 + random() % 64;
            Texture* t = TEX_create(w, h, 0, &source);
            ASSERT_NE(t, nullptr);
            live.push_back(t);
            // About one create in three is followed by a free of a random live texture, so new
            // textures also land in holes and merged nodes, and roughly 100 of the 150 are left
            // for the overlap check.
            if (random() % 3 == 0) {
                size_t k = random() % live.size();
                ASSERT_EQ(TEX_free(live[k]), 1u);
                live.erase(live.begin() + static_cast<long>(k));
            }
        }
        for (size_t a = 0; a < live.size(); ++a) {
            for (size_t b = a + 1; b < live.size(); ++b) {
                const Texture& p = *live[a];
                const Texture& q = *live[b];
                // Positions count from the corner of their own page, so textures on different
                // pages may share coordinates.
                if (p.page != q.page) continue;
                // Touching edges are allowed: a texture at x = 0 with width 10 and one at x = 10
                // are apart.
                bool apart =
                    p.x + p.width <= q.x || q.x + q.width <= p.x || p.y + p.height <= q.y || q.y + q.height <= p.y;
                ASSERT_TRUE(apart) << "textures " << a << " and " << b << " overlap";
            }
        }
        // Guards the test itself: with a single page, the merging across several pages would go
        // untested.
        EXPECT_GT(pages(), 1u);
        std::shuffle(live.begin(), live.end(), random);
        for (Texture* t : live)
            ASSERT_EQ(TEX_free(t), 1u);
        EXPECT_EQ(pages(), 0u) << "round " << round;
        EXPECT_EQ(TEX_manager.resident, 0u);
    }
}

TEST_F(PackerTest, FreeingInAnyOrderRestoresTheFullRoot)
{
    // The first makes a 256 x 250 page that holds the others.
    std::vector<Texture*> textures;
    // The 250 high texture must come first, because a shared page takes its height from the
    // texture that opens it.
    for (auto [w, h] : {std::pair{40u, 250u}, {40u, 100u}, {40u, 100u}, {100u, 40u}, {30u, 30u}, {60u, 120u}})
        textures.push_back(TEX_create(w, h, 0, &source));
    uint16_t index = textures[0]->page;
    for (Texture* t : textures)
        ASSERT_EQ(t->page, index);
    // Every order of freeing the first five leaves a page with one texture.
    std::vector<int> order = {3, 0, 4, 1, 2};
    // The order mixes neighbours, so a freed node often borders one still in use and can merge
    // only later. The sixth texture stays and keeps the page alive.
    for (int k : order)
        ASSERT_EQ(TEX_free(textures[static_cast<size_t>(k)]), 1u);
    TexturePage* page = TEX_page(index);
    ASSERT_NE(page, nullptr);
    Texture last = *textures[5];
    EXPECT_NE(PACK_find(page->root, &last), nullptr);
    ASSERT_EQ(TEX_free(textures[5]), 1u);
    EXPECT_EQ(TEX_page(index), nullptr);
}

TEST_F(PackerTest, FreeRefusesATextureItDoesNotKnow)
{
    Texture* t = TEX_create(20, 20, 0, &source);
    ASSERT_NE(t, nullptr);
    Texture stray = *t;
    // The page exists, but no texture starts at x = 3. Further down, page 999 does not exist at
    // all. Freeing t afterwards still works, so the refused calls changed nothing.
    stray.x = 3;
    EXPECT_EQ(TEX_free(&stray), 0u);
    stray.page = 999;
    EXPECT_EQ(TEX_free(&stray), 0u);
    EXPECT_EQ(TEX_free(t), 1u);
    EXPECT_EQ(TEX_free(nullptr), 0u);
}

TEST_F(PackerTest, OwnPagesFollowTheAspectRule)
{
    // The figures for flags 1 and 4 fit one rule: the short side doubles until it is at least an
    // eighth of the long one, so 256 x 10 goes 10, 20, 40 to pass 32. With flags 4 both sides
    // first rise to a power of two, so 3 x 200 becomes 4 x 256 and then 32 x 256.
    struct Case {
        uint32_t w, h, flags, pw, ph;
    } cases[] = {
        {16, 256, 1, 32, 256}, {256, 256, 2, 256, 256}, {256, 16, 1, 256, 32}, {256, 10, 1, 256, 40},
        {100, 60, 4, 128, 64}, {3, 200, 4, 32, 256},    {50, 50, 3, 50, 50},
    };
    for (const Case& c : cases) {
        Texture* t = TEX_create(c.w, c.h, c.flags, &source);
        ASSERT_NE(t, nullptr);
        uint32_t w = 0, h = 0;
        ASSERT_EQ(TEX_pagesize(t->page, &w, &h), 1u);
        EXPECT_EQ(w, c.pw) << c.w << "x" << c.h;
        EXPECT_EQ(h, c.ph) << c.w << "x" << c.h;
        EXPECT_EQ(t->x | t->y, 0);
        TEX_free(t);
    }
    EXPECT_EQ(pages(), 0u);
}

TEST_F(PackerTest, SharedPagesAre256WideOrSquareOnASquareOnlyDevice)
{
    Texture* t = TEX_create(40, 10, 0, &source);
    uint32_t w = 0, h = 0;
    TEX_pagesize(t->page, &w, &h);
    EXPECT_EQ(w, 256u);
    EXPECT_EQ(h, 10u);
    // Freeing the only texture destroys its page. Otherwise the next 40 x 10 texture could go into
    // the old 256 x 10 page, and the square-only rule would not be tried.
    TEX_free(t);
    TEX_manager.squareonly = 1;
    t = TEX_create(40, 10, 0, &source);
    TEX_pagesize(t->page, &w, &h);
    EXPECT_EQ(w, 256u);
    EXPECT_EQ(h, 256u);
    TEX_free(t);
}

TEST_F(PackerTest, PageMemoryStartsOnItsOwnSizeBoundary)
{
    for (uint32_t h : {256u, 64u, 10u, 1u}) {
        Texture* t = TEX_create(256, h, 0, &source);
        ASSERT_NE(t, nullptr);
        TexturePage* page = TEX_page(t->page);
        // Finds the smallest power of two that holds the page. For h = 10 the page has 256 * 10 *
        // 4 = 10240 bytes, so its memory must start on a multiple of 16384.
        uintptr_t bytes = 1;
        while (bytes < page->bytes)
            bytes <<= 1;
        // The page stores 4 bytes a pixel even though the source format has 16 bits.
        EXPECT_EQ(page->bytes, 256u * h * 4);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(TEX_pagememory(t->page)) % bytes, 0u) << h;
        TEX_free(t);
    }
    EXPECT_EQ(TEX_pagememory(5), nullptr);
}

TEST_F(PackerTest, RequestsNoPageCanHoldAreRefused)
{
    EXPECT_EQ(TEX_create(257, 4, 0, &source), nullptr);
    EXPECT_EQ(TEX_create(0, 4, 0, &source), nullptr);
    EXPECT_EQ(TEX_create(4, 4, 0, nullptr), nullptr);
    // This comes last because without a display kind a valid 4 x 4 request fails too, which would
    // hide the reasons tested above.
    DISP_kind = DISP_KIND_NONE;
    EXPECT_EQ(TEX_create(4, 4, 0, &source), nullptr);
    EXPECT_EQ(pages(), 0u);
}

} // namespace
