// The roster merge: a season saved with an older roster file carried over to
// the newer one, each player keeping his season record by his identity; the
// question, its NO, equal dates, and a refusal.
#include "devdata/demoset.h"
#include "league/rostereditsint.h"
#include "statfixture.h"

namespace {

using rostertest::RosterTest;

constexpr uint32_t OLD = 100, NEW = 200;

devdata::RosterPlayer player(uint16_t identity, uint8_t position)
{
    return {"ID" + std::to_string(identity), static_cast<uint8_t>(identity % 90 + 1), position, identity};
}

// Team A: 500-503, team B: 504-506; free agents 507 and 508; 509 on no team.
devdata::RosterArchive older()
{
    devdata::RosterArchive a;
    a.date = OLD;
    const uint8_t positions[] = {POS_QB, POS_HB, POS_WR, POS_K, POS_LE, POS_DT, POS_FS, POS_C, POS_P, POS_TE};
    for (uint16_t i = 0; i < 10; i++)
        a.players.push_back(player(static_cast<uint16_t>(500 + i), positions[i]));
    a.teams.push_back({"OLD A", 0, 0, {0, 1, 2, 3}});
    a.teams.push_back({"OLD B", 0, 1, {4, 5, 6}});
    a.freeagents = 2;
    a.firstfreeagent = 7;
    return a;
}

// The same league a season later, its records in another order: 503 (the
// kicker) moved from A to B, 505 and 506 left, 599 is new; the two free
// agents changed places in the file.
devdata::RosterArchive newer()
{
    devdata::RosterArchive a;
    a.date = NEW;
    a.players = {player(501, POS_HB), player(500, POS_QB), player(502, POS_WR),
                 player(504, POS_LE), player(505, POS_DT), player(503, POS_K),
                 player(599, POS_SS), player(508, POS_P),  player(507, POS_C)};
    a.teams.push_back({"NEW A", 0, 0, {1, 0, 2}});
    a.teams.push_back({"NEW B", 0, 1, {3, 5, 6}});
    a.freeagents = 2;
    a.firstfreeagent = 7;
    return a;
}

class RosterMerge : public RosterTest {
protected:
    void SetUp() override
    {
        RosterTest::SetUp();
        if (HasFatalFailure()) return;
        put("rostdata.dat", older());
        put("rost0200.dat", newer(), true);
        setdate(NEW);
        ASSERT_EQ(ROSTER_open(), 1);
        SEAS_leagueteams = {2, {0, 1}};
        season = SAVE_createimage(&SAVE_seasonlayout);
        ASSERT_GE(season, 0);
        // The season as saved with the older file: its rows, free agents and
        // position bytes, no created player, and every record tagged.
        uint8_t date[4] = {OLD, 0, 0, 0};
        ASSERT_EQ(SAVE_writechunk("DATE", date, season), -1);
        std::vector<uint8_t> edits(ROSTER_EDITBYTES);
        ROSTER_clearedits(edits.data());
        const uint16_t rows[2][4] = {{0, 1, 2, 3}, {4, 5, 6, ROSTER_NOKEY}};
        devdata::RosterArchive file = older();
        for (uint32_t row = 0; row < 2; row++)
            for (uint32_t slot = 0; slot < 4 && rows[row][slot] != ROSTER_NOKEY; slot++) {
                ROSTER_seteditkey(edits.data(), row * 55 + slot, rows[row][slot]);
                edits[EDITS_POSITIONS + row * 55 + slot] = file.players[rows[row][slot]].position;
            }
        edits[EDITS_POSITIONS + 3] = POS_P; // the kicker was made a punter
        BYTES_putle16(&edits[EDITS_FREEAGENTS], 7);
        BYTES_putle16(&edits[EDITS_FREEAGENTS + 2], 8);
        ASSERT_EQ(SAVE_writechunk("ROST", edits.data(), season), -1);
        std::vector<uint8_t> created(ROSTER_CREATEDBYTES, 0xFF);
        ASSERT_EQ(SAVE_writechunk("CREA", created.data(), season), -1);
        uint8_t* stat = SAVE_chunkdata("STAT", season);
        for (uint32_t r = 0; r < STAT_PLAYERRECORDS; r++)
            BYTES_putle16(stat + 28 * r + 20, static_cast<uint16_t>(r + 1));
        SAVE_sealchunk("STAT", season);
        before = std::vector<uint8_t>(SAVE_chunkdata("ROST", season), SAVE_chunkdata("ROST", season) + 5208);
        forgetlogs();
    }
    void TearDown() override
    {
        SEAS_leagueteams = {};
        RosterTest::TearDown();
    }

