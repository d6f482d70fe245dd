// Tests of the team and player look-ups: team records and names, the keys of
// a team from the file or the save's edits, and ROSTER_getplayer with its
// overlays (the deleted player, created players, saved positions).
#include "league/stats.h"
#include "rosterfixture.h"

namespace {

using rostertest::recordbytes;
using rostertest::RosterTest;
using rostertest::small_league;

// Opens a two-team roster dated 100 beside a save with the same date. The tests then write the
// save's edits or created players as raw chunks and switch them on with ROSTER_useedits.
class RosterPlayers : public RosterTest {
protected:
    void SetUp() override
    {
        RosterTest::SetUp();
        league = small_league(100);
        league.teams[1].name = std::string(94, 'N') + "X"; // fills the field: no terminator
        league.players[4].name = "THIRTEENCHARS";
        league.players[4].position = POS_TE | PLAYER_KICKRETURNER;
        put("rostdata.dat", league);
        // The save's date has to match the file's before ROSTER_open runs; a different date would
        // make opening rebuild the save's edits and created players.
        setdate(100);
        ASSERT_EQ(ROSTER_open(), 1);
        SEAS_leagueteams = {2, {0, 1}};
        // No created player is in use until a test puts one.
        std::vector<uint8_t> created(ROSTER_CREATEDBYTES, 0xFF);
        // A finished chunk write answers -1, not a byte count.
        ASSERT_EQ(SAVE_writechunk("CREA", created.data(), slot), -1);
    }
    void TearDown() override
    {
        // This global outlives the test, so it is emptied before the next fixture starts.
        SEAS_leagueteams = {};
        RosterTest::TearDown();
    }
    // Writes the save's roster edits: row 0 holds keys (position bytes beside them).
    void putedits(const std::vector<uint16_t>& keys, const std::vector<uint8_t>& positions) const
    {
        // Slots not written below stay 0xFFFF, which reads back as ROSTER_NOKEY, so a short key
        // list ends by itself.
        std::vector<uint8_t> edits(ROSTER_EDITBYTES, 0xFF);
        // Both vectors share the index, so positions needs at least as many entries as keys.
        for (size_t i = 0; i < keys.size(); i++) {
            // Keys are stored low byte first: 0x8001 becomes 01 80.
            edits[EDITS_KEYS + 2 * i] = static_cast<uint8_t>(keys[i]);
            edits[EDITS_KEYS + 2 * i + 1] = static_cast<uint8_t>(keys[i] >> 8);
            edits[EDITS_POSITIONS + i] = positions[i];
        }
        // This changes the save only; look-ups keep answering from the file until
        // ROSTER_useedits(1, slot).
        ASSERT_EQ(SAVE_writechunk("ROST", edits.data(), slot), -1);
    }
    void putcreated(uint32_t n, const devdata::RosterPlayer& player) const
    {
        // The whole table is replaced, so a second call drops the player put by the first.
        std::vector<uint8_t> created(ROSTER_CREATEDBYTES, 0xFF);
        std::vector<uint8_t> record = devdata::roster_player(player);
        // Entry n answers to key 0x8000 | n, so n = 3 is read as 0x8003. An n past the table would
        // write outside the vector.
        std::copy(record.begin(), record.end(), created.begin() + n * ROSTER_PLAYERBYTES);
        ASSERT_EQ(SAVE_writechunk("CREA", created.data(), slot), -1);
    }

