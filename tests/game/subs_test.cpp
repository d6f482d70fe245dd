// The substitutions on a league team of the demo roster: which positions
// fill a slot, a global swap in every formation with the depth numbers, the
// same swap on both sides in practice, a swap refused for an injury, one
// formation's slot replaced, the reset asked and answered, and AUTO and
// MANUAL as the lineup source.
#include "devdata/demoset.h"
#include "game/injuryint.h"
#include "game/lineup.h"
#include "game/pause.h"
#include "game/state.h"
#include "game/subs.h"
#include "game/team.h"
#include "host/window.h"
#include "league/roster.h"
#include "league/rosterfixture.h"
#include "plays/playbook.h"
#include "support/books.h"
#include "support/data_drive.h"
#include "support/heap_fixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// Position numbers. LINEUP_positionfits also takes them as slot codes, so the same constant stands
// in either column of the table below.
constexpr int32_t QB = 0, TE = 4, LT = 5, WR = 3, LE = 10, LCB = 17, SS = 20, K = 21, P = 22;

TEST(SubsFit, EachSlotCodeTakesItsPositions)
{
    struct Case {
        int32_t slot, position, fits;
    };
    // Fitting is not symmetric: a TE slot takes an LCB, yet an LCB slot refuses a TE. Codes 23,
    // 24, 26 and 27 each accept several positions, while 25, 28 and -1 refuse even a QB. Position
    // 63, the largest a six-bit field can hold, fits nowhere.
    const Case cases[] = {
        {QB, QB, 1}, {QB, 1, 0},  {TE, SS, 1},  {TE, LCB, 1}, {TE, QB, 1},  {TE, LT, 0}, {WR, 2, 1},  {LT, 9, 1},
        {LT, LE, 0}, {LE, 16, 1}, {LE, LCB, 0}, {LCB, WR, 1}, {LCB, TE, 0}, {K, K, 1},   {K, P, 1},   {K, QB, 0},
        {P, WR, 0},  {23, LE, 1}, {23, QB, 0},  {24, SS, 1},  {24, TE, 0},  {26, QB, 1}, {26, P, 1},  {26, LCB, 1},
        {26, LE, 0}, {27, LE, 1}, {27, SS, 1},  {27, K, 0},   {25, QB, 0},  {28, QB, 0}, {-1, QB, 0}, {QB, 63, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LINEUP_positionfits(c.slot, c.position), c.fits) << "slot " << c.slot << " position " << c.position;
}

// Both sides from the demo roster with their built-in depth charts.
class Subs : public rostertest::RosterTest {
protected:
    void SetUp() override
    {
        RosterTest::SetUp();
        // A fatal assertion in the base SetUp only leaves that function, so this one has to stop
        // by itself.
        if (HasFatalFailure()) return;
        put("rostdata.dat", devdata::demo_roster());
        // The whole game state is kept here, before the first change to it, so a test may set
        // practiceflag or lineupsource and leave nothing behind for the next.
        state = GAME_state;
        GAME_state.saveslot = static_cast<int16_t>(slot);
        GAME_state.fatigueon = 0;
        // Books left active by an earlier test go before load builds the charts.
        if (PLAY_booksactive() != 0) PLAY_freebooks();
        load(19, 3);
        HOST_msgboxscript({});
        // Taking the boxes empties the record, so a test that counts boxes counts only its own.
        HOST_msgboxtaken();
    }
    void TearDown() override
    {
        HOST_msgboxscript({});
        GAME_state = state;
        GAME_teams[0] = GAME_teams[1] = InGameTeam{};
        RosterTest::TearDown();
    }
    static void load(uint32_t home, uint32_t away)
    {
        LINEUP_loadgameteams(static_cast<int32_t>(home), static_cast<int32_t>(away), 1);
        for (int32_t side = 0; side < 2; ++side) {
            // Every injury entry is freed before the depth charts are built, so both sides start
            // with nobody injured and a test that wants an injury enters it itself.
            for (uint32_t n = 0; n < INJ_PERSIDE; ++n)
                INJ_setgameentry(side, static_cast<int32_t>(n), {INJ_FREEKEY, 0, 0});
            LINEUP_builddepthcharts(side);
        }
    }
    // The side's two first players of a position in depth order.
    static std::pair<int32_t, int32_t> firsttwo(int32_t side, int32_t position)
    {
        int32_t list[SUBS_ROSTER];
        const int32_t n = SUBS_depthlist(side, position, list);
        // This is EXPECT, not ASSERT, because a fatal assertion needs a function returning void.
        // With one player in the list, the second of the pair is -1.
        EXPECT_GE(n, 2);
        return {list[0], n > 1 ? list[1] : -1};
    }
    GameState state;
};

TEST_F(Subs, AGlobalSwapExchangesBothPlayersInEveryFormationAndTheirDepth)
{
    const auto [starter, backup] = firsttwo(0, QB);
    // A copy, while after below is a reference to the live team; the comparison depends on that
    // difference.
    const InGameTeam before = GAME_teams[0];
    ASSERT_EQ(SUBS_swapglobal(0, 0, starter, backup), 1);
    const InGameTeam& after = GAME_teams[0];
    int32_t moved = 0;
    for (int32_t f = 0; f < after.formations[0]; ++f)
        for (int32_t slot = 0; slot < 11; ++slot) {
            // A chart row is 22 bytes: the position codes of its 11 slots, then the roster index
            // of the player in each. Slot 3's player is therefore byte 14.
            const int32_t was = before.offencecharts[f][11 + slot], now = after.offencecharts[f][11 + slot];
            // The exchange runs both ways. With starter 4 and backup 12, a slot holding 4 must now
            // hold 12, one holding 12 must hold 4, and one holding 7 keeps it.
            const int32_t expected = was == starter ? backup : was == backup ? starter : was;
            EXPECT_EQ(now, expected) << "row " << f << " slot " << slot;
            moved += was != now;
        }
    // Without this the loop would also pass if neither player stood in any formation and nothing
    // had changed.
    EXPECT_GT(moved, 0);
    EXPECT_EQ(std::memcmp(before.defencecharts, after.defencecharts, sizeof before.defencecharts), 0);
    EXPECT_EQ(after.depthrank[starter], before.depthrank[backup]);
    EXPECT_EQ(after.depthrank[backup], before.depthrank[starter]);
    EXPECT_EQ(firsttwo(0, QB), std::make_pair(backup, starter)) << "the depth list follows";
}

TEST_F(Subs, PracticeSwapsBothSides)
{
    // The same team on both sides makes one roster index mean the same player on each, so the pair
    // read from side 0 can be looked up on side 1.
    load(19, 19);
    GAME_state.practiceflag = 1;
    const auto [starter, backup] = firsttwo(0, QB);
    // The starter's slot on side 1 has to be found before the swap, since afterwards the backup
    // stands there.
    const int32_t slot = LINEUP_slotofplayer(1, starter, 0, 0);
    ASSERT_GE(slot, 0);
    ASSERT_EQ(SUBS_swapglobal(0, 0, starter, backup), 1);
    EXPECT_EQ(LINEUP_slotplayer(1, 0, 0, slot), backup);
    EXPECT_EQ(firsttwo(1, QB), std::make_pair(backup, starter));
}

TEST_F(Subs, AnInjuredPlayerIsNotSwapped)
{
    const auto [starter, backup] = firsttwo(0, QB);
    // The entry names the player by his key, not by his roster index. Injuring the backup shows
    // that the check covers the incoming player too.
    INJ_setgameentry(0, 0, {GAME_teams[0].keys[backup], 3, INJ_QUARTERS + 2});
    const InGameTeam before = GAME_teams[0];
    HOST_msgboxscript({HOST_IDOK});
    EXPECT_EQ(SUBS_swapglobal(0, 0, starter, backup), 0);
    // The refusal must come before anything is written: charts and depth ranks are compared along
    // with the rest of the team.
    EXPECT_EQ(std::memcmp(&before, &GAME_teams[0], sizeof before), 0);
    const std::vector<std::string> shown = HOST_msgboxtaken();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NE(shown[0].find("INJURED PLAYERS CANNOT BE SWAPPED."), std::string::npos);
}

TEST_F(Subs, AFormationReplacementChangesThatFormationOnly)
{
    // Row 0's tight end slot (slot 5) and who may take it.
    ASSERT_EQ(LINEUP_slotposition(0, 0, 0, 5), TE);
    int32_t candidates[SUBS_ROSTER];
    const int32_t n = SUBS_candidates(0, 0, 0, 5, candidates);
    ASSERT_GT(n, 0);
    for (int32_t i = 0; i < n; ++i) {
        const int32_t p = candidates[i];
        EXPECT_EQ(LINEUP_slotofplayer(0, p, 0, 0), -1) << "already in the formation";
        // The low six bits of the player's position value are the position number; the mask drops
        // the bits above them before the fit is checked.
        EXPECT_EQ(LINEUP_positionfits(TE, LINEUP_playerposition(0, p) & 0x3F), 1);
    }
    const InGameTeam before = GAME_teams[0];
    SUBS_replaceslot(0, 0, 0, 5, candidates[0]);
    EXPECT_EQ(LINEUP_slotplayer(0, 0, 0, 5), candidates[0]);
    const InGameTeam& after = GAME_teams[0];
    // Row 0 is the one that changed, so the comparison starts at row 1 and runs one row, 22 bytes,
    // short of the whole array.
    EXPECT_EQ(std::memcmp(before.offencecharts[1], after.offencecharts[1], sizeof before.offencecharts - 22), 0);
    EXPECT_EQ(std::memcmp(before.defencecharts, after.defencecharts, sizeof before.defencecharts), 0);
    // Unlike a global swap, replacing one slot leaves the depth order alone.
    EXPECT_EQ(std::memcmp(before.depthrank, after.depthrank, sizeof before.depthrank), 0);
}

TEST_F(Subs, NobodyFitsGivesNoCandidate)
{
    // Every kicker and punter already stands in the row.
    GAME_teams[0].offencecharts[0][5] = K;
    // With its code set to K, slot 5 asks for kickers and punters, as both fit a K slot. This
    // first list is who would be offered while they are still out of the row.
    int32_t kickers[SUBS_ROSTER];
    const int32_t n = SUBS_candidates(0, 0, 0, 5, kickers);
    // The players go into slots 0 to 4, clear of slot 5 itself. The modulo keeps the writes there,
    // so the setup works for up to five candidates; a sixth would overwrite the first.
    for (int32_t i = 0; i < n; ++i)
        GAME_teams[0].offencecharts[0][11 + (i % 5)] = static_cast<uint8_t>(kickers[i]);
    int32_t none[SUBS_ROSTER];
    EXPECT_EQ(SUBS_candidates(0, 0, 0, 5, none), 0);
}

TEST_F(Subs, ResetAsksAndOnlyYesRebuilds)
{
    const auto [starter, backup] = firsttwo(0, QB);
    // Taken before the swap, this is what a confirmed reset has to bring back; swapped below is
    // what a refused one has to leave.
    const InGameTeam fresh = GAME_teams[0];
    ASSERT_EQ(SUBS_swapglobal(0, 0, starter, backup), 1);
    const InGameTeam swapped = GAME_teams[0];
    HOST_msgboxscript({HOST_IDNO});
    EXPECT_EQ(SUBS_resetall(0), 0);
    EXPECT_EQ(std::memcmp(&swapped, &GAME_teams[0], sizeof swapped), 0);
    std::vector<std::string> shown = HOST_msgboxtaken();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NE(shown[0].find("RESET ALL SUBSTITUTIONS?"), std::string::npos);
    HOST_msgboxscript({HOST_IDYES});
    EXPECT_EQ(SUBS_resetall(0), 1);
    // The first box was already taken above, so one here means the second reset asked exactly
    // once.
    EXPECT_EQ(HOST_msgboxtaken().size(), 1u);
    EXPECT_EQ(std::memcmp(fresh.offencecharts, GAME_teams[0].offencecharts, sizeof fresh.offencecharts), 0);
    EXPECT_EQ(std::memcmp(fresh.depthrank, GAME_teams[0].depthrank, sizeof fresh.depthrank), 0);
}

// The lists' fatigue column: one of ten bars by fatigue / 5 in a game (the
// last for 45 and beyond), none in the front end, none for no player.
TEST_F(Subs, TheFatigueBarIsFatigueOverFiveInAGameAndNoneInTheFrontEnd)
{
    // PAUSE_state is not part of the state the fixture restores, so the test puts it back itself.
    const PauseState kept = PAUSE_state;
    struct Case {
        uint8_t menuup;
        int32_t slot, fatigue, bar;
    };
    // Division rounds down: 24 gives bar 4 and 44 gives bar 8. From 45 on the bar stays at 9, so
    // 120 gives 9 and not 24. Roster index 54 still has a bar, while 55 and -1 give none, and
    // neither does a menuup of 0.
    const Case cases[] = {{1, 0, 0, 0},   {1, 1, 4, 0},   {1, 2, 5, 1},   {1, 3, 24, 4},  {1, 4, 44, 8},
                          {1, 5, 45, 9},  {1, 6, 49, 9},  {1, 7, 120, 9}, {1, 54, 30, 6}, {0, 8, 30, -1},
                          {1, -1, 0, -1}, {1, 55, 0, -1}, {0, 0, 0, -1}};
    for (const Case& c : cases) {
        PAUSE_state.menuup = c.menuup;
        // The slots outside the roster are there to be asked about, not written to.
        if (c.slot >= 0 && c.slot < SUBS_ROSTER) GAME_teams[1].game[c.slot].fatigue = static_cast<uint8_t>(c.fatigue);
        EXPECT_EQ(SUBS_fatiguebar(1, c.slot), c.bar)
            << "slot " << c.slot << " fatigue " << c.fatigue << " menu " << int(c.menuup);
        // The text starts as "x", so an empty string afterwards proves that the call wrote the
        // terminator.
        char text[16] = "x";
        SUBS_playercolumn(1, c.slot, 2, text, sizeof text);
        EXPECT_STREQ(text, "") << "the bar is a picture, the column has no text";
    }
    PAUSE_state = kept;
}

TEST_F(Subs, AutoAndManualSwitchTheLineupSource)
{
    GAME_state.lineupsource[0] = GAME_state.lineupsource[1] = 1;
    SUBS_setmanual(0);
    EXPECT_EQ(SUBS_isauto(0), 0);
    EXPECT_EQ(SUBS_isauto(1), 1) << "the other side keeps its own";
    const auto [starter, backup] = firsttwo(0, QB);
    ASSERT_EQ(SUBS_swapglobal(0, 0, starter, backup), 1);
    // Choosing MANUAL a second time must not rebuild the charts, or the swap just made would be
    // lost.
    SUBS_setmanual(0);
    EXPECT_EQ(firsttwo(0, QB), std::make_pair(backup, starter)) << "MANUAL again keeps the changes";
    SUBS_setauto(0);
    EXPECT_EQ(SUBS_isauto(0), 1);
    EXPECT_EQ(firsttwo(0, QB), std::make_pair(starter, backup)) << "AUTO rebuilds the charts";
}

// The formation groups of a side's books.
class SubsBooks : public ::testing::Test {
protected:
    void SetUp() override
    {
        support::heap_start(16 << 20, 4096);
        drive = std::make_unique<support::DataDrive>();
    }
    void TearDown() override
    {
        // The reverse of the setup: the books go first, while the drive and the heap are still
        // there.
        support::books_release();
        drive.reset();
        support::heap_stop(true);
    }
    static support::PlaybookDesc book(const std::vector<std::pair<std::string, std::string>>& names)
    {
        // A formation's index is its place in names, and the expected groups refer to these
        // indices. One play serves for the whole book.
        support::PlaybookDesc b;
        for (const auto& [prefix, label] : names) {
            support::BookFormation f;
            f.prefix = prefix;
            f.label = label;
            b.formations.push_back(f);
        }
        support::BookPlay play;
        play.script.word = 0x4000;
        b.plays = {play};
        return b;
    }
    struct Group {
        std::string name;
        std::vector<int32_t> formations;
        int32_t choices;
        // Lets EXPECT_EQ compare whole vectors of groups, including their order.
        bool operator==(const Group&) const = default;
    };
    static std::vector<Group> groups(int32_t defence)
    {
        SubsFormationList list;
        SUBS_buildformations(defence, &list);
        std::vector<Group> out;
        for (int32_t row = 0; row < list.count; ++row) {
            const SubsGroup& g = list.groups[row];
            out.push_back({g.name, std::vector<int32_t>(g.formations, g.formations + g.count), g.choices});
        }
        // Rows past count must be marked with id -1, so a reader of the list can tell an unused
        // row without the count.
        for (int32_t row = list.count; row < SUBS_GROUPS; ++row)
            EXPECT_EQ(list.groups[row].id, -1) << "rows past the groups are empty";
        return out;
    }
    std::unique_ptr<support::DataDrive> drive;
};

// Formations with the same prefix share a group, placed where the prefix first appears, and keep
// their book indices: SHOTGUN stays 3 although GOAL LINE is left out. The last formation of either
// book is not listed. On defence BASE has two formations yet choices 0, so choices does not follow
// from their number.
TEST_F(SubsBooks, OffenceHidesGoalLineAndOnlyKickOffAndSpecialDropDownOnDefence)
{
    support::install_books(book({{"I FORM", "PRO"},
                                 {"GOAL LINE", "JUMBO"},
                                 {"I FORM", "TWINS"},
                                 {"SHOTGUN", "SPREAD"},
                                 {"LAST", "NOT LISTED"}}),
                           book({{"BASE", "4-3"},
                                 {"KICK OFF", "DEEP"},
                                 {"BASE", "NICKEL"},
                                 {"SPECIAL", "PUNT"},
                                 {"SPECIAL", "FIELD GOAL"},
                                 {"LAST", "NOT LISTED"}}));
    // Both books are waited for before the groups are built from them.
    PLAY_waitbook(0);
    PLAY_waitbook(1);
    EXPECT_EQ(groups(0), (std::vector<Group>{{"I FORM", {0, 2}, 1}, {"SHOTGUN", {3}, 1}}));
    EXPECT_EQ(groups(1), (std::vector<Group>{{"BASE", {0, 2}, 0}, {"KICK OFF", {1}, 1}, {"SPECIAL", {3, 4}, 1}}));
}

} // namespace