    uint16_t key(uint32_t at) const { return ROSTER_editkey(SAVE_chunkdata("ROST", season), at); }
    uint8_t position(uint32_t at) const { return SAVE_chunkdata("ROST", season)[EDITS_POSITIONS + at]; }
    uint16_t freeagent(uint32_t i) const
    {
        return BYTES_le16(SAVE_chunkdata("ROST", season) + EDITS_FREEAGENTS + 2 * i);
    }
    // A record's tag (its number + 1), 0 once reset.
    uint16_t tag(uint32_t record) const { return BYTES_le16(SAVE_chunkdata("STAT", season) + 28 * record + 20); }
    uint16_t kind(uint32_t record) const { return BYTES_le16(SAVE_chunkdata("STAT", season) + 28 * record); }
    uint32_t seasondate() const { return BYTES_le32(SAVE_chunkdata("DATE", season)); }
    bool untouched() const
    {
        return std::vector<uint8_t>(SAVE_chunkdata("ROST", season), SAVE_chunkdata("ROST", season) + 5208) == before &&
               tag(3) == 4 && tag(56) == 57 && seasondate() == OLD;
    }

    int16_t season = -1;
    std::vector<uint8_t> before;
};

TEST_F(RosterMerge, PlayersKeepTheirRecordsInTheNewerFile)
{
    ASSERT_EQ(ROSTER_mergerosters(season, 0), 1);
    EXPECT_TRUE(HOST_msgboxtaken().empty()) << "no question without ask";
    // The new rows in league order.
    const uint16_t rows[2][4] = {{1, 0, 2, ROSTER_NOKEY}, {3, 5, 6, ROSTER_NOKEY}};
    for (uint32_t row = 0; row < 2; row++)
        for (uint32_t slot = 0; slot < 4; slot++)
            EXPECT_EQ(key(row * 55 + slot), rows[row][slot]) << row << " " << slot;
    // The players who stayed keep their records; the kicker who moved to B
    // keeps his, with the position the save gave him.
    EXPECT_EQ(tag(0), 1);
    EXPECT_EQ(tag(2), 3);
    EXPECT_EQ(tag(55), 56);
    EXPECT_EQ(tag(56), 4) << "his season record went with him";
    EXPECT_EQ(position(56), POS_P);
    // A new player starts from a reset record; a slot whose player left is reset.
    EXPECT_EQ(tag(57), 0);
    EXPECT_EQ(kind(57), 2) << "the new safety's kind";
    EXPECT_EQ(position(57), POS_SS);
    EXPECT_EQ(tag(3), 0);
    EXPECT_EQ(position(3), PLAYER_NOPOSITION);
    // The free agents are named in the newer file.
    EXPECT_EQ(freeagent(0), 8);
    EXPECT_EQ(freeagent(1), 7);
    EXPECT_EQ(freeagent(2), ROSTER_NOKEY);
    EXPECT_EQ(ROSTER_checkedits(SAVE_chunkdata("ROST", season), 9), nullptr);
    // The newer file is open again and its date is the save's.
    EXPECT_EQ(ROSTER_currentdate(), NEW);
    EXPECT_EQ(seasondate(), NEW);
    EXPECT_EQ(ROSTER_mergerosters(season, 1), 0) << "the same date: nothing more to do";
}

TEST_F(RosterMerge, TheQuestionDecides)
{
    // NO (the host's answer when none is scripted): the save stays on its own file.
    EXPECT_EQ(ROSTER_mergerosters(season, 1), 0);
    std::vector<std::string> asked = HOST_msgboxtaken();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_NE(asked[0].find("NEWER ROSTER FOUND\nUPDATE TO NEW ROSTER?"), std::string::npos) << asked[0];
    EXPECT_EQ(ROSTER_currentdate(), OLD);
    EXPECT_TRUE(untouched());

    ROSTER_selectbydate(ROSTER_NEWESTSLOT, 0);
    HOST_msgboxscript({HOST_IDYES});
    EXPECT_EQ(ROSTER_mergerosters(season, 1), 1);
    EXPECT_EQ(HOST_msgboxtaken().size(), 1u);
    EXPECT_EQ(seasondate(), NEW);
    EXPECT_EQ(tag(56), 4);
}

TEST_F(RosterMerge, EqualDatesShowNoBoxAndChangeNothing)
{
    uint8_t date[4] = {NEW, 0, 0, 0};
    ASSERT_EQ(SAVE_writechunk("DATE", date, season), -1);
    EXPECT_EQ(ROSTER_mergerosters(season, 1), 0);
    EXPECT_TRUE(HOST_msgboxtaken().empty());
    EXPECT_EQ(std::vector<uint8_t>(SAVE_chunkdata("ROST", season), SAVE_chunkdata("ROST", season) + 5208), before);
    EXPECT_EQ(ROSTER_currentdate(), NEW);
}

// Rows the newer file cannot give (a listed team it does not have) refuse
// the merge with a report; the save stays on its own file.
TEST_F(RosterMerge, NewerRowsThatFailTheChecksAreRefused)
{
    SEAS_leagueteams = {3, {0, 1, 7}};
    EXPECT_EQ(ROSTER_mergerosters(season, 0), 0);
    EXPECT_TRUE(mentioned("NOT MERGED"));
    EXPECT_EQ(ROSTER_currentdate(), OLD);
    EXPECT_TRUE(untouched());
}

// The demo set's two roster files: a season saved with the older one is
// carried over to the newer; the moved players keep their records, the
// slots of the veterans who left start again.
TEST_F(RosterTest, TheDemoSetsOlderSeasonMergesIntoItsNewerFile)
{
    put("rostdata.dat", devdata::demo_roster(), true);
    put(devdata::DEMO_OLDROSTER, devdata::demo_oldroster(), true);
    setdate(devdata::DEMO_ROSTERDATE);
    ASSERT_EQ(ROSTER_open(), 1);
    SEAS_leagueteams.count = 30;
    for (uint16_t t = 0; t < 30; t++)
        SEAS_leagueteams.ids[t] = t;
    int16_t season = SAVE_createimage(&SAVE_seasonlayout);
    ASSERT_GE(season, 0);
    uint8_t date[4];
    BYTES_putle32(date, devdata::DEMO_OLDROSTERDATE);
    ASSERT_EQ(SAVE_writechunk("DATE", date, season), -1);
    // The season's edits as the older file gives them.
    ASSERT_EQ(ROSTER_selectbydate(season, 0), 1);
    ROSTER_initedits(season, EDITS_SEASON);
    ROSTER_usesavedpositions(0);
    ASSERT_EQ(ROSTER_selectbydate(ROSTER_NEWESTSLOT, 0), 1);
    uint8_t* stat = SAVE_chunkdata("STAT", season);
    for (uint32_t r = 0; r < STAT_PLAYERRECORDS; r++)
        BYTES_putle16(stat + 28 * r + 20, static_cast<uint16_t>(r + 1));
    SAVE_sealchunk("STAT", season);

    ASSERT_EQ(ROSTER_mergerosters(season, 0), 1);
    auto tag = [&](uint32_t record) { return BYTES_le16(SAVE_chunkdata("STAT", season) + 28 * record + 20); };
    uint32_t kept = 0;
    for (uint32_t team = 0; team < 30; team++)
        for (uint32_t slot = 0; slot < 45; slot++)
            kept += tag(team * 55 + slot) == team * 55 + slot + 1;
    for (const devdata::DemoMove& move : devdata::DEMO_MOVES) {
        EXPECT_EQ(tag(move.to * 55 + move.slot), move.from * 55 + move.slot + 1);
        EXPECT_EQ(tag(move.from * 55 + move.slot), move.to * 55 + move.slot + 1);
    }
    for (const devdata::DemoChange& change : devdata::DEMO_CHANGES)
        EXPECT_EQ(tag(change.team * 55 + change.slot), 0);
    EXPECT_EQ(kept, 30 * 45 - 2 * std::size(devdata::DEMO_MOVES) - std::size(devdata::DEMO_CHANGES));
    EXPECT_EQ(BYTES_le32(SAVE_chunkdata("DATE", season)), devdata::DEMO_ROSTERDATE);
    SEAS_leagueteams = {};
}

} // namespace
