// The roster edits and created players: the chunks' round trip through a
// written save file (read back by an independent reader), releases,
// signings and trades with the season records in step, the full lists, the
// rebuild from the roster file and the saved positions.
#include "editsfixture.h"
#include "pythonreader.h"

#include <functional>
#include <string>

namespace editstest {
namespace {

using V = std::vector<long>;

// The keys of the roster file's team t, slot s.
uint16_t filekey(uint32_t team, uint32_t slot)
{
    // The file keeps 55 places for a team ahead of the next one, so team 2, slot 5 is player 2 *
    // 55 + 5 = 115. Season records of rostered players are numbered in the same way by row and
    // slot, which is why the tests below compare tags with such sums.
    return static_cast<uint16_t>(team * 55 + slot);
}

// Adds a created player: his key, or 0 when refused.
uint16_t addmade(const char* name, uint8_t jersey, uint8_t position)
{
    // The identity is 4000 for whoever is made here, so created players differ only by name,
    // jersey and position.
    devdata::RosterPlayer p{name, jersey, position, 4000};
    std::vector<uint8_t> bytes = devdata::roster_player(p);
    // The record is packed by the roster writer and copied in whole, so a created player has the
    // same byte layout as a player of the file.
    PlayerRecord record;
    std::memcpy(record.bytes, bytes.data(), ROSTER_PLAYERBYTES);
    return ROSTER_addcreated(&record);
}

TEST_F(EditsTest, TheRebuildTakesRowsPositionsAndFreeAgentsFromTheFile)
{
    for (uint32_t team = 0; team < 3; team++)
        for (uint32_t s = 0; s < 55; s++) {
            // Teams 0 and 1 fill all 55 slots; team 2 stops at TEAMSIZE, which leaves it the free
            // slots that the signing tests need.
            bool used = team < 2 || s < TEAMSIZE;
            EXPECT_EQ(rowkey(team, s), used ? filekey(team, s) : ROSTER_NOKEY);
            EXPECT_EQ(rowposition(team, s), used ? ROSTER_getplayer(filekey(team, s))->bytes[PLAYER_POSITION] : 255);
        }
    EXPECT_EQ(rowkey(3, 0), ROSTER_NOKEY) << "a row of no team";
    EXPECT_EQ(ROSTER_freeagentcount(), 128u) << "130 in the file, 128 listed";
    for (uint32_t i = 0; i < 128; i++)
        EXPECT_EQ(ROSTER_freeagent(i), FIRSTAGENT + i);
    EXPECT_EQ(ROSTER_createdcount(), 0u);
    // 295 is the number of players in the file, the limit the check sets for keys that are not
    // created players.
    EXPECT_EQ(ROSTER_checkedits(ROSTER_editsdata(), 295), nullptr);
}

// Saved and loaded again, and written to a file that an independent reader
// takes apart at the chunks' byte offsets.
TEST_F(EditsTest, EditsAndCreatedPlayersRoundTripThroughTheSaveFile)
{
    // Row 0 plays as side 0 and row 2 as side 1. The roster calls below take the side, so signing
    // to side 1 changes row 2.
    stattest::loadgame(0, 2);
    uint16_t made = addmade("ROOKIE", 77, POS_TE);
    ASSERT_EQ(made, 0x8000);
    // The last argument tells whether the key comes from the free-agent list: 0 for a created
    // player, 1 for a free agent. A free agent signed with 0 is refused, as the refusal table
    // below shows.
    ASSERT_EQ(ROSTER_signplayer(1, made, 0), 1);
    ASSERT_EQ(ROSTER_signplayer(1, FIRSTAGENT + 1, 1), 1);
    ASSERT_EQ(ROSTER_tradeplayers(3, 5), 1);
    // Both chunks are copied while loaded, because the data pointer turns null once the edits are
    // unloaded.
    std::vector<uint8_t> edits(ROSTER_editsdata(), ROSTER_editsdata() + ROSTER_EDITBYTES);
    std::vector<uint8_t> created(ROSTER_createddata(), ROSTER_createddata() + ROSTER_CREATEDBYTES);

    ROSTER_useedits(0, season);
    EXPECT_EQ(ROSTER_editsdata(), nullptr);
    EXPECT_EQ(ROSTER_editsloaded(), 0);
    ROSTER_useedits(1, season);
    ASSERT_NE(ROSTER_editsdata(), nullptr);
    EXPECT_EQ(std::vector<uint8_t>(ROSTER_editsdata(), ROSTER_editsdata() + ROSTER_EDITBYTES), edits);
    EXPECT_EQ(std::vector<uint8_t>(ROSTER_createddata(), ROSTER_createddata() + ROSTER_CREATEDBYTES), created);
    // Unloading stores the working copy back into the season image, so the file written next holds
    // the edits.
    ROSTER_useedits(0, season);

    SaveWriteRequest request;
    SAVE_initrequest(&request, "EDITS.SEA0", season);
    ASSERT_EQ(SAVE_writefile(&request, &SAVE_seasonlayout, 0), SAVE_DONE);
    leaguetest::Lines lines = leaguetest::readwithpython("rosteredits.py", dir / "game" / "save" / "EDITS.SEA0");
    if (lines.empty()) GTEST_SKIP() << "python3 is not available";
    for (const auto& [what, values] : lines)
        ASSERT_NE(what.rfind("error", 0), 0u) << what;

    // Row 0 traded its slot 3 for row 2's slot 5.
    V row0, row2(55, 0xFFFF), positions2(55, 255);
    for (uint32_t s = 0; s < 55; s++)
        row0.push_back(filekey(0, s));
    // The trade crosses the keys: row 0, slot 3 now holds 2 * 55 + 5 = 115, and row 2, slot 5
    // holds key 3.
    row0[3] = filekey(2, 5);
    for (uint32_t s = 0; s < TEAMSIZE; s++) {
        row2[s] = filekey(2, s);
        positions2[s] = ROSTER_getplayer(filekey(2, s))->bytes[PLAYER_POSITION];
    }
    row2[5] = filekey(0, 3);
    positions2[5] = ROSTER_getplayer(filekey(0, 3))->bytes[PLAYER_POSITION];
    // Signings take the first empty slot in order, so the created player has slot TEAMSIZE and the
    // free agent signed after him has the next.
    row2[TEAMSIZE] = 0x8000, positions2[TEAMSIZE] = POS_TE;
    row2[TEAMSIZE + 1] = FIRSTAGENT + 1;
    positions2[TEAMSIZE + 1] = ROSTER_getplayer(FIRSTAGENT + 1)->bytes[PLAYER_POSITION];
    EXPECT_EQ(lines["row 0"], row0);
    EXPECT_EQ(lines["row 2"], row2);
    EXPECT_EQ(lines["positions 2"], positions2);
    EXPECT_EQ(lines.count("row 3"), 0u);
    // Of the 128 listed agents the second was signed. The rest closed up to FIRSTAGENT followed by
    // FIRSTAGENT + 2 to FIRSTAGENT + 127, which makes 127.
    V agents = {FIRSTAGENT}; // after the count
    for (uint32_t i = 2; i < 128; i++)
        agents.push_back(FIRSTAGENT + i);
    EXPECT_EQ(lines["free 127"], agents);
    EXPECT_EQ(lines["unused 0"], V{0});
    EXPECT_EQ(lines["created 0"], (V{77, POS_TE, 4000, 6}));
    EXPECT_EQ(lines.count("created 1"), 0u);
}

TEST_F(EditsTest, ReleasingSlotZeroMovesTheOthersUpWithTheirRecords)
{
    stattest::loadgame(0, 1);
    uint16_t released = filekey(0, 0);
    // Record 0 would carry tag 0, the value a reset record also shows. A value of its own proves
    // that the record was moved and not cleared.
    BYTES_putle16(STAT_chunk() + TAGAT, 0xABCD);
    // Slot 1 holds a kick-return entry.
    BYTES_putle16(STAT_chunk() + STAT_KICKRETAT + RET_SLOT, 1);
    BYTES_putle16(STAT_chunk() + STAT_KICKRETAT + RET_RETURNS, 3);
    // The list is full at 128, so its last entry makes way. The player must be listed before the
    // release, which moves his record to the index he holds there, 127.
    ROSTER_removefreeagent(FIRSTAGENT + 127);
    ASSERT_EQ(ROSTER_addfreeagent(released), 1);
    ASSERT_EQ(ROSTER_freeagent(127), released);
    // The positions are copied first because the release shifts the row in place; slot s is then
    // compared with the old slot s + 1.
    std::vector<uint8_t> positions(ROSTER_editsdata() + EDITS_POSITIONS, ROSTER_editsdata() + EDITS_POSITIONS + 55);

    ASSERT_EQ(ROSTER_releaseplayer(0, 0), 1);
    EXPECT_EQ(tag(STAT_FREEAGENTRECORD + 127), 0xABCD) << "his record went to his free-agent index";
    for (uint32_t s = 0; s < 54; s++) {
        EXPECT_EQ(rowkey(0, s), filekey(0, s + 1)) << s;
        EXPECT_EQ(rowposition(0, s), positions[s + 1]) << s;
        EXPECT_EQ(tag(s), s + 1) << s;
        // The teams of the loaded game must shift together with the stored row.
        EXPECT_EQ(GAME_teams[0].keys[s], filekey(0, s + 1));
    }
    EXPECT_EQ(rowkey(0, 54), ROSTER_NOKEY);
    EXPECT_EQ(rowposition(0, 54), PLAYER_NOPOSITION);
    EXPECT_EQ(ROSTER_teamsize(0), 54u);
    EXPECT_EQ(ROSTER_checkedits(ROSTER_editsdata(), 295), nullptr);
    // The kick returner of slot 1 now returns from slot 0.
    EXPECT_EQ(BYTES_le16(STAT_chunk() + STAT_KICKRETAT + RET_SLOT), 0u);
    // The count still being 3 shows that the entry was renumbered; slot 0 alone could also mean
    // that it had been wiped.
    EXPECT_EQ(BYTES_le16(STAT_chunk() + STAT_KICKRETAT + RET_RETURNS), 3u);
}

TEST_F(EditsTest, SigningAFreeAgentFromTheMiddleClosesTheList)
{
    // Side 0 is row 2 here, the short team, whose first empty slot is TEAMSIZE.
    stattest::loadgame(2, 0);
    ASSERT_EQ(ROSTER_signplayer(0, FIRSTAGENT + 5, 1), 1);
    EXPECT_EQ(tag(2 * 55 + TEAMSIZE), STAT_FREEAGENTRECORD + 5) << "his record joined the team";
    EXPECT_EQ(rowkey(2, TEAMSIZE), FIRSTAGENT + 5);
    EXPECT_EQ(rowposition(2, TEAMSIZE), ROSTER_getplayer(FIRSTAGENT + 5)->bytes[PLAYER_POSITION]);
    EXPECT_EQ(ROSTER_freeagentcount(), 127u);
    for (uint32_t i = 0; i < 127; i++) {
        // Entries 0 to 4 stay and the later ones move down by one: index 5 now gives FIRSTAGENT +
        // 6. The season records must make the same move, or an agent would be paired with
        // another's statistics.
        EXPECT_EQ(ROSTER_freeagent(i), FIRSTAGENT + i + (i >= 5 ? 1 : 0)) << i;
        EXPECT_EQ(tag(STAT_FREEAGENTRECORD + i), STAT_FREEAGENTRECORD + i + (i >= 5 ? 1 : 0)) << i;
    }
    EXPECT_EQ(ROSTER_freeagent(127), ROSTER_NOKEY);
    EXPECT_EQ(ROSTER_checkedits(ROSTER_editsdata(), 295), nullptr);

    // A created player starts with a reset record.
    uint16_t made = addmade("NEW", 9, POS_K);
    ASSERT_EQ(ROSTER_signplayer(0, made, 0), 1);
    EXPECT_EQ(tag(2 * 55 + TEAMSIZE + 1), 0u);
    // Records are 28 bytes long and begin with the kind, so the reset must set it from the
    // position and not merely zero the record.
    EXPECT_EQ(BYTES_le16(STAT_chunk() + 28 * (2 * 55 + TEAMSIZE + 1)), 3u) << "a kicker's kind";
}

TEST_F(EditsTest, FullListsAndRefusedMovesChangeNothing)
{
    stattest::loadgame(0, 2);
    // The created table fills at 128.
    for (uint32_t n = 0; n < 128; n++)
        ASSERT_EQ(addmade("C", 50, POS_C), 0x8000 | n);
    struct Case {
        const char* what;
        std::function<int32_t()> run;
    };
    // A refusal returns 0. Adding a created player returns a key instead, so those cases turn it
    // into 1 or 0 to fit the same check.
    const Case cases[] = {
        {"full roster", [] { return ROSTER_signplayer(0, FIRSTAGENT, 1); }},
        {"full free-agent list", [] { return ROSTER_addfreeagent(filekey(0, 1)); }},
        {"full created table", [] { return addmade("D", 51, POS_C) != 0 ? 1 : 0; }},
        {"created jersey 0", [] { return addmade("D", 0, POS_C) != 0 ? 1 : 0; }},
        {"a key on a team", [] { return ROSTER_signplayer(1, filekey(0, 2), 0); }},
        {"a free agent not from free agency", [] { return ROSTER_signplayer(1, FIRSTAGENT, 0); }},
        {"a key past the players", [] { return ROSTER_signplayer(1, 400, 0); }},
        {"an empty key", [] { return ROSTER_signplayer(1, ROSTER_NOKEY, 0); }},
        {"release of an empty slot", [] { return ROSTER_releaseplayer(1, 50); }},
        {"release past the roster", [] { return ROSTER_releaseplayer(1, 55); }},
        {"trade of an empty slot", [] { return ROSTER_tradeplayers(0, 50); }},
        {"trade past the roster", [] { return ROSTER_tradeplayers(55, 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The state is taken anew for each case, so a change made by one is not reported again by
        // those after it.
        std::vector<uint8_t> before = state();
        EXPECT_EQ(c.run(), 0);
        EXPECT_EQ(state(), before);
    }
    // Deleting leaves a hole and the other keys stay as they are: the walk goes from 0x8004
    // straight to 0x8006, and the next player added gets 0x8005 again.
    ROSTER_deletecreated(0x8005);
    EXPECT_EQ(ROSTER_createdcount(), 127u);
    EXPECT_EQ(ROSTER_nextcreated(0x8004), 0x8006);
    EXPECT_EQ(addmade("E", 52, POS_C), 0x8005);
}

TEST_F(EditsTest, ATradeSwapsRecordsKeysAndPositions)
{
    stattest::loadgame(0, 2);
    // Both positions are read before the trade, since the rows are changed in place.
    uint8_t one = rowposition(0, 4), two = rowposition(2, 7);
    ASSERT_EQ(ROSTER_tradeplayers(4, 7), 1);
    EXPECT_EQ(rowkey(0, 4), filekey(2, 7));
    EXPECT_EQ(rowkey(2, 7), filekey(0, 4));
    EXPECT_EQ(rowposition(0, 4), two);
    EXPECT_EQ(rowposition(2, 7), one);
    // The season records cross as well: record 4 now holds what was record 2 * 55 + 7 = 117, and
    // the other way round.
    EXPECT_EQ(tag(4), 2 * 55 + 7);
    EXPECT_EQ(tag(2 * 55 + 7), 4u);
    EXPECT_EQ(GAME_teams[0].players[4][PLAYER_POSITION], two);
    EXPECT_EQ(std::memcmp(GAME_teams[1].players[7], ROSTER_getplayer(filekey(0, 4))->bytes, 13), 0);
}

// A team outside the active list has no row: nothing is stored and a trade
// with it is refused as a whole.
TEST_F(EditsTest, ATeamOutsideTheListIsNotStored)
{
    stattest::loadgame(0, 2);
    // The list is cut only after the game is loaded, so side 1 still plays as team 2 but no longer
    // has a row. Side 0 keeps its row, yet the trade must leave it alone too.
    SEAS_leagueteams = {2, {0, 1}};
    std::vector<uint8_t> before = state();
    EXPECT_EQ(ROSTER_storeteam(1), 0);
    EXPECT_EQ(ROSTER_tradeplayers(1, 1), 0);
    EXPECT_EQ(ROSTER_releaseplayer(1, 0), 0);
    EXPECT_EQ(state(), before);
}

TEST_F(EditsTest, CountsByPosition)
{
    stattest::loadgame(2, 0);
    uint8_t counts[ROSTER_POSITIONCOUNTERS + 1];
    // The filling shows whether the counters are cleared first, as each one left over would add
    // 119 to the total. The extra byte at the end catches a write past the last counter.
    std::memset(counts, 0x77, sizeof counts);
    GAME_teams[0].players[0][PLAYER_POSITION] = 60 | PLAYER_KICKRETURNER; // no such code: not counted
    ROSTER_positioncounts(0, counts);
    uint32_t total = 0;
    for (uint32_t p = 0; p < ROSTER_POSITIONCOUNTERS; p++)
        total += counts[p];
    // Player 0 has no countable position and drops out of the total, while the team size below
    // still includes him.
    EXPECT_EQ(total, TEAMSIZE - 1);
    EXPECT_EQ(counts[ROSTER_POSITIONCOUNTERS], 0x77);
    EXPECT_EQ(ROSTER_teamsize(0), TEAMSIZE);
}

// A save made with another roster file: the copy is cleared before the rows
// are rebuilt, and the saved positions lie over the file's only while the
// switch is on and the edits are loaded.
TEST_F(EditsTest, ARebuildWithAnotherDateClearsTheCopy)
{
    // The edits are unloaded so that the stored chunk can be changed directly; it must be sealed
    // again before it will load.
    ROSTER_useedits(0, season);
    uint8_t moved = POS_SS | PLAYER_PUNTRETURNER;
    uint8_t* stored = SAVE_chunkdata("ROST", season);
    stored[EDITS_POSITIONS + 1] = moved;
    // Keys are two bytes each, so the first slot of row 3 is key 3 * 55 = 165, at byte 330 of the
    // keys.
    BYTES_putle16(stored + EDITS_KEYS + 2 * 3 * 55, filekey(2, 50)); // a row of no team, to be cleared
    stored[EDITS_POSITIONS + 3 * 55] = POS_C;
    SAVE_sealchunk("ROST", season);
    ROSTER_useedits(1, season);
    ROSTER_usesavedpositions(1);
    EXPECT_EQ(ROSTER_getplayer(filekey(0, 1))->bytes[PLAYER_POSITION], moved);
    ROSTER_usesavedpositions(0);
    EXPECT_NE(ROSTER_getplayer(filekey(0, 1))->bytes[PLAYER_POSITION], moved);
    ROSTER_usesavedpositions(1);
    ROSTER_useedits(0, season);
    EXPECT_NE(ROSTER_getplayer(filekey(0, 1))->bytes[PLAYER_POSITION], moved) << "not loaded";

    putdate(season, EDITS_DATE - 1);
    put("rost0299.dat", edits_league(EDITS_DATE - 1), true);
    // The switch is turned off first, so the 1 expected below can only come from ROSTER_initedits.
    ROSTER_usesavedpositions(0);
    ROSTER_initedits(season, EDITS_SEASON);
    EXPECT_TRUE(reported("Rosters Dates Don't Match! -- Clearing BRAM Roster"));
    EXPECT_EQ(ROSTER_savedpositionson(), 1);
    ROSTER_useedits(1, season);
    EXPECT_NE(rowposition(0, 1), moved);
    EXPECT_EQ(rowkey(3, 0), ROSTER_NOKEY);
    EXPECT_EQ(rowkey(0, 1), filekey(0, 1));
    // Created players lie 54 bytes apart, and PLAYER_NOJERSEY marks an unused entry.
    for (uint32_t n = 0; n < 128; n++)
        EXPECT_EQ(ROSTER_createddata()[n * 54 + PLAYER_JERSEY], PLAYER_NOJERSEY);
}

TEST_F(EditsTest, TheCreatedPlayersLoadAlone)
{
    uint16_t made = addmade("ALONE", 33, POS_FS);
    ROSTER_useedits(0, season);
    ROSTER_usecreated(1, season);
    EXPECT_EQ(ROSTER_editsloaded(), 0);
    EXPECT_EQ(ROSTER_editsdata(), nullptr);
    // The walk starts from 0 and ends when 0 comes back.
    EXPECT_EQ(ROSTER_nextcreated(0), made);
    EXPECT_EQ(ROSTER_nextcreated(made), 0);
    EXPECT_EQ(ROSTER_getplayer(made)->bytes[PLAYER_JERSEY], 33);
    EXPECT_EQ(ROSTER_freeagent(0), ROSTER_NOKEY) << "the free agents live in the edits";
    // The deletion is made with only the created players loaded; unloading must store it, or the
    // player would return with the next load.
    ROSTER_deletecreated(made);
    ROSTER_usecreated(0, season);
    EXPECT_EQ(ROSTER_createddata(), nullptr);
    ROSTER_useedits(1, season);
    EXPECT_EQ(ROSTER_createdcount(), 0u) << "stored back";
}

// Zero-filled chunks (what a failed checksum leaves) read as 1650 copies of
// player 0 and 128 used players: both are found and rebuilt.
TEST_F(EditsTest, ZeroFilledChunksAreRebuilt)
{
    stattest::loadgame(0, 2);
    ASSERT_NE(addmade("GONE", 5, POS_QB), 0);
    std::vector<uint8_t> rebuilt(ROSTER_editsdata(), ROSTER_editsdata() + ROSTER_EDITBYTES);
    // One chunk is cleared at a time. In the first pass only the edits are damaged, yet the
    // created player goes too: a rebuild replaces both chunks, since rows and created keys refer
    // to each other.
    for (const char* tagname : {"ROST", "CREA"}) {
        SCOPED_TRACE(tagname);
        ROSTER_useedits(0, season);
        SAVE_clearchunk(tagname, season);
        // Old reports are dropped, so the second pass cannot be satisfied by the report of the
        // first.
        forgetlogs();
        ROSTER_useedits(1, season);
        EXPECT_TRUE(mentioned("REBUILT FROM THE ROSTER FILE"));
        EXPECT_EQ(std::vector<uint8_t>(ROSTER_editsdata(), ROSTER_editsdata() + ROSTER_EDITBYTES), rebuilt);
        EXPECT_EQ(ROSTER_createdcount(), 0u);
        EXPECT_EQ(ROSTER_checkcreated(ROSTER_createddata()), nullptr);
    }
}

// Chunks with a few bytes changed, resealed so that they load: after
// loading every key, position and jersey obeys the rules.
TEST_F(EditsTest, MutatedChunksLoadWithinTheRules)
{
    // One created player is seeded so that an empty table after loading can be counted as a
    // rebuild.
    addmade("SEED", 12, POS_WR);
    ROSTER_useedits(0, season);
    std::vector<uint8_t> edits(SAVE_chunkdata("ROST", season), SAVE_chunkdata("ROST", season) + ROSTER_EDITBYTES);
    std::vector<uint8_t> created(SAVE_chunkdata("CREA", season), SAVE_chunkdata("CREA", season) + ROSTER_CREATEDBYTES);
    // The seed is fixed, so a failing round can be repeated. It must not be 0, from which these
    // shifts never leave.
    uint32_t seed = 12345;
    auto next = [&seed] {
        seed ^= seed << 13, seed ^= seed >> 17, seed ^= seed << 5;
        return seed;
    };
    HOST_logcapture(false);
    uint32_t rebuilt = 0;
    for (int round = 0; round < 10000; round++) {
        // Both chunks start from the good copies, so a round has at most four changed bytes and
        // damage does not pile up.
        std::vector<uint8_t> e = edits, c = created;
        uint32_t changes = 1 + next() % 4;
        for (uint32_t k = 0; k < changes; k++) {
            if (next() % 3)
                e[next() % e.size()] = static_cast<uint8_t>(next());
            else
                c[next() % c.size()] = static_cast<uint8_t>(next());
        }
        SAVE_writechunk("ROST", e.data(), season);
        SAVE_writechunk("CREA", c.data(), season);
        ROSTER_useedits(1, season);
        ASSERT_EQ(ROSTER_checkedits(ROSTER_editsdata(), 295), nullptr) << round;
        ASSERT_EQ(ROSTER_checkcreated(ROSTER_createddata()), nullptr) << round;
        // The index runs from 0 to 129, two past the 128 entries, so empty keys are looked up as
        // well.
        for (uint32_t i = 0; i < 4; i++)
            ROSTER_getplayer(ROSTER_freeagent(next() % 130));
        rebuilt += ROSTER_createdcount() == 0 ? 1 : 0;
        // Unloading stores the working copy back; the next round then overwrites it and loads its
        // own bytes.
        ROSTER_useedits(0, season);
    }
    // The two bounds make sure that both outcomes were exercised often: chunks rebuilt and chunks
    // accepted with their changes.
    EXPECT_GT(rebuilt, 100u);
    EXPECT_LT(rebuilt, 9900u);
}

} // namespace
} // namespace editstest
