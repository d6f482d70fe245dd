// The resolution of a play from its log: the chains and the measurement,
// turnovers on downs, kicks, scores, safeties, two changes of possession, the
// end of the game at 0:00, and the change of possession's bits.
#include "rules_support.h"

#include "devdata/playbook_writer.h"
#include "game/playbyplay.h"
#include "game/pstat.h"

#include <functional>

using namespace rules_test;

namespace {

// A position before the snap, in yards seen by the side with the ball: -50 is its own goal line, 0
// midfield, +50 the goal it attacks. Down 0 is a try and -1 a kick-off. The defaults give a 0-0
// first quarter with 200 seconds left.
struct Situation {
    int16_t down;
    double line, marker;
    int16_t period = 1, timeleft = 200;
    int16_t scores[2] = {0, 0};
};

// What the resolution must leave behind. Line and marker are in the view of the offence named
// here, so after a turnover they have the opposite sign to the spots logged before it.
struct Outcome {
    int16_t offence, down;
    double line, marker;
    int16_t scores[2];
    bool measured = false;
    int16_t period = 1;
};

// The play is a function, not a list of events, because logging writes to the global play log and
// must wait until the situation has been set.
struct Case {
    const char* name;
    Situation before;
    std::function<void()> play;
    Outcome after;
};

// The snap is logged at y 0 whatever the line of the case is. Without this event the resolution
// does not count the play, as ADeadBallWithoutASnapArmsFortySecondsOnly shows.
void snap()
{
    logevent(PLOG_SNAP, 0, player(0));
}

// The y is in the view of whoever has the ball at that moment. The tackler is side 1's player even
// in the cases where side 1 carries the ball after an interception.
void tackle(double y)
{
    logevent(PLOG_TACKLE, y, player(1));
}

// Leaves the offence, the flags and the log alone, so call it after fresh(), which gives side 0
// the ball. The period and clock are overwritten too, with the defaults if the case names none.
void set(const Situation& s)
{
    GAME_play.down = s.down;
    GAME_play.line = yards(s.line);
    GAME_play.firstdown = yards(s.marker);
    GAME_state.period = s.period;
    GAME_state.timeleft = s.timeleft;
    // The score is held in two records; both must start equal, because invariants() expects them
    // to agree after the play.
    for (int32_t side = 0; side < 2; ++side)
        GAME_teams[side].score = GAME_state.scores[side] = s.scores[side];
}

// What every resolution keeps: a side gains 0, 1, 2, 3 or 6 points; the next
// down is one more (short), 1 (a new set of downs), 0 (after a touchdown) or
// -1 (a kick-off after a score).
void invariants(const Situation& before, int16_t beforeoffence)
{
    for (int32_t side = 0; side < 2; ++side) {
        // Both sides are checked, since a safety pays the defence: 2 points there, 0 for the side
        // that had the ball.
        int32_t gained = GAME_teams[side].score - before.scores[side];
        EXPECT_TRUE(gained == 0 || gained == 1 || gained == 2 || gained == 3 || gained == 6) << "side " << side;
        EXPECT_EQ(GAME_state.scores[side], GAME_teams[side].score);
    }
    int16_t down = GAME_play.down;
    EXPECT_TRUE(down == before.down + 1 || down == 1 || down == 0 || down == -1) << down;
    bool scored = GAME_teams[0].score + GAME_teams[1].score != before.scores[0] + before.scores[1];
    // The test on before.down keeps tries and kick-offs out: -1 + 1 is 0 and 0 + 1 is 1, which
    // would look like a short gain although possession may rightly have changed.
    if (down == before.down + 1 && before.down >= 1) {
        EXPECT_EQ(GAME_play.offence, beforeoffence) << "short keeps the ball";
    }
    if (down == 0) {
        EXPECT_TRUE(scored) << "a try follows a touchdown";
    }
}

} // namespace

// Each test starts from the fixture's fresh game: side 0 has the ball at midfield, first down with
// the marker at +10, and 200 seconds left in the first quarter.
class Resolve : public RulesTest {};

