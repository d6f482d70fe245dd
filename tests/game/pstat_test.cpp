// The per-play statistics from synthetic play logs: what the walk credits
// (pending lists and per-play team words), the drive kinds of touchdowns,
// the commit's maxima, the rings, a wiped play, milestones, the highlight
// choice and the down counts.
#include "rules_support.h"

#include "game/playbyplay.h"
#include "game/pstat.h"
#include "league/stats.h"
#include "platform/bytes.h"
#include "platform/rand.h"
#include "plays/records.h"

#include <cstring>
#include <functional>
#include <map>
#include <tuple>

using namespace rules_test;

namespace {

// Eleven players a side: field slot n holds roster slot 10 + n, with the
// position code given.
struct Squad {
    // The list runs through this array itself, so a Squad must stay where it was built: a copy
    // would hold next pointers into the original.
    ActorRecord actors[2][11] = {};
    // The list head found at construction. The destructor puts it back, so ACT_listhead does not
    // point into a destroyed array once the test is over.
    ActorRecord* previous = nullptr;
    Squad()
    {
        previous = ACT_listhead;
        ActorRecord* last = nullptr;
        for (int32_t side = 0; side < 2; ++side)
            for (int32_t n = 0; n < 11; ++n) {
                ActorRecord& a = actors[side][n];
                a.team = static_cast<uint8_t>(side);
                a.slot = static_cast<uint8_t>(n);
                // On side 0 the role equals the field slot, so at(0, 5) is the left tackle and
                // at(0, 10) the kicker used below. Side 1 counts on from 10, giving roles 10 to
                // 20.
                a.role = static_cast<uint8_t>(side == 0 ? n : 10 + n); // 0 QB .. 5-9 LT-RT, 10 KR
                // Both sides get roster slots 10 to 20, so only the side in a key tells players
                // apart: {0, 10, ...} is the quarterback, {1, 10, ...} the other side's field slot
                // 0.
                GAME_teams[side].fieldroster[n] = static_cast<uint16_t>(10 + n);
                // Links side 0's slots 0 to 10 first and side 1's after them, as one list of 22.
                if (last != nullptr) last->next = &a;
                last = &a;
            }
        ACT_listhead = &actors[0][0];
    }
    ~Squad() { ACT_listhead = previous; }
    ActorRecord* at(int32_t side, int32_t n) { return &actors[side][n]; }
};

// A log event with y and x in 1/16 yards as the log keeps them (the snap logs
// whole yards).
void raw(uint8_t code, int32_t y, ActorRecord* actor = nullptr, int32_t x = 0)
{
    // Cleared first so that nothing from the event before, such as its actor, carries over into
    // this one.
    PLOG_staging = {};
    PLOG_staging.code = code;
    // An event without an actor is logged under team 0, the side that has the ball at the snap in
    // these logs.
    PLOG_staging.team = actor != nullptr ? actor->team : 0;
    PLOG_staging.x = static_cast<int16_t>(x);
    PLOG_staging.y = static_cast<int16_t>(y);
    PLOG_staging.actor = actor;
    PLOG_add();
}

void snapat(int32_t wholeyards)
{
    // Passed on unscaled: snapat(45) stores 45, while a hand-off on the same yard line is logged
    // as 45 * 16 = 720.
    raw(PLOG_SNAP, wholeyards);
}

// The walk up to the log's last event with the dead ball at y yards.
void walk(double deadyards)
{
    // The index is that of the last event, count - 1. The cast comes before the subtraction, so an
    // empty log would give -1 and not a huge unsigned number.
    PSTAT_creditplay(static_cast<int32_t>(PSTAT_eventcount()) - 1, yards(deadyards));
}

using Key = std::tuple<int32_t, int32_t, int32_t>; // side, roster slot, statistic
std::map<Key, int32_t> pendinglist()
{
    std::map<Key, int32_t> out;
    for (int32_t side = 0; side < 2; ++side)
        for (uint32_t i = 0; i < GAME_teams[side].playstatcount; ++i) {
            const TeamPlayStat& e = GAME_teams[side].playstats[i];
            // Entries with the same key are summed, so neither the order of the list nor a credit
            // split over two entries matters. An entry worth 0 still makes a key, and so fails
            // against a table that does not name it.
            out[{side, e.rosterslot, e.stat}] += e.value;
        }
    return out;
}

// Gives the non-zero words alone, so a case lists just what the play changed. Each word is read as
// signed 16 bits, which lets a loss of 2 yards compare as -2.
std::map<std::pair<int32_t, int32_t>, int32_t> teamwords()
{
    std::map<std::pair<int32_t, int32_t>, int32_t> out;
    for (int32_t side = 0; side < 2; ++side)
        for (int32_t id = 0; id < TS_WORDS; ++id)
            if (GAME_teams[side].playteamstats[id] != 0)
                out[{side, id}] = static_cast<int16_t>(GAME_teams[side].playteamstats[id]);
    return out;
}

class Pstat : public RulesTest {
protected:
    void SetUp() override
    {
        // The base set-up runs first, so the values set below are the ones the test body sees.
        RulesTest::SetUp();
        for (InGameTeam& team : GAME_teams) {
            std::memset(team.stats, 0, sizeof team.stats);
            team.playstatcount = 0;
            std::memset(team.playteamstats, 0, sizeof team.playteamstats);
        }
        PSTAT_reset();
        GAME_play.line = 0;
        GAME_play.ballspotx = 0;
        // Comes after the line is set, because a drive is measured from the line at its start; a
        // test that wants another start sets the line and calls this again.
        PSTAT_newdrive();
    }
    void TearDown() override
    {
        // Drops what a test left pending, so it cannot be committed or counted by the next one.
        STAT_clearplaylists();
        RulesTest::TearDown();
    }
    // As a member it is linked before SetUp runs and unlinked after TearDown, so the actor list is
    // there for the whole test.
    Squad squad;
};

} // namespace

