// Statistic look-ups from the game (mode 0) and from the season, ratios and
// the passer rating.
#include "statfixture.h"

#include "game/resume.h"
#include "league/season.h"
#include "platform/heap.h"

#include <cmath>
#include <cstring>

namespace stattest {
namespace {

// A game of ALPHA (side 0) against BETA whose words every case reads.
void lookupgame()
{
    // Clears both team records first, so the words set below are the only statistics that are not
    // zero.
    loadgame(0, 1);
    // Gives round ratios: 15 of 20 passes is 75 percent, and 200 yards over 15 completions is
    // 13.3.
    give(0, 0, {{0, 1}, {3, 20}, {4, 15}, {5, 200}, {6, 2}, {9, 3}});
    give(0, 1, {{0, 1}, {9, 12}, {10, 48}, {46, 2}});
    give(1, 0, {{0, 1}, {3, 30}, {9, 1}});
    GAME_teams[0].teamstats[0] = 350;
    GAME_teams[0].teamstats[10] = 360;
    GAME_teams[0].teamstats[12] = 18;
    // Four different values, 100 to 103, so that reading the opponent's words as ids 23-26 shows
    // which word was taken.
    for (int id = 0; id < 4; id++)
        GAME_teams[1].teamstats[id] = static_cast<uint16_t>(100 + id);
    GAME_teams[0].score = 24;
}

// One row for both look-ups; the team cases leave slot at 0 and do not use it.
struct LookupCase {
    const char* what;
    uint16_t mode;
    int side, slot, id;
    int expected;
};

TEST_F(StatTest, PlayerAndTeamLookupsAnswerFromTheGameOrTheSeason)
{
    STAT_setleaguemode(STATMODE_SEASON);
    lookupgame();
    STAT_addgame();
    // The game is loaded anew after it was added, and then one word is changed: id 3 reads 21 from
    // the game and 20 from the season, so an answer from the wrong store is noticed.
    lookupgame();
    give(0, 0, {{3, 21}}); // the game differs from the season now

    // A slot without a player and a side out of range answer STAT_EMPTY, while a bad id, or one
    // the player's kind does not keep, answers 0. Slot 20 is empty because ALPHA has eight
    // players.
    const LookupCase players[] = {
        {"game word", STATMODE_GAME, 0, 0, 3, 21},
        {"empty slot", STATMODE_GAME, 0, 20, 3, STAT_EMPTY},
        {"id out of range", STATMODE_GAME, 0, 0, 54, 0},
        {"negative id", STATMODE_GAME, 0, 0, -1, 0},
        {"season word", STATMODE_SEASON, 0, 0, 3, 20},
        {"season games", STATMODE_SEASON, 0, 0, 0, 1},
        {"season kick returns of a non-returner", STATMODE_SEASON, 0, 0, 40, 0},
        {"season: a statistic the kind does not keep", STATMODE_SEASON, 0, 0, 19, 0},
        {"season empty slot", STATMODE_SEASON, 1, 40, 3, STAT_EMPTY},
        {"side out of range", STATMODE_SEASON, 2, 0, 3, STAT_EMPTY},
    };
    for (const LookupCase& c : players) {
        // Only the mode word is set. STAT_setleaguemode would clear the game statistics on the way
        // to game mode, and the cases need both stores filled at once.
        setmode(c.mode);
        EXPECT_EQ(STAT_playerstat(c.side, c.slot, c.id), c.expected) << c.what;
    }

    // Ids 27-30 are summed over the players: carries are 3 + 12 = 15 and passes 21 in the game,
    // which makes 36. The season still holds 20 passes, so the same id gives 35 there.
    const LookupCase teams[] = {
        {"own word", STATMODE_GAME, 0, 0, 12, 18},
        {"opponent's words 0-3 as 23-26", STATMODE_GAME, 0, 0, 23, 100},
        {"", STATMODE_GAME, 0, 0, 26, 103},
        {"27: carries + passes", STATMODE_GAME, 0, 0, 27, 36},
        {"28: carries", STATMODE_GAME, 0, 0, 28, 15},
        {"29: passes", STATMODE_GAME, 0, 0, 29, 21},
        {"30: sum of 46", STATMODE_GAME, 0, 0, 30, 2},
        {"32: the score", STATMODE_GAME, 0, 0, 32, 24},
        {"33: id 10 - id 0", STATMODE_GAME, 0, 0, 33, 10},
        {"34: out of range", STATMODE_GAME, 0, 0, 34, 0},
        {"season word", STATMODE_SEASON, 0, 0, 0, 350},
        {"season sum", STATMODE_SEASON, 0, 0, 27, 35},
        {"season has no word 31", STATMODE_SEASON, 0, 0, 31, 0},
        {"season has no score", STATMODE_SEASON, 0, 0, 32, 0},
        {"season has no 33", STATMODE_SEASON, 0, 0, 33, 0},
    };
    for (const LookupCase& c : teams) {
        setmode(c.mode);
        EXPECT_EQ(STAT_teamstat(c.side, c.id), c.expected) << c.what;
    }
    setmode(STATMODE_SEASON);
    EXPECT_EQ(STAT_teamseasonstat(0, 0), 350);
    // BETA's id 23 is its opponent's word 0, here ALPHA's 350.
    EXPECT_EQ(STAT_teamseasonstat(1, 23), 350);
    EXPECT_EQ(STAT_teamseasonstat(7, 0), 0) << "a team outside the league";
    EXPECT_EQ(STAT_teamseasonstat(0, 31), 0);
}

TEST_F(StatTest, ATeamOutsideTheLeagueHasNoSeasonFigures)
{
    STAT_setleaguemode(STATMODE_SEASON);
    lookupgame();
    STAT_addgame();
    // The list changes after the game was stored, and the stored figures stay where they are:
    // league slot 0 still holds ALPHA's game although the list now names BETA there.
    SEAS_leagueteams = {2, {1, 0}}; // ALPHA now at league slot 1
    loadgame(2, 0);                 // GAMMA is not in the list
    // Falling back to league slot 0 would give 350 here, and 20 passes for the player below.
    EXPECT_EQ(STAT_teamstat(0, 0), 0);
    EXPECT_EQ(STAT_playerstat(0, 0, 3), 0);
    EXPECT_EQ(STAT_teamstat(1, 0), 100) << "ALPHA reads league slot 1, where BETA's game went";
    // Slot 0 is thus also the answer for a team that is not in the list, so a caller cannot tell
    // the two apart by this value alone.
    EXPECT_EQ(SEAS_teamslot(2), 0u) << "its own callers still get slot 0";
    EXPECT_EQ(SEAS_teamslot(0), 1u);
}

TEST_F(StatTest, RatiosHandleZeroDenominatorsAndEmptySlots)
{
    lookupgame();
    // The mode word is enough here, as game look-ups need no season chunk.
    setmode(STATMODE_GAME);
    EXPECT_EQ(STAT_playerpercent(0, 0, 4, 3), 75);
    // Nobody was given a value for id 19, so the denominator is 0 and the ratio answers 0.
    EXPECT_EQ(STAT_playerpercent(0, 0, 4, 19), 0);
    EXPECT_EQ(STAT_playerpercent(0, 30, 4, 3), STAT_EMPTY);
    // An average packs the whole part in the upper 16 bits and the tenths digit in the lower: 48 /
    // 12 is 4 and 0.
    EXPECT_EQ(STAT_playeraverage(0, 1, 10, 9), (4u << 16) | 0);
    EXPECT_EQ(STAT_playeraverage(0, 0, 5, 4), (13u << 16) | 3);
    EXPECT_EQ(STAT_playeraverage(0, 0, 5, 19), 0u);
    // An empty slot has its own mark for averages, distinct from the 0 of a zero denominator.
    EXPECT_EQ(STAT_playeraverage(0, 30, 5, 4), STAT_AVERAGEEMPTY);
    // 18 of 350 is 5.14 percent, cut to 5.
    EXPECT_EQ(STAT_teampercent(0, 12, 0), 5);
    EXPECT_EQ(STAT_teamaverage(0, 10, 12), (20u << 16) | 0);
    // -7 / 2 is -3.5: the whole part is cut toward zero and keeps the sign, while the tenths digit
    // stays positive.
    EXPECT_EQ(STAT_averageof(-7, 2), static_cast<uint32_t>(-3 << 16) | 5);
}

struct RatingCase {
    int attempts, completions, yards, touchdowns, interceptions;
    double published; // the published formula with the 19.958 factor
    // Whole part times ten plus the tenths digit, so 118.7 is 1187. Cutting the quotients can cost
    // more than the last digit: 112.43 comes out as 1123.
    int tenths;       // the same in the stated fixed point, truncated
};

// Drawn at random; both columns from a Python model of the formula.
const RatingCase RATINGS[] = {
    {21, 4, 384, 5, 0, 118.7500, 1187},  {5, 4, 76, 2, 4, 118.7500, 1187},    {4, 4, 199, 0, 0, 118.7500, 1187},
    {28, 13, 51, 1, 0, 65.1536, 651},    {36, 27, 40, 6, 4, 77.0833, 770},    {8, 3, 576, 0, 4, 45.8333, 458},
    {38, 25, 30, 1, 0, 78.1614, 781},    {36, 8, 276, 3, 1, 75.1731, 751},    {35, 7, 564, 2, 4, 58.5910, 585},
    {53, 43, 165, 0, 4, 48.1918, 481},   {37, 12, 361, 0, 4, 30.1802, 301},   {46, 4, 557, 0, 4, 41.3043, 413},
    {14, 7, 524, 3, 2, 95.8333, 958},    {30, 18, 444, 2, 2, 98.5644, 985},   {16, 5, 229, 0, 4, 40.6250, 406},
    {20, 16, 486, 2, 5, 112.4300, 1123}, {29, 9, 54, 0, 4, 0.8621, 8},        {27, 5, 330, 1, 3, 50.7457, 507},
    {27, 1, 59, 6, 4, 39.5833, 395},     {37, 20, 328, 5, 2, 101.1261, 1011},
};

TEST(PasserRating, MatchesTheFormulaInFixedPoint)
{
    EXPECT_EQ(STAT_passerrating(0, 0, 0, 0, 0), 0u) << "no attempts";
    // Each of the four terms is at its cap, which gives 158.33, cut to 158.3.
    EXPECT_EQ(STAT_passerrating(20, 20, 500, 8, 0), (158u << 16) | 3) << "a perfect game";
    EXPECT_EQ(STAT_passerrating(10, 0, -50, 0, 10), 0u) << "every term clamps to 0";
    // 40000 * 65536 is 2,621,440,000, more than a signed 32-bit integer holds, so the yards need a
    // wider type before the division.
    EXPECT_EQ(STAT_passerrating(400, 400, 40000, 60, 0), (158u << 16) | 3) << "16.16 yards beyond 32 bits";
    for (const RatingCase& c : RATINGS) {
        uint32_t rating = STAT_passerrating(c.attempts, c.completions, c.yards, c.touchdowns, c.interceptions);
        // Undoes the packing: 118 in the upper half and 7 in the lower make 1187.
        int tenths = static_cast<int>(rating >> 16) * 10 + static_cast<int>(rating & 0xFFFF);
        EXPECT_EQ(tenths, c.tenths) << c.attempts << " " << c.completions << " " << c.yards;
        // Each quotient is cut to 1/256 and the result to tenths: never above
        // the published value and at most 0.2 below it.
        EXPECT_LE(tenths / 10.0, c.published + 1e-9);
        EXPECT_LT(c.published - tenths / 10.0, 0.2);
    }
}

} // namespace
} // namespace stattest

