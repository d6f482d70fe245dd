// The statistics store's records: building the kinds and returner slots,
// adding games into the season (read back from the written save file by an
// independent reader), moving and swapping players, and clearing a season.
#include "pythonreader.h"
#include "statfixture.h"

#include "league/statrec.h"

namespace stattest {
namespace {

using leaguetest::Lines;

// Fixes the script to run. The result maps a label such as "record 0" to its numbers, and is empty
// where Python could not be run.
Lines readwithpython(const std::filesystem::path& file)
{
    return leaguetest::readwithpython("statchunk.py", file);
}

// One game: side 0 is ALPHA, side 1 BETA.  The second game differs only in
// the two season bests.
void playgame(bool second)
{
    // Starts from cleared team records, so each call adds the same words again and sums over two
    // calls are doubled.
    loadgame(0, 1);
    give(0, 0, {{0, 1}, {3, 20}, {4, 12}, {5, -7}, {6, 2}, {7, 1}, {8, 3}, {9, 2}, {10, -3}, {11, 1}, {12, 1}});
    give(0, 1, {{0, 1}, {9, 10}, {10, -5}, {13, 2}, {14, -4}, {40, 2}, {41, 45}, {42, 1}});
    give(0, 2, {{0, 1}, {9, -2}, {13, 5}, {14, 80}, {15, 1}, {43, 3}, {44, -6}});
    // Ids 26 and 47 are season bests and are not summed. One is higher in the first game and the
    // other in the second, so keeping just the first or the last value fails: the season must end
    // with 30 and 50.
    give(0, 5, {{0, 1}, {19, 7}, {20, 2}, {23, 1}, {26, second ? 20 : 30}, {28, 1}});
    give(0, 6, {{0, 1}, {30, 2}, {31, 3}, {36, -1}, {47, second ? 50 : 45}});
    give(1, 0, {{0, 1}, {3, 10}, {4, 3}, {5, 20}, {7, 2}});
    // BETA has no listed punt returner, so these returns must claim its free entry.
    give(1, 1, {{0, 1}, {43, 2}, {44, 15}});
    give(1, 3, {{0, 1}, {19, 4}, {23, -1}, {24, -12}});
    GAME_teams[0].teamstats[0] = 300;
    GAME_teams[0].teamstats[1] = 200;
    GAME_teams[0].teamstats[2] = 100;
    GAME_teams[0].teamstats[8] = 3;
    GAME_teams[0].teamstats[10] = 250;
    GAME_teams[1].teamstats[0] = 150;
    GAME_teams[1].teamstats[3] = 2;
    GAME_teams[0].score = 21;
    GAME_teams[1].score = 10;
    STAT_addgame();
}

TEST_F(StatTest, TheIndexSetsKindsAndTheFirstReturnersOfEachTeam)
{
    STAT_setleaguemode(STATMODE_SEASON);
    ASSERT_NE(STAT_chunk(), nullptr);
    EXPECT_EQ(BYTES_le32(STAT_chunk() + STAT_MARKERAT), STAT_BUILTMARKER);
    // Kind 0 is the passer, 1 the backs and receivers, 2 the defenders and 3 the kicker; punters
    // also get 3.
    const uint16_t kinds[] = {0, 1, 1, 1, 1, 2, 3, 1};
    for (uint32_t k = 0; k < 8; k++)
        EXPECT_EQ(BYTES_le16(record(k)), kinds[k]) << k;
    // A team's records start at 55 times its league slot, so BETA's slot 3 is record 58.
    EXPECT_EQ(BYTES_le16(record(55 + 3)), 2) << "BETA's corner";
    EXPECT_EQ(BYTES_le16(record(55 + 4)), 3) << "BETA's punter";
    EXPECT_EQ(BYTES_le16(record(STAT_FREEAGENTRECORD)), 1) << "free agents get their kinds in season mode";
    EXPECT_EQ(BYTES_le16(record(STAT_FREEAGENTRECORD + 1)), 2);
    // ALPHA: kick returners slots 1 and 3 (slot 4 is a third), punt returner slot 2 (not 7).
    EXPECT_EQ(BYTES_le16(entry(STAT_KICKRETAT)), 1);
    EXPECT_EQ(BYTES_le16(entry(STAT_KICKRETAT + 8)), 3);
    EXPECT_EQ(BYTES_le16(entry(STAT_PUNTRETAT)), 2);
    // BETA and the slots of no team: free.
    for (uint32_t t = 1; t < 30; t++) {
        // A team has two kick entries of 8 bytes and one punt entry. League slots from 3 on have
        // no team here, and their slot words stay 0, not RET_FREE.
        EXPECT_EQ(BYTES_le16(entry(STAT_KICKRETAT + 16 * t)), t < 3 ? RET_FREE : 0) << t;
        EXPECT_EQ(BYTES_le16(entry(STAT_PUNTRETAT + 8 * t)), t < 3 ? RET_FREE : 0) << t;
    }
    EXPECT_EQ(STAT_keymapsbuilt(), 0) << "freed again";
}

TEST_F(StatTest, TwoGamesAddUpAndTheWrittenFileSaysSo)
{
    STAT_setleaguemode(STATMODE_SEASON);
    playgame(false);
    playgame(true);
    // STAT_addgame writes the clamped value back into the game's own words; slot 2 came in with -2
    // carries.
    EXPECT_EQ(static_cast<int16_t>(GAME_teams[0].stats[2][9]), 0) << "carries may not be negative";
    EXPECT_EQ(static_cast<int16_t>(GAME_teams[0].stats[0][5]), -7) << "passing yards may";

    SaveWriteRequest request;
    SAVE_initrequest(&request, "STATS.SEA0", season);
    ASSERT_EQ(SAVE_writefile(&request, &SAVE_seasonlayout, 0), SAVE_DONE);
    Lines lines = readwithpython(dir / "game" / "save" / "STATS.SEA0");
    if (lines.empty()) GTEST_SKIP() << "python3 is not available";
    // The script reports its own trouble as lines that start with "error", so these are looked for
    // before any figures are compared.
    for (const auto& [what, values] : lines)
        ASSERT_NE(what.rfind("error", 0), 0u) << what;

    using V = std::vector<long>;
    // kind, games, the byte at 3, then the twelve fields (F1 at record byte 4).
    EXPECT_EQ(lines["record 0"], (V{0, 2, 2, 2, 2, -14, 24, 40, 4, 4, 6, -6, 0, 0, 0}));
    // Ten carries twice make 20; rushing yards of -5 and receiving yards of -4 keep their sign and
    // add up to -10 and -8.
    EXPECT_EQ(lines["record 1"], (V{1, 2, 0, 20, 4, 0, 0, 0, -10, -8, 0, 0, 0, 0, 0}));
    EXPECT_EQ(lines["record 2"], (V{1, 2, 0, 0, 10, 2, 0, 0, 0, 160, 0, 0, 0, 0, 0}));
    EXPECT_EQ(lines["record 5"], (V{2, 2, 0, 0, 0, 14, 0, 2, 4, 2, 0, 0, 30, 0, 0}));
    EXPECT_EQ(lines["record 6"], (V{3, 2, 0, 0, 0, 6, 4, 0, 0, 50, 0, 0, 0, 0, 0}));
    // Record 58 is BETA's corner: the -1 for id 23 is clamped to 0, while the -12 for id 24 adds
    // up to -24.
    EXPECT_EQ(lines["record 58"], (V{2, 2, 0, 0, 0, 8, 0, 0, 0, 0, -24, 0, 0, 0, 0}));
    V alpha(31, 0);
    alpha[0] = 600, alpha[1] = 400, alpha[2] = 200, alpha[8] = 6, alpha[10] = 500;
    // Words 23-26 are the opponent's 0-3: 150 twice is 300. Word 27 is carries plus passes, 24 +
    // 40 = 64; the 24 holds only if the -2 carries counted as 0 in both games.
    alpha[23] = 300, alpha[26] = 4, alpha[27] = 64, alpha[28] = 24, alpha[29] = 40;
    EXPECT_EQ(lines["team 0"], alpha);
    EXPECT_EQ(lines["kick 0"], (V{1, 4, 90, 2}));
    // Slot 3 returned nothing, yet keeps the entry it got when the index was built.
    EXPECT_EQ(lines["kick 1"], (V{3, 0, 0, 0}));
    EXPECT_EQ(lines["punt 0"], (V{2, 6, 0, 0})) << "negative return yards are clamped";
    EXPECT_EQ(lines["punt 1"], (V{1, 4, 30, 0})) << "BETA's free punt entry is claimed";
    EXPECT_EQ(lines.count("marker " + std::to_string(STAT_BUILTMARKER)), 1u);
}

TEST_F(StatTest, CreditedReturnsClaimAFreeEntryOnlyWithReturns)
{
    STAT_setleaguemode(STATMODE_SEASON);
    // Takes team, key, sort of return, then returns, yards and touchdowns. Yards alone, with 0
    // returns, must not claim an entry.
    STAT_creditreturns(1, 9, STAT_PUNTRETURNS, 0, 12, 0);
    EXPECT_EQ(BYTES_le16(entry(STAT_PUNTRETAT + 8)), RET_FREE) << "no returns: nothing claimed";
    STAT_creditreturns(1, 9, STAT_PUNTRETURNS, 1, 12, 0);
    // Adds to the entry claimed before: 1 + 2 returns, 12 - 2 yards and 0 + 1 touchdowns. The
    // entry holds slot, returns, yards and touchdowns, two bytes each.
    STAT_creditreturns(1, 9, STAT_PUNTRETURNS, 2, -2, 1);
    EXPECT_EQ(BYTES_le16(entry(STAT_PUNTRETAT + 8)), 1);
    EXPECT_EQ(BYTES_le16(entry(STAT_PUNTRETAT + 8 + 2)), 3);
    EXPECT_EQ(BYTES_le16(entry(STAT_PUNTRETAT + 8 + 4)), 10);
    EXPECT_EQ(BYTES_le16(entry(STAT_PUNTRETAT + 8 + 6)), 1);
    // Key 10 finds BETA's only punt entry taken, so his return is dropped and his look-up below
    // gives 0.
    STAT_creditreturns(1, 10, STAT_PUNTRETURNS, 1, 5, 0);
    EXPECT_EQ(BYTES_le16(entry(STAT_PUNTRETAT + 8)), 1) << "one punt entry per team";
    EXPECT_EQ(STAT_playerstatbykey(9, 43), 3);
    EXPECT_EQ(STAT_playerstatbykey(9, 44), 10);
    EXPECT_EQ(STAT_playerstatbykey(10, 43), 0);
}

TEST_F(StatTest, MovesAndSwapsCarryRecordsAndReturnerEntries)
{
    STAT_setleaguemode(STATMODE_SEASON);
    playgame(false);
    // Copies and not pointers, since the moves below overwrite these records in place.
    std::vector<uint8_t> hb(record(1), record(1) + 28);
    std::vector<uint8_t> agent(record(STAT_FREEAGENTRECORD), record(STAT_FREEAGENTRECORD) + 28);

    // ALPHA's kick returner (slot 1) joins BETA at slot 5: his entry goes with him.
    STAT_moveplayer(1, 1, 5);
    EXPECT_EQ(std::vector<uint8_t>(record(55 + 5), record(55 + 5) + 28), hb);
    EXPECT_EQ(BYTES_le16(entry(STAT_KICKRETAT)), RET_FREE) << "freed at ALPHA";
    EXPECT_EQ(BYTES_le16(entry(STAT_KICKRETAT + 16)), 5);
    // The 45 return yards came along with the slot number, which was rewritten from 1 to 5.
    EXPECT_EQ(BYTES_le16(entry(STAT_KICKRETAT + 16 + 4)), 45);

    // A player released to free agency takes free-agent record 1650 + index.
    STAT_moveplayer(5, KEYMAP_NOTEAM, 1);
    EXPECT_EQ(BYTES_le16(record(STAT_FREEAGENTRECORD + 1)), 2);
    // Byte 8 of a defender's record holds his tackles, seven from the one game played.
    EXPECT_EQ(field(STAT_FREEAGENTRECORD + 1, 8), 7) << "his tackles";

    // A free agent and ALPHA's punt returner change places.
    STAT_swapplayers(FREEAGENT0, 2);
    EXPECT_EQ(std::vector<uint8_t>(record(2), record(2) + 28), agent);
    EXPECT_EQ(BYTES_le16(record(STAT_FREEAGENTRECORD)), 1);
    EXPECT_EQ(field(STAT_FREEAGENTRECORD, 6), 5) << "the receiver's catches";
    EXPECT_EQ(BYTES_le16(entry(STAT_PUNTRETAT)), RET_FREE) << "a free agent holds no returner entry";

    // Two players of two teams: the entries follow the players.
    STAT_swapplayers(3, 11); // ALPHA's second kick returner and BETA's corner
    EXPECT_EQ(BYTES_le16(record(3)), 2);
    EXPECT_EQ(BYTES_le16(record(55 + 3)), 1);
    EXPECT_EQ(BYTES_le16(entry(STAT_KICKRETAT + 8)), RET_FREE);
    EXPECT_EQ(BYTES_le16(entry(STAT_KICKRETAT + 16 + 8)), 3) << "BETA's second kick entry now his";

    // The kind follows the given position and the figures are cleared: this record held the
    // corner's 4 tackles since the swap.
    STAT_resetplayer(0, 3, POS_K);
    EXPECT_EQ(BYTES_le16(record(3)), 3);
    EXPECT_EQ(field(3, 8), 0);
}

TEST_F(StatTest, ANetZeroReturnerEntryIsNotTakenForFree)
{
    STAT_setleaguemode(STATMODE_SEASON);
    // BETA's two kick entries are live: one with returns but net 0 yards.
    STAT_creditreturns(1, 8, STAT_KICKRETURNS, 2, 0, 0);
    STAT_creditreturns(1, 9, STAT_KICKRETURNS, 1, 10, 0);
    STAT_moveplayer(1, 1, 7); // ALPHA's kick returner arrives and finds no free entry
    // Key 8 is BETA's slot 0, so a slot word of 0 is a real holder; only RET_FREE marks a free
    // entry.
    EXPECT_EQ(BYTES_le16(entry(STAT_KICKRETAT + 16)), 0) << "the net-zero entry is kept";
    EXPECT_EQ(BYTES_le16(entry(STAT_KICKRETAT + 16 + 2)), 2);
    EXPECT_EQ(BYTES_le16(entry(STAT_KICKRETAT + 24)), 1);
    EXPECT_EQ(BYTES_le16(entry(STAT_KICKRETAT)), RET_FREE) << "his old entry is freed";
}

TEST_F(StatTest, TheMarkerSurvivesASaveRoundTripAndAClearRebuilds)
{
    STAT_setleaguemode(STATMODE_SEASON);
    playgame(false);
    STAT_release();
    EXPECT_EQ(STAT_leaguemode(), STATMODE_RELEASED);
    SaveWriteRequest request;
    SAVE_initrequest(&request, "ROUND.SEA0", season);
    ASSERT_EQ(SAVE_writefile(&request, &SAVE_seasonlayout, 0), SAVE_DONE);
    // Empties the chunk in the image, so that the figures checked below can come only from the
    // file.
    ASSERT_EQ(SAVE_clearchunk(STAT_TAG, season), season);

    SaveFileEntry file = {};
    std::strcpy(file.name, "ROUND");
    std::strcpy(file.extension, "SEA0");
    std::strcpy(file.namecopy, "ROUND");
    std::strcpy(file.extensioncopy, "SEA0");
    ASSERT_EQ(SAVE_readfile(&file, season, &SAVE_seasonlayout, 0), SAVE_DONE);
    // Finds the built marker in the loaded chunk and must leave the records alone; a rebuild would
    // lose the 20 passes.
    STAT_setleaguemode(STATMODE_SEASON);
    EXPECT_EQ(field(0, 12), 20) << "kept, not rebuilt";
    EXPECT_EQ(STAT_playerstatbykey(1, 41), 45);
    EXPECT_FALSE(mentioned("STAT_setleaguemode")) << "nothing to repair";

    // Clears the figures, then sets kinds, returner entries and marker again, so the store can be
    // used at once.
    STAT_clearseason();
    EXPECT_EQ(field(0, 12), 0);
    EXPECT_EQ(BYTES_le16(record(6)), 3) << "kinds set again";
    EXPECT_EQ(BYTES_le16(entry(STAT_KICKRETAT)), 1);
    EXPECT_EQ(BYTES_le32(STAT_chunk() + STAT_MARKERAT), STAT_BUILTMARKER);
}

TEST_F(StatTest, KeyMapsTieKeysToTeamsSlotsAndRecords)
{
    STAT_setleaguemode(STATMODE_SEASON);
    // Whoever builds the maps frees them again; the test does so at its end.
    ROSTER_buildkeymaps();
    EXPECT_EQ(ROSTER_teamofplayer(11), 1);
    EXPECT_EQ(ROSTER_slotofplayer(11), 3);
    EXPECT_EQ(STAT_recordindex(11), 58u);
    EXPECT_EQ(ROSTER_teamofplayer(16), KEYMAP_NOTEAM);
    EXPECT_EQ(STAT_recordindex(16), STAT_FREEAGENTRECORD + 1);
    // Key 17 is one past the last player and the others have the top bit set. They have no team,
    // yet still get an index inside the record table, so it can be used without a further check.
    for (uint16_t key : {uint16_t{17}, uint16_t{0x8000 | 127}, uint16_t{0x8000 | 128}, uint16_t{0xFFFF}}) {
        EXPECT_EQ(ROSTER_teamofplayer(key), KEYMAP_NOTEAM) << key;
        EXPECT_LT(STAT_recordindex(key), STAT_PLAYERRECORDS) << key;
    }
    std::vector<int32_t> walk;
    // The walk starts from -1 and ends on a negative key; it must visit each of the 17 players
    // once, free agents included, in key order.
    for (int32_t key = STAT_nextplayer(-1); key >= 0; key = STAT_nextplayer(key))
        walk.push_back(key);
    std::vector<int32_t> all(17);
    for (int32_t k = 0; k < 17; k++)
        all[k] = k;
    EXPECT_EQ(walk, all);
    ROSTER_freekeymaps();
    EXPECT_EQ(STAT_keymapsbuilt(), 0);
}

} // namespace
} // namespace stattest
