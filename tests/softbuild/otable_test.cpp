// pigskinsw's ordering tables: the drawing order of the buckets with the
// depth-sorted records at bucket 17, the table sizes of the viewports, and
// the registrations that are refused (reported once a frame, not drawn).
#include "graphics/framepool.h"
#include "host/log.h"
#include "scene/view.h"
#include "softbuild/otable.h"
#include "support/heap_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace {

std::vector<std::string> drawn;

void note(void* object)
{
    drawn.push_back(static_cast<const char*>(object));
}

class SoftTableTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        support::heap_start();
        drawn.clear();
        RENDER_resetcallbacks();
        SW_initdepthlist();
    }
    void TearDown() override
    {
        SW_freedepthlist();
        support::heap_stop(true);
    }
};

TEST_F(SoftTableTest, BucketsDrawFromTheTopWithTheSortedRecordsAtSeventeen)
{
    SoftOrderingTable* table = SW_createotable(32);
    ASSERT_NE(table, nullptr);
    auto* ot = SW_ordering(table);
    static std::vector<std::string> names;
    names.clear();
    names.reserve(64);
    for (uint32_t bucket = 0; bucket < 32; bucket++) {
        if (bucket == SW_SORTEDBUCKET) continue;
        names.push_back("b" + std::to_string(bucket));
    }
    uint32_t at = 0;
    for (uint32_t bucket = 0; bucket < 32; bucket++) {
        if (bucket == SW_SORTEDBUCKET) continue;
        ASSERT_NE(RENDER_adddrawcallback(ot, note, names[at++].data(), bucket), nullptr);
    }
    // Largest key first, equal keys in the order added; one not pending.
    char a[] = "k5a", b[] = "k9", c[] = "k5b", idle[] = "idle";
    SortedDrawCallback* ra = SW_adddepthcallback(note, a, 5);
    SortedDrawCallback* rb = SW_adddepthcallback(note, b, 9);
    SortedDrawCallback* rc = SW_adddepthcallback(note, c, 5);
    SortedDrawCallback* ri = SW_adddepthcallback(note, idle, 7);
    ra->pending = rb->pending = rc->pending = 1;
    ri->key = 12; // a changed key is put in place by the sort
    SW_sortdepthlist(table);
    SW_drawtable(table);

    std::vector<std::string> expected;
    for (int bucket = 31; bucket >= 18; bucket--)
        expected.push_back("b" + std::to_string(bucket));
    expected.insert(expected.end(), {"k9", "k5a", "k5b"});
    for (int bucket = 16; bucket >= 0; bucket--)
        expected.push_back("b" + std::to_string(bucket));
    EXPECT_EQ(drawn, expected);
    EXPECT_EQ(ri->pending, 0);
    EXPECT_EQ(ra->pending, 0); // cleared when drawn
    EXPECT_EQ(SW_depthlist(), ri);
    SW_destroyotable(table);
}

TEST_F(SoftTableTest, ViewportTablesHoldAtMostThirtyTwoBuckets)
{
    ViewportInit init = {640, 480, 16, 7, 56, 72, 600, 3};
    VIEW_init(&init);
    EXPECT_EQ(SW_table(VIEW_root.table)->buckets, 2u);
    Viewport* big = VIEW_create(4, 11);
    Viewport* small = VIEW_create(4, 3);
    ASSERT_NE(big, nullptr);
    ASSERT_NE(small, nullptr);
    EXPECT_EQ(SW_table(big->table)->buckets, 32u);
    EXPECT_EQ(SW_table(small->table)->buckets, 8u);

    // The root's two buckets: 1, then 0.
    char one[] = "1", zero[] = "0";
    RENDER_adddrawcallback(VIEW_root.table, note, zero, 0);
    RENDER_adddrawcallback(VIEW_root.table, note, one, 1);
    SW_drawtable(SW_table(VIEW_root.table));
    EXPECT_EQ(drawn, (std::vector<std::string>{"1", "0"}));
    VIEW_shutdown();
}

TEST_F(SoftTableTest, RefusedRegistrationsDrawNothingAndAreReportedOnceAFrame)
{
    SoftOrderingTable* wide = SW_createotable(32);
    SoftOrderingTable* narrow = SW_createotable(8);
    auto* wideot = SW_ordering(wide);
    auto* narrowot = SW_ordering(narrow);
    char x[] = "x";
    HOST_logcapture(true);
    SW_beginframe();
    EXPECT_EQ(RENDER_adddrawcallback(narrowot, note, x, 8), nullptr); // past the table
    EXPECT_EQ(RENDER_adddrawcallback(wideot, note, x, 17), nullptr);  // the sorted list's bucket
    EXPECT_EQ(RENDER_adddrawcallback(wideot, note, x, 40), nullptr);
    EXPECT_NE(RENDER_adddrawcallback(narrowot, note, x, 7), nullptr); // a small table's own bucket 7
    SoftOrderingTable* eighteen = SW_createotable(18);
    EXPECT_EQ(RENDER_adddrawcallback(SW_ordering(eighteen), note, x, 17), nullptr);
    std::vector<std::string> log = HOST_logtaken();
    EXPECT_EQ(std::count(log.begin(), log.end(), "RENDER_adddrawcallback - BAD BUCKET\n"), 1);

    // 256 callbacks a viewport: the 257th is refused.
    RENDER_resetcallbacks();
    for (int i = 0; i < 256; i++)
        ASSERT_NE(RENDER_adddrawcallback(wideot, note, x, 3), nullptr);
    EXPECT_EQ(RENDER_adddrawcallback(wideot, note, x, 3), nullptr);

    // 80 sorted records: the 81st is refused.
    for (int i = 0; i < 80; i++)
        ASSERT_NE(SW_adddepthcallback(note, x, 1), nullptr);
    SW_beginframe();
    EXPECT_EQ(SW_adddepthcallback(note, x, 1), nullptr);
    log = HOST_logtaken();
    EXPECT_EQ(std::count(log.begin(), log.end(), "SW_adddepthcallback - TOO MANY SORTED RECORDS\n"), 1);
    HOST_logcapture(false);

    drawn.clear();
    SW_drawtable(narrow);
    EXPECT_EQ(drawn.size(), 1u); // only the one accepted
    SW_destroyotable(wide);
    SW_destroyotable(narrow);
    SW_destroyotable(eighteen);
}

// The depth level doubles for each halving of the focal length that stays
// above 64, this program's base.
TEST(SoftViews, TheDepthLevelDoublesAboveSixtyFour)
{
    const std::pair<uint16_t, uint16_t> cases[] = {{0, 4},    {64, 4},   {65, 8},     {128, 8},
                                                   {129, 16}, {600, 64}, {8192, 256}, {65535, 256}};
    for (const auto& [focal, level] : cases)
        EXPECT_EQ(VIEW_depthlevel(focal), level) << focal;
}

} // namespace