// Each case writes a log, walks it and compares the complete pending list and the complete set of
// team words, so a credit too many fails just as a missing one does. The numbers in the tables are
// {side, roster slot, statistic} and {side, team word}.
TEST_F(Pstat, TheWalkCreditsEachKindOfPlay)
{
    // Roster slots: side 0 QB 10, HB 11, WR 13, LT-RT 15-19; side 1 rusher 20, returner 20.
    struct Case {
        const char* name;
        int16_t down;
        uint32_t flags;
        std::function<void(Squad&)> log;
        double dead;
        std::map<Key, int32_t> players;
        std::map<std::pair<int32_t, int32_t>, int32_t> team;
    };
    const std::vector<Case> cases = {
        {"a pass caught behind the line and run back short of it",
         1,
         0,
         [](Squad& s) {
             // Yards count from the line at 0 to the dead ball at -2, so passer, receiver and team
             // all get -2. The run after the catch goes from -4 to -2, which is the receiver's 2
             // in statistic 16.
             snapat(0);
             raw(PLOG_SNAPLAUNCHED, 0, s.at(0, 0));
             raw(PLOG_PASSTHROWN, -5 * 16, s.at(0, 0));
             raw(PLOG_PASSCAUGHT, -4 * 16, s.at(0, 3));
         },
         -2,
         {{{0, 10, 3}, 1},
          {{0, 10, 4}, 1},
          {{0, 10, 5}, -2},
          {{0, 10, 48}, -2},
          {{0, 13, 13}, 1},
          {{0, 13, 14}, -2},
          {{0, 13, 50}, -2},
          {{0, 13, 16}, 2}},
         {{{0, 1}, -2}, {{0, 0}, -2}, {{0, 10}, -2}}},
        {"a sack through the left tackle's zone",
         2,
         PLAY_PASSPLAY,
         [](Squad& s) {
             // The log holds no throw, so only the flag tells that this was a pass play. The
             // tackle at x = -5 yards lies on the left, and the charge goes to roster slot 15,
             // field slot 5.
             snapat(0);
             raw(PLOG_SNAPLAUNCHED, 0, s.at(0, 0));
             raw(PLOG_TACKLE, -7 * 16, s.at(1, 0), -5 * 16);
         },
         -7,
         {{{0, 10, 8}, 1}, {{1, 10, 20}, 1}, {{1, 10, 19}, 1}, {{0, 15, 18}, 1}},
         {{{0, 1}, -7}, {{0, 0}, -7}, {{0, 10}, -7}}},
        {"a sack through the right guard's zone",
         2,
         PLAY_PASSPLAY,
         [](Squad& s) {
             // Here x is +2 yards, to the right of the ball, so the charge moves to roster slot
             // 18, field slot 8. The rest is credited as in the case before.
             snapat(0);
             raw(PLOG_SNAPLAUNCHED, 0, s.at(0, 0));
             raw(PLOG_TACKLE, -3 * 16, s.at(1, 0), 2 * 16);
         },
         -3,
         {{{0, 10, 8}, 1}, {{1, 10, 20}, 1}, {{1, 10, 19}, 1}, {{0, 18, 18}, 1}},
         {{{0, 1}, -3}, {{0, 0}, -3}, {{0, 10}, -3}}},
        {"a fumble regained by the same side is no giveaway",
         1,
         0,
         [](Squad& s) {
             // The carrier's run ends where he lost the ball, so he gets 3 yards although the ball
             // is dead at 2. Team word 3, the giveaway, must stay out of the table.
             snapat(0);
             raw(PLOG_HANDOFFRECEIVED, 0, s.at(0, 1));
             raw(PLOG_FUMBLE, 3 * 16, s.at(0, 1));
             raw(PLOG_LOOSETAKEN, 2 * 16, s.at(0, 3));
         },
         2,
         {{{0, 11, 9}, 1}, {{0, 11, 10}, 3}, {{0, 11, 49}, 3}, {{0, 11, 12}, 1}, {{0, 13, 28}, 1}},
         {{{0, 2}, 3}, {{0, 0}, 3}, {{0, 10}, 3}}},
        {"a fumble taken by the other side is a giveaway",
         1,
         0,
         [](Squad& s) {
             // The dead ball at -2 does not touch the carrier's 3 yards either. What differs from
             // the case before is the side of the recovery and team word 3.
             snapat(0);
             raw(PLOG_HANDOFFRECEIVED, 0, s.at(0, 1));
             raw(PLOG_FUMBLE, 3 * 16, s.at(0, 1));
             raw(PLOG_LOOSETAKEN, 2 * 16, s.at(1, 4));
         },
         -2,
         {{{0, 11, 9}, 1}, {{0, 11, 10}, 3}, {{0, 11, 49}, 3}, {{0, 11, 12}, 1}, {{1, 14, 28}, 1}},
         {{{0, 2}, 3}, {{0, 0}, 3}, {{0, 10}, 3}, {{0, 3}, 1}}},
        {"a long snap nobody held is the snapper's fumble, a giveaway when the other side takes it",
         4,
         0,
         [](Squad& s) {
             // Uses raw and not snapat because the snap must name the snapper: the fumble event
             // has no actor, and the walk has to fall back on him. Nobody ran with the ball, so no
             // yards are expected.
             raw(PLOG_SNAP, 0, s.at(0, 7));
             raw(PLOG_FUMBLE, -9 * 16);
             raw(PLOG_LOOSETAKEN, -10 * 16, s.at(1, 4));
         },
         -10,
         {{{0, 17, 12}, 1}, {{1, 14, 28}, 1}},
         {{{0, 3}, 1}}},
        {"a punt downed inside the receivers' 20",
         4,
         0,
         [](Squad& s) {
             // After the field is turned, y counts from the receivers' view, so -42 is +42 for the
             // kickers. From the kick at -35 that makes 77 yards, not the 62 from the line. With
             // the goal line at -50 the ball lies 8 yards out, hence statistic 37.
             snapat(-20);
             raw(PLOG_PUNTKICKED, -35 * 16, s.at(0, 10));
             raw(PLOG_FIELDTURNED, 0);
             raw(PLOG_BALLDOWNED, -42 * 16);
         },
         -42,
         {{{0, 20, 35}, 1}, {{0, 20, 36}, 77}, {{0, 20, 53}, 77}, {{0, 20, 37}, 1}},
         {}},
        {"a punt into the end zone for a touchback",
         4,
         0,
         [](Squad& s) {
             // The length runs from the kick at 3 to where the ball was downed, 55 once turned
             // back, which gives 52. The dead ball at -60 does not enter into it. Past the goal
             // line at 50 it counts as a touchback in statistic 39, not in 37.
             snapat(10);
             raw(PLOG_PUNTKICKED, 3 * 16, s.at(0, 10));
             raw(PLOG_FIELDTURNED, 0);
             raw(PLOG_BALLDOWNED, -55 * 16);
         },
         -60,
         {{{0, 20, 35}, 1}, {{0, 20, 36}, 52}, {{0, 20, 53}, 52}, {{0, 20, 39}, 1}},
         {}},
        {"a try run in counts no statistic of a play",
         0,
         0,
         [](Squad& s) {
             // Down 0 marks a try. The hand-off and the 2 yards to the goal line would be a rush
             // on another down, yet both tables stay empty.
             snapat(48);
             raw(PLOG_HANDOFFRECEIVED, 48 * 16, s.at(0, 1));
         },
         50,
         {},
         {}},
        // Every try kick is an extra-point attempt, made, missed or blocked.
        {"a blocked try kick credits the attempt and the blocked extra point",
         0,
         0,
         [](Squad& s) {
             snapat(48);
             raw(PLOG_FIELDGOALKICKED, 41 * 16, s.at(0, 10));
             raw(PLOG_KICKBLOCKED, 41 * 16);
         },
         41,
         {{{0, 20, 32}, 1}, {{0, 20, 34}, 1}},
         {}},
        {"a try kick good credits the attempt and the extra point made",
         0,
         0,
         [](Squad& s) {
             snapat(48);
             raw(PLOG_FIELDGOALKICKED, 41 * 16, s.at(0, 10));
             raw(PLOG_KICKGOOD, 41 * 16);
         },
         48,
         {{{0, 20, 32}, 1}, {{0, 20, 33}, 1}},
         {}},
        {"a try kick missed credits the attempt alone",
         0,
         0,
         [](Squad& s) {
             snapat(48);
             raw(PLOG_FIELDGOALKICKED, 41 * 16, s.at(0, 10));
             raw(PLOG_KICKNOGOOD, 41 * 16);
         },
         48,
         {{{0, 20, 32}, 1}},
         {}},
        {"a field goal attempt is no extra point",
         4,
         0,
         [](Squad& s) {
             // The same kind of log as the missed try, a kick and no good. Down 4 in place of 0
             // turns the attempt from statistic 32 into 29.
             snapat(20);
             raw(PLOG_FIELDGOALKICKED, 13 * 16, s.at(0, 10));
             raw(PLOG_KICKNOGOOD, 13 * 16);
         },
         20,
         {{{0, 20, 29}, 1}},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Log and pending lists are both emptied for each case: the walk goes over the log up to
        // its last event, and credits add to what is still pending.
        PLOG_clear(0);
        STAT_clearplaylists();
        GAME_play.down = c.down;
        GAME_play.flags = c.flags;
        c.log(squad);
        walk(c.dead);
        EXPECT_EQ(pendinglist(), c.players);
        EXPECT_EQ(teamwords(), c.team);
    }
}

TEST_F(Pstat, ALooseBallPickedUpIsToldAsTheFumbleOrTheBlockedKicksRecovery)
{
    // A fumble's recovery names the player who lost the ball and the picker
    // (the snapper when nobody held the snap); a blocked punt picked up names the picker as the block's recovery
    // (it read "FUMBLE BY  RECOVERED BY ..." with no name).
    struct Case {
        const char* name;
        void (*log)(Squad&);
        int32_t kind;
        int32_t a[2], d[2]; // side and slot, -1 none
    };
    const Case cases[] = {
        {"a fumble",
         [](Squad& s) {
             // The fumble is logged without an actor, so the name of the loser has to come from
             // the hand-off before it.
             snapat(0);
             raw(PLOG_HANDOFFRECEIVED, 0, s.at(0, 1));
             raw(PLOG_FUMBLE, 3 * 16);
             raw(PLOG_LOOSETAKEN, 2 * 16, s.at(1, 4));
         },
         RESULT_FUMBLE,
         {0, 1},
         {1, 4}},
        {"a long snap nobody held",
         [](Squad& s) {
             raw(PLOG_SNAP, -20, s.at(0, 7));
             raw(PLOG_FUMBLE, -28 * 16);
             raw(PLOG_LOOSETAKEN, -29 * 16, s.at(1, 4));
         },
         RESULT_FUMBLE,
         {0, 7},
         {1, 4}},
        {"a blocked punt",
         [](Squad& s) {
             snapat(-20);
             raw(PLOG_PUNTKICKED, -28 * 16, s.at(0, 10));
             raw(PLOG_KICKBLOCKED, -28 * 16);
             raw(PLOG_LOOSETAKEN, -30 * 16, s.at(1, 6));
         },
         RESULT_PUNTBLOCKED,
         {1, 6},
         {-1, -1}},
        {"a punt the rush got a hand to",
         [](Squad& s) {
             // No blocked-kick event appears here. A touch by the rush after the kick and a
             // pick-up at -36, behind the line at -20, must be told as a blocked punt all the
             // same.
             snapat(-20);
             raw(PLOG_SNAPLAUNCHED, -35 * 16, s.at(0, 10));
             raw(PLOG_PUNTKICKED, -34 * 16, s.at(0, 10));
             raw(PLOG_TIPPED, -33 * 16, s.at(1, 2));
             raw(PLOG_LOOSETAKEN, -36 * 16, s.at(1, 6));
         },
         RESULT_PUNTBLOCKED,
         {1, 6},
         {-1, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PLOG_clear(0);
        STAT_clearplaylists();
        // Wipes the last result. The two punt cases expect the same kind and the same player, so
        // without this the second would pass even if its walk set nothing.
        MSG_setresult(0, 0, nullptr, nullptr);
        GAME_play.down = 4;
        GAME_play.flags = 0;
        c.log(squad);
        walk(0);
        EXPECT_EQ(MSG_result.kind, c.kind);
        EXPECT_EQ(MSG_result.a, c.a[0] < 0 ? nullptr : squad.at(c.a[0], c.a[1]));
        EXPECT_EQ(MSG_result.d, c.d[0] < 0 ? nullptr : squad.at(c.d[0], c.d[1]));
    }
}

// The ball is dead at 50, the goal line, in each case of the table. After a turned field that is
// the goal the returner runs to, so the score is his side's.
TEST_F(Pstat, TouchdownsAndFieldGoalsCloseTheDriveWithTheirKind)
{
    struct Case {
        const char* name;
        int16_t down;
        std::function<void(Squad&)> log;
        uint8_t kind;
    };
    const std::vector<Case> cases = {
        {"a run", 1,
         [](Squad& s) {
             snapat(45);
             raw(PLOG_HANDOFFRECEIVED, 45 * 16, s.at(0, 1));
         },
         SCORE_RUN},
        {"an interception return", 2,
         [](Squad& s) {
             snapat(0);
             raw(PLOG_PASSTHROWN, -5 * 16, s.at(0, 0));
             raw(PLOG_INTERCEPTION, 10 * 16, s.at(1, 7));
             raw(PLOG_FIELDTURNED, 0);
         },
         SCORE_INTRETURN},
        {"a kick-off return", -1,
         [](Squad& s) {
             snapat(-20);
             raw(PLOG_KICKOFFKICKED, -20 * 16, s.at(0, 10));
             raw(PLOG_FIELDTURNED, 0);
             raw(PLOG_KICKOFFRECEIVED, -45 * 16, s.at(1, 10));
         },
         SCORE_KICKRETURN},
        {"a punt return", 4,
         [](Squad& s) {
             snapat(-20);
             raw(PLOG_PUNTKICKED, -35 * 16, s.at(0, 10));
             raw(PLOG_FIELDTURNED, 0);
             raw(PLOG_PUNTRECEIVED, -40 * 16, s.at(1, 10));
         },
         SCORE_PUNTRETURN},
        {"the kicking team's own free-kick recovery in the end zone", -1,
         [](Squad& s) {
             // The field is not turned, and the catch at 52 is past the goal line at 50. That the
             // receiver is on the kicking side makes this a recovery and not a return.
             snapat(-20);
             raw(PLOG_KICKOFFKICKED, -20 * 16, s.at(0, 10));
             raw(PLOG_KICKOFFRECEIVED, 52 * 16, s.at(0, 4));
         },
         SCORE_OWNRECOVERY},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PLOG_clear(0);
        STAT_clearplaylists();
        PSTAT_newdrive();
        GAME_play.down = c.down;
        c.log(squad);
        walk(50);
        EXPECT_EQ(PSTAT_drive.resultkind, c.kind);
    }

    // A field goal from the 30 (kicked at the 37): 40 yards, the kicker, good.
    PLOG_clear(0);
    STAT_clearplaylists();
    PSTAT_newdrive();
    GAME_play.down = 4;
    // The 40 yards come from the kick's spot and not from the line: a kick at 20 leaves 30 to the
    // goal line, and the end zone adds 10.
    snapat(30);
    raw(PLOG_FIELDGOALKICKED, 20 * 16, squad.at(0, 10));
    raw(PLOG_KICKGOOD, 20 * 16);
    walk(30);
    EXPECT_EQ(PSTAT_summary.kind, 7);
    EXPECT_EQ(PSTAT_summary.yards, 40);
    EXPECT_EQ(PSTAT_summary.first, PSTAT_playernumber(squad.at(0, 10)));
    EXPECT_EQ(PSTAT_summary.second, 1);
    EXPECT_EQ(PSTAT_drive.resultkind, SCORE_FIELDGOAL);
    // The extra parentheses keep the commas in the key from splitting the macro's arguments. A
    // missing entry reads as 0.
    EXPECT_EQ((pendinglist()[{0, 20, PS_LONGFG}]), 40);
}

// Each statistic of the list gets 30 and then 12 in two separate commits and must still read 30,
// where adding would give 42.
TEST_F(Pstat, CommitAddsCountsAndKeepsLongestPlaysAsMaxima)
{
    const int32_t stats[] = {PS_LONGINT, 47, 48, 49, 50, 51, 52, 53};
    for (int32_t stat : stats) {
        STAT_logplaystat(0, 5, stat, 30);
        STAT_logplaystat(0, 5, PS_RUSHYDS, 30);
        PSTAT_commitplay();
        STAT_logplaystat(0, 5, stat, 12);
        STAT_logplaystat(0, 5, PS_RUSHYDS, 12);
        PSTAT_commitplay();
        EXPECT_EQ(GAME_teams[0].stats[5][stat], 30) << "statistic " << stat;
        // Still 1 after two commits, and on the later rounds too, though nothing here resets it:
        // this word does not count plays.
        EXPECT_EQ(GAME_teams[0].stats[5][0], 1);
        GAME_teams[0].stats[5][stat] = 0;
    }
    // Eight rounds of 30 + 12 make 336. The sum also shows that a commit empties the pending list,
    // since a 30 left in it would be added a second time.
    EXPECT_EQ(GAME_teams[0].stats[5][PS_RUSHYDS], 8 * 42) << "the others add up";

    // A wiped play leaves nothing to commit.
    STAT_logplaystat(0, 6, PS_RUSHYDS, 9);
    PSTAT_teamstat(0, TS_RUSHYDS, 9);
    // Has to drop both the players' list and the team words, as the commit that follows would add
    // either to the totals.
    PSTAT_wipeplay();
    PSTAT_commitplay();
    EXPECT_EQ(GAME_teams[0].stats[6][PS_RUSHYDS], 0);
    EXPECT_EQ(GAME_teams[0].teamstats[TS_RUSHYDS], 0);
}

TEST_F(Pstat, ADrivesTouchdownEndsItOnTheGoalLineNotTheTrysSpot)
{
    // From the offence's own 5 (45 yards behind midfield) to the end zone:
    // the scoring ring's entry counts 95 yards, though the next spot is the
    // try's, 2 yards out.  A play that does not score ends on its next spot.
    GAME_play.line = -45 * (1 << 20);
    // Called after the line is changed, so that the drive starts from -45 and not from the 0 of
    // the set-up.
    PSTAT_newdrive();
    GAME_play.down = 1;
    RULE_result.result = 0;
    RULE_result.nexty = -30 * (1 << 20);
    PSTAT_driveplay();
    // The line and the next spot are in units of 1 << 20 to the yard, the drive's end in 1/16
    // yards: -30 yards becomes -480.
    EXPECT_EQ(PSTAT_drive.endy, -30 * 16);
    RULE_result.result = 6;
    RULE_result.nexty = 48 * (1 << 20);
    PSTAT_driveplay();
    // Result 6 puts the end on the goal line, 50, and ignores the next spot of 48. From -45 that
    // is 95 yards; the try's spot would give 93.
    EXPECT_EQ(PSTAT_drive.endy, 50 * 16);
    PSTAT_scoreevent(SCORE_RUN, 80, PSTAT_NOPLAYER, PSTAT_NOPLAYER);
    PSTAT_pushscore();
    // Stops the test here if there is no entry, before the lines below follow the pointer: past
    // the last score PSTAT_scoreat gives null.
    ASSERT_EQ(PSTAT_scorecount(), 1);
    EXPECT_EQ(PSTAT_scoreat(0)->yards, 95);
    EXPECT_EQ(PSTAT_scoreat(0)->plays, 2);
}

// The two rings are read in opposite orders. Scores go from the oldest at 0 to the newest at 29,
// plays from the newest at 0 to the oldest at 29; an index of 30 gives null in both.
TEST_F(Pstat, TheRingsKeepTheLast30PlaysAndScores)
{
    for (int32_t n = 1; n <= 31; ++n) {
        PSTAT_pushplay({1, static_cast<int8_t>(n), PSTAT_NOPLAYER, PSTAT_NOPLAYER});
        PSTAT_scoreevent(SCORE_RUN, n, PSTAT_NOPLAYER, PSTAT_NOPLAYER);
        PSTAT_pushscore();
    }
    EXPECT_EQ(PSTAT_scorecount(), 30);
    EXPECT_EQ(PSTAT_scoreat(0)->value, 2) << "the oldest score dropped";
    EXPECT_EQ(PSTAT_scoreat(29)->value, 31);
    EXPECT_EQ(PSTAT_scoreat(30), nullptr);
    EXPECT_EQ(PSTAT_driveplayat(0)->yards, 31);
    EXPECT_EQ(PSTAT_driveplayat(29)->yards, 2) << "the oldest play dropped";
    EXPECT_EQ(PSTAT_driveplayat(30), nullptr);

    // The time word and the scores of an entry.
    GAME_state.period = 3;
    GAME_state.timeleft = 125;
    GAME_teams[0].score = 10;
    GAME_teams[1].score = 6;
    // The ring is full, so this push drops the oldest again and the new entry is once more at 29.
    PSTAT_pushscore();
    // The period sits above the low 13 bits, which hold the seconds left: 3 << 13 is 24576, and
    // with 125 the word is 24701.
    EXPECT_EQ(PSTAT_scoreat(29)->time, 125 | 3 << 13);
    EXPECT_EQ(PSTAT_scoreat(29)->scores[0], 10);
    GAME_teams[0].score = 11;
    PSTAT_tryscored();
    EXPECT_EQ(PSTAT_scoreat(29)->scores[0], 11) << "the try joins the touchdown's entry";
}

TEST_F(Pstat, MilestonesFollowTheirTestsAndTheEarlierEntryWins)
{
    struct Case {
        int32_t stat, before, value;
        int16_t entry; // -1 none
    };
    const Case cases[] = {
        {5, 290, 20, 0}, // test 0: crosses 300
        {5, 40, 20, 7},  // crosses 50 only
        {23, 2, 1, 5},   // test 1: at or above 3 (before entry 18's 1)
        {20, 3, 1, 6},   // test 2: a new multiple of 4
        {20, 0, 4, 11},  // test 2 needs a non-zero total before; test 0 crosses 3
        {41, 0, 31, 36}, // test 3: this play alone
        {41, 0, 30, -1}, // short of it
        {46, 4, 1, 14},  // 46: a new multiple of 5
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "stat " << c.stat << " before " << c.before << " + " << c.value);
        // Cleared for each case, since an earlier entry still held would win over the one expected
        // here.
        PSTAT_milestonestate = {};
        // The stored total is the one before the play, and the play's value is passed separately.
        // For the first case 290 + 20 = 310 crosses 300.
        GAME_teams[0].stats[5][c.stat] = static_cast<uint16_t>(c.before);
        PSTAT_milestone(0, c.stat, 5, c.value);
        if (c.entry < 0) {
            EXPECT_EQ(PSTAT_milestonestate.active, 0);
        } else {
            EXPECT_EQ(PSTAT_milestonestate.active, 1);
            EXPECT_EQ(PSTAT_milestonestate.entry, c.entry);
        }
        GAME_teams[0].stats[5][c.stat] = 0;
    }
    // In one play the earlier entry wins whatever the order.
    PSTAT_milestonestate = {};
    GAME_teams[0].stats[5][PS_TACKLES] = 3;
    GAME_teams[0].stats[5][PS_PASSYDS] = 290;
    PSTAT_milestone(0, PS_TACKLES, 5, 1);
    PSTAT_milestone(0, PS_PASSYDS, 5, 20);
    // The passing yards came second and still take the place of the tackles' later entry. The
    // tackles are then offered once more and must not win it back.
    EXPECT_EQ(PSTAT_milestonestate.entry, 0);
    EXPECT_EQ(PSTAT_milestonestate.group, 1);
    PSTAT_milestone(0, PS_TACKLES, 5, 1);
    EXPECT_EQ(PSTAT_milestonestate.entry, 0);
}

TEST_F(Pstat, HighlightScoresAndTheRandomDraw)
{
    struct Case {
        int32_t stat, value, score;
    };
    const Case cases[] = {
        {1, 5, 50},    {8, 1, 50},    {20, 1, 50},   {23, 1, 200}, {27, 1, 25},   {28, 1, 99},
        {57, 1, 99},   {10, 15, 100}, {10, 30, 300}, {10, 3, 0},   {14, 60, 300}, {44, 39, 0},
        {44, 40, 100}, {41, 39, 0},   {41, 90, 300}, {3, 1, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PSTAT_highlightscore(c.stat, c.value), c.score) << c.stat << " " << c.value;

    // A 20-yard run scores 166: it is queued when random(200) is below it.
    GAME_play.down = 1;
    for (uint32_t seed = 1; seed < 40; ++seed) {
        RAND_setseed(seed);
        const bool below = RAND_range(200) < 166;
        // Seeding again lets PSTAT_highlight make the very draw just predicted. It holds only
        // while that is the first random number taken after this line and its range is 200.
        RAND_setseed(seed);
        MSG_resetqueue();
        STAT_logplaystat(0, 4, PS_RUSHYDS, 20);
        PSTAT_highlight();
        // Without this the next seed would find two runs in the list, and the prediction for a
        // single one would no longer fit.
        STAT_clearplaylists();
        FieldEvent out;
        MSG_popevent(&out);
        EXPECT_EQ(out.handler == GAME_highlightreplay, below) << "seed " << seed;
        if (below) {
            EXPECT_EQ(out.args[0], 0);
            EXPECT_EQ(out.args[1], PS_RUSHYDS);
            EXPECT_EQ(out.args[2], 4);
        }
    }
    // After two turnovers nothing is drawn or queued.
    GAME_play.flags = PLAY_TWOTURNOVERS;
    RAND_setseed(7);
    MSG_resetqueue();
    STAT_logplaystat(1, 4, PS_INT, 1);
    PSTAT_highlight();
    STAT_clearplaylists();
    EXPECT_EQ(MSG_eventspending(), 0);
    // The seed is still 7, which shows that no number was drawn, not merely that the draw failed.
    EXPECT_EQ(RAND_getseed(), 7u);
}

TEST_F(Pstat, ThirdAndFourthDownsCountByTheNextDownAndFlags)
{
    // A play record's word: run, pass or kick in bits 13-14.
    static uint8_t runplay[64] = {}, kickplay[64] = {};
    // In bits 13-14, 0x4000 holds 2, a run, and 0x6000 holds 3, a kick. The arrays are static, so
    // the pointers given to the teams stay valid.
    BYTES_putle16(runplay + PLAYREC_WORD, 0x4000);
    BYTES_putle16(kickplay + PLAYREC_WORD, 0x6000);
    struct Case {
        int16_t down, nextdown;
        int32_t flags;
        uint32_t playflags;
        const uint8_t* play;
        int32_t side, tried, converted; // tried/converted: team words 4/5 or 6/7
    };
    // A next down of 1 counts as converted only if the same side keeps the ball, so a change or a
    // turnover makes it a failed try. Next down 0 is the try after a touchdown and converts as
    // well.
    const Case cases[] = {
        {3, 1, 0, 0, runplay, 0, 1, 1},
        {3, 0, 0, 0, runplay, 0, 1, 1},
        {3, 4, 0, 0, runplay, 0, 1, 0},
        {3, 1, RESOLVE_CHANGE, 0, runplay, 0, 1, 0},
        {3, 1, 0, PLAY_TURNOVER, runplay, 0, 1, 0}, // side 0 had the ball at the snap, side 1 has it now
        {4, 1, 0, 0, runplay, 0, 1, 1},
        {4, 1, RESOLVE_CHANGE, 0, runplay, 0, 1, 0},
        {4, 1, 0, 0, kickplay, 0, 0, 0}, // a kicking play is no fourth down
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "down " << c.down << " next " << c.nextdown << " flags " << c.flags << " "
                                        << c.playflags);
        STAT_clearplaylists();
        GAME_play.down = c.down;
        GAME_play.flags = c.playflags;
        // After a turnover the offence is already the other side, yet the words are expected under
        // side 0, which had the ball at the snap.
        GAME_play.offence = static_cast<int16_t>((c.playflags & PLAY_TURNOVER) != 0 ? 1 : 0);
        GAME_play.defence = static_cast<int16_t>(1 - GAME_play.offence);
        for (InGameTeam& team : GAME_teams)
            team.currentplay = {c.play, 64};
        PSTAT_downstats(c.nextdown, c.flags);
        const int32_t tried = c.down == 3 ? TS_THIRD : TS_FOURTH;
        EXPECT_EQ(GAME_teams[c.side].playteamstats[tried], c.tried);
        EXPECT_EQ(GAME_teams[c.side].playteamstats[tried + 1], c.converted);
        EXPECT_EQ(GAME_teams[c.side].playteamstats[TS_RUSHPLAYS], c.play == runplay ? 1 : 0);
        // Takes the test's play records away from the teams again, so none of them keeps a pointer
        // to this function's arrays.
        for (InGameTeam& team : GAME_teams)
            team.currentplay = {};
    }
}
