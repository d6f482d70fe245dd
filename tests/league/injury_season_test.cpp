// The season's injury list "SINJ": loading outside data with its repairs,
// the look-ups by player, the weekly step, a game's injuries merged in and
// copied out, and the chunk read back by a reader of its own.
#include "game/injury.h"
#include "game/options.h"
#include "game/playbyplay.h"
#include "game/state.h"
#include "game/team.h"
#include "league/roster.h"
#include "onfield/actor.h"
#include "platform/rand.h"
#include "platform/save.h"
#include "pythonreader.h"
#include "seasonfixture.h"
#include "support/sinj_writer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <vector>

namespace {

using support::SinjEntry;

// Drives the season's injury list through its chunk in the save file: a test builds a chunk with
// the support writer, load() puts it into the save slot and opens the list from it, and the test
// then looks players up, steps a week or merges a game. saved() closes the list again and hands
// back the raw bytes, which entries() splits and same() compares. Look-ups in the open list must
// therefore come before saved(). The list, GAME_teams and GAME_state are globals, so each test
// sets the parts it depends on.
class InjurySeasonTest : public seasontest::SeasonTest {
protected:
    // The keys of the first two league teams are fetched here so that tests can name real players
    // of the loaded roster; a key from no roster would be dropped by the load's repairs.
    void SetUp() override
    {
        SeasonTest::SetUp();
        if (HasFatalFailure()) return;
        FE_saveslot = league;
        ROSTER_getteamplayers(SEAS_leagueteams.ids[0], keys[0]);
        ROSTER_getteamplayers(SEAS_leagueteams.ids[1], keys[1]);
        GAME_state.injurieson = 1;
    }
    // A test that did not call saved() leaves the list open. Saving also closes it, and this must
    // happen while the base fixture's save slot still exists.
    void TearDown() override
    {
        if (INJ_seasonloaded() != 0) INJ_saveseason();
        SeasonTest::TearDown();
    }
    // Writes the chunk and loads it as a season's opening does.
    void load(const std::vector<uint8_t>& chunk)
    {
        // -1 is the save layer's success value here, not an error. A failed ASSERT leaves just
        // this helper, so the calling test would still run on.
        ASSERT_EQ(SAVE_writechunk("SINJ", chunk.data(), league), -1);
        INJ_loadseason();
    }
    // Saves, which also closes the list, then reads the chunk back from the slot. A look-up by
    // player after this call finds INJ_NONE even for a player who was saved.
    std::vector<uint8_t> saved()
    {
        INJ_saveseason();
        std::vector<uint8_t> bytes(INJ_CHUNKSIZE);
        EXPECT_EQ(SAVE_readchunk("SINJ", bytes.data(), league, INJ_CHUNKSIZE), -1);
        return bytes;
    }
    // Decodes the chunk by hand: a little-endian 16-bit count, then four bytes an entry (key low,
    // key high, injury, status). Entry 2 thus starts at 2 + 4 * 2 = 10. The count is taken as it
    // stands, so the bytes must come from a saved list whose count fits the chunk.
    std::vector<SinjEntry> entries(const std::vector<uint8_t>& bytes)
    {
        std::vector<SinjEntry> out;
        for (uint32_t i = 0; i < static_cast<uint32_t>(bytes[0] | bytes[1] << 8); ++i) {
            const uint8_t* at = bytes.data() + 2 + 4 * i;
            out.push_back({static_cast<uint16_t>(at[0] | at[1] << 8), at[2], at[3]});
        }
        return out;
    }
    uint16_t keys[2][ROSTER_SLOTS] = {};
};

// Order counts: the same entries in another order are not the same list, so the tests also pin
// that saving keeps the order of loading.
bool same(const std::vector<SinjEntry>& a, const std::vector<SinjEntry>& b)
{
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].key != b[i].key || a[i].id != b[i].id || a[i].status != b[i].status) return false;
    return true;
}

