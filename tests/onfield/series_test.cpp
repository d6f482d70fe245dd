// Two computer sides play a series of downs called by a fixture coach block:
// every play comes from the scripts, the linemen engage, runs and passes end
// in tackles, and the same seed gives the same series.  The demo books play
// their series under the demo coach block, and every demo play ends on the
// field as its kind does.
#include "devdata/coach_writer.h"
#include "devdata/demoset.h"
#include "devdata/playbook_writer.h"
#include "game/state.h"
#include "onfield/actor.h"
#include "onfield/assign.h"
#include "onfield/line.h"
#include "onfield/play.h"
#include "onfield/playcall.h"
#include "onfield/playlog.h"
#include "onfield_fixture.h"
#include "platform/rand.h"
#include "support/coach_block.h"
#include "support/offence_plays.h"
#include "support/play_series.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace support;

// Runs on the first two downs, a pass from the third on; the defence picks
// from its set 0; no changes at the line, no timeouts, penalties accepted.
std::vector<uint8_t> seriesblock()
{
    CoachScript offence;
    offence.when({{coach_entry(3), 5, coach_constant(3)}}, "run").pick(1).label("run").pick(0);
    const std::vector<uint8_t> none = CoachScript().end().bytes();
    return write_coachblock({offence.bytes(), none, none, CoachScript().value(0).bytes(),
                             CoachScript().value(255).bytes(), CoachScript().pick(0).bytes(), none, none, none});
}

// A side's orders as the play script's commands of each slot: the opcode and
// as many argument bytes as it takes, nothing between commands.
void script(PlayScript& play, const std::vector<AssignmentEntry> (&orders)[11])
{
    for (uint32_t slot = 0; slot < 11; ++slot) {
        play.slots[slot].clear();
        for (const AssignmentEntry& e : orders[slot]) {
            std::vector<uint8_t> command = {e.opcode};
            command.insert(command.end(), e.args, e.args + ASGN_table.argcount[e.opcode]);
            play.slots[slot].push_back(command);
        }
    }
}

// The run and pass plays of the offence fixture, with the five linemen
// blocking (17); four rushers (22) across from the linemen but the centre,
// the other seven defenders pursuing.
SeriesConfig seriesconfig(uint32_t seed)
{
    const RunConfig runplay = offence_runplay(seed), passplay = offence_passplay(seed);
    SeriesConfig config;
    config.seed = seed;
    config.situation = runplay.situation;
    config.coachblock = seriesblock();
    FormationLayout d = runplay.formations[1];
    PlayScript run = runplay.plays[0], pass = passplay.plays[0], defence = runplay.plays[1];
    script(run, runplay.orders[0]);
    script(pass, passplay.orders[0]);
    script(defence, runplay.orders[1]);
    for (uint32_t slot = 0; slot < 5; ++slot)
        run.slots[slot] = pass.slots[slot] = {{17}};
    for (uint32_t slot = 0; slot < 4; ++slot) {
        static constexpr int16_t ACROSS[4] = {72, 36, -36, -72};
        d.spots[slot] = {ACROSS[slot], -12};
        d.ids[slot] = static_cast<uint8_t>(slot == 0 ? ROLE_LE : slot == 3 ? ROLE_RE : ROLE_DT);
        defence.slots[slot] = {{22, 20, 64}};
    }
    run.word = 0x4000;
    pass.word = 0x2000;
    config.books[0].formations = {runplay.formations[0]};
    config.books[1].formations = {d};
    config.books[0].plays = {run, pass};
    config.books[1].plays = {defence};
    config.books[0].playsets = {{{0x4000, 10}}, {{0x2001, 10}}};
    config.books[1].playsets = {{{0x0000, 10}}};
    config.snapslot = OFFENCE_QB;
    config.hole = OFFENCE_HOLE;
    config.penaltylevels = runplay.penaltylevels;
    config.maxticks = 900;
    return config;
}