    devdata::RosterArchive league;
};

TEST_F(RosterPlayers, TeamRecordsAndNames)
{
    EXPECT_EQ(ROSTER_teamcount(), 2u);
    const uint8_t* team = ROSTER_teamrecord(0);
    ASSERT_NE(team, nullptr);
    EXPECT_EQ(ROSTER_teamrecord(1), team + ROSTER_TEAMBYTES);
    EXPECT_EQ(team[TEAM_CONFERENCE], 0);
    EXPECT_EQ(team[TEAM_DIVISION], 1);
    EXPECT_STREQ(ROSTER_teamname(0), "TEAM A");
    EXPECT_EQ(std::string(ROSTER_teamname(1)), std::string(94, 'N') + "X"); // cut at the field, terminated

    // 2 is the first index past the two teams; 0xFFFFFFFF is far enough out that a 32-bit offset
    // made from it would wrap.
    for (uint32_t outside : {2u, 95u, 0xFFFFFFFFu}) {
        SCOPED_TRACE(outside);
        EXPECT_EQ(ROSTER_teamrecord(outside), nullptr);
        EXPECT_STREQ(ROSTER_teamname(outside), "");
        uint8_t info[TEAM_INFOBYTES] = {7};
        EXPECT_EQ(ROSTER_getteaminfo(outside, info), 0u);
        // A refused index leaves the caller's buffer as it was.
        EXPECT_EQ(info[0], 7);
    }
    // The extra byte is a guard that shows a copy running past TEAM_INFOBYTES.
    uint8_t info[TEAM_INFOBYTES + 1];
    std::memset(info, 0xEE, sizeof info);
    EXPECT_EQ(ROSTER_getteaminfo(1, info), TEAM_INFOBYTES);
    EXPECT_EQ(std::memcmp(info, ROSTER_teamrecord(1), TEAM_INFOBYTES), 0);
    EXPECT_EQ(info[TEAM_INFOBYTES], 0xEE);
}

TEST_F(RosterPlayers, TeamKeysFromTheFileOrTheEdits)
{
    uint16_t keys[ROSTER_SLOTS];
    EXPECT_EQ(ROSTER_getteamplayers(1, keys), ROSTER_KEYBYTES);
    EXPECT_EQ(std::vector<uint16_t>(keys, keys + 4), (std::vector<uint16_t>{3, 4, 5, ROSTER_NOKEY}));
    EXPECT_EQ(keys[ROSTER_SLOTS - 1], ROSTER_NOKEY);

    // Row 0 belongs to team 0, so these keys replace the file's own list, and the created key
    // comes through unchanged.
    putedits({7, 0x8001, 2}, {POS_QB, POS_K, POS_WR});
    ROSTER_useedits(1, slot);
    EXPECT_EQ(ROSTER_getteamplayers(0, keys), ROSTER_KEYBYTES);
    EXPECT_EQ(std::vector<uint16_t>(keys, keys + 4), (std::vector<uint16_t>{7, 0x8001, 2, ROSTER_NOKEY}));
    EXPECT_EQ(ROSTER_getteamplayers(5, keys), 0u); // no such team in the file
    // The refusal still empties the list, overwriting the 7 left by the call before.
    EXPECT_EQ(keys[0], ROSTER_NOKEY);
}

TEST_F(RosterPlayers, FileRecordsAndKeysThatNameNone)
{
    const PlayerRecord* copy = ROSTER_getplayer(3);
    EXPECT_EQ(recordbytes(copy), devdata::roster_player(league.players[3]));
    // One static copy, overwritten by the next call.
    EXPECT_EQ(ROSTER_getplayer(5), copy);
    EXPECT_EQ(copy->bytes[PLAYER_JERSEY], 15);

    char name[PLAYER_NAMEBYTES + 1];
    ROSTER_playername(ROSTER_getplayer(4), name);
    EXPECT_STREQ(name, "THIRTEENCHARS");

    // The file holds keys 0 to 7, so 8 is the first past it, and 0x7FFF is the highest key without
    // the created bit. 0x8003 names nothing because the created table is not loaded.
    for (uint16_t key : {uint16_t(8), uint16_t(0x7FFF), ROSTER_NOKEY, uint16_t(0x8003)}) {
        SCOPED_TRACE(key);
        const PlayerRecord* none = ROSTER_getplayer(key);
        EXPECT_EQ(none->bytes[PLAYER_JERSEY], PLAYER_NOJERSEY);
        EXPECT_EQ(none->bytes[PLAYER_POSITION], PLAYER_NOPOSITION);
        EXPECT_EQ(none->bytes[PLAYER_NAME], 0);
    }
}

TEST_F(RosterPlayers, DeletedPlayerAlwaysReadsDeleted)
{
    std::vector<uint8_t> deleted(ROSTER_PLAYERBYTES, 0);
    // Eight bytes take in the terminator after the seven letters.
    std::memcpy(deleted.data(), "DELETED", 8);
    deleted[PLAYER_WGT] = 55;
    deleted[PLAYER_HGT] = 72;
    EXPECT_EQ(recordbytes(ROSTER_getplayer(ROSTER_DELETEDKEY)), deleted);

    // The deleted key gets a saved position on purpose: the overlay must not reach this record,
    // through either look-up.
    putedits({ROSTER_DELETEDKEY}, {POS_QB});
    ROSTER_useedits(1, slot);
    ROSTER_usesavedpositions(1);
    EXPECT_EQ(recordbytes(ROSTER_getplayer(ROSTER_DELETEDKEY)), deleted);
    PlayerRecord into;
    ROSTER_getplayerinto(ROSTER_DELETEDKEY, &into);
    EXPECT_EQ(recordbytes(&into), deleted);
}

// Created keys read the created-player table once it is loaded; while the
// edits are loaded the saved position lies over byte 14.
TEST_F(RosterPlayers, CreatedPlayersAndSavedPositions)
{
    devdata::RosterPlayer made{"MADE", 77, POS_LE, 4242};
    putcreated(3, made);
    putedits({1, 0x8003}, {POS_FS | PLAYER_PUNTRETURNER, POS_DT});

    // Not loaded yet: the created key names nothing, the file keeps its byte.
    EXPECT_EQ(ROSTER_getplayer(0x8003)->bytes[PLAYER_JERSEY], PLAYER_NOJERSEY);
    EXPECT_EQ(ROSTER_getplayer(1)->bytes[PLAYER_POSITION], POS_WR);

    ROSTER_useedits(1, slot);
    std::vector<uint8_t> expected = devdata::roster_player(made);
    // Loading the edits brings in the created table but not the positions, so the player is still
    // POS_LE here.
    EXPECT_EQ(recordbytes(ROSTER_getplayer(0x8003)), expected);
    EXPECT_EQ(ROSTER_getplayer(0x8000 | 127)->bytes[PLAYER_JERSEY], 0xFF); // an unused entry
    // 127 is the last entry of the table, and 128 is refused as naming no player.
    EXPECT_EQ(ROSTER_getplayer(0x8000 | 128)->bytes[PLAYER_POSITION], PLAYER_NOPOSITION);

    struct Case {
        uint16_t key;
        uint8_t position; // with saved positions on
    };
    ROSTER_usesavedpositions(1);
    // Key 2 is not in the edits, so it keeps the file's POS_WR even with saved positions on.
    for (Case c : {Case{1, POS_FS | PLAYER_PUNTRETURNER}, Case{0x8003, POS_DT}, Case{2, POS_WR}}) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(ROSTER_getplayer(c.key)->bytes[PLAYER_POSITION], c.position);
        PlayerRecord into;
        ROSTER_getplayerinto(c.key, &into);
        EXPECT_EQ(into.bytes[PLAYER_POSITION], c.position);
        EXPECT_EQ(into.bytes[PLAYER_JERSEY], ROSTER_getplayer(c.key)->bytes[PLAYER_JERSEY]);
    }
    // Saved positions are still switched on, yet dropping the edits alone brings the file's
    // position back.
    ROSTER_useedits(0, slot);
    EXPECT_EQ(ROSTER_getplayer(1)->bytes[PLAYER_POSITION], POS_WR);
}

// ROSTER_getplayerinto writes just two bytes for an empty key, so a reused record keeps its old
// name and other fields; callers must test the jersey or position first.
TEST_F(RosterPlayers, EmptyKeySetsOnlyJerseyAndPosition)
{
    PlayerRecord into;
    std::memset(into.bytes, 0x33, ROSTER_PLAYERBYTES);
    ROSTER_getplayerinto(ROSTER_NOKEY, &into);
    std::vector<uint8_t> expected(ROSTER_PLAYERBYTES, 0x33);
    expected[PLAYER_JERSEY] = PLAYER_NOJERSEY;
    expected[PLAYER_POSITION] = PLAYER_NOPOSITION;
    EXPECT_EQ(recordbytes(&into), expected);
}

} // namespace