// Five entries under a header that claims 200. Injury 90, status 0x9F (159) and key 0x7777 (30583)
// each cost their entry its place and are logged. The player k2 appears twice: his first entry
// falls for its status, so the later one with injury 79 is the one kept.
TEST_F(InjurySeasonTest, HostileTableIsRepairedWithReportsAndSavesClean)
{
    const uint16_t k0 = keys[0][0], k1 = keys[0][1], k2 = keys[1][2];
    std::vector<SinjEntry> list = {{k0, 3, 0x42}, {k1, 90, 0x41}, {k2, 20, 0x9F}, {0x7777, 5, 0x60}, {k2, 79, 0x60}};
    load(support::make_sinj(list, 200));
    EXPECT_TRUE(reported("INJ_loadseason - COUNT 200 CUT TO 120"));
    EXPECT_TRUE(mentioned("INJURY 90"));
    EXPECT_TRUE(mentioned("STATUS 159"));
    EXPECT_TRUE(mentioned("PLAYER 30583"));
    EXPECT_EQ(INJ_getseasoninjury(k0, INJFIELD_STATUS), 0x42);
    EXPECT_EQ(INJ_getseasoninjury(k2, INJFIELD_ID), 79);
    EXPECT_EQ(INJ_getseasoninjury(k1, INJFIELD_ID), INJ_NONE);
    std::vector<uint8_t> bytes = saved();
    EXPECT_TRUE(same(entries(bytes), {{k0, 3, 0x42}, {k2, 79, 0x60}}));
    // Two entries survive, so the bytes from 2 + 2 * 4 = 10 on must be zero; nothing of the
    // dropped entries may remain behind the new count.
    EXPECT_TRUE(std::all_of(bytes.begin() + 2 + 8, bytes.end(), [](uint8_t b) { return b == 0; }));
    EXPECT_EQ(INJ_getseasoninjury(k0, INJFIELD_ID), INJ_NONE); // saved and closed
}

// One entry is enough to ask for each field: injury 47 yields body part 1 and group 3, which are
// derived from the injury and not stored in the chunk. Field 9 does not exist and answers
// INJ_NONE, as an unlisted player does.
TEST_F(InjurySeasonTest, SeasonFieldsByPlayer)
{
    const uint16_t key = keys[1][4];
    load(support::make_sinj({{key, 47, 0x45}}));
    struct Case {
        int32_t field;
        int32_t value;
    } cases[] = {{INJFIELD_BODYPART, 1},  {INJFIELD_ID, 47},   {INJFIELD_KEY, key},
                 {INJFIELD_STATUS, 0x45}, {INJFIELD_GROUP, 3}, {9, INJ_NONE}};
    for (const Case& c : cases)
        EXPECT_EQ(INJ_getseasoninjury(key, c.field), c.value) << c.field;
    EXPECT_STREQ(INJ_injuryname(INJ_getseasoninjury(key, INJFIELD_NAME)), "ARM FRACTURE");
}

// A team with six injured players: every week-long injury of the league
// counts down in the list itself, whatever a game could hold of it.
TEST_F(InjurySeasonTest, WeeklyStepCountsDownTheWholeList)
{
    // Status 0x41 reaches its end and leaves the list, 0x43 becomes 0x42, 0x4A becomes 0x49 and
    // 0x42 becomes 0x41. 0x60 does not count down, and the 0x21 entry is dropped with the week.
    // Four of the seven entries remain, in their old order.
    std::vector<SinjEntry> list;
    const uint8_t statuses[6] = {0x41, 0x43, 0x60, 0x40 + 10, 0x42, 0x21};
    for (uint32_t i = 0; i < 6; ++i)
        list.push_back({keys[0][i], static_cast<uint8_t>(30 + i), statuses[i]});
    list.push_back({keys[1][0], 16, INJ_HURT}); // decided: a group-1 length is quarters, dropped
    load(support::make_sinj(list));
    INJ_advanceweek();
    EXPECT_TRUE(same(entries(saved()),
                     {{keys[0][1], 31, 0x42}, {keys[0][2], 32, 0x60}, {keys[0][3], 33, 0x49}, {keys[0][4], 34, 0x41}}));
}

