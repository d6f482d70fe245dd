// Saved chunks are outside data: mutated "STAT" and "AREC" chunks, resealed
// so that they load, keep every look-up and every added game in bounds, and
// the values used as indices are repaired with a report.
#include "statfixture.h"

#include "league/record.h"
#include "league/season.h"

#include <random>

namespace stattest {
namespace {

// Reads the raw chunk and not the look-ups, so an index left unrepaired shows even where a look-up
// would guard against it. A failed ASSERT leaves just this helper, hence the caller's
// HasFatalFailure test.
void checkrepaired()
{
    const uint8_t* chunk = STAT_chunk();
    ASSERT_NE(chunk, nullptr);
    for (uint32_t r = 0; r < STAT_PLAYERRECORDS; r++)
        ASSERT_LT(BYTES_le16(chunk + 28 * r), 4) << r;
    for (uint32_t at = STAT_KICKRETAT; at < STAT_MARKERAT; at += RET_BYTES) {
        uint16_t slot = BYTES_le16(chunk + at);
        ASSERT_TRUE(slot < ROSTER_SLOTS || slot == RET_FREE) << at;
    }
}

TEST_F(StatTest, MutatedChunksStayInBoundsAndAreRepaired)
{
    STAT_setleaguemode(STATMODE_SEASON);
    loadgame(0, 1);
    give(0, 1, {{0, 1}, {40, 1}, {41, 20}, {43, 1}});
    give(1, 2, {{0, 1}, {40, 2}, {41, 30}});
    STAT_addgame();
    // Copied while the chunk is still held. Each round mutates a fresh copy, so damage does not
    // pile up from round to round.
    std::vector<uint8_t> base(STAT_chunk(), STAT_chunk() + STAT_CHUNKBYTES);
    STAT_release();

    // The fixed seed repeats the same draws on each run, so a failing round can be met again.
    std::mt19937 random(1234);
    auto below = [&](uint32_t n) { return static_cast<uint32_t>(random() % n); };
    uint32_t repaired = 0;
    for (int round = 0; round < 10000; round++) {
        std::vector<uint8_t> chunk = base;
        uint32_t changes = 1 + below(16);
        for (uint32_t c = 0; c < changes; c++) {
            // Three draws in four aim at words later used as indices, since a byte picked anywhere
            // in the chunk would seldom hit one.
            switch (below(4)) {
            case 0:
                chunk[28 * below(STAT_PLAYERRECORDS)] = static_cast<uint8_t>(random());
                break; // a kind
            case 1:
                chunk[STAT_KICKRETAT + 8 * below(90)] = static_cast<uint8_t>(random());
                break; // a slot
            case 2:
                // The high byte of the little-endian slot word, which takes slots to 256 and
                // beyond.
                chunk[STAT_KICKRETAT + 8 * below(90) + 1] = static_cast<uint8_t>(random());
                break;
            default:
                chunk[below(STAT_CHUNKBYTES)] = static_cast<uint8_t>(random());
                break;
            }
        }
        // Goes through the save layer so that the changed bytes are sealed again and load, which
        // lets them reach the repair.
        ASSERT_EQ(SAVE_writechunk(STAT_TAG, chunk.data(), season), -1);
        uint8_t arec[RECORD_CHUNKBYTES];
        for (uint8_t& b : arec)
            b = static_cast<uint8_t>(random());
        ASSERT_EQ(SAVE_writechunk(RECORD_TAG, arec, slot), -1);

        // Cleared first, so that a report found below belongs to this round.
        forgetlogs();
        STAT_setleaguemode(below(2) ? STATMODE_SEASON : STATMODE_TOURNAMENT);
        if (mentioned("STAT_setleaguemode")) repaired++;
        checkrepaired();
        if (HasFatalFailure()) return;
        for (int i = 0; i < 40; i++) {
            // Each range runs past its valid end: sides are 0-1, slots 0-54 and ids 0-53. The
            // answers are not compared; the calls have to stay in bounds.
            int side = static_cast<int>(below(3)), s = static_cast<int>(below(60)),
                id = static_cast<int>(below(60)) - 2;
            STAT_playerstat(side, s, id);
            STAT_teamstat(side, id);
            STAT_gameseasonstat(side, s, id);
            // Three keys in four lie in 0-19, where 17-19 belong to no player of this league; the
            // rest are any 16-bit value.
            uint16_t key = static_cast<uint16_t>(below(4) ? below(20) : random());
            STAT_playerstatbykey(key, id);
            ASSERT_LT(STAT_recordindex(key), STAT_PLAYERRECORDS);
            STAT_teamseasonstat(below(40), id);
        }
        if (round % 10 == 0) {
            STAT_setleaguemode(STATMODE_SEASON);
            loadgame(below(2), 2);
            give(0, 1, {{0, 1}, {40, 1}, {43, 2}, {44, 7}});
            STAT_addgame();
            STAT_moveplayer(static_cast<uint16_t>(below(20)), below(4) == 0 ? KEYMAP_NOTEAM : below(3), below(60));
            STAT_swapplayers(static_cast<uint16_t>(below(20)), static_cast<uint16_t>(below(20)));
            SEAS_choosemvp();
        }
        char holder[RECORD_HOLDERBYTES + 1];
        // The two highest draws lie past the last record.
        uint32_t index = below(RECORD_COUNT + 2);
        FE_saveslot = slot;
        RECORD_holder(index, holder);
        ASSERT_LE(std::strlen(holder), RECORD_HOLDERBYTES);
        uint8_t team = RECORD_team(index);
        ASSERT_TRUE(team == RECORD_NOTEAM || team < ROSTER_teamcount());
        FE_saveslot = season;
        STAT_release();
    }
    // Without this count the checks above could pass although no mutated chunk ever reached the
    // repair.
    EXPECT_GT(repaired, 1000u) << "most rounds hit a kind or a returner slot";
}

TEST_F(StatTest, TheDefaultRecordsAreWrittenAndReadBack)
{
    FE_saveslot = slot; // the settings image holds "AREC"
    EXPECT_EQ(RECORD_mapalltime() != nullptr, true);
    RECORD_resetalltime();
    char holder[RECORD_HOLDERBYTES + 1];
    RECORD_holder(0, holder);
    EXPECT_STREQ(holder, "CPU");
    EXPECT_EQ(RECORD_value(6), 374);
    EXPECT_EQ(RECORD_key(13), 613);
    EXPECT_EQ(RECORD_team(0), RECORD_NOTEAM) << "team 10 is not in a roster of three";
    EXPECT_EQ(RECORD_team(3), 2);
    EXPECT_EQ(RECORD_value(14), 0);
    uint8_t data[RECORD_CHUNKBYTES];
    ASSERT_EQ(SAVE_readchunk(RECORD_TAG, data, slot, sizeof data), -1) << "sealed: reads back";
    // Record 13's value, two bytes per record, taken from the stored chunk and not through the
    // RECORD accessors.
    EXPECT_EQ(BYTES_le16(data + RECORD_VALUESAT + 2 * 13), 89);
    FE_saveslot = season;
}

} // namespace
} // namespace stattest