bool logged(const SeriesPlay& play, uint8_t code)
{
    for (const PlayLogEvent& e : play.result.log)
        if (e.code == code) return true;
    return false;
}

class Series : public onfieldtest::FieldTest {};

TEST_F(Series, ComputerSidesPlayFourDownsCalledByTheScripts)
{
    const SeriesResult series = play_series(*rig, seriesconfig(4));
    ASSERT_EQ(series.plays.size(), 4u);
    bool engaged = false;
    int passes = 0;
    for (size_t i = 0; i < series.plays.size(); ++i) {
        const SeriesPlay& play = series.plays[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(play.offenceplay, play.down >= 3 ? 0x2001 : 0x4000);
        EXPECT_EQ(play.defenceplay, 0);
        EXPECT_EQ(play.audibles[0], 0);
        EXPECT_EQ(play.clock[0], -1);
        EXPECT_EQ(play.clock[1], -1);
        engaged = engaged || play.engaged;
        // Every down ends in a tackle or at the goal line: a run after the
        // hand-off, a pass after the catch.
        EXPECT_EQ(play.result.end, RunEnd::PLAYENDED);
        EXPECT_TRUE(play.scored || logged(play, PLOG_TACKLE));
        const bool pass = play.offenceplay == 0x2001;
        EXPECT_TRUE(logged(play, pass ? PLOG_PASSCAUGHT : PLOG_HANDOFFRECEIVED));
        passes += pass ? 1 : 0;
    }
    EXPECT_TRUE(engaged);
    EXPECT_GT(passes, 0);
    EXPECT_LT(passes, 4);
    // Every snap was recorded against the defence, the newest first.
    EXPECT_EQ(CAI_state.historycount[1], 4);
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(CAI_state.history[1][i], series.plays[3 - i].offenceplay);
}

// Seed 3's third down is a pass whose receiver dives for it: he is still
// reaching when the ball comes, and catches it.
TEST_F(Series, ADivingReceiverCatchesTheThirdDownPass)
{
    const SeriesResult series = play_series(*rig, seriesconfig(3));
    ASSERT_GE(series.plays.size(), 3u);
    const SeriesPlay& third = series.plays[2];
    ASSERT_EQ(third.down, 3);
    EXPECT_EQ(third.offenceplay, 0x2001);
    EXPECT_TRUE(logged(third, PLOG_PASSCAUGHT));
    EXPECT_FALSE(logged(third, PLOG_INCOMPLETE));
}

TEST_F(Series, SameSeedSameSeries)
{
    const uint64_t first = play_series(*rig, seriesconfig(9)).digest;
    rig.reset();
    rig = std::make_unique<PlayRig>();
    EXPECT_EQ(play_series(*rig, seriesconfig(9)).digest, first);
}

// The demo books: late in the game and behind by a touchdown the demo coach
// block goes for it on fourth down too, so every down comes from set 0 until
// the series has played four downs or scored; every play ends on the field,
// and the same series comes twice.
TEST_F(Series, DemoBooksPlayFourDowns)
{
    SeriesConfig config;
    config.situation.line = -20 * 0x100000;
    config.situation.period = 4;
    config.situation.timeleft = 100;
    config.scores[1] = 7;
    config.coachblock = devdata::demo_coachblock();
    config.books[0] = series_book(devdata::demo_playbookdesc(false, 0, false));
    config.books[1] = series_book(devdata::demo_playbookdesc(true, 0, false));
    config.snapslot = 5; // the quarterback
    config.hole = 5;
    config.maxticks = 900;
    // The first call draws before any play's seed; a pass play keeps the
    // hole the last run left.
    auto series = [&](uint32_t seed) {
        config.seed = seed;
        RAND_setseed(seed + 6);
        BLOCK_state.hole = 5;
        rig.reset();
        rig = std::make_unique<PlayRig>();
        return play_series(*rig, config);
    };
    bool fourth = false;
    for (uint32_t seed = 1; seed <= 8; ++seed) {
        const SeriesResult result = series(seed);
        SCOPED_TRACE(seed);
        ASSERT_FALSE(result.plays.empty());
        EXPECT_TRUE(result.plays.size() == 4 || result.plays.back().scored);
        for (const SeriesPlay& play : result.plays) {
            SCOPED_TRACE(play.down);
            EXPECT_LT(play.offenceplay & 0x1FFF, 12) << play.offenceplay; // a run or a pass of set 0
            EXPECT_LT(play.defenceplay & 0x1FFF, 6) << play.defenceplay;
            EXPECT_EQ(play.result.end, RunEnd::PLAYENDED);
            EXPECT_TRUE(logged(play, PLOG_TACKLE) || logged(play, PLOG_INCOMPLETE) || logged(play, PLOG_OUTOFBOUNDS) ||
                        logged(play, PLOG_INTERCEPTION) || play.scored);
            fourth = fourth || play.down == 4;
        }
    }
    EXPECT_TRUE(fourth);
    const SeriesResult first = series(3);
    const SeriesResult second = series(3);
    EXPECT_EQ(second.digest, first.digest);
    ASSERT_EQ(second.plays.size(), first.plays.size());
    for (size_t i = 0; i < first.plays.size(); ++i)
        EXPECT_EQ(second.plays[i].offenceplay, first.plays[i].offenceplay);
}

// A demo play against one of the other book, set up as game flow does for
// its kind: the long snap to the quarterback at scrimmage, the ball in the
// punter's or the holder's hands at a punt or a field goal, on the tee at a
// kick-off (the kicking side is the defence).
RunConfig demorun(const PlaybookDesc* books, size_t oi, size_t di, uint32_t seed)
{
    constexpr int32_t YARD = 0x100000;
    RunConfig run;
    run.seed = seed;
    run.situation.line = -20 * YARD;
    run.books = books;
    run.playindex[0] = static_cast<int16_t>(oi);
    run.playindex[1] = static_cast<int16_t>(di);
    for (int side = 0; side < 2; ++side) {
        const PlayScript& play = books[side].plays[side == 0 ? oi : di].script;
        const uint16_t formation = play.word & 0x1FFF;
        run.formationindex[side] = static_cast<int16_t>(formation);
        run.formations[side] = books[side].formations[formation].layout;
        run.plays[side] = play;
        script_orders(play, run.orders[side]);
    }
    run.penaltylevels = {{2, 0}, {14, 0}};
    run.maxticks = 900;
    const std::string& name = books[0].plays[oi].name;
    const uint16_t kind = run.plays[0].word & 0x6000;
    if (kind != 0x6000) {
        run.snapslot = 5;
        run.callflags = kind == 0x4000 ? PLAY_RUNPLAY : PLAY_PASSPLAY;
        return run;
    }
    run.kickplay = true;
    run.maxticks = 3000;
    run.ticksafterend = 60;
    if (name == "PUNT") {
        run.situation.down = 4;
        run.ballslot = 7;
    } else if (name == "FIELD GOAL") {
        run.situation.down = 4;
        run.situation.line = 30 * YARD;
        run.ballslot = 6;
    } else {
        run.situation.down = -1;
        run.situation.line = 15 * YARD;
    }
    return run;
}

bool logged(const RunResult& result, uint8_t code)
{
    for (const PlayLogEvent& e : result.log)
        if (e.code == code) return true;
    return false;
}

std::string codes(const RunResult& result)
{
    std::string out;
    for (const PlayLogEvent& e : result.log)
        out += std::to_string(e.code) + " ";
    return out;
}

// Every demo play runs on the field until it ends on its own: somebody gets
// the ball and the play ends as its kind does. Scrimmage plays of each book
// meet the other's first play, special teams their counterparts.
TEST_F(Series, EveryDemoPlayEndsOnItsOwn)
{
    const PlaybookDesc books[2] = {devdata::demo_playbookdesc(false, 1, false),
                                   devdata::demo_playbookdesc(true, 1, false)};
    auto indexof = [&](int side, const char* name) {
        for (size_t i = 0; i < books[side].plays.size(); ++i)
            if (books[side].plays[i].name == name) return i;
        ADD_FAILURE() << name;
        return size_t{0};
    };
    std::vector<std::pair<size_t, size_t>> pairs;
    for (size_t i = 0; i < books[0].plays.size(); ++i)
        if ((books[0].plays[i].script.word & 0x6000) != 0x6000) pairs.emplace_back(i, 0);
    for (size_t i = 1; i < books[1].plays.size(); ++i)
        if ((books[1].plays[i].script.word & 0x6000) != 0x6000) pairs.emplace_back(0, i);
    pairs.emplace_back(indexof(0, "PUNT"), indexof(1, "PUNT RETURN"));
    pairs.emplace_back(indexof(0, "FIELD GOAL"), indexof(1, "FIELD GOAL BLOCK"));
    pairs.emplace_back(indexof(0, "KICK RETURN"), indexof(1, "KICK OFF"));
    pairs.emplace_back(indexof(0, "KICK RETURN"), indexof(1, "FREE KICK"));
    for (auto [oi, di] : pairs) {
        const RunConfig run = demorun(books, oi, di, static_cast<uint32_t>(oi * 31 + di + 1));
        rig->setup(run);
        rig->snap(run);
        RunResult result;
        bool scored = false;
        for (uint32_t after = 0; result.ticks < run.maxticks;) {
            rig->frame(1);
            ++result.ticks;
            if (result.end == RunEnd::TICKLIMIT && (GAME_play.whistledelay != 0 || GAME_play.postplaytimer != 0))
                result.end = RunEnd::PLAYENDED;
            if (result.end == RunEnd::TICKLIMIT && play_scored()) {
                scored = true;
                result.end = RunEnd::PLAYENDED;
            }
            if (result.end == RunEnd::PLAYENDED && ++after >= run.ticksafterend) break;
        }
        for (uint32_t i = 0; i < PSTAT_eventcount(); ++i)
            result.log.push_back(*PLOG_get(i));
        const std::string& name = books[0].plays[oi].name;
        SCOPED_TRACE(name + " against " + books[1].plays[di].name + ": " + codes(result) + (scored ? "scored" : ""));
        EXPECT_EQ(result.end, RunEnd::PLAYENDED);
        const bool tackled = logged(result, PLOG_TACKLE) || logged(result, PLOG_OUTOFBOUNDS) || scored;
        if (name.rfind("RUN", 0) == 0) {
            EXPECT_TRUE(logged(result, PLOG_HANDOFFRECEIVED));
            EXPECT_TRUE(tackled);
        } else if (name.rfind("PASS", 0) == 0) {
            EXPECT_TRUE(logged(result, PLOG_PASSTHROWN));
            EXPECT_TRUE((logged(result, PLOG_PASSCAUGHT) && tackled) || logged(result, PLOG_INCOMPLETE) ||
                        logged(result, PLOG_INTERCEPTION));
        } else if (name == "SPIKE") {
            EXPECT_TRUE(logged(result, PLOG_INCOMPLETE) || logged(result, PLOG_KNEELORSPIKE));
        } else if (name == "PUNT") {
            EXPECT_TRUE(logged(result, PLOG_PUNTKICKED));
            EXPECT_TRUE((logged(result, PLOG_PUNTRECEIVED) && tackled) || logged(result, PLOG_BALLDOWNED));
        } else if (name == "FIELD GOAL") {
            EXPECT_TRUE(logged(result, PLOG_FIELDGOALKICKED));
            EXPECT_TRUE(logged(result, PLOG_KICKGOOD) || logged(result, PLOG_KICKNOGOOD) ||
                        logged(result, PLOG_KICKBLOCKED));
        } else {
            EXPECT_TRUE(logged(result, PLOG_KICKOFFKICKED));
            EXPECT_TRUE((logged(result, PLOG_KICKOFFRECEIVED) && tackled) || logged(result, PLOG_KICKOFFENDZONE));
        }
    }
}

} // namespace