// Side 0 has six listed players but a game side takes four, injuries 40 to 43. After the merge the
// list holds 6 + 1 = 7 entries: the four copies are not added twice, the two players left out of
// the game are kept, and of side 1's two injuries one is new to the list.
TEST_F(InjurySeasonTest, GameCopiesFourPerSideAndMergesItsNewInjuries)
{
    std::vector<SinjEntry> list;
    for (uint32_t i = 0; i < 6; ++i)
        list.push_back({keys[0][i], static_cast<uint8_t>(40 + i), 0x45});
    load(support::make_sinj(list));
    // The season finds a side's players by its team, so both sides must carry their team ids
    // before the injuries are copied.
    GAME_teams[0].info[0] = static_cast<uint8_t>(SEAS_leagueteams.ids[0]);
    GAME_teams[1].info[0] = static_cast<uint8_t>(SEAS_leagueteams.ids[1]);
    std::memcpy(GAME_teams[1].keys, keys[1], sizeof keys[1]);
    INJ_loadgameinjuries();
    for (int32_t n = 0; n < 4; ++n)
        EXPECT_EQ(GAME_teams[0].injuries[4 * n + 2], 40 + n) << n;
    EXPECT_EQ(GAME_teams[1].injuries[0] | GAME_teams[1].injuries[1] << 8, INJ_FREEKEY);
    // Side 1 gets a season-long and a day-to-day injury in the game.
    const uint16_t hurt = keys[1][7], bruised = keys[1][8];
    // A game entry has the chunk's layout: key low, key high, injury, status. The second one
    // therefore starts at byte 4.
    GAME_teams[1].injuries[0] = static_cast<uint8_t>(hurt);
    GAME_teams[1].injuries[1] = static_cast<uint8_t>(hurt >> 8);
    GAME_teams[1].injuries[2] = 75;
    GAME_teams[1].injuries[3] = INJ_HURT;
    GAME_teams[1].injuries[4] = static_cast<uint8_t>(bruised);
    GAME_teams[1].injuries[5] = static_cast<uint8_t>(bruised >> 8);
    GAME_teams[1].injuries[6] = 3;
    GAME_teams[1].injuries[7] = 0x22;
    INJ_mergegameinjuries();
    std::vector<SinjEntry> merged = entries(saved());
    ASSERT_EQ(merged.size(), 7u);
    // The INJ_HURT status is settled during the merge and becomes INJ_SEASON for injury 75. The
    // entry with status 0x22 does not reach the season's list.
    EXPECT_TRUE(same({merged.back()}, {{hurt, 75, INJ_SEASON}}));
}

TEST_F(InjurySeasonTest, HundredTwentyFirstIsRefusedAndTheChunkKept)
{
    std::vector<uint16_t> players;
    // The size is tested once a team, so the last team may carry the list well past the limit; one
    // player beyond INJ_SEASONMAX is what the test needs.
    for (uint32_t t = 0; t < SEAS_leagueteams.count && players.size() <= INJ_SEASONMAX; ++t) {
        uint16_t team[ROSTER_SLOTS] = {};
        ROSTER_getteamplayers(SEAS_leagueteams.ids[t], team);
        for (uint16_t key : team)
            if (key != ROSTER_NOKEY) players.push_back(key);
    }
    ASSERT_GT(players.size(), INJ_SEASONMAX);
    std::vector<SinjEntry> list;
    for (uint32_t i = 0; i < INJ_SEASONMAX; ++i)
        list.push_back({players[i], 40, 0x45});
    load(support::make_sinj(list));
    // Drops the messages logged so far, so that the LIST FULL report below can come from nothing
    // but the merge.
    forgetlogs();
    const uint16_t extra = players[INJ_SEASONMAX];
    // Wipes the injury entries of both sides to 0xFF bytes, which leaves the extra player below as
    // the one injury the game has to merge.
    for (InGameTeam& team : GAME_teams)
        std::fill(std::begin(team.injuries), std::end(team.injuries), uint8_t{0xFF});
    GAME_teams[0].injuries[0] = static_cast<uint8_t>(extra);
    GAME_teams[0].injuries[1] = static_cast<uint8_t>(extra >> 8);
    GAME_teams[0].injuries[2] = 50;
    GAME_teams[0].injuries[3] = INJ_SEASON;
    INJ_mergegameinjuries();
    EXPECT_TRUE(reported("INJ_season - LIST FULL"));
    EXPECT_EQ(INJ_getseasoninjury(extra, INJFIELD_ID), INJ_NONE);
    EXPECT_TRUE(same(entries(saved()), list));
}