TEST_F(Resolve, EachPlayGivesTheNextSituation)
{
    // Each row reads: name, situation (down, line, marker, then period, time left and scores if
    // they matter), play, outcome (offence, down, line, marker, scores, measured, period).
    const Case cases[] = {
        {"a gain past the marker moves the chains",
         {1, 0, 10},
         [] {
             snap();
             tackle(12);
         },
         {0, 1, 12, 22, {0, 0}}},
        {"0.375 yard short is measured, then the next down",
         {2, 0, 10},
         [] {
             // 9.625 is exactly 154 sixteenths, so the log keeps it without rounding and the ball
             // lies 6 sixteenths short of the marker at 10.
             snap();
             tackle(9.625);
         },
         {0, 3, 9.625, 10, {0, 0}, true}},
        {"tackled on the line with the marker 0.375 away: no measurement",
         {3, 0, 0.375},
         [] {
             snap();
             tackle(0);
         },
         {0, 4, 0, 0.375, {0, 0}}},
        {"fourth down short: the defence takes over at the spot",
         {4, 0, 10},
         [] {
             // The spot +5 becomes -5 for the new offence, and its marker is ten yards on: -5 + 10
             // = 5.
             snap();
             tackle(5);
         },
         {1, 1, -5, 5, {0, 0}}},
        {"a missed field goal from the 10: the defence at its own 20",
         {4, 40, 45},
         [] {
             // Turned round, the kick's spot (33) and the line (40) both lie inside the defence's
             // 20, at -33 and -40, so the ball comes out to -30 with the marker at -20.
             snap();
             logevent(PLOG_FIELDGOALKICKED, 33, player(0));
             logevent(PLOG_KICKNOGOOD, 60);
         },
         {1, 1, -30, -20, {0, 0}}},
        {"a good field goal: three points and a kick-off",
         {4, 30, 35},
         [] {
             // On a kick-off the offence is the receiving side, so side 1 has the ball in the
             // outcome. The marker given here is not compared, because the next down is -1.
             snap();
             logevent(PLOG_FIELDGOALKICKED, 23, player(0));
             logevent(PLOG_KICKGOOD, 60);
         },
         {1, -1, 20, 35 - 70, {3, 0}}},
        {"a kick-off returned past +50 is a touchdown",
         {-1, 20, 20},
         [] {
             // The receivers count as the offence from the start, so side 0 scores without a
             // change of possession. The kick is logged for side 1 at the negated line: -20 for a
             // line of +20.
             snap();
             logevent(PLOG_KICKOFFKICKED, -20, player(1));
             logevent(PLOG_KICKOFFRECEIVED, -45, player(0));
             logevent(PLOG_FAIRCATCHDOWN, 50, player(0));
         },
         {0, 0, 48, 50, {6, 0}}},
        {"a kick-off downed in the end zone is a touchback",
         {-1, 20, 20},
         [] {
             // The ball is dead at -55, behind the receivers' own goal line at -50, yet nobody
             // scores: they start at -30, a first down with the marker at -20.
             snap();
             logevent(PLOG_KICKOFFKICKED, -20, player(1));
             logevent(PLOG_BALLDOWNED, -55, player(0));
         },
         {0, 1, -30, -20, {0, 0}}},
        {"a run into the end zone",
         {1, 40, 50},
         [] {
             // This event at +50 stands for a ball carried over the goal line, whatever its name
             // suggests. The try that follows is set at 48, two yards out.
             snap();
             logevent(PLOG_FAIRCATCHDOWN, 50, player(0));
         },
         {0, 0, 48, 50, {6, 0}}},
        {"a kicked try: one point and a kick-off",
         {0, 48, 50},
         [] {
             // The same two events as a field goal; down 0 makes them worth one point instead of
             // three.
             snap();
             logevent(PLOG_FIELDGOALKICKED, 41, player(0));
             logevent(PLOG_KICKGOOD, 60);
         },
         {1, -1, 20, 50, {1, 0}}},
        {"a two-point run",
         {0, 48, 50},
         [] {
             snap();
             logevent(PLOG_FAIRCATCHDOWN, 50, player(0));
         },
         {1, -1, 20, 50, {2, 0}}},
        {"a carrier tackled behind his goal line: safety, free kick from his 20",
         {2, -45, -35},
         [] {
             // -52 is past the goal line at -50, so side 1 gets two points. The free kick from
             // side 0's 20 reads as +30 in side 1's view.
             snap();
             tackle(-52);
         },
         {1, -1, 30, -35, {0, 2}}},
        {"an interception, then a fumble back: the offence of the snap has a first down",
         {2, 0, 10},
         [] {
             // Each RULE_changepossession() turns the view round, so later events are logged in
             // the new carrier's yards. The fumble at -10 is side 1's view, +10 for side 0; the
             // tackle at 8 is side 0's again. Though 8 is short of the old marker at 10, a new set
             // of downs starts, with the marker at 18.
             snap();
             logevent(PLOG_PASSTHROWN, -7, player(0));
             logevent(PLOG_INTERCEPTION, 15, player(1), 1);
             RULE_changepossession();
             logevent(PLOG_FUMBLE, -10, nullptr, 1);
             logevent(PLOG_LOOSETAKEN, -10, player(0), 0);
             RULE_changepossession();
             tackle(8);
         },
         {0, 1, 8, 18, {0, 0}}},
        {"an interception returned: the other side has a first down",
         {2, 0, 10},
         [] {
             snap();
             logevent(PLOG_PASSTHROWN, -7, player(0));
             logevent(PLOG_INTERCEPTION, 15, player(1), 1);
             RULE_changepossession();
             tackle(-5);
         },
         {1, 1, -5, 5, {0, 0}}},
        {"a touchdown at 0:00 of the fourth quarter by the leader ends the game",
         {1, 45, 50, 4, 0, {7, 7}},
         [] {
             // 7 + 6 makes 13 to 7 with no time left, so the period goes straight to 6. Down, line
             // and marker are still set as for a try.
             snap();
             logevent(PLOG_FAIRCATCHDOWN, 50, player(0));
         },
         {0, 0, 48, 50, {13, 7}, false, 6}},
        {"a touchdown at 0:00 of the fourth quarter by the trailer: the try is played",
         {1, 45, 50, 4, 0, {0, 14}},
         [] {
             // 0 + 6 leaves side 0 eight behind, so the game stays in period 4 and goes on to the
             // try.
             snap();
             logevent(PLOG_FAIRCATCHDOWN, 50, player(0));
         },
         {0, 0, 48, 50, {6, 14}, false, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        // Takes the entries recorded so far and starts recording again, so that one case's notes
        // do not run into the next.
        notes();
        set(c.before);
        c.play();
        RULE_resolveplay();
        notes();
        // The measurement shows up as a handler in the event queue, so the list taken while
        // emptying it is the evidence for the check below.
        const std::vector<void (*)(FieldEvent*)> queued = drain();
        const bool measured = std::find(queued.begin(), queued.end(), MSG_measureevent) != queued.end();
        EXPECT_EQ(GAME_play.offence, c.after.offence);
        EXPECT_EQ(GAME_play.defence, 1 - c.after.offence);
        EXPECT_EQ(GAME_play.down, c.after.down);
        EXPECT_EQ(GAME_play.line, yards(c.after.line));
        // A kick-off has no line to gain, so its marker is left unchecked.
        if (GAME_play.down != -1) {
            EXPECT_EQ(GAME_play.firstdown, yards(c.after.marker));
        }
        EXPECT_EQ(GAME_teams[0].score, c.after.scores[0]);
        EXPECT_EQ(GAME_teams[1].score, c.after.scores[1]);
        EXPECT_EQ(measured, c.after.measured);
        EXPECT_EQ(GAME_state.period, c.after.period);
        // The turnover marks belong to the play just resolved; left set, they would make the next
        // play's first change of possession count as the second.
        EXPECT_EQ(GAME_play.flags & (PLAY_TURNOVER | PLAY_TWOTURNOVERS), 0u);
        EXPECT_EQ(PSTAT_eventcount(), 0u) << "the log is cleared for the next play";
        invariants(c.before, 0);
    }
}

// The crowd's answer to each result: the home crowd (side 0's) cheers (3)
// what goes side 0's way and groans (13) at what goes side 1's; a play with
// the quarterback's kneel (opcode 42, argument 0) adds its own cue.
TEST_F(Resolve, TheCrowdAnswersEachResultForTheSideItFavours)
{
    devdata::PlayScript kneel;
    kneel.slots[0] = {{42, 0}};
    // A team's current play points into these bytes, so the vector has to outlive the loop below.
    const std::vector<uint8_t> kneelplay = devdata::write_play(kneel);
    // The cues are listed in the order they are queued, the result's before the play's. The result
    // is the points from the offence's side, hence -2 for a safety.
    struct CueCase {
        const char* name;
        int16_t offence, down;
        double line, marker;
        bool kneels;
        std::function<void()> play;
        std::vector<int16_t> cues;
        int16_t result;
    };
    // Builds a play for the table. The inner function captures by value because it runs long after
    // this call has returned. A blocked kick is logged with no player.
    const auto fieldgoal = [](int32_t kicker, uint8_t outcome) {
        return [kicker, outcome] {
            snap();
            logevent(PLOG_FIELDGOALKICKED, 23, player(kicker));
            logevent(outcome, 60, outcome == PLOG_KICKBLOCKED ? nullptr : player(kicker));
        };
    };
    // Ends a run for either side: at +50 or beyond the runner's own side logs the score, short of
    // it the opponent logs the tackle. Unlike tackle(), it credits the right side when side 1 has
    // the ball.
    const auto run = [](int32_t side, double y) {
        return [side, y] {
            snap();
            logevent(y >= 50 ? PLOG_FAIRCATCHDOWN : PLOG_TACKLE, y, player(y >= 50 ? side : 1 - side));
        };
    };
    // The kneeling rows show how the second cue is chosen: with new downs or a touchdown it is 1
    // for side 0 and none for side 1 on a plain kneel; after a field goal the result's own cue is
    // repeated, 3, 3 or 13, 13.
    const CueCase cases[] = {
        {"side 0's field goal is good", 0, 4, 30, 35, false, fieldgoal(0, PLOG_KICKGOOD), {3}, 3},
        {"side 1's field goal is good", 1, 4, 30, 35, false, fieldgoal(1, PLOG_KICKGOOD), {13}, 3},
        {"side 0's field goal is missed", 0, 4, 30, 35, false, fieldgoal(0, PLOG_KICKNOGOOD), {13}, 0},
        {"side 1's field goal is missed", 1, 4, 30, 35, false, fieldgoal(1, PLOG_KICKNOGOOD), {3}, 0},
        {"side 1 blocks side 0's field goal", 0, 4, 30, 35, false, fieldgoal(0, PLOG_KICKBLOCKED), {13}, 0},
        {"side 0 scores a touchdown", 0, 1, 40, 50, false, run(0, 50), {3}, 6},
        {"side 1 scores a touchdown", 1, 1, 40, 50, false, run(1, 50), {13}, 6},
        {"side 0 is tackled for a safety", 0, 2, -45, -35, false, run(0, -52), {13}, -2},
        {"side 1 is tackled for a safety", 1, 2, -45, -35, false, run(1, -52), {3}, -2},
        {"side 0's two-point run", 0, 0, 48, 50, false, run(0, 50), {3}, 2},
        {"side 0's failed two-point run", 0, 0, 48, 50, false, run(0, 49), {13}, 0},
        {"side 0's kicked try", 0, 0, 48, 50, false, fieldgoal(0, PLOG_KICKGOOD), {3}, 1},
        {"an ordinary gain: no cue", 0, 1, 0, 10, false, run(0, 4), {}, 0},
        {"side 0 kneels: the play's cue", 0, 1, 0, 10, true, run(0, -1), {1}, 0},
        {"side 1 kneels: none", 1, 1, 0, 10, true, run(1, -1), {}, 0},
        {"side 0 kneels on a score without new downs", 0, 4, 30, 35, true, fieldgoal(0, PLOG_KICKGOOD), {3, 3}, 3},
        {"side 1 kneels on a score without new downs", 1, 4, 30, 35, true, fieldgoal(1, PLOG_KICKGOOD), {13, 13}, 3},
        {"side 0 kneels into the end zone: new downs, the play's cue", 0, 1, 40, 50, true, run(0, 50), {3, 1}, 6},
    };
    for (const CueCase& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        set({c.down, c.line, c.marker});
        // set() does not touch possession, so the case's offence goes in after it and before the
        // play is logged.
        GAME_play.offence = c.offence;
        GAME_play.defence = static_cast<int16_t>(1 - c.offence);
        if (c.kneels) GAME_teams[c.offence].currentplay = {kneelplay.data(), kneelplay.size()};
        c.play();
        RULE_resolveplay();
        drain();
        // cuecount says how much of the array is in use; entries past it are not compared.
        EXPECT_EQ(std::vector<int16_t>(RULE_result.cues, RULE_result.cues + RULE_result.cuecount), c.cues);
        EXPECT_EQ(RULE_result.result, c.result);
        // Drops the pointers into kneelplay, which is local to this test.
        for (InGameTeam& team : GAME_teams)
            team.currentplay = {};
    }
    // A failed try tells so: the run's text, or the kick's when the play kicks.
    fresh();
    set({0, 48, 50});
    // The first call builds the play and the second logs it. The run ends at 49, a yard short of
    // the goal line.
    run(0, 49)();
    RULE_resolveplay();
    drain();
    EXPECT_EQ(MSG_result.kind, RESULT_TWOPOINTFAILED);
}

TEST_F(Resolve, TheDriveAfterAKickOffStartsWhereTheReturnLeftTheBall)
{
    // Side 0, the offence from the kick-off on, takes the kick at its 5 and
    // is tackled on its 25; its first snap is a 75-yard touchdown.  The drive
    // starts on the 25 (the drive summary's first arrow and its yards), not
    // at the kicking line where the kick-off's set-up started it: the scoring
    // summary counts one play and 75 yards (it once counted 30).
    PSTAT_reset();
    set({-1, 20, 20});
    // With 200 seconds left of 300, the drive opened next starts at second 100, the start time
    // checked below.
    GAME_state.quarterlength = 300;
    PSTAT_newdrive(); // the kick-off's set-up, 100 seconds into the game
    snap();
    logevent(PLOG_KICKOFFKICKED, -20, player(1));
    logevent(PLOG_KICKOFFRECEIVED, -45, player(0));
    tackle(-25);
    RULE_resolveplay();
    drain();
    ASSERT_EQ(GAME_play.down, 1);
    ASSERT_EQ(GAME_play.line, yards(-25));
    EXPECT_EQ(PSTAT_drive.side, 0);
    // The drive keeps its start in sixteenths of a yard: -25 * 16 = -400. The summary's yard line
    // counts from the goal instead: 50 - 25 = 25.
    EXPECT_EQ(PSTAT_drive.starty, -25 * 16);
    EXPECT_EQ(PSTAT_drivevalue(), 25) << "the drive summary's start yard line";
    EXPECT_EQ(PSTAT_driveplays(), 0) << "the kick-off is no play of the drive";
    EXPECT_EQ(PSTAT_drive.starttime, 100) << "its time runs from the kick-off";
    // The first resolution emptied the log, so this snap opens a play of its own within the same
    // drive.
    snap();
    logevent(PLOG_FAIRCATCHDOWN, 50, player(0));
    RULE_resolveplay();
    drain();
    ASSERT_EQ(PSTAT_scorecount(), 1);
    // From -25 to +50 is 75 yards.
    EXPECT_EQ(PSTAT_scoreat(0)->yards, 75);
    EXPECT_EQ(PSTAT_scoreat(0)->plays, 1);
    // fresh() does not call this, so the score and drive made here are cleared by hand.
    PSTAT_reset();
}

TEST_F(Resolve, TheSafetysFreeKickIsMarkedAndScoresStopAt255)
{
    set({2, -45, -35});
    // Two points on top of 254 would make 256, one more than the highest score kept.
    GAME_teams[1].score = GAME_state.scores[1] = 254;
    snap();
    tackle(-52);
    RULE_resolveplay();
    EXPECT_EQ(GAME_teams[1].score, 255);
    EXPECT_NE(GAME_play.flags & PLAY_FREEKICK, 0u);
    EXPECT_STREQ(RULE_result.banner, "SAFETY! ");
}

TEST_F(Resolve, TheResolutionArmsThePlayClock)
{
    // playclock is the time shown at once and armed the time held back until the ball is ready;
    // when the clock is already running, armed is CLOCK_NOTARMED.
    struct {
        const char* name;
        std::function<void()> play;
        int16_t playclock, armed;
        bool running;
    } cases[] = {
        {"a dead ball: 40 seconds, running",
         [] {
             snap();
             tackle(3);
         },
         40, CLOCK_NOTARMED, true},
        {"a turnover: 25 seconds once the ball is ready",
         [] {
             // No pass is logged before the interception; the change of possession is enough to
             // make this a turnover.
             snap();
             logevent(PLOG_INTERCEPTION, 15, player(1), 1);
             RULE_changepossession();
             tackle(-5);
         },
         25, 25, false},
        {"a touchdown: 25 seconds once the ball is ready",
         [] {
             snap();
             logevent(PLOG_FAIRCATCHDOWN, 50, player(0));
         },
         25, 25, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        c.play();
        RULE_resolveplay();
        // What the resolution armed, before the ball is spotted.
        EXPECT_EQ(GAME_state.playclock, c.playclock);
        EXPECT_EQ(RULE_clock.armed, c.armed);
        EXPECT_EQ((GAME_play.flags & PLAY_PLAYCLOCK) != 0, c.running);
    }
}

// With an empty log the line and down stay as they were, yet the play clock is still set to 40 and
// told to start when the ball is ready.
TEST_F(Resolve, ADeadBallWithoutASnapArmsFortySecondsOnly)
{
    GAME_play.line = yards(-20);
    RULE_resolveplay();
    EXPECT_EQ(RULE_result.counted, 0);
    EXPECT_EQ(GAME_play.line, yards(-20));
    EXPECT_EQ(GAME_play.down, 1);
    EXPECT_EQ(GAME_state.playclock, 40);
    EXPECT_EQ(RULE_clock.startmode, PLAYCLOCK_WHENREADY);
}

TEST_F(Resolve, AChangeOfPossessionSwapsTheSidesAndCountsTurnovers)
{
    // The first change sets PLAY_TURNOVER and a second replaces it with PLAY_TWOTURNOVERS. The
    // human marks swap with the sides, so having both leaves both, and PLAY_RECEIVERINENDZONE is
    // dropped.
    struct {
        uint32_t before, after;
    } cases[] = {
        {0, PLAY_TURNOVER},
        {PLAY_TURNOVER, PLAY_TWOTURNOVERS},
        {PLAY_HUMANOFFENCE, PLAY_TURNOVER | PLAY_HUMANDEFENCE},
        {PLAY_HUMANDEFENCE | PLAY_RECEIVERINENDZONE, PLAY_TURNOVER | PLAY_HUMANOFFENCE},
        {PLAY_TURNOVER | PLAY_HUMANOFFENCE | PLAY_HUMANDEFENCE,
         PLAY_TWOTURNOVERS | PLAY_HUMANOFFENCE | PLAY_HUMANDEFENCE},
    };
    for (const auto& c : cases) {
        fresh();
        GAME_play.flags = c.before;
        GAME_play.line = yards(12);
        GAME_play.firstdown = yards(22);
        GAME_state.period = 2;
        GAME_state.timeleft = 100;
        RULE_changepossession();
        EXPECT_EQ(GAME_play.flags, c.after) << std::hex << c.before;
        EXPECT_EQ(GAME_play.offence, 1);
        EXPECT_EQ(GAME_play.defence, 0);
        EXPECT_EQ(GAME_play.line, yards(-12));
        EXPECT_EQ(GAME_play.firstdown, yards(-22));
        // Game seconds elapsed at the change: 300 for the first quarter plus 300 - 100 = 200 of
        // the second.
        EXPECT_EQ(RULE_result.changedat, 200 + 300);
    }
}

TEST_F(Resolve, TheWalkReadsEachEventByItsMeaning)
{
    // The two facings are half a turn apart, 2048 units, so a full turn is 4096.
    const int32_t AHEAD = 1024, BACK = 3072; // facings along +y and -y
    struct {
        const char* name;
        std::function<void()> play;
        // The line is compared within 16 field units, 1/65536 of a yard, which is what the
        // fixed-point sine falls short by when a yard is added along a facing.
        double line;
    } cases[] = {
        {"a hand-off, then the tackle",
         [] {
             logevent(PLOG_HANDOFFLAUNCHED, -3, player(0));
             logevent(PLOG_HANDOFFRECEIVED, -3, player(0));
             tackle(4);
         },
         4},
        {"an incomplete pass ends the walk at the line",
         [] {
             // The tackle at 20 is there to be ignored: were it read, the ball would move from the
             // line at 0.
             logevent(PLOG_PASSTHROWN, -7, player(0));
             logevent(PLOG_INCOMPLETE, 15);
             tackle(20);
         },
         0},
        {"the game flow's own events move nothing",
         [] {
             // These carry positions from 30 to 34, well past the tackle at 3, so reading any of
             // them as a spot would show in the result.
             logevent(PLOG_CROSSEDLINE, 30, player(0));
             logevent(PLOG_CLOCKSTARTED, 31);
             logevent(PLOG_CLOCKSTOPPED, 32);
             logevent(PLOG_FORWARDPROGRESS, 33);
             logevent(PLOG_WHISTLE, 34);
             tackle(3);
         },
         3},
        {"out of bounds running ahead: a yard further",
         [=] { logevent(PLOG_OUTOFBOUNDS, 6, player(0), 32, 25, AHEAD); }, 7},
        {"out of bounds running back: where he went out",
         [=] { logevent(PLOG_OUTOFBOUNDS, 6, player(0), 96, 25, BACK); }, 6},
        {"a kneel ends the walk",
         [] {
             logevent(PLOG_KNEELORSPIKE, -1, player(0));
             tackle(5);
         },
         -1},
        {"a forward fumble is spotted where it was lost",
         [] {
             // Lost at 5 and recovered at 9, the ball goes back to 5; recovered at 2 in the next
             // case, it stays at 2. The offence gets the lower of the two spots.
             logevent(PLOG_FUMBLE, 5, nullptr, 0);
             logevent(PLOG_LOOSETAKEN, 9, player(0), 0);
         },
         5},
        {"a fumble recovered behind it",
         [] {
             logevent(PLOG_FUMBLE, 5, nullptr, 0);
             logevent(PLOG_LOOSETAKEN, 2, player(0), 0);
         },
         2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        snap();
        c.play();
        RULE_resolveplay();
        // A yard along a facing is the fixed-point sine's yard (1.0 = 65535/65536).
        EXPECT_NEAR(GAME_play.line, yards(c.line), 16);
        // Each case ends short of the marker at 10, so a counted play must lead to second down
        // with side 0 still on offence.
        EXPECT_EQ(GAME_play.down, 2);
        EXPECT_EQ(GAME_play.offence, 0);
    }
}