namespace stattest {
namespace {

// The fields the store reads and writes by name lie at the saved record's offsets.
TEST_F(StatTest, TheGameStatisticsLieAtTheSavedOffsets)
{
    lookupgame();
    // A down other than 0, since on down 0 the log takes only ids 32-34 and the entry below would
    // be dropped.
    GAME_play.down = 2;
    STAT_logplaystat(0, 4, 19, -3);
    GAME_teams[0].passzones[5] = 7;
    std::vector<uint8_t> saved(TEAM_BYTES);
    TEAM_write(GAME_teams[0], saved.data());
    // Each player takes 108 bytes, 54 words of two bytes; this is slot 1, id 10.
    EXPECT_EQ(BYTES_le16(saved.data() + 5162 + 108 * 1 + 2 * 10), 48);
    // The count comes before the log. An entry is four bytes: slot, id and a signed 16-bit value.
    // Thirty entries from 11104 end at 11224, where the team words begin.
    EXPECT_EQ(BYTES_le16(saved.data() + 11102), 1);
    EXPECT_EQ(saved[11104], 4);
    EXPECT_EQ(saved[11105], 19);
    EXPECT_EQ(BYTES_les16(saved.data() + 11106), -3);
    EXPECT_EQ(BYTES_le16(saved.data() + 11224 + 2 * 12), 18);
    EXPECT_EQ(saved[11316 + 5], 7);
    EXPECT_EQ(BYTES_le16(saved.data() + 11338), 24);
}

TEST_F(StatTest, TheGameLogsAndWordsFollowTheDown)
{
    loadgame(0, 1);
    // Down 0 is the try after a touchdown, when most statistics do not count.
    GAME_play.down = 0;
    STAT_logplaystat(0, 1, 9, 1);
    STAT_logplaystat2(0, 1, 33, 1);
    // Id 2 is dropped on the try and id 8 is kept; the "always" form below ignores the down.
    STAT_addteamstat(0, 2, 5);
    STAT_addteamstat(0, 8, 1);
    STAT_addteamstatalways(0, 3, 1);
    STAT_addteamstatalways(0, 24, 1);
    EXPECT_EQ(GAME_teams[0].playstatcount, 1) << "only ids 32-34 log on the try";
    EXPECT_EQ(GAME_teams[0].teamstats[2], 0);
    EXPECT_EQ(GAME_teams[0].teamstats[8], 1);
    EXPECT_EQ(GAME_teams[0].teamstats[3], 1);
    GAME_play.down = 3;
    for (int i = 0; i < 40; i++)
        STAT_logplaystat(1, 2, 13, i);
    EXPECT_EQ(GAME_teams[1].playstatcount, 30) << "a full log drops the rest";
    STAT_addplayerstat(1, 2, 13, 2);
    // Slot 55 and id 54 are each one past the end and must be ignored without a write.
    STAT_addplayerstat(1, 55, 13, 2);
    STAT_addplayerstat(1, 2, 54, 2);
    EXPECT_EQ(GAME_teams[1].stats[2][13], 2);
    EXPECT_EQ(GAME_teams[1].stats[2][0], 1) << "he played";
    STAT_countbyte(1, 3);
    STAT_countbyte(1, 99);
    EXPECT_EQ(STAT_getcountbyte(1, 3), 1);
    // Empties the play logs but leaves the players' words alone.
    STAT_clearplaylists();
    EXPECT_EQ(GAME_teams[1].playstatcount, 0);
    EXPECT_EQ(GAME_teams[1].stats[2][13], 2);
    // The same mode call clears the game statistics or keeps them, depending on this flag; both
    // ways are tried.
    resumeFlag = 1;
    STAT_setleaguemode(STATMODE_GAME);
    EXPECT_EQ(GAME_teams[1].stats[2][13], 2) << "a resumed game keeps its statistics";
    resumeFlag = 0;
    STAT_setleaguemode(STATMODE_GAME);
    EXPECT_EQ(GAME_teams[1].stats[2][13], 0);
    EXPECT_EQ(GAME_teams[0].teamstats[8], 0);
    EXPECT_EQ(STAT_getcountbyte(1, 3), 0);
}

} // namespace
} // namespace stattest