// Loading and saving could share one mistake and still agree with each other. The Python script
// decodes the saved bytes on its own, so the layout itself is checked.
TEST_F(InjurySeasonTest, ChunkReadsBackThroughItsOwnReader)
{
    std::vector<SinjEntry> list = {{keys[0][0], 1, 0x41}, {keys[1][3], 79, 0x60}, {keys[0][9], 33, 0x21}};
    load(support::make_sinj(list));
    std::vector<uint8_t> bytes = saved();
    const std::filesystem::path file = dir / "sinj.bin";
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before the script opens it.
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    leaguetest::Lines lines = leaguetest::readwithpython("sinj.py", file);
    EXPECT_EQ(lines["count all"], std::vector<long>{3});
    EXPECT_EQ(lines["tail zero"], std::vector<long>{1});
    for (size_t i = 0; i < list.size(); ++i)
        EXPECT_EQ(lines["entry " + std::to_string(i)], (std::vector<long>{list[i].key, list[i].id, list[i].status}));
}

} // namespace

namespace {

// The commentary's note on a player carrying weeks of an injury: only such a
// player draws its chance, he is noted once a game (a new game's set-up
// forgets it), and an exhibition with the commentary off notes nobody.
TEST_F(InjurySeasonTest, InjuryNoteOnlyForWeeksOfAPastInjuryOncePerGame)
{
    load(support::make_sinj({{keys[0][3], 40, INJ_WEEKS + 2}, {keys[0][4], 5, INJ_QUARTERS + 1}}));
    GAME_teams[0].info[0] = static_cast<uint8_t>(SEAS_leagueteams.ids[0]);
    std::memcpy(GAME_teams[0].keys, keys[0], sizeof keys[0]);
    ActorRecord players[3] = {};
    for (uint16_t slot = 0; slot < 3; ++slot) {
        // Field places 0 to 2 stand for roster slots 3 to 5: the player with weeks left, the one
        // with quarters left and a healthy one. MSG_injurynoted is asked by roster slot, the
        // actors carry the field place.
        GAME_teams[0].fieldroster[slot] = static_cast<uint16_t>(3 + slot);
        players[slot].team = 0;
        players[slot].slot = static_cast<uint8_t>(slot);
    }
    struct Case {
        int16_t kind;
        uint8_t commentary;
        bool noted;
    } cases[] = {{GAMEKIND_SEASON, 0, true}, {0, 1, true}, {0, 0, false}};
    // Each round reloads the game's injuries, which forgets the note. The third case follows a
    // noted one, so it would fail if the note outlived the reload.
    for (const Case& c : cases) {
        INJ_loadgameinjuries();
        GAME_state.kind = c.kind;
        GAME_options.commentary = c.commentary;
        RAND_setseed(77);
        int32_t calls = 0;
        // The note depends on a random draw, hence up to 40 tries from a fixed seed. Where no note
        // is due, the loop runs through all 40.
        for (; calls < 40 && MSG_injurynoted(0, 3) == 0; ++calls)
            MSG_injurynote(&players[0]);
        EXPECT_EQ(MSG_injurynoted(0, 3) != 0, c.noted) << c.kind << " " << int(c.commentary);
        // Nobody else draws: the quarter-long entry and the healthy player.
        const uint32_t before = RAND_getseed();
        // An unchanged seed proves that no random number was drawn, which is stricter than seeing
        // that no note was made.
        for (int32_t i = 0; i < 10; ++i) {
            MSG_injurynote(&players[1]);
            MSG_injurynote(&players[2]);
        }
        EXPECT_EQ(RAND_getseed(), before);
        EXPECT_EQ(MSG_injurynoted(0, 4) + MSG_injurynoted(0, 5), 0);
        // Noted, he draws no more.
        if (c.noted) {
            MSG_injurynote(&players[0]);
            EXPECT_EQ(RAND_getseed(), before);
        }
    }
    INJ_loadgameinjuries();
    EXPECT_EQ(MSG_injurynoted(0, 3), 0);
}

} // namespace
