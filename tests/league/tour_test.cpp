// The tournament's bracket: pairing, booking results and advancing rounds,
// the totals over final games, the round queries and the tree's cursor.
#include "frontend/controls.h"
#include "frontend/tour.h"
#include "tourfixture.h"

#include <string>

namespace seasontest {
namespace {

// ---- the bracket ------------------------------------------------------------------------

struct BracketCase {
    // A field of 8 plays 7 games and one of 16 plays 15, one slot for each game.
    uint8_t count;
    uint32_t rounds[4][2]; // first and last slot by round, {0, 0} past the final
    // The final is the last slot in use, count - 2: slot 6 for 8 entries and 14 for 16.
    uint32_t final;
};

class Brackets : public TourTest, public ::testing::WithParamInterface<BracketCase> {};

TEST_P(Brackets, FirstRoundPairsNeighboursAndWinnersPairInSlotOrderUpToTheChampion)
{
    const BracketCase& c = GetParam();
    begin(c.count);
    // Slot i takes entries 2i and 2i + 1, so with 8 entries slot 3 holds 6 and 7.
    for (uint32_t i = 0; i < c.count / 2u; i++)
        EXPECT_EQ(pair(i), std::make_pair(2 * i, 2 * i + 1)) << "slot " << i;
    // An entry of 255 means not known yet. The slots past a smaller field's final hold it as well.
    for (uint32_t s = c.count / 2u; s < TOUR_SLOTS; s++)
        EXPECT_EQ(pair(s), std::make_pair(255u, 255u)) << "slot " << s;
    EXPECT_EQ(TOUR_anyfinal(), 0);

    // Every game: the higher entry wins, by a tie when the slot is even;
    // each round's games are played in slot order.
    for (uint32_t r = 0; c.rounds[r][1] || r == 0; r++) {
        EXPECT_EQ(TOUR_round(), r);
        EXPECT_EQ(TOUR_roundfirst(), c.rounds[r][0]);
        EXPECT_EQ(TOUR_roundlast(), c.rounds[r][1]);
        for (uint32_t s = c.rounds[r][0]; s <= c.rounds[r][1]; s++) {
            // The current game moves on by itself after each result; nothing here sets it.
            ASSERT_EQ(TOUR_currentgame(), s);
            // Odd slots end 3-7 and even slots 7-7. Entry B goes on both times, since a tie counts
            // for the home entry.
            play(s % 2 ? 3 : 7, 7);
            EXPECT_EQ(TOUR_winner(s), TOUR_slot(s)[BRACKET_B]);
        }
        // The bound on r is tested first because rounds has only four rows.
        if (r + 1 < 4 && c.rounds[r + 1][1]) {
            // Two neighbouring slots feed one slot of the next round. With 16 entries, slot 9 is
            // the second of its round (next = 8, first = 0), so it takes the winners of slots 2
            // and 3.
            uint32_t first = c.rounds[r][0], next = c.rounds[r + 1][0];
            for (uint32_t s = next; s <= c.rounds[r + 1][1]; s++)
                EXPECT_EQ(pair(s),
                          std::make_pair(TOUR_winner(first + 2 * (s - next)), TOUR_winner(first + 2 * (s - next) + 1)))
                    << "slot " << s;
        }
        // With 16 entries the final is in the last row of rounds, so going round again would read
        // past the array.
        if (c.rounds[r][0] == c.final) break;
    }
    // Entry B has won every game, so the highest number comes through: with 8 entries 1, 3, 5, 7,
    // then 3 and 7, then 7.
    EXPECT_EQ(TOUR_champion(), c.count - 1u);
    EXPECT_EQ(TOUR_anyfinal(), 1);

    // Nothing changes after the final, whatever comes back from the field.
    uint8_t before[TOUR_RECORDBYTES];
    // The whole record is compared, so a changed score, state or current game would all be
    // noticed.
    std::memcpy(before, TOUR_record, sizeof before);
    play(40, 0);
    EXPECT_EQ(std::memcmp(before, TOUR_record, sizeof before), 0);
    EXPECT_EQ(TOUR_startgame(c.final), 0) << "a final is not played again";
}

INSTANTIATE_TEST_SUITE_P(Counts, Brackets,
                         ::testing::Values(BracketCase{8, {{0, 3}, {4, 5}, {6, 6}, {0, 0}}, 6},
                                           BracketCase{16, {{0, 7}, {8, 11}, {12, 13}, {14, 14}}, 14}),
                         [](const ::testing::TestParamInfo<BracketCase>& info) {
                             // Names the two runs Entries8 and Entries16, so a failure shows the
                             // size of the field.
                             return "Entries" + std::to_string(info.param.count);
                         });

TEST_F(TourTest, AfterTheLastFirstRoundGameOfEightTheSecondRoundHoldsTheFourWinners)
{
    begin(8);
    // Played out of order: slot 2 is left, so the current game goes back to it.
    play(10, 3);
    // Entries 0 and 3 have now won slots 0 and 1.
    play(3, 10);
    EXPECT_EQ(TOUR_currentgame(), 2u);
    // Moves the current game past slot 2 by hand, as choosing another game of the round would.
    TOUR_record[TOUR_GAMEAT] = 3;
    play(10, 3);
    EXPECT_EQ(TOUR_currentgame(), 2u) << "the round's first unplayed game";
    // The last open game of the round ends level, which sends entry 5 on from slot 2. Only now
    // does the current game leave the first round.
    play(0, 0);
    EXPECT_EQ(TOUR_currentgame(), 4u);
    // The pairs follow the slots and not the order of play: slot 3 was played before slot 2, yet
    // its winner 6 is still entry B of slot 5.
    EXPECT_EQ(pair(4), std::make_pair(0u, 3u));
    EXPECT_EQ(pair(5), std::make_pair(5u, 6u));
    // Slots that have just been paired must still count as unplayed.
    EXPECT_EQ(TOUR_slot(4)[BRACKET_STATE], 0);
    EXPECT_EQ(TOUR_slot(5)[BRACKET_STATE], 0);
}

struct ResultCase {
    const char* name;
    // The value end tells how the game was left: in these cases 4 and 5 give a result and 7 does
    // not. The scores are signed and wider than the bytes they are stored in.
    int16_t end, a, b;
    // State 8 is a final game and 0 an unplayed one. Scores are clamped to a byte and not cut off:
    // 300 becomes 255 where a plain cast would give 44, and -2 becomes 0.
    uint8_t state, scorea, scoreb;
    uint32_t winner; // the entry that goes on
    bool counted;    // the game's statistics join the tournament's
};

const ResultCase RESULTS[] = {
    {"VisitorsWin", 4, 21, 14, 8, 21, 14, 0, true},
    {"HomeWins", 5, 14, 17, 8, 14, 17, 1, true},
    {"TieSendsTheHomeEntryOn", 4, 10, 10, 8, 10, 10, 1, true},
    {"LeftWithoutAResult", 7, 21, 3, 0, 0, 0, 1, false},
    {"ScoresAreBytes", 4, 300, -2, 8, 255, 0, 0, true},
};

class Results : public TourTest, public ::testing::WithParamInterface<ResultCase> {};

TEST_P(Results, TheGameIsBookedIntoTheCurrentSlot)
{
    const ResultCase& c = GetParam();
    begin(8);
    // Taken before the game, so that the check below sees whether this one game was added to the
    // team's statistics.
    uint32_t before = teamstats(TOUR_entryteam(0));
    play(c.a, c.b, c.end);
    const uint8_t* slot = TOUR_slot(0);
    EXPECT_EQ(slot[BRACKET_STATE], c.state);
    EXPECT_EQ(slot[BRACKET_SCOREA], c.scorea);
    EXPECT_EQ(slot[BRACKET_SCOREB], c.scoreb);
    // For a slot without a result the scores are level at 0-0, and TOUR_winner names entry B just
    // as it does for a tie.
    EXPECT_EQ(TOUR_winner(0), c.winner);
    EXPECT_EQ(TOUR_currentgame(), c.counted ? 1u : 0u) << "an unplayed game stays selectable";
    EXPECT_EQ(teamstats(TOUR_entryteam(0)) > before, c.counted);
    EXPECT_EQ(STAT_leaguemode(), STATMODE_TOURNAMENT);
}

INSTANTIATE_TEST_SUITE_P(Games, Results, ::testing::ValuesIn(RESULTS),
                         [](const ::testing::TestParamInfo<ResultCase>& info) { return info.param.name; });

TEST_F(TourTest, TotalsCountOnlyFinalGamesAndTheQueriesFollowTheEntries)
{
    begin(8);
    play(24, 10); // entry 0 beats entry 1
    play(3, 20);  // entry 3 beats entry 2
    // An unplayed slot with scores in it counts nothing.
    TOUR_slot(2)[BRACKET_SCOREA] = 50;
    // The queries take team ids and not entry numbers, so the ids are fetched from the entries.
    uint32_t t0 = TOUR_entryteam(0), t1 = TOUR_entryteam(1), t3 = TOUR_entryteam(3);
    // A row is indexed with 1 + kind, which relies on the kinds being numbered 0 to 3 in the order
    // wins, losses, scored, allowed. Entry 4 is in slot 2 and must not get the 50 written there;
    // team 200 is not entered and totals 0.
    const int32_t expect[][5] = {
        // team, wins, losses, scored, allowed
        {static_cast<int32_t>(t0), 1, 0, 24, 10},
        {static_cast<int32_t>(t1), 0, 1, 10, 24},
        {static_cast<int32_t>(t3), 1, 0, 20, 3},
        {static_cast<int32_t>(TOUR_entryteam(4)), 0, 0, 0, 0},
        {200, 0, 0, 0, 0},
    };
    for (const auto& row : expect)
        for (int32_t kind = TOUR_WINS; kind <= TOUR_ALLOWED; kind++)
            EXPECT_EQ(TOUR_entrytotal(static_cast<uint32_t>(row[0]), kind), row[1 + kind])
                << "team " << row[0] << " kind " << kind;

    // Seven bytes, so that the terminating zero is copied with the six letters.
    std::memcpy(TOUR_entry(3), "HOLLIS", 7);
    EXPECT_STREQ(TOUR_entryname(t3), "HOLLIS");
    EXPECT_EQ(TOUR_entryname(200), nullptr);
    EXPECT_EQ(TOUR_nextteam(t0), t1);
    EXPECT_EQ(TOUR_nextteam(TOUR_entryteam(7)), t0) << "after the last entry, the first";
    EXPECT_EQ(TOUR_previousteam(t0), TOUR_entryteam(7));
    // A team that is not entered has no neighbour, and the answer is 0.
    EXPECT_EQ(TOUR_nextteam(200), 0u);
}

TEST_F(TourTest, TheRoundFollowsTheCurrentGameAlone)
{
    struct Row {
        uint8_t count, game;
        uint32_t round, first, last;
    };
    // With 16 entries the rounds start at slots 0, 8, 12 and 14, so game 13 is in round 2. A count
    // of 12 is no bracket size and gives round 0 with slots 0 to 3 whatever the game is.
    const Row rows[] = {{8, 3, 0, 0, 3},   {8, 5, 1, 4, 5},     {8, 6, 2, 6, 6},     {16, 7, 0, 0, 7},
                        {16, 8, 1, 8, 11}, {16, 13, 2, 12, 13}, {16, 14, 3, 14, 14}, {12, 9, 0, 0, 3}};
    for (const Row& row : rows) {
        // Only these two bytes are written and no game is played, so the answers cannot depend on
        // results.
        TOUR_record[TOUR_COUNTAT] = row.count;
        TOUR_record[TOUR_GAMEAT] = row.game;
        EXPECT_EQ(TOUR_round(), row.round) << int(row.count) << " " << int(row.game);
        EXPECT_EQ(TOUR_roundfirst(), row.first) << int(row.count) << " " << int(row.game);
        EXPECT_EQ(TOUR_roundlast(), row.last) << int(row.count) << " " << int(row.game);
    }
}

TEST_F(TourTest, TheTreeCursorCrossesByTheLinksAndStaysInTheCurrentRound)
{
    struct Row {
        uint8_t count, game; // the current game sets the round
        uint32_t from;
        // The slot that each direction leads to; a move with nowhere to go gives the slot it
        // started from.
        uint32_t up, down, left, right;
    };
    // Up and down step through the round in slot order, even from one half of the tree to the
    // other: with 8 entries, slot 1 goes down to 2. Left and right cross between the halves, so 0
    // goes right to 2 and 3 goes left to 1. The final has no neighbours at all.
    const Row rows[] = {
        {8, 0, 0, 0, 1, 0, 2},        {8, 0, 1, 0, 2, 1, 3},        {8, 0, 2, 1, 3, 0, 2},
        {8, 0, 3, 2, 3, 1, 3},        {8, 4, 4, 4, 5, 4, 5},        {8, 4, 5, 4, 5, 4, 5},
        {8, 6, 6, 6, 6, 6, 6},        {16, 0, 0, 0, 1, 0, 4},       {16, 0, 3, 2, 4, 3, 7},
        {16, 0, 4, 3, 5, 0, 4},       {16, 0, 7, 6, 7, 3, 7},       {16, 8, 8, 8, 9, 8, 10},
        {16, 8, 9, 8, 10, 9, 11},     {16, 8, 11, 10, 11, 9, 11},   {16, 12, 12, 12, 13, 12, 13},
        {16, 12, 13, 12, 13, 12, 13}, {16, 14, 14, 14, 14, 14, 14},
    };
    for (const Row& row : rows) {
        TOUR_record[TOUR_COUNTAT] = row.count;
        TOUR_record[TOUR_GAMEAT] = row.game;
        SCOPED_TRACE(std::to_string(row.count) + " entries, slot " + std::to_string(row.from));
        EXPECT_EQ(TOUR_treemove(row.from, UI_UP), row.up);
        EXPECT_EQ(TOUR_treemove(row.from, UI_DOWN), row.down);
        EXPECT_EQ(TOUR_treemove(row.from, UI_LEFT), row.left);
        EXPECT_EQ(TOUR_treemove(row.from, UI_RIGHT), row.right);
    }
    // Every link goes both ways and across the halves.
    for (uint8_t count : {8, 16})
        for (uint32_t s = 0; s + 1 < (count == 8 ? 7u : 15u); s++) {
            // The loop stops short of the final, slot 6 or 14, so only slots that should have a
            // partner are asked.
            int32_t p = TOUR_treepartner(count, s);
            // A negative partner must stop the test before it is cast to unsigned.
            ASSERT_GE(p, 0);
            EXPECT_EQ(TOUR_treepartner(count, static_cast<uint32_t>(p)), static_cast<int32_t>(s));
            EXPECT_NE(TOUR_treehalf(count, s), TOUR_treehalf(count, static_cast<uint32_t>(p)));
        }
}

} // namespace
} // namespace seasontest