namespace stattest {
namespace {

// Key maps a screen left built when their heap went are not freed into the
// next heap, even where its arena lies at the same address (the blocks at
// their old addresses belong to others now), and they are built anew.
TEST(KeyMaps, MapsLeftFromAnEarlierHeapAreNotFreedIntoTheNext)
{
    // Static, as a megabyte is a lot for a stack. Using one arena twice puts the new heap's blocks
    // at the old addresses.
    alignas(16) static uint8_t arena[1 << 20];
    const HeapConfig config = {arena, sizeof arena, 256, 8};
    MEM_init(&config);
    ROSTER_buildkeymaps();
    ASSERT_EQ(STAT_keymapsbuilt(), 1);
    MEM_init(&config); // the heap again, at the same address
    EXPECT_EQ(STAT_keymapsbuilt(), 0) << "the maps went with their heap";
    // A block of the new heap where the old maps lay.
    const uint32_t bytes = ROSTER_CREATEDPLAYERS;
    auto* kept = static_cast<uint8_t*>(MEM_alloc(0, bytes));
    ASSERT_NE(kept, nullptr);
    // A pattern that shows any later write into this block.
    std::memset(kept, 0x5A, bytes);
    // If the stale pointers were freed here, the heap would release the block that kept now owns.
    ROSTER_buildkeymaps();
    EXPECT_EQ(STAT_keymapsbuilt(), 1);
    // Further blocks of the same size would be handed out over kept if it had been released;
    // filling them with zeros would then spoil its pattern.
    for (int n = 0; n < 4; n++) {
        auto* other = static_cast<uint8_t*>(MEM_alloc(0, bytes));
        ASSERT_NE(other, nullptr);
        EXPECT_TRUE(other + bytes <= kept || other >= kept + bytes) << "handed out over a block in use";
        std::memset(other, 0, bytes);
    }
    for (uint32_t i = 0; i < bytes; i++)
        ASSERT_EQ(kept[i], 0x5A) << i;
    EXPECT_EQ(MEM_check(), nullptr);
    // The maps live in this heap, so they go before it is destroyed.
    ROSTER_freekeymaps();
    MEM_destroy();
}

} // namespace
} // namespace stattest
